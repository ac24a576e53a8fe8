// The mixer pane of Logic's main window found by the organiser, and shown or
// hidden by it, against the simulated Logic in virtual time.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;
using sim::El;

namespace {

const QString kGroupe = QStringLiteral("AXGroup");

El groupe()
{
    return El(kGroupe);
}

El tout(const QString& titre = QStringLiteral("All"))
{
    return El(QStringLiteral("AXRadioButton")).title(titre);
}

El nom()
{
    return El(QStringLiteral("AXTextField")).title(QStringLiteral("Name")).value(QStringLiteral("Violons"));
}

// "levels" nested groups, the innermost holding what is given.
El imbrique(int levels, const El& contenu)
{
    El interieur = groupe().add(contenu);
    for (int i = 1; i < levels; ++i)
        interieur = groupe().add(interieur);
    return interieur;
}

} // namespace

TEST(OrganiserMixerPane, ThePaneIsTheNearestAncestorOfTheAllButtonThatHoldsAStripNameField)
{
    // The scene's main window, with what the case puts in it; expected: the
    // element marked "pane", or none.
    struct Case {
        const char* what;
        std::function<void(El& window)> fill;
        bool found;
    };
    const auto marque = [](El e) { return e.attr(ax::Identifier, QStringLiteral("pane")); };
    const Case cases[] = {
        {"the grandparent", [&](El& w) { w.add(marque(groupe().add(groupe().add(tout())).add(nom()))); }, true},
        {"the parent", [&](El& w) { w.add(groupe().add(marque(groupe().add(tout()).add(groupe().add(nom()))))); }, true},
        // The name field beside the All button's branch, only the window holding both.
        {"no ancestor below the window", [](El& w) { w.add(groupe().add(tout())).add(groupe().add(nom())); }, false},
        {"read from descriptions",
         [&](El& w) {
             w.add(marque(groupe()
                              .add(groupe().add(El(QStringLiteral("AXRadioButton")).description(QStringLiteral("All"))))
                              .add(El(QStringLiteral("AXTextField")).description(QStringLiteral("Name")))));
         },
         true},
        {"Todo and Nombre", [&](El& w) { w.add(marque(groupe().add(groupe().add(tout(QStringLiteral("Todo")))).add(El(QStringLiteral("AXTextField")).title(QStringLiteral("Nombre"))))); }, true},
        {"a button that is no radio button",
         [](El& w) { w.add(groupe().add(El(QStringLiteral("AXButton")).title(QStringLiteral("All"))).add(nom())); }, false},
        {"another view", [](El& w) { w.add(groupe().add(tout(QStringLiteral("Tracks"))).add(nom())); }, false},
        {"a name that is no text field",
         [](El& w) { w.add(groupe().add(groupe().add(tout())).add(El(QStringLiteral("AXStaticText")).title(QStringLiteral("Name")))); }, false},
        // The window is level 1: the button at level 7 is found, at level 8 not.
        {"six levels below the window", [&](El& w) { w.add(marque(groupe().add(nom()).add(imbrique(4, tout())))); }, true},
        {"seven levels below the window", [](El& w) { w.add(groupe().add(nom()).add(imbrique(5, tout()))); }, false},
        // Level by level: the window, 3997 texts and the pane, then the button: the 4000th.
        {"the 4000th element",
         [&](El& w) {
             for (int i = 0; i < 3997; ++i)
                 w.add(El(QStringLiteral("AXStaticText")));
             w.add(marque(groupe().add(tout()).add(nom())));
         },
         true},
        {"beyond 4000 elements",
         [](El& w) {
             for (int i = 0; i < 3998; ++i)
                 w.add(El(QStringLiteral("AXStaticText")));
             w.add(groupe().add(tout()).add(nom()));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::OrganiserScene s;
        s.logic.tracksWindow()->detach();
        El window = El(QStringLiteral("AXWindow")).title(QStringLiteral("Essai - Tracks")).frame({0, 25, 1440, 875});
        c.fill(window);
        s.desk.addWindow(s.logic.app(), window);
        const AxElement pane = s.o.embeddedMixer();
        EXPECT_EQ(str(pane, ax::Identifier), c.found ? QStringLiteral("pane") : QString());
        EXPECT_EQ(pane.isNull(), !c.found);
        EXPECT_EQ(s.desk.clock().monotonicMs(), 0);
    }
}

TEST(OrganiserMixerPane, TheSimulatedPaneIsFoundInEveryLanguageAndNothingWithoutIt)
{
    for (const Language language : {Language::French, Language::English, Language::Spanish}) {
        test::OrganiserScene s({.language = language});
        // Hidden: the inspector's name field alone does not make a pane.
        EXPECT_TRUE(s.o.embeddedMixer().isNull());
        const sim::NodePtr pane = s.logic.showMixerPane();
        EXPECT_EQ(s.o.embeddedMixer(), sim::handle(pane));
        // A pane in a window that is not the main one is not looked for.
        s.logic.tracksWindow()->detach();
        EXPECT_TRUE(s.o.embeddedMixer().isNull());
    }
}

namespace {

// A scene whose pane starts shown or hidden, a text field focused or not.
struct Bascule : test::OrganiserScene {
    explicit Bascule(sim::SimLogic::Options options = {}) : test::OrganiserScene(std::move(options)) {}

    QList<quint16> codes() const
    {
        QList<quint16> out;
        for (const auto& [code, front] : touches())
            out << code;
        return out;
    }
    // The toggle, then the time Logic takes to act.
    QString basculer()
    {
        const QString r = test::fin([&] { o.toggleMixerPane(); });
        desk.clock().advance(logic.delays().command);
        return r;
    }
    bool montre() const { return logic.mixerPane() != nullptr; }
};

} // namespace

TEST(OrganiserMixerPane, XShowsAndHidesThePaneWithLogicAndItsMainWindowInFront)
{
    Bascule s;
    const qint64 logic = s.logic.pid();
    s.logic.showMixer();
    ASSERT_NE(s.desk.frontmostPid(), logic);

    // Logic forward, 0.2 s; its main window chosen and raised, 0.4 s; X.
    EXPECT_EQ(s.basculer(), QString());
    EXPECT_TRUE(s.montre());
    EXPECT_EQ(s.touches(), (QList<QPair<quint16, qint64>>{{keys::X, logic}}));
    EXPECT_EQ(s.desk.events().value(0).atMs, 200 + 400);
    EXPECT_EQ(s.logic.pressed(), QStringList{QStringLiteral("Window > Essai - Tracks")});
    EXPECT_EQ(str(s.o.windows().value(0), ax::Title), QStringLiteral("Essai - Tracks"));

    EXPECT_EQ(s.basculer(), QString());
    EXPECT_FALSE(s.montre());
    EXPECT_EQ(s.codes(), (QList<quint16>{keys::X, keys::X}));
    EXPECT_TRUE(s.lignes.isEmpty());
}

TEST(OrganiserMixerPane, AFocusedTextFieldGetsEscapeThenXOnceTheFocusLeftElseTheViewMenu)
{
    using MixerItem = sim::SimLogic::MixerItem;
    struct Case {
        const char* what;
        MixerItem item;
        bool shown;                  // the pane at the start
        bool stripField;             // a strip's name field (lets the focus go on Escape), else a field that keeps it
        bool removeItem;             // the View menu has no mixer item
        QList<quint16> codes;
        QStringList viewPressed;     // the View menu's items pressed
        bool shownAfter;
        QStringList lines;
    };
    const Case cases[] = {
        {"the focus leaves", MixerItem::ShowHide, true, true, false, {keys::Escape, keys::X}, {}, false, {}},
        {"the focus stays: Show", MixerItem::ShowHide, false, false, false, {keys::Escape}, {QStringLiteral("View > Show Mixer")}, true, {}},
        {"the focus stays: Hide after a silent Show", MixerItem::ShowHide, true, false, false, {keys::Escape}, {QStringLiteral("View > Hide Mixer")}, false, {}},
        {"only Mixer: the third attempt", MixerItem::Single, false, false, false, {keys::Escape}, {QStringLiteral("View > Mixer")}, true, {}},
        {"no item: the third attempt's line", MixerItem::ShowHide, false, false, true, {keys::Escape}, {}, false,
         {QStringLiteral("menu introuvable : Présentation › Table de mixage")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        options.mixer.item = c.item;
        Bascule s(options);
        s.desk.setFrontmost(s.logic.pid());
        if (c.shown)
            s.logic.showMixerPane();
        if (c.removeItem)
            s.logic.mixerItem()->detach();
        sim::NodePtr champ = sim::El(QStringLiteral("AXTextField")).editable().frame({20, 60, 100, 20});
        if (c.stripField)
            champ = s.logic.mixerNameField(QStringLiteral("Inst 1"));
        else
            s.logic.tracksWindow()->add(champ);
        s.desk.setFocus(s.logic.app(), champ);

        EXPECT_EQ(s.basculer(), QString());
        EXPECT_EQ(s.codes(), c.codes);
        if (c.codes.size() == 2) {
            // Escape down, 40 ms, up, 150 ms, then 0.2 s.
            EXPECT_EQ(s.desk.events().at(2).atMs - s.desk.events().at(0).atMs, 40 + 150 + 200);
        }
        QStringList vues = s.logic.pressed();
        vues.removeAll(QStringLiteral("Window > Essai - Tracks"));
        EXPECT_EQ(vues, c.viewPressed);
        EXPECT_EQ(s.montre(), c.shownAfter);
        EXPECT_EQ(s.textes(), c.lines);
        for (const auto& [code, front] : s.touches())
            EXPECT_EQ(front, s.logic.pid());
    }
}

TEST(OrganiserMixerPane, NoKeyReachesAnotherApplicationAndNoneIsSentWithoutLogic)
{
    {
        // Logic will not come forward: the application in front gets nothing.
        Bascule s;
        s.logic.app().refusesActivation = true;
        EXPECT_EQ(s.basculer(), QString());
        EXPECT_TRUE(s.touches().isEmpty());
        EXPECT_FALSE(s.montre());
    }
    {
        // No Logic given: no key at all, even with Logic in front.
        Bascule s;
        s.desk.setFrontmost(s.logic.pid());
        s.o.setLogic(std::nullopt);
        EXPECT_EQ(s.basculer(), QString());
        EXPECT_TRUE(s.touches().isEmpty());
        EXPECT_FALSE(s.montre());
        // Its waits only: 0.2 s, 0.4 s, the command's delay.
        EXPECT_EQ(s.desk.clock().monotonicMs(), 200 + 400 + s.logic.delays().command.count());
    }
}

TEST(OrganiserMixerPane, ACancelledTidyEndsTheToggleAtItsWaitBeforeAnyKey)
{
    for (const auto at : {100ms, 500ms}) {
        Bascule s;
        s.desk.clock().schedule(at, [&] { s.o.task.cancel(); });
        EXPECT_EQ(test::fin([&] { s.o.toggleMixerPane(); }), QStringLiteral("cancelled"));
        EXPECT_EQ(s.desk.clock().monotonicMs(), at.count());
        EXPECT_TRUE(s.touches().isEmpty());
    }
}
