// The readers of the players' windows as pure functions of recognised lines: the
// keyword tests, the clean-up of names, the top-first order and the Keyscape,
// top-bar and Spitfire-family parsers with their step-log lines.

#include "etapes.h"
#include "organiser/projectorganizer.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;

namespace {

using Line = ProjectOrganizer::Line;
using Lu = ProjectOrganizer::Lu;

// A line whose box runs from (x, y) to (x + w, y + h), y upwards.
Line l(const QString& text, double x, double y, double w = 0.2, double h = 0.03)
{
    // The box's y is its bottom edge and y + h its top. For example, l("c1", 0.1, 0.2, 0.2, 0.5)
    // spans heights 0.2 to 0.7.
    return Line{text, QRectF(x, y, w, h)};
}

// Journal only keeps a test::TempHome alive while a test that checks the step log runs. Each such
// test builds one before its cases.
struct Journal {
    test::TempHome home;
};

} // namespace

// Each name goes through both tests. "Abbey Road One" counts as Spitfire family, but "Abbey
// Road", with two spaces and no "One", matches neither. The empty name and "Kontakt 8" match
// neither test either.
TEST(OrganiserReaders, ThePlayersKeywordsAreFoundInAnyCase)
{
    const struct {
        const char* nom;
        bool topBar;
        bool spitfire;
    } cas[] = {
        {"ARCADE", true, false},
        {"Pigments 5", true, false},
        {"Keyscape", true, false},
        {"Spitfire Audio", false, true},
        {"BBC Symphony Orchestra", false, true},
        {"LABS Originals", false, true},
        {"ALBION ONE", false, true},
        {"Appassionata Strings", false, true},
        {"Abbey Road One", false, true},
        {"British Drama Toolkit", false, true},
        {"VARNHOLT Orchestra", false, true},
        {"Kontakt 8", false, false},
        {"Abbey  Road", false, false},
        {"", false, false},
    };
    // The name is streamed into each failure message, so a broken row can be told apart from the
    // other thirteen.
    for (const auto& c : cas) {
        EXPECT_EQ(ProjectOrganizer::isTopBarPlayer(QString::fromUtf8(c.nom)), c.topBar) << c.nom;
        EXPECT_EQ(ProjectOrganizer::isSpitfire(QString::fromUtf8(c.nom)), c.spitfire) << c.nom;
    }
    // The Spitfire-family test and the players the tidy reads share the library's word.
    EXPECT_TRUE(supportedPlayers.contains(composerLibraryKeyword));
    // Both checks go through the shared composerLibraryKeyword, so these two expectations fail
    // together if the supported players and the Spitfire-family test stop sharing that word.
    EXPECT_TRUE(ProjectOrganizer::isSpitfire(composerLibraryKeyword));
}

// The rows fix which marks go: a lone "v " before a name, "~", "▾", "•", "·" and a trailing "*".
// They also fix what stays: "vibraphone" and the "01" of "~ 01 Strings". Tails are cut at "|", "@"
// and "»", and extensions go in any case. "| only" comes out empty because nothing stands before
// the bar.
TEST(OrganiserReaders, CleanDropsMarksExtensionsAndTailsAroundAName)
{
    const struct {
        QString in;
        QString out;
    } cas[] = {
        {QStringLiteral("▾ Violins.nki"), QStringLiteral("Violins")},
        {QStringLiteral("• Grand Piano | Soft"), QStringLiteral("Grand Piano")},
        {QStringLiteral("Legato *"), QStringLiteral("Legato")},
        {QStringLiteral("Legato **"), QStringLiteral("Legato")},
        {QStringLiteral("vibraphone"), QStringLiteral("vibraphone")},
        {QStringLiteral("v Strings"), QStringLiteral("Strings")},
        {QStringLiteral("~ 01 Strings"), QStringLiteral("01 Strings")},
        {QStringLiteral("Cello @ 2x"), QStringLiteral("Cello")},
        {QStringLiteral("« Horns » a4"), QStringLiteral("Horns")},
        {QStringLiteral("▼-Choir.NKI"), QStringLiteral("Choir")},
        {QStringLiteral("· harp"), QStringLiteral("harp")},
        {QStringLiteral("* solo flute"), QStringLiteral("solo flute")},
        {QStringLiteral(" \t\u00A0\u2003Oboe\u202F\u3000\t"), QStringLiteral("Oboe")},
        {QStringLiteral("\u00A0•\u2009Tuba"), QStringLiteral("Tuba")},
        {QStringLiteral("Bass | "), QStringLiteral("Bass")},
        {QStringLiteral("| only"), QString()},
        {QString(), QString()},
    };
    // The whitespace rows mix tabs with no-break, em, thin, narrow no-break and ideographic
    // spaces, and all of them must be stripped from both ends.
    for (const auto& c : cas)
        EXPECT_EQ(ProjectOrganizer::clean(c.in), c.out) << c.in.toStdString();
}

// The sort key is the bottom edge y alone, and the sort is stable.
TEST(OrganiserReaders, TopFirstSortsByTheBoxesBottomEdgeHighestFirstKeepingTies)
{
    // Bottom edges run a 0.9, b 0.5, c1 0.2, c2 0.2 and d 0.0. c1 reaches up to 0.7, above b, yet
    // still sorts after b. It also stays ahead of c2, which ties with it at 0.2.
    const QList<Line> lignes{l("b", 0.1, 0.5), l("a", 0.5, 0.9), l("c1", 0.1, 0.2, 0.2, 0.5), l("c2", 0.6, 0.2), l("d", 0.1, 0.0)};
    QStringList ordre;
    for (const Line& x : ProjectOrganizer::topFirst(lignes))
        ordre << x.text;
    EXPECT_EQ(ordre, (QStringList{"a", "b", "c1", "c2", "d"}));
    // An empty list gives an empty list.
    EXPECT_TRUE(ProjectOrganizer::topFirst({}).isEmpty());
}

TEST(OrganiserReaders, KeyscapesSplashPageIsToldByItsOwnLines)
{
    // With no lines there is nothing to recognise, so the page is not a splash.
    EXPECT_FALSE(ProjectOrganizer::isKeyscapeSplash({}));
    // Each marker is paired with a KEYSCAPE line above it. The version rows need the "v" before
    // the number.
    for (const char* t : {"Show Credits", "DIAGNOSTICS", "For optimal results, use", "You are up to date", "Keyscape Software v1.3",
                          "keyscape soundsources v1.2", "Keyscape Patches v1.0"})
        EXPECT_TRUE(ProjectOrganizer::isKeyscapeSplash({l("KEYSCAPE", 0.4, 0.8), l(QString::fromUtf8(t), 0.4, 0.5)})) << t;
    // The negative rows carry only the one line, with no KEYSCAPE line: a product name with no
    // version, "Credits" without "Show", a version without "v", and an ordinary page word.
    for (const char* t : {"Keyscape Software", "Credits", "Keyscape Patches 1.0", "Main"})
        EXPECT_FALSE(ProjectOrganizer::isKeyscapeSplash({l(QString::fromUtf8(t), 0.4, 0.5)})) << t;
}

// Only the second expected string varies between cases; the other values stay "Keyscape",
// "Keyscape" and false. The cases trace how the band is chosen. "Default Patch" is logged but
// falls back to "Keyscape". Of two headers, the lower one, COLLECTOR at 0.85, sets the band, so
// "Above" at 0.86 is dropped. A header at x 0.1 is ignored and the default band applies. When two
// lines sit at one height, the first given wins, and it is cleaned.
TEST(OrganiserReaders, KeyscapesPatchIsTheHighestLineOfTheBandUnderItsHeader)
{
    Journal j;
    const struct {
        const char* nom;
        QList<Line> lignes;
        QString patch;
        QString journal;
    } cas[] = {
        {"no line", {}, QStringLiteral("Keyscape"), QStringLiteral("Keyscape : candidats — ")},
        {"the patch under the header",
         {l("KEYSCAPE", 0.42, 0.845, 0.16, 0.045), l("Main", 0.74, 0.81, 0.05), l("LA Custom C7 Grand", 0.38, 0.8, 0.24, 0.035),
          l("Model: Custom C7", 0.4, 0.76), l("Back", 0.03, 0.85, 0.05)},
         QStringLiteral("LA Custom C7 Grand"), QStringLiteral("Keyscape : candidats — LA Custom C7 Grand")},
        {"Default Patch",
         {l("COLLECTOR KEYBOARDS", 0.35, 0.85), l("Default Patch", 0.4, 0.8)},
         QStringLiteral("Keyscape"), QStringLiteral("Keyscape : candidats — Default Patch")},
        {"two at one height: the first",
         {l("KEYSCAPE", 0.42, 0.845), l("Wurli 200A *", 0.35, 0.8), l("Tines", 0.65, 0.8), l("Rhodes", 0.5, 0.75)},
         QStringLiteral("Wurli 200A"), QStringLiteral("Keyscape : candidats — Wurli 200A * | Tines | Rhodes")},
        {"the lowest of two headers",
         {l("KEYBOARDS", 0.5, 0.9), l("COLLECTOR", 0.35, 0.85), l("Above", 0.4, 0.86), l("Clavinet", 0.4, 0.78)},
         QStringLiteral("Clavinet"), QStringLiteral("Keyscape : candidats — Clavinet")},
        {"a header at the left does not count",
         {l("KEYSCAPE", 0.1, 0.6), l("Low", 0.4, 0.5), l("Band", 0.4, 0.7)},
         QStringLiteral("Band"), QStringLiteral("Keyscape : candidats — Band")},
        {"without a header: 0.68 to 0.805",
         {l("Too high", 0.4, 0.78, 0.2, 0.0251), l("Top edge", 0.4, 0.775, 0.2, 0.03), l("Bottom", 0.4, 0.68), l("Above bottom", 0.4, 0.6801),
          l("Left", 0.3, 0.7)},
         QStringLiteral("Top edge"), QStringLiteral("Keyscape : candidats — Top edge | Above bottom")},
        {"the player's own words and short lines",
         {l("KEYSCAPE", 0.42, 0.845), l("main", 0.4, 0.81), l("Settings", 0.5, 0.81), l("INFO", 0.6, 0.81), l("Factory", 0.4, 0.8),
          l("User", 0.5, 0.8), l("Utility", 0.6, 0.8), l("System", 0.7, 0.8), l("Spectrasonics", 0.4, 0.79), l("Virtual Instruments", 0.5, 0.79),
          l("Please load a patch", 0.4, 0.78), l("Ab", 0.5, 0.78), l("Comparer", 0.4, 0.77), l("Copier", 0.5, 0.77), l("Coller", 0.6, 0.77),
          l("Annuler", 0.4, 0.76), l("Rétablir", 0.5, 0.76), l("Afficher l’éditeur", 0.6, 0.76), l("Éditeur de piste", 0.7, 0.76),
          l("12 345", 0.4, 0.75), l("Back", 0.5, 0.75), l("Keyboards", 0.6, 0.75), l("VirtualInstruments", 0.7, 0.75), l("Suitcase", 0.4, 0.74)},
         QStringLiteral("Suitcase"), QStringLiteral("Keyscape : candidats — Suitcase")},
    };
    // SCOPED_TRACE tags every failure inside the loop with the case name.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case calls test::oublierEtapes first, then expects test::etapes() to hold exactly
        // the one line its parse should log.
        test::oublierEtapes();
        EXPECT_EQ(ProjectOrganizer::parseKeyscape(c.lignes), (Lu{QStringLiteral("Keyscape"), c.patch, QStringLiteral("Keyscape"), false}));
        // The logged candidates are raw texts, highest first and joined by " | ". In "without a
        // header", "Too high" tops out at 0.8051, above 0.805. "Top edge" reaches exactly 0.805
        // and is kept. "Bottom" rests on 0.68 and is dropped, while "Above bottom" at 0.6801 is
        // kept. "Left" at x 0.3 is dropped.
        EXPECT_EQ(test::etapes(), QStringList{c.journal});
    }
}

TEST(OrganiserReaders, ATopBarSynthesizersInstrumentIsTheLineNearestTheMiddleOfTheBandUnderLogicsButtons)
{
    // The step-log lines are checked, so this test needs a TempHome alive throughout.
    Journal j;
    const struct {
        const char* nom;
        QList<Line> lignes;
        QString plugin;
        Lu lu;
        QString journal;
    } cas[] = {
        {"under Compare, Copy and Paste",
         {l("Compare", 0.3, 0.95), l("Copy", 0.4, 0.95), l("Paste", 0.5, 0.94), l("PIGMENTS", 0.05, 0.9), l("Deep Bass Growl", 0.4, 0.88),
          l("Init", 0.8, 0.89), l("Low", 0.4, 0.78)},
         QStringLiteral(" Pigments "),
         {QStringLiteral("Pigments"), QStringLiteral("Deep Bass Growl"), QStringLiteral("Pigments"), false},
         QStringLiteral(" Pigments  : barre du haut — Deep Bass Growl | Init")},
        {"under Comparer, Copier, Coller",
         {l("Comparer", 0.3, 0.95), l("Copier", 0.4, 0.95), l("Coller", 0.5, 0.95), l("Afficher l’éditeur", 0.7, 0.9), l("~ Dusty Keys", 0.05, 0.9),
          l("Kit 2 | Long", 0.6, 0.85)},
         QStringLiteral("Arcade"),
         {QStringLiteral("Arcade"), QStringLiteral("Kit 2"), QStringLiteral("Arcade"), false},
         QStringLiteral("Arcade : barre du haut — ~ Dusty Keys | Kit 2 | Long")},
        {"no anchor: 0.79 to 0.93",
         {l("Header", 0.4, 0.9, 0.2, 0.03), l("Edge", 0.4, 0.79, 0.2, 0.03), l("Inside", 0.45, 0.8, 0.1, 0.03)},
         QStringLiteral("ARCADE"),
         {QStringLiteral("ARCADE"), QStringLiteral("Inside"), QStringLiteral("ARCADE"), false},
         QStringLiteral("ARCADE : barre du haut — Inside")},
        {"equally near the middle: the first",
         {l("Left", 0.25, 0.85, 0.125), l("Right", 0.625, 0.85, 0.125), l("Far", 0.875, 0.85, 0.125)},
         QStringLiteral("Pigments"),
         {QStringLiteral("Pigments"), QStringLiteral("Left"), QStringLiteral("Pigments"), false},
         QStringLiteral("Pigments : barre du haut — Left | Right | Far")},
        {"the player's own words",
         {l("PLAY", 0.1, 0.85), l("Synth", 0.2, 0.85), l("FX", 0.3, 0.85), l("seq", 0.35, 0.85), l("Tweak", 0.4, 0.85), l("Macro 1", 0.45, 0.85),
          l("42%", 0.5, 0.85), l("100", 0.55, 0.85), l("Engine 2", 0.6, 0.85), l("TUNE", 0.65, 0.85), l("Basic Waveforms", 0.7, 0.85),
          l("Utility Engine", 0.75, 0.85), l("Wave", 0.8, 0.85), l("Output", 0.85, 0.85), l("Filter Cutoff", 0.9, 0.85),
          l("Éditeur", 0.5, 0.84), l("Collector Keyboards", 0.5, 0.83), l("Show Credits", 0.5, 0.82), l("Diagnostics", 0.5, 0.81)},
         QStringLiteral("Pigments"),
         {QStringLiteral("Pigments"), QStringLiteral("Pigments"), QStringLiteral("Pigments"), false},
         QStringLiteral("Pigments : barre du haut — ")},
        {"no candidate: the name trimmed, cleaned as raw",
         {},
         QStringLiteral("\t• Keyscape *  "),
         {QStringLiteral("• Keyscape *"), QStringLiteral("Keyscape"), QStringLiteral("• Keyscape *"), false},
         QStringLiteral("\t• Keyscape *   : barre du haut — ")},
    };
    // In the no-anchor case, "Header" tops out at 0.93 and "Edge" rests on 0.79; both are left
    // out, and only "Inside" is logged.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        test::oublierEtapes();
        // The plug-in name comes back trimmed but not cleaned, except where no line qualifies:
        // then the second string is the trimmed name cleaned, as in "• Keyscape *" giving
        // "Keyscape".
        EXPECT_EQ(ProjectOrganizer::parseTopBar(c.lignes, c.plugin), c.lu);
        // The log line prints the plug-in name untrimmed, followed by " : barre du haut — " and
        // the raw candidates.
        EXPECT_EQ(test::etapes(), QStringList{c.journal});
    }
}

// A candidate is a line with a label before its first colon. The value after that colon is
// trimmed, so "Preset: Violins 1: Legato" gives "Violins 1: Legato". Lines whose label is one of
// the player's own, or that have no label at all, give std::nullopt. The third string is the
// lowest line holding the trimmed plug-in name in any case, unless that line is itself a
// candidate. Otherwise it is the plug-in name as passed, even when blank.
TEST(OrganiserReaders, ASpitfirePlayersInstrumentIsItsHighestLabelledValueAndItsBankTheLowestLineOfItsName)
{
    // As with the other parsers, the journal must outlive every case.
    Journal j;
    const struct {
        const char* nom;
        QList<Line> lignes;
        QString plugin;
        std::optional<Lu> lu;
        QString journal;
    } cas[] = {
        {"the highest labelled line",
         {l("Mic: Close", 0.1, 0.5), l("Preset: Violins 1: Legato", 0.1, 0.9), l("Spitfire Audio", 0.1, 0.1), l("Patch: Long *", 0.1, 0.7)},
         QStringLiteral("Spitfire Audio"),
         Lu{QStringLiteral("Spitfire"), QStringLiteral("Violins 1: Legato"), QStringLiteral("Spitfire Audio"), false},
         QStringLiteral("Spitfire : candidats — Preset: Violins 1: Legato | Patch: Long * | Mic: Close")},
        {"only the player's labels",
         {l("MIDI: 12", 0.1, 0.9), l("Tune: 0.0", 0.1, 0.8), l("Voices: 12", 0.1, 0.7), l("CPU: 3%", 0.1, 0.6), l("pan: Centre", 0.1, 0.5),
          l("Keyswitch: C0", 0.1, 0.4), l("Disk: 1", 0.1, 0.3), l("Mem: 2 GB", 0.1, 0.2), l("Vol: -6", 0.1, 0.15), l("Trigger: on", 0.1, 0.1),
          l("Afficher: tout", 0.1, 0.05), l("No colon here", 0.1, 0.95), l("X: y", 0.1, 0.97), l(": Legato", 0.1, 0.98)},
         QStringLiteral("Spitfire Audio"), std::nullopt, QStringLiteral("Spitfire : candidats — ")},
        {"the lower of two lines of the plug-in's name",
         {l("BBC SYMPHONY ORCHESTRA", 0.1, 0.95), l("Instrument: Horns a4", 0.1, 0.8), l("bbc symphony orchestra Core", 0.1, 0.05),
          l("BBC Symphony Orchestra: Pro", 0.1, 0.02)},
         QStringLiteral(" BBC Symphony Orchestra "),
         Lu{QStringLiteral("Spitfire"), QStringLiteral("Horns a4"), QStringLiteral("bbc symphony orchestra Core"), false},
         QStringLiteral("Spitfire : candidats — Instrument: Horns a4 | BBC Symphony Orchestra: Pro")},
        {"no line of the name: the plug-in as given",
         {l("Patch:   Strings: Legato  ", 0.1, 0.9), l("Albion", 0.1, 0.1)},
         QStringLiteral("Spitfire "),
         Lu{QStringLiteral("Spitfire"), QStringLiteral("Strings: Legato"), QStringLiteral("Spitfire "), false},
         QStringLiteral("Spitfire : candidats — Patch:   Strings: Legato  ")},
        {"a blank plug-in name",
         {l("Spitfire", 0.1, 0.1), l("Preset: Celli", 0.1, 0.9)},
         QStringLiteral("  "),
         Lu{QStringLiteral("Spitfire"), QStringLiteral("Celli"), QStringLiteral("  "), false},
         QStringLiteral("Spitfire : candidats — Preset: Celli")},
        {"the first six candidates logged",
         {l("A7: Va", 0.1, 0.3), l("A1: Va", 0.1, 0.9), l("A2: Va", 0.1, 0.8), l("A3: Va", 0.1, 0.7), l("A4: Va", 0.1, 0.6), l("A5: Va", 0.1, 0.5),
          l("A6: Va", 0.1, 0.4)},
         QStringLiteral("Originals"),
         Lu{QStringLiteral("Spitfire"), QStringLiteral("Va"), QStringLiteral("Originals"), false},
         QStringLiteral("Spitfire : candidats — A1: Va | A2: Va | A3: Va | A4: Va | A5: Va | A6: Va")},
    };
    // For the two BBC lines, "BBC Symphony Orchestra: Pro" at 0.02 is logged as a candidate. The
    // third string therefore comes from "bbc symphony orchestra Core" at 0.05.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        test::oublierEtapes();
        // std::optional compares equal to std::nullopt only when the parse found nothing.
        EXPECT_EQ(ProjectOrganizer::parseSpitfire(c.lignes, c.plugin), c.lu);
        // At most six candidates are logged, highest first. That is why A7, at 0.3, is missing
        // from the last case's line.
        EXPECT_EQ(test::etapes(), QStringList{c.journal});
    }
}
