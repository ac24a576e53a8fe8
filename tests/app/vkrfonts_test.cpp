/*
 * These tests check font registration from the resources' fonts folder under a temporary home.
 * registerFonts() returns how many files it registered: none when the folder is empty or holds a
 * non-font file, and two when the packaged font files from the build resources are copied in. A
 * second call adds nothing. Startup is also run with no font files present, and the test passes if
 * it returns.
 */
#include "app/startup.h"
#include "app/vkrfonts.h"

#include "platform/roots.h"

#include "support/guards.h"
#include "support/temphome.h"

#include <QFile>
#include <QFontDatabase>

#include <gtest/gtest.h>

TEST(Fonts, StartWithoutFontFiles)
{
    tt::test::TempHome home;
    // The fresh temporary home has no font files, so nothing is registered.
    EXPECT_EQ(VKRFonts::registerFonts(), 0);
    const tt::test::Language langueGardee;
    // Startup runs under a language guard, with no font files at all.
    App::demarrer();
}

TEST(Fonts, BrokenFontFileIsPassedOver)
{
    tt::test::TempHome home;
    // A file with a font's name but non-font bytes is passed over and counts as zero.
    home.write(tt::resourcesPath("fonts/InterDisplay-Medium.ttf"), QByteArray("not a font"));
    EXPECT_EQ(VKRFonts::registerFonts(), 0);
}

TEST(Fonts, RegistersTheFontsCarriedInTheResources)
{
    const QString built = QStringLiteral(TT_BUILD_RESOURCES_DIR "/fonts");
    // The test is skipped when the build resources lack either packaged font file.
    if (!QFile::exists(built + "/InterDisplay-Medium.ttf") || !QFile::exists(built + "/Sora-ExtraBold.ttf"))
        GTEST_SKIP() << "the font packages are not installed";

    tt::test::TempHome home;
    // Each file named by noms() is copied from the build resources into the temporary home's fonts
    // folder, so registration reads them from the program's resources path.
    for (const QString& name : VKRFonts::noms()) {
        QFile f(built + "/" + name + ".ttf");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        home.write(tt::resourcesPath("fonts/" + name + ".ttf"), f.readAll());
    }
    EXPECT_EQ(VKRFonts::registerFonts(), 2);
    EXPECT_EQ(VKRFonts::registerFonts(), 0); // once per file
    const QStringList families = QFontDatabase::families();
    // The family may be listed under either form of its name, so both forms are accepted. The full
    // list is printed on failure.
    EXPECT_TRUE(families.contains("Inter Display") || families.contains("Inter Display Medium"))
        << families.join(", ").toStdString();
    EXPECT_TRUE(families.contains("Sora") || families.contains("Sora ExtraBold"))
        << families.join(", ").toStdString();
}
