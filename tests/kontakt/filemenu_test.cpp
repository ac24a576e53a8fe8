/*
 * Tests how the batch resave bot reaches the "Batch resave" item in the simulated instrument app,
 * either through the "FILE" text or through the logo menu. It covers which route is tried first
 * and how the choice is remembered in Defaults, which menu titles win when several look alike, how
 * a "What's new" window is closed with up to four clicks, and that a zero wait fails without
 * reading the screen. Each test builds a KontaktScene, adjusts SimKontakt options, launches it and
 * then drives the bot, checking the recorded clicks, posted events, steps and log.
 */
#include "kontaktscene.h"

#include "automation/builderror.h"
#include "platform/defaults.h"

#include <gtest/gtest.h>

using namespace tt;
using sim::SimKontakt;
using test::KontaktScene;
using test::keyDowns;
using test::screenshot;
using test::stepLog;

namespace {

// Keeps only the point of each MouseUp, in posting order, so each click counts once whatever other
// event kinds were posted around it.
QList<QPointF> clickPoints(const sim::SimDesktop& desk)
{
    QList<QPointF> out;
    for (const sim::PostedEvent& e : desk.events())
        if (e.event.kind == EventKind::MouseUp)
            out << e.event.point;
    return out;
}

// Three states: nullopt when the key was never written, otherwise the stored flag; the tests use
// this to tell "never tried" from "logo route failed".
std::optional<bool> menuLogo()
{
    if (!Defaults::contains(BatchResaver::kMenuLogoKey))
        return std::nullopt;
    return Defaults::boolValue(BatchResaver::kMenuLogoKey, false);
}

// The titles clicked in Kontakt up to the batch item.
QStringList menuClicks(const SimKontakt& k)
{
    QStringList out;
    // Stops at the first title starting with "Batch", so clicks made after the item (the folder
    // choice and so on) stay out of the comparison; with no such title, every click is returned.
    for (const QString& c : k.clicks()) {
        out << c;
        if (c.startsWith(QStringLiteral("Batch")))
            break;
    }
    return out;
}

} // namespace

TEST(FileMenu, TheFileTextFirstThenTheLogoMenuWhichIsRemembered)
{
    // A later Kontakt: no "FILE" text, only the logo.
    KontaktScene s([](SimKontakt::Options& o) { o.fileText = false; });
    // Every resave call below reuses this job's workRoot and files.
    const ResaveJob job = s.prepareLibrary(1);
    s.launch();

    // 1. Nothing remembered: "FILE" is looked for in vain, then the logo works.
    s.bot.resave(job.workRoot, job.files);
    // The FILE search clicks nothing, so the logo, "Files" and the item are the only clicks before
    // "Batch resave".
    EXPECT_EQ(menuClicks(*s.kontakt), QStringList({QStringLiteral("logo"), QStringLiteral("Files"), QStringLiteral("Batch resave")}));
    EXPECT_TRUE(stepLog().contains(QStringLiteral("introuvable : FILE")));
    // The logo route leaves ResaveStep::batchResave out of the reported steps, whereas the FILE
    // route in run 4 reports it.
    EXPECT_FALSE(s.steps.contains(ResaveStep::batchResave));
    EXPECT_EQ(menuLogo(), true);

    // 2. The logo first, even where "FILE" shows; its success changes nothing.
    s.kontakt->options().fileText = true;
    s.steps.clear();
    // clicks() keeps growing across runs, so only the clicks from this count onwards belong to
    // this run.
    const qsizetype before = s.kontakt->clicks().size();
    s.bot.resave(job.workRoot, job.files);
    EXPECT_EQ(s.kontakt->clicks().mid(before, 3), QStringList({QStringLiteral("logo"), QStringLiteral("Files"), QStringLiteral("Batch resave")}));
    EXPECT_EQ(menuLogo(), true);

    // 3. The logo menu no longer leads to the item: forgotten, and this run fails.
    // (Where "FILE" shows, the logo route's search for "File" would find it.)
    s.kontakt->options().fileText = false;
    // This logo menu has neither "Files" nor the item, so the remembered route leads nowhere.
    s.kontakt->options().logoMenu = QStringList{QStringLiteral("New"), QStringLiteral("Help")};
    // A throw is expected; reaching ADD_FAILURE means resave returned normally.
    try {
        s.bot.resave(job.workRoot, job.files);
        ADD_FAILURE() << "no error";
    } catch (const ResaveError& e) {
        EXPECT_EQ(e.kind(), ResaveError::Kind::NotFound);
        EXPECT_EQ(e.text(), QStringLiteral("Batch resave"));
    }
    // The failure overwrites the remembered true with false rather than removing the key.
    EXPECT_EQ(menuLogo(), false);
    // Each screenshot check returns true, so the failed search left captures under these three
    // names.
    EXPECT_TRUE(screenshot(QStringLiteral("ecran-menu-file")));
    EXPECT_TRUE(screenshot(QStringLiteral("ecran-menu-kontakt-1")));
    EXPECT_TRUE(screenshot(QStringLiteral("ecran-menu-kontakt-2")));

    // 4. The next run starts with "FILE" again, and reports its step.
    s.kontakt->options().fileText = true;
    s.steps.clear();
    const qsizetype before4 = s.kontakt->clicks().size();
    s.bot.resave(job.workRoot, job.files);
    // With the logo forgotten, "FILE" is clicked directly and its menu holds the item, so there is
    // no logo click.
    EXPECT_EQ(s.kontakt->clicks().mid(before4, 2), QStringList({QStringLiteral("FILE"), QStringLiteral("Batch resave")}));
    EXPECT_EQ(s.steps, QList<ResaveStep>({ResaveStep::openFile, ResaveStep::batchResave, ResaveStep::chooseFolder, ResaveStep::resaving}));
    EXPECT_EQ(menuLogo(), false);
}

TEST(FileMenu, TheEntriesAndItemsThatAreClicked)
{
    // configure adjusts a fresh scene's options; clicks is what menuClicks must return for that
    // scene.
    struct Case {
        const char* name;
        std::function<void(SimKontakt::Options&)> configure;
        QStringList clicks;
    };
    const QString logo = QStringLiteral("logo");
    // The cases show that the exact "Files" beats an earlier "File", that "File" matches only as a
    // whole title, that the item can sit in the logo menu itself, that "Batch resave" beats an
    // earlier "Batch save", and that batchItem can rename the item.
    const QList<Case> cases = {
        {"Files is preferred to an earlier File",
         [](SimKontakt::Options& o) {
             o.fileText = false;
             o.logoMenu = QStringList{QStringLiteral("New"), QStringLiteral("File"), QStringLiteral("Files"), QStringLiteral("Help")};
         },
         {logo, QStringLiteral("Files"), QStringLiteral("Batch resave")}},
        {"File never inside a longer word",
         [](SimKontakt::Options& o) {
             o.fileText = false;
             o.logoMenu = QStringList{QStringLiteral("Profiles"), QStringLiteral("Filer"), QStringLiteral("File"), QStringLiteral("Help")};
             o.logoFileEntry = QStringLiteral("File");
         },
         {logo, QStringLiteral("File"), QStringLiteral("Batch resave")}},
        {"the item right in the logo menu",
         [](SimKontakt::Options& o) {
             o.fileText = false;
             o.logoMenu = QStringList{QStringLiteral("New"), QStringLiteral("Batch resave"), QStringLiteral("Files")};
         },
         {logo, QStringLiteral("Batch resave")}},
        {"Batch resave before an earlier Batch save",
         [](SimKontakt::Options& o) { o.fileMenu = QStringList{QStringLiteral("Batch save"), QStringLiteral("Batch resave")}; },
         {QStringLiteral("FILE"), QStringLiteral("Batch resave")}},
        {"a version's own title",
         [](SimKontakt::Options& o) {
             o.fileMenu = QStringList{QStringLiteral("Save"), QStringLiteral("Batch Re-Save")};
             o.batchItem = QStringLiteral("Batch Re-Save");
         },
         {QStringLiteral("FILE"), QStringLiteral("Batch Re-Save")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KontaktScene s(c.configure);
        const ResaveJob job = s.prepareLibrary(1);
        s.launch();
        s.bot.resave(job.workRoot, job.files);
        EXPECT_EQ(menuClicks(*s.kontakt), c.clicks);
        // validated holding the work root shows that each route carried the resave through to the
        // end.
        EXPECT_EQ(s.kontakt->validated(), QStringList{job.workRoot});
    }
}

TEST(FileMenu, WhatsNewIsClosedByItsCrossAtMostFourClicks)
{
    // A frame at (120, 60) of 1200 × 800 has its centre at (720, 460).
    const QRectF main(120, 60, 1200, 800);
    // The title's centre: the window is centred on Kontakt's, the title 60 points down.
    const QPointF title(main.center().x() - 300 + 140 + 160, main.center().y() - 210 + 60 + 13);
    const QList<QPointF>& offsets = BatchResaver::whatsNewCloseOffsets();
    // Pins the four offsets so that the expected log text further down stays in step with them.
    ASSERT_EQ(offsets, QList<QPointF>({{0.182, -0.048}, {0.19, -0.052}, {0.174, -0.044}, {0.182, -0.058}}));
    // closingTry n puts the cross at offsets[n − 1], so the n-th click closes the window; 0 puts
    // it at (0.3, 0.3), which none of the offsets reaches, so all four are tried.
    for (const int closingTry : {1, 3, 0}) {
        SCOPED_TRACE(closingTry);
        KontaktScene s([&](SimKontakt::Options& o) {
            o.mainFrame = main;
            o.fileText = false;
            o.whatsNew = true;
            o.whatsNewClose = closingTry ? offsets[closingTry - 1] : QPointF(0.3, 0.3);
        });
        s.launch();
        s.desk.clearEvents();
        const std::optional<KontaktResaver::Found> item = s.bot.menuLogoKontakt(main);
        const int clicks = closingTry ? closingTry : 4;
        const QList<QPointF> points = clickPoints(s.desk);
        ASSERT_GE(points.size(), clicks);
        for (int i = 0; i < clicks; ++i) {
            // Each click is the title centre plus the offset scaled by the frame size; the first
            // lands at 720 + 0.182 × 1200 = 938.4 and 323 − 0.048 × 800 = 284.6.
            EXPECT_NEAR(points[i].x(), title.x() + offsets[i].x() * main.width(), 1e-6);
            EXPECT_NEAR(points[i].y(), title.y() + offsets[i].y() * main.height(), 1e-6);
        }
        QStringList crossLines;
        for (const QString& line : stepLog())
            if (line.contains(QStringLiteral("de Kontakt : clic sur sa croix")))
                crossLines << line.section(u'(', 1);
        const QStringList expected = {QStringLiteral("0.182, -0.048)"), QStringLiteral("0.190, -0.052)"), QStringLiteral("0.174, -0.044)"),
                                      QStringLiteral("0.182, -0.058)")};
        EXPECT_EQ(crossLines, expected.mid(0, clicks));
        // The screenshot and the "toujours là" line come only when all four clicks left the window
        // open.
        EXPECT_EQ(screenshot(QStringLiteral("ecran-whats-new")), closingTry == 0);
        EXPECT_EQ(stepLog().contains(QStringLiteral("fenêtre « What's new » toujours là")), closingTry == 0);
        // Closed, the logo route goes on to the item; left open, it keeps Kontakt
        // from answering and both attempts fail.
        EXPECT_EQ(item.has_value(), closingTry != 0);
        if (item) {
            EXPECT_EQ(item->text, QStringLiteral("Batch resave"));
        }
    }
}

TEST(FileMenu, WithoutWhatsNewTheLogoIsClickedRightAfterEscape)
{
    KontaktScene s([](SimKontakt::Options& o) { o.fileText = false; });
    s.launch();
    s.desk.clearEvents();
    // The default main frame, used both to drive the bot and to compute the expected click point.
    const QRectF frame = s.kontakt->options().mainFrame;
    ASSERT_TRUE(s.bot.menuLogoKontakt(frame).has_value());
    const QList<sim::PostedEvent> events = s.desk.events();
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events[0].event.kind, EventKind::KeyDown);
    EXPECT_EQ(events[0].event.keyCode, keys::Escape);
    EXPECT_EQ(events[1].event.kind, EventKind::KeyUp);
    EXPECT_EQ(events[2].event.kind, EventKind::MouseMoved);
    // The logo point is 6 % of the width and 4.4 % of the height in from the frame's top-left
    // corner.
    EXPECT_EQ(events[2].event.point, QPointF(frame.left() + 0.06 * frame.width(), frame.top() + 0.044 * frame.height()));
    // The Escape, 0.4 s, the reading, then the click.
    EXPECT_EQ(events[2].atMs - events[1].atMs, 150 + 400);
}

TEST(FileMenu, WaitingNoTimeFailsWithoutReading)
{
    KontaktScene s;
    s.launch();
    // Capture count and clock taken before the call show that a zero wait reads no screen and lets
    // no time pass.
    const int captures = s.desk.captures();
    const qint64 before = s.now();
    try {
        s.bot.waitForBatch(0);
        ADD_FAILURE() << "no error";
    } catch (const ResaveError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Batch resave"));
    }
    EXPECT_EQ(s.desk.captures(), captures);
    EXPECT_EQ(s.now(), before);
    EXPECT_EQ(stepLog().last(), QStringLiteral("introuvable : Batch resave"));
    // The titles accepted for the item, in the order the tests expect.
    EXPECT_EQ(BatchResaver::batchTitles(),
              QStringList({QStringLiteral("Batch resave"), QStringLiteral("Batch re-save"), QStringLiteral("Batch Re-Save"), QStringLiteral("Batch save")}));
}
