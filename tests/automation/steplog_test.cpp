/*
 * Checks the step log that trace() writes and the developer journal that LogicBuilder::journal()
 * writes, each inside a temporary home. A trace record is one "[hh:mm:ss] text" line appended to
 * etapes.txt in the diagnostic folder, and the first record creates that folder with owner-only
 * permissions. KontaktResaver::debugDir() only gives the folder's path. The journal writes "dd/MM
 * hh:mm:ss  text" lines, and only when the developer folder already exists. Where the recorded
 * time matters, a ClockAt fixes the virtual clock, and a test may advance it between records.
 */
#include "automation/kontaktresaver.h"
#include "automation/logicbuilder.h"
#include "automation/steplog.h"

#include "support/guards.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <thread>

using namespace tt;

namespace {

// A virtual clock at a given time; the previous clock comes back afterwards.
struct ClockAt : test::VirtualTime {
    // The base class is always built before the members, so the reference is taken once the
    // virtual time at t is in place; tests advance the clock through it.
    explicit ClockAt(const QDateTime& t) : test::VirtualTime(t), clock(VirtualTime::clock()) {}
    VirtualClock& clock;
};

} // namespace

TEST(StepLog, FirstRecordCreatesTheOwnerOnlyFolderAndTheFile)
{
    test::TempHome home;
    ClockAt at(QDateTime(QDate(2026, 3, 5), QTime(14, 3, 7)));
    const QString dir = home.home(QStringLiteral("Library/Logs/TesmoraPatch-diagnostic"));
    // The folder must be absent beforehand, so that the trace call is what creates it.
    ASSERT_FALSE(QFileInfo::exists(dir));

    trace(QStringLiteral("abc"));

    // The clock's 14:03:07 is written with two digits per field, followed by one space, the text
    // and a line feed.
    EXPECT_EQ(test::readFile(dir + QStringLiteral("/etapes.txt")), QByteArray("[14:03:07] abc\n"));
    const QFile::Permissions p = QFileInfo(dir).permissions();
    // The owner needs all three bits, execute included, to list and enter the folder.
    EXPECT_TRUE(p & QFileDevice::ReadOwner && p & QFileDevice::WriteOwner && p & QFileDevice::ExeOwner);
    // Group write and group execute are not checked here, only group read and the other users'
    // three bits.
    EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::WriteOther));
}

TEST(StepLog, RecordsAppendInCallOrderEmptyAndMultiLineTextsIncluded)
{
    test::TempHome home;
    ClockAt at(QDateTime(QDate(2026, 3, 5), QTime(8, 0, 0)));
    // An empty text still makes a record: the prefix with its space, then the line feed.
    trace(QString());
    // 61 seconds after 08:00:00, so the next record reads 08:01:01.
    at.clock.advance(std::chrono::seconds(61));
    // The line feed inside the text is written as it is, so the second line gets no time prefix;
    // the accented letters come out as UTF-8 bytes.
    trace(QString::fromUtf8("lecture : 1 fenêtre(s)\n  détail"));
    EXPECT_EQ(test::readFile(KontaktResaver::debugDir() + QStringLiteral("/etapes.txt")),
              QByteArray("[08:00:00] \n[08:01:01] lecture : 1 fen\xc3\xaatre(s)\n  d\xc3\xa9tail\n"));
}

TEST(StepLog, DebugDirNamesTheFolderWithoutCreatingIt)
{
    test::TempHome home;
    EXPECT_EQ(KontaktResaver::debugDir(), home.home(QStringLiteral("Library/Logs/TesmoraPatch-diagnostic")));
    EXPECT_FALSE(QFileInfo::exists(KontaktResaver::debugDir()));
}

TEST(StepLog, AnExistingLogThatCannotBeAppendedIsNeverReplaced)
{
    test::TempHome home;
    // The folder is created first so that the next write can put a directory where etapes.txt
    // would go.
    ASSERT_TRUE(steplog::ensureDiagnosticDir());
    // Something that exists under the log's name but cannot be opened for appending.
    const QString path = KontaktResaver::debugDir() + QStringLiteral("/etapes.txt");
    home.write(path + QStringLiteral("/garde.txt"), "ancien");
    // trace cannot open a directory for appending; it must neither remove the directory nor write
    // over its content.
    trace(QStringLiteral("nouveau"));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(test::readFile(path + QStringLiteral("/garde.txt")), QByteArray("ancien"));
}

TEST(StepLog, ConcurrentCallersKeepEveryRecordWhole)
{
    test::TempHome home;
    ClockAt at(QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0)));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                trace(QStringLiteral("fil %1 ligne %2 %3").arg(t).arg(i).arg(QString(200, QLatin1Char('x'))));
        });
    for (auto& th : threads)
        th.join();
    const QList<QByteArray> lines = test::readFile(KontaktResaver::debugDir() + QStringLiteral("/etapes.txt")).split('\n');
    // 4 threads times 50 records gives 200 lines; the clock never moves, so every prefix is
    // 09:00:00.
    ASSERT_EQ(lines.size(), 201); // 200 records and the empty rest after the last line feed
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(lines[i].startsWith("[09:00:00] fil ") && lines[i].endsWith(QByteArray(200, 'x'))) << i;
}

TEST(DeveloperJournal, WrittenOnlyWhereTheDeveloperFolderExists)
{
    test::TempHome home;
    ClockAt at(QDateTime(QDate(2026, 3, 5), QTime(9, 4, 2)));
    const QString dev = home.home(QStringLiteral("DEV APP HB/TesmoraTemplate/_diagnostic"));

    // With no developer folder, the journal call creates nothing, not even the top folder.
    LogicBuilder::journal(QStringLiteral("x"));
    EXPECT_FALSE(QFileInfo::exists(home.home(QStringLiteral("DEV APP HB"))));

    ASSERT_TRUE(QDir().mkpath(dev));
    LogicBuilder::journal(QStringLiteral("x"));
    LogicBuilder::journal(QString::fromUtf8("✓ piste « Cordes »"));
    // Both lines carry the same virtual time, with the date as day/month and two spaces before the
    // text.
    EXPECT_EQ(test::readFile(dev + QStringLiteral("/journal-creation.txt")),
              QByteArray("05/03 09:04:02  x\n05/03 09:04:02  ") + QString::fromUtf8("✓ piste « Cordes »").toUtf8() + '\n');
}
