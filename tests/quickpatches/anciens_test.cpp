// Old-format Kontakt instruments: the route's refusals, the application chooser,
// the pass and its confirmation, and the hosted Kontakt's batch.

#include "faux.h"

#include "library/patchesapple.h"
#include "library/patchesmodifies.h"
#include "platform/defaults.h"
#include "support/scripteddialogs.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using faux::noms;
using faux::Scene;
using faux::u8;

namespace {

// Names are the bank plus a three-digit zero-padded index, such as "Strings 007". These names let
// later tests pick instruments by index and read the progress text.
QList<InstrumentDisque> instruments(int n, const QString& banque = QStringLiteral("Strings"),
                                    const QString& editeur = QStringLiteral("Acme"))
{
    QList<InstrumentDisque> out;
    for (int i = 0; i < n; ++i)
        out << faux::instrument(QStringLiteral("%1 %2").arg(banque).arg(i, 3, 10, QLatin1Char('0')), u8("Kontakt"), banque,
                                editeur);
    return out;
}

// Expected user-facing texts, compared exactly; each refusal must show one of them.
const QString kOccupe = u8("Une création est déjà en cours : attends qu’elle se termine.");
const QString kAccessibilite = u8("Autorisez TesmoraTemplate dans Réglages Système ▸ Confidentialité ▸ Accessibilité.");
const QString kEcran = u8("Autorisez TesmoraTemplate dans Réglages Système ▸ Confidentialité ▸ Enregistrement de "
                          "l’écran, puis relancez l’appli.");
const QString kRien = u8("Rien à créer pour cette banque.");
const QString kIntrouvable = u8("Kontakt 8 (application autonome) introuvable.");

// The refusal names the version found. A bundle without a version shows "?".
QString versionRefusee(const char* version)
{
    return u8("Le ré-enregistrement automatique demande Kontakt 8 (version trouvée : %1). Ces banques restent dans la liste "
              "du bas, créées par Logic.")
        .arg(u8(version));
}

} // namespace

TEST(Anciens, TheRefusalsComeInOrderEachLeftAsTheOldFormatSummary)
{
    struct Cas {
        const char* nom;
        std::function<void(Scene&)> preparer;
        // Banks passed to the call; an empty optional runs the call without a bank set.
        std::optional<QSet<QString>> banques;
        QString attendu;
        int invitesAccessibilite; // system requests shown
        int demandesEcran;
        int choix;                // application choosers shown
    };
    // A bank key with no matching instrument, so the request has nothing to make.
    const QSet<QString> aucune{u8("Zed · Nothing")};
    const auto kontakt8 = [](Scene& sc) { sc.env.services.kontakt = faux::kontakt(u8("NI"), u8("8.2.0")); };
    // The order of the cases follows the order of the checks. Busy runs come first, then
    // Accessibility (which stops before the Screen Recording request), then Screen Recording, then
    // an empty bank set, then locating the application, then its version. The hosted case reaches
    // the empty-bank refusal without any application configured.
    const Cas cas[] = {
        {"a resave under way", [](Scene& sc) { sc.etat().setResaveEnCours(true); }, {}, kOccupe, 0, 0, 0},
        {"a direct Kontakt run", [](Scene& sc) { sc.etat().setKontaktEnCours(true); }, {}, kOccupe, 0, 0, 0},
        {"a player run", [](Scene& sc) { sc.etat().setEnCours(Synthes::Lecteur::serum); }, {}, kOccupe, 0, 0, 0},
        {"a SINE run", [](Scene& sc) { sc.etat().setSineEnCours(true); }, {}, kOccupe, 0, 0, 0},
        {"an NKS run", [](Scene& sc) { sc.etat().setNksEnCours(u8("1\tPads")); }, {}, kOccupe, 0, 0, 0},
        // Busy wins over a missing permission.
        {"busy and untrusted",
         [](Scene& sc) {
             sc.etat().setResaveEnCours(true);
             sc.desk.setAccessibilityTrusted(false);
         },
         {}, kOccupe, 0, 0, 0},
        {"no Accessibility", [](Scene& sc) { sc.desk.setAccessibilityTrusted(false); }, {}, kAccessibilite, 1, 0, 0},
        {"no Accessibility nor Screen Recording",
         [](Scene& sc) {
             sc.desk.setAccessibilityTrusted(false);
             sc.desk.setScreenCaptureAllowed(false);
         },
         {}, kAccessibilite, 1, 0, 0},
        {"no Screen Recording", [](Scene& sc) { sc.desk.setScreenCaptureAllowed(false); }, {}, kEcran, 0, 1, 0},
        {"hosted, a bank with nothing to make", [](Scene& sc) { sc.env.services.integre = true; }, aucune, kRien, 0, 0, 0},
        {"resave, a bank with nothing to make", kontakt8, aucune, kRien, 0, 0, 0},
        {"no application, chooser cancelled", [](Scene&) {}, {}, kIntrouvable, 0, 0, 1},
        {"Kontakt 7", [](Scene& sc) { sc.env.services.kontakt = faux::kontakt(u8("NI"), u8("7.10.1")); }, {},
         versionRefusee("7.10.1"), 0, 0, 0},
        {"a bundle without version", [](Scene& sc) { sc.env.services.kontakt = faux::kontakt(u8("NI"), QString()); }, {},
         versionRefusee("?"), 0, 0, 0},
    };
    // Each case gets a fresh `Scene` with three instruments, so counters and the stored summary
    // start empty.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Scene sc(instruments(3));
        sc.env.dialogues.liste = {tt::FenetreApp{4, u8("TesmoraTemplate"), true, false, true}};
        c.preparer(sc);

        sc.etat().reenregistrerKontakt(c.banques);

        // Every refusal gives one message and one OK-only alert. The message is stored as the
        // old-format summary, and nothing is prepared, launched or remembered; all three
        // instruments remain.
        EXPECT_EQ(sc.messages(), QStringList{c.attendu});
        ASSERT_EQ(sc.env.dialogues.alertes.size(), 1);
        EXPECT_EQ(sc.env.dialogues.alertes[0].demande.buttons, QStringList{u8("OK")});
        EXPECT_EQ(sc.etat().bilan().value(EtatSynthes::kCleAncien), c.attendu);
        EXPECT_EQ(sc.desk.accessibilityPrompts(), c.invitesAccessibilite);
        EXPECT_EQ(sc.desk.screenCaptureRequests(), c.demandesEcran);
        EXPECT_EQ(sc.env.dialogues.choix.size(), c.choix);
        EXPECT_TRUE(sc.env.services.lots.isEmpty());
        EXPECT_TRUE(sc.env.services.preparations.isEmpty());
        EXPECT_FALSE(tt::Defaults::contains(BatchResaver::kKontaktPathKey));
        EXPECT_EQ(sc.etat().anciensRestants().size(), 3);
    }
}

// One `Scene` runs three calls in a row, so the chooser and alert counts accumulate.
TEST(Anciens, TheChooserLooksInTheApplicationsFolderAndKeepsWhatTheUserPicked)
{
    Scene sc(instruments(2));
    const QString k7 = faux::kontakt(u8("Old"), u8("7.10.1"));
    const QString k8 = faux::kontakt(u8("New"), u8("8.1.0"));

    // A Kontakt 7 picked: kept in "kontaktPath", then refused by its version.
    sc.env.dialogues.applications = {k7};
    sc.etat().reenregistrerKontakt();
    ASSERT_EQ(sc.env.dialogues.choix.size(), 1);
    EXPECT_EQ(sc.env.dialogues.choix[0],
              (QPair<QString, QString>{u8("Où est l’application Kontakt 8 (autonome) ?"), tt::applicationsPath()}));
    // The picked path is stored before the version check, so it is kept even though it is then
    // refused.
    EXPECT_EQ(tt::Defaults::stringValue(BatchResaver::kKontaktPathKey), k7);
    EXPECT_EQ(sc.messages(), QStringList{versionRefusee("7.10.1")});

    // A Kontakt 8 picked: kept, and the pass is offered.
    sc.env.dialogues.applications = {k8};
    // Queued answers for the alerts that follow.
    sc.env.dialogues.reponses = {0, 1};
    sc.etat().reenregistrerKontakt();
    // The new pick replaces the stored path, and with version 8 the confirmation alert appears for
    // both instruments.
    EXPECT_EQ(tt::Defaults::stringValue(BatchResaver::kKontaktPathKey), k8);
    ASSERT_EQ(sc.env.dialogues.alertes.size(), 2);
    EXPECT_EQ(sc.env.dialogues.alertes[1].demande.message, u8("Ré-enregistrer 2 instrument(s) avec Kontakt"));

    // Found by the services: no chooser.
    sc.env.services.kontakt = k8;
    // Once the services locate the application, the chooser is skipped, and only the alert count
    // grows.
    sc.etat().reenregistrerKontakt();
    EXPECT_EQ(sc.env.dialogues.choix.size(), 2);
    EXPECT_EQ(sc.env.dialogues.alertes.size(), 3);
}

TEST(Anciens, ThePlatformChooserAcceptsOnlyAnApplicationFolder)
{
    tt::test::TempHome home;
    tt::test::ScriptedDialogs scripte;
    tt::DialoguesPlateforme dialogues;
    const QString app = faux::kontakt(u8("NI"), u8("8.2.0"));
    // A plain folder and a file ending in ".app" are set up as wrong answers, next to a real
    // application bundle.
    const QString dossier = tt::applicationsPath(u8("Kontakt 8"));
    QDir().mkpath(dossier);
    const QString fichier = tt::applicationsPath(u8("Faux.app"));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    struct Cas {
        const char* nom;
        QStringList reponse;
        std::optional<QString> attendu;
    };
    // Only an application folder is accepted. A trailing slash is removed from the returned path;
    // a plain folder, a file, or cancelling gives no result.
    const Cas cas[] = {
        {"an application", {app}, app},
        {"an application, trailing slash", {app + u'/'}, app},
        {"a plain folder", {dossier}, std::nullopt},
        {"a file named .app", {fichier}, std::nullopt},
        {"cancelled", {}, std::nullopt},
    };
    for (const Cas& c : cas) {
        scripte.openAnswers = {c.reponse};
        EXPECT_EQ(dialogues.choisirApplication(u8("Où ?"), tt::applicationsPath()), c.attendu) << c.nom;
    }
    // Each call opens one panel configured for a single folder and no files, starting in the
    // applications folder.
    ASSERT_EQ(scripte.openPanels.size(), 5);
    const tt::OpenPanelRequest& demande = scripte.openPanels[0];
    EXPECT_EQ(demande.title, u8("Où ?"));
    EXPECT_EQ(demande.startFolder, tt::applicationsPath());
    EXPECT_FALSE(demande.chooseFiles);
    EXPECT_TRUE(demande.chooseFolders);
    EXPECT_FALSE(demande.multiple);
}

TEST(Anciens, TheResaveRouteConfirmsAPassOfThreeHundredAtMost)
{
    const QString debut = u8("Template va ouvrir Kontakt 8 et lancer « Batch resave » sur une copie des instruments : vos "
                             "banques ne sont pas modifiées. Ensuite les patches sont fabriqués sans Logic.\n\nNe touchez ni "
                             "à la souris ni au clavier pendant l’opération (quelques minutes).");
    // Added only when more than 300 instruments are waiting. Exactly 300 gives the first paragraph
    // alone.
    const QString parPassage = u8("\n\n300 instruments au plus par passage : relance ensuite pour les suivants.");
    struct Cas {
        const char* nom;
        int n;
        bool feuille;
        int reponse;
        QString informations;
    };
    // Answer 1 picks the second button, "Annuler".
    const Cas cas[] = {
        {"301 on a sheet, cancelled", 301, true, 1, debut + parPassage},
        {"301 modal, cancelled", 301, false, 1, debut + parPassage},
        {"exactly 300", 300, true, 1, debut},
        {"one", 1, false, 1, debut},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Scene sc(instruments(c.n));
        sc.env.services.kontakt = faux::kontakt(u8("NI"), u8("8.2.0"));
        if (c.feuille)
            sc.env.dialogues.liste = {tt::FenetreApp{4, u8("TesmoraTemplate"), false, true, true}};
        // `processEvents` after the call lets a sheet deliver its answer.
        sc.env.dialogues.reponses = {c.reponse};
        sc.etat().setBilan(EtatSynthes::kCleAncien, u8("avant"));

        sc.etat().reenregistrerKontakt();
        QCoreApplication::processEvents();

        ASSERT_EQ(sc.env.dialogues.alertes.size(), 1);
        const faux::Dialogues::Alerte& a = sc.env.dialogues.alertes[0];
        EXPECT_EQ(a.feuille, c.feuille);
        // The count shown is capped. For example, 301 instruments show 300.
        EXPECT_EQ(a.demande.message, u8("Ré-enregistrer %1 instrument(s) avec Kontakt").arg(std::min(c.n, 300)));
        EXPECT_EQ(a.demande.informativeText, c.informations);
        EXPECT_EQ(a.demande.buttons, (QStringList{u8("Démarrer"), u8("Annuler")}));
        // "Annuler" does nothing.
        EXPECT_FALSE(sc.etat().resaveEnCours());
        EXPECT_EQ(sc.env.services.bots, 0);
        EXPECT_EQ(sc.etat().bilan().value(EtatSynthes::kCleAncien), u8("avant"));
        EXPECT_EQ(sc.etat().anciensRestants().size(), c.n);
    }
}

TEST(Anciens, StartingThePassRunsTheFirstThreeHundredOfTheBanksAsked)
{
    // The same pass runs once with a sheet and once with a modal alert.
    for (const bool feuille : {true, false}) {
        SCOPED_TRACE(feuille ? "sheet" : "modal");
        const QList<InstrumentDisque> cordes = instruments(290);
        const QList<InstrumentDisque> cuivres = instruments(20, u8("Brass"));
        const QList<InstrumentDisque> autres = instruments(5, u8("Winds"), u8("Zed"));
        // The list order is 290 strings, then 5 winds from another vendor, then 20 brass. The bank
        // keys take the form "vendor · bank".
        Scene sc(cordes + autres + cuivres);
        sc.env.services.kontakt = faux::kontakt(u8("NI"), u8("8.2.0"));
        if (feuille)
            sc.env.dialogues.liste = {tt::FenetreApp{4, u8("TesmoraTemplate"), true, false, true}};
        sc.env.dialogues.reponses = {0};

        // Strings and brass are asked for and winds are not; the third key matches nothing.
        sc.etat().reenregistrerKontakt(QSet<QString>{u8("Acme · Strings"), u8("Acme · Brass"), u8("Acme · Nothing")});
        // The sheet's answer comes from the event loop.
        QCoreApplication::processEvents();
        EXPECT_TRUE(sc.etat().resaveEnCours());
        sc.env.attendre();

        ASSERT_EQ(sc.env.services.preparations.size(), 1);
        const QList<ResaveItem>& items = sc.env.services.preparations[0];
        // The first 300 asked-for instruments in list order are the 290 strings plus brass 0 to 9;
        // the winds are skipped even though they come earlier in the list.
        ASSERT_EQ(items.size(), 300);
        // In list order: the strings, then the first ten of the brass.
        EXPECT_EQ(items.first().nki, cordes.first().chemin);
        EXPECT_EQ(items[289].nki, cordes.last().chemin);
        EXPECT_EQ(items.last().nki, cuivres[9].chemin);
        EXPECT_EQ(items.first().root, u8("/Volumes/S/Acme"));
        EXPECT_EQ(sc.env.services.appels().first(), u8("prepare"));
        EXPECT_EQ(sc.env.services.appels()[1], u8("launch ") + *sc.env.services.kontakt);
        // The others stay for the next pass.
        EXPECT_EQ(noms(sc.etat().anciensRestants()), noms(autres + cuivres.mid(10)));
        // After one pass, the summary reports the 300 patches made.
        EXPECT_EQ(sc.etat().bilan().value(EtatSynthes::kCleAncien), u8("300 patch(es) créé(s)"));
    }
}

// The hosted route takes all 450 strings in one batch, after the other vendor's oboe placed first
// in the list.
TEST(Anciens, TheHostedRouteTakesEveryInstrumentWithoutConfirmation)
{
    QList<InstrumentDisque> liste = instruments(450);
    // Instrument 7 carries a fingerprint and a family, so the fields copied into its patch can be
    // checked.
    liste[7].empreinte = true;
    liste[7].famille = u8("violons");
    const InstrumentDisque autre = faux::instrument(u8("Oboe"), u8("Kontakt"), u8("Winds"), u8("Zed"));
    Scene sc(QList<InstrumentDisque>{autre} + liste);
    faux::Services& s = sc.env.services;
    s.integre = true;
    s.kontakt = faux::kontakt(u8("NI"), u8("8.2.0"));
    // Four instruments fail to load, and instruments 20 and 21 already have their output bundles.
    // That gives 450 − 4 − 2 = 444 created.
    for (const int i : {3, 9, 100, 449})
        s.echecs.insert(liste[i].nom, u8("Kontakt n’a pas chargé l’instrument"));
    faux::bundle(faux::destinationKontakt(liste[20]));
    faux::bundle(faux::destinationKontakt(liste[21]));
    sc.env.dialogues.liste = {tt::FenetreApp{4, u8("TesmoraTemplate"), true, false, true}};

    EtatSynthes& etat = sc.etat();
    QList<EtatSynthes::Avancement> vues;
    QStringList etapes;
    QObject::connect(&etat, &EtatSynthes::progressionChanged, &etat, [&] { vues << etat.progression(); });
    QObject::connect(&etat, &EtatSynthes::resaveEtapeChanged, &etat, [&] { etapes << etat.resaveEtape(); });
    faux::Compteur notes(PatchesModifies::kNom);

    // Only the Strings bank is asked for, so the oboe is left out.
    etat.reenregistrerKontakt(QSet<QString>{u8("Acme · Strings")});
    // The batch runs on the main thread through its completion: nothing has happened yet.
    EXPECT_TRUE(etat.resaveEnCours());
    EXPECT_TRUE(etapes.isEmpty());
    // One instrument per turn of the event loop, turned without pausing.
    QElapsedTimer limite;
    limite.start();
    while (etat.resaveEnCours() && limite.elapsed() < 20000)
        QCoreApplication::processEvents();
    sc.env.attendre();

    // One batch holds all 450 patches, including the failed and the existing ones.
    ASSERT_EQ(s.lots.size(), 1);
    const QList<Patch>& lot = s.lots[0];
    ASSERT_EQ(lot.size(), 450);
    const Patch& p = lot[7];
    EXPECT_EQ(p.path, liste[7].chemin);
    EXPECT_EQ(p.instrument, liste[7].chemin);
    EXPECT_EQ(p.vendor, Editeurs::resoudre(u8("Acme"), Editeurs::table()));
    EXPECT_EQ(p.bank, u8("Strings"));
    EXPECT_EQ(p.name, liste[7].nom);
    EXPECT_EQ(p.family, u8("violons"));
    EXPECT_EQ(p.rank, PatchesApple::rang(u8("violons")));
    EXPECT_EQ(p.source, u8("Kontakt"));
    EXPECT_TRUE(p.empreinte);
    EXPECT_TRUE(p.groupe.isEmpty());
    EXPECT_TRUE(p.banqueOrigine.isEmpty());

    // Progress at every instrument, with the step's text; both kept or cleared at the end.
    ASSERT_EQ(vues.size(), 450);
    // One progress update per instrument, counting from 1 of 450 up to 450 of 450.
    EXPECT_EQ(vues.first(), (EtatSynthes::Avancement{1, 450}));
    EXPECT_EQ(vues.last(), (EtatSynthes::Avancement{450, 450}));
    // 451 step texts: one per instrument, plus a final empty text that clears the step while the
    // progress stays at 450 of 450.
    ASSERT_EQ(etapes.size(), 451);
    EXPECT_EQ(etapes.first(), u8("Kontakt 8 dans Template : 1 / 450 — Strings 000"));
    EXPECT_EQ(etapes[449], u8("Kontakt 8 dans Template : 450 / 450 — Strings 449"));
    EXPECT_EQ(etapes.last(), QString());
    EXPECT_EQ(etat.progression(), (EtatSynthes::Avancement{450, 450}));

    // No confirmation: the one alert announces what was made.
    EXPECT_EQ(etat.bilan().value(EtatSynthes::kCleAncien),
              u8("444 patch(es) créé(s) · 2 existaient déjà · 4 erreur(s) : Strings 003 ; Strings 009 ; Strings 100"));
    // The alert shows only the count of patches created; the summary also lists the existing and
    // failed ones, and its text names Strings 003, 009 and 100.
    EXPECT_EQ(sc.messages(), QStringList{u8("444 patch(es) créé(s)")});
    EXPECT_FALSE(etat.resaveEnCours());
    // Exactly one modification notice must arrive within two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes.n() == 1; }, 2000));
    // The batch's lines went to the step log.
    const QString journal = QString::fromUtf8(tt::test::readFile(tt::joinPath(KontaktResaver::debugDir(), u8("etapes.txt"))));
    EXPECT_TRUE(journal.contains(u8("] ✓ Strings 000\n")));
    EXPECT_TRUE(journal.contains(u8("] ✗ Strings 003 : Kontakt n’a pas chargé l’instrument\n")));
    // Left: the instrument outside the bank and the failed ones.
    EXPECT_EQ(noms(etat.anciensRestants()),
              (QStringList{u8("Oboe"), u8("Strings 003"), u8("Strings 009"), u8("Strings 100"), u8("Strings 449")}));
    // No bot, no application: the hosted route drives no Kontakt application.
    EXPECT_EQ(s.bots, 0);
}
