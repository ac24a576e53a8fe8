// The tidy as the executable installs it: each call runs a new organiser with the
// log, progress and cancellation it is given, on the simulated desktop.

#include "state/organisateurlogic.h"

#include "automation/builderror.h"
#include "organiser/projeterror.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

struct Appel {
    QString erreur;
    QStringList lignes;
};

Appel ranger(const tt::CancelToken& jeton)
{
    Appel a;
    OrganisateurLogic organisateur;
    try {
        // One tidy with default options, no tracks and a classifier that returns nothing; each log
        // line is collected, a cancellation becomes the text "cancelled" and an organiser error
        // becomes its description, so both outcomes compare as strings.
        organisateur.ranger(
            ProjetOptions::parDefaut(), {}, [](const QStringList&) { return QList<Classement>{}; },
            [&a](const QString& l) { a.lignes << l; }, [](const QString&) {}, jeton);
    } catch (const tt::TaskCancelled&) {
        a.erreur = QStringLiteral("cancelled");
    } catch (const ProjetError& e) {
        a.erreur = e.description();
    }
    return a;
}

} // namespace

TEST(OrganisateurLogic, EachTidyRunsTheOrganiserWithTheGivenLogAndCancellation)
{
    tt::test::TempHome home;
    tt::sim::SimDesktop desk;
    {
        SCOPED_TRACE("Logic not running: nothing logged");
        // No simulated Logic process exists yet, so the organiser fails with the missing-Logic
        // error before it writes any line.
        const Appel a = ranger(tt::CancelToken());
        EXPECT_EQ(a.erreur, ProjetError::logicAbsent().description());
        EXPECT_TRUE(a.lignes.isEmpty());
    }
    tt::sim::SimLogic logic(desk, {});
    desk.setFrontmost(logic.pid());
    {
        SCOPED_TRACE("cancelled before the first pause: the start line only");
        const tt::CancelToken jeton;
        // Cancelled before the call, the run still writes its start line before it reaches the
        // first point that checks the token.
        jeton.cancel();
        const Appel a = ranger(jeton);
        EXPECT_EQ(a.erreur, QStringLiteral("cancelled"));
        ASSERT_EQ(a.lignes.size(), 1);
        EXPECT_TRUE(a.lignes.first().startsWith(QStringLiteral("rangement : début ("))) << a.lignes.first().toStdString();
    }
}
