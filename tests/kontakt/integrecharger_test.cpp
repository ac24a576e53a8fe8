// Loading instruments into the hosted Kontakt through the Lua bridge: the script
// started from Kontakt's menus, then its answer read back.

#include "integrescene.h"

#include "kontakt/logiccapturer.h"

#include "automation/builderror.h"
#include "platform/defaults.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tt;
using test::IntegreScene;
using Erreur = KontaktIntegre::Erreur;
using Options = sim::KontaktUnitOptions;

namespace {

// Drops the open's log line only when it comes first, so indexes count from the load's own lines.
QStringList apresOuverture(const QStringList& logs)
{
    QStringList out = logs;
    if (!out.isEmpty() && out.first().startsWith(QLatin1String("Kontakt 8.14.1 ouvert")))
        out.removeFirst();
    return out;
}

// Truncates and rewrites the answer file with the given bytes, standing in for the script's
// answer; an ASSERT failing here returns from this helper only, not from the test.
void ecrireReponse(const QByteArray& octets)
{
    QFile f(LogicCapturer::chargeFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
}

} // namespace

TEST(KontaktIntegreCharger, TheFirstInstrumentTriesTheRecentScriptsThenTheFileDialogAndTheNextOnesRerun)
{
    IntegreScene s;
    const std::shared_ptr<KontaktIntegre> k = s.ouverte();
    const QString violons = s.nki(QStringLiteral("Strings/Violins.nki"));
    const QString altos = s.nki(QStringLiteral("Strings/Violas.nki"));

    // Run on this thread, which serves no events meanwhile: a load never waits
    // for the main thread.
    EXPECT_EQ(k->charger(violons), QStringLiteral("Violins"));
    EXPECT_TRUE(k->scriptEcrit);
    // The request file holds the instrument path, then the current token, each on its own line.
    EXPECT_EQ(test::bytesOf(LogicCapturer::nextFile()), (violons + u'\n' + LogicCapturer::jeton() + u'\n').toUtf8());
    EXPECT_TRUE(k->scriptLance);
    EXPECT_TRUE(QFile::exists(LogicCapturer::luaScript()));
    EXPECT_EQ(s.vue()->scriptsRun(), QStringList{LogicCapturer::luaScript()});
    EXPECT_EQ(s.vue()->instrument(), QStringLiteral("Violins"));
    // The recent list shows no script of ours: two Escapes, then the file dialog
    // with the script's path typed into its go-to field.
    EXPECT_EQ(s.vue()->entriesClicked(), (QStringList{QStringLiteral("Files"), QStringLiteral("Run recent Lua script"), QStringLiteral("Files"),
                                                      QStringLiteral("Run Lua Script…")}));
    // The expected keystrokes: two Escapes, keys::G and keys::A, one keys::A per character of the
    // script path, then two Returns, so the path's length sets the list's length.
    QList<quint16> attendues{keys::Escape, keys::Escape, keys::G, keys::A};
    for (qsizetype i = 0; i < LogicCapturer::luaScript().size(); ++i)
        attendues << keys::A;
    attendues << keys::Return << keys::Return;
    EXPECT_EQ(s.touches(), attendues);
    const QStringList lignes = apresOuverture(s.logs);
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(lignes[0], QStringLiteral("  script lancé (Run Lua Script…)"));
    // The load time is printed with one decimal, followed by the instrument name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^  chargé en \\d+\\.\\d s : Violins$")).match(lignes[1]).hasMatch()) << lignes[1].toStdString();

    // The next one: only "Rerun last Lua Script".
    s.desk.clearEvents();
    EXPECT_EQ(k->charger(altos), QStringLiteral("Violas"));
    EXPECT_EQ(test::bytesOf(LogicCapturer::nextFile()), (altos + u'\n' + LogicCapturer::jeton() + u'\n').toUtf8());
    // mid(4) skips the four entries clicked by the first load.
    EXPECT_EQ(s.vue()->entriesClicked().mid(4), (QStringList{QStringLiteral("Files"), QStringLiteral("Rerun last Lua Script")}));
    EXPECT_TRUE(s.touches().isEmpty());
    EXPECT_EQ(s.vue()->scriptsRun().size(), 2);
    EXPECT_EQ(s.vue()->instrument(), QStringLiteral("Violas"));

    // When the rerun entry cannot be reached, nothing else is tried.
    s.desk.setRecognitionFails(s.unit->window(), true);
    s.logs.clear();
    try {
        k->charger(violons);
        FAIL() << "no error";
    } catch (const Erreur& e) {
        EXPECT_EQ(e, Erreur::menu(QStringLiteral("Rerun last Lua Script")));
    }
    // No entry was clicked beyond the six from earlier loads, and the three log lines are the
    // three search attempts.
    EXPECT_EQ(s.vue()->entriesClicked().size(), 6);
    EXPECT_EQ(s.logs.size(), 3);
    for (const QString& l : s.logs)
        EXPECT_TRUE(l.startsWith(QStringLiteral("  « Rerun last Lua Script » introuvable (essai "))) << l.toStdString();
}

TEST(KontaktIntegreCharger, AScriptListedAmongTheRecentOnesIsPickedThere)
{
    IntegreScene s([](Options& o) {
        // Our script comes second among the recent ones and is chosen by its file name as shown on
        // screen.
        o.view.recentScripts = {QStringLiteral("/Users/x/Documents/other.lua"), LogicCapturer::luaScript()};
    });
    const std::shared_ptr<KontaktIntegre> k = s.ouverte();
    EXPECT_EQ(k->charger(s.nki(QStringLiteral("Brass/Horns.nki"))), QStringLiteral("Horns"));
    EXPECT_EQ(s.vue()->entriesClicked(),
              (QStringList{QStringLiteral("Files"), QStringLiteral("Run recent Lua script"), QStringLiteral("tesmoratemplate.lua")}));
    EXPECT_TRUE(s.touches().isEmpty());
    EXPECT_EQ(apresOuverture(s.logs).first(), QStringLiteral("  script lancé (Run recent Lua script, lu à l’écran)"));
    EXPECT_TRUE(k->scriptLance);
}

TEST(KontaktIntegreCharger, TheAnswerIsTheCurrentRequestsOnlyAndOkExactlyMeansLoaded)
{
    // The answer is the token, then "ok" or "erreur", then the text: an exact lowercase "ok" gives
    // the name, with further lines joined by a space ("\nok\nCellos\nLong" gives "Cellos Long");
    // anything else gives Erreur::kontakt with the joined rest; an older token gives pasDeReponse.
    const struct {
        const char* cas;
        std::optional<QByteArray> reponse; // after the token; none: the script's own answer
        std::optional<QString> nom;        // returned
        std::optional<Erreur> erreur;
        bool ancienJeton = false;
    } cas[] = {
        {"the script's answer", std::nullopt, QStringLiteral("Cellos"), std::nullopt},
        {"exactly two lines", QByteArray("\nok"), QString(), std::nullopt},
        {"an empty third line", QByteArray("\nok\n"), QString(), std::nullopt},
        {"a name over two lines", QByteArray("\nok\nCellos\nLong"), QStringLiteral("Cellos Long"), std::nullopt},
        {"an error over lines 3 and 4", QByteArray("\nerreur\nFile not found:\n/x/Cellos.nki"), std::nullopt,
         Erreur::kontakt(QStringLiteral("File not found: /x/Cellos.nki"))},
        {"OK in capitals", QByteArray("\nOK\nCellos"), std::nullopt, Erreur::kontakt(QStringLiteral("Cellos"))},
        {"ok and a carriage return", QByteArray("\nok\r\nCellos"), std::nullopt, Erreur::kontakt(QStringLiteral("Cellos"))},
        {"an older token", QByteArray("\nok\nCellos"), std::nullopt, Erreur::pasDeReponse(), true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        qint64 lance = -1;
        IntegreScene* scene = nullptr;
        // scene is set just after construction; afterRun reads it only when a script runs, which
        // is after that assignment.
        IntegreScene s([&](Options& o) {
            if (!c.reponse)
                return;
            o.view.afterRun = [&](const QString&) {
                lance = scene->now();
                // Any token other than the current one marks the answer as belonging to an older
                // request.
                const QByteArray jeton = c.ancienJeton ? QByteArray("0000-OLD") : LogicCapturer::jeton().toUtf8();
                ecrireReponse(jeton + *c.reponse);
            };
        });
        scene = &s;
        const std::shared_ptr<KontaktIntegre> k = s.ouverte();
        const QString cellos = s.nki(QStringLiteral("Strings/Cellos.nki"));
        const qint64 debut = s.now();
        try {
            const QString nom = k->charger(cellos);
            ASSERT_TRUE(c.nom.has_value());
            EXPECT_EQ(nom, *c.nom);
            EXPECT_TRUE(apresOuverture(s.logs).last().endsWith(QStringLiteral(" s : ") + *c.nom)) << s.logs.last().toStdString();
        } catch (const Erreur& e) {
            ASSERT_TRUE(c.erreur.has_value()) << e.description().toStdString();
            EXPECT_EQ(e, *c.erreur);
        }
        // An answer to our request, even an error, tells that Kontakt answers
        // through the bridge; an older request's does not.
        EXPECT_EQ(Defaults::boolValue(LogicCapturer::kCleLuaOK, false), !c.ancienJeton);
        if (c.ancienJeton) {
            // 120 s from the request, the menus' time included: the script
            // started well after the request, and the wait still ended 120 s
            // after the request.
            const qint64 ecoule = s.now() - debut;
            // The script started more than 10 s after the request, yet the deadline still counts
            // from the request: the wait ends between 120 000 and 120 400 ms.
            EXPECT_GT(lance - debut, 10000);
            EXPECT_GE(ecoule, 120000);
            EXPECT_LT(ecoule, 120000 + 400);
            // A stale answer does not trigger a second run of the script.
            EXPECT_EQ(s.vue()->scriptsRun().size(), 1);
        }
    }
}

TEST(KontaktIntegreCharger, ACancelledLoadEndsAtItsNextWait)
{
    // runDelay holds the script's run back by 60 s, far past the cancel at 20 s.
    IntegreScene s([](Options& o) { o.view.runDelay = std::chrono::milliseconds(60000); });
    const std::shared_ptr<KontaktIntegre> k = s.ouverte();
    const QString nki = s.nki(QStringLiteral("a.nki"));
    const CancelToken tache;
    // Copies of a CancelToken share one state here: the copy in the scheduled lambda cancels the
    // one the bot checks.
    k->bot.task = tache;
    // The user's stop, 20 s into the load.
    s.desk.clock().schedule(std::chrono::milliseconds(20000), [tache] { tache.cancel(); });
    const qint64 debut = s.now();
    EXPECT_THROW(k->charger(nki), TaskCancelled);
    // The load stops within about 1 s of the cancel, although the script had already been written
    // and launched.
    EXPECT_LT(s.now() - debut, 21000);
    EXPECT_TRUE(k->scriptEcrit);
    EXPECT_TRUE(k->scriptLance);
}

TEST(KontaktIntegreCharger, ARequestThatCannotBeWrittenEndsTheLoadBeforeAnyMenu)
{
    IntegreScene s;
    const std::shared_ptr<KontaktIntegre> k = s.ouverte();
    // An instrument path the request file cannot carry.
    EXPECT_THROW(k->charger(QStringLiteral("/Libraries/a\nb.nki")), CaptureError);
    EXPECT_FALSE(k->scriptEcrit);
    EXPECT_TRUE(s.clics().isEmpty());
}
