#include "app/support.h"

#include "support/installation.h"
#include "support/misesajour.h"
#include "support/view/assistant.h"

namespace App {

void Support::montrerAide() {}

void Support::montrerAssistant()
{
    Assistant::montrer();
}

void Support::montrerAssistantSiNecessaire()
{
    Assistant::montrerSiNecessaire();
}

void Support::proposerApplications()
{
    Installation::proposerApplications();
}

void Support::verifierMisesAJour(bool forcer)
{
    MisesAJour::verifierMisesAJour(forcer);
}

std::optional<QString> Support::creerDiagnostic(const QStringList&, const std::optional<QString>&)
{
    return std::nullopt;
}

} // namespace App
