// The plug-in windows that may lie over the mixer, closed before a strip is acted
// on: Logic titles a plug-in window with its track's name.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "platform/services.h"

#include <QSet>

using namespace tt;

void ProjectOrganizer::closePluginWindows(bool raiseMixer)
{
    const QSet<QString> titres(lastNames.cbegin(), lastNames.cend());
    int fermees = 0;
    if (!titres.isEmpty())
        for (const AxElement& w : windows()) {
            // Only a title that is exactly a strip's: a project window holds ".logicx",
            // a dialog of the same title is Logic asking something.
            const QString titre = str(w, ax::Title);
            if (titre.isEmpty() || !titres.contains(titre) || titre.contains(QLatin1String(".logicx")))
                continue;
            if (str(w, ax::Subrole) == QLatin1String("AXDialog"))
                continue;
            const AxElement fermer = axlecture::elementOf(w, ax::CloseButton);
            if (fermer.isNull() || accessibility().performAction(fermer, ax::Press) != AxStatus::Success)
                continue;
            ++fermees;
            log(QStringLiteral("fenêtre de plugin fermée : ") + titre);
        }
    if (fermees > 0) {
        log(QStringLiteral("fenêtres de plugins fermées : ") + QString::number(fermees));
        dormir(0.4);
    }
    if (raiseMixer && !mixer.isNull())
        accessibility().performAction(mixer, ax::Raise);
}
