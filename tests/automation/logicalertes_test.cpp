// Logic's plug-in crash and auto-save alerts, answered by the driver on the
// simulated Logic.

#include "automation/logicbuilder.h"

#include "platform/localisation.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/guards.h"
#include "support/logichooks.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;

namespace {

using Language = sim::SimLogic::Language;

// A simulated Logic brought to the front, a builder pointed at its application element, and a
// journal capturing what the builder logs.
struct Connected {
    explicit Connected(sim::SimDesktop& desk, sim::SimLogic::Options options = {})
        : logic(desk, std::move(options))
        , journal(builder)
    {
        // Logic is put frontmost before the builder's app element is taken.
        desk.setFrontmost(logic.pid());
        builder.app = accessibility().applicationElement(logic.pid());
    }
    sim::SimLogic logic;
    LogicBuilder builder;
    test::Journal journal;
};

// Exact journal lines expected for a pressed plug-in crash alert and a pressed auto-save alert.
const QString kCrash = QStringLiteral("⚠︎ Logic : un plugin a planté, « Récupérer » cliqué");
const QString kReprise = QStringLiteral("⚠︎ Logic proposait la sauvegarde automatique : version enregistrée ouverte");

} // namespace

TEST(LogicAlertes, RecognisedAlertsGetTheirButtonPressedInEveryLanguage)
{
    test::TempHome home;
    sim::SimDesktop desk;
    struct Case {
        const char* what;
        Language language;
        QStringList texts;
        QStringList buttons;
        QString subrole;
        std::optional<QString> answer;   // what gererAlertesLogic gives
        QString pressed;                 // the button pressed; empty: none
        QString line;                    // the line logged; empty: none
    };
    const QString dialog = QStringLiteral("AXDialog");
    // Each case pairs an alert's texts, buttons and subrole with the code returned, the button
    // pressed and the line logged.
    const QList<Case> cases = {
        {"Audio Unit, Récupérer beside another button", Language::French,
         {QStringLiteral("L’Audio Unit « Kontakt 8 » a cessé de fonctionner."), QStringLiteral("Voulez-vous le récupérer ?")},
         {QStringLiteral("Désactiver"), QStringLiteral("Récupérer")}, dialog, QStringLiteral("au"), QStringLiteral("Récupérer"), kCrash},
        {"Problème beside plug-in", Language::French, {QStringLiteral("Le plug-in « Kontakt » a rencontré un PROBLÈME.")},
         {QStringLiteral("Récupérer"), QStringLiteral("Annuler")}, dialog, QStringLiteral("au"), QStringLiteral("Récupérer"), kCrash},
        {"Problem beside plug-in", Language::English, {QStringLiteral("The plug-in “Kontakt” had a Problem.")},
         {QStringLiteral("Cancel"), QStringLiteral("Recover")}, QStringLiteral("AXSystemDialog"), QStringLiteral("au"), QStringLiteral("Recover"), kCrash},
        {"problema beside plug-in", Language::Spanish, {QStringLiteral("El plug-in «Kontakt» ha tenido un problema.")},
         {QStringLiteral("Recuperar")}, dialog, QStringLiteral("au"), QStringLiteral("Recuperar"), kCrash},
        {"crash without a recover button nor an auto-save word", Language::English,
         {QStringLiteral("The plug-in “Kontakt” had a problem.")}, {QStringLiteral("OK"), QStringLiteral("Recovery Help")}, dialog,
         std::nullopt, QString(), QString()},
        {"problem without plug-in", Language::English, {QStringLiteral("There was a problem with the MIDI driver.")},
         {QStringLiteral("Recover")}, dialog, std::nullopt, QString(), QString()},
        {"auto-save, the saved version listed second", Language::French,
         {QStringLiteral("Logic Pro s’est arrêté de façon inopinée."), QStringLiteral("Une version enregistrée automatiquement existe.")},
         {QStringLiteral("Ouvrir la version enregistrée automatiquement"), QStringLiteral("Ouvrir la dernière version enregistrée")}, dialog,
         QStringLiteral("reprise"), QStringLiteral("Ouvrir la dernière version enregistrée"), kReprise},
        {"auto-save, the saved version listed first", Language::English,
         {QStringLiteral("Logic Pro quit unexpectedly while “Essai” was open.")},
         {QStringLiteral("Open Last Saved Version"), QStringLiteral("Open Auto-Saved Version")}, dialog, QStringLiteral("reprise"),
         QStringLiteral("Open Last Saved Version"), kReprise},
        {"auto-save in Spanish", Language::Spanish, {QStringLiteral("Logic Pro se cerró de forma inesperada.")},
         {QStringLiteral("Abrir versión guardada automáticamente"), QStringLiteral("Abrir la última versión guardada")}, dialog,
         QStringLiteral("reprise"), QStringLiteral("Abrir la última versión guardada"), kReprise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own Logic, quit at the end of the pass so its alert does not reach
        // the next case.
        Connected s(desk, {.language = c.language});
        s.logic.showAlert(c.texts, c.buttons, c.subrole);
        // The cases show the matching rules: words match whatever their case, an AXSystemDialog
        // counts like an AXDialog, a crash needs both a plug-in word and a Recover button, and for
        // auto-save the last saved version is pressed whichever position it holds.
        EXPECT_EQ(s.builder.gererAlertesLogic(), c.answer);
        // alertAnswers lists the buttons the simulation saw pressed, so unanswered cases must
        // leave it empty.
        EXPECT_EQ(s.logic.alertAnswers(), c.pressed.isEmpty() ? QStringList() : QStringList{c.pressed});
        EXPECT_EQ(s.journal.textes(), c.line.isEmpty() ? QStringList() : QStringList{c.line});
        desk.quit(s.logic.app());
    }
}

TEST(LogicAlertes, NoWindowOrOnlyOrdinaryWindowsGiveNothing)
{
    test::TempHome home;
    sim::SimDesktop desk;
    {
        // No builder element and none given.
        LogicBuilder b;
        test::Journal journal(b);
        EXPECT_EQ(b.gererAlertesLogic(), std::nullopt);
    }
    {
        Connected s(desk, {.projectOpen = false});
        // With no project open, nothing is returned.
        EXPECT_EQ(s.builder.gererAlertesLogic(), std::nullopt);
        desk.quit(s.logic.app());
    }
    {
        // A titled standard window and a mixer: neither is an alert, whatever they hold.
        Connected s(desk, {});
        // Alert words and a Recover button inside the mixer do not count, because the mixer is not
        // an alert window.
        s.logic.showMixer()->add(sim::El(QStringLiteral("AXStaticText")).value(QStringLiteral("Audio Unit")));
        s.logic.showMixer()->add(sim::El(QStringLiteral("AXButton")).title(QStringLiteral("Recover")));
        EXPECT_EQ(s.builder.gererAlertesLogic(), std::nullopt);
        EXPECT_TRUE(s.journal.textes().isEmpty());
        desk.quit(s.logic.app());
    }
    {
        // An untitled window of any subrole is an alert; the element given wins over app.
        Connected s(desk, {});
        desk.addWindow(s.logic.app(), sim::El(QStringLiteral("AXWindow"))
                                          .subrole(QStringLiteral("AXStandardWindow"))
                                          .add(sim::El(QStringLiteral("AXStaticText")).value(QStringLiteral("An Audio Unit stopped.")))
                                          .add(sim::El(QStringLiteral("AXButton")).title(QStringLiteral("Recover")).onPress([](sim::Node&) {})));
        const AxElement element = accessibility().applicationElement(s.logic.pid());
        s.builder.app = {};
        // builder.app is cleared, so the answer can only come from the element passed as argument.
        EXPECT_EQ(s.builder.gererAlertesLogic(element), QStringLiteral("au"));
        desk.quit(s.logic.app());
    }
}

TEST(LogicAlertes, AnUnansweredAutoSaveAlertIsLoggedOnceWithItsFoldedTextCutAndItsButtons)
{
    test::TempHome home;
    sim::SimDesktop desk;
    Connected s(desk, {.language = Language::French});
    const QString long200 = QString(200, QChar(0x00C9)); // "É" two hundred times
    s.logic.showAlert({QStringLiteral("Logic Pro s’est ARRÊTÉ de façon inopinée."), long200},
                      {QStringLiteral("Fermer"), QStringLiteral("Plus d’infos…"), QStringLiteral("Auto-enregistré")});
    // Folding lowers case and drops accents but keeps the typographic apostrophe, joins the texts
    // with a space, and the logged text is cut to 160 characters, so only part of the É run shows.
    const QString folded = QStringLiteral("logic pro s’est arrete de facon inopinee. ") + QString(200, QLatin1Char('e'));
    const QString expected = QStringLiteral("⚠︎ alerte de Logic non reconnue : « %1 » — boutons : Fermer | Plus d’infos… | Auto-enregistré")
                                 .arg(folded.left(160));
    EXPECT_EQ(s.builder.gererAlertesLogic(), std::nullopt);
    EXPECT_EQ(s.journal.textes(), QStringList{expected});
    // The alert is remembered by its joined button titles, which is how the next poll recognises
    // it and does not log it again.
    EXPECT_EQ(s.builder.alertesNotees, QSet<QString>{QStringLiteral("Fermer | Plus d’infos… | Auto-enregistré")});

    // The same alert at the next poll: nothing more; still nothing pressed.
    EXPECT_EQ(s.builder.gererAlertesLogic(), std::nullopt);
    EXPECT_EQ(s.journal.textes().size(), 1);
    EXPECT_TRUE(s.logic.alertAnswers().isEmpty());

    // In English the line is translated, the alert's own words are not.
    s.logic.showAlert({QStringLiteral("Unexpected quit")}, {QStringLiteral("OK")});
    {
        // The interface language is English only inside this block.
        const test::Language english("en");
        s.builder.gererAlertesLogic();
    }
    // The alert's own words are folded but not translated, and English quotes replace the
    // guillemets.
    EXPECT_EQ(s.journal.textes().value(1), QStringLiteral("⚠︎ unrecognised Logic alert: “unexpected quit” — buttons: OK"));
}

TEST(LogicAlertes, WithTwoAlertsOnlyTheFirstIsAnsweredAtEachCall)
{
    test::TempHome home;
    sim::SimDesktop desk;
    Connected s(desk, {});
    s.logic.showAlert({QStringLiteral("Logic Pro quit unexpectedly.")}, {QStringLiteral("Open Last Saved Version")});
    s.logic.showAlert({QStringLiteral("The Audio Unit “Kontakt 8” stopped.")}, {QStringLiteral("Recover")});
    // The later alert is in front, and the first in Logic's window list.
    EXPECT_EQ(s.builder.gererAlertesLogic(), QStringLiteral("au"));
    EXPECT_EQ(s.logic.alertAnswers(), QStringList{QStringLiteral("Recover")});
    // The next call answers the remaining auto-save alert; a third call finds none.
    EXPECT_EQ(s.builder.gererAlertesLogic(), QStringLiteral("reprise"));
    EXPECT_EQ(s.logic.alertAnswers(), (QStringList{QStringLiteral("Recover"), QStringLiteral("Open Last Saved Version")}));
    EXPECT_EQ(s.builder.gererAlertesLogic(), std::nullopt);
    // One line per answered alert, in the order they were answered.
    EXPECT_EQ(s.journal.textes(), (QStringList{kCrash, kReprise}));
}

TEST(LogicAlertes, TheWalkOfAnAlertStopsAfterTwoHundredElements)
{
    test::TempHome home;
    sim::SimDesktop desk;
    Connected s(desk, {});
    // The window, its text and 197 empty groups: the button is the 200th element
    // examined in one alert and the 201st in the other.
    for (const int groups : {197, 198}) {
        SCOPED_TRACE(groups);
        sim::El alert = sim::El(QStringLiteral("AXWindow")).subrole(QStringLiteral("AXDialog"));
        alert.add(sim::El(QStringLiteral("AXStaticText")).value(QStringLiteral("An Audio Unit stopped.")));
        for (int i = 0; i < groups; ++i)
            alert.add(sim::El(QStringLiteral("AXGroup")));
        alert.add(sim::El(QStringLiteral("AXButton")).title(QStringLiteral("Recover")).onPress([](sim::Node&) {}));
        const sim::NodePtr window = desk.addWindow(s.logic.app(), alert);
        // With 197 groups Recover is the 200th element and gets pressed; with 198 it is the 201st
        // and the walk stops before reaching it.
        EXPECT_EQ(s.builder.gererAlertesLogic(), groups == 197 ? std::optional<QString>(QStringLiteral("au")) : std::nullopt);
        // The window is removed so the next pass sees only its own alert.
        window->detach();
    }
}
