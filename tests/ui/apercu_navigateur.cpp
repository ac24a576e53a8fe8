// Pictures of the browsing views on a made-up library of 2,000 patches, to look
// at: the vendor grid (with a folder, ticked vendors, a drop target and logos of
// every kind), a vendor's detail, the family grid, a bank's patch list with its
// duplicate sign, badges and folded sections, and search results, in one language.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" ./build/tests/ui/tt_apercu_navigateur en /tmp/out

#include "ui/logos.h"
#include "ui/surveillance.h"
#include "ui/parcours.h"
#include "ui/view/contentview.h"
#include "ui/view/ecrantemplate.h"
#include "ui/view/grillecartes.h"
#include "ui/view/grilleediteurs.h"
#include "ui/modelelistepatches.h"
#include "ui/view/listepatches.h"
#include "ui/view/triangledoublon.h"

#include "state/etat.h"
#include "widgets/style.h"
#include "library/bibliotheque.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One bank's recipe: nombre patches whose families cycle through familles; source stays "patch"
// unless given.
struct Banque {
    QString editeur;
    QString banque;
    QStringList familles;
    int nombre;
    QString source = QStringLiteral("patch");
};

// 2,000 patches over fourteen vendors.
QList<Patch> bibliotheque()
{
    // The patch counts are the last number of each row and add up to the size of the made-up
    // library.
    const QList<Banque> banques{
        {QStringLiteral("Orchestral Tools"), QStringLiteral("Berlin Strings"), {"violon", "alto", "violoncelle", "contrebasse", "cordes"}, 260},
        {QStringLiteral("Orchestral Tools"), QStringLiteral("Berlin Brass"), {"cor", "trompette", "trombone", "tuba"}, 180},
        {QStringLiteral("Spitfire Audio"), QStringLiteral("Symphony Orchestra"), {"violon", "cor", "flute", "percussions"}, 240},
        {QStringLiteral("Spitfire Audio"), QStringLiteral("Albion ONE"), {"cordes", "cuivres", "bois", "sound_design"}, 90},
        {QStringLiteral("Cinematic Studio"), QStringLiteral("CS Strings"), {"violon", "alto", "violoncelle"}, 120},
        {QStringLiteral("Native Instruments"), QStringLiteral("Session Strings"), {"cordes"}, 40, QStringLiteral("Kontakt")},
        {QStringLiteral("Native Instruments"), QStringLiteral("Noire"), {"piano"}, 12, QStringLiteral("Kontakt")},
        {QStringLiteral("Vienna Symphonic Library"), QStringLiteral("Synchron Woodwinds"), {"flute", "hautbois", "clarinette", "basson"}, 160},
        {QStringLiteral("8Dio"), QStringLiteral("Century Brass"), {"cor", "trompette"}, 70},
        {QStringLiteral("ProjectSAM"), QStringLiteral("Symphobia 2"), {"cordes", "cuivres", "percussions"}, 110},
        {QStringLiteral("e-instruments"), QStringLiteral("Session Keys"), {"piano"}, 30},
        {QStringLiteral("Heavyocity"), QStringLiteral("Damage 2"), {"percussions", "batterie"}, 150},
        {QStringLiteral("Soundiron"), QStringLiteral("Voice of Rapture"), {"choeurs"}, 60},
        {QStringLiteral("Apple"), QStringLiteral("Orchestral"), {"violon", "cor", "flute", "harpe"}, 140},
        {QStringLiteral("Alchemy"), QStringLiteral("Pads"), {"synth_pad", "synth_lead", "synth_arp"}, 200},
        {QStringLiteral("Divers"), QStringLiteral("Divers"), {"sound_design", "guitare"}, 118},
    };
    const QStringList articulations{QStringLiteral("Legato"), QStringLiteral("Spiccato"), QStringLiteral("Pizzicato"),
                                    QStringLiteral("Tremolo"), QStringLiteral("Sustain"), QStringLiteral("Staccato")};
    QList<Patch> out;
    for (const Banque& b : banques) {
        for (int i = 0; i < b.nombre; ++i) {
            // Worked example for Berlin Strings at i = 7: family 7 % 5 = 2 gives "violoncelle",
            // articulation 7 % 6 = 1 gives "Spiccato" and 7 / 6 + 1 = 2, so the name is
            // "Violoncelle Spiccato 2".
            const QString famille = b.familles.at(i % b.familles.size());
            const QString nom = QStringLiteral("%1 %2 %3").arg(famille.at(0).toUpper() + famille.mid(1),
                                                               articulations.at(i % articulations.size()))
                                    .arg(i / articulations.size() + 1);
            // The number and the articulation together fix i, so names, and with them paths, never
            // repeat inside a bank.
            const QString chemin = QStringLiteral("/Patches/Instrument/%1/%2/%3.patch").arg(b.editeur, b.banque, nom);
            // Only the Apple entries carry the "Ensembles" group.
            const QString groupe = b.editeur == u"Apple" ? QStringLiteral("Ensembles") : QString();
            // Entries whose source is not "patch" repeat their path in the later argument; the
            // last argument is true for every seventh entry, i = 0, 7, 14 and so on.
            out << Patch(chemin, b.editeur, b.banque, nom, famille, 1 + i % 5, groupe, b.source,
                         b.source == u"patch" ? QString() : chemin, i % 7 == 0);
        }
    }
    // Two patches of one name in two vendors: the duplicate sign.
    out << Patch(QStringLiteral("/Patches/Instrument/Cinematic Studio/CS Strings/Violon Legato 1 copy.patch"),
                 QStringLiteral("Cinematic Studio"), QStringLiteral("CS Strings"), QStringLiteral("Violon Legato 1"),
                 QStringLiteral("violon"), 1);
    // The extra entry takes the name of Cinematic Studio's i = 0 entry, "Violon Legato 1", under
    // another path.
    return out;
}

// A made-up logo for a vendor, dropped into the user's logo folder.
void logo(const QString& editeur, const QColor& couleur)
{
    // A white 256-pixel square with a coloured disc inset by 28 pixels on each side (28 + 200 + 28
    // = 256) and the vendor's first letter.
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(couleur);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(28, 28, 200, 200));
    p.setPen(Qt::white);
    QFont f;
    f.setPixelSize(120);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, editeur.left(1));
    p.end();
    // The logo folder may not exist yet in the temporary home.
    QDir().mkpath(Logos::cheminDossier());
    image.save(QDir(Logos::cheminDossier()).filePath(editeur + QStringLiteral(".png")));
}

void attendre(int ms = 200)
{
    QTest::qWait(ms);
}

void enregistrer(QWidget* w, const QString& dossier, const QString& nom, const QString& langue)
{
    attendre();
    w->grab().save(QDir(dossier).filePath(QStringLiteral("%1-%2.png").arg(nom, langue)));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // No App startup runs here, so the theme and, below, the translations are installed directly.
    Style::appliquerTheme(application);
    const QString langue = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("fr");
    const QString sortie = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    QDir().mkpath(sortie);

    QTemporaryDir bac;
    tt::ScopedServices services;
    services.set(tt::Roots::under(bac.path()));
    services.install<tt::Defaults::Store>(std::make_shared<tt::Defaults::Store>(bac.filePath(QStringLiteral("defaults.json"))));
    tt::Defaults::setValue(QStringLiteral("vkLang"), langue);
    tt::Defaults::setValue(Parcours::kCleMode, Parcours::kInstant);
    tt::installTranslations(langue);
    SurveillancePatches::setDernierCompte(Parcours::signaturePatches());
    logo(QStringLiteral("Orchestral Tools"), QColor(200, 40, 40));
    logo(QStringLiteral("Spitfire Audio"), QColor(30, 30, 30));

    ContentView vue;
    vue.resize(1500, 940);
    vue.show();
    Etat& etat = vue.etat();
    // The initial load must end before the grouping steps start their own reloads.
    while (etat.bib().chargement())
        attendre(20);
    // Two grouping steps for the header (each reloads the library, which is empty
    // here: the made-up entries come after).
    etat.bib().nouveauDossier(QStringLiteral("Mes favoris"));
    etat.bib().regrouper(QStringLiteral("ProjectSAM"), QStringLiteral("Mes favoris"));
    // Waiting again, so the reloads cannot overwrite the entries set next.
    while (etat.bib().chargement())
        attendre(20);
    etat.bib().setTous(bibliotheque());

    // Some ticked patches: three vendors show their badge.
    const QList<Patch> tous = etat.bib().patches();
    QList<Patch> coches;
    for (const Patch& p : tous) {
        // Ticks the Berlin Strings legato entries, the 8Dio entries numbered 1 (i from 0 to 5,
        // since " 1" needs the space) and every "Piano Legato 1".
        if ((p.vendor == u"Orchestral Tools" && p.bank == u"Berlin Strings" && p.name.contains(QStringLiteral("Legato")))
            || (p.vendor == u"8Dio" && p.name.endsWith(QStringLiteral(" 1"))) || p.name == u"Piano Legato 1")
            coches << p;
    }
    etat.cocher(coches, true);

    enregistrer(&vue, sortie, QStringLiteral("grille-editeurs"), langue);

    etat.setEditeur(QStringLiteral("Orchestral Tools"));
    etat.setBanque(QStringLiteral("Berlin Strings"));
    enregistrer(&vue, sortie, QStringLiteral("detail-editeur"), langue);

    etat.setEditeur(QStringLiteral("Cinematic Studio"));
    etat.setBanque(QStringLiteral("CS Strings"));
    enregistrer(&vue, sortie, QStringLiteral("liste-patches"), langue);
    // The explanation of the first duplicate name.
    if (ListePatches* liste = vue.findChild<ListePatches*>()) {
        // Rows are walked until the first duplicate triangle opens a popover.
        for (int ligne = 0; ligne < liste->modele()->rowCount() && !liste->popover(); ++ligne) {
            for (const ListePatches::Element& e : liste->elements(ligne)) {
                if (e.zone == ListePatches::Zone::triangle) {
                    // Clicking the centre of the triangle's zone opens the explanation as a user
                    // would.
                    liste->cliquer(e.rect.center());
                    break;
                }
            }
        }
        if (liste->popover()) {
            enregistrer(liste->popover(), sortie, QStringLiteral("doublon"), langue);
            liste->popover()->close();
        }
    }

    // The entries are set again after each tab change, so the made-up library is what the view
    // shows.
    etat.bib().setOnglet(Bibliotheque::kOngletLibraries);
    etat.bib().setTous(bibliotheque());
    etat.setEditeur(QStringLiteral("Native Instruments"));
    etat.setBanque(QStringLiteral("Session Strings"));
    enregistrer(&vue, sortie, QStringLiteral("detail-instruments"), langue);
    etat.bib().setOnglet(Bibliotheque::kOngletPatches);
    etat.bib().setTous(bibliotheque());

    etat.setEditeur(std::nullopt);
    etat.setBanque(std::nullopt);
    etat.setRangerParFamille(true);
    enregistrer(&vue, sortie, QStringLiteral("grille-familles"), langue);

    etat.setFamille(QStringLiteral("cuivres"));
    etat.setEditeur(QStringLiteral("Orchestral Tools"));
    etat.setBanque(QStringLiteral("Berlin Brass"));
    enregistrer(&vue, sortie, QStringLiteral("detail-famille"), langue);
    // The strings at the window's first size.
    vue.resize(1280, 860);
    etat.setFamille(QStringLiteral("cordes"));
    etat.setEditeur(QStringLiteral("Orchestral Tools"));
    etat.setBanque(QStringLiteral("Berlin Strings"));
    enregistrer(&vue, sortie, QStringLiteral("detail-famille-1280"), langue);
    vue.resize(1500, 940);
    etat.setFamille(std::nullopt);
    etat.setRangerParFamille(false);

    etat.setRecherche(QStringLiteral("legato"));
    // Taken even when no result comes in time; then the program ends in failure.
    const bool trouves = QTest::qWaitFor([&] { return etat.resultats().total > 0; }, 3000);
    enregistrer(&vue, sortie, QStringLiteral("recherche"), langue);
    // The exit code tells a script whether the search picture shows results.
    return trouves ? 0 : 1;
}
