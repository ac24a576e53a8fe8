// Starts the application's main window in a temporary home holding a small Logic
// patch library, in one language (the user default "vkLang"), ticks a dozen
// patches as the browsing views would, and saves pictures of what a user sees:
// the template screen in the instant and build modes, the model name dialog and
// the models menu with a summary, the My patches page with
// its sheet about other developers, and the tidy screen.
//
//   tt_apercu_template <fr|en|es> <output folder>
// Run it under a display: xvfb-run -a -s "-screen 0 1600x1000x24" ...

#include "ui/modeapp.h"
#include "ui/parcours.h"
#include "ui/view/contentview.h"
#include "ui/view/dialoguenommodele.h"
#include "ui/view/panneautemplate.h"
#include "ui/view/pageautresediteurs.h"
#include "ui/view/vuemespatches.h"

#include "app/cablage.h"
#include "state/etat.h"
#include "app/startup.h"
#include "library/classeur.h"
#include "platform/defaults.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "support/logicfixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

void attendre(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

ContentView* vue()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* v = w->findChild<ContentView*>())
            return v;
    }
    return nullptr;
}

void enregistrer(QWidget* fenetre, const QString& dossier, const QString& nom)
{
    attendre(300);
    fenetre->grab().save(QDir(dossier).filePath(nom));
}

} // namespace

int main(int argc, char** argv)
{
    const QString langue = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("fr");
    const QString sortie = QDir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath()).absolutePath();
    QDir().mkpath(sortie);

    // Everything under a temporary home.
    QTemporaryDir bac;
    const QString home = bac.filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/.local/share"));
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());

    QApplication application(argc, argv);
    App::identifier(application);
    const App::Cablage cablage;
    tt::ScopedServices bacServices;
    bacServices.set(tt::Roots::under(bac.path()));
    bacServices.set(Parcours::Developpeur{true});
    // As the language menu stores it: the language of the next start.
    tt::Defaults::setValue(QStringLiteral("vkLang"), langue);
    tt::Defaults::setValue(QStringLiteral("AppleLanguages"), QStringList{langue});
    tt::Defaults::setValue(Parcours::kCleMode, Parcours::kInstant);

    // A small library of Logic patches.
    struct Entree {
        const char* editeur;
        const char* banque;
        const char* nom;
        const char* famille;
    };
    const Entree entrees[] = {
        {"Velvet Audio", "Chamber Strings", "Violins 1 Legato", "violon"},
        {"Velvet Audio", "Chamber Strings", "Violins 2 Spiccato", "violon"},
        {"Velvet Audio", "Chamber Strings", "Violas Legato", "alto"},
        {"Velvet Audio", "Chamber Strings", "Celli Sustain", "violoncelle"},
        {"Velvet Audio", "Chamber Strings", "Basses Pizzicato", "contrebasse"},
        {"Brassworks", "Heroic Brass", "Horns a4 Legato", "cor"},
        {"Brassworks", "Heroic Brass", "Trumpet Solo", "trompette"},
        {"Brassworks", "Heroic Brass", "Tuba Sustain", "tuba"},
        {"Woodland", "Winds of Dawn", "Flute Solo", "flute"},
        {"Woodland", "Winds of Dawn", "Clarinet Legato", "clarinette"},
        {"Northwind", "Anthology Percussion", "Timpani Hits", "percussions"},
        {"Keys & Co", "Felt Piano", "Felt Piano Soft", "piano"},
        {"Northwind", "Voices", "Choir Aahs", "choeurs"},
        {"Woodland", "Harps of Dawn", "Harp Plucks", "harpe"},
    };
    for (const Entree& e : entrees) {
        tt::test::logic::writePatch(
            tt::homePath(QStringLiteral("Music/Audio Music Apps/Patches/Instrument/%1/%2")
                             .arg(QString::fromUtf8(e.editeur), QString::fromUtf8(e.banque))),
            QString::fromUtf8(e.nom),
            {.channel = QVariantMap{{QStringLiteral("Track_icon"),
                                     qint64(Classeur::icones().value(QString::fromUtf8(e.famille))) + 4096}}});
    }

    App::demarrer();
    App::presenter(application);
    ContentView* v = vue();
    if (!v)
        return 2;
    QWidget* fenetre = v->window();
    fenetre->resize(1280, 860);
    attendre(200);
    QElapsedTimer t;
    t.start();
    while (v->etat().bib().chargement() && t.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);

    // A dozen ticks, two rows selected in the panel, a summary and a journal.
    Etat& etat = v->etat();
    QList<Patch> coches = etat.bib().tous().mid(0, 12);
    etat.cocher(coches, true);
    attendre(100);
    if (auto* panneau = v->findChild<PanneauTemplate*>()) {
        const QList<BuildGroup> groupes = etat.groupes();
        if (groupes.size() > 1 && !groupes.at(1).patches.isEmpty()) {
            panneau->cliquer(groupes.at(1).patches.first().id(), false);
            if (groupes.at(1).patches.size() > 1)
                panneau->cliquer(groupes.at(1).patches.at(1).id(), true);
        }
    }
    enregistrer(fenetre, sortie, QStringLiteral("template-instant-%1.png").arg(langue));

    // The name dialog over the panel, then a saved model, its menu and a summary.
    if (auto* panneau = v->findChild<PanneauTemplate*>()) {
        panneau->demanderNom();
        attendre(300);
        if (DialogueNomModele* dialogue = panneau->dialogueNom()) {
            dialogue->grab().save(QDir(sortie).filePath(QStringLiteral("nom-modele-%1.png").arg(langue)));
            dialogue->champ()->setText(QStringLiteral("Orchestre de chambre"));
            dialogue->accept();
        }
        etat.setBilan(QStringLiteral("Modèle « Ancien » : 8 patch(es) introuvable(s) : Violins 1 Legato, Violas Legato, "
                                     "Celli Sustain, Horns a4 Legato, Tuba Sustain, Harp Plucks"));
        QMenu* menu = panneau->menuModeles();
        menu->popup(panneau->boutonModeles()->mapToGlobal(QPoint(0, panneau->boutonModeles()->height())));
        attendre(300);
        enregistrer(fenetre, sortie, QStringLiteral("template-modeles-%1.png").arg(langue));
        menu->grab().save(QDir(sortie).filePath(QStringLiteral("menu-modeles-%1.png").arg(langue)));
        menu->close();
    }

    ModeApp::partage().setMode(Parcours::kBuild);
    etat.setStems(true);
    enregistrer(fenetre, sortie, QStringLiteral("template-build-%1.png").arg(langue));

    ModeApp::partage().setMode(Parcours::kPatches);
    enregistrer(fenetre, sortie, QStringLiteral("mespatches-%1.png").arg(langue));
    if (auto* page = v->findChild<VueMesPatches*>()) {
        page->ouvrirAutres();
        attendre(300);
        if (page->pageAutres())
            page->pageAutres()->grab().save(QDir(sortie).filePath(QStringLiteral("autres-%1.png").arg(langue)));
        if (page->pageAutres())
            page->pageAutres()->reject();
    }

    ModeApp::partage().setMode(Parcours::kTidy);
    etat.setRangerNom(false);
    etat.setRangerCouleur(false);
    etat.setRangerRouting(false);
    etat.organiser();
    enregistrer(fenetre, sortie, QStringLiteral("ranger-%1.png").arg(langue));

    ModeApp::partage().setMode(Parcours::kInstant);
    QTimer::singleShot(0, &application, [] { QApplication::closeAllWindows(); });
    return 0;
}
