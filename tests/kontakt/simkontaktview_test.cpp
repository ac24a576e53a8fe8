// The simulated Kontakt view on its own, driven by plain events: what the drivers
// meet in it.

#include "automation/axlecture.h"
#include "automation/kontaktresaver.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

// The texts read in a window now.
QStringList readTexts(const sim::NodePtr& window)
{
    QStringList out;
    const std::optional<QList<TextCandidatePtr>> lines = textRecognizer().recognize(
        screen().captureWindow(window->windowNumber, QSize(100, 100)).image, {});
    for (const TextCandidatePtr& l : lines.value_or(QList<TextCandidatePtr>()))
        out << l->text();
    return out;
}

void click(const QPointF& p)
{
    input().post(InputEvent::mouse(EventKind::MouseDown, p));
    input().post(InputEvent::mouse(EventKind::MouseUp, p));
}

// The screen point of a text read in a window.
std::optional<QPointF> pointOf(const sim::NodePtr& window, const QString& text)
{
    const QSize size(100, 100);
    const std::optional<QList<TextCandidatePtr>> lines = textRecognizer().recognize(screen().captureWindow(window->windowNumber, size).image, {});
    const QRectF w = *window->frame;
    for (const TextCandidatePtr& l : lines.value_or(QList<TextCandidatePtr>()))
        if (l->text() == text) {
            const QPointF c = l->boxFor(0, text.size())->center();
            return QPointF(w.x() + c.x() * w.width(), w.y() + (1 - c.y()) * w.height());
        }
    return std::nullopt;
}

void key(quint16 code, quint64 flags = 0, const QString& text = {})
{
    input().post(InputEvent::key(EventKind::KeyDown, code, flags, text));
    input().post(InputEvent::key(EventKind::KeyUp, code, flags, text));
}

} // namespace

TEST(SimKontaktView, TheVersionDecidesTheWayToTheFileMenu)
{
    EXPECT_EQ(sim::SimKontaktView::accessForVersion(QStringLiteral("8.2.0")), sim::KontaktFileAccess::FileButton);
    EXPECT_EQ(sim::SimKontaktView::accessForVersion(QStringLiteral("8.9.3")), sim::KontaktFileAccess::FileButton);
    EXPECT_EQ(sim::SimKontaktView::accessForVersion(QStringLiteral("8.10")), sim::KontaktFileAccess::FileMenuButton);
    EXPECT_EQ(sim::SimKontaktView::accessForVersion(QStringLiteral("8.13.2")), sim::KontaktFileAccess::FileMenuButton);
    EXPECT_EQ(sim::SimKontaktView::accessForVersion(QStringLiteral("8.14")), sim::KontaktFileAccess::LogoOnly);
    EXPECT_EQ(sim::SimKontaktView::accessForVersion(QStringLiteral("9.0")), sim::KontaktFileAccess::LogoOnly);

    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    sim::KontaktViewOptions options;
    options.version = QStringLiteral("8.14");
    auto view = logic.showKontakt(options);
    EXPECT_EQ(view->fileButton(), nullptr);
    EXPECT_EQ(view->window()->find(QStringLiteral("AXButton"), QStringLiteral("FILE")), nullptr);
    EXPECT_EQ(view->window()->find(QStringLiteral("AXMenuButton")), nullptr);
    EXPECT_EQ(view->window()->title(), QStringLiteral("Inst 1")); // the track's plug-in window
}

TEST(SimKontaktView, MenusOpenLaterCloseOnASecondClickOrEscapeAndHideWhatTheyCover)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    sim::KontaktViewOptions options;
    options.browserOpen = false;
    auto view = logic.showKontakt(options);
    workspace().activate(logic.pid());
    desk.clock().advance(500ms); // activation takes effect a little later
    view->runScript(QStringLiteral("/nowhere.lua")); // nothing loads
    const QPointF button = view->fileButton()->frame->center();

    click(button);
    EXPECT_TRUE(view->openMenus().isEmpty());  // not yet
    desk.clock().advance(200ms);
    EXPECT_EQ(view->openMenus(), QStringList{QStringLiteral("file")});
    QStringList texts = readTexts(view->window());
    EXPECT_TRUE(texts.contains(QStringLiteral("Run Lua Script\u2026")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Run recent Lua script")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Drop instruments here"))); // under the menu

    click(button);
    EXPECT_TRUE(view->openMenus().isEmpty());
    EXPECT_TRUE(readTexts(view->window()).contains(QStringLiteral("Drop instruments here")));

    // The recent list: the scripts run before, by file name.
    click(button);
    desk.clock().advance(200ms);
    click(*pointOf(view->window(), QStringLiteral("Run recent Lua script")));
    desk.clock().advance(200ms);
    EXPECT_EQ(view->openMenus(), (QStringList{QStringLiteral("file"), QStringLiteral("recent")}));
    EXPECT_TRUE(readTexts(view->window()).contains(QStringLiteral("nowhere.lua")));
    key(keys::Escape);
    EXPECT_TRUE(view->openMenus().isEmpty());

    // The logo opens its own menu, whose "Files" entry holds the File menu.
    click(view->logoRect().center());
    desk.clock().advance(200ms);
    click(*pointOf(view->window(), QStringLiteral("Files")));
    desk.clock().advance(200ms);
    EXPECT_EQ(view->openMenus(), (QStringList{QStringLiteral("logo"), QStringLiteral("files")}));
    click(view->logoRect().center());
    EXPECT_TRUE(view->openMenus().isEmpty());
}

TEST(SimKontaktView, TheFileDialogTakesAPathOnlyAsTheSystemDialogDoes)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {});
    auto view = logic.showKontakt();
    workspace().activate(logic.pid());
    desk.clock().advance(500ms); // activation takes effect a little later
    const QString script = home.write(home.home(QStringLiteral("Scripts/a.lua")), "Kontakt.reset_multi()\n");

    click(view->fileButton()->frame->center());
    desk.clock().advance(200ms);
    click(*pointOf(view->window(), QStringLiteral("Run Lua Script\u2026")));
    EXPECT_EQ(view->fileDialog(), nullptr);
    desk.clock().advance(800ms);
    ASSERT_TRUE(view->fileDialog());
    EXPECT_EQ(view->fileDialog()->title(), QStringLiteral("Open"));

    // Keys before the go-to field shows are lost.
    key(keys::G, keys::CommandFlag | keys::ShiftFlag);
    key(keys::A, 0, QStringLiteral("x"));
    desk.clock().advance(400ms);
    ASSERT_TRUE(view->goToField());
    EXPECT_EQ(view->goToField()->text(ax::Value), QStringLiteral("~/Documents"));

    // Typed without selecting first, the path is added to what the field held:
    // Return goes nowhere and the field stays.
    for (const QChar c : script)
        key(keys::A, 0, QString(c));
    key(keys::Return);
    EXPECT_TRUE(view->goToField());

    // Selected first, the path replaces it; the dialog goes there, then opens the file.
    key(keys::A, keys::CommandFlag);
    for (const QChar c : script)
        key(keys::A, 0, QString(c));
    EXPECT_EQ(view->goToField()->text(ax::Value), script);
    key(keys::Return);
    EXPECT_EQ(view->goToField(), nullptr);
    key(keys::Return); // too early: the dialog is still on its way
    EXPECT_TRUE(view->fileDialog());
    desk.clock().advance(400ms);
    key(keys::Return);
    EXPECT_EQ(view->fileDialog(), nullptr);
    EXPECT_TRUE(view->scriptsRun().isEmpty());
    desk.clock().advance(500ms);
    EXPECT_EQ(view->scriptsRun(), QStringList{script});
    EXPECT_EQ(view->runs().value(0).calls, QStringList{QStringLiteral("reset_multi ")});
    EXPECT_EQ(view->recentScripts().value(0), script);
}
