// The quick-patches page's logic without its widgets: which rows exist and in what
// order, the maker groups and the list's items, the maker lines' figures, each
// row's anatomy, and the detail of an open row.

#include "faux.h"

#include "quickpatches/detailpatches.h"
#include "quickpatches/pagesynthes.h"

using faux::u8;
using PageSynthes::Action;
using PageSynthes::Item;
using PageSynthes::Rang;
using Etat = DetailPatches::Etat;

namespace {

// This helper builds a player line with presets named P0, P1 and so on. By default it has 3
// presets, 2 of them new.
EtatSynthes::Ligne ligne(Synthes::Lecteur lecteur, qint64 nouveaux = 2, int presets = 3)
{
    EtatSynthes::Ligne l;
    l.lecteur = lecteur;
    for (int i = 0; i < presets; ++i)
        l.presets << faux::preset(QStringLiteral("P%1").arg(i));
    l.nouveaux = nouveaux;
    return l;
}

// This helper builds an NKS bank with presets named nom0, nom1 and so on, and sets its maker and
// new count. magic is passed on to faux::banqueNKS unchanged.
NKS::Banque banque(const QString& editeur, const QString& nom, int nouveaux = 1, int presets = 2, quint32 magic = 0x41414141)
{
    QStringList noms;
    for (int i = 0; i < presets; ++i)
        noms << nom + QString::number(i);
    NKS::Banque b = faux::banqueNKS(nom, noms, true, magic);
    b.editeur = editeur;
    b.nouveaux = nouveaux;
    return b;
}

// Every player, the three fixed rows, no NKS bank.
void toutRemplir(EtatSynthes& s)
{
    // One line is added per player in Synthes::lecteurs(), each with the helper's default counts.
    QList<EtatSynthes::Ligne> lignes;
    for (const Synthes::Lecteur l : Synthes::lecteurs())
        lignes << ligne(l);
    s.setLignes(lignes);
    s.setKontakt({faux::instrument(u8("Violins"))});
    s.setKontaktRestants({faux::instrument(u8("Violins"))});
    s.setKontaktAnciens({faux::instrument(u8("Horns")), faux::instrument(u8("Tuba"))});
    s.setAnciensRestants({faux::instrument(u8("Horns"))});
    s.setKontakt8(true);
    s.setSineTotal(4);
    s.setSineNouveaux(1);
}

// One line per item: "— " a divider, "[maker: names]" a maker line, "maker | name"
// a row showing its maker, "  name" a row under its maker line, "> id" a detail.
QStringList decrire(const QList<Item>& items)
{
    QStringList out;
    for (const Item& i : items) {
        switch (i.genre) {
        case Item::Genre::tri:
        case Item::Genre::aucun:
            // Sort-progress and empty-text items are written as their raw text.
            out << i.texte;
            break;
        case Item::Genre::separateur:
            out << u8("—");
            break;
        case Item::Genre::editeur: {
            QStringList noms;
            for (const Rang& r : i.rangs)
                noms << r.nom();
            out << u8("[%1: %2]").arg(i.editeur, noms.join(u8(", ")));
            break;
        }
        case Item::Genre::rangee:
            // When montrer is set the row shows its maker before a bar. Otherwise it is indented
            // under its maker line.
            out << (i.montrer ? i.rang.editeur() + u8(" | ") + i.rang.nom() : u8("  ") + i.rang.nom());
            break;
        case Item::Genre::detail:
            out << u8("> ") + i.rang.id();
            break;
        }
    }
    return out;
}

} // namespace

// A maker with several rows becomes one bracketed line listing them. A maker with one row shows
// that row with its maker. Separators go between makers, which are sorted by name.
TEST(PageSynthes, EveryPlayerAndTheFixedRowsGroupByMakerInFrench)
{
    faux::Environnement env;
    EtatSynthes& s = *env.etat;
    toutRemplir(s);

    PageSynthes::Vue vue;
    EXPECT_EQ(decrire(PageSynthes::items(s, vue)),
              (QStringList{u8("[Arturia: Instruments Arturia, Pigments]"), u8("—"), u8("Best Service | Engine Player"),
                           u8("—"), u8("Crow Hill | Glass Strings"), u8("—"), u8("Decent Samples | Decent Sampler"),
                           u8("—"), u8("IK Multimedia | MODO BASS 2"), u8("—"), u8("KeySolutions | Traveler"), u8("—"),
                           u8("[Native Instruments: Kontakt, Kontakt (ancien format)]"), u8("—"),
                           u8("Orchestral Tools | SINE Player"), u8("—"), u8("Spectrasonics | Keyscape"), u8("—"),
                           u8("[Toontrack: EZdrummer, EZkeys]"), u8("—"), u8("Xfer Records | Serum")}));

    // Unfolded makers list their rows under their line; the open row's detail
    // follows it.
    vue.editeursOuverts = {u8("Arturia"), u8("Toontrack")};
    // vue.ouvert takes a row id. "ezkeys" is one of the ids checked at the end of this test.
    vue.ouvert = u8("ezkeys");
    const QStringList ouverts = decrire(PageSynthes::items(s, vue));
    EXPECT_EQ(ouverts.mid(0, 4), (QStringList{u8("[Arturia: Instruments Arturia, Pigments]"), u8("  Instruments Arturia"),
                                              u8("  Pigments"), u8("—")}));
    // The last six items show Toontrack's unfolded rows, then EZkeys's detail, then the separator
    // and Serum.
    EXPECT_EQ(ouverts.mid(ouverts.size() - 6),
              (QStringList{u8("[Toontrack: EZdrummer, EZkeys]"), u8("  EZdrummer"), u8("  EZkeys"), u8("> ezkeys"), u8("—"),
                           u8("Xfer Records | Serum")}));

    // A row standing alone carries its detail too; a folded maker hides it.
    vue.ouvert = u8("serum");
    EXPECT_EQ(decrire(PageSynthes::items(s, vue)).last(), u8("> serum"));
    vue.ouvert = u8("pigments");
    vue.editeursOuverts.clear();
    // Pigments belongs to Arturia's group. With every maker folded, its detail item is not
    // produced.
    EXPECT_FALSE(decrire(PageSynthes::items(s, vue)).contains(u8("> pigments")));

    // The rows' identities.
    QStringList ids;
    // With false nothing is hidden, so all fourteen rows come back in display order.
    for (const Rang& r : PageSynthes::rangs(s, false))
        ids << r.id();
    EXPECT_EQ(ids, (QStringList{u8("arturia"), u8("pigments"), u8("engine"), u8("glass"), u8("decent"), u8("modo"),
                                u8("traveler"), u8("kontakt"), u8("kontaktAncien"), u8("sine"), u8("keyscape"),
                                u8("ezdrummer"), u8("ezkeys"), u8("serum")}));
}

// Makers sort by lower-case code points, but rows are grouped by the exact maker string. "ARTURIA"
// and "Arturia" get separate entries, and both input orders give the same list.
TEST(PageSynthes, MakersAreSortedByLowerCaseCodePointsAndKeepAFixedOrder)
{
    faux::Environnement env;
    EtatSynthes& s = *env.etat;
    s.setLignes({ligne(Synthes::Lecteur::pigments), ligne(Synthes::Lecteur::arturia)});

    struct Cas {
        const char* nom;
        QList<NKS::Banque> banques;
        QStringList attendu;
    };
    const Cas cas[] = {
        {"same maker joins, other case stands beside",
         {banque(u8("ARTURIA"), u8("Mini V")), banque(u8("Arturia"), u8("Analog Lab"))},
         {u8("ARTURIA | Mini V"), u8("—"), u8("[Arturia: Analog Lab, Instruments Arturia, Pigments]")}},
        {"the same banks listed the other way round",
         {banque(u8("Arturia"), u8("Analog Lab")), banque(u8("ARTURIA"), u8("Mini V"))},
         {u8("ARTURIA | Mini V"), u8("—"), u8("[Arturia: Analog Lab, Instruments Arturia, Pigments]")}},
        {"an empty maker comes first",
         {banque(u8("Zeta"), u8("Z")), banque(QString(), u8("Sans nom"))},
         {u8(" | Sans nom"), u8("—"), u8("[Arturia: Instruments Arturia, Pigments]"), u8("—"), u8("Zeta | Z")}},
        {"equal keys keep the controller's order",
         {banque(u8("Acme"), u8("PADS"), 1, 2, 1), banque(u8("Acme"), u8("Pads"), 1, 2, 2)},
         {u8("[Acme: PADS, Pads]"), u8("—"), u8("[Arturia: Instruments Arturia, Pigments]")}},
        {"and the other way round",
         {banque(u8("Acme"), u8("Pads"), 1, 2, 2), banque(u8("Acme"), u8("PADS"), 1, 2, 1)},
         {u8("[Acme: Pads, PADS]"), u8("—"), u8("[Arturia: Instruments Arturia, Pigments]")}},
        // U+FF5A (ｚ) comes before U+1F3B9 (🎹) by code points, after it by UTF-16 units.
        {"code points, not UTF-16 units",
         {banque(u8("\U0001F3B9 Keys"), u8("A")), banque(u8("\uFF5A"), u8("B"))},
         {u8("[Arturia: Instruments Arturia, Pigments]"), u8("—"), u8("\uFF5A | B"), u8("—"), u8("\U0001F3B9 Keys | A")}},
        // Canonical composition: "É" composed and decomposed are one key, with no
        // folding of its accent (after "F"); the two keep the order of their rows.
        {"composed and decomposed are one key",
         {banque(u8("E\u0301cho"), u8("b")), banque(u8("F"), u8("x")), banque(u8("\u00C9cho"), u8("a"))},
         {u8("[Arturia: Instruments Arturia, Pigments]"), u8("—"), u8("F | x"), u8("—"), u8("\u00C9cho | a"), u8("—"),
          u8("E\u0301cho | b")}},
    };
    // Each case replaces the banks. The two players' rows stay, and an empty Vue hides nothing and
    // unfolds nothing.
    for (const Cas& c : cas) {
        s.setNks(c.banques);
        EXPECT_EQ(decrire(PageSynthes::items(s, {})), c.attendu) << c.nom;
    }
}

// With cacherCrees, rows with nothing new disappear. A group left with one row shows as that
// single row, and a group left empty disappears with its separator.
TEST(PageSynthes, HidingWhatIsMadeShrinksGroupsAndTheirLines)
{
    faux::Environnement env;
    EtatSynthes& s = *env.etat;
    toutRemplir(s);
    QList<EtatSynthes::Ligne> lignes;
    for (const Synthes::Lecteur l : Synthes::lecteurs()) {
        // Toontrack keeps EZdrummer only, Arturia nothing, every other player one.
        const bool rien = l == Synthes::Lecteur::ezkeys || l == Synthes::Lecteur::arturia || l == Synthes::Lecteur::pigments;
        lignes << ligne(l, rien ? 0 : 1);
    }
    s.setLignes(lignes);
    // The SINE and open-Kontakt counts drop to zero. The old-format row stays, because toutRemplir
    // left Horns still to do.
    s.setSineNouveaux(0);
    s.setKontaktRestants({});

    PageSynthes::Vue vue;
    vue.cacherCrees = true;
    EXPECT_EQ(decrire(PageSynthes::items(s, vue)),
              (QStringList{u8("Best Service | Engine Player"), u8("—"), u8("Crow Hill | Glass Strings"), u8("—"),
                           u8("Decent Samples | Decent Sampler"), u8("—"), u8("IK Multimedia | MODO BASS 2"), u8("—"),
                           u8("KeySolutions | Traveler"), u8("—"), u8("Native Instruments | Kontakt (ancien format)"),
                           u8("—"), u8("Spectrasonics | Keyscape"), u8("—"), u8("Toontrack | EZdrummer"), u8("—"),
                           u8("Xfer Records | Serum")}));

    // Each kind's own count decides.
    struct Cas {
        const char* nom;
        std::function<void()> changer;
        QString id;
    };
    // Each case makes one hidden kind count something new again. Its row id must appear only after
    // the change.
    const Cas cas[] = {
        {"sine", [&] { s.setSineNouveaux(2); }, u8("sine")},
        {"kontakt", [&] { s.setKontaktRestants({faux::instrument(u8("Violins"))}); }, u8("kontakt")},
        {"nks", [&] { s.setNks({banque(u8("Acme"), u8("Pads"), 3)}); }, EtatSynthes::cleNKS(banque(u8("Acme"), u8("Pads")).id())},
    };
    for (const Cas& c : cas) {
        QStringList avant;
        for (const Rang& r : PageSynthes::rangs(s, true))
            avant << r.id();
        EXPECT_FALSE(avant.contains(c.id)) << c.nom;
        c.changer();
        QStringList apres;
        for (const Rang& r : PageSynthes::rangs(s, true))
            apres << r.id();
        EXPECT_TRUE(apres.contains(c.id)) << c.nom;
    }
    s.setNks({banque(u8("Acme"), u8("Pads"), 0)});
    // The hidden rows are the three players with 0 new plus the NKS bank set to 0 new. That makes
    // rangs(true) four shorter than rangs(false).
    EXPECT_EQ(PageSynthes::rangs(s, true).size(), PageSynthes::rangs(s, false).size() - 3 - 1);
}

TEST(PageSynthes, TheEmptyTextTheSortLineAndTheOldFormatRow)
{
    faux::Environnement env;
    EtatSynthes& s = *env.etat;
    const QString aucun = u8("Aucun de ces lecteurs trouvé sur ce Mac.");

    // Nothing found: the text, but never during a detection.
    EXPECT_EQ(decrire(PageSynthes::items(s, {})), QStringList{aucun});
    // While a detection runs, the list is empty, not even showing the empty text.
    s.setRecherche(true);
    EXPECT_TRUE(PageSynthes::items(s, {}).isEmpty());
    s.setRecherche(false);

    // Old-format instruments need Kontakt 8 for their row; the text stays above it.
    s.setKontaktAnciens({faux::instrument(u8("Horns"))});
    EXPECT_EQ(decrire(PageSynthes::items(s, {})), QStringList{aucun});
    s.setKontakt8(true);
    EXPECT_EQ(decrire(PageSynthes::items(s, {})), (QStringList{aucun, u8("Native Instruments | Kontakt (ancien format)")}));

    // Hiding every row shows no text while something was found.
    s.setSineTotal(3);
    PageSynthes::Vue vue;
    vue.cacherCrees = true;
    EXPECT_TRUE(PageSynthes::items(s, vue).isEmpty());

    // The sort's progress heads the list.
    s.setKontaktTri(EtatSynthes::Avancement{3, 10});
    const QList<Item> items = PageSynthes::items(s, {});
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first().genre, Item::Genre::tri);
    // The item's text shows done and total as "3 / 10".
    EXPECT_EQ(items.first().texte, u8("Kontakt : tri des banques ouvertes et protégées… 3 / 10"));

    // Identities are unique in a list.
    toutRemplir(s);
    s.setNks({banque(u8("Acme"), u8("Pads"))});
    PageSynthes::Vue tout;
    tout.ouvert = u8("serum");
    tout.editeursOuverts = {u8("Arturia"), u8("Toontrack"), u8("Native Instruments")};
    QSet<QString> ids;
    const QList<Item> liste = PageSynthes::items(s, tout);
    for (const Item& i : liste)
        ids.insert(i.id());
    EXPECT_EQ(ids.size(), liste.size());
}

// For a list of rows, editeur() computes a maker's figures: total sounds, the counted text,
// whether players and banks are mixed, and the one action for the whole line.
TEST(PageSynthes, MakerFigures)
{
    faux::Environnement env;
    EtatSynthes& s = *env.etat;
    const auto figures = [&](const QList<Rang>& rangs) { return PageSynthes::editeur(s, u8("Acme"), rangs, {}); };

    const NKS::Banque a = banque(u8("Acme"), u8("A"), 0, 3, 1);
    const NKS::Banque b = banque(u8("Acme"), u8("B"), 0, 4, 2);
    const NKS::Banque c = banque(u8("Acme"), u8("C"), 0, 5, 3);
    const NKS::Banque cinq = banque(u8("Acme"), u8("Cinq"), 5, 6, 4);
    const NKS::Banque autre = banque(u8("Other"), u8("O"), 2, 2, 9);
    const Rang lecteur = Rang::deLigne(ligne(Synthes::Lecteur::serum, 0, 7));

    // Three banks with nothing new: all made.
    PageSynthes::Editeur e = figures({Rang::deBanque(a), Rang::deBanque(b), Rang::deBanque(c)});
    // The three banks hold 3 + 4 + 5 = 12 presets and nothing new, so the action is the all-made
    // marker.
    EXPECT_EQ(e.action, PageSynthes::toutCree());
    EXPECT_EQ(e.action.texte, u8("Tous créés"));
    EXPECT_EQ(e.sons, 12);
    EXPECT_EQ(e.compte, u8("12 sons"));
    EXPECT_FALSE(e.mixte);

    // A player and a bank with nothing new: nothing.
    e = figures({lecteur, Rang::deBanque(a)});
    EXPECT_EQ(e.action.genre, Action::Genre::rien);
    EXPECT_TRUE(e.mixte);
    EXPECT_EQ(e.sons, 10);

    // A player, banks with 5 and 0 new: one button for the five, handing the first bank only.
    const QList<Rang> melange{lecteur, Rang::deBanque(cinq), Rang::deBanque(a)};
    e = figures(melange);
    // The button counts the 0 + 5 + 0 new. aCreer keeps only the bank with new presets, while
    // banques keeps all of the line's banks.
    EXPECT_EQ(e.action, PageSynthes::bouton(5, true));
    EXPECT_EQ(e.action.texte, u8("Créer 5 patch(es)"));
    EXPECT_EQ(e.aCreer, QList<NKS::Banque>{cinq});
    EXPECT_EQ(e.banques, (QList<NKS::Banque>{cinq, a}));

    // Another maker's bank running: the button stays, disabled; one of its own: the progress.
    s.setNksEnCours(autre.id());
    // A bank of another maker is running, so the button stays but is disabled.
    EXPECT_EQ(figures(melange).action, PageSynthes::bouton(5, false));
    s.setNksEnCours(cinq.id());
    s.setProgression({0, 0});
    e = figures(melange);
    EXPECT_EQ(e.action.genre, Action::Genre::progression);
    EXPECT_EQ(e.action.valeur, 0);
    // A 0 / 0 progress still gets a total of 1. The text still shows "0 / 0".
    EXPECT_EQ(e.action.total, 1);
    EXPECT_EQ(e.action.texte, u8("0 / 0"));
    s.setProgression({12, 40});
    EXPECT_EQ(figures(melange).action.texte, u8("12 / 40"));
    s.setNksEnCours(std::nullopt);
    // Any run of the page disables it.
    s.setResaveEnCours(true);
    EXPECT_FALSE(figures(melange).action.actif);
    s.setResaveEnCours(false);

    // The two Kontakt rows: their names, the help, the sounds of both lists.
    s.setKontakt({faux::instrument(u8("V1")), faux::instrument(u8("V2"))});
    s.setKontaktAnciens({faux::instrument(u8("H1")), faux::instrument(u8("H2")), faux::instrument(u8("H3"))});
    // The fourth argument lists the unfolded makers. Naming this one makes e.ouvert true.
    e = PageSynthes::editeur(s, u8("Native Instruments"),
                             {Rang::fixe(Rang::Genre::kontakt), Rang::fixe(Rang::Genre::kontaktAncien)},
                             {u8("Native Instruments")});
    EXPECT_TRUE(e.ouvert);
    EXPECT_EQ(e.resume, u8("Kontakt, Kontakt (ancien format)"));
    EXPECT_EQ(e.aide, u8("2 bibliothèques : Kontakt, Kontakt (ancien format)"));
    // The count adds both lists: 2 open instruments plus 3 older-format ones, giving 5.
    EXPECT_EQ(e.sons, 5);
    EXPECT_EQ(e.action.genre, Action::Genre::rien);
    {
        // The old-format row's name follows the interface language.
        tt::test::Language anglais("en");
        EXPECT_EQ(PageSynthes::editeur(s, u8("Native Instruments"),
                                       {Rang::fixe(Rang::Genre::kontakt), Rang::fixe(Rang::Genre::kontaktAncien)}, {})
                      .resume,
                  u8("Kontakt, Kontakt (old format)"));
    }
}

// anatomie() gives each row its action, texts and chevron. The table checks which runs turn a
// row's button into a progress bar or disable it.
TEST(PageSynthes, RowAnatomyFollowsTheRunsUnderWay)
{
    faux::Environnement env;
    EtatSynthes& s = *env.etat;
    const NKS::Banque a = banque(u8("Acme"), u8("A"), 3, 4, 1);
    const NKS::Banque b = banque(u8("Acme"), u8("B"), 2, 2, 2);
    const Rang serum = Rang::deLigne(ligne(Synthes::Lecteur::serum, 5, 6));
    const Rang nksA = Rang::deBanque(a);
    const Rang nksB = Rang::deBanque(b);
    const Rang sine = Rang::fixe(Rang::Genre::sine);
    s.setSineTotal(9);
    s.setSineNouveaux(4);
    s.setProgression({20, 60});

    // What each row's action area shows: B a button (enabled or not), P a progress bar.
    struct Cas {
        const char* nom;
        std::function<void()> etat;
        const char* serum;
        const char* nksA;
        const char* nksB;
        const char* sine;
    };
    // Every run flag is cleared before each case, so only that case's run is active.
    const auto remettre = [&] {
        s.setEnCours(std::nullopt);
        s.setSineEnCours(false);
        s.setNksEnCours(std::nullopt);
        s.setKontaktEnCours(false);
        s.setResaveEnCours(false);
    };
    // During a resave only SINE's button stays enabled. During a direct Kontakt run every button
    // is disabled. A running NKS bank shows progress only on its own row.
    const Cas cas[] = {
        {"idle", [] {}, "B+", "B+", "B+", "B+"},
        {"another player", [&] { s.setEnCours(Synthes::Lecteur::pigments); }, "B-", "B-", "B-", "B-"},
        {"its own player", [&] { s.setEnCours(Synthes::Lecteur::serum); }, "P", "B-", "B-", "B-"},
        {"resave", [&] { s.setResaveEnCours(true); }, "B-", "B-", "B-", "B+"},
        {"direct Kontakt", [&] { s.setKontaktEnCours(true); }, "B-", "B-", "B-", "B-"},
        {"one NKS bank", [&] { s.setNksEnCours(a.id()); }, "B-", "P", "B-", "B-"},
        {"SINE", [&] { s.setSineEnCours(true); }, "B-", "B-", "B-", "P"},
    };
    // Each action is reduced to a short code. "B+" and "B-" are enabled and disabled buttons, "F"
    // is done, and "-" is no action.
    const auto code = [](const Action& x) {
        switch (x.genre) {
        case Action::Genre::progression:
            return std::string("P");
        case Action::Genre::bouton:
            return std::string(x.actif ? "B+" : "B-");
        case Action::Genre::fait:
            return std::string("F");
        case Action::Genre::rien:
            break;
        }
        return std::string("-");
    };
    for (const Cas& c : cas) {
        remettre();
        c.etat();
        EXPECT_EQ(code(PageSynthes::anatomie(s, serum, true, {}).action), c.serum) << c.nom;
        EXPECT_EQ(code(PageSynthes::anatomie(s, nksA, true, {}).action), c.nksA) << c.nom;
        EXPECT_EQ(code(PageSynthes::anatomie(s, nksB, true, {}).action), c.nksB) << c.nom;
        EXPECT_EQ(code(PageSynthes::anatomie(s, sine, true, {}).action), c.sine) << c.nom;
    }

    // The progress of its own run, even with nothing to make; else all made.
    remettre();
    // Serum with 0 new shows the all-made marker when idle. Once its own run starts, it shows that
    // run's 20 / 60 progress instead.
    const Rang rien = Rang::deLigne(ligne(Synthes::Lecteur::serum, 0, 6));
    EXPECT_EQ(PageSynthes::anatomie(s, rien, true, {}).action, PageSynthes::toutCree());
    s.setEnCours(Synthes::Lecteur::serum);
    EXPECT_EQ(PageSynthes::anatomie(s, rien, true, {}).action, PageSynthes::progression({20, 60}));
    EXPECT_EQ(PageSynthes::anatomie(s, rien, true, {}).action.texte, u8("20 / 60"));
    remettre();

    // Texts, keys, maker column and chevron.
    s.setBilan(u8("serum"), u8("5 patch(es) créé(s)"));
    s.setBilan(EtatSynthes::cleNKS(a.id()), u8("3 patch(es) créé(s)"));
    s.setBilan(u8("sine"), u8("4 patch(es) créé(s)"));
    PageSynthes::Vue vue;
    vue.ouvert = EtatSynthes::cleNKS(a.id());
    // The third argument decides the maker column. With true, Serum shows "Xfer Records". With
    // false, bank A's maker is empty.
    const PageSynthes::Anatomie x = PageSynthes::anatomie(s, serum, true, vue);
    EXPECT_EQ(x.editeur, u8("Xfer Records"));
    EXPECT_EQ(x.titre, u8("Serum"));
    EXPECT_EQ(x.compte, u8("6 sons"));
    EXPECT_EQ(x.action, PageSynthes::bouton(5, true));
    EXPECT_EQ(x.resultat, u8("5 patch(es) créé(s)"));
    EXPECT_FALSE(x.ouvert);
    const PageSynthes::Anatomie y = PageSynthes::anatomie(s, nksA, false, vue);
    EXPECT_EQ(y.editeur, QString());
    EXPECT_EQ(y.titre, u8("A"));
    // A bank's count is its preset count followed by " · NKS".
    EXPECT_EQ(y.compte, u8("4 sons · NKS"));
    EXPECT_EQ(y.resultat, u8("3 patch(es) créé(s)"));
    // vue.ouvert holds bank A's report key, so A's chevron is open while Serum's is not.
    EXPECT_TRUE(y.ouvert);
    const PageSynthes::Anatomie z = PageSynthes::anatomie(s, sine, true, vue);
    EXPECT_EQ(z.editeur, u8("Orchestral Tools"));
    EXPECT_EQ(z.titre, u8("SINE Player"));
    EXPECT_EQ(z.compte, u8("9 sons"));
    EXPECT_EQ(z.resultat, u8("4 patch(es) créé(s)"));

    // The Kontakt rows: title and count.
    s.setKontakt({faux::instrument(u8("V1"))});
    s.setKontaktAnciens({faux::instrument(u8("H1")), faux::instrument(u8("H2"))});
    // The open-Kontakt row counts kontakt(), here 1. It reads its report under "kontakt", while
    // the old-format row uses "ancien".
    const PageSynthes::Anatomie k = PageSynthes::anatomie(s, Rang::fixe(Rang::Genre::kontakt), true, vue);
    EXPECT_EQ(k.titre, u8("Kontakt (banques ouvertes)"));
    EXPECT_EQ(k.compte, u8("1 sons"));
    EXPECT_EQ(k.cleBilan, u8("kontakt"));
    const PageSynthes::Anatomie ka = PageSynthes::anatomie(s, Rang::fixe(Rang::Genre::kontaktAncien), true, vue);
    EXPECT_EQ(ka.titre, u8("Kontakt (ancien format)"));
    EXPECT_EQ(ka.compte, u8("2 sons"));
    EXPECT_EQ(ka.id, u8("kontaktAncien"));
    EXPECT_EQ(ka.cleBilan, u8("ancien"));
}

// elements() turns a row into detail cells. A cell is done when the Destinations function's path
// for it already holds a bundle, and to do otherwise, with exceptions shown below.
TEST(PageSynthes, DetailElementsOfEachRowKind)
{
    faux::Environnement env;
    const QString racine = env.home.home(u8("patches"));
    PageSynthes::Destinations d;
    d.lecteur = [&](Synthes::Lecteur l, const Synthes::Preset& p) { return racine + u8("/") + Synthes::id(l) + u8("/") + p.nom; };
    d.nks = [&](const NKS::Preset& p) { return racine + u8("/nks/") + p.nom; };
    d.sine = [&](const Patch& p) { return racine + u8("/sine/") + p.name; };

    // Players: ids are positions, so two presets of one name stay apart.
    EtatSynthes::Ligne l = ligne(Synthes::Lecteur::serum, 0, 0);
    // The two Bass presets share a name and a folder. Only their positions, "0" and "1", tell them
    // apart.
    l.presets << faux::preset(u8("Bass"), u8("Basses")) << faux::preset(u8("Bass"), u8("Basses"));
    Synthes::Preset rangee = faux::preset(u8("Lead"), u8("Leads"));
    rangee.dossier = u8("Factory");
    l.presets << rangee;
    faux::bundle(racine + u8("/serum/Lead"));
    const QList<DetailPatches::Element> lecteur = PageSynthes::elements(l, d);
    // A preset with a folder gets the group "folder · category". Lead counts as done because its
    // bundle was just made.
    EXPECT_EQ(lecteur, (QList<DetailPatches::Element>{{u8("0"), u8("Bass"), u8("Basses"), Etat::aFaire},
                                                     {u8("1"), u8("Bass"), u8("Basses"), Etat::aFaire},
                                                     {u8("2"), u8("Lead"), u8("Factory · Leads"), Etat::fait}}));

    // NKS: without a format nothing can be made, even with a file at its destination.
    NKS::Banque b = faux::banqueNKS(u8("Pads"), {u8("Sans format"), u8("Deja"), u8("Ici"), u8("Neuf")});
    b.presets[0].format = std::nullopt;
    b.deja = {b.presets[1].fichier};
    faux::bundle(racine + u8("/nks/Sans format"));
    faux::bundle(racine + u8("/nks/Ici"));
    QList<Etat> etats;
    for (const DetailPatches::Element& e : PageSynthes::elements(b, d))
        etats << e.etat;
    EXPECT_EQ(etats, (QList<Etat>{Etat::impossible, Etat::fait, Etat::fait, Etat::aFaire}));
    // NKS cells use the preset's file as id and the bank's name as group.
    EXPECT_EQ(PageSynthes::elements(b, d).first().id, b.presets[0].fichier);
    EXPECT_EQ(PageSynthes::elements(b, d).first().groupe, u8("Pads"));

    // SINE: to make only when among sine and not at its destination.
    const Patch absent(u8("sine:a"), u8("Orchestral Tools"), u8("Berlin"), u8("Absent"), {}, 99);
    const Patch present(u8("sine:b"), u8("Orchestral Tools"), u8("Berlin"), u8("Present"), {}, 99);
    const Patch ailleurs(u8("sine:c"), u8("Orchestral Tools"), u8("Tallinn"), u8("Ailleurs"), {}, 99);
    faux::bundle(racine + u8("/sine/Present"));
    // Only the second list can make a patch to do. Ailleurs is outside it, so it counts as done
    // without any bundle.
    const QList<DetailPatches::Element> sine = PageSynthes::elementsSine({absent, present, ailleurs}, {absent, present}, d);
    EXPECT_EQ(sine, (QList<DetailPatches::Element>{{u8("sine:a"), u8("Absent"), u8("Berlin"), Etat::aFaire},
                                                  {u8("sine:b"), u8("Present"), u8("Berlin"), Etat::fait},
                                                  {u8("sine:c"), u8("Ailleurs"), u8("Tallinn"), Etat::fait}}));
    for (const DetailPatches::Element& e : PageSynthes::elementsSine({absent, present, ailleurs}, {}, d))
        EXPECT_EQ(e.etat, Etat::fait) << e.nom.toStdString();

    // By the row: the old-format Kontakt row opens its bank panel instead of a grid.
    EtatSynthes& s = *env.etat;
    s.setSineTous({absent, present});
    s.setSine({absent});
    // The SINE row counts setSineTous's two patches, not the one left to do.
    EXPECT_EQ(PageSynthes::elements(s, Rang::fixe(Rang::Genre::sine), d)->size(), 2);
    EXPECT_EQ(PageSynthes::elements(s, Rang::deLigne(l), d)->size(), 3);
    EXPECT_TRUE(PageSynthes::elements(s, Rang::fixe(Rang::Genre::kontakt), d));
    // elements() returns an optional here. The old-format Kontakt row gets none, so no grid is
    // built for it.
    EXPECT_FALSE(PageSynthes::elements(s, Rang::fixe(Rang::Genre::kontaktAncien), d));
}

TEST(DetailPatches, SortsByStateGroupAndNameIgnoringCase)
{
    // The French language makes the subtitle checked below come out in French.
    tt::test::Language francais("fr");
    using E = DetailPatches::Element;
    // The first argument is false here and in every other construction in this file.
    const DetailPatches detail(false, {
                                          E{u8("1"), u8("Bravo"), u8("Keys"), Etat::fait},
                                          E{u8("2"), u8("zulu"), u8("keys"), Etat::aFaire},
                                          E{u8("3"), u8("Bravo"), u8("Keys"), Etat::aFaire},
                                          E{u8("4"), u8("alpha"), u8("Keys"), Etat::aFaire},
                                          E{u8("5"), u8("Solo"), QString(), Etat::aFaire},
                                          E{u8("6"), u8("x"), u8("Pads"), Etat::impossible},
                                          E{u8("7"), u8("BRAVO"), u8("KEYS"), Etat::aFaire},
                                          E{u8("8"), u8("bravo"), u8("keys"), Etat::aFaire},
                                          E{u8("9"), u8("Écho"), u8("Keys"), Etat::aFaire},
                                          E{u8("10"), u8("echo"), u8("Keys"), Etat::aFaire},
                                      });
    QStringList ids;
    for (const E& e : detail.tries())
        ids << e.id;
    // Empty group first; a < b case aside; equal keys in the row's order; no
    // accent folding ("é" after "z").
    EXPECT_EQ(ids, (QStringList{u8("5"), u8("4"), u8("3"), u8("7"), u8("8"), u8("10"), u8("2"), u8("9"), u8("1"), u8("6")}));

    // The partition keeps the sorted order: its first cell to do is "5", the one with the empty
    // group.
    const DetailPatches::Partition p = detail.partition();
    EXPECT_EQ(p.aFaire.size(), 8);
    EXPECT_EQ(p.faits.size(), 1);
    EXPECT_EQ(p.impossibles.size(), 1);
    EXPECT_EQ(p.aFaire.first().id, u8("5"));

    // An impossible cell gets a fixed subtitle. Other cells use their group, which is empty for
    // "5" and "Keys" for the done one.
    EXPECT_EQ(DetailPatches::sousTitre(p.impossibles.first()), u8("format pas encore pris en charge"));
    EXPECT_EQ(DetailPatches::sousTitre(p.aFaire.first()), QString());
    EXPECT_EQ(DetailPatches::sousTitre(p.faits.first()), u8("Keys"));
}

// A section's title counts all its cells, but it holds at most 1500 of them. Here 1501 − 1500
// leaves one uncounted cell out.
TEST(DetailPatches, SectionsCountEverythingAndShowFifteenHundredCells)
{
    tt::test::Language francais("fr");
    using E = DetailPatches::Element;
    QList<E> elements;
    for (int i = 0; i < 1501; ++i)
        elements << E{QString::number(i), QStringLiteral("Son %1").arg(i, 4, 10, QLatin1Char('0')), QString(), Etat::aFaire};
    elements << E{u8("f1"), u8("Fait"), QString(), Etat::fait} << E{u8("i1"), u8("Non"), QString(), Etat::impossible};

    const auto titres = [](const QList<DetailPatches::Section>& sections) {
        QStringList out;
        for (const DetailPatches::Section& s : sections)
            out << s.titre;
        return out;
    };
    DetailPatches detail(false, elements);
    QList<DetailPatches::Section> sections = detail.sections();
    EXPECT_EQ(titres(sections), (QStringList{u8("À faire (1501)"), u8("Déjà faits (1)"), u8("Pas encore possibles (1)")}));
    EXPECT_EQ(sections[0].total, 1501);
    EXPECT_EQ(sections[0].elements.size(), 1500);
    EXPECT_EQ(sections[0].elements.last().nom, u8("Son 1499"));

    // With cacherFaits the done section is dropped. The other two keep their full counts.
    detail.cacherFaits = true;
    EXPECT_EQ(titres(detail.sections()), (QStringList{u8("À faire (1501)"), u8("Pas encore possibles (1)")}));

    // Empty states draw nothing, title included; an empty list no section at all.
    EXPECT_EQ(titres(DetailPatches(false, {E{u8("x"), u8("X"), {}, Etat::fait}}).sections()), QStringList{u8("Déjà faits (1)")});
    EXPECT_TRUE(DetailPatches(false, {}).sections().isEmpty());
    // A default-built DetailPatches has the grid {270, 400, 14}.
    EXPECT_EQ(DetailPatches().grille, (DetailPatches::Grille{270, 400, 14}));

    tt::test::Language anglais("en");
    // Under English the French title no longer appears. Section titles follow the interface
    // language.
    EXPECT_FALSE(titres(DetailPatches(false, elements).sections()).contains(u8("À faire (1501)")));
}
