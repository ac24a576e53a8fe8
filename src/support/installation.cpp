/*
 * Offers, at launch, to copy a bundle running outside the Applications folders into Applications
 * and hand over to the copy. proposerApplications resolves the bundle's path, checks aProposer,
 * shows a three-language alert built through t and textes, and saves the "don't ask again" tick.
 * On acceptance it trashes an older copy, copies the tree, then passerLaMain opens the copy, asks
 * this instance to quit and ends the process after 5 seconds through the registry's FinDuProcessus
 * or the default one. Each failure shows the echec alert and returns, so the launch goes on.
 */
#include "support/installation.h"

#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/dialogs.h"
#include "platform/localisation.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "platform/treecopy.h"
#include "platform/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <cstdlib>

namespace Installation {

namespace {

// A folder as a prefix of what lies inside it, its links resolved when it exists.
QString prefixe(const QString& dossier)
{
    // An empty folder gives an empty prefix, which callers treat as no folder at all.
    if (dossier.isEmpty())
        return {};
    // The canonical path is empty when the folder does not exist; the cleaned path is used then.
    // The trailing slash keeps "/Applications" from matching "/ApplicationsOld/x.app".
    const QString canonique = QFileInfo(dossier).canonicalFilePath();
    QString c = canonique.isEmpty() ? QDir::cleanPath(dossier) : canonique;
    if (!c.endsWith(u'/'))
        c += u'/';
    return c;
}

QString resolu(const QString& chemin)
{
    // The same fallback as prefixe, without the trailing slash.
    const QString canonique = QFileInfo(chemin).canonicalFilePath();
    return canonique.isEmpty() ? QDir::cleanPath(chemin) : canonique;
}

// The bundle as the system names it (links not resolved): the last component
// gives the name shown and the name of the copy.
QString bundleNomme()
{
    // The registry's identity wins when it has a non-empty bundle path.
    const auto identite = tt::registry().find<tt::ApplicationIdentity>();
    if (identite && !identite->bundlePath.isEmpty())
        return QDir::cleanPath(identite->bundlePath);
    return VKApp::bundlePath();
}

bool existe(const QString& chemin)
{
    const QFileInfo info(chemin);
    // isSymLink catches a dangling link, for which exists() is false because it follows the link.
    return info.exists() || info.isSymLink();
}

FinDuProcessus fin()
{
    // A FinDuProcessus installed in the registry replaces the default pair.
    if (const auto installee = tt::registry().find<FinDuProcessus>())
        return *installee;
    return FinDuProcessus{
        [] { QCoreApplication::quit(); },
        [](int statut) {
            // Defaults are flushed first, since std::exit does not return through the event loop.
            tt::Defaults::sync();
            std::exit(statut);
        },
    };
}

void echec(const QString& nom)
{
    tt::AlertRequest a;
    // The %@ in the text is replaced by the application's name.
    a.message = tt::formatPrintf(t(QStringLiteral("echec")), {nom});
    a.style = tt::AlertRequest::Style::Informational;
    tt::dialogs().alert(a);
}

// Opens the copy as a new instance, asks this one to quit once the opening
// completes, lets the main thread serve that request for 5 seconds, then ends the
// process.
void passerLaMain(const QString& copie)
{
    // Read once, so the same pair serves both the quit request and the exit.
    const FinDuProcessus f = fin();
    tt::OpenConfiguration configuration;
    configuration.activates = true;
    configuration.createsNewInstance = true;
    QObject* application = QCoreApplication::instance();
    // The callback captures only the quit request, not the exit.
    tt::workspace().openApplication(copie, configuration, [application, demander = f.demanderFin](auto, const QString&) {
        // Whatever the outcome: the user opens the copy by hand when it failed.
        if (!demander)
            return;
        // Queued on the application object, so the request runs from the event loop after the
        // callback returns.
        if (application)
            QMetaObject::invokeMethod(application, demander, Qt::QueuedConnection);
        else
            demander();
    });
    // A fixed five-second wait. Events are processed every 50 ms, so the open completion and the
    // queued quit request can run. The loop always runs the full five seconds, then sortir(0) ends
    // the process.
    const qint64 limite = tt::clock().monotonicMs() + 5000;
    while (tt::clock().monotonicMs() < limite) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        tt::clock().sleepFor(std::chrono::milliseconds(50));
    }
    if (f.sortir)
        f.sortir(0);
}

} // namespace

const QHash<QString, QStringList>& textes()
{
    // Each row is English, French, Spanish, in that order; %@ marks where the name goes.
    static const QHash<QString, QStringList> table{
        {QStringLiteral("titre"),
         {QStringLiteral("Move %@ to the Applications folder?"), QStringLiteral("Déplacer %@ dans le dossier Applications ?"),
          QStringLiteral("¿Mover %@ a la carpeta Aplicaciones?")}},
        {QStringLiteral("info"),
         {QStringLiteral("%@ is not in the Applications folder. macOS then runs it from a temporary location and can forget its "
                         "permissions at each launch. Move it to Applications so it works reliably."),
          QStringLiteral("%@ n’est pas dans le dossier Applications. macOS la fait alors tourner depuis un emplacement temporaire et "
                         "peut oublier ses autorisations à chaque lancement. Déplacez-la dans Applications pour qu’elle fonctionne bien."),
          QStringLiteral("%@ no está en la carpeta Aplicaciones. macOS la ejecuta entonces desde una ubicación temporal y puede "
                         "olvidar sus permisos en cada inicio. Muévala a Aplicaciones para que funcione bien.")}},
        {QStringLiteral("deplacer"),
         {QStringLiteral("Move to Applications"), QStringLiteral("Déplacer dans Applications"), QStringLiteral("Mover a Aplicaciones")}},
        {QStringLiteral("pas"), {QStringLiteral("Not now"), QStringLiteral("Pas maintenant"), QStringLiteral("Ahora no")}},
        {QStringLiteral("plus"),
         {QStringLiteral("Don’t ask again"), QStringLiteral("Ne plus demander"), QStringLiteral("No volver a preguntar")}},
        {QStringLiteral("echec"),
         {QStringLiteral("%@ could not be copied. Drag it into the Applications folder yourself, then open it from there."),
          QStringLiteral("Impossible de copier %@. Glissez-la vous-même dans le dossier Applications, puis ouvrez-la depuis là."),
          QStringLiteral("No se pudo copiar %@. Arrástrela usted mismo a la carpeta Aplicaciones y ábrala desde allí.")}},
    };
    return table;
}

int langue()
{
    return VKApp::langueCodeEntier();
}

QString t(const QString& cle)
{
    const auto it = textes().constFind(cle);
    if (it == textes().cend())
        return cle;
    // A column missing from the row falls back to English (column 0).
    return it->value(langue(), it->value(0));
}

bool aProposer(const QString& bundle)
{
    QString p = resolu(bundle);
    // Trailing slashes are removed, but a lone "/" is kept, since size must stay above 1.
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    // Only a ".app" path that is an existing directory is offered the move.
    if (!p.endsWith(QStringLiteral(".app")) || !QFileInfo(p).isDir())
        return false;
    const QString applications = prefixe(tt::applicationsPath());
    if (!applications.isEmpty() && p.startsWith(applications))
        return false;
    const QString maison = prefixe(tt::homePath());
    // Example: with home "/Users/u/", "/Users/u/Applications/X.app" is not offered.
    if (!maison.isEmpty() && p.startsWith(maison + QStringLiteral("Applications/")))
        return false;
    if (p.contains(QStringLiteral("/DEV APP HB/")))
        return false;
    // Tested last, defaulting to false, so the offer stays on until the user ticks the box.
    return !tt::Defaults::boolValue(kNePlusProposer, false);
}

void proposerApplications()
{
    const QString nomme = bundleNomme();
    // The source is resolved through links; the names shown and copied come from the unresolved
    // path.
    const QString source = resolu(nomme);
    if (!aProposer(source))
        return;
    const QString nomComplet = QFileInfo(nomme).fileName();
    // For "My.Tool.app", nomComplet is "My.Tool.app" and nom is "My.Tool".
    const QString nom = QFileInfo(nomme).completeBaseName();

    // Brings this process forward so the alert appears in front.
    tt::workspace().activate(QCoreApplication::applicationPid());
    tt::AlertRequest offre;
    offre.message = tt::formatPrintf(t(QStringLiteral("titre")), {nom});
    offre.informativeText = tt::formatPrintf(t(QStringLiteral("info")), {nom});
    offre.buttons = {t(QStringLiteral("deplacer")), t(QStringLiteral("pas"))};
    offre.style = tt::AlertRequest::Style::Informational;
    offre.checkBoxText = t(QStringLiteral("plus"));
    const tt::AlertAnswer reponse = tt::dialogs().alertAnswer(offre);
    // The tick is saved whichever button was pressed.
    if (reponse.checkBoxTicked) {
        tt::Defaults::setValue(kNePlusProposer, true);
        tt::Defaults::sync();
    }
    // Button 0 is "deplacer"; any other answer ends the offer.
    if (reponse.button != 0)
        return;

    // The copy keeps the bundle's name as the system names it.
    const QString destination = tt::joinPath(tt::applicationsPath(), nomComplet);
    // An older copy goes to the Trash (a link there itself, never what it points
    // to); when the Trash refuses it, nothing is copied.
    if (existe(destination) && !tt::workspace().moveToTrash(destination)) {
        echec(nom);
        return;
    }
    // Built under a hidden name beside the destination and renamed into place:
    // a copy that fails half-way leaves nothing in Applications.
    if (!tt::copyTree(source, destination).ok()) {
        echec(nom);
        return;
    }
    // Does not return: the process ends once the copy has been opened.
    passerLaMain(destination);
}

} // namespace Installation
