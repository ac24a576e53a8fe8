/*
 * Checks that traveler() finds the instrument through the faked catalogue and reads the program in
 * its Contents/MacOS folder. Each complete TravelerParams block there becomes a preset with a
 * decoded name, a category and a family, and nothing comes back while the component or its
 * programs are missing.
 */
#include "readers/presetssynthes.h"

#include "fauxcatalogue.h"

#include "support/temphome.h"

#include "platform/roots.h"

#include <QDir>

#include <gtest/gtest.h>

using Synthes::Preset;
using tt::test::FauxCatalogue;

namespace {

QByteArray bloc(const char* attributs)
{
    return QByteArray("<TravelerParams ") + attributs + "><p v=\"1\"/></TravelerParams>";
}

} // namespace

TEST(Traveler, BlocksOfTheProgramFile)
{
    tt::test::TempHome home;
    FauxCatalogue catalogue;
    EXPECT_TRUE(Synthes::traveler().isEmpty()); // not installed

    const QString bundle = tt::libraryPath(QStringLiteral("Audio/Plug-Ins/Components/Traveler.component"));
    catalogue.composants = {FauxCatalogue::instrument(QStringLiteral("Traveler"), QStringLiteral("KeySolutions"), bundle)};
    EXPECT_TRUE(Synthes::traveler().isEmpty()); // no Contents/MacOS

    // The expected list drops the second Warm Pad, which differs only in case. An unclosed tag
    // yields to the complete block inside it, and a block without presetName is skipped. A block
    // without a category gets Divers, entities are decoded, and the trailing open tag gives
    // nothing.
    const QByteArray binaire = QByteArray("\x7f" "ELF\0\0", 6) + bloc("presetName=\"Warm Pad\" presetCategory=\"Pads\"")
        + QByteArray(3, '\0') + bloc("presetName=\"WARM PAD\" presetCategory=\"Keys\"")
        // An opening tag left unclosed before a complete block.
        + "<TravelerParams presetName=\"Broken\" " + bloc("presetName=\"Inner\" presetCategory=\"Drums &amp; Hits\"")
        + bloc("presetCategory=\"Leads\"") + bloc("presetName=\"Bare\"")
        + bloc("presetName=\"Caf&#233; &amp; Co\" presetCategory=\"SoundFX\"")
        + "<TravelerParams presetName=\"Open\" never closed";
    home.write(tt::joinPath(bundle, QStringLiteral("Contents/MacOS/Traveler")), binaire);
    // The block in this second file is not among the results.
    home.write(tt::joinPath(bundle, QStringLiteral("Contents/MacOS/Zz helper")), bloc("presetName=\"Other file\""));

    const QList<Preset> presets = Synthes::traveler();
    QStringList lignes;
    for (const Preset& p : presets)
        lignes.append(QStringLiteral("%1|%2|%3").arg(p.nom, p.categorie, p.famille));
    EXPECT_EQ(lignes, (QStringList{QStringLiteral("Warm Pad|Pads|synth_pad"), QStringLiteral("Inner|Drums & Hits|percussions"),
                                   QStringLiteral("Bare|Divers|synth_pad"), QStringLiteral("Café & Co|SoundFX|sound_design")}));
    // The block's bytes are kept exactly as found.
    EXPECT_EQ(presets.first().bloc, bloc("presetName=\"Warm Pad\" presetCategory=\"Pads\""));
    EXPECT_FALSE(presets.first().fichier);

    // An empty program folder gives nothing.
    QDir(tt::joinPath(bundle, QStringLiteral("Contents/MacOS"))).removeRecursively();
    QDir().mkpath(tt::joinPath(bundle, QStringLiteral("Contents/MacOS")));
    EXPECT_TRUE(Synthes::traveler().isEmpty());
}
