// The build run against the simulated Logic with real project files: the
// direct-file mode (the project written, opened, saved, closed, given its channel
// strips and opened again), its refusal to write into a project Logic still holds,
// and one whole build from a Logic that is not running, on a run's thread.

#include "banc.h"

#include "automation/run.h"
#include "library/bibliotheque.h"
#include "project/morceau.h"
#include "project/projectdata.h"
#include "support/logicfixtures.h"
#include "support/pluginfixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace banc;
using namespace std::chrono_literals;
namespace fx = tt::test::logic;
namespace px = tt::test::plugins;

namespace {

// Numbered skeletons of 8 and 16 free tracks.
void squelettes()
{
    // Both sizes are written; the first test's run of five tracks is seen deleting tracks 6 to 8
    // as empty, so it worked from the 8-track one, and a run with no skeleton at all fails with
    // the writer's own error.
    for (int n : {8, 16})
        fx::ProjectBuilder().addTracks(n).writePackage(resourcesPath(QStringLiteral("Squelettes")), QStringLiteral("Squelette %1").arg(n));
}

// Plug-ins in a project file: each good patch of these tests brings one with its
// channel strip, and a track only named has none.
qsizetype plugins(const QString& package)
{
    // Every package written here keeps its project data in the first alternative, 000, so this
    // path is the same for each.
    const ProjetDirect::Projet p = ProjetDirect::ouvrirProjet(QDir(package).filePath(QStringLiteral("Alternatives/000/ProjectData")));
    // Only entries tagged aucu are counted: two after a full direct build (Bon 1 and Bon 2), zero
    // when the file was never filled.
    return fx::withTag(p.morceaux, ProjetDirect::Tag::aucu).size();
}

// A build in direct-file mode: two families of Logic patches, three of them
// broken (two named "Y", one "X"), and a Kontakt instrument also named "X".
struct Direct {
    // No project open at the start, and the real clock instead of virtual time.
    Banc banc{{.projetOuvert = false, .horlogeReelle = true}};
    // The .logicx path the run writes; it is also given to the builder as fichierDirect.
    QString fichier;
    // Six items in two families, the counts the run logs as "6 patch(es), 2 famille(s)".
    QList<BuildGroup> groupes;

    // The skeletons and patch bundles are written before any run, under this bench's home.
    Direct()
    {
        squelettes();
        const QString dossier = banc.home.home(QStringLiteral("Patches"));
        // Broken patches differ from good ones only by withRootCst being false; every one carries
        // the plug-in list {3}.
        const auto logic = [&](const QString& nom, bool casse, const QString& sous = QString()) {
            // The second Y goes under Autres, so both Y bundles exist side by side instead of one
            // replacing the other.
            const QString bundle = fx::writePatch(QDir(dossier).filePath(sous), nom, {.plugins = {3}, .withRootCst = !casse});
            // Vendor, library, family and count are the same for each Logic patch; only the bundle
            // and the name change.
            return Patch(bundle, QStringLiteral("Acme"), QStringLiteral("Alpha"), nom, QStringLiteral("violon"), 1);
        };
        // Bon 1 and Bon 2 are the only good patches, each ending its family; the stack searches
        // below name Y with them and never X.
        groupes = {groupe(QStringLiteral("cordes"), {logic(QStringLiteral("Y"), true), logic(QStringLiteral("X"), true),
                                                     instrument(QStringLiteral("X"), QStringLiteral("Kontakt")),
                                                     logic(QStringLiteral("Bon 1"), false)}),
                   groupe(QStringLiteral("bois"), {logic(QStringLiteral("Y"), true, QStringLiteral("Autres")), logic(QStringLiteral("Bon 2"), false)})};
        // The Music folder is made first so the .logicx package has a parent folder to be written
        // into.
        QDir().mkpath(banc.home.home(QStringLiteral("Music")));
        fichier = banc.home.home(QStringLiteral("Music/Direct.logicx"));
        // With fichierDirect set, the run writes this file instead of making tracks in Logic, as
        // the absent createTrack calls in the first test show.
        banc.b.fichierDirect = fichier;
    }
};

} // namespace

// Follows one direct run from the write to the second opening; the checks follow the order of the
// logged lines and progress steps.
TEST(LogicBuildDirect, TheFileIsWrittenOpenedFilledAfterTheSaveAndOpenedAgain)
{
    Direct d;
    Banc& banc = d.banc;
    // Stacks are on, so the run searches Logic's list for each family's block.
    const Fin f = banc.lancer(d.groupes, {.stacks = true});
    ASSERT_TRUE(f.aRapport()) << f;

    // Made from the file: the count of strips placed, the failures of both writes
    // merged without repeats (["X"], then ["Y", "X", "Y"]).
    EXPECT_EQ(f.rapport, (BuildReport{2, {QStringLiteral("X"), QStringLiteral("Y")}, 2, {}, 0}));

    // No Kontakt preparation and no track phase; the skeleton's empty tracks deleted;
    // the stacks gather the Logic patches the file received.
    EXPECT_EQ(banc.modeles->appels, 0);
    // The run asks for no empreintes, nothing in the track phase having run.
    EXPECT_TRUE(banc.empreintesDemandees.isEmpty());
    // textes holds each recorded operation as name(arguments), in call order.
    QStringList textes = banc.ops.textes();
    EXPECT_EQ(textes.mid(0, 2), (QStringList{QStringLiteral("supprimerPistesVides(Piste 6, Piste 7, Piste 8)"),
                                             QStringLiteral("libererPisteKontakt()")}));
    // The anchor only rejects texts that begin with a track-making operation; any such text
    // anywhere fails the check.
    EXPECT_TRUE(textes.filter(QRegularExpression(QStringLiteral("^(createTrack|creerKontakt|selectLastTrack)"))).isEmpty());
    // One search per family, each for Y followed by its good patch; X is in neither.
    EXPECT_EQ(ops(banc.ops.appelsDe(QStringLiteral("findBlockScrolling"))),
              (QStringList{QStringLiteral("findBlockScrolling(Y, Bon 1)"), QStringLiteral("findBlockScrolling(Y, Bon 2)")}));

    const QStringList lignes = banc.lignes();
    // At least five lines, so the indexed reads below stay in range.
    ASSERT_GE(lignes.size(), 5);
    // Only the format of the time is matched, seconds with two decimals; five tracks are the five
    // Logic patches among six items, the Kontakt one left out.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^projet écrit directement en \\d+\\.\\d\\d s : 5 piste\\(s\\)$")).match(lignes.at(0)).hasMatch())
        << lignes.at(0).toStdString();
    EXPECT_EQ(lignes.at(1), QStringLiteral("Ouverture du projet de travail « Direct »…"));
    EXPECT_EQ(lignes.at(2), QStringLiteral("projet : Direct - Pistes — 6 patch(es), 2 famille(s)"));
    EXPECT_TRUE(lignes.contains(QStringLiteral("projet enregistré")));
    // Strips are placed once only, after the save, never during the first write.
    const QStringList poses = lignes.filter(QStringLiteral("instruments posés"));
    ASSERT_EQ(poses.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^instruments posés dans le fichier en \\d+\\.\\d\\d s : 2 piste\\(s\\)$")).match(poses.first()).hasMatch())
        << poses.first().toStdString();
    // Two openings: the written project, then the same one once its strips were placed.
    EXPECT_EQ(lignes.filter(QStringLiteral("Ouverture du projet de travail")).size(), 2);

    const QStringList progres = banc.progres();
    EXPECT_EQ(progres.first(), QStringLiteral("Écriture du projet…"));
    EXPECT_EQ(progres.mid(progres.size() - 3),
              (QStringList{QStringLiteral("Enregistrement du projet…"), QStringLiteral("Pose des instruments…"), QStringLiteral("Terminé")}));

    // Saved once, closed, filled on disk, and shown again with its two strips.
    EXPECT_EQ(banc.logic->saves(), 1);
    // Read back from the file on disk, not from Logic.
    EXPECT_EQ(plugins(d.fichier), 2);
    EXPECT_EQ(banc.logic->projectNames(), QStringList{QStringLiteral("Direct")});
    // The reopened project in the simulated Logic shows the same two strips.
    EXPECT_EQ(fx::withTag(banc.logic->projectData().morceaux, ProjetDirect::Tag::aucu).size(), 2u);
    // One request for each opening.
    EXPECT_EQ(banc.desk.openRequests().size(), 2);
}

TEST(LogicBuildDirect, AProjectNotSavedOrStillOpenAfterTheCloseGetsNoStrip)
{
    struct Case {
        const char* what;
        std::chrono::milliseconds fermeture;
        std::chrono::milliseconds enregistrement;
        bool resteOuvert;
    };
    // Each case stretches one delay: a 60 s close leaves the project open, a save settling after
    // 120 s never settles in time; the other delay stays at 400 ms.
    const Case cases[] = {
        {"still open", 60s, 400ms, true},
        {"save never settles", 400ms, 120s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bench and file for each case, so nothing carries over from the previous one.
        Direct d;
        Banc& banc = d.banc;
        banc.logic->delays().close = c.fermeture;
        banc.logic->delays().saveDone = c.enregistrement;
        const Fin f = banc.lancer(d.groupes, {.stacks = true});
        // Both cases end with this one message naming the project, not with a report.
        EXPECT_EQ(f, message(QStringLiteral("Le projet « Direct » n’a pas pu être enregistré puis fermé dans Logic : aucun instrument "
                                            "n’a été posé dans le fichier.")));
        // No strip reached the file.
        EXPECT_EQ(plugins(d.fichier), 0);
        EXPECT_FALSE(banc.progres().contains(QStringLiteral("Pose des instruments…")));
        EXPECT_FALSE(banc.progres().contains(QStringLiteral("Terminé")));
        // Without a completed save and close, the run never asks for the project to be opened
        // again.
        EXPECT_EQ(banc.desk.openRequests().size(), 1); // not opened again
        // Only the long close leaves Direct among Logic's open projects.
        EXPECT_EQ(banc.logic->projectNames().contains(QStringLiteral("Direct")), c.resteOuvert);
    }
}

TEST(LogicBuildDirect, EscapeDuringTheSavePlacesNothingAndDoesNotReopen)
{
    Direct d;
    Banc& banc = d.banc;
    // The stop is scheduled from the progress callback, so it lands 700 ms after the save step
    // begins.
    banc.surProgres = [&](const QString& ligne) {
        if (ligne == QStringLiteral("Enregistrement du projet…"))
            banc.desk.clock().schedule(700ms, [&] { banc.b.requestStop(); });
    };
    // The run ends as cancelled, with no report.
    EXPECT_EQ(banc.lancer(d.groupes, {}), annule());
    EXPECT_EQ(plugins(d.fichier), 0);
    EXPECT_FALSE(banc.progres().contains(QStringLiteral("Pose des instruments…")));
    // Only the first opening; the stopped run does not reopen the file.
    EXPECT_EQ(banc.desk.openRequests().size(), 1);
}

TEST(LogicBuildDirect, TheWritersErrorEndsTheRunUnchanged)
{
    // No skeleton installed: the direct writer's own error, nothing opened.
    Banc banc({.projetOuvert = false});
    // fichierDirect is set without squelettes() having run, so the writer finds no skeleton.
    const QString fichier = banc.home.home(QStringLiteral("Music/Direct.logicx"));
    banc.b.fichierDirect = fichier;
    const Fin f = banc.lancer({groupe(QStringLiteral("cordes"), {patch(QStringLiteral("A"))})});
    // The outcome is of kind Autre, with no report and the writer's own error description as its
    // text.
    EXPECT_EQ(f, (Fin{Fin::Genre::Autre, {}, ProjetDirect::Erreur::squelette().description()}));
    // The run stops at its first step.
    EXPECT_EQ(banc.progres(), QStringList{QStringLiteral("Écriture du projet…")});
    EXPECT_TRUE(banc.desk.openRequests().isEmpty());
    // The failed write leaves nothing at the target path.
    EXPECT_FALSE(QFileInfo::exists(fichier));
}

// Logic is not running: the build opens a fresh copy of the blank project in the
// installed Logic, after the user agreed, and makes the template there.
TEST(LogicBuild, AWholeBuildFromALogicThatIsNotRunning)
{
    // No simulated Logic yet: one exists only once the desk launches the installed bundle through
    // the launcher below.
    Banc banc({.logic = false});
    const QString bundle = logicInstallee();
    // The launcher makes a French Logic with no project open at this bundle path and gives the
    // desk its app.
    banc.desk.registerLauncher(bundle, [&](sim::SimDesktop& d) -> sim::SimApp& {
        banc.logic = std::make_unique<sim::SimLogic>(d, sim::SimLogic::Options{.language = Language::French, .projectOpen = false,
                                                                                .bundlePath = bundle});
        return banc.logic->app();
    });
    const QString stems = banc.home.home(QStringLiteral("Music/TesmoraTemplate/Stems"));
    // The stems template is a two-track package named Vierge in the Stems folder.
    fx::ProjectBuilder().addTracks(2).writePackage(stems, QStringLiteral("Vierge"));
    const QString modele = QDir(stems).filePath(QStringLiteral("Stems.logicx"));
    // Stems.logicx exists only as an empty folder; its path is what importTemplate receives.
    QDir().mkpath(modele);
    // The SINE Player reference patch in Logic's patch folder.
    px::writeReference(QDir(Bibliotheque::racineLogic()).filePath(QStringLiteral("Réglages")), PatchsSINE::nomReference,
                       px::stateChunk(px::sineState(R"({"instruments":[],"version":7})", QByteArray("\0", 1))));

    // A SINE instrument with no patch yet: the run saves it as a Logic patch at
    // PatchsSINE::destination before making its track.
    const Patch altos(QStringLiteral("/sine/altos"), QStringLiteral("Orchestral Tools"), QStringLiteral("Berlin"), QStringLiteral("Altos"),
                      QStringLiteral("alto"), 2, {}, QStringLiteral("SINE"), QStringLiteral("sine:ALT-1"));
    // Five items: two plain patches, the SINE Altos, and instruments for Kontakt and Spitfire.
    const QList<BuildGroup> groupes{
        groupe(QStringLiteral("cordes"), {patch(QStringLiteral("Violons")), altos, instrument(QStringLiteral("Basses"), QStringLiteral("Kontakt"))}),
        groupe(QStringLiteral("cuivres"), {patch(QStringLiteral("Cors"), QStringLiteral("Beta")), instrument(QStringLiteral("Tuba"), QStringLiteral("Spitfire"))}),
    };

    // Logic's track list, in the order the tracks were made: a block is found only
    // when its names are adjacent there.
    const QStringList liste{QStringLiteral("Violons"), QStringLiteral("Altos"), QStringLiteral("Basses"), QStringLiteral("Cors")};
    // A block is returned only when the names follow one another in liste; its headers are
    // numbered from the first name's position plus one.
    banc.ops.bloc = [&](const QStringList& noms) -> std::optional<QList<Builder::Header>> {
        const qsizetype i = liste.indexOf(noms.value(0));
        // Example: Violons, Basses starts at 0, but liste.mid(0, 2) is Violons, Altos, so there is
        // no block; this is the Alpha stack logged as not found.
        if (i < 0 || liste.mid(i, noms.size()) != noms)
            return std::nullopt;
        return test::OperationsEnregistrees::entetes(noms, i + 1);
    };
    // Each patch given to the track step, in order.
    QList<Patch> faites;
    banc.ops.piste = [&](const Patch& p) {
        faites << p;
        // The region window opened here is the one the run is later seen closing.
        if (p.name == QStringLiteral("Violons"))
            banc.logic->showRegionWindow(p.name);   // Logic opens the new track's region
        // Every track is reported made.
        return true;
    };

    // On a run's thread, as the window state runs it.
    BuildReport rapport;
    // The run's exception, if any, as passed to startRun's end callback.
    std::exception_ptr erreur;
    // Atomic because it is set on the run's thread and polled on the test's.
    std::atomic<bool> fini{false};
    auto tache = startRun(
        banc.b.task,
        [&](const CancelToken&) {
            // The report is written on the run's thread and read only after fini turns true.
            rapport = BuildRun(banc.b, banc.ops)
                          .run(groupes, true, true, true, true, true, {QStringLiteral("Cors")});
        },
        [&](std::exception_ptr e) {
            erreur = e;
            fini = true;
        });
    // Waits up to 60 s of real time for the end callback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fini.load(); }, 60000));
    // Handles the queued calls posted to this thread before any check reads their effects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // fin joins the exception and the report into one outcome; only a report without error passes.
    ASSERT_EQ(fin(erreur, rapport), (Fin{Fin::Genre::Rapport, rapport, {}})) << fin(erreur, rapport);

    // Four tracks made, Tuba having none, and two notes: the instrument left without a patch and
    // the stems import.
    EXPECT_EQ(rapport, (BuildReport{4, {}, 4,
                                    {QStringLiteral("1 instrument(s) SINE ou Spitfire sans patch pas encore créé(s) (prochaine version)"),
                                     QStringLiteral("modèle de stems importé")},
                                    1}));

    // The user was asked to prepare Logic, which started with the template's copy.
    EXPECT_EQ(banc.reponses.questions().size(), 1);
    // The launcher must have run; otherwise banc.logic stays null.
    ASSERT_TRUE(banc.logic);
    // The name carries the bench clock's date and time, so it can be compared in full.
    const QString nom = QStringLiteral("Template 2026-01-01 12h00");
    EXPECT_EQ(banc.logic->projectNames(), QStringList{nom});
    ASSERT_EQ(banc.desk.openRequests().size(), 1);
    // The copy opened lies in the template's _import folder under that name.
    EXPECT_EQ(banc.desk.openRequests().first().urls,
              QList<QUrl>{QUrl::fromLocalFile(banc.home.home(QStringLiteral("Music/TesmoraTemplate/_import/") + nom + QStringLiteral(".logicx")))});
    // The SINE instrument went to Logic's patch folder and became a Logic patch.
    const QString sine = PatchsSINE::destination(altos);
    // The SINE patch is a folder at its destination.
    EXPECT_TRUE(QFileInfo(sine).isDir());
    // Three tracks go through ops.piste: Violons, Altos and Cors; Basses goes through creerKontakt
    // instead, and Tuba through neither.
    ASSERT_EQ(faites.size(), 3);
    EXPECT_EQ(faites.at(1).path, sine);
    EXPECT_TRUE(faites.at(1).estPatch());

    // Each family's stack is toggled before its tracks; after the import, each stack is searched,
    // brought into view and made, except Alpha, whose search finds nothing and has no
    // ensureVisible or createStack after it.
    EXPECT_EQ(banc.ops.textes(), (QStringList{
                                     QStringLiteral("selectLastTrack(true)"),
                                     QStringLiteral("libererPisteKontakt()"),
                                     QStringLiteral("basculerPile(Cordes, false)"),
                                     QStringLiteral("libererPisteKontakt()"),
                                     QStringLiteral("createTrack(Violons, false, false)"),
                                     QStringLiteral("libererPisteKontakt()"),
                                     QStringLiteral("createTrack(Altos, false, false)"),
                                     QStringLiteral("creerKontakt(Basses)"),
                                     QStringLiteral("libererPisteKontakt()"),
                                     QStringLiteral("basculerPile(Cuivres, false)"),
                                     QStringLiteral("libererPisteKontakt()"),
                                     QStringLiteral("createTrack(Cors, true, false)"),
                                     QStringLiteral("libererPisteKontakt()"),
                                     QStringLiteral("libererPisteKontakt()"),
                                     QStringLiteral("visibleHeaders()"),
                                     QStringLiteral("importTemplate(%1)").arg(modele),
                                     QStringLiteral("traduireStems()"),
                                     QStringLiteral("findBlockScrolling(Violons, Altos, Basses)"),
                                     QStringLiteral("ensureVisible(Violons|Altos|Basses, Violons|Altos|Basses)"),
                                     QStringLiteral("createStack(Violons|Altos|Basses, Cordes, 100, false)"),
                                     QStringLiteral("findBlockScrolling(Violons, Basses)"),
                                     QStringLiteral("findBlockScrolling(Altos)"),
                                     QStringLiteral("ensureVisible(Altos, Altos)"),
                                     QStringLiteral("createStack(Altos, Berlin, -, false)"),
                                     QStringLiteral("findBlockScrolling(Cors)"),
                                     QStringLiteral("ensureVisible(Cors, Cors)"),
                                     QStringLiteral("createStack(Cors, Cuivres, 101, false)"),
                                     QStringLiteral("findBlockScrolling(Cors)"),
                                     QStringLiteral("ensureVisible(Cors, Cors)"),
                                     QStringLiteral("createStack(Cors, Beta, -, false)"),
                                     QStringLiteral("groupStems()"),
                                 }));
    // Tuba counts among the five but gets no numbered track step.
    EXPECT_EQ(banc.progres(), (QStringList{
                                  QStringLiteral("Piste 1/5 : Violons"),
                                  QStringLiteral("Piste 2/5 : Altos"),
                                  QStringLiteral("Piste 3/5 : Basses (chargement par Kontakt)"),
                                  QStringLiteral("Piste 4/5 : Cors"),
                                  QStringLiteral("Import du modèle de stems"),
                                  QStringLiteral("Track Stack « Cordes »"),
                                  QStringLiteral("Track Stack « Alpha » dans « Cordes »"),
                                  QStringLiteral("Track Stack « Berlin » dans « Cordes »"),
                                  QStringLiteral("Track Stack « Cuivres »"),
                                  QStringLiteral("Track Stack « Beta » dans « Cuivres »"),
                                  QStringLiteral("Pile « STEMS »"),
                                  QStringLiteral("Terminé"),
                              }));
    // The SINE patch is logged before the project opens; the region window's closing comes last.
    EXPECT_EQ(banc.lignes(), (QStringList{
                                 QStringLiteral("✓ « Altos » enregistré en patch (Orchestral Tools › Berlin)"),
                                 QStringLiteral("Ouverture du projet de travail « %1 »…").arg(nom),
                                 QStringLiteral("projet : %1 - Pistes — 5 patch(es), 2 famille(s)").arg(nom),
                                 QStringLiteral("✓ Violons"),
                                 QStringLiteral("✓ Altos"),
                                 QStringLiteral("✓ Basses (Kontakt)"),
                                 QStringLiteral("✓ Cors"),
                                 QStringLiteral("… « Tuba » : pas encore de patch (Spitfire), chargement direct à venir"),
                                 QStringLiteral("⚠︎ pile « Alpha » : pistes introuvables"),
                                 QStringLiteral("fenêtre « %1 - Violons - Région » refermée").arg(nom),
                             }));
    // Only the tracks window remains.
    EXPECT_EQ(banc.fenetres(), QStringList{nom + QStringLiteral(" - Pistes")});
    // This run leaves the project unsaved.
    EXPECT_EQ(banc.logic->saves(), 0);
}
