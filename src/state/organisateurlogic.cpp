#include "state/organisateurlogic.h"

#include "organiser/projectorganizer.h"

ProjetBilan OrganisateurLogic::ranger(const ProjetOptions& options, const QList<StemDef>& stems,
                                      const Classification& classer, std::function<void(const QString&)> log,
                                      std::function<void(const QString&)> progress, const tt::CancelToken& annulation)
{
    // Nothing is kept from one tidy to the next: every cache starts empty.
    ProjectOrganizer organiser(annulation);
    organiser.log = std::move(log);
    organiser.progress = std::move(progress);
    if (preparer)
        preparer(organiser);
    return organiser.run(options, stems, classer);
}
