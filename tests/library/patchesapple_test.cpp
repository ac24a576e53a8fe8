/*
 * Tests PatchesApple. It picks an application, scans that application's factory patch folder into
 * Patch entries, and assigns each entry a keyword family and a rank. The results go to a
 * tab-separated cache and a text report. Helpers build application bundles with an Info.plist
 * under a temporary Applications root and fix the clock so the report header is exact. A fake
 * running-application lookup can also be installed. The tests cover families, ranks and
 * folder-name cleaning, as well as the scan output and cache behaviour when no usable folder
 * exists. They also check which application is chosen and how leniently the cache is read back.
 */
#include "library/bibliotheque.h"
#include "library/dossiers.h"
#include "library/patchesapple.h"
#include "support/patchbundles.h"
#include "platform/clock.h"
#include "platform/plist.h"
#include "platform/workspace.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

using tt::test::bundle;
using tt::test::lignes;

namespace {

// An application bundle under the Applications root, with its Info.plist.
QString application(const QString& nom, const QString& identifiant, const QString& version, bool avecPatches = true)
{
    // Writes the bundle identifier, plus the short version only when it is non-empty. The patch
    // folder is created unless avecPatches is false, which gives a bundle that the chooser passes
    // over.
    const QString app = tt::applicationsPath(nom);
    QVariantMap info{{QStringLiteral("CFBundleIdentifier"), identifiant}};
    if (!version.isEmpty())
        info.insert(QStringLiteral("CFBundleShortVersionString"), version);
    QDir().mkpath(app + QStringLiteral("/Contents"));
    tt::Plist::writeFile(app + QStringLiteral("/Contents/Info.plist"), info, tt::Plist::Format::Xml);
    if (avecPatches)
        QDir().mkpath(PatchesApple::dossierPatches(app));
    return app;
}

QString logic(const QString& nom = QStringLiteral("Logic Beta.app"), const QString& version = QStringLiteral("11.0"))
{
    // Builds a bundle with the identifier that the chooser looks for.
    return application(nom, QStringLiteral("com.apple.logic10"), version);
}

QString ligne(const QString& path, const QString& bank, const QString& name, const QString& family, qint64 rank,
              const QString& vendor, const QString& groupe = {})
{
    // Builds one cache line in its column order: path, bank, name, family, rank, vendor, group.
    // Unlike the Patch constructor, this order puts the vendor sixth.
    return QStringList{path, bank, name, family, QString::number(rank), vendor, groupe}.join(u'\t');
}

struct Horloge : tt::test::VirtualTime {
    // Fixes virtual time, so the report header's timestamp is fixed.
    Horloge() : tt::test::VirtualTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC)) {}
};

// Reports app as the running application and returns no installed applications.
struct EnCours final : tt::IApplicationsLogic {
    QString app;
    std::optional<QString> enCours() const override { return app; }
    QStringList installees() const override { return {}; }
};

} // namespace

TEST(PatchesApple, KeywordFamilies)
{
    const struct {
        const char* texte;
        // The cases show the order of the rules. "Synth"/"Synthesizer" rules are tried before the
        // orchestral ones, and "pad" wins over "violin". A bare "Arp" opens no rule. "Double Bass"
        // counts as contrebasse only with an orchestral or section context, and as basse
        // otherwise. Text with no keyword gives an empty family.
        const char* famille;
    } cas[] = {
        {"Strings Ensembles Spiccato Strings", "cordes"},
        {"Synthesizer Bass Deep Sub", "synth_pad"},
        {"Synthesizer Arpeggiated Pulse", "synth_arp"},
        {"Arp Up", ""}, // "arp " alone does not open the synthesizer rule
        {"Synth Arp Up", "synth_arp"},
        {"Sequenced Pluck", "synth_arp"},
        {"Synth Lead Saw", "synth_lead"},
        {"Synth Bass Wobble", "synth_basse"},
        {"Bass Synth Wobble", "synth_basse"},
        {"Keypad FX", "synth_pad"},
        {"Violin Pad", "synth_pad"},
        {"Cinematic Hits", "sound_design"},
        {"Sound Effects Rain", "sound_design"},
        {"Drum Kit SoCal", "batterie"},
        {"Big Beat", "batterie"},
        {"Violin Solo", "violon"},
        {"Viola Ensemble", "alto"},
        {"Cello Section", "violoncelle"},
        {"Orchestral Double Bass Section", "contrebasse"},
        {"String Basses", "contrebasse"},
        {"Jazz Double Bass", "basse"},
        {"String Quartet", "cordes"},
        {"Piccolo Flute", "flute"},
        {"English Horn", "hautbois"},
        {"Clarinet", "clarinette"},
        {"Bassoon", "basson"},
        {"Woodwind Ensemble", "bois"},
        {"Horns Horn Section", "cor"},
        {"French Horn Solo", "cor"},
        {"Brass Horns in Brass Section", "cuivres"},
        {"Trumpet", "trompette"},
        {"Trombone", "trombone"},
        {"Tuba", "tuba"},
        {"Brass Ensemble", "cuivres"},
        {"Choir Aahs", "choeurs"},
        {"Voices", "choeurs"},
        {"Concert Harp", "harpe"},
        {"Timpani", "percussions"},
        {"Tubular Bells", "percussions"},
        {"Acoustic Guitar", "guitare"},
        {"Fretless Bass", "basse"},
        {"Steinway Grand Piano", "piano"},
        {"Vintage Clav", "piano"},
        {"World Kalimba", ""},
        {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(PatchesApple::famille(QString::fromUtf8(c.texte)), QString::fromUtf8(c.famille)) << c.texte;
}

TEST(PatchesApple, RanksAndFolderNumbers)
{
    // ordre lists 22 families and rang is a family's position in it. An unknown name, an empty
    // name or a different case gives 99.
    EXPECT_EQ(PatchesApple::ordre().size(), 22);
    EXPECT_EQ(PatchesApple::rang(QStringLiteral("flute")), 0);
    EXPECT_EQ(PatchesApple::rang(QStringLiteral("cor")), 5);
    EXPECT_EQ(PatchesApple::rang(QStringLiteral("cordes")), 21);
    EXPECT_EQ(PatchesApple::rang(QStringLiteral("synth_pad")), 99);
    EXPECT_EQ(PatchesApple::rang(QString()), 99);
    EXPECT_EQ(PatchesApple::rang(QStringLiteral("Flute")), 99);

    // propre drops a leading folder number followed by a space: digits alone, or a lower-case
    // letter plus digits. An upper-case prefix, a number with no space after it, or a trailing
    // number is kept.
    EXPECT_EQ(PatchesApple::propre(QStringLiteral("01 Orchestral")), QStringLiteral("Orchestral"));
    EXPECT_EQ(PatchesApple::propre(QStringLiteral("z10 Legacy")), QStringLiteral("Legacy"));
    EXPECT_EQ(PatchesApple::propre(QStringLiteral("2020 Vision")), QStringLiteral("Vision"));
    EXPECT_EQ(PatchesApple::propre(QStringLiteral("Orchestral 2")), QStringLiteral("Orchestral 2"));
    EXPECT_EQ(PatchesApple::propre(QStringLiteral("Z10 Legacy")), QStringLiteral("Z10 Legacy"));
    EXPECT_EQ(PatchesApple::propre(QStringLiteral("10Legacy")), QStringLiteral("10Legacy"));
}

TEST(PatchesApple, ScanOfTheFactoryFolder)
{
    tt::test::TempHome home;
    Horloge horloge;
    const QString app = logic();
    const QString r = PatchesApple::dossierPatches(app);
    // The extra bundle contents decide the vendor column. Only the deep sub bundle's contents give
    // the second vendor; the lower-case text in the brass bundle still gives "Apple".
    const QString spiccato = bundle(r, QStringLiteral("Strings/01 Ensembles/Spiccato Strings.patch"), {}, {}, "CST:ES2");
    const QString deep = bundle(r, QStringLiteral("Synthesizer/Bass/Deep Sub.patch"), {}, {},
                                QByteArray("\0\0UCuA", 6) + "..Alchemy..");
    const QString contre = bundle(r, QStringLiteral("Orchestral/Double Bass Section.patch"));
    const QString cor = bundle(r, QStringLiteral("Horns/Horn Section.patch"));
    const QString cuivres = bundle(r, QStringLiteral("Brass/Horns in Brass Section.patch"), {}, {}, "alchemy");
    const QString piano = bundle(r, QStringLiteral("z10 Legacy/Keys/02 Soft/Piano.patch"));
    // A plain file with a ".patch" name is still listed.
    const QString jazz = home.write(r + QStringLiteral("/Jazz/Double Bass.patch"), "a file, not a bundle");
    bundle(r, QStringLiteral("Root.patch"));                                 // directly in the root: not listed
    bundle(r, QStringLiteral("Strings/Outer.patch/Inner.patch"));             // inside a bundle: never seen
    bundle(r, QStringLiteral(".Hidden/Secret.patch"));                        // hidden
    bundle(r, QStringLiteral("Strings/Tab\tName.patch"));                     // cannot be cached
    // The outer bundle is listed although the bundle nested inside it is not.
    const QString outer = r + QStringLiteral("/Strings/Outer.patch");

    const QList<Patch> entrees = PatchesApple::scanner();
    // The bank is the cleaned first folder under the root. The group joins the deeper folders,
    // each cleaned, with " › ", so "z10 Legacy/Keys/02 Soft" gives "Legacy" and "Keys › Soft". The
    // rank follows the family, with 99 for synth_pad.
    const QSet<QString> attendu{
        ligne(spiccato, QStringLiteral("Strings"), QStringLiteral("Spiccato Strings"), QStringLiteral("cordes"), 21,
              QStringLiteral("Apple"), QStringLiteral("Ensembles")),
        ligne(deep, QStringLiteral("Synthesizer"), QStringLiteral("Deep Sub"), QStringLiteral("synth_pad"), 99,
              QStringLiteral("Alchemy"), QStringLiteral("Bass")),
        ligne(contre, QStringLiteral("Orchestral"), QStringLiteral("Double Bass Section"), QStringLiteral("contrebasse"),
              20, QStringLiteral("Apple")),
        ligne(cor, QStringLiteral("Horns"), QStringLiteral("Horn Section"), QStringLiteral("cor"), 5, QStringLiteral("Apple")),
        ligne(cuivres, QStringLiteral("Brass"), QStringLiteral("Horns in Brass Section"), QStringLiteral("cuivres"), 9,
              QStringLiteral("Apple")),
        ligne(piano, QStringLiteral("Legacy"), QStringLiteral("Piano"), QStringLiteral("piano"), 15, QStringLiteral("Apple"),
              QStringLiteral("Keys \u203A Soft")),
        ligne(jazz, QStringLiteral("Jazz"), QStringLiteral("Double Bass"), QStringLiteral("basse"), 14, QStringLiteral("Apple")),
        ligne(outer, QStringLiteral("Strings"), QStringLiteral("Outer"), QStringLiteral("cordes"), 21, QStringLiteral("Apple")),
    };
    const QByteArray cache = tt::test::readFile(PatchesApple::cache());
    // The cache is written without a trailing newline.
    EXPECT_FALSE(cache.endsWith('\n'));
    EXPECT_EQ(lignes(QString::fromUtf8(cache)), attendu);
    // The tab-named bundle is missing from both the cache and the returned entries, which number
    // eight.
    EXPECT_EQ(entrees.size(), attendu.size());

    // The cache reads back as the scan's entries.
    EXPECT_EQ(PatchesApple::lireCache(), entrees);

    // The report holds a timestamped header, the chosen application's path, the total count and
    // the count with the second vendor.
    EXPECT_EQ(QString::fromUtf8(tt::test::readFile(PatchesApple::rapport())),
              QStringLiteral("Recherche des patches Apple — 2026-03-04 05:06:07 +0000\n"
                             "application : %1\npatches : 8 (dont Alchemy : 1)")
                  .arg(app));
}

TEST(PatchesApple, WithoutLogicTheOldCacheStays)
{
    tt::test::TempHome home;
    Horloge horloge;
    const QByteArray avant = "/L.app/Strings/Cellos.patch\tStrings\tCellos\tcordes\t21\tApple\t";
    home.write(PatchesApple::cache(), avant);
    // An application of another identifier is no Logic.
    application(QStringLiteral("Other.app"), QStringLiteral("com.example.daw"), QStringLiteral("1.0"));

    // With no bundle of the expected identifier, the scan returns nothing and the old cache bytes
    // stay. The report records that no application was found.
    EXPECT_TRUE(PatchesApple::scanner().isEmpty());
    EXPECT_EQ(tt::test::readFile(PatchesApple::cache()), avant);
    EXPECT_EQ(QString::fromUtf8(tt::test::readFile(PatchesApple::rapport())),
              QStringLiteral("Recherche des patches Apple — 2026-03-04 05:06:07 +0000\naucune application Logic trouvée"));
}

TEST(PatchesApple, WithoutLogicNoDataFolderIsCreatedForTheReport)
{
    tt::test::TempHome home;
    EXPECT_TRUE(PatchesApple::scanner().isEmpty());
    // Without an application, the scan does not create the data folder.
    EXPECT_FALSE(QFileInfo::exists(Dossiers::racine()));
}

TEST(PatchesApple, AnUnreadableFactoryFolderKeepsTheOldCache)
{
    tt::test::TempHome home;
    Horloge horloge;
    // The version is empty and no patch folder is made; a file takes its place, so the folder
    // cannot be read.
    const QString app = application(QStringLiteral("Logic Pro.app"), QStringLiteral("com.apple.logic10"), {}, false);
    const QString r = PatchesApple::dossierPatches(app);
    home.write(r, "a file where the folder should be");
    const QByteArray avant = "old";
    home.write(PatchesApple::cache(), avant);

    // An unreadable folder leaves the old cache untouched, and the report names that folder as
    // unreadable.
    EXPECT_TRUE(PatchesApple::scanner().isEmpty());
    EXPECT_EQ(tt::test::readFile(PatchesApple::cache()), avant);
    EXPECT_EQ(QString::fromUtf8(tt::test::readFile(PatchesApple::rapport())),
              QStringLiteral("Recherche des patches Apple — 2026-03-04 05:06:07 +0000\napplication : %1\n%2 : illisible")
                  .arg(app, r));
}

TEST(PatchesApple, AnEmptyFactoryFolderEmptiesTheCache)
{
    tt::test::TempHome home;
    logic();
    home.write(PatchesApple::cache(), "/L.app/Strings/Cellos.patch\tStrings\tCellos\tcordes\t21\tApple\t");
    // A readable but empty folder is a successful scan, so the cache is rewritten as an existing
    // zero-byte file.
    EXPECT_TRUE(PatchesApple::scanner().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(PatchesApple::cache()));
    EXPECT_EQ(tt::test::readFile(PatchesApple::cache()), QByteArray());
}

TEST(PatchesApple, WhichLogicApplication)
{
    tt::test::TempHome home;
    // With no bundles at all, no application is chosen.
    EXPECT_EQ(PatchesApple::applicationLogic(), std::nullopt);

    // By bundle identifier: the highest version first; a bundle without patches is passed over.
    application(QStringLiteral("Logic Old.app"), QStringLiteral("com.apple.logic10"), QStringLiteral("10.8.1"));
    const QString onze = application(QStringLiteral("Tools/Logic New.app"), QStringLiteral("com.apple.logic10"),
                                     QStringLiteral("11.0"));
    application(QStringLiteral("Logic Newest.app"), QStringLiteral("com.apple.logic10"), QStringLiteral("12.0"), false);
    // Among bundles with the identifier, the highest version wins: 12.0 is skipped for lacking a
    // patch folder, so 11.0 beats 10.8.1.
    EXPECT_EQ(PatchesApple::applicationLogic(), onze);

    // The usual names come before the identifier lookup, whatever their version.
    const QString nomme = application(QStringLiteral("Logic Pro X.app"), QStringLiteral("x"), QStringLiteral("1"));
    // A bundle with one of the usual names is chosen ahead of the identifier lookup, even with
    // identifier "x" and version "1".
    EXPECT_EQ(PatchesApple::applicationLogic(), nomme);

    // The running Logic comes first.
    const QString courant = application(QStringLiteral("Elsewhere/Running.app"), QStringLiteral("com.apple.logic10"), {});
    EnCours enCours;
    enCours.app = courant;
    tt::test::InstalleApplications installe(&enCours);
    // While the lookup is installed, the running application comes first, even outside the usual
    // names and without a version.
    EXPECT_EQ(PatchesApple::applicationLogic(), courant);
}

TEST(PatchesApple, CacheLinesReadAsTheyCan)
{
    tt::test::TempHome home;
    EXPECT_TRUE(PatchesApple::lireCache().isEmpty());
    // A missing cache reads as empty. A line must have at least seven tab-separated fields: the
    // six-field line and the empty line are dropped, while extra fields are ignored.
    home.write(PatchesApple::cache(), "/a.patch\tB\tN\tcordes\tabc\tApple\tG\n"
                                      "/six.patch\tB\tN\tcordes\t21\tApple\n"
                                      "\n"
                                      "/b.patch\tB\tM\t\t-3\tAlchemy\t\textra");
    const QList<Patch> out = PatchesApple::lireCache();
    ASSERT_EQ(out.size(), 2);
    // A rank that is not a number becomes 99.
    EXPECT_EQ(out[0], Patch(QStringLiteral("/a.patch"), QStringLiteral("Apple"), QStringLiteral("B"), QStringLiteral("N"),
                            QStringLiteral("cordes"), 99, QStringLiteral("G")));
    // A negative rank is kept as is, and an empty family or group stays empty.
    EXPECT_EQ(out[1], Patch(QStringLiteral("/b.patch"), QStringLiteral("Alchemy"), QStringLiteral("B"), QStringLiteral("M"),
                            QString(), -3));
}
