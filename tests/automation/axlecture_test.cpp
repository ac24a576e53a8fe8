/*
 * These tests check the accessibility reading helpers and the resaver's tree searches against
 * trees built on SimDesktop, either with El or from JSON. Every read goes through accessibility(),
 * so the sim's answers decide each result. An unreadable, vanished, wrongly typed or untrusted
 * element reads as empty, null or zero. The tree walks differ in order: breadth first for
 * firstBreadthFirst, depth first in document or last-child-first order for parcourir. They are
 * bounded by a visit budget and by a depth or level limit. The last tests check the sim itself:
 * JSON scenes, settable attributes, and messaging time-outs charged to the sim clock.
 */
#include "automation/axlecture.h"
#include "automation/kontaktresaver.h"

#include "simdesktop/simdesktop.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace tt;
using sim::El;

TEST(AxLecture, StrKidsAndFrameGiveEmptyAnswersForWhatCannotBeRead)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("com.example"), QStringLiteral("Ex"));
    // `half` has a position and no frame, so frame() gives no value for it.
    sim::NodePtr half = El(QStringLiteral("AXGroup")).attr(ax::Position, QPointF(3, 4));
    // `stuck` has a title, but being unreadable, its title and children read as empty.
    sim::NodePtr stuck = El(QStringLiteral("AXGroup")).title(QStringLiteral("caché")).unreadable();
    sim::NodePtr win = desk.addWindow(app, El(QStringLiteral("AXWindow"))
                                               .title(QStringLiteral("Fenêtre"))
                                               .frame({10, 20, 300, 200})
                                               .value(42.0)
                                               .attr(ax::Help, QList<AxElement>{})
                                               .add(half)
                                               .add(stuck));
    const AxElement w = sim::handle(win);
    EXPECT_EQ(str(w, ax::Title), QStringLiteral("Fenêtre"));
    // str() returns text only for a string value. A number, a list or an absent attribute all give
    // an empty string.
    EXPECT_EQ(str(w, ax::Value), QString());       // a number
    EXPECT_EQ(str(w, ax::Help), QString());        // a list
    EXPECT_EQ(str(w, ax::Description), QString()); // absent
    EXPECT_EQ(kids(w).size(), 2);
    EXPECT_EQ(frame(w), QRectF(10, 20, 300, 200));
    EXPECT_FALSE(frame(sim::handle(half)).has_value());
    EXPECT_EQ(str(sim::handle(stuck), ax::Title), QString());
    EXPECT_TRUE(kids(sim::handle(stuck)).isEmpty());

    // A vanished element reads as empty, and so does everything once trust is gone.
    win->detach();
    EXPECT_EQ(str(w, ax::Title), QString());
    // After the detach, the stale handle reads as InvalidElement, which str() turns into an empty
    // string.
    EXPECT_EQ(accessibility().attribute(w, ax::Title).status, AxStatus::InvalidElement);
    desk.setAccessibilityTrusted(false);
    // Once trust is withdrawn, even the application element answers NotTrusted.
    EXPECT_EQ(accessibility().attribute(sim::handle(app.element), ax::Title).status, AxStatus::NotTrusted);
}

TEST(AxLecture, HandlesOfTheSameElementCompareEqual)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("com.example"), QStringLiteral("Ex"));
    desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("A")));
    const AxElement appEl = accessibility().applicationElement(app.pid);
    // Each handle reaches the same window, through ax::Windows and through kids(). Handles compare
    // equal when they name the same element.
    const AxElement w1 = accessibility().attribute(appEl, ax::Windows).elements().value(0);
    const AxElement w2 = kids(appEl).value(0);
    EXPECT_EQ(w1, w2);
    EXPECT_NE(w1, appEl);
    EXPECT_EQ(accessibility().processId(w1), app.pid);
    EXPECT_EQ(accessibility().attribute(kids(appEl).value(0), ax::Parent).element(), appEl);
}

TEST(AxLecture, FocusedTextFieldAcceptsTextFieldsAndComboBoxesOnly)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("com.example"), QStringLiteral("Ex"));
    sim::NodePtr search = El(QStringLiteral("AXTextField")).subrole(QStringLiteral("AXSearchField")).editable();
    sim::NodePtr combo = El(QStringLiteral("AXComboBox")).editable();
    sim::NodePtr button = El(QStringLiteral("AXButton")).title(QStringLiteral("OK"));
    desk.addWindow(app, El(QStringLiteral("AXWindow")).add(search).add(combo).add(button));
    KontaktResaver bot;
    // focusedTextField() returns a null handle while `app` is unset. It keeps returning null until
    // something is focused.
    EXPECT_TRUE(bot.focusedTextField().isNull()); // no target
    bot.app = workspace().runningApplication(app.pid);
    EXPECT_TRUE(bot.focusedTextField().isNull()); // nothing focused
    desk.setFocus(app, search);
    EXPECT_EQ(bot.focusedTextField(), sim::handle(search));
    desk.setFocus(app, combo);
    EXPECT_EQ(bot.focusedTextField(), sim::handle(combo));
    desk.setFocus(app, button);
    EXPECT_TRUE(bot.focusedTextField().isNull());
    // A button with no value gives axValue() no result.
    EXPECT_FALSE(KontaktResaver::axValue(sim::handle(button)).has_value());
}

TEST(AxLecture, AxTreeContainsIsExactAndBoundedInDepthAndVisits)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("com.example"), QStringLiteral("Ex"));
    KontaktResaver bot;
    // With no target application, the search finds nothing.
    EXPECT_FALSE(bot.axTreeContains(QStringLiteral("x")));
    bot.app = workspace().runningApplication(app.pid);

    // A chain of windows' descendants: the element at depth d bears "d<d>".
    auto chain = [](int depth, const QString& prefix) {
        sim::NodePtr top = El(QStringLiteral("AXWindow")).title(prefix + QStringLiteral("0"));
        sim::NodePtr n = top;
        for (int d = 1; d <= depth; ++d)
            n = n->add(El(QStringLiteral("AXGroup")).description(prefix + QString::number(d)));
        return top;
    };
    const sim::NodePtr deep = desk.addWindow(app, chain(20, QStringLiteral("d")));
    // In the 20-deep chain, depth 14 is still searched and depth 15 is refused. The match is exact
    // and case-sensitive, so "d1 " and "D14" are not found.
    EXPECT_TRUE(bot.axTreeContains(QStringLiteral("d14")));
    EXPECT_FALSE(bot.axTreeContains(QStringLiteral("d15")));
    EXPECT_FALSE(bot.axTreeContains(QStringLiteral("d1 "))); // equality, not containment
    EXPECT_FALSE(bot.axTreeContains(QStringLiteral("D14")));

    // The budget of 4000 visits is shared by all windows of one call.
    sim::NodePtr wide = El(QStringLiteral("AXWindow")).title(QStringLiteral("large"));
    // The wide window holds 3990 static texts, t0 to t3989, enough to use up the shared budget.
    for (int i = 0; i < 3990; ++i)
        wide->add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("t%1").arg(i)));
    desk.addWindow(app, wide);
    sim::NodePtr last = desk.addWindow(app, El(QStringLiteral("AXWindow")).add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("fin"))));
    // Front to back: the chain, the wide window, the last one.
    desk.raise(wide);
    desk.raise(deep);
    // 16 visits in the chain (the refused one at depth 15 counts), then the wide
    // window and its first 3983 children make 4000.
    EXPECT_TRUE(bot.axTreeContains(QStringLiteral("t3982")));
    // The count reaches 16 + 1 + 3983 = 4000 with t3982, so t3983 would be the 4001st visit. The
    // back window's "fin" is never reached until the wide window is detached.
    EXPECT_FALSE(bot.axTreeContains(QStringLiteral("t3983")));
    EXPECT_FALSE(bot.axTreeContains(QStringLiteral("fin")));
    wide->detach();
    EXPECT_TRUE(bot.axTreeContains(QStringLiteral("fin")));
}

TEST(AxLecture, FirstBreadthFirstGoesLevelByLevelWithinItsElementsAndLevels)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("com.example"), QStringLiteral("Ex"));
    // Breadth-first order: window, a, b, a1, b1, deep (level 4), b1's group, lower (level 5).
    const sim::NodePtr deep = El(QStringLiteral("AXButton")).title(QStringLiteral("cible"));
    const sim::NodePtr lower = El(QStringLiteral("AXButton")).title(QStringLiteral("cible"));
    const sim::NodePtr win = desk.addWindow(app, El(QStringLiteral("AXWindow"))
                                                     .add(El(QStringLiteral("AXGroup")).title(QStringLiteral("a")).add(El(QStringLiteral("AXGroup")).title(QStringLiteral("a1")).add(deep)))
                                                     .add(El(QStringLiteral("AXGroup")).title(QStringLiteral("b")).add(El(QStringLiteral("AXGroup")).title(QStringLiteral("b1")).add(El(QStringLiteral("AXGroup")).add(lower)))));
    // The predicate matches on the exact title "cible", which both `deep` and `lower` carry.
    const auto cible = [](const AxElement& e) { return str(e, ax::Title) == QStringLiteral("cible"); };
    // Each case gives the number of elements examined, the level limit (0 for none), and the node
    // expected. In the breadth-first order window, a, b, a1, b1, `deep` is the sixth element and
    // sits at level 4, so a limit of 5 or a level limit of 3 finds nothing.
    const struct {
        int limit;
        int levels;
        sim::NodePtr found;
    } cases[] = {
        {100, 0, deep},   // no level limit
        {100, 4, deep},
        {100, 3, nullptr},
        {6, 0, deep},     // the sixth element examined
        {5, 0, nullptr},
        {6, 4, deep},
        {0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " " + std::to_string(c.levels));
        EXPECT_EQ(axlecture::firstBreadthFirst(sim::handle(win), c.limit, cible, c.levels), c.found ? sim::handle(c.found) : AxElement());
    }
    // The root itself is examined first, and a null root finds nothing.
    EXPECT_EQ(axlecture::firstBreadthFirst(sim::handle(win), 1, [](const AxElement&) { return true; }, 1), sim::handle(win));
    // A null root finds nothing even with room for ten elements.
    EXPECT_TRUE(axlecture::firstBreadthFirst(AxElement(), 10, cible).isNull());
}

TEST(AxLecture, ParcourirGoesDepthFirstInDocumentOrderAndAVisitMayLeaveChildrenUnwalked)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("com.example"), QStringLiteral("Ex"));
    const auto g = [](const char* title) { return El(QStringLiteral("AXGroup")).title(QString::fromUtf8(title)); };
    // Document order: w, a, a1, a2, b, b1, c.
    const sim::NodePtr win = desk.addWindow(app, g("w").add(g("a").add(g("a1")).add(g("a2"))).add(g("b").add(g("b1"))).add(g("c")));
    // walk() records each visited title and returns them space-joined. `decide` picks the Visite
    // for each title.
    const auto walk = [&](int budget, const std::function<axlecture::Visite(const QString&)>& decide) {
        QStringList seen;
        axlecture::parcourir(sim::handle(win), budget, [&](const AxElement& e) {
            seen << str(e, ax::Title);
            return decide(seen.last());
        });
        return seen.join(QLatin1Char(' '));
    };
    using V = axlecture::Visite;
    const auto always = [](V v) { return [v](const QString&) { return v; }; };
    const auto at = [](const char* title, V v) {
        return [title, v](const QString& t) { return t == QString::fromUtf8(title) ? v : V::Continuer; };
    };
    EXPECT_EQ(walk(100, always(V::Continuer)), QStringLiteral("w a a1 a2 b b1 c"));
    // A budget of 4 allows four visits: w, a, a1, a2.
    EXPECT_EQ(walk(4, always(V::Continuer)), QStringLiteral("w a a1 a2"));
    EXPECT_EQ(walk(0, always(V::Continuer)), QString());
    // SansEnfants at the root skips all its children, and Arreter ends the walk, so both give only
    // "w".
    EXPECT_EQ(walk(100, always(V::SansEnfants)), QStringLiteral("w"));
    EXPECT_EQ(walk(100, always(V::Arreter)), QStringLiteral("w"));
    // The children left aside cost nothing of the budget; the walk goes on after them.
    EXPECT_EQ(walk(100, at("a", V::SansEnfants)), QStringLiteral("w a b b1 c"));
    // Skipping a's children costs nothing, so a budget of 4 covers w, a, b and b1.
    EXPECT_EQ(walk(4, at("a", V::SansEnfants)), QStringLiteral("w a b b1"));
    EXPECT_EQ(walk(100, at("a2", V::Arreter)), QStringLiteral("w a a1 a2"));

    // The Boolean visit: true goes on, false ends the walk.
    QStringList seen;
    axlecture::parcourir(sim::handle(win), 100, [&](const AxElement& e) {
        seen << str(e, ax::Title);
        return seen.last() != QStringLiteral("b");
    });
    // The Boolean visitor returning false at b ends the walk before b1 and c.
    EXPECT_EQ(seen.join(QLatin1Char(' ')), QStringLiteral("w a a1 a2 b"));
}

TEST(AxLecture, ParcourirMayTakeTheLastChildFirst)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("com.example"), QStringLiteral("Ex"));
    const auto g = [](const char* title) { return El(QStringLiteral("AXGroup")).title(QString::fromUtf8(title)); };
    const sim::NodePtr win = desk.addWindow(app, g("w").add(g("a").add(g("a1")).add(g("a2"))).add(g("b").add(g("b1"))).add(g("c")));
    const auto walk = [&](int budget, axlecture::Ordre ordre, const char* stopAt = "", bool sansEnfants = false) {
        QStringList seen;
        axlecture::parcourir(
            sim::handle(win), budget,
            [&](const AxElement& e) {
                seen << str(e, ax::Title);
                if (seen.last() != QString::fromUtf8(stopAt))
                    return axlecture::Visite::Continuer;
                return sansEnfants ? axlecture::Visite::SansEnfants : axlecture::Visite::Arreter;
            },
            ordre);
        return seen.join(QLatin1Char(' '));
    };
    using O = axlecture::Ordre;
    // Children pushed in their order: the last one comes out first, at every level.
    EXPECT_EQ(walk(100, O::DernierDAbord), QStringLiteral("w c b b1 a a2 a1"));
    EXPECT_EQ(walk(4, O::DernierDAbord), QStringLiteral("w c b b1"));
    // SansEnfants at b skips b1, and the walk goes on with a.
    EXPECT_EQ(walk(100, O::DernierDAbord, "b", true), QStringLiteral("w c b a a2 a1"));
    // Arreter at a ends the walk before a's children.
    EXPECT_EQ(walk(100, O::DernierDAbord, "a"), QStringLiteral("w c b b1 a"));
    // The document order stays the default.
    EXPECT_EQ(walk(100, O::Document), QStringLiteral("w a a1 a2 b b1 c"));
    QStringList seen;
    axlecture::parcourir(sim::handle(win), 100, [&](const AxElement& e) {
        seen << str(e, ax::Title);
        return true;
    }, O::DernierDAbord);
    // The Boolean visitor also accepts an order and gives the same last-child-first sequence.
    EXPECT_EQ(seen.join(QLatin1Char(' ')), QStringLiteral("w c b b1 a a2 a1"));
}

TEST(SimScene, JsonScenesReadLikeBuiltOnes)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("com.example"), QStringLiteral("Ex"));
    QString error;
    // The scene sets role, subrole, an empty title and a frame, plus children with a value, a list
    // of actions, and an extra attribute map.
    sim::NodePtr scene = sim::fromJson(R"({"role": "AXWindow", "subrole": "AXDialog", "title": "", "frame": [10, 20, 400, 150],
        "children": [{"role": "AXStaticText", "value": "Kontakt a rencontré un problème"},
                     {"role": "AXButton", "title": "Récupérer", "actions": ["AXPress"]},
                     {"role": "AXCheckBox", "value": true, "attributes": {"AXHelp": "aide"}}]})", &error);
    ASSERT_TRUE(scene) << error.toStdString();
    desk.addWindow(app, scene);
    const QList<AxElement> children = kids(sim::handle(scene));
    ASSERT_EQ(children.size(), 3);
    EXPECT_EQ(str(sim::handle(scene), ax::Subrole), QStringLiteral("AXDialog"));
    EXPECT_EQ(frame(sim::handle(scene)), QRectF(10, 20, 400, 150));
    EXPECT_EQ(KontaktResaver::axValue(children[0]), QStringLiteral("Kontakt a rencontré un problème"));
    // The button lists AXPress, so pressing it succeeds and its press count becomes 1. The static
    // text lists no actions, so pressing it is ActionUnsupported.
    EXPECT_EQ(accessibility().performAction(children[1], ax::Press), AxStatus::Success);
    EXPECT_EQ(scene->find(QStringLiteral("AXButton"))->presses, 1);
    EXPECT_EQ(accessibility().performAction(children[0], ax::Press), AxStatus::ActionUnsupported);
    EXPECT_EQ(accessibility().attribute(children[2], ax::Value).boolean(), true);
    EXPECT_EQ(str(children[2], ax::Help), QStringLiteral("aide"));

    // A top-level array, an object without a role, and truncated JSON are each rejected with a
    // null node.
    EXPECT_FALSE(sim::fromJson("[1, 2]", &error));
    EXPECT_FALSE(sim::fromJson(R"({"children": []})", &error));
    EXPECT_FALSE(sim::fromJson("{", &error));
}

TEST(SimScene, AnUnresponsiveApplicationCostsItsMessagingTimeOut)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("com.example"), QStringLiteral("Ex"));
    sim::NodePtr item = El(QStringLiteral("AXMenuItem")).title(QStringLiteral("Bus 1 – 32"));
    desk.addWindow(app, El(QStringLiteral("AXWindow")).add(item));
    // Selected can be set and read back, but setting Title gives AttributeUnsupported.
    EXPECT_EQ(accessibility().setAttribute(sim::handle(item), ax::Selected, true), AxStatus::Success);
    EXPECT_EQ(accessibility().attribute(sim::handle(item), ax::Selected).boolean(), true);
    EXPECT_EQ(accessibility().setAttribute(sim::handle(item), ax::Title, QStringLiteral("x")), AxStatus::AttributeUnsupported);

    // The time-out belongs to the handle it was set on.
    const AxElement itemEl = sim::handle(item);
    // A 4.0 s time-out is set on itemEl. Once the app is unresponsive, a read through it returns
    // empty and costs 4000 ms of sim time. A fresh handle lacks that time-out, so its press
    // returns CannotComplete and costs 6000 ms, bringing the clock to 10000.
    accessibility().setMessagingTimeout(itemEl, 4.0);
    app.unresponsive = true;
    EXPECT_EQ(str(itemEl, ax::Title), QString());
    EXPECT_EQ(desk.clock().monotonicMs(), 4000);
    EXPECT_EQ(accessibility().performAction(sim::handle(item), ax::Press), AxStatus::CannotComplete);
    EXPECT_EQ(desk.clock().monotonicMs(), 10000);
}

TEST(AxLecture, NumReadsANumericValueElseZero)
{
    sim::SimDesktop desk;
    auto& app = desk.addApp(QStringLiteral("com.example"), QStringLiteral("Ex"));
    // boite() builds a check box holding the given value.
    const auto boite = [](const AxValue& v) { return El(QStringLiteral("AXCheckBox")).value(v); };
    const struct {
        const char* what;
        El element;
        int num;
    } cases[] = {
        {"a ticked check box", boite(1.0), 1},
        {"an unticked one", boite(0.0), 0},
        {"a Boolean value", boite(true), 1},
        {"an open disclosure triangle", El(QStringLiteral("AXDisclosureTriangle")).value(1.0), 1},
        {"a fraction, truncated", boite(2.7), 2},
        {"a negative fraction, truncated", boite(-1.5), -1},
        {"a text field", El(QStringLiteral("AXTextField")).value(QStringLiteral("1")), 0},
        {"no value", El(QStringLiteral("AXCheckBox")), 0},
        {"a value that is an element list", boite(QList<AxElement>{}), 0},
        {"not a number", boite(std::nan("")), 0},
        {"too large", boite(1e12), std::numeric_limits<int>::max()},
        {"unreadable", boite(1.0).unreadable(), 0},
    };
    const sim::NodePtr win = desk.addWindow(app, El(QStringLiteral("AXWindow")).title(QStringLiteral("Options")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const sim::NodePtr n = c.element;
        // Each element is added to the window before it is read, so its handle belongs to a live
        // tree.
        win->add(n);
        EXPECT_EQ(num(sim::handle(n)), c.num);
    }
    // A null element reads as zero.
    EXPECT_EQ(num(AxElement()), 0);
}
