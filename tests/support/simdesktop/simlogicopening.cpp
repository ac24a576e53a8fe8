// The simulated Logic's reading of a package's track list when it opens the
// package or lists its tracks for an import (simlogic.h, packages opened).

#include "simdesktop/simlogic.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tt::sim {

std::optional<QList<SimTracks::Track>> SimLogic::trackList(const QString& package)
{
    QFile list(package + QStringLiteral("/Alternatives/000/Tracks.json"));
    if (!list.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<SimTracks::Track> out;
    const QJsonArray tracks = QJsonDocument::fromJson(list.readAll()).object().value(QStringLiteral("tracks")).toArray();
    for (const QJsonValue& v : tracks) {
        const QJsonObject o = v.toObject();
        const QString kind = o.value(QStringLiteral("kind")).toString();
        out << SimTracks::Track{.name = o.value(QStringLiteral("name")).toString(),
                                .kind = kind == QLatin1String("aux")     ? SimTracks::Kind::Auxiliary
                                        : kind == QLatin1String("audio") ? SimTracks::Kind::Audio
                                                                         : SimTracks::Kind::Instrument};
    }
    return out;
}

} // namespace tt::sim
