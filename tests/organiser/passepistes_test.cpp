// The track pass on a fake project: which tracks it handles, how it makes sure
// of the selection, what it checks in the inspector, its decision, its readings
// and the tidy's result it fills.

#include "organiser/passepistes.h"

#include "automation/builderror.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tt;
using namespace tt::passepistes;

namespace {

// Builds a non-empty AxElement from a fresh shared int and the given key. Header tokens use the
// key 100 plus the track number, and the inspector's tokens use 1, 2 and 3.
AxElement jeton(quintptr cle)
{
    return AxElement(std::make_shared<int>(0), cle);
}

// One track of the fake project.
struct Piste {
    // Track number: it is the Header index the pass clicks and counts regions on, and it places
    // the header row at y = 80 + 24·n, so n = 3 gives a row from y 152 to 176.
    qint64 n = 0;
    QString nom;
    QString plugin = QStringLiteral("Kontakt 7");
    // When false, the inspector hands back an empty AxElement in the plugin slot's place instead
    // of jeton(2).
    bool open = true;
    // When false, the inspector's name field is an empty AxElement, which the pass logs as "nom de
    // piste introuvable dans l’inspecteur".
    bool champ = true;
    // When false, inspector() returns nullopt while this track is selected.
    bool inspecteur = true;
    // Output text shown in the inspector; empty by default.
    QString sortie{};
    // What regionsSur returns for this track; 0 and -1 both make the pass keep the name.
    int regions = 1;
    // What readPlugin returns while this track is selected; nullopt stands for a window that could
    // not be read.
    std::optional<Lu> lu = Lu{QStringLiteral("Kontakt"), QStringLiteral("EHS - Violins"), QStringLiteral("Epic Hall Strings")};
    // When true, renameSelected logs "(refusé : …)", returns false and leaves the name unchanged.
    bool refuse = false;
    // Clicks on its header that select the next track instead.
    int clicsRates = 0;
};

// A project as the pass sees it through its operations, with what it was asked.
struct Faux {
    test::TempHome home;
    ProjectOrganizer o;
    QList<Piste> pistes;
    // Returned as is by instrumentNames; left unset, the pass gets nullopt.
    std::optional<QSet<QString>> instruments;
    // Index into pistes of the selected track, set only by clickHeader; -1 means nothing is
    // selected yet, so the inspector returns nullopt.
    qsizetype selection = -1;
    // Number of instrumentNames calls, checked against demandeNomsInstruments.
    int demandesNoms = 0;
    QStringList lignes;
    // Trace lines, plus the marker closePluginWindows adds, so the order of retries and window
    // closing can be compared.
    QStringList etapes;
    QStringList progression;
    QList<double> pauses;
    QList<qint64> clics;
    // Header index of each regionsSur call, in call order.
    QList<qint64> regionsComptees;

    // The lambdas capture this, so log and progress lines land in this instance's lists.
    Faux()
    {
        o.log = [this](const QString& l) { lignes << l; };
        o.progress = [this](const QString& l) { progression << l; };
    }

    // One header per track in list order, 200 by 24 points. Both preparer and visibleHeaders
    // return this list, so the pass sees every track at once.
    QList<Header> entetes() const
    {
        QList<Header> out;
        for (const Piste& p : pistes)
            out << Header{jeton(quintptr(100 + p.n)), QRectF(0, 80 + 24 * p.n, 200, 24), p.n, p.nom};
        return out;
    }

    // Builds the operations from scratch on each call. Each one reads or changes this Faux's
    // state, so a test can replace a single member, as the cancellation test does with
    // clickHeader.
    Operations ops()
    {
        Operations ops;
        ops.instrumentNames = [this] {
            ++demandesNoms;
            return instruments;
        };
        ops.preparer = [this](bool) { return entetes(); };
        ops.visibleHeaders = [this] { return entetes(); };
        // Records the clicked index and selects the first track with that number. A track with
        // pending missed clicks instead spends one and selects the next track, wrapping to the
        // first after the last. A number with no track leaves the selection as it was.
        ops.clickHeader = [this](const Header& h) {
            clics << h.index;
            for (qsizetype i = 0; i < pistes.size(); ++i)
                if (pistes[i].n == h.index) {
                    if (pistes[i].clicsRates > 0) {
                        --pistes[i].clicsRates;
                        selection = (i + 1) % pistes.size();
                    } else {
                        selection = i;
                    }
                    return;
                }
        };
        // Builds the inspector from the selected track: name, name-field token, plugin,
        // plugin-slot token, a third token and output. The tokens are empty when champ or open is
        // false.
        ops.inspector = [this]() -> std::optional<Insp> {
            if (selection < 0 || !pistes[selection].inspecteur)
                return std::nullopt;
            const Piste& p = pistes[selection];
            return Insp{p.nom, p.champ ? jeton(1) : AxElement(), p.plugin, p.open ? jeton(2) : AxElement(), jeton(3),
                        p.sortie};
        };
        // Only leaves a marker in etapes, so the selection test sees where the pass closed the
        // windows between its retries.
        ops.closePluginWindows = [this] { etapes << QStringLiteral("(fenêtres fermées)"); };
        ops.mettreDevant = [] {};
        ops.dormir = [this](double s) { pauses << s; };
        // Returns the regions of the first track with the header's number, or -1 when none has it.
        ops.regionsSur = [this](const Header& h) {
            regionsComptees << h.index;
            for (const Piste& p : pistes)
                if (p.n == h.index)
                    return p.regions;
            return -1;
        };
        // Reads the track selected by the last click, not the one named by the Insp argument.
        ops.readPlugin = [this](const Insp&) { return pistes[selection].lu; };
        // The Insp's name is used only in the refusal line; the new name goes to the selected
        // track.
        ops.renameSelected = [this](const Insp& i, const QString& nom) {
            if (pistes[selection].refuse) {
                lignes << QStringLiteral("(refusé : %1)").arg(i.name);
                return false;
            }
            pistes[selection].nom = nom;
            return true;
        };
        ops.trace = [this](const QString& l) { etapes << l; };
        return ops;
    }

    // Runs the real pass with fresh operations and this file's classer.
    QList<Lecture> passe(const ProjetOptions& options, ProjetBilan& bilan)
    {
        // Fully qualified because this member is also named passe, which would otherwise hide the
        // namespace function.
        return tt::passepistes::passe(o, ops(), options, &classer, bilan);
    }

    // Violins and Cellos are strings on bus 101; the rest is unknown.
    static QList<Classement> classer(const QStringList& textes)
    {
        QList<Classement> out;
        // Only the first text is used, up to its first tab, so at least one text is expected.
        const QString nom = textes.first().section(QLatin1Char('\t'), 0, 0);
        if (nom.contains(QLatin1String("Violins")) || nom.contains(QLatin1String("Cellos")))
            out << Classement{QStringLiteral("cordes"), 7, 4100, 101};
        // Any other name gets no Classement, which the readings show as family "?".
        return out;
    }

    // Log lines starting with the prefix, in log order.
    QStringList lignesCommencant(const QString& debut) const
    {
        QStringList out;
        for (const QString& l : lignes)
            if (l.startsWith(debut))
                out << l;
        return out;
    }
};

// The ten choices: renommer, couleurs, icones, router, ecraser, grouper, pistesSansRegion.
ProjetOptions choix(bool renommer, bool couleurs, bool icones, bool router, bool ecraser, bool grouper = false,
                    bool sansRegion = false)
{
    // The first, third and tenth choices are always false here, so only the seven listed can vary.
    return ProjetOptions{false, renommer, false, couleurs, icones, router, ecraser, grouper, sansRegion, false};
}

// Renaming alone: no reading, routing or ecraser.
const ProjetOptions kRenommerSeul = choix(true, false, false, false, false);

} // namespace

// Each row is tried with and without renaming, and the expected answer never changes with it. The
// pass must call instrumentNames exactly once when demandeNomsInstruments is true, and never
// otherwise, even on a project without tracks.
TEST(PassePistes, AsksTheMixerForInstrumentNamesOnlyWhenItNarrowsTheTracks)
{
    struct Cas {
        bool couleurs, router, icones, ecraser, sansRegion, demande;
    };
    // Narrowing needs ecraser or no-region tracks together with colours, routing or icons. Ecraser
    // with no-region tracks alone, or the three reading choices without either, ask nothing.
    const QList<Cas> cas{
        {true, false, false, true, false, true},   {true, false, false, false, true, true},
        {true, false, false, false, false, false}, {false, true, false, true, false, true},
        {false, true, false, false, false, false}, {false, false, true, true, false, true},
        {false, false, true, false, true, true},   {false, false, true, false, false, false},
        {false, false, false, true, true, false},  {true, true, true, false, false, false},
    };
    for (const Cas& c : cas)
        for (const bool renommer : {false, true}) {
            const ProjetOptions o = choix(renommer, c.couleurs, c.icones, c.router, c.ecraser, false, c.sansRegion);
            EXPECT_EQ(demandeNomsInstruments(o), c.demande)
                << c.couleurs << c.router << c.icones << c.ecraser << c.sansRegion << renommer;
            Faux f;
            ProjetBilan b;
            f.passe(o, b);
            EXPECT_EQ(f.demandesNoms, c.demande ? 1 : 0);
        }
}

// Without ecraser or instrument names, tracks are chosen by name alone: default names qualify,
// Audio and Aux never do, and neither does a name of the user's.
TEST(PassePistes, TargetsWithoutEcraserAreBlankOrDefaultNamesButNeverAudioOrAux)
{
    Faux f;
    const QStringList noms{QStringLiteral("Audio 3"),       QStringLiteral("Aux 2"),   QStringLiteral("aux."),
                           QStringLiteral("Inst 1"),        QStringLiteral("Software Instrument"),
                           QStringLiteral("Kontakt 7"),     QStringLiteral("sine player 2"),
                           QStringLiteral("vide kontakt"),  QStringLiteral("   "),     QStringLiteral("Violins")};
    for (qsizetype i = 0; i < noms.size(); ++i)
        f.pistes << Piste{.n = i + 1, .nom = noms[i]};
    ProjetBilan b;
    f.passe(kRenommerSeul, b);
    // The count is of tracks the pass will handle, out of all headers: 6 of 10 here.
    EXPECT_EQ(f.lignesCommencant(QStringLiteral("mode rapide")),
              QStringList{QStringLiteral("mode rapide : 6 piste(s) d’instrument sur 10")});
    // Only the six targets, indices 4 to 9, are clicked, each once and in header order.
    EXPECT_EQ(f.clics, (QList<qint64>{4, 5, 6, 7, 8, 9}));
    // Progress gives the track number, its name and its rank among the targets.
    EXPECT_EQ(f.progression.first(), QStringLiteral("Track 4 — Inst 1 (1/6)"));
    // The blank name "   " is a target; it is renamed after the plugin reading.
    EXPECT_EQ(f.progression.last(), QStringLiteral("✓ ") + noms[8] + QStringLiteral(" → EHS Violins"));
    for (const QString& n : noms.mid(0, 3))
        EXPECT_FALSE(nomACibler(n)) << n.toStdString();
    for (const QString& n : noms.mid(3, 6))
        EXPECT_TRUE(nomACibler(n)) << n.toStdString();
}

// Instrument names keep only default-named tracks that are instruments. Instrument tracks with the
// user's names are not clicked but are still listed in the tidy's result.
TEST(PassePistes, InstrumentNamesNarrowTheTargetsAndListTheTracksKeepingTheirNames)
{
    Faux f;
    f.pistes << Piste{.n = 1, .nom = QStringLiteral("Inst 1")} << Piste{.n = 2, .nom = QStringLiteral("Audio 1")}
             << Piste{.n = 3, .nom = QStringLiteral("Violins")} << Piste{.n = 4, .nom = QStringLiteral("Inst 2")};
    f.instruments = QSet<QString>{QStringLiteral("Inst 1"), QStringLiteral("Violins")};
    ProjetBilan b;
    // Renaming, colours and tracks without regions: the choices that make the pass ask for
    // instrument names.
    const QList<Lecture> l = f.passe(choix(true, true, false, false, false, false, true), b);
    EXPECT_EQ(f.demandesNoms, 1);
    EXPECT_EQ(f.clics, QList<qint64>{1});
    EXPECT_EQ(f.lignes.first(), QStringLiteral("mode rapide : 1 piste(s) d’instrument sur 4"));
    // Violins is listed from its own name through classer, with no third field, because its window
    // is never read.
    EXPECT_EQ(b.pistes, (QList<PisteRangee>{{QStringLiteral("EHS Violins"), QStringLiteral("cordes"), QStringLiteral("Epic Hall Strings")},
                                            {QStringLiteral("Violins"), QStringLiteral("cordes"), QString()}}));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].header, 1);
    // With ecraser, every instrument track is a target, none of the others.
    Faux g;
    g.pistes = f.pistes;
    // Resets the name because f's pass renamed its first track to EHS Violins.
    g.pistes[0].nom = QStringLiteral("Inst 1");
    g.instruments = f.instruments;
    ProjetBilan b2;
    // With ecraser, Inst 1 and Violins (the instruments) are clicked; Inst 2 is not an instrument,
    // and Audio 1 is excluded anyway.
    g.passe(choix(false, true, false, false, true), b2);
    EXPECT_EQ(g.clics, (QList<qint64>{1, 3}));
}

// Stem and premaster tracks are counted as targets in the first line, then left without a click, a
// progress line or any change to the result.
TEST(PassePistes, StemAndPremasterTracksAreCountedThenSkippedSilently)
{
    Faux f;
    f.pistes << Piste{.n = 1, .nom = QStringLiteral("STEM Cordes")} << Piste{.n = 2, .nom = QStringLiteral("PREMASTER")};
    ProjetBilan b;
    EXPECT_TRUE(f.passe(choix(true, false, false, false, true), b).isEmpty());
    EXPECT_EQ(f.lignes, QStringList{QStringLiteral("mode rapide : 2 piste(s) d’instrument sur 2")});
    EXPECT_TRUE(f.progression.isEmpty());
    EXPECT_TRUE(f.clics.isEmpty());
    EXPECT_EQ(b, ProjetBilan());
}

// Instrument names with no header: only the default-named ones are reported. Duplicates appear
// once and in sorted order, while Violins has a header and Cellos and Audio 1 are left out.
TEST(PassePistes, InstrumentStripsWithoutATrackAreReportedOnceInOrder)
{
    Faux f;
    f.pistes << Piste{.n = 1, .nom = QStringLiteral("Violins")};
    f.o.lastInstrNames = {QStringLiteral("Inst 3"), QStringLiteral("Inst 2"), QStringLiteral("Inst 3"),
                          QStringLiteral("Violins"), QStringLiteral("Audio 1"), QStringLiteral("Cellos")};
    ProjetBilan b;
    f.passe(kRenommerSeul, b);
    // mid(1) skips the "mode rapide" line.
    EXPECT_EQ(f.lignes.mid(1),
              (QStringList{QStringLiteral("« Inst 2 » : piste introuvable dans la fenêtre des pistes (masquée ou dans une Track Stack fermée ?)"),
                           QStringLiteral("« Inst 3 » : piste introuvable dans la fenêtre des pistes (masquée ou dans une Track Stack fermée ?)")}));
    // Each missing strip is also recorded as unread, with the same reason in brackets.
    EXPECT_EQ(b.nonLues, (QStringList{QStringLiteral("Inst 2 (masquée ou dans une Track Stack fermée)"),
                                      QStringLiteral("Inst 3 (masquée ou dans une Track Stack fermée)")}));
}

// Each row sets how many header clicks miss. The pass clicks at most three times per track: the
// first click, a reclick, then a second try after closing windows. With three misses the track is
// skipped and the pass moves on.
TEST(PassePistes, SelectionIsRetriedTwiceThenTheTrackIsSkipped)
{
    struct Cas {
        int rates;
        QStringList etapes;
        bool saute;
    };
    const QList<Cas> cas{
        {0, {}, false},
        {1, {QStringLiteral("reclic « Inst 1 » : 104 → 104")}, false},
        {2,
         {QStringLiteral("reclic « Inst 1 » : 104 → 104"), QStringLiteral("(fenêtres fermées)"),
          QStringLiteral("2e essai de sélection « Inst 1 » : inspecteur « Inst 1 »")},
         false},
        {3,
         {QStringLiteral("reclic « Inst 1 » : 104 → 104"), QStringLiteral("(fenêtres fermées)"),
          QStringLiteral("2e essai de sélection « Inst 1 » : inspecteur « Inst 2 »")},
         true},
    };
    for (const Cas& c : cas) {
        Faux f;
        f.pistes << Piste{.n = 1, .nom = QStringLiteral("Inst 1"), .clicsRates = c.rates}
                 << Piste{.n = 2, .nom = QStringLiteral("Inst 2")};
        ProjetBilan b;
        f.passe(kRenommerSeul, b);
        EXPECT_EQ(f.etapes, c.etapes) << c.rates;
        EXPECT_EQ(f.lignesCommencant(QStringLiteral("sélection incertaine")).size(), c.saute ? 1 : 0);
        if (c.saute) {
            EXPECT_EQ(f.lignesCommencant(QStringLiteral("sélection incertaine")).first(),
                      QStringLiteral("sélection incertaine : en-tête « Inst 1 », inspecteur « Inst 2 » — piste sautée"));
            EXPECT_EQ(f.o.aVerifier, QStringList{QStringLiteral("« Inst 1 » (piste 1) : sautée, sélection incertaine")});
            EXPECT_EQ(b.renommees, 1); // the next track, Inst 2
            EXPECT_EQ(b.pistes.size(), 1);
        } else {
            EXPECT_TRUE(f.o.aVerifier.isEmpty());
            EXPECT_EQ(b.renommees, 2);
        }
        // Inst 2 always takes one click, so the totals are 2, 3, 4 and 4 for 0 to 3 misses.
        EXPECT_EQ(f.clics.size(), c.rates == 0 ? 2 : (c.rates == 1 ? 3 : 4)) << c.rates;
    }
}

// Five ways the inspector can end a track. No inspector and a closed plugin slot leave no line; no
// plugin, a plugin other than Kontakt 7 and a missing name field each log one. None of them counts
// in the result or yields a reading.
TEST(PassePistes, InspectorChecksEndTheTrackInOrderWithoutCounting)
{
    Faux f;
    f.pistes << Piste{.n = 1, .nom = QStringLiteral("Inst 1"), .inspecteur = false}
             << Piste{.n = 2, .nom = QStringLiteral("Inst 2"), .open = false}
             << Piste{.n = 3, .nom = QStringLiteral("Inst 3"), .plugin = QString(), .open = true}
             << Piste{.n = 4, .nom = QStringLiteral("Inst 4"), .plugin = QStringLiteral("ES2")}
             << Piste{.n = 5, .nom = QStringLiteral("Inst 5"), .plugin = QStringLiteral("Kontakt 7"), .champ = false};
    ProjetBilan b;
    // Every choice is on, so every track is a target.
    EXPECT_TRUE(f.passe(choix(true, true, true, true, true), b).isEmpty());
    EXPECT_EQ(f.lignes.mid(1), (QStringList{QStringLiteral("ignorée : Inst 3 (pas d’instrument)"),
                                            QStringLiteral("ignorée : Inst 4 (ES2)"),
                                            QStringLiteral("nom de piste introuvable dans l’inspecteur (Inst 5)")}));
    EXPECT_EQ(b, ProjetBilan());
}

// Each Decision holds three flags: rename, read, and no regions. The regions argument is nullopt
// when the count was not taken.
TEST(PassePistes, TheDecisionTable)
{
    struct Cas {
        ProjetOptions options;
        bool parDefaut, sortieLibre;
        std::optional<int> regions;
        Decision attendu;
    };
    // In the read rows, colours and icons read only a default-named track, routing reads only a
    // free output, and ecraser or grouping read in either case.
    const QList<Cas> cas{
        // renommer × default name × regions.
        {choix(false, false, false, false, false), true, true, std::nullopt, {false, false, false}},
        {choix(true, false, false, false, false), false, true, std::nullopt, {false, false, false}},
        {choix(true, false, false, false, false, false, true), true, true, std::nullopt, {true, false, false}},
        {choix(true, false, false, false, false), true, true, 2, {true, false, false}},
        {choix(true, false, false, false, false), true, true, 0, {false, false, true}},
        // A count that could not be read means no region.
        {choix(true, false, false, false, false), true, true, -1, {false, false, true}},
        // ecraser never widens renaming.
        {choix(true, true, false, false, true), false, true, std::nullopt, {false, true, false}},
        // The read formula.
        {choix(false, true, false, false, false), true, false, std::nullopt, {false, true, false}},
        {choix(false, true, false, false, false), false, true, std::nullopt, {false, false, false}},
        {choix(false, false, true, false, false), true, false, std::nullopt, {false, true, false}},
        {choix(false, false, false, true, false), false, true, std::nullopt, {false, true, false}},
        {choix(false, false, false, true, false), true, false, std::nullopt, {false, false, false}},
        {choix(false, false, false, true, true), false, false, std::nullopt, {false, true, false}},
        {choix(false, false, false, false, false, true), false, false, std::nullopt, {false, true, false}},
        // Without regions the track is not renamed but still read.
        {choix(true, true, false, false, false), true, true, 0, {false, true, true}},
    };
    // The index is printed so a failing row can be found.
    for (qsizetype i = 0; i < cas.size(); ++i)
        EXPECT_EQ(decider(cas[i].options, cas[i].parDefaut, cas[i].sortieLibre, cas[i].regions), cas[i].attendu) << i;
    // Regions are counted for renaming a default name, but not when tracks without regions are
    // chosen.
    EXPECT_TRUE(regionsACompter(kRenommerSeul, true));
    EXPECT_FALSE(regionsACompter(choix(true, false, false, false, false, false, true), true));
}

// Both region counts that mean no regions keep the default name, flag the track for checking and
// still give its reading.
TEST(PassePistes, ATrackWithoutRegionsKeepsItsNameAndIsStillRead)
{
    // An empty row, and a row whose regions could not be counted.
    for (const int regions : {0, -1}) {
        Faux f;
        f.pistes << Piste{.n = 4, .nom = QStringLiteral("Inst 1"), .regions = regions};
        ProjetBilan b;
        const QList<Lecture> l = f.passe(choix(true, true, false, false, false), b);
        // Regions are counted once, for the track's header number.
        EXPECT_EQ(f.regionsComptees, QList<qint64>{4}) << regions;
        EXPECT_TRUE(f.lignes.contains(QStringLiteral("« Inst 1 » : aucune région sur la piste — nom gardé (piste de délimitation ?)")))
            << regions;
        EXPECT_EQ(f.o.aVerifier, QStringList{QStringLiteral("« Inst 1 » (piste 4) : aucune région, nom gardé")}) << regions;
        EXPECT_EQ(b.renommees, 0) << regions;
        ASSERT_EQ(l.size(), 1) << regions;
        EXPECT_EQ(l[0].name, QStringLiteral("Inst 1")) << regions;
    }
}

// With routing and without ecraser, the reading's bus comes from the current output. "Bus 12"
// gives -1, while "Bus 255", an empty output and "Stereo Out" give the family's bus 101. The stem
// bus stays 101 in every case.
TEST(PassePistes, RoutingReadingsFollowTheOutputWithoutEcraser)
{
    struct Cas {
        QString sortie;
        int bus;
    };
    for (const Cas& c : {Cas{QStringLiteral("Bus 12"), -1}, Cas{QStringLiteral("Bus 255"), 101}, Cas{QString(), 101},
                         Cas{QStringLiteral("Stereo Out"), 101}}) {
        Faux f;
        f.pistes << Piste{.n = 2, .nom = QStringLiteral("Inst 2"), .sortie = c.sortie};
        ProjetBilan b;
        const QList<Lecture> l = f.passe(choix(false, true, false, true, false), b);
        ASSERT_EQ(l.size(), 1) << c.sortie.toStdString();
        EXPECT_EQ(l[0].cl.bus, c.bus) << c.sortie.toStdString();
        // Colours are on and icons off, so the colour is classer's 7 and the icon -1 instead of
        // 4100.
        EXPECT_EQ(l[0].stem, 101);
        EXPECT_EQ(l[0].cl.color, 7);
        EXPECT_EQ(l[0].cl.icon, -1);
        EXPECT_EQ(l[0].cl.family, QStringLiteral("cordes"));
        EXPECT_EQ(l[0].header, 2);
    }
    // A track of the user's name with ecraser and only renaming: counted and listed.
    Faux f;
    // Cellos is a name of the user's, so renaming does not apply even with ecraser.
    f.pistes << Piste{.n = 1, .nom = QStringLiteral("Cellos")};
    ProjetBilan b;
    // Renaming alone returns no reading; the track counts as ignored and is still listed.
    EXPECT_TRUE(f.passe(choix(true, false, false, false, true), b).isEmpty());
    EXPECT_EQ(b.ignorees, 1);
    EXPECT_EQ(b.pistes, (QList<PisteRangee>{{QStringLiteral("Cellos"), QStringLiteral("cordes"), QString()}}));
    EXPECT_TRUE(f.lignes.mid(1).isEmpty());
}

// Seven outcomes of reading the instrument window, with renaming, colours, routing and ecraser.
TEST(PassePistes, ReadingsOfTheInstrumentWindow)
{
    const Lu vide{QStringLiteral("Kontakt"), videMarker, QString()};
    // A blank instrument name is treated as unread, as Inst 3's line shows.
    const Lu videNettoye{QStringLiteral("Spitfire"), QStringLiteral("  "), QStringLiteral("Hall")};
    // Classer knows this name's family, so the reading has no family and bus 110.
    const Lu inconnu{QStringLiteral("Pigments"), QStringLiteral("Wobble"), QString()};
    Faux f;
    f.pistes << Piste{.n = 1, .nom = QStringLiteral("Inst 1"), .lu = std::nullopt}
             << Piste{.n = 2, .nom = QStringLiteral("Inst 2"), .lu = vide}
             << Piste{.n = 3, .nom = QStringLiteral("Inst 3"), .plugin = QStringLiteral("Spitfire Audio"), .lu = videNettoye}
             << Piste{.n = 4, .nom = QStringLiteral("Inst 4"), .plugin = QStringLiteral("Pigments"), .lu = inconnu}
             << Piste{.n = 5, .nom = QStringLiteral("Inst 5")}
             << Piste{.n = 6, .nom = QStringLiteral("Inst 6"), .refuse = true}
             << Piste{.n = 7, .nom = QStringLiteral("Strings A"), .lu = vide};
    ProjetBilan b;
    const QList<Lecture> l = f.passe(choix(true, true, false, true, true), b);
    // A refused rename is logged after its reading line, and that track keeps its name.
    EXPECT_EQ(f.lignes.mid(1),
              (QStringList{QStringLiteral("instrument non lu : Inst 1 (Kontakt 7)"),
                           QStringLiteral("« Inst 2 » : aucun instrument chargé → « VIDE Kontakt 7 »"),
                           QStringLiteral("instrument non lu : Inst 3 (Spitfire Audio)"),
                           QStringLiteral("« Inst 4 » : Pigments « Wobble » () → « Wobble », famille ?, Bus 110"),
                           QStringLiteral("« Inst 5 » : Kontakt 7 « EHS - Violins » (Epic Hall Strings) → « EHS Violins », famille cordes, Bus 101"),
                           QStringLiteral("« Inst 6 » : Kontakt 7 « EHS - Violins » (Epic Hall Strings) → « EHS Violins », famille cordes, Bus 101"),
                           QStringLiteral("(refusé : Inst 6)"),
                           QStringLiteral("« Strings A » : aucun instrument chargé → « VIDE Kontakt 7 »")}));
    // Only the nullopt and blank readings are unread; the two empty racks are counted as vides.
    EXPECT_EQ(b.nonLues, (QStringList{QStringLiteral("Inst 1"), QStringLiteral("Inst 3")}));
    EXPECT_EQ(b.vides, 2);
    // Inst 2, Inst 4, Inst 5; the empty rack of a track of the user's name too.
    EXPECT_EQ(b.renommees, 4);
    EXPECT_EQ(f.pistes[1].nom, QStringLiteral("VIDE Kontakt 7"));
    EXPECT_EQ(f.pistes[6].nom, QStringLiteral("VIDE Kontakt 7"));
    EXPECT_EQ(f.pistes[2].nom, QStringLiteral("Inst 3"));
    EXPECT_EQ(f.progression.filter(QStringLiteral("✓")),
              (QStringList{QStringLiteral("✓ Inst 4 → Wobble"), QStringLiteral("✓ Inst 5 → EHS Violins")}));
    // The empty racks are not listed, and unknown Wobble has an empty family. Inst 6 is listed
    // under its kept name.
    EXPECT_EQ(b.pistes, (QList<PisteRangee>{{QStringLiteral("Wobble"), QString(), QString()},
                                            {QStringLiteral("EHS Violins"), QStringLiteral("cordes"), QStringLiteral("Epic Hall Strings")},
                                            {QStringLiteral("Inst 6"), QStringLiteral("cordes"), QStringLiteral("Epic Hall Strings")}}));
    // Empty racks and unread windows give no reading; the refused track still gives one, under its
    // old name.
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].name, QStringLiteral("Wobble"));
    EXPECT_EQ(l[0].cl.bus, 110);
    EXPECT_EQ(l[0].stem, 110);
    EXPECT_EQ(l[1].name, QStringLiteral("EHS Violins"));
    EXPECT_EQ(l[2].name, QStringLiteral("Inst 6"));
}

// Tracks are listed by number; for equal numbers, header order is kept, so Violins comes before
// Cellos.
TEST(PassePistes, TracksAreListedByNumberEqualNumbersInTheirOrder)
{
    Faux f;
    f.pistes << Piste{.n = 1, .nom = QStringLiteral("Inst 1")} << Piste{.n = 2, .nom = QStringLiteral("Violins")}
             << Piste{.n = 2, .nom = QStringLiteral("Cellos")};
    f.instruments = QSet<QString>{QStringLiteral("Inst 1"), QStringLiteral("Violins"), QStringLiteral("Cellos")};
    ProjetBilan b;
    f.passe(choix(true, true, false, false, false, false, true), b);
    // Inst 1 is clicked and renamed; the two tracks with the user's names come from the instrument
    // names alone.
    EXPECT_EQ(b.pistes, (QList<PisteRangee>{{QStringLiteral("EHS Violins"), QStringLiteral("cordes"), QStringLiteral("Epic Hall Strings")},
                                            {QStringLiteral("Violins"), QStringLiteral("cordes"), QString()},
                                            {QStringLiteral("Cellos"), QStringLiteral("cordes"), QString()}}));
}

// Renaming alone neither asks for instrument names nor lists the tracks of the user's names,
// unlike the colour run above.
TEST(PassePistes, OnlyRenamingTouchesDefaultNamesAndReturnsNoReading)
{
    Faux f;
    f.pistes << Piste{.n = 1, .nom = QStringLiteral("Violins")} << Piste{.n = 2, .nom = QStringLiteral("Inst 1")}
             << Piste{.n = 3, .nom = QStringLiteral("Audio 1")};
    ProjetBilan b;
    EXPECT_TRUE(f.passe(kRenommerSeul, b).isEmpty());
    EXPECT_EQ(f.demandesNoms, 0);
    // Only the default name is clicked: Violins is the user's and Audio 1 is excluded.
    EXPECT_EQ(f.clics, QList<qint64>{2});
    EXPECT_EQ(b.renommees, 1);
    EXPECT_EQ(b.pistes, (QList<PisteRangee>{{QStringLiteral("EHS Violins"), QStringLiteral("cordes"), QStringLiteral("Epic Hall Strings")}}));
    // A track the pass did not click keeps its name.
    EXPECT_EQ(f.pistes[0].nom, QStringLiteral("Violins"));
}

// The organiser gets its own cancel token, and its log is silenced. The header click cancels the
// task, so the pass throws TaskCancelled before clicking the second track.
TEST(PassePistes, ACancelledTidyStopsBeforeTheNextTrack)
{
    Faux f;
    f.pistes << Piste{.n = 1, .nom = QStringLiteral("Inst 1")} << Piste{.n = 2, .nom = QStringLiteral("Inst 2")};
    CancelToken jetonTache;
    ProjectOrganizer o(jetonTache);
    o.log = [](const QString&) {};
    Operations ops = f.ops();
    ops.clickHeader = [&](const Header& h) {
        f.clics << h.index;
        jetonTache.cancel();
        // Track numbers here are 1 and 2, so number minus 1 is the list index the other operations
        // read.
        f.selection = h.index - 1;
    };
    ProjetBilan b;
    // Runs with this organiser and its token instead of f.o.
    EXPECT_THROW(passe(o, ops, kRenommerSeul, &Faux::classer, b), TaskCancelled);
    EXPECT_EQ(f.clics, QList<qint64>{1});
}
