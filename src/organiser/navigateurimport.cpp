// The tidy's template import, its second stage: Logic's import browser in the main
// window found by its Global and Aux. boxes, the Aux. rows that keep accepts
// ticked on their four middle boxes (again for the boxes that did not take), Add
// pressed, and the ticks awaited until they clear. The rows come from the readers
// shared with the builder (automation/fenetresimport.h): geometry only. The lines
// are the tidy's own French diagnostics, untranslated.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/fenetresimport.h"
#include "platform/services.h"

#include <algorithm>

using tt::AxElement;
namespace fi = tt::fenetresimport;

namespace {

constexpr int kRegardsNavigateur = 24;
constexpr int kCasesMin = 6;          // boxes right of an Aux. label
constexpr int kPremiereCase = 2;      // the input and output boxes: positions 2 to 5
constexpr int kCasesCochees = 4;
constexpr int kPassesCocher = 3;
constexpr int kEssaisAjouter = 12;
constexpr int kVerifications = 16;

void presser(const AxElement& e)
{
    tt::accessibility().performAction(e, tt::ax::Press);
}

// Add refuses only when it says so: an "AXEnabled" that cannot be read, or is no
// boolean, lets it be pressed.
bool pasInactif(const AxElement& bouton)
{
    const tt::AxReply r = tt::accessibility().attribute(bouton, tt::ax::Enabled);
    const bool* oui = r.status == tt::AxStatus::Success ? std::get_if<bool>(&r.value) : nullptr;
    return !oui || *oui;
}

// Unticked once Add took the rows: a value that is the number 0, or none, or no
// number.
bool decochee(const AxElement& box)
{
    const tt::AxReply r = tt::accessibility().attribute(box, tt::ax::Value);
    if (r.status != tt::AxStatus::Success)
        return true;
    const std::optional<double> n = r.number();
    return !n || *n == 0;
}

} // namespace

bool ProjectOrganizer::importFromBrowser(const Keep& keep)
{
    const QString introuvable = QStringLiteral("import : navigateur d’import introuvable");

    // The browser: the Global box, and the Aux. box on its row.
    std::optional<fi::Categories> categories;
    for (int regard = 1; !categories; ++regard) {
        if (regard > kRegardsNavigateur) {
            log(introuvable);
            return false;
        }
        dormir(0.25);
        if (const AxElement principale = mainWindow(); !principale.isNull())
            categories = fi::categories(principale);
    }
    const AxElement fenetre = mainWindow();
    if (fenetre.isNull()) {
        log(introuvable);
        return false;
    }
    if (num(categories->aux) == 0) {
        presser(categories->aux);
        dormir(0.8);
    }
    const std::optional<QRectF> cadreAux = frame(categories->aux);
    if (!cadreAux)
        return false;

    // The rows kept: their four middle boxes ticked.
    const QList<fi::LigneAux> lignes = fi::lignesAux(fenetre, *cadreAux);
    QList<AxElement> cochees;
    int comptees = 0;
    for (const fi::LigneAux& ligne : lignes) {
        if (!keep(ligne.nom)) {
            log(QStringLiteral("import : « ") + ligne.nom + QStringLiteral(" » laissée de côté"));
            continue;
        }
        if (ligne.cases.size() < kCasesMin)
            continue;
        for (const AxElement& c : ligne.cases.mid(kPremiereCase, kCasesCochees)) {
            cochees << c;
            if (num(c) == 0) {
                presser(c);
                dormir(0.05);
            }
        }
        ++comptees;
    }

    // The boxes that did not take, pressed again.
    dormir(0.5);
    for (int passe = 1; passe <= kPassesCocher; ++passe) {
        QList<AxElement> restees;
        std::copy_if(cochees.cbegin(), cochees.cend(), std::back_inserter(restees), [](const AxElement& c) { return num(c) == 0; });
        if (restees.isEmpty())
            break;
        log(QStringLiteral("import : %1 case(s) pas encore cochée(s), nouvel essai").arg(restees.size()));
        for (const AxElement& c : restees) {
            presser(c);
            dormir(0.1);
        }
        if (passe < kPassesCocher)
            dormir(0.5);
    }

    const qsizetype lues = std::count_if(cochees.cbegin(), cochees.cend(), [](const AxElement& c) { return num(c) == 1; });
    log(QStringLiteral("import : %1 piste(s) Aux. dans le modèle, E/S cochées : %2 (cases cochées %3/%4)")
            .arg(lignes.size())
            .arg(comptees)
            .arg(lues)
            .arg(cochees.size()));
    if (comptees < 1 || lues < 1) {
        log(QStringLiteral("import : aucune case n’a pu être cochée"));
        return false;
    }

    // Add, once Logic enables it.
    bool ajoute = false;
    for (int essai = 1; essai <= kEssaisAjouter && !ajoute; ++essai) {
        if (essai > 1)
            dormir(0.25);
        const AxElement ajouter = fi::boutonAjouter(fenetre, *cadreAux);
        if (!ajouter.isNull() && pasInactif(ajouter)) {
            presser(ajouter);
            ajoute = true;
        }
    }
    if (!ajoute) {
        dormir(0.25);
        log(QStringLiteral("import : bouton « Ajouter » introuvable ou inactif"));
        return false;
    }

    // Logic clears the ticks, or takes the rows away, once it has added them.
    bool parti = false;
    for (int verification = 1; verification <= kVerifications && !parti; ++verification) {
        dormir(0.25);
        parti = std::all_of(cochees.cbegin(), cochees.cend(), decochee)
             || std::none_of(cochees.cbegin(), cochees.cend(), [](const AxElement& c) { return frame(c).has_value(); });
    }
    if (!parti)
        log(QStringLiteral("import : les cases sont restées cochées, l’ajout n’a peut-être pas eu lieu"));
    dormir(1.5);
    log(QStringLiteral("import du modèle de stems : terminé"));
    return true;
}
