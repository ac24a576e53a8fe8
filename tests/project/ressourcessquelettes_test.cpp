// The skeleton projects the application carries: they are what the fixture kit's
// generator makes, the project reader reads them whole, and the writers fill them.

#include "project/bilan.h"
#include "project/construction.h"
#include "project/orchestral.h"
#include "project/pistes.h"
#include "project/projectdata.h"
#include "project/squelettes.h"

#include "library/familles.h"
#include "platform/plist.h"
#include "platform/roots.h"

#include "support/logicfixtures.h"
#include "support/pluginfixtures.h"
#include "support/squelettes.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace ProjetDirect;
namespace fx = tt::test::logic;
namespace sq = tt::test::squelettes;

namespace {

// Skeleton packages in the source tree. The tests compare the generated output and the installed
// copy against them; `TT_SOURCE_DIR` is joined to the path by string-literal concatenation.
const QString kSources = QStringLiteral(TT_SOURCE_DIR "/resources/Squelettes");

// Reads the whole file. A file that cannot be opened reads as an empty array, which is why the
// reader test asserts non-empty bytes before parsing.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds "<dossier>/<nom>.logicx". For example, paquet("/r", "Squelette 16") gives "/r/Squelette
// 16.logicx". `donnees` then appends the `kDonneesProjet` relative path inside a package.
QString paquet(const QString& dossier, const QString& nom) { return QDir(dossier).filePath(nom + QStringLiteral(".logicx")); }
QString donnees(const QString& package) { return QDir(package).filePath(QLatin1String(kDonneesProjet)); }

// The shipped skeletons, put where the application finds its resources.
void installer()
{
    // Recursive copy of the source skeletons into the resources root that `tt::resourcesPath`
    // resolves. Errors land in `ec` instead of throwing. The `ASSERT_FALSE` below ends only this
    // helper, not the calling test.
    std::error_code ec;
    std::filesystem::copy(QFile::encodeName(kSources).toStdString(),
                          QFile::encodeName(tt::resourcesPath(QStringLiteral("Squelettes"))).toStdString(),
                          std::filesystem::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
}

// One instrument track as read back, in track order.
struct Lu {
    QString nom;
    // Stack depth of the track. In the orchestral skeleton, 0 is a stem's head, 1 is a bank
    // sub-stack head and 2 is a track inside a sub-stack.
    int niveau = 0;
    bool pile = false;       // main track of a Track Stack
    // True only when the track's Envi key is among the strip numbers listed by aucu chunks.
    bool charge = false;
    qint64 bus = 0;          // strip body 92..93
    QByteArray blocSortie;   // strip body end − 32 .. end − 17
};

// Builds three indexes first: Envi chunks by object, auco strips by strip number, and the set of
// strip numbers named by aucu chunks. Then it resolves each instrument track through its Envi to a
// name, a loaded flag and the strip's bus and output block, and finally puts the tracks in
// track-position order.
QList<Lu> relire(const QString& package)
{
    const Projet projet = ouvrirProjet(donnees(package));
    const QHash<qint64, MorceauPtr> envis = enviParObjet(projet.morceaux);
    QHash<qint64, MorceauPtr> tranches;
    QSet<qint64> utilisees;
    for (const MorceauPtr& m : projet.morceaux) {
        // A chunk is tested against both tags separately, so one chunk could feed both tables.
        if (m->est(Tag::auco))
            tranches.insert(numeroTranche(*m), m);
        if (m->est(Tag::aucu))
            utilisees.insert(numeroTranche(*m));
    }
    QList<std::pair<qint64, Lu>> lues;
    for (const MorceauPtr& m : projet.morceaux) {
        if (!estPisteInstrument(*m))
            continue;
        // `QHash::value` returns a null pointer when the track's Envi is absent; the conditionals
        // below then leave the name empty and the key unset.
        const MorceauPtr envi = envis.value(enviDePiste(*m));
        Lu lu;
        lu.nom = envi ? nomEnvi(*envi) : QString();
        lu.niveau = int(niveauPiste(*m));
        lu.pile = estTetePile(*m);
        const std::optional<qint64> cle = envi ? cleEnvi(*envi) : std::nullopt;
        lu.charge = cle && utilisees.contains(*cle);
        if (cle && tranches.contains(*cle)) {
            const QByteArray& b = tranches.value(*cle)->corps;
            lu.bus = u16(b, 92);
            // The block is taken 32 bytes before the end. For example, a 200-byte body gives
            // mid(168, 16), that is bytes 168 to 183.
            lu.blocSortie = b.mid(b.size() - 32, 16);
        }
        lues.append({positionPiste(*m), lu});
    }
    // A stable sort keeps tracks with equal positions in chunk order, so the read-back order is
    // deterministic.
    std::stable_sort(lues.begin(), lues.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Lu> res;
    for (const auto& l : lues)
        res << l.second;
    return res;
}

} // namespace

// Writes the generator's output to a temporary folder. The relative path lists must match first;
// then every regular file is compared byte for byte, and directories are only counted through the
// path list.
TEST(RessourcesSquelettes, ShippedFilesAreWhatTheGeneratorMakes)
{
    QTemporaryDir genere;
    ASSERT_TRUE(sq::ecrireRessources(genere.path()));
    const QString dossier = QDir(genere.path()).filePath(QStringLiteral("Squelettes"));
    const QStringList fichiers = tt::test::plugins::everything(dossier);
    EXPECT_EQ(tt::test::plugins::everything(kSources), fichiers);
    // Counts compared files. The check below ties it to the package count; for example, 10
    // packages must give 30 files.
    qsizetype compares = 0;
    for (const QString& f : fichiers) {
        if (!QFileInfo(QDir(dossier).filePath(f)).isFile())
            continue;
        EXPECT_EQ(lire(QDir(kSources).filePath(f)), lire(QDir(dossier).filePath(f))) << f.toStdString();
        ++compares;
    }
    // Three files in each package.
    EXPECT_EQ(compares, 3 * sq::paquets().size());
}

// For every shipped package, this parses the project data, checks that it serializes back to the
// identical bytes, and then checks the track bookkeeping against the free-track table and the
// metadata plist.
TEST(RessourcesSquelettes, TheProjectReaderReadsEachSkeletonToItsLastByte)
{
    for (const QString& nom : sq::paquets()) {
        SCOPED_TRACE(nom.toStdString());
        const QString package = paquet(kSources, nom);
        const QByteArray octets = lire(donnees(package));
        ASSERT_FALSE(octets.isEmpty());
        const Projet projet = lireProjet(octets);
        // No tail: every byte after the prefix is a chunk; saved again, it is the same file.
        EXPECT_TRUE(projet.queue.isEmpty());
        EXPECT_EQ(projet.prefixe.size(), kEnteteFichier);
        EXPECT_EQ(octetsProjet(projet), octets);
        // The 64-bit field at offset 16 counts the bytes after the first 24. For example, a
        // 1024-byte file must hold 1000 there.
        EXPECT_EQ(u64(octets, 16), quint64(octets.size() - 24));

        // Every track names its strip through its Envi; the metadata counts the tracks.
        qsizetype pistes = 0;
        // `pistesLibres` must list each track's Envi key in `env`, or the writers could not find
        // the track to fill.
        const QHash<qint64, MorceauPtr> envis = enviParObjet(projet.morceaux);
        const Libres libres = pistesLibres(projet.morceaux);
        for (const MorceauPtr& m : projet.morceaux) {
            if (!estPisteInstrument(*m))
                continue;
            ++pistes;
            ASSERT_TRUE(envis.contains(enviDePiste(*m)));
            ASSERT_TRUE(libres.env.contains(*cleEnvi(*envis.value(enviDePiste(*m)))));
        }
        // The track count in the plist must equal the instrument tracks counted in the chunks
        // above.
        const std::optional<tt::Plist::Document> meta =
            tt::Plist::readFile(QDir(package).filePath(QStringLiteral("Alternatives/000/MetaData.plist")));
        ASSERT_TRUE(meta);
        EXPECT_EQ(meta->root.toMap().value(QStringLiteral("NumberOfTracks")).toLongLong(), pistes);
        EXPECT_TRUE(QFileInfo(QDir(package).filePath(QStringLiteral("Resources/ProjectInformation.plist"))).isFile());
    }
}

TEST(RessourcesSquelettes, NumberedSkeletonsOfferTheirNumberOfFreeTracks)
{
    // The home must exist before `installer`, so the copy goes into this test's isolated resources
    // root.
    tt::test::TempHome home;
    installer();
    for (int n : sq::numerotes()) {
        // "Squelette n" must offer exactly n free tracks.
        const Projet projet = ouvrirProjet(donnees(paquet(kSources, QStringLiteral("Squelette %1").arg(n))));
        EXPECT_EQ(qsizetype(pistesLibres(projet.morceaux).libres.size()), n) << n;
    }
    // `squelette` takes the smallest skeleton whose number is at least the patch count, and falls
    // back to the largest. For example, 17 gives 32, 100 gives 128, and 5000 gives 512 because
    // none is larger. 1 gives 16, so 16 is the smallest shipped.
    const struct {
        qint64 patchs;
        int squelette;
    } choix[] = {{1, 16}, {16, 16}, {17, 32}, {100, 128}, {300, 512}, {5000, 512}};
    for (const auto& c : choix)
        EXPECT_EQ(squelette(c.patchs), paquet(tt::resourcesPath(QStringLiteral("Squelettes")), QStringLiteral("Squelette %1").arg(c.squelette)))
            << c.patchs;

    // The build run's direct mode: ten tracks named, six left.
    QList<Patch> patchs;
    // Ten patches fit in the 16-track skeleton, so tracks 11 to 16 stay unnamed and are reported
    // in `restes`.
    for (int i = 1; i <= 10; ++i)
        patchs << Patch(fx::writePatch(home.home(QStringLiteral("Patches")), QStringLiteral("P%1").arg(i)), QStringLiteral("E"),
                        QStringLiteral("B"), QStringLiteral("P%1").arg(i), QStringLiteral("violon"), 1);
    const Bilan bilan = creer(patchs, home.home(QStringLiteral("Direct.logicx")), false);
    EXPECT_EQ(bilan.pistes, 10);
    EXPECT_EQ(bilan.restes, (QStringList{"Piste 11", "Piste 12", "Piste 13", "Piste 14", "Piste 15", "Piste 16"}));
}

TEST(RessourcesSquelettes, OrchestralSkeletonHoldsAStackPerStemRoutedToItsBus)
{
    // For each stem, this finds its level-0 head and walks the following tracks while their level
    // is above 0, which stops at the next head.
    const QList<Lu> pistes = relire(paquet(kSources, QString::fromLatin1(sq::kOrchestral)));
    const QList<Stem>& stems = Familles::stems();
    qsizetype libres = 0;
    for (const Stem& s : stems) {
        SCOPED_TRACE(s.label.toStdString());
        qsizetype i = 0;
        // Only a level-0 track with the stem's label counts as the head; tracks inside other
        // stacks may carry the same label.
        while (i < pistes.size() && !(pistes[i].nom == s.label && pistes[i].niveau == 0))
            ++i;
        ASSERT_LT(i, pistes.size());
        qsizetype sousPiles = 0;
        qsizetype famille = 0;
        // Every track in the stem's stack, sub-stack heads included, must send to the stem's bus
        // and carry the output block that `sq::blocSortie` derives from that bus.
        for (qsizetype j = i + 1; j < pistes.size() && pistes[j].niveau > 0; ++j) {
            EXPECT_EQ(pistes[j].bus, s.bus) << pistes[j].nom.toStdString();
            EXPECT_EQ(pistes[j].blocSortie, sq::blocSortie(s.bus));
            // Sub-stack heads must sit at level 1; every other track in the stack counts as a free
            // family track.
            if (pistes[j].pile) {
                EXPECT_EQ(pistes[j].niveau, 1);
                ++sousPiles;
            }
            else
                ++famille;
        }
        EXPECT_EQ(sousPiles, sq::kSousPiles);
        EXPECT_EQ(famille, sq::kLibresParFamille);
        EXPECT_GE(famille, 40);
        libres += famille;
    }
    // At least 600 free tracks must exist across all stems, on top of the 40-per-stem minimum.
    EXPECT_GE(libres, 600);
    const auto a = [&](const QString& nom) {
        return std::any_of(pistes.begin(), pistes.end(), [&](const Lu& l) { return l.nom == nom; });
    };
    EXPECT_TRUE(a(QString::fromUtf8("Réserve")));
    // The skeleton ships with no loaded strip.
    EXPECT_FALSE(std::any_of(pistes.begin(), pistes.end(), [](const Lu& l) { return l.charge; }));
    EXPECT_TRUE(a(QStringLiteral("Stems")));
    for (const Stem& s : stems)
        EXPECT_TRUE(a(QStringLiteral("Stem ") + s.label)) << s.label.toStdString();
}

// `home` is a member, so it is constructed before `SetUp` runs, and `installer` copies into that
// home's resources.
class OrchestralLivre : public ::testing::Test {
protected:
    void SetUp() override { installer(); }

    // The patch is named "<famille> <i>", so names stay unique as long as `i` differs. Its patch
    // file is written into the home's Patches folder.
    Patch patch(int i, const QString& famille, const QString& banque)
    {
        const QString nom = QStringLiteral("%1 %2").arg(famille).arg(i);
        return Patch(fx::writePatch(home.home(QStringLiteral("Patches")), nom, {.plugins = {2}}), QStringLiteral("Éditeur"),
                     banque, nom, famille, 1);
    }

    // A family key of the stem (the last stem gathers whatever has none).
    static QString familleDe(const Stem& s)
    {
        // The sort makes the chosen key deterministic. For example, families {"violon", "alto"}
        // give "alto"; a stem without families falls back to the unclassified key.
        QStringList familles(s.families.begin(), s.families.end());
        familles.sort();
        return familles.isEmpty() ? QStringLiteral("orchestre_non_classe") : familles.first();
    }

    tt::test::TempHome home;
};

TEST_F(OrchestralLivre, ThreeHundredPatchesOfEveryFamilyEachFindATrackInTheirStack)
{
    // 300 patches over the 28 families, three banks in each stem.
    const QStringList familles = Familles::cles();
    QList<Patch> patchs;
    // Families cycle with `i`, and the bank suffix advances once per full cycle, modulo 3. With N
    // families, i = N + 2 gets family 2 and bank "<stem key> 1"; i = 3N starts again at suffix 0.
    for (int i = 0; i < 300; ++i) {
        const QString famille = familles.at(i % familles.size());
        patchs << patch(i, famille, Familles::stem(famille).key + QStringLiteral(" %1").arg(i / familles.size() % 3));
    }
    // No user skeleton exists in this home, so the installed shipped one is chosen.
    ASSERT_EQ(squeletteOrchestral(), paquet(tt::resourcesPath(QStringLiteral("Squelettes")), QString::fromLatin1(sq::kOrchestral)));
    const QString dest = home.home(QStringLiteral("Grand.logicx"));
    const Bilan bilan = creerOrchestral(patchs, dest, false);

    // All 300 patches placed: none skipped, no bank over capacity, and no bank lacking a
    // sub-stack.
    EXPECT_EQ(bilan.pistes, 300);
    EXPECT_TRUE(bilan.ignores.isEmpty()) << bilan.ignores.join(u',').toStdString();
    EXPECT_TRUE(bilan.pleines.empty());
    EXPECT_TRUE(bilan.sansSousPile.empty());
    EXPECT_EQ(bilan.squelette, QString::fromLatin1(sq::kOrchestral));
    EXPECT_EQ(bilan.reserve, QString::fromUtf8("Réserve"));

    // Read back: each patch on a loaded track inside its stem's stack, under the
    // sub-stack named after its bank, sent to its stem's bus.
    const QList<Lu> pistes = relire(dest);
    // Patch names are unique, so each name maps to a single track index.
    QHash<QString, qsizetype> indices;
    for (qsizetype i = 0; i < pistes.size(); ++i)
        indices.insert(pistes[i].nom, i);
    for (const Patch& p : patchs) {
        SCOPED_TRACE(p.name.toStdString());
        ASSERT_TRUE(indices.contains(p.name));
        const qsizetype i = indices.value(p.name);
        EXPECT_TRUE(pistes[i].charge);
        EXPECT_EQ(pistes[i].niveau, 2);
        const Stem& stem = Familles::stem(p.family);
        EXPECT_EQ(pistes[i].bus, stem.bus);
        // Walks up from the patch to the nearest level-1 track, which must be the sub-stack named
        // after the patch's bank.
        qsizetype sousPile = i;
        while (sousPile >= 0 && pistes[sousPile].niveau != 1)
            --sousPile;
        ASSERT_GE(sousPile, 0);
        EXPECT_EQ(pistes[sousPile].nom, p.bank);
        // Continues up to the level-0 head, which must carry the stem's label.
        qsizetype tete = sousPile;
        while (tete >= 0 && pistes[tete].niveau != 0)
            --tete;
        ASSERT_GE(tete, 0);
        EXPECT_EQ(pistes[tete].nom, stem.label);
    }
}

TEST_F(OrchestralLivre, AFamilyWithMorePatchesThanTracksIsReportedFull)
{
    // Every stem used (so nothing can be borrowed), and one bank of strings with one
    // patch more than the strings' stack has tracks.
    QList<Patch> patchs;
    // One patch in each stem other than strings keeps every stem occupied.
    for (const Stem& s : Familles::stems())
        if (s.key != u"cordes")
            patchs << patch(0, familleDe(s), QStringLiteral("Autre"));
    // The strings get kLibresParFamille + 1 patches in a single bank, one more than fit.
    for (int i = 1; i <= sq::kLibresParFamille + 1; ++i)
        patchs << patch(i, QStringLiteral("violon"), QStringLiteral("Symphonie"));
    const Bilan bilan = creerOrchestral(patchs, home.home(QStringLiteral("Trop.logicx")), false);

    // Only the overflowing patch is dropped. It is the last one, numbered kLibresParFamille + 1,
    // and its bank is reported full.
    EXPECT_EQ(bilan.pistes, patchs.size() - 1);
    EXPECT_EQ(bilan.pleines, (std::set<QString>{QStringLiteral("Symphonie")}));
    EXPECT_EQ(bilan.ignores, QStringList{QStringLiteral("violon %1").arg(sq::kLibresParFamille + 1)});
    // The project is still written even with one patch left out.
    EXPECT_TRUE(QFileInfo(home.home(QStringLiteral("Trop.logicx"))).isDir());
}

TEST_F(OrchestralLivre, ASkeletonTheUserSavedInLogicIsUsedInstead)
{
    // A user package in the orchestral folder under Music/Logic replaces the shipped skeleton,
    // both in the list and in the build.
    const QString utilisateur = fx::orchestralSkeleton({}).writePackage(
        home.home(QStringLiteral("Music/Logic/Squelette orchestral")), QStringLiteral("Squelette orchestral 2"));
    EXPECT_EQ(squelettesOrchestraux(), QStringList{utilisateur});
    const Bilan bilan = creerOrchestral({patch(1, QStringLiteral("cor"), QStringLiteral("Cuivres"))},
                                        home.home(QStringLiteral("Mien.logicx")), false);
    // The build reports the chosen skeleton's base name, without the package extension.
    EXPECT_EQ(bilan.squelette, QStringLiteral("Squelette orchestral 2"));

    // The same for the numbered ones: a larger one of the user's serves larger builds.
    const QString grand = fx::ProjectBuilder().addTracks(3).writePackage(home.home(QStringLiteral("Music/Logic")),
                                                                         QStringLiteral("Squelette 1024"));
    // The user's skeleton is chosen by the number in its name, not by its three actual tracks.
    // Since 600 exceeds the shipped maximum of 512, only "Squelette 1024" fits.
    EXPECT_EQ(squelette(600), grand);
}
