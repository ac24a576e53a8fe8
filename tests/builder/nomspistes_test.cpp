// Track names as the build compares them: the tolerant same-name test, the
// effect-return test and the keep filter of the stems import.

#include "builder/nomspistes.h"

#include "support/guards.h"

#include <gtest/gtest.h>

using Builder::isFX;
using Builder::memeNom;
using Builder::stemsKeep;

// Each row pins memeNom's asymmetry: the first name, the shown one, is trimmed of any blank (a
// no-break space too) and may carry a trailing number or one ellipsis for its middle, while the
// second is only compared without case and never trimmed.
TEST(MemeNom, ContainmentAndShortenedNames)
{
    struct Case {
        const char* a;
        const char* b;
        bool attendu;
    };
    // A worked row: "Stem Cor…Voix" splits at its single ellipsis into "stem cor" and "voix", and
    // "stem cordes et voix" both begins and ends with those parts, so it matches; "stem cordes"
    // begins but does not end with "voix", so it fails.
    const Case cases[] = {
        {"Violons", "violons", true},
        {"  VIOLONS\t", "violons", true},            // the first is trimmed, case ignored
        {"\u00a0Violons 2", "Violons", true},        // a no-break space is a blank; a number follows
        {"Violons", "Violons 2", false},
        {"Violons", "", false},                      // never the empty name
        {"", "", false},
        {"Violons", " violons", false},              // the second is not trimmed
        {"Stem Cor…Voix", "STEM CORDES ET VOIX", true}, // beginning, ellipsis, end
        {"Stem Cor … Voix", "stem cordes et voix", true},
        {"STEM CORDES ET VOIX", "Stem Cor…Voix", false}, // not symmetric
        {"Stem…", "stem cordes", false},             // one part empty
        {"…Voix", "cordes et voix", false},
        {"A…B…C", "a b c", false},                   // two ellipses: not shortened
        {"Stem Cor…Voix", "STEM CUIVRES", false},
        {"Stem Cor…Voix", "stem cordes", false},     // begins, but does not end, with the parts
    };
    // The streamed pair names the failing row, since the table's rows carry no label of their own.
    for (const Case& c : cases)
        EXPECT_EQ(memeNom(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.attendu) << c.a << " / " << c.b;
}

TEST(IsFX, EffectReturnNames)
{
    // Accepted: an effect word (reverb, rev, délai, delai, dly, fx), accents and case ignored,
    // alone or with a number, spaced or not, after an optional "Stem" and within outer blanks.
    const char* oui[] = {"Reverb", "réverb 2", "REV", "Délai", "delai", "dly 3", "FX", "Stem FX 1", " Delay  12 ", "rev2"};
    // Refused: an added word before or after, a hyphen before the number, a longer word that only
    // begins like one, and the empty name.
    const char* non[] = {"Reverb Hall", "FX Bus", "Delay-2", "STEM Cordes", "Revers", "", "Plate Reverb"};
    for (const char* n : oui)
        EXPECT_TRUE(isFX(QString::fromUtf8(n))) << n;
    for (const char* n : non)
        EXPECT_FALSE(isFX(QString::fromUtf8(n))) << n;
}

TEST(StemsKeep, RefusesWhatTheProjectShowsAndEffectsUnlessWanted)
{
    // Held for the whole test, so that the English stem names in the snapshots count as the French
    // stem's own.
    const tt::test::Language anglais("en");
    struct Case {
        const char* what;
        const char* nom;
        // The project's shown names, written in upper case here.
        QSet<QString> existants;
        bool effets;
        bool attendu;
    };
    // The rows split into two sides: the stem already shown in any of its forms, or a bare "STEM"
    // header, refuses it; a family's or instrument's name that the stem's name merely holds does
    // not.
    const Case cases[] = {
        {"a stem shown under its French name", "STEM Cordes", {"STEM CORDES"}, false, false},
        {"a stem shown under its translated name", "STEM Cordes", {"STEM STRINGS"}, false, false},
        {"a stem shown shortened by Logic", "STEM Cordes", {"STEM STR…GS"}, false, false},
        {"a stem shown with a number", "STEM Cordes", {"STEM STRINGS 2"}, false, false},
        {"a stem not yet there", "STEM Cuivres", {"STEM STRINGS", "VIOLONS"}, false, true},
        {"a stem whose name a header holds", "STEM Bois", {"STEM"}, false, false},
        {"Reverb 2 without effects", "Reverb 2", {}, false, false},
        {"Reverb 2 with effects", "Reverb 2", {}, true, true},
        {"STEM FX without effects", "STEM FX", {"STEM STRINGS"}, false, false},
        {"STEM FX with effects", "STEM FX", {"STEM STRINGS"}, true, true},
        {"an effect already there", "Reverb 2", {"REVERB 2"}, true, false},
        {"an empty snapshot", "PREMASTER", {}, false, true},
        {"an empty snapshot, effects wanted", "Delay", {}, true, true},
        // Instrument tracks and family stacks whose names a stem's name holds.
        {"a track Bass beside the guitars and basses stem", "STEM Guitares / Basses", {"BASS"}, false, true},
        {"a track Harp beside the harp and keyboards stem", "STEM Harpe & Claviers", {"HARP"}, false, true},
        {"a track Choir", "STEM Chœurs & Voix", {"CHOIR"}, false, true},
        {"a track Synth", "STEM Synthés", {"SYNTH"}, false, true},
        {"a single-letter track", "STEM Bois", {"B", "O"}, false, true},
        {"the family stack Cordes", "STEM Cordes", {"CORDES"}, false, true},
        {"the family stack Strings in an English Logic", "STEM Cordes", {"STRINGS"}, false, true},
        {"the stem itself beside its family stack", "STEM Cordes", {"CORDES", "STEM CORDES"}, false, false},
        {"the stem shown shortened under its French name", "STEM Cordes", {"STEM CO…ES"}, false, false},
        {"a return whose name the stem's holds", "STEM FX 2", {"FX"}, true, false},
        {"a track that is not a stem holds a shown name", "Violons 1", {"VIOLONS"}, false, false},
        {"a shown name that holds a row that is not a stem", "Alto", {"ALTOS"}, false, false},
    };
    // Effect returns pass only with effets set, and never when already shown, as the "Reverb 2"
    // rows trace.
    for (const Case& c : cases)
        EXPECT_EQ(stemsKeep(QString::fromUtf8(c.nom), c.existants, c.effets), c.attendu) << c.what;
}
