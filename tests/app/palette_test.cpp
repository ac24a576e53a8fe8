/*
 * Checks the application's fixed colours and stem colours against exact RGBA values, and font
 * registration from the resources folder. The colour tests compare four-channel lists built by
 * rgb, so a failure shows which channel is off. The font tests run in a temporary home, so
 * resourcesPath points inside it: with no font files nothing is registered, a file that is not a
 * font is skipped, and the fonts copied from the build register once each.
 */
#include "app/palette.h"
#include "app/startup.h"
#include "app/vkrfonts.h"

#include "platform/localisation.h"
#include "platform/roots.h"

#include "support/temphome.h"

#include <QFile>
#include <QFontDatabase>

#include <gtest/gtest.h>

namespace {

// Alpha is included, so a colour that differs only in opacity also fails.
QList<int> rgb(const QColor& c)
{
    return {c.red(), c.green(), c.blue(), c.alpha()};
}

} // namespace

TEST(Palette, NamedColours)
{
    struct Case { const char* name; QColor colour; QList<int> rgba; };
    const Case cases[] = {
        {"vkrGreen", Color::vkrGreen, {59, 209, 111, 255}},   {"vkrBg", Color::vkrBg, {10, 10, 11, 255}},
        {"vkrPanel", Color::vkrPanel, {17, 17, 19, 255}},     {"vkrDrop", Color::vkrDrop, {22, 22, 26, 255}},
        {"vkrLine", Color::vkrLine, {31, 31, 36, 255}},       {"vkrLine2", Color::vkrLine2, {42, 42, 48, 255}},
        {"vkrText", Color::vkrText, {232, 232, 236, 255}},    {"vkrMuted", Color::vkrMuted, {138, 138, 146, 255}},
        {"vkrDim", Color::vkrDim, {110, 110, 118, 255}},      {"vkrButton", Color::vkrButton, {24, 24, 28, 255}},
        {"vkrAmber", Color::vkrAmber, {240, 180, 76, 255}},   {"vkrGold", Color::vkrGold, {238, 183, 68, 255}},
        {"vkmBlue", Color::vkmBlue, {64, 200, 224, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rgb(c.colour), c.rgba) << c.name;
        // The colour must be stored as an RGB colour, not one converted from another colour model.
        EXPECT_EQ(c.colour.spec(), QColor::Rgb) << c.name;
    }
}

TEST(Palette, StemColours)
{
    struct Case { QString key; QList<int> rgba; };
    const QList<int> grey{85, 85, 92, 255};
    const Case cases[] = {
        {"cordes", {91, 141, 239, 255}},   {"cuivres", {224, 163, 59, 255}},   {"bois", {95, 192, 138, 255}},
        {"percussions", {217, 97, 74, 255}}, {"batterie", {201, 79, 124, 255}}, {"guitares", {176, 122, 78, 255}},
        {"claviers", {154, 140, 232, 255}}, {"choeurs", {232, 197, 106, 255}}, {"synthes", {79, 201, 217, 255}},
        {"sound_design", {138, 138, 146, 255}},
        // Anything else is grey: the last stem, no key, another case, a family key.
        {"autres", grey}, {"", grey}, {"Cordes", grey}, {"violon", grey},
    };
    // Keys match exactly: "Cordes" with a capital and the family key "violon" both fall back to
    // grey.
    for (const Case& c : cases)
        EXPECT_EQ(rgb(Color::famille(c.key)), c.rgba) << c.key.toStdString();
    // sound_design reuses the muted text colour, which is not the grey that unknown keys get.
    EXPECT_EQ(Color::famille("sound_design"), Color::vkrMuted);
    EXPECT_NE(Color::famille("sound_design"), Color::famille("autres"));
}

TEST(Fonts, StartWithoutFontFiles)
{
    tt::test::TempHome home;
    // With no font files, registration returns 0, and startup and the French translations still
    // proceed without them.
    EXPECT_EQ(VKRFonts::registerFonts(), 0);
    App::demarrer();
    tt::installTranslations(QStringLiteral("fr"));
}

TEST(Fonts, BrokenFontFileIsPassedOver)
{
    tt::test::TempHome home;
    // A file with a font's name but not a font's content is skipped rather than counted.
    home.write(tt::resourcesPath("fonts/InterDisplay-Medium.ttf"), QByteArray("not a font"));
    EXPECT_EQ(VKRFonts::registerFonts(), 0);
}

TEST(Fonts, RegistersTheFontsCarriedInTheResources)
{
    // The build's resource folder is fixed at compile time; the test is skipped when the font
    // packages did not put both files there.
    const QString built = QStringLiteral(TT_BUILD_RESOURCES_DIR "/fonts");
    if (!QFile::exists(built + "/InterDisplay-Medium.ttf") || !QFile::exists(built + "/Sora-ExtraBold.ttf"))
        GTEST_SKIP() << "the font packages are not installed";

    tt::test::TempHome home;
    // Copies each named font from the build into the temporary resources, so registration reads
    // from the same place as the app.
    for (const QString& name : VKRFonts::noms()) {
        QFile f(built + "/" + name + ".ttf");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        home.write(tt::resourcesPath("fonts/" + name + ".ttf"), f.readAll());
    }
    EXPECT_EQ(VKRFonts::registerFonts(), 2);
    // The same files are not registered a second time.
    EXPECT_EQ(VKRFonts::registerFonts(), 0); // once per file
    const QStringList families = QFontDatabase::families();
    // Either family name is accepted, because the installed family can be reported with or without
    // its style.
    EXPECT_TRUE(families.contains("Inter Display") || families.contains("Inter Display Medium"))
        << families.join(", ").toStdString();
    EXPECT_TRUE(families.contains("Sora") || families.contains("Sora ExtraBold"))
        << families.join(", ").toStdString();
}
