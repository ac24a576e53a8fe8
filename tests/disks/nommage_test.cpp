// First names by player: Kontakt folders, Spitfire folder and file names, SINE
// Player's library file.

#include "disks/disques.h"
#include "disquestest.h"
#include "platform/roots.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {
// Qt string literals here are read as UTF-8, so accented names such as "ÉTÉ" compare as the same
// QString that the code under test builds.
QString u8(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Each case pairs an instrument path with the vendor (editeur) and bank (banque) that nomsKontakt
// must find. When no folder names a bank, "Banque" comes back. A "X - Y" folder splits at its
// first " - " only when X is also the parent folder's name: "Alpha - Beta - Gamma" under "Alpha"
// gives Alpha / "Beta - Gamma", but under "Omega" the whole folder is the bank. Trailing blanks
// are trimmed ("Bank  " gives "Bank").
TEST(NomsKontakt, VendorAndBankFromTheFolders)
{
    // The home must stay alive for the whole loop, because the cases built with home.home() and
    // the volumes root depend on the roots it puts in place.
    tt::test::TempHome home;
    struct Case {
        QString fichier;
        QString editeur;
        QString banque;
    };
    const QString vol = tt::volumesPath();
    const Case cases[] = {
        {u8("/Volumes/Samples/Native Instruments/Vendor - Strings/Instruments/Cello.nki"), u8("Vendor"), u8("Strings")},
        {u8("/Volumes/Samples/Vendor/Strings/Patches/Cello.nki"), u8("Vendor"), u8("Strings")},
        {u8("/Volumes/Samples/Kontakt/Cello.nki"), u8(""), u8("Kontakt")},
        {u8("/Volumes/Samples/Instruments/Cello.nki"), u8(""), u8("Banque")},
        {u8("/Volumes/Samples/Cello.nki"), u8(""), u8("Banque")},
        {u8("/Volumes/S/Alpha/Alpha - Beta - Gamma/Instruments/x.nki"), u8("Alpha"), u8("Beta - Gamma")},
        {u8("/Volumes/S/Omega/Alpha - Beta - Gamma/Instruments/x.nki"), u8("Omega"), u8("Alpha - Beta - Gamma")},
        {u8("/Volumes/S/Vendor/Bank  /x.nki"), u8("Vendor"), u8("Bank")},
        // The last "Instruments" folder counts; generic and hidden folders name nothing.
        {u8("/Volumes/S/Instruments/Acme/Lib/Instruments/x.nki"), u8("Acme"), u8("Lib")},
        {u8("/Volumes/S/_Acme/.Lib/Soundbank 2/Lib.nki/x.nki"), u8(""), u8("Lib.nki")},
        // Below a home, neither the home nor its own folder of files (Music,
        // Documents…) names the library.
        {u8("/Users/me/Music/Acme/Lib/x.nki"), u8("Acme"), u8("Lib")},
        {u8("/Users/me/Documents/Sample Libraries/Echo Winds/x.nki"), u8(""), u8("Echo Winds")},
        {u8("/Users/me/Acme/Lib/x.nki"), u8("Acme"), u8("Lib")},
        // Under the volumes root and the home in force.
        {vol + u8("/Samples/Acme/Lib/x.nki"), u8("Acme"), u8("Lib")},
        {home.home(u8("Music/Acme/Lib/x.nki")), u8("Acme"), u8("Lib")},
        {home.home(u8("Documents/Sample Libraries/Echo Winds/Instruments/x.nki")), u8(""), u8("Echo Winds")},
        {home.home(u8("Echo Winds/Instruments/x.nki")), u8(""), u8("Echo Winds")},
        {home.home(u8("Music/Instruments/x.nki")), u8(""), u8("Banque")},
        // Elsewhere such a folder is a folder like any other.
        {vol + u8("/S/Documents/Acme/Lib/x.nki"), u8("Documents"), u8("Acme")},
    };
    // The failing path is streamed into each expectation, so a broken case can be found among the
    // many that share one loop.
    for (const Case& c : cases) {
        const Disques::Noms n = Disques::nomsKontakt(c.fichier);
        EXPECT_EQ(n.editeur, c.editeur) << c.fichier.toStdString();
        EXPECT_EQ(n.banque, c.banque) << c.fichier.toStdString();
    }
}

// banqueSpitfire drops a leading vendor prefix, including the misspelled "Spitifire Audio - ". The
// match is case-sensitive, so "spitfire audio - x" stays whole. A prefix with nothing after it is
// also kept whole, so the bank is never empty.
TEST(NomsSpitfire, BankAndInstrumentNames)
{
    const std::pair<const char*, const char*> banques[] = {
        {"Spitfire Audio - Epic Strings", "Epic Strings"},
        {"Spitfire Audio Epic Strings", "Epic Strings"},
        {"Spitifire Audio - Epic Strings", "Epic Strings"},
        {"Spitfire Chamber Strings", "Chamber Strings"},
        {"spitfire audio - x", "spitfire audio - x"},
        {"Spitfire Audio - ", "Spitfire Audio - "},
        {"Albion", "Albion"},
    };
    for (const auto& [in, out] : banques)
        EXPECT_EQ(Disques::banqueSpitfire(u8(in)), u8(out)) << in;

    // In these cases nomSpitfire turns underscores into single spaces ("Celli__Sus" gives "Celli
    // Sus"). It drops a leading code word made of capitals, with or without digits ("XYZ", "A1B",
    // "ÉTÉ"), when other words follow. It keeps two-letter "VL", digits-only "123", a lone "XYZ"
    // and the empty name.
    const std::pair<const char*, const char*> noms[] = {
        {"XYZ_Violins_Long", "Violins Long"}, {"123 Strings", "123 Strings"}, {"VL Strings", "VL Strings"},
        {"Violins", "Violins"},               {"Celli__Sus", "Celli Sus"},    {"A1B Horns", "Horns"},
        {"ÉTÉ Horns", "Horns"},               {"XYZ", "XYZ"},                 {"", ""},
    };
    for (const auto& [in, out] : noms)
        EXPECT_EQ(Disques::nomSpitfire(u8(in)), u8(out)) << in;
}

TEST(IndexSine, TitlesByIdentifier)
{
    tt::test::TempHome home;
    // A fresh home has no library file at all, so the index is empty rather than an error.
    EXPECT_TRUE(Disques::indexSine().isEmpty());

    // Without the player's own file, the first "Library.json" below the folder serves.
    const QString ailleurs = home.home(u8("Library/Application Support/Orchestral Tools/Cache/Library.json"));
    // With no file of the player's own, the Cache file is read instead. A numeric id becomes the
    // string key "7", and TitresSine holds the collection title then the instrument title.
    tt::test::ecrire(ailleurs, R"({"series":[{"collections":[{"title":"Berlin","instruments":[{"id":7,"title":"Flute"}]}]}]})");
    EXPECT_EQ(Disques::indexSine().value(u8("7")), (Disques::TitresSine{u8("Berlin"), u8("Flute")}));

    const QString fichier = home.home(u8("Library/Application Support/Orchestral Tools/SINE Player/Library.json"));
    tt::test::ecrire(fichier, R"({"series":[
        {"collections":[{"title":"Tallinn","instruments":[{"id":1234,"title":"Choir"},{"id":"1235"},{"title":"no id"},
                                                          {"id":""},{"id":null},{"id":12.5,"title":"x"}]},
                        {"instruments":[{"id":"99","title":"Solo"}]},
                        "junk"]},
        {"collections":"none"},
        {"collections":[{"title":"Later","instruments":[{"id":"1235","title":"Replaced"}]}]}]})");
    // The player's file replaces the Cache file: "7" is gone. Traced: 1234 and "1235" give keys,
    // while entries with no id, an empty id or a null id are skipped. 12.5 gives key "12.5". A
    // collection without a title gives an empty title, and "junk" and "collections":"none" are
    // skipped. The later "1235" overwrites the earlier one. That leaves 4 keys: 1234, 1235, 99 and
    // 12.5.
    const Disques::IndexSine index = Disques::indexSine();
    EXPECT_EQ(index.size(), 4);
    EXPECT_EQ(index.value(u8("1234")), (Disques::TitresSine{u8("Tallinn"), u8("Choir")}));
    EXPECT_EQ(index.value(u8("1235")), (Disques::TitresSine{u8("Later"), u8("Replaced")}));
    EXPECT_EQ(index.value(u8("99")), (Disques::TitresSine{u8(""), u8("Solo")}));
    EXPECT_TRUE(index.contains(u8("12.5")));

    // A broken or ill-shaped player file gives an empty index, even though the Cache file is still
    // there to fall back on.
    for (const char* mauvais : {"[]", "{", "{\"series\":{}}"}) {
        tt::test::ecrire(fichier, mauvais);
        EXPECT_TRUE(Disques::indexSine().isEmpty()) << mauvais;
    }
}
