// The arrangement of an open project's tracks into stacks, over the recording
// operations (the Logic side does not matter here): its family groups and bank
// runs, its remarks and count, the "STEMS" folder, and the errors that pass
// through.

#include "builder/rangement.h"

#include "banc.h"

using namespace banc;
using Builder::PisteARanger;

namespace {

// The bank defaults to a null QString, which the tests treat as having no bank.
PisteARanger piste(const QString& nom, const QString& famille, const QString& banque = QString())
{
    return PisteARanger{nom, famille, banque};
}

// Logic's track list in this order: a block is found only where its names are
// adjacent there.
std::function<std::optional<QList<Builder::Header>>(const QStringList&)> liste(const QStringList& noms)
{
    // Finds the first wanted name and accepts only if the following names match in order. For
    // example, with names {Cors, Violons, Altos} and wanted {Violons, Altos}, i = 1 and mid(1, 2)
    // matches, so headers start at position 2. Otherwise there is no block.
    return [noms](const QStringList& voulus) -> std::optional<QList<Builder::Header>> {
        const qsizetype i = noms.indexOf(voulus.value(0));
        if (i < 0 || noms.mid(i, voulus.size()) != voulus)
            return std::nullopt;
        return test::OperationsEnregistrees::entetes(voulus, i + 1);
    };
}

struct Rangement {
    Banc banc;

    // Any exception is kept rather than thrown. Queued meta-calls are delivered before the outcome
    // is built, so whatever they record is in place for the assertions.
    Fin ranger(const QList<PisteARanger>& pistes, bool parBanque, bool stems)
    {
        BuildReport rapport;
        std::exception_ptr e;
        try {
            rapport = Builder::ranger(banc.b, banc.ops, pistes, parBanque, stems);
        } catch (...) {
            e = std::current_exception();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return fin(e, rapport);
    }
    // Every call, as text.
    QStringList appels() const { return banc.ops.textes(); }
};

// Family stems. The builder groups them into stacks: violon and alto under Cordes, cor and tuba
// under Cuivres, flute and hautbois under Bois.
const QString V = QStringLiteral("violon");
const QString C = QStringLiteral("cor");
const QString F = QStringLiteral("flute");

} // namespace

TEST(Ranger, FamilyGroupsAreMadeInTheOrderTheirStemFirstOccursAndSearchedAsOneBlock)
{
    struct Case {
        const char* what;
        QList<PisteARanger> pistes;
        QStringList liste;       // Logic's track list
        QStringList appels;
        BuildReport rapport;
        QStringList lignes;
    };
    // In the first case the Cordes block is split by Cors in Logic's list, so it becomes a remark
    // and the other two stacks are still made (count 2). In the second, Violons and Altos are
    // adjacent despite Cors coming first, so one Cordes block is found.
    const Case cases[] = {
        {"a family split by another family's track: its remark, the others stacked",
         {piste("Violons", V), piste("Cors", C), piste("Altos", "alto"), piste("Flûte", F)},
         {"Violons", "Cors", "Altos", "Flûte"},
         {"findBlockScrolling(Violons, Altos)", "findBlockScrolling(Cors)", "ensureVisible(Cors, Cors)",
          "createStack(Cors, Cuivres, -, false)", "findBlockScrolling(Flûte)", "ensureVisible(Flûte, Flûte)",
          "createStack(Flûte, Bois, -, false)"},
         {0, {}, 2, {"Track Stack « Cordes » à faire à la main (pistes pas côte à côte)"}, 0},
         {"✗ pile « Cordes » : pistes introuvables ou pas côte à côte"}},
        {"cordes, cuivres, cordes: one cordes group, searched as one block",
         {piste("Violons", V), piste("Cors", C), piste("Altos", "alto")},
         {"Cors", "Violons", "Altos"},
         {"findBlockScrolling(Violons, Altos)", "ensureVisible(Violons|Altos, Violons|Altos)",
          "createStack(Violons|Altos, Cordes, -, false)", "findBlockScrolling(Cors)", "ensureVisible(Cors, Cors)",
          "createStack(Cors, Cuivres, -, false)"},
         {0, {}, 2, {}, 0},
         {}},
        {"an empty list: nothing", {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rangement r;
        r.banc.ops.bloc = liste(c.liste);
        // BuildReport fields as used here: stacks made third, remarks fourth.
        EXPECT_EQ(r.ranger(c.pistes, false, false), (Fin{Fin::Genre::Rapport, c.rapport, {}}));
        EXPECT_EQ(r.appels(), c.appels);
        EXPECT_EQ(r.banc.lignes(), c.lignes);
        EXPECT_EQ(r.banc.progres().last(), QStringLiteral("Terminé"));
        // Every block search with the whole window read and no cached parent.
        for (const auto& a : r.banc.ops.appelsDe(QStringLiteral("findBlockScrolling"))) {
            EXPECT_FALSE(a.headerParent);
            EXPECT_TRUE(a.sansCache);
        }
        EXPECT_FALSE(r.banc.b.sansCache);
    }
}

TEST(Ranger, BankStacksGoToRunsOfTwoOrMoreTracksOfOneNamedBank)
{
    struct Case {
        const char* what;
        QList<PisteARanger> pistes;
        QStringList banques;     // the bank stacks asked for
    };
    // Only runs of two or more consecutive tracks sharing a non-empty bank make a bank stack. In
    // "A, A, B, A", V4 stands alone after B.
    const Case cases[] = {
        {"A, A, B, A: the first run only",
         {piste("V1", V, "A"), piste("V2", V, "A"), piste("V3", V, "B"), piste("V4", V, "A")},
         {"createStack(V1|V2, A, -, false)"}},
        {"empty banks never", {piste("V1", V), piste("V2", V), piste("V3", V, "B"), piste("V4", V, "B")},
         {"createStack(V3|V4, B, -, false)"}},
        {"a bank name passed unchanged", {piste("V1", V, "Berlin Strings"), piste("V2", V, "Berlin Strings")},
         {"createStack(V1|V2, Berlin Strings, -, false)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rangement r;
        const Fin f = r.ranger(c.pistes, true, false);
        ASSERT_TRUE(f.aRapport()) << f;
        // The family stack plus one per bank stack.
        EXPECT_EQ(f.rapport.piles, 1 + c.banques.size());
        QStringList piles = r.appels().filter(QStringLiteral("createStack("));
        ASSERT_FALSE(piles.isEmpty());
        QStringList noms;
        for (const PisteARanger& p : c.pistes)
            noms << p.nom;
        // The family stack comes first, holding all its tracks in input order joined by '|'.
        EXPECT_EQ(piles.takeFirst(), QStringLiteral("createStack(%1, Cordes, -, false)").arg(noms.join(QLatin1Char('|'))));
        EXPECT_EQ(piles, c.banques);
        // Each bank search with no cached parent, inside the family's whole reading.
        const auto recherches = r.banc.ops.appelsDe(QStringLiteral("findBlockScrolling"));
        for (const auto& a : recherches) {
            EXPECT_FALSE(a.headerParent);
            EXPECT_TRUE(a.sansCache);
        }
    }
    // The progress of a bank stack, and a bank not found: logged only.
    Rangement r;
    // X splits the Cordes tracks. The report holds only the Cordes remark with 0 stacks, so no
    // bank stack is counted either.
    r.banc.ops.bloc = liste({"V1", "V2", "X", "V3", "V4"});
    const Fin f = r.ranger({piste("V1", V, "A"), piste("V2", V, "A"), piste("V3", V, "B"), piste("V4", V, "B")}, true, false);
    ASSERT_TRUE(f.aRapport()) << f;
    EXPECT_EQ(f.rapport, (BuildReport{0, {}, 0, {"Track Stack « Cordes » à faire à la main (pistes pas côte à côte)"}, 0}));
    Rangement s;
    // Only the V3|V4 block is missing. Cordes and A are made (2), and B is only a journal warning,
    // with no remark.
    s.banc.ops.bloc = [](const QStringList& noms) -> std::optional<QList<Builder::Header>> {
        if (noms == QStringList{"V3", "V4"})
            return std::nullopt;
        return test::OperationsEnregistrees::entetes(noms);
    };
    const Fin g = s.ranger({piste("V1", V, "A"), piste("V2", V, "A"), piste("V3", V, "B"), piste("V4", V, "B")}, true, false);
    ASSERT_TRUE(g.aRapport()) << g;
    EXPECT_EQ(g.rapport, (BuildReport{0, {}, 2, {}, 0}));
    EXPECT_EQ(s.banc.lignes(), QStringList{"⚠︎ pile « B » : pistes introuvables"});
    EXPECT_EQ(s.banc.progres(), (QStringList{"Track Stack « Cordes »", "Track Stack « A » dans « Cordes »",
                                             "Track Stack « B » dans « Cordes »", "Terminé"}));
}

TEST(Ranger, StemsRouteTheFamilyStacksAndEndWithTheFolder)
{
    const QList<PisteARanger> pistes{piste("Violons", V), piste("Cors", C)};
    // Without stems: outputs untouched, no folder.
    {
        Rangement r;
        ASSERT_TRUE(r.ranger(pistes, false, false).aRapport());
        EXPECT_EQ(r.appels().filter("createStack("), (QStringList{"createStack(Violons, Cordes, -, false)", "createStack(Cors, Cuivres, -, false)"}));
        EXPECT_FALSE(r.appels().contains("groupStems()"));
        EXPECT_EQ(r.banc.progres(), (QStringList{"Track Stack « Cordes »", "Track Stack « Cuivres »", "Terminé"}));
    }
    // With stems: each to its stem bus, then the folder, which is not counted.
    {
        Rangement r;
        const Fin f = r.ranger(pistes, false, true);
        ASSERT_TRUE(f.aRapport()) << f;
        EXPECT_EQ(f.rapport.piles, 2);
        // With stems, family stacks get consecutive buses from 100 in creation order. Bank stacks
        // keep "-".
        EXPECT_EQ(r.appels().filter("createStack("), (QStringList{"createStack(Violons, Cordes, 100, false)", "createStack(Cors, Cuivres, 101, false)"}));
        // The STEMS folder comes last and is not counted among the stacks.
        EXPECT_EQ(r.appels().last(), "groupStems()");
        EXPECT_EQ(r.banc.progres(), (QStringList{"Track Stack « Cordes »", "Track Stack « Cuivres »", "Pile « STEMS »", "Terminé"}));
    }
    // An empty list with stems: the folder only, no stack counted.
    {
        Rangement r;
        // With no tracks, stems still make the folder, and the report stays empty.
        EXPECT_EQ(r.ranger({}, true, true), (Fin{Fin::Genre::Rapport, BuildReport{}, {}}));
        EXPECT_EQ(r.appels(), QStringList{"groupStems()"});
    }
}

TEST(Ranger, TheReportCountsTheStacksMadeAndKeepsItsRemarksInOrder)
{
    Rangement r;
    r.banc.ops.bloc = liste({"Violons", "Altos", "Cors", "Tuba", "Flûte", "X", "Hautbois"});
    // Neither the Cuivres stack nor the bank stack "Berlin" is made; the Bois tracks
    // are not side by side.
    r.banc.ops.pile = [](const QString& label) { return label != "Cuivres" && label != "Berlin"; };
    const QList<PisteARanger> pistes{piste("Violons", V, "Berlin"), piste("Altos", "alto", "Berlin"), piste("Cors", C),
                                     piste("Flûte", F, "Oak"), piste("Hautbois", "hautbois", "Oak"), piste("Tuba", "tuba")};
    // Groups follow the first occurrence of each stem: Cordes (Violons, Altos), Cuivres (Cors,
    // Tuba), Bois (Flûte, Hautbois). Bois is split by X, so its Oak bank is never tried.
    const Fin f = r.ranger(pistes, true, true);
    ASSERT_TRUE(f.aRapport()) << f;
    // Only Cordes counts (1). The failed Cuivres stack gives a remark without the side-by-side
    // note, the failed Berlin bank stack gives none, and the remarks keep creation order.
    EXPECT_EQ(f.rapport, (BuildReport{0, {}, 1,
                                      {"Track Stack « Cuivres » à faire à la main", "Track Stack « Bois » à faire à la main (pistes pas côte à côte)"},
                                      0}));
    EXPECT_EQ(r.appels().filter("createStack("), (QStringList{"createStack(Violons|Altos, Cordes, 100, false)",
                                                              "createStack(Violons|Altos, Berlin, -, false)",
                                                              "createStack(Cors|Tuba, Cuivres, 101, false)"}));
    EXPECT_EQ(r.appels().last(), "groupStems()");
}

TEST(Ranger, AnErrorOfAStepOrOfTheConnectionPassesThroughWithNoReport)
{
    const QList<PisteARanger> pistes{piste("Violons", V), piste("Cors", C)};
    {
        Rangement r;
        // The step error is raised inside the first createStack.
        r.banc.ops.pendant = [](const test::OperationsEnregistrees::Appel& a) {
            if (a.op == QStringLiteral("createStack"))
                throw BuildError::msg(QStringLiteral("cassé"));
        };
        EXPECT_EQ(r.ranger(pistes, false, true), message(QStringLiteral("cassé")));
        // The calls before it are the block search, ensureVisible and the failing createStack;
        // nothing follows.
        EXPECT_EQ(r.appels().size(), 3);
        EXPECT_FALSE(r.banc.progres().contains(QStringLiteral("Terminé")));
    }
    {
        Rangement r;
        // Requests the stop and raises it from the final folder step, so the outcome is a stop,
        // not a report.
        r.banc.ops.pendant = [&](const test::OperationsEnregistrees::Appel& a) {
            if (a.op == QStringLiteral("groupStems")) {
                r.banc.b.requestStop();
                throw BuildError::stop();
            }
        };
        EXPECT_EQ(r.ranger(pistes, false, true), stop());
    }
    // Logic not running: the connection's refusal, nothing else.
    Banc banc({.logic = false});
    try {
        Builder::ranger(banc.b, banc.ops, pistes, true, true);
        ADD_FAILURE() << "went through";
    } catch (const BuildError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Logic Pro n’est pas ouvert."));
    }
    EXPECT_TRUE(banc.ops.textes().isEmpty());
    EXPECT_TRUE(banc.progres().isEmpty());
}
