#pragma once

// The plain stems template "Stems.logicx" as the variant tool starts from it: a
// copy on disk under the variant's name, and its strips as the simulated mixer
// shows them once it is open (the eleven stems on Bus 100 to 110 and "STEM FX" on
// Bus 111, all sending to Bus 255, then "PREMASTER" on Bus 255). The template
// itself is the one the stems pass imports (stemsmodeles.h).
//
//   tt::test::stems::copie(home.home("Music/TesmoraTemplate/Stems/Stems-170-225.logicx"));
//   options.mixer.strips = tt::test::stems::strips();

#include "simdesktop/simlogic.h"
#include "support/stemsmodeles.h"

#include <QFileInfo>
#include <QList>
#include <QString>

namespace tt::test::stems {

inline const ModeleStems& simple()
{
    return modelesStems().first();
}

// The template's tracks, as its track list names them.
inline QList<sim::SimTracks::Track> tracks()
{
    return pistesModeleStems(simple());
}

// The template's strips in its mixer's order, each the strip of an aux track.
inline QList<sim::SimLogic::MixerStrip> strips()
{
    using MixerStrip = sim::SimLogic::MixerStrip;
    const QMap<QString, QString> entrees = entreesModeleStems(simple());
    QList<MixerStrip> out;
    for (const sim::SimTracks::Track& t : tracks())
        out << MixerStrip(t.name, MixerStrip::Kind::Aux, entrees.value(t.name), t.output);
    return out;
}

// A plain copy of the template at that package path (its folders made); false
// when it cannot be written.
inline bool copie(const QString& package)
{
    ModeleStems m = simple();
    m.fichier = QFileInfo(package).fileName();
    return ecrireModeleStems(QFileInfo(package).path(), m).has_value();
}

} // namespace tt::test::stems
