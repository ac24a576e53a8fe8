// The stems pass's judgement as tables over Logic's readings (no Logic): the
// survey and its conflicts, the classification, the taken test, the bus plan and
// the prepared layouts; then the pass itself on fake operations, both roads.

#include "organiser/passestems.h"

#include "automation/builderror.h"
#include "library/classeur.h"
#include "platform/adresses.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace tt::passestems;

namespace {

using BusMenu = ProjectOrganizer::BusMenu;

// Builds a bus menu reading from a map of used buses and their strip text. Every used bus is also
// added to the seen set, so a bus shown used is always seen as well. For example, menu({{104,
// "X"}}, {5}) gives the seen set {5, 104}.
BusMenu menu(const QMap<int, QString>& used, QSet<int> seen = {})
{
    BusMenu m;
    m.used = used;
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        seen.insert(it.key());
    m.seen = seen;
    return m;
}

// Builds a mixer scan from names, inputs and extra used buses. Each input bus is also put into the
// used set, so a strip's input always counts as used. For example, scan(pistes(5), {{"Piste 1",
// 105}}, {90, 150}) gives the used set {90, 105, 150}.
AllStrips scan(const QSet<QString>& names, const QMap<QString, int>& inputs = {}, const QSet<int>& used = {})
{
    AllStrips s;
    s.names = names;
    s.inputs = inputs;
    s.used = used;
    for (const int b : inputs)
        s.used.insert(b);
    return s;
}

// Gives each stem's strip name, "STEM " plus its label. The result is a set, so order is lost and
// comparisons ignore it.
QSet<QString> stemNames(const QList<StemDef>& stems)
{
    QSet<QString> out;
    for (const StemDef& s : stems)
        out.insert(QStringLiteral("STEM ") + s.label);
    return out;
}

// The user's strips of a project: count names "Piste N".
QSet<QString> pistes(int count)
{
    QSet<QString> out;
    for (int i = 1; i <= count; ++i)
        out.insert(QStringLiteral("Piste %1").arg(i));
    return out;
}

// Runs f and turns how it ended into one string, so each test can compare success, failure and
// cancellation the same way. A ProjetError gives its description, TaskCancelled gives "cancelled",
// and a normal return gives an empty string. Any other exception is not caught and reaches the
// test.
QString texteDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ProjetError& e) {
        return e.description();
    } catch (const TaskCancelled&) {
        return QStringLiteral("cancelled");
    }
    return {};
}

// Returns the map's keys, which QMap keeps in ascending order. It is used here to count the
// entries of a bus map.
QList<int> cles(const QMap<int, int>& m)
{
    return m.keys();
}

} // namespace

// relever merges the strip inputs with the names read from the two bus menu readings into one
// name-to-bus map. It reports a conflict for each bus where an app name shares the menu text with
// a name that is not the app's.
TEST(StemsSurvey, ConflictsAndTheNameToBusMap)
{
    const QList<StemDef> stems = Classeur::stems();
    // The app's names include each stem's alias and both premaster names, not only the "STEM "
    // label names.
    const QSet<QString> app = nomsApp(stems);
    ASSERT_TRUE(app.contains(QStringLiteral("STEM Cordes")));
    ASSERT_TRUE(app.contains(QStringLiteral("STEM Strings"))); // an alias
    ASSERT_TRUE(app.contains(QStringLiteral("PREMASTER")) && app.contains(QStringLiteral("PREMASTER VKR")));

    // lectures are the two menu readings in the order the pass makes them ("STEM", then
    // "PREMASTER"); nullopt stands for an unreadable menu. ajouts are the name-to-bus entries
    // expected on top of the strip inputs.
    struct Cas {
        const char* nom;
        QList<std::optional<BusMenu>> lectures;
        QStringList conflits;
        QMap<QString, int> ajouts;
    };
    // Menu text is split on commas and each piece is trimmed, with empty pieces dropped. In the
    // last case the first reading gives Lead at 110 and then 120 (ascending), and the second
    // reading's 90 overwrites both. So the later reading, and the higher bus within one reading,
    // wins.
    const QList<Cas> cas{
        {"an app stem and a user strip", {menu({{104, QStringLiteral("STEM Cordes, Lead")}}), std::nullopt}, {QStringLiteral("Bus 104 : STEM Cordes, Lead")},
         {{QStringLiteral("STEM Cordes"), 104}, {QStringLiteral("Lead"), 104}}},
        {"one strip", {menu({{104, QStringLiteral("STEM Cordes")}}), menu({{255, QStringLiteral("PREMASTER")}})}, {},
         {{QStringLiteral("STEM Cordes"), 104}, {QStringLiteral("PREMASTER"), 255}}},
        {"app strips only", {menu({{104, QStringLiteral("STEM Cordes,  STEM Strings\t")}}), std::nullopt}, {},
         {{QStringLiteral("STEM Cordes"), 104}, {QStringLiteral("STEM Strings"), 104}}},
        {"other strips only, empty pieces dropped", {menu({{30, QStringLiteral("Lead, , Pad,")}}), std::nullopt}, {},
         {{QStringLiteral("Lead"), 30}, {QStringLiteral("Pad"), 30}}},
        {"no names", {menu({{30, QStringLiteral(" , ")}}), std::nullopt}, {}, {}},
        {"unreadable menus add nothing", {std::nullopt, std::nullopt}, {}, {}},
        {"the premaster shares its bus",
         {std::nullopt, menu({{255, QStringLiteral("PREMASTER, Reverb")}, {225, QStringLiteral("PREMASTER VKR")}})},
         {QStringLiteral("Bus 255 : PREMASTER, Reverb")},
         {{QStringLiteral("PREMASTER"), 255}, {QStringLiteral("Reverb"), 255}, {QStringLiteral("PREMASTER VKR"), 225}}},
        {"a later reading wins, buses in ascending order",
         {menu({{120, QStringLiteral("Lead")}, {110, QStringLiteral("Lead")}}), menu({{90, QStringLiteral("Lead")}})}, {},
         {{QStringLiteral("Lead"), 90}}},
    };
    // An input stays in nomBus unless a reading names the same strip. The expected map starts from
    // these inputs and applies ajouts with insert, which overwrites.
    const QMap<QString, int> inputs{{QStringLiteral("Lead"), 12}, {QStringLiteral("Bass"), 13}};
    for (const Cas& c : cas) {
        const Releve r = relever(inputs, c.lectures, app);
        EXPECT_EQ(r.conflits, c.conflits) << c.nom;
        QMap<QString, int> attendu = inputs;
        for (auto it = c.ajouts.cbegin(); it != c.ajouts.cend(); ++it)
            attendu.insert(it.key(), it.value());
        EXPECT_EQ(r.nomBus, attendu) << c.nom;
    }

    EXPECT_EQ(texteConflit({QStringLiteral("Bus 104 : STEM Cordes, Lead")}),
              QStringLiteral("Des stems de l’app partagent leur bus avec vos pistes (Bus 104 : STEM Cordes, Lead). Supprimez ces stems de "
                             "l’app (ou repartez d’une copie neuve) puis relancez. Rien n’a été modifié."));
    // Six conflicting buses: the first four in ascending order.
    QMap<int, QString> six;
    // Six buses, 100 to 105, each shared by STEM Cordes and a user strip. All six are kept in
    // conflits, but texteConflit quotes only the first four.
    for (int b = 100; b < 106; ++b)
        six.insert(b, QStringLiteral("STEM Cordes, Lead %1").arg(b));
    // Empty inputs, the six-bus reading first and an unreadable second reading.
    const Releve r = relever({}, {menu(six), std::nullopt}, app);
    ASSERT_EQ(r.conflits.size(), 6);
    EXPECT_EQ(texteConflit(r.conflits),
              QStringLiteral("Des stems de l’app partagent leur bus avec vos pistes (Bus 100 : STEM Cordes, Lead 100 ; Bus 101 : STEM "
                             "Cordes, Lead 101 ; Bus 102 : STEM Cordes, Lead 102 ; Bus 103 : STEM Cordes, Lead 103). Supprimez ces stems "
                             "de l’app (ou repartez d’une copie neuve) puis relancez. Rien n’a été modifié."));
}

// classer sorts the app's stems into installed and missing ones, finds the premaster's name, bus
// and whether it is in place, and derives the taken buses and the set of input buses.
// routePreparee then picks the road from that state.
TEST(StemsSurvey, Classification)
{
    const QList<StemDef> stems = Classeur::stems();
    // The eleven app stems; the check that installed plus missing always equals 11 relies on this
    // count.
    ASSERT_EQ(stems.size(), 11);
    const StemDef cordes = *std::find_if(stems.cbegin(), stems.cend(), [](const StemDef& s) { return s.label == QStringLiteral("Cordes"); });

    // nomBus is the survey's name-to-bus map, pris the buses expected to count as taken, and
    // preparee whether routePreparee picks the prepared-layout road.
    struct Cas {
        const char* nom;
        AllStrips scan;
        QMap<QString, int> nomBus;
        QString premasterNom;
        bool enPlace;
        int premasterBus;
        int installes;
        QSet<int> pris;
        bool preparee;
    };
    // A user "PREMASTER" with no app stem is not in place: the name to install becomes "PREMASTER
    // VKR", its bus 255 is taken, and the prepared road is picked. A "PREMASTER VKR" on 225 is in
    // place, takes no bus and keeps the free-range road. A premaster in place whose bus nobody
    // names keeps the default 255. Only the first case and the project with nothing of the app's
    // take the prepared road.
    const QList<Cas> cas{
        {"a user PREMASTER, no app stem", scan(pistes(3) + QSet<QString>{QStringLiteral("PREMASTER")}, {{QStringLiteral("PREMASTER"), 255}}),
         {{QStringLiteral("PREMASTER"), 255}}, QStringLiteral("PREMASTER VKR"), false, 255, 0, {255}, true},
        {"PREMASTER VKR present", scan(pistes(3) + QSet<QString>{QStringLiteral("PREMASTER VKR")}, {{QStringLiteral("PREMASTER VKR"), 225}}),
         {{QStringLiteral("PREMASTER VKR"), 225}}, QStringLiteral("PREMASTER VKR"), true, 225, 0, {}, false},
        {"PREMASTER with some app stems",
         scan(QSet<QString>{QStringLiteral("PREMASTER"), QStringLiteral("STEM Cordes")}, {{QStringLiteral("STEM Cordes"), 150}}, {255}),
         {{QStringLiteral("STEM Cordes"), 150}, {QStringLiteral("PREMASTER"), 255}}, QStringLiteral("PREMASTER"), true, 255, 1, {}, false},
        {"a premaster in place whose bus nobody names", scan(QSet<QString>{QStringLiteral("PREMASTER VKR")}, {}, {240}), {},
         QStringLiteral("PREMASTER VKR"), true, 255, 0, {240}, false},
        {"a stem under its English alias", scan(QSet<QString>{QStringLiteral("STEM Strings")}, {{QStringLiteral("STEM Strings"), 104}}, {3}),
         {{QStringLiteral("STEM Strings"), 104}}, QStringLiteral("PREMASTER"), false, 255, 1, {3}, false},
        {"nothing of the app's", scan(pistes(2), {{QStringLiteral("Piste 1"), 105}}, {105, 150}), {{QStringLiteral("Piste 1"), 105}},
         QStringLiteral("PREMASTER"), false, 255, 0, {105, 150}, true},
    };
    // Each case is checked on name, placement, bus, counts, taken buses and road. entrees must
    // equal the set of bus values in nomBus.
    for (const Cas& c : cas) {
        const Etat e = classer(stems, c.scan, c.nomBus);
        EXPECT_EQ(e.premasterNom, c.premasterNom) << c.nom;
        EXPECT_EQ(e.premasterEnPlace, c.enPlace) << c.nom;
        EXPECT_EQ(e.premasterBus, c.premasterBus) << c.nom;
        EXPECT_EQ(e.installes.size(), c.installes) << c.nom;
        EXPECT_EQ(e.installes.size() + e.aInstaller.size(), 11) << c.nom;
        EXPECT_EQ(e.pris, c.pris) << c.nom;
        EXPECT_EQ(routePreparee(e), c.preparee) << c.nom;
        QSet<int> entrees;
        for (const int b : c.nomBus)
            entrees.insert(b);
        EXPECT_EQ(e.entrees, entrees) << c.nom;
    }

    // The resolved name: the alias a strip bears, else the French name.
    EXPECT_EQ(nomResolu(cordes, {QStringLiteral("STEM Strings")}), QStringLiteral("STEM Strings"));
    // A strip bearing neither the French name nor an alias, here "STEM Violons", leaves the French
    // name "STEM Cordes".
    EXPECT_EQ(nomResolu(cordes, {QStringLiteral("STEM Violons")}), QStringLiteral("STEM Cordes"));
    // A lone "STEM Strings" strip counts Cordes as installed. resolus follows the app's stem order
    // and carries the alias only for Cordes.
    const Etat alias = classer(stems, scan({QStringLiteral("STEM Strings")}), {});
    ASSERT_EQ(alias.installes.size(), 1);
    EXPECT_EQ(alias.installes.first().label, QStringLiteral("Cordes"));
    for (qsizetype i = 0; i < stems.size(); ++i)
        EXPECT_EQ(alias.resolus.at(i), stems.at(i).label == QStringLiteral("Cordes") ? QStringLiteral("STEM Strings")
                                                                                      : QStringLiteral("STEM ") + stems.at(i).label);

    // Small up to forty strip names.
    EXPECT_TRUE(classer(stems, scan(pistes(40)), {}).petit);
    // The boundary on the count of strip names: 40 names make a small project, 41 do not.
    EXPECT_FALSE(classer(stems, scan(pistes(41)), {}).petit);
    // The small-project line reports the count of strip names, here 7.
    EXPECT_EQ(lignePetitProjet(classer(stems, scan(pistes(7)), {})),
              QStringLiteral("petit projet (7 tranches) : bus libres lus dans la table de mixage"));
}

// pris decides whether one bus is taken from the mixer scan alone in a small project, or from the
// bus menu as well in a large one. It logs a line whenever a bus is taken or is kept free despite
// track outputs aimed at it.
TEST(StemsSurvey, TheTakenTest)
{
    const QList<StemDef> stems = Classeur::stems();
    // Bus 150 and 90 aimed at by track outputs only, Bus 105 a strip's input.
    const AllStrips petit = scan(pistes(5), {{QStringLiteral("Piste 1"), 105}}, {90, 150});
    // The state is built once from a five-strip scan. Each case copies it and only flips the
    // project size.
    const Etat e = classer(stems, petit, petit.inputs);
    ASSERT_TRUE(e.petit);

    // grand picks a large project; menu is the set of buses the fake menu query answers as taken;
    // lus records, in order, each bus put to the menu.
    struct Cas {
        const char* nom;
        bool grand;
        int bus;
        QSet<int> menu; // what the bus menu shows taken
        bool pris;
        QStringList lignes;
        QList<int> lus;
    };
    // A small project never asks the menu. A bus aimed at only by track outputs counts free with a
    // line when it lies in the band (150, 151 and 255 here), and taken when it does not (90, 95
    // and 256 here). A strip's input is always taken. A large project asks the menu about the bus
    // exactly once.
    const QList<Cas> cas{
        {"small: a free bus, no menu", false, 151, {151}, false, {}, {}},
        {"small: outputs only, in the band", false, 150, {}, false,
         {QStringLiteral("Bus 150 : visé par des sorties de pistes mais reçu par aucune tranche — considéré libre")}, {}},
        {"small: outputs only, below the band", false, 90, {}, true, {QStringLiteral("Bus 90 : pris")}, {}},
        {"small: a strip's input", false, 105, {}, true, {QStringLiteral("Bus 105 : pris (entrée d'une tranche)")}, {}},
        {"large: free in the menu and the mixer", true, 151, {}, false, {}, {151}},
        {"large: the menu alone says taken, in the band", true, 151, {151}, false,
         {QStringLiteral("Bus 151 : visé par des sorties de pistes mais reçu par aucune tranche — considéré libre")}, {151}},
        {"large: the menu alone says taken, below the band", true, 95, {95}, true, {QStringLiteral("Bus 95 : pris")}, {95}},
        {"large: the menu says a strip's input is taken", true, 105, {105}, true, {QStringLiteral("Bus 105 : pris (entrée d'une tranche)")}, {105}},
        {"large: the mixer alone says taken", true, 90, {}, true, {QStringLiteral("Bus 90 : pris")}, {90}},
        {"large: 256 taken is outside the band", true, 256, {256}, true, {QStringLiteral("Bus 256 : pris")}, {256}},
        {"large: 255 in the band", true, 255, {255}, false,
         {QStringLiteral("Bus 255 : visé par des sorties de pistes mais reçu par aucune tranche — considéré libre")}, {255}},
    };
    // Each case works on its own copy of the state, so petit changes do not leak between cases.
    for (const Cas& c : cas) {
        Etat etat = e;
        etat.petit = !c.grand;
        QStringList lignes;
        QList<int> lus;
        // pris takes the bus, the state, the menu query and the log sink.
        const bool r = pris(
            c.bus, etat,
            [&](int b) {
                lus << b;
                return c.menu.contains(b);
            },
            [&](const QString& l) { lignes << l; });
        EXPECT_EQ(r, c.pris) << c.nom;
        EXPECT_EQ(lignes, c.lignes) << c.nom;
        EXPECT_EQ(lus, c.lus) << c.nom;
    }

    // busPris's errors go through unchanged.
    Etat grand = e;
    grand.petit = false;
    for (const QString& texte : {QStringLiteral("Je n’ai pas pu lire la liste des bus dans le menu de Logic. Rien n’a été créé."),
                                 QStringLiteral("Lecture incomplète des Bus 150-159 dans le menu de Logic. Rien n’a été créé.")}) {
        EXPECT_EQ(texteDe([&] { pris(150, grand, [&](int) -> bool { throw ProjetError::echec(texte); }, [](const QString&) {}); }),
                  texte);
    }
}

// These functions plan the buses: the lowest stem bus and the count of buses the stems span, the
// premaster's bus, the first free range for the stems, the remapping of stem buses, and the line
// reporting moved buses.
TEST(StemsPlan, PremasterBusAndStemsRange)
{
    const QList<StemDef> stems = Classeur::stems();
    // The span counts the stems from the lowest to the highest bus plus one more for STEM FX. The
    // app's stems give 110 − 100 + 2 = 12, and stems at 120 and 123 give 123 − 120 + 2 = 5. An
    // empty list falls back to 12 buses from 100.
    ASSERT_EQ(plusBas(stems), 100);
    ASSERT_EQ(etendue(stems), 12);
    EXPECT_EQ(etendue({}), 12);
    EXPECT_EQ(plusBas({}), 100);
    EXPECT_EQ(etendue({StemDef{{}, QStringLiteral("A"), 120}, StemDef{{}, QStringLiteral("B"), 123}}), 5);

    // The premaster's bus.
    const auto prisDans = [](QSet<int> pris, QList<int>* testes = nullptr) {
        return [pris, testes](int b) {
            if (testes)
                *testes << b;
            return pris.contains(b);
        };
    };
    // With nothing taken the premaster gets 255; with 255 and 225 taken it gets 254. When only 200
    // is free among 200 to 255 it gets 200, and when all are taken the answer is nullopt.
    EXPECT_EQ(chercherBusPremaster(prisDans({})), 255);
    EXPECT_EQ(chercherBusPremaster(prisDans({255, 225})), 254);
    QSet<int> tousPris;
    for (int b = 200; b <= 255; ++b)
        tousPris.insert(b);
    EXPECT_EQ(chercherBusPremaster(prisDans(tousPris - QSet<int>{200})), 200);
    QList<int> testes;
    EXPECT_EQ(chercherBusPremaster(prisDans(tousPris, &testes)), std::nullopt);
    // 255, nine preferred, fifty further (a bus of both lists tested twice).
    EXPECT_EQ(testes.size(), 60);
    EXPECT_EQ(testes.count(245), 2);

    // The range: a start stops at its first failing bus; the premaster's bus fails
    // without being tested.
    testes.clear();
    // The premaster's bus 105 lies in the range at 100, so that start stops at 105 without testing
    // it, after testing 100 to 104. The next start, 160, passes all twelve tests from 160 to 171.
    EXPECT_EQ(chercherPlage(stems, 105, prisDans({}, &testes)), 160);
    QList<int> attendus{100, 101, 102, 103, 104};
    for (int b = 160; b < 172; ++b)
        attendus << b;
    EXPECT_EQ(testes, attendus);
    testes.clear();
    // Each taken bus blocks the start whose range holds it (103 the start at 100, 165 the start at
    // 160, and so on). 120 is the start left free, and 100 is tried first.
    EXPECT_EQ(chercherPlage(stems, 255, prisDans({103, 165, 175, 185, 195, 205, 145}, &testes)), 120);
    EXPECT_EQ(testes.first(), 100);
    // Blocking the fourth bus (start + 3) of every start leaves no range at all.
    QSet<int> bloque;
    for (const int s : debutsPlage())
        bloque.insert(s + 3);
    EXPECT_EQ(chercherPlage(stems, 255, prisDans(bloque)), std::nullopt);
    // The no-range text carries the span, here 12.
    EXPECT_EQ(texteSansPlage(12), QStringLiteral("Pas de plage de 12 bus libres pour les stems. Rien n’a été créé."));

    // busMap for the stems moved to 160.
    QMap<int, int> busMap;
    // Moving the range from 100 to 160 maps each stem bus to bus + 60, for 11 entries: 100→160 up
    // to 110→170.
    placerAInstaller(busMap, stems, 100, 160);
    EXPECT_EQ(cles(busMap).size(), 11);
    for (int b = 100; b <= 110; ++b)
        EXPECT_EQ(busMap.value(b), b + 60);

    // The moved buses' line and the wanted names.
    EXPECT_EQ(ligneBusDeplaces(stems, busMap, 255),
              QStringLiteral("bus habituels occupés : stems sur les Bus 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, Premaster sur "
                             "le Bus 255"));
    // The line is nullopt only when nothing moved and the premaster is on 255. With the premaster
    // on 225 the line appears even with an empty stems list. A stem missing from busMap also
    // brings the line, with its list empty.
    QMap<int, int> surPlace;
    placerAInstaller(surPlace, stems, 100, 100);
    EXPECT_EQ(ligneBusDeplaces(stems, surPlace, 255), std::nullopt);
    EXPECT_EQ(ligneBusDeplaces({}, {}, 225), QStringLiteral("bus habituels occupés : stems sur les Bus , Premaster sur le Bus 225"));
    EXPECT_EQ(ligneBusDeplaces({}, {}, 255), std::nullopt);
    EXPECT_EQ(ligneBusDeplaces(stems.mid(0, 1), {}, 255),
              QStringLiteral("bus habituels occupés : stems sur les Bus , Premaster sur le Bus 255"));
}

// choisirDisposition walks the prepared layouts in order and returns the first whose template
// exists and whose buses are all free. groupesInstalles and compterStems then check an import
// through the bus menu.
TEST(StemsPrepared, RowChoiceAndStemsCount)
{
    const QList<StemDef> stems = Classeur::stems();
    // The layouts are derived from the base template's name. The second row has stems from 170,
    // its premaster on 225 named "PREMASTER VKR", and its own template file.
    const QList<Disposition> lignes = dispositions(QStringLiteral("Stems.logicx"));
    ASSERT_EQ(lignes.size(), 4);
    EXPECT_EQ(lignes.at(1), (Disposition{170, 225, QStringLiteral("Stems-170-225.logicx"), QStringLiteral("PREMASTER VKR")}));

    const QStringList tous{QStringLiteral("Stems.logicx"), QStringLiteral("Stems-170-225.logicx"), QStringLiteral("Stems-140-235.logicx"),
                           QStringLiteral("Stems-190-245.logicx")};
    // fichiers are the template files that exist, noms the strip names, pris the taken buses, base
    // the expected row's first bus, and testes the buses asked, in order.
    struct Cas {
        const char* nom;
        QStringList fichiers;
        QSet<QString> noms;
        QSet<int> pris;
        std::optional<int> base;
        QStringList lignes;
        QList<int> testes;
    };
    // Inclusive list of buses from de to a.
    const auto suite = [](int de, int a) {
        QList<int> l;
        for (int b = de; b <= a; ++b)
            l << b;
        return l;
    };
    // Each row first tests its premaster bus, then base to base + 11, stopping at the first taken
    // bus and logging the row as occupied. "Bus 111 taken" fails the first row at 111, then 225
    // and 170 to 181 are all free, giving 170. A missing file, or a user PREMASTER for the first
    // row, skips a row without testing or logging.
    const QList<Cas> cas{
        {"all free", tous, {}, {}, 100, {}, QList<int>{255} + suite(100, 111)},
        {"only the stems template, taken", {QStringLiteral("Stems.logicx")}, {}, {255}, std::nullopt,
         {QStringLiteral("disposition Bus 100-111 / Premaster 255 : bus occupé(s)")}, {255}},
        {"Bus 111 taken", tous, {}, {111}, 170, {QStringLiteral("disposition Bus 100-111 / Premaster 255 : bus occupé(s)")},
         QList<int>{255} + suite(100, 111) + QList<int>{225} + suite(170, 181)},
        {"a user PREMASTER skips the first row silently", tous, {QStringLiteral("PREMASTER")}, {}, 170, {}, QList<int>{225} + suite(170, 181)},
        {"a missing file skipped silently", {QStringLiteral("Stems.logicx"), QStringLiteral("Stems-190-245.logicx")}, {}, {104}, 190,
         {QStringLiteral("disposition Bus 100-111 / Premaster 255 : bus occupé(s)")}, QList<int>{255} + suite(100, 104) + QList<int>{245} + suite(190, 201)},
        {"none free", tous, {}, {255, 225, 235, 245}, std::nullopt,
         {QStringLiteral("disposition Bus 100-111 / Premaster 255 : bus occupé(s)"), QStringLiteral("disposition Bus 170-181 / Premaster 225 : bus occupé(s)"),
          QStringLiteral("disposition Bus 140-151 / Premaster 235 : bus occupé(s)"), QStringLiteral("disposition Bus 190-201 / Premaster 245 : bus occupé(s)")},
         {255, 225, 235, 245}},
    };
    for (const Cas& c : cas) {
        // The state comes from strip names alone, with an empty name-to-bus map.
        Etat etat = classer(stems, scan(c.noms), {});
        QStringList lignesLog;
        QList<int> testes;
        // The arguments are the rows, a file-exists test, the state, the taken test and the log
        // sink.
        const std::optional<Disposition> d = choisirDisposition(
            lignes, [&](const QString& f) { return c.fichiers.contains(f); }, etat,
            [&](int b) {
                testes << b;
                return c.pris.contains(b);
            },
            [&](const QString& l) { lignesLog << l; });
        EXPECT_EQ(d ? std::optional<int>(d->base) : std::nullopt, c.base) << c.nom;
        EXPECT_EQ(lignesLog, c.lignes) << c.nom;
        EXPECT_EQ(testes, c.testes) << c.nom;
    }
    // The bus menu naming "PREMASTER" also keeps the first row out.
    Etat menuPremaster = classer(stems, scan({}), {{QStringLiteral("PREMASTER"), 255}});
    // A PREMASTER known only from the bus menu (nomBus) also skips the first row, so the second,
    // at 170, is chosen.
    EXPECT_EQ(choisirDisposition(
                  lignes, [](const QString&) { return true; }, menuPremaster, [](int) { return false; }, [](const QString&) {})
                  ->base,
              170);

    // The line gives the stems as base to base + 10, STEM FX on base + 11, and the premaster's
    // name and bus.
    EXPECT_EQ(ligneDisposition(lignes.at(1)),
              QStringLiteral("stems : modèle « Stems-170-225.logicx » (Bus 170-180, STEM FX 181, Premaster « PREMASTER VKR » sur Bus 225)"));
    // The import is checked through the two groups of ten that the layout's buses fall into: base
    // / 10 and the next. 170 gives groups 17 and 18.
    EXPECT_EQ(groupesInstalles(100), (QList<int>{10, 11}));
    EXPECT_EQ(groupesInstalles(170), (QList<int>{17, 18}));
    EXPECT_EQ(groupesInstalles(190), (QList<int>{19, 20}));

    // Only used buses of the layout whose text holds STEM (any case) count.
    EXPECT_EQ(compterStems(170, {menu({{170, QStringLiteral("STEM Cordes")}, {171, QStringLiteral("stem bois")}, {172, QStringLiteral("Lead")},
                                       {169, QStringLiteral("STEM X")}}),
                                 std::nullopt, menu({{180, QStringLiteral("STEM Autres")}, {181, QStringLiteral("STEM FX")}})}),
              3);
}

namespace {

// The pass on fake operations: a project read once, the bus menu's answers per
// query, the imports and the pauses recorded.
struct Faux {
    // Each Faux gets its own temporary home.
    test::TempHome home;
    test::VirtualTime temps;
    // The organiser the pass reads and writes; its log feeds lignes.
    ProjectOrganizer o;
    QStringList lignes;
    // Each operation call in order, as its name and argument, so tests can check the sequence of
    // calls.
    QStringList appels;
    QList<StemDef> stems = Classeur::stems();
    // What the template lookup returns; resetting it makes the template missing.
    std::optional<QString> modele = QStringLiteral("/modeles/Stems.logicx");
    // The paths the existence test accepts: the base template and the three prepared layouts.
    QStringList fichiers{QStringLiteral("/modeles/Stems.logicx"), QStringLiteral("/modeles/Stems-170-225.logicx"),
                         QStringLiteral("/modeles/Stems-140-235.logicx"), QStringLiteral("/modeles/Stems-190-245.logicx")};
    // The scan each scanAllStrips call returns.
    AllStrips lecture;
    // Menu answers by query text, used before any import and for queries other than "Bus N". A
    // query with no entry reads as unreadable.
    QMap<QString, std::optional<BusMenu>> menus;
    // The stems the bus menu shows after each import, by import.
    QList<int> vusApres{11};
    // Each import's result, by import order; the last value repeats for later imports.
    QList<bool> importReussi{true};
    // Count of imports made, bumped by importTemplate; it also indexes vusApres and importReussi.
    int imports = 0;
    // Each list of names the pass asks to keep, one per import.
    QList<QStringList> voulus;
    // Set only when the pass calls apresImport.
    std::optional<ProjectOrganizer::SuiteStems> suite;
    ProjetBilan bilan;

    // Routes the organiser's log into lignes, so tests compare the pass's lines exactly.
    Faux() { o.log = [this](const QString& l) { lignes << l; }; }

    Operations ops()
    {
        Operations ops;
        // Records the requested template name and returns modele.
        ops.modele = [this](const QString& nom) {
            appels << QStringLiteral("modele ") + nom;
            return modele;
        };
        ops.existe = [this](const QString& chemin) { return fichiers.contains(chemin); };
        ops.openMixer = [this] { appels << QStringLiteral("openMixer"); };
        ops.refreshMixer = [this] { appels << QStringLiteral("refreshMixer"); };
        ops.scanAllStrips = [this] {
            appels << QStringLiteral("scanAllStrips");
            return lecture;
        };
        // After an import, a "Bus G" query shows buses 10G to 10G + 9. A bus counts as a stem when
        // its rank, b − fxStemBusEffectif + 11, is within [0, vus). With FX on 181 and 11 seen,
        // buses 170 to 180 have ranks 0 to 10, so "Bus 17" shows ten stems and "Bus 18" shows one
        // (181 has rank 11).
        ops.searchBusMenu = [this](const QString& q) -> std::optional<BusMenu> {
            appels << QStringLiteral("searchBusMenu ") + q;
            if (imports > 0 && q.startsWith(QStringLiteral("Bus "))) {
                // The imported layout: so many stems on its buses.
                const int g = q.mid(4).toInt();
                // The count for the current import, falling back to the last given.
                const int vus = vusApres.value(imports - 1, vusApres.last());
                QMap<int, QString> used;
                for (int b = 10 * g; b < 10 * g + 10; ++b) {
                    const int rang = b - o.fxStemBusEffectif + 11;
                    if (rang >= 0 && rang < vus)
                        used.insert(b, QStringLiteral("STEM %1").arg(rang));
                }
                return menu(used);
            }
            // Before an import, or for any other query, the answer comes from menus.
            return menus.value(q, std::nullopt);
        };
        // Never taken; the call is recorded so tests can check that a small project never asks.
        ops.busPris = [this](int b) {
            appels << QStringLiteral("busPris %1").arg(b);
            return false;
        };
        // Records the url and answers by import index, incrementing the count of imports.
        ops.importTemplate = [this](const QString& url, const ProjectOrganizer::Keep&) {
            appels << QStringLiteral("import ") + url;
            return importReussi.value(imports++, importReussi.last());
        };
        // Records the wanted names and returns a Keep that accepts every name.
        ops.selection = [this](const QStringList& v) {
            voulus << v;
            return ProjectOrganizer::Keep([](const QString&) { return true; });
        };
        // Records the wait and then waits through the organiser's own dormir, so a cancellation
        // can take effect there.
        ops.dormir = [this](double s) {
            appels << QStringLiteral("dormir %1").arg(s);
            o.dormir(s);
        };
        // The partial-import text quotes this address, either the stored value or the default.
        ops.adresseSupport = [] { return Adresses::support(); };
        ops.apresImport = [this](const ProjectOrganizer::SuiteStems& s, ProjetBilan&) {
            appels << QStringLiteral("apresImport");
            suite = s;
        };
        return ops;
    }

    // Runs the pass on fresh operations and returns its outcome as text.
    QString passer() { return texteDe([this] { passe(o, ops(), stems, bilan); }); }
};

// The eleven stems' strip names as a set.
QSet<QString> tousLesStems()
{
    return stemNames(Classeur::stems());
}

} // namespace

// On the free-range road the pass moves the missing stems to a free range and imports the base
// template. The import's outcome is handed to apresImport instead of being checked through the bus
// menu.
TEST(StemsPass, FreeRangeRoad)
{
    {
        // A small project: user strips, "PREMASTER VKR" on Bus 225, a user strip
        // receiving Bus 105, no app stem.
        Faux f;
        // Eight names make a small project. PREMASTER VKR on 225 puts the premaster in place, and
        // Voix receiving 105 fails the range at 100, so the stems move to 160.
        f.lecture = scan(pistes(6) + QSet<QString>{QStringLiteral("PREMASTER VKR"), QStringLiteral("Voix")},
                         {{QStringLiteral("PREMASTER VKR"), 225}, {QStringLiteral("Voix"), 105}}, {3});
        // Prefilled so the test can show the pass clears decennies.
        f.o.decennies.insert(10, {105});
        // Passes only if the pass returns without error.
        ASSERT_EQ(f.passer(), QString());
        EXPECT_EQ(f.lignes, (QStringList{QStringLiteral("petit projet (8 tranches) : bus libres lus dans la table de mixage"),
                                         QStringLiteral("Bus 105 : pris (entrée d'une tranche)"),
                                         QStringLiteral("bus habituels occupés : stems sur les Bus 160, 161, 162, 163, 164, 165, 166, 167, "
                                                        "168, 169, 170, Premaster sur le Bus 225")}));
        // The template is looked up first. Then the mixer is opened, refreshed and scanned, the
        // two survey searches are made, and the import follows.
        EXPECT_EQ(f.appels.mid(0, 7), (QStringList{QStringLiteral("modele Stems.logicx"), QStringLiteral("openMixer"), QStringLiteral("refreshMixer"),
                                                   QStringLiteral("scanAllStrips"), QStringLiteral("searchBusMenu STEM"),
                                                   QStringLiteral("searchBusMenu PREMASTER"), QStringLiteral("import /modeles/Stems.logicx")}));
        EXPECT_TRUE(f.o.decennies.isEmpty());
        QStringList onze;
        for (const StemDef& s : f.stems)
            onze << QStringLiteral("STEM ") + s.label;
        EXPECT_EQ(f.voulus, QList<QStringList>{onze});
        EXPECT_EQ(f.o.premasterBus, 225);
        // STEM FX follows the moved range: 160 + 11 = 171.
        EXPECT_EQ(f.o.fxStemBusEffectif, 171);
        // A small project never asks busPris.
        EXPECT_EQ(f.appels.filter(QStringLiteral("busPris")), QStringList{});
        EXPECT_EQ(f.o.busMap.value(100), 160);
        EXPECT_EQ(f.o.busMap.value(110), 170);
        ASSERT_TRUE(f.suite);
        EXPECT_TRUE(f.suite->importe);
        EXPECT_EQ(f.suite->aInstaller.size(), 11);
        EXPECT_TRUE(f.suite->installes.isEmpty());
        EXPECT_EQ(f.suite->premasterNom, QStringLiteral("PREMASTER VKR"));
        EXPECT_TRUE(f.suite->premasterEnPlace);
        EXPECT_EQ(f.suite->busPremasterEnPlace, 225);
        EXPECT_EQ(f.suite->premasterBus, 225);
        // The follow-up carries the scanned names.
        EXPECT_EQ(f.suite->noms, f.lecture.names);
        // bilan is left untouched on this road.
        EXPECT_EQ(f.bilan, ProjetBilan{});
    }
    {
        // Some stems in place on other buses, no premaster, Bus 255 and 225 taken:
        // the premaster on 254, the missing stems after the installed ones' map.
        Faux f;
        // Here the import fails, yet the pass still returns no error; the failure shows only as
        // suite->importe being false.
        f.importReussi = {false};
        QSet<QString> noms = pistes(3);
        noms << QStringLiteral("STEM Strings");
        // Piste 1 and Piste 2 take 255 and 225, so the premaster goes to 254. The menu finds STEM
        // Strings on 130, so Cordes maps there, and FX stays on 111.
        f.lecture = scan(noms, {{QStringLiteral("Piste 1"), 255}, {QStringLiteral("Piste 2"), 225}}, {});
        f.menus.insert(QStringLiteral("STEM"), menu({{130, QStringLiteral("STEM Strings")}}));
        ASSERT_EQ(f.passer(), QString());
        EXPECT_EQ(f.o.premasterBus, 254);
        const StemDef cordes = *std::find_if(f.stems.cbegin(), f.stems.cend(), [](const StemDef& s) { return s.label == QStringLiteral("Cordes"); });
        EXPECT_EQ(f.o.busMap.value(cordes.bus), 130);
        EXPECT_EQ(f.o.fxStemBusEffectif, 111);
        EXPECT_EQ(f.o.busMap.size(), 11);
        ASSERT_TRUE(f.suite);
        EXPECT_FALSE(f.suite->importe);
        EXPECT_EQ(f.suite->installes.size(), 1);
        // The wanted list is "PREMASTER" followed by the ten missing stems, eleven names in all.
        EXPECT_EQ(f.voulus.first().first(), QStringLiteral("PREMASTER"));
        EXPECT_EQ(f.voulus.first().size(), 11);
        EXPECT_TRUE(f.lignes.contains(QStringLiteral("Bus 255 : pris (entrée d'une tranche)")));
        EXPECT_TRUE(f.lignes.contains(QStringLiteral("Bus 225 : pris (entrée d'une tranche)")));
    }
}

// A project needing nothing, a missing template, a bus conflict, and running out of buses for the
// premaster or the stems.
TEST(StemsPass, NothingToDoNoTemplateAndItsFailures)
{
    {
        // Everything in place, the premaster on Bus 225.
        Faux f;
        QMap<QString, int> inputs{{QStringLiteral("PREMASTER VKR"), 225}};
        // Stems get buses 100 upward in the set's iteration order; the test needs only that each
        // stem has its own bus.
        int b = 100;
        for (const QString& n : tousLesStems())
            inputs.insert(n, b++);
        f.lecture = scan(tousLesStems() + QSet<QString>{QStringLiteral("PREMASTER VKR")}, inputs);
        f.bilan.renommees = 3;
        const ProjetBilan avant = f.bilan;
        // Passes only if the pass returns without error.
        ASSERT_EQ(f.passer(), QString());
        // The first line, the small-project line, is skipped. The moved-buses line still appears
        // with an empty stems list because the premaster is on 225.
        EXPECT_EQ(f.lignes.mid(1), (QStringList{QStringLiteral("bus habituels occupés : stems sur les Bus , Premaster sur le Bus 225"),
                                                QStringLiteral("Premaster et stems déjà en place")}));
        // Nothing imported, no follow-up, and bilan unchanged.
        EXPECT_EQ(f.imports, 0);
        EXPECT_FALSE(f.suite);
        EXPECT_EQ(f.bilan, avant);
        EXPECT_EQ(f.o.fxStemBusEffectif, 111);
        EXPECT_EQ(f.o.premasterBus, 225);
    }
    {
        // No template: its text, and Logic never touched.
        Faux f;
        // Without a template the only call is the lookup; the mixer is never opened.
        f.modele.reset();
        EXPECT_EQ(f.passer(), QStringLiteral("Modèle Stems.logicx introuvable dans Musique › TesmoraPatch › Stems."));
        EXPECT_EQ(f.appels, QStringList{QStringLiteral("modele Stems.logicx")});
    }
    {
        // A conflict: nothing changed, the fields untouched but decennies.
        Faux f;
        // Prefilled decennies are cleared even though the pass fails on the conflict. The last
        // call is the PREMASTER search, so nothing is imported.
        f.lecture = scan(pistes(3));
        f.o.decennies.insert(10, {});
        f.menus.insert(QStringLiteral("STEM"), menu({{104, QStringLiteral("STEM Cordes, Lead")}}));
        EXPECT_EQ(f.passer(), texteConflit({QStringLiteral("Bus 104 : STEM Cordes, Lead")}));
        EXPECT_EQ(f.appels.last(), QStringLiteral("searchBusMenu PREMASTER"));
        EXPECT_TRUE(f.o.decennies.isEmpty());
        EXPECT_TRUE(f.o.busMap.isEmpty());
    }
    {
        // No free bus for the premaster; then none for the stems.
        Faux f;
        // Strips receive every bus from 200 to 255, and STEM Cordes on 100 leaves no premaster in
        // place, so no premaster bus is found and premasterBus keeps 255.
        QMap<QString, int> inputs{{QStringLiteral("STEM Cordes"), 100}};
        for (int b = 200; b <= 255; ++b)
            inputs.insert(QStringLiteral("Piste %1").arg(b), b);
        // The names are the inputs' keys.
        f.lecture = scan(QSet<QString>(inputs.keyBegin(), inputs.keyEnd()), inputs);
        EXPECT_EQ(f.passer(), QStringLiteral("Aucun bus libre pour le Premaster. Rien n’a été créé."));
        EXPECT_EQ(f.o.premasterBus, 255);

        Faux g;
        // The premaster is in place on 225 and Cordes on 104. A strip on start + 5 blocks every
        // range, yet the premaster bus and Cordes's mapping chosen before the failure remain.
        QMap<QString, int> occupes{{QStringLiteral("PREMASTER VKR"), 225}, {QStringLiteral("STEM Cordes"), 104}};
        for (const int s : debutsPlage())
            occupes.insert(QStringLiteral("Piste %1").arg(s), s + 5);
        g.lecture = scan(QSet<QString>(occupes.keyBegin(), occupes.keyEnd()), occupes);
        EXPECT_EQ(g.passer(), QStringLiteral("Pas de plage de 12 bus libres pour les stems. Rien n’a été créé."));
        // What was chosen before stays.
        EXPECT_EQ(g.o.premasterBus, 225);
        const StemDef cordes = *std::find_if(g.stems.cbegin(), g.stems.cend(), [](const StemDef& s) { return s.label == QStringLiteral("Cordes"); });
        EXPECT_EQ(g.o.busMap, (QMap<int, int>{{cordes.bus, 104}}));
    }
}

TEST(StemsPass, PreparedLayouts)
{
    // Piste 1 receives 111, the last bus of the first row, so the second row (170, premaster 225)
    // is chosen.
    const auto sansStems = [] { return scan(pistes(4), {{QStringLiteral("Piste 1"), 111}}, {2}); };
    {
        // Bus 111 taken by a user input: the second row, its buses set before the
        // import; eleven stems seen at the first try.
        Faux f;
        f.lecture = sansStems();
        // Prefilled with group 17, which the pass reads; it is emptied at the end.
        f.o.decennies.insert(17, {});
        ASSERT_EQ(f.passer(), QString());
        EXPECT_EQ(f.lignes, (QStringList{QStringLiteral("petit projet (4 tranches) : bus libres lus dans la table de mixage"),
                                         QStringLiteral("Bus 111 : pris (entrée d'une tranche)"),
                                         QStringLiteral("disposition Bus 100-111 / Premaster 255 : bus occupé(s)"),
                                         QStringLiteral("stems : modèle « Stems-170-225.logicx » (Bus 170-180, STEM FX 181, Premaster « "
                                                        "PREMASTER VKR » sur Bus 225)"),
                                         QStringLiteral("stems installés vus dans le menu des bus : 11/11 (essai 1)"),
                                         QStringLiteral("stems en place (11 importés, sans rebranchement)")}));
        // From the seventh call: the import, a two-second wait, then the groups 17 and 18. All
        // eleven stems are seen at once, so there is no second import.
        EXPECT_EQ(f.appels.mid(6), (QStringList{QStringLiteral("import /modeles/Stems-170-225.logicx"), QStringLiteral("dormir 2"),
                                                QStringLiteral("searchBusMenu Bus 17"), QStringLiteral("searchBusMenu Bus 18")}));
        EXPECT_EQ(f.o.busMap.value(100), 170);
        EXPECT_EQ(f.o.busMap.value(110), 180);
        EXPECT_EQ(f.o.premasterBus, 225);
        EXPECT_EQ(f.o.fxStemBusEffectif, 181);
        EXPECT_EQ(f.bilan.stemsCrees, 11);
        EXPECT_TRUE(f.bilan.premasterCree);
        EXPECT_TRUE(f.o.decennies.isEmpty());
        ASSERT_EQ(f.voulus.size(), 1);
        EXPECT_EQ(f.voulus.first().first(), QStringLiteral("PREMASTER VKR"));
        // The wanted list starts with the premaster's name, and the eleven stems follow in any
        // order.
        EXPECT_EQ(QSet<QString>(f.voulus.first().cbegin() + 1, f.voulus.first().cend()), tousLesStems());
        // apresImport is not called on this road; the result lands in bilan instead.
        EXPECT_FALSE(f.suite);
    }
    {
        // Only the stems template: its row, on Bus 100 to 111.
        Faux f;
        // Only the base template exists, so its row is chosen: FX on 111 and the stems left on
        // their buses.
        f.fichiers = {QStringLiteral("/modeles/Stems.logicx")};
        f.lecture = scan(pistes(2));
        ASSERT_EQ(f.passer(), QString());
        EXPECT_TRUE(f.appels.contains(QStringLiteral("import /modeles/Stems.logicx")));
        EXPECT_EQ(f.o.fxStemBusEffectif, 111);
        EXPECT_EQ(f.o.busMap.value(104), 104);
        // Seen through the groups 10 and 11.
        EXPECT_TRUE(f.appels.contains(QStringLiteral("searchBusMenu Bus 10")));
        EXPECT_TRUE(f.appels.contains(QStringLiteral("searchBusMenu Bus 11")));
    }
    {
        // Seven seen: the partial import, with the stored address, then the built-in one.
        for (const bool stockee : {true, false}) {
            Faux f;
            if (stockee)
                Defaults::setValue(Adresses::kCleSupport, QStringLiteral("aide@exemple.org"));
            f.lecture = sansStems();
            // Seven of eleven seen: the partial-import text is returned. bilan stays empty, and FX
            // keeps 181 from before the import.
            f.vusApres = {7};
            EXPECT_EQ(f.passer(), QStringLiteral("Import partiel des stems (7/11). Annulez l’import (Édition › Annuler) et signalez-le à ")
                                      + (stockee ? QStringLiteral("aide@exemple.org") : Adresses::kSupportParDefaut) + QLatin1Char('.'));
            EXPECT_EQ(f.bilan, ProjetBilan{});
            EXPECT_EQ(f.o.fxStemBusEffectif, 181);
        }
    }
    {
        // None seen, twice: two imports, two count lines, the empty import's text.
        Faux f;
        f.lecture = sansStems();
        // Zero seen on both tries: two imports, two count lines, the same wanted list twice, then
        // the empty-import text.
        f.vusApres = {0, 0};
        EXPECT_EQ(f.passer(), QStringLiteral("Logic n’a rien ajouté lors de l’import du modèle de stems (deux essais). Rien n’a été créé."));
        EXPECT_EQ(f.imports, 2);
        EXPECT_EQ(f.lignes.filter(QStringLiteral("stems installés vus")),
                  (QStringList{QStringLiteral("stems installés vus dans le menu des bus : 0/11 (essai 1)"),
                               QStringLiteral("stems installés vus dans le menu des bus : 0/11 (essai 2)")}));
        EXPECT_EQ(f.voulus.size(), 2);
        EXPECT_EQ(f.voulus.at(0), f.voulus.at(1));
        // None the first time, eleven the second.
        Faux g;
        g.lecture = sansStems();
        // Zero on the first try and eleven on the second: the retry succeeds.
        g.vusApres = {0, 11};
        EXPECT_EQ(g.passer(), QString());
        EXPECT_EQ(g.bilan.stemsCrees, 11);
    }
    {
        // The import answers false; no row is free.
        Faux f;
        f.lecture = sansStems();
        // On this road a failed import is an error, with the premaster bus already set to 225.
        f.importReussi = {false};
        EXPECT_EQ(f.passer(), QStringLiteral("L’import du modèle de stems n’a pas abouti. Rien n’a été créé. Le détail est dans le journal."));
        EXPECT_EQ(f.o.premasterBus, 225);

        Faux g;
        // Strips on 255, 225, 235 and 245 take each row's premaster bus, so no row is free,
        // nothing is imported, and premasterBus keeps 255.
        g.lecture = scan(pistes(4), {{QStringLiteral("Piste 1"), 255}, {QStringLiteral("Piste 2"), 225}, {QStringLiteral("Piste 3"), 235},
                                     {QStringLiteral("Piste 4"), 245}});
        EXPECT_EQ(g.passer(),
                  QStringLiteral("Aucune des dispositions de stems préparées n’a tous ses bus libres dans ce projet. Rien n’a été créé."));
        EXPECT_EQ(g.imports, 0);
        EXPECT_EQ(g.o.premasterBus, 255);
    }
    {
        // Cancelled during the 2-second wait: the cancellation, the fields as set.
        Faux f;
        // An organiser bound to a cancel token; the wait cancels the token and then waits, so the
        // pass ends in TaskCancelled.
        const CancelToken tache;
        ProjectOrganizer o(tache);
        o.log = [](const QString&) {};
        f.lecture = sansStems();
        Operations ops = f.ops();
        ops.dormir = [&](double s) {
            tache.cancel();
            o.dormir(s);
        };
        // Every menu reading is unreadable, the survey's two included.
        ops.searchBusMenu = [](const QString&) { return std::optional<BusMenu>(); };
        ProjetBilan b;
        // The cancellation reaches texteDe. Fields set before the import remain, and bilan stays
        // empty.
        EXPECT_EQ(texteDe([&] { passe(o, ops, f.stems, b); }), QStringLiteral("cancelled"));
        EXPECT_EQ(o.fxStemBusEffectif, 181);
        EXPECT_EQ(o.premasterBus, 225);
        EXPECT_EQ(o.busMap.value(100), 170);
        EXPECT_EQ(b, ProjetBilan{});
    }
}
