#pragma once

// Installed Audio Unit components, and hosting one instrument in a window of ours.
//
// On this machine no component is installed: the catalog is empty and hosting
// fails with a reason.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QWindow;

namespace tt {

struct AudioComponentInfo {
    QString type;             // four-character code, e.g. "aumu" for instruments
    QString subtype;          // four-character code
    QString manufacturer;     // four-character code
    QString name;
    QString manufacturerName;
    quint32 version = 0;
    QString bundlePath;       // the component's bundle location, when known
    friend bool operator==(const AudioComponentInfo&, const AudioComponentInfo&) = default;
};

namespace audiounit {
inline const QString MusicDevice = QStringLiteral("aumu");
inline const QString Effect = QStringLiteral("aufx");
} // namespace audiounit

class IAudioUnitCatalog {
public:
    virtual ~IAudioUnitCatalog() = default;
    // Every installed component of a type (all types when empty).
    virtual QList<AudioComponentInfo> components(const QString& type = {}) = 0;
};

// One hosted instrument.
class IHostedInstrument {
public:
    virtual ~IHostedInstrument() = default;
    virtual AudioComponentInfo component() const = 0;
    // Shows the instrument's own view inside a window of this program.
    virtual bool showView(QWindow* host, QString* error) = 0;
    virtual void closeView() = 0;
    // The instrument's full state, as the host would save it.
    virtual QByteArray fullState() const = 0;
    virtual bool setFullState(const QByteArray& state, QString* error) = 0;
};

class IAudioUnitHost {
public:
    virtual ~IAudioUnitHost() = default;
    // Instantiates a component; null with a reason on failure.
    virtual std::unique_ptr<IHostedInstrument> instantiate(const AudioComponentInfo& component, QString* error) = 0;
};

class AbsentAudioUnits final : public IAudioUnitCatalog, public IAudioUnitHost {
public:
    QList<AudioComponentInfo> components(const QString& type) override;
    std::unique_ptr<IHostedInstrument> instantiate(const AudioComponentInfo& component, QString* error) override;
};

} // namespace tt
