/*
 * Tests JsonFile, the helpers for writing and reading JSON files, and the path helpers in roots.h,
 * all inside a TempHome whose roots replace the real home and applications folders. Writes produce
 * sorted keys in a compact or pretty style and report failures through FileResult. Reads return an
 * empty object when a file is missing or is not a JSON object, and they compose texts to NFC.
 * moveUnreadableAside renames a broken file with the time from the installed clock. readTextObject
 * and readTextArray report a ReadOutcome and leave their output untouched unless it is Ok.
 */
#include "platform/clock.h"
#include "platform/jsonfile.h"
#include "platform/roots.h"

#include "support/guards.h"
#include "support/temphome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tt;

TEST(JsonFile, WritesSortedKeysPrettyOrCompact)
{
    test::TempHome home;
    QJsonObject o;
    o.insert(QStringLiteral("b"), 1);
    o.insert(QStringLiteral("a"), QJsonArray{QStringLiteral("x")});
    const QString path = home.home(QStringLiteral("Music/TesmoraTemplate/f.json"));
    // The folder under the home does not exist yet, so the write must create it.
    ASSERT_TRUE(JsonFile::write(path, o, JsonFile::Style::Compact));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The keys were inserted as b then a but come out sorted, with no spaces in the compact style.
    EXPECT_EQ(f.readAll(), QByteArray(R"({"a":["x"],"b":1})"));
    const QByteArray pretty = JsonFile::encode(QJsonDocument(o), JsonFile::Style::Pretty);
    EXPECT_LT(pretty.indexOf("\"a\""), pretty.indexOf("\"b\""));
    EXPECT_TRUE(pretty.contains('\n'));
}

TEST(JsonFile, MissingOrBrokenFilesReadAsEmpty)
{
    test::TempHome home;
    bool ok = true;
    // Each failure yields an empty object and sets ok to false: a missing file, JSON cut short,
    // and an array where an object is expected.
    EXPECT_TRUE(JsonFile::readObject(home.home(QStringLiteral("absent.json")), &ok).isEmpty());
    EXPECT_FALSE(ok);
    const QString broken = home.write(QStringLiteral("broken.json"), "{\"a\": ");
    EXPECT_TRUE(JsonFile::readObject(broken, &ok).isEmpty());
    EXPECT_FALSE(ok);
    const QString array = home.write(QStringLiteral("array.json"), "[1]");
    EXPECT_TRUE(JsonFile::readObject(array, &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST(JsonFile, TextsAreReadInCanonicalComposition)
{
    test::TempHome home;
    // The key and the value are written decomposed, as e plus a combining acute. Both must read
    // back as the single composed é.
    const QString path = home.write(QStringLiteral("nfd.json"), QString::fromUtf8("{\"e\u0301\": [\"e\u0301\"]}").toUtf8());
    const QJsonObject o = JsonFile::readObject(path);
    ASSERT_TRUE(o.contains(QString::fromUtf8("\u00e9")));
    EXPECT_EQ(o.value(QString::fromUtf8("\u00e9")).toArray().at(0).toString(), QString::fromUtf8("\u00e9"));
}

TEST(JsonFile, FailedWriteKeepsTheOldFile)
{
    test::TempHome home;
    const QString path = home.write(QStringLiteral("keep/f.json"), "{\"old\":true}");
    // A folder in the way of the parent makes the write fail.
    home.write(QStringLiteral("blocker"), "x");
    // blocker is a plain file, so the folder needed at blocker/ cannot be created.
    const FileResult r = JsonFile::write(home.base() + QStringLiteral("/blocker/f.json"), QJsonObject{}, JsonFile::Style::Pretty);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.code(), FileResult::Code::CannotCreateFolder);
    // The error text names the folder that could not be created, not the file.
    EXPECT_EQ(r.text(), QStringLiteral("Impossible de créer le dossier « %1 ».").arg(home.base() + QStringLiteral("/blocker")));
    // The unrelated file written earlier still holds its old content.
    EXPECT_TRUE(JsonFile::readObject(path).value(QStringLiteral("old")).toBool());
}

TEST(Roots, PathsFollowTheInjectedRootsAndContainmentIsCanonical)
{
    test::TempHome home;
    EXPECT_EQ(homePath(QStringLiteral("Music")), home.roots().home + QStringLiteral("/Music"));
    EXPECT_TRUE(applicationsPath().startsWith(home.base()));
    EXPECT_TRUE(isInside(home.home(QStringLiteral("a/b")), home.home()));
    // The path is made canonical before comparing, so this one, which climbs out through .., is
    // outside the home.
    EXPECT_FALSE(isInside(home.home(QStringLiteral("a/../../x")), home.home()));
    // A folder does not count as inside itself.
    EXPECT_FALSE(isInside(home.home(), home.home()));
}

TEST(Roots, SafeFileNames)
{
    struct Case { QString in, out; };
    // Slashes and colons become dashes, and leading dots are dropped. A name left empty or blank
    // becomes "sans nom". In "../x" the dots go and the slash becomes a dash.
    const Case cases[] = {
        {QStringLiteral("Strings/Legato"), QStringLiteral("Strings-Legato")},
        {QStringLiteral("a:b"), QStringLiteral("a-b")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden")},
        {QStringLiteral(".."), QStringLiteral("sans nom")},
        {QStringLiteral("  "), QStringLiteral("sans nom")},
        {QStringLiteral("../x"), QStringLiteral("-x")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(safeFileName(c.in), c.out) << c.in.toStdString();
}

TEST(JsonFile, UnreadableFilesGoAsideUnderDatedNamesThatNeverCollide)
{
    test::TempHome home;
    // The virtual time fixes the timestamp used in the renamed file's name.
    test::VirtualTime clock(QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)));
    const QString path = home.write(QStringLiteral("data/editeurs.json"), "{broken");
    const QString first = moveUnreadableAside(path);
    // The new name inserts -illisible- and the date and time as YYYYMMDD-HHMMSS before the
    // extension, in the same folder.
    EXPECT_EQ(first, home.base() + QStringLiteral("/data/editeurs-illisible-20260203-040506.json"));
    EXPECT_FALSE(QFile::exists(path));

    home.write(QStringLiteral("data/editeurs.json"), "{again");
    const QString second = moveUnreadableAside(path);
    // In the same second the name is taken, so -2 is appended instead of overwriting the first
    // file.
    EXPECT_EQ(second, home.base() + QStringLiteral("/data/editeurs-illisible-20260203-040506-2.json"));
    QFile kept(first);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{broken"));

    // When no file exists there is nothing to move, and an empty string is returned.
    EXPECT_TRUE(moveUnreadableAside(home.base() + QStringLiteral("/data/absent.json")).isEmpty());
}

TEST(JsonFile, FilesOfTextsTellMissingFromUnusable)
{
    test::TempHome home;
    using O = ReadOutcome;
    struct Case { const char* name; QByteArray bytes; O object; O array; };
    // An object is accepted only if every value is a string, and an array only if every element is
    // a string. Anything else, including a number among strings, is Unreadable.
    const Case cases[] = {
        {"broken", "{\"a\":", O::Unreadable, O::Unreadable},
        {"number", "{\"a\":1}", O::Unreadable, O::Unreadable},
        {"texts", QString::fromUtf8("{\"e\u0301\":\"x\"}").toUtf8(), O::Ok, O::Unreadable},
        {"list", "[\"a\",\"b\"]", O::Unreadable, O::Ok},
        {"mixed", "[\"a\",2]", O::Unreadable, O::Unreadable},
    };
    for (const Case& c : cases) {
        const QString path = home.write(QString::fromLatin1(c.name) + QStringLiteral(".json"), c.bytes);
        QMap<QString, QString> object{{QStringLiteral("kept"), QStringLiteral("kept")}};
        QStringList array{QStringLiteral("kept")};
        EXPECT_EQ(JsonFile::readTextObject(path, &object), c.object) << c.name;
        EXPECT_EQ(JsonFile::readTextArray(path, &array), c.array) << c.name;
        // On any outcome but Ok the output keeps its prior content.
        if (c.object != O::Ok) {
            EXPECT_EQ(object.value(QStringLiteral("kept")), QStringLiteral("kept")) << c.name;
        }
        if (c.array != O::Ok) {
            EXPECT_EQ(array, QStringList{QStringLiteral("kept")}) << c.name;
        }
    }
    QMap<QString, QString> object;
    EXPECT_EQ(JsonFile::readTextObject(home.write(QStringLiteral("nfd.json"), QString::fromUtf8("{\"e\u0301\":\"e\u0301\"}").toUtf8()), &object), O::Ok);
    EXPECT_EQ(object.value(QString::fromUtf8("\u00e9")), QString::fromUtf8("\u00e9"));
    // A null output pointer is allowed here, and a missing file is reported as Absent rather than
    // Unreadable.
    EXPECT_EQ(JsonFile::readTextArray(home.base() + QStringLiteral("/absent.json"), nullptr), O::Absent);
    EXPECT_EQ(JsonFile::readTextObject(home.base(), &object), O::Unreadable); // a folder is there but not a file
}
