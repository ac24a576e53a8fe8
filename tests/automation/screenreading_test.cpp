/*
 * Tests how KontaktResaver reads the target app's windows on the simulated desktop. readScreen
 * captures each window that is large enough and returns the recognised lines with their window
 * frame. It also appends a step to etapes.txt in debugDir and, on request, writes numbered capture
 * dumps. find turns a matched word into a click point inside its window, waitFor repeats reads in
 * virtual time until a text shows, and saveFullScreen writes the whole display. The Screen fixture
 * ties together a temporary home, a SimDesktop, one app and a bot aimed at that app.
 */
#include "automation/kontaktresaver.h"
#include "automation/builderror.h"

#include "simdesktop/simdesktop.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;

namespace {

QByteArray readAll(const QString& path)
{
    return tt::test::readFile(path);
}

// Returns the last logged step with its first 11 characters dropped, leaving the message that the
// tests compare.
QString lastStep()
{
    const QList<QByteArray> lines = readAll(KontaktResaver::debugDir() + QStringLiteral("/etapes.txt")).trimmed().split('\n');
    return QString::fromUtf8(lines.last()).mid(11);
}

struct Screen {
    // The app's initialiser uses desk, which is declared before app and so is built first.
    Screen()
        : app(desk.addApp(QStringLiteral("com.native-instruments.Kontakt8"), QStringLiteral("Kontakt 8")))
    {
        // Points the bot at this app so that readScreen reads its windows.
        bot.app = workspace().runningApplication(app.pid);
    }
    sim::NodePtr window(const QRectF& frame, const QList<sim::SimLine>& lines)
    {
        sim::NodePtr w = desk.addWindow(app, El(QStringLiteral("AXWindow")).frame(frame));
        desk.setRecognizedLines(w, lines);
        return w;
    }
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimApp& app;
    KontaktResaver bot;
};

// The box is in fractions of the window: the default spans x from 0.1 to 0.9 and y from 0.45 to
// 0.55.
sim::SimLine line(const QString& text, QRectF box = QRectF(0.1, 0.45, 0.8, 0.1))
{
    sim::SimLine l;
    l.text = text;
    l.box = box;
    return l;
}

} // namespace

TEST(ReadScreen, SmallWindowsAreSkippedButCountedAndLinesCarryTheirWindowFrame)
{
    Screen s;
    // The 30-wide window is not captured, yet it counts in the logged total of 2. The window under
    // desk.self() is not counted at all, and only one capture is made.
    s.window({0, 0, 30, 300}, {line(QStringLiteral("invisible"))});
    s.window({100, 50, 800, 600}, {line(QStringLiteral("FILE")), line(QStringLiteral("Batch resave"))});
    s.desk.addWindow(s.desk.self(), El(QStringLiteral("AXWindow")).frame({0, 0, 500, 500}));
    const auto lines = s.bot.readScreen(false);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text, QStringLiteral("FILE"));
    EXPECT_EQ(lines[1].frame, QRectF(100, 50, 800, 600));
    EXPECT_EQ(s.desk.captures(), 1);
    EXPECT_EQ(lastStep(), QString::fromUtf8("lecture : 2 fenêtre(s) Kontakt, 2 texte(s) — FILE | Batch resave"));
}

TEST(ReadScreen, NoTargetReadsNothingAndARefusalIsLoggedAndThrown)
{
    Screen s;
    KontaktResaver none;
    // A bot with no app reads nothing and does not even create debugDir.
    EXPECT_TRUE(none.readScreen(true).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(KontaktResaver::debugDir()));

    s.desk.setScreenCaptureAllowed(false);
    // With capture refused, readScreen logs the refusal and throws, while saveFullScreen below
    // neither writes nor throws.
    EXPECT_THROW(s.bot.readScreen(false), ScreenReadError);
    EXPECT_TRUE(lastStep().startsWith(QString::fromUtf8("lecture de l'écran refusée : ")));
    // The full-screen evidence returns silently.
    s.bot.saveFullScreen(QStringLiteral("ecran-test"));
    EXPECT_FALSE(QFileInfo::exists(KontaktResaver::debugDir() + QStringLiteral("/ecran-test.png")));
}

TEST(ReadScreen, LogQuotesTwelveLinesAndNotesFailedCaptures)
{
    Screen s;
    QList<sim::SimLine> many;
    for (int i = 1; i <= 14; ++i)
        many << line(QStringLiteral("l%1").arg(i));
    // A window whose capture fails still counts as one of the 2 windows; of the 14 lines, only the
    // first 12 are quoted in the log.
    sim::NodePtr broken = s.window({0, 0, 400, 300}, {});
    s.desk.setCaptureFailure(broken, QStringLiteral("window gone"));
    s.window({0, 0, 400, 300}, many);
    EXPECT_EQ(s.bot.readScreen(false).size(), 14);
    EXPECT_EQ(lastStep(), QString::fromUtf8("lecture : 2 fenêtre(s) Kontakt, 14 texte(s) — l1 | l2 | l3 | l4 | l5 | l6 | l7 | l8 | l9 | l10 | l11 | l12"));

    // Nothing read: "rien-lu.txt" holds the count and the notes.
    s.desk.setRecognizedLines(s.app.element->children.last(), {});
    EXPECT_TRUE(s.bot.readScreen(false).isEmpty());
    EXPECT_EQ(readAll(KontaktResaver::debugDir() + QStringLiteral("/rien-lu.txt")),
              QString::fromUtf8("fenêtres de Kontakt visibles : 2\ncapture impossible : window gone").toUtf8());
}

TEST(ReadScreen, NothingReadWritesNoDumpWithDebugOff)
{
    Screen s;
    s.window({0, 0, 400, 300}, {});
    // rien-lu.txt follows the debug flag, not readScreen's argument: debug off with true writes
    // nothing, and debug on with false writes the file.
    s.bot.debug = false;
    s.bot.readScreen(true);
    EXPECT_FALSE(QFileInfo::exists(KontaktResaver::debugDir() + QStringLiteral("/rien-lu.txt")));
    s.bot.debug = true;
    s.bot.readScreen(false);
    EXPECT_TRUE(QFileInfo::exists(KontaktResaver::debugDir() + QStringLiteral("/rien-lu.txt")));
}

TEST(ReadScreen, CaptureDumpsGrowPerWindowAndStopAfterForty)
{
    Screen s;
    // The window list goes front to back: the window opened last comes first.
    s.window({0, 0, 300.5, 200}, {line(QStringLiteral("trois"))});
    s.window({120, 45, 800, 600}, {line(QStringLiteral("un")), line(QStringLiteral("deux"))});
    s.bot.readScreen(true);
    const QString dir = KontaktResaver::debugDir();
    // Each capture's text file holds its window frame and every line read so far in this call, so
    // capture-02 repeats un and deux before trois.
    EXPECT_EQ(readAll(dir + QStringLiteral("/capture-01.txt")), QString::fromUtf8("fenêtre (120.0, 45.0, 800.0, 600.0)\nun\ndeux").toUtf8());
    EXPECT_EQ(readAll(dir + QStringLiteral("/capture-02.txt")), QString::fromUtf8("fenêtre (0.0, 0.0, 300.5, 200.0)\nun\ndeux\ntrois").toUtf8());
    QImage picture(dir + QStringLiteral("/capture-01.png"));
    // The 800 by 600 window gives a 1600 by 1200 picture, twice its frame in each direction.
    EXPECT_EQ(picture.size(), QSize(1600, 1200));
    EXPECT_EQ(s.bot.shot, 2);

    // Starting from 39, two more windows are read: capture-40 is written and 41 is not, yet shot
    // still reaches 41.
    s.bot.shot = 39;
    s.bot.readScreen(true);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/capture-40.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/capture-41.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/capture-41.png")));
    EXPECT_EQ(s.bot.shot, 41);
    // Without save, nothing is dumped and the count stays.
    s.bot.readScreen(false);
    EXPECT_EQ(s.bot.shot, 41);
}

TEST(ReadScreen, CaptureTextFileWritesTheFrameInPlainDecimal)
{
    struct Case {
        QRectF frame;
        const char* header;
    };
    // Frames print with at least one decimal, keep 0.5 and 25.25, show negatives, and write a
    // million in full rather than in exponent form.
    const Case cases[] = {
        {QRectF(120, 45, 800, 600), "(120.0, 45.0, 800.0, 600.0)"},
        {QRectF(-1440, 0.5, 2560, 1200), "(-1440.0, 0.5, 2560.0, 1200.0)"},
        {QRectF(100000, 0, 1000000, 25.25), "(100000.0, 0.0, 1000000.0, 25.25)"},
    };
    Screen s;
    QImage picture(QSize(4, 4), QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (const Case& c : cases) {
        s.bot.saveDebug(picture, {QStringLiteral("texte")}, c.frame);
        // saveDebug has just raised shot, so its value names the file just written.
        const QString path = KontaktResaver::debugDir() + QStringLiteral("/capture-%1.txt").arg(s.bot.shot, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(readAll(path), QString::fromUtf8("fenêtre %1\ntexte").arg(QLatin1String(c.header)).toUtf8()) << c.header;
    }
}

TEST(Find, WholeWordAndSubstringMatchesPointAtTheirOwnPart)
{
    const QRectF frame(100, 50, 800, 600);
    sim::SimLine l = line(QStringLiteral("Batch resave"), QRectF(0.0, 0.4, 0.6, 0.2)); // 12 units of 0.05
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("k"), QStringLiteral("K"));
    sim::NodePtr w = desk.addWindow(app, El(QStringLiteral("AXWindow")).frame(frame));
    desk.setRecognizedLines(w, {l});
    KontaktResaver bot;
    bot.app = workspace().runningApplication(app.pid);
    const auto lines = bot.readScreen(false);
    ASSERT_EQ(lines.size(), 1);

    // The arguments are the text, whether to match whole words only, whether to keep only dialog
    // windows, and the lines. The match ignores case, and the result carries the query as given.
    const auto resave = KontaktResaver::find(QStringLiteral("RESAVE"), true, false, lines);
    ASSERT_TRUE(resave.has_value());
    EXPECT_EQ(resave->text, QStringLiteral("RESAVE"));
    // "resave" spans units 6..11: centre x 0.45; box centre y 0.5.
    EXPECT_DOUBLE_EQ(resave->point.x(), 100 + 0.45 * 800);
    EXPECT_DOUBLE_EQ(resave->point.y(), 50 + 0.5 * 600);

    // The whole-word search rejects save inside resave. The substring search accepts it at units
    // 8..11, spanning 0.4 to 0.6, whose centre 0.5 gives x 500.
    EXPECT_FALSE(KontaktResaver::find(QStringLiteral("save"), true, false, lines).has_value());
    const auto save = KontaktResaver::find(QStringLiteral("save"), false, false, lines);
    ASSERT_TRUE(save.has_value());
    EXPECT_DOUBLE_EQ(save->point.x(), 100 + 0.5 * 800); // units 8..11
    EXPECT_FALSE(KontaktResaver::find(QStringLiteral("absent"), false, false, lines).has_value());
}

TEST(Find, WordBoundariesAreAsciiLettersOnly)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("k"), QStringLiteral("K"));
    sim::NodePtr w = desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 400, 300}));
    desk.setRecognizedLines(w, {line(QStringLiteral("2save.")), line(QStringLiteral("ésave")), line(QStringLiteral("saves"))});
    KontaktResaver bot;
    bot.app = workspace().runningApplication(app.pid);
    const auto lines = bot.readScreen(false);
    struct Case { QString line; bool match; };
    // A digit, a full stop and a non-ASCII letter do not count as word letters, so save matches in
    // the first two lines; the trailing s of saves blocks the third.
    for (const Case& c : {Case{QStringLiteral("2save."), true}, Case{QStringLiteral("ésave"), true}, Case{QStringLiteral("saves"), false}}) {
        QList<KontaktResaver::Seen> one;
        for (const auto& s : lines)
            if (s.text == c.line)
                one << s;
        EXPECT_EQ(KontaktResaver::find(QStringLiteral("save"), true, false, one).has_value(), c.match) << c.line.toStdString();
    }
    // A regular-expression character in the text is literal.
    EXPECT_FALSE(KontaktResaver::find(QStringLiteral("s.ve"), true, false, lines).has_value());
}

TEST(Find, DialogOnlyAndZeroWideBoxesMoveOnToTheNextLine)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("k"), QStringLiteral("K"));
    // Opened back to front: the list reads wide, zero, dialog.
    sim::NodePtr dialog = desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({10, 20, 899.5, 400}));
    sim::NodePtr zero = desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 500, 300}));
    sim::NodePtr wide = desk.addWindow(app, El(QStringLiteral("AXWindow")).frame({0, 0, 900, 600}));
    desk.setRecognizedLines(wide, {line(QStringLiteral("OK"))});
    sim::SimLine flat = line(QStringLiteral("OK"));
    // Whatever range is asked for, this line's box has zero width.
    flat.boxFor = [](qsizetype, qsizetype) { return std::optional<QRectF>(QRectF(0.5, 0.5, 0, 0.1)); };
    desk.setRecognizedLines(zero, {flat});
    desk.setRecognizedLines(dialog, {line(QStringLiteral("OK"), QRectF(0, 0, 1, 1))});
    KontaktResaver bot;
    bot.app = workspace().runningApplication(app.pid);
    const auto lines = bot.readScreen(false);
    ASSERT_EQ(lines.size(), 3);

    // Without the dialog filter, the first line, in the 900-wide window, wins: its box centre of
    // 0.5 by 0.5 gives 450 by 300.
    EXPECT_EQ(KontaktResaver::find(QStringLiteral("ok"), false, false, lines)->point, QPointF(450, 300));
    // With the filter, the 900-wide window is passed over and the zero-width box is skipped. The
    // 899.5-wide window's full box then gives 10 + 449.75 and 20 + 200.
    EXPECT_EQ(KontaktResaver::find(QStringLiteral("ok"), false, true, lines)->point, QPointF(10 + 899.5 / 2, 220));
}

TEST(WaitFor, ZeroSecondsFailsAtOnceOneSecondReadsTwice)
{
    Screen s;
    s.window({0, 0, 400, 300}, {line(QStringLiteral("rien"))});
    try {
        // A zero timeout throws before any capture, with the query as the error's text.
        s.bot.waitFor(QStringLiteral("Resave"), false, 0);
        FAIL();
    } catch (const ResaveError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Resave"));
        EXPECT_EQ(e.description(), QString::fromUtf8("Step “Resave”: not found in the Kontakt window. Check that Kontakt is visible on screen (not minimised, not on another desktop)."));
    }
    EXPECT_EQ(s.desk.captures(), 0);
    EXPECT_EQ(lastStep(), QStringLiteral("introuvable : Resave"));

    // A one-second timeout reads twice and sleeps 1000 virtual milliseconds in all.
    EXPECT_THROW(s.bot.waitFor(QStringLiteral("Resave"), false, 1), ResaveError);
    EXPECT_EQ(s.desk.captures(), 2);
    EXPECT_EQ(s.desk.clock().sleptMs(), 1000);
}

TEST(WaitFor, FindsATextThatShowsLaterInVirtualTime)
{
    Screen s;
    sim::NodePtr w = s.window({0, 0, 400, 300}, {line(QStringLiteral("Chargement"))});
    // The text changes at 3200 ms; the wait ends at 3500 ms after eight captures, at the first
    // read after the change.
    s.desk.clock().schedule(3200ms, [&] { s.desk.setRecognizedLines(w, {line(QStringLiteral("Batch resave done"))}); });
    const KontaktResaver::Found f = s.bot.waitFor(QStringLiteral("done"), true);
    EXPECT_EQ(f.text, QStringLiteral("done"));
    EXPECT_EQ(s.desk.clock().monotonicMs(), 3500);
    EXPECT_EQ(s.desk.captures(), 8);
}

TEST(WaitFor, CancellationEndsTheWait)
{
    Screen s;
    s.window({0, 0, 400, 300}, {});
    s.desk.clock().schedule(1200ms, [&] { s.bot.task.cancel(); });
    // Cancelled at 1200 ms, the wait throws at that exact virtual time, so the pause in progress
    // ends on the cancellation itself.
    EXPECT_THROW(s.bot.waitFor(QStringLiteral("x")), TaskCancelled);
    EXPECT_EQ(s.desk.clock().monotonicMs(), 1200);
}

TEST(SaveFullScreen, WritesTheDisplayUnderTheGivenName)
{
    Screen s;
    s.desk.setDisplay(QRectF(0, 0, 640, 400));
    // The picture matches the 640 by 400 display, and a full-screen save leaves shot untouched.
    s.bot.saveFullScreen(QStringLiteral("ecran-confirmation"));
    const QImage picture(KontaktResaver::debugDir() + QStringLiteral("/ecran-confirmation.png"));
    EXPECT_EQ(picture.size(), QSize(640, 400));
    EXPECT_EQ(s.bot.shot, 0);
}
