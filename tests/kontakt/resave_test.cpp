/*
 * Runs the batch-resave bot against a simulated Kontakt inside a KontaktScene and checks what each
 * run leaves behind. It checks which copies carry the resaved mark, that the originals keep their
 * bytes, which folder Kontakt validated, which buttons it saw clicked, and which lines reach the
 * user log, the step log and the screenshots. Each test may reconfigure SimKontakt::Options,
 * prepares a library of n copies, launches Kontakt, then calls bot.resave on the work folder. Time
 * runs on the desk's simulated clock, so deadlines and settling delays are checked by reading
 * s.now() and advancing the clock.
 */
#include "kontaktscene.h"

#include "automation/builderror.h"
#include "platform/defaults.h"
#include "platform/roots.h"
#include "platform/services.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;
using sim::SimKontakt;
using test::bytesOf;
using test::KontaktScene;
using test::keyDowns;
using test::screenshot;
using test::stepLog;

namespace {

bool resaved(const QString& file)
{
    // A copy counts as resaved only when its content begins with SimKontakt::ResavedMark; a copy
    // that kept its original bytes fails.
    return bytesOf(file).startsWith(SimKontakt::ResavedMark);
}

} // namespace

// The full path with three copies: every step, click and log line of a successful batch resave, in
// order.
TEST(Resave, KontaktResavesEveryCopyOfTheWorkFolder)
{
    KontaktScene s;
    const ResaveJob job = s.prepareLibrary(3);
    s.launch();
    s.bot.resave(job.workRoot, job.files);

    for (const QString& copy : job.files)
        EXPECT_TRUE(resaved(copy)) << copy.toStdString();
    // The originals must still read "instrument 0", "instrument 1" and so on, so only the copies
    // in the work folder may change.
    for (int i = 0; i < s.originals.size(); ++i)
        EXPECT_EQ(bytesOf(s.originals[i]), QStringLiteral("instrument %1").arg(i).toUtf8());
    // Kontakt must have validated exactly one folder, the work root, and nothing else.
    EXPECT_EQ(s.kontakt->validated(), QStringList{job.workRoot});
    // The steps must come in this exact order; a missing confirmation or chooser step would shift
    // the list and fail the comparison.
    EXPECT_EQ(s.steps, QList<ResaveStep>({ResaveStep::launch, ResaveStep::openFile, ResaveStep::batchResave, ResaveStep::chooseFolder,
                                          ResaveStep::resaving}));
    // The clicks Kontakt saw must be exactly FILE, Batch resave, Yes, then the closing OK, with no
    // retries.
    EXPECT_EQ(s.kontakt->clicks(), QStringList({QStringLiteral("FILE"), QStringLiteral("Batch resave"), QStringLiteral("Yes"), QStringLiteral("OK")}));
    EXPECT_TRUE(s.logs.contains(QStringLiteral("Kontakt ré-enregistre 3 instrument(s)…")));
    // The final count is the last line of the user log, so nothing is logged after the batch is
    // declared done.
    EXPECT_EQ(s.logs.last(), QStringLiteral("Ré-enregistrés : 3 / 3"));
    // The step log is separate from s.logs and more detailed: it records each menu, dialog and
    // chooser action.
    const QStringList log = stepLog();
    for (const QString& line : {QStringLiteral("ÉTAPE : Menu FILE"), QStringLiteral("Batch resave sur %1 (3 fichier(s))").arg(job.workRoot),
                                QStringLiteral("confirmation Kontakt : clic sur Yes"), QStringLiteral("sélecteur de dossier ouvert (accessibilité)"),
                                QStringLiteral("chemin saisi : ") + job.workRoot, QStringLiteral("dossier de travail affiché dans le sélecteur : validation"),
                                QStringLiteral("dossier validé, Kontakt travaille"), QStringLiteral("ÉTAPE : Kontakt re-saving"),
                                QStringLiteral("dialogue Kontakt : clic sur OK"), QStringLiteral("ré-enregistrés : 3 / 3")})
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
    // After a successful run the batch has ended and the chooser is closed, so Kontakt is left
    // with nothing open.
    EXPECT_FALSE(s.kontakt->batchRunning());
    EXPECT_FALSE(s.kontakt->chooser());
}

// Table-driven failures, one per row. Each row checks the error kind, its step-log line, that
// exactly its own screenshot was taken (none when the row's screenshot is empty), the two Escapes
// when the chooser had to be cancelled, and that the originals are untouched.
TEST(Resave, EachFailureLeavesItsLineItsScreenshotAndNothingResaved)
{
    struct Row {
        const char* name;
        std::function<void(SimKontakt::Options&)> configure;
        std::function<void(KontaktScene&, const ResaveJob&)> before; // Kontakt launched
        QString line;
        QString screenshot;
        // The ResaveError kind the failing resave must throw.
        ResaveError::Kind kind;
        // When true, the bot must have pressed Escape exactly twice after reaching chooseFolder,
        // and no chooser may remain.
        bool chooserCancelled;
    };
    const QList<Row> rows = {
        {"no Kontakt window",
         [](SimKontakt::Options& o) {
             // No splash and a negative window delay; for this row the resave must fail with
             // KontaktNoWindow.
             o.splash = false;
             o.windowDelayMs = -1;
         },
         {}, QStringLiteral("fenêtre Kontakt introuvable"), {}, ResaveError::Kind::KontaktNoWindow, false},
        {"no Batch resave item",
         [](SimKontakt::Options& o) {
             // A File menu without "Batch resave", so the item lookup fails with NotFound.
             o.fileMenu = QStringList{QStringLiteral("New instrument"), QStringLiteral("Load...")};
         },
         {}, QStringLiteral("introuvable : Batch resave"), QStringLiteral("ecran-menu-file"), ResaveError::Kind::NotFound, false},
        {"a confirmation worded otherwise",
         [](SimKontakt::Options& o) {
             // The confirmation has no "Yes" to click, so it fails with NotFound rather than
             // answering some other button.
             o.confirmationLines = QStringList{QStringLiteral("Resave every instrument of a folder?"), QStringLiteral("Continue?")};
         },
         {}, QStringLiteral("confirmation « Yes » introuvable"), QStringLiteral("ecran-confirmation"), ResaveError::Kind::NotFound, false},
        {"no chooser", [](SimKontakt::Options& o) { o.delays.chooserMs = 600000; }, {},
         QStringLiteral("aucune fenêtre de choix de dossier après Batch resave"), QStringLiteral("ecran-pas-de-selecteur"), ResaveError::Kind::NoFolderPanel,
         false},
        {"no go-to field", [](SimKontakt::Options& o) { o.delays.focusMs = 600000; }, {},
         QStringLiteral("champ « Aller au dossier » introuvable : annulation par sécurité"), {}, ResaveError::Kind::FolderPathRejected, true},
        {"the field completes to the user's library of the same name", {},
         [](KontaktScene& s, const ResaveJob& job) {
             const QString library = s.root;
             // The field turns the typed work path into s.root, so it shows a different real
             // folder. The bot must compare what is shown and cancel, rather than validate the
             // user's library.
             s.kontakt->options().goToCompletion = [job, library](const QString& v) { return v == job.workRoot ? library : v; };
         },
         QStringLiteral("le chemin saisi ne correspond pas : annulation par sécurité"), {}, ResaveError::Kind::FolderPathRejected, true},
        {"the chooser cannot go to the folder", {}, [](KontaktScene&, const ResaveJob& job) { QDir(job.workRoot).removeRecursively(); },
         QStringLiteral("le sélecteur n'affiche pas le dossier de travail : annulation par sécurité"), QStringLiteral("ecran-mauvais-dossier"),
         ResaveError::Kind::FolderPathRejected, true},
        // The chooser opens where the user's libraries are: the name is listed, but
        // the go-to field keeps the next Return and nothing is chosen.
        {"the chooser cannot go to the folder, and lists one of that name", {},
         [](KontaktScene& s, const ResaveJob& job) {
             s.kontakt->options().chooserStart = QFileInfo(s.root).path();
             // The work folder is removed only after launch, so only the chooser's go-to step can
             // fail.
             QDir(job.workRoot).removeRecursively();
         },
         QStringLiteral("le sélecteur de dossier ne s'est pas refermé"), QStringLiteral("ecran-selecteur-bloque"), ResaveError::Kind::FolderPanelStuck, false},
        {"the chooser does not close", [](SimKontakt::Options& o) { o.choosesFolders = false; }, {},
         QStringLiteral("le sélecteur de dossier ne s'est pas refermé"), QStringLiteral("ecran-selecteur-bloque"), ResaveError::Kind::FolderPanelStuck, false},
        {"a copy never re-saved", {}, [](KontaktScene&, const ResaveJob& job) { QFile::remove(job.files.last()); }, {},
         QStringLiteral("ecran-delai-depasse"), ResaveError::Kind::Timeout, false},
    };
    // Every screenshot name any row may produce. Each row is checked against all of them, so a
    // stray extra screenshot fails too.
    const QStringList screenshots = {QStringLiteral("ecran-menu-file"),       QStringLiteral("ecran-confirmation"), QStringLiteral("ecran-pas-de-selecteur"),
                                     QStringLiteral("ecran-mauvais-dossier"), QStringLiteral("ecran-selecteur-bloque"), QStringLiteral("ecran-delai-depasse")};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh scene, so no state from a previous row carries over.
        KontaktScene s(row.configure);
        // Two copies, so the timeout row can leave the first resaved and the deleted second
        // missing.
        const ResaveJob job = s.prepareLibrary(2);
        try {
            // Launch throws in the no-window row; the error is swallowed so that resave itself
            // must report it.
            s.launch();
        } catch (const ResaveError&) {
            // Kontakt stays the bot's target all the same.
        }
        if (row.before)
            row.before(s, job);
        std::optional<qsizetype> escapesBefore;
        // Counts the Escapes already sent when chooseFolder is reached, so the check below sees
        // only those sent after it. If the step is never reached, escapesBefore stays empty and
        // the assertion for cancelling rows fails.
        s.bot.onStep = [&](ResaveStep step) {
            if (step == ResaveStep::chooseFolder)
                escapesBefore = keyDowns(s.desk).count(keys::Escape);
        };
        try {
            s.bot.resave(job.workRoot, job.files);
            // Reached only when resave returns normally, which every row counts as a failure.
            ADD_FAILURE() << "no error";
        } catch (const ResaveError& e) {
            EXPECT_EQ(e.kind(), row.kind);
        }
        if (!row.line.isEmpty()) {
            // Rows with an empty line skip this check; their kind and screenshot still decide.
            EXPECT_TRUE(stepLog().contains(row.line));
        }
        for (const QString& shot : screenshots)
            EXPECT_EQ(screenshot(shot), shot == row.screenshot) << shot.toStdString();
        // Two seconds let the simulated chooser react to the Escapes before it is checked.
        s.desk.clock().advance(std::chrono::seconds(2));
        if (row.chooserCancelled) {
            ASSERT_TRUE(escapesBefore.has_value());
            // Exactly two Escapes after chooseFolder: one fewer could leave the go-to field or
            // chooser open, and more would reach Kontakt itself.
            EXPECT_EQ(keyDowns(s.desk).count(keys::Escape) - *escapesBefore, 2);
            EXPECT_FALSE(s.kontakt->chooser());
        }
        if (row.kind == ResaveError::Kind::Timeout) {
            // In the timeout row the last copy was deleted, so only the first can be resaved.
            // Every other failure stops before Kontakt validates any folder.
            EXPECT_EQ(s.kontakt->resaved(), QStringList{job.files.first()});
        } else {
            EXPECT_TRUE(s.kontakt->validated().isEmpty());
            EXPECT_TRUE(s.kontakt->resaved().isEmpty());
        }
        for (int i = 0; i < s.originals.size(); ++i)
            EXPECT_EQ(bytesOf(s.originals[i]), QStringLiteral("instrument %1").arg(i).toUtf8());
    }
}

// The bot either sets the go-to field's value or, when it cannot, types the path; a completion
// with a trailing slash must still pass.
TEST(Resave, TheGoToFieldIsSetOrTypedAndATrailingSlashPasses)
{
    struct Case {
        const char* name;
        // Whether the simulated field accepts a value set through accessibility.
        bool settable;
        bool slash; // the field completes the folder with a "/"
        // Whether the bot is expected to fall back to Command-A and per-character typing.
        bool typed;
    };
    // The third case is settable, but the slash makes the bot type the path again, per its name
    // and its typed flag.
    for (const Case& c : {Case{"set", true, false, false}, Case{"typed", false, false, true}, Case{"set, completed with a slash (so typed again)", true, true, true}}) {
        SCOPED_TRACE(c.name);
        KontaktScene s([&](SimKontakt::Options& o) { o.goToValueSettable = c.settable; });
        const ResaveJob job = s.prepareLibrary(1);
        if (c.slash)
            s.kontakt->options().goToCompletion = [job](const QString& v) { return v == job.workRoot ? v + u'/' : v; };
        s.launch();
        // Clears the launch's events, so only the key events of resave are counted below.
        s.desk.clearEvents();
        s.bot.resave(job.workRoot, job.files);
        EXPECT_EQ(s.kontakt->validated(), QStringList{job.workRoot});
        // The logged path is what the field shows, so it carries the slash in the slash case.
        EXPECT_TRUE(stepLog().contains(QStringLiteral("chemin saisi : ") + job.workRoot + (c.slash ? QStringLiteral("/") : QString())));
        bool selectAll = false;
        int typedUnits = 0;
        for (const sim::PostedEvent& e : s.desk.events()) {
            if (e.event.kind != EventKind::KeyDown)
                continue;
            // Command-A, which selects the field before typing, is the sign that the path was
            // typed.
            selectAll |= e.event.keyCode == keys::A && e.event.flags == keys::CommandFlag;
            // Each unmodified key-down with text adds one, as the bool converts to 0 or 1.
            typedUnits += e.event.flags == 0 && !e.event.text.isEmpty();
        }
        EXPECT_EQ(selectAll, c.typed);
        // One key-down per UTF-16 unit of the path, since QString::size counts units; a 30-unit
        // path expects 30.
        EXPECT_EQ(typedUnits, c.typed ? job.workRoot.size() : 0);
    }
}

// The bot compares what the go-to field shows against the work folder. Trailing separators and the
// ~ form pass; a same-named folder elsewhere and an empty field are rejected.
TEST(Resave, TheGoToFieldPassesForTheWorkFolderInAnyFormAndForNothingElse)
{
    struct Case {
        const char* name;
        // What the field shows for the work folder, given the folder and the home.
        std::function<QString(const QString& folder, const QString& home)> shows;
        bool passes;
    };
    const QList<Case> cases = {
        {"the exact path", [](const QString& f, const QString&) { return f; }, true},
        {"with a final /", [](const QString& f, const QString&) { return f + u'/'; }, true},
        {"with doubled final separators", [](const QString& f, const QString&) { return f + QStringLiteral("//"); }, true},
        {"from the home with ~", [](const QString& f, const QString& h) { return u'~' + f.mid(h.size()); }, true},
        {"a folder elsewhere ending with the same name",
         [](const QString& f, const QString& h) { return h + QStringLiteral("/Elsewhere/") + QFileInfo(f).fileName(); }, false},
        {"an empty field", [](const QString&, const QString&) { return QString(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KontaktScene s;
        const ResaveJob job = s.prepareLibrary(1);
        const QString home = homePath();
        // Required by the ~ case, which strips the home by its length and keeps the leading slash.
        ASSERT_TRUE(job.workRoot.startsWith(home + u'/'));
        // A real folder with the same final name, so the rejection must come from comparing paths,
        // not from a folder that does not exist.
        QDir().mkpath(home + QStringLiteral("/Elsewhere/") + QFileInfo(job.workRoot).fileName());
        const QString shown = c.shows(job.workRoot, home);
        // Only the work path is rewritten to the case's form; shown lives through the whole
        // iteration, so capturing it by reference holds.
        s.kontakt->options().goToCompletion = [&](const QString& v) { return v == job.workRoot ? shown : v; };
        s.launch();
        if (c.passes) {
            s.bot.resave(job.workRoot, job.files);
            EXPECT_EQ(s.kontakt->validated(), QStringList{job.workRoot});
            EXPECT_TRUE(resaved(job.files.first()));
        } else {
            try {
                s.bot.resave(job.workRoot, job.files);
                ADD_FAILURE() << "no error";
            } catch (const ResaveError& e) {
                EXPECT_EQ(e.kind(), ResaveError::Kind::FolderPathRejected);
            }
            EXPECT_TRUE(stepLog().contains(QStringLiteral("le chemin saisi ne correspond pas : annulation par sécurité")));
            // On rejection the chooser is dismissed; two seconds let it close before nothing
            // validated or resaved is checked.
            s.desk.clock().advance(std::chrono::seconds(2));
            EXPECT_FALSE(s.kontakt->chooser());
            EXPECT_TRUE(s.kontakt->validated().isEmpty());
            EXPECT_TRUE(s.kontakt->resaved().isEmpty());
        }
        // Holds in both branches: the log records what the field showed, not what was sent.
        EXPECT_TRUE(stepLog().contains(QStringLiteral("chemin saisi : ") + shown));
    }
}

// A chooser owned by the panel service rather than by Kontakt, with its button reading "Choose",
// must still be found and used.
TEST(Resave, AChooserOwnedByThePanelServiceIsFoundByItsWindow)
{
    KontaktScene s([](SimKontakt::Options& o) {
        o.chooserOwner = SimKontakt::ChooserOwner::PanelService;
        o.openButton = QStringLiteral("Choose");
    });
    const ResaveJob job = s.prepareLibrary(1);
    s.launch();
    s.bot.resave(job.workRoot, job.files);
    EXPECT_EQ(s.kontakt->validated(), QStringList{job.workRoot});
    EXPECT_TRUE(stepLog().contains(QStringLiteral("sélecteur de dossier ouvert (accessibilité)")));
}

TEST(Resave, ANarrowWindowIsAcceptedAfterTheTenthTry)
{
    // A main frame only 390 wide.
    KontaktScene s([](SimKontakt::Options& o) { o.mainFrame = QRectF(100, 100, 390, 700); });
    const ResaveJob job = s.prepareLibrary(1);
    // Launch gives up with ResaveError, but resave still looks for the window again and goes on.
    EXPECT_THROW(s.launch(), ResaveError);
    s.bot.resave(job.workRoot, job.files);
    const QStringList log = stepLog();
    // Tries 10 are logged and try 11 is not, so the window is accepted at the tenth try, then its
    // frame is logged.
    EXPECT_TRUE(log.contains(QStringLiteral("fenêtre Kontakt pas encore visible (essai 10)")));
    EXPECT_FALSE(log.contains(QStringLiteral("fenêtre Kontakt pas encore visible (essai 11)")));
    EXPECT_TRUE(log.contains(QStringLiteral("fenêtre Kontakt : (100, 100, 390, 700)")));
    EXPECT_EQ(s.kontakt->validated(), QStringList{job.workRoot});
}

// When the chooser opens with no confirmation, the bot goes straight to it and never clicks or
// logs "Yes".
TEST(Resave, AChooserOpeningWithoutConfirmationIsTakenAtOnce)
{
    KontaktScene s([](SimKontakt::Options& o) { o.confirmation = false; });
    const ResaveJob job = s.prepareLibrary(1);
    s.launch();
    s.bot.resave(job.workRoot, job.files);
    EXPECT_FALSE(s.kontakt->clicks().contains(QStringLiteral("Yes")));
    EXPECT_FALSE(stepLog().contains(QStringLiteral("confirmation Kontakt : clic sur Yes")));
    EXPECT_EQ(s.kontakt->validated(), QStringList{job.workRoot});
}

TEST(Resave, ContentMissingIsIgnoredAndRestartsTheSettlingTime)
{
    // "Content Missing" stops the batch before the first file, and again 3 s after
    // the last one, when every copy is already re-saved.
    KontaktScene s([](SimKontakt::Options& o) {
        // Three seconds per copy; alerts come before copy 0 and before index 2, which with two
        // copies is after the last.
        o.perFileMs = 3000;
        o.contentMissingBefore = {0, 2};
        // No closing dialog, so only the settling time can end the run.
        o.doneDialog = false;
    });
    const ResaveJob job = s.prepareLibrary(2);
    s.launch();
    s.bot.resave(job.workRoot, job.files);

    EXPECT_EQ(s.kontakt->clicks().count(QStringLiteral("Ignore this time")), 2);
    EXPECT_EQ(stepLog().count(QStringLiteral("alerte « Content Missing » : Ignore this time")), 2);
    for (const QString& copy : job.files)
        EXPECT_TRUE(resaved(copy));
    const QStringList log = stepLog();
    // The final count is logged before the last Ignore, so the bot kept watching after every copy
    // was counted.
    EXPECT_LT(log.indexOf(QStringLiteral("ré-enregistrés : 2 / 2")), log.lastIndexOf(QStringLiteral("alerte « Content Missing » : Ignore this time")));
    // Done only once every copy has stayed re-saved more than 4 s after the last
    // click on "Ignore this time" (its button-up is the last click of the run).
    qint64 ignoredAt = -1;
    // The last mouse-up of the run is the last Ignore click, as the existing comment says.
    for (const sim::PostedEvent& e : s.desk.events())
        if (e.event.kind == EventKind::MouseUp)
            ignoredAt = e.atMs;
    ASSERT_GT(ignoredAt, 0);
    EXPECT_GT(s.now() - ignoredAt, 4000);
}

// A late "Content Missing" is met and ignored only while the 4 s of settling last; after resave
// returns it is left for quitKontakt.
TEST(Resave, ContentMissingAfterTheCopiesIsIgnoredWithinTheSettlingTimeAndLeftToTheQuitAfterIt)
{
    struct Case {
        const char* name;
        int afterMs;      // "Content Missing" comes that long after the last copy
        bool ignored;     // the resave meets it before it returns
    };
    // 2 s falls inside the 4 s of settling and 8 s falls outside it.
    for (const Case& c : {Case{"2 s after: within the 4 s of settling", 2000, true}, Case{"8 s after: once the resave has returned", 8000, false}}) {
        SCOPED_TRACE(c.name);
        KontaktScene s([&](SimKontakt::Options& o) { o.contentMissingAfterCopiesMs = c.afterMs; });
        const ResaveJob job = s.prepareLibrary(2);
        s.launch();
        s.bot.resave(job.workRoot, job.files);
        for (const QString& copy : job.files)
            EXPECT_TRUE(resaved(copy));
        const QStringList log = stepLog();
        EXPECT_EQ(log.count(QStringLiteral("alerte « Content Missing » : Ignore this time")), c.ignored ? 1 : 0);
        if (c.ignored) {
            // Met once every copy was counted; the batch then ends with its dialog.
            EXPECT_LT(log.indexOf(QStringLiteral("ré-enregistrés : 2 / 2")), log.indexOf(QStringLiteral("alerte « Content Missing » : Ignore this time")));
            // From the Ignore on, the clicks are exactly Ignore then the end dialog's OK.
            EXPECT_EQ(s.kontakt->clicks().mid(s.kontakt->clicks().indexOf(QStringLiteral("Ignore this time"))),
                      (QStringList{QStringLiteral("Ignore this time"), QStringLiteral("OK")}));
            EXPECT_FALSE(s.kontakt->batchRunning());
            // The ignored case ends here; the quit checks below are only for the late alert.
            continue;
        }
        // Returned after the 4 s of settling: the alert comes later and holds
        // Kontakt's batch; quitting presses Escape, asks, then forces Kontakt to end.
        EXPECT_TRUE(s.kontakt->batchRunning());
        // Four more seconds, so the 8 s alert is up before the quit.
        s.desk.clock().advance(std::chrono::seconds(4));
        EXPECT_TRUE(s.bot.kontaktDialogOpen());
        s.bot.quitKontakt();
        EXPECT_FALSE(s.kontakt->running());
        // With the alert holding the batch, quitting has to force Kontakt to end, and Ignore is
        // never clicked.
        EXPECT_TRUE(s.kontakt->forced());
        EXPECT_FALSE(s.kontakt->clicks().contains(QStringLiteral("Ignore this time")));
    }
}

TEST(Resave, AnEndDialogHoldingTheBatchOverItsProgressIsLeftToTheQuit)
{
    // The end dialog appears over the progress window, and the batch keeps running until it is
    // answered.
    KontaktScene s([](SimKontakt::Options& o) { o.doneHoldsBatch = true; });
    const ResaveJob job = s.prepareLibrary(2);
    s.launch();
    s.bot.resave(job.workRoot, job.files);
    for (const QString& copy : job.files)
        EXPECT_TRUE(resaved(copy));
    // "OK" is never clicked while "Progress" shows: the copies decide.
    EXPECT_FALSE(s.kontakt->clicks().contains(QStringLiteral("OK")));
    EXPECT_FALSE(stepLog().contains(QStringLiteral("dialogue Kontakt : clic sur OK")));
    // Resave returns with the batch still running and the dialog open, once the copies alone show
    // the work is done.
    EXPECT_TRUE(s.kontakt->batchRunning());
    EXPECT_TRUE(s.bot.kontaktDialogOpen());
    // Quitting closes the dialog with Escape, which ends the batch, then Kontakt quits.
    s.bot.quitKontakt();
    EXPECT_FALSE(s.kontakt->running());
    // Escape ends the batch normally, so Kontakt quits without being forced and the batch is not
    // aborted.
    EXPECT_FALSE(s.kontakt->forced());
    EXPECT_FALSE(s.kontakt->batchAborted());
}

TEST(Resave, OkIsNeverClickedWhileProgressShows)
{
    // The progress window is small and its button reads "OK": it stops the batch.
    KontaktScene s([](SimKontakt::Options& o) {
        // The progress window's own button reads "OK" at 180 wide, with 4 s per copy, so a click
        // on it would abort the batch.
        o.progressButton = QStringLiteral("OK");
        o.progressWidth = 180;
        o.perFileMs = 4000;
    });
    const ResaveJob job = s.prepareLibrary(3);
    s.launch();
    s.bot.resave(job.workRoot, job.files);
    EXPECT_FALSE(s.kontakt->batchAborted());
    // All three copies are done, and the batch was not stopped by a click on the progress OK.
    EXPECT_EQ(s.kontakt->resaved().size(), 3);
    // The "OK" of the dialog that ends the batch is clicked, once.
    EXPECT_EQ(s.kontakt->clicks().count(QStringLiteral("OK")), 1);
}

// The deadline moves each time the resaved count changes, so a batch slower than the first
// deadline can still finish.
TEST(Resave, EachChangeOfTheCountMovesTheDeadline)
{
    // The first deadline is 120 s; each copy takes 150 s.
    KontaktScene s([](SimKontakt::Options& o) { o.perFileMs = 150000; });
    const ResaveJob job = s.prepareLibrary(2);
    s.launch();
    const qint64 start = s.now();
    s.bot.resave(job.workRoot, job.files, 1);
    EXPECT_EQ(s.kontakt->resaved().size(), 2);
    // Two copies at 150 s each take over 300 s, longer than the 120 s first deadline, yet both
    // finish.
    EXPECT_GT(s.now() - start, 300000);
}

// Once the count stops changing, resave fails after 180 s without a change.
TEST(Resave, ACountThatStopsChangingRunsOutOfTime)
{
    KontaktScene s;
    const ResaveJob job = s.prepareLibrary(2);
    s.launch();
    // With the last copy gone the count stays at 1 / 2, so only the deadline can end the run.
    QFile::remove(job.files.last());
    qint64 lastChange = -1;
    // Records when "1 / 2" is first logged, which is the count's last change.
    s.bot.log = [&](const QString& line) {
        if (line == QStringLiteral("Ré-enregistrés : 1 / 2") && lastChange < 0)
            lastChange = s.now();
    };
    EXPECT_THROW(s.bot.resave(job.workRoot, job.files), ResaveError);
    ASSERT_GT(lastChange, 0);
    // 180 s after the last change, within one cycle.
    EXPECT_GE(s.now() - lastChange, 180000);
    EXPECT_LT(s.now() - lastChange, 181600);
}

// An empty file list still waits for settling, then reports 0 / 0 in both logs.
TEST(Resave, AnEmptyListSucceedsOnceSettled)
{
    // No end dialog, so settling alone ends the run.
    KontaktScene s([](SimKontakt::Options& o) { o.doneDialog = false; });
    const ResaveJob job = s.prepareLibrary(1);
    s.launch();
    s.bot.resave(job.workRoot, {});
    EXPECT_TRUE(s.logs.contains(QStringLiteral("Ré-enregistrés : 0 / 0")));
    EXPECT_TRUE(stepLog().contains(QStringLiteral("ré-enregistrés : 0 / 0")));
}

TEST(Resave, AScreenThatCannotBeReadStopsTheCall)
{
    KontaktScene s;
    const ResaveJob job = s.prepareLibrary(1);
    s.launch();
    // With screen capture refused, resave throws ScreenReadError before Kontakt validates
    // anything.
    s.desk.setScreenCaptureAllowed(false);
    EXPECT_THROW(s.bot.resave(job.workRoot, job.files), ScreenReadError);
    EXPECT_TRUE(s.kontakt->validated().isEmpty());
}

// A cancelled task ends resave at its next pause, but cancelPanel still sends both Escapes in
// full.
TEST(Resave, ACancelledRunStopsAtItsNextPauseButTheChooserIsStillDismissedTwice)
{
    KontaktScene s;
    const ResaveJob job = s.prepareLibrary(1);
    s.launch();
    // The user stops the run as the path goes into the go-to field.
    qint64 cancelledAt = -1;
    // Cancels the task at the moment the path goes into the go-to field.
    s.kontakt->options().goToCompletion = [&](const QString& v) {
        s.bot.task.cancel();
        cancelledAt = s.now();
        return v;
    };
    EXPECT_THROW(s.bot.resave(job.workRoot, job.files), TaskCancelled);
    EXPECT_EQ(s.now(), cancelledAt); // the pause after the setting ends at once
    // The run stops with the go-to field still open, which cancelPanel must then close.
    EXPECT_TRUE(s.kontakt->goToField());

    // Dismissing the chooser does not look at the cancellation.
    s.desk.clearEvents();
    const qint64 before = s.now();
    s.bot.cancelPanel();
    EXPECT_EQ(keyDowns(s.desk), QList<quint16>({keys::Escape, keys::Escape}));
    // At least 2 × 790 = 1580 ms elapse, so the pauses are all taken despite the cancellation.
    EXPECT_GE(s.now() - before, 2 * (40 + 150 + 600));
    // One second lets the chooser close before it is checked.
    s.desk.clock().advance(std::chrono::seconds(1));
    EXPECT_FALSE(s.kontakt->chooser());
    EXPECT_TRUE(s.kontakt->resaved().isEmpty());
}
