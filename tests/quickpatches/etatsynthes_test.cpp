// The controller itself: the Kontakt application's version, the window that
// carries the sheets, the alerts, the summary line and the end of every run.

#include "faux.h"

#include "library/patchesmodifies.h"
#include "platform/plist.h"
#include "support/scripteddialogs.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWindow>

using faux::u8;

using faux::application;

// Each case writes a Kontakt 8.app bundle in its own folder, with an XML or binary Info.plist,
// then checks the version text read from it and whether a controller built on that path reports
// Kontakt 8. A missing key, a non-text value or no bundle at all read as "?" and never count as
// Kontakt 8; a 7.x version with the same Kontakt8 identifier does not count either.
TEST(EtatSynthes, VersionKontaktReadsTheBundleAndDecidesKontakt8)
{
    tt::test::TempHome home;
    // Only the short version differs between the cases made with this helper; the bundle
    // identifier stays the Kontakt8 one.
    const auto version = [](const char* v) {
        return QVariantMap{{QStringLiteral("CFBundleShortVersionString"), u8(v)},
                           {QStringLiteral("CFBundleIdentifier"), u8("com.native-instruments.Kontakt8")}};
    };
    struct Cas {
        const char* nom;
        std::optional<QVariantMap> info; // none: no bundle at all
        tt::Plist::Format format;
        QString attendu;
        bool kontakt8;
    };
    const Cas cas[] = {
        {"xml 8", version("8.2.0"), tt::Plist::Format::Xml, u8("8.2.0"), true},
        {"binary 8", version("8.2.0"), tt::Plist::Format::Binary, u8("8.2.0"), true},
        {"xml 7", version("7.10.1"), tt::Plist::Format::Xml, u8("7.10.1"), false},
        {"binary 7", version("7.10.1"), tt::Plist::Format::Binary, u8("7.10.1"), false},
        {"no key", QVariantMap{{QStringLiteral("CFBundleIdentifier"), u8("x")}}, tt::Plist::Format::Xml, u8("?"), false},
        {"not a text", QVariantMap{{QStringLiteral("CFBundleShortVersionString"), qint64(8)}}, tt::Plist::Format::Binary,
         u8("?"), false},
        {"no bundle", std::nullopt, tt::Plist::Format::Xml, u8("?"), false},
    };
    int n = 0;
    for (const Cas& c : cas) {
        // The pre-increment gives folders 1 to 7, so a bundle written for one case can never
        // answer for the next.
        const QString dossier = home.roots().applications + QStringLiteral("/%1").arg(++n);
        // Without entries the path names a bundle that was never created on disk.
        const QString app = c.info ? application(dossier, *c.info, c.format)
                                   : tt::joinPath(dossier, QStringLiteral("Kontakt 8.app"));
        EXPECT_EQ(EtatSynthes::versionKontakt(app), c.attendu) << c.nom;

        faux::Services services;
        services.kontakt = app;
        // The disk index gets an empty instrument list before each EtatDisques is built, so these
        // controllers see nothing but the Kontakt path.
        Disques::enregistrer({});
        EtatDisques disques;
        EtatSynthes etat(services, disques);
        EXPECT_EQ(etat.kontakt8(), c.kontakt8) << c.nom;
    }

    // No Kontakt 8 application found at all.
    faux::Services aucun;
    EtatDisques disques;
    // A default Services leaves kontakt unset, so findKontakt gives no application and the
    // controller reports false.
    EXPECT_FALSE(EtatSynthes(aucun, disques).kontakt8());
}

// In these literals the third field marks the key window and the fourth the main one. The expected
// value is an index into the list, not a window id: in "first visible Tesmora" the hidden window
// at 0 and "Mes banques" at 1 are passed over, and index 2 wins because its title contains
// "TesmoraTemplate". A lowercase "tesmora" title or only hidden windows give no window.
TEST(EtatSynthes, TheSheetsWindowIsKeyThenMainThenAVisibleTesmoraWindow)
{
    using F = tt::FenetreApp;
    struct Cas {
        const char* nom;
        QList<F> fenetres;
        std::optional<qsizetype> attendu;
    };
    const Cas cas[] = {
        {"none", {}, std::nullopt},
        {"key wins", {F{1, u8("TesmoraTemplate"), false, true, true}, F{2, u8("Réglages"), true, false, true}}, 1},
        {"main without key", {F{1, u8("TesmoraTemplate"), false, false, true}, F{2, u8("Autre"), false, true, true}}, 1},
        {"first visible Tesmora",
         {F{1, u8("TesmoraTemplate"), false, false, false}, F{2, u8("Mes banques"), false, false, true},
          F{3, u8("Mes banques — TesmoraTemplate"), false, false, true}, F{4, u8("TesmoraTemplate"), false, false, true}},
         2},
        {"case matters", {F{1, u8("tesmora"), false, false, true}}, std::nullopt},
        {"only hidden ones", {F{1, u8("TesmoraTemplate"), false, false, false}}, std::nullopt},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(EtatSynthes::fenetre(c.fenetres), c.attendu) << c.nom;
}

// alerte shows the message with a single OK button and writes it over the kCleAncien summary;
// other summaries such as "sine" stay. Which window the sheet goes on is chosen as in the previous
// test, so window 9 gets it and window 7 does not.
TEST(EtatSynthes, AlerteReplacesTheOldFormatSummaryAsASheetOrModal)
{
    faux::Environnement env;
    EtatSynthes& etat = *env.etat;
    etat.setBilan(EtatSynthes::kCleAncien, u8("12 patch(es) créé(s)"));
    etat.setBilan(u8("sine"), u8("3 patch(es) créé(s)"));

    // A window of the program: a sheet on it, without completion.
    env.dialogues.liste = {tt::FenetreApp{7, u8("Mes banques"), false, false, true},
                           tt::FenetreApp{9, u8("TesmoraTemplate"), false, false, true}};
    etat.alerte(u8("Rien à créer pour cette banque."));
    ASSERT_EQ(env.dialogues.alertes.size(), 1);
    EXPECT_TRUE(env.dialogues.alertes[0].feuille);
    EXPECT_EQ(env.dialogues.alertes[0].fenetre, quintptr(9));
    EXPECT_EQ(env.dialogues.alertes[0].demande,
              (tt::AlertRequest{u8("Rien à créer pour cette banque."), QString(), {u8("OK")}}));
    EXPECT_EQ(etat.bilan().value(EtatSynthes::kCleAncien), u8("Rien à créer pour cette banque."));
    EXPECT_EQ(etat.bilan().value(u8("sine")), u8("3 patch(es) créé(s)"));

    // No such window: application-modal.
    env.dialogues.liste = {tt::FenetreApp{7, u8("Mes banques"), false, false, true}};
    // With only "Mes banques" listed no window qualifies, so the alert is application-modal.
    etat.alerte(u8("Kontakt 8 (application autonome) introuvable."));
    ASSERT_EQ(env.dialogues.alertes.size(), 2);
    EXPECT_FALSE(env.dialogues.alertes[1].feuille);
    EXPECT_EQ(etat.bilan().value(EtatSynthes::kCleAncien), u8("Kontakt 8 (application autonome) introuvable."));

    // afficher: the sheet's answer comes later, the modal one at once.
    env.dialogues.liste = {tt::FenetreApp{3, u8("x"), true, false, true}};
    // The fake hands out answers in order: the first goes to the sheet, the second to the modal
    // call below.
    env.dialogues.reponses = {1, 1};
    int reponse = -1;
    etat.afficher(tt::AlertRequest{u8("?"), QString(), {u8("Démarrer"), u8("Annuler")}}, [&](int r) { reponse = r; });
    // The sheet's answer is posted to the event loop, so the callback has not run yet when
    // afficher returns.
    EXPECT_EQ(reponse, -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reponse == 1; }, 2000));
    // An empty window list takes the modal path, where the callback runs before afficher returns.
    env.dialogues.liste.clear();
    reponse = -1;
    etat.afficher(tt::AlertRequest{u8("?"), QString(), {u8("Démarrer"), u8("Annuler")}}, [&](int r) { reponse = r; });
    EXPECT_EQ(reponse, 1);
}

// The scripted dialogs answer the platform dialogues' alerts in order, 1 then 2. The shown QWindow
// must appear in fenetres() with its address as id, its title, visible and not main.
TEST(EtatSynthes, ThePlatformDialoguesGoThroughTheProgramsDialogs)
{
    tt::test::ScriptedDialogs scripte;
    scripte.alertAnswers = {1, 2};
    tt::DialoguesPlateforme dialogues;

    QWindow fenetre;
    fenetre.setTitle(u8("TesmoraTemplate"));
    fenetre.show();
    const QList<tt::FenetreApp> liste = dialogues.fenetres();
    const auto trouvee = std::find_if(liste.cbegin(), liste.cend(),
                                      [&](const tt::FenetreApp& f) { return f.id == reinterpret_cast<quintptr>(&fenetre); });
    ASSERT_NE(trouvee, liste.cend());
    EXPECT_EQ(trouvee->titre, u8("TesmoraTemplate"));
    EXPECT_TRUE(trouvee->visible);
    EXPECT_FALSE(trouvee->principale);

    int reponse = -1;
    // As in the fake, the sheet's answer arrives later through the callback, while modale returns
    // its answer directly.
    dialogues.feuille(*trouvee, tt::AlertRequest{u8("a"), {}, {}}, [&](int r) { reponse = r; });
    EXPECT_EQ(reponse, -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reponse == 1; }, 2000));
    EXPECT_EQ(dialogues.modale(tt::AlertRequest{u8("b"), {}, {}}), 2);
    ASSERT_EQ(scripte.alerts.size(), 2);
    // Both requests reached the scripted dialogs, the modal one second.
    EXPECT_EQ(scripte.alerts[1].message, u8("b"));
}

// The ResumeRun fields read as made, with fingerprint, already there, already existed, then
// errors; a count of zero adds no segment. All errors are counted, but only the first three
// reasons are joined with " ; ", so the five-error case lists a to c.
TEST(EtatSynthes, TheSummaryLineJoinsItsSegments)
{
    tt::test::Language francais("fr");
    const QStringList cinq{u8("a : r1"), u8("b : r2"), u8("c : r3"), u8("d : r4"), u8("e : r5")};
    struct Cas {
        ResumeRun resume;
        const char* attendu;
    };
    const Cas cas[] = {
        {{0, 0, 0, 0, {}}, "0 patch(es) créé(s)"},
        {{12, 0, 0, 0, {u8("x : r")}}, "12 patch(es) créé(s) · 1 erreur(s) : x : r"},
        {{2, 0, 0, 0, cinq}, "2 patch(es) créé(s) · 5 erreur(s) : a : r1 ; b : r2 ; c : r3"},
        {{0, 0, 0, 0, {u8("patch de référence introuvable")}},
         "0 patch(es) créé(s) · 1 erreur(s) : patch de référence introuvable"},
        {{3, 0, 4, 0, {}}, "3 patch(es) créé(s) · 4 déjà présent(s)"},
        {{5, 2, 1, 0, {u8("y : z")}}, "5 patch(es) créé(s) · 2 avec empreinte · 1 déjà présent(s) · 1 erreur(s) : y : z"},
        {{1, 0, 0, 3, {}}, "1 patch(es) créé(s) · 3 existaient déjà"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(c.resume.texte(), u8(c.attendu));

    tt::test::Language anglais("en");
    // The English text drops the space before the colon.
    EXPECT_EQ((ResumeRun{12, 0, 2, 0, {u8("x : r")}}.texte()), u8("12 patch(es) created · 2 already there · 1 error(s): x : r"));
}

// signaler writes the virtual clock's time, in UTC to the second with a trailing Z and no newline,
// into the marker file, and posts the PatchesModifies notification. The 20 ms wait after the first
// post gives a second post the chance to show up.
TEST(EtatSynthes, SignalerTouchesTheMarkerAndPostsOnce)
{
    faux::Environnement env;
    faux::Compteur notes(PatchesModifies::kNom);
    env.etat->signaler();
    const QByteArray marqueur = tt::test::readFile(PatchesModifies::marqueur());
    EXPECT_TRUE(QRegularExpression(u8("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$")).match(QString::fromUtf8(marqueur)).hasMatch())
        << marqueur.toStdString();
    EXPECT_FALSE(marqueur.endsWith('\n'));
    EXPECT_EQ(QDateTime::fromString(QString::fromUtf8(marqueur), Qt::ISODate), env.temps->now().toUTC());
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes.n() == 1; }, 2000));
    QTest::qWait(20);
    EXPECT_EQ(notes.n(), 1);
}

TEST(EtatSynthes, AnnoncerListsFortyNamesAtMost)
{
    faux::Environnement env;
    env.dialogues.liste = {tt::FenetreApp{1, u8("TesmoraTemplate"), true, false, true}};
    const auto noms = [](int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << QStringLiteral("Son %1").arg(i);
        return out;
    };
    const QString fin = u8("\n\nIls sont dans la Bibliothèque de Logic (fais « Actualiser la bibliothèque » s’ils n’y sont pas "
                           "encore).");

    // An empty list shows no alert at all.
    env.etat->annoncer({});
    EXPECT_TRUE(env.dialogues.alertes.isEmpty());

    // Exactly forty names are all listed as bullets, with no "autres" line, followed by the fixed
    // Logic library reminder.
    env.etat->annoncer(noms(40));
    ASSERT_EQ(env.dialogues.alertes.size(), 1);
    const tt::AlertRequest quarante = env.dialogues.alertes[0].demande;
    EXPECT_TRUE(env.dialogues.alertes[0].feuille);
    EXPECT_EQ(quarante.message, u8("40 patch(es) créé(s)"));
    EXPECT_EQ(quarante.buttons, QStringList{u8("OK")});
    EXPECT_TRUE(quarante.informativeText.startsWith(u8("• Son 1\n• Son 2\n")));
    EXPECT_TRUE(quarante.informativeText.endsWith(u8("• Son 40") + fin));
    EXPECT_FALSE(quarante.informativeText.contains(u8("autres")));

    // With 41 names the first forty are listed and "… et 1 autres" stands for the rest.
    env.etat->annoncer(noms(41));
    ASSERT_EQ(env.dialogues.alertes.size(), 2);
    const tt::AlertRequest quarante1 = env.dialogues.alertes[1].demande;
    EXPECT_EQ(quarante1.message, u8("41 patch(es) créé(s)"));
    EXPECT_TRUE(quarante1.informativeText.endsWith(u8("• Son 40\n… et 1 autres") + fin));
    EXPECT_FALSE(quarante1.informativeText.contains(u8("Son 41")));
}

// The count for changed is 2 because the second setBilan, carrying the same value, emits no signal
// of any kind.
TEST(EtatSynthes, FieldsAnnounceTheirChanges)
{
    faux::Environnement env;
    EtatSynthes& etat = *env.etat;
    QSignalSpy bilan(&etat, &EtatSynthes::bilanChanged);
    QSignalSpy tout(&etat, &EtatSynthes::changed);
    QSignalSpy enCours(&etat, &EtatSynthes::enCoursChanged);
    etat.setBilan(u8("serum"), u8("1 patch(es) créé(s)"));
    etat.setBilan(u8("serum"), u8("1 patch(es) créé(s)")); // the same: no change
    etat.setEnCours(Synthes::Lecteur::glass);
    EXPECT_EQ(bilan.size(), 1);
    EXPECT_EQ(enCours.size(), 1);
    EXPECT_EQ(tout.size(), 2);
    EXPECT_EQ(etat.enCours(), Synthes::Lecteur::glass);

    // A line's identity is its player's raw value.
    EXPECT_EQ((EtatSynthes::Ligne{Synthes::Lecteur::ezdrummer, {}, 0}.id()), u8("ezdrummer"));
    EXPECT_EQ(EtatSynthes::boutonAnciens(5), u8("Créer 5 patch(es)"));
    // parPassage is pinned at 300 so that any change to it shows here.
    EXPECT_EQ(EtatSynthes::parPassage, 300);
}

// Whichever thread calls shared() first, the same instance is returned afterwards and it belongs
// to the application's main thread, not to the short-lived thread that asked.
TEST(EtatSynthes, SharedIsMadeOnceOnTheMainThread)
{
    EtatSynthes* depuisUnFil = nullptr;
    std::thread fil([&] { depuisUnFil = &EtatSynthes::shared(); });
    fil.join();
    EXPECT_EQ(depuisUnFil, &EtatSynthes::shared());
    EXPECT_EQ(depuisUnFil->thread(), qApp->thread());
}
