/*
 * Checks how disposer reads a project skeleton into groups, family stacks, sub-stacks and a
 * reserve, and how placer then spreads patches over that skeleton through IActions calls. Modele
 * builds the track list with each track's level, head flag and reserve flag. Orchestre is a fixed
 * three-family skeleton shared by the placement tests that build one. FakeActions answers the
 * IActions calls in memory: a strip number is the track number, every rename, routing copy, level
 * change and load is recorded, and patches can be refused by name. Each test calls disposer first
 * and placer on its result, then often nouvelOrdre and partitionExacte on both.
 */
#include "project/disposition.h"

#include "platform/localisation.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

using namespace ProjetDirect;

namespace {

// A skeleton model written track by track.
struct Modele {
    // Tracks in model order; the index ajouter returns is the position here, and every other call
    // uses that index as the track id.
    QList<PisteModele> pistes;

    // Appends one track and returns its index, so helpers called in sequence number the tracks 0,
    // 1, 2 and so on.
    int ajouter(const QString& nom, int niveau, bool tete, bool reserve = false)
    {
        pistes.append({nom, niveau, tete, reserve});
        return int(pistes.size() - 1);
    }
    // The shorthands fix level and head flag: pile is a level-0 head, sousPile a level-1 head,
    // membre a non-head at level 2 or the given level, directe a level-1 non-head, and piste a
    // level-0 non-head that opens a plain group such as a folder.
    int pile(const QString& nom) { return ajouter(nom, 0, true); }
    int sousPile(const QString& nom) { return ajouter(nom, 1, true); }
    int membre(const QString& nom, int niveau = 2) { return ajouter(nom, niveau, false); }
    int directe(const QString& nom) { return ajouter(nom, 1, false); }
    int piste(const QString& nom) { return ajouter(nom, 0, false); }
};

// Strips are the tracks themselves; a loaded track's strip is no longer free.
struct FakeActions : IActions {
    // Tracks with no strip at all; both tranche and trancheDe answer -1 for them.
    QSet<int> sansTranche;
    // Patch names that charger refuses, answering motifRefus.
    QSet<QString> refuses;
    Raison motifRefus{Raison::Motif::versionInconnue, 18}; // what a refusal answers
    // Tracks already loaded; tranche answers -1 for them, so a strip already used is not offered
    // again.
    QSet<int> chargees;
    QMap<int, QString> noms;
    QMap<int, int> niveaux;
    // Each copierSortie call as (from, to), in call order.
    QList<std::pair<int, int>> sorties;
    // Each successful load as (patch name, track), in call order; tests compare it whole to check
    // the order of placement.
    QList<std::pair<QString, int>> charges;

    // A track in sansTranche or already loaded gives -1, any other its own number. After a load on
    // track 2, tranche(2) is -1 while trancheDe(2) is still 2.
    int tranche(int p) const override { return sansTranche.contains(p) || chargees.contains(p) ? -1 : p; }
    int trancheDe(int p) const override { return sansTranche.contains(p) ? -1 : p; }
    void renommer(int p, const QString& nom) override { noms[p] = nom; }
    void copierSortie(int de, int vers) override { sorties.append({de, vers}); }
    void poserNiveau(int p, int n) override { niveaux[p] = n; }
    // A refused name copies motifRefus into raison and leaves the track unloaded; otherwise the
    // track joins chargees and the load is recorded.
    bool charger(const Patch& patch, int t, Raison& raison) override
    {
        if (refuses.contains(patch.name)) {
            raison = motifRefus;
            return false;
        }
        chargees.insert(t);
        charges.append({patch.name, t});
        return true;
    }
};

// Builds a Patch at /p/<nom>.patch carrying "Ed", the value banqueDe falls back to when bank and
// origin are both empty; the default source is "patch", and the last-stack test passes another
// source to get an entry placer skips with sansPatch.
Patch patch(const QString& nom, const QString& famille, const QString& banque, const QString& origine = {},
            const QString& source = QStringLiteral("patch"))
{
    return Patch(QStringLiteral("/p/%1.patch").arg(nom), QStringLiteral("Ed"), banque, nom, famille, 1, {}, source, {},
                 false, origine);
}

// Makes n patches of one family and bank named prefix1 to prefixn, so lot("A", 2, ...) gives A1
// and A2.
QList<Patch> lot(const QString& prefixe, int n, const QString& famille, const QString& banque)
{
    QList<Patch> res;
    for (int i = 1; i <= n; ++i)
        res << patch(QStringLiteral("%1%2").arg(prefixe).arg(i), famille, banque);
    return res;
}

// Strings (two sub-stacks, one direct), brass (one sub-stack, one direct),
// woodwinds (two direct tracks, no sub-stack), then a reserve.
struct Orchestre {
    Modele m;
    int cordes, c1, c1a, c1b, c1c, c2, c2a, c2b, cd;
    int cuivres, k1, k1a, k1b, k1c, kd;
    int bois, bd1, bd2;
    int reserve, r1;

    // Indices run 0 to 19: strings 0 to 8, brass 9 to 14, woodwinds 15 to 17, the reserve 18 and
    // its direct track 19.
    Orchestre()
    {
        cordes = m.pile("Cordes");
        c1 = m.sousPile("SP C1");
        c1a = m.membre("c1a"), c1b = m.membre("c1b"), c1c = m.membre("c1c");
        c2 = m.sousPile("SP C2");
        c2a = m.membre("c2a"), c2b = m.membre("c2b");
        cd = m.directe("cd");
        cuivres = m.pile("Cuivres");
        k1 = m.sousPile("SP K1");
        k1a = m.membre("k1a"), k1b = m.membre("k1b"), k1c = m.membre("k1c");
        kd = m.directe("kd");
        bois = m.pile("Bois");
        bd1 = m.directe("bd1"), bd2 = m.directe("bd2");
        // Level 0, not a head, flagged reserve: set-aside tracks go after it and its direct track
        // in nouvelOrdre.
        reserve = m.ajouter(QStringLiteral("Réserve"), 0, false, true);
        r1 = m.directe("r1");
    }
};

// Patch names of the loads, in load order.
QStringList noms(const QList<std::pair<QString, int>>& charges)
{
    QStringList res;
    for (const auto& c : charges)
        res << c.first;
    return res;
}

// Target tracks of the loads, in load order.
QList<int> pistesChargees(const QList<std::pair<QString, int>>& charges)
{
    QList<int> res;
    for (const auto& c : charges)
        res << c.second;
    return res;
}

} // namespace

// Track 0 comes before any level-0 track and lands in horsGroupe; each level-0 track then opens a
// group, giving five: Cordes, Dossier, Vide, Spare, Bois. Only the two heads not flagged reserve
// become family stacks.
TEST(Disposition, GroupsStacksSubStacksAndReserve)
{
    Modele m;
    const int perdue = m.membre("avant tout", 1);
    const int cordes = m.pile("Cordes");
    // A member before the first sub-stack is still counted in membres but is listed in ecartees
    // and joins no sub-stack.
    const int ecartee = m.membre("avant la sous-pile", 2);
    const int sp = m.sousPile("SP");
    const int a = m.membre("a");
    const int direct = m.directe("d");
    const int b = m.membre("b", 3);
    const int dossier = m.piste("Dossier");
    const int x = m.directe("x");
    const int reserve = m.ajouter(QStringLiteral("Vide"), 0, true, true);
    const int autreReserve = m.ajouter(QStringLiteral("Spare"), 0, false, true);
    const int bois = m.pile("Bois");

    const Disposition d = disposer(m.pistes);
    EXPECT_EQ(d.horsGroupe, QList<int>{perdue});
    ASSERT_EQ(d.groupes.size(), 5);
    EXPECT_EQ(d.groupes[1], (Groupe{dossier, {x}}));
    ASSERT_EQ(d.familles.size(), 2);
    const PileFamille& f = d.familles[0];
    EXPECT_EQ(f.tete, cordes);
    EXPECT_EQ(f.membres, (QList<int>{ecartee, sp, a, direct, b}));
    EXPECT_EQ(f.ecartees, QList<int>{ecartee});
    // A deeper track after a direct track still joins the latest sub-stack.
    EXPECT_EQ(f.sousPiles, (QList<SousPile>{{sp, {a, b}}}));
    EXPECT_EQ(f.directes, QList<int>{direct});
    // A reserve head that is a stack main track is the reserve, never a family stack.
    EXPECT_EQ(d.familles[1].tete, bois);
    // reserve is an index into groupes: the first reserve-flagged track, Vide, opens group 2; the
    // second, Spare, stays an ordinary group at index 3.
    EXPECT_EQ(d.reserve, 2);
    EXPECT_EQ(d.groupes[d.reserve].tete, reserve);
    EXPECT_EQ(d.groupes[3].tete, autreReserve);
}

TEST(Disposition, FamilyIndexAndBankKey)
{
    // The second argument is the number of family stacks the result is clamped to: synth_pad gives
    // 8 with eleven stacks but 7 with eight.
    EXPECT_EQ(indexFamille(patch("v", "violon", "B"), 11), 0);
    EXPECT_EQ(indexFamille(patch("f", "flute", "B"), 11), 2);
    EXPECT_EQ(indexFamille(patch("s", "synth_pad", "B"), 11), 8);
    // Stems beyond the skeleton's stacks, and unknown families, go to the last stack.
    EXPECT_EQ(indexFamille(patch("s", "synth_pad", "B"), 8), 7);
    EXPECT_EQ(indexFamille(patch("s", "sound_design", "B"), 3), 2);
    EXPECT_EQ(indexFamille(patch("x", "", "B"), 11), 10);
    EXPECT_EQ(indexFamille(patch("v", "violon", "B"), 1), 0);

    // The origin wins over the shown bank; with no origin the shown bank is used, and with neither
    // the "Ed" value the patch helper fills in.
    EXPECT_EQ(banqueDe(patch("a", "violon", "Shown", "Origin")), QStringLiteral("Origin"));
    EXPECT_EQ(banqueDe(patch("a", "violon", "Shown")), QStringLiteral("Shown"));
    EXPECT_EQ(banqueDe(patch("a", "violon", "")), QStringLiteral("Ed"));

    // The key keeps letters only, lowercased with accents dropped, at most four: " É-t 2 é" keeps
    // É, t, é and gives "ete"; œ counts as one letter, and "Ab 12" gives a two-letter key.
    EXPECT_EQ(cleNom(QStringLiteral("Cordes")), QStringLiteral("cord"));
    EXPECT_EQ(cleNom(QStringLiteral(" É-t 2 é")), QStringLiteral("ete"));
    EXPECT_EQ(cleNom(QStringLiteral("Chœurs & Voix")), QStringLiteral("chœu"));
    EXPECT_EQ(cleNom(QStringLiteral("Ab 12")), QStringLiteral("ab"));
}

// Both patches carry origin Alpha, so banqueDe makes them one bank despite different shown banks;
// both go into the strings' first sub-stack, whose head is renamed Alpha.
TEST(Placement, OwnSubStackNamedAfterTheBank)
{
    Orchestre o;
    FakeActions a;
    Bilan bilan;
    const Disposition d = disposer(o.m.pistes);
    const QList<Patch> patches = {patch("V1", "violon", "Shown", "Alpha"), patch("V2", "alto", "Other", "Alpha")};
    const Placement p = placer(patches, d, o.m.pistes, a, bilan);

    EXPECT_EQ(a.noms, (QMap<int, QString>{{o.c1, QStringLiteral("Alpha")}}));
    EXPECT_EQ(a.charges, (QList<std::pair<QString, int>>{{"V1", o.c1a}, {"V2", o.c1b}}));
    EXPECT_EQ(bilan.pistes, 2);
    EXPECT_EQ(bilan.empruntees, 0);
    EXPECT_TRUE(bilan.pleines.empty() && bilan.sansSousPile.empty() && bilan.ignores.isEmpty());
    // utilisees has one entry per family stack: only strings got a patch.
    EXPECT_EQ(p.utilisees, (QList<bool>{true, false, false}));
    EXPECT_EQ(p.ordres[0], (QList<int>{o.c1, o.c1a, o.c1b}));
    EXPECT_EQ(p.places, patches);
    // Unused member, the other sub-stack, the direct track, then the unused stacks
    // one level deeper than they were.
    EXPECT_EQ(p.deCote, (QList<MiseDeCote>{{o.c1c, 1}, {o.c2, 1}, {o.c2a, 2}, {o.c2b, 2}, {o.cd, 1},
                                           {o.cuivres, 1}, {o.k1, 2}, {o.k1a, 3}, {o.k1b, 3}, {o.k1c, 3}, {o.kd, 2},
                                           {o.bois, 1}, {o.bd1, 2}, {o.bd2, 2}}));
    // Set-aside levels are only recorded in deCote; placer calls poserNiveau for none of them
    // here.
    EXPECT_TRUE(a.niveaux.isEmpty());

    const QList<Rang> ordre = nouvelOrdre(d, p);
    EXPECT_TRUE(partitionExacte(d, p, ordre, int(o.m.pistes.size())));
    ASSERT_EQ(ordre.size(), o.m.pistes.size());
    // With a reserve, set-aside tracks follow the reserve and its direct track, keep their deCote
    // level and are not flagged: c1c comes seventh at level 1.
    EXPECT_EQ(ordre.mid(0, 6), (QList<Rang>{{o.cordes}, {o.c1}, {o.c1a}, {o.c1b}, {o.reserve}, {o.r1}}));
    EXPECT_EQ(ordre[6], (Rang{o.c1c, 1, false}));
    EXPECT_EQ(ordre.last(), (Rang{o.bd2, 2, false}));
}

// Each bank takes the family's next own sub-stack; with both string sub-stacks taken, Gamma needs
// a spare one, and unused brass offers k1.
TEST(Placement, SecondBankBorrowsASpareSubStack)
{
    Orchestre o;
    FakeActions a;
    Bilan bilan;
    const Disposition d = disposer(o.m.pistes);
    QList<Patch> patches = lot("A", 2, "violon", "Alpha") + lot("B", 1, "violon", "Beta") + lot("G", 1, "violon", "Gamma");
    const Placement p = placer(patches, d, o.m.pistes, a, bilan);

    // Alpha and Beta fill the strings' own sub-stacks; Gamma borrows the brass one,
    // whose head keeps its strip but takes the strings' routing.
    EXPECT_EQ(a.noms, (QMap<int, QString>{{o.c1, "Alpha"}, {o.c2, "Beta"}, {o.k1, "Gamma"}}));
    EXPECT_EQ(a.sorties, (QList<std::pair<int, int>>{{o.c1, o.k1}}));
    // Every borrowed track gets the strings' sub-stack and member levels, 1 and 2, through
    // poserNiveau even though brass already had those levels.
    EXPECT_EQ(a.niveaux, (QMap<int, int>{{o.k1, 1}, {o.k1a, 2}, {o.k1b, 2}, {o.k1c, 2}}));
    EXPECT_EQ(pistesChargees(a.charges), (QList<int>{o.c1a, o.c1b, o.c2a, o.k1a}));
    EXPECT_EQ(bilan.empruntees, 1);
    EXPECT_TRUE(bilan.sansSousPile.empty());
    EXPECT_EQ(p.ordres[0], (QList<int>{o.c1, o.c1a, o.c1b, o.c2, o.c2a, o.k1, o.k1a}));
    // The borrowed tracks leave the brass stack; what is left of it is set aside.
    EXPECT_EQ(p.deCote, (QList<MiseDeCote>{{o.c1c, 1}, {o.c2b, 1}, {o.k1b, 1}, {o.k1c, 1}, {o.cd, 1}, {o.cuivres, 1},
                                           {o.kd, 2}, {o.bois, 1}, {o.bd1, 2}, {o.bd2, 2}}));
    EXPECT_TRUE(partitionExacte(d, p, nouvelOrdre(d, p), int(o.m.pistes.size())));
}

// Gamma is the third string bank but strings have two sub-stacks, and Kappa's use of brass takes
// k1 out of the spare pool even though Kappa comes after Gamma in the list.
TEST(Placement, WithoutSpareSubStackTheBankGoesOnDirectTracks)
{
    Orchestre o;
    FakeActions a;
    Bilan bilan;
    const Disposition d = disposer(o.m.pistes);
    // Brass is used too, so only the woodwinds' direct tracks are spare.
    QList<Patch> patches = lot("A", 1, "violon", "Alpha") + lot("B", 1, "violon", "Beta") + lot("G", 2, "violon", "Gamma")
                           + lot("K", 1, "cor", "Kappa");
    const Placement p = placer(patches, d, o.m.pistes, a, bilan);

    EXPECT_EQ(bilan.sansSousPile, std::set<QString>{"Gamma"});
    EXPECT_TRUE(bilan.pleines.empty());
    // G1 takes the strings' direct track, G2 the last spare track, routed like it.
    EXPECT_EQ(a.charges, (QList<std::pair<QString, int>>{{"A1", o.c1a}, {"B1", o.c2a}, {"G1", o.cd}, {"G2", o.bd2},
                                                         {"K1", o.k1a}}));
    // The borrowed direct track takes the routing of the family's own direct track cd and is set
    // to level 1, cd's level.
    EXPECT_EQ(a.sorties, (QList<std::pair<int, int>>{{o.cd, o.bd2}}));
    EXPECT_EQ(a.niveaux, (QMap<int, int>{{o.bd2, 1}}));
    EXPECT_EQ(bilan.empruntees, 1);
    EXPECT_EQ(p.ordres[0], (QList<int>{o.c1, o.c1a, o.c2, o.c2a, o.cd, o.bd2}));
    EXPECT_EQ(p.ordres[1], (QList<int>{o.k1, o.k1a}));
    // The unused remainder, the woodwinds' stack and bd1, is set aside at the end one level deeper
    // than before.
    EXPECT_EQ(p.deCote.mid(p.deCote.size() - 2), (QList<MiseDeCote>{{o.bois, 1}, {o.bd1, 2}}));
    EXPECT_TRUE(partitionExacte(d, p, nouvelOrdre(d, p), int(o.m.pistes.size())));
}

// Twelve Alpha patches against three own members; the expected list below shows eleven usable
// tracks, so the twelfth patch is left over.
TEST(Placement, FullSubStackTakesTracksInOrderThenReportsPleines)
{
    Orchestre o;
    FakeActions a;
    Bilan bilan;
    const Disposition d = disposer(o.m.pistes);
    const QList<Patch> patches = lot("P", 12, "violon", "Alpha");
    const Placement p = placer(patches, d, o.m.pistes, a, bilan);

    // Own members, then the last other sub-stack from its end, then the direct
    // track, then the spare pool from its end (a spare sub-stack's first member
    // stays with its head).
    EXPECT_EQ(pistesChargees(a.charges),
              (QList<int>{o.c1a, o.c1b, o.c1c, o.c2b, o.c2a, o.cd, o.bd2, o.bd1, o.kd, o.k1c, o.k1b}));
    // Every taken track copies the routing of c1a, the bank's first member: eleven loads minus
    // three own members gives eight copies, the same count as empruntees.
    for (const auto& [de, vers] : a.sorties)
        EXPECT_EQ(de, o.c1a);
    EXPECT_EQ(a.sorties.size(), 8);
    EXPECT_EQ(bilan.empruntees, 8);
    EXPECT_EQ(bilan.pistes, 11);
    EXPECT_EQ(bilan.ignores, QStringList{"P12"});
    EXPECT_EQ(bilan.raisons, (QList<Raison>{{Raison::Motif::pileTropPetite}}));
    EXPECT_EQ(bilan.pleines, std::set<QString>{"Alpha"});
    // Taken tracks get member level 2 whatever they had: cd and bd2 were level 1.
    EXPECT_EQ(a.niveaux.value(o.cd), 2);
    EXPECT_EQ(a.niveaux.value(o.bd2), 2);
    // c2 lost both members to Alpha, so its empty head is the first track set aside.
    EXPECT_EQ(p.deCote.first(), (MiseDeCote{o.c2, 1}));
    EXPECT_TRUE(partitionExacte(d, p, nouvelOrdre(d, p), int(o.m.pistes.size())));
}

// The skeleton has no sub-stack at all, so Alpha can only use d1.
TEST(Placement, TracksRunOutOnDirectPlaces)
{
    // One family stack with one direct track and nothing spare.
    Modele m;
    m.pile("Cordes");
    const int d1 = m.directe("d1");
    const Disposition d = disposer(m.pistes);
    FakeActions a;
    Bilan bilan;
    const Placement p = placer(lot("V", 2, "violon", "Alpha"), d, m.pistes, a, bilan);
    EXPECT_EQ(pistesChargees(a.charges), QList<int>{d1});
    EXPECT_EQ(bilan.ignores, QStringList{"V2"});
    EXPECT_EQ(bilan.raisons, (QList<Raison>{{Raison::Motif::pileTropPetite}}));
    // When direct places run out too, sansSousPile names the bank while pleines names the
    // translated family stack, not the bank as when an own sub-stack overflows.
    EXPECT_EQ(bilan.sansSousPile, std::set<QString>{"Alpha"});
    EXPECT_EQ(bilan.pleines, std::set<QString>{::tr("Cordes")});
    // Nothing is set aside because the head and d1 are both used.
    EXPECT_TRUE(p.deCote.isEmpty());
}

// Pad's family index lies past the three stacks and Mystery has no family, so both go to
// woodwinds, the last stack; utilisees therefore marks only the third.
TEST(Placement, LastStackTakesLaterStemsAndOtherEntriesTakeNoTrack)
{
    Orchestre o; // three family stacks: strings, brass, woodwinds
    FakeActions a;
    Bilan bilan;
    const Disposition d = disposer(o.m.pistes);
    const QList<Patch> patches = {patch("Pad", "synth_pad", ""), patch("Disk", "violon", "B", {}, "Kontakt"),
                                  patch("Mystery", "", "Bank")};
    const Placement p = placer(patches, d, o.m.pistes, a, bilan);
    EXPECT_EQ(p.utilisees, (QList<bool>{false, false, true}));
    // The disk instrument is listed first and gets nothing.
    EXPECT_EQ(bilan.ignores, QStringList{"Disk"});
    EXPECT_EQ(bilan.raisons, (QList<Raison>{{Raison::Motif::sansPatch}}));
    EXPECT_EQ(noms(a.charges), (QStringList{"Pad", "Mystery"}));
    // Woodwinds have no sub-stack: a spare one is borrowed for the first bank
    // (named after the vendor, the patch having no bank).
    EXPECT_EQ(a.noms.value(o.c1), QStringLiteral("Ed"));
    EXPECT_EQ(a.noms.value(o.c2), QStringLiteral("Bank"));
    EXPECT_EQ(bilan.empruntees, 2);
    EXPECT_TRUE(partitionExacte(d, p, nouvelOrdre(d, p), int(o.m.pistes.size())));
}

// Bad comes first and is given c1a; its refusal leaves c1a unloaded, yet placer does not offer it
// again, so Good goes to c1c.
TEST(Placement, RefusedPatchLeavesItsTrackAside)
{
    Orchestre o;
    FakeActions a;
    a.refuses = {QStringLiteral("Bad")};
    a.sansTranche = {o.c1b};
    Bilan bilan;
    const Disposition d = disposer(o.m.pistes);
    const QList<Patch> patches = {patch("Bad", "violon", "Alpha"), patch("Good", "violon", "Alpha")};
    const Placement p = placer(patches, d, o.m.pistes, a, bilan);
    // c1b has no free strip: the bank's free tracks are c1a and c1c.
    EXPECT_EQ(a.charges, (QList<std::pair<QString, int>>{{"Good", o.c1c}}));
    EXPECT_EQ(bilan.ignores, QStringList{"Bad"});
    // The loader's reason goes into the report with the name.
    EXPECT_EQ(bilan.raisons, (QList<Raison>{{Raison::Motif::versionInconnue, 18}}));
    EXPECT_EQ(bilan.pistes, 1);
    EXPECT_EQ(p.ordres[0], (QList<int>{o.c1, o.c1c}));
    // c1a, refused, and c1b, without a strip, are both set aside as unused members at level 1.
    EXPECT_EQ(p.deCote.mid(0, 2), (QList<MiseDeCote>{{o.c1a, 1}, {o.c1b, 1}}));
    EXPECT_EQ(p.places, QList<Patch>{patches[1]});
    EXPECT_TRUE(partitionExacte(d, p, nouvelOrdre(d, p), int(o.m.pistes.size())));
}

// Compared with the levels deCote gives (unused stack tracks one deeper, a leftover member one
// up), each set-aside track sits one level lower here, so bois stays 0, b1 stays 1 and a2 drops
// from 2 to 0. The plain Stems group keeps its place after the used family.
TEST(NouvelOrdre, WithoutReserveSetAsideTracksGoLastOneLevelUpAndFlagged)
{
    Modele m;
    const int cordes = m.pile("Cordes");
    const int sp = m.sousPile("SP");
    const int a1 = m.membre("a1");
    const int a2 = m.membre("a2");
    const int bois = m.pile("Bois");
    const int b1 = m.directe("b1");
    const int dossier = m.piste("Stems");
    const int s1 = m.directe("Stem Bois");
    const Disposition d = disposer(m.pistes);
    FakeActions a;
    Bilan bilan;
    const Placement p = placer({patch("V", "violon", "B")}, d, m.pistes, a, bilan);
    const QList<Rang> ordre = nouvelOrdre(d, p);
    EXPECT_EQ(ordre, (QList<Rang>{{cordes}, {sp}, {a1}, {dossier}, {s1}, {a2, 0, true}, {bois, 0, true},
                                  {b1, 1, true}}));
    EXPECT_TRUE(partitionExacte(d, p, ordre, int(m.pistes.size())));
    // A track listed twice or missing is caught.
    QList<Rang> double_ = ordre;
    // Putting a second a1 in b1's place keeps the size but lists a1 twice and b1 never; dropping
    // the first entry leaves cordes out.
    double_.last() = Rang{a1};
    EXPECT_FALSE(partitionExacte(d, p, double_, int(m.pistes.size())));
    EXPECT_FALSE(partitionExacte(d, p, ordre.mid(1), int(m.pistes.size())));
}

// The member placed before SP has no sub-stack to join; it is the one track missing from the new
// order, and partitionExacte still accepts the order.
TEST(NouvelOrdre, LayoutLossesAreTheOnlyTracksMissing)
{
    Modele m;
    m.pile("Cordes");
    const int orpheline = m.membre("before any sub-stack");
    m.sousPile("SP");
    m.membre("a1");
    const Disposition d = disposer(m.pistes);
    FakeActions a;
    Bilan bilan;
    const Placement p = placer({patch("V", "violon", "B")}, d, m.pistes, a, bilan);
    const QList<Rang> ordre = nouvelOrdre(d, p);
    EXPECT_EQ(ordre.size(), m.pistes.size() - 1);
    for (const Rang& r : ordre)
        EXPECT_NE(r.piste, orpheline);
    EXPECT_TRUE(partitionExacte(d, p, ordre, int(m.pistes.size())));
}

TEST(StemsInutiles, MatchesUnusedFamiliesByFourLetterKey)
{
    Modele m;
    m.pile("Cordes");
    m.directe("c");
    m.pile("Bois");
    m.directe("b");
    m.pile("Ab");
    m.directe("x");
    m.piste("Stems");
    const int stemCordes = m.directe("Stem Cordes");
    const int stemBois = m.directe("stem Bois");
    const int ab = m.directe("Stem Ab");
    const int nu = m.directe("Boisés");
    const Disposition d = disposer(m.pistes);
    // Groups are Cordes, Bois, Ab and Stems in that order, so the stems folder is group 3.
    EXPECT_EQ(dossierStems(d, m.pistes), 3);
    FakeActions a;
    Bilan bilan;
    const Placement p = placer({patch("V", "violon", "B")}, d, m.pistes, a, bilan);
    // Only Cordes is used. "stem Bois" drops its prefix whatever the case and keys to "bois", an
    // unused family, and "Boisés" keys to "bois" as well; "Stem Cordes" matches a used family, and
    // "Stem Ab" keys only to "ab".
    const QList<int> marques = stemsInutiles(d, p, m.pistes);
    // A name without the prefix is compared whole; short keys mark nothing.
    EXPECT_EQ(marques, (QList<int>{stemBois, nu}));
    EXPECT_FALSE(marques.contains(stemCordes));
    EXPECT_FALSE(marques.contains(ab));
}
