#pragma once

// The effect-bus template "ReverbBus.logicx" as the tests make it, and a stand-in
// for the organiser's template import that brings its aux tracks into the
// simulated Logic.
//
// The template: two reverbs, a delay and an FX return on Bus 1 to 4 sending to
// Bus 111, and the effects stem "STEM FX" on Bus 111 sending to Bus 255. Its
// package holds the simulated Logic's description of its tracks (names and
// kinds); the routing of each is the table below.

#include "library/dossiers.h"
#include "platform/roots.h"
#include "simdesktop/simlogic.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace tt::test {

// The template's aux strips as Logic shows them once imported.
inline QList<sim::SimLogic::MixerStrip> stripsModeleEffets()
{
    using Strip = sim::SimLogic::MixerStrip;
    const auto aux = [](const char* name, const char* input, const char* output) {
        return Strip(QString::fromUtf8(name), Strip::Kind::Aux, QString::fromUtf8(input), QString::fromUtf8(output));
    };
    return {aux("Reverb 1", "Bus 1", "Bus 111"), aux("Reverb 2", "Bus 2", "Bus 111"), aux("Delay", "Bus 3", "Bus 111"),
            aux("FX", "Bus 4", "Bus 111"), aux("STEM FX", "Bus 111", "Bus 255")};
}

// Writes the template's package at path (by default in the user's Stems folder,
// where Dossiers::modele finds it); its path, empty when it cannot be written.
inline QString ecrireModeleEffets(QString path = {})
{
    if (path.isEmpty())
        path = joinPath(Dossiers::stems(), QStringLiteral("ReverbBus.logicx"));
    QList<sim::SimTracks::Track> pistes;
    for (const sim::SimLogic::MixerStrip& s : stripsModeleEffets())
        pistes << sim::SimTracks::Track{.name = s.name, .kind = sim::SimTracks::Kind::Auxiliary, .output = s.output};
    return sim::SimLogic::makeTemplate(path, pistes) ? path : QString();
}

// The template import stood in for: the aux tracks that the package at url
// describes and keep accepts come in as Logic's strips (listed by the mixer pane
// once shown again) and tracks at the end of the front project, each routed as
// the template's table says. The rows asked about, the rows taken. Answers
// whether the package could be read.
struct ImportFictif {
    sim::SimLogic& logic;
    QStringList demandes{};
    QStringList prises{};
    // False: the import answers true and brings nothing.
    bool apporte = true;

    bool operator()(const QString& url, const std::function<bool(const QString&)>& keep)
    {
        QFile f(url + QStringLiteral("/Alternatives/000/Tracks.json"));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QJsonArray pistes = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("tracks")).toArray();
        for (const QJsonValue& v : pistes) {
            const QJsonObject piste = v.toObject();
            if (piste.value(QStringLiteral("kind")).toString() != QLatin1String("aux"))
                continue;
            const QString nom = piste.value(QStringLiteral("name")).toString();
            demandes << nom;
            if (!keep(nom))
                continue;
            prises << nom;
            if (!apporte)
                continue;
            for (const sim::SimLogic::MixerStrip& s : stripsModeleEffets())
                if (s.name == nom) {
                    logic.addMixerStrip(s);
                    logic.tracks().add(sim::SimTracks::Track{.name = nom, .kind = sim::SimTracks::Kind::Auxiliary, .output = s.output});
                }
        }
        return true;
    }
};

} // namespace tt::test
