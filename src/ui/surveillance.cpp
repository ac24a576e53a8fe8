/*
 * Notices changes to Logic's user patch folder and reloads the library when they matter. verifier
 * computes the folder's signature on a pool thread and hands it to appliquer on the main thread.
 * appliquer reloads only when the signature differs from the one kept in the user defaults. Veille
 * keeps a QFileSystemWatcher on the folder tree, relists the folders off the main thread after
 * each change, and calls its check once the folder has been quiet for kCalme. Counters make only
 * the latest listing and the latest change take effect.
 */
#include "ui/surveillance.h"

#include "ui/parcours.h"

#include "state/version.h"
#include "disks/etatdisques.h"
#include "library/bibliotheque.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/packages.h"
#include "platform/roots.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QtConcurrent/qtconcurrenttask.h>

namespace SurveillancePatches {

QString dernierCompte()
{
    return tt::Defaults::stringValue(kCle);
}

void setDernierCompte(const QString& signature)
{
    tt::Defaults::setValue(kCle, signature);
}

// The signature is stored even when it is unchanged. The disk index's patch list is reread only
// together with a full library reload.
bool appliquer(Bibliotheque& bib, const QString& signature)
{
    const bool change = signature != dernierCompte();
    if (change) {
        bib.charger(true);
        EtatDisques::shared().relirePatches();
    }
    setDernierCompte(signature);
    return change;
}

void verifier(Bibliotheque& bib, bool occupe)
{
    if (occupe)
        return;
    // The folder and the version are taken now, on the main thread; the walk only
    // reads the file system.
    const QString racine = Bibliotheque::racineLogic();
    const QString version = versionApp();
    // The watcher is a child of the library, and the connection uses the library as its context.
    // If the library is destroyed, the watcher goes with it and a late result never reaches the
    // destroyed library.
    auto* veilleur = new QFutureWatcher<QString>(&bib);
    QObject::connect(veilleur, &QFutureWatcherBase::finished, &bib, [veilleur, &bib] {
        veilleur->deleteLater();
        // A future that produced no result is not read.
        if (veilleur->future().resultCount() > 0)
            appliquer(bib, veilleur->result());
    });
    // Priority -1 places the walk below pool work of default priority.
    veilleur->setFuture(QtConcurrent::task([racine, version] { return Parcours::signaturePatches(racine, version); })
                            .withPriority(-1)
                            .spawn());
}

namespace {

// Walks depth-first, each folder before its children, with children in name order. Symbolic links
// are not followed, and names starting with a dot, hidden folders, .patch bundles and packages are
// not entered.
void dossiersSous(const QString& dossier, QStringList& out)
{
    out.append(dossier);
    const QFileInfoList entrees = QDir(dossier).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& e : entrees) {
        const QString nom = e.fileName();
        if (nom.startsWith(u'.') || e.isHidden() || e.suffix() == u"patch" || tt::isPackageName(nom))
            continue;
        dossiersSous(e.filePath(), out);
    }
}

} // namespace

// An existing folder gives its whole tree. Otherwise the climb goes up to the nearest existing
// parent: with racine H/a/b/c where only H/a exists, the result is H/a. The climb gives nothing
// when it reaches the file-system root or a missing home folder.
QStringList Veille::aSurveiller(const QString& racine)
{
    QStringList out;
    if (QFileInfo(racine).isDir()) {
        dossiersSous(racine, out);
        return out;
    }
    // The nearest parent that exists, for the folder's creation; never above the
    // home folder.
    const QString maison = QDir::cleanPath(tt::homePath());
    QString parent = QFileInfo(racine).absolutePath();
    while (!QFileInfo(parent).isDir()) {
        const QString plusHaut = QFileInfo(parent).absolutePath();
        if (plusHaut == parent || parent == maison)
            return out;
        parent = plusHaut;
    }
    // A parent found outside the home folder is not watched, so the list stays empty.
    if (parent == maison || parent.startsWith(maison + u'/'))
        out.append(parent);
    return out;
}

Veille::Veille(std::function<void()> verifier, QObject* parent)
    : QObject(parent)
    , m_verifier(std::move(verifier))
    , m_racine(Bibliotheque::racineLogic())
{
    connect(&m_veilleur, &QFileSystemWatcher::directoryChanged, this, [this] { changement(); });
    lister();
}

void Veille::lister()
{
    // Each listing takes a new number, and only the answer of the latest one is applied.
    const quint64 liste = ++m_listes;
    auto* travail = new QFutureWatcher<QStringList>(this);
    connect(travail, &QFutureWatcherBase::finished, this, [this, travail, liste] {
        travail->deleteLater();
        // A later listing is under way: it has the newer list.
        if (liste != m_listes || travail->future().resultCount() == 0)
            return;
        const QStringList voulus = travail->result();
        const QStringList actuels = m_veilleur.directories();
        const QSet<QString> ensembleVoulus(voulus.cbegin(), voulus.cend());
        const QSet<QString> ensembleActuels(actuels.cbegin(), actuels.cend());
        QStringList enTrop;
        // The new list is compared with the folders watched now, so unchanged folders are neither
        // removed nor added again.
        for (const QString& d : actuels) {
            if (!ensembleVoulus.contains(d))
                enTrop.append(d);
        }
        if (!enTrop.isEmpty())
            m_veilleur.removePaths(enTrop);
        QStringList nouveaux;
        for (const QString& d : voulus) {
            if (!ensembleActuels.contains(d))
                nouveaux.append(d);
        }
        if (!nouveaux.isEmpty())
            m_veilleur.addPaths(nouveaux);
    });
    travail->setFuture(QtConcurrent::task([racine = m_racine] { return aSurveiller(racine); }).withPriority(-1).spawn());
}

void Veille::changement()
{
    // New or removed folders are watched or left at once; the check waits until
    // the folder has been quiet for a moment (a copy of many bundles is one change).
    lister();
    // Each change raises the counter. A scheduled call whose number is no longer current does
    // nothing, so a burst of changes leads to one check, kCalme after the last one.
    const quint64 n = ++m_changements;
    QPointer<Veille> soi(this);
    // The check is posted to qApp's thread with a queued connection. The QPointer turns a Veille
    // destroyed in the meantime into no check at all.
    tt::clock().schedule(kCalme, [soi, n] {
        QMetaObject::invokeMethod(
            qApp, [soi, n] {
                if (soi && n == soi->m_changements && soi->m_verifier)
                    soi->m_verifier();
            },
            Qt::QueuedConnection);
    });
}

} // namespace SurveillancePatches
