// The organiser's small readers of Logic's elements and its double-click, on the
// simulated Logic: an element's texts and actions, and the double-click as posted.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;

namespace {
// The role that most cases below share.
const QString kBouton = QStringLiteral("AXButton");
} // namespace

TEST(OrganiserHelpers, AllTextJoinsTheTextsAnElementHasAndActionNamesItsActions)
{
    test::OrganiserScene s;
    // An action handler that always reports success. Only its presence matters for actionNames.
    const auto ok = [](sim::Node&) { return AxStatus::Success; };
    const struct {
        const char* what;
        El element;
        QString all;
        QString actions;
    } cases[] = {
        {"a value alone", El(kBouton).value(QStringLiteral("3")), QStringLiteral("3"), {}},
        {"a title and a help text", El(kBouton).title(QStringLiteral("A")).help(QStringLiteral("B")), QStringLiteral("A | B"), {}},
        {"all four, in order", El(kBouton).help(QStringLiteral("h")).value(QStringLiteral("v")).description(QStringLiteral("d")).title(QStringLiteral("t")),
         QStringLiteral("t | d | v | h"), {}},
        {"a number is no text", El(kBouton).value(3.0).description(QStringLiteral("Volume")), QStringLiteral("Volume"), {}},
        {"empty texts are left out", El(kBouton).title(QString()).value(QStringLiteral("x")).help(QString()), QStringLiteral("x"), {}},
        {"one action", El(kBouton).action(ax::Press, ok), {}, QStringLiteral("AXPress")},
        // Two actions, in the order the service lists them, with no space.
        {"two actions", El(QStringLiteral("AXTextField")).action(ax::Confirm, ok).action(ax::Press, ok), {}, QStringLiteral("AXConfirm,AXPress")},
        {"nothing", El(QStringLiteral("AXGroup")), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // El converts to a node, which is added to the tracks window so its handle can be read.
        const sim::NodePtr n = c.element;
        s.logic.tracksWindow()->add(n);
        const AxElement e = sim::handle(n);
        EXPECT_EQ(ProjectOrganizer::allText(e), c.all);
        EXPECT_EQ(ProjectOrganizer::actionNames(e), c.actions);
        // actionNames must equal the accessibility service's own list joined by commas.
        EXPECT_EQ(ProjectOrganizer::actionNames(e), accessibility().actionNames(e).join(QLatin1Char(',')));
    }
    // An element that cannot be read has neither.
    const sim::NodePtr coince = El(kBouton).title(QStringLiteral("t")).action(ax::Press, ok).unreadable();
    s.logic.tracksWindow()->add(coince);
    EXPECT_EQ(ProjectOrganizer::allText(sim::handle(coince)), QString());
    // A null handle gives empty strings from both readers.
    EXPECT_EQ(ProjectOrganizer::allText(AxElement()), QString());
    EXPECT_EQ(ProjectOrganizer::actionNames(AxElement()), QString());
}

TEST(OrganiserHelpers, ADoubleClickIsTwoClicksPostedOnceLogicIsInFront)
{
    test::OrganiserScene s;
    // A field of a Logic window that counts the clicks it receives.
    QList<int> clics;
    const sim::NodePtr champ = El(QStringLiteral("AXTextField"))
                                   .frame({300, 200, 80, 20})
                                   .onClick([&](sim::Node&, const InputEvent& e) { clics << e.clickCount; });
    s.desk.addWindow(s.logic.app(), El(QStringLiteral("AXWindow")).title(QStringLiteral("Violons")).frame({280, 150, 200, 100}).add(champ));
    // The field spans 300–380 by 200–220, so (340, 210) is its centre.
    const QPointF point(340, 210);

    // Logic is already frontmost, so the measured time counts no activation of Logic.
    s.desk.setFrontmost(s.logic.pid());
    s.desk.clearEvents();
    const qint64 debut = s.desk.clock().monotonicMs();
    EXPECT_EQ(test::fin([&] { s.o.doubleClick(point, 0); }), QString());
    // The five events span 190 ms, from the move to the last button-up. The remaining 280 ms of
    // the 470 pass after that, before doubleClick returns.
    EXPECT_EQ(s.desk.clock().monotonicMs() - debut, 470);

    const QList<sim::PostedEvent> events = s.desk.events();
    ASSERT_EQ(events.size(), 5);
    const struct {
        EventKind kind;
        int clickCount;
        qint64 atMs;
    } attendus[] = {
        {EventKind::MouseMoved, 1, 0},  {EventKind::MouseDown, 1, 100}, {EventKind::MouseUp, 1, 130},
        {EventKind::MouseDown, 2, 160}, {EventKind::MouseUp, 2, 190},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].event.kind, attendus[i].kind);
        EXPECT_EQ(events[i].event.point, point);
        EXPECT_EQ(events[i].event.button, MouseButton::Left);
        // The move carries a click count of 1 in the table, but its count is not checked.
        if (events[i].event.kind != EventKind::MouseMoved) {
            EXPECT_EQ(events[i].event.clickCount, attendus[i].clickCount);
        }
        EXPECT_EQ(events[i].event.flags, 0u);
        EXPECT_EQ(events[i].atMs - debut, attendus[i].atMs);
        EXPECT_EQ(events[i].frontmostPid, s.logic.pid());
        EXPECT_FALSE(events[i].dropped);
    }
    // The field receives exactly two clicks, with click counts 1 and 2 in that order.
    EXPECT_EQ(clics, (QList<int>{1, 2}));

    // The flags go on the four button events; a cancelled tidy does not cut the
    // gesture short.
    s.desk.clearEvents();
    // The task is cancelled before the call, yet all five events are still posted.
    s.o.task.cancel();
    EXPECT_EQ(test::fin([&] { s.o.doubleClick(point, keys::CommandFlag); }), QString());
    ASSERT_EQ(s.desk.events().size(), 5);
    // Only the move is posted without the flags. All four button events carry them.
    EXPECT_EQ(s.desk.events().first().event.flags, 0u);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(s.desk.events()[i].event.flags, keys::CommandFlag);
    // The gesture keeps the same 190 ms span as without the flags.
    EXPECT_EQ(s.desk.events().last().atMs - s.desk.events().first().atMs, 190);
}

TEST(OrganiserHelpers, ADoubleClickPostsNothingWhileAnotherApplicationStaysInFront)
{
    test::OrganiserScene s;
    // Another application is frontmost, with a button at the same point as the field.
    auto& finder = s.desk.addApp(QStringLiteral("com.example.files"), QStringLiteral("Fichiers"));
    QList<int> clics;
    const sim::NodePtr fichier = El(QStringLiteral("AXButton"))
                                     .frame({300, 200, 80, 20})
                                     .onClick([&](sim::Node&, const InputEvent& e) { clics << e.clickCount; });
    s.desk.addWindow(finder, El(QStringLiteral("AXWindow")).title(QStringLiteral("Documents")).frame({0, 0, 1920, 1080}).add(fichier));
    s.desk.setFrontmost(finder.pid);

    // Logic comes forward when asked: then the clicks go to it.
    s.desk.clearEvents();
    // The first call brings Logic forward, so every event is posted with Logic in front, and the
    // other application's button receives no click.
    s.o.doubleClick({340, 210}, 0);
    ASSERT_EQ(s.desk.events().size(), 5);
    EXPECT_EQ(s.desk.events().first().frontmostPid, s.logic.pid());
    EXPECT_TRUE(clics.isEmpty());

    // Logic stays behind: nothing is posted at the point.
    s.desk.setFrontmost(finder.pid);
    // With refusesActivation set, Logic cannot come forward, and nothing is posted at the point.
    s.logic.app().refusesActivation = true;
    s.desk.clearEvents();
    s.o.doubleClick({340, 210}, 0);
    EXPECT_TRUE(s.desk.events().isEmpty());
    EXPECT_TRUE(clics.isEmpty());

    // An organiser without Logic posts nothing either.
    s.o.setLogic(std::nullopt);
    s.desk.setFrontmost(finder.pid);
    s.o.doubleClick({340, 210}, 0);
    EXPECT_TRUE(s.desk.events().isEmpty());
    EXPECT_TRUE(clics.isEmpty());
}
