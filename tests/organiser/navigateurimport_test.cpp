// The tidy's template import, second stage: Logic's import browser found by its
// category boxes, the Aux. rows kept ticked and added, the ticks awaited; on the
// simulated Logic (its own browser as a scene shapes it, or a browser of the
// tests' own making in its tracks window), in a temporary home and virtual time.

#include "scene.h"

#include "library/dossiers.h"
#include "platform/roots.h"
#include "support/modeleeffets.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;
using Kind = sim::SimTracks::Kind;
using Track = sim::SimTracks::Track;
using AfterAdd = sim::SimLogic::ImportScene::AfterAdd;
using MixerStrip = sim::SimLogic::MixerStrip;
using sim::El;

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

const QString kTermine = u("import du modèle de stems : terminé");
const QString kIntrouvable = u("import : navigateur d’import introuvable");
const QString kAucune = u("import : aucune case n’a pu être cochée");
const QString kAjouter = u("import : bouton « Ajouter » introuvable ou inactif");
const QString kRestees = u("import : les cases sont restées cochées, l’ajout n’a peut-être pas eu lieu");

QString rapport(int labels, int rangees, int lues, int cochees)
{
    return u("import : %1 piste(s) Aux. dans le modèle, E/S cochées : %2 (cases cochées %3/%4)").arg(labels).arg(rangees).arg(lues).arg(cochees);
}

QString nouvelEssai(int n)
{
    return u("import : %1 case(s) pas encore cochée(s), nouvel essai").arg(n);
}

QString laissee(const QString& nom)
{
    return u("import : « ") + nom + u(" » laissée de côté");
}

QList<int> pressions(const QList<sim::NodePtr>& cases)
{
    QList<int> out;
    for (const sim::NodePtr& c : cases)
        out << c->presses;
    return out;
}

// The stems template of these tests: three aux tracks, an instrument.
QList<Track> pistesDuModele()
{
    return {Track{.name = u("STEM Cordes"), .kind = Kind::Auxiliary, .output = u("Bus 255")},
            Track{.name = u("STEM FX"), .kind = Kind::Auxiliary, .output = u("Bus 255")},
            Track{.name = u("Reverb"), .kind = Kind::Auxiliary}, Track{.name = u("Piano")},
            Track{.name = u("PREMASTER"), .kind = Kind::Auxiliary}};
}

// The simulated Logic in front with twelve tracks and their strips, the
// organiser bound to it, the template in the user's Stems folder; the import
// gone through its first stage.
struct Import : test::OrganiserScene {
    explicit Import(QList<Track> pistes = pistesDuModele())
        : test::OrganiserScene(options())
    {
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks(sim::SimTracks::numbered(12));
        EXPECT_TRUE(sim::SimLogic::makeTemplate(modele, pistes,
                                                {{u("STEM Cordes"), u("Bus 100")}, {u("STEM FX"), u("Bus 111")}, {u("Reverb"), u("Bus 1")},
                                                 {u("PREMASTER"), u("Bus 255")}}));
    }
    static sim::SimLogic::Options options()
    {
        sim::SimLogic::Options o{.language = Language::French};
        o.mixer.strips.clear();
        for (int i = 1; i <= 12; ++i)
            o.mixer.strips << MixerStrip(u("T%1").arg(i));
        return o;
    }

    // The whole import; keep records what it was asked.
    bool importer(const ProjectOrganizer::Keep& keep = [](const QString&) { return true; })
    {
        return o.importTemplate(modele, [this, keep](const QString& ligne) {
            demandes << ligne;
            return keep(ligne);
        });
    }

    // The browser as it shows, before the import reads it: the scene's own
    // changes to it, at the moment it comes.
    void quandNavigateur(std::function<void(const sim::NodePtr&)> f)
    {
        surNavigateur = std::move(f);
        guetter();
    }

    // The lines of the second stage: from the first one on.
    QStringList lignesNavigateur() const
    {
        QStringList out;
        for (const QString& l : textes())
            if (l.startsWith(u("import")) && !l.startsWith(u("import : copie")))
                out << l;
        return out;
    }
    qint64 quand(const QString& debut) const
    {
        for (const Ligne& l : lignes)
            if (l.texte.startsWith(debut))
                return l.atMs;
        return -1;
    }
    QList<sim::NodePtr> casesDe(const QString& nom) const { return casesVues.value(nom); }
    sim::NodePtr bouton(const QString& titre) const
    {
        return navigateur ? navigateur->find(u("AXButton"), titre) : nullptr;
    }
    QStringList tranches() const
    {
        QStringList out;
        for (const MixerStrip& s : logic.mixerStrips())
            out << s.name;
        return out;
    }

    const QString modele = joinPath(Dossiers::stems(), u("Stems.logicx"));
    QStringList demandes;
    sim::NodePtr navigateur;
    QMap<QString, QList<sim::NodePtr>> casesVues;   // each row's boxes when the browser showed

private:
    // Looks every 10 ms for the browser; once shown, keeps its rows' boxes.
    void guetter()
    {
        desk.clock().schedule(10ms, [this] {
            const sim::NodePtr b = logic.importBrowser();
            if (!b) {
                guetter();
                return;
            }
            navigateur = b;
            for (const sim::NodePtr& t : b->children)
                if (t->role() == u("AXStaticText"))
                    for (const sim::NodePtr& c : b->children)
                        if (c->role() == u("AXCheckBox") && c->title().isEmpty() && std::abs(c->frame->center().y() - t->frame->center().y()) < 4
                            && t->frame->left() > 950)
                            casesVues[t->text(ax::Value)] << c;
            if (surNavigateur)
                surNavigateur(b);
        });
    }
    std::function<void(const sim::NodePtr&)> surNavigateur;
};

} // namespace

// ---- On the simulated Logic's browser -----------------------------------------------------

TEST(ImportNavigateur, TheWantedAuxRowsComeInAfterTheProjectsLastTrackAndStripAndNothingElse)
{
    Import s;
    s.quandNavigateur({});
    const ProjectOrganizer::Keep voulus = ProjectOrganizer::selectionStems(QStringList{u("PREMASTER"), u("STEM Cordes")});
    EXPECT_TRUE(s.importer(voulus));
    // Asked about the Aux. rows only, in the browser's order.
    EXPECT_EQ(s.demandes, (QStringList{u("STEM Cordes"), u("STEM FX"), u("Reverb"), u("PREMASTER")}));
    EXPECT_EQ(pressions(s.casesDe(u("STEM Cordes"))), (QList<int>{0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(pressions(s.casesDe(u("STEM FX"))), (QList<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pressions(s.casesDe(u("Piano"))), (QList<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.lignesNavigateur(), (QStringList{laissee(u("STEM FX")), laissee(u("Reverb")), rapport(4, 2, 8, 8), kTermine}));
    QStringList pistes;
    for (int i = 1; i <= 12; ++i)
        pistes << u("T%1").arg(i);
    EXPECT_EQ(s.logic.tracks().names(), (pistes + QStringList{u("STEM Cordes"), u("PREMASTER")}));
    EXPECT_EQ(s.tranches(), (pistes + QStringList{u("STEM Cordes"), u("PREMASTER")}));
    EXPECT_EQ(s.logic.mixerStrips().at(12).input, u("Bus 100"));
    EXPECT_EQ(s.logic.mixerStrips().at(12).output, u("Bus 255"));
    EXPECT_EQ(s.logic.importBrowser(), nullptr);
    // The boxes gone with the browser: the first check after Add ends the wait.
    EXPECT_EQ(s.quand(kTermine) - s.quand(u("import : 4 piste")), 250 + 1500);
}

TEST(ImportNavigateur, TheCategoryRowAndTheAuxBox)
{
    {
        // The Aux. box 7 points below the Global box: no browser, after 24 looks.
        Import s;
        s.logic.importScene().auxBoxBelow = 7;
        s.quandNavigateur({});
        EXPECT_FALSE(s.importer());
        EXPECT_EQ(s.lignesNavigateur(), QStringList{kIntrouvable});
        EXPECT_TRUE(s.demandes.isEmpty());
        EXPECT_NE(s.logic.importBrowser(), nullptr);
    }
    {
        // 5.9 points below: on its row.
        Import s;
        s.logic.importScene().auxBoxBelow = 5.9;
        s.quandNavigateur({});
        EXPECT_TRUE(s.importer());
    }
    {
        // Not ticked: pressed once, then the rows it shows are read.
        Import s;
        s.logic.importScene().auxTicked = false;
        sim::NodePtr aux;
        s.quandNavigateur([&aux](const sim::NodePtr& b) { aux = b->find(u("AXCheckBox"), u("Aux.")); });
        EXPECT_TRUE(s.importer());
        ASSERT_NE(aux, nullptr);
        EXPECT_EQ(aux->presses, 1);
        EXPECT_EQ(s.demandes.size(), 4);
    }
}

TEST(ImportNavigateur, RowsWithTooFewBoxesOrAMixedBoxAndBoxesThatDoNotTake)
{
    {
        // Five boxes: passed over silently, not counted. A mixed box: left as it
        // is, not counted as ticked.
        Import s;
        s.logic.importScene().boxesOf = {{u("Reverb"), 5}};
        s.logic.importScene().mixed = {{u("STEM Cordes"), {3}}};
        s.quandNavigateur({});
        EXPECT_TRUE(s.importer());
        EXPECT_EQ(pressions(s.casesDe(u("Reverb"))), (QList<int>{0, 0, 0, 0, 0}));
        EXPECT_EQ(pressions(s.casesDe(u("STEM Cordes"))), (QList<int>{0, 0, 1, 0, 1, 1}));
        EXPECT_EQ(s.lignesNavigateur(), (QStringList{rapport(4, 3, 11, 12), kTermine}));
    }
    {
        // One row's boxes never take while another's read 1: three passes told,
        // Add pressed all the same.
        Import s;
        s.logic.importScene().deaf = {{u("STEM FX"), {2, 3, 4, 5}}, {u("Reverb"), {5}}};
        s.quandNavigateur({});
        EXPECT_TRUE(s.importer());
        EXPECT_EQ(pressions(s.casesDe(u("STEM FX"))), (QList<int>{0, 0, 4, 4, 4, 4}));
        EXPECT_EQ(pressions(s.casesDe(u("Reverb"))), (QList<int>{0, 0, 1, 1, 1, 4}));
        EXPECT_EQ(s.lignesNavigateur(), (QStringList{nouvelEssai(5), nouvelEssai(5), nouvelEssai(5), rapport(4, 4, 11, 16), kTermine}));
        EXPECT_EQ(s.logic.tracks().names().mid(12), (QStringList{u("STEM Cordes"), u("Reverb"), u("PREMASTER")}));
    }
    {
        // Every row refused: each told, nothing ticked, false; the browser stays.
        Import s;
        s.quandNavigateur({});
        EXPECT_FALSE(s.importer([](const QString&) { return false; }));
        EXPECT_EQ(s.lignesNavigateur(), (QStringList{laissee(u("STEM Cordes")), laissee(u("STEM FX")), laissee(u("Reverb")),
                                                     laissee(u("PREMASTER")), rapport(4, 0, 0, 0), kAucune}));
        EXPECT_NE(s.logic.importBrowser(), nullptr);
        EXPECT_EQ(s.bouton(u("Ajouter"))->presses, 0);
    }
}

TEST(ImportNavigateur, AddInItsOwnTimeAndTheNearestOfTwo)
{
    {
        // Disabled throughout: 12 tries, 0.25 s, the line, false.
        Import s;
        s.logic.importScene().addDisabledFor = 60s;
        s.quandNavigateur({});
        EXPECT_FALSE(s.importer());
        EXPECT_EQ(s.lignesNavigateur().last(), kAjouter);
        EXPECT_EQ(s.quand(kAjouter) - s.quand(u("import : 4 piste")), 12 * 250);
        EXPECT_EQ(s.bouton(u("Ajouter"))->presses, 0);
        EXPECT_EQ(s.logic.tracks().count(), 12);
    }
    {
        // The Aux. box's middle is at 1118: the nearer button wins, the first of
        // two equally near.
        const struct {
            QRectF a;
            QRectF b;
            bool premier;
        } cas[] = {
            {QRectF(1000, 850, 90, 22), QRectF(1100, 850, 60, 22), false},
            {QRectF(1068, 850, 50, 22), QRectF(1118, 850, 50, 22), true},
            // Above the Aux. box's bottom, or 400 points left of it: not Add.
            {QRectF(1100, 100, 60, 8), QRectF(1000, 850, 90, 22), false},
            {QRectF(692, 850, 60, 22), QRectF(1330, 850, 90, 22), false},
        };
        for (const auto& c : cas) {
            Import s;
            s.logic.importScene().addButtons = {c.a, c.b};
            QList<sim::NodePtr> boutons;
            s.quandNavigateur([&boutons](const sim::NodePtr& b) {
                for (const sim::NodePtr& n : b->children)
                    if (n->role() == u("AXButton") && n->title() == u("Ajouter"))
                        boutons << n;
            });
            EXPECT_TRUE(s.importer());
            ASSERT_EQ(boutons.size(), 2);
            EXPECT_EQ(boutons.at(0)->presses, c.premier ? 1 : 0);
            EXPECT_EQ(boutons.at(1)->presses, c.premier ? 0 : 1);
        }
    }
}

TEST(ImportNavigateur, TheTicksClearedOrNot)
{
    {
        // Unticked where they stand: the first check.
        Import s;
        s.logic.importScene().afterAdd = AfterAdd::ClearsTicks;
        s.quandNavigateur({});
        EXPECT_TRUE(s.importer());
        EXPECT_EQ(s.lignesNavigateur(), (QStringList{rapport(4, 4, 16, 16), kTermine}));
        EXPECT_EQ(s.quand(kTermine) - s.quand(u("import : 4 piste")), 250 + 1500);
        EXPECT_NE(s.logic.importBrowser(), nullptr);
    }
    {
        // Never: 16 checks, the warning, and true all the same.
        Import s;
        s.logic.importScene().afterAdd = AfterAdd::KeepsTicks;
        s.quandNavigateur({});
        EXPECT_TRUE(s.importer());
        EXPECT_EQ(s.lignesNavigateur(), (QStringList{rapport(4, 4, 16, 16), kRestees, kTermine}));
        EXPECT_EQ(s.quand(kRestees) - s.quand(u("import : 4 piste")), 16 * 250);
        EXPECT_EQ(s.logic.tracks().count(), 16);
    }
}

TEST(ImportNavigateur, CancelledDuringAPauseLeavesTheBrowserOpen)
{
    Import s;
    s.quandNavigateur([&s](const sim::NodePtr&) { s.desk.clock().schedule(400ms, [&s] { s.o.task.cancel(); }); });
    EXPECT_EQ(test::fin([&] { s.importer(); }), u("cancelled"));
    EXPECT_NE(s.logic.importBrowser(), nullptr);
    EXPECT_EQ(s.logic.tracks().count(), 12);
    EXPECT_FALSE(s.lignesNavigateur().contains(kTermine));
}

// ---- On a browser of the tests' own making --------------------------------------------------

namespace {

// A browser drawn in the simulated Logic's tracks window (0, 25, 1440 × 875):
// Global and Aux. boxes, the rows given, an Add button that unticks every row box.
struct Fait : test::OrganiserScene {
    Fait()
        : test::OrganiserScene({.language = Language::French})
    {
        desk.setFrontmost(logic.pid());
        fenetre = logic.tracksWindow();
        boite(u("Global"), {910, 110, 60, 18});
        aux = boite(u("Aux."), {1092, 110, 52, 18});
        ajouter = fenetre->add(El(u("AXButton")).title(u("Ajouter")).frame({1330, 850, 90, 22}).onPress([this](sim::Node&) {
            for (const sim::NodePtr& c : casesDesLignes)
                c->attrs.insert(ax::Value, 0.0);
        }));
    }
    sim::NodePtr boite(const QString& titre, const QRectF& cadre, double valeur = 1)
    {
        return fenetre->add(El(u("AXCheckBox")).title(titre).value(valeur).frame(cadre));
    }
    // A row at y: its number at x − 27, its type "Aux." at x, its other texts from
    // x + 43 on, 105 points apart, then n boxes from 1150.
    QList<sim::NodePtr> ligne(double y, const QString& numero, const QStringList& textes, int n = 6, double x = 932)
    {
        fenetre->add(El(u("AXStaticText")).value(numero).frame({x - 27, y, 24, 18}));
        fenetre->add(El(u("AXStaticText")).value(u("Aux.")).frame({x, y, 38, 18}));
        for (qsizetype i = 0; i < textes.size(); ++i)
            fenetre->add(El(u("AXStaticText")).value(textes.at(i)).frame({x + 43 + 105.0 * double(i), y, 100, 18}));
        QList<sim::NodePtr> cases;
        for (int i = 0; i < n; ++i)
            cases << fenetre->add(El(u("AXCheckBox")).value(0.0).frame({1150 + 22.0 * i, y + 1, 16, 16}).onPress([](sim::Node& c) {
                const double* v = std::get_if<double>(&c.attrs[ax::Value]);
                c.attrs.insert(ax::Value, v && *v != 0 ? 0.0 : 1.0);
            }));
        casesDesLignes << cases;
        return cases;
    }
    qint64 quand(const QString& debut) const
    {
        for (const Ligne& l : lignes)
            if (l.texte.startsWith(debut))
                return l.atMs;
        return -1;
    }
    bool importer()
    {
        return o.importFromBrowser([this](const QString& nom) {
            demandes << nom;
            return true;
        });
    }

    sim::NodePtr fenetre;
    sim::NodePtr aux;
    sim::NodePtr ajouter;
    QList<sim::NodePtr> casesDesLignes;
    QStringList demandes;
};

} // namespace

TEST(ImportNavigateurFait, ARowIsNamedByItsTextsWithoutNumbersOrBlanksAndTicksItsMiddleBoxes)
{
    Fait f;
    const QList<sim::NodePtr> cases = f.ligne(140, u("3"), {u("Reverb"), u("")}, 7);
    // Another cell of the row, a field holding a digit of another script and a
    // no-break space: no name either.
    f.fenetre->add(El(u("AXTextField")).value(u("\u0663\u00A0")).frame({1200, 140, 40, 18}));
    EXPECT_TRUE(f.importer());
    EXPECT_EQ(f.demandes, QStringList{u("Reverb")});
    EXPECT_EQ(pressions(cases), (QList<int>{0, 0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(f.ajouter->presses, 1);
    EXPECT_EQ(f.textes(), (QStringList{rapport(1, 1, 4, 4), kTermine}));
}

TEST(ImportNavigateurFait, OnlyAuxTextsBelowTheBoxNotTooFarLeftAndInsideTheWindowAreRows)
{
    Fait f;
    f.ligne(140, u("1"), {u("Gardée")});
    // At the Aux. box's height, or above it: not rows.
    f.ligne(110, u("2"), {u("A la hauteur")});
    f.ligne(60, u("3"), {u("Au-dessus")});
    // Its left edge 400 points left of the box's (692), or further: not a row; 399: a row.
    f.ligne(300, u("4"), {u("Trop à gauche")}, 6, 692);
    f.ligne(330, u("5"), {u("Juste assez")}, 6, 693);
    // Reaching the window's bottom (900): not a row.
    f.ligne(882, u("6"), {u("En bas")});
    f.ligne(800, u("7"), {u("Plus haut")});
    EXPECT_TRUE(f.importer());
    EXPECT_EQ(f.demandes, (QStringList{u("Gardée"), u("Juste assez"), u("Plus haut")}));
    EXPECT_EQ(f.textes().first(), rapport(3, 3, 12, 12));
}

TEST(ImportNavigateurFait, AnAddDisabledForASecondIsPressedAtTheNextTry)
{
    Fait f;
    f.ligne(140, u("1"), {u("Reverb")});
    f.ajouter->attrs.insert(ax::Enabled, false);
    const auto journal = f.o.log;
    f.o.log = [&f, journal](const QString& l) {
        journal(l);
        if (l.startsWith(u("import : 1 piste")))
            f.desk.clock().schedule(900ms, [&f] { f.ajouter->attrs.insert(ax::Enabled, true); });
    };
    EXPECT_TRUE(f.importer());
    EXPECT_EQ(f.ajouter->presses, 1);
    EXPECT_EQ(f.quand(kTermine) - f.quand(u("import : 1 piste")), 1000 + 250 + 1500);
    // An Add whose state cannot be read is pressed at once.
    Fait g;
    g.ligne(140, u("1"), {u("Reverb")});
    g.ajouter->attrs.insert(ax::Enabled, u("oui"));
    EXPECT_TRUE(g.importer());
    EXPECT_EQ(g.quand(kTermine) - g.quand(u("import : 1 piste")), 250 + 1500);
}

// ---- The effect returns brought in through the browser --------------------------------------

TEST(ImportNavigateurRetours, TheEffectReturnsPassImportsTheEffectBusTemplateWithOrWithoutTheProjectsEffectsStem)
{
    for (const bool stemFX : {false, true}) {
        SCOPED_TRACE(stemFX);
        sim::SimLogic::Options opts{.language = Language::French};
        opts.mixer.strips = {MixerStrip(u("Violons")), MixerStrip(u("Altos"))};
        if (stemFX)
            opts.mixer.strips << MixerStrip(u("Stem FX"), MixerStrip::Kind::Aux, u("Bus 111"), u("Bus 255"));
        opts.mixer.view = sim::SimLogic::MixerView::All;
        opts.mixer.narrow = true;
        test::OrganiserScene s(opts);
        s.logic.outputMenu().busCount = 256;
        s.logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        s.logic.tracks().setTracks({Track{.name = u("Violons")}, Track{.name = u("Altos")}});
        s.desk.setFrontmost(s.logic.pid());
        s.o.mixer = sim::handle(s.logic.showMixerPane());
        // The template: its returns on Bus 1 to 4 and its effects stem, each with
        // its input, in the user's Stems folder.
        QList<Track> pistes;
        QMap<QString, QString> entrees;
        for (const MixerStrip& m : test::stripsModeleEffets()) {
            pistes << Track{.name = m.name, .kind = Kind::Auxiliary, .output = m.output};
            entrees.insert(m.name, m.input);
        }
        ASSERT_TRUE(sim::SimLogic::makeTemplate(joinPath(Dossiers::stems(), u("ReverbBus.logicx")), pistes, entrees));

        ProjetBilan bilan;
        EXPECT_EQ(test::fin([&] { s.o.setupFX(bilan); }), QString());
        const QStringList l = s.textes();
        EXPECT_EQ(l.contains(laissee(u("STEM FX"))), stemFX);
        EXPECT_TRUE(l.contains(rapport(5, stemFX ? 4 : 5, stemFX ? 16 : 20, stemFX ? 16 : 20))) << l.join(u'\n').toStdString();
        EXPECT_TRUE(l.contains(kTermine));
        EXPECT_EQ(l.last(), u("bus d’effets et STEM FX importés, déjà branchés (Bus 111 → Bus 255)"));
        EXPECT_EQ(bilan.stemsCrees, stemFX ? 0 : 1);
        // The returns after the project's strips, with the template's slots; the
        // project's effects stem stays the only one.
        QStringList tranches;
        for (const MixerStrip& m : s.logic.mixerStrips())
            tranches << m.name + u(" ") + m.input + u(" → ") + m.output;
        QStringList attendues{u("Violons  → "), u("Altos  → ")};
        if (stemFX)
            attendues << u("Stem FX Bus 111 → Bus 255");
        attendues << u("Reverb 1 Bus 1 → Bus 111") << u("Reverb 2 Bus 2 → Bus 111") << u("Delay Bus 3 → Bus 111") << u("FX Bus 4 → Bus 111");
        if (!stemFX)
            attendues << u("STEM FX Bus 111 → Bus 255");
        EXPECT_EQ(tranches, attendues);
    }
}
