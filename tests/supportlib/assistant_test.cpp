/*
 * Drives the set-up assistant through its whole life under virtual time. Each test builds a Banc,
 * which gives it a faked machine, a clock it advances by hand and its own Assistant installed as
 * the scoped service. The test then calls the static entry points montrerSiNecessaire, montrer and
 * fermer, and reads the window back through AssistantVue's accessors. The tests pin when the
 * window opens by itself, the two-second refresh cycle and how it ends once the window is hidden,
 * the closing button's text, and the texts in each interface language. The seen flag lives in
 * Defaults under Assistant::kCleVu, read by both lancement and vu().
 */
#include "support/view/assistant.h"
#include "support/view/assistantvue.h"

#include "platform/defaults.h"
#include "supportlib/machine.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tt;

namespace {

// A machine, virtual time and an assistant of its own, with a count of the
// refreshes.
struct Banc {
    // Virtual clock: the assistant's refresh timer fires when attendre advances it, which makes
    // exact boundaries such as 1999 ms then 1 ms reproducible.
    test::VirtualTime temps;
    test::Machine machine;
    // A fresh Assistant per bench, so no window, timer or cycle carries over between tests; the
    // constructor installs it so the static entry points reach this instance.
    std::shared_ptr<Assistant> assistant = std::make_shared<Assistant>();
    ScopedServices scope;
    int rafraichissements = 0;

    Banc()
    {
        scope.install<Assistant>(assistant);
        // Counts each change signal; tests reset the count before a stretch of time and read each
        // increment as one refresh.
        QObject::connect(assistant.get(), &Assistant::change, [this] { ++rafraichissements; });
    }

    AssistantVue* vue() const
    {
        // The view is looked up as a child of the window, and the result is null while no window
        // has been built, as after a launch with only advice.
        return assistant->fenetre() ? assistant->fenetre()->findChild<AssistantVue*>() : nullptr;
    }
    bool visible() const { return assistant->fenetre() && assistant->fenetre()->isVisible(); }
    void attendre(int ms) { temps->advance(std::chrono::milliseconds(ms)); }
    // The start-up path, which decides by itself whether to open, unlike montrer, which the gear
    // menu calls.
    static void lancement() { Assistant::montrerSiNecessaire(); }
};

bool vu()
{
    // An absent key reads as false, so a fresh Defaults store counts as never offered.
    return Defaults::boolValue(Assistant::kCleVu, false);
}

} // namespace

TEST(Assistant, FirstLaunchWithEverythingReadyOpensOnceWithTheGreenBox)
{
    Banc b;
    // With every check ready, the only reason for the launch to open the window is that the seen
    // flag is unset.
    b.machine.toutPret();
    ASSERT_FALSE(vu());
    Banc::lancement();
    ASSERT_TRUE(b.visible());
    AssistantVue* vue = b.vue();
    ASSERT_NE(vue, nullptr);
    EXPECT_EQ(b.assistant->fenetre()->size(), QSize(560, 620));
    EXPECT_EQ(b.assistant->fenetre()->windowTitle(), QStringLiteral("Check my setup"));
    EXPECT_EQ(vue->titre()->text(), QStringLiteral("Check my setup"));
    EXPECT_TRUE(vue->boiteVerte()->isVisible());
    EXPECT_FALSE(vue->resume()->isVisible());
    EXPECT_EQ(vue->boiteTitre()->text(), QStringLiteral("TesmoraTemplate is set up correctly"));
    EXPECT_EQ(vue->boiteDetail()->text(), QStringLiteral("Everything is ready."));
    EXPECT_EQ(vue->boutonFermeture()->text(), QStringLiteral("Start"));
    EXPECT_TRUE(vue->boutonFermeture()->isDefault());
    // One row per check; later tests use index 1 as the accessibility row and index 2 as the
    // screen-recording row.
    EXPECT_EQ(vue->lignes().size(), 7);
    // Opening the window sets the seen flag, which is why the second launch below stays closed.
    EXPECT_TRUE(vu());

    Assistant::fermer();
    EXPECT_FALSE(b.visible());
    // fermer stops the refresh timer at once, unlike the window's own close button in a later
    // test.
    EXPECT_FALSE(b.assistant->minuteur());
    // The next launch: nothing blocks, the assistant was offered already.
    Banc::lancement();
    EXPECT_FALSE(b.visible());
    EXPECT_TRUE(vu());
}

TEST(Assistant, ABlockingPointOpensItAndTheRowTurnsGreenByItself)
{
    Banc b;
    b.machine.toutPret();
    b.machine.accessibilite.confiance = false;
    // Marked as seen, so the blocked accessibility check is the only reason for the launch to open
    // the window.
    Defaults::setValue(Assistant::kCleVu, true);
    Banc::lancement();
    ASSERT_TRUE(b.visible());
    AssistantVue* vue = b.vue();
    EXPECT_TRUE(vue->resume()->isVisible());
    EXPECT_FALSE(vue->boiteVerte()->isVisible());
    EXPECT_EQ(vue->resume()->text(), QStringLiteral("1 point(s) to fix before TesmoraTemplate can work. Click each button: "
                                                    "this list updates by itself."));
    EXPECT_EQ(vue->boutonFermeture()->text(), QStringLiteral("Later"));
    // A row that is not ok carries a button named "bouton"; once the row turns ok the button is
    // gone, as checked below.
    QWidget* ax = vue->lignes().at(1);
    EXPECT_EQ(ax->objectName(), QStringLiteral("verif-ax"));
    EXPECT_NE(ax->findChild<QPushButton*>(QStringLiteral("bouton")), nullptr);

    // The user grants the permission in the settings: within 2 seconds, without a click.
    b.machine.accessibilite.confiance = true;
    // The first refresh falls due 2000 ms after showing: at 1999 ms the closing button still reads
    // Later, and one more millisecond turns the row green and the button to Start.
    b.attendre(1999);
    EXPECT_EQ(vue->boutonFermeture()->text(), QStringLiteral("Later"));
    b.attendre(1);
    EXPECT_TRUE(vue->boiteVerte()->isVisible());
    EXPECT_FALSE(vue->resume()->isVisible());
    EXPECT_EQ(vue->boutonFermeture()->text(), QStringLiteral("Start"));
    EXPECT_EQ(vue->lignes().at(1)->findChild<QPushButton*>(QStringLiteral("bouton")), nullptr);
    EXPECT_TRUE(vu());
}

TEST(Assistant, AdviceAloneNeverOpensItButIsCountedWhenOpenedByHand)
{
    Banc b;
    b.machine.toutPret();
    b.machine.ecran.permis = false;
    Defaults::setValue(Assistant::kCleVu, true);
    Banc::lancement();
    // Advice alone does not open the window, so none is built and no timer runs, yet the launch
    // check already counted the one advice point.
    EXPECT_EQ(b.assistant->fenetre(), nullptr);
    EXPECT_FALSE(b.assistant->minuteur());
    EXPECT_EQ(b.assistant->conseils(), 1);
    EXPECT_TRUE(vu());

    // The gear menu.
    Assistant::montrer();
    ASSERT_TRUE(b.visible());
    EXPECT_TRUE(b.vue()->boiteVerte()->isVisible());
    // Opened by hand, the optional point shows in the green box's detail and not in the blocking
    // summary.
    EXPECT_EQ(b.vue()->boiteDetail()->text(), QStringLiteral("Ready to use. 1 optional point(s) can still help."));
    EXPECT_EQ(b.vue()->boutonFermeture()->text(), QStringLiteral("Start"));
}

TEST(Assistant, ShowingTwiceKeepsOneWindowAndOneCycle)
{
    Banc b;
    Assistant::montrer();
    QWidget* fenetre = b.assistant->fenetre();
    b.attendre(500);
    // The second showing, 500 ms in, reuses the window and restarts the cycle: the next refresh
    // comes 2000 ms from here (1500 + 500 below), not at the first showing's due time.
    Assistant::montrer();
    EXPECT_EQ(b.assistant->fenetre(), fenetre);
    EXPECT_EQ(QApplication::topLevelWidgets().count(fenetre), 1);
    // One refresh per 2 seconds, counted from the last showing.
    b.rafraichissements = 0;
    b.attendre(1500);
    EXPECT_EQ(b.rafraichissements, 0);
    b.attendre(500);
    EXPECT_EQ(b.rafraichissements, 1);
    b.attendre(2000);
    EXPECT_EQ(b.rafraichissements, 2);
    EXPECT_TRUE(b.assistant->minuteur());
}

TEST(Assistant, ClosedByItsCloseButtonItComesBackRefreshedFromTheGearMenu)
{
    Banc b;
    Assistant::montrer();
    QWidget* fenetre = b.assistant->fenetre();
    const QPointer<AssistantVue> vue = b.vue();
    EXPECT_EQ(b.vue()->lignes().at(1)->findChild<QLabel*>(QStringLiteral("detail"))->text(),
              QStringLiteral("Required to read and drive Logic Pro. In System Settings › Privacy & Security › "
                             "Accessibility, switch on TesmoraTemplate."));

    // The window's close button hides it; the cycle ends at its next tick.
    b.attendre(1000);
    // close() only hides the window; the timer stays until its next tick 1000 ms later, which
    // finds the window hidden and stops without refreshing.
    fenetre->close();
    EXPECT_FALSE(b.visible());
    EXPECT_TRUE(b.assistant->minuteur());
    b.rafraichissements = 0;
    b.attendre(1000);
    EXPECT_EQ(b.rafraichissements, 0);
    EXPECT_FALSE(b.assistant->minuteur());
    // Ten more seconds bring nothing: the cycle has ended.
    b.attendre(10000);
    EXPECT_EQ(b.rafraichissements, 0);

    // Meanwhile the permission was granted; the gear menu shows the same window,
    // already refreshed.
    b.machine.accessibilite.confiance = true;
    // montrer refreshes at once (count 1) before showing, so the row already reads the granted
    // text, and it starts a new cycle.
    Assistant::montrer();
    EXPECT_EQ(b.assistant->fenetre(), fenetre);
    EXPECT_EQ(b.vue(), vue.data());
    EXPECT_TRUE(b.visible());
    EXPECT_EQ(b.rafraichissements, 1);
    EXPECT_EQ(b.vue()->lignes().at(1)->findChild<QLabel*>(QStringLiteral("detail"))->text(),
              QStringLiteral("Granted: TesmoraTemplate can read and drive Logic Pro."));
    EXPECT_TRUE(b.assistant->minuteur());

    // Closed and shown again before the old tick: that tick does nothing, the new
    // cycle keeps its own 2 seconds.
    b.attendre(1000);
    fenetre->close();
    b.attendre(500);
    Assistant::montrer();
    b.rafraichissements = 0;
    // The old cycle was due 2000 ms after the previous showing, that is 500 ms after this one; it
    // must not refresh, while the new cycle's tick 2000 ms after this showing does.
    b.attendre(500);   // the old cycle's tick
    EXPECT_EQ(b.rafraichissements, 0);
    b.attendre(1500);  // the new one's
    EXPECT_EQ(b.rafraichissements, 1);
}

TEST(Assistant, ReturnPressesTheClosingButton)
{
    Banc b;
    Assistant::montrer();
    ASSERT_TRUE(b.visible());
    // Return presses the closing button, and that path, like fermer, stops the timer at once, so
    // four seconds bring no refresh.
    QTest::keyClick(b.assistant->fenetre(), Qt::Key_Return);
    EXPECT_FALSE(b.visible());
    EXPECT_FALSE(b.assistant->minuteur());
    b.rafraichissements = 0;
    b.attendre(4000);
    EXPECT_EQ(b.rafraichissements, 0);
}

TEST(Assistant, ButtonsRunTheirActions)
{
    Banc b;
    QStringList appels;
    // Help and Write to support call the callbacks set on the assistant; the window stays open
    // after each click.
    b.assistant->setAide([&] { appels << QStringLiteral("aide"); });
    b.assistant->setEcrireSupport([&] { appels << QStringLiteral("support"); });
    Assistant::montrer();
    AssistantVue* vue = b.vue();
    EXPECT_EQ(vue->boutonAide()->text(), QStringLiteral("Help"));
    EXPECT_EQ(vue->boutonSupport()->text(), QStringLiteral("Write to support"));
    vue->boutonAide()->click();
    vue->boutonSupport()->click();
    EXPECT_EQ(appels, (QStringList{QStringLiteral("aide"), QStringLiteral("support")}));
    EXPECT_TRUE(b.visible());

    // A row's button: the settings pane opens; the row follows at the next refresh.
    QPushButton* ecran = vue->lignes().at(2)->findChild<QPushButton*>(QStringLiteral("bouton"));
    ASSERT_NE(ecran, nullptr);
    EXPECT_EQ(ecran->text(), QStringLiteral("Open Screen Recording settings"));
    ecran->click();
    EXPECT_EQ(b.machine.bureau.journal,
              QStringList{QStringLiteral("open x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture")});
    EXPECT_EQ(b.machine.ecran.demandes, 1);

    // Without actions set, Help and Write to support do nothing.
    b.assistant->setAide({});
    b.assistant->setEcrireSupport({});
    vue->boutonAide()->click();
    vue->boutonSupport()->click();
    EXPECT_EQ(appels.size(), 2);
}

TEST(Assistant, TextsFollowTheInterfaceLanguage)
{
    // Expected texts for one interface language; vkLang is set before montrer, so the window is
    // built in that language.
    struct Case {
        const char* code;
        QString titre, resume, plusTard, aide, support, vert, commencer;
    };
    const QList<Case> cases = {
        {"fr", QStringLiteral("Vérifier ma configuration"),
         QStringLiteral("3 point(s) à régler pour que TesmoraTemplate fonctionne. Cliquez sur chaque bouton : cette liste "
                        "se met à jour toute seule."),
         QStringLiteral("Plus tard"), QStringLiteral("Aide"), QStringLiteral("Écrire au support"),
         QStringLiteral("TesmoraTemplate est bien configurée"), QStringLiteral("Commencer")},
        {"es", QStringLiteral("Comprobar mi configuración"),
         QStringLiteral("3 punto(s) por resolver para que TesmoraTemplate funcione. Pulse cada botón: esta lista se "
                        "actualiza sola."),
         QStringLiteral("Más tarde"), QStringLiteral("Ayuda"), QStringLiteral("Escribir al soporte"),
         QStringLiteral("TesmoraTemplate está bien configurada"), QStringLiteral("Empezar")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Banc b;
        Defaults::setValue(QStringLiteral("vkLang"), QString::fromUtf8(c.code));
        Assistant::montrer();
        AssistantVue* vue = b.vue();
        EXPECT_EQ(b.assistant->fenetre()->windowTitle(), c.titre);
        EXPECT_EQ(vue->titre()->text(), c.titre);
        EXPECT_EQ(vue->resume()->text(), c.resume);
        EXPECT_EQ(vue->boutonFermeture()->text(), c.plusTard);
        EXPECT_EQ(vue->boutonAide()->text(), c.aide);
        EXPECT_EQ(vue->boutonSupport()->text(), c.support);
        // The blocking points are resolved behind the open window, with screen recording left as
        // advice; one 2000 ms tick later, the green box shows with one optional point.
        b.machine.toutPret();
        b.machine.ecran.permis = false;
        b.attendre(2000);
        EXPECT_EQ(vue->boiteTitre()->text(), c.vert);
        EXPECT_EQ(vue->boutonFermeture()->text(), c.commencer);
        EXPECT_EQ(vue->boiteDetail()->text(),
                  QString::fromUtf8(c.code) == u"fr" ? QStringLiteral("Prête à l’emploi. 1 point(s) facultatif(s) peuvent encore aider.")
                                                     : QStringLiteral("Lista para usar. 1 punto(s) opcional(es) pueden ayudar."));
        // Every row's symbol follows its state.
        for (const Verif& v : b.assistant->verifs())
            EXPECT_EQ(AssistantVue::symbole(v.etat) == QStringLiteral("checkmark.circle.fill"), v.etat == EtatVerif::ok);
        // The other two states each have their own symbol name, distinct from the ok one the loop
        // above checks.
        EXPECT_EQ(AssistantVue::symbole(EtatVerif::bloque), QStringLiteral("xmark.octagon.fill"));
        EXPECT_EQ(AssistantVue::symbole(EtatVerif::conseil), QStringLiteral("exclamationmark.triangle.fill"));
    }
}
