// The SINE and Kontakt readers as pure functions of recognised lines (tables of
// lines, boxes y upwards), then on what the simulated Kontakt view shows.

#include "etapes.h"
#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;

namespace {

using Line = ProjectOrganizer::Line;
using Lu = ProjectOrganizer::Lu;

// A line whose box runs from (x, y) to (x + w, y + h), y upwards.
Line l(const QString& text, double x, double y, double w = 0.2, double h = 0.02)
{
    // Since y runs upwards, the box's bottom edge is at y and its top at y + h. The default box is
    // 0.2 wide and 0.02 high.
    return Line{text, QRectF(x, y, w, h)};
}

// A SINE reading carries a bank but never the multi flag.
Lu sine(const QString& raw, const QString& bank = {})
{
    return Lu{QStringLiteral("SINE"), raw, bank, false};
}

// Kontakt readings carry no bank. multi is set where more than one instrument is seen, as in the
// "two instruments" and "multi rack" cases.
Lu kontakt(const QString& raw, bool multi = false)
{
    return Lu{QStringLiteral("Kontakt"), raw, QString(), multi};
}

// This is the exact log line that kontaktEmplacement writes when it finds a slot name. Cases
// without a name expect no line at all.
QString slotLine(const QString& name)
{
    return QStringLiteral("Kontakt (vue Default, emplacement du rack) : « ") + name + QStringLiteral(" »");
}

// The default view's slot row: a channel field and "out" at y 0.78 (top 0.798).
QList<Line> rangee(const QString& canal = QStringLiteral("omni"))
{
    // The channel field sits at x 0.33 and "out" at x 0.41, both 0.018 high, so the row's top is
    // 0.78 + 0.018 = 0.798.
    return {l(canal, 0.33, 0.78, 0.04, 0.018), l(QStringLiteral("out"), 0.41, 0.78, 0.03, 0.018)};
}

} // namespace

TEST(OrganiserSine, TheNamesUnderLoadedArticulationsFromTheTopDown)
{
    // The heading's top edge is at 0.83 and its bottom at 0.8, which the cases' lines sit under or
    // beside.
    const Line titre = l(QStringLiteral("Loaded Articulations"), 0.3, 0.8, 0.3, 0.03);
    // A name may start at most 0.03 left of the heading's x of 0.3: Menu at 0.269 is 0.031 off and
    // dropped, while Cellos at 0.271 is 0.029 off and kept. Beside's top reaches 0.79 + 0.02 =
    // 0.81, past the heading's bottom at 0.8, so nothing is read. Leading numbers and ".nki" are
    // dropped, and here the line under the name gives the bank. Keyswitch names alone give
    // nothing.
    const struct {
        const char* quoi;
        QList<Line> lignes;
        std::optional<Lu> attendu;
    } cas[] = {
        {"a name, its library and a note name",
         {titre, l(QStringLiteral("1 Violins Legato"), 0.3, 0.7), l(QStringLiteral("Solo Strings"), 0.3, 0.65), l(QStringLiteral("C#-1"), 0.3, 0.6)},
         sine(QStringLiteral("Violins Legato"), QStringLiteral("Solo Strings"))},
        {"only keyswitches", {titre, l(QStringLiteral("KS 1"), 0.3, 0.7), l(QStringLiteral("C0"), 0.3, 0.65)}, std::nullopt},
        {"more than 0.03 left of the heading, and above it",
         {titre, l(QStringLiteral("Menu"), 0.269, 0.7), l(QStringLiteral("Header"), 0.3, 0.9), l(QStringLiteral("Cellos"), 0.271, 0.6)},
         sine(QStringLiteral("Cellos"))},
        {"top first whatever the input order, in any case",
         {l(QStringLiteral("Solo Strings"), 0.3, 0.65), l(QStringLiteral("LOADED ARTICULATIONS"), 0.3, 0.8, 0.3, 0.03),
          l(QStringLiteral("2   Horns.nki"), 0.3, 0.7), l(QStringLiteral("• Legato"), 0.3, 0.5), l(QStringLiteral("12"), 0.3, 0.4)},
         sine(QStringLiteral("Horns"), QStringLiteral("Solo Strings"))},
        {"a line reaching the heading's level", {titre, l(QStringLiteral("Beside"), 0.5, 0.79)}, std::nullopt},
        {"no heading", {l(QStringLiteral("Violins"), 0.3, 0.7)}, std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ProjectOrganizer::parseSine(c.lignes), c.attendu) << c.quoi;
}

TEST(OrganiserKontakt, TheRackSlotAboveItsChannelFieldAndOut)
{
    test::TempHome home;
    // The name's bottom is at 0.806, 0.008 above the row's top at 0.798.
    const Line nom = l(QStringLiteral("Violins Legato"), 0.3, 0.806, 0.2, 0.024);
    // Worked limits for these cases. A name at x 0.249 starts 0.081 left of the field at 0.33 and
    // fails, while 0.251 (0.079 off) passes. A bottom at 0.834 is 0.036 above the row and fails.
    // "Strings Ensemble" at 0.82 loses to the nearer 0.806. A line elsewhere that equals the first
    // line's tail replaces it, but "Legato" alone is too short. Tails are compared with accents
    // and case folded, and the longest is kept in its own spelling. Three digits or "output" break
    // the row.
    const struct {
        const char* quoi;
        QList<Line> lignes;
        std::optional<QString> attendu;
    } cas[] = {
        {"omni", QList<Line>{nom} + rangee(), QStringLiteral("Violins Legato")},
        {"a channel number", QList<Line>{nom} + rangee(QStringLiteral("12")), QStringLiteral("Violins Legato")},
        {"a port and a channel", QList<Line>{nom} + rangee(QStringLiteral("A 3")), QStringLiteral("Violins Legato")},
        {"a labelled omni", QList<Line>{nom} + rangee(QStringLiteral("Port: omni")), QStringLiteral("Violins Legato")},
        {"three digits are no channel", QList<Line>{nom} + rangee(QStringLiteral("123")), std::nullopt},
        {"no out label", {nom, l(QStringLiteral("omni"), 0.33, 0.78, 0.04, 0.018), l(QStringLiteral("output"), 0.41, 0.78, 0.05, 0.018)}, std::nullopt},
        {"starting more than 0.08 left of the field", QList<Line>{l(QStringLiteral("Violins Legato"), 0.249, 0.806)} + rangee(), std::nullopt},
        {"starting just inside", QList<Line>{l(QStringLiteral("Violins Legato"), 0.251, 0.806)} + rangee(), QStringLiteral("Violins Legato")},
        {"too high above the row", QList<Line>{l(QStringLiteral("Violins Legato"), 0.3, 0.834)} + rangee(), std::nullopt},
        {"the nearest above the row",
         QList<Line>{l(QStringLiteral("Strings Ensemble"), 0.3, 0.82), nom} + rangee(), QStringLiteral("Violins Legato")},
        {"the slot's own words", QList<Line>{l(QStringLiteral("+ Instrument"), 0.3, 0.806), l(QStringLiteral("SM0()"), 0.3, 0.81)} + rangee(), std::nullopt},
        {"a glued fragment dropped",
         QList<Line>{l(QStringLiteral("Fl Violins Legato"), 0.3, 0.806), l(QStringLiteral("Violins Legato"), 0.6, 0.3)} + rangee(),
         QStringLiteral("Violins Legato")},
        {"too short a tail to stand for the name",
         QList<Line>{l(QStringLiteral("Fl Violins Legato"), 0.3, 0.806), l(QStringLiteral("Legato"), 0.6, 0.3)} + rangee(),
         QStringLiteral("Fl Violins Legato")},
        {"the tail compared folded, the longest kept",
         QList<Line>{l(QStringLiteral("Fl Violíns Légato"), 0.3, 0.806), l(QStringLiteral("ns Legato"), 0.6, 0.2),
                     l(QStringLiteral("VIOLINS LEGATO"), 0.6, 0.3)} + rangee(),
         QStringLiteral("VIOLINS LEGATO")},
        {"the highest of two slots",
         QList<Line>{l(QStringLiteral("Celli"), 0.3, 0.506), l(QStringLiteral("omni"), 0.33, 0.48, 0.04, 0.018),
                     l(QStringLiteral("out"), 0.41, 0.48, 0.03, 0.018), nom} + rangee(),
         QStringLiteral("Violins Legato")},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Forgetting the log per case keeps each case's lines apart.
        test::oublierEtapes();
        EXPECT_EQ(ProjectOrganizer::kontaktEmplacement(c.lignes), c.attendu);
        // A log line is written only when a slot name is found.
        EXPECT_EQ(test::etapes(), c.attendu ? QStringList{slotLine(*c.attendu)} : QStringList());
        // The rack slot decides Kontakt's reading when it gives a name.
        if (c.attendu) {
            // parseKontakt returns that slot name as the raw name, with multi false.
            EXPECT_EQ(ProjectOrganizer::parseKontakt(c.lignes), kontakt(*c.attendu));
        }
    }
}

TEST(OrganiserKontakt, TheRackHeadersOutputLabelsAsMisreadThenMidiLabels)
{
    test::TempHome home;
    const auto entete = [](const QString& label) {
        // The header pattern: the name's bottom at 0.725 sits 0.007 above the label's top at
        // 0.718.
        return QList<Line>{l(QStringLiteral("Horns"), 0.3, 0.725, 0.2, 0.02), l(label, 0.3, 0.70, 0.08, 0.018)};
    };
    // Misreadings of "Output", and a missing colon, still mark a header, but a leading zero does
    // not. "Horns" at 0.754 is 0.036 above the label and too far, while Aside and Left lie outside
    // the label's horizontal reach. Under a MIDI label (top 0.72), "Row Above" at 0.01 above is
    // skipped and Trumpet at 0.03 is taken, but "Far Above" at 0.061 is past 0.06. Two headers
    // give the upper name with multi set.
    const struct {
        const char* quoi;
        QList<Line> lignes;
        std::optional<Lu> attendu;
    } cas[] = {
        {"Output:", entete(QStringLiteral("Output: st.1")), kontakt(QStringLiteral("Horns"))},
        {"Ouput :", entete(QStringLiteral("Ouput :")), kontakt(QStringLiteral("Horns"))},
        {"Outout:", entete(QStringLiteral("Outout:")), kontakt(QStringLiteral("Horns"))},
        {"Uutput:", entete(QStringLiteral("Uutput:")), kontakt(QStringLiteral("Horns"))},
        {"Output without a colon", entete(QStringLiteral("Output st.1")), kontakt(QStringLiteral("Horns"))},
        {"0utput: with a zero", entete(QStringLiteral("0utput:")), std::nullopt},
        {"two instruments, the upper first",
         {l(QStringLiteral("Celli"), 0.3, 0.525), l(QStringLiteral("Output: st.2"), 0.3, 0.50, 0.08, 0.018),
          l(QStringLiteral("Violins"), 0.3, 0.725), l(QStringLiteral("Output: st.1"), 0.3, 0.70, 0.08, 0.018)},
         kontakt(QStringLiteral("Violins"), true)},
        {"a header's own words and labels are no names",
         {l(QStringLiteral("Voices: 0"), 0.3, 0.722), l(QStringLiteral("Purge"), 0.31, 0.723), l(QStringLiteral("Horns"), 0.3, 0.73),
          l(QStringLiteral("Output: st.1"), 0.3, 0.70, 0.08, 0.018)},
         kontakt(QStringLiteral("Horns"))},
        {"too far above or aside",
         {l(QStringLiteral("Horns"), 0.3, 0.754), l(QStringLiteral("Aside"), 0.481, 0.72), l(QStringLiteral("Left"), 0.259, 0.72),
          l(QStringLiteral("Output: st.1"), 0.3, 0.70, 0.08, 0.018)},
         std::nullopt},
        {"MIDI labels: the row directly above skipped",
         {l(QStringLiteral("MIDI Ch: [A] 1"), 0.3, 0.70, 0.1, 0.02), l(QStringLiteral("Row Above"), 0.3, 0.73), l(QStringLiteral("Trumpet"), 0.3, 0.75),
          l(QStringLiteral("Far Above"), 0.3, 0.77)},
         kontakt(QStringLiteral("Trumpet"))},
        {"MIDI labels: nothing within 0.06", {l(QStringLiteral("MIDI Ch: [A] 1"), 0.3, 0.70, 0.1, 0.02), l(QStringLiteral("Far Above"), 0.3, 0.781)},
         std::nullopt},
        {"Output labels set the MIDI ones aside",
         {l(QStringLiteral("MIDI Ch: [A] 1"), 0.6, 0.30, 0.1, 0.02), l(QStringLiteral("Trumpet"), 0.6, 0.35), l(QStringLiteral("Horns"), 0.3, 0.725),
          l(QStringLiteral("Output: st.1"), 0.3, 0.70, 0.08, 0.018)},
         kontakt(QStringLiteral("Horns"))},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        test::oublierEtapes();
        EXPECT_EQ(ProjectOrganizer::parseKontakt(c.lignes), c.attendu);
        // Header readings write no log line, unlike slot and "New (default)" readings.
        EXPECT_EQ(test::etapes(), QStringList());
    }
}

TEST(OrganiserKontakt, TheNameJustUnderNewDefaultWhenNoHeaderNamesOne)
{
    test::TempHome home;
    // The label's bottom is at 0.8 and it spans x 0.3 to 0.4, which bounds the band below it.
    const Line d = l(QStringLiteral("New (default)"), 0.3, 0.8, 0.1, 0.02);
    // "▾ Solo Cello.nki" reads as "Solo Cello", but the log line keeps the raw text. Among the
    // candidates, "Kontakt" and "Tune" are left out as labels, and "Piano" (top 0.79) beats
    // "Strings" (top 0.78). "Left" (0.031 left), "Right" (starting 0.021 past the label's end) and
    // "Low" (top 0.739, 0.061 below) fall outside. A second "new (default)" label further down is
    // not tried.
    const struct {
        const char* quoi;
        QList<Line> lignes;
        std::optional<Lu> attendu;
        QStringList etapes;
    } cas[] = {
        {"the name just below", {d, l(QStringLiteral("▾ Solo Cello.nki"), 0.31, 0.775, 0.15, 0.025)}, kontakt(QStringLiteral("Solo Cello")),
         {QStringLiteral("Kontakt : nom lu sous « New (default) » — ▾ Solo Cello.nki")}},
        {"the highest of the band, its labels left out",
         {d, l(QStringLiteral("Kontakt"), 0.3, 0.775), l(QStringLiteral("Tune"), 0.3, 0.78), l(QStringLiteral("Piano"), 0.3, 0.77),
          l(QStringLiteral("Strings"), 0.3, 0.76), l(QStringLiteral("Far"), 0.3, 0.70)},
         kontakt(QStringLiteral("Piano")), {QStringLiteral("Kontakt : nom lu sous « New (default) » — Piano")}},
        {"outside its band", {d, l(QStringLiteral("Left"), 0.269, 0.77), l(QStringLiteral("Right"), 0.421, 0.77), l(QStringLiteral("Low"), 0.3, 0.719)},
         std::nullopt, {}},
        {"only the first label is tried",
         {d, l(QStringLiteral("new (default)"), 0.6, 0.5, 0.1, 0.02), l(QStringLiteral("Oboe"), 0.6, 0.47)}, std::nullopt, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        test::oublierEtapes();
        EXPECT_EQ(ProjectOrganizer::parseKontakt(c.lignes), c.attendu);
        EXPECT_EQ(test::etapes(), c.etapes);
    }
}

TEST(OrganiserKontakt, AnEmptyReadingGivesNothingFromAnyReader)
{
    test::TempHome home;
    // Empty input gives nothing from each reader, and none of them writes to the log.
    EXPECT_EQ(ProjectOrganizer::parseSine({}), std::nullopt);
    EXPECT_EQ(ProjectOrganizer::kontaktEmplacement({}), std::nullopt);
    EXPECT_EQ(ProjectOrganizer::parseKontakt({}), std::nullopt);
    EXPECT_TRUE(test::etapes().isEmpty());
}

TEST(OrganiserKontakt, WhatTheSimulatedKontaktShowsReadsAsItsInstrument)
{
    const struct {
        const char* quoi;
        QStringList rack;
        QString canal;
        bool snapshot;
        std::optional<Lu> attendu;
    } cas[] = {
        {"the slot with omni", {QStringLiteral("Violins Legato")}, QStringLiteral("omni"), false, kontakt(QStringLiteral("Violins Legato"))},
        {"the slot with a channel", {QStringLiteral("Violins Legato")}, QStringLiteral("12"), false, kontakt(QStringLiteral("Violins Legato"))},
        {"the slot with a port", {QStringLiteral("Violins Legato")}, QStringLiteral("A 3"), false, kontakt(QStringLiteral("Violins Legato"))},
        {"a multi rack", {QStringLiteral("Violins I"), QStringLiteral("Violas"), QStringLiteral("Celli")}, QStringLiteral("omni"), false,
         kontakt(QStringLiteral("Violins I"), true)},
        {"the snapshot view", {QStringLiteral("Solo Cello")}, QStringLiteral("omni"), true, kontakt(QStringLiteral("Solo Cello"))},
        {"the empty rack", {}, QStringLiteral("omni"), false, std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        test::OrganiserScene s;
        sim::KontaktViewOptions options;
        options.rack = c.rack;
        options.channel = c.canal;
        options.snapshotView = c.snapshot;
        // The view is then read as the window titled "Inst 1", the same way the organiser reads
        // any window.
        s.logic.showKontakt(options);
        // A multi rack gives its first instrument with multi set. The snapshot view reads as its
        // instrument, and an empty rack gives nothing.
        EXPECT_EQ(ProjectOrganizer::parseKontakt(s.o.ocr(QStringLiteral("Inst 1"))), c.attendu);
    }
}
