/*
 * Implements the support service by forwarding each call to the matching help, assistant,
 * installation, update or diagnostic module, with no state of its own.
 */
#include "app/support.h"

#include "support/diagnostic.h"
#include "support/installation.h"
#include "support/misesajour.h"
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

void Support::proposerApplications()
{
    Installation::proposerApplications();
}

void Support::verifierMisesAJour(bool forcer)
{
    MisesAJour::verifierMisesAJour(forcer);
}

void Support::creerDiagnostic(const QStringList& infos, const std::optional<QString>& journal, FinDiagnostic fin)
{
    // fin is moved on; the diagnostic module calls it, not this class.
    Diagnostic::creer(infos, journal, std::move(fin));
}

} // namespace App
