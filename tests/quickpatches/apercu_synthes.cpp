// Shows the quick-patches page on a controller filled by hand, in a temporary home,
// and saves pictures of it: every player, NKS banks, SINE and the Kontakt rows, a
// run in progress, an open detail; the page inside the "Mes banques" window; and
// the page while the controller detects and sorts.
//
//   apercu_synthes <fr|en|es> <output folder>
// Run it under a display (xvfb-run) to look at the page as users will.

#include "quickpatches/etatsynthes.h"
#include "quickpatches/services.h"
#include "quickpatches/view/modelerangees.h"
#include "quickpatches/view/synthesvue.h"

#include "disks/etatdisques.h"
#include "disks/view/mesbanquesview.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QThreadPool>

namespace {

// Turns a UTF-8 literal into a QString. The strings here carry accented text such as "Évolution
// Sonore" and "créé(s)", so they must not be read as Latin-1.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// With no folder given, the preset's folder stays an empty optional. Only the Pigments presets in
// remplir get a folder later.
Synthes::Preset preset(const QString& nom, const QString& categorie, const std::optional<QString>& dossier = {})
{
    Synthes::Preset p;
    p.nom = nom;
    p.categorie = categorie;
    p.dossier = dossier;
    return p;
}

// Names are the prefix plus a 1-based index padded to three digits, e.g. "Serum 001" to "Serum
// 412". Categories cycle with i modulo their count, so `categories` must not be empty.
QList<Synthes::Preset> presets(const QString& prefixe, int n, const QStringList& categories)
{
    QList<Synthes::Preset> out;
    for (int i = 0; i < n; ++i)
        out << preset(QStringLiteral("%1 %2").arg(prefixe).arg(i + 1, 3, 10, QLatin1Char('0')), categories.at(i % categories.size()));
    return out;
}

// The first `sansFormat` presets get no format. The next `nouveaux` presets are left out of
// `deja`, and every later one is put in it as already made. For example, (36, 20, sansFormat 3)
// gives presets 0–2 without a format, 3–22 new and 23–35 in `deja`. `nouveaux` is stored as given
// and is not recounted. Categories cycle Pads, Leads, Textures with i % 3.
NKS::Banque banque(const QString& editeur, const QString& nom, int n, int nouveaux, quint32 magic, int sansFormat = 0)
{
    NKS::Banque b;
    b.magic = magic;
    b.editeur = editeur;
    b.banque = nom;
    for (int i = 0; i < n; ++i) {
        NKS::Preset p;
        p.fichier = QStringLiteral("/Library/NKS/%1/%2 %3.nksf").arg(nom).arg(nom).arg(i + 1);
        p.nom = QStringLiteral("%1 %2").arg(nom).arg(i + 1);
        p.editeur = editeur;
        p.banque = nom;
        p.categorie = i % 3 == 0 ? u8("Pads") : (i % 3 == 1 ? u8("Leads") : u8("Textures"));
        if (i >= sansFormat)
            p.format = NKS::Format::juceVST2;
        b.presets << p;
        if (i >= sansFormat + nouveaux)
            b.deja.insert(p.fichier);
    }
    b.plugin = NKS::Plugin{magic, editeur + u8(" ") + nom};
    b.nouveaux = nouveaux;
    return b;
}

// Builds the path /Volumes/Samples/<maker>/<bank>/<name>.nki. The two trailing values, QString()
// and false, are passed as they stand.
InstrumentDisque instrument(const QString& editeur, const QString& banque, const QString& nom, const QString& lecteur)
{
    return InstrumentDisque{QStringLiteral("/Volumes/Samples/%1/%2/%3.nki").arg(editeur, banque, nom), lecteur, editeur,
                            banque, nom, QString(), false};
}

// The first string is "sine:<bank>/<name>" and the last is "sine:<name>". Maker, player label and
// the other arguments are fixed.
Patch sine(const QString& banque, const QString& nom)
{
    return Patch(u8("sine:") + banque + u8("/") + nom, u8("Orchestral Tools"), banque, nom, {}, 99, {}, u8("SINE"),
                 u8("sine:") + nom);
}

// Sets every field by hand, bypassing detection. It must run after `attendre`, or the detection's
// results would replace these values.
void remplir(EtatSynthes& s)
{
    using L = Synthes::Lecteur;
    QList<EtatSynthes::Ligne> lignes;
    // The third value of each line is its count of new presets. It ranges from none (Pigments,
    // Traveler, EZdrummer) to the full count (Serum 412 of 412), with partial cases such as
    // Keyscape 38 of 538 and Decent 12 of 57. Pigments' 1240 presets split below into 620
    // "Factory" (even indexes) and 620 "Expansions" (odd).
    lignes << EtatSynthes::Ligne{L::serum, presets(u8("Serum"), 412, {u8("Bass"), u8("Lead"), u8("Pad"), u8("FX")}), 412}
           << EtatSynthes::Ligne{L::pigments, presets(u8("Pigments"), 1240, {u8("Keys"), u8("Pads"), u8("Sequences")}), 0}
           << EtatSynthes::Ligne{L::arturia, presets(u8("Analog"), 3521, {u8("Brass"), u8("Keys"), u8("Strings")}), 3521}
           << EtatSynthes::Ligne{L::keyscape, presets(u8("Keyscape"), 538, {u8("Pianos"), u8("Electric")}), 38}
           << EtatSynthes::Ligne{L::traveler, presets(u8("Traveler"), 24, {u8("Pianos")}), 0}
           << EtatSynthes::Ligne{L::modo, presets(u8("MODO"), 96, {u8("Bass")}), 96}
           << EtatSynthes::Ligne{L::decent, presets(u8("Decent"), 57, {u8("Textures")}), 12}
           << EtatSynthes::Ligne{L::ezkeys, presets(u8("EZkeys"), 180, {u8("Grand"), u8("Upright")}), 180}
           << EtatSynthes::Ligne{L::ezdrummer, presets(u8("EZdrummer"), 64, {u8("Kits")}), 0}
           << EtatSynthes::Ligne{L::engine, presets(u8("Engine"), 311, {u8("Orchestral")}), 311}
           << EtatSynthes::Ligne{L::glass, presets(u8("Glass"), 42, {u8("Strings")}), 42};
    // Pigments's presets are filed under folders.
    for (qsizetype i = 0; i < lignes[1].presets.size(); ++i)
        lignes[1].presets[i].dossier = i % 2 == 0 ? u8("Factory") : u8("Expansions");
    s.setLignes(lignes);

    // The banks cover several cases. BBC: 84, all new. LABS: 12, none new. Epic Strings: 36, three
    // without a format and 20 new. UJAM: 150, none new. The Arturia bank: 48 with a very long
    // name.
    s.setNks({banque(u8("Spitfire Audio"), u8("BBC Symphony Orchestra Discover"), 84, 84, 0x53504133),
              banque(u8("Spitfire Audio"), u8("LABS Soft Piano"), 12, 0, 0x53504134),
              banque(u8("Spitfire Audio"), u8("Originals Epic Strings"), 36, 20, 0x53504135, 3),
              banque(u8("UJAM"), u8("Virtual Drummer DEEP"), 150, 0, 0x554a4d31),
              banque(u8("Arturia"), u8("Analog Lab Pro Collection for Film and Trailer Scoring Extended Edition"), 48, 48,
                     0x4152544c)});

    QList<Patch> tous;
    for (const char* nom : {"Violins Long", "Violas Long", "Celli Long", "Basses Long", "Horns a4 Long", "Trumpet Solo",
                            "Timpani", "Harp", "Choir Aahs"})
        tous << sine(u8("Berlin Orchestra Inspire"), u8(nom));
    // Nine SINE patches in all. Only the first six are given as the current list, and they are
    // counted as new against a total of nine.
    s.setSineTous(tous);
    s.setSine(tous.mid(0, 6));
    s.setSineTotal(tous.size());
    s.setSineNouveaux(6);

    QList<InstrumentDisque> ouverts;
    for (int i = 0; i < 240; ++i)
        ouverts << instrument(u8("Heavyocity"), u8("Gravity"), QStringLiteral("Hit %1").arg(i), u8("Kontakt"));
    // 240 open-format instruments, of which the first 180 remain. Then 450 old-format instruments,
    // all still remaining, with the Kontakt 8 flag set.
    s.setKontakt(ouverts);
    s.setKontaktRestants(ouverts.mid(0, 180));
    QList<InstrumentDisque> anciens;
    for (int i = 0; i < 450; ++i)
        anciens << instrument(u8("8Dio"), u8("Adagio Violins"), QStringLiteral("Legato %1").arg(i), u8("Kontakt"));
    s.setKontaktAnciens(anciens);
    s.setAnciensRestants(anciens);
    s.setKontakt8(true);

    // Bilans are keyed by player id, or by cleNKS of a bank id for NKS. Here index 3 is the UJAM
    // bank. The Keyscape bilan joins a count and three errors with " · ".
    s.setBilan(u8("pigments"), ::tr("%ld patch(es) créé(s)", 1240));
    s.setBilan(u8("keyscape"),
               ::tr("%ld patch(es) créé(s)", 500) + u8(" · ") + ::tr("%ld erreur(s) : %@", 3,
                   u8("Grand Piano Soft : état illisible ; LA Custom C7 Warm : destination hors du dossier ; "
                      "Felt Piano Dark : patch de référence introuvable")));
    s.setBilan(EtatSynthes::cleNKS(s.nks().at(3).id()), ::tr("%ld patch(es) créé(s)", 150));
    // Serum is marked as running at 130 of 412, so the first pictures show a run in progress.
    s.setEnCours(L::serum);
    s.setProgression({130, 412});
}

// Lets the controller finish what it started, so that nothing overwrites the
// fields filled by hand.
void attendre(EtatSynthes& s)
{
    // This is bounded to 400 rounds of at most about 20 ms of thread-pool wait plus 20 ms of
    // events, roughly 16 s. After that it moves on even if the controller is still busy.
    for (int i = 0; i < 400 && (s.recherche() || s.kontaktTri()); ++i) {
        QThreadPool::globalInstance()->waitForDone(20);
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // One last pass delivers results queued by the final worker.
    QApplication::processEvents();
}

// A window of the application's background holding the page at its natural height.
class Fenetre : public QWidget {
public:
    // Reparenting hands the page to this window, which deletes it when the window is destroyed at
    // the end of each block. The trailing stretch keeps the page at the top at its natural height.
    // The dark palette only shows because autoFillBackground is set.
    explicit Fenetre(SynthesVue* page)
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(10, 10, 11));
        setPalette(pal);
        setAutoFillBackground(true);
        auto* colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(22, 22, 22, 22);
        page->setParent(this);
        colonne->addWidget(page);
        colonne->addStretch(1);
    }
};

// Two event passes let the layout and any updates posted by the first pass settle before the grab.
// The file type follows the name's extension (.png here).
void enregistrer(QWidget& w, const QString& dossier, const QString& nom)
{
    QApplication::processEvents();
    QApplication::processEvents();
    w.grab().save(QDir(dossier).filePath(nom));
}

} // namespace

// Defaults are language "fr" and the current directory. The output folder is created if missing.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString langue = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("fr");
    const QString sortie = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    QDir().mkpath(sortie);

    // Roots and the defaults store point inside a temporary directory, so the run reads and writes
    // nothing in the real home. Both are installed before translations load and before any
    // controller is built.
    QTemporaryDir bac;
    tt::ScopedServices racines;
    racines.set(tt::Roots::under(bac.path()));
    racines.install<tt::Defaults::Store>(std::make_shared<tt::Defaults::Store>(bac.filePath(QStringLiteral("defaults.json"))));
    tt::installTranslations(langue);

    tt::AucunServiceRapide services;
    EtatDisques disques;
    EtatSynthes s(services, disques);
    // Detection runs first and is waited for, so `remplir` writes over a finished state.
    s.detecter(false);
    attendre(s);
    remplir(s);

    // Some patches of the open detail exist already.
    const QString patches = bac.filePath(QStringLiteral("patches"));
    // Player patches go to patches/<player id>/<name>, NKS patches to patches/nks/<name> and SINE
    // patches to patches/sine/<name>.
    PageSynthes::Destinations destinations;
    destinations.lecteur = [patches](Synthes::Lecteur l, const Synthes::Preset& p) {
        return QDir(patches).filePath(Synthes::id(l) + u8("/") + p.nom);
    };
    destinations.nks = [patches](const NKS::Preset& p) { return QDir(patches).filePath(u8("nks/") + p.nom); };
    destinations.sine = [patches](const Patch& p) { return QDir(patches).filePath(u8("sine/") + p.name); };
    // Creates keyscape/Keyscape 001, 004, … 028, ten folders in the same form as the player
    // destination. This makes those Keyscape presets exist already.
    for (int i = 1; i <= 30; i += 3)
        QDir().mkpath(QDir(patches).filePath(QStringLiteral("keyscape/Keyscape %1").arg(i, 3, 10, QLatin1Char('0'))));

    // 1. The page on its own: two makers unfolded, the Keyscape detail open, Serum
    //    being made.
    {
        // The page is created with `new` and owned by `fenetre`, which deletes it at the end of
        // the block. `basculerEditeur` is called once per maker to unfold Arturia and Spitfire
        // Audio.
        auto* vue = new SynthesVue(&s, &disques);
        SynthesVue& page = *vue;
        Fenetre fenetre(vue);
        page.setDestinations(destinations);
        fenetre.resize(1180, 920);
        page.basculerEditeur(u8("Arturia"));
        page.basculerEditeur(u8("Spitfire Audio"));
        fenetre.show();
        enregistrer(fenetre, sortie, QStringLiteral("synthes-%1.png").arg(langue));
        page.liste()->scrollToBottom();
        enregistrer(fenetre, sortie, QStringLiteral("synthes-bas-%1.png").arg(langue));
        // Returning to the top makes the detail shot start from the first row.
        page.liste()->scrollToTop();

        page.titre(u8("keyscape"));
        enregistrer(fenetre, sortie, QStringLiteral("synthes-detail-%1.png").arg(langue));
        // Scrolls to a third of the scroll range to show the middle of the open detail.
        page.liste()->verticalScrollBar()->setValue(page.liste()->verticalScrollBar()->maximum() / 3);
        enregistrer(fenetre, sortie, QStringLiteral("synthes-detail-defile-%1.png").arg(langue));

        // An NKS bank with presets whose format is not handled, and the hide box.
        page.titre(EtatSynthes::cleNKS(s.nks().at(2).id()));
        page.setCacherCrees(true);
        page.liste()->scrollToTop();
        enregistrer(fenetre, sortie, QStringLiteral("synthes-nks-caches-%1.png").arg(langue));
        page.liste()->scrollToBottom();
        enregistrer(fenetre, sortie, QStringLiteral("synthes-nks-impossibles-%1.png").arg(langue));
        page.setCacherCrees(false);

        // SINE open, an NKS bank being made.
        s.setEnCours(std::nullopt);
        // Bank 0 is BBC with 84 presets, shown at 40 of 84. The NKS run is cleared before leaving
        // so the next block starts with no run.
        s.setNksEnCours(s.nks().at(0).id());
        s.setProgression({40, 84});
        page.titre(u8("sine"));
        page.liste()->scrollToTop();
        enregistrer(fenetre, sortie, QStringLiteral("synthes-sine-%1.png").arg(langue));
        page.liste()->scrollToBottom();
        enregistrer(fenetre, sortie, QStringLiteral("synthes-nks-%1.png").arg(langue));
        fenetre.hide();
        s.setNksEnCours(std::nullopt);
    }

    // 2. Inside the "Mes banques" window.
    {
        SynthesVue* page = nullptr;
        // The factory captures `page` by reference, so the test can reach the page the window
        // builds. `page` stays null if the window never calls the factory, hence the check below.
        // The factory is reset to empty once the window is hidden.
        MesBanquesView::setFabriqueSynthes([&](QWidget* parent) {
            page = new SynthesVue(&s, &disques, parent);
            page->setDestinations(destinations);
            return page;
        });
        MesBanquesView banques(true, [](const QList<Patch>&) {}, false, nullptr, &disques);
        banques.resize(1180, 980);
        banques.show();
        enregistrer(banques, sortie, QStringLiteral("synthes-mesbanques-%1.png").arg(langue));
        // The old-format bank panel there, one bank ticked.
        if (page) {
            page->basculerEditeur(u8("Native Instruments"));
            page->titre(u8("kontaktAncien"));
            // Selection keys have the form "<maker> · <bank>". This one matches the old-format
            // bank set in `remplir`.
            page->setSelectionAnciens({u8("8Dio · Adagio Violins")});
            enregistrer(banques, sortie, QStringLiteral("synthes-mesbanques-anciens-%1.png").arg(langue));
        }
        banques.hide();
        MesBanquesView::setFabriqueSynthes({});
    }

    // 3. While the controller detects and sorts; then with nothing found.
    {
        tt::AucunServiceRapide rien;
        // A second controller on an empty service set, sharing the same disks. After detection it
        // has nothing, which gives the empty picture.
        EtatSynthes vide(rien, disques);
        vide.detecter(false);
        attendre(vide);
        Fenetre fenetre(new SynthesVue(&vide, &disques));
        fenetre.resize(1180, 300);
        fenetre.show();
        enregistrer(fenetre, sortie, QStringLiteral("synthes-vide-%1.png").arg(langue));
        vide.setRecherche(true);
        // Sorting is shown at 1250 of 4800. Both flags are cleared after the shot.
        vide.setKontaktTri(EtatSynthes::Avancement{1250, 4800});
        enregistrer(fenetre, sortie, QStringLiteral("synthes-recherche-%1.png").arg(langue));
        vide.setRecherche(false);
        vide.setKontaktTri(std::nullopt);
    }

    // 4. The Kontakt rows: the old-format bank panel open with two banks ticked and
    //    one made; then during a resave; then the open-format grid.
    {
        QList<InstrumentDisque> anciens, restants;
        // Adds n instruments per bank to `anciens`, and those from index `faits` on to `restants`,
        // so the first `faits` count as made. In total there are 807 old instruments and 700
        // remaining. For example, CineBrass has 140 with 20 made, and Anthology Strings and Harpes
        // are fully made.
        const auto ajouter = [&](const QString& editeur, const QString& nom, int n, int faits) {
            for (int i = 0; i < n; ++i) {
                const InstrumentDisque x = instrument(editeur, nom, QStringLiteral("%1 %2").arg(nom).arg(i + 1), u8("Kontakt"));
                anciens << x;
                if (i >= faits)
                    restants << x;
            }
        };
        ajouter(u8("8Dio"), u8("Adagio Violins"), 450, 0);
        ajouter(u8("8Dio"), u8("Anthology Strings"), 64, 64);
        ajouter(u8("Cinesamples"), u8("CineBrass"), 140, 20);
        ajouter(u8("cinematic studio"), u8("Solo Strings"), 38, 0);
        ajouter(u8("Orchestral Tools"), u8("Berlin Woodwinds Revive Extended Edition with Legato Patches and "
                                          "Articulation Sets"), 96, 16);
        ajouter(u8("Spitfire Audio"), u8("Albion ONE"), 12, 0);
        ajouter(u8("Évolution Sonore"), u8("Harpes"), 7, 7);
        s.setEnCours(std::nullopt);
        s.setNksEnCours(std::nullopt);
        s.setKontaktAnciens(anciens);
        s.setAnciensRestants(restants);
        s.setBilan(EtatSynthes::kCleAncien, ::tr("%ld patch(es) créé(s)", 7));

        auto* vue = new SynthesVue(&s, &disques);
        SynthesVue& page = *vue;
        Fenetre fenetre(vue);
        page.setDestinations(destinations);
        fenetre.resize(1180, 920);
        page.basculerEditeur(u8("Native Instruments"));
        page.titre(u8("kontaktAncien"));
        // The selection strings use the same "<maker> · <bank>" form as the banks built by
        // `ajouter`.
        page.setSelectionAnciens({u8("Cinesamples · CineBrass"), u8("Orchestral Tools · Berlin Woodwinds Revive Extended "
                                                                     "Edition with Legato Patches and Articulation Sets"),
                                  u8("8Dio · Anthology Strings")});
        fenetre.show();
        // A negative row means the id is not in the page's model. In that case nothing scrolls.
        const auto versLigne = [&](const QString& id) {
            const int ligne = page.modele()->ligne(id);
            if (ligne >= 0)
                page.liste()->scrollTo(page.modele()->index(ligne), QAbstractItemView::PositionAtTop);
        };
        versLigne(u8("editeur/Native Instruments"));
        enregistrer(fenetre, sortie, QStringLiteral("synthes-anciens-%1.png").arg(langue));

        s.setResaveEnCours(true);
        s.setResaveEtape(::tr("Kontakt 8 dans Template : %lld / %lld — %@", 3, 12, u8("CineBrass 4")));
        s.setProgression({3, 12});
        // The page is refreshed by hand after the resave fields are set, before the row is
        // scrolled back to the top.
        page.rafraichir();
        versLigne(u8("editeur/Native Instruments"));
        enregistrer(fenetre, sortie, QStringLiteral("synthes-anciens-resave-%1.png").arg(langue));
        s.setResaveEnCours(false);

        s.setKontaktEnCours(true);
        // 180 matches the open-format instruments left remaining in `remplir`.
        s.setProgression({45, 180});
        page.titre(u8("kontakt"));
        versLigne(u8("editeur/Native Instruments"));
        enregistrer(fenetre, sortie, QStringLiteral("synthes-kontakt-%1.png").arg(langue));
        s.setKontaktEnCours(false);
    }
    return 0;
}
