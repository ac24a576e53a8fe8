// The simulated Logic's tracks area beyond the headers: regions on the tracks'
// rows, Command-Left that zooms the area out, Escape that lets a text field go,
// stacks that stay closed and stacks inside closed stacks. Read through the
// accessibility service and driven by posted events only.

#include "automation/axlecture.h"
#include "automation/entetes.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;
using Kind = sim::SimTracks::Kind;
using Region = sim::SimLogic::Region;

namespace {

struct Scene {
    explicit Scene(sim::SimLogic::Options options = {})
        : logic(desk, std::move(options))
    {
        desk.setFrontmost(logic.pid());
    }

    void key(quint16 code, quint64 flags)
    {
        input().post(InputEvent::key(EventKind::KeyDown, code, flags));
        input().post(InputEvent::key(EventKind::KeyUp, code, flags));
    }

    // The regions of the tracks window as read: description, help and frame.
    struct Read {
        QString name;
        QString help;
        QRectF frame;
    };
    QList<Read> regions() const
    {
        QList<Read> out;
        axlecture::parcourir(sim::handle(logic.tracksWindow()), 100000, [&](const AxElement& e) {
            if (str(e, ax::Role) == QLatin1String("AXLayoutItem") && !str(e, ax::Help).isEmpty())
                out << Read{str(e, ax::Description), str(e, ax::Help), frame(e).value_or(QRectF())};
            return true;
        });
        return out;
    }
    Read region(const QString& name) const
    {
        for (const Read& r : regions())
            if (r.name == name)
                return r;
        return {};
    }
    QRectF row(int index) const { return *logic.tracks().headerFrame(index); }

    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
};

} // namespace

TEST(SimLogicTrackList, RegionsLieOnTheirTracksRowsRightOfTheHeadersWithLogicsHelp)
{
    for (const auto& [language, help] : {std::pair{Language::French, QStringLiteral("La région « Cors »")},
                                         std::pair{Language::English, QStringLiteral("The region “Cors”")},
                                         std::pair{Language::Spanish, QStringLiteral("El pasaje “Cors”")}}) {
        sim::SimLogic::Options options;
        options.language = language;
        Scene s(options);
        s.logic.tracks().setTracks(sim::SimTracks::numbered(4));
        s.logic.addRegion({.track = 1, .start = 40, .length = 200, .name = QStringLiteral("Cors")});
        // One over the headers' right edge, one of the next track, one with the
        // scene's own help.
        s.logic.addRegion({.track = 1, .start = -20, .length = 100, .name = QStringLiteral("Bord")});
        s.logic.addRegion({.track = 2, .start = 0, .length = 80, .name = QStringLiteral("Suivante")});
        s.logic.addRegion({.track = 3, .start = 10, .length = 80, .name = QStringLiteral("Autre"), .help = QStringLiteral("REGION quelconque")});

        const QRectF area = s.logic.tracks().areaFrame();
        const QRectF row = s.row(1);
        const auto cors = s.region(QStringLiteral("Cors"));
        EXPECT_EQ(cors.help, help);
        EXPECT_EQ(cors.frame.left(), area.right() + 40);
        EXPECT_EQ(cors.frame.width(), 200);
        EXPECT_GT(cors.frame.top(), row.top());
        EXPECT_LT(cors.frame.bottom(), row.bottom());
        EXPECT_LT(s.region(QStringLiteral("Bord")).frame.left(), row.right());
        EXPECT_EQ(s.region(QStringLiteral("Suivante")).frame.center().y(), s.row(2).center().y());
        EXPECT_EQ(s.region(QStringLiteral("Autre")).help, QStringLiteral("REGION quelconque"));
        // The regions are no headers.
        for (const auto& r : s.regions())
            EXPECT_FALSE(entetes::startsWithTrackWord(r.name));
        // Their area lies between the headers and the window's right edge.
        EXPECT_EQ(frame(sim::handle(s.logic.regionsArea()))->left(), area.right());
    }
}

TEST(SimLogicTrackList, RegionsFollowTheirRowsAndComeAndGoWithThem)
{
    sim::SimLogic::Options options;
    options.delays.scroll = 0ms;
    Scene s(options);
    sim::SimTracks& tracks = s.logic.tracks();
    tracks.setTracks(sim::SimTracks::numbered(30));
    const int pile = tracks.addStack(QStringLiteral("Pile"), {QStringLiteral("Dedans")}, Kind::SummingStack, false);
    s.logic.addRegion({.track = 0, .start = 10, .name = QStringLiteral("Haut")});
    s.logic.addRegion({.track = 20, .start = 10, .name = QStringLiteral("Bas")});
    s.logic.addRegion({.track = pile + 1, .start = 10, .name = QStringLiteral("Caché")});

    EXPECT_FALSE(s.logic.regionElement(0) == nullptr);
    EXPECT_TRUE(s.logic.regionElement(1) == nullptr);   // its row is below the area
    EXPECT_TRUE(s.logic.regionElement(2) == nullptr);   // inside a closed stack

    // A wheel over the headers: the rows move, the regions with them.
    const QRectF area = tracks.areaFrame();
    input().post(InputEvent::mouse(EventKind::MouseMoved, area.center()));
    input().post(InputEvent::wheel(-600));
    s.desk.clock().advance(10ms);
    EXPECT_TRUE(s.logic.regionElement(0) == nullptr);
    ASSERT_FALSE(s.logic.regionElement(1) == nullptr);
    EXPECT_EQ(s.region(QStringLiteral("Bas")).frame.center().y(), s.row(20).center().y());

    tracks.setOpen(pile, true);
    tracks.scrollTo(tracks.maxOffset());
    ASSERT_FALSE(s.logic.regionElement(2) == nullptr);
    EXPECT_EQ(s.region(QStringLiteral("Caché")).frame.center().y(), s.row(pile + 1).center().y());
}

TEST(SimLogicTrackList, CommandLeftZoomsOutOneStepOnlyWhenItReachesLogicWithNoTextFieldFocused)
{
    Scene s;
    s.logic.tracks().setTracks(sim::SimTracks::numbered(3));
    s.logic.addRegion({.track = 0, .start = 100, .length = 400, .name = QStringLiteral("R")});
    const QRectF area = s.logic.tracks().areaFrame();
    const auto command = s.logic.delays().command;

    // One step the command delay later: the region narrows towards the area's edge.
    s.key(keys::Left, keys::CommandFlag);
    EXPECT_TRUE(s.logic.zoomSteps().isEmpty());
    s.desk.clock().advance(command);
    EXPECT_EQ(s.logic.zoomSteps(), QList<double>{0.8});
    EXPECT_DOUBLE_EQ(s.region(QStringLiteral("R")).frame.width(), 320);
    EXPECT_DOUBLE_EQ(s.region(QStringLiteral("R")).frame.left(), area.right() + 80);

    // Another modifier with it, the left arrow alone: another key.
    s.key(keys::Left, keys::CommandFlag | keys::ShiftFlag);
    s.key(keys::Left, 0);
    s.desk.clock().advance(command);
    EXPECT_EQ(s.logic.zoomSteps().size(), 1);

    // Logic behind another application: nothing reaches it.
    auto& other = s.desk.addApp(QStringLiteral("com.example.other"), QStringLiteral("Other"));
    s.desk.setFrontmost(other.pid);
    s.key(keys::Left, keys::CommandFlag);
    s.desk.clock().advance(command);
    EXPECT_EQ(s.logic.zoomSteps().size(), 1);
    s.desk.setFrontmost(s.logic.pid());

    // A text field of Logic holding the focus takes it; Escape lets it go, then the
    // key zooms again.
    const sim::NodePtr field = sim::El(QStringLiteral("AXTextField")).frame({300, 60, 200, 22});
    s.logic.tracksWindow()->add(field);
    s.logic.app().focused = field;
    s.key(keys::Left, keys::CommandFlag);
    s.desk.clock().advance(command);
    EXPECT_EQ(s.logic.zoomSteps().size(), 1);
    s.key(keys::Escape, 0);
    EXPECT_TRUE(s.logic.app().focused.lock() == nullptr);
    s.key(keys::Left, keys::CommandFlag);
    s.desk.clock().advance(command);
    EXPECT_EQ(s.logic.zoomSteps().size(), 2);

    // The zoom goes no further than 1/64, each step recorded.
    for (int i = 0; i < 30; ++i)
        s.key(keys::Left, keys::CommandFlag);
    s.desk.clock().advance(command);
    EXPECT_EQ(s.logic.zoomSteps().size(), 32);
    EXPECT_DOUBLE_EQ(s.logic.horizontalZoom(), 1.0 / 64);
    EXPECT_DOUBLE_EQ(s.region(QStringLiteral("R")).frame.width(), 400.0 / 64);
}

TEST(SimLogicTrackList, EscapeTakesTheFocusOutOfTheLibrarysSearchField)
{
    Scene s;
    s.logic.tracks().setTracks(sim::SimTracks::numbered(2));
    ASSERT_EQ(accessibility().performAction(sim::handle(s.logic.item({QStringLiteral("View"), QStringLiteral("Show Library")})), ax::Press),
              AxStatus::Success);
    s.desk.clock().advance(s.logic.delays().command);
    ASSERT_TRUE(s.logic.libraryField() != nullptr);
    ASSERT_EQ(accessibility().setAttribute(sim::handle(s.logic.libraryField()), ax::Focused, true), AxStatus::Success);
    s.key(keys::Left, keys::CommandFlag);
    s.desk.clock().advance(s.logic.delays().command);
    EXPECT_TRUE(s.logic.zoomSteps().isEmpty());
    s.key(keys::Escape, 0);
    EXPECT_TRUE(s.logic.app().focused.lock() == nullptr);
    s.key(keys::Left, keys::CommandFlag);
    s.desk.clock().advance(s.logic.delays().command);
    EXPECT_EQ(s.logic.zoomSteps().size(), 1);
}

TEST(SimLogicTrackList, AStuckStackStaysClosedAndAStackInsideAClosedOneShowsOnceItsParentOpens)
{
    Scene s;
    sim::SimTracks& tracks = s.logic.tracks();
    tracks.setTracks({{.name = QStringLiteral("Cordes"), .kind = Kind::SummingStack, .open = false, .stuck = true},
                      {.name = QStringLiteral("Violons"), .level = 1},
                      {.name = QStringLiteral("Bois"), .kind = Kind::FolderStack, .open = false},
                      {.name = QStringLiteral("Banque"), .kind = Kind::SummingStack, .level = 1, .open = false},
                      {.name = QStringLiteral("Hautbois"), .level = 2}});
    const auto control = [&](int index) { return sim::handle(tracks.header(index)->children.first()); };
    const auto command = s.logic.delays().command;

    // Pressed, the stuck stack stays closed; the other opens and shows its nested
    // stack, closed.
    EXPECT_EQ(accessibility().performAction(control(0), ax::Press), AxStatus::Success);
    EXPECT_EQ(accessibility().performAction(control(2), ax::Press), AxStatus::Success);
    s.desk.clock().advance(command);
    EXPECT_EQ(num(control(0)), 0);
    EXPECT_EQ(num(control(2)), 1);
    EXPECT_EQ(tracks.shown(), (QList<int>{0, 2, 3}));
    ASSERT_TRUE(tracks.header(3) != nullptr);
    EXPECT_EQ(num(control(3)), 0);
    EXPECT_TRUE(tracks.header(4) == nullptr);

    // Clicked and written too, it stays; the nested stack opens once pressed.
    EXPECT_EQ(accessibility().setAttribute(control(0), ax::Value, 1.0), AxStatus::Success);
    EXPECT_EQ(accessibility().performAction(control(3), ax::Press), AxStatus::Success);
    s.desk.clock().advance(command);
    EXPECT_EQ(num(control(0)), 0);
    EXPECT_EQ(tracks.shown(), (QList<int>{0, 2, 3, 4}));
    // The scene's own call still opens it.
    tracks.setOpen(0, true);
    EXPECT_EQ(num(control(0)), 1);
}
