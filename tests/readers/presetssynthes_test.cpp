/*
 * Tests how Synthes finds instruments and presets. It checks which installed components each
 * player accepts (supplied by a fake catalog), the conversion of four-character codes, the listing
 * of preset files by extension, HTML entity decoding, and the dispatch from each player to its
 * reader. FauxCatalogue stands in for the component list that Synthes::composant queries while it
 * is alive. TempHome gives a fresh home folder where preset files are written at the paths the
 * readers search.
 */
#include "readers/presetssynthes.h"

#include "fauxcatalogue.h"

#include "support/temphome.h"

#include "platform/roots.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using Synthes::Lecteur;
using tt::test::FauxCatalogue;

TEST(Composants, EachPlayersRule)
{
    // Assigning catalogue.composants changes what every Synthes lookup sees from then on.
    FauxCatalogue catalogue;
    struct Cas {
        const char* nom;
        const char* fabricant;
        std::optional<Lecteur> lecteur; // the player it is, if any
    };
    // Matching ignores letter case ("SERUM"), but "Serum2" without a space is not Serum. Both
    // spellings of Decent Sampler match.
    const QList<Cas> cas = {
        {"Serum 2", "Xfer Records", Lecteur::serum},
        {"SERUM", "Xfer Records", Lecteur::serum},
        {"Serum2", "Xfer Records", std::nullopt},
        {"Pigments 5", "Arturia", Lecteur::pigments},
        {"Alpha-2 V", "Arturia", Lecteur::arturia},
        {"Keyscape", "Spectrasonics", Lecteur::keyscape},
        {"Traveler Pro", "KeySolutions", Lecteur::traveler},
        {"MODO BASS 2", "IK Multimedia", Lecteur::modo},
        {"DecentSampler", "Decent Samples", Lecteur::decent},
        {"Decent Sampler", "Decent Samples", Lecteur::decent},
        {"EZkeys 2", "Toontrack", Lecteur::ezkeys},
        {"EZdrummer 3", "Toontrack", Lecteur::ezdrummer},
        {"Best Engine Player", "Best Service", Lecteur::engine},
        {"Glass Strings", "Crow Hill", Lecteur::glass},
    };
    for (const Cas& c : cas) {
        catalogue.composants = {FauxCatalogue::instrument(QString::fromUtf8(c.nom), QString::fromUtf8(c.fabricant))};
        // Each name must be claimed by exactly its own player and by no other.
        for (Lecteur l : Synthes::lecteurs()) {
            const bool attendu = c.lecteur == l;
            EXPECT_EQ(Synthes::composant(l).has_value(), attendu) << c.nom << " / " << Synthes::id(l).toStdString();
        }
    }

    // Only music devices count; the first match in the catalog's order wins.
    tt::AudioComponentInfo effet = FauxCatalogue::instrument(QStringLiteral("Serum FX"));
    // Effects are skipped, so "Serum FX" loses despite coming first.
    effet.type = tt::audiounit::Effect;
    catalogue.composants = {effet, FauxCatalogue::instrument(QStringLiteral("Serum 2")),
                            FauxCatalogue::instrument(QStringLiteral("serum"))};
    // Of the two remaining matches, the earlier one in the catalog wins, so the lowercase "serum"
    // is never chosen.
    EXPECT_EQ(Synthes::composant(Lecteur::serum)->name, QStringLiteral("Serum 2"));

    // Pigments is never an "other Arturia instrument", but it is one of Arturia's
    // components.
    catalogue.composants = {FauxCatalogue::instrument(QStringLiteral("Pigments"), QStringLiteral("ARTURIA")),
                            FauxCatalogue::instrument(QStringLiteral("Alpha"), QStringLiteral("Arturia SA")),
                            FauxCatalogue::instrument(QStringLiteral("Beta"), QStringLiteral("Other"))};
    // Maker matching ignores case and suffixes ("ARTURIA", "Arturia SA"). Pigments is excluded
    // from the arturia player, and "Beta" is excluded by its maker.
    EXPECT_EQ(Synthes::composant(Lecteur::arturia)->name, QStringLiteral("Alpha"));
    // Arturia's components are Pigments and Alpha; Beta's maker is not Arturia.
    EXPECT_EQ(Synthes::composantsArturia().size(), 2);

    // With no components, no player has one.
    catalogue.composants.clear();
    for (Lecteur l : Synthes::lecteurs())
        EXPECT_FALSE(Synthes::composant(l));
}

TEST(Composants, FourCharacterCodes)
{
    // Only exactly four characters give a code: three or five characters give 0, as does one
    // character outside one byte.
    EXPECT_EQ(Synthes::code4(QStringLiteral("Xfer")), 0x58666572u);
    EXPECT_EQ(Synthes::code4(QStringLiteral("aumu")), 0x61756D75u);
    EXPECT_EQ(Synthes::code4(QStringLiteral("abc")), 0u);
    EXPECT_EQ(Synthes::code4(QStringLiteral("abcde")), 0u);
    EXPECT_EQ(Synthes::code4(QStringLiteral("ab€d")), 0u);
}

TEST(FichiersPresets, ListingSortedByPathWithAnyLetterCase)
{
    tt::test::TempHome home;
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(Synthes::fichiers(home.home(QStringLiteral("absent")), QStringLiteral("fxp")).isEmpty());

    const QString racine = home.home(QStringLiteral("Presets"));
    // Files excluded from the expected list: the hidden .cache folder, other extensions, a file
    // named just "fxp", and "fxpx". Files inside a .bundle folder are kept, and extensions match
    // in any letter case.
    for (const char* f : {"b.fxp", "A.FXP", "Leads/z.Fxp", "Leads/notes.txt", ".cache/h.fxp", "Pack.bundle/Contents/p.fxp",
                          "fxp", "a.fxpx"})
        home.write(tt::joinPath(racine, QString::fromUtf8(f)), "x");
    // A folder reached through a link in the path is listed under its real path.
    QFile::link(racine, home.home(QStringLiteral("Lien")));
    // Results use the canonical path, which is why a link to the folder gives the same paths.
    const QString reel = QDir(racine).canonicalPath();
    // The order is by path, with uppercase before lowercase: "A.FXP", "Leads", "Pack.bundle", then
    // "b.fxp".
    const QStringList attendu{tt::joinPath(reel, QStringLiteral("A.FXP")), tt::joinPath(reel, QStringLiteral("Leads/z.Fxp")),
                              tt::joinPath(reel, QStringLiteral("Pack.bundle/Contents/p.fxp")),
                              tt::joinPath(reel, QStringLiteral("b.fxp"))};
    EXPECT_EQ(Synthes::fichiers(racine, QStringLiteral("fxp")), attendu);
    EXPECT_EQ(Synthes::fichiers(home.home(QStringLiteral("Lien")), QStringLiteral("fxp")), attendu);
    // A link inside the folder is not entered.
    QFile::link(home.home(QStringLiteral("Ailleurs")), tt::joinPath(racine, QStringLiteral("Dehors")));
    home.write(home.home(QStringLiteral("Ailleurs/y.fxp")), "x");
    // The y.fxp reached through Dehors is not listed.
    EXPECT_EQ(Synthes::fichiers(racine, QStringLiteral("fxp")), attendu);
}

TEST(FichiersPresets, EntityDecoding)
{
    // Only decimal &#N; references and the five named entities are decoded, each once (&amp;lt;
    // becomes &lt;). A hex reference, a surrogate, a value past the last code point and an
    // overflowing number all stay as written.
    const QList<std::pair<const char*, const char*>> cas = {
        {"R&amp;B &#233;t&#xE9;", "R&B ét&#xE9;"},
        {"&amp;lt;", "&lt;"},
        {"&#55296;", "&#55296;"},        // a surrogate stays
        {"&#1114112;", "&#1114112;"},    // past the last code point
        {"&#99999999999;", "&#99999999999;"},
        {"&lt;&gt;&quot;&apos;&#39;", "<>\"''"},
        {"&#128512;!", "\xF0\x9F\x98\x80!"},
        {"&#65;&#66;&#67;", "ABC"},
        {"plain", "plain"},
    };
    for (const auto& [entree, sortie] : cas)
        EXPECT_EQ(Synthes::deHTML(QString::fromUtf8(entree)), QString::fromUtf8(sortie)) << entree;
}

TEST(FichiersPresets, EachPlayerGoesToItsReader)
{
    tt::test::TempHome home;
    FauxCatalogue catalogue;
    // The Serum reader finds files under Documents/Xfer/Serum Presets/Presets, taking the category
    // from the subfolder.
    home.write(home.home(QStringLiteral("Documents/Xfer/Serum Presets/Presets/Leads/Saw.fxp")), "CcnK");
    home.write(home.home(QStringLiteral("Documents/Crow Hill/Glass Strings/Presets/Soft.crow")), "{}");
    // presets dispatches to the matching reader, here giving the same list as calling serum
    // directly.
    EXPECT_EQ(Synthes::presets(Lecteur::serum), Synthes::serum());
    EXPECT_EQ(Synthes::presets(Lecteur::serum).size(), 1);
    // The preset's name is the file name without its extension.
    EXPECT_EQ(Synthes::presets(Lecteur::glass).value(0).nom, QStringLiteral("Soft"));
    for (Lecteur l : {Lecteur::pigments, Lecteur::arturia, Lecteur::keyscape, Lecteur::traveler, Lecteur::modo, Lecteur::decent,
                      Lecteur::ezkeys, Lecteur::ezdrummer, Lecteur::engine})
        EXPECT_TRUE(Synthes::presets(l).isEmpty()) << Synthes::id(l).toStdString();
    EXPECT_EQ(Synthes::home(), tt::homePath());

    // Names leave in canonical composition; the path stays as the disk has it.
    const QString decompose = QStringLiteral("Cafe\u0301");
    const QString chemin = home.write(home.home(QStringLiteral("Documents/Xfer/Serum Presets/Presets/") + decompose + u'/'
                                                + decompose + QStringLiteral(".fxp")),
                                      "CcnK");
    // first() is this new preset because "Café/" sorts before "Leads/".
    const Synthes::Preset p = Synthes::presets(Lecteur::serum).first();
    // Name and category are turned into the composed form, while the path keeps the decomposed
    // bytes, so the file can still be opened.
    EXPECT_EQ(p.nom, QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(p.categorie, QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(p.fichier, chemin);
}
