// An action chip bound to one of the window state's options.

#include "widgets/puceaction.h"
#include "state/view/puceoption.h"

#include "environnement.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(SharedWidgets, ActionChipFollowsItsOptionAndWaitsForTheRun)
{
    fakes::Environnement env;
    Etat& etat = *env.etat;
    PuceAction puce(QStringLiteral("Nom"));
    // Binding takes its first state from the option, which is on in the fake environment, so the
    // chip starts checked with a checkmark and shows its text in upper case.
    lierOption(puce, etat, Etat::Option::rangerNom);
    EXPECT_EQ(puce.texteAffiche(), QStringLiteral("NOM"));
    EXPECT_EQ(puce.toolTip(), QStringLiteral("Cliquez pour activer ou désactiver cette action"));
    EXPECT_TRUE(puce.isChecked());
    EXPECT_EQ(puce.symbole(), QStringLiteral("checkmark"));

    puce.click();
    EXPECT_FALSE(etat.rangerNom());
    EXPECT_EQ(puce.symbole(), QStringLiteral("circle"));
    etat.setRangerNom(true);
    EXPECT_TRUE(puce.isChecked());

    // During a run it cannot be flipped.
    env.organisateur.tenu = true;
    // With the organiser held, the run stays in progress; the chip is disabled, so a click leaves
    // the option on until the run is released and ends.
    etat.organiser();
    ASSERT_TRUE(QTest::qWaitFor([&] { return env.organisateur.demarre.load(); }, 10000));
    EXPECT_FALSE(puce.isEnabled());
    puce.click();
    EXPECT_TRUE(etat.rangerNom());
    env.organisateur.libere = true;
    env.attendreFin();
    EXPECT_TRUE(puce.isEnabled());
}
