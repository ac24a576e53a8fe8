// The library's tests run with the Logic lookup that the executable installs
// (automation/logicactif.h), as the library meets it in the application.

#include "automation/logicactif.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LogiqueInstallee final : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_scope = std::make_unique<tt::ScopedServices>();
        m_scope->install<tt::IApplicationsLogic>(std::make_shared<tt::ApplicationsLogicDossier>());
    }
    void TearDown() override { m_scope.reset(); }

private:
    std::unique_ptr<tt::ScopedServices> m_scope;
};

[[maybe_unused]] ::testing::Environment* const g_logique = ::testing::AddGlobalTestEnvironment(new LogiqueInstallee);

} // namespace
