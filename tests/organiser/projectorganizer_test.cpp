// The organiser as a tidy makes it: its fields' first values, its journal and
// its bot.

#include "scene.h"

#include "support/guards.h"

#include <gtest/gtest.h>

using namespace tt;

TEST(ProjectOrganizer, ANewOrganiserStartsEmptyAndWritesItsLinesToTheStepLog)
{
    test::TempHome home;
    test::VirtualTime time(QDateTime(QDate(2026, 3, 5), QTime(9, 15, 2)));
    ProjectOrganizer o;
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
    EXPECT_FALSE(o.projetImpose.has_value());

    // Until replaced, log writes the step log and progress drops its text.
    o.log(QStringLiteral("menu introuvable : Fenêtre"));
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
    s.o.setLogic(std::nullopt);
    EXPECT_FALSE(s.o.bot.app.has_value());

    EXPECT_FALSE(s.o.bot.task.isCancelled());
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
        const RunError& base = c.error;
        EXPECT_EQ(base.description(), c.description);
        EXPECT_EQ(QString::fromUtf8(base.what()), c.description);
    }
}
