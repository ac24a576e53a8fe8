#include "state/hud.h"

#include "fakes.h"

#include "platform/localisation.h"
#include "simdesktop/simdesktop.h"
#include "support/guards.h"

#include <gtest/gtest.h>

namespace {

using Notes = QList<QPair<QString, QString>>;
const QPair<QString, QString> kDebut{QStringLiteral("com.brenvale.tesmora.automation"), QStringLiteral("debut")};
const QPair<QString, QString> kFin{QStringLiteral("com.brenvale.tesmora.automation"), QStringLiteral("fin")};

class HudTest : public ::testing::Test {
protected:
    HudTest() { scope.install<IFabriquePanneaux>(panneaux); }

    tt::sim::SimDesktop desk;
    fakes::Panneaux panneaux;
    tt::ScopedServices scope;
    Hud hud;
};

} // namespace

TEST_F(HudTest, ShowingAndHidingTellTheSiblingApplication)
{
    const tt::test::Language francais("fr");
    // Nothing shown: hiding posts nothing.
    hud.cacher();
    EXPECT_TRUE(desk.notifications().isEmpty());
    EXPECT_FALSE(hud.panneauMontre());

    hud.montrer();
    EXPECT_TRUE(hud.panneauMontre());
    EXPECT_EQ(desk.notifications(), Notes{kDebut});
    ASSERT_EQ(panneaux.montres.size(), 1);
    EXPECT_EQ(panneaux.montres.first(),
              (ContenuPanneau{ContenuPanneau::Genre::Travail, "Ne touchez ni à la souris ni au clavier",
                              "TesmoraTemplate travaille. Échap pour arrêter."}));

    // A second show replaces the panel: one on screen.
    hud.montrer();
    EXPECT_EQ(panneaux.visibles, 1);

    hud.cacher();
    EXPECT_FALSE(hud.panneauMontre());
    EXPECT_EQ(panneaux.visibles, 0);
    EXPECT_EQ(desk.notifications(), (Notes{kDebut, kDebut, kFin}));
    hud.cacher();
    EXPECT_EQ(desk.notifications().size(), 3);

    const tt::test::Language anglais("en");
    EXPECT_EQ(Hud::contenuTravail().titre, QStringLiteral("Do not touch the mouse or the keyboard"));
}

TEST_F(HudTest, OneInstructionAtATimeRemovedByHiding)
{
    // Removing when nothing shows does nothing.
    hud.consigne(std::nullopt);
    EXPECT_TRUE(panneaux.montres.isEmpty());

    hud.consigne(QStringLiteral("Mettez Logic au premier plan"));
    hud.consigne(QStringLiteral("Affichez la fenêtre de Logic"));
    EXPECT_EQ(panneaux.visibles, 1);
    EXPECT_EQ(hud.consigneMontree(), std::optional<QString>("Affichez la fenêtre de Logic"));
    EXPECT_EQ(panneaux.montres.last(),
              (ContenuPanneau{ContenuPanneau::Genre::Consigne, "Affichez la fenêtre de Logic", QString()}));

    // An empty text is still an instruction.
    hud.consigne(QString());
    EXPECT_EQ(panneaux.visibles, 1);
    hud.consigne(std::nullopt);
    EXPECT_EQ(panneaux.visibles, 0);
    EXPECT_FALSE(hud.consigneMontree());

    // Hiding the overlay removes the instruction even when the overlay was never shown,
    // and then posts nothing.
    hud.consigne(QStringLiteral("Attendez"));
    hud.cacher();
    EXPECT_EQ(panneaux.visibles, 0);
    EXPECT_FALSE(hud.consigneMontree());
    EXPECT_TRUE(desk.notifications().isEmpty());
}

TEST(HudPlace, PanelsAreCentredAndTheInstructionSitsAbove)
{
    const QRectF ecran(0, 25, 1600, 975); // visible part: below the menu bar
    EXPECT_EQ(Hud::origine(ContenuPanneau::Genre::Travail, ecran, QSizeF(400, 80)), QPointF(600, 472.5));
    // Lower edge 90 points above the middle (512.5).
    EXPECT_EQ(Hud::origine(ContenuPanneau::Genre::Consigne, ecran, QSizeF(300, 60)), QPointF(650, 362.5));
}
