/*
 * Tests the patch library: the scan of the user patch folder, the parsing of the tab-separated
 * lines that scan produces, the filter on which patches can be proposed, and the asynchronous load
 * that joins user, factory and disk entries. Each test first makes a `TempHome`, so
 * `Bibliotheque::racineLogic()`, the caches and the defaults all point inside it. `Arbre` builds a
 * synthetic patch folder and predicts the exact scan lines, and `ligne` builds one such line.
 * Loads run on the global `QThreadPool` and report through `chargementFini`. The tests wait with
 * `attendre`, then drain the pool and process events before checking that nothing published late.
 */
#include "library/bibliotheque.h"
#include "library/editeurs.h"
#include "library/patchesapple.h"
#include "support/patchbundles.h"
#include "platform/defaults.h"
#include "platform/parallel.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

using tt::test::noms;
using tt::test::bundle;
using tt::test::canaux;
using tt::test::iconeDe;
using tt::test::lignes;

namespace {

// Builds one scan line: the "@@P" marker, then path, vendor, bank, name, family and rank, joined
// by tabs. For example, `ligne("/a", "V", "B", "N", "", 99)` gives "@@P\t/a\tV\tB\tN\t\t99". The
// same form is compared against scan output and fed to the parser.
QString ligne(const QString& chemin, const QString& vendor, const QString& bank, const QString& name,
              const QString& family, qint64 rank)
{
    return QStringList{QStringLiteral("@@P"), chemin, vendor, bank, name, family, QString::number(rank)}.join(u'\t');
}

// Waits, running the event loop, until the library publishes a load.
bool attendre(Bibliotheque& bib, QSignalSpy& fini, int nombre = 1)
{
    // `wait` returns after any one emission, so the loop keeps waiting until the spy holds the
    // expected count. A test that expects its second load passes `nombre = 2`.
    while (fini.count() < nombre) {
        if (!fini.wait(20000))
            return false;
    }
    // Reaching the count is not enough: the loading state must also be off, so a newer load still
    // running makes this fail.
    return !bib.chargement();
}

// Logic's user patch folder with one of each kind of item the scan meets.
struct Arbre {
    // Initialised from the current home, so `Arbre` must be built after the test's `TempHome`, as
    // every test here does.
    QString r = Bibliotheque::racineLogic();
    // Each field holds the bundle path of one patch whose exact line `attendu` predicts. The
    // bundles created only to be skipped are not kept.
    QString longs, cellos, solo, seul, vide, inconnu, illisible, dansPATCH, exterieur, divers, divSeul, reel;

    Arbre()
    {
        // The channel strips store icon numbers. The expected lines show the scan mapping flute
        // back to family "flute" with rank 0, and cordes to "cordes" with rank 21.
        const qint64 flute = iconeDe(QStringLiteral("flute"));
        const qint64 cordes = iconeDe(QStringLiteral("cordes"));
        // The XML and binary plist formats are both used, so the reader must handle each.
        longs = bundle(r, QStringLiteral("Acme/Strings/01 Longs/Violins.patch"), canaux({flute}), tt::Plist::Format::Xml);
        cellos = bundle(r, QStringLiteral("Acme/Strings/Cellos.patch"), canaux({cordes}), tt::Plist::Format::Binary);
        // With no channel data, the expected line has an empty family and rank 99.
        solo = bundle(r, QStringLiteral("Acme/Solo.patch")); // no data.plist
        // Sits directly in the root, so its vendor comes from the interface language: "My patches"
        // with the default language.
        seul = bundle(r, QStringLiteral("Strings.patch"), canaux({cordes}));
        vide = bundle(r, QStringLiteral("Acme/Zero/Empty.patch"), canaux({}));
        // An icon number that `attendu` expects to give no family and rank 99, like a missing
        // plist.
        inconnu = bundle(r, QStringLiteral("Acme/Odd/Icon.patch"), canaux({qint64(99999)}), tt::Plist::Format::Binary);
        illisible = bundle(r, QStringLiteral("Acme/Odd/Broken.patch"));
        // Overwrites the bundle's `data.plist` with text that is not a plist. The patch is still
        // listed, only without a family.
        QFile f(illisible + QStringLiteral("/data.plist"));
        if (f.open(QIODevice::WriteOnly))
            f.write("not a plist at all");
        // A folder whose name ends in ".PATCH" in capitals is walked as a folder: the inner patch
        // is kept, with "Violins.PATCH" as its bank.
        dansPATCH = bundle(r, QStringLiteral("Acme/Violins.PATCH/Inner.patch"), canaux({cordes}));
        // Only `Outer` is expected, not the `Nested.patch` made inside it, so the scan does not
        // descend into a patch bundle. `Outer` has no bank because it sits directly under its
        // vendor.
        exterieur = bundle(r, QStringLiteral("Acme/Outer.patch"), canaux({cordes}));
        bundle(r, QStringLiteral("Acme/Outer.patch/Nested.patch"), canaux({cordes}));
        // The icon is stored as a double, and the scan still maps it to flute.
        reel = bundle(r, QStringLiteral("Beta/Reals/Real.patch"), canaux({double(flute)}));
        // A null icon value gives no family. Its vendor and bank depend on whether "Divers" is
        // named in the groups file; see `attendu`.
        divers = bundle(r, QStringLiteral("Divers/Beta/Pads/Warm.patch"), canaux({QVariant()}));
        // Only two path parts under the root, so it keeps "Divers" as its vendor whether or not
        // groups are set.
        divSeul = bundle(r, QStringLiteral("Divers/Lone.patch"), canaux({QVariant()}));

        // Left out: several channel strips, "_" folders, Track Stacks, hidden items.
        bundle(r, QStringLiteral("Acme/Multi/Layered.patch"), canaux({flute, cordes}));
        bundle(r, QStringLiteral("_Old/Violins.patch"), canaux({flute}));
        // An "_" folder below the vendor is skipped too, not only one at the root.
        bundle(r, QStringLiteral("Acme/_Archive/Violins.patch"), canaux({flute}));
        bundle(r, QStringLiteral("_VK Kontakt/VK Kontakt - cordes.patch"), canaux({cordes}));
        // An "_" prefix on the patch name itself also hides it.
        bundle(r, QStringLiteral("Acme/_Hidden.patch"), canaux({cordes}));
        bundle(r, QStringLiteral("Mes Track Stacks/Stack.patch"), canaux({cordes}));
        // Everything below the Track Stacks folder is skipped, at any depth.
        bundle(r, QStringLiteral("Mes Track Stacks/Orch/Deep.patch"), canaux({cordes}));
        bundle(r, QStringLiteral(".cache/Ghost.patch"), canaux({cordes}));
        bundle(r, QStringLiteral("Acme/.Hidden.patch"), canaux({cordes}));
    }

    // `WriteOnly` truncates the file, so a second call replaces the first content instead of
    // adding to it.
    void groupes(const QByteArray& json) const
    {
        QFile f(r + QStringLiteral("/.tesmorapatch-groupes.json"));
        if (f.open(QIODevice::WriteOnly))
            f.write(json);
    }

    // Returns a set because the scan's line order is not checked here. The only difference is
    // Warm: with "Divers" named as a group folder, it reads as vendor Beta, bank Pads. Without it,
    // the vendor is "Divers" and the bank is the next folder, Beta.
    QSet<QString> attendu(bool avecGroupes) const
    {
        const QString flute = QStringLiteral("flute");
        const QString cordes = QStringLiteral("cordes");
        QSet<QString> out{
            ligne(longs, QStringLiteral("Acme"), QStringLiteral("Strings"), QStringLiteral("Violins"), flute, 0),
            ligne(cellos, QStringLiteral("Acme"), QStringLiteral("Strings"), QStringLiteral("Cellos"), cordes, 21),
            ligne(solo, QStringLiteral("Acme"), QString(), QStringLiteral("Solo"), QString(), 99),
            ligne(seul, QStringLiteral("My patches"), QString(), QStringLiteral("Strings"), cordes, 21),
            ligne(vide, QStringLiteral("Acme"), QStringLiteral("Zero"), QStringLiteral("Empty"), QString(), 99),
            ligne(inconnu, QStringLiteral("Acme"), QStringLiteral("Odd"), QStringLiteral("Icon"), QString(), 99),
            ligne(illisible, QStringLiteral("Acme"), QStringLiteral("Odd"), QStringLiteral("Broken"), QString(), 99),
            ligne(dansPATCH, QStringLiteral("Acme"), QStringLiteral("Violins.PATCH"), QStringLiteral("Inner"), cordes, 21),
            ligne(exterieur, QStringLiteral("Acme"), QString(), QStringLiteral("Outer"), cordes, 21),
            ligne(reel, QStringLiteral("Beta"), QStringLiteral("Reals"), QStringLiteral("Real"), flute, 0),
            ligne(divSeul, QStringLiteral("Divers"), QString(), QStringLiteral("Lone"), QString(), 99),
        };
        if (avecGroupes)
            out.insert(ligne(divers, QStringLiteral("Beta"), QStringLiteral("Pads"), QStringLiteral("Warm"), QString(), 99));
        else
            out.insert(ligne(divers, QStringLiteral("Divers"), QStringLiteral("Beta"), QStringLiteral("Warm"), QString(), 99));
        return out;
    }
};

} // namespace

// ---- The user patch scan --------------------------------------------------------

TEST(LirePatches, ExactLinesOfASynthesizedPatchFolder)
{
    // Every path below, including the root, the caches and `vkLang`, resolves inside this
    // temporary home.
    tt::test::TempHome home;
    const Arbre arbre;
    const QString texte = Bibliotheque::lirePatches();
    // Lines are joined by "\n" with none at the end, so 12 expected lines give 11 line feeds.
    // Together with the set comparison, this also catches a duplicated line.
    EXPECT_FALSE(texte.endsWith(u'\n'));
    EXPECT_EQ(texte.count(u'\n'), arbre.attendu(false).size() - 1);
    EXPECT_EQ(lignes(texte), arbre.attendu(false));
}

TEST(LirePatches, GroupFoldersAreLookedThrough)
{
    tt::test::TempHome home;
    const Arbre arbre;
    // Only text values name group folders; "Divers/Lone.patch" has two parts and keeps its vendor.
    arbre.groupes(R"({"a": "Divers", "b": 3, "c": ["Acme"]})");
    // With "Divers" named by the string value under "a", Warm moves to vendor Beta, bank Pads.
    EXPECT_EQ(lignes(Bibliotheque::lirePatches()), arbre.attendu(true));

    // A groups file that is not an object names no group.
    arbre.groupes(R"(["Divers"])");
    EXPECT_EQ(lignes(Bibliotheque::lirePatches()), arbre.attendu(false));
}

TEST(LirePatches, MissingOrEmptyFolderGivesTheEmptyText)
{
    tt::test::TempHome home;
    // No root folder at all. The next line then creates the root but leaves it empty, and both
    // cases must give the same empty text.
    EXPECT_EQ(Bibliotheque::lirePatches(), QString());
    QDir().mkpath(Bibliotheque::racineLogic());
    EXPECT_EQ(Bibliotheque::lirePatches(), QString());
}

TEST(LirePatches, PatchesDirectlyInTheFolderAreTheUsersInTheInterfaceLanguage)
{
    tt::test::TempHome home;
    // The bundle has no channel data, so each expected line has an empty family and rank 99. Only
    // the vendor changes with the language.
    const QString chemin = bundle(Bibliotheque::racineLogic(), QStringLiteral("Strings.patch"));
    const struct {
        const char* langue;
        const char* vendor;
    } cas[] = {{"en", "My patches"}, {"fr", "Mes patchs"}, {"es", "Mis patches"}};
    for (const auto& c : cas) {
        // `lirePatches` reads `vkLang` on each call, so one bundle gives a different vendor per
        // loop pass.
        tt::Defaults::setValue(QStringLiteral("vkLang"), QString::fromLatin1(c.langue));
        EXPECT_EQ(Bibliotheque::lirePatches(),
                  ligne(chemin, QString::fromUtf8(c.vendor), QString(), QStringLiteral("Strings"), QString(), 99))
            << c.langue;
    }
}

TEST(LirePatches, NamesWithATabOrLineFeedStayOutOfTheCache)
{
    tt::test::TempHome home;
    const QString r = Bibliotheque::racineLogic();
    // A tab in a patch name or a line feed in a folder name would break the line format. Both
    // bundles are skipped, and only `Good` remains.
    const QString bon = bundle(r, QStringLiteral("Acme/Good.patch"));
    bundle(r, QStringLiteral("Acme/Bad\tName.patch"));
    bundle(r, QStringLiteral("Ac\nme/Strings/Violins.patch"));
    EXPECT_EQ(Bibliotheque::lirePatches(), ligne(bon, QStringLiteral("Acme"), QString(), QStringLiteral("Good"), QString(), 99));
}

// ---- Parsing --------------------------------------------------------------------

TEST(Analyser, FieldsRanksAndMarkers)
{
    tt::test::TempHome home;
    const QString p = QStringLiteral("/u/Music/Audio Music Apps/Patches/Instrument/Acme/Strings/Violins.patch");
    // The table covers the rank field. Without one, the line is dropped. "x", empty text, a
    // leading space and a value too large for 64 bits all give 99. "+5" is read as 5, and extra
    // fields after it are ignored. A lowercase or shortened marker drops the line.
    const struct {
        QString ligne;
        std::optional<qint64> rang; // nullopt: no entry
    } cas[] = {
        {QStringLiteral("@@P\t%1\tAcme\tStrings\tViolins\tviolon").arg(p), std::nullopt},
        {QStringLiteral("@@P\t%1\tAcme\tStrings\tViolins\tviolon\t17").arg(p), 17},
        {QStringLiteral("@@P\t%1\tAcme\tStrings\tViolins\tviolon\tx").arg(p), 99},
        {QStringLiteral("@@P\t%1\tAcme\tStrings\tViolins\tviolon\t").arg(p), 99},
        {QStringLiteral("@@P\t%1\tAcme\tStrings\tViolins\tviolon\t+5\textra\tmore").arg(p), 5},
        {QStringLiteral("@@P\t%1\tAcme\tStrings\tViolins\tviolon\t 5").arg(p), 99},
        {QStringLiteral("@@P\t%1\tAcme\tStrings\tViolins\tviolon\t99999999999999999999").arg(p), 99},
        {QStringLiteral("@@p\t%1\tAcme\tStrings\tViolins\tviolon\t3").arg(p), std::nullopt},
        {QStringLiteral("P\t%1\tAcme\tStrings\tViolins\tviolon\t3").arg(p), std::nullopt},
    };
    for (const auto& c : cas) {
        const QList<Patch> out = Bibliotheque::analyser(c.ligne);
        // A `nullopt` rank marks a line the parser must reject.
        if (!c.rang) {
            EXPECT_TRUE(out.isEmpty()) << qPrintable(c.ligne);
            continue;
        }
        ASSERT_EQ(out.size(), 1) << qPrintable(c.ligne);
        EXPECT_EQ(out[0], Patch(p, QStringLiteral("Acme"), QStringLiteral("Strings"), QStringLiteral("Violins"),
                                QStringLiteral("violon"), *c.rang));
    }

    // Empty lines are dropped; the order of the lines is kept.
    const QString deux = QStringLiteral("\n@@P\t/a/B.patch\tAcme\t\tB\t\t1\n\n@@P\t/a/A.patch\tAcme\t\tA\t\t2\n");
    // The leading, doubled and trailing line feeds make empty lines, which are skipped. B before A
    // shows the input order is kept, not sorted by name.
    EXPECT_EQ(noms(Bibliotheque::analyser(deux)), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
}

TEST(Analyser, VendorsResolvedAndCleaned)
{
    tt::test::TempHome home;
    // Parses one line with the given path, vendor and bank. It returns a default `Patch` when the
    // line is rejected, so the checks below fail instead of indexing an empty list.
    const auto un = [](const QString& chemin, const QString& v, const QString& b) {
        const QList<Patch> out = Bibliotheque::analyser(
            QStringList{QStringLiteral("@@P"), chemin, v, b, QStringLiteral("N"), QString(), QStringLiteral("99")}.join(u'\t'));
        return out.isEmpty() ? Patch() : out.first();
    };
    const QString base = QStringLiteral("/u/Patches/Instrument/");

    // Through the vendor table, then cleaned.
    Patch p = un(base + QStringLiteral("Albion/Low/N.patch"), QStringLiteral("Albion"), QStringLiteral("Low"));
    // "Albion" is a key in the vendor table, so the vendor becomes the table's value instead of
    // the folder name.
    EXPECT_EQ(p.vendor, QStringLiteral("Spitfire Audio"));
    // Cleaning trims leading and trailing underscores and turns inner ones into spaces. It also
    // recases an all-capitals bank: "BIG STRINGS_" becomes "Big Strings".
    p = un(base + QStringLiteral("x/N.patch"), QStringLiteral("__Fancy_Vendor__"), QStringLiteral("BIG STRINGS_"));
    EXPECT_EQ(p.vendor, QStringLiteral("Fancy Vendor"));
    EXPECT_EQ(p.bank, QStringLiteral("Big Strings"));

    // Under "Divers": the vendor is the table's value for the exact key, else "Divers".
    const QString pad = base + QStringLiteral("Divers/Acme/Pads/Soft Pad.patch");
    // Under "Divers", the vendor field moves into the bank, joined to the bank field with " › ".
    // No group is derived.
    p = un(pad, QStringLiteral("Acme"), QStringLiteral("Pads"));
    EXPECT_EQ(p.vendor, QStringLiteral("Divers"));
    EXPECT_EQ(p.bank, QStringLiteral("Acme \u203A Pads"));
    EXPECT_EQ(p.groupe, QString());
    // An empty bank field, or one equal to the vendor field, leaves the vendor field alone as the
    // bank.
    EXPECT_EQ(un(pad, QStringLiteral("Acme"), QString()).bank, QStringLiteral("Acme"));
    EXPECT_EQ(un(pad, QStringLiteral("Acme"), QStringLiteral("Acme")).bank, QStringLiteral("Acme"));
    EXPECT_EQ(un(pad, QStringLiteral("Albion"), QStringLiteral("Pads")).vendor, QStringLiteral("Spitfire Audio"));
    // The table lookup is case-sensitive: "albion" is not found, so the vendor stays "Divers".
    EXPECT_EQ(un(pad, QStringLiteral("albion"), QStringLiteral("Pads")).vendor, QStringLiteral("Divers"));

    // Writing the table with `Editeurs::ecrire` takes effect on the very next parse, with no
    // restart.
    Editeurs::Table t = Editeurs::table();
    t.insert(QStringLiteral("Acme"), QStringLiteral("Acme Audio"));
    ASSERT_TRUE(Editeurs::ecrire(t));
    EXPECT_EQ(un(pad, QStringLiteral("Acme"), QStringLiteral("Pads")).vendor, QStringLiteral("Acme Audio"));
}

TEST(Analyser, GroupsFromTheFoldersBelowTheBank)
{
    tt::test::TempHome home;
    // The folders between the bank folder and the patch form the group, joined by " › ". A prefix
    // of digits and a space is dropped, optionally after one letter and also with non-ASCII digits
    // and a no-break space ("01 ", "z02 ", "2020 "). "Orchestral 2", "z Longs", "12Longs" and "zz1
    // Longs" stay whole. There is no group when the bank folder does not match the bank field,
    // when there is no "Instrument" folder, or when the bank is empty. The bank matches after
    // Unicode normalisation.
    const struct {
        const char* chemin;
        const char* banque;
        const char* groupe;
    } cas[] = {
        {"/u/Instrument/Acme/Strings/01 Longs/z02 Soft/Violins.patch", "Strings", "Longs \u203A Soft"},
        {"/u/Instrument/Acme/Strings/z10 Shorts/Violins.patch", "Strings", "Shorts"},
        {"/u/Instrument/Acme/Strings/Violins.patch", "Strings", ""},
        {"/u/Instrument/Acme/Other/Deep/Violins.patch", "Strings", ""},
        {"/u/Instrument/Acme/Strings/2020 Vision/Violins.patch", "Strings", "Vision"},
        {"/u/Instrument/Acme/Strings/Orchestral 2/Violins.patch", "Strings", "Orchestral 2"},
        {"/u/Patches/Acme/Strings/Longs/Violins.patch", "Strings", ""},
        {"/u/Instrument/Acme/Strings/Longs/Violins.patch", "", ""},
        {"/u/Instrument/Acme/Strings/z Longs/Violins.patch", "Strings", "z Longs"},
        {"/u/Instrument/Acme/Strings/12Longs/Violins.patch", "Strings", "12Longs"},
        {"/u/Instrument/Acme/Strings/\u0660\u0662\u00A0Longs/Violins.patch", "Strings", "Longs"},
        {"/u/Instrument/Acme/Strings/zz1 Longs/Violins.patch", "Strings", "zz1 Longs"},
        {"/u/Instrument/Acme/Stri\u0301ngs/01 Longs/Violins.patch", "Str\u00EDngs", "Longs"},
    };
    // Each path becomes a full line with rank 0 and no family, so only the path and bank decide
    // the group.
    for (const auto& c : cas) {
        const QString texte = QStringList{QStringLiteral("@@P"), QString::fromUtf8(c.chemin), QStringLiteral("Acme"),
                                          QString::fromUtf8(c.banque), QStringLiteral("Violins"), QString(), QStringLiteral("0")}
                                  .join(u'\t');
        const QList<Patch> out = Bibliotheque::analyser(texte);
        ASSERT_EQ(out.size(), 1) << c.chemin;
        EXPECT_EQ(out[0].groupe, QString::fromUtf8(c.groupe)) << c.chemin;
    }
}

// A path may end in "/": its last folder is then its last name, and a line's group
// never depends on the lines read before it, on how the text is cut or on the
// cores.
TEST(Analyser, AGroupDependsOnItsOwnLineOnlyWhateverTheOrderAndTheCores)
{
    tt::test::TempHome home;
    // Per the expected results below, `dossier` gets no group and `dedans` gets "g".
    const QString dossier = ligne(QStringLiteral("/Instrument/S/g/"), QStringLiteral("V"), QStringLiteral("S"),
                                  QStringLiteral("dossier"), QString(), 0);
    const QString dedans = ligne(QStringLiteral("/Instrument/S/g/x"), QStringLiteral("V"), QStringLiteral("S"),
                                 QStringLiteral("dedans"), QString(), 0);
    // Enough other lines for the text to be read in several parts.
    QStringList autres;
    for (int i = 0; i < 6000; ++i)
        autres << ligne(QStringLiteral("/Instrument/Acme/Strings/Longs %1/Violins %1.patch").arg(i),
                        QStringLiteral("Acme"), QStringLiteral("Strings"), QStringLiteral("Violins %1").arg(i),
                        QString(), 0);
    // The folder line comes first or last, either next to `dedans` or 6000 lines away. Any group
    // carried from one line to another would then show up in at least one case.
    const struct {
        const char* nom;
        QStringList lignes;
    } textes[] = {
        {"folder first", {dossier, dedans}},
        {"folder last", {dedans, dossier}},
        {"apart, folder first", QStringList{dossier} + autres + QStringList{dedans}},
        {"apart, folder last", QStringList{dedans} + autres + QStringList{dossier}},
    };
    // `ForcedCores` sets the counted cores for its scope. One core parses serially, while 2 and 8
    // cut the text into parts.
    for (const int coeurs : {1, 2, 8}) {
        const tt::test::ForcedCores forces(coeurs);
        for (const auto& t : textes) {
            SCOPED_TRACE(std::string(t.nom) + ", " + std::to_string(coeurs) + " cores");
            QHash<QString, QString> groupes;
            for (const Patch& p : Bibliotheque::analyser(t.lignes.join(u'\n')))
                groupes.insert(p.name, p.groupe);
            // The default of "?" makes a missing `dossier` entry fail instead of passing as an
            // empty group.
            EXPECT_EQ(groupes.value(QStringLiteral("dossier"), QStringLiteral("?")), QString());
            EXPECT_EQ(groupes.value(QStringLiteral("dedans")), QStringLiteral("g"));
        }
    }
}

// The cores counted may change during a load (the affinity mask, or a forced
// count from another thread): each thread of the parse stays inside what was made
// for it, and the result is the same.
TEST(Analyser, TheCoresChangingDuringALoadLeaveTheResultAsItIs)
{
    tt::test::TempHome home;
    // With one core forced, the reference parse below runs without splitting.
    const tt::test::ForcedCores unCoeur(1);
    QStringList lignes;
    // 8000 lines with repeating vendors (i % 13), banks (i % 29) and paths (i % 700), and rank i,
    // so every entry is distinct and checkable.
    for (int i = 0; i < 8000; ++i)
        lignes << ligne(QStringLiteral("/Instrument/Acme/Strings/Longs %1/Violins %1.patch").arg(i % 700),
                        QStringLiteral("Acme %1").arg(i % 13), QStringLiteral("Strings %1").arg(i % 29),
                        QStringLiteral("Violins %1").arg(i), QStringLiteral("Cordes"), i);
    const QString texte = lignes.join(u'\n');
    const QList<Patch> attendu = Bibliotheque::analyser(texte);
    ASSERT_EQ(attendu.size(), 8000);

    std::atomic_bool fini{false};
    // Flips the forced core count between 16 and 1 as fast as it can while the main thread parses
    // 40 times.
    std::thread bascule([&] {
        for (int i = 0; !fini.load(); ++i)
            tt::forcerCoeurs(i % 2 == 0 ? 16 : 1);
    });
    for (int i = 0; i < 40; ++i) {
        if (Bibliotheque::analyser(texte) != attendu) {
            ADD_FAILURE() << "load " << i << " differs";
            break;
        }
    }
    // The flipper must stop and be joined before scope ends: destroying a joinable `std::thread`
    // calls `std::terminate`.
    fini = true;
    bascule.join();
}

TEST(Proposable, RefusesTheAppsOwnAndHiddenPatches)
{
    // As the table shows, prefixes such as "Ref ", "TEST", "cal ", "VK ", "Tesmora" and "~", and
    // the "-Scripter" suffix, are refused regardless of case, even with "ß". "Réf" and "Reference"
    // are kept. An empty vendor and the exact "Modèles" are refused, but "Modeles" is kept. The
    // Track Stacks bank is refused only in its exact case.
    const struct {
        const char* vendor;
        const char* bank;
        const char* name;
        bool proposable;
    } cas[] = {
        {"Acme", "Strings", "Violins", true},
        {"Acme", "Strings", "Ref Violin", false},
        {"Acme", "Strings", "ref violin", false},
        {"Acme", "Strings", "Reference Strings", true},
        {"Acme", "Strings", "TEST 1", false},
        {"Acme", "Strings", "cal A", false},
        {"Acme", "Strings", "VK Kontakt", false},
        {"Acme", "Strings", "Tesmora mesure 3", false},
        {"Acme", "Strings", "~Old", false},
        {"Acme", "Strings", "Strings-Scripter", false},
        {"", "Strings", "Violins", false},
        {"Modèles", "Strings", "Violins", false},
        {"Modeles", "Strings", "Violins", true},
        {"Acme", "Mes Track Stacks", "Violins", false},
        {"Acme", "mes track stacks", "Violins", true},
        {"Acme", "Strings", "R\u00E9f Violin", true},
        {"Acme", "Strings", "vk Fl\u00F8te", false},
        {"Acme", "Strings", "Stra\u00DFe-SCRIPTER", false},
        {"Acme", "Strings", "\u00DF-Scripte", true},
    };
    for (const auto& c : cas) {
        const Patch p(QStringLiteral("/p.patch"), QString::fromUtf8(c.vendor), QString::fromUtf8(c.bank),
                      QString::fromUtf8(c.name), QString(), 99);
        EXPECT_EQ(Bibliotheque::proposable(p), c.proposable) << c.vendor << " / " << c.bank << " / " << c.name;
    }
}

// ---- The load -------------------------------------------------------------------

TEST(Charger, FirstStartScansAndWritesTheCacheThatReadsBackTheSame)
{
    tt::test::TempHome home;
    const Arbre arbre;
    Bibliotheque bib;
    QSignalSpy fini(&bib, &Bibliotheque::chargementFini);
    QSignalSpy messages(&bib, &Bibliotheque::messageChanged);

    // With no cache on first start, the loading state and its message are set before `charger`
    // returns.
    bib.charger(false);
    EXPECT_TRUE(bib.chargement());
    EXPECT_EQ(bib.message(), QStringLiteral("Lecture de la bibliothèque de patches…"));
    ASSERT_TRUE(attendre(bib, fini));

    // The cache holds the scan text exactly, without a final line feed.
    const QByteArray cache = tt::test::readFile(Bibliotheque::cache());
    EXPECT_EQ(lignes(QString::fromUtf8(cache)), arbre.attendu(false));
    EXPECT_FALSE(cache.endsWith('\n'));
    // A load that found patches leaves no message.
    EXPECT_EQ(bib.message(), std::nullopt);

    // Every accepted line is an entry, and a load from the cache gives the same list.
    const QList<Patch> scannes = bib.tous();
    EXPECT_EQ(scannes, Bibliotheque::analyser(QString::fromUtf8(cache)));
    EXPECT_EQ(scannes.size(), arbre.attendu(false).size());
    // A second library finds the cache just written, and its load must give the same list.
    Bibliotheque autre;
    QSignalSpy finiAutre(&autre, &Bibliotheque::chargementFini);
    autre.charger(false);
    ASSERT_TRUE(attendre(autre, finiAutre));
    EXPECT_EQ(autre.tous(), scannes);
}

TEST(Charger, StartUpReadsTheCachesWithoutScanning)
{
    tt::test::TempHome home;
    const Arbre arbre;
    // A cache that no longer matches the disk: it is what the library shows.
    home.write(Bibliotheque::cache(), "@@P\t/gone/Acme/Old/Gone.patch\tAcme\tOld\tGone\tviolon\t17");
    // One factory patch line in its own cache. The user cache's entries come before it in the
    // result.
    home.write(PatchesApple::cache(), "/L.app/Strings/Cellos.patch\tStrings\tCellos\tcordes\t21\tApple\t");
    Bibliotheque bib;
    QSignalSpy fini(&bib, &Bibliotheque::chargementFini);
    bib.charger(false);
    ASSERT_TRUE(attendre(bib, fini));
    // The list comes from both caches only: none of the `Arbre` patches on disk appear.
    EXPECT_EQ(noms(bib.tous()), (QStringList{QStringLiteral("Gone"), QStringLiteral("Cellos")}));
    EXPECT_EQ(bib.message(), std::nullopt);

    // A forced load scans again and rewrites the user cache.
    bib.charger(true);
    // Two signals in all: the cache load, then the forced scan.
    ASSERT_TRUE(attendre(bib, fini, 2));
    EXPECT_EQ(lignes(QString::fromUtf8(tt::test::readFile(Bibliotheque::cache()))), arbre.attendu(false));
    EXPECT_FALSE(noms(bib.tous()).contains(QStringLiteral("Gone")));
}

TEST(Charger, ACacheThatYieldsNothingTurnsIntoAScan)
{
    tt::test::TempHome home;
    const Arbre arbre;
    // Every line is rejected: no marker, a lowercase marker, and a marker with six fields where
    // seven are needed.
    home.write(Bibliotheque::cache(), "garbage\n@@p\tlower\tcase\tmarker\tx\t\t1\n@@P\tsix\tfields\tonly\tx\t");
    Bibliotheque bib;
    QSignalSpy fini(&bib, &Bibliotheque::chargementFini);
    bib.charger(false);
    ASSERT_TRUE(attendre(bib, fini));
    // Only the scan publishes; the empty cache result is not announced first.
    EXPECT_EQ(fini.count(), 1);
    EXPECT_EQ(bib.tous().size(), arbre.attendu(false).size());
    EXPECT_EQ(lignes(QString::fromUtf8(tt::test::readFile(Bibliotheque::cache()))), arbre.attendu(false));
}

TEST(Charger, AnEmptyScanKeepsThePreviousCacheAndAsksForADiskScan)
{
    tt::test::TempHome home;
    // Only patches the reader refuses: the previous cache stays.
    bundle(Bibliotheque::racineLogic(), QStringLiteral("Acme/Strings/REF Kontakt.patch"));
    const QByteArray avant = "@@P\t/old/Acme/S/Old.patch\tAcme\tS\tOld\t\t99";
    home.write(Bibliotheque::cache(), avant);
    Bibliotheque bib;
    QSignalSpy fini(&bib, &Bibliotheque::chargementFini);
    // The pending message is set, but the scan finds nothing. It is discarded, and the
    // empty-library prompt shows instead.
    bib.setMessageApres(QStringLiteral("3 doublons renommés"));
    bib.charger(true);
    ASSERT_TRUE(attendre(bib, fini));
    EXPECT_TRUE(bib.tous().isEmpty());
    // The cache bytes are unchanged, so an empty scan does not overwrite a cache that had entries.
    EXPECT_EQ(tt::test::readFile(Bibliotheque::cache()), avant);
    EXPECT_EQ(bib.message(), QStringLiteral("Aucun instrument pour l’instant : clique sur « Analyser mes disques »."));
    EXPECT_EQ(bib.messageApres(), std::nullopt);
}

TEST(Charger, TheMessageLeftForTheNextScanShowsOnce)
{
    tt::test::TempHome home;
    bundle(Bibliotheque::racineLogic(), QStringLiteral("Acme/Strings/Violins.patch"));
    Bibliotheque bib;
    QSignalSpy fini(&bib, &Bibliotheque::chargementFini);
    // The message left for the next scan becomes the message after a scan with patches and is
    // cleared, so the following scan at 481 shows none.
    bib.setMessageApres(QStringLiteral("3 doublons renommés"));
    bib.charger(true);
    ASSERT_TRUE(attendre(bib, fini));
    EXPECT_EQ(bib.message(), QStringLiteral("3 doublons renommés"));
    EXPECT_EQ(bib.messageApres(), std::nullopt);
    bib.charger(true);
    ASSERT_TRUE(attendre(bib, fini, 2));
    EXPECT_EQ(bib.message(), std::nullopt);
}

TEST(Charger, EveryLoadPreparesTheKontaktTemplatesBeside)
{
    tt::test::TempHome home;
    struct Compte final : tt::IModelesKontakt {
        std::atomic<int> appels{0};
        // Counts calls and returns 0, through the comma operator.
        int preparer() override { return ++appels, 0; }
    } modeles;
    // Drains jobs from earlier tests, so only this load can reach the counter installed next.
    QThreadPool::globalInstance()->waitForDone(); // nothing left of earlier loads
    tt::test::InstalleModeles installe(&modeles);
    Bibliotheque bib;
    QSignalSpy fini(&bib, &Bibliotheque::chargementFini);
    bib.charger(true);
    ASSERT_TRUE(attendre(bib, fini));
    // The preparing job runs on the pool after the load; waiting for the pool makes the count
    // final.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(modeles.appels.load(), 1);
}

TEST(Charger, OverlappingLoadsEndWithTheLastStartedAndNothingOlderPublishesAfterIt)
{
    tt::test::TempHome home;
    const Arbre arbre;
    Bibliotheque bib;
    QSignalSpy fini(&bib, &Bibliotheque::chargementFini);
    // Three forced loads started back to back, each overtaking the one before.
    bib.charger(true);
    bib.charger(true);
    bib.charger(true);
    // The last started ends the loading state once it has published.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bib.chargement(); }, 20000));
    // An older load may publish before it is overtaken, so anywhere from 1 to 3 signals is
    // allowed. After the pool is drained and events processed, the count must not grow.
    const qsizetype publiees = fini.count();
    EXPECT_GE(publiees, 1);
    EXPECT_LE(publiees, 3);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(fini.count(), publiees);
    EXPECT_EQ(bib.tous().size(), arbre.attendu(false).size());
    EXPECT_FALSE(bib.chargement());
}

TEST(Charger, ASearchRightAfterALoadFindsWhatItFindsOnceTheSearchTextsAreMade)
{
    tt::test::TempHome home;
    QStringList cache;
    // 3000 cache lines. The name is "Horns i" when i % 3 is 0 and "Violins i" otherwise, so 2000
    // lines contain "Violins".
    for (int i = 0; i < 3000; ++i) {
        const QString vendor = QStringLiteral("Vendor %1").arg(i % 7);
        const QString bank = QStringLiteral("Bank %1").arg(i % 11);
        const QString nom = QStringLiteral("%1 %2").arg(i % 3 ? QStringLiteral("Violins") : QStringLiteral("Horns")).arg(i);
        cache << ligne(QStringLiteral("/u/Instrument/%1/%2/01 Longs/%3.patch").arg(vendor, bank, nom), vendor, bank, nom,
                       QStringLiteral("violon"), 17);
    }
    home.write(Bibliotheque::cache(), cache.join(u'\n').toUtf8());
    const QStringList recherches{QStringLiteral("violins"), QStringLiteral("bank 3 horns"), QStringLiteral("longs 12"),
                                 QStringLiteral("vendor 6")};
    const auto chercher = [&](const Bibliotheque& bib) {
        QList<QPair<qsizetype, QStringList>> out;
        for (const QString& texte : recherches) {
            const Bibliotheque::Resultat r = bib.chercher(texte, 50);
            out.append({r.total, noms(r.liste)});
        }
        return out;
    };

    Bibliotheque bib;
    QSignalSpy fini(&bib, &Bibliotheque::chargementFini);
    bib.charger(false);
    ASSERT_TRUE(attendre(bib, fini));
    // At once, while the search texts may still be in the making; then once made.
    const auto tot = chercher(bib);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(tot, chercher(bib));
    // The "violins" search counts all 2000 Violins lines: 3000 minus the 1000 Horns lines.
    EXPECT_EQ(tot.first().first, 2000);
}

TEST(Charger, AScanOvertakenByANewerOneStopsAndTheCacheHoldsTheWholeFolder)
{
    tt::test::TempHome home;
    const QString r = Bibliotheque::racineLogic();
    const qint64 cordes = iconeDe(QStringLiteral("cordes"));
    // 300 bundles spread across 7 bank folders, large enough that the first scan is still running
    // when the second starts.
    for (int i = 0; i < 300; ++i)
        bundle(r, QStringLiteral("Acme/Bank %1/Patch %2.patch").arg(i % 7).arg(i), canaux({cordes}));
    // The reference text is read directly before any library exists, so the cache can be compared
    // byte for byte.
    const QString attendu = Bibliotheque::lirePatches();

    Bibliotheque bib;
    QSignalSpy fini(&bib, &Bibliotheque::chargementFini);
    bib.charger(true);
    bib.charger(true);
    ASSERT_TRUE(attendre(bib, fini));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // The first scan stopped: nothing of it was published, nor written.
    EXPECT_EQ(fini.count(), 1);
    EXPECT_EQ(bib.tous().size(), 300);
    QFile cache(Bibliotheque::cache());
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    // The cache must equal the full scan text, not a partial one from the stopped scan.
    EXPECT_EQ(QString::fromUtf8(cache.readAll()), attendu);
}

TEST(Charger, AnOlderLoadThatEndsAfterANewerOneIsDropped)
{
    tt::test::TempHome home;
    // Enough pool threads for a held load beside a free one, on any machine.
    struct Pool {
        int avant = QThreadPool::globalInstance()->maxThreadCount();
        Pool() { QThreadPool::globalInstance()->setMaxThreadCount(std::max(avant, 4)); }
        ~Pool() { QThreadPool::globalInstance()->setMaxThreadCount(avant); }
    } pool;
    // The disk index holds its first caller until released: the first load.
    struct IndexRetenu final : tt::IIndexDisques {
        mutable std::mutex m;
        mutable std::condition_variable cv;
        mutable int appels = 0;
        bool libere = false;
        QList<InstrumentDisque> charger() const override
        {
            std::unique_lock lock(m);
            const int n = ++appels;
            cv.notify_all();
            // Only the first call waits. The predicate also covers a `liberer` that happens before
            // the wait starts.
            if (n == 1)
                cv.wait(lock, [this] { return libere; });
            const QString nom = n == 1 ? QStringLiteral("Ancien") : QStringLiteral("Nouveau");
            return {InstrumentDisque{QStringLiteral("/d/") + nom, QStringLiteral("Kontakt"), QStringLiteral("Acme"),
                                     QStringLiteral("Strings"), nom, QStringLiteral("violon"), false}};
        }
        Disques::ClesEmpreintes clesEmpreintes() const override { return {}; }
        int compte() const
        {
            std::lock_guard lock(m);
            return appels;
        }
        // The flag is set under the lock and notified after it, so the waiter sees `libere` when
        // it rechecks the predicate.
        void liberer()
        {
            {
                std::lock_guard lock(m);
                libere = true;
            }
            cv.notify_all();
        }
    } index;
    tt::test::InstalleIndex installe(&index);

    Bibliotheque bib;
    QSignalSpy fini(&bib, &Bibliotheque::chargementFini);
    bib.charger(true);
    // The first load is now held inside the index. The second load started next runs on another
    // pool thread and completes alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return index.compte() == 1; }, 20000));
    bib.charger(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fini.count() == 1; }, 20000));
    EXPECT_EQ(noms(bib.tous()), QStringList{QStringLiteral("Nouveau")});
    EXPECT_FALSE(bib.chargement());

    // The older load ends now: what it found is not published.
    index.liberer();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(fini.count(), 1);
    EXPECT_EQ(noms(bib.tous()), QStringList{QStringLiteral("Nouveau")});
    EXPECT_FALSE(bib.chargement());
}

TEST(Charger, TheKontaktTemplateJobEndsBeforeTheLibraryGoes)
{
    tt::test::TempHome home;
    struct Lent final : tt::IModelesKontakt {
        std::atomic<bool> commence{false};
        std::atomic<bool> termine{false};
        // Sleeps 100 ms between the two flags, so the test can see the job still running when the
        // library is destroyed.
        int preparer() override
        {
            commence = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            termine = true;
            return 0;
        }
    } modeles;
    tt::test::InstalleModeles installe(&modeles);
    {
        Bibliotheque bib;
        bib.charger(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return modeles.commence.load(); }, 20000));
        // The job is running and unfinished when the library's scope closes.
        EXPECT_FALSE(modeles.termine.load());
    } // the library goes while the job runs
    // `termine` is already true right after the scope ends, so the library's destructor waited for
    // the job.
    EXPECT_TRUE(modeles.termine.load());
}

TEST(Charger, AScanGathersUserPatchesFactoryPatchesAndDiskInstrumentsInThatOrder)
{
    tt::test::TempHome home;
    bundle(Bibliotheque::racineLogic(), QStringLiteral("Acme/Strings/Violins.patch"),
           canaux({iconeDe(QStringLiteral("violon"))}));
    const QString app = tt::applicationsPath(QStringLiteral("Logic Pro.app"));
    // A factory patch inside the application bundle under the temporary home, read as the second
    // source.
    bundle(app, QStringLiteral("Contents/Resources/Patches/Instrument/Strings/Cellos.patch"));
    tt::test::IndexDisquesFaux index;
    tt::test::InstalleIndex installe(&index);
    index.instruments = {InstrumentDisque{QStringLiteral("/d/Violins.nki"), QStringLiteral("Kontakt"), QStringLiteral("Acme"),
                                          QStringLiteral("Strings"), QStringLiteral("Violins"), QStringLiteral("violon"), false},
                         InstrumentDisque{QStringLiteral("/d/Harp.nki"), QStringLiteral("Kontakt"), QStringLiteral("Acme"),
                                          QStringLiteral("Strings"), QStringLiteral("Harp"), QStringLiteral("harpe"), false}};
    // Renames bank Strings of vendor Acme to "Cordes". The key is vendor and bank joined by a tab.
    home.write(Bibliotheque::fichierNomsBanques(), "{\"Acme\\tStrings\":\"Cordes\"}");

    Bibliotheque bib;
    QSignalSpy fini(&bib, &Bibliotheque::chargementFini);
    bib.charger(true);
    ASSERT_TRUE(attendre(bib, fini));
    // Three entries, in the order user, factory, disk. The disk Violins with the same vendor, bank
    // and name as the user patch does not appear.
    ASSERT_EQ(noms(bib.tous()), (QStringList{QStringLiteral("Violins"), QStringLiteral("Cellos"), QStringLiteral("Harp")}));
    EXPECT_EQ(bib.tous()[0].bank, QStringLiteral("Cordes"));
    // The bank before renaming is kept in `banqueOrigine`.
    EXPECT_EQ(bib.tous()[0].banqueOrigine, QStringLiteral("Strings"));
    EXPECT_EQ(bib.tous()[0].family, QStringLiteral("violon"));
    EXPECT_EQ(bib.tous()[1].vendor, QStringLiteral("Apple"));
    EXPECT_EQ(bib.tous()[1].bank, QStringLiteral("Strings")); // another vendor: not renamed
    EXPECT_EQ(bib.tous()[2].bank, QStringLiteral("Cordes"));
    EXPECT_EQ(bib.tous()[2].source, QStringLiteral("Kontakt"));
    // Checks the counts the library reports after this mixed load.
    EXPECT_EQ(bib.nbPatches(), 2);
    EXPECT_EQ(bib.nbLibraries(), 1);
    // A scan also writes the factory cache.
    EXPECT_TRUE(QFileInfo::exists(PatchesApple::cache()));
}

TEST(Charger, ALibraryMayGoAwayDuringItsLoad)
{
    tt::test::TempHome home;
    const Arbre arbre;
    {
        Bibliotheque bib;
        // The library is destroyed right after starting a forced scan.
        bib.charger(true);
    }
    // The load ends in the background without the library; its files are whole.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(lignes(QString::fromUtf8(tt::test::readFile(Bibliotheque::cache()))), arbre.attendu(false));
}

TEST(Recharger, AVendorTableChangeShowsWithoutAScan)
{
    tt::test::TempHome home;
    home.write(Bibliotheque::cache(), "@@P\t/u/Instrument/Acme/S/Violins.patch\tAcme\tS\tViolins\tviolon\t17");
    home.write(PatchesApple::cache(), "/L.app/Strings/Cellos.patch\tStrings\tCellos\tcordes\t21\tApple\t\n"
                                      "/L.app/Synth/Pad.patch\tSynth\tPad\tsynth_pad\t99\tAlchemy\t");
    Bibliotheque bib;
    // `recharger` completes before returning, since the list is checked at once with no wait.
    bib.recharger();
    const auto vendors = [&] {
        QStringList out;
        for (const Patch& p : bib.tous())
            out << p.vendor;
        return out;
    };
    EXPECT_EQ(vendors(), (QStringList{QStringLiteral("Acme"), QStringLiteral("Apple"), QStringLiteral("Alchemy")}));

    Editeurs::Table t = Editeurs::table();
    t.insert(QStringLiteral("Acme"), QStringLiteral("Acme Audio"));
    t.insert(QStringLiteral("Apple"), QStringLiteral("Pomme"));
    ASSERT_TRUE(Editeurs::ecrire(t));
    bib.recharger();
    // Acme is renamed through the table, but "Apple" is not, even though the table has an entry
    // for it. Alchemy, which has no entry, also stays.
    EXPECT_EQ(vendors(), (QStringList{QStringLiteral("Acme Audio"), QStringLiteral("Apple"), QStringLiteral("Alchemy")}));
    // A reload from the caches sets neither the loading state nor a message.
    EXPECT_FALSE(bib.chargement());
    EXPECT_EQ(bib.message(), std::nullopt);
}
