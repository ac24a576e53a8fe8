// Confirming a Kontakt load: the script's answer first, else the instrument's name
// read steadily on screen.

#include "kontakt/logiccapturer.h"

#include "automation/builderror.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;

namespace {

// Reads the step log that the capturer writes in KontaktResaver's debug folder. A missing or
// unreadable file gives an empty string, so a contains() check on it fails instead of throwing.
QString stepLog()
{
    QFile f(KontaktResaver::debugDir() + QStringLiteral("/etapes.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A candidate with fixed text that returns its one box for any character range. readingShows and
// nomEmplacement get a line's geometry through boxFor, so every part of a line reports the whole
// line's box.
class Candidate final : public ITextCandidate {
public:
    Candidate(QString text, std::optional<QRectF> box) : m_text(std::move(text)), m_box(box) {}
    QString text() const override { return m_text; }
    // The range is ignored: a word inside a line, such as "Violin" in "Solo Violin Legato", is
    // located at the whole line's box.
    std::optional<QRectF> boxFor(qsizetype, qsizetype) const override { return m_box; }

private:
    QString m_text;
    std::optional<QRectF> m_box;
};

// The window frame in screen pixels used by every line built without its own. A line given another
// rect counts as lying in a different window, as in "split across windows".
const QRectF kWindow(200, 100, 1000, 680);

// A recognised line; its box (normalised, origin bottom left) from x, y (bottom), w, h.
KontaktResaver::Seen line(const QString& text, double x = 0.1, double y = 0.5, double w = 0.3, double h = 0.02, QRectF window = kWindow)
{
    // A Seen is its text, a candidate holding the same text and box, and the window frame. The box
    // is normalised to the window, so x 0.1 and w 0.3 span a tenth to four tenths of its width.
    return {text, std::make_shared<Candidate>(text, QRectF(x, y, w, h)), window};
}

// The rack slot: its label just above "omni" and "out".
QList<KontaktResaver::Seen> rack(const QString& label)
{
    // The label's bottom is at 0.842, above a row at 0.81 holding "omni", "out" and "st.1" from
    // left to right. "omni" at x 0.38 lies left of "out" at 0.46, which is the order
    // nomEmplacement asks for below.
    return {line(label, 0.38, 0.842, 0.3, 0.024), line(QStringLiteral("omni"), 0.38, 0.81, 0.04, 0.018),
            line(QStringLiteral("out"), 0.46, 0.81, 0.03, 0.018), line(QStringLiteral("st.1"), 0.5, 0.81, 0.03, 0.018)};
}

} // namespace

TEST(Confirmation, NormalisedNamesAndTheirDistance)
{
    // norm lowercases and maps characters that recognition confuses with i to i. Here the l of
    // "Violin" becomes i, and in the next case so does the digit 1.
    EXPECT_EQ(LogicCapturer::norm(QStringLiteral("Violin")), QStringLiteral("vioiin"));
    EXPECT_EQ(LogicCapturer::norm(QStringLiteral("V1olin")), QStringLiteral("vioiin"));
    // Worked case: | and ! both become i, the spaces and the dash vanish, and the digit 2 and the
    // accented letters stay. "Ensemb|e! 2 – Vióliń" thus gives "ensembiei2vióiín".
    EXPECT_EQ(LogicCapturer::norm(QStringLiteral("Ensemb|e! 2 – Vi\u00F3lín")), QStringLiteral("ensembiei2vi\u00F3i\u00EDn"));
    // Decomposed accents compose first: one code point each, marks kept.
    EXPECT_EQ(LogicCapturer::norm(QStringLiteral("Cafe\u0301")), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(LogicCapturer::norm(QStringLiteral("\u095B")), QStringLiteral("\u091C\u093C")); // no precomposed form: letter and mark
    // Only spaces and punctuation, including the single ellipsis character, so nothing survives
    // and norm returns an empty string.
    EXPECT_EQ(LogicCapturer::norm(QStringLiteral("... \u2026 -_/")), QString());

    // Against an empty string the distance is the other string's length, here three insertions, in
    // either order of arguments.
    EXPECT_EQ(LogicCapturer::distance(QString(), QStringLiteral("abc")), 3);
    EXPECT_EQ(LogicCapturer::distance(QStringLiteral("abc"), QString()), 3);
    // The usual edit distance: k→s, e→i, then insert g, giving 3.
    EXPECT_EQ(LogicCapturer::distance(QStringLiteral("kitten"), QStringLiteral("sitting")), 3);
    // These are the normalised forms of "Violins Ensemble" and "Violin Ensemble", one inserted s
    // apart, which the "one letter more" case below relies on.
    EXPECT_EQ(LogicCapturer::distance(QStringLiteral("vioiinsensembie"), QStringLiteral("vioiinensembie")), 1);
    // Code points, not UTF-16 units: one character outside the BMP is one edit.
    EXPECT_EQ(LogicCapturer::distance(QString::fromUtf8("a\xf0\x9f\x8e\xbb"), QStringLiteral("ab")), 1);
    // The combining accent composes with its e before comparing, so the two spellings of é are
    // equal.
    EXPECT_EQ(LogicCapturer::distance(QStringLiteral("e\u0301"), QStringLiteral("\u00E9")), 0);
}

// Judges a single reading against the expected name, and optionally the instrument loaded just
// before. The cases show the rules: a file name with an extension is refused, and small
// recognition slips are forgiven. A cut-short line needs enough letters and must not also fit the
// previous name. Pieces of a split line join only on one row, left to right, in one window. A
// found rack label decides on its own.
TEST(Confirmation, ARecognisedLineShowsTheNameByTheseRules)
{
    // Each case holds a label for the failure message, the expected name, the previous name if
    // any, the recognised lines and whether they count as showing the name.
    const struct {
        const char* what;
        QString name;
        // With a previous name, a truncation that is a prefix of both names proves nothing.
        // "Chamber Strings Staccato" fits both "Short" and "Long" and is refused, while "…Staccato
        // S" already tells them apart and is accepted.
        std::optional<QString> previous;
        QList<KontaktResaver::Seen> lines;
        // Split rows: y 0.5 and 0.505 count as one row, but 0.47 is another. The rack case with
        // "Cello Ensemble" fails even though a "Violin Ensemble" line is present lower down.
        bool shows;
    } cases[] = {
        {"the name", QStringLiteral("Violin Ensemble"), {}, {line(QStringLiteral("Violin Ensemble"))}, true},
        {"a browser file name", QStringLiteral("Violin Ensemble"), {}, {line(QStringLiteral("Violin Ensemble.NKI"))}, false},
        {"recognition confusions", QStringLiteral("Violin Ensemble"), {}, {line(QStringLiteral("V1olin Ensemb|e"))}, true},
        {"one letter more", QStringLiteral("Violin Ensemble"), {}, {line(QStringLiteral("Violins Ensemble"))}, true},
        {"three letters off in 14", QStringLiteral("Violin Ensemble"), {}, {line(QStringLiteral("Viola Ensembel"))}, false},
        {"rn read as m", QStringLiteral("Horns"), {}, {line(QStringLiteral("Homs"))}, true},
        {"too short for the distance", QStringLiteral("Violin Ensemble"), {}, {line(QStringLiteral("Violin Ense"))}, false},
        {"inside a longer line", QStringLiteral("Violin"), {}, {line(QStringLiteral("Solo Violin Legato"))}, true},
        {"an ellipsis", QStringLiteral("Chamber Strings Staccato"), {}, {line(QStringLiteral("Chamber Strings Sta\u2026"))}, true},
        {"three full stops", QStringLiteral("Chamber Strings Staccato"), {}, {line(QStringLiteral("Chamber Strings Sta..."))}, true},
        {"an ellipsis on too little", QStringLiteral("Chamber Strings Staccato"), {}, {line(QStringLiteral("Chamber\u2026"))}, false},
        {"cut short, 14 letters", QStringLiteral("Chamber Strings Staccato"), {}, {line(QStringLiteral("Chamber Strings"))}, false},
        {"cut short, 22 letters", QStringLiteral("Chamber Strings Staccato Short"), {}, {line(QStringLiteral("Chamber Strings Staccato"))}, true},
        {"cut short, also the previous one's", QStringLiteral("Chamber Strings Staccato Short"), QStringLiteral("Chamber Strings Staccato Long"),
         {line(QStringLiteral("Chamber Strings Staccato"))}, false},
        {"cut after the difference", QStringLiteral("Chamber Strings Staccato Short"), QStringLiteral("Chamber Strings Staccato Long"),
         {line(QStringLiteral("Chamber Strings Staccato S"))}, true},
        {"cut one letter too far", QStringLiteral("Chamber Strings Staccato Short"), {}, {line(QStringLiteral("Chamber Strings Staccato Sx"))}, true},
        {"split on one row", QStringLiteral("Chamber Strings Staccato"), {},
         {line(QStringLiteral("Chamber Strings"), 0.1, 0.5), line(QStringLiteral("Staccato"), 0.45, 0.505)}, true},
        {"split, the end first in reading order", QStringLiteral("Chamber Strings Staccato"), {},
         {line(QStringLiteral("Staccato"), 0.45, 0.5), line(QStringLiteral("Chamber Strings"), 0.1, 0.5)}, true},
        {"split, a few letters more", QStringLiteral("Chamber Strings Staccato"), {},
         {line(QStringLiteral("Chamber Strings"), 0.1, 0.5), line(QStringLiteral("Staccato 2"), 0.45, 0.5)}, true},
        {"split on two rows", QStringLiteral("Chamber Strings Staccato"), {},
         {line(QStringLiteral("Chamber Strings"), 0.1, 0.5), line(QStringLiteral("Staccato"), 0.45, 0.47)}, false},
        {"split, the end on the left", QStringLiteral("Chamber Strings Staccato"), {},
         {line(QStringLiteral("Chamber Strings"), 0.5, 0.5), line(QStringLiteral("Staccato"), 0.1, 0.5)}, false},
        {"split across windows", QStringLiteral("Chamber Strings Staccato"), {},
         {line(QStringLiteral("Chamber Strings"), 0.1, 0.5), line(QStringLiteral("Staccato"), 0.45, 0.5, 0.3, 0.02, QRectF(0, 0, 500, 400))}, false},
        {"the rack's label", QStringLiteral("Violin Ensemble"), {}, rack(QStringLiteral("Violin Ensemble")), true},
        {"the rack's label ends with the name", QStringLiteral("Violin Ensemble"), {}, rack(QStringLiteral("01 Violin Ensemble")), true},
        {"the rack's label cut short", QStringLiteral("Chamber Strings Staccato"), {}, rack(QStringLiteral("1 Chamber Strings Stac")), true},
        {"the rack's label cut to 8 letters", QStringLiteral("Chamber Strings Staccato"), {}, rack(QStringLiteral("Chamber S")), false},
        {"the rack's label, also the previous one's", QStringLiteral("Chamber Strings Staccato Short"), QStringLiteral("Chamber Strings Staccato Long"),
         rack(QStringLiteral("Chamber Strings Staccato")), false},
        {"the rack names another instrument", QStringLiteral("Violin Ensemble"), {},
         rack(QStringLiteral("Cello Ensemble")) << line(QStringLiteral("Violin Ensemble"), 0.1, 0.3), false},
        {"nothing", QStringLiteral("Violin Ensemble"), {}, {}, false},
    };
    // Every case is run even after a failure, and c.what names the failing one.
    for (const auto& c : cases)
        EXPECT_EQ(LogicCapturer::readingShows(c.lines, c.name, c.previous), c.shows) << c.what;
}

// nomEmplacement finds the slot row by "omni" left of a lone "out" and returns the text just above
// it, or nullopt when there is no such row.
TEST(Confirmation, TheRackLabelIsTheTextJustAboveTheOmniAndOutRow)
{
    // With only the slot's own lines, the label above the row is returned unchanged.
    EXPECT_EQ(LogicCapturer::nomEmplacement(rack(QStringLiteral("Violin Ensemble"))), QStringLiteral("Violin Ensemble"));

    QList<KontaktResaver::Seen> lines = rack(QStringLiteral("Violin Ensemble"));
    // Buttons and labels of the slot, short texts, lines to the right, other
    // windows and lines too high are not the label; the closest one wins.
    lines.prepend(line(QStringLiteral("+ Instrument"), 0.38, 0.83, 0.05, 0.02));
    lines.prepend(line(QStringLiteral("MIDI Ch: [A] 1"), 0.38, 0.83, 0.05, 0.02));
    lines.prepend(line(QStringLiteral("ab"), 0.38, 0.83, 0.02, 0.02));
    lines.prepend(line(QStringLiteral("Tune"), 0.7, 0.83, 0.05, 0.02));
    lines.prepend(line(QStringLiteral("Elsewhere"), 0.2, 0.83, 0.1, 0.02, QRectF(0, 0, 500, 400)));
    lines.prepend(line(QStringLiteral("Higher"), 0.38, 0.87, 0.1, 0.02));
    lines << line(QStringLiteral("Lower but closer"), 0.2, 0.827, 0.1, 0.02);
    // The closest line above the row wins, whatever its place in the list. "Lower but closer",
    // with its bottom at 0.827 and appended last, beats the real label at 0.842, even though it
    // lies at x 0.2, left of "omni".
    EXPECT_EQ(LogicCapturer::nomEmplacement(lines), QStringLiteral("Lower but closer"));

    // No "omni" to the left of "out", or no lone "out": no slot.
    EXPECT_EQ(LogicCapturer::nomEmplacement({line(QStringLiteral("Violin"), 0.38, 0.842), line(QStringLiteral("out"), 0.46, 0.81, 0.03, 0.018),
                                              line(QStringLiteral("omni"), 0.5, 0.81, 0.04, 0.018)}),
              std::nullopt);
    // "Output" is not a lone "out", so no row is found even though "omni" is where it should be.
    EXPECT_EQ(LogicCapturer::nomEmplacement({line(QStringLiteral("Violin"), 0.38, 0.842), line(QStringLiteral("omni"), 0.38, 0.81, 0.04, 0.018),
                                              line(QStringLiteral("Output"), 0.46, 0.81, 0.03, 0.018)}),
              std::nullopt);
    // The row words may stand among other text and in any case: "MIDI omni" and "[ OUT ]" still
    // mark the row, and "Violin" above it is returned.
    EXPECT_EQ(LogicCapturer::nomEmplacement({line(QStringLiteral("Violin"), 0.38, 0.842), line(QStringLiteral("MIDI omni"), 0.38, 0.81, 0.04, 0.018),
                                              line(QStringLiteral("[ OUT ]"), 0.46, 0.81, 0.03, 0.018)}),
              QStringLiteral("Violin"));
}

// ---------------------------------------------------------------- the wait

namespace {

// Each test gets a temporary home, a simulated desktop and Logic with one plugin window "Inst 1",
// and a prepared capturer. The simulated clock only advances while the capturer waits, so elapsed
// times below are exact.
class Attente : public ::testing::Test {
protected:
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic{desk, {}};
    sim::NodePtr window;
    LogicCapturer capturer;

    void SetUp() override
    {
        window = logic.addPluginWindow(QStringLiteral("Inst 1"));
        capturer.prepare();
        // Writes the script for an .nki created in the temporary home before any wait starts. The
        // tests then wait for that instrument's name.
        LogicCapturer::writeScript(home.write(home.home(QStringLiteral("Kontakt/Violin Ensemble.nki")), "nki"));
    }

    // Replaces what recognition reports for the plugin window. The texts are stacked downwards
    // from y 0.8 in steps of 0.05, so two texts sit at 0.8 and 0.75, each 0.4 wide and 0.03 high.
    void show(const QStringList& texts)
    {
        QList<sim::SimLine> lines;
        for (qsizetype i = 0; i < texts.size(); ++i)
            lines << sim::SimLine{texts.at(i), QRectF(0.1, 0.8 - 0.05 * double(i), 0.4, 0.03), {}};
        desk.setRecognizedLines(window, lines);
    }

    // Plays the script's reply in the charge file: the current jeton() on the first line, then the
    // status, then Kontakt's text.
    void answer(const QByteArray& status, const QByteArray& text)
    {
        QFile f(LogicCapturer::chargeFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(LogicCapturer::jeton().toUtf8() + '\n' + status + '\n' + text);
    }
};

} // namespace

// The "ok" answer is already there when waiting starts, so the load is settled without a single
// capture, even though the screen shows another instrument.
TEST_F(Attente, AnAnswerSettlesTheLoadWithoutReadingTheScreen)
{
    show({QStringLiteral("Cello Ensemble")});
    answer("ok", "Violin Ensemble");
    capturer.waitLoaded(QStringLiteral("Violin Ensemble"));
    EXPECT_EQ(desk.captures(), 0);
    EXPECT_TRUE(stepLog().contains(QStringLiteral("  Lua : chargé « Violin Ensemble » en 0.0 s")));

    // A failed load carries Kontakt's own text.
    LogicCapturer::writeNext(QStringLiteral("/absent/Violin Ensemble.nki"));
    // The answer appears only 1234 ms into the wait, and the log reports the elapsed time as the
    // capturer measured it, 1.4 s.
    desk.clock().schedule(1234ms, [this] { answer("erreur", "File not found: /absent/Violin Ensemble.nki"); });
    try {
        capturer.waitLoaded(QStringLiteral("Violin Ensemble"));
        FAIL() << "an error answer";
    } catch (const CaptureError& e) {
        EXPECT_EQ(e.kind(), CaptureError::Kind::Kontakt);
        EXPECT_EQ(e.description(), QStringLiteral("Kontakt: File not found: /absent/Violin Ensemble.nki"));
    }
    EXPECT_EQ(desk.captures(), 0);
    EXPECT_TRUE(stepLog().contains(QStringLiteral("  Lua : erreur « File not found: /absent/Violin Ensemble.nki » en 1.4 s")));
}

// "CPU 2%" is ignored and "V1olin Ensemble" matches through norm. Readings fall at 8.9, 9.7, 10.5,
// 11.3 and 12.1 s. 11.3 − 8.9 = 2.4 s is not yet enough, while 12.1 − 8.9 = 3.2 s is, so five
// readings are taken.
TEST_F(Attente, WithoutAnAnswerTheNameMustShowSteadilyOnScreen)
{
    show({QStringLiteral("CPU 2%"), QStringLiteral("V1olin Ensemble")});
    const qint64 start = desk.clock().monotonicMs();
    capturer.waitLoaded(QStringLiteral("Violin Ensemble"));
    // 8.1 s for the answer, then readings every 0.8 s: accepted from the first,
    // done once more than 2.5 s have passed since it.
    EXPECT_EQ(desk.clock().monotonicMs() - start, 8100 + 5 * 800);
    EXPECT_EQ(desk.captures(), 2 * 5); // each reading captures the tracks window and Kontakt's
    const QString log = stepLog();
    EXPECT_TRUE(log.contains(QStringLiteral("  Lua : pas de réponse (charge.txt), lecture de l'écran")));
    // The acceptance is logged once per streak, not once per reading.
    EXPECT_EQ(log.count(QStringLiteral("chargé dans Kontakt : Violin Ensemble")), 1);
}

// Readings fall at 8.9, 9.7, 10.5, 11.3, 12.1, 12.9 and 13.7 s. The second sees "Cello Ensemble",
// shown at 9.3 s, so the streak restarts at 10.5 s, after "Violin Ensemble" returned at 10.1 s. It
// ends at 13.7 s, since 13.7 − 10.5 = 3.2 s > 2.5 s, and the log shows two streak starts.
TEST_F(Attente, ARejectedReadingRestartsTheStreak)
{
    show({QStringLiteral("Violin Ensemble")});
    // Readings at 8.9, 9.7, 10.5 … s: the second one sees another instrument.
    desk.clock().schedule(9300ms, [this] { show({QStringLiteral("Cello Ensemble")}); });
    desk.clock().schedule(10100ms, [this] { show({QStringLiteral("Violin Ensemble")}); });
    const qint64 start = desk.clock().monotonicMs();
    capturer.waitLoaded(QStringLiteral("Violin Ensemble"));
    EXPECT_EQ(desk.clock().monotonicMs() - start, 13700);
    EXPECT_EQ(stepLog().count(QStringLiteral("chargé dans Kontakt : Violin Ensemble")), 2);
}

// "Violas Section" is too far from the name and "Violin Ensemble.nki" is a file name, so no
// reading matches. The wait runs through 113 readings, 800 ms apart after the 8.1 s answer wait,
// and throws NotLoaded.
TEST_F(Attente, NinetySecondsWithoutASteadyMatchMeanNotLoaded)
{
    show({QStringLiteral("Violas Section"), QStringLiteral("Violin Ensemble.nki")});
    const qint64 start = desk.clock().monotonicMs();
    try {
        capturer.waitLoaded(QStringLiteral("Violin Ensemble"));
        FAIL() << "loaded without its name on screen";
    } catch (const CaptureError& e) {
        EXPECT_EQ(e.kind(), CaptureError::Kind::NotLoaded);
        EXPECT_EQ(e.description(), QStringLiteral("\u201cViolin Ensemble\u201d did not load in Kontakt in time."));
    }
    // The last reading starts before the deadline; none after it.
    EXPECT_EQ(desk.captures(), 2 * 113);
    EXPECT_EQ(desk.clock().monotonicMs() - start, 8100 + 113 * 800);
    // Now and then, the lines that look like the name.
    EXPECT_TRUE(stepLog().contains(QStringLiteral("candidats pour « Violin Ensemble » : Violas Section | Violin Ensemble.nki")));
}

// The rack's slot reads "Violin Solo" while a free line reads "Violin Ensemble". The rack label
// decides, so the wait fails, and the logged candidates quote the slot's label.
TEST_F(Attente, TheRackLabelIsQuotedWhenItNamesAnotherInstrument)
{
    QList<sim::SimLine> lines;
    for (const KontaktResaver::Seen& s : rack(QStringLiteral("Violin Solo")))
        lines << sim::SimLine{s.text, *s.obs->boxFor(0, s.text.size()), {}};
    lines << sim::SimLine{QStringLiteral("Violin Ensemble"), QRectF(0.1, 0.3, 0.3, 0.02), {}};
    desk.setRecognizedLines(window, lines);
    EXPECT_THROW(capturer.waitLoaded(QStringLiteral("Violin Ensemble")), CaptureError);
    EXPECT_TRUE(stepLog().contains(QStringLiteral("candidats pour « Violin Ensemble » : Violin Solo | Violin Ensemble \u2014 emplacement du rack : « Violin Solo »")));
}

// The Close Browser button does nothing when pressed, so the browser stays open. Each of the five
// readings a steady match takes presses it once and still accepts the name from the same screen.
TEST_F(Attente, EachReadingWithTheBrowserOpenAsksOnceToCloseItAndIsStillJudged)
{
    sim::NodePtr close = El(QStringLiteral("AXButton")).title(QStringLiteral("Close Browser")).onPress([](sim::Node&) {});
    window->add(close);
    show({QStringLiteral("Combined"), QStringLiteral("One-shots"), QStringLiteral("Violin Ensemble")});
    capturer.waitLoaded(QStringLiteral("Violin Ensemble"));
    EXPECT_EQ(close->presses, 5);
}

TEST_F(Attente, CancellationAndARefusedReadingEndTheWait)
{
    show({QStringLiteral("Cello")});
    // Cancelling the task 20 s in ends a wait that could never match "Cello" with TaskCancelled,
    // instead of running to its deadline.
    desk.clock().schedule(20s, [this] { capturer.bot.task.cancel(); });
    EXPECT_THROW(capturer.waitLoaded(QStringLiteral("Violin Ensemble")), TaskCancelled);

    LogicCapturer other;
    // A second capturer, prepared while screen capture is refused, fails its first reading with
    // ScreenReadError.
    other.prepare();
    desk.setScreenCaptureAllowed(false);
    EXPECT_THROW(other.waitLoaded(QStringLiteral("Violin Ensemble")), ScreenReadError);
}
