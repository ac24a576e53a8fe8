// The plug-in windows over the mixer closed by the organiser before it acts on a
// strip, against the simulated Logic in virtual time.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;

sim::SimLogic::Options avecTranches(const QStringList& noms)
{
    sim::SimLogic::Options options;
    options.mixer.strips.clear();
    for (const QString& n : noms)
        options.mixer.strips << MixerStrip(n);
    return options;
}

// The organiser holding the shown mixer pane, whose raises are counted with their
// virtual time.
struct Fermeture : test::OrganiserScene {
    QList<qint64> raises;

    explicit Fermeture(const QStringList& tranches)
        : OrganiserScene(avecTranches(tranches))
    {
        const sim::NodePtr pane = logic.showMixerPane();
        pane->actions.insert(ax::Raise, [this](sim::Node&) {
            raises << desk.clock().monotonicMs();
            return AxStatus::Success;
        });
        o.mixer = sim::handle(pane);
    }

    QStringList fenetres() const
    {
        QStringList out;
        for (const AxElement& w : o.windows())
            out << str(w, ax::Title);
        return out;
    }
};

} // namespace

TEST(OrganiserPluginWindows, BeforeAnyScanFoundStripsNothingIsClosedOrWaitedForAndTheMixerIsStillRaisedWhenAsked)
{
    Fermeture s({QStringLiteral("Violons")});
    s.logic.addPluginWindow(QStringLiteral("Violons"));
    s.o.closePluginWindows(false);
    EXPECT_TRUE(s.raises.isEmpty());
    s.o.closePluginWindows(true);
    EXPECT_EQ(s.raises, QList<qint64>{0});
    EXPECT_EQ(s.fenetres(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Essai - Tracks")}));
    EXPECT_TRUE(s.lignes.isEmpty());
    EXPECT_EQ(s.desk.clock().monotonicMs(), 0);

    // A scan that found no strip gives no titles either.
    s.logic.hideMixerPane();
    s.o.scanStrips();
    s.lignes.clear();
    s.o.closePluginWindows(false);
    EXPECT_EQ(s.fenetres().size(), 2);
    EXPECT_TRUE(s.lignes.isEmpty());
}

TEST(OrganiserPluginWindows, OnlyWindowsTitledExactlyLikeAStripAreClosedEachToldThenTheirNumberAndAWaitBeforeTheRaise)
{
    Fermeture s({QStringLiteral("Violons"), QStringLiteral("Altos"), QStringLiteral("Cors"), QStringLiteral("Basson"),
                 QStringLiteral("Essai.logicx"), QStringLiteral("Harpe")});
    s.o.scanStrips();
    s.lignes.clear();
    const QRectF over(300, 600, 400, 200);

    // Stay: a dialog titled like a strip, a title holding ".logicx", titles equal
    // only up to case or spacing, a close button that refuses the press, a window
    // without a close button, a window titled like no strip.
    s.logic.addPluginWindow(QStringLiteral("Violons"), over, true);
    s.logic.addPluginWindow(QStringLiteral("Essai.logicx"));
    s.logic.addPluginWindow(QStringLiteral("violons"));
    s.logic.addPluginWindow(QStringLiteral("Altos "));
    s.logic.addPluginWindow(QStringLiteral("Violons\u00A0"));
    const sim::NodePtr cors = s.logic.addPluginWindow(QStringLiteral("Cors"), over);
    for (const sim::NodePtr& c : cors->children)
        if (c->text(ax::Subrole) == QStringLiteral("AXCloseButton"))
            c->actions.insert(ax::Press, [](sim::Node&) { return AxStatus::Failure; });
    s.logic.addPluginWindow(QStringLiteral("Basson"))->attrs.remove(ax::CloseButton);
    s.logic.addPluginWindow(QStringLiteral("Flûte"));
    // Closed: two plug-in windows, the one in front first.
    s.logic.addPluginWindow(QStringLiteral("Altos"), over);
    s.logic.addPluginWindow(QStringLiteral("Harpe"));

    s.o.closePluginWindows(true);
    EXPECT_EQ(s.textes(), (QStringList{QStringLiteral("fenêtre de plugin fermée : Harpe"), QStringLiteral("fenêtre de plugin fermée : Altos"),
                                       QStringLiteral("fenêtres de plugins fermées : 2")}));
    EXPECT_EQ(s.lignes.last().atMs, 0);
    EXPECT_EQ(s.desk.clock().monotonicMs(), 400);
    EXPECT_EQ(s.raises, QList<qint64>{400});
    EXPECT_EQ(s.fenetres(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Flûte"), QStringLiteral("Basson"), QStringLiteral("Cors"),
                                         QStringLiteral("Violons\u00A0"), QStringLiteral("Altos "), QStringLiteral("violons"),
                                         QStringLiteral("Essai.logicx"), QStringLiteral("Essai - Tracks")}));

    // Nothing left to close: no line, no wait.
    s.lignes.clear();
    s.o.closePluginWindows(false);
    EXPECT_TRUE(s.lignes.isEmpty());
    EXPECT_EQ(s.desk.clock().monotonicMs(), 400);
}

TEST(OrganiserPluginWindows, ACancelledTidyEndsTheWaitAfterClosingAndTheMixerIsNotRaised)
{
    Fermeture s({QStringLiteral("Violons")});
    s.o.scanStrips();
    s.logic.addPluginWindow(QStringLiteral("Violons"));
    s.desk.clock().schedule(150ms, [&] { s.o.task.cancel(); });
    EXPECT_EQ(test::fin([&] { s.o.closePluginWindows(true); }), QStringLiteral("cancelled"));
    EXPECT_EQ(s.desk.clock().monotonicMs(), 150);
    EXPECT_TRUE(s.raises.isEmpty());
    EXPECT_EQ(s.fenetres(), QStringList{QStringLiteral("Essai - Tracks")});
}
