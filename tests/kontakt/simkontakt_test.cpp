// The simulated Kontakt alone, driven by hand: what the resave tests rely on.

#include "kontaktscene.h"

#include "platform/services.h"

#include <gtest/gtest.h>

using namespace tt;
using sim::SimKontakt;
using test::bytesOf;
using test::KontaktScene;

namespace {

void open(KontaktScene& s)
{
    // Launches the bundle directly, without the bot, so the tests see what the simulator does on
    // its own.
    workspace().openApplication(s.bundlePath(), {}, nullptr);
}

void clickAt(sim::SimDesktop& desk, QPointF p)
{
    // A click is a down and an up at the same point, followed by one second for the simulated app
    // to react.
    input().post(InputEvent::mouse(EventKind::MouseDown, p));
    input().post(InputEvent::mouse(EventKind::MouseUp, p));
    desk.clock().advance(std::chrono::seconds(1));
}

QStringList texts(const QList<KontaktResaver::Seen>& lines)
{
    // Keeps only the text of each line the bot read, in order.
    QStringList out;
    for (const auto& l : lines)
        out << l.text;
    return out;
}

} // namespace

TEST(SimKontakt, ItsMainWindowComesAfterTheSplash)
{
    KontaktScene s;
    open(s);
    ASSERT_TRUE(s.kontakt->running());
    const qint64 pid = s.kontakt->app()->pid;
    // Before the main window exists, kontaktWindow(pid, true) already finds a window 400 wide.
    EXPECT_EQ(BatchResaver::kontaktWindow(pid, true)->bounds.width(), 400);
    // The main window appears at exactly 2500 ms: it is absent at 2499 ms and present one
    // millisecond later.
    s.desk.clock().advance(std::chrono::milliseconds(2499));
    EXPECT_FALSE(s.kontakt->mainWindow());
    s.desk.clock().advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(s.kontakt->mainWindow());
    EXPECT_EQ(BatchResaver::kontaktWindow(pid, false)->bounds, s.kontakt->options().mainFrame);
}

TEST(SimKontakt, ADialogKeepsTheMainWindowFromAnswering)
{
    // A one-line confirmation, so its text can be checked on the screen.
    KontaktScene s([](SimKontakt::Options& o) { o.confirmationLines = QStringList{QStringLiteral("Resave?")}; });
    s.launch();
    // Sets the bot's app by hand because this test never calls resave, and readScreen reads from
    // it.
    s.bot.app = workspace().runningApplication(s.kontakt->app()->pid);
    const QRectF w = s.kontakt->options().mainFrame;
    const QPointF file(w.x() + 142, w.y() + 41);
    clickAt(s.desk, file);
    EXPECT_TRUE(texts(s.bot.readScreen(false)).contains(QStringLiteral("Batch resave")));
    // The offset the simulator answers as "Batch resave", which opens the confirmation.
    clickAt(s.desk, QPointF(w.x() + 240, w.y() + 58 + 4 * 24 + 12));
    EXPECT_TRUE(texts(s.bot.readScreen(false)).contains(QStringLiteral("Resave?")));
    // The confirmation is up: "FILE" does nothing.
    clickAt(s.desk, file);
    EXPECT_FALSE(texts(s.bot.readScreen(false)).contains(QStringLiteral("Batch resave")));
    // The third click on FILE is not recorded, so the dialog swallowed it.
    EXPECT_EQ(s.kontakt->clicks(), QStringList({QStringLiteral("FILE"), QStringLiteral("Batch resave")}));
    // Nor does a request to quit.
    workspace().terminate(s.kontakt->app()->pid);
    s.desk.clock().advance(std::chrono::seconds(2));
    EXPECT_TRUE(s.kontakt->running());
    EXPECT_EQ(s.kontakt->quitRequests(), 1);
}

// The batch re-saves .nki files whatever their case, in subfolders and through a symbolic link,
// skips .nkm, and dates each file in turn.
TEST(SimKontakt, TheBatchFollowsLinksAndDatesEachFileInTurn)
{
    KontaktScene s([](SimKontakt::Options& o) {
        o.confirmation = false;
        o.doneDialog = false;
    });
    const QString folder = joinPath(s.home.base(), QStringLiteral("Work"));
    s.home.write(QStringLiteral("Work/a.nki"), "a");
    s.home.write(QStringLiteral("Work/Sub/b.NKI"), "b");
    s.home.write(QStringLiteral("Work/c.nkm"), "c");
    const QString outside = s.home.write(QStringLiteral("Elsewhere/d.nki"), "d");
    ASSERT_TRUE(QFile::link(joinPath(s.home.base(), QStringLiteral("Elsewhere")), joinPath(folder, QStringLiteral("Linked"))));
    s.launch();
    const QRectF w = s.kontakt->options().mainFrame;
    clickAt(s.desk, QPointF(w.x() + 142, w.y() + 41));
    clickAt(s.desk, QPointF(w.x() + 240, w.y() + 58 + 4 * 24 + 12));
    ASSERT_TRUE(s.kontakt->chooser());
    // Command-Shift-G, the path, Return, then Return again.
    input().post(InputEvent::key(EventKind::KeyDown, keys::G, keys::CommandFlag | keys::ShiftFlag));
    s.desk.clock().advance(std::chrono::seconds(1));
    ASSERT_TRUE(s.kontakt->goToField());
    // The value carries a trailing slash, which the chooser still resolves to the folder.
    accessibility().setAttribute(sim::handle(s.kontakt->goToField()), ax::Value, folder + u'/');
    input().post(InputEvent::key(EventKind::KeyDown, keys::Return));
    s.desk.clock().advance(std::chrono::seconds(1));
    EXPECT_EQ(s.kontakt->chooserFolder(), folder);
    // The first Return moved the chooser to the folder; this second one validates it.
    input().post(InputEvent::key(EventKind::KeyDown, keys::Return));
    const qint64 validated = s.now();
    s.desk.clock().advance(std::chrono::seconds(10));
    EXPECT_EQ(s.kontakt->validated(), QStringList{folder});
    const QStringList resaved = s.kontakt->resaved();
    // The expected order matches a case-sensitive comparison of the relative paths, where "Linked"
    // and "Sub" come before "a".
    EXPECT_EQ(resaved, QStringList({joinPath(folder, QStringLiteral("Linked/d.nki")), joinPath(folder, QStringLiteral("Sub/b.NKI")),
                                    joinPath(folder, QStringLiteral("a.nki"))}));
    EXPECT_TRUE(bytesOf(outside).startsWith(SimKontakt::ResavedMark));
    // The .nkm file keeps its bytes unchanged.
    EXPECT_EQ(bytesOf(joinPath(folder, QStringLiteral("c.nkm"))), QByteArray("c"));
    // One file a second, from the validation on (the chooser closes in 0.3 s,
    // the batch starts 0.5 s later).
    const QDateTime start = s.desk.clock().now().addMSecs(validated - s.now());
    // The first file is dated 300 + 500 + 1000 = 1800 ms after validation, and the third 3800 ms
    // after.
    EXPECT_EQ(test::modifiedSecs(outside), start.addMSecs(300 + 500 + 1000).toSecsSinceEpoch());
    EXPECT_EQ(test::modifiedSecs(joinPath(folder, QStringLiteral("a.nki"))), start.addMSecs(300 + 500 + 3000).toSecsSinceEpoch());
}

// The go-to field resolves "~" and "~/..." against the home, but not a bare relative name.
TEST(SimKontakt, TheGoToFieldTakesAFolderOfTheHomeWrittenWithATilde)
{
    KontaktScene s([](SimKontakt::Options& o) { o.confirmation = false; });
    s.home.write(s.home.home(QStringLiteral("Work/a.nki")), "a");
    s.launch();
    const QRectF w = s.kontakt->options().mainFrame;
    clickAt(s.desk, QPointF(w.x() + 142, w.y() + 41));
    clickAt(s.desk, QPointF(w.x() + 240, w.y() + 58 + 4 * 24 + 12));
    ASSERT_TRUE(s.kontakt->chooser());
    const auto goTo = [&](const QString& text) {
        input().post(InputEvent::key(EventKind::KeyDown, keys::G, keys::CommandFlag | keys::ShiftFlag));
        s.desk.clock().advance(std::chrono::seconds(1));
        EXPECT_TRUE(s.kontakt->goToField());
        if (!s.kontakt->goToField())
            return;
        accessibility().setAttribute(sim::handle(s.kontakt->goToField()), ax::Value, text);
        input().post(InputEvent::key(EventKind::KeyDown, keys::Return));
        s.desk.clock().advance(std::chrono::seconds(1));
    };
    // A path relative to nothing goes nowhere: the field stays.
    goTo(QStringLiteral("Work"));
    EXPECT_TRUE(s.kontakt->goToField());
    // Escape closes the field left open, before the next try.
    input().post(InputEvent::key(EventKind::KeyDown, keys::Escape));
    s.desk.clock().advance(std::chrono::seconds(1));
    goTo(QStringLiteral("~/Work/"));
    EXPECT_FALSE(s.kontakt->goToField());
    EXPECT_EQ(s.kontakt->chooserFolder(), s.home.home(QStringLiteral("Work")));
    // "~" alone goes to the home itself.
    goTo(QStringLiteral("~"));
    EXPECT_EQ(s.kontakt->chooserFolder(), s.home.home());
}

namespace {

// Starts Kontakt's batch on a work folder of n copies by hand; answers the time
// the folder is validated.
qint64 startBatch(KontaktScene& s, int n)
{
    // The copies are named i0 to i(n-1), all under Work in the home.
    for (int i = 0; i < n; ++i)
        s.home.write(s.home.home(QStringLiteral("Work/i%1.nki").arg(i)), "i");
    s.launch();
    s.bot.app = workspace().runningApplication(s.kontakt->app()->pid);
    const QRectF w = s.kontakt->options().mainFrame;
    clickAt(s.desk, QPointF(w.x() + 142, w.y() + 41));
    clickAt(s.desk, QPointF(w.x() + 240, w.y() + 58 + 4 * 24 + 12));
    input().post(InputEvent::key(EventKind::KeyDown, keys::G, keys::CommandFlag | keys::ShiftFlag));
    s.desk.clock().advance(std::chrono::seconds(1));
    // The path is set without a trailing slash, then Return goes to it and a second Return
    // validates it.
    accessibility().setAttribute(sim::handle(s.kontakt->goToField()), ax::Value, s.home.home(QStringLiteral("Work")));
    input().post(InputEvent::key(EventKind::KeyDown, keys::Return));
    s.desk.clock().advance(std::chrono::seconds(1));
    input().post(InputEvent::key(EventKind::KeyDown, keys::Return));
    // The time of the validating Return, from which the batch's timings are counted.
    return s.now();
}

} // namespace

TEST(SimKontakt, ContentMissingAfterTheCopiesHoldsTheWholeBatchUntilAnswered)
{
    KontaktScene s([](SimKontakt::Options& o) {
        o.confirmation = false;
        o.contentMissingAfterCopiesMs = 8000;
    });
    const qint64 validated = startBatch(s, 2);
    // The copies: 0.3 s for the chooser to close, 0.5 s to start, one a second.
    const qint64 copies = validated + 300 + 500 + 2000;
    // Advances to 1 ms before the alert is due, where both copies are done but no alert shows yet.
    s.desk.clock().advance(std::chrono::milliseconds(copies + 8000 - 1 - s.now()));
    EXPECT_EQ(s.kontakt->resaved().size(), 2);
    QStringList seen = texts(s.bot.readScreen(false));
    EXPECT_TRUE(seen.contains(QStringLiteral("Progress")));
    EXPECT_FALSE(seen.contains(QStringLiteral("Content Missing")));
    EXPECT_FALSE(seen.contains(QStringLiteral("Finished")));
    EXPECT_TRUE(s.kontakt->batchRunning());
    // At exactly copies + 8000 the alert appears.
    s.desk.clock().advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(texts(s.bot.readScreen(false)).contains(QStringLiteral("Content Missing")));
    // Held for as long as nobody answers.
    s.desk.clock().advance(std::chrono::minutes(5));
    seen = texts(s.bot.readScreen(false));
    EXPECT_TRUE(seen.contains(QStringLiteral("Content Missing")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Progress")));
    EXPECT_TRUE(s.kontakt->batchRunning());

    const auto ignore = KontaktResaver::find(QStringLiteral("Ignore this time"), false, false, s.bot.readScreen(false));
    ASSERT_TRUE(ignore);
    clickAt(s.desk, ignore->point);
    // Ignore releases the batch, which ends with "Finished" and no progress.
    EXPECT_FALSE(s.kontakt->batchRunning());
    seen = texts(s.bot.readScreen(false));
    EXPECT_FALSE(seen.contains(QStringLiteral("Content Missing")));
    EXPECT_FALSE(seen.contains(QStringLiteral("Progress")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Finished")));
    EXPECT_EQ(s.kontakt->resaved().size(), 2);
}

TEST(SimKontakt, AnEndDialogThatHoldsTheBatchKeepsTheProgressUntilOk)
{
    // The same check is run once with a click on OK and once with Escape.
    for (const bool parClic : {true, false}) {
        SCOPED_TRACE(parClic ? "OK clicked" : "Escape");
        KontaktScene s([](SimKontakt::Options& o) {
            o.confirmation = false;
            o.doneHoldsBatch = true;
        });
        startBatch(s, 2);
        // Ten seconds cover the 2800 ms the two copies need.
        s.desk.clock().advance(std::chrono::seconds(10));
        EXPECT_EQ(s.kontakt->resaved().size(), 2);
        const QList<KontaktResaver::Seen> lines = s.bot.readScreen(false);
        const QStringList seen = texts(lines);
        EXPECT_TRUE(seen.contains(QStringLiteral("Finished")));
        EXPECT_TRUE(seen.contains(QStringLiteral("Progress")));
        EXPECT_TRUE(s.kontakt->batchRunning());
        // Nor does a request to quit reach it.
        workspace().terminate(s.kontakt->app()->pid);
        s.desk.clock().advance(std::chrono::seconds(2));
        EXPECT_TRUE(s.kontakt->running());

        if (parClic) {
            const auto ok = std::find_if(lines.begin(), lines.end(), [](const KontaktResaver::Seen& l) { return l.text == u"OK"; });
            ASSERT_NE(ok, lines.end());
            // Clicks the centre of the OK read on the screen before the quit request.
            clickAt(s.desk, ok->frame.center());
        } else {
            input().post(InputEvent::key(EventKind::KeyDown, keys::Escape));
            s.desk.clock().advance(std::chrono::seconds(1));
        }
        EXPECT_FALSE(s.kontakt->batchRunning());
        // Either answer ends the batch normally, without aborting it, and the progress is gone.
        EXPECT_FALSE(s.kontakt->batchAborted());
        EXPECT_TRUE(texts(s.bot.readScreen(false)).filter(QStringLiteral("Progress")).isEmpty());
    }
}
