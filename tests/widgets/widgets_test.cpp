// The shared look: the icon map and the shared widgets, offscreen.

#include "widgets/palette.h"
#include "widgets/bandeau.h"
#include "widgets/etiquettemono.h"
#include "widgets/icones.h"
#include "widgets/interrupteurvk.h"
#include "widgets/puceaction.h"
#include "widgets/segments.h"
#include "widgets/templatelogo.h"

#include "platform/defaults.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Whether any pixel of the picture has about that colour.
bool contient(const QPixmap& pixmap, const QColor& couleur)
{
    // Converting to ARGB32 means `pixelColor` reads every pixmap the same way, whatever its native
    // format.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Alpha above 200 skips faint anti-aliased edges. A channel gap under 8 tolerates
            // blending: a pixel of (95,140,240) matches (91,141,239), but one of (99,141,239) does
            // not.
            if (c.alpha() > 200 && qAbs(c.red() - couleur.red()) < 8 && qAbs(c.green() - couleur.green()) < 8
                && qAbs(c.blue() - couleur.blue()) < 8)
                return true;
        }
    }
    return false;
}

bool transparente(const QPixmap& pixmap)
{
    // True only when every pixel has alpha 0; a pixmap with no pixels also counts as transparent.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
        }
    }
    return true;
}

} // namespace

TEST(Icones, EverySymbolOfTheShellIsDrawnInItsColour)
{
    const QStringList symboles{
        QStringLiteral("arrow.right"), QStringLiteral("bolt.fill"), QStringLiteral("checkmark"),
        QStringLiteral("chevron.down"), QStringLiteral("chevron.left"), QStringLiteral("chevron.right"),
        QStringLiteral("chevron.up"), QStringLiteral("circle"), QStringLiteral("gearshape"),
        QStringLiteral("hammer.fill"), QStringLiteral("magnifyingglass"), QStringLiteral("questionmark"),
        QStringLiteral("square.and.arrow.down.on.square"), QStringLiteral("wand.and.stars")};
    for (const QString& nom : symboles) {
        SCOPED_TRACE(nom.toStdString());
        EXPECT_TRUE(Icones::noms().contains(nom));
        EXPECT_TRUE(Icones::existe(nom));
        // Size 24 at a device ratio of 2.0 gives 48×48 device pixels for a 24×24 logical size.
        const QPixmap pm = Icones::pixmap(nom, Color::vkmBlue, 24, 2.0);
        EXPECT_EQ(pm.size(), QSize(48, 48));
        EXPECT_EQ(pm.deviceIndependentSize(), QSizeF(24, 24));
        EXPECT_TRUE(contient(pm, Color::vkmBlue));
        // No amber pixel shows the symbol is drawn only in the colour asked for.
        EXPECT_FALSE(contient(pm, Color::vkrAmber));
        // As an icon, at any size.
        EXPECT_TRUE(contient(Icones::icone(nom, Color::vkrAmber).pixmap(QSize(16, 16)), Color::vkrAmber));
    }
    // A name without a picture draws nothing, at the size asked.
    EXPECT_FALSE(Icones::existe(QStringLiteral("xmark.octagon")));
    // A name that climbs out of the icon folder is not accepted as existing.
    EXPECT_FALSE(Icones::existe(QStringLiteral("../chevron.down")));
    const QPixmap rien = Icones::pixmap(QStringLiteral("xmark.octagon"), Color::vkmBlue, 13);
    // An unknown name still yields a pixmap of the requested size, fully transparent.
    EXPECT_EQ(rien.size(), QSize(13, 13));
    EXPECT_TRUE(transparente(rien));
    // The application's icon.
    EXPECT_FALSE(Icones::application().isNull());
    EXPECT_FALSE(transparente(Icones::application().pixmap(64, 64)));
}

TEST(SharedWidgets, MonoLabelShowsCapitalsOnOneLine)
{
    EtiquetteMono etiquette(QStringLiteral("été à l’œuvre"));
    // The displayed text is uppercased, accented letters and the œ ligature included, while the
    // apostrophe is kept.
    EXPECT_EQ(etiquette.texteAffiche(), QStringLiteral("ÉTÉ À L’ŒUVRE"));
    EXPECT_EQ(etiquette.couleur(), Color::vkrDim);
    EXPECT_EQ(etiquette.taille(), 10);
    EXPECT_EQ(etiquette.font().letterSpacing(), 1);
    EXPECT_EQ(etiquette.font().weight(), QFont::Medium);
    EXPECT_TRUE(etiquette.font().fixedPitch() || etiquette.font().styleHint() == QFont::Monospace);
    EtiquetteMono longue(QString(300, u'x'), Color::vkmBlue, 12);
    // A 300-character label stays one line high and may shrink below its preferred width.
    EXPECT_EQ(longue.sizeHint().height(), longue.fontMetrics().height());
    EXPECT_LT(longue.minimumSizeHint().width(), longue.sizeHint().width());
}

TEST(SharedWidgets, SwitchFlipsOnlyWhenEnabled)
{
    QWidget zone;
    // The switch is a child of `zone`, so disabling `zone` disables it too.
    auto* interrupteur = new InterrupteurVK(QStringLiteral("Track Stacks"), &zone);
    zone.resize(300, 40);
    interrupteur->resize(300, 20);
    zone.show();
    EXPECT_FALSE(interrupteur->isChecked());
    EXPECT_EQ(interrupteur->opaciteAffichee(), 1.0);
    // x=250 of a 300-wide switch lands on the label; a click there also flips it.
    QTest::mouseClick(interrupteur, Qt::LeftButton, {}, QPoint(250, 8)); // on the label's side
    EXPECT_TRUE(interrupteur->isChecked());

    // Inside a disabled area: drawn faded, never flipped.
    zone.setEnabled(false);
    // A disabled parent makes the switch draw at 0.4 opacity.
    EXPECT_EQ(interrupteur->opaciteAffichee(), 0.4);
    // x=5 is the toggle's side, yet the disabled switch stays checked.
    QTest::mouseClick(interrupteur, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(interrupteur->isChecked());

    // A long label wraps: taller when narrower.
    InterrupteurVK long_(QStringLiteral("Enregistrer chaque piste construite comme patch dans la bibliothèque de Logic"));
    // A narrower width wraps the long label onto more lines, so it needs more height.
    EXPECT_GT(long_.heightForWidth(120), long_.heightForWidth(900));
}

TEST(SharedWidgets, LogoIsOneElementOfThreePieces)
{
    TemplateLogo logo(26);
    EXPECT_EQ(logo.accessibleName(), QStringLiteral("TesmoraTemplate"));
    QStringList textes;
    for (const TemplateLogo::Piece& piece : logo.pieces())
        textes << piece.texte;
    EXPECT_EQ(textes, (QStringList{QStringLiteral("Tes"), QStringLiteral("mora"), QStringLiteral("Template")}));
    // The widget takes its size hint as its size, and a larger logo size gives a wider hint.
    EXPECT_EQ(logo.size(), logo.sizeHint());
    EXPECT_GT(TemplateLogo(40).sizeHint().width(), logo.sizeHint().width());
}

TEST(SharedWidgets, BannersKeepTheirOwnFoldedState)
{
    // A fresh temporary home, so no folded state is stored when the banners are built.
    tt::test::TempHome home;
    const tt::test::Language francais("fr");
    {
        Bandeau a(QStringLiteral("patches"), QStringLiteral("bolt.fill"), Color::vkrGreen, QStringLiteral("Titre"),
                  QStringLiteral("Texte"));
        Bandeau b(QStringLiteral("spitfire-attente"), QStringLiteral("bolt.fill"), Color::vkrAmber, QStringLiteral("T"),
                  QStringLiteral("X"));
        // Never stored: open, with its explanation and the tooltip to fold it.
        EXPECT_FALSE(a.estReduit());
        EXPECT_FALSE(a.explication()->isHidden());
        EXPECT_EQ(a.bouton()->toolTip(), QStringLiteral("Réduire"));
        QSignalSpy changes(&a, &Bandeau::reduitChanged);
        // Folding stores true under "bandeauReduit." plus the banner's key and signals once. The
        // other banner is unchanged, and nothing is stored for it.
        a.bouton()->click();
        EXPECT_TRUE(a.estReduit());
        EXPECT_TRUE(a.explication()->isHidden());
        EXPECT_EQ(a.bouton()->toolTip(), QStringLiteral("Afficher l’explication"));
        EXPECT_EQ(changes.size(), 1);
        EXPECT_TRUE(tt::Defaults::boolValue(QStringLiteral("bandeauReduit.patches"), false));
        EXPECT_FALSE(b.estReduit());
        EXPECT_FALSE(tt::Defaults::contains(QStringLiteral("bandeauReduit.spitfire-attente")));
    }
    // As the user left them, next time.
    Bandeau a(QStringLiteral("patches"), QStringLiteral("bolt.fill"), Color::vkrGreen, QStringLiteral("Titre"),
              QStringLiteral("Texte"));
    // New banners with the same keys read back what was stored: `a` folded, `b` open.
    EXPECT_TRUE(a.estReduit());
    Bandeau b(QStringLiteral("spitfire-attente"), QStringLiteral("bolt.fill"), Color::vkrAmber, QStringLiteral("T"),
              QStringLiteral("X"));
    EXPECT_FALSE(b.estReduit());

    // Its title and text are translated (here, two texts of this library's own).
    const tt::test::Language anglais("en");
    // The French title and text given here are translated by the library's own translations while
    // English is active.
    Bandeau c(QStringLiteral("x"), QStringLiteral("bolt.fill"), Color::vkrGreen, QStringLiteral("Afficher l’explication"),
              QStringLiteral("Cliquez pour activer ou désactiver cette action"));
    EXPECT_EQ(c.titre()->text(), QStringLiteral("Show the explanation"));
    EXPECT_EQ(c.explication()->text(), QStringLiteral("Click to turn this action on or off"));
    EXPECT_EQ(c.bouton()->toolTip(), QStringLiteral("Collapse"));
}

TEST(SharedWidgets, SegmentsChooseByClick)
{
    Segments segments({QStringLiteral("Éditeurs"), QStringLiteral("Familles")});
    segments.resize(segments.sizeHint());
    segments.show();
    QSignalSpy choix(&segments, &Segments::choisi);
    EXPECT_EQ(segments.index(), 0);
    // A click at three quarters of the width lands in the second of the two segments, which
    // selects index 1 and signals it.
    QTest::mouseClick(&segments, Qt::LeftButton, {}, QPoint(segments.width() * 3 / 4, segments.height() / 2));
    EXPECT_EQ(segments.index(), 1);
    ASSERT_EQ(choix.size(), 1);
    EXPECT_EQ(choix.first().first().toInt(), 1);
    // Choosing the chosen one, or setting it, says nothing.
    QTest::mouseClick(&segments, Qt::LeftButton, {}, QPoint(segments.width() * 3 / 4, segments.height() / 2));
    segments.setIndex(0);
    // Clicking the current segment again, or calling `setIndex`, sends no further signal.
    EXPECT_EQ(choix.size(), 1);
}

TEST(SharedWidgets, ActionChipShowsItsTitleAndFlipsOnAClick)
{
    PuceAction puce(QStringLiteral("Nom"));
    // The title is shown uppercased, with a fixed tooltip.
    EXPECT_EQ(puce.texteAffiche(), QStringLiteral("NOM"));
    EXPECT_EQ(puce.toolTip(), QStringLiteral("Cliquez pour activer ou désactiver cette action"));
    EXPECT_FALSE(puce.isChecked());
    EXPECT_EQ(puce.symbole(), QStringLiteral("circle"));

    // A click checks the chip and changes its symbol from "circle" to "checkmark".
    puce.click();
    EXPECT_TRUE(puce.isChecked());
    EXPECT_EQ(puce.symbole(), QStringLiteral("checkmark"));
    puce.setEnabled(false);
    // Once disabled, a click leaves the chip checked.
    puce.click();
    EXPECT_TRUE(puce.isChecked());
}
