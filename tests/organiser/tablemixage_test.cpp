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

// ---------------------------------------------------------------- the pane opened, refreshed, hidden, restored

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;

// Violons, a track's strip, and Rev, an auxiliary that only the All view lists.
sim::SimLogic::Options deuxTranches()
{
    sim::SimLogic::Options options;
    options.mixer.strips = {MixerStrip(QStringLiteral("Violons"), MixerStrip::Kind::Instrument, QStringLiteral("Kontakt 8")),
                            MixerStrip(QStringLiteral("Rev"), MixerStrip::Kind::Aux, QStringLiteral("Bus 3"), {}, false)};
    return options;
}

struct Ouverture : Bascule {
    explicit Ouverture(sim::SimLogic::Options options = deuxTranches()) : Bascule(std::move(options)) {}

    // What the call ended with: nothing, "cancelled" or the tidy error's text.
    template <typename F>
    QString appel(F&& f)
    {
        try {
            return test::fin(std::forward<F>(f));
        } catch (const ProjetError& e) {
            return e.description();
        }
    }
    QString ouvrir(bool enlarge = false)
    {
        return appel([&] { o.openMixer(enlarge); });
    }
    // Presses on the shown pane's radio button of that title.
    int pressions(const QString& titre) const
    {
        const sim::NodePtr pane = logic.mixerPane();
        const sim::NodePtr b = pane ? pane->find(QStringLiteral("AXRadioButton"), titre) : nullptr;
        return b ? b->presses : -1;
    }
    QStringList listees() const
    {
        QStringList out;
        for (const sim::NodePtr& g : logic.mixerStripGroups())
            out << g->children.last()->text(ax::Value);
        return out;
    }
    qint64 maintenant() { return desk.clock().monotonicMs(); }
};

const QString kAbsent = QStringLiteral("Can\u2019t open Logic\u2019s Mixer (Window \u203A Open Mixer).");

} // namespace

TEST(OrganiserOpenMixer, APaneShownIsHeldAsItIsAndHeldAgainWithoutATogglePressingAllAndNarrowEachTime)
{
    Ouverture s;
    const sim::NodePtr pane = s.logic.showMixerPane();
    EXPECT_EQ(s.listees(), QStringList{QStringLiteral("Violons")});

    // Shown but not held: found at once; Tout (0.4 s) and Narrow (0.3 s) after the main window (0.4 s).
    EXPECT_EQ(s.ouvrir(), QString());
    EXPECT_EQ(s.o.mixer, sim::handle(pane));
    EXPECT_FALSE(s.o.paneShownByApp);
    EXPECT_TRUE(s.codes().isEmpty());
    EXPECT_EQ(s.maintenant(), 400 + 400 + 300);
    EXPECT_EQ(s.pressions(QStringLiteral("All")), 1);
    EXPECT_EQ(s.pressions(QStringLiteral("Narrow")), 1);
    EXPECT_EQ(s.logic.mixerView(), sim::SimLogic::MixerView::All);
    EXPECT_TRUE(s.logic.mixerNarrow());
    EXPECT_EQ(s.listees(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Rev")}));
    EXPECT_TRUE(s.lignes.isEmpty());

    // The user had shown it: hiding leaves it, at once.
    EXPECT_EQ(s.appel([&] { s.o.hideEmbeddedMixer(); }), QString());
    EXPECT_EQ(s.o.mixer, sim::handle(pane));
    EXPECT_EQ(s.maintenant(), 1100);
    EXPECT_TRUE(s.montre());

    // Held: kept, no toggle, no look; the two presses and their waits again.
    EXPECT_EQ(s.ouvrir(), QString());
    EXPECT_EQ(s.o.mixer, sim::handle(pane));
    EXPECT_FALSE(s.o.paneShownByApp);
    EXPECT_TRUE(s.codes().isEmpty());
    EXPECT_EQ(s.maintenant(), 2200);
    EXPECT_EQ(s.pressions(QStringLiteral("All")), 2);
    EXPECT_EQ(s.pressions(QStringLiteral("Narrow")), 2);

    // Without the width buttons, then without any: no press and no wait for them.
    pane->children.first()->children.last()->detach();
    EXPECT_EQ(s.ouvrir(), QString());
    EXPECT_EQ(s.maintenant(), 2200 + 400 + 400);
    EXPECT_EQ(s.pressions(QStringLiteral("All")), 3);
    pane->children.first()->children.first()->detach();
    EXPECT_EQ(s.ouvrir(), QString());
    EXPECT_EQ(s.maintenant(), 3000 + 400);
    EXPECT_TRUE(s.lignes.isEmpty());
}

TEST(OrganiserOpenMixer, AHiddenPaneIsShownByOneToggleFoundInTheLooksAndHiddenAgainByTheOrganiser)
{
    Ouverture s;
    EXPECT_EQ(s.ouvrir(), QString());
    EXPECT_EQ(s.codes(), QList<quint16>{keys::X});
    // Logic forward (0.2 s), the main window (0.4 s), X at 1.0 s; the pane shows at 1.2 s and
    // the first look after it, at 1.44 s, finds it; then Tout and Narrow.
    ASSERT_TRUE(s.montre());
    EXPECT_EQ(s.o.mixer, sim::handle(s.logic.mixerPane()));
    EXPECT_TRUE(s.o.paneShownByApp);
    EXPECT_EQ(s.maintenant(), 400 + 600 + 190 + 250 + 400 + 300);
    EXPECT_EQ(s.listees(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Rev")}));
    EXPECT_TRUE(s.lignes.isEmpty());

    const qint64 avant = s.maintenant();
    EXPECT_EQ(s.appel([&] { s.o.hideEmbeddedMixer(); }), QString());
    EXPECT_EQ(s.codes(), (QList<quint16>{keys::X, keys::X}));
    EXPECT_TRUE(s.o.mixer.isNull());
    EXPECT_FALSE(s.o.paneShownByApp);
    EXPECT_EQ(s.maintenant() - avant, 600 + 190 + 400);
    EXPECT_FALSE(s.montre());
    // Once hidden, nothing more to do.
    EXPECT_EQ(s.appel([&] { s.o.hideEmbeddedMixer(); }), QString());
    EXPECT_EQ(s.codes().size(), 2);
}

TEST(OrganiserOpenMixer, WhenThePaneDoesNotComeAHeldPaneIsUsedElseTheViewMenuIsTriedSilentlyElseTheMixerIsAbsent)
{
    struct Case {
        const char* what;
        bool stale;          // a pane held earlier, gone since
        bool noItem;         // the View menu has no mixer item
        QString result;
        QStringList lines;
        QStringList viewPressed;
        bool shownByApp;
    };
    const Case cases[] = {
        {"the View menu shows it", false, false, {}, {}, {QStringLiteral("View > Show Mixer")}, true},
        {"a stale pane held: kept, no menu", true, false, {}, {}, {}, false},
        {"nothing: the menu's line, then absent", false, true, kAbsent,
         {QStringLiteral("menu Présentation \u203A Afficher Table de mixage absent (table déjà affichée ?)"),
          QStringLiteral("table de mixage intégrée introuvable (Présentation \u203A Table de mixage)")},
         {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ouverture s;
        AxElement perime;
        if (c.stale) {
            perime = sim::handle(s.logic.showMixerPane());
            s.logic.hideMixerPane();
            s.o.mixer = perime;
        }
        if (c.noItem)
            s.logic.mixerItem()->detach();
        // X never reaches Logic: it will not come forward.
        s.logic.app().refusesActivation = true;

        const qint64 avant = s.maintenant();
        EXPECT_EQ(s.ouvrir(), c.result);
        EXPECT_TRUE(s.codes().isEmpty());
        EXPECT_EQ(s.textes(), c.lines);
        QStringList vues = s.logic.pressed();
        vues.removeAll(QStringLiteral("Window > Essai - Tracks"));
        EXPECT_EQ(vues, c.viewPressed);
        EXPECT_EQ(s.o.paneShownByApp, c.shownByApp);
        if (c.stale)
            EXPECT_EQ(s.o.mixer, perime);
        else if (c.result.isEmpty())
            EXPECT_EQ(s.o.mixer, sim::handle(s.logic.mixerPane()));
        else
            EXPECT_TRUE(s.o.mixer.isNull());
        if (c.lines.size() == 2) {
            // Forty looks 0.25 s apart between the two lines, none after the last.
            EXPECT_EQ(s.lignes.at(1).atMs - s.lignes.at(0).atMs, 40 * 250);
            EXPECT_EQ(s.maintenant(), s.lignes.at(1).atMs);
            // Two times forty looks in all, after the toggle.
            EXPECT_GE(s.maintenant() - avant, 80 * 250);
        }
    }
}

TEST(OrganiserOpenMixer, ASeparateMixerWindowIsClosedFirstButNeverATracksWindowNamedLikeIt)
{
    struct Case {
        const char* what;
        QString project;
        bool mixerWindow;
        bool closeButton;
        QStringList lines;
        qint64 elapsed;
        bool mixerWindowAfter;
    };
    const QString ferme = QStringLiteral("fenêtre de table de mixage séparée fermée");
    const Case cases[] = {
        {"a Mixer window with its close button", QStringLiteral("Essai"), true, true, {ferme}, 500 + 1100, false},
        {"without a close button: the wait alone", QStringLiteral("Essai"), true, false, {}, 500 + 1100, true},
        {"a project named Mixer", QStringLiteral("Mixer Session"), false, false, {}, 1100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options = deuxTranches();
        options.projectName = c.project;
        Ouverture s(options);
        sim::NodePtr fenetre;
        if (c.mixerWindow)
            fenetre = s.logic.showMixer(c.closeButton);
        s.logic.showMixerPane();
        EXPECT_EQ(s.ouvrir(), QString());
        EXPECT_EQ(s.textes(), c.lines);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(s.lignes.first().atMs, 0);
        }
        EXPECT_EQ(s.maintenant(), c.elapsed);
        if (fenetre) {
            EXPECT_EQ(fenetre->parent.lock() != nullptr, c.mixerWindowAfter);
        }
        EXPECT_FALSE(s.logic.tracksWindow()->parent.expired());
        EXPECT_EQ(str(s.o.mainWindow(), ax::Title), c.project + QStringLiteral(" - Tracks"));
        EXPECT_EQ(s.o.mixer, sim::handle(s.logic.mixerPane()));
    }
}

TEST(OrganiserOpenMixer, EnlargingFillsTheVisibleFrameOfTheMainWindowsScreenAndRestoringPutsItsFrameBackOnce)
{
    const QRectF logic(0, 25, 1440, 875);
    struct Case {
        const char* what;
        QList<ScreenInfo> screens;   // empty list with none: the desktop's default
        QRectF window;
        std::optional<QRectF> filled;
        QString line;
    };
    const ScreenInfo petit{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875), true};
    const ScreenInfo grand{QRectF(1440, -200, 2560, 1440), QRectF(1440, -200, 2560, 1400), false};
    const Case cases[] = {
        {"the desktop's display", {}, logic, QRectF(0, 25, 1920, 1055), QStringLiteral("table de mixage agrandie (1440\u00D7875 \u2192 1920\u00D71055)")},
        {"already filling its screen", {petit}, logic, std::nullopt, {}},
        {"too low only", {petit}, QRectF(0, 25, 1440, 500), QRectF(0, 25, 1440, 875), QStringLiteral("table de mixage agrandie (1440\u00D7500 \u2192 1440\u00D7875)")},
        {"on the second screen, sizes cut to whole points", {petit, grand}, QRectF(1600, 100, 1000.7, 600.9), grand.visibleFrame,
         QStringLiteral("table de mixage agrandie (1000\u00D7600 \u2192 2560\u00D71400)")},
        {"on no screen: the main one", {grand, petit}, QRectF(-3000, 100, 800, 400), petit.visibleFrame,
         QStringLiteral("table de mixage agrandie (800\u00D7400 \u2192 1440\u00D7875)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ouverture s;
        if (!c.screens.isEmpty())
            s.desk.setDisplays(c.screens);
        s.logic.tracksWindow()->frame = c.window;
        const sim::NodePtr pane = s.logic.showMixerPane();
        const QRectF panneau = *pane->frame;
        EXPECT_EQ(s.ouvrir(true), QString());
        EXPECT_EQ(s.textes(), c.line.isEmpty() ? QStringList{} : QStringList{c.line});
        EXPECT_EQ(s.o.mixerFrameAvant, c.filled ? std::optional<QRectF>(c.window) : std::nullopt);
        EXPECT_EQ(frame(s.o.mainWindow()), c.filled.value_or(c.window));
        EXPECT_EQ(s.maintenant(), 1100 + (c.filled ? 600 : 0));
        EXPECT_EQ(*pane->frame, panneau);

        // Put back once, on the window; the pane never moves.
        s.lignes.clear();
        const qint64 avant = s.maintenant();
        EXPECT_EQ(s.appel([&] { s.o.restoreMixer(); }), QString());
        EXPECT_EQ(frame(s.o.mainWindow()), c.window);
        EXPECT_EQ(*pane->frame, panneau);
        EXPECT_FALSE(s.o.mixerFrameAvant.has_value());
        EXPECT_EQ(s.textes(), c.filled ? QStringList{QStringLiteral("table de mixage remise à sa taille")} : QStringList{});
        EXPECT_EQ(s.maintenant() - avant, c.filled ? 300 : 0);
        EXPECT_EQ(s.appel([&] { s.o.restoreMixer(); }), QString());
        EXPECT_EQ(s.maintenant() - avant, c.filled ? 300 : 0);
        EXPECT_EQ(s.textes().size(), c.filled ? 1 : 0);
    }
    {
        // No screen known: nothing enlarged.
        Ouverture s;
        s.desk.setDisplays({});
        s.logic.showMixerPane();
        EXPECT_EQ(s.ouvrir(true), QString());
        EXPECT_FALSE(s.o.mixerFrameAvant.has_value());
        EXPECT_EQ(frame(s.o.mainWindow()), logic);
    }
    {
        // A frame already kept stays the one put back.
        Ouverture s;
        s.logic.showMixerPane();
        EXPECT_EQ(s.ouvrir(true), QString());
        s.logic.tracksWindow()->frame = QRectF(10, 40, 600, 400);
        EXPECT_EQ(s.ouvrir(true), QString());
        EXPECT_EQ(frame(s.o.mainWindow()), QRectF(0, 25, 1920, 1055));
        EXPECT_EQ(s.o.mixerFrameAvant, logic);
        s.o.restoreMixer();
        EXPECT_EQ(frame(s.o.mainWindow()), logic);
    }
}

TEST(OrganiserOpenMixer, ACancelledTidyEndsOpeningDuringALookWithWhatWasSetKept)
{
    Ouverture s;
    s.logic.app().refusesActivation = true;
    s.desk.clock().schedule(5000ms, [&] { s.o.task.cancel(); });
    EXPECT_EQ(s.ouvrir(), QStringLiteral("cancelled"));
    EXPECT_EQ(s.maintenant(), 5000);
    EXPECT_TRUE(s.o.mixer.isNull());
    EXPECT_FALSE(s.o.paneShownByApp);
    EXPECT_TRUE(s.lignes.isEmpty());
}

TEST(OrganiserRefreshMixer, HidingAndShowingThePaneListsTheStripsMadeMeanwhile)
{
    Ouverture s;
    s.logic.showMixerPane();
    ASSERT_EQ(s.ouvrir(), QString());
    s.logic.addMixerStrip(MixerStrip(QStringLiteral("Aux 1"), MixerStrip::Kind::Aux, QStringLiteral("Bus 4"), {}, false));
    const auto noms = [&] {
        QStringList out;
        for (const Strip& strip : s.o.scanStrips())
            out << strip.name;
        return out;
    };
    EXPECT_EQ(noms(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Rev")}));

    const qint64 avant = s.maintenant();
    EXPECT_EQ(s.appel([&] { s.o.refreshMixer(); }), QString());
    EXPECT_EQ(s.codes(), (QList<quint16>{keys::X, keys::X}));
    EXPECT_EQ(s.maintenant() - avant, 2 * (600 + 190 + 1200));
    EXPECT_FALSE(s.o.paneShownByApp);
    EXPECT_EQ(s.o.mixer, sim::handle(s.logic.mixerPane()));
    EXPECT_EQ(noms(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Rev"), QStringLiteral("Aux 1")}));
}

TEST(OrganiserRefreshMixer, APaneThatDoesNotComeBackEndsInTheFallbacksMixerAbsent)
{
    Ouverture s;
    s.logic.showMixerPane();
    ASSERT_EQ(s.ouvrir(), QString());
    // Once the first X hid the pane, a field that keeps the focus takes the keys and
    // the View menu has lost its item: nothing shows the pane again.
    const qint64 debut = s.maintenant();
    s.desk.clock().schedule(std::chrono::milliseconds(debut + 1000), [&] {
        const sim::NodePtr champ = sim::El(QStringLiteral("AXTextField")).editable().frame({20, 60, 100, 20});
        s.logic.tracksWindow()->add(champ);
        s.desk.setFocus(s.logic.app(), champ);
        s.logic.mixerItem()->detach();
    });
    EXPECT_EQ(s.appel([&] { s.o.refreshMixer(); }), kAbsent);
    EXPECT_FALSE(s.montre());
    EXPECT_TRUE(s.o.mixer.isNull());
    EXPECT_EQ(s.textes(), (QStringList{QStringLiteral("menu introuvable : Présentation \u203A Table de mixage"),
                                       QStringLiteral("menu introuvable : Présentation \u203A Table de mixage"),
                                       QStringLiteral("menu Présentation \u203A Afficher Table de mixage absent (table déjà affichée ?)"),
                                       QStringLiteral("table de mixage intégrée introuvable (Présentation \u203A Table de mixage)")}));
}
