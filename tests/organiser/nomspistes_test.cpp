// The names the tidy gives tracks: Logic's default names, the name built from a
// plug-in window's reading, and a library's code with the user's own codes.

#include "organiser/projectorganizer.h"

#include "platform/defaults.h"
#include "support/temphome.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using Lu = ProjectOrganizer::Lu;

// Each row names a track and the results expected from isDefaultName and isAudioDefaultName. Every
// row with audio true also has defaut true. A name alone or with a number counts as a default:
// "Inst 12" and "aux." do. Any other word makes it the user's: "Inst 1 copy", "Audio Track" and
// "Kontakt Strings" do not. Blank-only and empty names count as defaults. A leading blank (" Inst
// 1") or a line break makes the name the user's.
TEST(TrackNames, LogicsDefaultNamesAreToldFromTheUsers)
{
    const struct {
        const char* name;
        // The expected result of isDefaultName for this name.
        bool defaut;
        // The expected result of isAudioDefaultName. Only the Audio and AUX forms expect true.
        bool audio;
    } cases[] = {
        {"Inst 12", true, false},
        {"instr.3", true, false},
        {"Inst.", true, false},
        {"Instrument logiciel", true, false},
        {"SOFTWARE INSTRUMENT 2", true, false},
        {"Kontakt 7", true, false},
        {"kontakt", true, false},
        {"Sine Player", true, false},
        {"SINE 4", true, false},
        {"keyscape", true, false},
        {"Audio 4", true, true},
        {"Audio", true, true},
        {"AUX 3", true, true},
        {"aux.12", true, true},
        {"aux.", true, true},
        {"Vide", true, false},
        {"Vide Kontakt 2", true, false},
        {"   ", true, false},
        {"", true, false},
        {"\t", true, false},
        // The user's names.
        {"Inst 1 copy", false, false},
        {"Violins", false, false},
        {" Inst 1", false, false},
        {"Auxiliary", false, false},
        {"Audio Track", false, false},
        {"Instrument 3 Violins", false, false},
        {"Kontakt Strings", false, false},
        {"Inst 1\nViolins", false, false},
    };
    for (const auto& c : cases) {
        // Tags any failed expectation with the name, so the failing row can be found in the
        // output.
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(ProjectOrganizer::isDefaultName(name), c.defaut);
        EXPECT_EQ(ProjectOrganizer::isAudioDefaultName(name), c.audio);
    }
}

// Each case gives the reading as four values and the name trackName must build. With a Kontakt
// player, "EHS - Violins" gives "EHS Violins": the code-like first part stays and the " - " goes.
// "Strings - 01 Violins" with library "Grand Hall Strings" gives "GHS Violins": the first part is
// replaced by the library's code and the leading number is dropped. Another player keeps its whole
// name behind the code. A name equal to its library ("Pads", "PADS") gets no code.
TEST(TrackNames, ANameIsTheInstrumentAfterItsLibrarysCode)
{
    // trackName takes library codes through abbreviation, which reads the user's codes, so these
    // cases run with a temporary home.
    tt::test::TempHome home;
    // Exactly 60 characters, so the " (multi)" mark has no room. The expected result drops the
    // mark whole rather than cutting the name.
    const QString soixante(60, u'a');
    // 59 letters and an e with its combining accent: 61 UTF-16 units, 60 characters.
    const QString accent = QString(59, u'a') + QStringLiteral("e\u0301");
    // 61 combined characters, 122 UTF-16 units. The expected result keeps 60 of them (120 units),
    // so the limit counts characters as seen, not code units.
    const QString accents = QStringLiteral("e\u0301").repeated(61);
    const struct {
        const char* what;
        Lu reading;
        QString name;
    } cases[] = {
        {"a Kontakt code heading the name", {"Kontakt", "EHS - Violins", "Epic Hall Strings", false}, "EHS Violins"},
        {"a Kontakt player in any case", {"KONTAKT 8", "EHS- Violins", "", false}, "EHS Violins"},
        {"a first part that is no code: the library's, and no number",
         {"Kontakt", "Strings - 01 Violins", "Grand Hall Strings", false}, "GHS Violins"},
        {"another player keeps the whole name", {"Spitfire", "Violins 1 - Long", "Grand Hall Strings", false}, "GHS Violins 1 - Long"},
        {"a Kontakt name of one part", {"Kontakt", "Violins - ", "", false}, "Violins - "},
        {"a hyphen inside a word separates nothing", {"Kontakt", "EHS-Violins", "", false}, "EHS-Violins"},
        {"the name is its library: no code", {"Pigments", "Pads", "PADS", false}, "Pads"},
        {"a number and its mark", {"SINE", "12) Cello", "", false}, "Cello"},
        {"four digits are a name", {"SINE", "1234 Cello", "", false}, "1234 Cello"},
        {"a Kontakt code of six capitals is none", {"Kontakt", "ABCDEF - Horns", "", false}, "Horns"},
        {"several instruments", {"Kontakt", "EHS - Violins", "", true}, "EHS Violins (multi)"},
        {"sixty characters lose the whole mark", {"SINE", soixante, "", true}, soixante},
        {"a letter with its mark is never cut apart", {"SINE", accent + QStringLiteral("xyz"), "", false}, accent},
        {"sixty characters of two units each", {"SINE", accents, "", false}, QStringLiteral("e\u0301").repeated(60)},
        {"nothing read", {"Kontakt", "", "", false}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProjectOrganizer::trackName(c.reading), c.name);
    }
}

// The expected codes show the rules from the library's own words. One word gives its first three
// letters in capitals ("Hall" → "HAL", "ébène" → "ÉBÈ"). A two-letter word stays whole ("Hi" →
// "HI"). Several words give their first letters, at most four ("Grand Hall Strings Evo Extra" →
// "GHSE"). A leading digit counts as a letter ("8Bit" → "8"). Separators such as " - " and "›" are
// no words, so " - " alone gives an empty code.
TEST(TrackNames, ALibrarysCodeIsTheUsersElseItsWords)
{
    tt::test::TempHome home;
    const struct {
        const char* bank;
        const char* code;
    } mots[] = {
        {"Hall", "HAL"},
        {"Grand Hall Strings Evo Extra", "GHSE"},
        {"8Bit Century Strings", "8CS"},
        {"", ""},
        {" - ", ""},
        {"ébène", "ÉBÈ"},
        {"Grand Hall › Strings", "GHS"},
        {"Hi", "HI"},
    };
    for (const auto& c : mots) {
        SCOPED_TRACE(c.bank);
        EXPECT_EQ(ProjectOrganizer::abbreviation(QString::fromUtf8(c.bank)), QString::fromUtf8(c.code));
    }

    // The user's codes, read at every call, kept as stored; an empty one is none.
    tt::Defaults::setValue(QStringLiteral("abreviations"),
                           QVariantMap{{QStringLiteral("Hall"), QStringLiteral("Hl1")}, {QStringLiteral("Grand Hall Strings"), QString()}});
    // The stored code comes back as written ("Hl1"), without the capitals the word rule would
    // give.
    EXPECT_EQ(ProjectOrganizer::abbreviation(QStringLiteral("Hall")), QStringLiteral("Hl1"));
    // The lookup is case-sensitive: "hall" misses the "Hall" key and falls back to the word rule.
    EXPECT_EQ(ProjectOrganizer::abbreviation(QStringLiteral("hall")), QStringLiteral("HAL"));
    // The stored value for this name is empty, so the word rule's "GHS" applies.
    EXPECT_EQ(ProjectOrganizer::abbreviation(QStringLiteral("Grand Hall Strings")), QStringLiteral("GHS"));
    // Inside trackName the user's code replaces the non-code first part "Strings" for library
    // "Hall", giving "Hl1 Violins".
    EXPECT_EQ(ProjectOrganizer::trackName({"Kontakt", "Strings - Violins", "Hall", false}), QStringLiteral("Hl1 Violins"));
    // Flushing the defaults changes nothing: the same code is read after the sync.
    tt::Defaults::sync();
    EXPECT_EQ(ProjectOrganizer::abbreviation(QStringLiteral("Hall")), QStringLiteral("Hl1"));

    // A dictionary holding a value that is no text counts as absent, as does a
    // user default that is no dictionary.
    tt::Defaults::setValue(QStringLiteral("abreviations"),
                           QVariantMap{{QStringLiteral("Hall"), QStringLiteral("Hl1")}, {QStringLiteral("Epic"), 3}});
    // One non-text value ("Epic" → 3) voids the whole dictionary, so even the valid "Hall" entry
    // is ignored.
    EXPECT_EQ(ProjectOrganizer::abbreviation(QStringLiteral("Hall")), QStringLiteral("HAL"));
    // A plain string is not parsed as name=code, so the word rule applies again.
    tt::Defaults::setValue(QStringLiteral("abreviations"), QStringLiteral("Hall=Hl1"));
    EXPECT_EQ(ProjectOrganizer::abbreviation(QStringLiteral("Hall")), QStringLiteral("HAL"));
}
