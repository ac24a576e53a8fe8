// The organiser as a tidy makes it: its fields' first values, its journal and
// its bot.

#include "scene.h"

#include "platform/text.h"
#include "support/guards.h"

#include <gtest/gtest.h>

using namespace tt;

TEST(ProjectOrganizer, ANewOrganiserStartsEmptyAndWritesItsLinesToTheStepLog)
{
    // TempHome gives the step log a throwaway home, and the fixed virtual clock makes the log
    // line's timestamp predictable as [09:15:02].
    test::TempHome home;
    test::VirtualTime time(QDateTime(QDate(2026, 3, 5), QTime(9, 15, 2)));
    ProjectOrganizer o;
    // Each field is checked against its first value; the numeric ones (1.0, 111, 255, -1.0) are
    // pinned as they stand, so changing a default means changing this test.
    EXPECT_FALSE(o.logic().has_value());
    EXPECT_FALSE(o.bot.app.has_value());
    EXPECT_TRUE(o.app.isNull());
    EXPECT_TRUE(o.mixer.isNull());
    EXPECT_FALSE(o.mixerFrameAvant.has_value());
    EXPECT_FALSE(o.paneShownByApp);
    EXPECT_TRUE(o.lastScan.isEmpty());
    EXPECT_TRUE(o.lastNames.isEmpty());
    EXPECT_TRUE(o.lastInstrNames.isEmpty());
    EXPECT_FALSE(o.stripDumped);
    EXPECT_EQ(o.sensMolette, 1.0);
    EXPECT_FALSE(o.diagReveal);
    EXPECT_FALSE(o.iconsDumped);
    EXPECT_TRUE(o.busMap.isEmpty());
    EXPECT_TRUE(o.decennies.isEmpty());
    EXPECT_EQ(o.fxStemBusEffectif, 111);
    EXPECT_EQ(o.premasterBus, 255);
    EXPECT_FALSE(o.projetImpose.has_value());
    EXPECT_TRUE(o.aVerifier.isEmpty());
    EXPECT_TRUE(o.inspRoot.isNull());
    EXPECT_TRUE(o.inspStrip.isNull());
    EXPECT_TRUE(o.headerParent.isNull());
    EXPECT_TRUE(o.headerArea.isNull());
    EXPECT_EQ(o.wheelSign, -1.0);
    EXPECT_TRUE(o.stacksOuvertes.isEmpty());
    EXPECT_FALSE(o.copieFaite.has_value());
    EXPECT_FALSE(o.task.isCancelled());

    // Until replaced, log writes the step log and progress drops its text.
    o.log(QStringLiteral("menu introuvable : Fenêtre"));
    // Progress text must not reach the file: the expected content below holds only the single log
    // line.
    o.progress(QStringLiteral("Lecture de la table de mixage"));
    EXPECT_EQ(test::readFile(home.home(QStringLiteral("Library/Logs/TesmoraPatch-diagnostic/etapes.txt"))),
              QStringLiteral("[09:15:02] menu introuvable : Fenêtre\n").toUtf8());

    // Without Logic nothing is read.
    EXPECT_TRUE(o.windows().isEmpty());
    EXPECT_TRUE(o.mainWindow().isNull());
    EXPECT_FALSE(o.pressMenu({QStringLiteral("Fenêtre"), QStringLiteral("Ouvrir la fenêtre principale")}));
    EXPECT_TRUE(o.openMenus().isEmpty());
    EXPECT_TRUE(o.searchFocused().isNull());
    EXPECT_TRUE(o.embeddedMixer().isNull());
    EXPECT_FALSE(o.focusedIsText());
}

TEST(ProjectOrganizer, TheBotSharesTheTidysCancellationAndAimsAtLogic)
{
    test::OrganiserScene s;
    ASSERT_TRUE(s.o.logic().has_value());
    ASSERT_TRUE(s.o.bot.app.has_value());
    EXPECT_EQ(s.o.bot.app->pid, s.logic.pid());
    // Clearing Logic also clears the bot's target, so the bot always follows the organiser's own
    // Logic.
    s.o.setLogic(std::nullopt);
    EXPECT_FALSE(s.o.bot.app.has_value());

    EXPECT_FALSE(s.o.bot.task.isCancelled());
    // Cancelling the organiser's task is seen by the bot's token, so both share one cancellation.
    s.o.task.cancel();
    EXPECT_TRUE(s.o.bot.task.isCancelled());
}

TEST(ProjetError, TheTidysErrorsDescribeThemselvesAsRunErrors)
{
    const struct {
        ProjetError error;
        ProjetError::Kind kind;
        QString description;
    } cases[] = {
        {ProjetError::mixerAbsent(), ProjetError::Kind::MixerAbsent, QStringLiteral("Can\u2019t open Logic\u2019s Mixer (Window \u203A Open Mixer).")},
        {ProjetError::echec(QStringLiteral("« Bus 3 » introuvable.")), ProjetError::Kind::Echec, QStringLiteral("« Bus 3 » introuvable.")},
        {ProjetError::echec(QString()), ProjetError::Kind::Echec, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.kind(), c.kind);
        // Read through the RunError base: description() and what() must both give the text, and
        // what() is its UTF-8 form, empty for an empty echec.
        const RunError& base = c.error;
        EXPECT_EQ(base.description(), c.description);
        EXPECT_EQ(QString::fromUtf8(base.what()), c.description);
    }
}

TEST(ProjectOrganizer, ThePauseAndTheCheckEndWithTheCancellationOfTheTidysTask)
{
    test::VirtualTime time;
    const qint64 debut = time->monotonicMs();
    ProjectOrganizer o;
    // fin returns an empty string when the call ends normally and "cancelled" when it ends by
    // cancellation; the 0.4 s pause moves virtual time by 400 ms, and the check moves it by none.
    EXPECT_EQ(test::fin([&] { o.dormir(0.4); }), QString());
    EXPECT_EQ(test::fin([&] { o.verifierAnnulation(); }), QString());
    EXPECT_EQ(time->monotonicMs() - debut, 400);

    // Cancelled during a pause: it ends there.
    time->schedule(std::chrono::milliseconds(250), [&] { o.task.cancel(); });
    EXPECT_EQ(test::fin([&] { o.dormir(2.0); }), QStringLiteral("cancelled"));
    EXPECT_EQ(time->monotonicMs() - debut, 650);
    // Once cancelled, every pause and check ends at once.
    EXPECT_EQ(test::fin([&] { o.dormir(1.0); }), QStringLiteral("cancelled"));
    // Even a zero pause ends with cancellation once the task is cancelled, and the clock stays at
    // 650.
    EXPECT_EQ(test::fin([&] { o.dormir(0); }), QStringLiteral("cancelled"));
    EXPECT_EQ(test::fin([&] { o.verifierAnnulation(); }), QStringLiteral("cancelled"));
    EXPECT_EQ(time->monotonicMs() - debut, 650);

    // An organiser made for a run shares that run's cancellation, and so does its bot.
    const CancelToken run;
    // Built from a run's token, the organiser and its bot share that token, so cancelling the run
    // reaches both.
    ProjectOrganizer lie(run);
    EXPECT_EQ(test::fin([&] { lie.verifierAnnulation(); }), QString());
    run.cancel();
    EXPECT_TRUE(lie.bot.task.isCancelled());
    EXPECT_EQ(test::fin([&] { lie.verifierAnnulation(); }), QStringLiteral("cancelled"));
    EXPECT_EQ(test::fin([&] { lie.dormir(0.1); }), QStringLiteral("cancelled"));
}

TEST(ProjectOrganizer, TheSharedPlayerKeywordsAndTheEmptyRackMark)
{
    // The order is part of the contract: composerLibraryKeyword sits ninth among the thirteen
    // keywords.
    EXPECT_EQ(supportedPlayers,
              (QStringList{"kontakt", "sine", "spitfire", "abbey road", "bbc symphony", "originals", "albion", "appassionata",
                           composerLibraryKeyword, "british drama", "pigments", "arcade", "keyscape"}));
    // The keyword must already be lower-case and not empty.
    EXPECT_EQ(composerLibraryKeyword, tt::text::lower(composerLibraryKeyword));
    EXPECT_FALSE(composerLibraryKeyword.isEmpty());
    // No keyword may appear twice.
    for (const QString& joueur : supportedPlayers)
        EXPECT_EQ(supportedPlayers.count(joueur), 1) << joueur.toStdString();
    // The mark is five characters: the control character 0x0001 followed by the four letters VIDE.
    EXPECT_EQ(videMarker.size(), 5);
    EXPECT_EQ(videMarker.at(0), QChar(0x0001));
    EXPECT_EQ(videMarker.mid(1), QStringLiteral("VIDE"));
}
