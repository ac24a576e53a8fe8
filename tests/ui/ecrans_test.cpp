// The pages offscreen: My patches with its banks view, bottom bar and sheet about
// other developers; the tidy screen and its refusals; the search field.

#include "ui/modeapp.h"
#include "ui/parcours.h"
#include "ui/saisierecherche.h"
#include "ui/view/blocprogression.h"
#include "ui/view/boutonplein.h"
#include "ui/view/champrecherche.h"
#include "ui/view/pageautresediteurs.h"
#include "ui/view/vuemespatches.h"
#include "ui/view/vueranger.h"

#include "state/environnement.h"

#include "widgets/palette.h"
#include "widgets/indicateur.h"
#include "widgets/puceaction.h"
#include "disks/etatdisques.h"
#include "disks/view/mesbanquesview.h"
#include "platform/defaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Every patch built here shares vendor Acme, bank Alpha and the field "violon", and differs only
// by name and path.
Patch patch(const QString& nom)
{
    return Patch(QStringLiteral("/p/%1.patch").arg(nom), QStringLiteral("Acme"), QStringLiteral("Alpha"), nom,
                 QStringLiteral("violon"), 1);
}

// The fixture adds a faked environment whose state, desktop, clock, builder and organiser the
// tests drive directly.
class Ecrans : public ::testing::Test, protected fakes::Environnement {
protected:
    // The language default is set to "fr" before each page is built, since every text expected
    // below is in French.
    Ecrans() { tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr")); }

    // isVisibleTo answers relative to the given ancestor, so a child counts as shown when the page
    // would show it, whatever the top-level window state.
    template <typename W>
    static bool visible(QWidget* w, W* dans)
    {
        return w->isVisibleTo(dans);
    }

    // The mode is one shared instance, so a test that changes it puts it back to kPatches for the
    // tests that follow.
    ModeApp& mode = ModeApp::partage();
};

} // namespace

TEST_F(Ecrans, MyPatchesPageFrameAndBottomBar)
{
    EtatDisques disques;
    mode.setMode(Parcours::kPatches);
    VueMesPatches page(*etat, mode, nullptr, &disques);
    page.resize(1100, 700);
    page.show();

    // The banks view in its embedded form.
    ASSERT_TRUE(page.banques());
    // The embedded banks view is not busy before any run.
    EXPECT_FALSE(page.banques()->occupe());

    // An empty library: the count of 0, step 2 dimmed and disabled.
    EXPECT_EQ(page.statut()->text(), QStringLiteral("0 patch(es) prêt(s) pour votre template"));
    // When idle the progress indicator is hidden.
    EXPECT_FALSE(visible(page.indicateur(), &page));
    EXPECT_FALSE(page.etape2()->isEnabled());
    EXPECT_EQ(page.etape2()->fond(), Color::vkrButton);
    EXPECT_EQ(page.etape2()->couleurTexte(), Color::vkrDim);
    EXPECT_EQ(page.etape2()->texte(), QStringLiteral("Étape 2 : Mon template"));

    const QList<Patch> deux{patch(QStringLiteral("A")), patch(QStringLiteral("B"))};
    // Loading two patches updates the count and enables step 2 with the blue fill, without
    // rebuilding the page.
    etat->bib().setTous(deux);
    EXPECT_EQ(page.statut()->text(), QStringLiteral("2 patch(es) prêt(s) pour votre template"));
    EXPECT_TRUE(page.etape2()->isEnabled());
    EXPECT_EQ(page.etape2()->fond(), Color::vkmBlue);

    // A run with no step text: "Création en cours…"; step 2 disabled, the banks view busy.
    constructeur.tenu = true;
    etat->creer(QList<Patch>{patch(QStringLiteral("A"))});
    ASSERT_TRUE(etat->enCours());
    EXPECT_EQ(page.statut()->text(), QStringLiteral("Création en cours…"));
    EXPECT_TRUE(visible(page.indicateur(), &page));
    EXPECT_FALSE(page.etape2()->isEnabled());
    EXPECT_TRUE(page.banques()->occupe());
    constructeur.libere = true;
    attendreFin();
    attendreChargement();
    // The two-patch library is set again before the summary checks.
    etat->bib().setTous(deux);

    // The summary afterwards, in amber whatever the outcome, cut to three lines but
    // selectable as a whole.
    etat->setBilan(QStringLiteral("Ligne un.\nLigne deux.\nLigne trois.\nLigne quatre."));
    EXPECT_EQ(page.statut()->text(), *etat->bilan());
    EXPECT_EQ(page.statut()->palette().color(QPalette::WindowText), Color::vkrAmber);
    EXPECT_TRUE(page.statut()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_LE(page.statut()->maximumHeight(), 3 * QFontMetrics(page.statut()->font()).lineSpacing() + 2);
    EXPECT_FALSE(page.banques()->occupe());

    // Step 2 moves on to the instant mode.
    page.etape2()->click();
    EXPECT_EQ(mode.mode(), Parcours::kInstant);
    // The shared mode is put back so later tests start on My patches.
    mode.setMode(Parcours::kPatches);
}

TEST_F(Ecrans, SheetOfOtherDevelopersOpensFromTheLinkAndCloses)
{
    EtatDisques disques;
    VueMesPatches page(*etat, mode, nullptr, &disques);
    page.show();
    EXPECT_FALSE(page.montrerAutres());

    page.lien()->click();
    ASSERT_TRUE(page.montrerAutres());
    PageAutresEditeurs* feuille = page.pageAutres();
    EXPECT_TRUE(feuille->isVisible());
    // The sheet opens at a fixed width of 860.
    EXPECT_EQ(feuille->width(), 860);
    // Nothing of Deck on this desktop: the web site.
    EXPECT_EQ(feuille->statutDeck()->text(), QStringLiteral("TesmoraDeck est disponible sur brenvale.com"));
    EXPECT_EQ(feuille->fermer()->texte(), QStringLiteral("Fermer"));

    // Escape closes it; the page is as it was.
    QTest::keyClick(feuille, Qt::Key_Escape);
    // This waits up to 2000 ms for the flag to drop instead of checking at once after the key
    // press.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page.montrerAutres(); }, 2000));

    // So does the close button.
    page.lien()->click();
    ASSERT_TRUE(page.montrerAutres());
    page.pageAutres()->fermer()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page.montrerAutres(); }, 2000));
    // After closing, the status line still shows the empty-library count.
    EXPECT_EQ(page.statut()->text(), QStringLiteral("0 patch(es) prêt(s) pour votre template"));
}

TEST_F(Ecrans, TidyScreenShowsTheRefusalsAndTheRun)
{
    VueRanger ecran(*etat);
    ecran.resize(1100, 700);
    ecran.show();
    // The tidy screen has three action chips, named NOM, then an unchecked middle one, then
    // ROUTING.
    ASSERT_EQ(ecran.puces().size(), 3);
    EXPECT_EQ(ecran.puces().at(0)->texteAffiche(), QStringLiteral("NOM"));
    EXPECT_EQ(ecran.puces().at(2)->texteAffiche(), QStringLiteral("ROUTING"));
    EXPECT_EQ(ecran.bouton()->texte(), QStringLiteral("Ranger le projet"));

    // The three refusals, in amber, without a run.
    struct Cas {
        const char* nom;
        bool accessibilite;
        bool capture;
        bool actions;
        const char* bilan;
    };
    const Cas cas[] = {
        {"no action chosen", true, true, false, "Choisissez au moins une action : Nom, Couleur ou Routing."},
        {"no Accessibility permission", false, true, true,
         "Autorisez TesmoraTemplate dans Réglages Système › Confidentialité et sécurité › Accessibilité, puis relancez."},
        {"no Screen Recording permission", true, false, true,
         "Autorisez TesmoraTemplate dans Réglages Système › Confidentialité et sécurité › Enregistrement de l’écran, "
         "puis relancez : il lit le nom des instruments dans leurs fenêtres."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        desk.setAccessibilityTrusted(c.accessibilite);
        desk.setScreenCaptureAllowed(c.capture);
        // The desktop grants no permission when asked, so a missing permission stays missing and
        // the refusal is reached.
        desk.setGrantsScreenCaptureOnRequest(false);
        // A chip is clicked only when its state differs from the case, so all three end up checked
        // or all unchecked.
        for (PuceAction* puce : ecran.puces()) {
            if (puce->isChecked() != c.actions)
                puce->click();
        }
        // rangerNom in the state follows the first chip.
        EXPECT_EQ(etat->rangerNom(), c.actions);
        ecran.bouton()->click();
        EXPECT_FALSE(etat->enCours());
        EXPECT_EQ(organisateur.appels, 0);
        EXPECT_EQ(ecran.progression()->bilan()->text(), QString::fromUtf8(c.bilan));
        EXPECT_TRUE(visible(ecran.progression()->bilan(), &ecran));
        EXPECT_EQ(ecran.progression()->bilan()->palette().color(QPalette::WindowText), Color::vkrAmber);
    }

    // A run: chips and button disabled, the button shows progress; an empty step
    // hides its line; the journal shows its last 200 lines.
    desk.setAccessibilityTrusted(true);
    desk.setScreenCaptureAllowed(true);
    organisateur.tenu = true;
    // 250 log lines are queued, more than the 200 the journal view keeps.
    for (int i = 1; i <= 250; ++i)
        organisateur.lignes << QStringLiteral("piste %1").arg(i);
    ecran.bouton()->click();
    ASSERT_TRUE(etat->enCours());
    EXPECT_FALSE(ecran.bouton()->isEnabled());
    EXPECT_TRUE(ecran.bouton()->occupe());
    EXPECT_EQ(ecran.bouton()->texte(), QStringLiteral("Rangement en cours…"));
    for (PuceAction* puce : ecran.puces())
        EXPECT_FALSE(puce->isEnabled());
    // A run with no step text hides the step line, and the old summary is hidden too.
    EXPECT_FALSE(visible(ecran.progression()->etape(), &ecran));
    EXPECT_FALSE(visible(ecran.progression()->bilan(), &ecran));
    // The state first receives all 250 lines; processEvents then lets the view catch up before its
    // lines are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return etat->journal().size() == 250; }, 10000));
    QApplication::processEvents();
    const QStringList lignes = ecran.progression()->lignes();
    ASSERT_EQ(lignes.size(), 200);
    // The view keeps only the last 200 lines, so the first one shown is 250 - 200 + 1 = "piste
    // 51".
    EXPECT_EQ(lignes.first(), QStringLiteral("piste 51"));
    EXPECT_LE(ecran.progression()->journal()->maximumHeight(), 220);

    organisateur.libere = true;
    attendreFin();
    // Once the organiser is released, the chips and button are enabled again and the button text
    // is restored.
    EXPECT_TRUE(ecran.bouton()->isEnabled());
    EXPECT_EQ(ecran.bouton()->texte(), QStringLiteral("Ranger le projet"));
    for (PuceAction* puce : ecran.puces())
        EXPECT_TRUE(puce->isEnabled());
    EXPECT_TRUE(visible(ecran.progression()->bilan(), &ecran));
    EXPECT_TRUE(ecran.progression()->bilan()->text().startsWith(QStringLiteral("Projet rangé : ")));
}

TEST_F(Ecrans, SearchFieldDebouncesAndClears)
{
    etat->bib().setTous({patch(QStringLiteral("Violons")), patch(QStringLiteral("Cors"))});
    // A search left in the state from before must be cleared when the field is built.
    etat->setRecherche(QStringLiteral("reste"));
    ChampRecherche champ(*etat);
    champ.show();
    // A new field clears the search left behind.
    EXPECT_EQ(etat->recherche(), QString());
    EXPECT_EQ(champ.champ()->placeholderText(), QStringLiteral("Chercher un patch"));
    EXPECT_EQ(champ.champ()->width(), 220);
    EXPECT_FALSE(champ.effacer()->isVisible());
    EXPECT_EQ(champ.effacer()->accessibleName(), QStringLiteral("Effacer la recherche"));

    // Typing shows the clear button at once, but the state gets the text only after the faked
    // clock moves 250 ms.
    QTest::keyClicks(champ.champ(), QStringLiteral("vio"));
    EXPECT_TRUE(champ.effacer()->isVisible());
    EXPECT_EQ(etat->recherche(), QString());
    desk.clock().advance(std::chrono::milliseconds(250));
    EXPECT_EQ(etat->recherche(), QStringLiteral("vio"));
    // "vio" matches Violons and not Cors, so there is one result.
    EXPECT_EQ(etat->resultats().total, 1);

    // The clear button: at once, and it hides itself.
    champ.effacer()->click();
    EXPECT_EQ(champ.champ()->text(), QString());
    EXPECT_EQ(etat->recherche(), QString());
    EXPECT_FALSE(champ.effacer()->isVisible());

    // Deleting with the keyboard: at once.
    QTest::keyClicks(champ.champ(), QStringLiteral("co"));
    desk.clock().advance(std::chrono::milliseconds(250));
    ASSERT_EQ(etat->recherche(), QStringLiteral("co"));
    // Backspacing down to an empty field clears the search with no clock advance, unlike typing.
    QTest::keyClick(champ.champ(), Qt::Key_Backspace);
    QTest::keyClick(champ.champ(), Qt::Key_Backspace);
    EXPECT_EQ(etat->recherche(), QString());

    // Emptied elsewhere: the field empties.
    QTest::keyClicks(champ.champ(), QStringLiteral("cors"));
    desk.clock().advance(std::chrono::milliseconds(250));
    // Clearing the search in the state empties the field and hides the clear button.
    etat->setRecherche(QString());
    EXPECT_EQ(champ.champ()->text(), QString());
    EXPECT_FALSE(champ.effacer()->isVisible());
}
