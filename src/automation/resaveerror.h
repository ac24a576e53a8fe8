#pragma once

// Errors and steps of the screen-driven Kontakt automation: the Kontakt menus in
// Logic, the resave work folders, launching and driving the Kontakt application,
// and the bot's wait for a text on screen (waitFor throws notFound).

#include "platform/errors.h"

#include <QString>

#include <array>
#include <optional>

// A step of the batch resave, reported through the bot's onStep. The raw values
// are stable: 0 to 6 in declaration order.
enum class ResaveStep {
    launch = 0,
    openFile = 1,
    batchResave = 2,
    chooseFolder = 3,
    resaving = 4,
    quit = 5,
    generate = 6,
};

namespace ResaveSteps {

// Every step, in declaration order.
inline constexpr std::array<ResaveStep, 7> allCases = {ResaveStep::launch,       ResaveStep::openFile, ResaveStep::batchResave,
                                                       ResaveStep::chooseFolder, ResaveStep::resaving, ResaveStep::quit,
                                                       ResaveStep::generate};

constexpr int rawValue(ResaveStep step) { return static_cast<int>(step); }
// The step of a raw value; none outside 0 to 6.
std::optional<ResaveStep> fromRawValue(int raw);
// The step's English label ("Opening Kontakt", "Menu FILE" ...).
QString label(ResaveStep step);

} // namespace ResaveSteps

// A run error (tt::RunError) whose texts are the fixed ones the quick-patches page
// shows unchanged.
class ResaveError : public tt::RunError {
public:
    enum class Kind {
        NotFound,
        NoAccessibility,
        NoScreenRecording,
        KontaktNotFound,
        KontaktNoWindow,
        Timeout,
        NoFolderPanel,
        FolderPanelStuck,
        FolderPathRejected,
    };

    // A text searched on screen never showed (or a step could not be done safely:
    // the carried text names it).
    static ResaveError notFound(const QString& text) { return ResaveError(Kind::NotFound, text); }
    static ResaveError noAccessibility() { return ResaveError(Kind::NoAccessibility, {}); }
    static ResaveError noScreenRecording() { return ResaveError(Kind::NoScreenRecording, {}); }
    static ResaveError kontaktNotFound() { return ResaveError(Kind::KontaktNotFound, {}); }
    // Kontakt's main window never became usable.
    static ResaveError kontaktNoWindow() { return ResaveError(Kind::KontaktNoWindow, {}); }
    // The copies were not all re-saved before the deadline.
    static ResaveError timeout() { return ResaveError(Kind::Timeout, {}); }
    // No folder chooser after "Batch resave".
    static ResaveError noFolderPanel() { return ResaveError(Kind::NoFolderPanel, {}); }
    // The chooser stayed open after the folder was validated.
    static ResaveError folderPanelStuck() { return ResaveError(Kind::FolderPanelStuck, {}); }
    // The chooser did not show the work folder: it was cancelled, nothing re-saved.
    static ResaveError folderPathRejected() { return ResaveError(Kind::FolderPathRejected, {}); }

    Kind kind() const { return m_kind; }
    // The text carried by notFound (empty for the other cases).
    QString text() const { return m_text; }
    // The text shown to the user: English as it stands, except kontaktNoWindow,
    // which is in the interface language.
    QString description() const override;
    QString errorDescription() const { return description(); }

private:
    ResaveError(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}
    Kind m_kind;
    QString m_text;
};
