/*
 * Tests BatchResaver::prepare, which copies each requested instrument into a run folder under
 * workBase(), dates the copy at the epoch and links the rest of its library into that folder with
 * absolute symlinks. It also tests containsNki, which decides whether a folder may hold
 * instruments, and mirrorSiblings, which makes those links. Library builds a small library in a
 * temporary home, and its runFolder helper predicts the run folder's name from the simulated clock
 * in seconds. Results are compared through tree(), which lists folders with a trailing slash and
 * links as "name -> target".
 */
#include "kontakt/batchresaver.h"

#include "kontakttest.h"

#include "platform/clock.h"
#include "platform/roots.h"
#include "simdesktop/simdesktop.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;

namespace {

using test::bytesOf;
using test::modifiedSecs;
using test::tree;

// A library holding two instruments in Instr, one more deep under Sub, samples, notes, a resources
// file and a hidden folder, together with the desktop that supplies the clock.
struct Library {
    Library()
    {
        // The library lies two levels below a disk folder, so that the folders
        // linked above it stay inside the test's own.
        root = home.write(QStringLiteral("Disk/Libraries/Lib/Instr/a.nki"), "instrument a").section(u'/', 0, -3);
        home.write(QStringLiteral("Disk/Libraries/Lib/Instr/b.NKI"), "instrument b");
        home.write(QStringLiteral("Disk/Libraries/Lib/Instr/notes.txt"), "notes");
        home.write(QStringLiteral("Disk/Libraries/Lib/Samples/s.wav"), "samples");
        home.write(QStringLiteral("Disk/Libraries/Lib/Sub/deep/c.nki"), "instrument c");
        home.write(QStringLiteral("Disk/Libraries/Lib/.hid/x.txt"), "hidden");
        home.write(QStringLiteral("Disk/Libraries/Lib/Library.nicnt"), "resources");
    }
    QString path(const QString& relative) const { return joinPath(root, relative); }
    // This name matches the folder prepare used only as long as the simulated clock has not moved
    // on to another second.
    QString runFolder() const { return joinPath(BatchResaver::workBase(), QString::number(desk.clock().now().toSecsSinceEpoch())); }

    test::TempHome home;
    // Declared mutable so that the const runFolder can call desk.clock().
    mutable sim::SimDesktop desk;
    QString root;
};

} // namespace

// The work root is named after the root's last component, "Lib". Instr is a real folder because it
// holds instruments; inside it only notes.txt is linked. b.NKI is skipped because the extension
// check ignores case, Sub is skipped because it holds c.nki, and .hid is skipped because it is
// hidden.
TEST(Prepare, CopiesTheInstrumentDatedAtTheEpochAndLinksWhatItMayNeed)
{
    Library lib;
    const QString nki = lib.path(QStringLiteral("Instr/a.nki"));
    // Each item is a pair of library root and instrument; the map is keyed by root.
    const QMap<QString, ResaveJob> jobs = BatchResaver::prepare({{lib.root, nki}});

    const QString workRoot = joinPath(lib.runFolder(), QStringLiteral("Lib"));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.value(lib.root), (ResaveJob{workRoot, {joinPath(workRoot, QStringLiteral("Instr/a.nki"))}}));
    const QString copy = jobs.value(lib.root).files.first();
    EXPECT_EQ(bytesOf(copy), QByteArray("instrument a"));
    EXPECT_EQ(modifiedSecs(copy), 0);

    // Samples and resources by absolute links; neither the other instruments, nor a
    // folder holding one, nor hidden entries.
    EXPECT_EQ(tree(workRoot), QStringList({
                                  QStringLiteral("Instr/"),
                                  QStringLiteral("Instr/a.nki"),
                                  QStringLiteral("Instr/notes.txt -> ") + lib.path(QStringLiteral("Instr/notes.txt")),
                                  QStringLiteral("Library.nicnt -> ") + lib.path(QStringLiteral("Library.nicnt")),
                                  QStringLiteral("Samples -> ") + lib.path(QStringLiteral("Samples")),
                              }));
    // Link targets are absolute paths and never relative to the work root.
    EXPECT_TRUE(QFileInfo(joinPath(workRoot, QStringLiteral("Samples"))).symLinkTarget().startsWith(u'/'));
    // The originals are as they were.
    EXPECT_EQ(bytesOf(nki), QByteArray("instrument a"));
    // Only the copy is dated at the epoch; the original keeps its bytes and its real time.
    EXPECT_GT(modifiedSecs(nki), 0);
}

// Files follow the order of the items. x.nki lies outside lib.root, so it lands at the top of the
// work root under its own file name.
TEST(Prepare, JobsKeepTheItemsOrderAndAnInstrumentOutsideItsRootLandsAtTheWorkRoot)
{
    Library lib;
    const QString outside = lib.home.write(QStringLiteral("Disk/Elsewhere/x.nki"), "x");
    const QString c = lib.path(QStringLiteral("Sub/deep/c.nki"));
    const QString a = lib.path(QStringLiteral("Instr/a.nki"));
    const auto jobs = BatchResaver::prepare({{lib.root, c}, {lib.root, outside}, {lib.root, a}});
    const QString workRoot = joinPath(lib.runFolder(), QStringLiteral("Lib"));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.value(lib.root).files, QStringList({joinPath(workRoot, QStringLiteral("Sub/deep/c.nki")), joinPath(workRoot, QStringLiteral("x.nki")),
                                                       joinPath(workRoot, QStringLiteral("Instr/a.nki"))}));
    EXPECT_EQ(bytesOf(joinPath(workRoot, QStringLiteral("x.nki"))), QByteArray("x"));
}

TEST(Prepare, AnExistingCopyIsDatedAgainNotReplaced)
{
    Library lib;
    const QString nki = lib.path(QStringLiteral("Instr/a.nki"));
    const QString copy = BatchResaver::prepare({{lib.root, nki}}).value(lib.root).files.first();
    {
        // Kontakt re-saved it meanwhile.
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("re-saved");
        // The copy is given the current time so that the reset to 0 can be seen afterwards.
        f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    }
    // Within the same second: the same run folder.
    const auto again = BatchResaver::prepare({{lib.root, nki}});
    // The copy is reused and its content is kept ("re-saved"); only its time goes back to 0.
    EXPECT_EQ(again.value(lib.root).files, QStringList{copy});
    EXPECT_EQ(bytesOf(copy), QByteArray("re-saved"));
    EXPECT_EQ(modifiedSecs(copy), 0);
}

// The original is made read-only, yet its copy must still be writable by its owner.
TEST(Prepare, ACopyIsWritableWhenTheOriginalIsReadOnly)
{
    Library lib;
    const QString nki = lib.path(QStringLiteral("Instr/a.nki"));
    ASSERT_TRUE(QFile::setPermissions(nki, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QString copy = BatchResaver::prepare({{lib.root, nki}}).value(lib.root).files.first();
    EXPECT_TRUE(QFile::permissions(copy) & QFileDevice::WriteOwner);
    EXPECT_EQ(modifiedSecs(copy), 0);
    QFile::setPermissions(nki, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A work root whose "Instr" is a link leading out of the run folder makes prepare throw NotFound
// before anything is copied, before any missing folder is created and before any link is made. The
// sibling case uses a run folder whose name is this stamp plus "1", which shows that containment
// is judged by whole path components, not by string prefix.
TEST(Prepare, AFolderLeadingOutOfTheRunFolderStopsWithNothingCopiedOrMadeOutside)
{
    struct Case {
        const char* name;
        // Where the work root's "Instr" leads, relative to the run folder's parent
        // (the work base) or to the home folder.
        std::function<QString(const Library&)> target;
    };
    const QList<Case> cases = {
        {"a folder outside the work base", [](const Library& l) { return l.home.home(QStringLiteral("Outside/Instr")); }},
        {"a missing folder outside", [](const Library& l) { return l.home.home(QStringLiteral("Outside/Missing/Instr")); }},
        // A sibling run folder whose name begins with this one's stamp.
        {"a sibling stamp sharing the prefix", [](const Library& l) { return l.runFolder() + QStringLiteral("1/Lib/Instr"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Library lib;
        const QString target = c.target(lib);
        // The target's parent always exists; the target itself is created except in the "missing"
        // case.
        QDir().mkpath(QFileInfo(target).path());
        if (!QString::fromUtf8(c.name).contains(QStringLiteral("missing")))
            QDir().mkpath(target);
        const QString workRoot = joinPath(lib.runFolder(), QStringLiteral("Lib"));
        QDir().mkpath(workRoot);
        // The link is planted where prepare will put the instrument's folder.
        ASSERT_TRUE(QFile::link(target, joinPath(workRoot, QStringLiteral("Instr"))));

        const QString nki = lib.path(QStringLiteral("Instr/a.nki"));
        try {
            BatchResaver::prepare({{lib.root, nki}});
            ADD_FAILURE() << "no error";
        } catch (const ResaveError& e) {
            EXPECT_EQ(e.kind(), ResaveError::Kind::NotFound);
            EXPECT_EQ(e.text(), QStringLiteral("dossier de travail sûr pour a.nki"));
            // The description puts the text in curly quotes and adds "not found".
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Step \u201cdossier de travail sûr pour a.nki\u201d: not found")));
        }
        EXPECT_FALSE(QFileInfo::exists(joinPath(target, QStringLiteral("a.nki"))));
        EXPECT_EQ(QFileInfo::exists(target), !QString::fromUtf8(c.name).contains(QStringLiteral("missing")));
        // No link was made either.
        EXPECT_FALSE(QFileInfo(joinPath(workRoot, QStringLiteral("Samples"))).isSymLink());
    }
}

// A work root takes the root's own last component when that name is free, and a numbered name
// otherwise. Names that belong to other roots are reserved: B cannot take "Lib 2" (it is rootC's),
// so it gets "Lib 3". D's "lib" clashes with "Lib" regardless of case, and "Lib 2" and "Lib 3" are
// already used, so it gets "lib 4" and keeps its own case.
TEST(Prepare, RootsWithOneLastComponentGetWorkRootsOfTheirOwn)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const QString a = home.write(QStringLiteral("Disk/A/Lib/Instr/a.nki"), "from A");
    const QString b = home.write(QStringLiteral("Disk/B/Lib/Instr/a.nki"), "from B");
    const QString c = home.write(QStringLiteral("Disk/C/Lib 2/Instr/a.nki"), "from C");
    const QString d = home.write(QStringLiteral("Disk/D/lib/Instr/a.nki"), "from D");
    home.write(QStringLiteral("Disk/A/Lib/Samples A/s.wav"), "");
    home.write(QStringLiteral("Disk/B/Lib/Samples B/s.wav"), "");
    const QString rootA = joinPath(home.base(), QStringLiteral("Disk/A/Lib"));
    const QString rootB = joinPath(home.base(), QStringLiteral("Disk/B/Lib"));
    const QString rootC = joinPath(home.base(), QStringLiteral("Disk/C/Lib 2"));
    const QString rootD = joinPath(home.base(), QStringLiteral("Disk/D/lib"));
    // rootB is listed twice; its job keeps both entries, hence two files.
    const auto jobs = BatchResaver::prepare({{rootA, a}, {rootB, b}, {rootC, c}, {rootD, d}, {rootB, b}});

    const QString run = joinPath(BatchResaver::workBase(), QString::number(desk.clock().now().toSecsSinceEpoch()));
    ASSERT_EQ(jobs.size(), 4);
    // "Lib 2" belongs to the root of that name; a name differing only by case is
    // the same folder on the user's disks.
    EXPECT_EQ(jobs.value(rootA).workRoot, joinPath(run, QStringLiteral("Lib")));
    EXPECT_EQ(jobs.value(rootB).workRoot, joinPath(run, QStringLiteral("Lib 3")));
    EXPECT_EQ(jobs.value(rootC).workRoot, joinPath(run, QStringLiteral("Lib 2")));
    EXPECT_EQ(jobs.value(rootD).workRoot, joinPath(run, QStringLiteral("lib 4")));
    EXPECT_EQ(jobs.value(rootB).files.size(), 2);
    for (const auto& [root, content] : {std::pair{rootA, "from A"}, std::pair{rootB, "from B"}, std::pair{rootC, "from C"}, std::pair{rootD, "from D"}})
        EXPECT_EQ(bytesOf(jobs.value(root).files.first()), QByteArray(content)) << root.toStdString();
    // Each work root mirrors only its own library: "Samples A" appears under Lib, and "Samples B"
    // only under "Lib 3".
    EXPECT_TRUE(QFileInfo(joinPath(run, QStringLiteral("Lib/Samples A"))).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(joinPath(run, QStringLiteral("Lib/Samples B"))));
    EXPECT_TRUE(QFileInfo(joinPath(run, QStringLiteral("Lib 3/Samples B"))).isSymLink());
}

// For a root on a volume, the entries beside the root on the same disk ("Shared Samples") are
// linked into the run folder itself. Other disks and the disk folder are not recreated under the
// work base.
TEST(Prepare, TheFoldersAboveTheRootAreLinkedUpToTheVolumesFolder)
{
    test::TempHome home;
    sim::SimDesktop desk;
    // Backslashes are turned into slashes so that the startsWith check compares like with like.
    const QString nki = home.write(QStringLiteral("Volumes/Disk/Lib/a.nki"), "a").replace(u'\\', u'/');
    ASSERT_TRUE(nki.startsWith(volumesPath()));
    home.write(QStringLiteral("Volumes/Disk/Shared Samples/s.wav"), "");
    home.write(QStringLiteral("Volumes/Other Disk/o.wav"), "");
    const QString root = volumesPath(QStringLiteral("Disk/Lib"));
    BatchResaver::prepare({{root, nki}});

    const QString run = joinPath(BatchResaver::workBase(), QString::number(desk.clock().now().toSecsSinceEpoch()));
    // The disk's entries beside the root land in the run folder; the volumes
    // folder itself is never mirrored.
    EXPECT_EQ(tree(run), QStringList({QStringLiteral("Lib/"), QStringLiteral("Lib/a.nki"),
                                      QStringLiteral("Shared Samples -> ") + volumesPath(QStringLiteral("Disk/Shared Samples"))}));
    EXPECT_FALSE(QFileInfo::exists(joinPath(BatchResaver::workBase(), QStringLiteral("Other Disk"))));
    EXPECT_FALSE(QFileInfo::exists(joinPath(BatchResaver::workBase(), QStringLiteral("Disk"))));
}

// An empty request returns an empty map without creating workBase(). A root of "/" throws
// ResaveError and also creates nothing. A missing instrument throws ResaveSystemError whose
// description names the file.
TEST(Prepare, NothingToDoTouchesNothingAndAUselessRootOrAMissingInstrumentFails)
{
    test::TempHome home;
    sim::SimDesktop desk;
    EXPECT_TRUE(BatchResaver::prepare({}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(BatchResaver::workBase()));

    const QString nki = home.write(QStringLiteral("a.nki"), "a");
    EXPECT_THROW(BatchResaver::prepare({{QStringLiteral("/"), nki}}), ResaveError);
    EXPECT_FALSE(QFileInfo::exists(BatchResaver::workBase()));

    try {
        BatchResaver::prepare({{home.home(QStringLiteral("Lib")), home.home(QStringLiteral("Lib/gone.nki"))}});
        ADD_FAILURE() << "no error";
    } catch (const ResaveSystemError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("gone.nki"))) << e.what();
    }
}

TEST(ContainsNki, LooksEverywhereAndCountsLinksAndHugeFoldersAsHoldingInstruments)
{
    test::TempHome home;
    struct Case {
        const char* name;
        QStringList files;
        bool expected;
    };
    const QList<Case> cases = {
        {"plain samples", {QStringLiteral("s1.wav"), QStringLiteral("sub/s2.wav")}, false},
        {"an instrument deep down", {QStringLiteral("a/b/c/x.NKI")}, true},
        {"an instrument in a hidden folder", {QStringLiteral(".cache/x.nki")}, true},
        {"an instrument inside a package", {QStringLiteral("Bank.bundle/Contents/x.nki")}, true},
        {"a multi is no instrument", {QStringLiteral("x.nkm")}, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder under cases/, named after the case.
        const QString folder = joinPath(home.base(), QStringLiteral("cases/") + QString::fromUtf8(c.name));
        for (const QString& f : c.files)
            home.write(QStringLiteral("cases/") + QString::fromUtf8(c.name) + u'/' + f, "");
        EXPECT_EQ(BatchResaver::containsNki(folder), c.expected) << c.name;
    }

    const QString linked = joinPath(home.base(), QStringLiteral("linked"));
    home.write(QStringLiteral("linked/s.wav"), "");
    QDir().mkpath(joinPath(home.base(), QStringLiteral("elsewhere")));
    // "elsewhere" is empty, yet a single link is enough for the folder to count as holding an
    // instrument.
    ASSERT_TRUE(QFile::link(joinPath(home.base(), QStringLiteral("elsewhere")), joinPath(linked, QStringLiteral("more"))));
    EXPECT_TRUE(BatchResaver::containsNki(linked));

    EXPECT_FALSE(BatchResaver::containsNki(joinPath(home.base(), QStringLiteral("missing"))));

    // The cap: that many entries without an instrument count as holding one.
    const QString big = joinPath(home.base(), QStringLiteral("big"));
    // With three entries, a cap of 3 is reached and the answer is true; a cap of 4 is not reached,
    // and the scan finds no instrument.
    for (int i = 0; i < 3; ++i)
        home.write(QStringLiteral("big/s%1.wav").arg(i), "");
    EXPECT_TRUE(BatchResaver::containsNki(big, 3));
    EXPECT_FALSE(BatchResaver::containsNki(big, 4));
    EXPECT_EQ(BatchResaver::kContainsNkiCap, 300001);
}

// Compared with the Prepare test, Samples is no longer linked because of the hidden .old/y.nki,
// and Presets is skipped because of the packaged z.nki. Linked Samples appears with its link path
// inside the library as the target. Linked Lib is skipped because its target holds o.nki, and
// Extras is skipped because of the link it contains.
TEST(MirrorSiblings, AFolderWhoseInstrumentsHideIsNotLinked)
{
    Library lib;
    lib.home.write(QStringLiteral("Disk/Libraries/Lib/Samples/.old/y.nki"), "hidden instrument");
    lib.home.write(QStringLiteral("Disk/Libraries/Lib/Presets/Bank.bundle/z.nki"), "packaged instrument");
    // A link at the root is followed: to moved samples it is linked, to another
    // library it is not.
    lib.home.write(QStringLiteral("Disk/Moved Samples/s.wav"), "");
    lib.home.write(QStringLiteral("Disk/Other Lib/o.nki"), "");
    ASSERT_TRUE(QFile::link(joinPath(lib.home.base(), QStringLiteral("Disk/Moved Samples")), lib.path(QStringLiteral("Linked Samples"))));
    ASSERT_TRUE(QFile::link(joinPath(lib.home.base(), QStringLiteral("Disk/Other Lib")), lib.path(QStringLiteral("Linked Lib"))));
    // A link met inside a folder may lead anywhere: the folder is not linked.
    lib.home.write(QStringLiteral("Disk/Libraries/Lib/Extras/readme.txt"), "");
    ASSERT_TRUE(QFile::link(joinPath(lib.home.base(), QStringLiteral("Disk/Moved Samples")), lib.path(QStringLiteral("Extras/more"))));
    // The work root is made by hand, so only mirrorSiblings runs here and a.nki itself is never
    // copied.
    const QString workRoot = lib.home.home(QStringLiteral("Library/Application Support/TesmoraPatch/Resave/1/Lib"));
    QDir().mkpath(workRoot);
    BatchResaver::mirrorSiblings(lib.root, lib.path(QStringLiteral("Instr/a.nki")), workRoot);
    EXPECT_EQ(tree(workRoot), QStringList({
                                  QStringLiteral("Instr/"),
                                  QStringLiteral("Instr/notes.txt -> ") + lib.path(QStringLiteral("Instr/notes.txt")),
                                  QStringLiteral("Library.nicnt -> ") + lib.path(QStringLiteral("Library.nicnt")),
                                  QStringLiteral("Linked Samples -> ") + lib.path(QStringLiteral("Linked Samples")),
                              }));
}
