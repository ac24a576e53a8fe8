/*
 * Tests for the duplicate-name renamer. `renommerDoublons(bib, recharger)` picks a new name from
 * each duplicate's bank and renames the user's bundle folders in place. It rewrites the named
 * channels inside data.plist in the file's own format and writes a tab-separated record of each
 * old and new path. It then leaves a count message in `messageApres()` and calls the reload
 * callback once. The fixture shares a temporary home, a virtual clock and one `Bibliotheque`
 * across each test, and its callback counts reloads. The last test drives the same work through
 * `Bibliotheque::renommerDoublons`, which reloads in the background.
 */
#include "library/doublons.h"

#include "library/bibliotheque.h"
#include "library/noms.h"
#include "platform/clock.h"
#include "platform/plist.h"
#include "platform/roots.h"
#include "support/guards.h"
#include "support/patchbundles.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Key of a channel's name in data.plist; the renamer writes the new name under this key and
// nowhere else.
const QString kChannelName = QStringLiteral("Channel_name");

// A patch bundle whose data.plist has two channels: the first named, the second
// without a name, and a key that must survive the rewrite.
QString bundle(const QString& dossier, const QString& nom, tt::Plist::Format format)
{
    // The bundle lives at racineLogic/dossier/nom.patch; dossier may hold several levels, as
    // "Alpha/Un", so two bundles with one name can sit side by side.
    const QString chemin = tt::joinPath(tt::joinPath(Bibliotheque::racineLogic(), dossier), nom + QStringLiteral(".patch"));
    // The bundle folder is made first so that data.plist has a folder to be written into.
    QDir().mkpath(chemin);
    // The second channel has no name key, so the tests can check that the rewrite leaves it
    // without one. The "version" entry must come back as 3 after the rewrite.
    const QVariantMap racine{
        {QStringLiteral("channels"),
         QVariantList{QVariantMap{{kChannelName, nom}, {QStringLiteral("Channel_type"), qint64(1)}},
                      QVariantMap{{QStringLiteral("Channel_type"), qint64(2)}}}},
        {QStringLiteral("version"), qint64(3)},
    };
    // The caller picks binary or XML, so a test can check that each file keeps the encoding it
    // had.
    tt::Plist::writeFile(tt::joinPath(chemin, QStringLiteral("data.plist")), racine, format);
    return chemin;
}

// The bank argument is what the renamer derives its code from: Alpha gives ALP. The source
// defaults to "patch"; disk instruments pass "kontakt" instead.
Patch patch(const QString& chemin, const QString& banque, const QString& nom, const QString& source = QStringLiteral("patch"))
{
    return Patch(chemin, QStringLiteral("Acme"), banque, nom, QStringLiteral("violon"), 0, {}, source);
}

// Returns an empty list when the record cannot be opened. The record must not end in a newline, so
// the split gives one entry per line: a header and two moves give three entries.
QStringList lignes(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.endsWith('\n'));
    return QString::fromUtf8(bytes).split(u'\n');
}

// Raw bytes rather than a parsed document, so `isBinary` judges the encoding actually on disk.
QByteArray brut(const QString& chemin)
{
    return tt::test::readFile(tt::joinPath(chemin, QStringLiteral("data.plist")));
}

// Each test gets a fresh home, clock and library. The backup folder and record names therefore
// depend only on that test's setup.
class DoublonsTest : public ::testing::Test {
protected:
    tt::test::TempHome home;
    // A fixed virtual time makes the record's file name, which carries the time down to the
    // second, predictable.
    tt::test::VirtualTime temps{QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9))};
    tt::VirtualClock& horloge = temps.clock();
    Bibliotheque bib;
    int rechargements = 0;
    // Counts reloads. It also checks that the count message is already stored when the reload
    // callback runs, which means `renommerDoublons` sets the message before calling back.
    std::function<void()> recharger = [this] {
        ++rechargements;
        // The message is left for the reload that follows.
        EXPECT_TRUE(bib.messageApres().has_value());
    };
};

} // namespace

// Three patches share the name Violins: two user bundles, in the Alpha and Beta banks, and one
// factory path inside the application. Only the two user bundles are renamed.
TEST_F(DoublonsTest, RenamesBundlesAndChannelsKeepingEachPlistFormat)
{
    const QString alpha = bundle(QStringLiteral("Alpha"), QStringLiteral("Violins"), tt::Plist::Format::Binary);
    const QString beta = bundle(QStringLiteral("Beta"), QStringLiteral("Violins"), tt::Plist::Format::Xml);
    // This factory path is never created on disk and does not appear in the record, so renaming
    // leaves it out.
    const QString usine = QStringLiteral("/Applications/Logic Pro.app/Contents/Resources/Patches/Instrument/Violins.patch");
    bib.setTous({patch(alpha, QStringLiteral("Alpha"), QStringLiteral("Violins")),
                 patch(beta, QStringLiteral("Beta"), QStringLiteral("Violins")),
                 patch(usine, QStringLiteral("Orchestral"), QStringLiteral("Violins"))});

    // The returned value is the path of the record that was written.
    const QString sauvegarde = renommerDoublons(bib, recharger);

    // The new name is the bank's code followed by the old name, and the bundle stays in the same
    // parent folder: Alpha/Violins.patch becomes Alpha/ALP Violins.patch.
    const QString alphaNeuf = tt::joinPath(QFileInfo(alpha).absolutePath(), QStringLiteral("ALP Violins.patch"));
    const QString betaNeuf = tt::joinPath(QFileInfo(beta).absolutePath(), QStringLiteral("BET Violins.patch"));
    EXPECT_FALSE(QFileInfo::exists(alpha));
    ASSERT_TRUE(QFileInfo::exists(alphaNeuf));
    ASSERT_TRUE(QFileInfo::exists(betaNeuf));

    // Binary stays binary, XML stays XML; only named channels get the new name.
    EXPECT_TRUE(tt::Plist::isBinary(brut(alphaNeuf)));
    EXPECT_FALSE(tt::Plist::isBinary(brut(betaNeuf)));
    // Checks both renamed bundles: the version entry survives, the first channel carries the new
    // name and keeps its type, and the second channel still has no name.
    for (const auto& [chemin, nom] : {std::pair{alphaNeuf, QStringLiteral("ALP Violins")}, std::pair{betaNeuf, QStringLiteral("BET Violins")}}) {
        const std::optional<tt::Plist::Document> doc = tt::Plist::readFile(tt::joinPath(chemin, QStringLiteral("data.plist")));
        ASSERT_TRUE(doc);
        const QVariantMap racine = doc->root.toMap();
        EXPECT_EQ(racine.value(QStringLiteral("version")).toLongLong(), 3);
        const QVariantList canaux = racine.value(QStringLiteral("channels")).toList();
        ASSERT_EQ(canaux.size(), 2);
        EXPECT_EQ(canaux.at(0).toMap().value(kChannelName).toString(), nom);
        EXPECT_EQ(canaux.at(0).toMap().value(QStringLiteral("Channel_type")).toLongLong(), 1);
        EXPECT_FALSE(canaux.at(1).toMap().contains(kChannelName));
    }

    // The record goes into the backup folder under the home, named from the virtual clock's time.
    EXPECT_EQ(sauvegarde, tt::joinPath(Doublons::dossierSauvegardes(), QStringLiteral("renommage-doublons-20250307-140509.tsv")));
    EXPECT_EQ(Doublons::dossierSauvegardes(), home.home(QStringLiteral("Music/TesmoraTemplate/Sauvegardes")));
    // A header line comes first, then one line per moved bundle with the old and new paths
    // separated by a tab.
    EXPECT_EQ(lignes(sauvegarde), (QStringList{QStringLiteral("ancien\tnouveau"), alpha + u'\t' + alphaNeuf, beta + u'\t' + betaNeuf}));
    EXPECT_EQ(bib.messageApres(), QStringLiteral("2 patch(es) renommé(s). Redémarrez Logic pour qu’il voie les nouveaux noms."));
    // There is a single reload for the whole run, not one per renamed bundle.
    EXPECT_EQ(rechargements, 1);
}

// Two Alpha bundles named Violins need numbered names, and Beta's rename runs into a folder that
// is already there.
TEST_F(DoublonsTest, NumbersTakenNamesAndRecordsFailures)
{
    const QString a1 = bundle(QStringLiteral("Alpha/Un"), QStringLiteral("Violins"), tt::Plist::Format::Xml);
    const QString a2 = bundle(QStringLiteral("Alpha/Deux"), QStringLiteral("Violins"), tt::Plist::Format::Xml);
    const QString b = bundle(QStringLiteral("Beta"), QStringLiteral("Violins"), tt::Plist::Format::Xml);
    // A bundle that the list does not show is in the way of Beta's new name.
    const QString obstacle = bundle(QStringLiteral("Beta"), QStringLiteral("BET Violins"), tt::Plist::Format::Xml);
    // Listed under Gamma as "alp violins", this makes "ALP Violins" count as taken regardless of
    // case. The two Alpha bundles therefore get "ALP Violins 2" and "ALP Violins 3", while Gamma's
    // unique name stays as it is.
    const QString pris = bundle(QStringLiteral("Gamma"), QStringLiteral("alp violins"), tt::Plist::Format::Xml);
    bib.setTous({patch(a1, QStringLiteral("Alpha"), QStringLiteral("Violins")),
                 patch(a2, QStringLiteral("Alpha"), QStringLiteral("Violins")),
                 patch(b, QStringLiteral("Beta"), QStringLiteral("Violins")),
                 patch(pris, QStringLiteral("Gamma"), QStringLiteral("alp violins"))});

    const QString sauvegarde = renommerDoublons(bib, recharger);
    const QString a1Neuf = tt::joinPath(QFileInfo(a1).absolutePath(), QStringLiteral("ALP Violins 2.patch"));
    const QString a2Neuf = tt::joinPath(QFileInfo(a2).absolutePath(), QStringLiteral("ALP Violins 3.patch"));
    EXPECT_TRUE(QFileInfo::exists(a1Neuf));
    EXPECT_TRUE(QFileInfo::exists(a2Neuf));

    // Beta's move is refused: its folder keeps its name, its channel already has
    // the new one, and the bundle in the way is untouched.
    EXPECT_TRUE(QFileInfo::exists(b));
    // Beta's channel already carries "BET Violins" although its folder did not move, so the plist
    // rewrite comes before the folder move and is not undone when the move fails.
    EXPECT_EQ(tt::Plist::readFile(tt::joinPath(b, QStringLiteral("data.plist")))->root.toMap().value(QStringLiteral("channels")).toList().at(0).toMap().value(kChannelName).toString(),
              QStringLiteral("BET Violins"));
    EXPECT_EQ(tt::Plist::readFile(tt::joinPath(obstacle, QStringLiteral("data.plist")))->root.toMap().value(QStringLiteral("channels")).toList().at(0).toMap().value(kChannelName).toString(),
              QStringLiteral("BET Violins"));
    EXPECT_TRUE(QFileInfo::exists(tt::joinPath(obstacle, QStringLiteral("data.plist"))));

    const QStringList l = lignes(sauvegarde);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l.at(1), a1 + u'\t' + a1Neuf);
    EXPECT_EQ(l.at(2), a2 + u'\t' + a2Neuf);
    // A failed move is recorded as "# échec <old path> : " followed by a reason; the next check
    // makes sure that reason is not empty.
    EXPECT_TRUE(l.at(3).startsWith(QStringLiteral("# échec ") + b + QStringLiteral(" : "))) << l.at(3).toStdString();
    EXPECT_GT(l.at(3).size(), (QStringLiteral("# échec ") + b + QStringLiteral(" : ")).size());
    // Only the moves that succeeded are counted, so the failure leaves the count at 2.
    EXPECT_EQ(bib.messageApres(), QStringLiteral("2 patch(es) renommé(s). Redémarrez Logic pour qu’il voie les nouveaux noms."));

    // A second run in the same second keeps the first record.
    const QString encore = renommerDoublons(bib, recharger);
    EXPECT_NE(encore, sauvegarde);
    EXPECT_EQ(lignes(sauvegarde).size(), 4);
    EXPECT_EQ(rechargements, 2);
}

// Kontakt instruments under /Volumes, shown on the libraries tab, share a name but are not
// bundles. Nothing is renamed, no `patchesDeplaces` signal is sent, the record holds only its
// header, and the message and the reload still happen once.
TEST_F(DoublonsTest, DiskInstrumentsAndFactoryPatchesKeepTheirNames)
{
    bib.setOnglet(Bibliotheque::kOngletLibraries);
    bib.setTous({patch(QStringLiteral("/Volumes/Libs/Alpha/Violins.nki"), QStringLiteral("Alpha"), QStringLiteral("Violins"), QStringLiteral("kontakt")),
                 patch(QStringLiteral("/Volumes/Libs/Beta/Violins.nki"), QStringLiteral("Beta"), QStringLiteral("Violins"), QStringLiteral("kontakt"))});
    int deplacements = 0;
    QObject::connect(&bib, &Bibliotheque::patchesDeplaces, [&] { ++deplacements; });
    const QString sauvegarde = renommerDoublons(bib, recharger);
    // Nothing moved, nothing told.
    EXPECT_EQ(deplacements, 0);
    EXPECT_EQ(lignes(sauvegarde), QStringList{QStringLiteral("ancien\tnouveau")});
    EXPECT_EQ(bib.messageApres(), QStringLiteral("0 patch(es) renommé(s). Redémarrez Logic pour qu’il voie les nouveaux noms."));
    EXPECT_EQ(rechargements, 1);
}

TEST_F(DoublonsTest, TellsTheBundlesItMovedBeforeTheReload)
{
    // A fingerprint is known for "Alp Violins": the new name with the bank's code
    // in front keeps it, the one with the bank in brackets does not.
    tt::test::IndexDisquesFaux index;
    // Gives the index a fingerprint key for "Alp Violins"; the last field of each move tells
    // whether its new name still matches a key.
    index.cles.noms = {Disques::cle(QStringLiteral("Alp Violins"))};
    const tt::test::InstalleIndex installe(&index);
    const QString nom = QStringLiteral("Alp Violins");
    const QString alpha = bundle(QStringLiteral("Alpha"), nom, tt::Plist::Format::Xml);
    const QString beta = bundle(QStringLiteral("Beta"), nom, tt::Plist::Format::Xml);
    // Three Alp Violins bundles: the name already begins with Alpha's code, so Alpha takes the
    // bank in brackets, while Beta and Gamma take their code in front.
    const QString gamma = bundle(QStringLiteral("Gamma"), nom, tt::Plist::Format::Xml);
    // In the way of Gamma's new name: its move fails and is not told.
    bundle(QStringLiteral("Gamma"), QStringLiteral("GAM Alp Violins"), tt::Plist::Format::Xml);
    bib.setTous({patch(alpha, QStringLiteral("Alpha"), nom), patch(beta, QStringLiteral("Beta"), nom),
                 patch(gamma, QStringLiteral("Gamma"), nom)});

    // Each emission of `patchesDeplaces` is appended here as one list of moves.
    QList<QList<Bibliotheque::Deplacement>> dits;
    QObject::connect(&bib, &Bibliotheque::patchesDeplaces, [&](const QList<Bibliotheque::Deplacement>& d) { dits.append(d); });
    // Checks that exactly one signal has arrived before the reload runs, then counts the reload.
    const auto rechargerApres = [&] {
        // Told before the reload starts.
        EXPECT_EQ(dits.size(), 1);
        recharger();
    };
    renommerDoublons(bib, rechargerApres);

    // Builds the expected new path next to the old bundle: "<parent folder>/<new name>.patch".
    const auto dans = [](const QString& ancien, const char* nouveau) {
        return tt::joinPath(QFileInfo(ancien).absolutePath(), QString::fromUtf8(nouveau) + QStringLiteral(".patch"));
    };
    ASSERT_EQ(dits.size(), 1);
    // Only Alpha and Beta are reported. "Alp Violins (Alpha)" no longer matches the key and is
    // flagged false, while "BET Alp Violins" still matches it and is flagged true. Gamma's failed
    // move is left out.
    EXPECT_EQ(dits.first(), (QList<Bibliotheque::Deplacement>{
                                {alpha, dans(alpha, "Alp Violins (Alpha)"), QStringLiteral("Alp Violins (Alpha)"), false},
                                {beta, dans(beta, "BET Alp Violins"), QStringLiteral("BET Alp Violins"), true},
                            }));
    EXPECT_TRUE(QFileInfo::exists(gamma));
    EXPECT_EQ(rechargements, 1);
}

// `nomDistinctif` gives the bank's code plus the name, or the name plus the bank in brackets when
// the name already begins with the code. Every result is a single file name component that does
// not start with a dot.
TEST(Doublons, DistinctiveNamesAreOneSafeFileNameComponent)
{
    struct Cas {
        const char* nom;
        const char* banque;
        const char* attendu;
    };
    // The code is taken from the bank's words: "Velvet Hall Strings" gives VHS, a single word
    // gives its first three letters upper-cased, and path pieces such as ".." are skipped. A name
    // of ".." becomes empty, a leading dot is dropped, and "/" or ":" becomes "-".
    const Cas cas[] = {
        {"Violins", "Alpha", "ALP Violins"},
        {"Alp Violins", "Alpha", "Alp Violins (Alpha)"},  // already starts with the code
        {"Violins", "", "Violins ()"},                    // a bank without a code
        {"Violins", "Velvet Hall Strings", "VHS Violins"},
        {"Violins", "../../Library", "LIB Violins"},
        {"Violins", "Strings/Brass", "SB Violins"},
        {"..", "", "()"},
        {".cache", "--", "cache (--)"},
        {"A/B:C", "--", "A-B-C (--)"},
    };
    for (const Cas& c : cas) {
        const QString n = Doublons::nomDistinctif(QString::fromUtf8(c.nom), QString::fromUtf8(c.banque));
        EXPECT_EQ(n, QString::fromUtf8(c.attendu)) << c.nom << " / " << c.banque;
        EXPECT_FALSE(n.contains(u'/'));
        EXPECT_FALSE(n.startsWith(u'.'));
    }
}

// Runs the rename through the library, which then reloads in the background and shows the count
// once that load has read the renamed bundles.
TEST_F(DoublonsTest, TheLibraryRenamesThenReloadsAndShowsTheCountOnce)
{
    // Single-channel patches: the scan leaves patches of several strips out.
    const auto simple = [](const QString& dossier, tt::Plist::Format format) {
        const QString chemin = bundle(dossier, QStringLiteral("Violins"), format);
        // The bundle's plist is overwritten with a single named channel, so the rescan keeps it.
        const QVariantMap racine{{QStringLiteral("channels"), QVariantList{QVariantMap{{kChannelName, QStringLiteral("Violins")}}}}};
        tt::Plist::writeFile(tt::joinPath(chemin, QStringLiteral("data.plist")), racine, format);
        return chemin;
    };
    const QString alpha = simple(QStringLiteral("Alpha/Strings"), tt::Plist::Format::Binary);
    const QString beta = simple(QStringLiteral("Beta/Strings"), tt::Plist::Format::Xml);
    bib.setTous({patch(alpha, QStringLiteral("Alpha"), QStringLiteral("Violins")),
                 patch(beta, QStringLiteral("Beta"), QStringLiteral("Violins"))});

    QSignalSpy fini(&bib, &Bibliotheque::chargementFini);
    bib.renommerDoublons();
    // The load is already under way when the call returns, so the test waits for `chargementFini`
    // for up to ten seconds.
    EXPECT_TRUE(bib.chargement());
    ASSERT_TRUE(fini.wait(10000));

    // The reload scanned the renamed bundles and consumed the message.
    EXPECT_EQ(bib.message(), QStringLiteral("2 patch(es) renommé(s). Redémarrez Logic pour qu’il voie les nouveaux noms."));
    // The reload moved the stored message into `message()` and cleared `messageApres()`, so the
    // count is shown once.
    EXPECT_FALSE(bib.messageApres().has_value());
    QStringList noms;
    for (const Patch& p : bib.tous())
        noms << p.name;
    noms.sort();
    // The patch names come from the rescanned bundles, which now carry the new names.
    EXPECT_EQ(noms, (QStringList{QStringLiteral("ALP Violins"), QStringLiteral("BET Violins")}));
}
