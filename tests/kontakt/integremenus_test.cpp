// Kontakt's logo menu in our window: the logo found by accessibility or at its
// usual place, entries clicked where they read, our other windows set aside.

#include "integrescene.h"

#include <gtest/gtest.h>

using namespace tt;
using test::IntegreScene;
using Erreur = KontaktIntegre::Erreur;
using Options = sim::KontaktUnitOptions;

namespace {

// QString::startsWith is case-sensitive by default. The prefixes passed here are lowercase while
// the menu entries are mixed case, so the menu code must lowercase lines before testing them.
KontaktIntegre::Test commencePar(const QString& debut)
{
    return [debut](const QString& ligne) { return ligne.startsWith(debut); };
}

bool estFichier(const QString& ligne)
{
    // This matches the read lines " File " and "Files", so read text reaches the test trimmed and
    // lowercased.
    return ligne == QLatin1String("file") || ligne == QLatin1String("files");
}

// Lines after the opening's.
QStringList apresOuverture(const QStringList& logs)
{
    // Only a first line that is the opening message is dropped. Any other first line is kept.
    QStringList out = logs;
    if (!out.isEmpty() && out.first().startsWith(QLatin1String("Kontakt 8.14.1 ouvert")))
        out.removeFirst();
    return out;
}

sim::NodePtr ajouterFenetre(sim::SimDesktop& desk, const QString& titre, const QRectF& cadre, const QList<sim::NodePtr>& enfants = {})
{
    sim::El fenetre(QStringLiteral("AXWindow"));
    fenetre.title(titre).frame(cadre);
    for (const sim::NodePtr& e : enfants)
        fenetre.add(e);
    // The window is added under desk.self(), the test process's own application element.
    return desk.addWindow(desk.self(), fenetre);
}

} // namespace

TEST(KontaktIntegreMenus, TheLogoFoundByAccessibilityIsClickedThenItsPointServesEveryLaterCall)
{
    IntegreScene s;
    const std::shared_ptr<KontaktIntegre> k = s.ouverte();
    const QPointF logo = s.vue()->logoButton()->frame->center();

    // The first call finds the logo button by accessibility and stores its centre in centreLogo.
    k->menu(QStringLiteral("Run recent Lua script"), commencePar(QStringLiteral("run recent lua")));
    EXPECT_EQ(k->centreLogo, logo);
    // The entry sits in the "Files" submenu: reached on the same try.
    EXPECT_EQ(s.vue()->entriesClicked(), (QStringList{QStringLiteral("Files"), QStringLiteral("Run recent Lua script")}));
    EXPECT_TRUE(apresOuverture(s.logs).isEmpty());
    // Three clicks: the logo, "Files", and then the entry.
    ASSERT_EQ(s.clics().size(), 3);
    EXPECT_EQ(s.clics().first(), logo);
    // Escape closes the open menu before the next call.
    k->bot.key(keys::Escape);

    // The button no longer where it was found: the stored point is clicked, no new search.
    s.vue()->logoButton()->frame = s.vue()->logoButton()->frame->translated(300, 40);
    s.desk.clearEvents();
    k->menu(QStringLiteral("Rerun last Lua Script"), commencePar(QStringLiteral("rerun last lua")));
    EXPECT_EQ(k->centreLogo, logo);
    ASSERT_FALSE(s.clics().isEmpty());
    EXPECT_EQ(s.clics().first(), logo);
    // entriesClicked accumulates across calls. mid(2) skips the two clicks from the first call.
    EXPECT_EQ(s.vue()->entriesClicked().mid(2), (QStringList{QStringLiteral("Files"), QStringLiteral("Rerun last Lua Script")}));
}

TEST(KontaktIntegreMenus, WithoutTheButtonTheSecondTryTakesTheLogosUsualPlace)
{
    IntegreScene s([](Options& o) { o.logoButton.clear(); });
    const std::shared_ptr<KontaktIntegre> k = s.ouverte();
    const QRectF fenetre = *s.unit->window()->frame;
    const qint64 debut = s.now();

    k->menu(QStringLiteral("Run Lua Script…"), commencePar(QStringLiteral("run lua script")));
    EXPECT_EQ(apresOuverture(s.logs),
              (QStringList{QStringLiteral("  menu KONTAKT introuvable (essai 1)"), QStringLiteral("  logo KONTAKT pris à sa place habituelle")}));
    // The usual place is the unit window's top-left plus (75, 45).
    EXPECT_EQ(k->centreLogo, fenetre.topLeft() + QPointF(75, 45));
    // Try 1 clicked nothing and waited 1.5 s.
    ASSERT_EQ(s.clics().size(), 3);
    EXPECT_EQ(s.clics().first(), fenetre.topLeft() + QPointF(75, 45));
    // The first event comes at least 2100 ms after the start.
    EXPECT_GE(s.desk.events().first().atMs - debut, 300 + 1500 + 300);
    EXPECT_EQ(s.vue()->entriesClicked(), (QStringList{QStringLiteral("Files"), QStringLiteral("Run Lua Script…")}));
    // Our window was brought forward at each try (queued to the main thread).
    test::attendre([&] { return s.fenetres.compte->activations == 2; });
    EXPECT_EQ(s.fenetres.compte->activations, 2);
}

// This uses a bare desktop, not an IntegreScene. The window has the expected title and a menu
// button at (312, 238, 96, 24), whose centre is (360, 250).
TEST(KontaktIntegreMenus, AnEntryNeverReadEndsAfterThreeTriesQuotingAtMostFortyTexts)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const sim::NodePtr bouton = sim::El(QStringLiteral("AXMenuButton")).title(QStringLiteral("Kontakt")).frame({312, 238, 96, 24});
    const sim::NodePtr fenetre = ajouterFenetre(desk, KontaktIntegre::titreFenetre, {300, 200, 1000, 678}, {bouton});
    QList<sim::SimLine> lignes;
    QStringList textes;
    for (int i = 1; i <= 50; ++i) {
        textes << QStringLiteral("ligne %1").arg(i);
        lignes << sim::SimLine{textes.last(), QRectF(0.1, 0.9 - i * 0.015, 0.2, 0.01), {}};
    }
    desk.setRecognizedLines(fenetre, lignes);
    auto k = std::make_shared<KontaktIntegre>();
    QStringList logs;
    k->log = [&](const QString& l) { logs << l; };

    try {
        k->menu(QStringLiteral("Run Lua Script…"), commencePar(QStringLiteral("run lua script")));
        FAIL() << "no error";
    } catch (const Erreur& e) {
        EXPECT_EQ(e, Erreur::menu(QStringLiteral("Run Lua Script…")));
    }
    // Each try's log quotes only the first 40 of the 50 texts, joined by " | ". derniersLus keeps
    // all 50.
    const QString lus = textes.mid(0, 40).join(QStringLiteral(" | "));
    EXPECT_EQ(logs, (QStringList{QStringLiteral("  « Run Lua Script… » introuvable (essai 1) — lu : ") + lus,
                                 QStringLiteral("  « Run Lua Script… » introuvable (essai 2) — lu : ") + lus,
                                 QStringLiteral("  « Run Lua Script… » introuvable (essai 3) — lu : ") + lus}));
    EXPECT_EQ(k->derniersLus, textes);
    // Each of the three tries clicks the button's centre once and presses Escape once.
    EXPECT_EQ(test::touches(desk), (QList<quint16>{keys::Escape, keys::Escape, keys::Escape}));
    EXPECT_EQ(test::clics(desk), (QList<QPointF>{QPointF(360, 250), QPointF(360, 250), QPointF(360, 250)}));
    // The application element's answers are awaited 1 s at most.
    EXPECT_EQ(desk.self().messagingTimeout, 1.0);
}

// releverExclus stores the frames of our own other windows. Text is read from such a window only
// once it has moved or resized by at least 3 points on some edge. The 2.9 and 2.5 cases stay
// excluded.
TEST(KontaktIntegreMenus, TheReadingSetsAsideOurOtherWindowsUntilTheyMoveByThreePoints)
{
    const struct {
        const char* cas;
        QPointF deplacement;
        QSizeF agrandissement;
        bool clique;
    } cas[] = {
        {"in place", {}, {}, false},
        {"2.9 points right", {2.9, 0}, {}, false},
        {"2.5 points shorter", {}, {0, -2.5}, false},
        {"3 points right", {3, 0}, {}, true},
        {"3 points up", {0, -3}, {}, true},
        {"3 points wider", {}, {3, 0}, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        test::TempHome home;
        sim::SimDesktop desk;
        const QRectF cadre(100, 80, 800, 600);
        const sim::NodePtr principale = ajouterFenetre(desk, QStringLiteral("TesmoraTemplate"), cadre);
        ajouterFenetre(desk, KontaktIntegre::titreFenetre, {460, 200, 1000, 678});
        const QRectF boite(0.05, 0.9, 0.1, 0.04);
        desk.setRecognizedLines(principale, {sim::SimLine{QStringLiteral(" File "), boite, {}}});
        KontaktIntegre k;

        k.releverExclus();
        // Only the main window is stored. The window titled KontaktIntegre::titreFenetre is not
        // excluded.
        EXPECT_EQ(k.exclus, QList<QRectF>{cadre});
        const QRectF deplace(cadre.topLeft() + c.deplacement, cadre.size() + c.agrandissement);
        principale->frame = deplace;
        EXPECT_EQ(k.cliquerTexteLu(estFichier), c.clique);
        EXPECT_EQ(k.derniersLus, c.clique ? QStringList{QStringLiteral(" File ")} : QStringList());
        const QList<QPointF> clics = test::clics(desk);
        if (c.clique) {
            // The click goes to the box centre with y flipped: x = left + width × 0.1, y = top +
            // height × (1 − 0.92). For "3 points right", the frame at (103, 80, 800, 600) gives
            // (183, 128).
            EXPECT_EQ(clics, QList<QPointF>{QPointF(deplace.x() + deplace.width() * 0.1, deplace.y() + deplace.height() * (1 - 0.92))});
        } else {
            EXPECT_TRUE(clics.isEmpty());
        }
    }
}

TEST(KontaktIntegreMenus, ALineWhoseBoxCannotBeHadIsClickedAtItsWindowsCentre)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const sim::NodePtr fenetre = ajouterFenetre(desk, KontaktIntegre::titreFenetre, {300, 200, 1000, 678});
    sim::SimLine ligne{QStringLiteral("Files"), QRectF(0.1, 0.8, 0.1, 0.02), {}};
    // boxFor returns no box for any range, so this line has no box of its own.
    ligne.boxFor = [](qsizetype, qsizetype) { return std::optional<QRectF>(); };
    desk.setRecognizedLines(fenetre, {sim::SimLine{QStringLiteral("Library"), QRectF(0.1, 0.9, 0.1, 0.02), {}}, ligne});
    KontaktIntegre k;
    // Both lines are read, with the higher "Library" first. "Files" matches but has no box, so the
    // click lands at the window centre: (300+500, 200+339) = (800, 539).
    EXPECT_TRUE(k.cliquerTexteLu(estFichier));
    EXPECT_EQ(k.derniersLus, (QStringList{QStringLiteral("Library"), QStringLiteral("Files")}));
    EXPECT_EQ(test::clics(desk), QList<QPointF>{QPointF(800, 539)});
}

TEST(KontaktIntegreMenus, TheMenuButtonIsSoughtOnlyInOurWindowDownToDepthSixAndThreeThousandElements)
{
    // Wraps the leaf in profondeur AXGroup levels. With the window above them, groupes(5, b) puts
    // b six levels below the window.
    const auto groupes = [](int profondeur, sim::NodePtr feuille) {
        for (int i = 0; i < profondeur; ++i)
            feuille = sim::El(QStringLiteral("AXGroup")).add(feuille);
        return feuille;
    };
    const auto bouton = [](const QString& titre, const QString& description = {}) {
        sim::El b(QStringLiteral("AXMenuButton"));
        b.title(titre).frame({10, 10, 20, 20});
        if (!description.isEmpty())
            b.description(description);
        return b.node();
    };
    struct Cas {
        const char* cas;
        // Each case builds its tree and returns the menu button, which boutonMenu must return when
        // trouve is true.
        std::function<sim::NodePtr(sim::SimDesktop&)> scene; // the button to be found, or null
        bool trouve;
    };
    const Cas cas[] = {
        {"in our window", [&](sim::SimDesktop& d) {
             const sim::NodePtr b = bouton(QStringLiteral("KONTAKT"));
             ajouterFenetre(d, KontaktIntegre::titreFenetre, {0, 0, 800, 600}, {b});
             return b;
         }, true},
        {"in a window of another title", [&](sim::SimDesktop& d) {
             const sim::NodePtr b = bouton(QStringLiteral("KONTAKT"));
             ajouterFenetre(d, QStringLiteral("Kontakt 8"), {0, 0, 800, 600}, {b});
             return b;
         }, false},
        {"at depth 6", [&](sim::SimDesktop& d) {
             const sim::NodePtr b = bouton(QStringLiteral("Kontakt"));
             ajouterFenetre(d, KontaktIntegre::titreFenetre, {0, 0, 800, 600}, {groupes(5, b)});
             return b;
         }, true},
        {"at depth 7", [&](sim::SimDesktop& d) {
             const sim::NodePtr b = bouton(QStringLiteral("Kontakt"));
             ajouterFenetre(d, KontaktIntegre::titreFenetre, {0, 0, 800, 600}, {groupes(6, b)});
             return b;
         }, false},
        {"the 3000th element", [&](sim::SimDesktop& d) {
             QList<sim::NodePtr> enfants;
             // The window counts as element 1 and the 2998 texts as 2 to 2999, so the button is
             // element 3000. The next case adds one more text, which makes it element 3001.
             for (int i = 0; i < 2998; ++i)
                 enfants << sim::El(QStringLiteral("AXStaticText")).node();
             enfants << bouton(QStringLiteral("Kontakt"));
             ajouterFenetre(d, KontaktIntegre::titreFenetre, {0, 0, 800, 600}, enfants);
             return enfants.last();
         }, true},
        {"the 3001st element", [&](sim::SimDesktop& d) {
             QList<sim::NodePtr> enfants;
             for (int i = 0; i < 2999; ++i)
                 enfants << sim::El(QStringLiteral("AXStaticText")).node();
             enfants << bouton(QStringLiteral("Kontakt"));
             ajouterFenetre(d, KontaktIntegre::titreFenetre, {0, 0, 800, 600}, enfants);
             return enfants.last();
         }, false},
        {"a plain button", [&](sim::SimDesktop& d) {
             const sim::NodePtr b = sim::El(QStringLiteral("AXButton")).title(QStringLiteral("KONTAKT")).frame({10, 10, 20, 20});
             ajouterFenetre(d, KontaktIntegre::titreFenetre, {0, 0, 800, 600}, {b});
             return b;
         }, false},
        {"another menu button", [&](sim::SimDesktop& d) {
             const sim::NodePtr b = bouton(QStringLiteral("Options"));
             ajouterFenetre(d, KontaktIntegre::titreFenetre, {0, 0, 800, 600}, {b});
             return b;
         }, false},
        {"a menu by its description", [&](sim::SimDesktop& d) {
             const sim::NodePtr b = bouton({}, QStringLiteral("Main Menu"));
             ajouterFenetre(d, KontaktIntegre::titreFenetre, {0, 0, 800, 600}, {bouton(QStringLiteral("Options")), b});
             return b;
         }, true},
        {"in a menu of ours titled as the window", [&](sim::SimDesktop& d) {
             const sim::NodePtr b = bouton(QStringLiteral("Kontakt"));
             d.self().element->add(sim::El(QStringLiteral("AXMenu")).title(KontaktIntegre::titreFenetre).add(b));
             return b;
         }, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cas);
        test::TempHome home;
        sim::SimDesktop desk;
        const sim::NodePtr b = c.scene(desk);
        KontaktIntegre k;
        const AxElement trouve = k.boutonMenu();
        // AxElement() is what boutonMenu returns when nothing is found.
        EXPECT_EQ(trouve, c.trouve ? sim::handle(b) : AxElement());
        if (c.trouve) {
            EXPECT_EQ(KontaktIntegre::cadre(trouve), QRectF(10, 10, 20, 20));
        }
    }
}

// Title, description and string value are each trimmed, then joined with one space. A numeric
// value such as 3.0 adds nothing. An element with no texts gives an empty string and no frame.
TEST(KontaktIntegreMenus, AnElementsTextJoinsItsTitleDescriptionAndTextValue)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const sim::NodePtr a = sim::El(QStringLiteral("AXMenuButton")).title(QStringLiteral("  Kontakt")).description(QStringLiteral("menu\n")).value(3.0);
    const sim::NodePtr b = sim::El(QStringLiteral("AXMenuButton")).value(QStringLiteral(" KONTAKT "));
    const sim::NodePtr c = sim::El(QStringLiteral("AXMenuButton"));
    ajouterFenetre(desk, QStringLiteral("w"), {0, 0, 10, 10}, {a, b, c});
    EXPECT_EQ(KontaktIntegre::texte(sim::handle(a)), QStringLiteral("Kontakt menu"));
    EXPECT_EQ(KontaktIntegre::texte(sim::handle(b)), QStringLiteral("KONTAKT"));
    EXPECT_EQ(KontaktIntegre::texte(sim::handle(c)), QString());
    EXPECT_EQ(KontaktIntegre::cadre(sim::handle(c)), std::nullopt);
}
