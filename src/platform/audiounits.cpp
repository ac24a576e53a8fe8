#include "platform/audiounits.h"

namespace tt {

QList<AudioComponentInfo> AbsentAudioUnits::components(const QString&)
{
    return {};
}

std::unique_ptr<IHostedInstrument> AbsentAudioUnits::instantiate(const AudioComponentInfo&, QString* error)
{
    if (error)
        *error = QStringLiteral("Audio Units are not available on this system");
    return nullptr;
}

} // namespace tt
