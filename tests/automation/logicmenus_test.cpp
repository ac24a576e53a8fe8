// Logic's menu bar read and pressed by the driver, and the choice of an entry in
// a pop-up menu, against the simulated Logic in virtual time.

#include "automation/axlecture.h"
#include "automation/logicbuilder.h"
#include "automation/logicui.h"

#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/logichooks.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using Language = sim::SimLogic::Language;
using sim::PostedEvent;

// The builder as the connection leaves it.
void connecter(LogicBuilder& b, const sim::SimLogic& logic)
{
    // Both fields are looked up by the simulated Logic's pid through the platform services, and
    // every builder call below reads Logic through them. A builder never passed through here stays
    // unconnected, and the tests rely on that to check its empty answers.
    b.logic = workspace().runningApplication(logic.pid());
    b.app = accessibility().applicationElement(logic.pid());
}

// Keeps the elements' order and maps each one to its ax::Title, so a listing of menu elements can
// be compared with a plain list of labels.
QStringList titres(const QList<AxElement>& elements)
{
    QStringList out;
    for (const AxElement& e : elements)
        out << str(e, ax::Title);
    return out;
}

// What a call ended with: nothing, or the text of its BuildError ("stop" for a stop).
template <typename F>
QString fin(F&& f)
{
    // Returns a null QString when f returns normally. Tests compare that result with QString() to
    // mean success. Only BuildError is caught, so any other exception still reaches the test.
    try {
        f();
    } catch (const BuildError& e) {
        return e.isStop() ? QStringLiteral("stop") : e.description();
    }
    return {};
}

// Only KeyDown events are kept, so key ups and FlagsChanged events never count here. An empty
// codes list keeps every key press. Otherwise an event is kept only when its keyCode is one of the
// codes given. The desk's posting order is preserved.
QList<PostedEvent> touches(const sim::SimDesktop& desk, std::initializer_list<quint16> codes = {})
{
    QList<PostedEvent> out;
    for (const PostedEvent& e : desk.events()) {
        if (e.event.kind != EventKind::KeyDown)
            continue;
        if (codes.size() == 0 || std::find(codes.begin(), codes.end(), e.event.keyCode) != codes.end())
            out << e;
    }
    return out;
}

// Keeps only MouseDown events, so each click counts once, however its button release was posted.
QList<PostedEvent> clics(const sim::SimDesktop& desk)
{
    QList<PostedEvent> out;
    for (const PostedEvent& e : desk.events())
        if (e.event.kind == EventKind::MouseDown)
            out << e;
    return out;
}

} // namespace

// ---------------------------------------------------------------- menu bar

TEST(LogicMenus, APathOfFrenchLabelsPressesTheItemInLogicsLanguageOnly)
{
    test::TempHome home;
    // Each path is written in French labels, and pressed is the "Menu > Item" line that
    // logic.pressed() should record.
    struct Case {
        Language language;
        QStringList path;
        const char* pressed;   // empty: the walk fails
    };
    const QStringList couleur{QStringLiteral("Piste"), QStringLiteral("Attribuer une couleur de piste")};
    // These cases show how labels are matched. Case does not matter ("fichier" against "Fichier"),
    // and a trailing ellipsis may be left off. A plain space matches a no-break space, and a
    // straight apostrophe matches a curly one. A missing accent fails ("Presentation"), and so do
    // English labels in a French Logic. French labels are found in English and Spanish Logic. A
    // path that goes past a leaf item ("Rouge") fails, and so does an empty path.
    const Case cases[] = {
        {Language::French, couleur, "Piste > Attribuer une couleur de piste…"},
        {Language::English, couleur, "Track > Assign Track Color…"},
        {Language::Spanish, couleur, "Pista > Asignar color de pista…"},
        {Language::English, {QStringLiteral("Fichier"), QStringLiteral("Enregistrer")}, "File > Save"},
        {Language::English, {QStringLiteral("File"), QStringLiteral("Save")}, "File > Save"},
        {Language::French, {QStringLiteral("File"), QStringLiteral("Save")}, ""},
        {Language::French, {QStringLiteral("Fichier"), QStringLiteral("Enregistrer sous")}, "Fichier > Enregistrer\u00A0sous..."},
        {Language::French, {QStringLiteral("fichier"), QStringLiteral("ENREGISTRER")}, "Fichier > Enregistrer"},
        {Language::French, {QStringLiteral("Piste"), QStringLiteral("Nouvelle piste d'instrument logiciel")},
         "Piste > Nouvelle piste d’instrument logiciel"},
        {Language::French, {QStringLiteral("Presentation"), QStringLiteral("Afficher la bibliothèque")}, ""},
        {Language::French, {QStringLiteral("Présentation"), QStringLiteral("Afficher la bibliotheque")}, ""},
        {Language::French, {QStringLiteral("Piste")}, "Piste"},
        {Language::French, {QStringLiteral("Piste"), QStringLiteral("Attribuer une couleur de piste"), QStringLiteral("Rouge")}, ""},
        {Language::French, {}, ""},
    };
    // Each case gets its own desk and Logic, so the pressed list, the posted events and the clock
    // start empty for every row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.join(QStringLiteral(" > ")).toStdString() + " " + std::to_string(int(c.language)));
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {.language = c.language});
        LogicBuilder b;
        connecter(b, logic);
        const QString pressed = QString::fromUtf8(c.pressed);
        // This row is handled apart because its expected value is not empty, yet the press must
        // still fail.
        if (pressed == QStringLiteral("Piste")) {
            // A title of the menu bar is not an item: it takes no press.
            EXPECT_FALSE(b.pressMenu(c.path));
            continue;
        }
        // pressMenu answers true exactly when an item ended up pressed, so the row's expectation
        // and Logic's record of presses must agree.
        EXPECT_EQ(b.pressMenu(c.path), !pressed.isEmpty());
        EXPECT_EQ(logic.pressed(), pressed.isEmpty() ? QStringList() : QStringList{pressed});
        // Nothing opened, nothing sent, no time spent.
        EXPECT_TRUE(desk.events().isEmpty());
        EXPECT_EQ(desk.clock().monotonicMs(), 0);
    }
}

TEST(LogicMenus, TheLabelIsTheDescriptionWhenTheTitleIsEmptyAndTheFirstOfTwoEqualItemsIsPressed)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.language = Language::French});
    // Only the test's own items bear these titles.
    logic.createStackItem()->detach();
    logic.item({QStringLiteral("Piste"), QStringLiteral("Attribuer une icône de piste…")})->detach();
    const QString piste = QStringLiteral("Piste");
    // The item is added with a null title and given its label only as ax::Description. That label
    // has no ellipsis, so the path matches the description word for word.
    const sim::NodePtr decrit = logic.addMenuItem(piste, QString());
    decrit->attrs.insert(ax::Description, QStringLiteral("Attribuer une icône de piste"));
    // Two items carry the same title. The upper-case path without the ellipsis still matches them,
    // and only the first in menu order gets the press: the walk stops at its first match.
    const sim::NodePtr premier = logic.addMenuItem(piste, QStringLiteral("Créer une Track Stack…"));
    const sim::NodePtr second = logic.addMenuItem(piste, QStringLiteral("Créer une Track Stack…"));
    LogicBuilder b;
    connecter(b, logic);

    EXPECT_TRUE(b.pressMenu({piste, QStringLiteral("Attribuer une icône de piste")}));
    EXPECT_EQ(decrit->presses, 1);
    EXPECT_TRUE(b.pressMenu({piste, QStringLiteral("CRÉER UNE TRACK STACK")}));
    EXPECT_EQ(premier->presses, 1);
    EXPECT_EQ(second->presses, 0);

    // An English Logic: the Spanish and French forms are not its titles, the vocabulary finds them.
    sim::SimLogic anglais(desk, {.language = Language::English});
    anglais.createStackItem()->detach();
    connecter(b, anglais);
    // Logic's own stack item was detached above, so before the English item is added the French
    // path finds nothing, and the call answers false.
    EXPECT_TRUE(b.pressMenu({QStringLiteral("Piste"), QStringLiteral("Créer une Track Stack")}) == false);
    anglais.addMenuItem(QStringLiteral("Track"), QStringLiteral("Create Track Stack…"));
    // The Spanish wording is refused by this English Logic even once "Create Track Stack…" exists,
    // while the French wording on the next line is found and pressed.
    EXPECT_TRUE(b.pressMenu({QStringLiteral("Pista"), QStringLiteral("Crear Track Stack")}) == false);
    EXPECT_TRUE(b.pressMenu({QStringLiteral("Piste"), QStringLiteral("Créer une Track Stack")}));
    // The press is recorded under Logic's own English labels, ellipsis included, and not under the
    // French path that was given.
    EXPECT_EQ(anglais.pressed(), QStringList{QStringLiteral("Track > Create Track Stack…")});
}

TEST(LogicMenus, TitlesCompareInCanonicalComposition)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.language = Language::French});
    logic.createStackItem()->detach();
    // Logic shows the accent as a letter and a combining mark; the path writes it whole.
    const sim::NodePtr decompose = logic.addMenuItem(QStringLiteral("Piste"), QStringLiteral("Cre\u0301er une Track Stack\u2026"));
    LogicBuilder b;
    connecter(b, logic);
    EXPECT_TRUE(b.pressMenu({QStringLiteral("Piste"), QStringLiteral("Cr\u00E9er une Track Stack")}));
    EXPECT_EQ(decompose->presses, 1);
    // The full title with its ellipsis matches as well. An existing item with no check mark
    // answers false and not nullopt.
    EXPECT_EQ(b.menuChecked({QStringLiteral("Piste"), QStringLiteral("Cr\u00E9er une Track Stack\u2026")}), false);
}

TEST(LogicMenus, APressTheAccessibilityRefusesGivesFalse)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const QStringList enregistrer{QStringLiteral("Fichier"), QStringLiteral("Enregistrer")};
    // Without a project, Save is disabled.
    sim::SimLogic vide(desk, {.language = Language::French, .projectOpen = false});
    LogicBuilder b;
    connecter(b, vide);
    EXPECT_FALSE(b.pressMenu(enregistrer));
    // The first Logic is quit before a second one is started on the same desk.
    desk.quit(vide.app());

    // Under an alert, every menu is.
    sim::SimLogic logic(desk, {.language = Language::French});
    connecter(b, logic);
    // While the alert node is attached the same press is refused. Detaching it lets the next press
    // go through unchanged.
    const sim::NodePtr alerte = logic.showAlert({QStringLiteral("Le projet a été modifié.")}, {QStringLiteral("OK")});
    EXPECT_FALSE(b.pressMenu(enregistrer));
    alerte->detach();
    EXPECT_TRUE(b.pressMenu(enregistrer));
    EXPECT_EQ(logic.pressed(), QStringList{QStringLiteral("Fichier > Enregistrer")});

    // Before a connection, nothing is read.
    LogicBuilder neuf;
    EXPECT_FALSE(neuf.pressMenu(enregistrer));
    EXPECT_EQ(neuf.menuChecked(enregistrer), std::nullopt);
    EXPECT_TRUE(neuf.openMenus().isEmpty());
    EXPECT_TRUE(neuf.searchFocused().isNull());
}

TEST(LogicMenus, MenuCheckedGivesNoneFalseAndTrue)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.language = Language::French});
    LogicBuilder b;
    connecter(b, logic);
    const QStringList bibliotheque{QStringLiteral("Présentation"), QStringLiteral("Afficher la bibliothèque")};
    // nullopt means the path names no item. The score editor entry is not in the simulated View
    // menu.
    EXPECT_EQ(b.menuChecked({QStringLiteral("Présentation"), QStringLiteral("Afficher l’éditeur de partition")}), std::nullopt);
    // A menu title by itself reads as unchecked rather than as missing.
    EXPECT_EQ(b.menuChecked({QStringLiteral("Présentation")}), false);
    EXPECT_EQ(b.menuChecked(bibliotheque), false);
    ASSERT_TRUE(b.pressMenu(bibliotheque));
    // The press is accepted at once, but the check mark only appears after delays().command of
    // virtual time. That is why the clock is advanced before checking again.
    EXPECT_EQ(b.menuChecked(bibliotheque), false); // Logic gets to the command a little later
    desk.clock().advance(logic.delays().command);
    EXPECT_EQ(b.menuChecked(bibliotheque), true);
    EXPECT_TRUE(logic.libraryShown());
}

TEST(LogicMenus, SubmenusOfTheMenuBarAreWalkedAtAnyDepth)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.language = Language::Spanish});
    logic.addMenuItem({QStringLiteral("Archivo"), QStringLiteral("Exportar"), QStringLiteral("Pista como archivo de audio…")});
    logic.addMenuItem({QStringLiteral("Archivo"), QStringLiteral("Exportar"), QStringLiteral("Selección"), QStringLiteral("Región…")});
    LogicBuilder b;
    connecter(b, logic);
    EXPECT_TRUE(b.pressMenu({QStringLiteral("Archivo"), QStringLiteral("Exportar"), QStringLiteral("Selección"), QStringLiteral("Región")}));
    // Each path element must match a child one level down. Skipping "Exportar" does not find
    // "Selección" deeper in the tree, and the same holds for skipping "Selección" on the next
    // line.
    EXPECT_FALSE(b.pressMenu({QStringLiteral("Archivo"), QStringLiteral("Selección"), QStringLiteral("Región")}));
    EXPECT_FALSE(b.pressMenu({QStringLiteral("Archivo"), QStringLiteral("Exportar"), QStringLiteral("Región")}));
    EXPECT_EQ(logic.pressed(), QStringList{QStringLiteral("Archivo > Exportar > Selección > Región…")});
}

TEST(LogicMenus, MenuItemsListsEachItemBeforeItsSubmenuAndItsNextSiblingAndExaminesAtMost4000Elements)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic(desk, {.language = Language::French});
    logic.addMenuItem({QStringLiteral("Fichier"), QStringLiteral("Exporter"), QStringLiteral("Piste en fichier audio…")});
    logic.addMenuItem({QStringLiteral("Fichier"), QStringLiteral("Exporter"), QStringLiteral("Sélection"), QStringLiteral("Région…")});
    logic.addMenuItem({QStringLiteral("Fichier"), QStringLiteral("Exporter"), QStringLiteral("Partition…")});
    logic.addMenuItem(QStringLiteral("Fichier"), QStringLiteral("Imprimer…"));
    LogicBuilder b;
    connecter(b, logic);
    // The listing is depth-first. Logic's built-in Fichier items come first. "Exporter" is
    // followed directly by its sub-menu's items, "Sélection" by "Région…", and then the walk comes
    // back up for "Partition…" and the added "Imprimer…".
    EXPECT_EQ(titres(b.menuItems(sim::handle(logic.menu(QStringLiteral("Fichier"))))),
              (QStringList{QStringLiteral("Nouveau…"), QStringLiteral("Enregistrer"), QStringLiteral("Enregistrer\u00A0sous..."),
                           QStringLiteral("Fermer le projet"), QStringLiteral("Importer"), QStringLiteral("Projets Logic…"),
                           QStringLiteral("Exporter"), QStringLiteral("Piste en fichier audio…"),
                           QStringLiteral("Sélection"), QStringLiteral("Région…"), QStringLiteral("Partition…"), QStringLiteral("Imprimer…")}));
    // A null element gives an empty list rather than an error.
    EXPECT_TRUE(b.menuItems({}).isEmpty());

    // Open pop-ups, in order; a menu of 5000 items: the menu and 3999 items examined.
    EXPECT_TRUE(b.openMenus().isEmpty());
    QStringList beaucoup;
    for (int i = 1; i <= 5000; ++i)
        beaucoup << QStringLiteral("Entrée %1").arg(i);
    // Only the pop-up opened with true has the search field that the check further down reads. The
    // 5000-entry pop-up has none.
    const sim::NodePtr grand = logic.openPopup(beaucoup, false);
    const sim::NodePtr petit = logic.openPopup({QStringLiteral("Un")}, true);
    // openMenus lists the open pop-ups in the order they were opened.
    EXPECT_EQ(b.openMenus(), (QList<AxElement>{sim::handle(grand), sim::handle(petit)}));
    const QStringList lus = titres(b.menuItems(sim::handle(grand)));
    // The 4000-element budget includes the menu element itself: 1 menu + 3999 items = 4000. That
    // leaves entries 1 to 3999 and drops the last 1001.
    EXPECT_EQ(lus, beaucoup.mid(0, 3999));
    // The search field is examined too, and is no item.
    EXPECT_EQ(titres(b.menuItems(sim::handle(petit))), QStringList{QStringLiteral("Un")});
}

TEST(LogicMenus, SearchFocusedTakesOnlyTheSearchFieldOfAnOpenMenu)
{
    test::TempHome home;
    struct Case {
        const char* what;
        Language language;
        // The lambda builds the scene's focus target and returns it; a null NodePtr means nothing
        // is focused.
        std::function<sim::NodePtr(sim::SimDesktop&, sim::SimLogic&)> focus; // the element focused
        bool taken;
    };
    // Adds a window of the given title holding an editable text field with the AXSearchField
    // subrole. The cases below show that a field in a window titled like a project window
    // ("Essai.logicx - Score") is refused, while the same field in "Réglages" is taken.
    const auto champ = [](const QString& titreFenetre) {
        return [titreFenetre](sim::SimDesktop& desk, sim::SimLogic& logic) {
            const sim::NodePtr f = sim::El(QStringLiteral("AXTextField")).subrole(QStringLiteral("AXSearchField")).editable().frame({10, 10, 100, 20});
            desk.addWindow(logic.app(), sim::El(QStringLiteral("AXWindow")).title(titreFenetre).frame({0, 0, 400, 300}).add(f));
            return f;
        };
    };
    // Opens a pop-up that has a search field and advances by delays().searchFocus. Logic then
    // moves the focus into that field, and the function returns whatever is focused at that
    // moment.
    const auto menu = [](sim::SimDesktop& desk, sim::SimLogic& logic) {
        logic.openPopup({QStringLiteral("Bus 1")}, true);
        desk.clock().advance(logic.delays().searchFocus);
        return logic.app().focused.lock();
    };
    // The inspector's name field is refused in all three languages, and so is a button. A null
    // focus must give a default AxElement.
    const Case cases[] = {
        {"menu search field", Language::English, menu, true},
        {"name field, French", Language::French, [](sim::SimDesktop&, sim::SimLogic& l) { return l.inspectorNameField(); }, false},
        {"name field, English", Language::English, [](sim::SimDesktop&, sim::SimLogic& l) { return l.inspectorNameField(); }, false},
        {"name field, Spanish", Language::Spanish, [](sim::SimDesktop&, sim::SimLogic& l) { return l.inspectorNameField(); }, false},
        {"a field in a project window", Language::English, champ(QStringLiteral("Essai.logicx - Score")), false},
        {"a field in another window", Language::English, champ(QStringLiteral("Réglages")), true},
        {"a button", Language::English, [](sim::SimDesktop&, sim::SimLogic& l) { return l.outputSlot(); }, false},
        {"nothing", Language::English, [](sim::SimDesktop&, sim::SimLogic&) { return sim::NodePtr(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimDesktop desk;
        sim::SimLogic logic(desk, {.language = c.language});
        const sim::NodePtr focus = c.focus(desk, logic);
        desk.setFocus(logic.app(), focus);
        LogicBuilder b;
        connecter(b, logic);
        // The expected result is the focused element itself when it is taken, and a default
        // AxElement otherwise.
        EXPECT_EQ(b.searchFocused(), c.taken ? sim::handle(focus) : AxElement());
    }
}

// ---------------------------------------------------------------- pop-up choice

namespace {

// A scene for chooseInMenu: Logic in English, in the background, the builder
// connected.
struct Scene {
    test::TempHome home;
    sim::SimDesktop desk;
    // The default options give the English Logic that all the pop-up tests start from.
    sim::SimLogic logic{desk, {}};
    LogicBuilder b;
    // The journal is attached to b and collects the log lines the builder writes. The tests read
    // them through textes().
    test::Journal journal{b};

    // Connecting in the constructor means every pop-up test starts with a builder that can already
    // read Logic.
    Scene() { connecter(b, logic); }

    // Without an element, the target is Logic's output slot.
    QString choisir(const QString& item) { return choisir(sim::handle(logic.outputSlot()), item); }
    QString choisir(const AxElement& el, const QString& item)
    {
        // Runs chooseInMenu through fin: an empty result means the entry was chosen, and any other
        // text is the BuildError message, or "stop".
        return fin([&] { b.chooseInMenu(el, item); });
    }
    // Counts as open as soon as the builder sees any open menu, whatever kind of menu it is.
    bool menuOuvert() const { return !b.openMenus().isEmpty(); }

    // A pop-up button in the tracks window whose click runs open at the point;
    // while its menu is open, a click goes to the menu.
    AxElement bouton(std::function<void(QPointF)> open)
    {
        // The frame gives the button a centre the builder can click. A button with no frame is
        // dealt with in its own test further down.
        sim::NodePtr button = sim::El(QStringLiteral("AXButton")).frame({600, 300, 120, 20});
        // With no open function the button takes clicks and does nothing, which is how a scene
        // with no menu ever opening is built.
        if (open)
            button->onClick = [this, open](sim::Node&, const InputEvent& e) {
                const QList<sim::NodePtr> ouverts = logic.app().element->children;
                // The click only opens a menu when no AXMenu hangs under the application element.
                // A second click from the chooser therefore cannot open a second menu on top of
                // the first.
                if (std::none_of(ouverts.cbegin(), ouverts.cend(), [](const sim::NodePtr& n) { return n->role() == QStringLiteral("AXMenu"); }))
                    open(e.point);
            };
        logic.tracksWindow()->add(button);
        return sim::handle(button);
    }
};

} // namespace

TEST(LogicPopup, TheTypingRouteTypesTheEntryIntoLogicInFrontWithModifiersReleasedThenDownAndReturn)
{
    struct Case {
        const char* what;
        sim::SimLogic::MenuSearch search;
        int clics;
        qint64 fin;
    };
    // Activation 0.15 s; a click 0.29 s; waits of 0.6 s, 0.6 s and 0.8 s; then
    // 60 ms, 6 × 8 ms + 200 ms of typing, 0.5 s, Down and Return 0.19 s each, 0.5 s.
    const qint64 apresSaisie = 60 + 6 * 8 + 200 + 500 + 190 + 190 + 500;
    // With the typing total above, 60 + 48 + 200 + 500 + 190 + 190 + 500 = 1688 ms, focus at open
    // ends at 150 + 290 + 600 + 1688 = 2728 ms. Focus at the second click adds a second 600 ms
    // wait, a second click and an 800 ms wait, ending at 4418 ms.
    const Case cases[] = {
        {"focus at the first click", sim::SimLogic::MenuSearch::AtOpen, 1, 150 + 290 + 600 + apresSaisie},
        {"focus only at a second click", sim::SimLogic::MenuSearch::OnClick, 2, 150 + 290 + 600 + 600 + 290 + 800 + apresSaisie},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        // The case picks whether the menu's search field takes the focus as soon as the menu opens
        // or only at a second click.
        s.logic.outputMenu().search = c.search;
        // With bus 12 named, typing "Bus 12" should land on the entry "Bus 12 STEM CORDES".
        s.logic.nameBus(12, QStringLiteral("STEM CORDES"));
        // A modifier left down by someone: typed text would not reach the field.
        input().post(InputEvent::key(EventKind::FlagsChanged, keys::Command, keys::CommandFlag));
        // The event list is cleared after the Command press is posted. Otherwise that FlagsChanged
        // event, whose flags are not 0, would fail the release checks below.
        s.desk.clearEvents();

        EXPECT_EQ(s.choisir(QStringLiteral("Bus 12")), QString());
        EXPECT_EQ(s.logic.chosen(), QStringList{QStringLiteral("Bus 12 STEM CORDES")});
        EXPECT_EQ(str(sim::handle(s.logic.outputSlot()), ax::Title), QStringLiteral("Bus 12 STEM CORDES"));
        EXPECT_EQ(s.desk.clock().monotonicMs(), c.fin);
        EXPECT_FALSE(s.menuOuvert());
        // A choice that succeeds writes nothing to the journal.
        EXPECT_TRUE(s.journal.textes().isEmpty());

        // Both clicks at the slot's centre, the second 1.49 s after the first.
        const QList<PostedEvent> down = clics(s.desk);
        ASSERT_EQ(down.size(), c.clics);
        EXPECT_EQ(down.first().event.point, s.logic.outputSlot()->frame->center());
        if (c.clics == 2) {
            EXPECT_EQ(down[1].event.point, down[0].event.point);
            EXPECT_EQ(down[1].atMs - down[0].atMs, 290 + 600 + 600);
        }

        // The eight modifiers released, in order, before the first typed key.
        const QList<PostedEvent> events = s.desk.events();
        QList<quint16> relaches;
        qsizetype premiereTouche = -1;
        // Every FlagsChanged event is collected as a release and must carry no flags.
        // premiereTouche must still be -1 at that point, which proves no key press came before it.
        for (qsizetype i = 0; i < events.size(); ++i) {
            if (events[i].event.kind == EventKind::FlagsChanged) {
                EXPECT_EQ(events[i].event.flags, 0u);
                EXPECT_EQ(premiereTouche, -1);
                relaches << events[i].event.keyCode;
            }
            if (events[i].event.kind == EventKind::KeyDown && premiereTouche < 0)
                premiereTouche = i;
        }
        // All eight releases are expected, in this fixed order, even though only Command was left
        // down.
        EXPECT_EQ(relaches, (QList<quint16>{55, 54, 56, 60, 58, 61, 59, 62}));

        // The entry typed unit by unit into Logic in front, then Down and Return.
        QStringList tape;
        QList<quint16> codes;
        // Every key press is checked: it was posted while Logic was frontmost, and with no
        // modifier flags.
        for (const PostedEvent& e : touches(s.desk)) {
            EXPECT_EQ(e.frontmostPid, s.logic.pid());
            EXPECT_EQ(e.flags, 0u);
            codes << e.event.keyCode;
            if (!e.event.text.isEmpty())
                tape << e.event.text;
        }
        EXPECT_EQ(tape.join(QString()), QStringLiteral("Bus 12"));
        // "Bus 12" is six UTF-16 units, so six text-carrying presses with key code 0 come before
        // Down and Return.
        EXPECT_EQ(codes, (QList<quint16>{0, 0, 0, 0, 0, 0, keys::Down, keys::Return}));
    }
}

TEST(LogicPopup, AFieldThatDidNotReceiveTheEntryGetsEscapeAndNoReturn)
{
    Scene s;
    s.logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
    // The field loses the "2": it shows "Bus 1".
    s.desk.clock().schedule(1000ms, [&] {
        const sim::NodePtr champ = s.logic.app().focused.lock();
        ASSERT_NE(champ, nullptr);
        champ->onKey = [tape = champ->onKey](sim::Node& n, const InputEvent& e) {
            // Every other key still goes to the field's original handler.
            return e.text == QStringLiteral("2") || tape(n, e);
        };
    });
    // Once the read-back does not match the typed entry, the error names that entry.
    EXPECT_EQ(s.choisir(QStringLiteral("Bus 12")), QStringLiteral("la recherche du menu n’a pas reçu « Bus 12 »"));
    QList<quint16> codes;
    for (const PostedEvent& e : touches(s.desk, {keys::Escape, keys::Down, keys::Return}))
        codes << e.event.keyCode;
    // Only Escape is sent: neither Down nor Return follows a search field holding the wrong text.
    EXPECT_EQ(codes, QList<quint16>{keys::Escape});
    EXPECT_TRUE(s.logic.chosen().isEmpty());
    EXPECT_FALSE(s.menuOuvert());
}

TEST(LogicPopup, ATypedChoiceIsReadBackOnTheSlotOnceTheMenuHasClosed)
{
    // Activation 150 ms, a click 290 ms and a 600 ms wait: the menu is ready at 1040 ms.
    const qint64 ouvert = 150 + 290 + 600;
    // This is the typing time without the 8 ms per unit, which is added per case. For "Bus 12" the
    // total is 1040 + 1640 + 6 × 8 = 2728 ms.
    const qint64 apresSaisie = 60 + 200 + 500 + 190 + 190 + 500;
    struct Case {
        const char* what;
        bool slotMuet;          // a pop-up button whose text does not read
        QString item;
        QString error;          // empty: chosen
        QString line;           // the log line; empty: none
        QString montre;         // what the slot shows afterwards; empty: not looked at
        int escapes;
    };
    // "stem cordes" finds bus 12 by its name, without regard to case. "Bus 102" is beyond the 64
    // buses set below, so the log line shows what the menu held instead.
    const Case cases[] = {
        {"the read-back agrees", false, QStringLiteral("Bus 12"), {}, {}, QStringLiteral("Bus 12 STEM CORDES"), 0},
        {"by the bus's name", false, QStringLiteral("stem cordes"), {}, {}, QStringLiteral("Bus 12 STEM CORDES"), 0},
        // No hit: Return takes nothing, the menu stays over Logic.
        {"an entry the menu lacks", false, QStringLiteral("Bus 102"), QStringLiteral("« Bus 102 » introuvable dans le menu de sortie"),
         QStringLiteral("[menu sortie] cherché « Bus 102 », vu : Stereo Output"), QStringLiteral("Stereo Output"), 1},
        {"a slot whose text does not read: taken at its word", true, QStringLiteral("Bus 12"), {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        // With 64 buses, bus 102 does not exist in the menu.
        s.logic.outputMenu().busCount = 64;
        s.logic.nameBus(12, QStringLiteral("STEM CORDES"));
        // The button has no value, title or description, so nothing can be read back from it. A
        // choice typed into its menu is then accepted without checking.
        const AxElement el = c.slotMuet ? s.bouton([&s](QPointF p) { s.logic.openOutputMenu(s.logic.outputMenu(), p); })
                                        : sim::handle(s.logic.outputSlot());
        s.desk.clearEvents();
        EXPECT_EQ(s.choisir(el, c.item), c.error);
        EXPECT_FALSE(s.menuOuvert());
        EXPECT_EQ(touches(s.desk, {keys::Escape}).size(), c.escapes);
        EXPECT_EQ(s.journal.textes(), c.line.isEmpty() ? QStringList() : QStringList{c.line});
        if (!c.montre.isEmpty()) {
            EXPECT_EQ(str(el, ax::Title), c.montre);
        }
        // chosen() records one entry when the choice succeeded and none when it failed.
        EXPECT_EQ(s.logic.chosen().size(), c.error.isEmpty() ? 1 : 0);
        // Nothing walked after the typing.
        EXPECT_TRUE(s.logic.popupPressed().isEmpty());
        // A menu closed by the choice costs no wait; one still open is looked at
        // for 2 s more before Escape.
        if (c.error.isEmpty()) {
            EXPECT_EQ(s.desk.clock().monotonicMs(), ouvert + apresSaisie + 8 * c.item.size());
        } else {
            // For "Bus 102", 7 units long, the clock ends at 1040 + 1640 + 56 + 2000 + 190 + 200 =
            // 5126 ms.
            EXPECT_EQ(s.desk.clock().monotonicMs(), ouvert + apresSaisie + 8 * c.item.size() + 2000 + 190 + 200);
        }
    }
}

TEST(LogicPopup, WhatAPopupShowsIsItsValueTitleOrDescriptionNamingNoSlotAndHoldsTheEntryAsWholeWords)
{
    Scene s;
    const auto bouton = [&s](const QString& value, const QString& title, const QString& description) {
        sim::El e(QStringLiteral("AXButton"));
        if (!value.isNull())
            e.value(value);
        if (!title.isNull())
            e.title(title);
        if (!description.isNull())
            e.description(description);
        sim::NodePtr n = e;
        s.logic.tracksWindow()->add(n);
        return sim::handle(n);
    };
    // The value is read first, even when a title is present.
    EXPECT_EQ(logicui::popupText(bouton(QStringLiteral("Bus 3"), QStringLiteral("Autre"), {})), QStringLiteral("Bus 3"));
    // With no value, the title is used ahead of a description that only names the slot.
    EXPECT_EQ(logicui::popupText(bouton({}, QStringLiteral("Bus 3"), QStringLiteral("Output slot"))), QStringLiteral("Bus 3"));
    // An empty value is skipped like a missing one. A title that names the slot is passed over,
    // and the description gives the text.
    EXPECT_EQ(logicui::popupText(bouton(QString(""), QStringLiteral("Slot de sortie"), QStringLiteral("Bus 4"))), QStringLiteral("Bus 4"));
    // When the only text names the slot, the result is nullopt. A null element also gives nullopt.
    EXPECT_EQ(logicui::popupText(bouton({}, {}, QStringLiteral("Ranura de salida"))), std::nullopt);
    EXPECT_EQ(logicui::popupText(AxElement()), std::nullopt);
}

TEST(LogicPopup, ASlotShowsAnEntryByItsWordsItsBusShortOrLongOrForTheStereoOutputAnyOfItsForms)
{
    struct Case {
        const char* text;
        const char* entry;
        bool shows;
    };
    // Matching is on whole words. "Bus 1" is not in "Bus 12 …" and "CORDE" is not in "CORDES".
    // "Bus 12" is not in "Bus 120". A run of words from the middle ("12 STEM") matches. Case does
    // not matter, and a no-break space counts as a space. "B 12" is the short form of "Bus 12",
    // while "Sub 12" is not. Any form of the stereo output, even a truncated one, matches that
    // entry. An empty text or an empty entry never matches.
    const Case cases[] = {
        {"Bus 12", "Bus 12", true},
        {"bus 12", "Bus 12", true},
        {"B 12", "Bus 12", true},
        {"Bus 12 STEM CORDES", "Bus 12", true},
        {"Bus 12 STEM CORDES", "stem cordes", true},
        {"Bus 12 STEM\u00A0CORDES", "stem cordes", true},
        {"Bus 12 STEM CORDES", "12 STEM", true},
        {"Bus 12 STEM CORDES", "Bus 1", false},
        {"Bus 12 STEM CORDES", "CORDE", false},
        {"Bus 120", "Bus 12", false},
        {"Bus 1", "Bus 12", false},
        {"STEM CORDES", "Bus 12", false},
        {"Sub 12", "Bus 12", false},
        {"Stereo Out", "Sortie stéréo", true},
        {"Sortie st", "Sortie stéréo", true},
        {"Salida est", "Sortie stéréo", true},
        {"Salida estéreo", "Sortie stéréo", true},
        {"Out", "Sortie stéréo", true},
        {"No Output", "Sortie stéréo", false},
        {"Stereo Out", "Bus 3", false},
        {"", "Bus 3", false},
        {"Bus 3", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.entry);
        EXPECT_EQ(logicui::slotShows(QString::fromUtf8(c.text), QString::fromUtf8(c.entry)), c.shows);
    }
    // The bus form may be followed directly by the number ("bus12"). Text after the number is
    // ignored. A four-digit number gives no bus.
    EXPECT_EQ(logicui::busNumber(QStringLiteral("bus12")), 12);
    EXPECT_EQ(logicui::busNumber(QStringLiteral("B 7 Reverb")), 7);
    EXPECT_EQ(logicui::busNumber(QStringLiteral("Bus 1234")), std::nullopt);
    EXPECT_EQ(logicui::busNumber(QStringLiteral("Stereo Out")), std::nullopt);
}

TEST(LogicPopup, ARoutingIsReadFromTheWholeTextOfASlotInEachLanguageAndANameIsNot)
{
    struct Case {
        const char* text;
        bool routing;
    };
    // "Bus 1234" fails like busNumber does, and "STEM B2" fails because the bus form must open the
    // text. A form word followed by something other than a number ("Sortie Strings", "Bus Cordes")
    // reads as a name.
    const Case cases[] = {
        // Buses, by the form at the start of the text.
        {"Bus 12", true},
        {"B 12", true},
        {"bus12", true},
        {"Bus 12 STEM CORDES", true},
        // Inputs and outputs by number or pair, a hyphen or an en dash.
        {"Entrée 1", true},
        {"Input 2", true},
        {"Entrada 1", true},
        {"Sortie 1-2", true},
        {"Output 3-4", true},
        {"Out 1-2", true},
        {"Salida 1-2", true},
        {"Sortie 1 \u2013 2", true},
        // The stereo output, long and short.
        {"Sortie stéréo", true},
        {"Sortie st", true},
        {"Stereo Out", true},
        {"Stereo Output", true},
        {"St Out", true},
        {"Salida estéreo", true},
        {"Salida est", true},
        {"Out", true},
        // No output, no input.
        {"Pas de sortie", true},
        {"No Output", true},
        {"Sin salida", true},
        {"Pas d\u2019entrée", true},
        {"Pas d'entrée", true},
        {"No Input", true},
        {"Sin entrada", true},
        // Names.
        {"STEM CORDES", false},
        {"STEM B2", false},
        {"Sortie Strings", false},
        {"Bus Cordes", false},
        {"Cordes 2", false},
        {"B", false},
        {"Bus 1234", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(logicui::readsAsRouting(QString::fromUtf8(c.text)), c.routing);
    }
}

TEST(LogicPopup, WalkingGoesDownThroughBusAndTheRangeHoldingTheNumber)
{
    const QString bus = QStringLiteral("Bus");
    struct Case {
        const char* what;
        QList<int> ranges;
        std::function<QString(int, int)> rangeLabel;
        QString item;
        QStringList presses;   // the pop-up's items pressed, in order
        QString chosen;
    };
    // Labels a range from its last number to its first: buses 33 to 64 show as "Bus 64-33".
    const auto inverse = [](int first, int last) { return QStringLiteral("Bus %1-%2").arg(last).arg(first); };
    // A ranges list gives the sizes of nested range sub-menus under Bus, outermost first. With
    // {32}, bus 37 sits under "Bus 33 – 64"; with {64, 32}, under "Bus 1 – 64" and then "Bus 33 –
    // 64". An empty list puts the buses directly in Bus. The stereo output is at the menu's top
    // level and is pressed without opening any sub-menu.
    const Case cases[] = {
        {"one level of ranges", {32}, {}, QStringLiteral("Bus 37"), {bus, QStringLiteral("Bus 33 \u2013 64"), QStringLiteral("Bus 37")},
         QStringLiteral("Bus 37")},
        // "Bus 33" begins "Bus 33 – 64", which only opens a sub-menu.
        {"an entry that begins a range label", {32}, {}, QStringLiteral("Bus 33"), {bus, QStringLiteral("Bus 33 \u2013 64"), QStringLiteral("Bus 33")},
         QStringLiteral("Bus 33")},
        {"a range labelled from its last number", {32}, inverse, QStringLiteral("Bus 37"), {bus, QStringLiteral("Bus 64-33"), QStringLiteral("Bus 37")},
         QStringLiteral("Bus 37")},
        // The outer range opened in the second pass is listed again before the inner ones.
        {"two levels of ranges", {64, 32}, {}, QStringLiteral("Bus 37"),
         {bus, QStringLiteral("Bus 1 \u2013 64"), QStringLiteral("Bus 33 \u2013 64"), QStringLiteral("Bus 37")}, QStringLiteral("Bus 37")},
        {"buses in Bus itself", {}, {}, QStringLiteral("Bus 12"), {bus, QStringLiteral("Bus 12 STEM CORDES")}, QStringLiteral("Bus 12 STEM CORDES")},
        {"an entry at hand", {32}, {}, QStringLiteral("stereo output"), {QStringLiteral("Stereo Output")}, QStringLiteral("Stereo Output")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.logic.outputMenu().ranges = c.ranges;
        s.logic.outputMenu().rangeLabel = c.rangeLabel;
        s.logic.nameBus(12, QStringLiteral("STEM CORDES"));
        EXPECT_EQ(s.choisir(c.item), QString());
        EXPECT_EQ(s.logic.popupPressed(), c.presses);
        EXPECT_EQ(s.logic.chosen(), QStringList{c.chosen});
        EXPECT_FALSE(s.menuOuvert());
        EXPECT_TRUE(touches(s.desk).isEmpty());
        EXPECT_TRUE(s.journal.textes().isEmpty());
        // Two clicks (no search field), a pause of 0.5 s per sub-menu and 0.4 s after the entry.
        EXPECT_EQ(s.desk.clock().monotonicMs(), 150 + 290 + 600 + 600 + 290 + 800 + 500 * (c.presses.size() - 1) + 400);
    }
}

TEST(LogicPopup, TheEntryItselfIsMatchedWholeOrFollowedByASpace)
{
    Scene s;
    QStringList presses;
    const AxElement el = s.bouton([&](QPointF) {
        // The list order matters here. "Bus 120" is skipped because a digit follows "Bus 12". "Bus
        // 12 STEM CORDES" comes before the exact "Bus 12" and is the one taken.
        s.logic.openPopup({QStringLiteral("Bus 120"), QStringLiteral("Bus 1"), QStringLiteral("Bus 12 STEM CORDES"), QStringLiteral("Bus 12")}, false);
    });
    EXPECT_EQ(s.choisir(el, QStringLiteral("Bus 12")), QString());
    EXPECT_EQ(s.logic.chosen(), QStringList{QStringLiteral("Bus 12 STEM CORDES")});
    // A no-break space and lower case in the entry still find the same item.
    EXPECT_EQ(s.choisir(el, QStringLiteral("bus\u00A012")), QString());
    EXPECT_EQ(s.logic.chosen().last(), QStringLiteral("Bus 12 STEM CORDES"));
    // "Bus 1" skips "Bus 120" and "Bus 12 …", where a digit follows it, and takes the exact item.
    EXPECT_EQ(s.choisir(el, QStringLiteral("Bus 1")), QString());
    EXPECT_EQ(s.logic.chosen().last(), QStringLiteral("Bus 1"));
}

TEST(LogicPopup, ADirectMatchWhosePressFailsMovesOnToTheBusSubmenu)
{
    Scene s;
    const AxElement el = s.bouton([&](QPointF p) {
        const sim::NodePtr menu = s.logic.openOutputMenu(s.logic.outputMenu(), p);
        // An entry Logic shows but refuses (disabled).
        const sim::NodePtr refuse = sim::El(QStringLiteral("AXMenuItem")).title(QStringLiteral("Bus 37")).attr(ax::Enabled, false).onPress([](sim::Node&) {});
        // The node is linked in both directions, so the walk can reach it from the menu and go up
        // from it to its parent.
        menu->children.prepend(refuse);
        refuse->parent = menu;
    });
    EXPECT_EQ(s.choisir(el, QStringLiteral("Bus 37")), QString());
    EXPECT_EQ(s.logic.popupPressed(), (QStringList{QStringLiteral("Bus"), QStringLiteral("Bus 33 \u2013 64"), QStringLiteral("Bus 37")}));
    EXPECT_EQ(s.logic.chosen(), QStringList{QStringLiteral("Bus 37")});
}

TEST(LogicPopup, AnEntryWhosePressFailedIsPressedAgainInTheNextPass)
{
    Scene s;
    QStringList pris;
    int essais = 0;
    const AxElement el = s.bouton([&](QPointF p) {
        const sim::NodePtr menu = s.logic.openOutputMenu(s.logic.outputMenu(), p);
        // An entry at the top level that Logic does not take at the first press.
        const sim::NodePtr capricieux = sim::El(QStringLiteral("AXMenuItem")).title(QStringLiteral("Bus 12"));
        // The first press reports Failure. Every later press records the choice, closes the
        // pop-ups and reports Success.
        capricieux->actions.insert(ax::Press, [&](sim::Node&) {
            if (essais++ == 0)
                return AxStatus::Failure;
            pris << QStringLiteral("Bus 12");
            s.logic.closePopups();
            return AxStatus::Success;
        });
        menu->add(capricieux);
    });
    EXPECT_EQ(s.choisir(el, QStringLiteral("Bus 12")), QString());
    EXPECT_EQ(essais, 2);
    EXPECT_EQ(pris, QStringList{QStringLiteral("Bus 12")});
    // "Bus" opened in the first pass; no range opened after it.
    EXPECT_EQ(s.logic.popupPressed(), QStringList{QStringLiteral("Bus")});
    // This item records its choice in pris and not through Logic, so chosen() stays empty.
    EXPECT_TRUE(s.logic.chosen().isEmpty());
    EXPECT_FALSE(s.menuOuvert());
    EXPECT_TRUE(s.journal.textes().isEmpty());
    // Two clicks, the Bus sub-menu's 0.5 s, then 0.4 s after the entry.
    EXPECT_EQ(s.desk.clock().monotonicMs(), 150 + 290 + 600 + 600 + 290 + 800 + 500 + 400);
}

TEST(LogicPopup, FailuresCloseTheMenuLogWhatWasSeenAndNameTheEntry)
{
    const QString introuvable = QStringLiteral("« Bus 37 » introuvable dans le menu de sortie");
    struct Case {
        const char* what;
        std::function<AxElement(Scene&)> el;
        QString item;
        QString error;
        QString line;          // the log line; empty: none
        int escapes;
        QStringList presses;
    };
    // A hundred entries, more than the 60 that a log line may name.
    QStringList cent;
    for (int i = 1; i <= 100; ++i)
        cent << QStringLiteral("Sortie %1").arg(i);
    // Every case sends one Escape, even when no menu opened. Every log line opens with the entry
    // sought. When no number is read from the entry ("Bus A", or a number too long to read), only
    // Bus is opened and no range is tried. Three levels of ranges put bus 37 under "Bus 33 – 48",
    // one level deeper than the walk goes.
    const Case cases[] = {
        {"no menu opened", [](Scene& s) { return s.bouton({}); }, QStringLiteral("Bus 37"), introuvable,
         QStringLiteral("[menu sortie] cherché « Bus 37 », vu : aucun menu ouvert"), 1, {}},
        {"no item Bus",
         [](Scene& s) { return s.bouton([&s](QPointF) { s.logic.openPopup({QStringLiteral("No Output"), QStringLiteral("Stereo Output")}, false); }); },
         QStringLiteral("Bus 37"), introuvable, QStringLiteral("[menu sortie] cherché « Bus 37 », vu : No Output | Stereo Output"), 1, {}},
        {"more than 60 items", [&cent](Scene& s) { return s.bouton([&s, cent](QPointF) { s.logic.openPopup(cent, false); }); },
         QStringLiteral("Bus 37"), introuvable, QStringLiteral("[menu sortie] cherché « Bus 37 », vu : ") + cent.mid(0, 60).join(QStringLiteral(" | ")), 1, {}},
        {"no range holds the number",
         [](Scene& s) {
             // With 32 buses, the only range is "Bus 1 – 32", which cannot hold 37.
             s.logic.outputMenu().busCount = 32;
             return sim::handle(s.logic.outputSlot());
         },
         QStringLiteral("Bus 37"), introuvable,
         QStringLiteral("[menu sortie] cherché « Bus 37 », vu : No Output | Stereo Output | Bus | Bus 1 \u2013 32"), 1, {QStringLiteral("Bus")}},
        {"an entry without a number is never looked for in ranges", [](Scene& s) { return sim::handle(s.logic.outputSlot()); },
         QStringLiteral("Bus A"), QStringLiteral("« Bus A » introuvable dans le menu de sortie"), QString(), 1, {QStringLiteral("Bus")}},
        {"a number too long to read", [](Scene& s) { return sim::handle(s.logic.outputSlot()); }, QStringLiteral("Bus 99999999999999999999"),
         QStringLiteral("« Bus 99999999999999999999 » introuvable dans le menu de sortie"), QString(), 1, {QStringLiteral("Bus")}},
        // The entry lies under a third level of ranges: a fourth sub-menu level is never searched.
        {"no fourth level",
         [](Scene& s) {
             s.logic.outputMenu().ranges = {64, 32, 16};
             return sim::handle(s.logic.outputSlot());
         },
         QStringLiteral("Bus 37"), introuvable, QString(), 1,
         {QStringLiteral("Bus"), QStringLiteral("Bus 1 \u2013 64"), QStringLiteral("Bus 33 \u2013 64"), QStringLiteral("Bus 33 \u2013 48")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        const AxElement el = c.el(s);
        s.desk.clearEvents();
        EXPECT_EQ(s.choisir(el, c.item), c.error);
        // Escape is the only key sent: the count of all key presses equals the count of Escapes.
        EXPECT_EQ(touches(s.desk).size(), c.escapes);
        EXPECT_EQ(touches(s.desk, {keys::Escape}).size(), c.escapes);
        // Each case clicks twice, since nothing is typed into a search field.
        EXPECT_EQ(clics(s.desk).size(), 2);
        EXPECT_EQ(s.logic.popupPressed(), c.presses);
        EXPECT_TRUE(s.logic.chosen().isEmpty());
        EXPECT_FALSE(s.menuOuvert());
        const QStringList lignes = s.journal.textes();
        ASSERT_EQ(lignes.size(), 1);
        EXPECT_TRUE(lignes.first().startsWith(QStringLiteral("[menu sortie] cherché « ") + c.item + QStringLiteral(" », vu : ")));
        if (!c.line.isEmpty()) {
            EXPECT_EQ(lignes.first().toStdString(), c.line.toStdString());
        }
        // No more than 59 separators means no more than 60 items named in the line.
        EXPECT_LE(lignes.first().count(QStringLiteral(" | ")), 59);
    }
}

TEST(LogicPopup, NoFrameClicksNothingAndAStopEndsTheChoiceAtAPause)
{
    {
        Scene s;
        // The button has no frame, so there is no point to click. The choice fails at once with no
        // click and no log line.
        const sim::NodePtr sansCadre = sim::El(QStringLiteral("AXButton")).help(QStringLiteral("Output slot"));
        s.logic.tracksWindow()->add(sansCadre);
        EXPECT_EQ(s.choisir(sim::handle(sansCadre), QStringLiteral("Bus 37")), QStringLiteral("emplacement introuvable"));
        EXPECT_TRUE(clics(s.desk).isEmpty());
        EXPECT_TRUE(s.journal.textes().isEmpty());
    }
    struct Case {
        const char* what;
        sim::SimLogic::MenuSearch search;
        qint64 stopAt;
        qint64 endAt;
    };
    // A stop is only seen at the end of a pause. Set at 700 ms, it ends the choice at the end of
    // the 600 ms wait, at 1040 ms. Set at 2800 ms, it ends the choice after Bus's 500 ms pause, at
    // 2730 + 500 = 3230 ms. Set at 1300 ms, it ends the choice at the 200 ms pause after typing,
    // 1040 + 60 + 48 + 200 = 1348 ms.
    const Case cases[] = {
        {"after the first click", sim::SimLogic::MenuSearch::None, 700, 150 + 290 + 600},
        {"among the sub-menus", sim::SimLogic::MenuSearch::None, 2800, 2730 + 500},
        {"after typing", sim::SimLogic::MenuSearch::AtOpen, 1300, 1040 + 60 + 48 + 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.logic.outputMenu().search = c.search;
        // The flag is set by a callback scheduled on the virtual clock, so it fires in the middle
        // of chooseInMenu's waits.
        s.desk.clock().schedule(std::chrono::milliseconds(c.stopAt), [&] { s.b.stopRequested = true; });
        EXPECT_EQ(s.choisir(QStringLiteral("Bus 37")), QStringLiteral("stop"));
        EXPECT_EQ(s.desk.clock().monotonicMs(), c.endAt);
        EXPECT_TRUE(s.logic.chosen().isEmpty());
        // A stop never ends with Return, so nothing is chosen by accident.
        EXPECT_TRUE(touches(s.desk, {keys::Return}).isEmpty());
    }
}

TEST(LogicPopup, AFieldFocusedBeforeTheMenuOpensIsNotTheMenusAndTheMenuIsWalked)
{
    // The Library shown and its search field focused, as a track made through a
    // search leaves it: the entry is found by walking, nothing is typed there.
    for (const bool rechercheDuMenu : {false, true}) {
        SCOPED_TRACE(rechercheDuMenu);
        Scene s;
        // Show Library is pressed through accessibility, and the command delay is then advanced,
        // so the Library and its search field exist.
        accessibility().performAction(sim::handle(s.logic.item({QStringLiteral("View"), QStringLiteral("Show Library")})), ax::Press);
        s.desk.clock().advance(s.logic.delays().command);
        ASSERT_TRUE(s.logic.libraryField());
        s.desk.setFocus(s.logic.app(), s.logic.libraryField());
        // searchFocused takes the Library field on its own. The choice below must still tell it
        // apart from the menu's own field.
        ASSERT_EQ(s.b.searchFocused(), sim::handle(s.logic.libraryField()));
        if (rechercheDuMenu)
            s.logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        EXPECT_EQ(s.choisir(QStringLiteral("Bus 37")), QString());
        EXPECT_EQ(s.logic.chosen(), QStringList{QStringLiteral("Bus 37")});
        // The Library field stays empty: nothing was typed into it.
        EXPECT_EQ(s.logic.libraryField()->text(ax::Value), QString());
        // The menu's own search field, when it takes the focus, is typed into.
        EXPECT_EQ(s.logic.popupPressed().isEmpty(), rechercheDuMenu);
    }
}

TEST(LogicMenus, ARangeIsTheFirstTwoNumbersJoinedByAHyphenOrAnEnDashInTheOrderWritten)
{
    // The first two numbers joined by a hyphen or an en dash make the range, in the order written,
    // so "64-33" stays descending. Spaces around the joiner are allowed, and later ranges in the
    // title are ignored. Digits of another script read as their values. Two numbers with no
    // joiner, or joined by an em dash, make no range. A number too long to read also makes none.
    const struct {
        const char* title;
        std::optional<std::pair<qint64, qint64>> range;
    } cases[] = {
        {"Bus 33 \u2013 64", std::pair<qint64, qint64>{33, 64}},
        {"Bus 1-32", std::pair<qint64, qint64>{1, 32}},
        {"Bus 64-33", std::pair<qint64, qint64>{64, 33}},
        {"Bus 1  -  32 puis 40-50", std::pair<qint64, qint64>{1, 32}},
        {"Output 1-2", std::pair<qint64, qint64>{1, 2}},
        {"Bus \u0663-\u0665", std::pair<qint64, qint64>{3, 5}},
        {"Bus 33 \u2014 64", std::nullopt},   // an em dash joins nothing
        {"Bus 33 64", std::nullopt},
        {"Bus", std::nullopt},
        {"", std::nullopt},
        {"Bus 1-99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromUtf8(c.title);
        const std::optional<logicui::Range> r = logicui::range(title);
        ASSERT_EQ(r.has_value(), c.range.has_value());
        if (r) {
            EXPECT_EQ(r->first, c.range->first);
            EXPECT_EQ(r->last, c.range->second);
        }
        // A number too long to read still makes a range label.
        EXPECT_EQ(logicui::holdsRange(title), c.range.has_value() || title.endsWith(QStringLiteral("9999")));
    }
    EXPECT_EQ(logicui::digits(u"Bus 12"), 12);
    // Every digit in the text is joined in order, whatever lies between them: "B1 2" reads as 12.
    // Text with no digit gives nullopt.
    EXPECT_EQ(logicui::digits(u"B1 2"), 12);
    EXPECT_EQ(logicui::digits(u"Bus"), std::nullopt);
}
