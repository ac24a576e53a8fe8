// The tidy's effect-returns pass on the simulated Logic, in virtual time, with
// the effect-bus template in the user's Stems folder and its import stood in
// for: the projects that keep what they have, the free buses, the template's
// layout and another one, and the pass's failure handed to the driver.

#include "scene.h"

#include "platform/defaults.h"
#include "support/modeleeffets.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;

// Builds an aux strip of that name; input and output stay empty strings unless given, as for the
// returns whose routing a case never checks.
MixerStrip aux(const QString& name, const QString& input = {}, const QString& output = {})
{
    return MixerStrip(name, StripKind::Aux, input, output);
}

// n instrument strips "S1" … "Sn" on the stereo output.
QList<MixerStrip> numbered(int n)
{
    // For n of zero or less the loop never runs and the list is empty.
    QList<MixerStrip> out;
    for (int i = 1; i <= n; ++i)
        out << MixerStrip(QStringLiteral("S%1").arg(i));
    return out;
}

// The organiser beside the simulated mixer of these strips (French, narrow, the
// All view), buses up to 256 in the slot menus, whose search field takes the
// focus at once; the effect-bus template written; its import stood in for.
struct Retours : test::OrganiserScene {
    explicit Retours(const QList<MixerStrip>& strips)
        : OrganiserScene(scene(strips))
        , import{logic}
    {
        // Bus 255 and Bus 170 must appear in the slot menus. The test that lowers this to 128
        // relies on Bus 170 then being absent.
        logic.outputMenu().busCount = 256;
        // The "bus menu unreadable" case sets this back to None after construction, which makes
        // the menu's bus list unreadable to the pass.
        logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        logic.tracks().setTracks({{QStringLiteral("Violons")}});
        desk.setFrontmost(logic.pid());
        o.mixer = sim::handle(logic.showMixerPane());
        // The pass looks for the template in the Stems folder, so it must exist before any pass
        // runs. The "no template" case deletes it again in its preparer.
        EXPECT_FALSE(test::ecrireModeleEffets().isEmpty());
        o.passes.importTemplate = [this](const QString& url, const ProjectOrganizer::Keep& keep) {
            ++imports;
            modeles << url;
            return refuse ? false : import(url, keep);
        };
    }
    // Static because it is called while the base is still being built, before any member of
    // Retours exists.
    static sim::SimLogic::Options scene(const QList<MixerStrip>& strips)
    {
        sim::SimLogic::Options opts{.language = sim::SimLogic::Language::French};
        opts.mixer.strips = strips;
        opts.mixer.view = sim::SimLogic::MixerView::All;
        opts.mixer.narrow = true;
        return opts;
    }

    // Initialised after the base, so the logic it is given already exists.
    test::ImportFictif import;
    bool refuse = false;
    int imports = 0;
    QStringList modeles;
    ProjetBilan bilan;

    // What the pass ended with: "" when it ended normally, "cancelled", or the error's text.
    QString passer()
    {
        try {
            return test::fin([&] { o.setupFX(bilan); });
        } catch (const ProjetError& e) {
            return e.description();
        }
    }
    // Gives the first strip whose name matches exactly, with case counting. "STEM FX" and "Stem
    // FX" are therefore different strips, and the Stem FX tests depend on that.
    std::optional<MixerStrip> tranche(const QString& nom) const
    {
        for (const MixerStrip& s : logic.mixerStrips())
            if (s.name == nom)
                return s;
        return std::nullopt;
    }
    // Counts X presses whatever their front flag. Each refresh hides and shows the pane, so it
    // adds two: three refreshes give 6 and one gives 2.
    int touchesX() const
    {
        int n = 0;
        for (const auto& [code, front] : touches())
            n += code == keys::X ? 1 : 0;
        return n;
    }
};

// Keeps taking the output slot away from the strips of that name in the pane.
void sansSortie(Retours& s, const QString& nom)
{
    // In each strip group the last child's value is the strip's name. Only groups whose name
    // equals nom lose a child, and only their first child described as the output slot.
    for (const sim::NodePtr& groupe : s.logic.mixerStripGroups()) {
        const sim::NodePtr champ = groupe->children.isEmpty() ? nullptr : groupe->children.last();
        if (!champ || champ->text(ax::Value) != nom)
            continue;
        for (const sim::NodePtr& c : groupe->children)
            if (c->text(ax::Description) == QStringLiteral("Slot de sortie")) {
                c->detach();
                break;
            }
    }
    // Reschedules itself every 20 ms of virtual time, so an output slot drawn again later is
    // removed again. s is captured by reference and nom by copy, so the scene must outlive the
    // clock's pending calls.
    s.desk.clock().schedule(20ms, [&s, nom] { sansSortie(s, nom); });
}

// Expected log line when the project's buses already match the template's own layout, effects on
// Bus 111 and premaster on Bus 255.
const QString kDejaBranches = QStringLiteral("bus d’effets et STEM FX importés, déjà branchés (Bus 111 → Bus 255)");
const QStringList kModele{QStringLiteral("Reverb 1"), QStringLiteral("Reverb 2"), QStringLiteral("Delay"), QStringLiteral("FX"),
                          QStringLiteral("STEM FX")};
// The four returns without STEM FX. These are the rows taken when the project already has its own
// Stem FX aux.
const QStringList kRetours{QStringLiteral("Reverb 1"), QStringLiteral("Reverb 2"), QStringLiteral("Delay"), QStringLiteral("FX")};

struct Cas {
    const char* nom;
    QList<MixerStrip> strips;
    std::function<void(Retours&)> preparer{};
    // These defaults, 111 and 255, are the template's own layout. Cases that change them test
    // "another layout".
    int fx = 111;
    int premaster = 255;
    // Empty means the pass ended normally.
    QString issue{};
    // Lines the log holds, in this order among its others.
    QStringList lignes{};
    // Beginnings no line of the log may have.
    QStringList jamais{};
    // The rows the import took; none: no import.
    std::optional<QStringList> prises{};
    // Compared with the pass's bilan. It is 1 when the template's STEM FX or a new aux is brought
    // in, and 0 when the project's own Stem FX is kept.
    int stemsCrees = 0;
    // Strips of Logic at the end: input and output.
    QMap<QString, QPair<QString, QString>> routage{};
};

} // namespace

TEST(OrganiserEffectReturns, WhatEachProjectGetsFromTheEffectBusTemplate)
{
    // For fx 170 this gives five lines: the list of imported returns, then "« Reverb 1 » → Bus
    // 170" and likewise for each other return.
    const auto autresLignes = [](int fx) {
        QStringList l{QStringLiteral("bus d’effets importés : Reverb 1, Reverb 2, Delay, FX")};
        for (const QString& r : kRetours)
            l << QStringLiteral("« %1 » → Bus %2").arg(r).arg(fx);
        return l;
    };
    // 38 numbered strips plus two auxes make 40. Cordes takes Bus 3 as input and Cuivres sends to
    // Bus 1, so the slot texts expose Bus 1 and Bus 3.
    QList<MixerStrip> quarante = numbered(38);
    quarante << aux(QStringLiteral("Cordes"), QStringLiteral("Bus 3"), QStringLiteral("Bus 100"))
             << aux(QStringLiteral("Cuivres"), QStringLiteral("Bus 12"), QStringLiteral("Bus 1"));
    // 41 strips send the pass to the bus menu. That menu only tells the buses strips receive, so
    // only Bus 3 from Cordes is reported, not Cuivres's Bus 1 output.
    QList<MixerStrip> quaranteEtUn = quarante;
    quaranteEtUn << MixerStrip(QStringLiteral("S41"));

    // Each case runs in a new scene, so a preparer's changes, such as a deleted template or an
    // output slot kept away, never carry into the next case.
    const QList<Cas> cas{
        {.nom = "returns already there",
         .strips = {QStringLiteral("Violons"), aux(QStringLiteral("Reverb")), aux(QStringLiteral("rev 2")), aux(QStringLiteral("Delay")),
                    aux(QStringLiteral("DLY")), aux(QStringLiteral("FX 3")), aux(QStringLiteral("Réverb 5")), aux(QStringLiteral("fx7"))},
         .lignes = {QStringLiteral("bus d’effets déjà présents (Reverb, rev 2, Delay, DLY, FX 3, Réverb 5) : laissés tels quels")}},
        {.nom = "a stem and the premaster are no returns",
         .strips = {aux(QStringLiteral("STEM Reverb"), QStringLiteral("Bus 100"), QStringLiteral("Bus 255")),
                    aux(QStringLiteral("PREMASTER"), QStringLiteral("Bus 255"))},
         .lignes = {kDejaBranches},
         .prises = kModele,
         .stemsCrees = 1},
        {.nom = "40 strips: the slot texts",
         .strips = quarante,
         .lignes = {QStringLiteral("bus d’effets : Bus 1, 3 déjà utilisés dans ce projet, import des bus d’effets annulé")}},
        {.nom = "41 strips: the bus menu, which tells the buses strips receive",
         .strips = quaranteEtUn,
         .lignes = {QStringLiteral("bus d’effets : Bus 3 déjà utilisés dans ce projet, import des bus d’effets annulé")},
         .jamais = {QStringLiteral("bus d’effets : lecture")}},
        {.nom = "an input on Bus 3",
         .strips = {QStringLiteral("Violons"), aux(QStringLiteral("Rev Hall"), QStringLiteral("Bus 3"), QStringLiteral("Bus 100"))},
         .lignes = {QStringLiteral("bus d’effets : Bus 3 déjà utilisés dans ce projet, import des bus d’effets annulé")}},
        {.nom = "the bus menu unreadable",
         .strips = quaranteEtUn,
         .preparer = [](Retours& s) { s.logic.outputMenu().search = sim::SimLogic::MenuSearch::None; },
         .lignes = {QStringLiteral("bus d’effets : lecture des Bus 1-4 impossible (Je n’ai pas pu lire la liste des bus dans le menu de Logic. "
                                   "Rien n’a été créé.), import des bus d’effets annulé")}},
        {.nom = "no template",
         .strips = {QStringLiteral("Violons")},
         .preparer = [](Retours&) { ASSERT_TRUE(QDir(joinPath(Dossiers::stems(), QStringLiteral("ReverbBus.logicx"))).removeRecursively()); },
         .lignes = {QStringLiteral("bus d’effets : modèle ReverbBus.logicx introuvable")}},
        {.nom = "the import refused",
         .strips = {QStringLiteral("Violons")},
         .preparer = [](Retours& s) { s.refuse = true; },
         .lignes = {QStringLiteral("bus d’effets : import échoué")},
         .jamais = {kDejaBranches}},
        {.nom = "the template's layout",
         .strips = {QStringLiteral("Violons"), aux(QStringLiteral("STEM Cordes"), QStringLiteral("Bus 100"), QStringLiteral("Bus 255"))},
         .lignes = {QStringLiteral("bus utilisés dans le projet : 100 255"), kDejaBranches},
         .jamais = {QStringLiteral("« ")},
         .prises = kModele,
         .stemsCrees = 1,
         .routage = {{QStringLiteral("Reverb 1"), {QStringLiteral("Bus 1"), QStringLiteral("Bus 111")}},
                     {QStringLiteral("STEM FX"), {QStringLiteral("Bus 111"), QStringLiteral("Bus 255")}}}},
        {.nom = "the project's own Stem FX on the template's layout",
         .strips = {QStringLiteral("Violons"), aux(QStringLiteral("Stem FX"), QStringLiteral("Bus 111"), QStringLiteral("Bus 255"))},
         .lignes = {kDejaBranches},
         .prises = kRetours,
         .stemsCrees = 0},
        {.nom = "another layout",
         .strips = {QStringLiteral("Violons"), aux(QStringLiteral("STEM Cordes"), QStringLiteral("Bus 150"), QStringLiteral("Bus 225"))},
         .fx = 170,
         .premaster = 225,
         .lignes = autresLignes(170),
         .jamais = {kDejaBranches},
         .prises = kModele,
         .stemsCrees = 1,
         .routage = {{QStringLiteral("Reverb 1"), {QStringLiteral("Bus 1"), QStringLiteral("Bus 170")}},
                     {QStringLiteral("Reverb 2"), {QStringLiteral("Bus 2"), QStringLiteral("Bus 170")}},
                     {QStringLiteral("Delay"), {QStringLiteral("Bus 3"), QStringLiteral("Bus 170")}},
                     {QStringLiteral("FX"), {QStringLiteral("Bus 4"), QStringLiteral("Bus 170")}},
                     {QStringLiteral("STEM FX"), {QStringLiteral("Bus 170"), QStringLiteral("Bus 225")}}}},
        {.nom = "another layout, the project's own Stem FX wired",
         .strips = {QStringLiteral("Violons"), aux(QStringLiteral("Stem FX"), QStringLiteral("Bus 170"), QStringLiteral("Bus 225"))},
         .fx = 170,
         .premaster = 225,
         .lignes = autresLignes(170),
         .prises = kRetours,
         .stemsCrees = 0,
         .routage = {{QStringLiteral("Stem FX"), {QStringLiteral("Bus 170"), QStringLiteral("Bus 225")}},
                     {QStringLiteral("Delay"), {QStringLiteral("Bus 3"), QStringLiteral("Bus 170")}}}},
        {.nom = "a return whose output cannot be reached",
         .strips = {QStringLiteral("Violons")},
         .preparer = [](Retours& s) { sansSortie(s, QStringLiteral("Delay")); },
         .fx = 170,
         .premaster = 225,
         .lignes = {QStringLiteral("bus d’effets importés : Reverb 1, Reverb 2, Delay, FX"), QStringLiteral("« Reverb 1 » → Bus 170"),
                    QStringLiteral("« Reverb 2 » → Bus 170"), QStringLiteral("« Delay » : sortie hors de vue"), QStringLiteral("« FX » → Bus 170")},
         .prises = kModele,
         .stemsCrees = 1,
         .routage = {{QStringLiteral("Delay"), {QStringLiteral("Bus 3"), QStringLiteral("Bus 111")}}}},
        {.nom = "returns that never show",
         .strips = {QStringLiteral("Violons")},
         .preparer = [](Retours& s) { s.import.apporte = false; },
         .fx = 170,
         .premaster = 225,
         .lignes = {QStringLiteral("bus d’effets importés : ")},
         .jamais = {QStringLiteral("« ")},
         .prises = kModele,
         .stemsCrees = 0},
    };

    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The constructor writes the template again, which undoes the previous case's deletion.
        Retours s(c.strips);
        // Both buses are set directly here because the table runs setupFX alone, without the stems
        // pass that would otherwise set them.
        s.o.fxStemBusEffectif = c.fx;
        s.o.premasterBus = c.premaster;
        // Runs after the scene is built, so it can override what the constructor set, such as the
        // template, the menu search, refusal or the import's rows.
        if (c.preparer)
            c.preparer(s);
        EXPECT_EQ(s.passer(), c.issue);

        const QStringList l = s.textes();
        // Expected lines must appear in order but need not be adjacent. A match at index 4 makes
        // the next search start at 5. A missing line gives -1, the failure is reported, and depuis
        // stays where it was, so later lines are still looked for.
        qsizetype depuis = 0;
        for (const QString& attendue : c.lignes) {
            const qsizetype i = l.indexOf(attendue, depuis);
            EXPECT_GE(i, 0) << attendue.toStdString();
            depuis = std::max(depuis, i + 1);
        }
        // A prefix test. "« " forbids every per-return routing line.
        for (const QString& debut : c.jamais)
            for (const QString& ligne : l)
                EXPECT_FALSE(ligne.startsWith(debut)) << ligne.toStdString();
        // Any case that imports must have called the import exactly once, with the template's
        // path, asking for all five rows. Only the taken rows differ between cases.
        if (c.prises) {
            EXPECT_EQ(s.imports, 1);
            EXPECT_EQ(s.modeles, QStringList{joinPath(Dossiers::stems(), QStringLiteral("ReverbBus.logicx"))});
            EXPECT_EQ(s.import.demandes, kModele);
            EXPECT_EQ(s.import.prises, *c.prises);
        } else if (QString::fromUtf8(c.nom) != QLatin1String("the import refused")) {
            EXPECT_EQ(s.imports, 0);
        }
        EXPECT_EQ(s.bilan.stemsCrees, c.stemsCrees);
        // The effect pass renames and routes nothing that the bilan counts for those two totals.
        EXPECT_EQ(s.bilan.renommees + s.bilan.routees, 0);
        // Only the strips a case lists are checked. Other strips may end with any routing.
        for (const auto& [nom, es] : c.routage.asKeyValueRange()) {
            const std::optional<MixerStrip> t = s.tranche(nom);
            ASSERT_TRUE(t) << nom.toStdString();
            EXPECT_EQ(t->input, es.first) << nom.toStdString();
            EXPECT_EQ(t->output, es.second) << nom.toStdString();
        }
    }
}

TEST(OrganiserEffectReturns, ImportedReturnsAreWaitedForFortyTimesWithARefreshBeforeThe11th21stAnd31st)
{
    Retours s({QStringLiteral("Violons")});
    s.o.fxStemBusEffectif = 170;
    s.o.premasterBus = 225;
    // The returns never appear, so the pass waits through all its looks before ending normally.
    s.import.apporte = false;
    // Virtual time. 39 pauses of 400 ms plus three refreshes of 2.4 s give at least 22,800 ms.
    const qint64 debut = s.desk.clock().monotonicMs();
    EXPECT_EQ(s.passer(), QString());
    // Three refreshes, each the pane hidden and shown again.
    EXPECT_EQ(s.touchesX(), 6);
    // At least the 39 pauses between the looks and the refreshes' 2.4 s each.
    EXPECT_GE(s.desk.clock().monotonicMs() - debut, 39 * 400 + 3 * 2400);

    // Strips that come while it waits are found: the first refresh lists them.
    Retours t({QStringLiteral("Violons")});
    // With the import's rows left as they come, the first refresh finds them. Only that one
    // refresh happens, two X presses, and Reverb 1 is then routed to Bus 170.
    t.o.fxStemBusEffectif = 170;
    t.o.premasterBus = 225;
    EXPECT_EQ(t.passer(), QString());
    EXPECT_EQ(t.touchesX(), 2);
    EXPECT_EQ(t.tranche(QStringLiteral("Reverb 1"))->output, QStringLiteral("Bus 170"));
}

TEST(OrganiserEffectReturns, AnOwnEffectsStemThatIsNoAuxIsMadeAgainAsANewAux)
{
    // The project's "Stem FX" plays an instrument: an aux takes its place.
    Retours s({QStringLiteral("Violons"), MixerStrip(QStringLiteral("Stem FX"))});
    s.o.fxStemBusEffectif = 170;
    s.o.premasterBus = 225;
    EXPECT_EQ(s.passer(), QString());
    // The template's STEM FX row is still left out. The pass builds its own aux instead, which
    // counts as one stem created.
    EXPECT_EQ(s.import.prises, kRetours);
    EXPECT_EQ(s.bilan.stemsCrees, 1);
    const std::optional<MixerStrip> fx = s.tranche(QStringLiteral("STEM FX"));
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->kind, StripKind::Aux);
    EXPECT_EQ(fx->input, QStringLiteral("Bus 170"));
    EXPECT_EQ(fx->output, QStringLiteral("Bus 225"));
    EXPECT_TRUE(s.logic.tracks().names().contains(QStringLiteral("STEM FX")));
    EXPECT_TRUE(s.textes().contains(QStringLiteral("Aux créé : STEM FX (entrée Bus 170, sortie Bus 225)")));
    // The FX return still feeds the effects bus of this layout, Bus 170.
    EXPECT_EQ(s.tranche(QStringLiteral("FX"))->output, QStringLiteral("Bus 170"));
}

TEST(OrganiserEffectReturns, ABusMissingFromASlotMenuEndsThePassAndTheDriverGoesOn)
{
    Retours s({QStringLiteral("Violons")});
    // The menus list buses up to 128: Bus 170 is not there.
    s.logic.outputMenu().busCount = 128;
    // Both tools point at paths under absent/ in the test home, so the driver's other steps run
    // without real tools.
    Defaults::setValue(QStringLiteral("outilLsof"), s.home.home(QStringLiteral("absent/lsof")));
    Defaults::setValue(QStringLiteral("outilMdfind"), s.home.home(QStringLiteral("absent/mdfind")));
    QStringList passes;
    // The driver calls this pass before the effect pass. It sets the effect and premaster buses,
    // which this test otherwise leaves unset.
    s.o.passes.setupStems = [&](const QList<StemDef>&, const ProjetOptions&, ProjetBilan&) {
        passes << QStringLiteral("setupStems");
        s.o.fxStemBusEffectif = 170;
        s.o.premasterBus = 225;
    };
    s.o.passes.fastRename = [&](const ProjetOptions&, const ProjectOrganizer::Classify&, ProjetBilan&) {
        passes << QStringLiteral("fastRename");
        return QList<ProjectOrganizer::Lecture>{};
    };
    s.o.passes.collapseStacks = [&] { passes << QStringLiteral("collapseStacks"); };
    ProjetOptions options;
    options.creerStems = true;
    options.importerFX = true;
    ProjetBilan b;
    // The classifier gives one default Classement per title it receives. The run itself must end
    // normally even though one step failed.
    EXPECT_EQ(test::fin([&] { b = s.o.run(options, {}, [](const QStringList& t) { return QList<Classement>(t.size()); }); }), QString());
    const QString echec = QStringLiteral("Je n’ai pas trouvé « Bus 170 » dans le menu de l’emplacement. Rien n’a été modifié sur cette tranche.");
    EXPECT_TRUE(s.textes().contains(QStringLiteral("bus d’effets / STEM FX : ") + echec + QStringLiteral(" — étape passée, le rangement continue")));
    // The failure's text is also handed to the bilan as something to check by hand.
    EXPECT_TRUE(b.aVerifier.contains(QStringLiteral("Bus d’effets et STEM FX : à vérifier à la main (%1)").arg(echec)));
    // The passes after the failed one still run, in the driver's order.
    EXPECT_EQ(passes, (QStringList{QStringLiteral("setupStems"), QStringLiteral("fastRename"), QStringLiteral("collapseStacks")}));
    // What was done stays: the returns came in.
    EXPECT_TRUE(s.tranche(QStringLiteral("Reverb 1")));
}

TEST(OrganiserEffectReturns, ACancellationEndsThePassWhereItIs)
{
    Retours s({QStringLiteral("Violons")});
    s.o.fxStemBusEffectif = 170;
    s.o.premasterBus = 225;
    // Returns that never appear keep the pass waiting for over 22 s of virtual time, so the
    // cancellation at 5 s lands inside that wait.
    s.import.apporte = false;
    s.desk.clock().schedule(5s, [&] { s.o.task.cancel(); });
    EXPECT_EQ(s.passer(), QStringLiteral("cancelled"));
    // The imported-returns line comes only after the wait, so a cancellation during the wait
    // leaves it unwritten.
    EXPECT_FALSE(s.textes().contains(QStringLiteral("bus d’effets importés : ")));
}
