#pragma once

// The tidy of the project open in Logic, as the executable installs it behind
// tt::IOrganisateur: a new ProjectOrganizer for every tidy, with the tidy's log,
// progress and cancellation, running the whole tidy (organiser/projectorganizer.h)
// on the caller's worker thread. Tests install the same one over the simulated
// Logic.

#include "state/services.h"

#include <functional>

class ProjectOrganizer;

class OrganisateurLogic final : public tt::IOrganisateur {
public:
    // Given each new organiser before its tidy runs; nothing by default. Tests put
    // their own passes in through it (ProjectOrganizer::passes).
    std::function<void(ProjectOrganizer&)> preparer;

    ProjetBilan ranger(const ProjetOptions& options, const QList<StemDef>& stems, const Classification& classer,
                       std::function<void(const QString&)> log, std::function<void(const QString&)> progress,
                       const tt::CancelToken& annulation) override;
};
