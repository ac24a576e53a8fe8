/*
 * Reads and drives the selected track through Logic's accessibility tree. inspector walks the main
 * window once, takes the left inspector from among its layout items, and finds in it the output
 * button and the name field beside the first track label. renameSelected writes into that field
 * and reads the inspector again to check the result. couleurPiste finds the palette window or
 * opens it, clicks a cell and closes it. ouvrirInstrument finds an instrument slot's open button,
 * presses it and polls Logic's window list through b.app, with every wait going through the
 * builder's pause.
 */
#include "builder/pisteselectionnee.h"

#include "automation/axlecture.h"
#include "automation/voletgauche.h"
#include "automation/logicactif.h"
#include "automation/palettecouleurs.h"
#include "automation/steplog.h"
#include "library/ll.h"
#include "patches/modelesfamilles.h"
#include "platform/localisation.h"
#include "platform/services.h"
#include "platform/text.h"

using namespace tt;

namespace Builder {

namespace {
constexpr int kRecherches = 20;     // slot searches before giving up
constexpr int kAppuis = 3;          // presses of the open button
constexpr int kControles = 24;      // looks for the window after a press
// Looks for the palette after the menu, 0.25 s apart: about 3 s in all, as the 20 slot searches
// give about 5 s and the 24 window checks about 6 s per press.
constexpr int kRegardsPalette = 12;

// Logic's windows, none when they cannot be read.
std::optional<QList<AxElement>> fenetresLues(const LogicBuilder& b)
{
    const AxReply r = accessibility().attribute(b.app, ax::Windows);
    // An unreadable list gives none rather than an empty list, so callers can tell "no windows"
    // from "could not look".
    if (r.status != AxStatus::Success)
        return std::nullopt;
    return r.elements();
}

// Whether the plug-in window shows: more windows than before the press (when
// they were counted), or one titled after the empty Kontakt patch. A list that
// cannot be read shows nothing.
bool fenetreOuverte(const LogicBuilder& b, std::optional<qsizetype> avant)
{
    const std::optional<QList<AxElement>> maintenant = fenetresLues(b);
    if (!maintenant)
        return false;
    // The count only works when it was read before the press: with 2 windows before and 3 now, the
    // press opened one.
    if (avant && maintenant->size() > *avant)
        return true;
    for (const AxElement& w : *maintenant)
        if (str(w, ax::Title).startsWith(ModelesKontakt::kVide))
            return true;
    return false;
}

// The open button of the inspector's instrument slot whose plug-in names the
// word; null when none shows.
AxElement emplacement(const LogicBuilder& b, const QString& mot)
{
    const AxElement racine = inspecteur::racine(b.mainWindow());
    AxElement trouve;
    if (racine.isNull())
        return trouve;
    // The callback answers false once a button is found, so the walk ends on the first match it
    // meets within the inspector budget.
    axlecture::parcourir(racine, inspecteur::kBudgetInspecteur, [&](const AxElement& e) {
        // The word is already lower-cased by motPlugin, so "kontakt" matches a parent label such
        // as "Kontakt 7".
        if (inspecteur::estBoutonOuvrir(e) && text::lower(inspecteur::etiquetteDuParent(e)).contains(mot))
            trouve = e;
        return trouve.isNull();
    });
    return trouve;
}

void fermer(const AxElement& fenetre)
{
    // A window without a close button is left open, silently.
    const AxElement bouton = axlecture::elementOf(fenetre, ax::CloseButton);
    if (!bouton.isNull())
        accessibility().performAction(bouton, ax::Press);
}
} // namespace

std::optional<LogicBuilder::Insp> inspector(const LogicBuilder& b)
{
    const AxElement fenetre = b.mainWindow();
    if (fenetre.isNull())
        return std::nullopt;
    // The window's layout items, texts and fields, in document order.
    struct Candidat {
        AxElement el;
        QString role;
    };
    QList<Candidat> candidats;
    // One walk of the whole window collects every candidate; the inspector root and the track
    // label are both picked from this list, so the window is not walked twice.
    axlecture::parcourir(fenetre, inspecteur::kBudgetFenetre, [&](const AxElement& e) {
        const QString role = str(e, ax::Role);
        if (role == QLatin1String("AXLayoutItem") || role == QLatin1String("AXStaticText") || role == QLatin1String("AXTextField"))
            candidats.append({e, role});
        return true;
    });
    AxElement racine;
    for (const Candidat& c : std::as_const(candidats))
        if (c.role == QLatin1String("AXLayoutItem") && inspecteur::aideInspecteurGauche(str(c.el, ax::Help))) {
            racine = c.el;
            break;
        }
    if (racine.isNull())
        return std::nullopt;

    LogicBuilder::Insp insp;
    axlecture::parcourir(racine, inspecteur::kBudgetInspecteur, [&](const AxElement& e) {
        if (str(e, ax::Role) == QLatin1String("AXButton") && LL::aideSortie(str(e, ax::Help)))
            insp.output = e;
        // Stops at the first output button; insp.output stays null when none shows within the
        // budget.
        return insp.output.isNull();
    });

    // The first track label of the window, and the field on its line.
    std::optional<QRectF> etiquette;
    for (const Candidat& c : std::as_const(candidats))
        if (c.role == QLatin1String("AXStaticText") && inspecteur::estEtiquettePiste(str(c.el, ax::Value))) {
            etiquette = frame(c.el);
            break;
        }
    if (etiquette)
        for (const Candidat& c : std::as_const(candidats)) {
            if (c.role != QLatin1String("AXTextField"))
                continue;
            // Returns on the first text field whose frame sits beside the label, with that field's
            // value as the name.
            if (const std::optional<QRectF> champ = frame(c.el); champ && inspecteur::champACote(*etiquette, *champ)) {
                insp.nameField = c.el;
                insp.name = str(c.el, ax::Value);
                return insp;
            }
        }
    // Fallback: no field beside the label, so the name is the inspector's own label and nameField
    // stays null.
    insp.name = axlecture::label(racine);
    return insp;
}

bool renameSelected(LogicBuilder& b, const LogicBuilder::Insp& insp, const QString& nom)
{
    if (insp.nameField.isNull()) {
        b.log(tr("⚠︎ champ du nom introuvable dans l’inspecteur"));
        return false;
    }
    accessibility().setAttribute(insp.nameField, ax::Value, nom);
    // The value is confirmed and given 0.2 s before reading back; the new inspector must show nom
    // exactly, or the rename counts as refused.
    accessibility().performAction(insp.nameField, ax::Confirm);
    b.pause(0.2);
    if (const std::optional<LogicBuilder::Insp> relu = inspector(b); relu && relu->name == nom)
        return true;
    // The warning names the track's old name, taken from the record passed in.
    b.log(tr("⚠︎ renommage refusé par Logic (« %@ »)", insp.name));
    return false;
}

void couleurPiste(LogicBuilder& b, int index)
{
    const std::optional<palette::Cellule> cellule = palette::cellule(index);
    // An index with no palette cell returns without logging anything.
    if (!cellule)
        return;
    b.activate();
    AxElement fenetre = palette::fenetre(b.windows());
    if (fenetre.isNull()) {
        // The French menu path is tried first, then the English one.
        if (!b.pressMenu({QStringLiteral("Piste"), QStringLiteral("Attribuer une couleur de piste…")})
            && !b.pressMenu({QStringLiteral("Track"), QStringLiteral("Assign Track Color…")})) {
            b.log(tr("couleur : menu Piste › Attribuer une couleur… indisponible"));
            return;
        }
        for (int i = 0; i < kRegardsPalette && fenetre.isNull(); ++i) {
            b.pause(0.25);
            fenetre = palette::fenetre(b.windows());
        }
        // Still no palette after 12 looks, so it is logged and the colour is left alone.
        if (fenetre.isNull()) {
            b.log(tr("palette de couleurs introuvable"));
            return;
        }
    }
    const std::optional<QRectF> cadre = frame(fenetre);
    if (!cadre) {
        b.log(tr("palette de couleurs introuvable"));
        return;
    }
    // Without b.logic no cell is clicked; the palette is still closed below.
    if (b.logic) {
        mettreDevant(*b.logic);
        b.pause(0.2);
        b.click(palette::point(*cellule, *cadre));
        b.pause(0.3);
    }
    // The palette is closed even if the click did nothing, so it never stays over the main window.
    fermer(fenetre);
    b.pause(0.2);
    if (b.logic)
        b.activate();
}

QString motPlugin(const QString& plugin)
{
    const QStringList mots = text::lower(plugin).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "Kontakt 7" gives "kontakt", and a name of only spaces also gives "kontakt".
    return mots.isEmpty() ? QStringLiteral("kontakt") : mots.first();
}

bool ouvrirInstrument(LogicBuilder& b, const QString& plugin)
{
    if (b.app.isNull())
        return false;
    const QString mot = motPlugin(plugin);
    // Each press starts with a fresh slot search, since the inspector may have redrawn after the
    // previous press.
    for (int appui = 1; appui <= kAppuis; ++appui) {
        AxElement bouton;
        for (int essai = 0; essai < kRecherches && bouton.isNull(); ++essai) {
            bouton = emplacement(b, mot);
            if (bouton.isNull())
                b.pause(0.25);
        }
        // Without a slot there is nothing to press again, so it returns at once; only the Kontakt
        // word is logged.
        if (bouton.isNull()) {
            if (mot == QLatin1String("kontakt"))
                b.log(tr("emplacement Kontakt introuvable dans l’inspecteur"));
            return false;
        }
        // Counted before the press; when the list cannot be read, only the empty-patch title can
        // prove the window opened.
        const std::optional<QList<AxElement>> avant = fenetresLues(b);
        accessibility().performAction(bouton, ax::Press);
        for (int controle = 0; controle < kControles; ++controle) {
            b.pause(0.25);
            if (fenetreOuverte(b, avant ? std::optional<qsizetype>(avant->size()) : std::nullopt)) {
                // The extra 0.8 s lets the plug-in window settle before the caller acts on it.
                b.pause(0.8);
                return true;
            }
        }
        // After 24 checks without a window the next press is tried; after the third, false.
        trace(QStringLiteral("fenêtre de Kontakt pas encore ouverte (essai %1)").arg(appui));
    }
    return false;
}

} // namespace Builder
