// Logic's windows and its main window as the organiser finds them, makes sure of
// and brings forward, against the simulated Logic in virtual time.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;

namespace {

QStringList titres(const QList<AxElement>& elements)
{
    QStringList out;
    for (const AxElement& e : elements)
        out << str(e, ax::Title);
    return out;
}

void fermer(const sim::NodePtr& window)
{
    accessibility().performAction(accessibility().attribute(sim::handle(window), ax::CloseButton).element(), ax::Press);
}

} // namespace

TEST(OrganiserWindows, TheMainWindowIsTheFirstTracksWindowThatBeginsWithTheImposedProject)
{
    struct Case {
        const char* what;
        std::function<void(test::OrganiserScene&)> scene;
        std::optional<QString> projetImpose;
        QString main;        // the main window's title; empty: none
    };
    const auto deuxProjets = [](test::OrganiserScene& s) { s.logic.openProject(QStringLiteral("Autre")); };
    const auto sansPistes = [](test::OrganiserScene& s) {
        fermer(s.logic.tracksWindow());
        s.desk.addWindow(s.logic.app(), sim::El(QStringLiteral("AXWindow")).frame({0, 0, 300, 200}));
        s.desk.addWindow(s.logic.app(), sim::El(QStringLiteral("AXWindow")).title(QStringLiteral("Mixer")).frame({0, 0, 300, 200}));
    };
    const auto mixerSeul = [](test::OrganiserScene& s) {
        fermer(s.logic.tracksWindow());
        s.desk.addWindow(s.logic.app(), sim::El(QStringLiteral("AXWindow")).title(QStringLiteral("Mixer")).frame({0, 0, 300, 200}));
    };
    const Case cases[] = {
        {"one project", {}, std::nullopt, QStringLiteral("Essai - Tracks")},
        {"two tracks windows: the first in Logic's order", deuxProjets, std::nullopt, QStringLiteral("Autre - Tracks")},
        {"the imposed project behind another", deuxProjets, QStringLiteral("Essai"), QStringLiteral("Essai - Tracks")},
        {"an imposed project not open", deuxProjets, QStringLiteral("Rien"), QString()},
        {"an untitled window and a Mixer", sansPistes, std::nullopt, QString()},
        {"a lone Mixer", mixerSeul, std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::OrganiserScene s;
        if (c.scene)
            c.scene(s);
        s.o.projetImpose = c.projetImpose;
        EXPECT_EQ(s.o.windows(), accessibility().attribute(s.o.app, ax::Windows).elements());
        EXPECT_EQ(str(s.o.mainWindow(), ax::Title), c.main);
        // At once when there is one.
        if (!c.main.isEmpty()) {
            EXPECT_EQ(s.o.ensureMainWindow(), s.o.mainWindow());
            EXPECT_EQ(s.desk.clock().monotonicMs(), 0);
        }
    }

    // Logic's windows in its order, front first; none once it cannot be read.
    test::OrganiserScene s({.language = Language::Spanish});
    s.logic.showMixer();
    EXPECT_EQ(titres(s.o.windows()), (QStringList{QStringLiteral("Essai - Mezclador"), QStringLiteral("Essai - Pistas")}));
    EXPECT_EQ(str(s.o.mainWindow(), ax::Title), QStringLiteral("Essai - Pistas"));
    s.logic.app().unresponsive = true;
    s.o.app = accessibility().applicationElement(s.logic.pid());
    EXPECT_TRUE(s.o.windows().isEmpty());
    EXPECT_TRUE(s.o.mainWindow().isNull());
}

TEST(OrganiserWindows, WithNoMainWindowTheMenuIsPressedAfterTheFirstAndSixthLooksAndNoneComesAfterSixSeconds)
{
    struct Case {
        const char* what;
        sim::SimLogic::Options options;
        std::optional<QString> projetImpose;
        QStringList pressed;     // what Logic took of the two presses
    };
    const QString ouvrir = QStringLiteral("Window > Open Main Window");
    const Case cases[] = {
        // Logic brings back its own project's window, which is not the one imposed.
        {"another project's window", {}, QStringLiteral("Autre"), {ouvrir, ouvrir}},
        // Without a project the item is disabled.
        {"no project", {.projectOpen = false}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool enAvant : {false, true}) {
            test::OrganiserScene s(c.options);
            s.o.projetImpose = c.projetImpose;
            // The presses seen just before and just after 0.5 s and 3 s.
            QList<qsizetype> vus;
            for (const auto at : {499ms, 501ms, 2999ms, 3001ms})
                s.desk.clock().schedule(at, [&] { vus << s.logic.pressed().size(); });
            if (!enAvant) {
                EXPECT_TRUE(s.o.ensureMainWindow().isNull());
            } else {
                // frontMainWindow: one line, nothing chosen in the Window menu, no wait of its own.
                EXPECT_EQ(test::fin([&] { s.o.frontMainWindow(); }), QString());
                EXPECT_EQ(s.textes(), QStringList{QStringLiteral("fenêtre principale introuvable")});
            }
            EXPECT_EQ(s.desk.clock().monotonicMs(), 6000);
            EXPECT_EQ(s.logic.pressed(), c.pressed);
            if (!c.pressed.isEmpty()) {
                EXPECT_EQ(vus, (QList<qsizetype>{0, 1, 1, 2}));
            }
            if (!enAvant) {
                EXPECT_TRUE(s.lignes.isEmpty());
            }
            EXPECT_TRUE(s.desk.events().isEmpty());
        }
    }
}

TEST(OrganiserWindows, AClosedMainWindowComesBackThroughTheWindowMenuAndIsBroughtForward)
{
    test::OrganiserScene s({.language = Language::French});
    const sim::NodePtr pistes = s.logic.tracksWindow();
    s.logic.showMixer();
    fermer(pistes);
    pistes->attrs.insert(ax::Main, false);
    const QString principale = QStringLiteral("Fenêtre > Ouvrir la fenêtre principale");
    const QString choisie = QStringLiteral("Fenêtre > Essai - Pistes");

    // Open Main Window at 0.5 s; Logic shows the window 0.2 s later; the next look
    // at 1 s finds it, chooses it in the Window menu, sets it main and raises it.
    EXPECT_EQ(test::fin([&] { s.o.frontMainWindow(); }), QString());
    EXPECT_EQ(s.desk.clock().monotonicMs(), 1000 + 400);
    EXPECT_EQ(s.logic.pressed(), (QStringList{principale, choisie}));
    EXPECT_EQ(titres(s.o.windows()).value(0), QStringLiteral("Essai - Pistes"));
    EXPECT_EQ(pistes->get(ax::Main), AxValue(true));
    EXPECT_TRUE(s.lignes.isEmpty());

    // Behind the mixer window, it is chosen and raised at once.
    s.logic.showMixer();
    EXPECT_EQ(titres(s.o.windows()).value(0), QStringLiteral("Essai - Table de mixage"));
    s.o.frontMainWindow();
    EXPECT_EQ(s.desk.clock().monotonicMs(), 1400 + 400);
    EXPECT_EQ(s.logic.pressed(), (QStringList{principale, choisie, choisie}));
    EXPECT_EQ(titres(s.o.windows()).value(0), QStringLiteral("Essai - Pistes"));
    EXPECT_TRUE(s.lignes.isEmpty());
}

TEST(OrganiserWindows, ACancelledTidyEndsTheWaitsForTheMainWindow)
{
    struct Case {
        const char* what;
        std::optional<QString> projetImpose;
        std::chrono::milliseconds cancelAt;
    };
    const Case cases[] = {
        {"among the looks", QStringLiteral("Autre"), 1200ms},
        {"after the window was raised", std::nullopt, 300ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::OrganiserScene s;
        s.o.projetImpose = c.projetImpose;
        s.desk.clock().schedule(c.cancelAt, [&] { s.o.task.cancel(); });
        EXPECT_EQ(test::fin([&] { s.o.frontMainWindow(); }), QStringLiteral("cancelled"));
        EXPECT_EQ(s.desk.clock().monotonicMs(), c.cancelAt.count());
        EXPECT_TRUE(s.lignes.isEmpty());
    }
}
