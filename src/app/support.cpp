#include "app/support.h"

#include "support/diagnostic.h"
#include "support/view/assistant.h"
#include "support/view/fenetreaide.h"

namespace App {

void Support::montrerAide()
{
    AideVK::montrer();
}

void Support::montrerAssistant()
{
    Assistant::montrer();
}

void Support::montrerAssistantSiNecessaire()
{
    Assistant::montrerSiNecessaire();
}

void Support::proposerApplications() {}

void Support::verifierMisesAJour(bool) {}

void Support::creerDiagnostic(const QStringList& infos, const std::optional<QString>& journal, FinDiagnostic fin)
{
    Diagnostic::creer(infos, journal, std::move(fin));
}

} // namespace App
