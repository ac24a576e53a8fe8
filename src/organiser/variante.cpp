// A prepared variant of the stems template made from a plain copy of it: opened in
// Logic, its stems and Premaster moved to other buses through their slot menus,
// checked strip by strip and saved. A developer tool: no screen calls it.

#include "organiser/projectorganizer.h"

#include "automation/attente.h"
#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "library/dossiers.h"
#include "library/ll.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/services.h"

#include <QFileInfo>
#include <QUrl>

using namespace tt;

namespace {

// At most 60 checks half a second apart, so the open waits about 30 seconds for the variant's
// window before the loop gives up.
constexpr int kVerifications = 60;
constexpr double kPauseVerification = 0.5;
constexpr double kPauseFenetre = 2.0;
constexpr double kPauseDevant = 0.2;
constexpr double kPauseLiaison = 0.5;
// The template's stems listen on Bus 100 to 111 and send to Bus 255, where its
// Premaster listens.
constexpr int kPremierBus = 100;
constexpr int kDernierBus = 111;
constexpr int kBusPremaster = 255;

// Only names beginning with "STEM " (capitals, one space) are rerouted and checked; other strips
// are left alone.
bool estStem(const QString& name)
{
    return name.startsWith(QStringLiteral("STEM "));
}

// bus(23) gives "Bus 23", the item text handed to chooseInMenu.
QString bus(int n)
{
    return QStringLiteral("Bus ") + QString::number(n);
}

} // namespace

// base is the first bus the stems should listen on and pm the bus for Premaster. The file is
// Stems-<base>-<pm>.logicx: base 20 and pm 40 give Stems-20-40.logicx, looked for through
// Dossiers::modele and else in the stems folder. Every failed step throws ProjetError, and nothing
// is saved unless the final check passes.
void ProjectOrganizer::makeVariant(int base, int pm)
{
    // 1-2.
    connecter();
    const QString nom = QStringLiteral("Stems-") + QString::number(base) + QLatin1Char('-') + QString::number(pm);
    const QString fichier = nom + QStringLiteral(".logicx");
    const QString projet = Dossiers::modele(fichier).value_or(joinPath(Dossiers::stems(), fichier));
    if (!QFileInfo::exists(projet))
        throw ProjetError::echec(QStringLiteral("Fichier ") + QFileInfo(projet).fileName() + QStringLiteral(" absent"));

    // A window belongs to the variant only when its title starts with the project name and
    // LL::fenetrePistes accepts that title.
    const auto duVariant = [&nom](const AxElement& w) {
        const QString titre = str(w, ax::Title);
        return titre.startsWith(nom) && LL::fenetrePistes(titre);
    };
    // A null element when no window matches; callers test isNull.
    const auto trouver = [&]() -> AxElement {
        for (const AxElement& w : windows())
            if (duVariant(w))
                return w;
        return {};
    };

    // 3-4.
    if (const AxElement w = mainWindow(); !w.isNull() && str(w, ax::Title).startsWith(nom)) {
        // The project is already frontmost in Logic: Logic is only brought forward, nothing is
        // opened.
        mettreDevant(*m_logic);
        dormir(kPauseDevant);
    } else {
        // Logic's answer is awaited; a refusal is not: the window wait tells.
        auto fait = std::make_shared<Attendu<bool>>();
        OpenConfiguration configuration;
        configuration.activates = true;
        // The completion handler ignores both the application and the error text; it only releases
        // the wait.
        workspace().open({QUrl::fromLocalFile(projet)}, m_logic->bundlePath, configuration,
                         [fait](std::optional<RunningApplication>, QString) { fait->donner(true); });
        fait->attendre(task);
        for (int i = 0; i < kVerifications; ++i) {
            dormir(kPauseVerification);
            if (!trouver().isNull())
                break;
        }
        // This pause runs even when the loop ran out without a window; step 5 then reports the
        // failure.
        dormir(kPauseFenetre);
        mettreDevant(*m_logic);
        dormir(kPauseDevant);
    }

    // 5.
    const AxElement fenetre = trouver();
    // Every window title is logged before throwing, to show what Logic had open instead.
    if (fenetre.isNull()) {
        QStringList titres;
        for (const AxElement& w : windows())
            titres << str(w, ax::Title);
        log(QStringLiteral("VARIANTE fenêtres : ") + titres.join(QStringLiteral(" | ")));
        throw ProjetError::echec(QStringLiteral("La variante ne s’est pas ouverte dans Logic : rien n’a été modifié."));
    }
    accessibility().performAction(fenetre, ax::Raise);
    projetImpose = nom;
    dormir(kPauseLiaison);

    // 6.
    if (const AxElement w = mainWindow(); w.isNull() || !str(w, ax::Title).startsWith(QStringLiteral("Stems-")))
        throw ProjetError::echec(QStringLiteral("La variante n’est pas au premier plan : rien n’a été modifié."));

    // 7.
    openMixer(false);
    // The names are read once here. The loop looks each strip up again by name after every menu
    // choice, so it works on elements read after the change.
    refreshMixer();
    QStringList noms;
    for (const Strip& s : scanStrips())
        noms << s.name;
    const QString tete = QStringLiteral("VARIANTE ") + QString::number(base) + QLatin1Char('/') + QString::number(pm);
    log(tete + QStringLiteral(" : tranches ") + listeNoms(noms));

    // 8. A name borne twice is handled twice, each time on the first strip of it.
    for (const QString& name : noms) {
        if (!estStem(name))
            continue;
        std::optional<Strip> s = visibleStrip(name);
        // A strip that is not visible or has no input button counts as having no input and aborts
        // the whole run.
        const std::optional<int> entree = s && !s->inputButton.isNull() ? s->inputBus() : std::nullopt;
        if (!entree)
            throw ProjetError::echec(QStringLiteral("« ") + name + QStringLiteral(" » : entrée introuvable"));
        // Inputs Bus 100..111 map in order onto base..base+11: with base 20, Bus 103 becomes Bus
        // 23.
        if (*entree >= kPremierBus && *entree <= kDernierBus)
            chooseInMenu(s->inputButton, bus(base + *entree - kPremierBus), s);

        s = visibleStrip(name);
        if (!s || s->outputButton.isNull())
            throw ProjetError::echec(QStringLiteral("« ") + name + QStringLiteral(" » : sortie introuvable"));
        // Only an output on Bus 255 is moved to pm. Any other output stays where it is and fails
        // the check in step 10.
        if (s->outputBus() == kBusPremaster)
            chooseInMenu(s->outputButton, bus(pm), s);

        s = visibleStrip(name);
        log(QStringLiteral("VARIANTE « ") + name + QStringLiteral(" » : entrée ") + (s ? s->inputText : QStringLiteral("?"))
            + QStringLiteral(", sortie ") + (s ? s->outputText : QStringLiteral("?")));
    }

    // 9. Without its strip or its input slot the Premaster stays as it is.
    if (const std::optional<Strip> p = visibleStrip(QStringLiteral("PREMASTER")); p && !p->inputButton.isNull()) {
        if (p->inputBus() == kBusPremaster)
            chooseInMenu(p->inputButton, bus(pm), p);
        // The strip is renamed whether or not its input moved; the final check looks only for the
        // new name.
        if (const std::optional<Strip> encore = visibleStrip(QStringLiteral("PREMASTER")))
            rename(*encore, QStringLiteral("PREMASTER VKR"));
    }

    // 10.
    QStringList fausses;
    bool premaster = false;
    // A stem fails unless its input is within base..base+11 and its output is pm. Success also
    // needs a PREMASTER VKR strip listening on pm.
    for (const Strip& s : scanStrips()) {
        if (estStem(s.name)) {
            const std::optional<int> entree = s.inputBus();
            if (!entree || *entree < base || *entree > base + 11 || s.outputBus() != pm)
                fausses << s.name;
        }
        if (s.name == QLatin1String("PREMASTER VKR") && s.inputBus() == pm)
            premaster = true;
        log(QStringLiteral("VARIANTE fin : ") + s.name + QStringLiteral(" [") + s.inputText + QStringLiteral("] \u2192 ") + s.outputText);
    }

    // 11. A save that could not be asked for is no success.
    if (fausses.isEmpty() && premaster) {
        // pressMenu returning false means the menu item could not be pressed.
        if (!pressMenu({QStringLiteral("Fichier"), QStringLiteral("Enregistrer")}))
            throw ProjetError::echec(::tr("Variante non enregistrée : menu Fichier › Enregistrer introuvable."));
        log(tete + QStringLiteral(" : OK, enregistrée"));
        return;
    }
    // The message lists the failing stems and adds PREMASTER VKR when that strip was missing or
    // not on pm.
    throw ProjetError::echec(::tr("Variante incomplète : ") + fausses.join(QStringLiteral(", "))
                             + (premaster ? QString() : QStringLiteral(" ; PREMASTER VKR")));
}
