/*
 * Exercises the serum(), modo() and glass() preset readers on folders written under a temporary
 * home. Each test writes files into one or more preset roots, calls the reader and compares a
 * one-line summary per preset, so category, family, file name and order are checked together. The
 * expectations show serum() and modo() keeping a single root while glass() merges two. Categories
 * come from folders, and default or hidden entries are skipped.
 */
#include "readers/presetssynthes.h"

#include "support/temphome.h"

#include "platform/roots.h"

#include <QDir>

#include <gtest/gtest.h>

using Synthes::Preset;

namespace {

// Name, category, family and file name of each preset.
QStringList resume(const QList<Preset>& presets)
{
    // The reader's order is kept, so every expectation also checks ordering; a preset with no file
    // shows "-" in the last column.
    QStringList lignes;
    for (const Preset& p : presets)
        lignes.append(QStringLiteral("%1|%2|%3|%4").arg(p.nom, p.categorie, p.famille,
                                                        p.fichier ? QFileInfo(*p.fichier).fileName() : QStringLiteral("-")));
    return lignes;
}

QString partage(const QString& relatif)
{
    // Goes one level above the cleaned home path, so a home of /tmp/t/home gives
    // /tmp/t/Shared/relatif; cleanPath drops a trailing slash that would otherwise make path()
    // return the home itself.
    return tt::joinPath(QFileInfo(QDir::cleanPath(tt::homePath())).path(), QStringLiteral("Shared/") + relatif);
}

} // namespace

TEST(PresetsSerum, CategoriesFamiliesAndTheFirstRootThatHoldsAny)
{
    tt::test::TempHome home;
    const QString premiere = home.home(QStringLiteral("Documents/Xfer/Serum Presets/Presets"));
    const QString deuxieme = tt::libraryPath(QStringLiteral("Audio/Presets/Xfer Records/Serum Presets/Presets"));
    home.write(tt::joinPath(deuxieme, QStringLiteral("Pads/Wide.fxp")), "CcnK");
    // Only the second root holds a file, so that root is read; the folder Pads gives the category
    // and the family synth_pad.
    EXPECT_EQ(resume(Synthes::serum()), QStringList{QStringLiteral("Wide|Pads|synth_pad|Wide.fxp")});

    for (const char* f : {"Bass (Hard)/Sub.fxp", "Bass/Reese/Wide.FXP", "Direct.fxp", "Leads/Saw.fxp", "Odd/x.fxp"})
        home.write(tt::joinPath(premiere, QString::fromUtf8(f)), "CcnK");
    // Once the first root holds presets, the second is no longer read. A file at the root gets
    // Divers, Bass/Reese keeps only Bass, and .FXP matches regardless of case. An unknown folder
    // falls back to synth_pad. The order matches a byte-wise sort of relative paths, where the
    // space in "Bass (Hard)" sorts before the slash in "Bass/".
    EXPECT_EQ(resume(Synthes::serum()),
              (QStringList{QStringLiteral("Sub|Bass (Hard)|synth_basse|Sub.fxp"), QStringLiteral("Wide|Bass|synth_basse|Wide.FXP"),
                           QStringLiteral("Direct|Divers|synth_pad|Direct.fxp"), QStringLiteral("Saw|Leads|synth_lead|Saw.fxp"),
                           QStringLiteral("x|Odd|synth_pad|x.fxp")}));
    const Preset p = Synthes::serum().first();
    // fichier is built from the canonical form of the root, so the expectation goes through
    // canonicalPath rather than the path as written.
    EXPECT_EQ(*p.fichier, tt::joinPath(QDir(premiere).canonicalPath(), QStringLiteral("Bass (Hard)/Sub.fxp")));
    EXPECT_FALSE(p.bloc || p.dossier || p.plugin || p.lib);

    // Ten folder keys map to families; seq and fx are two of them.
    EXPECT_EQ(Synthes::catsSerum().size(), 10);
    EXPECT_EQ(Synthes::catsSerum().value(QStringLiteral("seq")), QStringLiteral("synth_arp"));
    EXPECT_EQ(Synthes::catsSerum().value(QStringLiteral("fx")), QStringLiteral("sound_design"));
}

TEST(PresetsModo, DefaultPresetsAndRootOrder)
{
    tt::test::TempHome home;
    const QString premiere = home.home(QStringLiteral("Documents/IK Multimedia/MODO BASS 2/Presets"));
    // A root holding only a default preset is passed over.
    home.write(tt::joinPath(premiere, QStringLiteral("DEFAULT.mb2")), "<x/>");
    // partage puts this root beside the home folder, not inside it.
    home.write(partage(QStringLiteral("IK Multimedia/MODO BASS 2/Presets/Picked/Round.mb2")), "<x/>");
    EXPECT_EQ(resume(Synthes::modo()), QStringList{QStringLiteral("Round|Picked|basse|Round.mb2")});

    // The first root wins; the fifth, which holds it, is not read.
    home.write(tt::joinPath(premiere, QStringLiteral("Fingerstyle/Deep/Slap.mb2")), "<x/>");
    home.write(tt::joinPath(premiere, QStringLiteral("Slap.MB2")), "<x/>");
    home.write(home.home(QStringLiteral("Documents/IK Multimedia/MODO BASS 2/Other/Five.mb2")), "<x/>");
    // Fingerstyle/Deep collapses to Fingerstyle, a file at the root becomes Divers, the upper-case
    // extension still matches, and both presets named Slap are kept.
    EXPECT_EQ(resume(Synthes::modo()),
              (QStringList{QStringLiteral("Slap|Fingerstyle|basse|Slap.mb2"), QStringLiteral("Slap|Divers|basse|Slap.MB2")}));

    // With the first four roots empty, the fifth holds them all.
    QDir(premiere).removeRecursively();
    QDir(partage(QStringLiteral("IK Multimedia"))).removeRecursively();
    // With the first root and the shared folder gone, only the fifth root is left; its preset sits
    // outside a Presets folder and takes its category from Other.
    EXPECT_EQ(resume(Synthes::modo()), QStringList{QStringLiteral("Five|Other|basse|Five.mb2")});
}

TEST(PresetsGlass, CategoriesFromFoldersAndOnePresetPerKey)
{
    tt::test::TempHome home;
    const QString systeme = tt::libraryPath(QStringLiteral("Application Support/Crow Hill/Glass Strings/Presets"));
    const QString utilisateur = home.home(QStringLiteral("Documents/Crow Hill/Glass Strings/Presets"));
    // Neither x/Default.crow nor the file under .hidden appears in the result, so default presets
    // and hidden folders are skipped.
    for (const char* f : {"solo violin/dark/Night.crow", "Top.CROW", "x/Default.crow", "ensemble/Tutti.crow", ".hidden/H.crow"})
        home.write(tt::joinPath(systeme, QString::fromUtf8(f)), "{}");
    // night.crow matches the system Night.crow apart from case and is dropped in favour of the
    // system copy; Notes.txt lacks the .crow extension.
    for (const char* f : {"SOLO VIOLIN/DARK/night.crow", "ensemble/Other.crow", "Notes.txt"})
        home.write(tt::joinPath(utilisateur, QString::fromUtf8(f)), "{}");
    // System presets come first, then the user's. The whole folder path becomes the category in
    // title case, so solo violin/dark gives Solo Violin Dark.
    EXPECT_EQ(resume(Synthes::glass()),
              (QStringList{QStringLiteral("Top|Divers|cordes|Top.CROW"), QStringLiteral("Tutti|Ensemble|cordes|Tutti.crow"),
                           QStringLiteral("Night|Solo Violin Dark|cordes|Night.crow"), QStringLiteral("Other|Ensemble|cordes|Other.crow")}));
    // The kept Tutti points into the system root.
    EXPECT_EQ(*Synthes::glass().at(1).fichier, tt::joinPath(systeme, QStringLiteral("ensemble/Tutti.crow")));
}
