#pragma once

// The window list, screen capture and its permission.
//
// Frames are global screen points, origin at the top left of the main display.
// On this machine other applications' windows cannot be listed or captured and
// the capture permission is never granted: the window list cannot be had, and the
// shareable content is refused with a reason.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

namespace tt {

struct WindowInfo {
    quint32 number = 0;     // the window server's window number
    qint64 ownerPid = 0;
    QString ownerName;
    QString name;           // the window's title, when the owner shares it
    int layer = 0;          // 0 for ordinary windows
    QRectF bounds;
    double alpha = 1.0;
    bool onScreen = true;
    friend bool operator==(const WindowInfo&, const WindowInfo&) = default;
};

struct DisplayInfo {
    quint32 id = 0;
    QRectF frame;           // points
    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

// One screen as the system arranges them. The visible frame is the part of the
// frame that windows may take (without the menu bar and the Dock).
struct ScreenInfo {
    QRectF frame;           // points
    QRectF visibleFrame;    // points
    bool main = false;      // the system's main screen
    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

// The windows and displays that may be captured; refused without the permission.
struct ShareableContent {
    bool ok = false;
    QString error;          // the system's reason when refused
    QList<WindowInfo> windows;
    QList<DisplayInfo> displays;
};

struct Capture {
    QImage image;           // null on failure
    QString error;
    bool ok() const { return !image.isNull(); }
};

namespace windowlist {
inline constexpr int OnScreenOnly = 1;
inline constexpr int ExcludeDesktopElements = 16;
} // namespace windowlist

class IScreen {
public:
    virtual ~IScreen() = default;

    // The window list (front to back) with windowlist options; none when it cannot be had.
    virtual std::optional<QList<WindowInfo>> windowList(int options) = 0;

    // Whether screen capture is allowed, without asking.
    virtual bool preflightScreenCapture() = 0;
    // Asks the user for the permission (the system shows its request); answers
    // whether it is allowed now.
    virtual bool requestScreenCapture() = 0;

    virtual ShareableContent shareableContent(bool onScreenWindowsOnly) = 0;
    // One window alone, at the given picture size in pixels, without the pointer.
    virtual Capture captureWindow(quint32 windowNumber, QSize pixelSize) = 0;
    // A rectangle of a display (points, relative to the display) at a scale.
    virtual Capture captureDisplay(quint32 displayId, const QRectF& rect, double scale) = 0;

    // The screens in the system's order (the one with the menu bar first); empty
    // when none is known.
    virtual QList<ScreenInfo> screens() = 0;
};

// This machine: nothing of other applications, and the screens Qt knows. Those
// are read on the application's thread; another thread gets what was read there
// last (taken when this object is made there, brought up to date at every call).

class AbsentScreen final : public IScreen {
public:
    AbsentScreen();
    ~AbsentScreen() override;
    std::optional<QList<WindowInfo>> windowList(int options) override;
    bool preflightScreenCapture() override;
    bool requestScreenCapture() override;
    ShareableContent shareableContent(bool onScreenWindowsOnly) override;
    Capture captureWindow(quint32 windowNumber, QSize pixelSize) override;
    Capture captureDisplay(quint32 displayId, const QRectF& rect, double scale) override;
    QList<ScreenInfo> screens() override;

private:
    struct Releve;
    std::shared_ptr<Releve> m_releve;
};

} // namespace tt
