/*
 * Tests creer, which copies the smallest numbered skeleton that fits the patches to a destination
 * and names its free tracks, or loads them when asked. It also tests injecter, which fills tracks
 * of an existing package whose names match patches. The fixture writes skeleton packages into the
 * resources Squelettes folder, and results are checked through the returned Bilan and by reopening
 * the written ProjectData. Patches given by a disk path are reported as ignored and don't count
 * towards the skeleton size. A failure after the copy removes it, and an existing destination is
 * never replaced or deleted.
 */
#include "project/bilan.h"
#include "project/construction.h"
#include "project/pistes.h"
#include "project/projectdata.h"
#include "project/squelettes.h"

#include "platform/roots.h"

#include "support/logicfixtures.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace ProjetDirect;
namespace fx = tt::test::logic;

namespace {

class Construction : public ::testing::Test {
protected:
    // Numbered skeletons of 8, 16 and 32 free tracks named "Piste 1" …
    void squelettes(std::initializer_list<int> tailles = {8, 16, 32})
    {
        for (int n : tailles)
            fx::ProjectBuilder().addTracks(n).writePackage(tt::resourcesPath("Squelettes"), QStringLiteral("Squelette %1").arg(n));
    }

    // Writes a real bundle under home/dossier and wraps it in a Patch. The dossier argument lets
    // two bundles share a name.
    Patch patch(const QString& nom, const fx::PatchSpec& spec = {}, const QString& dossier = QStringLiteral("Patches"))
    {
        const QString bundle = fx::writePatch(home.home(dossier), nom, spec);
        return Patch(bundle, "Ed", "Banque", nom, "violon", 1);
    }
    QList<Patch> patches(int n, const QString& prefixe = QStringLiteral("Patch"))
    {
        QList<Patch> res;
        for (int i = 1; i <= n; ++i)
            res << patch(QStringLiteral("%1 %2").arg(prefixe).arg(i));
        return res;
    }
    // A Patch whose path is no bundle in the home; creer and injecter report it in ignores or skip
    // it.
    static Patch disque(const QString& nom)
    {
        return Patch("/Volumes/L/" + nom + ".nki", "Ed", "Banque", nom, "violon", 1, {}, "Kontakt");
    }

    // Reopens the package's ProjectData from disk, so checks see what was written and not the
    // in-memory list.
    static Projet relire(const QString& package)
    {
        return ouvrirProjet(QDir(package).filePath(QLatin1String(kDonneesProjet)));
    }
    static QStringList nomsPistes(const Projet& projet)
    {
        QStringList res;
        for (const MorceauPtr& m : projet.morceaux)
            if (m->est(Tag::envi))
                res << nomEnvi(*m);
        return res;
    }

    tt::test::TempHome home;
};

} // namespace

TEST_F(Construction, NamesTracksAndListsWhatIsLeft)
{
    squelettes();
    const QString dest = home.home("out/P.logicx");
    QDir().mkpath(home.home("out"));
    QList<Patch> choix = patches(10);
    choix.insert(3, disque("Sur disque"));
    // Of 11 patches one is on disk, leaving 10. The smallest skeleton of at least 10 is 16, so
    // tracks 11 to 16 remain.
    const Bilan bilan = creer(choix, dest, false);

    EXPECT_EQ(bilan.pistes, 10);
    EXPECT_EQ(bilan.ignores, QStringList{"Sur disque"});
    EXPECT_EQ(bilan.restes, (QStringList{"Piste 11", "Piste 12", "Piste 13", "Piste 14", "Piste 15", "Piste 16"}));
    EXPECT_TRUE(bilan.pleines.empty() && bilan.sansSousPile.empty() && bilan.reserve.isEmpty() && bilan.squelette.isEmpty());
    EXPECT_GE(bilan.duree, 0.0);
    // Sixteen tracks: the skeleton for 10 patches; names given, strips untouched.
    const QStringList noms = nomsPistes(relire(dest));
    ASSERT_EQ(noms.size(), 16);
    EXPECT_EQ(noms.first(), QStringLiteral("Patch 1"));
    EXPECT_EQ(noms[9], QStringLiteral("Patch 10"));
    EXPECT_EQ(fx::withTag(relire(dest).morceaux, Tag::aucu).size(), 0u);
}

TEST_F(Construction, DiskInstrumentsDoNotCountForTheSkeleton)
{
    squelettes();
    QList<Patch> choix = patches(8) + QList<Patch>{disque("A"), disque("B")};
    // Eight counted patches fit Squelette 8 exactly, so nothing is left over.
    const Bilan bilan = creer(choix, home.home("P.logicx"), false);
    EXPECT_EQ(bilan.pistes, 8);
    EXPECT_TRUE(bilan.restes.isEmpty()); // Squelette 8
    EXPECT_EQ(bilan.ignores, (QStringList{"A", "B"}));
}

TEST_F(Construction, TooManyPatchesRemoveTheCopy)
{
    squelettes();
    const QString dest = home.home("P.logicx");
    try {
        // 40 patches exceed the largest skeleton of 32, which gives tropDePistes(32) after the
        // copy; the copy must be gone.
        creer(patches(40), dest, false);
        ADD_FAILURE() << "no error";
    } catch (const Erreur& e) {
        EXPECT_EQ(e, Erreur::tropDePistes(32));
    }
    EXPECT_FALSE(QFileInfo::exists(dest));
}

TEST_F(Construction, FailuresBeforeAndAfterTheCopy)
{
    const QString dest = home.home("P.logicx");
    // With no skeletons written, creer fails with Erreur::squelette before creating anything.
    EXPECT_THROW(
        {
            try {
                creer(patches(2), dest, false);
            } catch (const Erreur& e) {
                EXPECT_EQ(e, Erreur::squelette());
                throw;
            }
        },
        Erreur);
    EXPECT_FALSE(QFileInfo::exists(dest));

    // A skeleton without "gnoS": its copy goes away again.
    home.write(tt::resourcesPath("Squelettes/Squelette 4.logicx/Alternatives/000/ProjectData"), QByteArray(64, 'x'));
    try {
        creer(patches(2), dest, false);
        ADD_FAILURE() << "no error";
    } catch (const Erreur& e) {
        EXPECT_EQ(e, Erreur::illisible("gnoS"));
    }
    EXPECT_FALSE(QFileInfo::exists(dest));
}

TEST_F(Construction, AnExistingProjectIsNeverReplacedNorDeleted)
{
    squelettes();
    const QString dest = home.home("Mien.logicx");
    const QString fichier = home.write(QDir(dest).filePath("Alternatives/000/ProjectData"), "precious");
    // Both the too-many case and a normal case throw ErreurFichier when the destination exists,
    // and its file keeps its content.
    EXPECT_THROW(creer(patches(40), dest, false), ErreurFichier);
    EXPECT_THROW(creer(patches(2), dest, false), ErreurFichier);
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "precious");
}

TEST_F(Construction, LoadsStripsWhenAskedAndReportsBadPatches)
{
    squelettes({8});
    QList<Patch> choix = {patch("Avec plug-ins", {.plugins = {3, 4}}), patch("Sans plug-in"),
                          patch("Cassé", {.withRootCst = false})};
    const QString dest = home.home("P.logicx");
    // With loading on, the bundle without #Root.cst is ignored and the other two take tracks 1 and
    // 2. The one without plug-in states still uses up its track.
    const Bilan bilan = creer(choix, dest, true);
    EXPECT_EQ(bilan.pistes, 2);
    EXPECT_EQ(bilan.ignores, QStringList{"Cassé"});
    // A loaded strip is not left over, even without plug-in states.
    EXPECT_EQ(bilan.restes, (QStringList{"Piste 3", "Piste 4", "Piste 5", "Piste 6", "Piste 7", "Piste 8"}));
    const Projet projet = relire(dest);
    EXPECT_EQ(fx::withTag(projet.morceaux, Tag::aucu).size(), 2u);
    EXPECT_EQ(nomsPistes(projet).mid(0, 2), (QStringList{"Avec plug-ins", "Sans plug-in"}));
}

// The two "Violons" patches fill the two "Violons" tracks in order. "Cors" is ignored because its
// track has plug-in states. The track named with a combining circumflex matches "Flûte". The two
// states are the loaded Violons patch's one plus the Cors track's own.
TEST_F(Construction, InjecterFillsTracksCarryingThePatchName)
{
    fx::ProjectBuilder b;
    b.addTrack("Violons");
    b.addTrack("Violons");
    b.addTrack("Cors", {.plugins = {2}}); // in use: not free
    b.addTrack("Flu\u0302te");
    const QString projet = b.writePackage(home.home(), "Film");
    const QList<Patch> choix = {patch("Violons", {.plugins = {5}}), patch("Violons", {}, "Autres"), patch("Cors"),
                                patch("Flûte"), disque("Violons")};
    const Bilan bilan = injecter(choix, projet);
    EXPECT_EQ(bilan.pistes, 3);
    EXPECT_EQ(bilan.ignores, QStringList{"Cors"});
    const Projet relu = relire(projet);
    // The second "Violons" went to the second track; the decomposed track name matched.
    const Morceaux tranches = fx::withTag(relu.morceaux, Tag::auco);
    for (int i : {0, 1, 3})
        EXPECT_EQ(quint8(tranches[i]->corps.at(26)), 14) << i;
    EXPECT_EQ(fx::withTag(relu.morceaux, Tag::aucu).size(), 2u);
}

TEST_F(Construction, InjecterUsesTheNewestAlternative)
{
    fx::ProjectBuilder ancien;
    ancien.addTrack("Ancien");
    fx::ProjectBuilder recent;
    recent.addTrack("Récent");
    const QString projet = home.home("Film.logicx");
    const QString a0 = ancien.write(QDir(projet).filePath("Alternatives/000/ProjectData"));
    const QString a1 = recent.write(QDir(projet).filePath("Alternatives/001/ProjectData"));
    {
        QFile f(a0);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    const QByteArray avant = [&] {
        QFile f(a0);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const Bilan bilan = injecter({patch("Récent")}, projet);
    EXPECT_EQ(bilan.pistes, 1);
    EXPECT_EQ(fx::withTag(ouvrirProjet(a1).morceaux, Tag::auco).front()->corps.at(26), 14);
    QFile f(a0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), avant);
}

TEST_F(Construction, InjecterRefusesAPackageWithoutProjectData)
{
    // An alternative folder with no ProjectData gives illisible("ProjectData").
    QDir().mkpath(home.home("Vide.logicx/Alternatives/000"));
    try {
        injecter({patch("X")}, home.home("Vide.logicx"));
        ADD_FAILURE() << "no error";
    } catch (const Erreur& e) {
        EXPECT_EQ(e, Erreur::illisible("ProjectData"));
    }
    // Unreadable data is reported and left as it is.
    const QString fichier = home.write(home.home("Bad.logicx/Alternatives/000/ProjectData"), QByteArray(40, 'z'));
    EXPECT_THROW(injecter({patch("X")}, home.home("Bad.logicx")), Erreur);
    EXPECT_TRUE(QFileInfo::exists(fichier));
}
