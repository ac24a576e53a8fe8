/*
 * Tests the palette: the relative lightness of the named layer and text colours, that all of them
 * are opaque RGB, that accents are saturated and greys are not, and the stem colour map
 * `Color::famille`. That map gives each stem from `Familles::stems()` its own colour, and one grey
 * to the "autres" stem and to any other key.
 */
#include "widgets/palette.h"
#include "library/familles.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Flattens a colour to its four channels, so EXPECT_EQ compares and prints each of them.
QList<int> rgb(const QColor& c)
{
    return {c.red(), c.green(), c.blue(), c.alpha()};
}

} // namespace

TEST(Palette, OneDarkLook)
{
    // Layers get lighter from the window to the panels, drop zones, lines and
    // buttons; texts stand out from the background in three steps; every colour is
    // opaque sRGB.
    const auto clarte = [](const QColor& c) { return c.lightness(); };
    EXPECT_LT(clarte(Color::vkrBg), clarte(Color::vkrPanel));
    EXPECT_LT(clarte(Color::vkrPanel), clarte(Color::vkrDrop));
    // The +1 allows the drop zone and button to share a lightness; every other layer must be
    // strictly lighter than the one before.
    EXPECT_LT(clarte(Color::vkrDrop), clarte(Color::vkrButton) + 1);
    EXPECT_LT(clarte(Color::vkrButton), clarte(Color::vkrLine));
    EXPECT_LT(clarte(Color::vkrLine), clarte(Color::vkrLine2));
    EXPECT_LT(clarte(Color::vkrLine2), clarte(Color::vkrDim));
    EXPECT_LT(clarte(Color::vkrDim), clarte(Color::vkrMuted));
    EXPECT_LT(clarte(Color::vkrMuted), clarte(Color::vkrText));
    for (const QColor& c : {Color::vkrGreen, Color::vkrBg, Color::vkrPanel, Color::vkrDrop, Color::vkrLine, Color::vkrLine2,
                            Color::vkrText, Color::vkrMuted, Color::vkrDim, Color::vkrButton, Color::vkrAmber, Color::vkrGold,
                            Color::vkmBlue}) {
        // An Rgb spec, not HSV or another model, so the channel values read in the other tests are
        // exact.
        EXPECT_EQ(c.spec(), QColor::Rgb);
        EXPECT_EQ(c.alpha(), 255);
    }
    // The accents are saturated colours, the greys are not.
    for (const QColor& c : {Color::vkrGreen, Color::vkrAmber, Color::vkrGold, Color::vkmBlue})
        EXPECT_GT(c.hsvSaturation(), 128);
    for (const QColor& c : {Color::vkrBg, Color::vkrPanel, Color::vkrText, Color::vkrMuted})
        EXPECT_LT(c.hsvSaturation(), 32);
}

TEST(Palette, EveryStemButTheLastHasItsOwnSwatch)
{
    QSet<QRgb> vues;
    for (const Stem& stem : Familles::stems()) {
        const QColor c = Color::famille(stem.key);
        // The last stem shares the fallback colour of an unknown key and is left out of the
        // uniqueness count.
        if (stem.key == u"autres") {
            EXPECT_EQ(c, Color::famille(QStringLiteral("pas une clé")));
            continue;
        }
        EXPECT_NE(c, Color::famille(QStringLiteral("autres"))) << stem.key.toStdString();
        EXPECT_FALSE(vues.contains(c.rgb())) << stem.key.toStdString();
        vues.insert(c.rgb());
    }
    // The stems other than "autres" give ten distinct colours.
    EXPECT_EQ(vues.size(), 10);
}

TEST(Palette, StemColours)
{
    struct Case { QString key; QList<int> rgba; };
    // The shared fallback for "autres", an empty key, a key in another case, and a family key that
    // is not a stem.
    const QList<int> grey{85, 85, 92, 255};
    const Case cases[] = {
        {"cordes", {91, 141, 239, 255}},   {"cuivres", {224, 163, 59, 255}},   {"bois", {95, 192, 138, 255}},
        {"percussions", {217, 97, 74, 255}}, {"batterie", {201, 79, 124, 255}}, {"guitares", {176, 122, 78, 255}},
        {"claviers", {154, 140, 232, 255}}, {"choeurs", {232, 197, 106, 255}}, {"synthes", {79, 201, 217, 255}},
        {"sound_design", {138, 138, 146, 255}},
        // Anything else is grey: the last stem, no key, another case, a family key.
        {"autres", grey}, {"", grey}, {"Cordes", grey}, {"violon", grey},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rgb(Color::famille(c.key)), c.rgba) << c.key.toStdString();
    // `sound_design` reuses the muted text grey, yet stays distinct from the fallback grey.
    EXPECT_EQ(Color::famille("sound_design"), Color::vkrMuted);
    EXPECT_NE(Color::famille("sound_design"), Color::famille("autres"));
}
