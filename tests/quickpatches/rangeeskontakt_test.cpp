// The two Kontakt rows of the quick-patches page and the old-format bank panel,
// without widgets: their labels on both old-format routes, the banks' order, what
// the hide box drops, the ticks that count, the action areas during each kind of
// run, and the open-format row's detail.

#include "faux.h"

#include "quickpatches/panneauanciens.h"

using faux::u8;
using PageSynthes::Action;
using PageSynthes::Rang;
using Etat = DetailPatches::Etat;

namespace {

// n instruments of one bank, named after it.
QList<InstrumentDisque> banque(const QString& editeur, const QString& nom, int n)
{
    // Builds n instruments of format "Kontakt" in bank nom from editeur, named with a three-digit
    // zero-padded index (i = 7 in "Grande" gives "Grande 007"), so every name in a bank is
    // distinct.
    QList<InstrumentDisque> out;
    for (int i = 0; i < n; ++i)
        out << faux::instrument(QStringLiteral("%1 %2").arg(nom).arg(i, 3, 10, QLatin1Char('0')), u8("Kontakt"), nom, editeur);
    return out;
}

// "B+" an enabled button, "B-" a disabled one, "P n/t" a bar with its numbers,
// "P step" a bar with the run's step, "F" all made.
std::string code(const Action& a)
{
    // Reduces an Action to a short code so the case tables can compare whole states. A bar with
    // etape set shows its step text; otherwise it shows valeur/total without spaces, so valeur 2
    // and total 5 give "P 2/5".
    switch (a.genre) {
    case Action::Genre::progression:
        return "P " + (a.etape ? a.texte : QStringLiteral("%1/%2").arg(a.valeur).arg(a.total)).toStdString();
    case Action::Genre::bouton:
        return a.actif ? "B+" : "B-";
    case Action::Genre::fait:
        return "F";
    case Action::Genre::rien:
        break;
    }
    // Genre::rien, and any value outside the listed ones, comes out as "-".
    return "-";
}

// Keys of the panel's rows in display order, used both to check the order and to find a row by
// key.
QStringList cles(const PageSynthes::PanneauAnciens& p)
{
    QStringList out;
    for (const PageSynthes::LigneBanque& l : p.lignes)
        out << l.cle;
    return out;
}

} // namespace

TEST(RangeesKontakt, ButtonsCountOnePassOnlyOnTheResaveRoute)
{
    faux::Environnement env;
    EtatSynthes& s = *env.etat;
    // 450 remaining in one bank, 320 in two others, 12 in a fourth.
    const QList<InstrumentDisque> grande = banque(u8("Acme"), u8("Grande"), 450);
    const QList<InstrumentDisque> cordes = banque(u8("Acme"), u8("Cordes"), 200);
    const QList<InstrumentDisque> vents = banque(u8("Acme"), u8("Vents"), 120);
    const QList<InstrumentDisque> petite = banque(u8("Acme"), u8("Petite"), 12);
    // Every bank is known as old-format, 782 sounds in all; only the remaining list changes from
    // case to case.
    s.setKontaktAnciens(grande + cordes + vents + petite);
    // With Kontakt 8 present, the row's note and help expect the Kontakt 8 wording.
    s.setKontakt8(true);
    PageSynthes::Vue vue;
    // Cordes and Vents are ticked and Petite is not. With all three remaining, the hosted row
    // counts 200 + 120 + 12 = 332 and the header counts the ticked 320. The resave route shows 300
    // for both.
    vue.selectionAnciens = {u8("Acme · Cordes"), u8("Acme · Vents")};
    // The fixed old-format row, the one whose anatomy is read in each case.
    const Rang ancien = Rang::fixe(Rang::Genre::kontaktAncien);

    struct Cas {
        const char* nom;
        bool integre;
        QList<InstrumentDisque> restants;
        const char* ligne;      // the row's button
        const char* selection;  // the header's button
        const char* grande;     // the lines' buttons
        const char* petite;
    };
    // An empty header text means the panel has no selection buttons (p.boutons false). That
    // happens when the ticked banks have nothing remaining. A bank with nothing remaining shows
    // "Tous créés" on its line.
    const Cas cas[] = {
        {"resave, 450", false, grande, "Créer 300 patch(es)", "", "Créer 300 patch(es)", "Tous créés"},
        {"hosted, 450", true, grande, "Créer 450 patch(es)", "", "Créer 450 patch(es)", "Tous créés"},
        {"resave, a selection of 320", false, cordes + vents + petite, "Créer 300 patch(es)",
         "Créer la sélection (300)", "Tous créés", "Créer 12 patch(es)"},
        {"hosted, a selection of 320", true, cordes + vents + petite, "Créer 332 patch(es)",
         "Créer la sélection (320)", "Tous créés", "Créer 12 patch(es)"},
        {"resave, 12", false, petite, "Créer 12 patch(es)", "", "Tous créés", "Créer 12 patch(es)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The route comes from the services' integre flag; the assert checks that the state reads
        // the same value.
        env.services.integre = c.integre;
        s.setAnciensRestants(c.restants);
        ASSERT_EQ(s.integre(), c.integre);

        const PageSynthes::Anatomie a = PageSynthes::anatomie(s, ancien, true, vue);
        EXPECT_EQ(a.action.texte, u8(c.ligne));
        EXPECT_EQ(a.action.note, u8("Kontakt 8 dans Template · quelques secondes par son"));
        EXPECT_EQ(a.action.aide, u8("Kontakt 8 s’ouvre dans Template et crée les patches tout seul."));

        const PageSynthes::PanneauAnciens p = PageSynthes::panneauAnciens(s, vue);
        // With no buttons, the header's text is not read and an empty string stands for it,
        // matching the empty entries of the table.
        EXPECT_EQ(p.boutons ? p.creerSelection.texte : QString(), u8(c.selection));
        // Looks a bank up by key among the panel's rows; a bank with no row gives an empty string.
        const auto texte = [&](const QString& cle) {
            const qsizetype i = cles(p).indexOf(cle);
            return i < 0 ? QString() : p.lignes.at(i).action.texte;
        };
        EXPECT_EQ(texte(u8("Acme · Grande")), u8(c.grande));
        EXPECT_EQ(texte(u8("Acme · Petite")), u8(c.petite));
    }
    // Every press makes at most one pass on the resave route.
    EXPECT_EQ(PageSynthes::plafond(EtatSynthes::parPassage + 1, false), EtatSynthes::parPassage);
    EXPECT_EQ(PageSynthes::plafond(EtatSynthes::parPassage + 1, true), EtatSynthes::parPassage + 1);
}

TEST(RangeesKontakt, BankPanelOrderHideBoxAndTheTicksThatCount)
{
    faux::Environnement env;
    EtatSynthes& s = *env.etat;
    const QList<InstrumentDisque> bois = banque(u8("bois"), u8("Flûtes"), 3);   // "bois · Flûtes"
    const QList<InstrumentDisque> cuivres = banque(u8("Brass Co"), u8("Horns"), 2);
    const QList<InstrumentDisque> alto = banque(u8("alto"), u8("Solo"), 4);     // all made
    const QList<InstrumentDisque> eclats = banque(u8("Éclats"), u8("Perc"), 1); // É sorts after every ASCII letter
    const QList<InstrumentDisque> bis = banque(u8("BOIS"), u8("Flûtes"), 1);    // same key in lower case as "bois"
    // Insertion order is Brass, bois, Éclats, alto, BOIS; parBanque keeps this first-seen order.
    s.setKontaktAnciens(cuivres + bois + eclats + alto + bis);
    // bois keeps 2 of its 3 sounds and alto none, so alto is the only finished bank.
    s.setAnciensRestants(cuivres + bois.mid(0, 2) + eclats + bis);
    s.setKontakt8(true);

    // The groupings by bank key.
    const PageSynthes::ParBanque tous = PageSynthes::parBanque(s.kontaktAnciens());
    // Keys are "editeur · nom", kept in order of first appearance, not sorted. "BOIS" and "bois"
    // stay two banks, so keys are compared with case.
    EXPECT_EQ(tous.cles, (QStringList{u8("Brass Co · Horns"), u8("bois · Flûtes"), u8("Éclats · Perc"), u8("alto · Solo"),
                                      u8("BOIS · Flûtes")}));
    EXPECT_EQ(tous.instruments.value(u8("bois · Flûtes")), bois);
    // A key with no instruments counts 0 rather than failing.
    EXPECT_EQ(tous.nombre(u8("Nobody · Nothing")), 0);

    struct Cas {
        const char* nom;
        bool cacherCrees;
        QSet<QString> coches;
        QStringList lignes;
        QSet<QString> effective;
        qint64 compte;
        bool boutons;
    };
    // The panel sorts ignoring case, so "Brass Co" follows "BOIS" and "Éclats" comes last; "bois"
    // is expected before "BOIS".
    const QStringList toutes{u8("alto · Solo"), u8("bois · Flûtes"), u8("BOIS · Flûtes"), u8("Brass Co · Horns"),
                             u8("Éclats · Perc")};
    // Hiding what is made drops alto, the one bank with nothing remaining.
    const QStringList restantes{u8("bois · Flûtes"), u8("BOIS · Flûtes"), u8("Brass Co · Horns"), u8("Éclats · Perc")};
    // The effective selection keeps only ticked keys that still have sounds left. Its count sums
    // their remaining sounds: bois 2 + Brass Co 2 = 4, or Éclats alone 1. Buttons appear only when
    // that selection is not empty.
    const Cas cas[] = {
        {"nothing ticked", false, {}, toutes, {}, 0, false},
        {"hiding what is made", true, {}, restantes, {}, 0, false},
        {"two banks ticked", false, {u8("bois · Flûtes"), u8("Brass Co · Horns")}, toutes,
         {u8("bois · Flûtes"), u8("Brass Co · Horns")}, 4, true},
        {"only a finished and a vanished bank", false, {u8("alto · Solo"), u8("Gone · Away")}, toutes, {}, 0, false},
        {"a finished bank ticked beside a remaining one", false, {u8("alto · Solo"), u8("Éclats · Perc")}, toutes,
         {u8("Éclats · Perc")}, 1, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        PageSynthes::Vue vue;
        vue.cacherCrees = c.cacherCrees;
        vue.selectionAnciens = c.coches;
        const PageSynthes::PanneauAnciens p = PageSynthes::panneauAnciens(s, vue);
        EXPECT_EQ(cles(p), c.lignes);
        EXPECT_EQ(p.selection, c.effective);
        EXPECT_EQ(p.compte, c.compte);
        EXPECT_EQ(p.boutons, c.boutons);
        // Each row's tick follows the effective selection, so a ticked but finished or vanished
        // bank shows unticked.
        for (const PageSynthes::LigneBanque& l : p.lignes)
            EXPECT_EQ(l.coche, c.effective.contains(l.cle)) << l.cle.toStdString();
    }

    // A finished bank: no tick box, the count of all its sounds, "Tous créés".
    PageSynthes::Vue vue;
    vue.selectionAnciens = {u8("alto · Solo")};
    const PageSynthes::PanneauAnciens p = PageSynthes::panneauAnciens(s, vue);
    // alto sorts first, so the first row is the finished bank.
    const PageSynthes::LigneBanque& fini = p.lignes.first();
    EXPECT_EQ(fini.cle, u8("alto · Solo"));
    EXPECT_EQ(fini.restants, 0);
    EXPECT_FALSE(fini.coche);
    // The count shows all 4 sounds of the bank even though restants is 0.
    EXPECT_EQ(fini.compte, u8("4 sons"));
    EXPECT_EQ(fini.action, PageSynthes::toutCree());
    // bois has 2 of 3 left; its button counts the 2 and carries the same help text as the row's
    // action.
    const PageSynthes::LigneBanque& bois2 = p.lignes.at(1);
    EXPECT_EQ(bois2.restants, 2);
    EXPECT_EQ(bois2.compte, u8("3 sons"));
    EXPECT_EQ(bois2.action, [] {
        Action a = PageSynthes::bouton(2, true);
        a.aide = u8("Kontakt 8 s’ouvre dans Template et crée les patches tout seul.");
        return a;
    }());

    // The header's texts.
    EXPECT_EQ(p.texte, u8("Ancien format Kontakt : Kontakt 8 s’ouvre dans Template et crée les patches tout seul. Ne "
                          "touchez pas à la souris pendant la création."));
    EXPECT_EQ(p.consigne, u8("Cochez les banques à créer, ou utilisez le bouton de chaque ligne."));
    EXPECT_EQ(p.toutDecocher, u8("Tout décocher"));

    // In English the same panel.
    tt::test::Language anglais("en");
    vue.selectionAnciens = {u8("Brass Co · Horns")};
    const PageSynthes::PanneauAnciens en = PageSynthes::panneauAnciens(s, vue);
    EXPECT_EQ(en.creerSelection.texte, u8("Create selection (2)"));
    EXPECT_EQ(en.toutDecocher, u8("Untick all"));
    EXPECT_EQ(en.lignes.first().action.texte, u8("All created"));
}

TEST(RangeesKontakt, ActionAreasFollowEveryRunOfThePage)
{
    faux::Environnement env;
    EtatSynthes& s = *env.etat;
    const QList<InstrumentDisque> ouverts = banque(u8("Acme"), u8("Open"), 6);
    const QList<InstrumentDisque> anciens = banque(u8("Acme"), u8("Old"), 5);
    // Open format: 6 sounds with 4 remaining. Old format: 5 with 3 remaining. The progression of 2
    // of 5 feeds the direct run's bar.
    s.setKontakt(ouverts);
    s.setKontaktRestants(ouverts.mid(0, 4));
    s.setKontaktAnciens(anciens);
    s.setAnciensRestants(anciens.mid(0, 3));
    s.setKontakt8(true);
    s.setProgression({2, 5});
    const NKS::Banque nks = faux::banqueNKS(u8("Pads"), {u8("A")});
    PageSynthes::Vue vue;
    vue.selectionAnciens = {u8("Acme · Old")};
    const Rang kontakt = Rang::fixe(Rang::Genre::kontakt);
    const Rang ancien = Rang::fixe(Rang::Genre::kontaktAncien);

    // Clears every kind of run so each case starts idle; otherwise one case's flag would carry
    // into the next.
    const auto remettre = [&] {
        s.setEnCours(std::nullopt);
        s.setSineEnCours(false);
        s.setNksEnCours(std::nullopt);
        s.setKontaktEnCours(false);
        s.setResaveEnCours(false);
        s.setResaveEtape(QString());
    };
    struct Cas {
        const char* nom;
        std::function<void()> etat;
        const char* kontakt;
        const char* ancien;
        const char* panneau; // the selection's and the bank's buttons
    };
    // Any run of another kind disables every button. The direct run shows its bar only on the
    // open-format row, and the old-format run its step only on the old-format row. The panel's
    // buttons are disabled during both.
    const Cas cas[] = {
        {"idle", [] {}, "B+", "B+", "B+"},
        {"a player", [&] { s.setEnCours(Synthes::Lecteur::serum); }, "B-", "B-", "B-"},
        {"SINE", [&] { s.setSineEnCours(true); }, "B-", "B-", "B-"},
        {"an NKS bank", [&] { s.setNksEnCours(nks.id()); }, "B-", "B-", "B-"},
        {"the direct Kontakt run", [&] { s.setKontaktEnCours(true); }, "P 2/5", "B-", "B-"},
        {"an old-format run",
         [&] {
             s.setResaveEnCours(true);
             s.setResaveEtape(u8("Kontakt ré-enregistre Strings (2/5)"));
         },
         "B-", "P Kontakt ré-enregistre Strings (2/5)", "B-"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        remettre();
        c.etat();
        EXPECT_EQ(code(PageSynthes::anatomie(s, kontakt, true, vue).action), c.kontakt);
        EXPECT_EQ(code(PageSynthes::anatomie(s, ancien, true, vue).action), c.ancien);
        const PageSynthes::PanneauAnciens p = PageSynthes::panneauAnciens(s, vue);
        // Acme · Old is ticked and has 3 remaining, so the panel always has its buttons here.
        ASSERT_TRUE(p.boutons);
        EXPECT_EQ(code(p.creerSelection), c.panneau);
        EXPECT_EQ(code(p.lignes.first().action), c.panneau);
    }

    // The direct row shows the numbers of its run, unclamped; the old-format row its
    // step, never the numbers, even with a total of 0.
    remettre();
    // A 0 of 0 progression: the text keeps the raw "0 / 0" while the total field reads 1.
    s.setProgression({0, 0});
    s.setKontaktEnCours(true);
    const Action direct = PageSynthes::anatomie(s, kontakt, true, vue).action;
    EXPECT_EQ(direct.texte, u8("0 / 0"));
    EXPECT_EQ(direct.total, 1);
    EXPECT_FALSE(direct.etape);
    remettre();
    s.setResaveEnCours(true);
    // The old-format bar shows this step text in place of numbers, and its total also reads 1.
    s.setResaveEtape(u8("Préparation des copies"));
    const Action resave = PageSynthes::anatomie(s, ancien, true, vue).action;
    EXPECT_EQ(resave.genre, Action::Genre::progression);
    EXPECT_TRUE(resave.etape);
    EXPECT_EQ(resave.texte, u8("Préparation des copies"));
    EXPECT_EQ(resave.total, 1);
    remettre();

    // Titles, counts, keys; the results read under "kontakt" and "ancien".
    s.setBilan(u8("kontakt"), u8("4 patch(es) créé(s)"));
    s.setBilan(u8("kontaktAncien"), u8("ignored"));
    s.setBilan(u8("ancien"), u8("3 patch(es) créé(s)"));
    const PageSynthes::Anatomie k = PageSynthes::anatomie(s, kontakt, true, vue);
    // Only the open-format row names a publisher; the old-format row's is empty.
    EXPECT_EQ(k.editeur, u8("Native Instruments"));
    EXPECT_EQ(k.titre, u8("Kontakt (banques ouvertes)"));
    EXPECT_EQ(k.compte, u8("6 sons"));
    // The button counts the 4 open-format sounds still remaining.
    EXPECT_EQ(k.action, PageSynthes::bouton(4, true));
    EXPECT_EQ(k.resultat, u8("4 patch(es) créé(s)"));
    const PageSynthes::Anatomie a = PageSynthes::anatomie(s, ancien, false, vue);
    EXPECT_EQ(a.editeur, QString());
    EXPECT_EQ(a.id, u8("kontaktAncien"));
    EXPECT_EQ(a.titre, u8("Kontakt (ancien format)"));
    EXPECT_EQ(a.compte, u8("5 sons"));
    EXPECT_EQ(a.resultat, u8("3 patch(es) créé(s)"));

    // Nothing left: "Tous créés" on both rows.
    s.setKontaktRestants({});
    s.setAnciensRestants({});
    EXPECT_EQ(PageSynthes::anatomie(s, kontakt, true, vue).action, PageSynthes::toutCree());
    EXPECT_EQ(PageSynthes::anatomie(s, ancien, true, vue).action, PageSynthes::toutCree());
}

TEST(RangeesKontakt, OpenFormatDetailMarksWhatRemains)
{
    faux::Environnement env;
    EtatSynthes& s = *env.etat;
    const QList<InstrumentDisque> ouverts = banque(u8("Acme"), u8("Open"), 3);
    s.setKontakt(ouverts);
    // The same destinations serve every case; only the remaining list changes.
    const PageSynthes::Destinations d = PageSynthes::Destinations::programme();

    struct Cas {
        const char* nom;
        QList<InstrumentDisque> restants;
        QList<Etat> etats;
    };
    // A remaining instrument counts by its path alone.
    InstrumentDisque renomme = ouverts.at(2);
    renomme.nom = u8("Another name");
    const Cas cas[] = {
        {"two remaining", {ouverts.at(0), renomme}, {Etat::aFaire, Etat::fait, Etat::aFaire}},
        {"none remaining", {}, {Etat::fait, Etat::fait, Etat::fait}},
        {"one elsewhere", {faux::instrument(u8("Elsewhere"))}, {Etat::fait, Etat::fait, Etat::fait}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        s.setKontaktRestants(c.restants);
        const std::optional<QList<DetailPatches::Element>> elements =
            PageSynthes::elements(s, Rang::fixe(Rang::Genre::kontakt), d);
        // The open-format row always yields a list of elements.
        ASSERT_TRUE(elements);
        QList<Etat> etats;
        for (const DetailPatches::Element& e : *elements)
            etats << e.etat;
        EXPECT_EQ(etats, c.etats);
    }
    // With no remaining list, the first element carries the instrument's path, name and bank
    // "Open", and reads as made.
    const QList<DetailPatches::Element> elements = PageSynthes::elementsKontakt(ouverts, {});
    EXPECT_EQ(elements.first(), (DetailPatches::Element{ouverts.at(0).chemin, ouverts.at(0).nom, u8("Open"), Etat::fait}));
    // The old-format row opens its bank panel, not a grid.
    EXPECT_FALSE(PageSynthes::elements(s, Rang::fixe(Rang::Genre::kontaktAncien), d));
}
