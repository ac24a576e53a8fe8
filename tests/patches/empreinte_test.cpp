/*
 * Tests the fingerprint table. A user file is preferred to the resource empreintes.json when it
 * reads as valid, and the loaded table is cached until `viderCache`. Patches are matched to
 * entries by name, with or without a leading code, and told apart by bank; entries become `Fiche`
 * values, and key sets are given for the disk scan. The tests also cover imports with a
 * timestamped backup, their refusal cases, and lookups from several threads. The helpers build the
 * JSON shape the loader reads and minimal `Patch` values; the fixture empties the cache before and
 * after each test so no test sees another's table.
 */
#include "patches/empreinte.h"

#include "support/guards.h"
#include "support/temphome.h"

#include "project/bilan.h"

#include "platform/clock.h"
#include "platform/jsonfile.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Compact bytes, used both to write files and to compare file contents after an import.
QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Wraps entries under "instruments", the top-level object the loader reads.
QJsonObject instruments(const QJsonObject& entrees)
{
    return {{QStringLiteral("instruments"), entrees}};
}

// Only non-empty arguments become keys, so `entree()` is an empty object, the smallest entry that
// still matches.
QJsonObject entree(const QString& patch = {}, const QString& banque = {}, const QJsonObject& gain = {},
                   const QString& jeu = {})
{
    QJsonObject e;
    if (!patch.isEmpty())
        e.insert(QStringLiteral("patch"), patch);
    if (!banque.isEmpty())
        e.insert(QStringLiteral("banque"), banque);
    if (!gain.isEmpty())
        e.insert(QStringLiteral("gain"), gain);
    if (!jeu.isEmpty())
        e.insert(QStringLiteral("jeu"), jeu);
    return e;
}

// A patch with the name under test, an optional instrument path and a patch path; the other fields
// are fixed.
Patch patch(const QString& nom, const QString& instrument = {}, const QString& chemin = QStringLiteral("/p"))
{
    return Patch(chemin, QStringLiteral("V"), QStringLiteral("B"), nom, {}, 0, {}, QStringLiteral("Kontakt"), instrument);
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to empty
// bytes.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Empreintes : public ::testing::Test {
protected:
    // The cache is process-wide, so it is emptied on both sides of each test.
    void SetUp() override { Empreinte::viderCache(); }
    void TearDown() override { Empreinte::viderCache(); }

    void utilisateur(const QByteArray& octets) { home.write(Empreinte::fichierUtilisateur(), octets); }
    void ressource(const QByteArray& octets) { home.write(tt::resourcesPath(QStringLiteral("empreintes.json")), octets); }

    tt::test::TempHome home;
};

// Restores the system clock even when an assertion fails.
struct Horloge : tt::test::VirtualTime {
    explicit Horloge(const QDateTime& t) : tt::test::VirtualTime(t), virtuelle(clock()) {}
    tt::VirtualClock& virtuelle;
};

} // namespace

TEST_F(Empreintes, FirstValidFileWinsAlone)
{
    // With no file at all, both the list and the table are empty.
    EXPECT_TRUE(Empreinte::fichiers().isEmpty());
    EXPECT_TRUE(Empreinte::charger().isEmpty());

    ressource(json(instruments({{QStringLiteral("Res/A"), entree()}, {QStringLiteral("Res/B"), entree()}})));
    // A user file whose instruments hold one number among objects is skipped.
    utilisateur(json(instruments({{QStringLiteral("User/C"), entree()}, {QStringLiteral("User/D"), 3}})));
    // The empty table read just above is cached and must be dropped.
    Empreinte::viderCache();
    // Both existing candidates are listed, the user file first.
    EXPECT_EQ(Empreinte::fichiers(), QStringList({Empreinte::fichierUtilisateur(), tt::resourcesPath(QStringLiteral("empreintes.json"))}));
    EXPECT_EQ(Empreinte::charger().keys(), QStringList({QStringLiteral("Res/A"), QStringLiteral("Res/B")}));

    // A valid user file hides the resource file completely.
    utilisateur(json(instruments({{QStringLiteral("User/C"), entree()}})));
    // `charger` still returns the resource table because the cache was not emptied.
    EXPECT_EQ(Empreinte::charger().keys(), QStringList({QStringLiteral("Res/A"), QStringLiteral("Res/B")})) << "cached";
    Empreinte::viderCache();
    EXPECT_EQ(Empreinte::charger().keys(), QStringList({QStringLiteral("User/C")}));

    // Not JSON, no "instruments", an array root and a non-object "instruments" each fall back to
    // the resource's two entries.
    for (const QByteArray& invalide : {QByteArray("not json"), QByteArray("{}"), QByteArray("[]"),
                                       json({{QStringLiteral("instruments"), 1}})}) {
        utilisateur(invalide);
        Empreinte::viderCache();
        EXPECT_EQ(Empreinte::charger().size(), 2) << invalide.toStdString();
    }
}

TEST_F(Empreintes, LookupByNameWithAndWithoutCode)
{
    ressource(json(instruments({
        {QStringLiteral("Bank/Strings/ABC Violins 1"), entree({}, {}, {{QStringLiteral("patch_db"), -3}})},
        {QStringLiteral("Other/Violins"), entree(QStringLiteral("Solo Violins"))},
        {QStringLiteral("sine:1234"), entree(QStringLiteral("Horns"))},
        {QStringLiteral("Odd/---"), entree()},
    })));
    // One lookup case: the patch name and the expected key, empty when no fingerprint should
    // match.
    struct Cas {
        QString nom;
        QString cle; // empty: no fingerprint
    };
    // Matching ignores case and punctuation. A leading code word may be missing or different
    // ("Violins 1", "XY Violins 1"). An entry with "patch" is found by that name, not by its key's
    // last part.
    const Cas cas[] = {
        {QStringLiteral("ABC Violins 1"), QStringLiteral("Bank/Strings/ABC Violins 1")},
        {QStringLiteral("Violins 1"), QStringLiteral("Bank/Strings/ABC Violins 1")},
        {QStringLiteral("XY Violins 1"), QStringLiteral("Bank/Strings/ABC Violins 1")},
        {QStringLiteral("violins-1"), QStringLiteral("Bank/Strings/ABC Violins 1")},
        {QStringLiteral("Solo Violins"), QStringLiteral("Other/Violins")},
        {QStringLiteral("Violins"), {}}, // indexed under its "patch" name only
        {QStringLiteral("Horns"), {}},   // SINE keys are never returned
        {QStringLiteral("…"), {}},       // no letters or digits
    };
    for (const Cas& c : cas) {
        const std::optional<Empreinte::Fiche> f = Empreinte::fiche(patch(c.nom));
        EXPECT_EQ(f ? f->cle : QString(), c.cle) << c.nom.toStdString();
    }
    // "patch_db" becomes the fiche's `gainDb`.
    EXPECT_EQ(Empreinte::fiche(patch(QStringLiteral("Violins 1")))->gainDb, -3.0);
}

TEST_F(Empreintes, HomonymsAreToldApartByBank)
{
    ressource(json(instruments({
        {QStringLiteral("Alpha Strings/Cello"), entree()},
        {QStringLiteral("x/Cello"), entree({}, QStringLiteral("Beta Strings"))},
    })));
    struct Cas {
        QString instrument;
        QString chemin;
        QString cle;
    };
    // The bank is taken from the instrument path, or from the patch path when there is no
    // instrument. "Alpha_Strings" matches "Alpha Strings", and an explicit "banque" overrides the
    // key's first part. With no bank in the path, or both banks, the lookup stays unresolved.
    const Cas cas[] = {
        {QStringLiteral("/Volumes/Libs/Beta Strings/Instruments/Cello.nki"), {}, QStringLiteral("x/Cello")},
        {QStringLiteral("/Volumes/Libs/Alpha_Strings/Cello.nki"), {}, QStringLiteral("Alpha Strings/Cello")},
        {{}, QStringLiteral("/Patches/Alpha Strings/Cello.patch"), QStringLiteral("Alpha Strings/Cello")},
        {QStringLiteral("/Volumes/Libs/Gamma/Cello.nki"), {}, {}},
        {QStringLiteral("/Alpha Strings/Beta Strings/Cello.nki"), {}, {}}, // both banks
    };
    for (const Cas& c : cas) {
        const std::optional<Empreinte::Fiche> f =
            Empreinte::fiche(patch(QStringLiteral("Cello"), c.instrument, c.chemin.isEmpty() ? QStringLiteral("/p") : c.chemin));
        EXPECT_EQ(f ? f->cle : QString(), c.cle) << c.instrument.toStdString() << c.chemin.toStdString();
    }
}

TEST_F(Empreintes, EntriesBecomeFingerprints)
{
    const QJsonObject gain{{QStringLiteral("patch_db"), 1.5},
                           {QStringLiteral("articulations"),
                            QJsonObject{{QStringLiteral("3"), 0}, {QStringLiteral("x"), 1.5}, {QStringLiteral("7"), -2},
                                        {QStringLiteral("9"), QStringLiteral("1")}, {QStringLiteral("12"), 0.25}}}};
    ressource(json(instruments({
        {QStringLiteral("B/Full"), entree({}, {}, gain, QStringLiteral("Set.plist"))},
        {QStringLiteral("B/Bare"), entree({}, {}, {}, QStringLiteral("Other Set.plist"))},
        {QStringLiteral("B/Odd"), QJsonObject{{QStringLiteral("gain"), 4}, {QStringLiteral("jeu"), 5}}},
    })));
    // Only articulations with an integer key and a non-zero numeric value are kept: "3" is zero,
    // "x" is not an integer and "9" is a string, so 7 and 12 remain. "jeu" becomes the last field.
    EXPECT_EQ(Empreinte::fiche(patch(QStringLiteral("Full"))),
              (Empreinte::Fiche{QStringLiteral("B/Full"), 1.5, {{7, -2.0}, {12, 0.25}}, QStringLiteral("Set.plist")}));
    EXPECT_EQ(Empreinte::fiche(patch(QStringLiteral("Bare"))),
              (Empreinte::Fiche{QStringLiteral("B/Bare"), std::nullopt, {}, QStringLiteral("Other Set.plist")}));
    // A numeric "gain" and "jeu" are ignored, but the entry is still found.
    EXPECT_EQ(Empreinte::fiche(patch(QStringLiteral("Odd"))), (Empreinte::Fiche{QStringLiteral("B/Odd"), std::nullopt, {}, std::nullopt}));
}

TEST_F(Empreintes, KeysForTheDiskScanAndTheLibrary)
{
    ressource(json(instruments({
        {QStringLiteral("sine:ABC-1"), entree()},
        {QStringLiteral("Bank/CSS Violins"), entree()},
        {QStringLiteral("Bank/whatever"), entree(QStringLiteral("Hörner a4"))},
        {QStringLiteral("Bank/Number"), 4},
    })));
    const Disques::ClesEmpreintes c = Empreinte::cles();
    // SINE keys lose their "sine:" prefix. Names are lowercased letters and digits, non-ASCII
    // letters included, and are listed both whole and without their first word.
    EXPECT_EQ(c.sine, QSet<QString>({QStringLiteral("ABC-1")}));
    EXPECT_EQ(c.noms, QSet<QString>({QStringLiteral("cssviolins"), QStringLiteral("violins"), QStringLiteral("hörnera4"),
                                     QStringLiteral("number")}));
    // The user's file, when it reads, is the only one.
    utilisateur(json(instruments({{QStringLiteral("sine:Z"), entree()}})));
    EXPECT_EQ(Empreinte::cles().sine, QSet<QString>({QStringLiteral("Z")}));
    EXPECT_TRUE(Empreinte::cles().noms.isEmpty());
}

TEST_F(Empreintes, ImportKeepsADatedBackup)
{
    // Fixes the time the backup name is built from.
    Horloge horloge(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    const QByteArray premier = json(instruments({{QStringLiteral("B/One"), entree()}, {QStringLiteral("B/Two"), entree()}}));
    const QString dossier = home.home(QStringLiteral("Downloads/Pack"));
    // The folder holds a text file in one subfolder and the fingerprint file in another; the
    // import searches below the folder.
    home.write(dossier + QStringLiteral("/docs/readme.txt"), "x");
    home.write(dossier + QStringLiteral("/data/empreintes.json"), premier);
    utilisateur(json(instruments({{QStringLiteral("B/Old"), entree()}})));
    // Loads the old table into the cache so the import can be seen emptying it.
    ASSERT_TRUE(Empreinte::fiche(patch(QStringLiteral("Old"))));

    // A folder whose only fingerprint file lies in a sub-folder.
    EXPECT_EQ(Empreinte::importer(dossier), 2);
    EXPECT_EQ(lire(Empreinte::fichierUtilisateur()), premier);
    const QString sauvegarde = QFileInfo(Empreinte::fichierUtilisateur()).absolutePath() + QStringLiteral("/empreintes-20260304-050607.json");
    EXPECT_EQ(lire(sauvegarde), json(instruments({{QStringLiteral("B/Old"), entree()}})));
    EXPECT_FALSE(Empreinte::fiche(patch(QStringLiteral("Old")))) << "the cache was emptied";
    EXPECT_TRUE(Empreinte::fiche(patch(QStringLiteral("Two"))));

    // Within the same second: the backup name is taken, the file is replaced anyway.
    const QByteArray second = json(instruments({{QStringLiteral("B/Three"), entree()}}));
    const QString fichier = home.write(home.home(QStringLiteral("Downloads/any name.txt")), second);
    EXPECT_EQ(Empreinte::importer(fichier), 1);
    EXPECT_EQ(lire(Empreinte::fichierUtilisateur()), second);
    EXPECT_EQ(lire(sauvegarde), json(instruments({{QStringLiteral("B/Old"), entree()}})));
    EXPECT_EQ(QDir(QFileInfo(sauvegarde).absolutePath()).entryList(QDir::Files).size(), 2);
}

TEST_F(Empreintes, ImportRefusals)
{
    const QByteArray actuel = json(instruments({{QStringLiteral("B/Kept"), entree()}}));
    utilisateur(actuel);
    using Cas = Empreinte::ErreurImport::Cas;
    // Returns the case carried by the thrown `ErreurImport`, or nothing when the import succeeds.
    const auto refus = [](const QString& url) -> std::optional<Cas> {
        try {
            Empreinte::importer(url);
        } catch (const Empreinte::ErreurImport& e) {
            return e.cas();
        }
        return std::nullopt;
    };
    // A folder whose JSON file has another name is refused as "introuvable".
    home.write(home.home(QStringLiteral("Empty/other.json")), "{}");
    EXPECT_EQ(refus(home.home(QStringLiteral("Empty"))), Cas::introuvable);
    // An empty "instruments" object is refused too, as are a missing key, non-JSON, an array and a
    // non-object "instruments".
    for (const QByteArray& mauvais : {json(instruments({})), QByteArray("{}"), QByteArray("not json"), QByteArray("[1]"),
                                      json({{QStringLiteral("instruments"), QStringLiteral("x")}})}) {
        const QString f = home.write(home.home(QStringLiteral("bad.json")), mauvais);
        EXPECT_EQ(refus(f), Cas::illisible) << mauvais.toStdString();
    }
    EXPECT_EQ(refus(home.home(QStringLiteral("missing.json"))), Cas::illisible);
    // Refusals leave the user file unchanged and create no backup.
    EXPECT_EQ(lire(Empreinte::fichierUtilisateur()), actuel);
    EXPECT_EQ(QDir(QFileInfo(Empreinte::fichierUtilisateur()).absolutePath()).entryList(QDir::Files).size(), 1);

    EXPECT_EQ(Empreinte::ErreurImport(Cas::introuvable).description(), QStringLiteral("Aucun fichier « empreintes.json » dans ce dossier."));
    EXPECT_EQ(Empreinte::ErreurImport(Cas::illisible).description(),
              QStringLiteral("Ce fichier n’est pas un fichier d’empreintes TesmoraAudio."));

    // The user's folder cannot be made: the file system's error passes on.
    QDir(home.home(QStringLiteral("Library/Application Support/TesmoraTemplate"))).removeRecursively();
    home.write(home.home(QStringLiteral("Library/Application Support/TesmoraTemplate")), "a file in the way");
    const QString bon = home.write(home.home(QStringLiteral("good.json")), actuel);
    EXPECT_THROW(Empreinte::importer(bon), ProjetDirect::ErreurFichier);
}

// Four threads look up 200 times each while a fifth empties the cache 200 times. All 800 lookups
// must succeed, so a lookup never sees an emptied table.
TEST_F(Empreintes, LookupsFromSeveralThreadsWhileTheCacheEmpties)
{
    ressource(json(instruments({{QStringLiteral("B/Cello"), entree({}, {}, {{QStringLiteral("patch_db"), 1}})}})));
    std::atomic<int> trouves{0};
    std::vector<std::thread> fils;
    for (int t = 0; t < 4; ++t)
        fils.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                if (Empreinte::fiche(patch(QStringLiteral("Cello"))))
                    ++trouves;
        });
    fils.emplace_back([] {
        for (int i = 0; i < 200; ++i)
            Empreinte::viderCache();
    });
    for (std::thread& f : fils)
        f.join();
    EXPECT_EQ(trouves.load(), 800);
}
