/*
 * Checks the heads-up panel in two ways. The first test asks FabriquePanneauxQt for a work panel
 * and finds it again among the top-level widgets by its object name. It checks the window flags
 * and attributes that keep the panel above other windows, out of the focus and open to clicks
 * passing through, and that it is centred on the primary screen's available area. The second test
 * builds PanneauHud objects directly and lays them out with placer() in each language, checking
 * label texts, widths and where the instruction panel sits. capturer saves screenshots along the
 * way when asked to.
 */
#include "state/view/panneauhud.h"

#include "platform/localisation.h"
#include "support/guards.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Screenshots for a look by eye, when TT_CAPTURES names a folder.
void capturer(QWidget& w, const QString& nom)
{
    // Screenshots are off unless TT_CAPTURES is set; mkpath also creates missing parent folders,
    // so a fresh path works.
    const QString dossier = qEnvironmentVariable("TT_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    w.grab().save(QDir(dossier).filePath(nom + QStringLiteral(".png")));
}

} // namespace

TEST(PanneauHud, FloatsAboveWithoutFocusAndLetsClicksThrough)
{
    QWidget fenetre;
    fenetre.resize(300, 200);
    fenetre.show();
    fenetre.activateWindow();
    // The test window is made active before the panel appears, so the focus check below shows that
    // showing the panel did not take activation away from it.
    QApplication::setActiveWindow(&fenetre);

    FabriquePanneauxQt fabrique;
    std::unique_ptr<IPanneau> panneau = fabrique.montrer(Hud::contenuTravail());
    QWidget* vue = nullptr;
    // The factory hands back only the IPanneau interface, so the widget is found by its object
    // name; the visibility test skips any hidden widget left over with the same name.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"hudTravail" && w->isVisible())
            vue = w;
    }
    ASSERT_NE(vue, nullptr);
    const Qt::WindowFlags drapeaux = vue->windowFlags();
    for (Qt::WindowType d : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus,
                             Qt::WindowTransparentForInput})
        EXPECT_TRUE(drapeaux.testFlag(d)) << d;
    EXPECT_TRUE(vue->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(vue->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(vue->testAttribute(Qt::WA_TranslucentBackground));
    // The application's window keeps the focus.
    EXPECT_EQ(QApplication::activeWindow(), &fenetre);

    // Centred on the main screen's visible part.
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    // A tolerance of one allows for rounding when the panel or the visible area has an odd size.
    EXPECT_LE(std::abs(vue->geometry().center().x() - visible.center().x()), 1);
    EXPECT_LE(std::abs(vue->geometry().center().y() - visible.center().y()), 1);

    panneau.reset();
    EXPECT_FALSE(vue->isVisible() && vue->objectName() == u"hudTravail");
}

TEST(PanneauHud, TextsInEachLanguageAndTheInstructionAbove)
{
    for (const char* langue : {"fr", "en", "es"}) {
        const tt::test::Language l(langue);
        PanneauHud travail(Hud::contenuTravail());
        travail.placer();
        const auto* titre = travail.findChild<QLabel*>(QStringLiteral("titre"));
        const auto* sousTitre = travail.findChild<QLabel*>(QStringLiteral("sousTitre"));
        ASSERT_TRUE(titre && sousTitre);
        EXPECT_EQ(titre->text(), Hud::contenuTravail().titre);
        EXPECT_EQ(sousTitre->text(), Hud::contenuTravail().sousTitre);
        // The panel must be wider than its title's preferred width in every language, so the
        // longest translation still fits.
        EXPECT_GT(travail.width(), titre->sizeHint().width());
        capturer(travail, QStringLiteral("hud-travail-") + QString::fromLatin1(langue));

        PanneauHud consigne(Hud::contenuConsigne(tr("Ne touchez ni à la souris ni au clavier")));
        consigne.placer();
        // The instruction panel has no subtitle label at all, not an empty one.
        EXPECT_EQ(consigne.findChild<QLabel*>(QStringLiteral("sousTitre")), nullptr);
        // Its lower edge 90 points above the middle, above the overlay.
        const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(consigne.pos(),
                  Hud::origine(ContenuPanneau::Genre::Consigne, QRectF(visible), QSizeF(consigne.size())).toPoint());
        // QRect::bottom() is top + height − 1, so a strict comparison means the two panels share
        // no row.
        EXPECT_LT(consigne.geometry().bottom(), travail.geometry().top());
        capturer(consigne, QStringLiteral("hud-consigne-") + QString::fromLatin1(langue));
    }
}
