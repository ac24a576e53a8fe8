/*
 * Brings template tracks into the open Logic project through its import menu. importTemplate opens
 * the file chooser and sets the working copy's path into the go-to sheet. It then confirms the
 * chooser, watches for Logic's refusal and hands over to importFromBrowser. importFromBrowser
 * ticks the wanted rows' boxes and presses Add. Every wait is a bounded loop of looks separated by
 * pauses. Each failure logs one line and answers false, with abandonner backing out of the chooser
 * when the sheet step fails.
 */
#include "builder/importmodele.h"

#include "automation/axlecture.h"
#include "automation/fenetresimport.h"
#include "automation/logicactif.h"
#include "automation/logicbuilder.h"
#include "automation/syntheticinput.h"
#include "builder/corvees.h"
#include "library/dossiers.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>


using tt::AxElement;
namespace fi = tt::fenetresimport;

namespace Builder {

namespace {

constexpr int kLecturesSelecteur = 24;
constexpr int kLecturesNavigateur = 24;
constexpr int kPassesVerification = 3;
constexpr int kRecherchesAjouter = 12;
constexpr int kRegardsDepart = 8;         // looks for the browser gone after Add
constexpr qsizetype kPremiereCase = 2;    // the row's boxes ticked: 2 to 5 from the left
constexpr qsizetype kCasesCochees = 4;
// A row needs six boxes at least so that mid(2, 4) yields four: the boxes at indices 2, 3, 4 and
// 5.
constexpr qsizetype kCasesMin = 6;

QString rienImporte()
{
    return tr("✗ import : le bouton « Ajouter » n’a rien importé");
}

QString navigateurIntrouvable()
{
    return tr("✗ import : navigateur d’import introuvable");
}

void presser(const AxElement& e)
{
    tt::accessibility().performAction(e, tt::ax::Press);
}

// Escape to Logic in front, then Cancel on the chooser.
bool abandonner(LogicBuilder& b, const AxElement& selecteur)
{
    b.key(tt::keys::Escape);
    cancelPanel(selecteur);
    // Always false, so callers can return its result as their own failure answer.
    return false;
}

// Whether the import browser is no longer in the main window: its category boxes
// not found in a few looks, 0.25 s apart.
bool navigateurParti(LogicBuilder& b)
{
    // Looks 1 to 8. The first look that finds no main window or no category boxes answers true.
    // After the eighth look it answers false, having paused at most seven times, 1.75 s in all.
    for (int regard = 1;; ++regard) {
        const AxElement fenetre = b.mainWindow();
        if (fenetre.isNull() || !fi::categories(fenetre))
            return true;
        if (regard == kRegardsDepart)
            return false;
        b.pause(0.25);
    }
}

// Counts the element as enabled unless Enabled reads successfully as a false Boolean. A failed
// read, or a value that is not a bool, counts as enabled.
bool active(const AxElement& e)
{
    const tt::AxReply r = tt::accessibility().attribute(e, tt::ax::Enabled);
    const bool* oui = r.status == tt::AxStatus::Success ? std::get_if<bool>(&r.value) : nullptr;
    return !oui || *oui;
}

} // namespace

// Purging and naming use the same instant. A base "Stems" at 1000 seconds gives "Stems
// 1000.logicx". The caller's path comes back unchanged when the cleaned path is empty or the copy
// fails.
QString workingCopy(const QString& modele)
{
    const QString source = QDir::cleanPath(modele);
    const QString base = QFileInfo(source).completeBaseName();
    const QString dossier = Dossiers::travail();
    const QDateTime maintenant = tt::clock().now();
    Dossiers::purgerCopiesDeTravail(maintenant);
    const QString copie = tt::joinPath(dossier, QStringLiteral("%1 %2.logicx").arg(base).arg(maintenant.toSecsSinceEpoch()));
    if (!source.isEmpty() && Dossiers::copierEntier(source, copie))
        return copie;
    return modele;
}

void cancelPanel(const AxElement& racine)
{
    if (const AxElement annuler = fi::bouton(racine, fi::kBudgetAnnuler, QStringLiteral("annuler")); !annuler.isNull())
        presser(annuler);
}

bool importTemplate(LogicBuilder& b, const QString& modele, const FiltreImport& keep)
{
    // Without an application or a Logic handle, it answers false without logging.
    if (b.app.isNull() || !b.logic)
        return false;
    const QString copie = workingCopy(modele);
    selectLastTrack(b, false);
    b.activate();

    // The French menu path is tried first; the English one only when it fails.
    if (!b.pressMenu({QStringLiteral("Fichier"), QStringLiteral("Importer"), QStringLiteral("Projets Logic…")})
        && !b.pressMenu({QStringLiteral("File"), QStringLiteral("Import"), QStringLiteral("Logic Projects…")})) {
        b.log(tr("✗ import : menu Fichier › Importer › Projets Logic introuvable"));
        return false;
    }

    // The chooser, in its own time.
    AxElement selecteur;
    b.pause(0.25);
    // Up to 24 looks after an initial 0.25 s pause, so about 6 s at most before giving up.
    for (int lecture = 1;; ++lecture) {
        selecteur = fi::selecteur(b.windows());
        if (!selecteur.isNull())
            break;
        if (lecture == kLecturesSelecteur) {
            b.log(tr("✗ import : le sélecteur de fichiers ne s’est pas ouvert"));
            return false;
        }
        b.pause(0.25);
    }
    // The chooser is raised and Logic brought to the front before the Command-Shift-G shortcut is
    // sent.
    tt::accessibility().performAction(selecteur, tt::ax::Raise);
    mettreDevant(*b.logic);
    b.pause(0.3);

    // The go-to sheet: the path set into its field, never typed.
    b.key(tt::keys::G, tt::keys::CommandFlag | tt::keys::ShiftFlag);
    // Modifiers are released so the Return keys that follow are sent without Command or Shift.
    tt::synth::releaseModifiers();
    b.pause(0.8);
    const AxElement champ = fi::focalise(b.app);
    if (champ.isNull())
        return abandonner(b, selecteur);
    if (!fi::estChampDeSaisie(champ)) {
        b.log(tr("✗ import : le champ « Aller au dossier » n’a pas le focus"));
        return abandonner(b, selecteur);
    }
    tt::accessibility().setAttribute(champ, tt::ax::Value, copie);
    b.pause(0.4);
    // The field is read back, and any mismatch abandons the chooser rather than going to a wrong
    // path.
    if (str(champ, tt::ax::Value) != copie) {
        b.log(tr("✗ import : chemin non saisi"));
        return abandonner(b, selecteur);
    }
    b.key(tt::keys::Return);
    b.pause(1.2);

    // Confirmed: its Import button, else Return.
    if (const AxElement importer = fi::bouton(selecteur, fi::kBudgetSelecteur, QStringLiteral("importer")); !importer.isNull())
        presser(importer);
    else
        b.key(tt::keys::Return);
    b.pause(0.8);

    // Logic may refuse the project.
    for (const AxElement& fenetre : b.windows()) {
        const std::optional<QString> refus = fi::texteDeRefus(fenetre);
        if (!refus)
            continue;
        if (const AxElement bouton = fi::boutonDeRefus(fenetre); !bouton.isNull())
            presser(bouton);
        b.log(tr("✗ import refusé par Logic : %@", *refus));
        return false;
    }
    return importFromBrowser(b, keep);
}

bool importFromBrowser(LogicBuilder& b, const FiltreImport& keep)
{
    // The browser, found by its category boxes.
    std::optional<fi::Categories> categories;
    b.pause(0.25);
    // The same polling as for the chooser, this time on the main window's category boxes.
    for (int lecture = 1;; ++lecture) {
        if (const AxElement principale = b.mainWindow(); !principale.isNull())
            categories = fi::categories(principale);
        if (categories)
            break;
        if (lecture == kLecturesNavigateur) {
            b.log(navigateurIntrouvable());
            return false;
        }
        b.pause(0.25);
    }
    const AxElement fenetre = b.mainWindow();
    const std::optional<QRectF> cadreAux = frame(categories->aux);
    if (fenetre.isNull() || !cadreAux) {
        b.log(navigateurIntrouvable());
        return false;
    }
    // Only an Aux box that reads 0 is pressed; the pause lets its rows appear before they are
    // read.
    if (num(categories->aux) == 0) {
        presser(categories->aux);
        b.pause(0.8);
    }

    // The rows kept, their boxes ticked.
    const QList<fi::LigneAux> lignes = fi::lignesAux(fenetre, *cadreAux);
    QList<QList<AxElement>> voulues;   // the four boxes of each row wanted
    // Rows the filter rejects are logged. Rows with fewer than kCasesMin boxes are skipped without
    // a line and never enter voulues.
    for (const fi::LigneAux& ligne : lignes) {
        if (!keep(ligne.nom)) {
            b.log(tr("  import : « %@ » déjà là ou non voulue", ligne.nom));
            continue;
        }
        if (ligne.cases.size() < kCasesMin)
            continue;
        const QList<AxElement> cases = ligne.cases.mid(kPremiereCase, kCasesCochees);
        for (const AxElement& c : cases)
            if (num(c) == 0) {
                presser(c);
                b.pause(0.05);
            }
        voulues << cases;
    }
    b.pause(0.5);

    // Boxes that did not take: pressed again, up to three passes.
    for (int passe = 1;; ++passe) {
        QList<AxElement> decochees;
        for (const QList<AxElement>& cases : voulues)
            for (const AxElement& c : cases)
                if (num(c) == 0)
                    decochees << c;
        if (decochees.isEmpty())
            break;
        for (const AxElement& c : decochees) {
            presser(c);
            b.pause(0.1);
        }
        if (passe == kPassesVerification)
            break;
        b.pause(0.5);
    }
    // Only the rows that read ticked are asked for.
    const qsizetype acceptees = std::count_if(voulues.cbegin(), voulues.cend(), [](const QList<AxElement>& cases) {
        return std::all_of(cases.cbegin(), cases.cend(), [](const AxElement& c) { return num(c) != 0; });
    });
    b.log(tr("import : %@ piste(s) Aux. dans le modèle, %@ à ajouter", QString::number(lignes.size()), QString::number(acceptees)));

    // Checked before acceptees: nothing kept means success with Close pressed, while rows kept but
    // none ticked means failure.
    if (voulues.isEmpty()) {
        b.log(tr("✓ stems déjà présents : rien à importer"));
        if (const AxElement fermer = fi::bouton(fenetre, fi::kBudgetNavigateur, QStringLiteral("fermer")); !fermer.isNull())
            presser(fermer);
        return true;
    }
    if (acceptees == 0) {
        b.log(rienImporte());
        return false;
    }

    // Add, in its own time; pressed even when it stays disabled.
    AxElement ajouter;
    // Stops at the first look that finds Add enabled. After 12 looks, each preceded by a 0.25 s
    // pause, a missing Add fails, while a disabled one is pressed anyway.
    for (int recherche = 1;; ++recherche) {
        ajouter = fi::boutonAjouter(fenetre, *cadreAux);
        if (!ajouter.isNull() && active(ajouter))
            break;
        b.pause(0.25);
        if (recherche == kRecherchesAjouter) {
            if (ajouter.isNull()) {
                b.log(tr("✗ import : bouton « Ajouter » introuvable"));
                return false;
            }
            break;
        }
    }
    presser(ajouter);
    b.pause(2.0);
    // Success is judged only by the browser leaving the main window.
    if (!navigateurParti(b)) {
        b.log(rienImporte());
        return false;
    }
    b.log(tr("✓ modèle de stems importé (%@ piste(s))", QString::number(acceptees)));
    return true;
}

} // namespace Builder
