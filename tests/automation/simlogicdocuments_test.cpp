// The simulated Logic names its projects' documents and windows as the system
// shows them: "AXDocument" on every window of a saved project (the package's
// URL, or a file's inside it, as the scene chooses), nothing for a project never
// saved, and the window list's titles, off-screen windows marked so. Read through
// the platform services only.

#include "automation/axlecture.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace tt;
using Document = sim::SimLogic::Document;

namespace {

QStringList documents(qint64 pid)
{
    QStringList out;
    const AxElement app = accessibility().applicationElement(pid);
    for (const AxElement& w : accessibility().attribute(app, ax::Windows).elements()) {
        const AxReply r = accessibility().attribute(w, ax::Document);
        out << (r.text() ? *r.text() : QStringLiteral("<none>"));
    }
    return out;
}

} // namespace

TEST(SimLogicDocuments, EveryWindowOfASavedProjectNamesItsDocumentAsTheSceneChooses)
{
    test::TempHome home;
    const QString package = home.home(QStringLiteral("Projets/Mon projet é.logicx"));
    struct Case {
        const char* what;
        Document document;
        QString path; // the local file the URL names; empty: no attribute
    };
    const Case cases[] = {
        {"the package's folder URL", Document::PackageUrl, package + u'/'},
        {"a file inside the package", Document::FileInsideUrl, package + QStringLiteral("/Alternatives/000/ProjectData")},
        {"nothing", Document::None, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {.packagePath = package, .document = c.document});
        logic.showMixer();
        logic.addPluginWindow(QStringLiteral("Inst 1"));
        const QStringList docs = documents(logic.pid());
        ASSERT_EQ(docs.size(), 3);
        for (const QString& d : docs) {
            if (c.path.isEmpty()) {
                EXPECT_EQ(d, QStringLiteral("<none>"));
                continue;
            }
            const QUrl url(d);
            EXPECT_EQ(url.scheme(), QStringLiteral("file"));
            EXPECT_TRUE(d.contains(QStringLiteral("%20"))) << d.toStdString(); // encoded, as the system gives it
            EXPECT_EQ(url.toLocalFile(), c.path);
        }
        // An alert is no window of the project.
        logic.showAlert({QStringLiteral("?")}, {QStringLiteral("OK")});
        EXPECT_EQ(documents(logic.pid()).first(), QStringLiteral("<none>"));
    }

    // A project never saved names no document, beside a saved one that does.
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.packagePath = package});
    logic.openProject(QStringLiteral("Sans titre"));
    const QStringList docs = documents(logic.pid());
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs.at(0), QStringLiteral("<none>"));
    EXPECT_EQ(QUrl(docs.at(1)).toLocalFile(), package + u'/');
}

TEST(SimLogicDocuments, TheWindowListGivesTheProjectsWindowTitlesOffScreenOnesMarked)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.language = sim::SimLogic::Language::French, .projectName = QStringLiteral("A - B")});
    const auto logicWindows = [&](int options) {
        QList<WindowInfo> out;
        for (const WindowInfo& w : screen().windowList(options).value_or(QList<WindowInfo>{}))
            if (w.ownerPid == logic.pid())
                out << w;
        return out;
    };
    QList<WindowInfo> list = logicWindows(windowlist::ExcludeDesktopElements);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().name, QStringLiteral("A - B - Pistes"));
    EXPECT_TRUE(list.first().onScreen);

    // On a desktop not displayed: still listed, marked off screen, left out of the
    // on-screen list.
    logic.moveToOtherDesktop(false);
    list = logicWindows(windowlist::ExcludeDesktopElements);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().name, QStringLiteral("A - B - Pistes"));
    EXPECT_FALSE(list.first().onScreen);
    EXPECT_TRUE(logicWindows(windowlist::ExcludeDesktopElements | windowlist::OnScreenOnly).isEmpty());

    // Another application's titles need the screen-capture permission.
    desk.setScreenCaptureAllowed(false);
    list = logicWindows(windowlist::ExcludeDesktopElements);
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list.first().name.isEmpty());
}
