// Pictures of the main window on a made-up library, to look at: the template
// screen, its family breadcrumb and search, the build mode's tab picker, step 1,
// the gear and language menus and the bank rename dialog, in one language.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" ./build/tests/ui/tt_apercu_fenetre en /tmp/out

#include "ui/modeapp.h"
#include "ui/parcours.h"
#include "ui/surveillance.h"
#include "ui/view/contentview.h"
#include "ui/view/entete.h"
#include "ui/view/fenetre.h"
#include "ui/view/pieddepage.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/style.h"
#include "app/startup.h"
#include "library/bibliotheque.h"
#include "platform/defaults.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

QList<Patch> bibliotheque()
{
    const QList<std::tuple<QString, QString, QString, QString>> lignes{
        {QStringLiteral("Spitfire Audio"), QStringLiteral("BBC Symphony Orchestra"), QStringLiteral("Violins 1 Legato"), QStringLiteral("violon")},
        {QStringLiteral("Spitfire Audio"), QStringLiteral("BBC Symphony Orchestra"), QStringLiteral("Horns a4"), QStringLiteral("cor")},
        {QStringLiteral("Orchestral Tools"), QStringLiteral("Berlin Strings"), QStringLiteral("1st Violins"), QStringLiteral("violon")},
        {QStringLiteral("Orchestral Tools"), QStringLiteral("Berlin Strings"), QStringLiteral("1st Violins"), QStringLiteral("violon")},
        {QStringLiteral("Albion"), QStringLiteral("Albion ONE"), QStringLiteral("Choir Aahs"), QStringLiteral("choeurs")},
    };
    QList<Patch> out;
    int i = 0;
    for (const auto& [editeur, banque, nom, famille] : lignes) {
        // The running index in the path keeps the two identical Berlin Strings rows as two
        // separate entries.
        out << Patch(QStringLiteral("/Patches/%1/%2/%3 %4.patch").arg(editeur, banque, nom).arg(i++), editeur, banque, nom,
                     famille, 1);
    }
    out << Patch(QStringLiteral("/Volumes/Libs/Pads.nki"), QStringLiteral("Orbit"), QStringLiteral("Pads"),
                 QStringLiteral("Nebula"), QString(), 99, QString(), QStringLiteral("Kontakt"),
                 QStringLiteral("/Volumes/Libs/Pads.nki"));
    return out;
}

// qWait keeps the event loop running, so layouts, loads and repaints land before a picture is
// taken.
void attendre(int ms = 150)
{
    QTest::qWait(ms);
}

void enregistrer(QWidget* w, const QString& dossier, const QString& nom, const QString& langue)
{
    attendre();
    // Files are named picture-language, for example "modele-en.png".
    w->grab().save(QDir(dossier).filePath(QStringLiteral("%1-%2.png").arg(nom, langue)));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The language defaults to "fr" and the output folder to the current one.
    const QString langue = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("fr");
    const QString sortie = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    QDir().mkpath(sortie);

    // Roots and defaults live in this temporary folder, so the real home is untouched; it is
    // removed when main returns.
    QTemporaryDir bac;
    tt::ScopedServices services;
    services.set(tt::Roots::under(bac.path()));
    services.install<tt::Defaults::Store>(std::make_shared<tt::Defaults::Store>(bac.filePath(QStringLiteral("defaults.json"))));
    services.set(Parcours::Developpeur{true});
    tt::Defaults::setValue(QStringLiteral("vkLang"), langue);
    tt::Defaults::setValue(QStringLiteral("AppleLanguages"), QStringList{langue});
    tt::Defaults::setValue(Parcours::kCleMode, Parcours::kInstant);
    SurveillancePatches::setDernierCompte(Parcours::signaturePatches());

    // Startup runs in this order before the first window of the group is taken.
    App::identifier(application);
    App::demarrer();
    App::presenter(application);
    FenetrePrincipale* fenetre = GroupeFenetres::fenetres().first();
    ContentView* vue = fenetre->contenu();
    Etat& etat = vue->etat();
    // The initial load must end first, so that it cannot replace the made-up entries set next.
    while (etat.bib().chargement())
        attendre(20);
    etat.bib().setTous(bibliotheque());
    // A loading message left in place, to show the status line in the first picture.
    etat.bib().setMessage(QStringLiteral("Lecture de la bibliothèque de patches…"));
    enregistrer(fenetre, sortie, QStringLiteral("modele"), langue);

    etat.bib().setMessage(std::nullopt);
    etat.setRangerParFamille(true);
    etat.setFamille(QStringLiteral("cordes"));
    enregistrer(fenetre, sortie, QStringLiteral("famille"), langue);
    etat.setRecherche(QStringLiteral("violins"));
    enregistrer(fenetre, sortie, QStringLiteral("recherche"), langue);
    etat.setRecherche(QString());
    etat.setRangerParFamille(false);

    // Build mode on the Libraries tab; the Patches tab is restored after the header picture.
    ModeApp::partage().setMode(Parcours::kBuild);
    etat.bib().setOnglet(Bibliotheque::kOngletLibraries);
    enregistrer(fenetre, sortie, QStringLiteral("construire"), langue);
    // The header three times larger, to look at the symbols.
    fenetre->grab(QRect(0, 0, 950, 80)).scaled(QSize(2850, 240), Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(QDir(sortie).filePath(QStringLiteral("entete-%1.png").arg(langue)));
    etat.bib().setOnglet(Bibliotheque::kOngletPatches);

    ModeApp::partage().setMode(Parcours::kPatches);
    enregistrer(fenetre, sortie, QStringLiteral("etape1"), langue);
    ModeApp::partage().setMode(Parcours::kInstant);

    QMenu* menu = vue->entete()->menuReglages();
    // The gear menu pops up 40 pixels below its button.
    menu->popup(vue->entete()->boutonReglages()->mapToGlobal(QPoint(0, 40)));
    enregistrer(menu, sortie, QStringLiteral("reglages"), langue);
    for (QAction* a : menu->actions()) {
        // Each submenu is saved under its index in the gear menu, for example "reglages-2", then
        // hidden before the next opens.
        if (a->menu()) {
            a->menu()->popup(QPoint(100, 100));
            enregistrer(a->menu(), sortie, QStringLiteral("reglages-") + QString::number(menu->actions().indexOf(a)), langue);
            a->menu()->hide();
        }
    }
    menu->hide();

    QMenu* langues = vue->piedDePage()->menuLangues();
    langues->popup(QPoint(1100, 700));
    enregistrer(langues, sortie, QStringLiteral("langues"), langue);
    langues->hide();

    // The bank name is set before the rename starts, so the dialog's field shows it.
    etat.setNomBanque(QStringLiteral("Berlin Strings"));
    etat.setRenommage(BanqueRef{QStringLiteral("Orchestral Tools"), QStringLiteral("Berlin Strings")});
    enregistrer(vue->dialogueRenommage(), sortie, QStringLiteral("renommer"), langue);
    vue->dialogueRenommage()->reject();

    // Every symbol of the icon map, large and at the size the views use.
    const QStringList noms = Icones::noms();
    // A sheet of six 130 by 110 cells; rows round up, for example 13 names give (13 + 5) / 6 = 3
    // rows.
    QPixmap planche(QSize(130 * 6, 110 * int((noms.size() + 5) / 6)));
    planche.fill(Color::vkrBg);
    {
        QPainter p(&planche);
        p.setPen(Color::vkrMuted);
        p.setFont(Style::police(10));
        for (int i = 0; i < noms.size(); ++i) {
            const QPoint coin(130 * (i % 6), 110 * (i / 6));
            // The 48-pixel icon sits 41 pixels from each cell edge (41 + 48 + 41 = 130); the
            // 13-pixel one sits below it, above the name.
            p.drawPixmap(coin + QPoint(41, 10), Icones::pixmap(noms.at(i), Color::vkrText, 48));
            p.drawPixmap(coin + QPoint(58, 64), Icones::pixmap(noms.at(i), Color::vkrText, 13));
            p.drawText(QRect(coin + QPoint(0, 84), QSize(130, 20)), Qt::AlignCenter, noms.at(i));
        }
    }
    planche.save(QDir(sortie).filePath(QStringLiteral("symboles.png")));

    // The window is closed before the temporary folder and services are torn down.
    fenetre->close();
    return 0;
}
