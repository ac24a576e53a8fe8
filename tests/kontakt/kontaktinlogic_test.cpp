// One Kontakt instrument into a Logic track and out as a patch, end to end on the
// simulated Logic: the script written, run from Kontakt's menus by the real Lua
// interpreter, the load confirmed by its answer, the channel strip saved and found.

#include "kontakt/logiccapturer.h"

#include "automation/run.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tt;

namespace {

// Returns an empty string when the file cannot be opened, so a missing patch or step log makes the
// contains() checks below fail instead of throwing.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(KontaktInLogic, AnInstrumentIsLoadedConfirmedAndSavedAsAPatchThenTheNextOneFollows)
{
    // Kontakt with its FILE button, then one that shows only its logo.
    for (const char* version : {"8.2", "8.14.1"}) {
        // Labels any failure with the simulated Kontakt version; each pass builds its own home,
        // desktop and French Logic, so the two versions share no files or events.
        SCOPED_TRACE(version);
        test::TempHome home;
        sim::SimDesktop desk;
        sim::SimLogic::Options options;
        options.language = sim::SimLogic::Language::French;
        options.libraryItem = sim::SimLogic::LibraryItem::Library;
        sim::SimLogic logic(desk, options);
        sim::KontaktViewOptions kontaktOptions;
        kontaktOptions.version = QString::fromLatin1(version);
        const std::shared_ptr<sim::SimKontaktView> kontakt = logic.showKontakt(kontaktOptions);
        // Both instruments lie under the temporary home's Libraries/Strings folder; the returned
        // paths are what the written script is told to load.
        const QString violin = home.write(home.home(QStringLiteral("Libraries/Strings/Violin Ensemble.nki")), "nki");
        const QString cellos = home.write(home.home(QStringLiteral("Libraries/Strings/Cellos.nki")), "nki");

        LogicCapturer capturer;
        QString saved;
        std::exception_ptr failure;
        // The steps run in order on the run started below: prepare before any script, writeScript
        // before the first run, writeNext before the second. Any exception is kept in failure so
        // it reaches the test after wait() instead of ending the run.
        const auto work = [&](const CancelToken& token) {
            try {
                capturer.bot.task = token;
                capturer.prepare();
                LogicCapturer::writeScript(violin);
                capturer.runScriptOnce();
                capturer.waitLoaded(QStringLiteral("Violin Ensemble"));

                // Taken before pressing save, so findSaved only accepts a patch written after this
                // moment.
                const QDateTime since = tt::clock().now();
                capturer.pressSaveInLibrary();
                capturer.fillSaveSheet(QStringLiteral("Violin Ensemble"));
                saved = capturer.findSaved(QStringLiteral("Violin Ensemble"), since);

                // The next instrument on the same track.
                LogicCapturer::writeNext(cellos);
                capturer.runScriptOnce();
                // The second wait names both the new instrument and the one loaded before it on
                // the same track.
                capturer.waitLoaded(QStringLiteral("Cellos"), QStringLiteral("Violin Ensemble"));
            } catch (...) {
                failure = std::current_exception();
            }
        };
        // A fresh CancelToken and an empty completion; wait() blocks until work has returned.
        const std::shared_ptr<RunHandle> run = startRun(CancelToken(), work, [](std::exception_ptr) {});
        run->wait();
        // Rethrown here so that a std::exception from the run becomes a test failure carrying its
        // message.
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                FAIL() << e.what();
            }
        }

        EXPECT_EQ(saved, sim::SimLogic::patchFolder() + QStringLiteral("/Violin Ensemble.patch"));
        EXPECT_TRUE(readText(saved + QStringLiteral("/#Root.cst")).contains(QStringLiteral("Kontakt 8: Violin Ensemble")));
        // The same script path ran twice: first through "Run Lua Script…", then through "Run
        // recent Lua script", as the log lines below confirm.
        EXPECT_EQ(kontakt->scriptsRun(), (QStringList{LogicCapturer::luaScript(), LogicCapturer::luaScript()}));
        EXPECT_EQ(kontakt->instrument(), QStringLiteral("Cellos"));
        const QString log = readText(KontaktResaver::debugDir() + QStringLiteral("/etapes.txt"));
        EXPECT_TRUE(log.contains(QStringLiteral("script lancé par « Run Lua Script… » : ") + LogicCapturer::luaScript()));
        EXPECT_TRUE(log.contains(QStringLiteral("  Lua : chargé « Violin Ensemble » en ")));
        EXPECT_TRUE(log.contains(QStringLiteral("script relancé depuis « Run recent Lua script »")));
        EXPECT_TRUE(log.contains(QStringLiteral("  Lua : chargé « Cellos » en ")));
        // Neither version may have needed to read the screen to find its way.
        EXPECT_FALSE(log.contains(QStringLiteral("lecture de l'écran")));
    }
}
