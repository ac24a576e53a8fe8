// The window state's Kontakt run and the quick patches' old-format route reach the
// real hosted Kontakt through the application's wiring: absent on this machine, a
// batch on the simulated Kontakt 8 unit, in our Qt window.

#include "app/cablage.h"
#include "state/etat.h"
#include "state/services.h"

#include "disks/disques.h"
#include "disks/etatdisques.h"

#include "kontakt/fenetreunite.h"
#include "kontakt/view/fenetreunitewidget.h"
#include "library/bibliotheque.h"
#include "library/editeurs.h"
#include "patches/empreinte.h"
#include "platform/registry.h"
#include "quickpatches/etatsynthes.h"
#include "quickpatches/services.h"
#include "readers/creationkontakt.h"
#include "simdesktop/simkontaktunit.h"
#include "support/guards.h"
#include "support/kontaktgabarit.h"
#include "support/pluginfixtures.h"
#include "support/scripteddialogs.h"
#include "support/temphome.h"

#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// What one batch reports. fini turns true only in the completion callback, so once it holds,
// resultat is final; logs and etapes keep the messages and progress lines in the order they
// arrived.
struct Lot {
    bool fini = false;
    ResultatLot resultat;
    QStringList logs;
    QStringList etapes;
};

// Runs a batch on the hosted Kontakt held by the registry and spins the Qt event loop until the
// completion callback fires, for at most 60 seconds. Every callback captures the shared_ptr, so
// one that arrives after a timeout still writes into a live Lot. Each progress line is "n/total
// name": the second of two Violins patches gives "2/2 Violins". The CancelToken is a fresh one
// that the test never triggers.
std::shared_ptr<Lot> lancer(const QList<Patch>& patches)
{
    auto lot = std::make_shared<Lot>();
    tt::kontaktIntegre().lot(
        patches, [lot](const QString& l) { lot->logs << l; },
        [lot](qint64 n, qint64 total, const QString& nom) { lot->etapes << QStringLiteral("%1/%2 %3").arg(n).arg(total).arg(nom); },
        tt::CancelToken(), [lot](const ResultatLot& r) {
            lot->resultat = r;
            lot->fini = true;
        });
    // EXPECT rather than ASSERT: on a timeout the failure is recorded but the lot is still
    // returned, so the caller's checks report on whatever had arrived.
    EXPECT_TRUE(QTest::qWaitFor([lot] { return lot->fini; }, 60000));
    return lot;
}

// The program's wiring, then the simulated desktop with the Kontakt 8 unit (made
// after the wiring, its Audio Units are the ones in force), and the resources the
// patch writer copies.
class KontaktIntegreCableUnite : public ::testing::Test {
protected:
    // Members are built before SetUp, so the temporary home already exists and the Kontakt and
    // plugin resources land inside it; clearing the Empreinte cache keeps entries from an earlier
    // test out of this one.
    void SetUp() override
    {
        Empreinte::viderCache();
        ASSERT_TRUE(tt::test::kontakt::ecrireRessources(tt::resourcesPath()));
        ASSERT_TRUE(tt::test::plugins::writeResources(tt::resourcesPath()));
    }
    // Cleared again so this test's entries do not reach the next one.
    void TearDown() override { Empreinte::viderCache(); }

    // A Kontakt instrument file in the user's libraries.
    QString nki(const QString& nom) { return home.write(home.home(QStringLiteral("Libraries/Strings/%1.nki").arg(nom)), "nki"); }

    // Declaration order is construction order: the temporary home and the French language are in
    // place before the wiring is built, and at teardown the unit and the desktop are destroyed
    // before the wiring.
    tt::test::TempHome home;
    const tt::test::Language francais{"fr"};
    const App::Cablage cablage;
    tt::sim::SimDesktop desk;
    tt::sim::SimKontaktUnit unite{desk};
};

} // namespace

// With no simulated desktop there is no Kontakt unit, so the wiring reports the hosted Kontakt as
// unavailable.
TEST(KontaktIntegreCable, OnThisMachineTheHostedKontaktIsNeverAvailable)
{
    tt::test::TempHome home;
    const tt::test::Language francais("fr");
    {
        const App::Cablage cablage;
        EXPECT_FALSE(tt::kontaktIntegre().disponible());
        // The unit window service the wiring installs is the Qt widget one.
        EXPECT_NE(dynamic_cast<tt::FenetresUniteWidget*>(&tt::fenetresUnite()), nullptr);
        // Asked anyway, the batch says why and fails as a whole.
        const auto lot = lancer({Patch(QStringLiteral("/x/A.nki"), QStringLiteral("Acme"), QStringLiteral("B"), QStringLiteral("A"), {}, 1)});
        // No counts and "Kontakt" as the only entry of the third list; no progress step is ever
        // reported.
        EXPECT_EQ(lot->resultat, (ResultatLot{0, 0, {QStringLiteral("Kontakt")}, {}}));
        EXPECT_EQ(lot->logs, QStringList{QStringLiteral("Kontakt 8 (Audio Unit) introuvable sur ce Mac.")});
        EXPECT_TRUE(lot->etapes.isEmpty());
    }
    // Once the wiring is destroyed, neither service is left in the registry.
    EXPECT_EQ(tt::registry().peek<tt::IKontaktIntegre>(), nullptr);
    EXPECT_EQ(tt::registry().peek<tt::IFenetresUnite>(), nullptr);
}

// The same patch is passed twice: both are stepped through (1/2 and 2/2), yet the result counts 1
// and 1 and lists Violins once.
TEST_F(KontaktIntegreCableUnite, TheHostedKontaktInForceWritesItsPatchesInOurQtWindow)
{
    ASSERT_TRUE(tt::kontaktIntegre().disponible());
    const QString violins = nki(QStringLiteral("Violins"));
    const Patch violons(violins, QStringLiteral("Acme"), QStringLiteral("Strings"), QStringLiteral("Violins"), QStringLiteral("violon"), 1,
                        {}, QStringLiteral("Kontakt"), violins);
    const auto lot = lancer({violons, violons});
    EXPECT_EQ(lot->resultat, (ResultatLot{1, 1, {}, {QStringLiteral("Violins")}}));
    EXPECT_EQ(lot->etapes, (QStringList{QStringLiteral("1/2 Violins"), QStringLiteral("2/2 Violins")}));
    EXPECT_TRUE(lot->logs.contains(QStringLiteral("✓ Violins")));
    // The written patch holds the vstdata the simulated unit yields for Violins, which shows that
    // Kontakt loaded that instrument before its state was saved.
    EXPECT_EQ(tt::test::plugins::pluginStateOf(KontaktRapide::destination(violons)).value(QStringLiteral("vstdata")).toByteArray(),
              tt::sim::SimKontaktUnit::vstdata(QStringLiteral("Violins")));
    // Kontakt's interface was shown in our window, titled as ours, then closed.
    ASSERT_EQ(unite.hosts().size(), 1);
    EXPECT_EQ(unite.hosts().first().title, QStringLiteral("Kontakt 8 — création des patches"));
    // A nonzero native parent means the interface was embedded in one of our windows rather than
    // opened on its own.
    EXPECT_NE(unite.hosts().first().nativeParent, 0u);
    EXPECT_FALSE(unite.window());
}

TEST_F(KontaktIntegreCableUnite, TheWindowStatesPatchGenerationMakesKontaktPatchesWithoutLogic)
{
    tt::test::ScriptedDialogs dialogues;
    Etat etat;
    // Waits up to 20 seconds for the state's library to finish loading before asking for patches.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !etat.bib().chargement(); }, 20000));
    const QString cellos = nki(QStringLiteral("Cellos"));
    const Patch celli(cellos, QStringLiteral("Acme"), QStringLiteral("Strings"), QStringLiteral("Cellos"), QStringLiteral("violoncelle"), 1, {},
                      QStringLiteral("Kontakt"), cellos);

    etat.creer(QList<Patch>{celli});
    // enCours is already true when creer returns, so the creation runs asynchronously and is
    // awaited below.
    ASSERT_TRUE(etat.enCours());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !etat.enCours(); }, 60000));
    ASSERT_TRUE(etat.bilan().has_value());
    EXPECT_TRUE(etat.bilan()->startsWith(QStringLiteral("1 patch(es) Kontakt créé(s) sur 1, sans Logic"))) << etat.bilan()->toStdString();
    EXPECT_EQ(tt::test::plugins::pluginStateOf(KontaktRapide::destination(celli)).value(QStringLiteral("vstdata")).toByteArray(),
              tt::sim::SimKontaktUnit::vstdata(QStringLiteral("Cellos")));
    // One host for the whole batch, and its window is gone at the end.
    EXPECT_EQ(unite.hosts().size(), 1);
    EXPECT_FALSE(unite.window());
}

TEST_F(KontaktIntegreCableUnite, TheQuickPatchesOldFormatRouteWritesItsPatchesThroughTheHostedKontakt)
{
    tt::test::ScriptedDialogs dialogues;
    ASSERT_TRUE(tt::servicesRapides().kontaktIntegreDisponible());

    QList<InstrumentDisque> anciens;
    for (const QString& nom : {QStringLiteral("Violins"), QStringLiteral("Cellos")}) {
        anciens << InstrumentDisque{nki(nom), QStringLiteral("Kontakt"), QStringLiteral("Acme"), QStringLiteral("Strings"), nom,
                                    QStringLiteral("violon"), false};
    }
    // The instruments are saved first, then the disk state is built; waiting on the pool and
    // processing events lets its background loading finish and deliver before EtatSynthes reads
    // it.
    Disques::enregistrer(anciens);
    EtatDisques disques;
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    {
        // The inner block destroys the quick patches' state before the final wait on the pool.
        EtatSynthes etat(tt::servicesRapides(), disques);
        etat.setAnciensRestants(anciens);
        etat.reenregistrerKontakt();
        // The resave starts asynchronously: it is in progress as soon as the call returns.
        ASSERT_TRUE(etat.resaveEnCours());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !etat.resaveEnCours(); }, 60000));

        // No refusal: the only alert announces the patches made.
        ASSERT_EQ(dialogues.alerts.size(), 1);
        EXPECT_EQ(dialogues.alerts.first().message, QStringLiteral("2 patch(es) créé(s)"));
        EXPECT_TRUE(dialogues.alerts.first().informativeText.startsWith(QStringLiteral("• Violins\n• Cellos")));
        EXPECT_EQ(etat.bilan().value(EtatSynthes::kCleAncien), QStringLiteral("2 patch(es) créé(s)"));
        EXPECT_TRUE(etat.anciensRestants().isEmpty());
        // Each patch holds the state of Kontakt with its own instrument loaded.
        for (const InstrumentDisque& i : anciens) {
            // The destination is worked out from the instrument and its editor as resolved in the
            // editors table, as the route itself does.
            const QString patch = KontaktRapide::destination(i, Editeurs::resoudre(i.editeur, Editeurs::table()));
            EXPECT_EQ(tt::test::plugins::pluginStateOf(patch).value(QStringLiteral("vstdata")).toByteArray(),
                      tt::sim::SimKontaktUnit::vstdata(i.nom))
                << patch.toStdString();
        }
        // One unit, in our window, closed at the end.
        ASSERT_EQ(unite.hosts().size(), 1);
        EXPECT_EQ(unite.hosts().first().title, QStringLiteral("Kontakt 8 — création des patches"));
        EXPECT_FALSE(unite.window());
    }
    // Lets pool tasks started during the resave finish before the fixture's members are destroyed.
    QThreadPool::globalInstance()->waitForDone();
}
