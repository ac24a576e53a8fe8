#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/trash.h"
#include "platform/workspace.h"

#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;

namespace {

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The item goes whole into the home's Trash (never the user's real one), links
// stay links, each item gets a record of where it came from, and a second item of
// the same name takes a numbered name.
TEST(Trash, MovesTheItemWholeIntoTheHomesTrashWithItsRecord)
{
    test::TempHome home;
    VirtualClock horloge(QDateTime(QDate(2026, 5, 4), QTime(10, 11, 12)));
    ScopedServices scope;
    scope.install<IClock>(horloge);

    const QString paquet = home.home(QStringLiteral("Mes Applis/Tesmora Template.app"));
    home.write(paquet + QStringLiteral("/Contents/Info.plist"), "info");
    ASSERT_TRUE(QFile::link(QStringLiteral("Contents/Info.plist"), paquet + QStringLiteral("/Lien")));
    const QString autre = home.home(QStringLiteral("Ailleurs/Tesmora Template.app"));
    home.write(autre + QStringLiteral("/x"), "x");
    const QString cible = home.write(home.home(QStringLiteral("cible.txt")), "c");
    const QString lien = home.home(QStringLiteral("Lien vers cible"));
    ASSERT_TRUE(QFile::link(cible, lien));

    EXPECT_TRUE(moveToTrash(paquet));
    EXPECT_TRUE(moveToTrash(autre));
    EXPECT_TRUE(QtWorkspace().moveToTrash(lien));

    const QString corbeille = trashPath();
    EXPECT_EQ(corbeille, home.home(QStringLiteral(".local/share/Trash")));
    EXPECT_FALSE(QFileInfo::exists(paquet));
    EXPECT_EQ(lire(corbeille + QStringLiteral("/files/Tesmora Template.app/Contents/Info.plist")), "info");
    EXPECT_TRUE(QFileInfo(corbeille + QStringLiteral("/files/Tesmora Template.app/Lien")).isSymLink());
    EXPECT_EQ(lire(corbeille + QStringLiteral("/files/Tesmora Template 2.app/x")), "x");
    // The link itself went; what it pointed to stays.
    EXPECT_TRUE(QFileInfo(corbeille + QStringLiteral("/files/Lien vers cible")).isSymLink());
    EXPECT_EQ(lire(cible), "c");

    const QByteArray fiche = lire(corbeille + QStringLiteral("/info/Tesmora Template.app.trashinfo"));
    EXPECT_TRUE(fiche.startsWith("[Trash Info]\n"));
    EXPECT_TRUE(fiche.contains("\nPath=" + QUrl::toPercentEncoding(QFileInfo(paquet).absoluteFilePath(), "/") + '\n')) << fiche.constData();
    EXPECT_TRUE(fiche.contains("Mes%20Applis/Tesmora%20Template.app"));
    EXPECT_TRUE(fiche.contains("\nDeletionDate=2026-05-04T10:11:12\n"));
    EXPECT_TRUE(QFileInfo::exists(corbeille + QStringLiteral("/info/Tesmora Template 2.app.trashinfo")));
}

// Nothing there, the Trash itself or a folder holding it: refused, nothing moved,
// no record left.
TEST(Trash, RefusesWhatIsNotThereAndWhatHoldsTheTrash)
{
    test::TempHome home;
    EXPECT_FALSE(moveToTrash(home.home(QStringLiteral("Absent"))));
    EXPECT_FALSE(moveToTrash(QString()));
    home.write(home.home(QStringLiteral("garde.txt")), "g");
    ASSERT_TRUE(QDir().mkpath(trashPath() + QStringLiteral("/files")));
    EXPECT_FALSE(moveToTrash(trashPath()));
    EXPECT_FALSE(moveToTrash(home.home(QStringLiteral(".local"))));
    EXPECT_FALSE(moveToTrash(home.home()));
    EXPECT_TRUE(QFileInfo::exists(home.home(QStringLiteral("garde.txt"))));
    EXPECT_TRUE(QDir(trashPath() + QStringLiteral("/info")).isEmpty());
}
