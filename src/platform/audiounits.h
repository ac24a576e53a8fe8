#pragma once

// Installed Audio Unit components, and hosting one instrument unit in a window of
// ours.
//
// Hosting goes in steps, each answered later through a callback (on any thread):
//
//   host.instantiate(component, done)        -> a unit, the system's error, or neither
//   engine = host.makeEngine()                  the audio engine the unit plays into
//   engine->attach(*unit); engine->connectToMainMixer(*unit); engine->start(&why);
//   unit->requestView(done)                  -> the unit's interface, or none
//   view->showView(host window) ... view->closeView()
//   unit->fullState()                           its whole state, as a property list
//
// Where the unit runs (inside this process or in a helper process of the system)
// is the platform's choice; callers see the same unit either way.
//
// On this machine no component is installed: the catalog is empty, instantiating
// fails with a reason and the engine never starts.

#include "platform/errors.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tt {

struct AudioComponentInfo {
    QString type;             // four-character code, e.g. "aumu" for instruments
    QString subtype;          // four-character code
    QString manufacturer;     // four-character code
    QString name;
    QString manufacturerName;
    quint32 version = 0;      // packed: major in the high 16 bits, then minor, then bug-fix (8 bits each)
    QString bundlePath;       // the component's bundle location, when known
    friend bool operator==(const AudioComponentInfo&, const AudioComponentInfo&) = default;

    // The packed version written "major.minor.bugfix" (0x080E01: "8.14.1").
    QString versionString() const;
};

namespace audiounit {
inline const QString MusicDevice = QStringLiteral("aumu");
inline const QString Effect = QStringLiteral("aufx");
} // namespace audiounit

// An error the system gave while hosting a unit, passed on as it came: its domain,
// its code and its text (in the system's language).
class AudioUnitError : public RunError {
public:
    AudioUnitError(QString domain, qint64 code, QString description);

    const QString& domain() const { return m_domain; }
    qint64 code() const { return m_code; }
    QString description() const override { return m_description; }

    friend bool operator==(const AudioUnitError& a, const AudioUnitError& b)
    {
        return a.m_domain == b.m_domain && a.m_code == b.m_code && a.m_description == b.m_description;
    }

private:
    QString m_domain;
    qint64 m_code = 0;
    QString m_description;
};

// Where a unit's interface is shown: a window of this program.
struct UnitViewHost {
    QString title;
    QRectF frame;             // the whole window, title bar included: screen points, origin top left of the main display
    QRectF content;           // the part of it that holds the view, same coordinates
    quintptr nativeParent = 0; // the native view to put the unit's view in, where the desktop has one (0: none)
};

// The interface of a hosted unit (its view controller). Main thread only.
class IAudioUnitView {
public:
    virtual ~IAudioUnitView() = default;
    // The size the unit asks for, in points.
    virtual QSizeF preferredSize() const = 0;
    // Shows the interface inside that window until closeView().
    virtual void showView(const UnitViewHost& host) = 0;
    // The window is closing: the interface leaves it.
    virtual void closeView() = 0;
};

// One hosted instrument unit.
class IHostedInstrument {
public:
    virtual ~IHostedInstrument() = default;
    virtual AudioComponentInfo component() const = 0;
    // Asks the unit for its interface; done receives it, or null when the unit
    // has none. done may come before requestView returns, on any thread.
    virtual void requestView(std::function<void(std::shared_ptr<IAudioUnitView>)> done) = 0;
    // The unit's full state, serialised as a property list (a dictionary); empty
    // when the unit gives none.
    virtual QByteArray fullState() const = 0;
};

// The audio engine a hosted unit plays into.
class IAudioEngine {
public:
    virtual ~IAudioEngine() = default;
    virtual void attach(IHostedInstrument& unit) = 0;
    virtual void detach(IHostedInstrument& unit) = 0;
    // Connects the unit's output to the engine's main mixer, in a format the engine
    // chooses. The unit must be attached.
    virtual void connectToMainMixer(IHostedInstrument& unit) = 0;
    // The main mixer's output volume, 0 (silent) to 1.
    virtual void setMainMixerOutputVolume(float volume) = 0;
    // Starts rendering; false with the system's reason when it cannot.
    virtual bool start(QString* error = nullptr) = 0;
    virtual void stop() = 0;
};

class IAudioUnitCatalog {
public:
    virtual ~IAudioUnitCatalog() = default;
    // Every installed component of a type (all types when empty), in the system's order.
    virtual QList<AudioComponentInfo> components(const QString& type = {}) = 0;
};

// What instantiating a component gave: a unit, an error, or neither.
struct AudioUnitInstance {
    std::shared_ptr<IHostedInstrument> unit;
    std::optional<AudioUnitError> error;
};

class IAudioUnitHost {
public:
    virtual ~IAudioUnitHost() = default;
    // Instantiates a component; done receives the outcome, possibly before
    // instantiate returns, on any thread.
    virtual void instantiate(const AudioComponentInfo& component, std::function<void(AudioUnitInstance)> done) = 0;
    // A new engine, stopped, with nothing attached.
    virtual std::unique_ptr<IAudioEngine> makeEngine() = 0;
};

class AbsentAudioUnits final : public IAudioUnitCatalog, public IAudioUnitHost {
public:
    QList<AudioComponentInfo> components(const QString& type) override;
    void instantiate(const AudioComponentInfo& component, std::function<void(AudioUnitInstance)> done) override;
    std::unique_ptr<IAudioEngine> makeEngine() override;
};

} // namespace tt
