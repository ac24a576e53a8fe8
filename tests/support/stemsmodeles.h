#pragma once

// The stems templates the stems pass imports from, as packages the simulated
// Logic reads: "Stems.logicx" (each stem "STEM " + its label listening on Bus 100
// to 110 and sending to Bus 255, "STEM FX" on Bus 111, "PREMASTER" on Bus 255)
// and the three prepared layouts that move the stems to 170, 140 or 190 and the
// premaster, "PREMASTER VKR", to 225, 235 or 245.
//
//   tt::test::installerModelesStems();                       // all four, in Dossiers::stems()
//   tt::test::installerModelesStems({"Stems.logicx"});       // the plain one only

#include "simdesktop/simtracks.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tt::test {

struct ModeleStems {
    QString fichier;  // "Stems-170-225.logicx"
    int base = 100;   // the first stem's bus
    int pm = 255;     // the premaster's bus
    QString premaster;
};

// The four, in the order the prepared layouts are tried.
const QList<ModeleStems>& modelesStems();
// The template's aux tracks, in order: the stems by bus, "STEM FX", the
// premaster; each stem and "STEM FX" sends to the premaster's bus, the premaster
// to the stereo output.
QList<sim::SimTracks::Track> pistesModeleStems(const ModeleStems& modele);
// The bus each of those tracks listens on ("Bus 170"), by name.
QMap<QString, QString> entreesModeleStems(const ModeleStems& modele);
// Writes the template into the folder; its path, none when it cannot be written.
std::optional<QString> ecrireModeleStems(const QString& dossier, const ModeleStems& modele);
// Writes the templates of those file names (all four when empty) into
// Dossiers::stems(); their paths.
QStringList installerModelesStems(const QStringList& fichiers = {});

} // namespace tt::test
