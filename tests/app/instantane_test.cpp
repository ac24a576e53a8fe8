// The instant template on this machine, as the executable wires it: the skeleton
// the application carries, patches ticked in the window, "Créer un nouveau projet"
// with "Ouvrir dans Logic" off, and the project read back.

#include "app/cablage.h"
#include "app/startup.h"
#include "state/etat.h"
#include "ui/view/barreetapes.h"
#include "ui/view/blocprogression.h"
#include "ui/view/boutonplein.h"
#include "ui/view/colonnelignes.h"
#include "ui/view/contentview.h"
#include "ui/view/detailediteur.h"
#include "ui/view/ecrantemplate.h"
#include "ui/view/entete.h"
#include "ui/view/fenetre.h"
#include "ui/view/grillecartes.h"
#include "ui/view/grilleediteurs.h"
#include "ui/view/listepatches.h"
#include "ui/view/panneautemplate.h"

#include "library/classeur.h"
#include "library/familles.h"
#include "platform/defaults.h"
#include "platform/roots.h"
#include "project/fiche.h"
#include "project/pistes.h"
#include "project/projectdata.h"
#include "project/squelettes.h"

#include "simdesktop/simdesktop.h"
#include "support/guards.h"
#include "support/logicfixtures.h"
#include "support/scripteddialogs.h"
#include "support/temphome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace fx = tt::test::logic;
using namespace ProjetDirect;

namespace {

// One patch to write: the vendor and bank folders, the patch name, and the family whose icon goes
// into the channel data.
struct Entree {
    const char* editeur;
    const char* banque;
    const char* nom;
    const char* famille;
};

// Two vendors, four banks, five stems.
const Entree kEntrees[] = {
    {"Velvet", "Chamber Strings", "Violins Legato", "violon"},
    {"Velvet", "Chamber Strings", "Celli Legato", "violoncelle"},
    {"Velvet", "Chamber Strings", "Basses Pizzicato", "contrebasse"},
    {"Velvet", "Heroic Brass", "Horns a4", "cor"},
    {"Velvet", "Heroic Brass", "Tuba Sustain", "tuba"},
    {"Nordlicht", "Winds", "Flute Solo", "flute"},
    {"Nordlicht", "Winds", "Oboe Solo", "hautbois"},
    {"Nordlicht", "Keys", "Grand Piano", "piano"},
    {"Nordlicht", "Keys", "Warm Pad", "synth_pad"},
};

// Clicks the centre of the card whose accessible text, before its first comma, equals the name.
// Fails the test if no card matches.
void cliquerCarte(GrilleCartes* grille, const QString& nom)
{
    for (int i = 0; i < grille->model()->rowCount(); ++i) {
        if (grille->model()->index(i, 0).data(Qt::AccessibleTextRole).toString().section(u',', 0, 0) == nom) {
            QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->rectCarte(i).center());
            return;
        }
    }
    ADD_FAILURE() << "no card " << nom.toStdString();
}

// Clicks the centre of the row with that exact title, or fails the test if there is none.
void cliquerLigne(ColonneLignes* colonne, const QString& titre)
{
    for (int i = 0; i < colonne->lignes().size(); ++i) {
        if (colonne->lignes().at(i).titre == titre) {
            QTest::mouseClick(colonne->viewport(), Qt::LeftButton, {}, colonne->rectLigne(i).center());
            return;
        }
    }
    ADD_FAILURE() << "no row " << titre.toStdString();
}

// One instrument track read back: name, level, whether a patch was loaded into it.
struct Lu {
    QString nom;
    int niveau = 0;
    bool charge = false;
};

// Opens the package's project data and gathers the numbers from every morceau tagged Tag::aucu.
// For each instrument track, it looks up its envi, taking the envi's name and counting the track
// as loaded when the envi's key is in that set.
QList<Lu> relire(const QString& package)
{
    const Projet projet = ouvrirProjet(QDir(package).filePath(QLatin1String(kDonneesProjet)));
    const QHash<qint64, MorceauPtr> envis = enviParObjet(projet.morceaux);
    QSet<qint64> utilisees;
    for (const MorceauPtr& m : projet.morceaux)
        if (m->est(Tag::aucu))
            utilisees.insert(numeroTranche(*m));
    QList<std::pair<qint64, Lu>> lues;
    for (const MorceauPtr& m : projet.morceaux) {
        if (!estPisteInstrument(*m))
            continue;
        const MorceauPtr envi = envis.value(enviDePiste(*m));
        // A track without an envi gets an empty name and counts as not loaded.
        const std::optional<qint64> cle = envi ? cleEnvi(*envi) : std::nullopt;
        lues.append({positionPiste(*m), Lu{envi ? nomEnvi(*envi) : QString(), int(niveauPiste(*m)),
                                           cle && utilisees.contains(*cle)}});
    }
    // A stable sort by track position, so tracks at equal positions keep their order from the
    // file.
    std::stable_sort(lues.begin(), lues.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Lu> res;
    for (const auto& l : lues)
        res << l.second;
    return res;
}

} // namespace

TEST(InstantSurCetteMachine, TicksInTheWindowBecomeAProjectOnTheCarriedSkeleton)
{
    // GIVEN a clean home with the application's resources, Logic patches of two
    // vendors, and the executable's wiring with a scripted save panel.
    tt::test::TempHome home;
    const tt::test::Language langueGardee;
    std::error_code ec;
    // Copies the skeletons from the build resources into the home's resources folder. Errors come
    // back through ec rather than as exceptions.
    std::filesystem::copy(TT_BUILD_RESOURCES_DIR "/Squelettes",
                          QFile::encodeName(tt::resourcesPath(QStringLiteral("Squelettes"))).toStdString(),
                          std::filesystem::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    for (const Entree& e : kEntrees) {
        // Each patch goes under its vendor and bank folder. Its Track_icon is the family's icon
        // number from Classeur plus 4096.
        fx::writePatch(tt::homePath(QStringLiteral("Music/Audio Music Apps/Patches/Instrument/%1/%2")
                                        .arg(QString::fromUtf8(e.editeur), QString::fromUtf8(e.banque))),
                       QString::fromUtf8(e.nom),
                       {.plugins = {2},
                        .channel = QVariantMap{{QStringLiteral("Track_icon"),
                                                qint64(Classeur::icones().value(QString::fromUtf8(e.famille))) + 4096}}});
    }
    // French chosen at an earlier start.
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr"));
    // French is set both in the program's own key and in the system language list.
    tt::Defaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("fr")});
    const App::Cablage cablage;
    tt::sim::SimDesktop bureau;
    tt::test::ScriptedDialogs dialogues;
    // Startup, then presentation, is expected to open exactly one window.
    App::demarrer();
    App::presenter(*qApp);
    ASSERT_EQ(GroupeFenetres::fenetres().size(), 1);
    FenetrePrincipale* fenetre = GroupeFenetres::fenetres().first();
    ContentView* vue = fenetre->contenu();
    Etat& etat = vue->etat();
    // Waits up to 20 seconds for the library to finish loading all nine patches.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !etat.bib().chargement() && etat.bib().nbPatches() == 9; }, 20000));

    // WHEN the user goes to step 2, opens each vendor and bank and ticks them all,
    // turns "Ouvrir dans Logic" off and creates the project.
    vue->entete()->barreEtapes()->bloc(QStringLiteral("instant"))->click();
    auto* ecran = qobject_cast<EcranTemplate*>(vue->ecran());
    ASSERT_TRUE(ecran);
    const QList<std::pair<QString, QString>> banques{{"Velvet", "Chamber Strings"}, {"Velvet", "Heroic Brass"},
                                                     {"Nordlicht", "Winds"}, {"Nordlicht", "Keys"}};
    for (const auto& [editeur, banque] : banques) {
        // Clearing the vendor goes back to the vendor grid. Its widgets are then looked up afresh
        // in each round, because the screen rebuilds them.
        etat.setEditeur(std::nullopt);
        QApplication::processEvents();
        auto* grille = ecran->findChild<GrilleEditeurs*>();
        ASSERT_TRUE(grille);
        cliquerCarte(grille->grille(), editeur);
        QApplication::processEvents();
        auto* detail = ecran->findChild<DetailEditeur*>();
        ASSERT_TRUE(detail);
        cliquerLigne(detail->banques(), banque);
        ASSERT_TRUE(detail->liste());
        EXPECT_EQ(detail->liste()->titre()->text(), banque);
        // The bank list's "all" link ticks every patch of the bank just opened.
        QTest::mouseClick(detail->liste()->lienTout(), Qt::LeftButton);
    }
    // Four banks hold nine patches, and all of them are ticked.
    ASSERT_EQ(etat.selection().size(), 9);

    auto* panneau = qobject_cast<PanneauTemplate*>(ecran->panneauTemplate());
    ASSERT_TRUE(panneau);
    // The click toggles the open-after-creating option off.
    panneau->ouvrirDansLogic()->click();
    ASSERT_FALSE(etat.ouvrirDansLogic());
    const QString destination = tt::homePath(QStringLiteral("Music/Logic/Orchestre.logicx"));
    // The parent folder is made first, and the scripted save panel answers with this path.
    QDir().mkpath(QFileInfo(destination).absolutePath());
    dialogues.saveAnswers = {destination};
    ASSERT_TRUE(panneau->boutonCreer()->isEnabled());
    // The checks below run right after the click, so they expect the project to be written by
    // then.
    QTest::mouseClick(panneau->boutonCreer(), Qt::LeftButton);

    // THEN the project is written where chosen, with the summary, without Logic.
    ASSERT_EQ(dialogues.savePanels.size(), 1);
    ASSERT_TRUE(QFileInfo(QDir(destination).filePath(QLatin1String(kDonneesProjet))).isFile());
    // No open request reached the simulated desktop, since opening was turned off.
    EXPECT_TRUE(bureau.openRequests().isEmpty());
    ASSERT_TRUE(etat.bilan());
    EXPECT_TRUE(etat.bilanReussi());
    const QString bilan = *etat.bilan();
    EXPECT_TRUE(bilan.startsWith(QStringLiteral("Projet créé en "))) << bilan.toStdString();
    // Only the start and end of the summary are checked; the part between them is not.
    EXPECT_TRUE(bilan.endsWith(QStringLiteral(" : 9 piste(s), rangées dans leurs piles et routées vers les stems. "
                                              "Enregistré dans « Logic », sans ouvrir Logic.")))
        << bilan.toStdString();
    EXPECT_EQ(panneau->progression()->bilan()->text(), bilan);

    // Read back with the project reader: each ticked patch loaded on a track of its
    // family's stack, inside its bank's sub-stack.
    const QList<Lu> pistes = relire(destination);
    for (const Entree& e : kEntrees) {
        const QString nom = QString::fromUtf8(e.nom);
        SCOPED_TRACE(e.nom);
        qsizetype i = 0;
        // Finds the track by its name.
        while (i < pistes.size() && pistes[i].nom != nom)
            ++i;
        ASSERT_LT(i, pistes.size());
        EXPECT_TRUE(pistes[i].charge);
        // Patch tracks sit at level 2.
        EXPECT_EQ(pistes[i].niveau, 2);
        qsizetype sousPile = i;
        // Walks back to the nearest level 1 track, which must be the bank's sub-stack.
        while (sousPile >= 0 && pistes[sousPile].niveau != 1)
            --sousPile;
        ASSERT_GE(sousPile, 0);
        EXPECT_EQ(pistes[sousPile].nom, QString::fromUtf8(e.banque));
        qsizetype tete = sousPile;
        // Walks further back to the nearest level 0 track, which must carry the family stem's
        // label.
        while (tete >= 0 && pistes[tete].niveau != 0)
            --tete;
        ASSERT_GE(tete, 0);
        EXPECT_EQ(pistes[tete].nom, Familles::stem(QString::fromUtf8(e.famille)).label);
    }
    // The file named by ficheNom must also be written inside the package.
    EXPECT_TRUE(QFileInfo(QDir(destination).filePath(QString::fromLatin1(ficheNom))).isFile());
    fenetre->close();
}
