#pragma once

// The template panel's rules, apart from its widgets: the row selection of the
// chosen patches (click, Shift range, family, removal), the header's texts and its
// trash button, the six build switches and their enable chain, the run button, the
// journal lines shown, the build tips, and the "Modèles" menu.
//
// The panel lists Etat::groupes(): the ticked patches by stem, in the order the
// template is built. A row is known by its patch's path. Selecting rows only marks
// them for removal; the ticked set changes through retirer(), vider() and the
// models menu alone.

#include "state/etat.h"
#include "library/patch.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace Panneau {

// The identifiers of the rows, group after group, each group in its own order:
// the order on screen, which a Shift range follows.
QStringList ordre(const QList<BuildGroup>& groupes);

// The rows selected in the panel and the anchor of a range. It lives as long as
// the panel and never reads the ticked set itself.
class Choix {
public:
    const QSet<QString>& choisis() const { return m_choisis; }
    const std::optional<QString>& dernierClic() const { return m_dernierClic; }
    bool estChoisi(const QString& id) const { return m_choisis.contains(id); }
    // The selection bar (with "Retirer" and its Delete key) shows while a row is selected.
    bool barre() const { return !m_choisis.isEmpty(); }

    // A click on a patch row. With Shift and an anchor, and both rows listed: every
    // row from the anchor to the clicked one joins the selection (none leaves).
    // Otherwise the clicked row is toggled. Either way it becomes the anchor.
    void cliquer(const QList<BuildGroup>& groupes, const QString& id, bool shift);
    // A click on a family header: all its rows selected, or none when all were.
    // The anchor stays.
    void cliquerFamille(const BuildGroup& groupe);
    // "Désélectionner": no row selected, no anchor.
    void deselectionner();
    // "Retirer": the selected rows' patches are unticked (identifiers no longer
    // listed are skipped), then no row is selected. Nothing while the bar is hidden.
    // Answers how many patches were unticked.
    qsizetype retirer(Etat& etat);

private:
    QSet<QString> m_choisis;
    std::optional<QString> m_dernierClic;
};

// ---- Header ------------------------------------------------------------------------

// "Modèle : <name>" while a model is current, else "<n> piste(s)".
QString sousTitre(const Etat& etat);
// The trash button: enabled while patches are ticked and no run is on.
bool corbeilleActive(const Etat& etat);
// The trash button: nothing ticked, no current model, no summary, no journal.
// Saved models stay.
void vider(Etat& etat);

// ---- Options -------------------------------------------------------------------------

// Whether the panel behaves as in the build mode ("build"); any other mode is the
// instant one.
bool modeBuild(const QString& mode);

// One build switch: its option, its label (a French key) and whether it is
// indented under the one before.
struct Interrupteur {
    Etat::Option option;
    const char* libelle;
    bool retrait;
};
// The six switches of the build mode, top to bottom.
const QList<Interrupteur>& interrupteurs();
// Whether a switch can be flipped now: "trackStacks" and "enregistrerPatches"
// always; the others only while every switch they hang on is on. A disabled
// switch keeps its value.
bool actif(Etat::Option option, const Etat& etat);

// ---- Run button ----------------------------------------------------------------------

// Enabled while patches are ticked and no run is on.
bool boutonActif(const Etat& etat);
// Its colours follow the ticked set only, not the run.
bool boutonPlein(const Etat& etat);
// Its text: while a run is on, "Création en cours…", then two spaces and the time
// since the run began when the state knows it; otherwise "Créer dans Logic"
// (build) or "Créer un nouveau projet" (instant).
QString texteBouton(const Etat& etat, bool build, const QDateTime& maintenant);
// The build inside Logic, or the instant project.
void lancer(Etat& etat, bool build);

// ---- Progress ------------------------------------------------------------------------

// How many lines of a journal the views show.
inline constexpr qsizetype kLignesJournal = 200;
// The last lines of a journal, oldest first.
QStringList dernieresLignes(const QStringList& journal, qsizetype n = kLignesJournal);

// ---- Build tips ----------------------------------------------------------------------

// User default: the build tips were dismissed (false until then).
inline const QString kCleAstuce = QStringLiteral("astuceBuildVue");
// The tips show in the build mode until dismissed, also across launches.
bool astuceVisible(bool build);
void masquerAstuce();

} // namespace Panneau

// The "Modèles" menu of the panel's header.
namespace MenuModeles {

struct Entree {
    enum class Genre { enregistrer, separateur, modele, toutVider };
    Genre genre = Genre::separateur;
    QString texte;  // in the interface language (a model's title as it stands)
    QString chemin; // the file of a model
    bool actif = true;
};

// "Enregistrer comme modèle…" (disabled while nothing is ticked); when models are
// saved, a separator and one entry per model in the state's order, titled by its
// file name without extension; a separator; "Tout vider" (always enabled).
QList<Entree> entrees(const Etat& etat);
// What the name field holds when the dialog opens: the current model's name, or nothing.
QString nomPropose(const Etat& etat);
// "Tout vider": nothing ticked and no current model; the summary and journal stay.
void toutVider(Etat& etat);

} // namespace MenuModeles
