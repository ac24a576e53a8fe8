#include "platform/screen.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QThread>

#include <mutex>

namespace tt {

namespace {
QString unavailable()
{
    return QStringLiteral("screen capture of other applications is not available on this system");
}

// Whether Qt's screens may be read here: a graphical application, on its thread.
bool surLeFilDesEcrans()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QThread::currentThread() == qApp->thread();
}

// Qt's screens, the primary one first as Qt lists it; on the application's thread only.
QList<ScreenInfo> ecransDeQt()
{
    QList<ScreenInfo> out;
    const QScreen* primaire = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens())
        out << ScreenInfo{QRectF(s->geometry()), QRectF(s->availableGeometry()), s == primaire};
    return out;
}
} // namespace

struct AbsentScreen::Releve {
    std::mutex mutex;
    QList<ScreenInfo> ecrans;

    void relire()
    {
        QList<ScreenInfo> lus = ecransDeQt();
        std::lock_guard lock(mutex);
        ecrans = std::move(lus);
    }
};

AbsentScreen::AbsentScreen() : m_releve(std::make_shared<Releve>())
{
    if (surLeFilDesEcrans())
        m_releve->relire();
}

AbsentScreen::~AbsentScreen() = default;

QList<ScreenInfo> AbsentScreen::screens()
{
    if (surLeFilDesEcrans()) {
        m_releve->relire();
    } else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Read again on the application's thread for the next call; never waited for.
        QMetaObject::invokeMethod(qApp, [releve = m_releve] { releve->relire(); }, Qt::QueuedConnection);
    }
    std::lock_guard lock(m_releve->mutex);
    return m_releve->ecrans;
}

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
