#include "ui/surveillance.h"

#include "ui/parcours.h"

#include "app/version.h"
#include "disks/etatdisques.h"
#include "library/bibliotheque.h"
#include "platform/defaults.h"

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
    auto* veilleur = new QFutureWatcher<QString>(&bib);
    QObject::connect(veilleur, &QFutureWatcherBase::finished, &bib, [veilleur, &bib] {
        veilleur->deleteLater();
        if (veilleur->future().resultCount() > 0)
            appliquer(bib, veilleur->result());
    });
    veilleur->setFuture(QtConcurrent::task([racine, version] { return Parcours::signaturePatches(racine, version); })
                            .withPriority(-1)
                            .spawn());
}

} // namespace SurveillancePatches
