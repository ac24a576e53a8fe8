#pragma once

// The support service of the executable (ui/services.h): the set-up assistant
// opens from the gear menu and at launch; at launch come first the offer to move
// into Applications (support/installation.h) and the update check
// (support/misesajour.h). The help window and the diagnostic report answer as a
// program without them: nothing is shown, no report is written.

#include "ui/services.h"

namespace App {

class Support final : public tt::ISupport {
public:
    void montrerAide() override;
    void montrerAssistant() override;
    void montrerAssistantSiNecessaire() override;
    void proposerApplications() override;
    void verifierMisesAJour(bool forcer) override;
    std::optional<QString> creerDiagnostic(const QStringList& infos, const std::optional<QString>& journal) override;
};

} // namespace App
