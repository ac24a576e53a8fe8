/*
 * Tests ModelesKontakt::fabriquer, which copies a reference patch bundle to a destination and
 * rewrites the copy. In the copy the first channel gets the new name, a fresh UUID and, for a
 * known family, that family's colour and icon, and "#Root.cst" is patched to match. The Fabriquer
 * fixture builds references in a temporary home with the plugin fixtures and routes the journal
 * into g_journal for the length of each test. verifierCopie rebuilds the expected strip
 * independently and compares it byte for byte. The tests cover strip versions, a shared corpus
 * when one is present, the icon rules, what is kept in the plist, the edit hook, replacement of an
 * existing target, refused inputs and destinations, failure midway and symbolic links.
 */
#include "patches/modeleskontakt.h"
#include "patches/octets.h"

#include "support/guards.h"
#include "support/logicfixtures.h"
#include "support/pluginfixtures.h"
#include "support/temphome.h"

#include "library/classeur.h"

#include "platform/jsonfile.h"
#include "platform/plist.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fx = tt::test::logic;
namespace px = tt::test::plugins;

namespace {

// Every fixture reference carries this UUID in its channel's "UUID" key and as sixteen raw bytes
// in the strip; the tests check that no copy keeps either form.
const QString kUuid = QStringLiteral("A1B2C3D4-0000-4000-8000-00000000AB01");

// Holds the lines the code under test sends to its journal; SetUp empties it so a test only sees
// its own lines.
QStringList g_journal;
void capturer(const QString& ligne) { g_journal.append(ligne); }

class Fabriquer : public ::testing::Test {
public:
    // Returns the first channel dictionary of a bundle's "data.plist". An unreadable plist, a
    // missing "channels" key or an empty list all give an empty map, so later field checks then
    // compare against default values rather than crash.
    static QVariantMap canal0(const QString& bundle)
    {
        const auto doc = tt::Plist::readFile(QDir(bundle).filePath(QStringLiteral("data.plist")));
        return doc ? doc->root.toMap().value(QStringLiteral("channels")).toList().value(0).toMap() : QVariantMap{};
    }

protected:
    void SetUp() override
    {
        g_journal.clear();
        // Installed before each test and cleared with nullptr in TearDown, so capturer only
        // receives lines during this fixture's tests.
        ModelesKontakt::setJournal(&capturer);
    }
    void TearDown() override { ModelesKontakt::setJournal(nullptr); }

    // A reference whose strip holds the icon 4096 + 5 at 148 and the UUID twice.
    QString reference(const QString& nom = QStringLiteral("VK Kontakt"), QVariantMap canal = {},
                      tt::Plist::Format format = tt::Plist::Format::Binary)
    {
        // The plugin bytes are 64 bytes from px::insert followed by the UUID's 16 bytes, which
        // puts one of the UUID's copies in the strip.
        const QByteArray plugin = px::insert(0, 64) + Octets::uuid(QUuid::fromString(kUuid));
        // insert replaces any "UUID" the caller passed, so every reference has kUuid whatever
        // channel dictionary it is given.
        canal.insert(QStringLiteral("UUID"), kUuid);
        // Returns the bundle path; the tests read "#Root.cst" and "data.plist" directly inside it.
        return px::writeReference(home.home(QStringLiteral("Refs")), nom, plugin, canal, format);
    }
    QString cible(const QString& nom = QStringLiteral("Violins.patch")) const
    {
        // Every destination lies under "Patches/Vendor/Bank". Tests that expect nothing to be left
        // behind therefore check only that the "Patches" folder does not exist.
        return home.home(QStringLiteral("Patches/Vendor/Bank/") + nom);
    }
    static void ecrireCst(const QString& bundle, const QByteArray& cst)
    {
        // Overwrites the reference's strip in place; tests call it after reference() to put
        // specific bytes at known offsets.
        QFile f(QDir(bundle).filePath(QStringLiteral("#Root.cst")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cst);
    }

    // A fresh TempHome is built for each test, since gtest constructs the fixture anew every time.
    tt::test::TempHome home;
};

// Makes a new patch of `ref` and checks it against the reference: the new name,
// a new UUID, the colour and icon of the violin family in "data.plist"; in
// "#Root.cst" the icon at 148 (where it held the old one) and every copy of the
// UUID's bytes changed, and nothing else.
void verifierCopie(const QString& ref, const QString& vers)
{
    // Channel and strip are read before fabriquer runs, so the expected bytes come from the
    // reference as it was.
    const QVariantMap ancien = Fabriquer::canal0(ref);
    const QByteArray avant = tt::test::readFile(QDir(ref).filePath(QStringLiteral("#Root.cst")));
    const QUuid ancienUuid = QUuid::fromString(ancien.value(QStringLiteral("UUID")).toString());
    // These guards require the reference to carry its UUID both in the plist and in the strip;
    // without them the replacement check could pass with nothing to replace.
    ASSERT_FALSE(ancienUuid.isNull());
    ASSERT_TRUE(avant.contains(Octets::uuid(ancienUuid)));

    ASSERT_TRUE(ModelesKontakt::fabriquer(ref, vers, QStringLiteral("Nouveau son"), QStringLiteral("violon")));
    const QVariantMap ecrit = Fabriquer::canal0(vers);
    EXPECT_EQ(ecrit.value(QStringLiteral("Channel_name")).toString(), QStringLiteral("Nouveau son"));
    EXPECT_EQ(ecrit.value(QStringLiteral("Channel_seqColorIndex")).toLongLong(), Classeur::couleur(QStringLiteral("violon")));
    EXPECT_EQ(ecrit.value(QStringLiteral("Track_icon")).toLongLong(), Classeur::icone(QStringLiteral("violon")));
    // The new UUID is taken from the written plist, and the expected strip is then derived from
    // it.
    const QUuid nouveau = QUuid::fromString(ecrit.value(QStringLiteral("UUID")).toString());
    ASSERT_FALSE(nouveau.isNull());
    EXPECT_NE(nouveau, ancienUuid);

    // The expected strip replaces every copy of the old UUID bytes with the new ones.
    // Octets::remplacer works left to right without overlap, and both byte strings are 16 long, so
    // offsets do not move.
    QByteArray attendu = Octets::remplacer(avant, Octets::uuid(ancienUuid), Octets::uuid(nouveau));
    // The icon at 148 is expected to change only when those four bytes equal the reference's
    // "Track_icon". Otherwise they must come through untouched, as the "bytes hold another value"
    // row of IconAndColourFollowTheFamily also checks.
    if (Octets::u32(avant, 148) == quint32(ancien.value(QStringLiteral("Track_icon")).toLongLong()))
        Octets::ecrireU32(attendu, 148, quint32(Classeur::icone(QStringLiteral("violon"))));
    const QByteArray apres = tt::test::readFile(QDir(vers).filePath(QStringLiteral("#Root.cst")));
    // Comparing the whole file catches any byte changed outside the UUID copies and offset 148.
    EXPECT_EQ(apres, attendu);
    EXPECT_FALSE(apres.contains(Octets::uuid(ancienUuid)));
    EXPECT_TRUE(apres.contains(Octets::uuid(nouveau)));
}

} // namespace

TEST_F(Fabriquer, AnyStripVersionIsWritten)
{
    // Strips of the versions and lengths Logic wrote over the years, the UUID and
    // icon where the real ones keep them.
    struct Cas {
        int version;
        qint64 corps;
    };
    // Each pair gives a strip version and a body length. The UUID sits at 200 and the icon at 148
    // in every case, whatever the length.
    for (const Cas c : {Cas{11, 184}, Cas{12, 257}, Cas{15, 192}, Cas{16, 196}, Cas{18, 204}, Cas{30, 240}}) {
        SCOPED_TRACE(c.version);
        // A distinct reference and destination name per version keeps the cases from overwriting
        // each other inside one test.
        const QString ref = reference(QStringLiteral("Ref %1").arg(c.version));
        QByteArray cst = px::strip(c.corps, c.version) + px::insert(0, 64);
        Octets::ecrireU32(cst, 148, 4096 + 5);
        // replace(200, 16, …) swaps sixteen bytes for sixteen, so the strip keeps its length.
        cst.replace(200, 16, Octets::uuid(QUuid::fromString(kUuid)));
        ecrireCst(ref, cst);
        verifierCopie(ref, cible(QStringLiteral("Nouveau %1.patch").arg(c.version)));
    }
    // No journal line is written for any of these successful copies.
    EXPECT_TRUE(g_journal.isEmpty());
}

TEST_F(Fabriquer, RealReferencePatchesOfEveryStripVersion)
{
    const QString shared = tt::test::sharedDir();
    const QString dossier = shared + QStringLiteral("/corpus/patches");
    // The test is skipped rather than failed when no shared corpus is configured or the folder is
    // missing.
    if (shared.isEmpty() || !QFileInfo(dossier).isDir())
        GTEST_SKIP() << "corpus/patches is not available";
    const QStringList bundles = QDir(dossier).entryList({QStringLiteral("*.patch")}, QDir::Dirs, QDir::Name);
    // An existing corpus folder with no *.patch bundle fails here, instead of passing after
    // checking nothing.
    ASSERT_FALSE(bundles.isEmpty());
    for (const QString& b : bundles) {
        SCOPED_TRACE(b.toStdString());
        // Each corpus bundle is copied to a destination of the same name and checked exactly like
        // the synthetic ones.
        verifierCopie(QDir(dossier).filePath(b), cible(b));
    }
    EXPECT_TRUE(g_journal.isEmpty());
}

TEST_F(Fabriquer, IconAndColourFollowTheFamily)
{
    const qint64 icone = Classeur::icone(QStringLiteral("violon"));
    const qint64 couleur = Classeur::couleur(QStringLiteral("violon"));
    // The violin family must resolve to a non-negative icon and colour; the rows below use these
    // values as what a known family writes.
    ASSERT_GE(icone, 0);
    ASSERT_GE(couleur, 0);

    struct Cas {
        const char* nom;
        std::optional<qint64> iconeCanal; // "Track_icon" of the reference (none: missing)
        std::optional<quint32> octets148; // value at 148 (none: file of 151 bytes)
        QString famille;
        qint64 iconeAttendue;             // "Track_icon" afterwards (-2: missing)
        std::optional<quint32> octetsAttendus;
    };
    // Worked example from the "bytes hold another value" row: "Track_icon" is 4101 but offset 148
    // holds 4200. The plist icon becomes the violin icon while the bytes stay 4200. With no icon
    // key, only the bytes 0xFFFFFFFF are rewritten.
    const Cas cas[] = {
        {"bytes match the old icon", 4101, 4101, QStringLiteral("violon"), icone, quint32(icone)},
        {"bytes hold another value", 4101, 4200, QStringLiteral("violon"), icone, 4200},
        {"strip of 151 bytes", 4101, std::nullopt, QStringLiteral("violon"), icone, std::nullopt},
        {"unknown family", 4101, 4101, QStringLiteral("inconnue"), 4101, 4101},
        {"empty family", 4101, 4101, QString(), 4101, 4101},
        {"no icon key, bytes all FF", std::nullopt, 0xFFFFFFFF, QStringLiteral("violon"), icone, quint32(icone)},
        {"no icon key, other bytes", std::nullopt, 4101, QStringLiteral("violon"), icone, 4101},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Colour index 7 is distinct from the violin colour, so the colour check can tell a kept
        // colour from a replaced one.
        const QString ref = reference(QStringLiteral("Ref"), {{QStringLiteral("Channel_seqColorIndex"), qint64(7)}});
        QByteArray cst = tt::test::readFile(QDir(ref).filePath(QStringLiteral("#Root.cst")));
        if (c.octets148) {
            Octets::ecrireU32(cst, 148, *c.octets148);
        } else {
            // A whole strip chunk of 151 bytes.
            cst = px::strip(115).left(151);
        }
        ecrireCst(ref, cst);
        // The plist is rewritten with only this one channel, with "Track_icon" added or removed
        // according to the row.
        QVariantMap canal = canal0(ref);
        if (c.iconeCanal)
            canal.insert(QStringLiteral("Track_icon"), *c.iconeCanal);
        else
            canal.remove(QStringLiteral("Track_icon"));
        tt::Plist::writeFile(QDir(ref).filePath(QStringLiteral("data.plist")),
                             QVariantMap{{QStringLiteral("channels"), QVariantList{canal}}}, tt::Plist::Format::Binary);

        const QString vers = cible();
        ASSERT_TRUE(ModelesKontakt::fabriquer(ref, vers, QStringLiteral("Violins"), c.famille));
        const QVariantMap ecrit = canal0(vers);
        EXPECT_EQ(ecrit.value(QStringLiteral("Track_icon")).toLongLong(), c.iconeAttendue);
        // Rows that keep icon 4101 (unknown or empty family) must also keep colour 7; every other
        // row gets the violin colour.
        EXPECT_EQ(ecrit.value(QStringLiteral("Channel_seqColorIndex")).toLongLong(),
                  c.iconeAttendue == 4101 ? 7 : couleur);
        EXPECT_EQ(ecrit.value(QStringLiteral("Channel_name")).toString(), QStringLiteral("Violins"));
        // A new UUID is expected in every row, including those where the family is unknown.
        EXPECT_NE(ecrit.value(QStringLiteral("UUID")).toString(), kUuid);
        const QByteArray apres = tt::test::readFile(QDir(vers).filePath(QStringLiteral("#Root.cst")));
        if (c.octetsAttendus)
            EXPECT_EQ(Octets::u32(apres, 148), *c.octetsAttendus);
        else
            EXPECT_EQ(apres, cst);
    }
}

TEST_F(Fabriquer, NewUuidEverywhereAndBinaryPlist)
{
    // The reference's plist is XML and its first channel has an extra key, to check that the
    // output is binary and that unknown keys survive.
    const QString ref = reference(QStringLiteral("Ref"), {{QStringLiteral("Extra"), QStringLiteral("kept")}},
                                  tt::Plist::Format::Xml);
    // A second channel and a root key of the reference stay as they were.
    auto doc = tt::Plist::readFile(QDir(ref).filePath(QStringLiteral("data.plist")));
    ASSERT_TRUE(doc);
    QVariantMap racine = doc->root.toMap();
    QVariantList canaux = racine.value(QStringLiteral("channels")).toList();
    // This second channel carries the same kUuid. The equality check at 220 shows that only the
    // first channel's UUID is renewed in the plist.
    canaux.append(QVariantMap{{QStringLiteral("Channel_name"), QStringLiteral("Aux")}, {QStringLiteral("UUID"), kUuid}});
    racine.insert(QStringLiteral("channels"), canaux);
    racine.insert(QStringLiteral("Version"), qint64(3));
    ASSERT_TRUE(tt::Plist::writeFile(QDir(ref).filePath(QStringLiteral("data.plist")), racine, tt::Plist::Format::Xml));
    // notes.txt stands for any other file in the bundle; the check at 232 shows it is copied
    // unchanged.
    tt::test::TempHome().write(QDir(ref).filePath(QStringLiteral("Resources/notes.txt")), "unchanged");

    const QString vers = cible();
    ASSERT_TRUE(ModelesKontakt::fabriquer(ref, vers, QStringLiteral("Violins"), QStringLiteral("violon")));

    const QByteArray donnees = tt::test::readFile(QDir(vers).filePath(QStringLiteral("data.plist")));
    EXPECT_TRUE(tt::Plist::isBinary(donnees));
    const QVariantMap ecrit = tt::Plist::parse(donnees)->root.toMap();
    EXPECT_EQ(ecrit.value(QStringLiteral("Version")), qint64(3));
    EXPECT_EQ(ecrit.value(QStringLiteral("channels")).toList().value(1), canaux.value(1));
    const QVariantMap c0 = ecrit.value(QStringLiteral("channels")).toList().value(0).toMap();
    EXPECT_EQ(c0.value(QStringLiteral("Extra")), QStringLiteral("kept"));

    const QString texte = c0.value(QStringLiteral("UUID")).toString();
    const QUuid nouveau = QUuid::fromString(texte);
    ASSERT_FALSE(nouveau.isNull());
    // The new UUID is written as 36 upper-case characters: hyphenated, without braces.
    EXPECT_EQ(texte, texte.toUpper());
    EXPECT_EQ(texte.size(), 36);
    const QByteArray cst = tt::test::readFile(QDir(vers).filePath(QStringLiteral("#Root.cst")));
    // Exactly two copies of the new UUID's bytes are expected: the one appended in reference() and
    // the second one the fixture strip holds. Together with 231, this means both old copies were
    // replaced.
    EXPECT_EQ(cst.count(Octets::uuid(nouveau)), 2);
    EXPECT_FALSE(Octets::chercher(cst, Octets::uuid(QUuid::fromString(kUuid))));
    EXPECT_EQ(tt::test::readFile(QDir(vers).filePath(QStringLiteral("Resources/notes.txt"))), QByteArray("unchanged"));

    // Two patches from one reference get different identifiers.
    ASSERT_TRUE(ModelesKontakt::fabriquer(ref, cible(QStringLiteral("Second.patch")), QStringLiteral("Second"), {}));
    EXPECT_NE(canal0(cible(QStringLiteral("Second.patch"))).value(QStringLiteral("UUID")).toString(), texte);
}

TEST_F(Fabriquer, HookEditsAreWritten)
{
    const QString ref = reference();
    const QString vers = cible();
    // The hook receives the strip bytes and the first channel by reference, and whatever it
    // changes is written to the copy.
    ASSERT_TRUE(ModelesKontakt::fabriquer(ref, vers, QStringLiteral("Violins"), {}, [](QByteArray& cst, QVariantMap& canal) {
        cst.append(QByteArray(1000, '\x42'));
        canal.insert(QStringLiteral("Channel_chaStrCategory"), QString());
    }));
    const QByteArray source = tt::test::readFile(QDir(ref).filePath(QStringLiteral("#Root.cst")));
    // The copy is exactly 1000 bytes longer than the reference. The UUID swap keeps the length,
    // and the empty family leaves offset 148 alone.
    EXPECT_EQ(tt::test::readFile(QDir(vers).filePath(QStringLiteral("#Root.cst"))).size(), source.size() + 1000);
    EXPECT_EQ(canal0(vers).value(QStringLiteral("Channel_chaStrCategory")), QString());
}

TEST_F(Fabriquer, ExistingTargetIsReplacedWhole)
{
    const QString ref = reference();
    const QString vers = cible();
    // A file found only in the old target must vanish, which shows the target is replaced rather
    // than merged.
    home.write(QDir(vers).filePath(QStringLiteral("old-only.txt")), "old");
    ASSERT_TRUE(ModelesKontakt::fabriquer(ref, vers, QStringLiteral("Violins"), QStringLiteral("violon")));
    // The copy must list exactly the same relative paths as the reference.
    EXPECT_EQ(px::everything(vers), px::everything(ref));
    // Nothing else beside it: no temporary folder, no old copy.
    QStringList attendu{QStringLiteral("Violins.patch")};
    for (const QString& e : px::everything(ref))
        attendu.append(QStringLiteral("Violins.patch/") + e);
    // Sorted so the expected list can be compared with the listing of the parent folder.
    attendu.sort();
    // Only Violins.patch and its contents may sit in Bank; a temporary folder or a renamed old
    // copy left next to it would appear here.
    EXPECT_EQ(px::everything(QFileInfo(vers).absolutePath()), attendu);
}

TEST_F(Fabriquer, RefusedReferencesLeaveNothingBehind)
{
    struct Cas {
        const char* nom;
        std::function<void(const QString& ref)> abimer;
    };
    const auto plist = [](const QString& ref, const QVariant& racine) {
        tt::Plist::writeFile(QDir(ref).filePath(QStringLiteral("data.plist")), racine, tt::Plist::Format::Xml);
    };
    const auto cst = [](const QString& ref, const QByteArray& octets) {
        QFile f(QDir(ref).filePath(QStringLiteral("#Root.cst")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(octets);
    };
    // Each row damages a freshly written reference in one way: a plist with an unusable shape or
    // none at all, a missing strip, a strip that is not a strip chunk, or one cut from 257 body
    // bytes to 200.
    const Cas cas[] = {
        {"empty channels", [&](const QString& r) { plist(r, QVariantMap{{QStringLiteral("channels"), QVariantList{}}}); }},
        {"no channels", [&](const QString& r) { plist(r, QVariantMap{{QStringLiteral("name"), QStringLiteral("x")}}); }},
        {"channel not a dictionary", [&](const QString& r) { plist(r, QVariantMap{{QStringLiteral("channels"), QVariantList{1}}}); }},
        {"root not a dictionary", [&](const QString& r) { plist(r, QVariantList{1}); }},
        {"data.plist not a plist", [&](const QString& r) { tt::writeFileAtomically(QDir(r).filePath(QStringLiteral("data.plist")), "not a plist"); }},
        {"no data.plist", [&](const QString& r) { QFile::remove(QDir(r).filePath(QStringLiteral("data.plist"))); }},
        {"no #Root.cst", [&](const QString& r) { QFile::remove(QDir(r).filePath(QStringLiteral("#Root.cst"))); }},
        {"not a strip chunk", [&](const QString& r) { cst(r, px::insert(0, 300)); }},
        {"strip longer than the file", [&](const QString& r) { cst(r, px::strip(257).left(200)); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString ref = reference(QStringLiteral("Ref"));
        c.abimer(ref);
        const QString vers = cible();
        EXPECT_FALSE(ModelesKontakt::fabriquer(ref, vers, QStringLiteral("Violins"), QStringLiteral("violon")));
        // A refusal must not even create the destination's parent folders.
        EXPECT_FALSE(QFileInfo::exists(home.home(QStringLiteral("Patches")))) << "no folder left";

        // A patch already there stays as it was.
        home.write(QDir(vers).filePath(QStringLiteral("keep.txt")), "keep");
        // The same refusal with a target already in place must leave that target and its keep.txt
        // untouched.
        EXPECT_FALSE(ModelesKontakt::fabriquer(ref, vers, QStringLiteral("Violins"), QStringLiteral("violon")));
        EXPECT_EQ(px::everything(QFileInfo(vers).absolutePath()), QStringList({QStringLiteral("Violins.patch"),
                                                                      QStringLiteral("Violins.patch/keep.txt")}));
        // Both folders are removed so the next row starts with no "Patches" folder and rebuilds
        // "Ref" at the same path.
        QDir(home.home(QStringLiteral("Patches"))).removeRecursively();
        QDir(ref).removeRecursively();
    }
}

TEST_F(Fabriquer, RefusedDestinations)
{
    const QString ref = reference();
    // Three refused destinations: a folder without the ".patch" suffix, a bundle inside the
    // reference, and the reference itself.
    EXPECT_FALSE(ModelesKontakt::fabriquer(ref, home.home(QStringLiteral("Patches/Violins")), QStringLiteral("V"), {}));
    EXPECT_FALSE(ModelesKontakt::fabriquer(ref, QDir(ref).filePath(QStringLiteral("Inner.patch")), QStringLiteral("V"), {}));
    EXPECT_FALSE(ModelesKontakt::fabriquer(ref, ref, QStringLiteral("V"), {}));
    // None of these refusals creates a folder.
    EXPECT_FALSE(QFileInfo::exists(home.home(QStringLiteral("Patches"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(ref).filePath(QStringLiteral("Inner.patch"))));
}

TEST_F(Fabriquer, FailureMidwayLeavesNoBundleAndKeepsTheOldOne)
{
    const QString ref = reference();
    home.write(QDir(ref).filePath(QStringLiteral("a.txt")), "a");
    home.write(QDir(ref).filePath(QStringLiteral("z/z.txt")), "z");
    // A named pipe cannot be copied: the copy stops with an error.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(ref).filePath(QStringLiteral("m-pipe"))).constData(), 0600), 0);

    // Into a new folder: no bundle, no temporary, no folder left.
    EXPECT_FALSE(ModelesKontakt::fabriquer(ref, cible(), QStringLiteral("Violins"), {}));
    EXPECT_FALSE(QFileInfo::exists(home.home(QStringLiteral("Patches"))));
    // The failure is logged as exactly one journal line, which starts with the copy prefix and
    // quotes the patch's name.
    ASSERT_EQ(g_journal.size(), 1);
    EXPECT_TRUE(g_journal.first().startsWith(QStringLiteral("copie de « Violins » : "))) << g_journal.first().toStdString();

    // Over an existing patch: it stays whole.
    home.write(QDir(cible()).filePath(QStringLiteral("#Root.cst")), "old strip");
    EXPECT_FALSE(ModelesKontakt::fabriquer(ref, cible(), QStringLiteral("Violins"), {}));
    // The old patch keeps its single file, and nothing new appears beside it in Bank.
    EXPECT_EQ(px::everything(home.home(QStringLiteral("Patches/Vendor/Bank"))),
              QStringList({QStringLiteral("Violins.patch"), QStringLiteral("Violins.patch/#Root.cst")}));
    EXPECT_EQ(tt::test::readFile(QDir(cible()).filePath(QStringLiteral("#Root.cst"))), QByteArray("old strip"));
}

TEST_F(Fabriquer, HookThatThrowsWritesNothing)
{
    const QString ref = reference();
    home.write(QDir(cible()).filePath(QStringLiteral("#Root.cst")), "old strip");
    // A local empty type means only this hook can throw it, so EXPECT_THROW shows the exception
    // leaves fabriquer unchanged.
    struct Refus {};
    EXPECT_THROW(ModelesKontakt::fabriquer(ref, cible(), QStringLiteral("Violins"), {},
                                           [](QByteArray&, QVariantMap&) { throw Refus{}; }),
                 Refus);
    // The throw happens before anything is written: the old target still holds only its single
    // file.
    EXPECT_EQ(px::everything(home.home(QStringLiteral("Patches/Vendor/Bank"))),
              QStringList({QStringLiteral("Violins.patch"), QStringLiteral("Violins.patch/#Root.cst")}));
}

TEST_F(Fabriquer, LinksAreReplacedNeverFollowed)
{
    const QString ref = reference();
    // The destination is a link to a patch elsewhere, and the reference holds a link.
    const QString ailleurs = home.write(home.home(QStringLiteral("Elsewhere/Keep.patch/file.txt")), "keep");
    QDir().mkpath(QFileInfo(cible()).absolutePath());
    // The destination itself is a symbolic link to Keep.patch, and a second link is placed inside
    // the reference.
    ASSERT_TRUE(QFile::link(QFileInfo(ailleurs).absolutePath(), cible()));
    ASSERT_TRUE(QFile::link(QFileInfo(ailleurs).absolutePath(), QDir(ref).filePath(QStringLiteral("lien"))));

    ASSERT_TRUE(ModelesKontakt::fabriquer(ref, cible(), QStringLiteral("Violins"), {}));
    // After the copy the destination is a real folder, not the link, and the link inside the
    // reference is copied as a link.
    EXPECT_FALSE(QFileInfo(cible()).isSymLink());
    EXPECT_TRUE(QFileInfo(QDir(cible()).filePath(QStringLiteral("lien"))).isSymLink());
    // The folder the destination link pointed to keeps its file.
    EXPECT_EQ(tt::test::readFile(ailleurs), QByteArray("keep"));

    // Replacing the copy removes its link, not what the link points to.
    ASSERT_TRUE(ModelesKontakt::fabriquer(ref, cible(), QStringLiteral("Violins"), {}));
    EXPECT_EQ(tt::test::readFile(ailleurs), QByteArray("keep"));
    // Elsewhere must still hold exactly Keep.patch and its file.
    EXPECT_EQ(px::everything(home.home(QStringLiteral("Elsewhere"))),
              QStringList({QStringLiteral("Keep.patch"), QStringLiteral("Keep.patch/file.txt")}));
}
