#pragma once

// The support service of the executable (ui/services.h): the set-up assistant
// opens from the gear menu and at launch, the help window from the gear menu and
// the header, and the diagnostic report is written on the support's worker. At
// launch come first the offer to move into Applications (support/installation.h)
// and the update check (support/misesajour.h).

#include "ui/services.h"

namespace App {

class Support final : public tt::ISupport {
public:
    void montrerAide() override;
    void montrerAssistant() override;
    void montrerAssistantSiNecessaire() override;
    void proposerApplications() override;
    void verifierMisesAJour(bool forcer) override;
    void creerDiagnostic(const QStringList& infos, const std::optional<QString>& journal, FinDiagnostic fin) override;
};

} // namespace App
