// The safety copy of the open project: its attempts within the tidy (virtual
// time, simulated Logic), the dated copy on real folders, the packages the Logic
// process holds open (the real lsof on a child process), the file-index search
// (a stand-in tool) and the project title from the window list.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "platform/defaults.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Document = sim::SimLogic::Document;

namespace {

// A stand-in for a command-line tool: a script that writes its arguments, each
// between brackets, as one line of "<tool>.appels", then prints "<tool>.sortie".
QString outil(const test::TempHome& home, const QString& nom, const QByteArray& sortie)
{
    // Writes the canned output first, at the script's path plus ".sortie", which is the file the
    // script's `cat "$0.sortie"` prints on every call.
    home.write(home.home(QStringLiteral("outils/%1.sortie").arg(nom)), sortie);
    // On each call the script appends one line to "<script>.appels": every argument wrapped in
    // brackets, then a newline. For example, the arguments -p, the pid and -Fn give
    // "[-p][<pid>][-Fn]".
    const QString script = home.write(home.home(QStringLiteral("outils/") + nom),
                                      "#!/bin/sh\nprintf '[%s]' \"$@\" >> \"$0.appels\"\necho >> \"$0.appels\"\ncat \"$0.sortie\"\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
}

QStringList appels(const QString& script)
{
    QStringList out = QString::fromUtf8(test::readFile(script + QStringLiteral(".appels"))).split(u'\n');
    // Drops the empty piece left by the final newline, so each entry is exactly one call and an
    // empty file gives an empty list.
    out.removeAll(QString());
    return out;
}

// An environment variable of this process for the life of the object.
class Environnement {
public:
    // Keeps the earlier value and whether the variable was set before overwriting it, so the
    // destructor can tell an unset variable from an empty one.
    Environnement(const char* nom, const QByteArray& valeur) : m_nom(nom), m_avant(qgetenv(nom)), m_avait(qEnvironmentVariableIsSet(nom))
    {
        qputenv(nom, valeur);
    }
    // Restores the earlier value, or unsets the variable if it was unset, so later tests see the
    // environment as it was.
    ~Environnement()
    {
        if (m_avait)
            qputenv(m_nom, m_avant);
        else
            qunsetenv(m_nom);
    }

private:
    // Only the pointer is stored, so the caller's string must outlive the object. The string
    // literals used here do.
    const char* m_nom;
    QByteArray m_avant;
    bool m_avait;
};

// Lists every entry, hidden and system ones included, sorted by name, so a leftover dot-file from
// an interrupted copy shows up.
QStringList dans(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Turns off stems, colours, icons, routing and styling, so the run goes through the copy and the
// recorded track pass.
ProjetOptions renommerSeul()
{
    ProjetOptions o;
    o.creerStems = o.couleurs = o.icones = o.router = o.styler = false;
    return o;
}

// Gives one default Classement per text, which is enough to satisfy the run's signature without
// classifying anything.
QList<Classement> classer(const QStringList& textes)
{
    return QList<Classement>(textes.size());
}

// The project "My Song" open in the simulated Logic, its package in a temporary
// home; the passes after the copy are recorded stand-ins.
struct Copie {
    test::TempHome home;
    QString projets;
    QString package;
    sim::SimDesktop desk;
    sim::SimLogic logic;
    ProjectOrganizer o;
    QStringList lignes;
    qint64 renommage = -1; // when the track pass came

    static sim::SimLogic::Options scene(Document document, const QString& package)
    {
        sim::SimLogic::Options options;
        options.projectName = QStringLiteral("My Song");
        options.packagePath = package;
        options.document = document;
        return options;
    }

    // The initialiser list relies on declaration order: home is built before projets and package,
    // and desk before logic, which takes both desk and the package path.
    explicit Copie(Document document = Document::PackageUrl)
        : projets(home.home(QStringLiteral("Projets")))
        , package(joinPath(projets, QStringLiteral("My Song.logicx")))
        , logic(desk, scene(document, package))
    {
        Defaults::setValue(QStringLiteral("outilLsof"), home.home(QStringLiteral("absent/lsof")));
        Defaults::setValue(QStringLiteral("outilMdfind"), home.home(QStringLiteral("absent/mdfind")));
        o.log = [this](const QString& l) { lignes << l; };
        // Records the virtual time at which the track pass starts and returns no readings. The
        // test uses that time to tell which copy attempt let the tidy go on.
        o.passes.fastRename = [this](const ProjetOptions&, const ProjectOrganizer::Classify&, ProjetBilan&) {
            renommage = desk.clock().monotonicMs();
            return QList<ProjectOrganizer::Lecture>{};
        };
        o.passes.collapseStacks = [] {};
    }

    // Binds the organiser as the tidy does, for calls made directly.
    void lier()
    {
        o.setLogic(workspace().runningApplication(logic.pid()));
        o.app = accessibility().applicationElement(logic.pid());
    }

    // Sets the document attribute of the simulated tracks window, which is the value the copy
    // reads to find the package.
    void document(const QString& valeur) { logic.tracksWindow()->set(ax::Document, valeur); }

    // Only names holding "Tidy" count, as the dated copies do, so the package itself is left out.
    QStringList copie() const
    {
        QStringList out;
        for (const QString& n : dans(projets))
            if (n.contains(QStringLiteral("Tidy")))
                out << n;
        return out;
    }
};

} // namespace

TEST(OrganiserSafetyCopy, TheAttemptsOfATidyLookFurtherOnlyOnTheLastOneAndTellWhenNoCopyWasMade)
{
    const QString aucune = QStringLiteral("Aucune copie de sécurité du projet n’a pu être faite avant le rangement.");
    const QString introuvable =
        QStringLiteral("copie de sécurité : projet introuvable sur le disque (jamais enregistré ?), pas de copie — 1 fenêtre(s), documents vus : ");
    struct Case {
        const char* what;
        Document document;
        QByteArray lsof;                              // the stand-in's output; empty: no tool
        QByteArray mdfind;
        std::function<void(Copie&)> scene;
        qint64 renommage;                             // when the track pass came (ms)
        bool copie;
        QStringList lignes;                           // logged lines that begin so, in order
    };
    // Fires at 900 ms of virtual time, so the first attempts see no document and a later one finds
    // the package URL.
    const auto tard = [](Copie& c) {
        // The document shows on the window only after the second attempt.
        c.desk.clock().schedule(900ms, [&c] { c.document(QUrl::fromLocalFile(c.package + u'/').toString()); });
    };
    // Puts a named pipe inside the package. The case expects the copy to fail on it and checks
    // that nothing half made is left beside the project.
    const auto fifo = [](Copie& c) {
        QDir().mkpath(joinPath(c.package, QStringLiteral("Resources")));
        ASSERT_EQ(::mkfifo(QFile::encodeName(joinPath(c.package, QStringLiteral("Resources/tube"))).constData(), 0644), 0);
    };
    // A document URL that names no .logicx package, so it must be reported in the log but never
    // copied.
    const auto autre = [](Copie& c) { c.document(QStringLiteral("file:///Users/moi/notes.txt")); };
    const Case cases[] = {
        {"found at once", Document::PackageUrl, {}, {}, {}, 200, true, {QStringLiteral("copie de sécurité : ")}},
        {"found at the third attempt", Document::None, "", "", tard, 1200, true, {QStringLiteral("copie de sécurité : ")}},
        {"never found", Document::None, "", "", {}, 4200, false, {introuvable + QStringLiteral("aucun")}},
        {"a document that is no project", Document::None, "", "", autre, 4200, false,
         {introuvable + QStringLiteral("file:///Users/moi/notes.txt")}},
        {"among the files Logic holds open", Document::None,
         "p501\nfcwd\nn/\nn%A.logicx/Alternatives/000/ProjectData\nn%P/Alternatives/000/ProjectData\n", "", {}, 3700, true,
         {QStringLiteral("copie de sécurité : projet retrouvé parmi les fichiers ouverts par Logic : %P"),
          QStringLiteral("copie de sécurité : %H/Projets/My Song (avant Tidy")}},
        {"several open, none named so: the file index", Document::None,
         "n%A.logicx/Alternatives/000/ProjectData\nn%B.logicx/Resources\n", "%P\n", {}, 3700, true,
         {QStringLiteral("copie de sécurité : plusieurs projets ouverts par Logic, aucun ne correspond à « My Song » : A.logicx, B.logicx"),
          QStringLiteral("copie de sécurité : projet retrouvé par son nom (« My Song ») : %P"), QStringLiteral("copie de sécurité : ")}},
        {"the copy fails", Document::PackageUrl, {}, {}, fifo, 200, false, {QStringLiteral("copie de sécurité impossible : ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Copie s(c.document);
        const auto remplir = [&](QByteArray t) {
            return t.replace("%A", s.home.home(QStringLiteral("Autres/A")).toUtf8()).replace("%B", s.home.home(QStringLiteral("Autres/B")).toUtf8())
                .replace("%P", s.package.toUtf8()).replace("%H", s.home.home().toUtf8());
        };
        QString lsof, mdfind;
        if (!c.lsof.isNull()) {
            lsof = outil(s.home, QStringLiteral("lsof"), remplir(c.lsof));
            mdfind = outil(s.home, QStringLiteral("mdfind"), remplir(c.mdfind));
            Defaults::setValue(QStringLiteral("outilLsof"), lsof);
            Defaults::setValue(QStringLiteral("outilMdfind"), mdfind);
        }
        if (c.scene)
            c.scene(s);
        // Runs the whole tidy with renaming only. The copy attempts come first, and their length
        // shows in when renommage was set.
        const ProjetBilan b = s.o.run(renommerSeul(), {}, &classer);
        EXPECT_EQ(s.renommage, c.renommage);
        EXPECT_EQ(s.copie().size(), c.copie ? 1 : 0);
        EXPECT_EQ(s.o.copieFaite.has_value(), c.copie);
        // When no copy was made, the run's list of things to check holds only the warning line;
        // otherwise it is empty.
        EXPECT_EQ(b.aVerifier, c.copie ? QStringList() : QStringList{aucune});
        // The log after the start line.
        const QStringList lignes = s.lignes.mid(1);
        ASSERT_EQ(lignes.size(), c.lignes.size()) << lignes.join(u'\n').toStdString();
        for (qsizetype i = 0; i < lignes.size(); ++i)
            EXPECT_TRUE(lignes.at(i).startsWith(QString::fromUtf8(remplir(c.lignes.at(i).toUtf8()))))
                << lignes.at(i).toStdString();
        // The last attempt alone asks the tools: once each, lsof for Logic's process
        // and mdfind for the title.
        if (!lsof.isEmpty()) {
            // The cases whose track pass came at 3700 ms or later are the ones that reached the
            // last attempt, and only there are the tools expected to be called.
            const bool dernier = c.renommage >= 3700;
            EXPECT_EQ(appels(lsof), dernier ? QStringList{QStringLiteral("[-p][%1][-Fn]").arg(s.logic.pid())} : QStringList());
            // mdfind is expected only when lsof's output did not already name the project package
            // (%P). In the "several open" case it did not, so the title is searched.
            const bool index = dernier && !c.lsof.contains("%P");
            EXPECT_EQ(appels(mdfind), index ? QStringList{QStringLiteral("[kMDItemFSName == \"My Song.logicx\"]")} : QStringList());
        }
        // Nothing half made beside the project.
        for (const QString& n : dans(s.projets))
            EXPECT_FALSE(n.startsWith(u'.')) << n.toStdString();
    }
}

TEST(OrganiserSafetyCopy, TheDatedCopyLiesBesideThePackageOncePerMinuteInTheInterfaceLanguage)
{
    // The window shows a file inside the package, which the copy has to cut back to the package
    // itself.
    Copie s(Document::FileInsideUrl);
    s.lier();
    s.home.write(joinPath(s.package, QStringLiteral("Resources/a.txt")), "a");
    // Fixes the virtual wall clock at 09:05:10. The copy's name takes its day, month, hour and
    // minute from this clock.
    test::VirtualTime horloge(QDateTime(QDate(2025, 12, 15), QTime(9, 5, 10)));
    {
        test::Language langue("fr");
        EXPECT_TRUE(s.o.copieDeSecurite(false));
    }
    const QString copie = joinPath(s.projets, QStringLiteral("My Song (avant Tidy 15-12 09h05).logicx"));
    EXPECT_EQ(s.o.copieFaite, copie);
    EXPECT_EQ(s.lignes, QStringList{QStringLiteral("copie de sécurité : ") + copie});
    EXPECT_EQ(test::readFile(joinPath(copie, QStringLiteral("Resources/a.txt"))), "a");
    EXPECT_EQ(test::readFile(joinPath(copie, QStringLiteral("Alternatives/000/ProjectData"))),
              test::readFile(joinPath(s.package, QStringLiteral("Alternatives/000/ProjectData"))));

    // Later in the same minute: nothing written, the copy there still counts.
    horloge->advance(40s);
    s.home.write(joinPath(s.package, QStringLiteral("Resources/b.txt")), "b");
    // Clears the record, so the next call has to set it again. It does, to the copy already made
    // this minute.
    s.o.copieFaite.reset();
    EXPECT_TRUE(s.o.copieDeSecurite(true));
    EXPECT_EQ(s.o.copieFaite, copie);
    // b.txt, written after the first copy, is absent: an existing copy for the same minute is
    // reused, not refreshed.
    EXPECT_FALSE(QFileInfo::exists(joinPath(copie, QStringLiteral("Resources/b.txt"))));
    EXPECT_EQ(s.copie(), QStringList{QFileInfo(copie).fileName()});

    // The next minute in English, then in Spanish.
    horloge->advance(20s);
    {
        test::Language langue("en");
        EXPECT_TRUE(s.o.copieDeSecurite(false));
    }
    EXPECT_EQ(s.o.copieFaite, joinPath(s.projets, QStringLiteral("My Song (before Tidy 15-12 09h06).logicx")));
    horloge->advance(60s);
    {
        test::Language langue("es");
        EXPECT_TRUE(s.o.copieDeSecurite(false));
    }
    EXPECT_EQ(s.o.copieFaite, joinPath(s.projets, QStringLiteral("My Song (antes de Tidy 15-12 09h07).logicx")));
    // Three copies, one per minute; the repeat at 09:05:50 added none.
    EXPECT_EQ(s.copie().size(), 3);
}

TEST(OrganiserSafetyCopy, TheWindowsDocumentIsReadAsAURLOrAPathAndCutAfterThePackage)
{
    struct Case {
        const char* what;
        QString document;   // %P: the package's path
        bool trouve;
    };
    const Case cases[] = {
        {"the package's URL", QStringLiteral("file://%P/"), true},
        {"a file inside it", QStringLiteral("file://%P/Alternatives/000/ProjectData"), true},
        {"a plain path inside it", QStringLiteral("%P/Alternatives/000/ProjectData"), true},
        {"a plain path of the package", QStringLiteral("%P"), true},
        // ".logicx" inside a component's name only: no folder above is ever taken.
        {"no component ends so", QStringLiteral("/tmp/Essai.logicxyz/ProjectData"), false},
        {"a package that is not on disk", QStringLiteral("/nulle/part/Autre.logicx/Alternatives"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Copie s(Document::None);
        s.lier();
        QString doc = c.document;
        doc.replace(QStringLiteral("%P"), doc.startsWith(QStringLiteral("file:"))
                                              ? QUrl::fromLocalFile(s.package).toString(QUrl::FullyEncoded).mid(7)
                                              : s.package);
        s.document(doc);
        // Only the four cases whose component ends exactly in .logicx and exists on disk are
        // expected to copy.
        EXPECT_EQ(s.o.copieDeSecurite(false), c.trouve);
        EXPECT_EQ(s.copie().size(), c.trouve ? 1 : 0);
        EXPECT_EQ(s.o.copieFaite.has_value(), c.trouve);
        // Nothing is logged before the last attempt when nothing was found.
        EXPECT_EQ(s.lignes.size(), c.trouve ? 1 : 0);
    }
}

TEST(OrganiserSafetyCopy, ThePackagesLogicHoldsOpenAreReadWithTheRealLsof)
{
    // Uses the configured lsof path and skips the test when no executable is there.
    const QString lsof = ProjectOrganizer::outilLsof();
    if (!QFileInfo(lsof).isExecutable())
        GTEST_SKIP() << "no lsof at " << lsof.toStdString();
    test::TempHome home;
    sim::SimDesktop desk;
    const QStringList fichiers = {
        home.write(home.home(QStringLiteral("Projets/X.logicx/Alternatives/000/ProjectData")), "x"),
        home.write(home.home(QStringLiteral("Projets/X.logicx/Resources/ProjectInformation.plist")), "x"),
        home.write(home.home(QStringLiteral("Music/TesmoraTemplate/_import/Stems.logicx/Alternatives/000/ProjectData")), "i"),
        home.write(home.home(QStringLiteral("Music/TesmoraTemplate/Stems/Stems.logicx/Alternatives/000/ProjectData")), "s"),
        home.write(home.home(QStringLiteral("Projets/Y é.logicx/Alternatives/000/ProjectData")), "y"),
        home.write(home.home(QStringLiteral("Projets/notes.txt")), "n"),
    };
    // A child process of the test that holds the files open, as Logic holds its project.
    QProcess enfant;
    enfant.setProgram(QStringLiteral("tail"));
    // "-n 0" prints nothing, and "-f" keeps tail running with every file open until it is killed.
    enfant.setArguments(QStringList{QStringLiteral("-f"), QStringLiteral("-n"), QStringLiteral("0")} + fichiers);
    enfant.start();
    ASSERT_TRUE(enfant.waitForStarted());
    ProjectOrganizer o;
    RunningApplication logic;
    // Only the pid is set: the organiser asks lsof about that process's open files.
    logic.pid = enfant.processId();
    o.setLogic(logic);
    // Like an application started from the desktop: no UTF-8 locale of its own.
    const Environnement lcAll("LC_ALL", "C");
    const Environnement lang("LANG", "C");
    // Expects only the two packages under Projets, the non-ASCII name intact under the C locale.
    // The two Stems packages under the template folder and the plain text file are expected to be
    // left out.
    const QStringList attendu = {home.home(QStringLiteral("Projets/X.logicx")), home.home(QStringLiteral("Projets/Y é.logicx"))};
    QStringList lus;
    QElapsedTimer t;
    t.start();
    // Polls every 50 ms for up to 10 s, because tail may not have opened every file yet when lsof
    // first runs.
    while ((lus = o.projetsOuvertsParLogic()) != attendu && t.elapsed() < 10000)
        QThread::msleep(50); // until the child has opened them all
    EXPECT_EQ(lus, attendu);
    enfant.kill();
    enfant.waitForFinished();

    // A tool that cannot start, and no Logic: nothing.
    Defaults::setValue(QStringLiteral("outilLsof"), home.home(QStringLiteral("absent/lsof")));
    EXPECT_TRUE(o.projetsOuvertsParLogic().isEmpty());
    // With the setting removed, a default-constructed organiser has no Logic bound, so there is no
    // process to ask.
    Defaults::remove(QStringLiteral("outilLsof"));
    EXPECT_TRUE(ProjectOrganizer().projetsOuvertsParLogic().isEmpty());
}

TEST(OrganiserSafetyCopy, TheFileIndexIsAskedForExactlyThatNameAndTheNewestPackageWins)
{
    test::TempHome home;
    // Each package gets a data file, and its folder's access and modification times are set to
    // noon of the given day, so which package is newest is fixed.
    const auto paquet = [&](const QString& chemin, int jour) {
        const QString p = home.home(chemin);
        home.write(joinPath(p, QStringLiteral("Alternatives/000/ProjectData")), "d");
        const qint64 secondes = QDateTime(QDate(2025, 6, jour), QTime(12, 0)).toSecsSinceEpoch();
        const struct timespec temps[2] = {{secondes, 0}, {secondes, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), temps, 0), 0);
        return p;
    };
    // A title with quotes, a backslash and asterisks, so the query's escaping is exercised.
    const QString titre = QStringLiteral("Le \"grand\" \\ *final*");
    const QString nom = titre + QStringLiteral(".logicx");
    const QString ancien = paquet(QStringLiteral("A/") + nom, 1);
    const QString recent = paquet(QStringLiteral("B/") + nom, 5);
    const QString egal = paquet(QStringLiteral("C/") + nom, 5);
    // The trashed and imported packages are the newest, yet they are expected never to win.
    const QString corbeille = paquet(QStringLiteral(".Trash/") + nom, 9);
    const QString import = paquet(QStringLiteral("Music/TesmoraTemplate/_import/") + nom, 9);
    // Newest too, but the name differs from the title, so it must not match.
    const QString autreNom = paquet(QStringLiteral("D/Le grand final.logicx"), 9);
    // A path inside the newest package rather than a package, listed to show it is not taken.
    const QString dedans = joinPath(recent, QStringLiteral("Alternatives"));
    // Never written, so its date cannot be read.
    const QString absent = home.home(QStringLiteral("E/") + nom);
    const QStringList sortie = {ancien, corbeille, import, autreNom, dedans, absent, recent, egal};
    const QString mdfind = outil(home, QStringLiteral("mdfind"), (sortie.join(u'\n') + u'\n').toUtf8());
    Defaults::setValue(QStringLiteral("outilMdfind"), mdfind);

    ProjectOrganizer o;
    // Among the exact-name packages outside the trash and the import folder, recent and egal share
    // the newest date. recent, listed first, is expected, so a tie keeps the earlier line.
    EXPECT_EQ(o.chercherProjet(titre), recent);
    // One argument: the name a value of the query, its backslash, quotes and
    // wildcards escaped.
    EXPECT_EQ(appels(mdfind), QStringList{QStringLiteral("[kMDItemFSName == \"Le \\\"grand\\\" \\\\ \\*final\\*.logicx\"]")});

    // A file whose date cannot be read counts as the most distant past.
    home.write(home.home(QStringLiteral("outils/mdfind.sortie")), (absent + u'\n' + ancien + u'\n').toUtf8());
    // absent comes first in the output, yet ancien wins, because a date that cannot be read ranks
    // below any real date.
    EXPECT_EQ(o.chercherProjet(titre), ancien);
    home.write(home.home(QStringLiteral("outils/mdfind.sortie")), (corbeille + u'\n').toUtf8());
    // Only a trashed package is listed, so there is no result.
    EXPECT_FALSE(o.chercherProjet(titre));
    // A tool path that cannot start gives no result either.
    Defaults::setValue(QStringLiteral("outilMdfind"), home.home(QStringLiteral("absent/mdfind")));
    EXPECT_FALSE(o.chercherProjet(titre));
}

TEST(OrganiserSafetyCopy, TheTitleIsLogicsFirstTracksWindowCutAtItsLastDash)
{
    test::TempHome home;
    sim::SimDesktop desk;
    // The project name holds dashes of its own, so only a cut at the last dash of the window title
    // leaves it whole.
    sim::SimLogic logic(desk, {.language = sim::SimLogic::Language::French, .projectName = QStringLiteral("Film - v2 - final")});
    ProjectOrganizer o;
    EXPECT_FALSE(o.titreProjetSysteme()); // not bound to Logic
    o.setLogic(workspace().runningApplication(logic.pid()));
    EXPECT_EQ(o.titreProjetSysteme(), QStringLiteral("Film - v2 - final"));

    // In front of it: Logic's window named "Pistes" alone, and another
    // application's tracks window.
    desk.addWindow(logic.app(), sim::El(QStringLiteral("AXWindow")).title(QStringLiteral("Pistes")).frame({0, 0, 300, 200}));
    sim::SimApp& autre = desk.addApp(QStringLiteral("com.example.autre"), QStringLiteral("Autre"));
    desk.addWindow(autre, sim::El(QStringLiteral("AXWindow")).title(QStringLiteral("Autre - Pistes")).frame({0, 0, 300, 200}));
    desk.setFrontmost(autre.pid);
    EXPECT_EQ(o.titreProjetSysteme(), QStringLiteral("Film - v2 - final"));

    // Off screen it still counts; without the permission other titles are unknown.
    logic.moveToOtherDesktop(false);
    EXPECT_EQ(o.titreProjetSysteme(), QStringLiteral("Film - v2 - final"));
    // Without the screen-capture permission, window titles are out of reach, so no title is
    // expected.
    desk.setScreenCaptureAllowed(false);
    EXPECT_FALSE(o.titreProjetSysteme());
}
