#pragma once

// The dialogs the program shows the user: alerts with buttons, the save panel and
// the file or folder chooser. Logic reaches them only through tt::dialogs(), so
// that it needs no window system and tests script the user's answers
// (tt::test::ScriptedDialogs). The executable installs the Qt implementation.
//
// Two ways to show an alert:
// - alert(): modal, returns the index of the button chosen;
// - alertSheet(): attached to the front window and non-blocking; the answer comes
//   later, on the main thread, through a completion callback.
// Both are called on the main thread.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tt {

// An alert: a message, an informative text below it and buttons in order (the
// first is the default button; none means one "OK"). Both texts are shown as
// plain text, whatever they hold. A check box text (a suppression check box such
// as "Don’t ask again") shows an unticked check box below the texts; its state
// comes back with alertAnswer().
struct AlertRequest {
    enum class Style { Informational, Warning, Critical };

    QString message;
    QString informativeText;
    QStringList buttons;
    Style style = Style::Informational;
    QString checkBoxText = {};

    friend bool operator==(const AlertRequest&, const AlertRequest&) = default;
};

// The answer to a modal alert: the button chosen and whether its check box was
// ticked when it closed (false when it had none).
struct AlertAnswer {
    int button = 0;
    bool checkBoxTicked = false;

    friend bool operator==(const AlertAnswer&, const AlertAnswer&) = default;
};

// What the save panel is asked.
struct SavePanelRequest {
    QString title;
    QString proposedName;
    QString startFolder;
    bool canCreateFolders = true;

    friend bool operator==(const SavePanelRequest&, const SavePanelRequest&) = default;
};

// What the file or folder chooser is asked.
struct OpenPanelRequest {
    QString title;
    QString message; // a line above the file list, when not empty
    QString startFolder;
    bool chooseFiles = true;
    bool chooseFolders = false;
    bool multiple = false;
    QString prompt;       // the accept button's label (the system's when empty)
    QStringList suffixes; // file suffixes offered, without the dot; empty: any file

    friend bool operator==(const OpenPanelRequest&, const OpenPanelRequest&) = default;
};

class IDialogs {
public:
    virtual ~IDialogs() = default;

    // Shows the alert modally; the index of the button chosen (0 when dismissed).
    virtual int alert(const AlertRequest& request) = 0;
    // The same, with the state of its check box. By default: alert(), unticked.
    virtual AlertAnswer alertAnswer(const AlertRequest& request);
    // Shows the alert without blocking; done receives the index of the button
    // chosen on the main thread. By default: the modal alert, then done.
    virtual void alertSheet(const AlertRequest& request, std::function<void(int)> done);
    // The same sheet on one window of the application (what identifies it to the
    // window system: a widget's or a window's address), application-modal when that
    // window has gone. By default: alertSheet.
    virtual void alertSheetOn(quintptr window, const AlertRequest& request, std::function<void(int)> done);
    // Runs the save panel; the path chosen, or none when the user cancels.
    virtual std::optional<QString> savePanel(const SavePanelRequest& request) = 0;
    // Runs the chooser; the files or folders chosen, empty when the user cancels.
    virtual QStringList openPanel(const OpenPanelRequest& request) = 0;
};

// Without a window system: every alert answers its first button and every panel
// is cancelled.
class HeadlessDialogs final : public IDialogs {
public:
    int alert(const AlertRequest&) override { return 0; }
    std::optional<QString> savePanel(const SavePanelRequest&) override { return std::nullopt; }
    QStringList openPanel(const OpenPanelRequest&) override { return {}; }
};

// The dialogs installed in the registry, else HeadlessDialogs.
IDialogs& dialogs();

// Where a save panel or a chooser opens when its caller has no folder of its own
// (none remembered, or the one remembered has gone): the home's "Music/Logic",
// else its "Music", else the home itself. Never the process's working folder,
// where a panel given no folder, or one that does not exist, would open.
QString defaultPanelFolder();

} // namespace tt
