// The simulated Logic's strips of the tracks its import browser adds: made when
// the scene says, and listed by the pane once it has been shown again enough
// times (simlogic.h, strips of imported tracks section).

#include "simdesktop/simlogic.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace tt::sim {

namespace {
QString trackList(const QString& package)
{
    return package + QStringLiteral("/Alternatives/000/Tracks.json");
}

SimTracks::Kind trackKind(SimLogic::MixerStrip::Kind kind)
{
    switch (kind) {
    case SimLogic::MixerStrip::Kind::Aux: return SimTracks::Kind::Auxiliary;
    case SimLogic::MixerStrip::Kind::Audio: return SimTracks::Kind::Audio;
    case SimLogic::MixerStrip::Kind::Instrument: break;
    }
    return SimTracks::Kind::Instrument;
}

SimLogic::MixerStrip::Kind stripKind(SimTracks::Kind kind)
{
    switch (kind) {
    case SimTracks::Kind::Auxiliary: return SimLogic::MixerStrip::Kind::Aux;
    case SimTracks::Kind::Audio: return SimLogic::MixerStrip::Kind::Audio;
    default: break;
    }
    return SimLogic::MixerStrip::Kind::Instrument;
}
} // namespace

bool SimLogic::makeStripTemplate(const QString& package, const QList<MixerStrip>& strips)
{
    QList<SimTracks::Track> tracks;
    for (const MixerStrip& s : strips)
        tracks << SimTracks::Track{.name = s.name, .kind = trackKind(s.kind)};
    if (!makeTemplate(package, tracks))
        return false;
    // The same track list, each track with its strip's slots.
    QFile read(trackList(package));
    if (!read.open(QIODevice::ReadOnly))
        return false;
    QJsonObject root = QJsonDocument::fromJson(read.readAll()).object();
    read.close();
    QJsonArray list = root.value(QStringLiteral("tracks")).toArray();
    for (qsizetype i = 0; i < list.size() && i < strips.size(); ++i) {
        QJsonObject o = list.at(i).toObject();
        if (!strips.at(i).input.isEmpty())
            o.insert(QStringLiteral("input"), strips.at(i).input);
        if (!strips.at(i).output.isEmpty())
            o.insert(QStringLiteral("output"), strips.at(i).output);
        list.replace(i, o);
    }
    root.insert(QStringLiteral("tracks"), list);
    const QByteArray json = QJsonDocument(root).toJson();
    QSaveFile write(trackList(package));
    return write.open(QIODevice::WriteOnly) && write.write(json) == json.size() && write.commit();
}

void SimLogic::tracksImported(const QString& package, const QList<SimTracks::Track>& tracks, const QList<int>& numbers)
{
    QJsonArray listed;
    QFile file(trackList(package));
    if (file.open(QIODevice::ReadOnly))
        listed = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("tracks")).toArray();
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        const qsizetype at = numbers.value(i) - 1;
        const QJsonObject o = at >= 0 && at < listed.size() ? listed.at(at).toObject() : QJsonObject{};
        stripImported(MixerStrip(tracks.at(i).name, stripKind(tracks.at(i).kind), o.value(QStringLiteral("input")).toString(),
                                 o.value(QStringLiteral("output")).toString(), true));
    }
}

void SimLogic::stripImported(const MixerStrip& strip)
{
    if (!m_importStripsScene.made)
        return;
    later(*m_importStripsScene.made, [this, strip] {
        if (m_importStripsScene.showingsLeftOut <= 0)
            m_mixerStrips << strip;
        else
            m_heldStrips << HeldStrip{strip, m_importStripsScene.showingsLeftOut};
    });
}

void SimLogic::releaseImportedStrips()
{
    QList<HeldStrip> still;
    for (HeldStrip& h : m_heldStrips) {
        if (h.showingsLeft <= 0)
            m_mixerStrips << h.strip;
        else {
            --h.showingsLeft;
            still << h;
        }
    }
    m_heldStrips = still;
}

} // namespace tt::sim
