// The old-format Kontakt route on the program's own services: on this machine,
// and end to end on the simulated desktop with the simulated Kontakt 8.

#include "app/cablage.h"
#include "state/services.h"
#include "app/servicesrapides.h"

#include "quickpatches/faux.h"
#include "simdesktop/simkontakt.h"
#include "support/scripteddialogs.h"

#include <QElapsedTimer>

using faux::u8;

namespace {

// The controller's fakes, except for the batch resave: the program's work folders
// and its batch resaver.
class ResaveReel final : public faux::Services {
public:
    // These two overrides send the work-folder preparation and the batch resaver to a real
    // App::ServicesRapides, while every other call stays on the faux::Services fakes. The test
    // later reads `sources` from those fakes to see which files the patches were built from.
    QMap<QString, ResaveJob> prepare(const QList<ResaveItem>& items) override { return m_reels.prepare(items); }
    std::unique_ptr<tt::IReenregistreur> reenregistreur(const tt::CancelToken& annulation) override
    {
        return m_reels.reenregistreur(annulation);
    }

private:
    // The program's own services, one per ResaveReel. Preparing items and building the resaver run
    // through them, not through a fake.
    App::ServicesRapides m_reels;
};

} // namespace

TEST(ServicesRapides, OnThisMachineTheOldFormatRouteStopsAtTheAccessibilityAlert)
{
    tt::test::TempHome home;
    const tt::test::Language francais("fr");
    const App::Cablage cablage;
    tt::test::ScriptedDialogs dialogues;
    // These preconditions hold on the test machine: no hosted instrument is available and no
    // bundle is found. The old-format route therefore has nothing to launch, and the test expects
    // it to end at the permission message.
    EXPECT_FALSE(tt::servicesRapides().kontaktIntegreDisponible());
    EXPECT_FALSE(tt::servicesRapides().findKontakt());

    EtatDisques disques;
    EtatSynthes etat(tt::servicesRapides(), disques);
    etat.setAnciensRestants({faux::instrument(u8("Horns"))});
    etat.reenregistrerKontakt();
    // The French text is expected because `francais` set the language above. The same string must
    // appear both in the summary under kCleAncien and as the first alert.
    const QString attendu = u8("Autorisez TesmoraTemplate dans Réglages Système ▸ Confidentialité ▸ Accessibilité.");
    EXPECT_EQ(etat.bilan().value(EtatSynthes::kCleAncien), attendu);
    // The alert may come after the summary has been set, so the test processes events for up to
    // 2000 ms until one is recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogues.alerts.isEmpty(); }, 2000));
    EXPECT_EQ(dialogues.alerts.first().message, attendu);
    // Once the alert is shown, no resave is left marked as running.
    EXPECT_FALSE(etat.resaveEnCours());
}

TEST(ServicesRapides, TheBatchResaveRunsOnTheProgramsResaverEndToEnd)
{
    faux::Environnement env({}, false);
    tt::sim::SimDesktop desk;
    tt::sim::SimKontakt::Options options;
    // The bundle folder is created on disk so that the path handed to SimKontakt and to
    // lancerResave exists.
    options.bundlePath = tt::applicationsPath(u8("Native Instruments/Kontakt 8/Kontakt 8.app"));
    QDir().mkpath(options.bundlePath);
    tt::sim::SimKontakt kontakt(desk, options);
    ResaveReel services;
    // The environment's state is replaced by one built on ResaveReel and the environment's disks.
    // The batch resave then goes through the program's resaver and not through a fake.
    env.etat = std::make_unique<EtatSynthes>(services, *env.disques);
    EtatSynthes& etat = *env.etat;

    // Two libraries of two instruments each on the user's disk.
    QList<InstrumentDisque> passe;
    QMap<QString, QByteArray> originaux;
    // Two libraries times two names gives four .nki files. Each file holds its library and name
    // joined, for example "StringsLead", and `originaux` keeps these bytes to check afterwards
    // that the files were not changed.
    for (const char* banque : {"Strings", "Brass"}) {
        for (const char* nom : {"Lead", "Pad"}) {
            const QString chemin = env.home.write(
                env.home.home(u8("Disk/Libraries/%1/Instruments/%2.nki").arg(u8(banque), u8(nom))), QByteArray(banque) + nom);
            originaux.insert(chemin, QByteArray(banque) + nom);
            passe << InstrumentDisque{chemin, u8("Kontakt"), u8("Acme"), u8(banque), u8(nom), QString(), false};
        }
    }
    etat.setAnciensRestants(passe);
    QStringList etapes;
    // Each emission of resaveEtapeChanged appends the current step text, so the test can later
    // check that the "2 / 2" step was shown.
    QObject::connect(&etat, &EtatSynthes::resaveEtapeChanged, &etat, [&] { etapes << etat.resaveEtape(); });

    etat.lancerResave(passe, options.bundlePath);
    QElapsedTimer limite;
    limite.start();
    // The resave runs while events are processed, so the loop pumps the event queue. It gives up
    // after 60000 ms of wall time, and the assertion below then fails.
    while (etat.resaveEnCours() && limite.elapsed() < 60000)
        QCoreApplication::processEvents();
    ASSERT_FALSE(etat.resaveEnCours());

    // Kontakt re-saved the copies, one batch per library, and quit; the patches
    // were made from those copies, the user's files untouched.
    EXPECT_EQ(etat.bilan().value(EtatSynthes::kCleAncien), u8("4 patch(es) créé(s)"));
    // The expected counts are one validation per library (2) and one resave per instrument (4).
    // After the batch the simulated application is expected to have quit.
    EXPECT_EQ(kontakt.validated().size(), 2);
    EXPECT_EQ(kontakt.resaved().size(), 4);
    EXPECT_FALSE(kontakt.running());
    ASSERT_EQ(services.sources.size(), 4);
    // Each source the patches were made from must lie under BatchResaver::workBase() and start
    // with SimKontakt::ResavedMark. This shows the copies, not the user's files, were re-saved.
    for (const QString& copie : services.sources) {
        EXPECT_TRUE(tt::isInside(copie, BatchResaver::workBase())) << copie.toStdString();
        EXPECT_TRUE(tt::test::readFile(copie).startsWith(tt::sim::SimKontakt::ResavedMark)) << copie.toStdString();
    }
    // Each original file must still hold exactly the bytes written at the start.
    for (auto it = originaux.cbegin(); it != originaux.cend(); ++it)
        EXPECT_EQ(tt::test::readFile(it.key()), it.value());
    EXPECT_TRUE(etapes.contains(u8("Ré-enregistrés : 2 / 2")));
    // A successful batch leaves no old-format instruments remaining.
    EXPECT_TRUE(etat.anciensRestants().isEmpty());
}

TEST(ServicesRapides, TheHostedRouteIsTheHostedKontaktInForce)
{
    // A hosted Kontakt that makes the first record, finds the second's patch and
    // fails the third.
    class Integre final : public tt::IKontaktIntegre {
    public:
        bool disponible() const override { return true; }
        void lot(const QList<Patch>& patches, std::function<void(const QString&)> log,
                 std::function<void(qint64, qint64, const QString&)> etape, tt::CancelToken,
                 std::function<void(const ResultatLot&)> fin) override
        {
            recus = patches;
            for (qsizetype k = 0; k < patches.size(); ++k)
                etape(k + 1, patches.size(), patches[k].name);
            log(u8("✓ a"));
            fin(ResultatLot{1, 1, {u8("c")}, {u8("a")}});
        }
        QList<Patch> recus;
    };
    tt::test::TempHome home;
    const tt::test::Language francais("fr");
    auto integre = std::make_shared<Integre>();
    tt::ScopedServices scope;
    // The hosted instance is installed in the scoped services, and App::ServicesRapides is then
    // expected to report it as available.
    scope.install<tt::IKontaktIntegre>(integre);
    App::ServicesRapides services;
    EXPECT_TRUE(services.kontaktIntegreDisponible());

    const QList<Patch> patches{Patch(u8("/a.nki"), u8("Acme"), u8("B"), u8("a"), QString(), 99),
                               Patch(u8("/b.nki"), u8("Acme"), u8("B"), u8("b"), QString(), 99),
                               Patch(u8("/c.nki"), u8("Acme"), u8("B"), u8("c"), QString(), 99)};
    QStringList lignes;
    QList<qint64> numeros;
    std::optional<tt::LotIntegre> resultat;
    // lotIntegre is expected to pass the three patches through unchanged and relay the step
    // numbers 1, 2 and 3 and the single log line. It should also hand back a LotIntegre whose
    // fields equal the ResultatLot given to `fin`.
    services.lotIntegre(
        patches, [&](const QString& l) { lignes << l; }, [&](qint64 k, qint64, const QString&) { numeros << k; },
        [&](const tt::LotIntegre& r) { resultat = r; });
    // The result may be delivered through the event loop, so the test waits up to 2000 ms for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return resultat.has_value(); }, 2000));
    EXPECT_EQ(*resultat, (tt::LotIntegre{1, 1, {u8("c")}, {u8("a")}}));
    EXPECT_EQ(integre->recus, patches);
    EXPECT_EQ(numeros, (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(lignes, QStringList{u8("✓ a")});
}
