#pragma once

// The dialogs of this machine: Qt message boxes and file dialogs behind
// tt::IDialogs. Alert texts are plain text; a check box text adds the message box's
// check box.

#include "platform/dialogs.h"

class QtDialogs final : public tt::IDialogs {
public:
    int alert(const tt::AlertRequest& request) override;
    tt::AlertAnswer alertAnswer(const tt::AlertRequest& request) override;
    void alertSheet(const tt::AlertRequest& request, std::function<void(int)> done) override;
    void alertSheetOn(quintptr window, const tt::AlertRequest& request, std::function<void(int)> done) override;
    std::optional<QString> savePanel(const tt::SavePanelRequest& request) override;
    QStringList openPanel(const tt::OpenPanelRequest& request) override;
};
