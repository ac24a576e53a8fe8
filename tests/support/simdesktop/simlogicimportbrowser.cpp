// The simulated Logic's import browser beyond its rows: the aux tracks Add brings
// in becoming mixer strips with the inputs and outputs of the project they come
// from (simlogic.h, template import section).

#include "simdesktop/simlogic.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace tt::sim {

namespace {

// Adds track inputs and outputs to templates and turns imported aux tracks into mixer strips. The
// three-argument makeTemplate first writes a template through the two-argument one, then rewrites
// its Tracks.json so that each non-stack track's entry gains its output and, when inputs names it,
// an input. importedStrips reads that file back and adds one Aux mixer strip for each added
// auxiliary track, using the listed input and output; when the file or the entry is missing, those
// are empty.
QString trackListPath(const QString& package)
{
    return package + QStringLiteral("/Alternatives/000/Tracks.json");
}

} // namespace

bool SimLogic::makeTemplate(const QString& package, const QList<SimTracks::Track>& tracks, const QMap<QString, QString>& inputs)
{
    if (!makeTemplate(package, tracks))
        return false;
    QFile read(trackListPath(package));
    if (!read.open(QIODevice::ReadOnly))
        return false;
    QJsonObject root = QJsonDocument::fromJson(read.readAll()).object();
    read.close();
    QJsonArray list = root.value(QStringLiteral("tracks")).toArray();
    // Entries were written for the non-stack tracks only and in order, so at walks the list while
    // skipping stacks in the same way.
    qsizetype at = 0;
    for (const SimTracks::Track& t : tracks) {
        if (t.isStack())
            continue;
        QJsonObject o = list.at(at).toObject();
        if (!t.output.isEmpty())
            o.insert(QStringLiteral("output"), t.output);
        if (inputs.contains(t.name))
            o.insert(QStringLiteral("input"), inputs.value(t.name));
        list.replace(at++, o);
    }
    root.insert(QStringLiteral("tracks"), list);
    QSaveFile write(trackListPath(package));
    const QByteArray json = QJsonDocument(root).toJson();
    return write.open(QIODevice::WriteOnly) && write.write(json) == json.size() && write.commit();
}

void SimLogic::importedStrips(const QString& package, const QList<SimTracks::Track>& added)
{
    // What the project's track list says of each track's slots, by name.
    QMap<QString, QJsonObject> listed;
    QFile list(trackListPath(package));
    if (list.open(QIODevice::ReadOnly)) {
        const QJsonArray tracks = QJsonDocument::fromJson(list.readAll()).object().value(QStringLiteral("tracks")).toArray();
        for (const QJsonValue& v : tracks) {
            const QJsonObject o = v.toObject();
            const QString name = o.value(QStringLiteral("name")).toString();
            // When names repeat, the first entry wins.
            if (!listed.contains(name))
                listed.insert(name, o);
        }
    }
    for (const SimTracks::Track& t : added) {
        if (t.kind != SimTracks::Kind::Auxiliary)
            continue;
        const QJsonObject o = listed.value(t.name);
        addMixerStrip(MixerStrip(t.name, MixerStrip::Kind::Aux, o.value(QStringLiteral("input")).toString(),
                                 o.value(QStringLiteral("output")).toString()));
    }
}

} // namespace tt::sim
