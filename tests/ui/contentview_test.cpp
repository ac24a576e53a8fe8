// The main window offscreen: the screen of each mode, the header and its step
// bar and gear menu, the navigation bar, the footer's language menu, the banners,
// the bank rename dialog and the duplicate-rename confirmation.

#include "ui/view/contentview.h"

#include "ui/modeapp.h"
#include "ui/parcours.h"
#include "ui/surveillance.h"
#include "ui/view/bandeaux.h"
#include "ui/view/barreetapes.h"
#include "ui/view/barrenavigation.h"
#include "ui/view/dialoguerenommage.h"
#include "ui/view/ecrans.h"
#include "ui/view/ecrantemplate.h"
#include "ui/view/entete.h"
#include "ui/view/fenetre.h"
#include "ui/view/pieddepage.h"

#include "fenetretest.h"
#include "menutest.h"

#include "state/etat.h"
#include "widgets/bandeau.h"
#include "widgets/indicateur.h"
#include "widgets/segments.h"
#include "library/bibliotheque.h"
#include "platform/defaults.h"
#include "platform/localnotifications.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

namespace {

// A main view in a temporary home, in French, shown offscreen; its library is
// loaded and its first watch has ended.
class Vue {
public:
    explicit Vue(const QString& mode = QStringLiteral("instant"), bool dev = false)
    {
        scope.set(Parcours::Developpeur{dev});
        tt::Defaults::setValue(Parcours::kCleMode, mode);
        // The watch has nothing to reload.
        SurveillancePatches::setDernierCompte(Parcours::signaturePatches());
        vue = std::make_unique<ContentView>();
        vue->resize(1280, 860);
        vue->show();
        fenetre::attendreChargement(vue->etat());
    }

    Etat& etat() { return vue->etat(); }
    QString ecran() const { return vue->ecran()->objectName(); }
    EcranTemplate* modele() const { return qobject_cast<EcranTemplate*>(vue->ecran()); }
    // The name of what the library column shows.
    QString contenu() const { return modele() ? modele()->contenu()->objectName() : QString(); }

    tt::test::TempHome home;
    tt::test::Language francais{"fr"};
    tt::ScopedServices scope;
    std::unique_ptr<ContentView> vue;
};

using menus::textes;

} // namespace

TEST(ContentView, ScreenOfEachModeAndItsChange)
{
    Vue v(QStringLiteral("instant"), true);
    ModeApp& mode = ModeApp::partage();
    struct Cas {
        QString mode;
        QString ecran;
    };
    const Cas cas[] = {
        {QStringLiteral("patches"), QStringLiteral("VueMesPatches")},
        {QStringLiteral("instant"), QStringLiteral("EcranTemplate")},
        {QStringLiteral("tidy"), QStringLiteral("VueRanger")},
        {QStringLiteral("build"), QStringLiteral("EcranTemplate")},
        {QStringLiteral("scan"), QStringLiteral("VueMesPatches")},
        {QStringLiteral("Patches"), QStringLiteral("EcranTemplate")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.mode.toStdString());
        mode.setMode(c.mode);
        EXPECT_EQ(v.ecran(), c.ecran);
    }
    // The template panel stands at the right, 360 points wide.
    mode.setMode(QStringLiteral("instant"));
    ASSERT_TRUE(v.modele());
    EXPECT_EQ(v.modele()->panneauTemplate()->objectName(), QStringLiteral("PanneauTemplate"));
    EXPECT_EQ(v.modele()->panneauTemplate()->width(), 360);
}

TEST(ContentView, AReplacedScreenGoesWithItsWindowEvenBeforeTheEventLoopRuns)
{
    QPointer<QWidget> remplace;
    {
        Vue v(QStringLiteral("instant"), true);
        remplace = v.vue->ecran();
        ModeApp::partage().setMode(QStringLiteral("patches"));
        ASSERT_NE(v.vue->ecran(), remplace.data());
        ASSERT_TRUE(remplace) << "deleted later, not at once";
    }
    // The window went before any event was processed: its old screen with it, so
    // a later change of the shared mode reaches no screen of a dead state.
    EXPECT_FALSE(remplace);
    ModeApp::partage().setMode(QStringLiteral("instant"));
}

TEST(ContentView, AppearanceRewritesAStoredMode)
{
    {
        // "scan" shows the My patches page at once and becomes "patches".
        Vue v(QStringLiteral("scan"));
        EXPECT_EQ(v.ecran(), QStringLiteral("VueMesPatches"));
        EXPECT_EQ(ModeApp::partage().mode(), QStringLiteral("patches"));
    }
    {
        // An unknown value shows the template until the window appears, then step 1.
        Vue v(QStringLiteral("Patches"));
        EXPECT_EQ(ModeApp::partage().mode(), QStringLiteral("patches"));
        EXPECT_EQ(v.ecran(), QStringLiteral("VueMesPatches"));
    }
    {
        // "build" without the developer item: "instant", on the patches tab.
        tt::test::TempHome home;
        tt::Defaults::setValue(Parcours::kCleMode, QStringLiteral("build"));
        auto vue = std::make_unique<ContentView>();
        vue->etat().bib().setOnglet(Bibliotheque::kOngletLibraries);
        vue->show();
        EXPECT_EQ(ModeApp::partage().mode(), QStringLiteral("instant"));
        EXPECT_EQ(vue->ecran()->objectName(), QStringLiteral("EcranTemplate"));
        EXPECT_EQ(vue->etat().bib().onglet(), Bibliotheque::kOngletPatches);
        fenetre::attendreChargement(vue->etat());
    }
}

TEST(ContentView, StepBarFollowsTheModeAndTheLibrary)
{
    Vue v(QStringLiteral("patches"));
    BarreEtapes* barre = v.vue->entete()->barreEtapes();
    // A customer sees two steps.
    QStringList cles;
    for (BlocEtape* b : barre->blocs())
        cles << b->cle();
    EXPECT_EQ(cles, (QStringList{QStringLiteral("patches"), QStringLiteral("instant")}));

    // Step 1 with an empty library: step 2 is refused, with its reason.
    BlocEtape* deux = barre->bloc(QStringLiteral("instant"));
    EXPECT_TRUE(barre->bloc(QStringLiteral("patches"))->estActif());
    EXPECT_FALSE(deux->isEnabled());
    EXPECT_EQ(deux->toolTip(), QStringLiteral("Créez d’abord des patches à l’étape 1."));

    // One patch: step 2 opens.
    v.etat().bib().setTous({fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Cordes"), QStringLiteral("Violons"))});
    EXPECT_TRUE(deux->isEnabled());
    EXPECT_EQ(deux->toolTip(), QStringLiteral("Mon template"));

    // A click writes the mode; the screen follows.
    deux->click();
    EXPECT_EQ(ModeApp::partage().mode(), QStringLiteral("instant"));
    EXPECT_TRUE(deux->estActif());
    EXPECT_EQ(v.ecran(), QStringLiteral("EcranTemplate"));

    // Past step 1, step 2 stays open even with an empty library.
    v.etat().bib().setTous({});
    EXPECT_TRUE(deux->isEnabled());
}

TEST(ContentView, DeveloperButtonsFollowTheClientView)
{
    Vue v(QStringLiteral("build"), true);
    BarreEtapes* barre = v.vue->entete()->barreEtapes();
    ASSERT_TRUE(barre->bloc(QStringLiteral("build")));
    ASSERT_TRUE(barre->bloc(QStringLiteral("tidy")));
    EXPECT_TRUE(barre->bloc(QStringLiteral("build"))->estActif());
    EXPECT_FALSE(barre->bloc(QStringLiteral("patches"))->estActif());
    EXPECT_FALSE(barre->bloc(QStringLiteral("instant"))->estActif());
    EXPECT_EQ(barre->bloc(QStringLiteral("build"))->text(), QStringLiteral("Construire dans Logic"));

    barre->bloc(QStringLiteral("tidy"))->click();
    EXPECT_EQ(v.ecran(), QStringLiteral("VueRanger"));

    // The client view: the buttons go and the mode becomes "instant".
    ModeApp::partage().setModeClient(true);
    EXPECT_FALSE(barre->bloc(QStringLiteral("build")));
    EXPECT_FALSE(barre->bloc(QStringLiteral("tidy")));
    EXPECT_EQ(ModeApp::partage().mode(), QStringLiteral("instant"));
    EXPECT_EQ(v.ecran(), QStringLiteral("EcranTemplate"));

    // "scan" (an older value) makes no block active.
    ModeApp::partage().setMode(QStringLiteral("scan"));
    for (BlocEtape* b : barre->blocs())
        EXPECT_FALSE(b->estActif()) << b->cle().toStdString();
}

TEST(ContentView, GearMenuByConfiguration)
{
    Vue v(QStringLiteral("instant"), true);
    Entete* entete = v.vue->entete();
    EXPECT_EQ(entete->boutonReglages()->accessibleName(), QStringLiteral("Réglages"));
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr"));
    EXPECT_EQ(entete->boutonAide()->toolTip(), QStringLiteral("Help · check my setup")); // read when it was made

    QStringList entrees = textes(entete->menuReglages());
    EXPECT_EQ(entrees.first(), QStringLiteral("Afficher comme un client (captures, vidéos)"));
    EXPECT_TRUE(entrees.contains(QStringLiteral("Modèles de stems et d’effets")));
    EXPECT_FALSE(entrees.contains(QStringLiteral("Renommer mes patches en double (2)…")));

    // Two patches of the same name: the duplicate entry with its count.
    v.etat().bib().setTous({fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Cordes"), QStringLiteral("Violons")),
                            fenetre::patch(QStringLiteral("Orbit"), QStringLiteral("Cordes"), QStringLiteral("Violons"))});
    entrees = textes(entete->menuReglages());
    EXPECT_TRUE(entrees.contains(QStringLiteral("Renommer mes patches en double (2)…")));

    // The toggle: the client view, the mode made valid, the submenu gone.
    QMenu* menu = entete->menuReglages();
    QAction* client = menu->actions().first();
    ASSERT_TRUE(client->isCheckable());
    EXPECT_FALSE(client->isChecked());
    ModeApp::partage().setMode(QStringLiteral("build"));
    client->trigger();
    EXPECT_TRUE(ModeApp::partage().modeClient());
    EXPECT_EQ(ModeApp::partage().mode(), QStringLiteral("instant"));
    entrees = textes(entete->menuReglages());
    EXPECT_FALSE(entrees.contains(QStringLiteral("Modèles de stems et d’effets")));
    EXPECT_TRUE(entete->menuReglages()->actions().first()->isChecked());
}

TEST(ContentView, DuplicateConfirmationRenamesOnlyWhenConfirmed)
{
    Vue v;
    tt::test::ScriptedDialogs dialogues;
    v.etat().bib().setTous({fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Cordes"), QStringLiteral("Violons")),
                            fenetre::patch(QStringLiteral("Orbit"), QStringLiteral("Cordes"), QStringLiteral("Violons"))});
    dialogues.alertAnswers = {1};
    v.vue->confirmerDoublons();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogues.alerts.size() == 1; }, 2000));
    EXPECT_EQ(dialogues.alerts.first().message, QStringLiteral("Renommer 2 patch(es) en double ?"));
    EXPECT_EQ(dialogues.alerts.first().buttons, (QStringList{QStringLiteral("Renommer"), QStringLiteral("Annuler")}));
    QTest::qWait(50);
    // Cancelled: no reload started.
    EXPECT_FALSE(v.etat().bib().chargement());
}

TEST(ContentView, NavigationBarWidgets)
{
    Vue v(QStringLiteral("instant"));
    v.etat().bib().setTous({fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Cordes"), QStringLiteral("Violons"), QStringLiteral("violon"))});
    BarreNavigation* barre = v.modele()->navigation();
    // The label shown under that name (a part just replaced may still wait for deletion).
    const auto titre = [&](const QString& nom) {
        for (QLabel* l : barre->findChildren<QLabel*>(nom)) {
            if (l->isVisibleTo(barre))
                return l->text();
        }
        return QString();
    };
    EXPECT_EQ(titre(QStringLiteral("titre")), QStringLiteral("Mes patchs  1"));
    auto* rangement = barre->findChild<Segments*>(QStringLiteral("rangement"));
    ASSERT_TRUE(rangement);
    EXPECT_EQ(rangement->libelles(), (QStringList{QStringLiteral("Éditeurs"), QStringLiteral("Familles")}));
    EXPECT_EQ(v.contenu(), QStringLiteral("GrilleEditeurs"));

    // By family, then a family open: the breadcrumb; its button goes back.
    v.etat().setRangerParFamille(true);
    EXPECT_EQ(v.contenu(), QStringLiteral("GrilleFamilles"));
    v.etat().setFamille(QStringLiteral("cordes"));
    QTest::qWait(0);
    EXPECT_EQ(v.contenu(), QStringLiteral("DetailFamille"));
    EXPECT_EQ(titre(QStringLiteral("lieu")), QStringLiteral("Cordes"));
    auto* retour = barre->findChild<QToolButton*>(QStringLiteral("retour"));
    ASSERT_TRUE(retour);
    EXPECT_EQ(retour->text(), QStringLiteral("Familles"));
    retour->click();
    EXPECT_FALSE(v.etat().famille());
    QTest::qWait(0);
    EXPECT_EQ(v.contenu(), QStringLiteral("GrilleFamilles"));

    // A search: the title "Recherche", the results; the patch banner goes.
    auto* champ = barre->findChild<QLineEdit*>(QStringLiteral("texte"));
    ASSERT_TRUE(champ);
    QTest::keyClicks(champ, QStringLiteral("vio"));
    // The search follows the typing once it pauses.
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.etat().recherche() == QStringLiteral("vio"); }, 5000));
    QTest::qWait(0);
    EXPECT_EQ(titre(QStringLiteral("recherche")), QStringLiteral("Recherche"));
    EXPECT_EQ(v.contenu(), QStringLiteral("ResultatsRecherche"));
    EXPECT_FALSE(v.modele()->bandeauPatches()->isVisibleTo(v.vue.get()));

    // The tab picker in mode "build" only.
    v.etat().setRecherche(QString());
    EXPECT_FALSE(barre->findChild<Segments*>(QStringLiteral("onglets")));
    {
        tt::ScopedServices dev;
        dev.set(Parcours::Developpeur{true});
        ModeApp::partage().setMode(QStringLiteral("build"));
        BarreNavigation* barreBuild = v.modele()->navigation();
        auto* onglets = barreBuild->findChild<Segments*>(QStringLiteral("onglets"));
        ASSERT_TRUE(onglets);
        EXPECT_EQ(onglets->libelles(), (QStringList{QStringLiteral("Patches  1"), QStringLiteral("Libraries  0")}));
        EXPECT_EQ(onglets->index(), 0);
        // The picker follows the tab, whoever changes it.
        v.etat().bib().setOnglet(Bibliotheque::kOngletLibraries);
        EXPECT_EQ(onglets->index(), 1);
        v.etat().bib().setOnglet(Bibliotheque::kOngletPatches);
        EXPECT_EQ(onglets->index(), 0);
        v.etat().setEditeur(QStringLiteral("Acme"));
        v.etat().setEditeur(std::nullopt);
    }

    // The spinner shows while the library loads.
    v.etat().bib().setChargement(true);
    EXPECT_TRUE(v.modele()->navigation()->indicateur()->isVisibleTo(v.vue.get()));
    v.etat().bib().setChargement(false);
    EXPECT_FALSE(v.modele()->navigation()->indicateur()->isVisibleTo(v.vue.get()));
}

TEST(ContentView, BannersFollowTheTabAndKeepTheirFoldedState)
{
    {
        Vue v(QStringLiteral("instant"));
        EcranTemplate* e = v.modele();
        EXPECT_TRUE(e->bandeauPatches()->isVisibleTo(v.vue.get()));
        EXPECT_FALSE(e->bandeauLibraries()->isVisibleTo(v.vue.get()));
        v.etat().bib().setOnglet(Bibliotheque::kOngletLibraries);
        v.etat().setRecherche(QStringLiteral("x"));
        EXPECT_FALSE(e->bandeauPatches()->isVisibleTo(v.vue.get()));
        EXPECT_TRUE(e->bandeauLibraries()->isVisibleTo(v.vue.get()));

        // Folding one leaves the other open.
        auto* patches = qobject_cast<Bandeau*>(e->bandeauPatches());
        ASSERT_TRUE(patches);
        EXPECT_FALSE(patches->estReduit());
        patches->bouton()->click();
        EXPECT_TRUE(patches->estReduit());
        EXPECT_FALSE(e->bandeauLibraries()->bandeau()->estReduit());

        // The check box stores its value and merges the disk instruments again.
        QCheckBox* avecPatches = e->bandeauLibraries()->caseACocher();
        EXPECT_FALSE(avecPatches->isChecked());
        avecPatches->click();
        EXPECT_TRUE(tt::Defaults::boolValue(QStringLiteral("librariesAvecPatches"), false));
        EXPECT_EQ(v.etat().recherche(), QStringLiteral("x"));

        // Still folded in a new window.
        ContentView autre;
        autre.show();
        EXPECT_TRUE(Bandeau(QStringLiteral("patches"), QStringLiteral("bolt.fill"), Qt::green, QString(), QString()).estReduit());
        fenetre::attendreChargement(autre.etat());
    }
}

TEST(ContentView, FooterShowsTheStatusVersionAndLanguages)
{
    Vue v;
    VuePiedDePage* pied = v.vue->piedDePage();
    v.etat().bib().setMessage(std::nullopt);
    EXPECT_FALSE(pied->message()->isVisibleTo(pied));
    v.etat().bib().setMessage(QStringLiteral("Lecture…"));
    EXPECT_TRUE(pied->message()->isVisibleTo(pied));
    EXPECT_EQ(pied->message()->text(), QStringLiteral("Lecture…"));
    EXPECT_TRUE(pied->version()->text().contains(QStringLiteral("TesmoraTemplate v")));

    // A stored "de": the label "EN" and no check mark.
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("de"));
    QMenu* menu = pied->menuLangues();
    EXPECT_EQ(textes(menu), (QStringList{QStringLiteral("English"), QStringLiteral("Français"), QStringLiteral("Español")}));
    for (QAction* a : menu->actions())
        EXPECT_TRUE(a->icon().isNull()) << a->text().toStdString();
    v.etat().bib().setMessage(std::nullopt);
    EXPECT_EQ(pied->boutonLangue()->text(), QStringLiteral("EN"));
    EXPECT_EQ(pied->boutonLangue()->toolTip(), QStringLiteral("Language · Langue · Idioma"));

    // "es": its item carries the mark.
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("es"));
    menu = pied->menuLangues();
    EXPECT_TRUE(menu->actions()[0]->icon().isNull());
    EXPECT_TRUE(menu->actions()[1]->icon().isNull());
    EXPECT_FALSE(menu->actions()[2]->icon().isNull());
}

TEST(ContentView, BankRenameDialog)
{
    Vue v;
    Etat& etat = v.etat();
    etat.bib().setTous({fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Cordes"), QStringLiteral("Violons"))});
    etat.setBanque(QStringLiteral("Cordes"));

    // Opened as the bank details open it.
    etat.setNomBanque(QStringLiteral("Cordes"));
    etat.setRenommage(BanqueRef{QStringLiteral("Acme"), QStringLiteral("Cordes")});
    DialogueRenommage* dialogue = v.vue->dialogueRenommage();
    ASSERT_TRUE(dialogue);
    EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Renommer la banque"));
    EXPECT_EQ(dialogue->champ()->placeholderText(), QStringLiteral("Nom de la banque"));
    EXPECT_EQ(dialogue->champ()->text(), QStringLiteral("Cordes"));
    dialogue->champ()->clear();
    QTest::keyClicks(dialogue->champ(), QStringLiteral("Strings"));
    EXPECT_EQ(etat.nomBanque(), QStringLiteral("Strings"));
    dialogue->boutonRenommer()->click();
    EXPECT_FALSE(etat.renommage());
    EXPECT_EQ(etat.banque(), QStringLiteral("Strings"));
    EXPECT_EQ(etat.bib().banques(QStringLiteral("Acme")), QStringList{QStringLiteral("Strings")});
    QTest::qWait(0);
    EXPECT_FALSE(v.vue->dialogueRenommage());

    // Dismissed: only closed.
    etat.setNomBanque(QStringLiteral("Strings"));
    etat.setRenommage(BanqueRef{QStringLiteral("Acme"), QStringLiteral("Strings")});
    ASSERT_TRUE(v.vue->dialogueRenommage());
    v.vue->dialogueRenommage()->reject();
    EXPECT_FALSE(etat.renommage());
    EXPECT_EQ(etat.bib().banques(QStringLiteral("Acme")), QStringList{QStringLiteral("Strings")});
}

TEST(ContentView, DiskScanEndMergesAgain)
{
    Vue v;
    QSignalSpy listes(&v.etat().bib(), &Bibliotheque::patchesChanged);
    tt::localNotifications().post(QStringLiteral("VKMDisquesAnalyses"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listes.isEmpty(); }, 2000));
}

TEST(Fenetres, EachWindowHasItsOwnStateAndTheLastClosesTheApplication)
{
    tt::test::TempHome home;
    const tt::test::Language francais("fr");
    SurveillancePatches::setDernierCompte(Parcours::signaturePatches());
    FenetrePrincipale* premiere = GroupeFenetres::ouvrir();
    EXPECT_EQ(premiere->size(), QSize(1280, 860));
    EXPECT_EQ(premiere->windowTitle(), QStringLiteral("TesmoraTemplate"));
    EXPECT_GE(premiere->minimumSizeHint().width(), 1100);
    EXPECT_GE(premiere->minimumSizeHint().height(), 720);

    // Another window, from the window command.
    auto* nouvelle = premiere->findChild<QAction*>(QStringLiteral("nouvelleFenetre"));
    ASSERT_TRUE(nouvelle);
    EXPECT_EQ(nouvelle->shortcut(), QKeySequence(QKeySequence::New));
    nouvelle->trigger();
    ASSERT_EQ(GroupeFenetres::fenetres().size(), 2);
    FenetrePrincipale* seconde = GroupeFenetres::fenetres().last();
    EXPECT_NE(&premiere->contenu()->etat(), &seconde->contenu()->etat());
    seconde->contenu()->etat().setRecherche(QStringLiteral("cor"));
    EXPECT_EQ(premiere->contenu()->etat().recherche(), QString());

    // Closing one keeps the other and its state; the last one ends the application.
    fenetre::attendreChargement(premiere->contenu()->etat());
    fenetre::attendreChargement(seconde->contenu()->etat());
    premiere->close();
    QTest::qWait(0);
    ASSERT_EQ(GroupeFenetres::fenetres().size(), 1);
    EXPECT_EQ(GroupeFenetres::fenetres().first()->contenu()->etat().recherche(), QStringLiteral("cor"));
    QApplication::setQuitOnLastWindowClosed(true);
    QTimer::singleShot(0, seconde, &QWidget::close);
    EXPECT_EQ(QApplication::exec(), 0);
    QTest::qWait(0);
    EXPECT_TRUE(GroupeFenetres::fenetres().isEmpty());
}
