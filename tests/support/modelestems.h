#pragma once

// The stems template "Stems.logicx" as the simulated Logic shows it, and plain
// copies of it on disk: its eleven stem strips "STEM " + label listening on Bus 100
// to Bus 110 and sending to Bus 255, "STEM FX" on Bus 111, and "PREMASTER"
// listening on Bus 255; a copy is a package whose track list names those aux
// tracks (SimLogic::makeTemplate), which Logic reads when it opens the package.
//
//   tt::test::stems::copie(home.home("Music/TesmoraTemplate/Stems/Stems-170-225.logicx"));
//   options.mixer.strips = tt::test::stems::strips();

#include "simdesktop/simlogic.h"

#include <QList>
#include <QString>

namespace tt::test::stems {

// The template's strips in its mixer's order: the eleven stems, "STEM FX", then
// "PREMASTER", each the strip of an aux track.
inline QList<sim::SimLogic::MixerStrip> strips()
{
    using MixerStrip = sim::SimLogic::MixerStrip;
    QList<MixerStrip> out;
    int bus = 100;
    for (const sim::SimTracks::Track& t : sim::SimLogic::stemTracks())
        out << MixerStrip(t.name, MixerStrip::Kind::Aux, QStringLiteral("Bus %1").arg(bus++), QStringLiteral("Bus 255"));
    out << MixerStrip(QStringLiteral("STEM FX"), MixerStrip::Kind::Aux, QStringLiteral("Bus 111"), QStringLiteral("Bus 255"));
    out << MixerStrip(QStringLiteral("PREMASTER"), MixerStrip::Kind::Aux, QStringLiteral("Bus 255"));
    return out;
}

// The template's tracks, as its track list names them.
inline QList<sim::SimTracks::Track> tracks()
{
    QList<sim::SimTracks::Track> out;
    for (const sim::SimLogic::MixerStrip& s : strips())
        out << sim::SimTracks::Track{.name = s.name, .kind = sim::SimTracks::Kind::Auxiliary};
    return out;
}

// A plain copy of the template at that package path (its folders made); false
// when it cannot be written.
inline bool copie(const QString& package)
{
    return sim::SimLogic::makeTemplate(package, tracks());
}

} // namespace tt::test::stems
