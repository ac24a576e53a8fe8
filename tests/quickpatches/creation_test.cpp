// The runs of one player, of the SINE Player instruments and of NKS banks, and
// how every run ends.

#include "faux.h"

#include "library/patchesmodifies.h"

#include <QSignalSpy>

using faux::u8;

namespace {

// Names are "Son 1" to "Son n", 1-based and unpadded. The SINE test below pads its names to two
// digits instead.
QList<Synthes::Preset> presets(int n, const char* prefixe = "Son")
{
    QList<Synthes::Preset> out;
    for (int i = 1; i <= n; ++i)
        out << faux::preset(QStringLiteral("%1 %2").arg(u8(prefixe)).arg(i));
    return out;
}

// The progress values a controller goes through.
struct Suivi {
    // Records every value at each `progressionChanged`, in order. It must be built before the run
    // it watches, since earlier values are not seen.
    explicit Suivi(EtatSynthes& etat)
    {
        QObject::connect(&etat, &EtatSynthes::progressionChanged, &etat, [this, &etat] { vues << etat.progression(); });
    }
    QList<EtatSynthes::Avancement> vues;
};

} // namespace

TEST(Creation, APlayerRunMakesWhatIsMissingAndEndsTheRun)
{
    faux::Environnement env;
    faux::Services& s = env.services;
    // Serum gets 14 presets and "Son 14" is set to fail. "Son 1" already has a patch, so detection
    // counts 13 new.
    s.installes = {Synthes::Lecteur::serum};
    QList<Synthes::Preset> tous = presets(14);
    s.setPresets(Synthes::Lecteur::serum, tous);
    s.echecs = {{u8("Son 14"), u8("préréglage illisible")}};
    // One already made before the run.
    faux::bundle(s.destination(Synthes::Lecteur::serum, tous[0]));
    EtatSynthes& etat = *env.etat;
    etat.detecter(false);
    env.attendre();
    ASSERT_EQ(etat.lignes().size(), 1);
    EXPECT_EQ(etat.lignes()[0].nouveaux, 13);

    env.dialogues.liste = {tt::FenetreApp{1, u8("TesmoraTemplate"), true, false, true}};
    faux::Compteur notes(PatchesModifies::kNom);
    Suivi suivi(etat);
    // The run starts at (0, 13): its total is the missing count, not the 14 presets.
    etat.creer(etat.lignes()[0]);
    EXPECT_EQ(etat.enCours(), Synthes::Lecteur::serum);
    EXPECT_EQ(etat.progression(), EtatSynthes::Avancement(0, 13));
    env.attendre();

    // Of the 13 missing, 12 are made and 1 fails. The failed preset stays new, so the recount
    // gives 1.
    EXPECT_EQ(etat.bilan().value(u8("serum")), u8("12 patch(es) créé(s) · 1 erreur(s) : Son 14 : préréglage illisible"));
    EXPECT_FALSE(etat.enCours());
    EXPECT_EQ(etat.lignes()[0].nouveaux, 1);
    // Progress is published at 10 and again at the end, giving 0, 10 and 13 of 13.
    EXPECT_EQ(suivi.vues, (QList<EtatSynthes::Avancement>{{0, 13}, {10, 13}, {13, 13}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes.n() == 1; }, 2000));
    EXPECT_TRUE(QFileInfo::exists(PatchesModifies::marqueur()));
    ASSERT_EQ(env.dialogues.alertes.size(), 1);
    EXPECT_EQ(env.dialogues.alertes[0].demande.message, u8("12 patch(es) créé(s)"));
    // The list starts at "Son 2" because "Son 1" existed before the run.
    EXPECT_TRUE(env.dialogues.alertes[0].demande.informativeText.startsWith(u8("• Son 2\n• Son 3\n")));
    // Waiting a little longer checks that the run sends only one notification.
    QTest::qWait(20);
    EXPECT_EQ(notes.n(), 1);
}

TEST(Creation, ARunWithNothingToMakeTouchesTheMarkerWithoutAlert)
{
    faux::Environnement env;
    faux::Services& s = env.services;
    EtatSynthes& etat = *env.etat;
    faux::Compteur notes(PatchesModifies::kNom);

    // A player whose presets all have patches: the writer meets them as made.
    const QList<Synthes::Preset> deux = presets(2);
    for (const Synthes::Preset& p : deux)
        faux::bundle(s.destination(Synthes::Lecteur::glass, p));
    etat.creer(EtatSynthes::Ligne{Synthes::Lecteur::glass, deux, 0});
    EXPECT_EQ(etat.progression(), EtatSynthes::Avancement(0, 0));
    env.attendre();
    EXPECT_EQ(etat.bilan().value(u8("glass")), u8("0 patch(es) créé(s)"));

    // The SINE run, with an empty list.
    etat.creerSine();
    EXPECT_TRUE(etat.sineEnCours());
    env.attendre();
    EXPECT_EQ(etat.bilan().value(u8("sine")), u8("0 patch(es) créé(s)"));
    EXPECT_FALSE(etat.sineEnCours());

    // One notification per run, two in all. No alert appears since nothing was made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes.n() == 2; }, 2000));
    EXPECT_TRUE(QFileInfo::exists(PatchesModifies::marqueur()));
    EXPECT_TRUE(env.dialogues.alertes.isEmpty());
}

TEST(Creation, AMissingReferenceMakesNothingAndLeavesTheProgressAtZero)
{
    faux::Environnement env;
    // Without the reference patch, the run reports a single error rather than one per preset.
    // Progress stays at (0, 7).
    env.services.referenceLecteur = false;
    EtatSynthes& etat = *env.etat;
    etat.creer(EtatSynthes::Ligne{Synthes::Lecteur::pigments, presets(7), 7});
    env.attendre();
    EXPECT_EQ(etat.bilan().value(u8("pigments")), u8("0 patch(es) créé(s) · 1 erreur(s) : patch de référence introuvable"));
    EXPECT_EQ(etat.progression(), EtatSynthes::Avancement(0, 7));
    EXPECT_TRUE(env.dialogues.alertes.isEmpty());
}

TEST(Creation, SineRunMakesTheMissingPatchesAndRecounts)
{
    QList<InstrumentDisque> instruments;
    // Names are padded to two digits, "Son 01" to "Son 13", so the error list below begins with
    // "Son 01".
    for (int i = 1; i <= 13; ++i)
        instruments << faux::instrument(QStringLiteral("Son %1").arg(i, 2, 10, QLatin1Char('0')), u8("SINE"), u8("Legacy"),
                                        u8("Orchestral Tools"));
    faux::Environnement env(instruments);
    faux::Services& s = env.services;
    s.echecs = {{u8("Son 13"), u8("numéro d’instrument SINE inconnu")}};
    EtatSynthes& etat = *env.etat;
    etat.detecter(false);
    env.attendre();
    ASSERT_EQ(etat.sine().size(), 13);
    // One already has its patch: 12 to make.
    faux::bundle(PatchsSINE::destination(etat.sine()[0]));

    Suivi suivi(etat);
    etat.creerSine();
    // One of the 13 already has its patch, so the run's total is 12.
    EXPECT_EQ(etat.progression(), EtatSynthes::Avancement(0, 12));
    env.attendre();
    EXPECT_EQ(etat.bilan().value(u8("sine")), u8("11 patch(es) créé(s) · 1 erreur(s) : Son 13 : numéro d’instrument SINE inconnu"));
    // No progress after the last entry: it stays at the last multiple of 10.
    EXPECT_EQ(suivi.vues, (QList<EtatSynthes::Avancement>{{0, 12}, {10, 12}}));
    // After the recount only the failed "Son 13" is still new, while the list keeps all 13.
    EXPECT_EQ(etat.sineNouveaux(), 1);
    EXPECT_EQ(etat.sine().size(), 13);
    EXPECT_EQ(s.referencesSine.size(), 1);
    ASSERT_EQ(env.dialogues.alertes.size(), 1);
    EXPECT_EQ(env.dialogues.alertes[0].demande.message, u8("11 patch(es) créé(s)"));

    // Without the reference patch, every entry fails and all are counted.
    s.reference.reset();
    // Clearing the Logic library root removes the patches made before, so all 13 are tried again.
    // Each fails without the reference.
    QDir(Bibliotheque::racineLogic()).removeRecursively();
    etat.creerSine();
    env.attendre();
    EXPECT_TRUE(etat.bilan().value(u8("sine")).startsWith(u8("0 patch(es) créé(s) · 13 erreur(s) : Son 01 : ")));
}

TEST(Creation, BusyFlagsGuardTheRuns)
{
    faux::Environnement env({faux::instrument(u8("Harp"), u8("SINE"))});
    faux::Services& s = env.services;
    EtatSynthes& etat = *env.etat;
    etat.detecter(false);
    env.attendre();
    const EtatSynthes::Ligne ligne{Synthes::Lecteur::modo, presets(3), 3};
    const NKS::Banque banque = faux::banqueNKS(u8("Pads"), {u8("a")});

    // During a player run: SINE, NKS and another player run are refused.
    s.porteCreer.fermer();
    etat.creer(ligne);
    etat.creer(EtatSynthes::Ligne{Synthes::Lecteur::traveler, presets(2), 2});
    etat.creerSine();
    etat.creerNKS(banque);
    EXPECT_EQ(etat.enCours(), Synthes::Lecteur::modo);
    EXPECT_FALSE(etat.sineEnCours());
    EXPECT_FALSE(etat.nksEnCours());
    s.porteCreer.ouvrir();
    env.attendre();
    // The refused runs leave no bilan behind.
    EXPECT_FALSE(etat.bilan().contains(u8("traveler")));
    EXPECT_FALSE(etat.bilan().contains(u8("sine")));

    // During the SINE run, a player run is not refused by the operation; an NKS
    // run is.
    s.porteCreer.fermer();
    etat.creerSine();
    etat.creer(ligne);
    etat.creerNKS(banque);
    EXPECT_TRUE(etat.sineEnCours());
    EXPECT_EQ(etat.enCours(), Synthes::Lecteur::modo);
    EXPECT_FALSE(etat.nksEnCours());
    s.porteCreer.ouvrir();
    env.attendre();
    EXPECT_TRUE(etat.bilan().contains(u8("sine")));
    EXPECT_FALSE(etat.bilan().contains(EtatSynthes::cleNKS(banque.id())));
}

TEST(Creation, AChainOfBanksAnnouncesOnceWithTheirNames)
{
    faux::Environnement env;
    faux::Services& s = env.services;
    // Three banks with 2, 1 and 1 new presets, chained by a single `creerNKS` call. The bank
    // before them is the first one running.
    const QList<NKS::Banque> banques{faux::banqueNKS(u8("Pads"), {u8("Warm"), u8("Cold")}, true, 1),
                                     faux::banqueNKS(u8("Keys"), {u8("Rhodes")}, true, 2),
                                     faux::banqueNKS(u8("Bass"), {u8("Sub")}, true, 3)};
    s.setBanques(banques);
    EtatSynthes& etat = *env.etat;
    etat.detecter(false);
    env.attendre();
    ASSERT_EQ(etat.nks().size(), 3);

    faux::Compteur notes(PatchesModifies::kNom);
    etat.creerNKS(etat.nks());
    EXPECT_EQ(etat.nksEnCours(), banques[0].id());
    env.attendre();
    // The chain is done once the third bank's bilan appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return etat.bilan().contains(EtatSynthes::cleNKS(banques[2].id())); }, 20000));
    env.attendre();

    // There is one notification per bank, but only one alert for the whole chain. Its total is 2 +
    // 1 + 1 = 4, and it lists "<bank> — <preset>" names in chain order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes.n() == 3; }, 2000));
    ASSERT_EQ(env.dialogues.alertes.size(), 1);
    EXPECT_EQ(env.dialogues.alertes[0].demande.message, u8("4 patch(es) créé(s)"));
    EXPECT_TRUE(env.dialogues.alertes[0].demande.informativeText.startsWith(
        u8("• Pads — Warm\n• Pads — Cold\n• Keys — Rhodes\n• Bass — Sub\n\n")));
    // Announcing empties the accumulated names.
    EXPECT_TRUE(etat.cumul().isEmpty());
    for (const NKS::Banque& b : etat.nks())
        EXPECT_EQ(b.nouveaux, 0) << b.banque.toStdString();
    EXPECT_EQ(etat.bilan().value(EtatSynthes::cleNKS(banques[0].id())), u8("2 patch(es) créé(s)"));

    // A bank run again finds its patches made: the "already there" segment.
    etat.creerNKS(banques[1]);
    env.attendre();
    EXPECT_EQ(etat.bilan().value(EtatSynthes::cleNKS(banques[1].id())), u8("0 patch(es) créé(s) · 1 déjà présent(s)"));
    EXPECT_EQ(env.dialogues.alertes.size(), 1);
}

TEST(Creation, AChainStoppedByAGuardKeepsItsNamesForTheNextAnnouncement)
{
    faux::Environnement env;
    faux::Services& s = env.services;
    const NKS::Banque a = faux::banqueNKS(u8("Pads"), {u8("Warm")}, true, 1);
    const NKS::Banque b = faux::banqueNKS(u8("Keys"), {u8("Rhodes")}, true, 2);
    const NKS::Banque c = faux::banqueNKS(u8("Bass"), {u8("Sub")}, true, 3);
    EtatSynthes& etat = *env.etat;

    // A SINE run starts during the first bank: the second one is refused when the
    // first ends, and the chain stops there without an announcement.
    s.porteCreer.fermer();
    s.porteSine.fermer();
    etat.creerNKS(QList<NKS::Banque>{a, b});
    etat.creerSine();
    EXPECT_TRUE(etat.sineEnCours());
    s.porteCreer.ouvrir();
    ASSERT_TRUE(QTest::qWaitFor([&] { return etat.bilan().contains(EtatSynthes::cleNKS(a.id())); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(etat.nksEnCours());
    EXPECT_FALSE(etat.bilan().contains(EtatSynthes::cleNKS(b.id())));
    EXPECT_EQ(etat.cumul(), QStringList{u8("Pads — Warm")});
    s.porteSine.ouvrir();
    env.attendre();
    EXPECT_TRUE(env.dialogues.alertes.isEmpty());

    // The next NKS run announces them with its own.
    etat.creerNKS(c);
    env.attendre();
    ASSERT_EQ(env.dialogues.alertes.size(), 1);
    EXPECT_TRUE(env.dialogues.alertes[0].demande.informativeText.startsWith(u8("• Pads — Warm\n• Bass — Sub\n\n")));
    EXPECT_TRUE(etat.cumul().isEmpty());
}

TEST(Creation, ARecountAppliesToTheLinesADetectionPublishedMeanwhile)
{
    faux::Environnement env;
    faux::Services& s = env.services;
    s.installes = {Synthes::Lecteur::ezkeys};
    s.setPresets(Synthes::Lecteur::ezkeys, presets(2));
    const NKS::Banque pads = faux::banqueNKS(u8("Pads"), {u8("a"), u8("b")});
    s.setBanques({pads});
    EtatSynthes& etat = *env.etat;
    etat.detecter(false);
    env.attendre();

    // The player run is held while a forced detection replaces the lists.
    s.porteCreer.fermer();
    etat.creer(etat.lignes()[0]);
    s.setPresets(Synthes::Lecteur::ezkeys, presets(5));
    etat.detecter(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !etat.recherche() && etat.lignes()[0].presets.size() == 5; }, 20000));
    EXPECT_EQ(etat.lignes()[0].nouveaux, 5);
    s.porteCreer.ouvrir();
    env.attendre();
    // Two of the five were made by the run: the new line is recounted.
    EXPECT_EQ(etat.lignes()[0].presets.size(), 5);
    EXPECT_EQ(etat.lignes()[0].nouveaux, 3);

    // The same for a bank, found again by its id.
    NKS::Banque plus = faux::banqueNKS(u8("Pads"), {u8("a"), u8("b"), u8("c")});
    s.porteCreer.fermer();
    etat.creerNKS(etat.nks()[0]);
    s.setBanques({plus});
    etat.detecter(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !etat.recherche() && etat.nks()[0].presets.size() == 3; }, 20000));
    s.porteCreer.ouvrir();
    env.attendre();
    EXPECT_EQ(etat.nks()[0].presets.size(), 3);
    EXPECT_EQ(etat.nks()[0].nouveaux, 1);

    // A player that has gone from the lists is not recounted.
    s.porteCreer.fermer();
    // Glass is not in the lists, so its run leaves the single EZkeys line untouched.
    etat.creer(EtatSynthes::Ligne{Synthes::Lecteur::glass, presets(1), 1});
    s.porteCreer.ouvrir();
    env.attendre();
    EXPECT_EQ(etat.lignes().size(), 1);
    EXPECT_EQ(etat.lignes()[0].lecteur, Synthes::Lecteur::ezkeys);
}
