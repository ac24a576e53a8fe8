// The patch list's rules: sectioning by desk or by group, the order of sections
// and patches, folding past the threshold, the counters, badges and tooltips, and
// the rows of its model.

#include "ui/modelelistepatches.h"
#include "ui/pupitres.h"

#include "parcourirtest.h"

using parcourir::Champs;
using parcourir::entree;
using parcourir::noms;
using parcourir::serie;

namespace {

// The section titles in display order.
QStringList nomsSections(const QList<Pupitres::Section>& sections)
{
    QStringList out;
    for (const auto& s : sections)
        out << s.nom;
    return out;
}

// Ten patches of a vendor, of which `groupes` have a group.
QList<Patch> dix(const QString& editeur, int groupes)
{
    QList<Patch> out;
    for (int i = 0; i < 10; ++i) {
        // Odd i are "violon" with rank 1 and even i are "cor" with rank 6, so by desk Violons
        // comes before Cors.
        Champs c{i % 2 ? QStringLiteral("violon") : QStringLiteral("cor"), i % 2 ? 1 : 6};
        // The first `groupes` patches get the group, so dix(x, 6) has six of ten grouped.
        if (i < groupes)
            c.groupe = QStringLiteral("Legato");
        out << entree(editeur, QStringLiteral("B"), QStringLiteral("P%1").arg(i), c);
    }
    return out;
}

// The text of every row of the model.
QStringList lignes(const ModeleListePatches& m)
{
    QStringList out;
    // Reads column 0 of each row in order, through the model's own data.
    for (int i = 0; i < m.rowCount(); ++i)
        out << m.data(m.index(i)).toString();
    return out;
}

} // namespace

// Five of ten is exactly half and stays by desk, while six switches to groups. The two factory
// vendors are sectioned by group even with no group at all, so every patch lands in Général.
TEST(ListePatches, SectionedByGroupWhenMoreThanHalfHaveOneOrAllAreFactoryPatches)
{
    struct Cas {
        const char* quoi;
        QList<Patch> patches;
        QStringList sections;
    };
    const Cas cas[] = {
        {"five of ten with a group: by desk", dix(QStringLiteral("Acme"), 5), {QStringLiteral("Violons"), QStringLiteral("Cors")}},
        {"six of ten: by group, the others in Général", dix(QStringLiteral("Acme"), 6),
         {QString::fromUtf8("Général"), QStringLiteral("Legato")}},
        {"factory patches without any group", dix(QStringLiteral("Apple"), 0), {QString::fromUtf8("Général")}},
        {"factory patches of Alchemy", dix(QStringLiteral("Alchemy"), 0), {QString::fromUtf8("Général")}},
        {"no patch, no section", {}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(nomsSections(Pupitres::sections(c.patches)), c.sections);
    }
    // Apple and Alchemy together are still factory patches; one other vendor is not.
    QList<Patch> melange = dix(QStringLiteral("Apple"), 0) + dix(QStringLiteral("Alchemy"), 0);
    EXPECT_TRUE(Pupitres::parGroupe(melange));
    // One patch from another vendor is enough to turn the grouping off.
    melange << entree(QStringLiteral("Acme"), QStringLiteral("B"), QStringLiteral("X"));
    EXPECT_FALSE(Pupitres::parGroupe(melange));
}

TEST(ListePatches, SectionsAndPatchesAreOrdered)
{
    // By desk: the rank of each section's first patch, then the names by character
    // code (upper-case first); an unknown family falls into Autres.
    const QList<Patch> pupitres{
        entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("Horn 10"), Champs{QStringLiteral("cor"), 12}),
        entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("Horn 2"), Champs{QStringLiteral("cor"), 12}),
        entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("viola"), Champs{QStringLiteral("alto"), 3}),
        entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("Zap"), Champs{QStringLiteral("inconnue"), 3}),
        entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("Arp"), Champs{QStringLiteral("synth_arp"), 40}),
    };
    // Alto and the unknown family share rank 3, so their titles are ordered by character code;
    // Cors (12) and the arpeggio desk (40) follow by rank.
    const QList<Pupitres::Section> s = Pupitres::sections(pupitres);
    EXPECT_EQ(nomsSections(s), (QStringList{QStringLiteral("Altos"), QStringLiteral("Autres"), QStringLiteral("Cors"),
                                            QString::fromUtf8("Synthés (arpèges)")}));
    // Inside a section, "Horn 2" comes before "Horn 10", so numbers in patch names compare by
    // value.
    EXPECT_EQ(noms(s.at(2).patches), (QStringList{QStringLiteral("Horn 2"), QStringLiteral("Horn 10")}));

    // Two desk sections of equal rank: character-code order, "Zz" before "aa".
    const QList<Patch> codes{entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("a"), Champs{QStringLiteral("piano"), 7}),
                             entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("b"), Champs{QStringLiteral("harpe"), 7})};
    // Both have rank 7, so 'H' before 'P' decides the order. The section title comes from the
    // family, not from the patch name.
    EXPECT_EQ(nomsSections(Pupitres::sections(codes)), (QStringList{QStringLiteral("Harpe"), QStringLiteral("Piano / claviers")}));

    // By group: Finder order of the groups, numbers by value, case ignored.
    QList<Patch> groupes;
    // groupes.size() gives the names "P 0" to "P 3". Every patch has a group, so sectioning is by
    // group, and the repeated "Vol 10" merges into one section.
    for (const char* g : {"Vol 10", "vol 2", "Articulations", "Vol 10"})
        groupes << entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("P %1").arg(groupes.size()),
                          Champs{{}, 99, QString::fromLatin1(g)});
    EXPECT_EQ(nomsSections(Pupitres::sections(groupes)),
              (QStringList{QStringLiteral("Articulations"), QStringLiteral("vol 2"), QStringLiteral("Vol 10")}));
}

// seuil depends on the number of sections: a list folds above 45 patches with two sections and
// above 120 with one. A folded section shows 30 patches, and an open one shows them all.
TEST(ListePatches, FoldingPastTheThreshold)
{
    struct Cas {
        const char* quoi;
        qsizetype n;
        qsizetype sections;
        qsizetype visibles;
        bool bouton;
    };
    const Cas cas[] = {
        {"two sections: 45 shown whole", 45, 2, 45, false},
        {"two sections: 46 folded to 30", 46, 2, 30, true},
        {"one section: 120 shown whole", 120, 1, 120, false},
        {"one section: 121 folded to 30", 121, 1, 30, true},
        {"one section: 31 shown whole", 31, 1, 31, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const qsizetype seuil = Pupitres::seuil(c.sections);
        EXPECT_EQ(Pupitres::repliable(c.n, seuil), c.bouton);
        EXPECT_EQ(Pupitres::visibles(c.n, seuil, false), c.visibles);
        EXPECT_EQ(Pupitres::visibles(c.n, seuil, true), c.n);
    }
    // The button counts the hidden patches: 46 − 30 = 16, 121 − 30 = 91.
    EXPECT_EQ(Pupitres::texteRepli(46, false), QStringLiteral("Afficher les 16 autres"));
    EXPECT_EQ(Pupitres::texteRepli(121, false), QStringLiteral("Afficher les 91 autres"));
    EXPECT_EQ(Pupitres::texteRepli(121, true), QStringLiteral("Replier"));
    // The fold state is keyed by bank and section title joined with '/'.
    EXPECT_EQ(Pupitres::cleRepli(QStringLiteral("Banque A"), QStringLiteral("Violons")), QStringLiteral("Banque A/Violons"));
}

TEST(ListePatches, TheModelBuildsRowsOfThreeFoldsAndUnfoldsAndKeepsWhatWasUnfoldedPerTitle)
{
    // The window supplies the Etat that the model reads the selection from.
    fenetre::Fenetre f;
    ModeleListePatches m(*f.etat);
    // Two sections: 46 violins (folded) and 4 horns.
    const QList<Patch> violons = serie(QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("Vln"), 46, Champs{QStringLiteral("violon"), 1});
    const QList<Patch> cors = serie(QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("Horn"), 4, Champs{QStringLiteral("cor"), 6});
    m.setPatches(QStringLiteral("A"), violons + cors);
    ASSERT_EQ(m.sections().size(), 2);
    // Header, 10 rows of three (30 patches), fold button; header, 2 rows.
    EXPECT_EQ(m.rowCount(), 1 + 10 + 1 + 1 + 2);
    EXPECT_EQ(m.data(m.index(0)).toString(), QStringLiteral("Violons"));
    EXPECT_EQ(m.data(m.index(1)).toString(), QStringLiteral("Vln 1 | Vln 2 | Vln 3"));
    // Index 11 follows the header and ten rows, so it is the fold button.
    EXPECT_EQ(m.data(m.index(11)).toString(), QStringLiteral("Afficher les 16 autres"));
    // Row 13 holds Horn 1 to 3, and row 14 holds only Horn 4.
    EXPECT_EQ(m.data(m.index(14)).toString(), QStringLiteral("Horn 4"));
    EXPECT_TRUE(m.ligne(0).premiere);
    // premiere marks only the first section's header, not the header at index 12.
    EXPECT_FALSE(m.ligne(12).premiere);

    // Opening section 0 shows all 46 violins in 16 rows: fifteen full rows, then one holding only
    // Vln 46.
    m.basculer(0);
    EXPECT_TRUE(m.ouvert(0));
    EXPECT_EQ(m.rowCount(), 1 + 16 + 1 + 1 + 2);
    EXPECT_EQ(m.data(m.index(16)).toString(), QStringLiteral("Vln 46"));
    EXPECT_EQ(m.data(m.index(17)).toString(), QStringLiteral("Replier"));
    EXPECT_EQ(m.patchesLigne(16).size(), 1);

    // Another bank with a section of the same name starts folded; coming back, the
    // first one is still unfolded.
    m.setPatches(QStringLiteral("B"), serie(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("Vln"), 46, Champs{QStringLiteral("violon"), 1})
                                          + cors);
    // The key "B/Violons" differs from "A/Violons", so the new bank starts folded.
    EXPECT_FALSE(m.ouvert(0));
    m.setPatches(QStringLiteral("A"), violons + cors);
    EXPECT_TRUE(m.ouvert(0));
    m.basculer(0);
    // Folding again gives 15 rows: 1 + 10 + 1 + 1 + 2.
    EXPECT_EQ(m.rowCount(), 15);
    EXPECT_EQ(lignes(m).at(11), QStringLiteral("Afficher les 16 autres"));

    // An empty list: no row, and "Tout décocher".
    m.setPatches(QStringLiteral("C"), {});
    EXPECT_EQ(m.rowCount(), 0);
    // An empty list counts as all checked, so the link offers to uncheck.
    EXPECT_TRUE(m.toutCoche());
    EXPECT_EQ(Pupitres::lienTout(m.toutCoche()), QStringLiteral("Tout décocher"));
}

TEST(ListePatches, CountersFollowTheSelection)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    ModeleListePatches m(etat);
    const QList<Patch> violons = serie(QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("Vln"), 12, Champs{QStringLiteral("violon"), 1});
    const QList<Patch> cors = serie(QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("Horn"), 2, Champs{QStringLiteral("cor"), 6});
    m.setPatches(QStringLiteral("A"), violons + cors);
    int changements = 0;
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&] { ++changements; });

    // One cocher call on three patches sends a single dataChanged.
    etat.cocher(violons.mid(0, 3), true);
    EXPECT_EQ(changements, 1);
    EXPECT_EQ(m.coches(0), 3);
    EXPECT_EQ(Pupitres::compteur(m.coches(0), 12), QStringLiteral("3/12"));
    // With nothing checked in the horn section, the counter shows only the total.
    EXPECT_EQ(Pupitres::compteur(m.coches(1), 2), QStringLiteral("2"));
    EXPECT_FALSE(m.toutCoche());
    EXPECT_EQ(Pupitres::lienTout(m.toutCoche()), QStringLiteral("Tout cocher"));

    // The three violins already checked are counted once, so the total is 12 + 2 = 14.
    etat.cocher(violons + cors, true);
    EXPECT_TRUE(m.toutCoche());
    EXPECT_EQ(m.cochesTotal(), 14);
    EXPECT_EQ(Pupitres::lienTout(m.toutCoche()), QStringLiteral("Tout décocher"));
    EXPECT_TRUE(m.estCoche(cors.first()));
}

TEST(ListePatches, BadgesAndTooltipsNameThePlayer)
{
    const Patch logic = entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("Legato Strings"));
    const Patch kontakt = entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("Legato"), Champs{{}, 99, {}, QStringLiteral("Kontakt")});
    const Patch sine = entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("Horns"), Champs{{}, 99, {}, QStringLiteral("SINE")});
    const Patch autre = entree(QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("Pad"), Champs{{}, 99, {}, QStringLiteral("Spitfire")});
    // A patch whose source is "patch" gets no badge. Two known sources get one letter, and the
    // other source shown gets its first two letters in upper case.
    EXPECT_EQ(Pupitres::badge(logic), QString());
    EXPECT_EQ(Pupitres::badge(kontakt), QStringLiteral("K"));
    EXPECT_EQ(Pupitres::badge(sine), QStringLiteral("S"));
    EXPECT_EQ(Pupitres::badge(autre), QStringLiteral("SP"));
    EXPECT_EQ(Pupitres::infobulle(logic), QStringLiteral("Legato Strings"));
    // For a source other than "patch", the tooltip says there is no patch yet and names the player
    // that will load the instrument.
    EXPECT_EQ(Pupitres::infobulle(kontakt), QStringLiteral("Legato — instrument Kontakt sans patch : il sera chargé par le lecteur"));
    EXPECT_EQ(Pupitres::infobulleBadge(kontakt), QStringLiteral("Pas encore de patch : Kontakt chargera l’instrument"));
}
