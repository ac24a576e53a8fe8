// The simulated Logic's Keyscape window, read and clicked through the platform's
// services only: its splash page, the click on the maker's logo that gives way to
// the player's page a little later, and the scenes that keep the splash up.

#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;

namespace {

struct Scene {
    explicit Scene(Language language = Language::English)
        : logic(desk, options(language))
    {
        desk.setFrontmost(logic.pid());
    }

    static sim::SimLogic::Options options(Language language)
    {
        sim::SimLogic::Options o;
        o.language = language;
        return o;
    }

    // What a capture of the window reads, as "text@x,y,w,h" with the box's
    // fractions (origin bottom left) rounded to thousandths.
    QStringList lire(const sim::NodePtr& window) const
    {
        const QRectF f = *window->frame;
        const Capture c = screen().captureWindow(window->windowNumber, QSize(int(f.width() * 2), int(f.height() * 2)));
        QStringList out;
        const auto lines = textRecognizer().recognize(c.image, {});
        if (!lines)
            return out;
        for (const TextCandidatePtr& l : *lines)
            out << l->text();
        return out;
    }

    QRectF boite(const sim::NodePtr& window, const QString& text) const
    {
        const QRectF f = *window->frame;
        const Capture c = screen().captureWindow(window->windowNumber, QSize(int(f.width() * 2), int(f.height() * 2)));
        const auto lines = textRecognizer().recognize(c.image, {});
        if (!lines)
            return {};
        for (const TextCandidatePtr& l : *lines)
            if (l->text() == text)
                return *l->boxFor(0, text.size());
        return {};
    }

    // A click as the user makes it: down and up at one point.
    void clic(QPointF p)
    {
        input().post(InputEvent::mouse(EventKind::MouseDown, p));
        input().post(InputEvent::mouse(EventKind::MouseUp, p));
    }

    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic;
};

const QStringList kSplash{QStringLiteral("Manual"),
                          QStringLiteral("Compare"),
                          QStringLiteral("Copy"),
                          QStringLiteral("Paste"),
                          QStringLiteral("SPECTRASONICS"),
                          QStringLiteral("Keyscape Software v1.3.3c"),
                          QStringLiteral("Keyscape Patches v1.3.0"),
                          QStringLiteral("You are up to date"),
                          QStringLiteral("Show Credits"),
                          QStringLiteral("Diagnostics")};

const QStringList kPlayer{QStringLiteral("Manual"),   QStringLiteral("Compare"),           QStringLiteral("Copy"),
                          QStringLiteral("Paste"),    QStringLiteral("KEYSCAPE"),          QStringLiteral("Back"),
                          QStringLiteral("Main"),     QStringLiteral("Settings"),          QStringLiteral("Info"),
                          QStringLiteral("LA Custom C7 Grand"), QStringLiteral("Model: Custom C7"), QStringLiteral("Factory"),
                          QStringLiteral("User")};

} // namespace

TEST(SimLogicKeyscape, TheSplashPageGivesWayToThePlayersPageALittleAfterAClickOnTheLogoOnly)
{
    Scene s;
    const sim::NodePtr w = s.logic.showKeyscape(QStringLiteral("Inst 1"));
    EXPECT_EQ(w->title(), QStringLiteral("Inst 1"));
    EXPECT_EQ(*w->frame, QRectF(240, 120, 1000, 700));
    EXPECT_EQ(s.lire(w), kSplash);
    EXPECT_TRUE(s.logic.keyscapeSplashShown());

    // The logo's text, at the right, under the logo's picture.
    const QRectF logo = s.boite(w, QStringLiteral("SPECTRASONICS"));
    EXPECT_EQ(logo.center().x(), 0.90625);
    EXPECT_EQ(logo.y() + logo.height(), 0.8125);

    // Clicks beside the logo, on the splash's texts or below the logo, do nothing.
    for (const QPointF p : {QPointF(240 + 500, 120 + 0.59 * 700), QPointF(240 + 0.83 * 1000, 120 + 0.168 * 700), QPointF(240 + 0.91 * 1000, 120 + 0.23 * 700)})
        s.clic(p);
    s.desk.clock().advance(2s);
    EXPECT_EQ(s.lire(w), kSplash);
    EXPECT_EQ(s.logic.keyscapeClicks().size(), 3);

    // Six points above the logo's text: on its picture. The page changes later.
    s.clic(QPointF(1146.25, 245.25));
    s.desk.clock().advance(499ms);
    EXPECT_EQ(s.lire(w), kSplash);
    s.desk.clock().advance(1ms);
    EXPECT_FALSE(s.logic.keyscapeSplashShown());
    EXPECT_EQ(s.lire(w), kPlayer);
    // The patch lies under the header, the navigation beside it.
    const QRectF entete = s.boite(w, QStringLiteral("KEYSCAPE"));
    const QRectF patch = s.boite(w, QStringLiteral("LA Custom C7 Grand"));
    EXPECT_NEAR(entete.y(), 1 - 0.155, 1e-9);
    EXPECT_LT(patch.y() + patch.height(), entete.y());
    EXPECT_GT(patch.x(), 0.3);
}

TEST(SimLogicKeyscape, TheLogoTakesItsClickWithoutItsTextLogicsHeaderSpeaksItsLanguageAndAScenesSplashStays)
{
    {
        Scene s(Language::French);
        sim::SimLogic::KeyscapeScene scene;
        scene.logoReads = false;
        scene.leave = 800ms;
        const sim::NodePtr w = s.logic.showKeyscape(QStringLiteral("Piano"), scene);
        const QStringList lus = s.lire(w);
        EXPECT_FALSE(lus.contains(QStringLiteral("SPECTRASONICS")));
        EXPECT_EQ(lus.mid(0, 4), (QStringList{QStringLiteral("Manuel"), QStringLiteral("Comparer"), QStringLiteral("Copier"), QStringLiteral("Coller")}));
        // The picture's middle, where a reader aims without the text.
        s.clic(QPointF(240 + 0.91 * 1000, 120 + 0.168 * 700));
        s.desk.clock().advance(800ms);
        EXPECT_FALSE(s.logic.keyscapeSplashShown());
        EXPECT_TRUE(s.lire(w).contains(QStringLiteral("KEYSCAPE")));
    }
    {
        Scene s;
        sim::SimLogic::KeyscapeScene scene;
        scene.splashStays = true;
        const sim::NodePtr w = s.logic.showKeyscape(QStringLiteral("Piano"), scene);
        s.clic(QPointF(240 + 0.91 * 1000, 120 + 0.168 * 700));
        s.desk.clock().advance(5s);
        EXPECT_TRUE(s.logic.keyscapeSplashShown());
        EXPECT_EQ(s.lire(w), kSplash);
    }
    {
        // No splash: the player's page at once; a later window replaces the first.
        Scene s;
        sim::SimLogic::KeyscapeScene scene;
        scene.splash = false;
        scene.patch = QStringLiteral("Default Patch");
        const sim::NodePtr first = s.logic.showKeyscape(QStringLiteral("Piano"));
        const sim::NodePtr w = s.logic.showKeyscape(QStringLiteral("Piano"), scene);
        EXPECT_TRUE(s.lire(w).contains(QStringLiteral("Default Patch")));
        EXPECT_EQ(first->parent.lock(), nullptr);
    }
}

TEST(SimLogicKeyscape, AClickWhileAnotherApplicationIsInFrontOnlyBringsLogicForward)
{
    Scene s;
    const sim::NodePtr w = s.logic.showKeyscape(QStringLiteral("Inst 1"));
    s.desk.setFrontmost(s.desk.self().pid);
    s.clic(QPointF(240 + 0.91 * 1000, 120 + 0.168 * 700));
    s.desk.clock().advance(2s);
    EXPECT_TRUE(s.logic.keyscapeClicks().isEmpty());
    EXPECT_TRUE(s.logic.keyscapeSplashShown());
    EXPECT_EQ(s.desk.frontmostPid(), s.logic.pid());
}
