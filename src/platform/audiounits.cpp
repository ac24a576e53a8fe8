/*
 * Formats a component's packed version, builds the hosting error, and supplies the absent Audio
 * Unit service. Its catalog lists nothing, instantiating reports an error through the callback at
 * once, and the engine it makes ignores each call and refuses to start.
 */
#include "platform/audiounits.h"

namespace tt {

QString AudioComponentInfo::versionString() const
{
    // Major is the top 16 bits, minor and bug-fix 8 bits each: 0x010203 gives "1.2.3".
    return QStringLiteral("%1.%2.%3").arg(version >> 16).arg((version >> 8) & 0xFF).arg(version & 0xFF);
}

AudioUnitError::AudioUnitError(QString domain, qint64 code, QString description)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_description(std::move(description))
{
}

namespace {

// No audio device is driven here: the engine keeps nothing and never starts.
class AbsentEngine final : public IAudioEngine {
public:
    void attach(IHostedInstrument&) override {}
    void detach(IHostedInstrument&) override {}
    void connectToMainMixer(IHostedInstrument&) override {}
    void setMainMixerOutputVolume(float) override {}
    bool start(QString* error) override
    {
        // The reason is written only when the caller passed somewhere to put it.
        if (error)
            *error = QStringLiteral("Audio Units are not available on this system");
        return false;
    }
    void stop() override {}
};

} // namespace

QList<AudioComponentInfo> AbsentAudioUnits::components(const QString&)
{
    return {};
}

void AbsentAudioUnits::instantiate(const AudioComponentInfo&, std::function<void(AudioUnitInstance)> done)
{
    // done runs synchronously, before instantiate returns, with no unit and an error of code -1; a
    // null done is skipped.
    if (done)
        done(AudioUnitInstance{nullptr, AudioUnitError(QStringLiteral("tt.audiounits"), -1,
                                                       QStringLiteral("Audio Units are not available on this system"))});
}

std::unique_ptr<IAudioEngine> AbsentAudioUnits::makeEngine()
{
    return std::make_unique<AbsentEngine>();
}

} // namespace tt
