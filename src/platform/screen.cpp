#include "platform/screen.h"

namespace tt {

namespace {
QString unavailable()
{
    return QStringLiteral("screen capture of other applications is not available on this system");
}
} // namespace

std::optional<QList<WindowInfo>> AbsentScreen::windowList(int)
{
    return std::nullopt;
}

bool AbsentScreen::preflightScreenCapture()
{
    return false;
}

bool AbsentScreen::requestScreenCapture()
{
    return false;
}

ShareableContent AbsentScreen::shareableContent(bool)
{
    ShareableContent c;
    c.error = unavailable();
    return c;
}

Capture AbsentScreen::captureWindow(quint32, QSize)
{
    return {QImage(), unavailable()};
}

Capture AbsentScreen::captureDisplay(quint32, const QRectF&, double)
{
    return {QImage(), unavailable()};
}

} // namespace tt
