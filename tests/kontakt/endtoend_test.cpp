/*
 * Runs a whole batch resave against a simulated Kontakt scene. Two libraries sharing the folder
 * name "Strings" are prepared into jobs, then Kontakt is launched, each job resaved and Kontakt
 * quit, all on startRun's worker thread. The result comes back through a completion callback
 * delivered by the event loop. The test checks the copies, the untouched originals and hidden
 * instrument, the distinct work roots, the recorded steps and the logged summary.
 */
#include "kontaktscene.h"

#include "automation/run.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tt;
using sim::SimKontakt;
using test::bytesOf;
using test::KontaktScene;
using test::modifiedSecs;

TEST(BatchResaveRun, PrepareLaunchResaveEachJobQuitOffTheMainThread)
{
    KontaktScene s([](SimKontakt::Options& o) { o.contentMissingBefore = {1}; });
    // Two libraries with the same folder name, with samples and sub-folders.
    QList<ResaveItem> items;
    QMap<QString, std::pair<QByteArray, qint64>> originals;
    for (const QString& disk : {QStringLiteral("A"), QStringLiteral("B")}) {
        const QString root = joinPath(s.home.base(), disk + QStringLiteral("/Libraries/Strings"));
        s.home.write(joinPath(root, QStringLiteral("Samples/violin.ncw")), "samples");
        for (const QString& rel : {QStringLiteral("Instruments/Violins.nki"), QStringLiteral("Instruments/Legato/Violas.NKI")}) {
            const QString nki = s.home.write(joinPath(root, rel), (disk + u':' + rel).toUtf8());
            items << ResaveItem{root, nki};
        }
    }
    // An old instrument kept in a hidden folder of the samples: Kontakt, which
    // follows links, must not reach it.
    const QString hidden = s.home.write(QStringLiteral("A/Libraries/Strings/Samples/.backup/old.nki"), "old");
    QStringList watched{hidden};
    for (const ResaveItem& item : items)
        watched << item.nki;
    for (const QString& nki : watched)
        originals.insert(nki, {bytesOf(nki), modifiedSecs(nki)});

    QMap<QString, ResaveJob> jobs;
    QStringList shown;
    // Log lines are queued to the main thread, so `shown` is appended only there, while
    // processEvents runs below.
    s.bot.log = queuedToMainThread([&](const QString& line) { shown << line; });
    std::exception_ptr failure;
    bool finished = false;
    auto run = startRun(s.bot.task, [&](const CancelToken&) {
        try {
            jobs = BatchResaver::prepare(items);
            s.bot.launchKontakt(*BatchResaver::findKontakt());
            for (const ResaveJob& job : jobs)
                s.bot.resave(job.workRoot, job.files);
        } catch (...) {
            s.bot.quitKontakt();
            throw;
        }
        s.bot.quitKontakt();
    }, [&](std::exception_ptr error) {
        failure = error;
        finished = true;
    });
    // wait() returns when the worker ends, but the completion callback and the queued log lines
    // arrive through the event loop. Events are therefore processed until `finished` is set.
    run->wait();
    while (!finished)
        QCoreApplication::processEvents();
    ASSERT_FALSE(failure);

    ASSERT_EQ(jobs.size(), 2);
    QStringList workRoots;
    for (const ResaveJob& job : jobs) {
        workRoots << QFileInfo(job.workRoot).fileName();
        for (const QString& copy : job.files) {
            EXPECT_TRUE(bytesOf(copy).startsWith(SimKontakt::ResavedMark)) << copy.toStdString();
            EXPECT_GT(modifiedSecs(copy), 0);
        }
    }
    workRoots.sort();
    // The second library with the same folder name gets the work root "Strings 2".
    EXPECT_EQ(workRoots, QStringList({QStringLiteral("Strings"), QStringLiteral("Strings 2")}));
    EXPECT_EQ(s.kontakt->resaved().size(), 4);
    for (auto it = originals.begin(); it != originals.end(); ++it) {
        EXPECT_EQ(bytesOf(it.key()), it->first) << it.key().toStdString();
        EXPECT_EQ(modifiedSecs(it.key()), it->second) << it.key().toStdString();
    }
    // Kontakt is launched and quit once, and each of the two jobs runs openFile, batchResave,
    // chooseFolder and resaving in that order.
    EXPECT_EQ(s.steps, QList<ResaveStep>({ResaveStep::launch, ResaveStep::openFile, ResaveStep::batchResave, ResaveStep::chooseFolder,
                                          ResaveStep::resaving, ResaveStep::openFile, ResaveStep::batchResave, ResaveStep::chooseFolder,
                                          ResaveStep::resaving, ResaveStep::quit}));
    EXPECT_EQ(s.kontakt->clicks().count(QStringLiteral("Ignore this time")), 2);
    EXPECT_FALSE(s.kontakt->running());
    EXPECT_FALSE(s.kontakt->forced());
    EXPECT_TRUE(shown.contains(QStringLiteral("Ré-enregistrés : 2 / 2")));
}
