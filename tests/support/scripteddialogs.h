#pragma once

// Dialogs whose answers a test scripts. For its whole life the object is the
// program's tt::dialogs(); it records every request and answers from its queues,
// in order: alerts with the button index given (0 once the queue is empty), the
// save panel with the path given (cancelled once empty), the chooser with the
// paths given (cancelled once empty). Sheet alerts answer later, from the event
// loop, as the real ones do.
//
//   tt::test::ScriptedDialogs dialogs;
//   dialogs.alertAnswers = {1};
//   ... code under test ...
//   ASSERT_EQ(dialogs.alerts.size(), 1);
//
// An alert with a check box (AlertRequest::checkBoxText) also takes the state of
// its check box from checkBoxAnswers (unticked once empty); the state given is
// recorded in checkBoxStates, in the order of those alerts.

#include "platform/dialogs.h"
#include "platform/registry.h"

#include <QList>

namespace tt::test {

class ScriptedDialogs final : public IDialogs {
public:
    ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    QList<int> alertAnswers;
    QList<std::optional<QString>> saveAnswers;
    QList<QStringList> openAnswers;

    QList<AlertRequest> alerts; // modal and sheet alerts, in the order shown
    QList<SavePanelRequest> savePanels;
    QList<OpenPanelRequest> openPanels;

    QList<bool> checkBoxAnswers;
    QList<bool> checkBoxStates;

    int alert(const AlertRequest& request) override;
    AlertAnswer alertAnswer(const AlertRequest& request) override;
    void alertSheet(const AlertRequest& request, std::function<void(int)> done) override;
    std::optional<QString> savePanel(const SavePanelRequest& request) override;
    QStringList openPanel(const OpenPanelRequest& request) override;

private:
    ScopedServices m_scope;
};

} // namespace tt::test
