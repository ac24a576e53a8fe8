// The developer dump of Logic's menus.

#include "automation/menuslogic.h"

#include "automation/steplog.h"
#include "platform/plist.h"
#include "simdesktop/simdesktop.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;
using sim::El;

namespace {

// A file that is missing or cannot be opened reads as an empty string, so an absent dump fails the
// comparison instead of aborting the test.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A Logic whose menu bar holds one menu with a submenu, a sub-submenu, an
// untitled separator carrying a submenu of its own, and an item.
struct MenuLogic {
    // Registers the app under the given bundle path and builds its accessibility tree, then looks
    // up the app element and running application by pid; both lookups need the pid that addApp
    // assigns, so they come last.
    explicit MenuLogic(sim::SimDesktop& desk, const QString& bundlePath)
        : app(desk.addApp(QStringLiteral("com.apple.logic10"), QStringLiteral("Logic Pro"), bundlePath))
    {
        const auto item = [](const QString& title) { return El(QStringLiteral("AXMenuItem")).title(title); };
        const auto menu = [] { return El(QStringLiteral("AXMenu")); };
        // The dump test below expects only titled items down to a submenu of a submenu: the item
        // in the sub-submenu, the item with an empty title, the item with no title set and the
        // children of both untitled items are all left out.
        app.element->add(El(QStringLiteral("AXMenuBar"))
                             .add(El(QStringLiteral("AXMenuBarItem")).title(QStringLiteral("Logic Pro")))
                             .add(El(QStringLiteral("AXMenuBarItem"))
                                      .title(QStringLiteral("Fichier"))
                                      .add(menu()
                                               .add(item(QStringLiteral("Nouveau\u2026")))
                                               .add(item(QStringLiteral("Exporter"))
                                                        .add(menu()
                                                                 .add(item(QStringLiteral("Piste en fichier audio\u2026"))
                                                                          .add(menu().add(item(QStringLiteral("trop profond")))))))
                                               .add(item(QString()).add(menu().add(item(QStringLiteral("sous un séparateur")))))
                                               .add(El(QStringLiteral("AXMenuItem")).add(menu().add(item(QStringLiteral("sans titre")))))
                                               .add(item(QStringLiteral("Fermer le projet"))))));
        element = accessibility().applicationElement(app.pid);
        // Dereferenced without a check, so the pid must belong to an app the desk already knows,
        // which addApp above ensures.
        running = *workspace().runningApplication(app.pid);
    }
    // A reference into the desk: a MenuLogic must not outlive the SimDesktop that created it.
    sim::SimApp& app;
    AxElement element;
    RunningApplication running;
};

// Writes a minimal Info.plist under the temporary applications root and returns the bundle path.
// An invalid version leaves the version key out, and a non-string QVariant is stored as given,
// which the file-name cases rely on.
QString bundle(const test::TempHome& home, const QVariant& version)
{
    const QString path = home.roots().applications + QStringLiteral("/Logic Pro.app");
    QVariantMap info{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.apple.logic10")}};
    if (version.isValid())
        info.insert(QStringLiteral("CFBundleShortVersionString"), version);
    Plist::writeFile(path + QStringLiteral("/Contents/Info.plist"), info, Plist::Format::Xml);
    return path;
}

class MenuDump : public ::testing::Test {
protected:
    test::TempHome home;
    sim::SimDesktop desk;
    // Preferred languages handed to MenusLogic; tests reassign this list between calls to produce
    // another dump.
    QStringList langues{QStringLiteral("fr-FR"), QStringLiteral("en")};

    void SetUp() override
    {
        // The provider captures this and reads langues at each call, so later changes to the list
        // take effect. TearDown clears it so that no later test calls into a destroyed fixture.
        MenusLogic::setLanguesPreferees([this] { return langues; });
    }
    void TearDown() override { MenusLogic::setLanguesPreferees(nullptr); }

    QString dump(const QString& name) const { return steplog::developerDir() + QLatin1Char('/') + name; }
};

} // namespace

TEST_F(MenuDump, WithoutTheDeveloperFolderNothingIsReadOrWritten)
{
    MenuLogic logic(desk, bundle(home, QStringLiteral("11.1")));
    logic.app.unresponsive = true; // any read would wait for its time-out
    MenusLogic::releverSiNouveau(logic.element, logic.running);
    // On an unresponsive app any read would advance the virtual clock, so a clock still at zero
    // shows that no menu was read; the folder check shows that nothing was written either.
    EXPECT_EQ(desk.clock().monotonicMs(), 0);
    EXPECT_FALSE(QFileInfo::exists(steplog::developerDir()));
}

TEST_F(MenuDump, OneFilePerVersionAndLanguageWithTheTitledMenusTwoLevelsDown)
{
    MenuLogic logic(desk, bundle(home, QStringLiteral("11.1.2")));
    // Creating the developer folder is what lets the dump happen, unlike in the first test.
    QDir().mkpath(steplog::developerDir());
    MenusLogic::releverSiNouveau(logic.element, logic.running);

    // The name joins the bundle's version string and the first preferred language: 11.1.2 and
    // fr-FR here, with en ignored.
    const QString file = dump(QStringLiteral("menus-logic-11.1.2-fr-FR.txt"));
    // The header gives the version, the bundle folder name, the language and the desk clock's
    // current time in UTC. Then comes one line per menu path, with levels joined by a
    // right-pointing angle quote; the menu bar item that has no menu appears on its own line.
    const QString expected = QStringLiteral("Logic 11.1.2 \u2014 Logic Pro.app \u2014 langue fr-FR \u2014 ")
                             + desk.clock().now().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000\n"
                                                                                                                 "Logic Pro\n"
                                                                                                                 "Fichier\n"
                                                                                                                 "Fichier \u203A Nouveau\u2026\n"
                                                                                                                 "Fichier \u203A Exporter\n"
                                                                                                                 "Fichier \u203A Exporter \u203A Piste en fichier audio\u2026\n"
                                                                                                                 "Fichier \u203A Fermer le projet");
    EXPECT_EQ(readText(file), expected);

    // Once per version and language: a second call leaves the file alone.
    QFile f(file);
    // Overwriting the dump with a marker shows whether the next call rewrites it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept");
    f.close();
    MenusLogic::releverSiNouveau(logic.element, logic.running);
    EXPECT_EQ(readText(file), QStringLiteral("kept"));

    // Another preferred language, another dump.
    langues = {QStringLiteral("es")};
    // The list now starts with es, so the name changes and a new file is written beside the first.
    MenusLogic::releverSiNouveau(logic.element, logic.running);
    EXPECT_TRUE(readText(dump(QStringLiteral("menus-logic-11.1.2-es.txt"))).startsWith(QStringLiteral("Logic 11.1.2 \u2014 Logic Pro.app \u2014 langue es \u2014 ")));
    // Only the fr-FR and es dumps: the second call for fr-FR added nothing.
    EXPECT_EQ(QDir(steplog::developerDir()).entryList(QDir::Files).size(), 2);
}

TEST_F(MenuDump, VersionAndLanguageMakeOneSafeFileName)
{
    QDir().mkpath(steplog::developerDir());
    const struct {
        const char* what;
        QVariant version;      // invalid: no version in the bundle
        bool withBundle;
        QStringList langues;
        QString file;
        QString header;
    } cases[] = {
        {"no bundle", QVariant(), false, {QStringLiteral("fr")}, QStringLiteral("menus-logic-?-fr.txt"), QStringLiteral("Logic ? \u2014  \u2014 langue fr \u2014 ")},
        {"no version", QVariant(), true, {QStringLiteral("fr")}, QStringLiteral("menus-logic-?-fr.txt"), QStringLiteral("Logic ? \u2014 Logic Pro.app \u2014 langue fr \u2014 ")},
        {"a version that is not text", QVariant(qint64(11)), true, {QStringLiteral("en")}, QStringLiteral("menus-logic-?-en.txt"), QStringLiteral("Logic ? \u2014 Logic Pro.app")},
        {"no language", QStringLiteral("11.1"), true, {}, QStringLiteral("menus-logic-11.1-?.txt"), QStringLiteral("Logic 11.1 \u2014 Logic Pro.app \u2014 langue ? \u2014 ")},
        {"a version naming folders", QStringLiteral("../../x"), true, {QStringLiteral("../y")}, QStringLiteral("menus-logic--..-x--y.txt"), QStringLiteral("Logic ../../x \u2014")},
    };
    // A missing bundle, a missing version or a version that is not text shows as ?, as does an
    // empty language list; without a bundle the header's bundle-name slot is left empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Old dumps are removed so that the entry list holds only what this case writes.
        for (const QString& old : QDir(steplog::developerDir()).entryList(QDir::Files))
            QFile::remove(steplog::developerDir() + QLatin1Char('/') + old);
        // Dropping the applications root makes each case start with no bundle on disk.
        QDir(home.roots().applications).removeRecursively();
        const QString path = c.withBundle ? bundle(home, c.version) : QString();
        MenuLogic logic(desk, path);
        langues = c.langues;
        MenusLogic::releverSiNouveau(logic.element, logic.running);
        const QStringList files = QDir(steplog::developerDir()).entryList(QDir::Files);
        // In the folder-naming case the header keeps the raw version, while the file name holds no
        // slash, so the dump lands inside the developer folder.
        EXPECT_EQ(files, QStringList{c.file});
        EXPECT_TRUE(readText(dump(c.file)).startsWith(c.header)) << readText(dump(c.file)).toStdString();
        EXPECT_TRUE(QDir(home.home()).entryList(QDir::Files).isEmpty());
        // Quits this case's app so that the next case starts with a new one.
        desk.quit(logic.app);
    }
}

TEST_F(MenuDump, AnUnreadableMenuBarLeavesNoFileSoALaterCallTriesAgain)
{
    QDir().mkpath(steplog::developerDir());
    // Added without a bundle path and with no menu bar, so the first call has nothing to read and
    // must leave no file behind.
    sim::SimApp& bare = desk.addApp(QStringLiteral("com.apple.logic10"), QStringLiteral("Logic Pro"));
    const RunningApplication running = *workspace().runningApplication(bare.pid);
    MenusLogic::releverSiNouveau(accessibility().applicationElement(bare.pid), running);
    EXPECT_TRUE(QDir(steplog::developerDir()).entryList(QDir::Files).isEmpty());

    // Once a menu bar exists, the same running application yields a dump. Since there is no
    // bundle, the name carries ? for the version, and the only menu line is the menu bar item.
    bare.element->add(El(QStringLiteral("AXMenuBar")).add(El(QStringLiteral("AXMenuBarItem")).title(QStringLiteral("Logic Pro"))));
    MenusLogic::releverSiNouveau(accessibility().applicationElement(bare.pid), running);
    EXPECT_TRUE(readText(dump(QStringLiteral("menus-logic-?-fr-FR.txt"))).endsWith(QStringLiteral(" +0000\nLogic Pro")));
}
