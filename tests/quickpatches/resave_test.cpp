// The batch-resave run: the jobs in order, the patches made from the copies, the
// failure path with its report offer, the diagnostic folder; and the report.

#include "faux.h"

#include "library/patchesmodifies.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>

using faux::noms;
using faux::Scene;
using faux::u8;

namespace {

// A Kontakt 8 application in the Applications root.
QString kontakt8()
{
    // The version string given here is the one the step log's first line must echo, as the regular
    // expression in the first test checks.
    return faux::kontakt(u8("NI"), u8("8.2.0"));
}

// Joins a relative name onto KontaktResaver::debugDir(). With the default empty argument, the
// tests use the result as the folder itself, which is how the link cases point a link at it.
QString diagnostic(const QString& relatif = {})
{
    return tt::joinPath(KontaktResaver::debugDir(), relatif);
}

// Missing parent folders are made first, since the diagnostic folder may not exist yet.
// ASSERT_TRUE only returns from this helper, so the calling test carries on after a failed open.
void ecrire(const QString& chemin, const QByteArray& octets = "x")
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// The entries of a zip archive, each with its Unix mode, as python3's zipfile lists them.
QStringList entrees(const QString& archive)
{
    QProcess python;
    // A short python3 script reads the archive. external_attr shifted right by 16 gives the Unix
    // mode bits, printed in octal after the entry's name, so each output line reads "name mode".
    python.start(u8("python3"), {u8("-c"), u8("import sys, zipfile\n"
                                            "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                                            "    print('%s %o' % (i.filename, i.external_attr >> 16))\n"),
                                 archive});
    // EXPECT rather than ASSERT, so a timeout still returns whatever output was read, and the
    // callers' checks then fail on it.
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // SkipEmptyParts drops the empty piece left after the final newline of print's last line.
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The names alone.
QStringList nomsEntrees(const QString& archive)
{
    QStringList out;
    // section(' ', 0, -2) keeps everything before the last space, so a name holding spaces
    // survives whole: "a b.txt 644" gives "a b.txt".
    for (const QString& e : entrees(archive))
        out << e.section(u' ', 0, -2);
    return out;
}

// PATH for the life of the object.
class Chemin {
public:
    // The PATH in force is saved before being overwritten, and the destructor writes it back, so
    // it is restored even when an ASSERT leaves the scope early.
    explicit Chemin(const QByteArray& valeur) : m_avant(qgetenv("PATH")) { qputenv("PATH", valeur); }
    ~Chemin() { qputenv("PATH", m_avant); }

private:
    // The PATH value read at construction, written back by the destructor.
    QByteArray m_avant;
};

} // namespace

// Four Strings and one Winds in Zeta, six in Acme and one in Mid make twelve. A1 (passe[4]) loses
// its copy and Mid gets no job, so each job holds five and ten copies feed the patches.
TEST(Resave, EachLibraryFolderIsResavedInPathOrderThenThePatchesComeFromTheCopies)
{
    // Twelve instruments of three library folders, the highest path first; one
    // folder gets no job, one copy is missing from its job, one patch exists.
    QList<InstrumentDisque> passe;
    for (const char* nom : {"Z1", "Z2", "Z3", "Z4"})
        passe << faux::instrument(u8(nom), u8("Kontakt"), u8("Strings"), u8("Zeta"));
    for (const char* nom : {"A1", "A2", "A3", "A4", "A5", "A6"})
        passe << faux::instrument(u8(nom), u8("Kontakt"), u8("Brass"), u8("Acme"));
    passe << faux::instrument(u8("M1"), u8("Kontakt"), u8("Keys"), u8("Mid"));
    passe << faux::instrument(u8("Z5"), u8("Kontakt"), u8("Winds"), u8("Zeta"));
    // Marking Z2 gives the "1 avec empreinte" count in the summary.
    passe[1].empreinte = true;
    // This instrument is in the scene but not in the pass, so it must still be among the remaining
    // ones at the end.
    const InstrumentDisque horsPasse = faux::instrument(u8("Later"), u8("Kontakt"), u8("Brass"), u8("Acme"));
    Scene sc(passe + QList<InstrumentDisque>{horsPasse});
    faux::Services& s = sc.env.services;
    s.sansJob = {u8("/Volumes/S/Mid")};
    s.sansCopie = {passe[4].chemin};
    // A patch already at Z4's destination becomes "1 déjà présent(s)", so only 9 of the 10 copies
    // count as created.
    faux::bundle(faux::destinationKontakt(passe[3]));
    // With an app window listed, the end-of-run alert is presented as a sheet; the report test
    // below runs both with and without one.
    sc.env.dialogues.liste = {tt::FenetreApp{4, u8("TesmoraTemplate"), true, false, true}};

    // An earlier run's evidence, which the run removes.
    ecrire(diagnostic(u8("capture-01.png")));
    ecrire(diagnostic(u8("etapes.txt")), "[10:00:00] ancienne ligne\n");
    // This version must appear in the step log's first line. It is cleared after the run, so later
    // tests see none.
    QCoreApplication::setApplicationVersion(u8("1.4"));

    EtatSynthes& etat = sc.etat();
    QList<EtatSynthes::Avancement> vues;
    QStringList etapes;
    // Every progress and step change is recorded, so the whole sequence is checked, not only the
    // final state.
    QObject::connect(&etat, &EtatSynthes::progressionChanged, &etat, [&] { vues << etat.progression(); });
    QObject::connect(&etat, &EtatSynthes::resaveEtapeChanged, &etat, [&] { etapes << etat.resaveEtape(); });
    // Exactly one notice under PatchesModifies::kNom is expected once the patches are made.
    faux::Compteur notes(PatchesModifies::kNom);

    // The gate is closed first so the run cannot get past its launch. The checks that follow see
    // only what lancerResave sets before returning.
    s.porteLancement.fermer();
    etat.lancerResave(passe, kontakt8());
    // At once: the step, the progress and the flag; the diagnostic folder emptied.
    EXPECT_TRUE(etat.resaveEnCours());
    EXPECT_EQ(etat.resaveEtape(), u8("Préparation…"));
    EXPECT_EQ(etat.progression(), (EtatSynthes::Avancement{0, 12}));
    EXPECT_FALSE(QFileInfo::exists(diagnostic(u8("capture-01.png"))));
    // Opening the gate lets the run go on; attendre then waits for it to finish.
    s.porteLancement.ouvrir();
    sc.env.attendre();
    QCoreApplication::setApplicationVersion(QString());

    // The step log starts again with the versions.
    const QString journal = QString::fromUtf8(tt::test::readFile(diagnostic(u8("etapes.txt"))));
    EXPECT_FALSE(journal.contains(u8("ancienne ligne")));
    // The log must hold a single line: time stamp, app name and version, the version from
    // kontakt8(), then the OS version, with nothing after the newline.
    EXPECT_TRUE(QRegularExpression(u8("^\\[\\d\\d:\\d\\d:\\d\\d\\] TesmoraTemplate 1\\.4 — Kontakt 8\\.2\\.0 — macOS ")
                                   + QRegularExpression::escape(QSysInfo::productVersion()) + u8("\n$"))
                    .match(journal)
                    .hasMatch())
        << journal.toStdString();

    // One bot, off the main thread: the two jobs in ascending path order, then quit.
    EXPECT_EQ(s.bots, 1);
    EXPECT_EQ(s.surPrincipal, 0);
    const QString base = faux::Services::base();
    // Acme's job comes before Zeta's because jobs follow ascending path order, not the order of
    // passe, where Zeta came first.
    EXPECT_EQ(s.appels(), (QStringList{u8("prepare"), u8("launch ") + kontakt8(), u8("resave ") + base + u8("/Acme (5)"),
                                       u8("resave ") + base + u8("/Zeta (5)"), u8("quit")}));
    // The patches were made from the copies, never from a path outside the jobs.
    EXPECT_EQ(s.sources.size(), 10);
    EXPECT_TRUE(s.sources.contains(base + u8("/Zeta/Strings/Z1.nki")));
    EXPECT_TRUE(s.sources.contains(base + u8("/Zeta/Winds/Z5.nki")));
    EXPECT_FALSE(s.sources.contains(base + u8("/Acme/Brass/A1.nki")));
    EXPECT_TRUE(QFileInfo::exists(faux::destinationKontakt(passe[0])));

    // 10 copies minus the one already present gives 9 created. A1's missing copy and Mid's missing
    // job are both reported as "copie introuvable".
    EXPECT_EQ(etat.bilan().value(EtatSynthes::kCleAncien),
              u8("9 patch(es) créé(s) · 1 avec empreinte · 1 déjà présent(s) · 2 erreur(s) : A1 : copie introuvable ; "
                 "M1 : copie introuvable"));
    // One value before the jobs and one after each five-copy job: 0, 5 and 10 of 12. The two
    // errors never advance it.
    EXPECT_EQ(vues, (QList<EtatSynthes::Avancement>{{0, 12}, {5, 12}, {10, 12}}));
    // The bot's lines come between the preparation and the making of the patches.
    ASSERT_GE(etapes.size(), 4);
    EXPECT_EQ(etapes.first(), u8("Préparation…"));
    EXPECT_EQ(etapes[1], u8("Ouverture de Kontakt…"));
    EXPECT_TRUE(etapes.contains(u8("Kontakt ré-enregistre 5 instrument(s)…")));
    // Patch making is the next-to-last step, and the last change clears the step to an empty
    // string when the run ends.
    EXPECT_EQ(etapes[etapes.size() - 2], u8("Fabrication des patches…"));
    EXPECT_EQ(etapes.last(), QString());
    EXPECT_FALSE(etat.resaveEnCours());

    ASSERT_EQ(sc.messages(), QStringList{u8("9 patch(es) créé(s)")});
    // The created patches are listed in the order of passe, Zeta first although its job ran
    // second. Z4 is absent because it already existed, A1 because its copy was missing.
    EXPECT_TRUE(sc.env.dialogues.alertes[0].demande.informativeText.startsWith(u8("• Strings ▸ Z1\n• Strings ▸ Z2\n• Strings ▸ Z3\n• Brass ▸ A2\n")));
    // The notice may arrive after the run ends, so the test polls for up to two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes.n() == 1; }, 2000));
    // Left: the two errors and the instrument after the pass.
    EXPECT_EQ(noms(etat.anciensRestants()), (QStringList{u8("A1"), u8("M1"), u8("Later")}));
}

// Each case stops the run at a different point. In every case the app is told to quit, the report
// offer appears once, and no patch is written, even for jobs that finished.
TEST(Resave, AStoppedRunQuitsKontaktOffersTheReportAndMakesNoPatch)
{
    // appels lists only the first word of each expected call after prepare. In the template case
    // both jobs ran and quit appears twice.
    struct Cas {
        const char* nom;
        std::function<void(faux::Services&)> preparer;
        QString erreur;
        QStringList appels; // after "prepare"
    };
    const QString timeout = ResaveError::timeout().description();
    const Cas cas[] = {
        {"the preparation", [](faux::Services& s) { s.echecPreparation = u8("dossier de travail sûr pour A1.nki"); },
         ResaveError::notFound(u8("dossier de travail sûr pour A1.nki")).description(), {u8("quit")}},
        {"Kontakt's start", [](faux::Services& s) { s.echecLancement = true; }, ResaveError::kontaktNoWindow().description(),
         {u8("launch"), u8("quit")}},
        {"the second job", [](faux::Services& s) { s.echecResave = 2; }, timeout,
         {u8("launch"), u8("resave"), u8("resave"), u8("quit")}},
        {"the template", [](faux::Services& s) { s.gabarit = false; }, u8("gabarit introuvable"),
         {u8("launch"), u8("resave"), u8("resave"), u8("quit"), u8("quit")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QList<InstrumentDisque> passe;
        for (const char* nom : {"A1", "A2"})
            passe << faux::instrument(u8(nom), u8("Kontakt"), u8("Brass"), u8("Acme"));
        for (const char* nom : {"Z1", "Z2"})
            passe << faux::instrument(u8(nom), u8("Kontakt"), u8("Strings"), u8("Zeta"));
        Scene sc(passe);
        c.preparer(sc.env.services);
        sc.env.dialogues.liste = {tt::FenetreApp{4, u8("TesmoraTemplate"), true, false, true}};
        sc.env.dialogues.reponses = {1}; // "OK"

        sc.etat().lancerResave(passe, kontakt8());
        sc.env.attendre();

        QStringList appels;
        // Only the first word of each call is kept, since launch and resave carry paths.
        for (const QString& appel : sc.env.services.appels())
            appels << appel.section(u' ', 0, 0);
        EXPECT_EQ(appels, QStringList{u8("prepare")} + c.appels);
        // The offer, then the summary of that one error; no patch, not even for the first job.
        ASSERT_EQ(sc.env.dialogues.alertes.size(), 1);
        const tt::AlertRequest& offre = sc.env.dialogues.alertes[0].demande;
        EXPECT_EQ(offre.message, u8("Le ré-enregistrement par Kontakt s’est arrêté"));
        EXPECT_EQ(offre.informativeText,
                  c.erreur + u8("\n\nVos banques n’ont pas été modifiées. Un rapport (étapes et captures de l’écran de "
                                "Kontakt) permet de rendre Template compatible avec votre version de Kontakt."));
        EXPECT_EQ(offre.buttons, (QStringList{u8("Créer le rapport sur le Bureau"), u8("OK")}));
        // The summary holds zero created and exactly the one error that stopped the run.
        EXPECT_EQ(sc.etat().bilan().value(EtatSynthes::kCleAncien), u8("0 patch(es) créé(s) · 1 erreur(s) : ") + c.erreur);
        for (const InstrumentDisque& i : passe)
            EXPECT_FALSE(QFileInfo::exists(faux::destinationKontakt(i))) << i.nom.toStdString();
        EXPECT_TRUE(sc.env.services.sources.isEmpty());
        EXPECT_FALSE(sc.etat().resaveEnCours());
        EXPECT_EQ(sc.etat().resaveEtape(), QString());
        // All four instruments stay pending because nothing was made.
        EXPECT_EQ(sc.etat().anciensRestants().size(), 4);
        // "OK" writes nothing.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_TRUE(sc.desk.revealed().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(tt::homePath(u8("Desktop"))));
    }
}

TEST(Resave, TheReportOfAStoppedRunIsWrittenOnAWorkerAndShown)
{
    // Both presentations of the offer are tried, sheet with a window listed and modal without.
    // Answer 0 picks the report button.
    for (const bool feuille : {true, false}) {
        SCOPED_TRACE(feuille ? "sheet" : "modal");
        const QList<InstrumentDisque> passe{faux::instrument(u8("A1"))};
        Scene sc(passe);
        sc.env.services.echecLancement = true;
        if (feuille)
            sc.env.dialogues.liste = {tt::FenetreApp{4, u8("TesmoraTemplate"), true, false, true}};
        sc.env.dialogues.reponses = {0}; // "Créer le rapport sur le Bureau"

        sc.etat().lancerResave(passe, kontakt8());
        sc.env.attendre();
        // The report is written off the main thread, so the test polls up to twenty seconds for
        // the reveal.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sc.desk.revealed().isEmpty(); }, 20000));

        const QString rapport = tt::homePath(u8("Desktop/Rapport Kontakt 2026-01-01 12.00.zip"));
        EXPECT_EQ(sc.desk.revealed(), QStringList{rapport});
        EXPECT_TRUE(nomsEntrees(rapport).contains(u8("TesmoraPatch-diagnostic/etapes.txt")));
        EXPECT_EQ(sc.etat().bilan().value(EtatSynthes::kCleAncien),
                  u8("0 patch(es) créé(s) · 1 erreur(s) : ") + ResaveError::kontaktNoWindow().description());
    }
}

// Links are placed inside the folder in one case and in the folder's own place in the other. The
// start of a run must remove the links only, never what they lead to.
TEST(Resave, TheDiagnosticFolderGoesAtTheStartButNothingALinkLeadsTo)
{
    tt::test::TempHome ailleurs; // another tree, outside the home of the run
    const QString dehors = ailleurs.write(u8("garde/fichier.txt"), "garde");
    const QString dehorsDossier = QFileInfo(dehors).path();

    struct Cas {
        const char* nom;
        std::function<void()> preparer;
    };
    const Cas cas[] = {
        {"a folder holding a link",
         [&] {
             ecrire(diagnostic(u8("capture-01.txt")));
             QFile::link(dehors, diagnostic(u8("lien.txt")));
             QFile::link(dehorsDossier, diagnostic(u8("lien-dossier")));
         }},
        {"a link in the folder's place",
         [&] {
             // Only the parent is made, so the link itself can take the folder's path.
             QDir().mkpath(QFileInfo(diagnostic()).path());
             ASSERT_TRUE(QFile::link(dehorsDossier, diagnostic()));
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QList<InstrumentDisque> passe{faux::instrument(u8("A1"))};
        Scene sc(passe);
        c.preparer();

        sc.etat().lancerResave(passe, kontakt8());
        sc.env.attendre();

        // What the link led to is untouched; a real folder stands in its place,
        // holding the new step log only.
        EXPECT_EQ(tt::test::readFile(dehors), QByteArray("garde"));
        // Hidden entries are listed too, so nothing written through the link would go unseen.
        EXPECT_EQ(QDir(dehorsDossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{u8("fichier.txt")});
        const QFileInfo dossier(diagnostic());
        EXPECT_FALSE(dossier.isSymLink());
        EXPECT_TRUE(dossier.isDir());
        // System is added so that broken links count as well. The folder must hold the fresh step
        // log and nothing else.
        EXPECT_EQ(QDir(diagnostic()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{u8("etapes.txt")});
    }
}

TEST(Resave, TheReportZipsTheDiagnosticFolderOntoTheDesktop)
{
    tt::test::TempHome home;
    // The clock is fixed so that the archive's name, which carries the time to the minute, is
    // known in advance.
    tt::test::VirtualTime temps(QDateTime(QDate(2026, 3, 5), QTime(9, 4, 2)));
    const QString nom = u8("Rapport Kontakt 2026-03-05 09.04.zip");
    const QString bureau = tt::homePath(u8("Desktop"));

    // No folder: nothing written.
    EXPECT_EQ(EtatSynthes::rapportKontakt(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(tt::joinPath(bureau, nom)));

    ecrire(diagnostic(u8("etapes.txt")), "[09:00:00] ÉTAPE : Opening Kontakt\n");
    ecrire(diagnostic(u8("capture-01.png")), "png");
    ecrire(diagnostic(u8("ancien.txt")), "ancien");
    const QString dehors = home.write(u8("ailleurs/secret.txt"), "secret");
    // The link leads outside the diagnostic folder. The archive must keep it as a link rather than
    // pulling in the file behind it.
    ASSERT_TRUE(QFile::link(dehors, diagnostic(u8("lien.txt"))));

    const std::optional<QString> premier = EtatSynthes::rapportKontakt();
    ASSERT_TRUE(premier);
    EXPECT_EQ(*premier, tt::joinPath(bureau, nom));
    QStringList liste = entrees(*premier);
    ASSERT_FALSE(liste.isEmpty());
    // The first entry is the folder itself: its name ends with a slash, followed by the space and
    // its mode.
    EXPECT_TRUE(liste.first().startsWith(u8("TesmoraPatch-diagnostic/ ")));
    EXPECT_TRUE(nomsEntrees(*premier).contains(u8("TesmoraPatch-diagnostic/ancien.txt")));
    // The link is stored as a link, not the file it leads to.
    EXPECT_TRUE(liste.contains(u8("TesmoraPatch-diagnostic/lien.txt 120777"))) << liste.join(u8(", ")).toStdString();
    // Its owner's only.
    const QFileDevice::Permissions droits = QFile::permissions(*premier);
    EXPECT_TRUE(droits.testFlag(QFileDevice::ReadOwner) && droits.testFlag(QFileDevice::WriteOwner));
    EXPECT_FALSE(droits & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                           QFileDevice::WriteOther | QFileDevice::ExeOther));

    // Again in the same minute: a new archive replaces the old one (nothing added
    // to it), and nothing else is left on the Desktop.
    QFile::remove(diagnostic(u8("ancien.txt")));
    // The same clock minute gives the same name. The old archive must be replaced, or ancien.txt
    // would still be listed.
    const std::optional<QString> second = EtatSynthes::rapportKontakt();
    ASSERT_EQ(second, premier);
    EXPECT_FALSE(nomsEntrees(*second).contains(u8("TesmoraPatch-diagnostic/ancien.txt")));
    EXPECT_TRUE(nomsEntrees(*second).contains(u8("TesmoraPatch-diagnostic/capture-01.png")));
    // Only the archive remains, so no temporary file is left beside it.
    EXPECT_EQ(QDir(bureau).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{nom});

    // zip cannot start: nothing written, nothing left.
    QFile::remove(*second);
    {
        // Pointing PATH at a folder that does not exist leaves zip unfindable for this block only.
        Chemin vide(home.home(u8("nulle-part")).toUtf8());
        EXPECT_EQ(EtatSynthes::rapportKontakt(), std::nullopt);
    }
    EXPECT_TRUE(QDir(bureau).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// The failed launch brings up the offer, and answer 0 asks for the report while zip cannot be
// found. Nothing may then be revealed or left on the Desktop.
TEST(Resave, NothingIsShownWhenZipCannotStart)
{
    const QList<InstrumentDisque> passe{faux::instrument(u8("A1"))};
    Scene sc(passe);
    sc.env.services.echecLancement = true;
    sc.env.dialogues.reponses = {0};
    // Chemin lives until the end of the test, covering both the run and the background work it
    // starts.
    Chemin vide(sc.env.home.home(u8("nulle-part")).toUtf8());

    sc.etat().lancerResave(passe, kontakt8());
    sc.env.attendre();
    ASSERT_EQ(sc.env.dialogues.alertes.size(), 1);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sc.desk.revealed().isEmpty());
    EXPECT_TRUE(QDir(tt::homePath(u8("Desktop"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(Resave, ARunStillGoingWhenTheControllerGoesIsWaitedFor)
{
    const QList<InstrumentDisque> passe{faux::instrument(u8("A1"))};
    Scene sc(passe);
    sc.env.services.porteLancement.fermer();
    sc.etat().lancerResave(passe, kontakt8());
    // Two recorded calls, prepare and launch, show that the run is held at the gate.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sc.env.services.appels().size() == 2; }, 5000));
    // The gate opens before reset, so the held run can go on and end while the controller is torn
    // down.
    sc.env.services.porteLancement.ouvrir();
    // The controller cancels the run and waits for it; Kontakt is quit either way.
    sc.env.etat.reset();
    // quit being the last recorded call shows that cancelling still ends by quitting the app.
    EXPECT_EQ(sc.env.services.appels().last(), u8("quit"));
}
