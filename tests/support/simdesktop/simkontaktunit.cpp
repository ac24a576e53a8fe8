/*
 * Simulates the Kontakt instrument Audio Unit for tests. The constructor registers a component
 * whose factory answers later on the main thread, advancing virtual time and then giving a Unit,
 * the configured error, or neither. The owner, each Unit and its Interface all share one State
 * through shared_ptr, while the factory holds it only weakly, so a request answered after the
 * SimKontaktUnit is gone does nothing. An Interface's showView() opens a window holding a
 * SimKontaktView and records the host, the time and the view in State, and closeView() detaches
 * that window again.
 */
#include "simdesktop/simkontaktunit.h"

#include "platform/plist.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace tt::sim {

// Shared so that counters, the last view and the hosts outlive any one Unit or window; its
// counters, view, window, hosts and shownAt are only touched under desk.mutex().
struct SimKontaktUnit::State {
    State(SimDesktop& d, KontaktUnitOptions o) : desk(d), options(std::move(o)) {}
    SimDesktop& desk;
    KontaktUnitOptions options;
    int instances = 0;
    int closes = 0;
    std::shared_ptr<SimKontaktView> view;
    NodePtr window;
    QList<UnitViewHost> hosts;
    // Stays -1 until the first showView().
    qint64 shownAt = -1;
};

namespace {

using State = SimKontaktUnit::State;

// The system answers later, on the main thread.
void later(std::function<void()> fn)
{
    // Without a QCoreApplication the callback is dropped, so the caller never gets an answer.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

// One per Unit; showing it again first closes the window it showed before, so it has at most one
// window open.
class Interface final : public IAudioUnitView {
public:
    explicit Interface(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    QSizeF preferredSize() const override { return m_state->options.viewSize; }

    void showView(const UnitViewHost& host) override
    {
        State& s = *m_state;
        std::lock_guard lock(s.desk.mutex());
        closeLocked();
        KontaktViewOptions options = s.options.view;
        options.version = s.options.component.versionString();
        options.logoMenuButton = s.options.logoButton;
        // The host's own header, clamped at zero: a frame top of 100 and content top of 128 give
        // 28, so Kontakt's view starts 28 points down.
        options.headerHeight = std::max(0.0, host.content.top() - host.frame.top());
        m_window = El(QStringLiteral("AXWindow")).title(host.title).frame(host.frame);
        // The window belongs to the desktop's own application, not to a separate process.
        s.desk.addWindow(s.desk.self(), m_window);
        m_view = SimKontaktView::attach(s.desk, s.desk.self(), m_window, options);
        // Kept after close (closeLocked never clears it), while State's window is cleared.
        s.view = m_view;
        s.window = m_window;
        s.hosts << host;
        s.shownAt = s.desk.clock().monotonicMs();
    }

    void closeView() override
    {
        std::lock_guard lock(m_state->desk.mutex());
        closeLocked();
    }

    QString instrument() const
    {
        std::lock_guard lock(m_state->desk.mutex());
        return m_view ? m_view->instrument() : QString();
    }

private:
    // Caller must hold the desk mutex. State's window is cleared only if it is still this
    // Interface's, so closing one unit's view does not forget a window another unit showed.
    void closeLocked()
    {
        if (!m_window)
            return;
        m_window->detach();
        if (m_state->window == m_window)
            m_state->window = nullptr;
        m_window = nullptr;
        // Counts only real closes; closing with nothing shown leaves it unchanged.
        ++m_state->closes;
    }

    std::shared_ptr<State> m_state;
    NodePtr m_window;
    std::shared_ptr<SimKontaktView> m_view;
};

class Unit final : public IHostedInstrument {
public:
    explicit Unit(std::shared_ptr<State> state)
        : m_state(std::move(state))
        , m_interface(std::make_shared<Interface>(m_state))
    {
    }

    AudioComponentInfo component() const override { return m_state->options.component; }

    // Always answers asynchronously; with the interface option off, done receives a null view. The
    // same Interface is handed out each time.
    void requestView(std::function<void(std::shared_ptr<IAudioUnitView>)> done) override
    {
        std::shared_ptr<IAudioUnitView> view;
        if (m_state->options.interface)
            view = m_interface;
        later([done = std::move(done), view] {
            if (done)
                done(view);
        });
    }

    // None gives empty bytes and NotPlist non-plist bytes; otherwise a binary plist of the
    // component's identity, with vstdata as raw bytes (Plist), as a base64 string
    // (VstdataNotData), or absent (WithoutVstdata).
    QByteArray fullState() const override
    {
        using FullState = KontaktUnitOptions::FullState;
        const KontaktUnitOptions& o = m_state->options;
        if (o.fullState == FullState::None)
            return {};
        if (o.fullState == FullState::NotPlist)
            return QByteArray("not a property list");
        QVariantMap state{
            {QStringLiteral("name"), o.component.name},
            {QStringLiteral("type"), qint64(0x61756D75)},      // 'aumu'
            {QStringLiteral("subtype"), qint64(0x4E694B38)},   // 'NiK8'
            {QStringLiteral("manufacturer"), qint64(0x2D4E492D)}, // '-NI-'
            {QStringLiteral("version"), qint64(o.component.version)},
        };
        // Empty when the view was never shown, which yields the header line alone.
        const QByteArray vst = SimKontaktUnit::vstdata(m_interface->instrument());
        if (o.fullState == FullState::Plist)
            state.insert(QStringLiteral("vstdata"), vst);
        else if (o.fullState == FullState::VstdataNotData)
            state.insert(QStringLiteral("vstdata"), QString::fromLatin1(vst.toBase64()));
        return Plist::serialise(state, Plist::Format::Binary);
    }

private:
    std::shared_ptr<State> m_state;
    std::shared_ptr<Interface> m_interface;
};

} // namespace

AudioComponentInfo SimKontaktUnit::kontakt8()
{
    AudioComponentInfo c;
    c.type = audiounit::MusicDevice;
    c.subtype = QStringLiteral("NiK8");
    c.manufacturer = QStringLiteral("-NI-");
    c.name = QStringLiteral("Kontakt 8");
    c.manufacturerName = QStringLiteral("Native Instruments");
    c.version = 0x080E01;
    c.bundlePath = QStringLiteral("/Library/Audio/Plug-Ins/Components/Kontakt 8.component");
    return c;
}

// A fixed header line followed by the UTF-8 name; an empty name leaves only the header.
QByteArray SimKontaktUnit::vstdata(const QString& instrument)
{
    return QByteArray("KONTAKT 8 STATE\n") + instrument.toUtf8();
}

SimKontaktUnit::SimKontaktUnit(SimDesktop& desk, KontaktUnitOptions options)
    : m_state(std::make_shared<State>(desk, std::move(options)))
{
    // An empty name selects the Kontakt 8 defaults, so a custom component must set a name to take
    // effect.
    if (m_state->options.component.name.isEmpty())
        m_state->options.component = kontakt8();
    // Weak so the registered factory does not keep State alive after the owner is destroyed.
    std::weak_ptr<State> weak = m_state;
    desk.addAudioUnit(m_state->options.component, [weak](std::function<void(AudioUnitInstance)> done) {
        later([weak, done = std::move(done)] {
            const std::shared_ptr<State> s = weak.lock();
            if (!s)
                return;
            // The system takes its time.
            s->desk.clock().advance(s->options.instantiationTime);
            AudioUnitInstance instance;
            // Only Unit counts toward instances(); Nothing answers with an instance carrying
            // neither a unit nor an error.
            switch (s->options.instantiation) {
            case KontaktUnitOptions::Instantiation::Unit: {
                std::lock_guard lock(s->desk.mutex());
                ++s->instances;
                instance.unit = std::make_shared<Unit>(s);
                break;
            }
            case KontaktUnitOptions::Instantiation::Error:
                instance.error = s->options.error;
                break;
            case KontaktUnitOptions::Instantiation::Nothing:
                break;
            }
            if (done)
                done(instance);
        });
    });
}

SimKontaktUnit::~SimKontaktUnit() = default;

// Unlocked: options are written only in the constructor.
const KontaktUnitOptions& SimKontaktUnit::options() const
{
    return m_state->options;
}

int SimKontaktUnit::instances() const
{
    std::lock_guard lock(m_state->desk.mutex());
    return m_state->instances;
}

std::shared_ptr<SimKontaktView> SimKontaktUnit::view() const
{
    std::lock_guard lock(m_state->desk.mutex());
    return m_state->view;
}

NodePtr SimKontaktUnit::window() const
{
    std::lock_guard lock(m_state->desk.mutex());
    return m_state->window;
}

QList<UnitViewHost> SimKontaktUnit::hosts() const
{
    std::lock_guard lock(m_state->desk.mutex());
    return m_state->hosts;
}

qint64 SimKontaktUnit::shownAtMs() const
{
    std::lock_guard lock(m_state->desk.mutex());
    return m_state->shownAt;
}

int SimKontaktUnit::closes() const
{
    std::lock_guard lock(m_state->desk.mutex());
    return m_state->closes;
}

} // namespace tt::sim
