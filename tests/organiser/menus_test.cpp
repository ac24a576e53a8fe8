// The organiser's menu bar walk, open menus and their search field, against the
// simulated Logic in virtual time.

#include "scene.h"

#include "automation/axlecture.h"

#include <gtest/gtest.h>

using namespace tt;
using Language = sim::SimLogic::Language;

namespace {

// Maps each element to its label with axlecture::label, keeping the list order, so a walk's result
// can be compared with a plain list of titles; an empty list gives an empty list.
QStringList titres(const QList<AxElement>& elements)
{
    QStringList out;
    for (const AxElement& e : elements)
        out << axlecture::label(e);
    return out;
}

} // namespace

// Each case picks Logic's language and may reshape the simulated menus, then presses a path
// written in French; it checks the boolean result, the items Logic recorded as pressed and the log
// lines.
TEST(OrganiserMenus, APathOfFrenchTitlesPressesItsLastItemInAnyOfLogicsLanguages)
{
    // A bar title and then an item, which the first three cases expect to land on the English,
    // Spanish and French items.
    const QStringList principale{QStringLiteral("Fenêtre"), QStringLiteral("Ouvrir la fenêtre principale")};
    const QStringList couleur{QStringLiteral("Piste"), QStringLiteral("Attribuer une couleur de piste…")};
    // The prefix of the one log line written when a path cannot be followed; the cases append the
    // path's titles joined by " › ".
    const QString introuvable = QStringLiteral("menu introuvable : ");
    struct Case {
        const char* what;
        Language language;
        // An optional change made to the simulated Logic before the press; an empty function keeps
        // the stock menus (checked before the call).
        std::function<void(sim::SimLogic&)> scene;
        QStringList path;
        bool result;
        QStringList pressed;       // the items Logic took, as "Bar > Item"
        QStringList lines;         // the log lines
    };
    // Without a menu bar there is nothing to walk; the last case expects false and no log line.
    const auto detach = [](sim::SimLogic& l) { l.menuBar()->detach(); };
    const auto sansPoints = [](sim::SimLogic& l) {
        // Drops the ellipsis from the English item's title, yet the case still expects that item
        // to be pressed.
        l.item({QStringLiteral("Track"), QStringLiteral("Assign Track Color…")})->attrs.insert(ax::Title, QStringLiteral("Assign Track Color"));
    };
    // Leaves an item whose title is empty and whose only label is its Description; the expected
    // pressed entry "Track > " shows it was found by that description.
    const auto decrit = [](sim::SimLogic& l) {
        // In place of Logic's own item of that name.
        l.item({QStringLiteral("Track"), QStringLiteral("Assign Track Icon…")})->detach();
        const sim::NodePtr item = l.addMenuItem(QStringLiteral("Track"), QString());
        item->attrs.insert(ax::Description, QStringLiteral("Assign Track Icon"));
    };
    // Adds a three-level item with its French, English and Spanish titles, so the two sub-menu
    // cases find it whatever the language.
    const auto importer = [](sim::SimLogic& l) {
        l.addMenuItem({l.L3(QStringLiteral("Fichier"), QStringLiteral("File"), QStringLiteral("Archivo")),
                       l.L3(QStringLiteral("Importer"), QStringLiteral("Import"), QStringLiteral("Importar")),
                       l.L3(QStringLiteral("Projets Logic…"), QStringLiteral("Logic Projects…"), QStringLiteral("Proyectos de Logic…"))});
    };
    // "Exporter" takes a press itself and opens a sub-menu.
    const auto exporter = [](sim::SimLogic& l) {
        // "Exporter" is both an item and the parent of a sub-menu, so the path Fichier > Exporter
        // > Exporter must settle on the earlier match, "Fichier > Exporter".
        l.addMenuItem(QStringLiteral("Fichier"), QStringLiteral("Exporter"));
        l.addMenuItem({QStringLiteral("Fichier"), QStringLiteral("Exporter"), QStringLiteral("Piste en fichier audio…")});
    };
    // The item carries a typographic apostrophe, so the "straight apostrophe" case checks that
    // both forms match.
    const auto reglages = [](sim::SimLogic& l) { l.addMenuItem(QStringLiteral("Fichier"), QStringLiteral("Réglages d’enregistrement…")); };
    // Unknown titles log the "introuvable" line, while a bar title alone, an empty path and a
    // missing menu bar give false silently.
    const Case cases[] = {
        {"Fenêtre in English", Language::English, {}, principale, true, {QStringLiteral("Window > Open Main Window")}, {}},
        {"Fenêtre in Spanish", Language::Spanish, {}, principale, true, {QStringLiteral("Ventana > Abrir ventana principal")}, {}},
        {"Fenêtre in French", Language::French, {}, principale, true, {QStringLiteral("Fenêtre > Ouvrir la fenêtre principale")}, {}},
        {"a colour with its ellipsis", Language::English, {}, couleur, true, {QStringLiteral("Track > Assign Track Color…")}, {}},
        {"a colour without it", Language::English, sansPoints, couleur, true, {QStringLiteral("Track > Assign Track Color…")}, {}},
        {"a colour in Spanish, the path without ellipsis", Language::Spanish, {}, {QStringLiteral("Piste"), QStringLiteral("Attribuer une couleur de piste")}, true,
         {QStringLiteral("Pista > Asignar color de pista…")}, {}},
        // Titles the vocabulary lacks: as written, case, blanks, "…", "’" and no-break spaces aside.
        {"as written", Language::French, {}, {QStringLiteral(" fichier\t"), QStringLiteral("ENREGISTRER SOUS…")}, true,
         {QStringLiteral("Fichier > Enregistrer\u00A0sous...")}, {}},
        {"a straight apostrophe", Language::French, reglages, {QStringLiteral("Fichier"), QStringLiteral("réglages d'enregistrement")}, true,
         {QStringLiteral("Fichier > Réglages d’enregistrement…")}, {}},
        {"never translated", Language::English, {}, {QStringLiteral("Fichier"), QStringLiteral("Enregistrer sous")}, false, {},
         {introuvable + QStringLiteral("Fichier › Enregistrer sous")}},
        {"an empty title and its description", Language::English, decrit, {QStringLiteral("Piste"), QStringLiteral("Attribuer une icône de piste")}, true,
         {QStringLiteral("Track > ")}, {}},
        // Through the fallback: the sub-menu's title left out of the path.
        {"a sub-menu's item", Language::English, importer, {QStringLiteral("Fichier"), QStringLiteral("Projets Logic…")}, true,
         {QStringLiteral("File > Import > Logic Projects…")}, {}},
        {"a sub-menu's item by its path", Language::Spanish, importer,
         {QStringLiteral("Fichier"), QStringLiteral("Importer"), QStringLiteral("Projets Logic")}, true,
         {QStringLiteral("Archivo > Importar > Proyectos de Logic…")}, {}},
        {"the previous match again", Language::French, exporter,
         {QStringLiteral("Fichier"), QStringLiteral("Exporter"), QStringLiteral("Exporter")}, true, {QStringLiteral("Fichier > Exporter")}, {}},
        {"a missing level", Language::English, {}, {QStringLiteral("Fichier"), QStringLiteral("Exporter"), QStringLiteral("Partition…")}, false, {},
         {introuvable + QStringLiteral("Fichier › Exporter › Partition…")}},
        {"a missing title", Language::English, {}, {QStringLiteral("Édition"), QStringLiteral("Annuler")}, false, {},
         {introuvable + QStringLiteral("Édition › Annuler")}},
        {"a bar title takes no press", Language::English, {}, {QStringLiteral("Fichier")}, false, {}, {}},
        {"an empty path", Language::English, {}, {}, false, {}, {}},
        {"no menu bar", Language::English, detach, principale, false, {}, {}},
    };
    // Each case builds a fresh scene, so neither presses nor log lines carry over from the
    // previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::OrganiserScene s({.language = c.language});
        if (c.scene)
            c.scene(s.logic);
        // pressMenu returns true only when an item was pressed, which the pressed list confirms.
        EXPECT_EQ(s.o.pressMenu(c.path), c.result);
        EXPECT_EQ(s.logic.pressed(), c.pressed);
        EXPECT_EQ(s.textes(), c.lines);
        // Nothing opened, nothing sent, no time spent.
        EXPECT_TRUE(s.desk.events().isEmpty());
        // pressMenu works through accessibility presses alone: no posted events, and the virtual
        // clock stays at zero.
        EXPECT_EQ(s.desk.clock().monotonicMs(), 0);
    }
}

TEST(OrganiserMenus, APressLogicRefusesGivesFalseWithoutALine)
{
    // Without a project, Save is disabled; under an alert, every item is.
    test::OrganiserScene vide({.language = Language::French, .projectOpen = false});
    // Known paths give false here too; a refused press, unlike a title not found, logs nothing.
    EXPECT_FALSE(vide.o.pressMenu({QStringLiteral("Fichier"), QStringLiteral("Enregistrer")}));
    EXPECT_FALSE(vide.o.pressMenu({QStringLiteral("Fenêtre"), QStringLiteral("Ouvrir la fenêtre principale")}));
    EXPECT_TRUE(vide.logic.pressed().isEmpty());
    EXPECT_TRUE(vide.lignes.isEmpty());

    test::OrganiserScene s;
    // The alert stays up during the press, so even an enabled item such as Save is refused.
    s.logic.showAlert({QStringLiteral("Le projet a été modifié.")}, {QStringLiteral("OK")});
    EXPECT_FALSE(s.o.pressMenu({QStringLiteral("Fichier"), QStringLiteral("Enregistrer")}));
    EXPECT_TRUE(s.lignes.isEmpty());
}

TEST(OrganiserMenus, OpenMenusListsTheApplicationsMenusThenThoseOfTheMixerPane)
{
    test::OrganiserScene s;
    // With no pop-up open and no mixer pane held, the list is empty.
    EXPECT_TRUE(s.o.openMenus().isEmpty());

    const sim::NodePtr pane = s.logic.showMixerPane();
    // The slot menu is attached to the parent of the first strip's text field, so it sits inside a
    // strip rather than directly under the pane.
    const QList<sim::NodePtr> strips = pane->findAll(QStringLiteral("AXTextField"));
    ASSERT_FALSE(strips.isEmpty());
    const sim::NodePtr slot = strips.first()->parent.lock()->add(sim::El(QStringLiteral("AXMenu")).title(QStringLiteral("slot")));
    const sim::NodePtr options = pane->add(sim::El(QStringLiteral("AXMenu")).title(QStringLiteral("options")));
    // No pane held: its menus are not looked for.
    EXPECT_TRUE(s.o.openMenus().isEmpty());

    // Holding the pane in o.mixer is what makes openMenus search it.
    s.o.mixer = sim::handle(pane);
    const sim::NodePtr premier = s.logic.openPopup({QStringLiteral("Un")}, false);
    const sim::NodePtr second = s.logic.openPopup({QStringLiteral("Deux")}, false);
    // The application's pop-ups come first in opening order, then the pane's menus in document
    // order, so the strip's slot comes before the pane-level options.
    EXPECT_EQ(s.o.openMenus(), (QList<AxElement>{sim::handle(premier), sim::handle(second), sim::handle(slot), sim::handle(options)}));

    s.logic.closePopups();
    options->detach();
    // After the pop-ups close and options is detached, only the slot menu remains, found again by
    // this call.
    EXPECT_EQ(s.o.openMenus(), QList<AxElement>{sim::handle(slot)});
}

// searchFocused returns the focused element only when it is a search field, and a null AxElement
// otherwise.
TEST(OrganiserMenus, SearchFocusedTakesOnlyTheFocusedSearchFieldOfAMenu)
{
    struct Case {
        const char* what;
        Language language;
        std::function<sim::NodePtr(test::OrganiserScene&)> focus;
        bool taken;
    };
    // Builds a case setup: an editable element of the given role in a new window of Logic's app,
    // titled as given, returned so the loop can focus it.
    const auto champ = [](const QString& titreFenetre, const QString& role) {
        return [titreFenetre, role](test::OrganiserScene& s) {
            const sim::NodePtr f = sim::El(role).editable().frame({10, 10, 100, 20});
            s.desk.addWindow(s.logic.app(), sim::El(QStringLiteral("AXWindow")).title(titreFenetre).frame({0, 0, 400, 300}).add(f));
            return f;
        };
    };
    // A strip's name field, tried in English and French; it is never taken, whatever its label.
    const auto nomDeTranche = [](test::OrganiserScene& s) {
        s.logic.showMixerPane();
        return s.logic.mixerNameField(QStringLiteral("Inst 1"));
    };
    // A pop-up's search field lies in no window.
    const auto menu = [](test::OrganiserScene& s) {
        s.logic.openPopup({QStringLiteral("Bus 1")}, true);
        // Advances the clock by Logic's simulated search-focus delay, so the pop-up's search field
        // holds the focus before it is read.
        s.desk.clock().advance(s.logic.delays().searchFocus);
        return s.logic.app().focused.lock();
    };
    const Case cases[] = {
        {"a menu's search field, its window unreadable", Language::English, menu, true},
        {"a strip's Name field", Language::English, nomDeTranche, false},
        {"a strip's Nom field", Language::French, nomDeTranche, false},
        {"a field of a project window", Language::English, champ(QStringLiteral("Essai.logicx - Partition"), QStringLiteral("AXTextField")), false},
        {"a search field of another window", Language::English, champ(QStringLiteral("Réglages"), QStringLiteral("AXSearchField")), true},
        {"a text area", Language::English, champ(QStringLiteral("Réglages"), QStringLiteral("AXTextArea")), false},
        {"nothing", Language::English, [](test::OrganiserScene&) { return sim::NodePtr(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::OrganiserScene s({.language = c.language});
        const sim::NodePtr focus = c.focus(s);
        s.desk.setFocus(s.logic.app(), focus);
        // A taken case must return the very element focused, and any other case a default
        // AxElement.
        EXPECT_EQ(s.o.searchFocused(), c.taken ? sim::handle(focus) : AxElement());
    }
}

TEST(OrganiserMenus, TheMenuItemWalkTakesTheItemsOfEachMenuWithinItsFirst400Elements)
{
    test::OrganiserScene s({.language = Language::French});
    // No menus given, no items.
    EXPECT_TRUE(s.o.menuItems({}).isEmpty());

    // A menu with only its search field, and one without any child.
    const sim::NodePtr recherche = s.logic.openPopup({}, true);
    const sim::NodePtr vide = s.logic.openPopup({}, false);
    // A menu whose only child is its search field yields nothing, as does an empty menu: the
    // search field is never returned as an item.
    EXPECT_TRUE(s.o.menuItems({sim::handle(recherche), sim::handle(vide)}).isEmpty());

    QStringList cinqCents;
    // Titles "Entrée 1" to "Entrée 500", so the cut at 400 elements falls well inside the menu.
    for (int i = 1; i <= 500; ++i)
        cinqCents << QStringLiteral("Entrée %1").arg(i);
    const sim::NodePtr grand = s.logic.openPopup(cinqCents, false);
    // The menu and 399 items examined.
    EXPECT_EQ(titres(s.o.menuItems({sim::handle(grand)})), cinqCents.mid(0, 399));

    // Sub-menus' items in document order; the menus in the order given.
    s.logic.addMenuItem({QStringLiteral("Fichier"), QStringLiteral("Exporter"), QStringLiteral("Piste en fichier audio…")});
    // Two items after a search field, of which only the two items should come back.
    const sim::NodePtr petit = s.logic.openPopup({QStringLiteral("Un"), QStringLiteral("Deux")}, true);
    // Titles come back as Logic shows them, with the no-break space and three dots of "Enregistrer
    // sous..." intact, and each sub-menu title comes before its own items.
    EXPECT_EQ(titres(s.o.menuItems({sim::handle(petit), sim::handle(s.logic.menu(QStringLiteral("Fichier")))})),
              (QStringList{QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Nouveau…"), QStringLiteral("Enregistrer"),
                           QStringLiteral("Enregistrer\u00A0sous..."), QStringLiteral("Fermer le projet"), QStringLiteral("Importer"),
                           QStringLiteral("Projets Logic…"), QStringLiteral("Exporter"), QStringLiteral("Piste en fichier audio…")}));
}
