// From the window to the project file: patches ticked in a window, one taken out
// again in the template panel, the instant template written by the panel's run
// button onto a synthetic orchestral skeleton, and the project read back.

#include "ui/modeapp.h"
#include "ui/modelechoisis.h"
#include "ui/parcours.h"
#include "ui/surveillance.h"
#include "ui/view/blocprogression.h"
#include "ui/view/boutonplein.h"
#include "ui/view/contentview.h"
#include "ui/view/ecrantemplate.h"
#include "ui/view/panneautemplate.h"

#include "widgets/palette.h"
#include "library/classeur.h"
#include "platform/defaults.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "project/fiche.h"
#include "project/morceau.h"
#include "project/pistes.h"
#include "project/projectdata.h"
#include "simdesktop/simdesktop.h"
#include "support/guards.h"
#include "support/logicfixtures.h"
#include "support/scripteddialogs.h"
#include "support/temphome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace fx = tt::test::logic;
using namespace ProjetDirect;

namespace {

// The tracks of a written project in their order: name and level.
QStringList pistes(const QString& package)
{
    const Projet projet = ouvrirProjet(QDir(package).filePath(QStringLiteral("Alternatives/000/ProjectData")));
    const QHash<qint64, MorceauPtr> envis = enviParObjet(projet.morceaux);
    QList<std::pair<qint64, QString>> lues;
    for (const MorceauPtr& m : projet.morceaux) {
        if (!estPisteInstrument(*m))
            continue;
        const MorceauPtr envi = envis.value(enviDePiste(*m));
        lues.append({positionPiste(*m), QStringLiteral("%1/%2").arg(envi ? nomEnvi(*envi) : QString()).arg(niveauPiste(*m))});
    }
    std::sort(lues.begin(), lues.end());
    QStringList out;
    for (const auto& l : lues)
        out << l.second;
    return out;
}

} // namespace

TEST(BoutEnBout, TicksInThePanelBecomeAnInstantProject)
{
    // GIVEN a home with Logic patches of three families and an orchestral skeleton,
    // a simulated desktop, scripted dialogs, a main window in the instant mode.
    tt::test::TempHome home;
    tt::sim::SimDesktop desk;
    tt::test::ScriptedDialogs dialogues;
    tt::test::Language francais("fr");
    tt::ScopedServices scope;
    scope.set(Parcours::Developpeur{false});
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr"));
    tt::Defaults::setValue(Parcours::kCleMode, Parcours::kInstant);
    SurveillancePatches::setDernierCompte(Parcours::signaturePatches());

    struct Entree {
        const char* banque;
        const char* nom;
        const char* famille;
    };
    const Entree entrees[] = {
        {"Chamber Strings", "Violins Legato", "violon"},  {"Chamber Strings", "Violas Legato", "alto"},
        {"Chamber Strings", "Celli Legato", "violoncelle"}, {"Heroic Brass", "Horns a4", "cor"},
        {"Heroic Brass", "Tuba", "tuba"},                  {"Winds", "Flute Solo", "flute"},
    };
    for (const Entree& e : entrees) {
        fx::writePatch(tt::homePath(QStringLiteral("Music/Audio Music Apps/Patches/Instrument/Velvet/%1")
                                        .arg(QString::fromUtf8(e.banque))),
                       QString::fromUtf8(e.nom),
                       {.plugins = {2},
                        .channel = QVariantMap{{QStringLiteral("Track_icon"),
                                                qint64(Classeur::icones().value(QString::fromUtf8(e.famille))) + 4096}}});
    }
    fx::orchestralSkeleton({}).writePackage(tt::homePath(QStringLiteral("Music/Logic/Squelette orchestral")),
                                            QStringLiteral("Squelette orchestral 1"));

    ContentView vue;
    vue.resize(1280, 860);
    vue.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vue.etat().bib().chargement(); }, 20000));
    Etat& etat = vue.etat();
    ASSERT_EQ(etat.bib().nbPatches(), 6);
    auto* ecran = qobject_cast<EcranTemplate*>(vue.ecran());
    ASSERT_TRUE(ecran);
    auto* panneau = qobject_cast<PanneauTemplate*>(ecran->panneauTemplate());
    ASSERT_TRUE(panneau);

    // WHEN every patch is ticked (as the browsing views do), the tuba is taken out
    // again in the panel, Logic is not to be opened, and the run button is clicked.
    etat.cocher(etat.bib().tous(), true);
    QApplication::processEvents();
    EXPECT_EQ(panneau->modele()->rowCount(), 6 + 3);
    QString tuba;
    for (const Patch& p : etat.bib().tous()) {
        if (p.name == u"Tuba")
            tuba = p.path;
    }
    const QRect ligne = panneau->liste()->rectPatch(tuba);
    ASSERT_TRUE(ligne.isValid());
    QTest::mouseClick(panneau->liste()->viewport(), Qt::LeftButton, Qt::NoModifier, ligne.center());
    ASSERT_TRUE(panneau->barreSelection()->isVisibleTo(panneau));
    panneau->boutonRetirer()->click();
    EXPECT_EQ(etat.selection().size(), 5);
    panneau->ouvrirDansLogic()->click();
    ASSERT_FALSE(etat.ouvrirDansLogic());

    const QString destination = tt::homePath(QStringLiteral("Music/Logic/Film.logicx"));
    dialogues.saveAnswers = {destination};
    ASSERT_TRUE(panneau->boutonCreer()->isEnabled());
    QTest::mouseClick(panneau->boutonCreer(), Qt::LeftButton);

    // THEN the project is written, its tracks in their family stacks and bank
    // sub-stacks, the panel shows the success in green and Logic was not opened.
    ASSERT_EQ(dialogues.savePanels.size(), 1);
    ASSERT_TRUE(QFileInfo(destination).isDir());
    EXPECT_TRUE(desk.openRequests().isEmpty());
    const QLabel* bilan = panneau->progression()->bilan();
    ASSERT_TRUE(etat.bilan());
    EXPECT_TRUE(etat.bilanReussi());
    EXPECT_TRUE(bilan->isVisibleTo(panneau));
    EXPECT_TRUE(bilan->text().contains(QStringLiteral(" : 5 piste(s), rangées dans leurs piles et routées vers les stems. "
                                                      "Enregistré dans « Logic », sans ouvrir Logic.")))
        << bilan->text().toStdString();
    EXPECT_EQ(bilan->palette().color(QPalette::WindowText), Color::vkrGreen);
    EXPECT_EQ(panneau->boutonCreer()->texte(), QStringLiteral("Créer un nouveau projet"));

    const QStringList lues = pistes(destination);
    const auto indice = [&](const QString& nom) { return lues.indexOf(nom); };
    for (const char* attendue : {"Cordes/0", "Chamber Strings/1", "Violins Legato/2", "Violas Legato/2", "Celli Legato/2",
                                 "Cuivres/0", "Heroic Brass/1", "Horns a4/2", "Bois/0", "Winds/1", "Flute Solo/2"})
        EXPECT_GE(indice(QString::fromUtf8(attendue)), 0) << attendue;
    EXPECT_LT(indice(QStringLiteral("Cordes/0")), indice(QStringLiteral("Violins Legato/2")));
    EXPECT_LT(indice(QStringLiteral("Violins Legato/2")), indice(QStringLiteral("Cuivres/0")));
    EXPECT_LT(indice(QStringLiteral("Cuivres/0")), indice(QStringLiteral("Horns a4/2")));
    EXPECT_LT(indice(QStringLiteral("Horns a4/2")), indice(QStringLiteral("Bois/0")));
    for (const QString& l : lues)
        EXPECT_FALSE(l.startsWith(QStringLiteral("Tuba/"))) << l.toStdString();

    // The description file lists the five patches placed.
    QFile fichier(QDir(destination).filePath(QString::fromLatin1(ficheNom)));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QJsonObject fiche = QJsonDocument::fromJson(fichier.readAll()).object();
    QStringList places;
    for (const QJsonValue& v : fiche.value(QStringLiteral("pistes")).toArray())
        places << v.toObject().value(QStringLiteral("nom")).toString();
    places.sort();
    EXPECT_EQ(places, (QStringList{"Celli Legato", "Flute Solo", "Horns a4", "Violas Legato", "Violins Legato"}))
        << QJsonDocument(fiche).toJson().toStdString();
}
