// Saving and closing the project in the simulated Logic, and closing its plug-in
// windows, in virtual time.

#include "automation/axlecture.h"
#include "automation/logicbuilder.h"

#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/logicfixtures.h"
#include "support/logichooks.h"
#include "support/temphome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

// Writes a Fermeture as its two flags, enregistre first, then ferme.
static void PrintTo(const LogicBuilder::Fermeture& f, std::ostream* os)
{
    *os << "{enregistre " << f.enregistre << ", ferme " << f.ferme << '}';
}

namespace {

using Language = sim::SimLogic::Language;
using Fermeture = LogicBuilder::Fermeture;

// Log line once the save is taken as done.
const QString kEnregistre = QStringLiteral("projet enregistré");
// Log line when the save never settles within the allowed polls.
const QString kNonConfirme = QStringLiteral("⚠︎ enregistrement du projet non confirmé");
// Log line when the close-project menu item cannot be found.
const QString kSansFermer = QStringLiteral("⚠︎ menu Fichier › Fermer le projet introuvable");

// Sets the file's modification time. The ASSERTs only end this helper, not the calling test.
void dater(const QString& path, const QDateTime& date)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
}

// A project "Essai" on disk, last saved an hour before the virtual clock's now,
// open in Logic; the builder connected.
struct Scene {
    // Declaration order matters: the temporary home and the desktop exist before the project and
    // Logic, and b exists before the journal that records from it.
    test::TempHome home;
    sim::SimDesktop desk;
    QString package;
    std::unique_ptr<sim::SimLogic> logic;
    LogicBuilder b;
    test::Journal journal{b};
    QStringList progres;

    explicit Scene(Language language = Language::French, const QString& autre = {})
    {
        const QString music = home.home(QStringLiteral("Music"));
        package = test::logic::ProjectBuilder().addTracks(2).writePackage(music, QStringLiteral("Essai"));
        // Dating the data file an hour back makes a save show up as a change in its modification
        // time.
        dater(donnees(), desk.clock().now().addSecs(-3600));
        sim::SimLogic::Options options{.language = language, .packagePath = package};
        // When autre is given, that project becomes Logic's first project and "Essai" is opened
        // after it. projectNames() then lists ["Essai 2", "Essai"].
        if (!autre.isEmpty()) {
            // The user's other project opened first; the work project in front of it.
            options.projectName = autre;
            options.packagePath = test::logic::ProjectBuilder().writePackage(music, autre);
        }
        logic = std::make_unique<sim::SimLogic>(desk, options);
        if (!autre.isEmpty())
            logic->openProject(QStringLiteral("Essai"), package);
        // The builder is wired to Logic directly instead of through connect(), so no time is spent
        // connecting.
        b.logic = workspace().runningApplication(logic->pid());
        b.app = accessibility().applicationElement(logic->pid());
        b.progress = [this](const QString& ligne) { progres << ligne; };
    }

    // The file whose modification time the save wait watches.
    QString donnees() const { return package + QStringLiteral("/Alternatives/000/ProjectData"); }
    // A file that exists beside the data file while a save is in progress.
    QString bak() const { return donnees() + QStringLiteral(".bak"); }

    // The call's result; nullopt when it threw (stop: *arret set).
    std::optional<Fermeture> enregistrerEtFermer(bool* arret = nullptr)
    {
        try {
            // Only BuildError is caught. arret may be null when the caller does not care whether
            // the error was a stop.
            return b.enregistrerEtFermer(package);
        } catch (const BuildError& e) {
            if (arret)
                *arret = e.isStop();
        }
        return std::nullopt;
    }

    // The virtual time of the first log line that is texte; -1 when none.
    qint64 quand(const QString& texte) const
    {
        // Only the first matching line counts, so a repeated text reports its earliest time.
        for (const test::Journal::Ligne& l : journal.lignes())
            if (l.texte == texte)
                return l.atMs;
        return -1;
    }

    QStringList fenetres() const
    {
        QStringList out;
        for (const AxElement& w : b.windows())
            out << sim::nodeOf(w)->text(ax::Title);
        return out;
    }
};

// Keeps Command-S key-downs. The mask test also accepts other modifiers, so callers check the
// flags exactly.
QList<sim::PostedEvent> commandS(const sim::SimDesktop& desk)
{
    QList<sim::PostedEvent> out;
    for (const sim::PostedEvent& e : desk.events())
        if (e.event.kind == EventKind::KeyDown && e.event.keyCode == keys::S && (e.flags & keys::CommandFlag))
            out << e;
    return out;
}

} // namespace

// Activation 0.15 s, then a poll every 0.5 s: the n-th poll is at 150 + 500 n.
TEST(LogicEnregistrement, TheSaveIsDoneOnceTheDataFileHasMovedAndStayedTheSameOverTwoIntervalsWithNoBak)
{
    struct Case {
        const char* what;
        std::function<void(Scene&)> prepare;
        int poll;   // the poll that takes the save as done
    };
    const Case cases[] = {
        // Written at 0.55 s, ".bak" gone at 0.75 s: stable at the second poll, done at the third.
        {"Logic's usual pace", [](Scene&) {}, 3},
        {"a save done at once still takes three polls",
         [](Scene& s) {
             // Even with every delay at zero, the time must move and then stay the same over two
             // intervals, which takes three polls.
             s.logic->delays().command = 0ms;
             s.logic->delays().saveWrite = 0ms;
             s.logic->delays().saveDone = 0ms;
         },
         3},
        {"the file written again 1 s in",
         [](Scene& s) { s.desk.clock().schedule(1000ms, [&s] { dater(s.donnees(), s.desk.clock().now()); }); }, 4},
        {"the file written again 1.4 s in",
         [](Scene& s) { s.desk.clock().schedule(1400ms, [&s] { dater(s.donnees(), s.desk.clock().now()); }); }, 5},
        {"a \".bak\" until 2.35 s", [](Scene& s) { s.logic->delays().saveDone = 2000ms; }, 6},
        {"no data file before the save", [](Scene& s) { QFile::remove(s.donnees()); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        c.prepare(s);
        // Set so the end of the test can check that closing the project clears it.
        s.b.headerParent = sim::handle(s.logic->headerArea());
        const std::optional<Fermeture> r = s.enregistrerEtFermer();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, (Fermeture{true, true}));
        EXPECT_TRUE(r->ok());
        EXPECT_EQ(s.progres, QStringList{QStringLiteral("Enregistrement du projet…")});
        EXPECT_EQ(s.journal.textes(), QStringList{kEnregistre});
        // For the usual pace, 150 + 500 × 3 = 1650.
        EXPECT_EQ(s.quand(kEnregistre), 150 + 500 * c.poll);
        EXPECT_EQ(s.logic->pressed(), (QStringList{QStringLiteral("Fichier > Enregistrer"), QStringLiteral("Fichier > Fermer le projet")}));
        EXPECT_EQ(s.logic->saves(), 1);
        // Closed 0.4 s after the press: gone at the first check, 0.5 s after it; then 1 s.
        EXPECT_EQ(s.desk.clock().monotonicMs(), 150 + 500 * c.poll + 500 + 1000);
        // Logic has no project left, and the ".bak" is gone.
        EXPECT_TRUE(s.logic->projectNames().isEmpty());
        EXPECT_TRUE(s.b.headerParent.isNull());
        EXPECT_FALSE(QFileInfo::exists(s.bak()));
    }
}

TEST(LogicEnregistrement, ASaveThatNeverSettlesEndsAfter120PollsWithTheWarningAndTheResultNotSaved)
{
    struct Case {
        const char* what;
        std::function<void(Scene&)> prepare;
    };
    const Case cases[] = {
        {"a \".bak\" at every poll", [](Scene& s) { s.logic->delays().saveDone = std::chrono::hours(1); }},
        {"Logic never gets to the save", [](Scene& s) { s.logic->delays().command = std::chrono::hours(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        c.prepare(s);
        const std::optional<Fermeture> r = s.enregistrerEtFermer();
        ASSERT_TRUE(r.has_value());
        // The close is still attempted after an unconfirmed save; only enregistre is false.
        EXPECT_EQ(*r, (Fermeture{false, true}));
        EXPECT_FALSE(r->ok());
        EXPECT_EQ(s.journal.textes(), QStringList{kNonConfirme});
        // 150 + 500 × 120 = 60150; the wait for the windows then adds 500 + 1000.
        EXPECT_EQ(s.quand(kNonConfirme), 150 + 500 * 120);
        EXPECT_EQ(s.desk.clock().monotonicMs(), 150 + 500 * 120 + 500 + 1000);
    }
}

TEST(LogicEnregistrement, TheFrenchPathThenTheEnglishOneThenCommandSWithLogicInFront)
{
    struct Case {
        const char* what;
        Language language;
        std::function<void(Scene&)> prepare;
        QStringList pressed;
        bool commandS;
    };
    const Case cases[] = {
        {"a French Logic", Language::French, [](Scene&) {}, {QStringLiteral("Fichier > Enregistrer"), QStringLiteral("Fichier > Fermer le projet")}, false},
        {"an English Logic", Language::English, [](Scene&) {}, {QStringLiteral("File > Save"), QStringLiteral("File > Close Project")}, false},
        {"a Spanish Logic", Language::Spanish, [](Scene&) {}, {QStringLiteral("Archivo > Guardar"), QStringLiteral("Archivo > Cerrar proyecto")}, false},
        // A first menu titled "Fichier" whose items refuse: the French path fails, the English one does not.
        {"the French path refused", Language::English,
         [](Scene& s) {
             // A decoy "Fichier" menu with disabled items, moved to the front of the menu bar so
             // it is found before the English File menu.
             s.logic->addMenuItem(QStringLiteral("Fichier"), QStringLiteral("Enregistrer"))->attrs.insert(ax::Enabled, false);
             s.logic->addMenuItem(QStringLiteral("Fichier"), QStringLiteral("Fermer le projet"))->attrs.insert(ax::Enabled, false);
             const sim::NodePtr leurre = s.logic->menuBar()->children.takeLast();
             s.logic->menuBar()->children.prepend(leurre);
         },
         {QStringLiteral("File > Save"), QStringLiteral("File > Close Project")}, false},
        {"no Save item", Language::English, [](Scene& s) { s.logic->item({QStringLiteral("File"), QStringLiteral("Save")})->detach(); },
         {QStringLiteral("File > Close Project")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(c.language);
        c.prepare(s);
        // Another application in front when the save begins.
        s.desk.setFrontmost(s.desk.self().pid);
        const std::optional<Fermeture> r = s.enregistrerEtFermer();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, (Fermeture{true, true}));
        EXPECT_EQ(s.logic->pressed(), c.pressed);
        EXPECT_EQ(s.logic->saves(), 1);
        const QList<sim::PostedEvent> touches = commandS(s.desk);
        ASSERT_EQ(touches.size(), c.commandS ? 1 : 0);
        if (c.commandS) {
            // The keystroke was posted while Logic was in front, with Command as its only
            // modifier.
            EXPECT_EQ(touches.first().frontmostPid, s.logic->pid());
            EXPECT_EQ(touches.first().flags, keys::CommandFlag);
        }
    }
}

TEST(LogicFermeture, WithoutCloseProjectTheWarningIsLoggedAndTheFortyChecksEndWithTheResultNotClosed)
{
    Scene s;
    // Removes the close-project item, so only the save succeeds.
    s.logic->item({QStringLiteral("Fichier"), QStringLiteral("Fermer le projet")})->detach();
    const std::optional<Fermeture> r = s.enregistrerEtFermer();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (Fermeture{true, false}));
    EXPECT_EQ(s.journal.textes(), (QStringList{kEnregistre, kSansFermer}));
    // 1650 is the poll that took the save as done; the missing item is logged at that same time.
    EXPECT_EQ(s.quand(kSansFermer), 1650);
    // 0.5 s, then 40 checks 0.5 s apart, then 1 s.
    EXPECT_EQ(s.desk.clock().monotonicMs(), 1650 + 500 + 39 * 500 + 1000);
    // The project's tracks window is still open.
    EXPECT_EQ(s.fenetres(), QStringList{QStringLiteral("Essai - Pistes")});
}

TEST(LogicFermeture, AlertsAreAnsweredWhileWaitingAndAnotherProjectWhoseNameBeginsTheSameDoesNotHoldTheWait)
{
    {
        Scene s(Language::English);
        // Logic closes the project 3 s after the press.
        s.logic->delays().close = 3000ms;
        s.desk.clock().schedule(2300ms, [&] {
            // An alert appears between the window checks at 2150 and 2650.
            s.logic->showAlert({QStringLiteral("The Audio Unit “Kontakt 8” had a problem.")}, {QStringLiteral("Cancel"), QStringLiteral("Recover")});
        });
        const std::optional<Fermeture> r = s.enregistrerEtFermer();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, (Fermeture{true, true}));
        EXPECT_EQ(s.logic->alertAnswers(), QStringList{QStringLiteral("Recover")});
        EXPECT_EQ(s.journal.textes(), (QStringList{kEnregistre, QStringLiteral("⚠︎ Logic : un plugin a planté, « Récupérer » cliqué")}));
        // The alert is answered at the next check, 2650, and logged in French whatever Logic's
        // language.
        EXPECT_EQ(s.journal.lignes().value(1).atMs, 2650);
        // Closed 3 s after the press at 1.65 s, seen at the check of 4.65 s.
        EXPECT_EQ(s.desk.clock().monotonicMs(), 4650 + 1000);
    }
    {
        // "Essai 2" is opened first and stays open. Its name begins with "Essai" like the work
        // project's.
        Scene s(Language::French, QStringLiteral("Essai 2"));
        ASSERT_EQ(s.logic->projectNames(), (QStringList{QStringLiteral("Essai 2"), QStringLiteral("Essai")}));
        s.logic->addPluginWindow(QStringLiteral("Inst 1"));
        const std::optional<Fermeture> r = s.enregistrerEtFermer();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, (Fermeture{true, true}));
        // The wait ends at the first check, so the other project's window did not hold it.
        EXPECT_EQ(s.desk.clock().monotonicMs(), 1650 + 500 + 1000);
        // Only the other project is left open, and only its tracks window remains.
        EXPECT_EQ(s.logic->projectNames(), QStringList{QStringLiteral("Essai 2")});
        EXPECT_EQ(s.fenetres(), QStringList{QStringLiteral("Essai 2 - Pistes")});
    }
}

TEST(LogicFermeture, ALogicThatNoLongerAnswersHasNotClosedTheProjectAndALogicThatQuitHas)
{
    for (const bool quitte : {false, true}) {
        SCOPED_TRACE(quitte);
        Scene s;
        // Logic never closes the project by itself; at 2 s it either stops answering or quits.
        s.logic->delays().close = std::chrono::hours(1);
        s.desk.clock().schedule(2000ms, [&] {
            if (quitte)
                s.desk.quit(s.logic->app());
            else
                s.logic->app().unresponsive = true;
        });
        const std::optional<Fermeture> r = s.enregistrerEtFermer();
        ASSERT_TRUE(r.has_value());
        // An unresponsive Logic counts as not closed; a Logic that quit counts as closed.
        EXPECT_EQ(*r, (Fermeture{true, quitte}));
    }
}

TEST(LogicEnregistrement, AStopDuringAWaitEndsTheCallWithTheStop)
{
    struct Case {
        const char* what;
        qint64 at;
        qint64 endAt;
        int saves;
        qsizetype presses;
    };
    // Stopped before anything is done: nothing pressed, no time spent.
    const Case cases[] = {
        {"before the save", -1, 0, 0, 0},
        {"while the save is awaited", 900, 1150, 1, 1},
        {"while the windows are awaited", 2000, 2150, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.logic->delays().close = 2000ms;
        if (c.at < 0)
            s.b.stopRequested = true;
        else
            s.desk.clock().schedule(std::chrono::milliseconds(c.at), [&] { s.b.stopRequested = true; });
        bool arret = false;
        EXPECT_EQ(s.enregistrerEtFermer(&arret), std::nullopt);
        EXPECT_TRUE(arret);
        EXPECT_EQ(s.desk.clock().monotonicMs(), c.endAt);
        EXPECT_EQ(s.logic->pressed().size(), c.presses);
        // Advancing 5 s shows that the count of saves does not change later: none in the first
        // case, one in the others.
        s.desk.clock().advance(5s);
        EXPECT_EQ(s.logic->saves(), c.saves);
    }
}

// ---------------------------------------------------------------- plug-in windows

TEST(LogicPlugins, OnlyWindowsWithACompareControlAmongTheirFirst300ElementsAndACloseButtonAreClosed)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.language = sim::SimLogic::Language::Spanish});
    LogicBuilder b;
    b.logic = workspace().runningApplication(logic.pid());
    b.app = accessibility().applicationElement(logic.pid());

    // A window with the Compare control as its n-th element, the window counting as the first.
    const auto fenetre = [&](const QString& titre, int n, bool fermable, const QString& compare = QStringLiteral("Comparar")) {
        // The window is element 1 and, when closable, its close button is element 2. Groups then
        // fill the places up to n − 1, and the Compare button is element n.
        sim::El w = sim::El(QStringLiteral("AXWindow")).subrole(QStringLiteral("AXStandardWindow")).title(titre).frame({100, 100, 500, 400});
        sim::NodePtr close = sim::El(QStringLiteral("AXButton")).subrole(QStringLiteral("AXCloseButton")).frame({108, 108, 14, 14});
        // The button's action holds the window weakly, so a child of the window does not keep it
        // alive. Pressing detaches the window.
        const std::weak_ptr<sim::Node> weak = w.node();
        close->actions.insert(ax::Press, [weak](sim::Node&) {
            if (sim::NodePtr node = weak.lock())
                node->detach();
            return AxStatus::Success;
        });
        if (fermable)
            w.attr(ax::CloseButton, sim::handle(close)).add(close);
        for (int i = fermable ? 3 : 2; i < n; ++i)
            w.add(sim::El(QStringLiteral("AXGroup")));
        w.add(sim::El(QStringLiteral("AXButton")).description(compare));
        return desk.addWindow(logic.app(), w);
    };
    // The tracks and mixer windows hold Compare controls of their own strips.
    logic.tracksWindow()->add(sim::El(QStringLiteral("AXButton")).title(QStringLiteral("Comparar")));
    logic.showMixer()->add(sim::El(QStringLiteral("AXButton")).title(QStringLiteral("Comparar")));
    logic.addPluginWindow(QStringLiteral("Inst 1"));
    // Compare at element 300 is closed; at 301 (next line) it is past the limit and kept.
    fenetre(QStringLiteral("Inst 2"), 300, true);
    fenetre(QStringLiteral("Inst 3"), 301, true);
    // No close button, so it is kept.
    fenetre(QStringLiteral("Inst 4"), 5, false);
    // The English label "Compare" is also recognised, so Inst 5 is closed.
    fenetre(QStringLiteral("Inst 5"), 5, true, QStringLiteral("Compare"));
    // "Comparaison" is not recognised, so Inst 6 is kept.
    fenetre(QStringLiteral("Inst 6"), 5, true, QStringLiteral("Comparaison"));
    // The title of another project's tracks window is kept, even though it has a Compare button
    // and a close button.
    fenetre(QStringLiteral("Autre - Pistas"), 5, true);
    const QStringList avant{QStringLiteral("Autre - Pistas"), QStringLiteral("Inst 6"), QStringLiteral("Inst 5"),
                            QStringLiteral("Inst 4"), QStringLiteral("Inst 3"), QStringLiteral("Inst 2"),
                            QStringLiteral("Inst 1"), QStringLiteral("Essai - Mezclador"), QStringLiteral("Essai - Pistas")};
    const auto titres = [&] {
        QStringList out;
        for (const AxElement& w : b.windows())
            out << str(w, ax::Title);
        return out;
    };
    ASSERT_EQ(titres(), avant);

    b.fermerFenetresPlugins();
    EXPECT_EQ(titres(), (QStringList{QStringLiteral("Autre - Pistas"), QStringLiteral("Inst 6"), QStringLiteral("Inst 4"),
                                     QStringLiteral("Inst 3"), QStringLiteral("Essai - Mezclador"), QStringLiteral("Essai - Pistas")}));
    // 0.2 s after each window closed.
    EXPECT_EQ(desk.clock().monotonicMs(), 3 * 200);
    // Windows are closed by pressing their buttons, without posting any key events.
    EXPECT_TRUE(desk.events().isEmpty());

    // Nothing left to close: no time spent; before a connection, nothing read.
    b.fermerFenetresPlugins();
    EXPECT_EQ(desk.clock().monotonicMs(), 3 * 200);
    LogicBuilder neuf;
    // A builder without an application reads and closes nothing; the six windows remain.
    neuf.fermerFenetresPlugins();
    EXPECT_EQ(titres().size(), 6);
}

TEST(LogicPlugins, AStopDuringThePauseAfterAWindowEndsTheCall)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    logic.addPluginWindow(QStringLiteral("Inst 1"));
    logic.addPluginWindow(QStringLiteral("Inst 2"));
    LogicBuilder b;
    b.logic = workspace().runningApplication(logic.pid());
    b.app = accessibility().applicationElement(logic.pid());
    // The stop falls in the 200 ms pause after the first window closes.
    desk.clock().schedule(100ms, [&] { b.stopRequested = true; });
    EXPECT_THROW(b.fermerFenetresPlugins(), BuildError);
    // The call throws at the end of that pause, before closing the second window.
    EXPECT_EQ(desk.clock().monotonicMs(), 200);
    // Only one plug-in window closed, leaving the tracks window and the other one.
    EXPECT_EQ(b.windows().size(), 2);
}
