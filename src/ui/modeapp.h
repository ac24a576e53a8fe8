#pragma once

// The work mode and the client view as every window sees them: the user defaults
// "modeApp" (default "patches") and "modeClient" (default false), read at every
// call, written on every assignment (also of the same value). One object for the
// whole process, so that a change made in one window reaches every window; each
// change of value is announced once it is stored.

#include <QObject>
#include <QString>

class ModeApp final : public QObject {
    Q_OBJECT

public:
    // The one object of the process (main thread).
    static ModeApp& partage();

    QString mode() const;
    // Stores the mode as given (no validation here).
    void setMode(const QString& mode);
    bool modeClient() const;
    // Stores the client view, then makes the stored mode valid again.
    void setModeClient(bool client);

Q_SIGNALS:
    void modeChanged(const QString& mode);
    void modeClientChanged(bool client);

private:
    ModeApp() = default;
};
