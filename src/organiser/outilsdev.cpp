// The organiser's developer tools that report what it can read of Logic: the
// accessibility dump written to a file, the bus test and the region test logged.
// They bind to Logic by themselves; they change Logic's view, never the project.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/logicactif.h"
#include "library/ll.h"
#include "platform/jsonfile.h"
#include "platform/services.h"

#include <cmath>
#include <limits>

using namespace tt;

namespace {

// Seconds waited after Logic is brought in front, before the mixer is opened for the bus test.
constexpr double kPauseDevant = 0.2;
// Seconds waited after each reveal of a strip, before the mixer is scanned again.
constexpr double kPauseRevelation = 0.4;
// Reveals tried per strip name: the loop stops once the count reaches this, so a strip whose input
// button never appears is scanned six times and revealed five.
constexpr int kRevelations = 5;
// Element budget for the walk of the main window in the dump; the mixer gets a smaller one below.
constexpr int kLimitePrincipale = 80000;
constexpr int kLimiteMixer = 20000;
// Headers described one by one in the region test, and below, elements described per header; the
// counts logged still cover every element found.
constexpr int kEntetesDecrits = 25;
constexpr int kElementsDecrits = 4;

// The dump's text for a boolean.
QString oui(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// Case-sensitive and with the space, so a name such as "STEMS" or "stem Bois" is not counted.
bool estStem(const QString& name)
{
    return name.startsWith(QStringLiteral("STEM "));
}

// The elements of a walk from root, the last element pushed taken first and the
// children pushed in their order: an element's last child is recorded first.
QList<AxElement> parcours(const AxElement& root, int limite)
{
    QList<AxElement> out;
    axlecture::parcourir(
        root, limite,
        [&](const AxElement& e) {
            out << e;
            return true;
        },
        axlecture::Ordre::DernierDAbord);
    return out;
}

} // namespace

// ---------------------------------------------------------------- the dump

void ProjectOrganizer::diagnose(const QString& url)
{
    // The dump is written as one UTF-8 text, one line per entry, only at the end or on the early
    // return, so a walk that throws leaves no file.
    const auto ecrire = [&url](const QStringList& lignes) {
        // Nothing is reported when the file cannot be written.
        static_cast<void>(writeFileAtomically(url, lignes.join(QLatin1Char('\n')).toUtf8()));
    };
    // Only a ProjetError from connecting is turned into the one-line file; any other exception
    // leaves this method unhandled.
    try {
        connecter();
    } catch (const ProjetError&) {
        ecrire({QStringLiteral("Logic n'est pas ouvert")});
        return;
    }

    QStringList lignes;
    lignes << QStringLiteral("accessibilité : ") + oui(accessibility().isProcessTrusted(false));
    QStringList titres;
    for (const AxElement& w : windows())
        titres << str(w, ax::Title);
    lignes << QStringLiteral("fenêtres : ") + titres.join(QStringLiteral(" | "));

    // A mixer that fails to open is recorded as a line and the dump goes on; the mixer section
    // below is then written only if a mixer element was set anyway.
    try {
        openMixer(true);
    } catch (const RunError& e) {
        lignes << QStringLiteral("ERREUR mixer : ") + e.description();
    } catch (const std::exception& e) {
        lignes << QStringLiteral("ERREUR mixer : ") + QString::fromUtf8(e.what());
    }

    // Only the first window whose title LL::fenetrePistes accepts is walked.
    for (const AxElement& w : windows()) {
        if (!LL::fenetrePistes(str(w, ax::Title)))
            continue;
        lignes << QStringLiteral("=== fenêtre principale");
        for (const AxElement& e : parcours(w, kLimitePrincipale))
            lignes << ligneElement(lireElement(e), true);
        break;
    }

    if (!mixer.isNull()) {
        for (const AxElement& e : parcours(mixer, kLimiteMixer))
            lignes << ligneElement(lireElement(e), false);
        lignes << QStringLiteral("--- tranches vues par scanStrips :");
        for (const Strip& s : scanStrips())
            lignes << ligneTranche(s);
    }
    ecrire(lignes);
}

// ---------------------------------------------------------------- the bus test

void ProjectOrganizer::testBus()
{
    connecter();
    mettreDevant(*m_logic);
    dormir(kPauseDevant);
    openMixer(false);

    // The strips are counted before and after refreshMixer so the log shows what the refresh
    // changed in what scanStrips reads.
    QList<Strip> strips = scanStrips();
    const auto stems = [](const QList<Strip>& list) {
        QStringList out;
        for (const Strip& s : list)
            if (estStem(s.name))
                out << s.name;
        return out;
    };
    log(QStringLiteral("TEST tranches avant bascule : %1, STEM : %2").arg(strips.size()).arg(stems(strips).size()));

    refreshMixer();
    // The mixer's frame is logged only when cadreEntier gives a text for it.
    if (!mixer.isNull())
        if (const std::optional<QString> cadre = cadreEntier(frame(mixer), QStringLiteral("\u00D7")))
            log(QStringLiteral("TEST cadre de la table : ") + *cadre);

    strips = scanStrips();
    log(QStringLiteral("TEST tranches après bascule X : %1, STEM : ").arg(strips.size()) + listeNoms(stems(strips)));

    diagReveal = true;
    for (const QString& nom : {QStringLiteral("PREMASTER"), QStringLiteral("STEM Cordes"), QStringLiteral("STEM Autres")}) {
        QString resultat = QStringLiteral("introuvable");
        // Each pass rescans and keeps the last strip bearing the name, since later matches
        // overwrite earlier ones; it ends when that strip shows an input button, when no strip has
        // the name, or after the last allowed reveal.
        for (int revelations = 0;; ++revelations) {
            std::optional<Strip> dernier;
            for (const Strip& s : scanStrips())
                if (s.name == nom)
                    dernier = s;
            if (!dernier)
                break;
            if (!dernier->inputButton.isNull()) {
                resultat = QStringLiteral("entrée « ") + dernier->inputText + QStringLiteral(" », sortie « ") + dernier->outputText
                           + QStringLiteral(" »");
                break;
            }
            if (revelations == kRevelations)
                break;
            reveal(*dernier);
            dormir(kPauseRevelation);
        }
        log(QStringLiteral("TEST révélation « ") + nom + QStringLiteral(" » (dernier) : ") + resultat);
    }

    // Each of the three bus numbers is searched in the bus menu as "Bus N" and its result logged
    // on one line.
    for (const int prefixe : {10, 16, 25})
        log(ligneBus(prefixe, searchBusMenu(QStringLiteral("Bus ") + QString::number(prefixe))));
}

// ---------------------------------------------------------------- the region test

void ProjectOrganizer::testRegions(int limite)
{
    connecter();
    const AxElement fenetre = mainWindow();
    if (fenetre.isNull()) {
        log(QStringLiteral("REGIONS : fenêtre principale absente"));
        return;
    }
    dezoomerHorizontal();
    const QList<Header> entetes = visibleHeaders();
    log(QStringLiteral("REGIONS : %1 en-têtes visibles").arg(entetes.size()));
    if (entetes.isEmpty())
        return;

    // The rightmost edge of all visible headers; starting from minus infinity lets the first
    // header set it, and the list is known to be non-empty here.
    qreal bordDroit = -std::numeric_limits<qreal>::infinity();
    for (const Header& h : entetes)
        bordDroit = std::max(bordDroit, h.frame.right());

    QList<AxElement> gardes;
    // An element is kept once if elementDeRangee places it on any header's row; the break stops a
    // second header from adding it again.
    axlecture::parcourir(
        fenetre, limite,
        [&](const AxElement& e) {
            if (const std::optional<QRectF> f = frame(e))
                for (const Header& h : entetes)
                    if (elementDeRangee(bordDroit, h.frame, *f)) {
                        gardes << e;
                        break;
                    }
            return true;
        },
        axlecture::Ordre::DernierDAbord);

    QStringList formes;
    for (const AxElement& e : gardes)
        formes << str(e, ax::Role) + QLatin1Char('/') + str(e, ax::Subrole);
    log(QStringLiteral("REGIONS : rôles ") + compteRoles(formes));

    // The row rule without its left bound: only the heights are compared.
    const qreal partout = -std::numeric_limits<qreal>::infinity();
    for (const Header& h : entetes.mid(0, kEntetesDecrits)) {
        QList<AxElement> rangee;
        // Unlike the walk above, an element here can be listed under several headers whose heights
        // it matches.
        for (const AxElement& e : gardes)
            if (const std::optional<QRectF> f = frame(e); f && surLaRangee(partout, h.frame, *f))
                rangee << e;
        QStringList descriptions;
        for (const AxElement& e : rangee.mid(0, kElementsDecrits))
            descriptions << descriptionRangee(str(e, ax::Role), str(e, ax::Title), str(e, ax::Description), str(e, ax::Help));
        log(QStringLiteral("REGIONS piste %1 « ").arg(h.index) + h.name + QStringLiteral(" » : %1 élément(s) — ").arg(rangee.size())
            + descriptions.join(QStringLiteral(" | ")));
    }
}
