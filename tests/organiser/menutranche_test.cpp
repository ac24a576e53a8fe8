// An item chosen by the organiser in a strip's slot menu: the slot found afresh,
// the typed search and the walk of the Bus sub-menus, and what it says when the
// item cannot be had, against the simulated Logic in virtual time.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;
using Language = sim::SimLogic::Language;
using Search = sim::SimLogic::MenuSearch;

const QString kErreurRecherche = QStringLiteral("La recherche du menu n’a pas reçu « %1 ». Rien n’a été validé.");
const QString kErreurIntrouvable =
    QStringLiteral("Je n’ai pas trouvé « %1 » dans le menu de l’emplacement. Rien n’a été modifié sur cette tranche.");

QList<MixerStrip> numbered(int n)
{
    QList<MixerStrip> out;
    for (int i = 1; i <= n; ++i)
        out << MixerStrip(QStringLiteral("S%1").arg(i));
    return out;
}

// The organiser holding the simulated mixer pane with these strips.
struct Choix : test::OrganiserScene {
    // lingers: how long a slot menu stays on show after a choice.
    explicit Choix(const QList<MixerStrip>& strips = numbered(3), Language language = Language::English,
                   std::chrono::milliseconds lingers = 0ms)
        : OrganiserScene(options(strips, language, lingers))
    {
        o.mixer = sim::handle(logic.showMixerPane());
    }
    static sim::SimLogic::Options options(const QList<MixerStrip>& strips, Language language, std::chrono::milliseconds lingers)
    {
        sim::SimLogic::Options opts{.language = language};
        opts.mixer.strips = strips;
        opts.mixer.slotMenuLingers = lingers;
        return opts;
    }

    Strip tranche(const QString& nom)
    {
        for (const Strip& s : o.scanStrips())
            if (s.name == nom)
                return s;
        ADD_FAILURE() << "no strip " << nom.toStdString();
        return {};
    }

    // What the call ended with: nothing, "cancelled" or the tidy error's text.
    QString choisir(const AxElement& button, const QString& item, const std::optional<Strip>& strip = std::nullopt)
    {
        try {
            return test::fin([&] { o.chooseInMenu(button, item, strip); });
        } catch (const ProjetError& e) {
            return e.description();
        }
    }

    // A button of the test's own, in a window in front of Logic's others, whose
    // click runs open at the point while no pop-up menu is open.
    AxElement bouton(std::function<void(QPointF)> open)
    {
        const sim::NodePtr button = El(QStringLiteral("AXButton")).frame({1500, 300, 120, 20});
        if (open)
            button->onClick = [this, open](sim::Node&, const InputEvent& e) {
                const QList<sim::NodePtr> ouverts = logic.app().element->children;
                if (std::none_of(ouverts.cbegin(), ouverts.cend(), [](const sim::NodePtr& n) { return n->role() == QStringLiteral("AXMenu"); }))
                    open(e.point);
            };
        desk.addWindow(logic.app(), El(QStringLiteral("AXWindow")).title(QStringLiteral("Outils")).frame({1450, 250, 300, 200}).add(button));
        return sim::handle(button);
    }

    QList<QPointF> clics() const
    {
        QList<QPointF> out;
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::MouseDown)
                out << e.event.point;
        return out;
    }
    // The keys pressed (key downs without text).
    QList<quint16> touchesPressees() const
    {
        QList<quint16> out;
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::KeyDown && e.event.text.isEmpty())
                out << e.event.keyCode;
        return out;
    }
    // The text typed (key downs carrying text), with the application in front then.
    QString tape(qint64* front = nullptr) const
    {
        QString out;
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::KeyDown && !e.event.text.isEmpty()) {
                out += e.event.text;
                if (front && e.frontmostPid != logic.pid())
                    *front = e.frontmostPid;
            }
        return out;
    }
    int relachements() const
    {
        int n = 0;
        for (const sim::PostedEvent& e : desk.events())
            n += e.event.kind == EventKind::FlagsChanged && e.event.flags == 0;
        return n;
    }
    bool menuOuvert() const { return !o.openMenus().isEmpty(); }
};

QPointF centre(const AxElement& e)
{
    return frame(e).value_or(QRectF()).center();
}

// The search field of the menu open now, made to show what it holds through
// shown: the field keeps what was typed, then shows shown(value).
void tordreChamp(sim::SimLogic& logic, std::function<AxValue(const QString&)> shown)
{
    for (const sim::NodePtr& menu : logic.app().element->children)
        for (const sim::NodePtr& c : menu->children)
            if (c->text(ax::Subrole) == QStringLiteral("AXSearchField")) {
                auto typed = std::make_shared<QString>();
                c->onKey = [original = c->onKey, typed, shown](sim::Node& f, const InputEvent& e) {
                    f.attrs.insert(ax::Value, *typed);
                    const bool taken = original(f, e);
                    *typed = f.text(ax::Value);
                    f.attrs.insert(ax::Value, shown(*typed));
                    return taken;
                };
            }
}

} // namespace

TEST(OrganiserSlotMenu, ABusIsClickedOnTheFreshStripsSlotTheGivenButtonBelongsTo)
{
    // An output and an input after the mixer scrolled: the given buttons are gone,
    // the fresh strip's are clicked.
    QList<MixerStrip> strips = numbered(40);
    strips[29] = MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"));
    struct Case {
        const char* what;
        bool sortie;
        QString item;
    };
    for (const Case& c : {Case{"output", true, QStringLiteral("Bus 40")}, Case{"input", false, QStringLiteral("Bus 12")}}) {
        SCOPED_TRACE(c.what);
        Choix s(strips);
        const Strip rev = s.tranche(QStringLiteral("Rev"));
        const AxElement ancien = c.sortie ? rev.outputButton : rev.inputButton;
        s.lignes.clear();
        EXPECT_EQ(s.choisir(ancien, c.item, rev), QString());
        EXPECT_EQ(s.textes().last(), QStringLiteral("menu : « %1 » choisi").arg(c.item));
        EXPECT_EQ(str(ancien, ax::Role), QString());   // gone with the scroll
        const Strip frais = s.tranche(QStringLiteral("Rev"));
        const AxElement slot = c.sortie ? frais.outputButton : frais.inputButton;
        EXPECT_EQ(s.clics(), (QList<QPointF>{centre(slot), centre(slot)}));
        EXPECT_EQ(ProjectOrganizer::shown(slot), c.item);
        const MixerStrip apres = s.logic.mixerStrips().at(29);
        EXPECT_EQ(c.sortie ? apres.output : apres.input, c.item);
        EXPECT_FALSE(s.menuOuvert());
    }
}

TEST(OrganiserSlotMenu, TheGivenButtonIsClickedForAnyOtherItemAStripNotFoundAgainOrOneWithoutThatSlot)
{
    // An item neither a bus nor the stereo output: the test's own button as given,
    // although a strip is given; the strip is scanned afresh all the same (its new
    // name, given by Logic meanwhile, shows in the summary).
    {
        Choix s({MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"))});
        const Strip rev = s.tranche(QStringLiteral("Rev"));
        const AxElement b = s.bouton([&](QPointF p) { s.logic.openPopup({QStringLiteral("Pas de sortie"), QStringLiteral("Bus 4")}, false); Q_UNUSED(p); });
        s.desk.clock().schedule(100ms, [&] { sim::nodeOf(rev.nameField)->attrs.insert(ax::Value, QStringLiteral("Rev 2")); });
        s.lignes.clear();
        EXPECT_EQ(s.choisir(b, QStringLiteral("Pas de sortie"), rev), QString());
        EXPECT_EQ(s.clics().first(), centre(b));
        EXPECT_EQ(s.logic.chosen(), QStringList{QStringLiteral("Pas de sortie")});
        EXPECT_TRUE(s.textes().contains(QStringLiteral("table de mixage : 1 tranche(s) \u2014 Rev 2 [Bus 3] \u2192 Stereo Out")));
    }
    // A strip that the fresh scan no longer finds by its name: the button given.
    {
        Choix s({MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"))});
        const Strip rev = s.tranche(QStringLiteral("Rev"));
        sim::nodeOf(rev.nameField)->attrs.insert(ax::Value, QStringLiteral("Autre"));
        EXPECT_EQ(s.choisir(rev.outputButton, QStringLiteral("Bus 5"), rev), QString());
        EXPECT_EQ(s.clics().first(), centre(rev.outputButton));
        EXPECT_EQ(ProjectOrganizer::shown(rev.outputButton), QStringLiteral("Bus 5"));
    }
    // A button that is not the strip's output on a strip without an input slot (an
    // instrument strip): the button given, here its volume field, which opens nothing.
    {
        Choix s;
        const Strip s2 = s.tranche(QStringLiteral("S2"));
        ASSERT_TRUE(s2.inputButton.isNull());
        s.lignes.clear();
        EXPECT_EQ(s.choisir(s2.dbField, QStringLiteral("Bus 5"), s2), kErreurIntrouvable.arg(QStringLiteral("Bus 5")));
        EXPECT_EQ(s.clics(), (QList<QPointF>{centre(s2.dbField), centre(s2.dbField)}));
    }
}

TEST(OrganiserSlotMenu, TheSearchFieldTakesTheTypedItemThenDownAndReturnValidateIt)
{
    struct Case {
        const char* what;
        Search search;
        std::chrono::milliseconds focus;
        int clics;
        std::chrono::milliseconds lingers = 0ms;
        Language language = Language::English;
        QString item = QStringLiteral("Bus 12");
        QString slot = QStringLiteral("Bus 12");
    };
    const Case cases[] = {
        {"focused at once", Search::AtOpen, 300ms, 1},
        // Focused during the first extra 600 ms: no second click.
        {"focused late", Search::AtOpen, 1000ms, 1},
        {"focused only once clicked", Search::OnClick, 300ms, 2},
        // The choice is read on the slot, whatever still holds the focus.
        {"its field still focused after the choice", Search::AtOpen, 300ms, 1, 1500ms},
        {"the stereo output, shown shortened", Search::AtOpen, 300ms, 1, 1500ms, Language::French, QStringLiteral("Sortie stéréo"),
         QStringLiteral("Sortie st")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choix s({MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"), QStringLiteral("Bus 4"))}, c.language, c.lingers);
        s.logic.outputMenu().search = c.search;
        s.logic.delays().searchFocus = c.focus;
        const Strip rev = s.tranche(QStringLiteral("Rev"));
        s.lignes.clear();
        EXPECT_EQ(s.choisir(rev.outputButton, c.item, rev), QString());
        EXPECT_EQ(s.textes().last(), QStringLiteral("menu : « %1 » choisi (recherche)").arg(c.item));
        EXPECT_EQ(s.clics().size(), c.clics);
        EXPECT_EQ(s.tape(), c.item);
        EXPECT_EQ(s.relachements(), 8);
        EXPECT_EQ(s.touchesPressees(), (QList<quint16>{keys::Down, keys::Return}));
        EXPECT_EQ(s.logic.chosen(), QStringList{c.item});
        EXPECT_EQ(ProjectOrganizer::shown(s.tranche(QStringLiteral("Rev")).outputButton), c.slot);
        s.desk.clock().advance(c.lingers);
        EXPECT_FALSE(s.menuOuvert());
    }
}

TEST(OrganiserSlotMenu, ASearchThatListsNothingChoosesNothingAndTheItemIsNotFound)
{
    for (const auto lingers : {0ms, 1500ms}) {
        SCOPED_TRACE(lingers.count());
        Choix s({MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"))}, Language::English, lingers);
        s.logic.outputMenu().search = Search::AtOpen;
        s.logic.outputMenu().busCount = 128;
        const Strip rev = s.tranche(QStringLiteral("Rev"));
        s.lignes.clear();
        EXPECT_EQ(s.choisir(rev.outputButton, QStringLiteral("Bus 170"), rev), kErreurIntrouvable.arg(QStringLiteral("Bus 170")));
        ASSERT_EQ(s.textes().size(), 1);
        EXPECT_TRUE(s.textes().first().startsWith(QStringLiteral("menu : « Bus 170 » introuvable \u2014 focus : ")));
        EXPECT_TRUE(s.logic.chosen().isEmpty());
        EXPECT_EQ(s.touchesPressees(), (QList<quint16>{keys::Down, keys::Return, keys::Escape}));
        EXPECT_FALSE(s.menuOuvert());
        EXPECT_EQ(ProjectOrganizer::shown(s.tranche(QStringLiteral("Rev")).outputButton), QStringLiteral("Stereo Out"));
    }
}

TEST(OrganiserSlotMenu, AFieldThatDoesNotHoldTheItemInNormalFormGetsEscapeAndNothingIsValidated)
{
    struct Case {
        const char* what;
        std::function<AxValue(const QString&)> shown;
        QString vu;        // the value logged; empty: validated
    };
    const Case cases[] = {
        {"lower case", [](const QString& v) { return AxValue(v.toLower()); }, {}},
        {"cut short", [](const QString& v) { return AxValue(v.left(5)); }, QStringLiteral("Bus 1")},
        {"unreadable", [](const QString&) { return AxValue(3.0); }, QStringLiteral("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choix s({MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"))});
        s.logic.outputMenu().search = Search::AtOpen;
        const Strip rev = s.tranche(QStringLiteral("Rev"));
        // Twisted once the field is there: 0.3 s after the menu opens.
        s.desk.clock().schedule(1000ms, [&] { tordreChamp(s.logic, c.shown); });
        s.lignes.clear();
        const QString fin = s.choisir(rev.outputButton, QStringLiteral("Bus 12"), rev);
        if (c.what == std::string("lower case")) {
            EXPECT_EQ(fin, QString());
            EXPECT_EQ(s.touchesPressees(), (QList<quint16>{keys::Down, keys::Return}));
            EXPECT_EQ(s.logic.chosen(), QStringList{QStringLiteral("Bus 12")});
            continue;
        }
        EXPECT_EQ(fin, kErreurRecherche.arg(QStringLiteral("Bus 12")));
        EXPECT_EQ(s.textes().last(), QStringLiteral("menu : la recherche contient « %1 » au lieu de « Bus 12 » \u2014 abandon").arg(c.vu));
        EXPECT_EQ(s.touchesPressees(), QList<quint16>{keys::Escape});
        EXPECT_TRUE(s.logic.chosen().isEmpty());
        EXPECT_FALSE(s.menuOuvert());
        EXPECT_EQ(ProjectOrganizer::shown(rev.outputButton), QStringLiteral("Stereo Out"));
    }
}

TEST(OrganiserSlotMenu, TheWalkPressesTheItemOrGoesDownBusAndTheRangeHoldingItsBusAtMostFourLevels)
{
    const QString bus = QStringLiteral("Bus");
    struct Case {
        const char* what;
        QList<int> ranges;
        std::function<QString(int, int)> rangeLabel;
        QString item;
        QStringList presses;   // the menu's items pressed, in order
        QString chosen;        // empty: not found
    };
    const auto tiret = [](int first, int last) { return QStringLiteral("Bus %1-%2").arg(first).arg(last); };
    const auto inverse = [](int first, int last) { return QStringLiteral("Bus %1-%2").arg(last).arg(first); };
    const Case cases[] = {
        {"one level of ranges", {32}, {}, QStringLiteral("Bus 40"), {bus, QStringLiteral("Bus 33 \u2013 64"), QStringLiteral("Bus 40")}, QStringLiteral("Bus 40")},
        {"a hyphen", {32}, tiret, QStringLiteral("Bus 40"), {bus, QStringLiteral("Bus 33-64"), QStringLiteral("Bus 40")}, QStringLiteral("Bus 40")},
        // Level 4: the outer range, listed again at level 3, is not opened again.
        {"two levels of ranges", {128, 32}, {}, QStringLiteral("Bus 40"),
         {bus, QStringLiteral("Bus 1 \u2013 128"), QStringLiteral("Bus 33 \u2013 64"), QStringLiteral("Bus 40")}, QStringLiteral("Bus 40")},
        {"buses in Bus itself", {}, {}, QStringLiteral("Bus 40"), {bus, QStringLiteral("Bus 40")}, QStringLiteral("Bus 40")},
        // The range label that begins like the bus only opens its sub-menu.
        {"the first bus of a range", {32}, {}, QStringLiteral("Bus 33"), {bus, QStringLiteral("Bus 33 \u2013 64"), QStringLiteral("Bus 33")}, QStringLiteral("Bus 33")},
        // Three levels of ranges: the bus lies one level beyond the fourth.
        {"too deep", {128, 64, 32}, {}, QStringLiteral("Bus 40"),
         {bus, QStringLiteral("Bus 1 \u2013 128"), QStringLiteral("Bus 1 \u2013 64"), QStringLiteral("Bus 33 \u2013 64")}, {}},
        {"a reversed range", {32}, inverse, QStringLiteral("Bus 40"), {bus}, {}},
        {"an item without a bus number", {32}, {}, QStringLiteral("Entrée 5"), {bus}, {}},
        {"the stereo output in English", {32}, {}, QStringLiteral("Sortie stéréo"), {QStringLiteral("Stereo Output")}, QStringLiteral("Stereo Output")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choix s({MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"))});
        s.logic.outputMenu().ranges = c.ranges;
        s.logic.outputMenu().rangeLabel = c.rangeLabel;
        const Strip rev = s.tranche(QStringLiteral("Rev"));
        s.lignes.clear();
        const qint64 debut = s.desk.clock().monotonicMs();
        const QString fin = s.choisir(rev.outputButton, c.item, rev);
        EXPECT_EQ(s.logic.popupPressed(), c.presses);
        EXPECT_FALSE(s.menuOuvert());
        if (c.chosen.isEmpty()) {
            EXPECT_EQ(fin, kErreurIntrouvable.arg(c.item));
            EXPECT_TRUE(s.logic.chosen().isEmpty());
            continue;
        }
        EXPECT_EQ(fin, QString());
        EXPECT_EQ(s.logic.chosen(), QStringList{c.chosen});
        EXPECT_EQ(s.textes(), QStringList{QStringLiteral("menu : « %1 » choisi").arg(c.item)});
        EXPECT_TRUE(s.touchesPressees().isEmpty());
        // Logic brought forward (0.2 s), two clicks with their waits (no search
        // field), 0.5 s per sub-menu and 0.4 s after the item.
        EXPECT_EQ(s.desk.clock().monotonicMs() - debut, 200 + 430 + 600 + 600 + 430 + 800 + 500 * (c.presses.size() - 1) + 400);
    }
}

TEST(OrganiserSlotMenu, AWalkMatchesTheItemWholeOrFollowedByASpaceAndTheStereoOutputByItsSixTitles)
{
    struct Case {
        const char* what;
        QStringList items;
        QString item;
        QString pressed;
    };
    const Case cases[] = {
        {"Bus 3 at level 1", {QStringLiteral("Bus 30"), QStringLiteral("Bus 300"), QStringLiteral("Bus 3")}, QStringLiteral("Bus 3"), QStringLiteral("Bus 3")},
        {"Bus 30, never Bus 3 or Bus 300", {QStringLiteral("Bus 3"), QStringLiteral("Bus 300"), QStringLiteral("Bus 30 STEM CORDES")}, QStringLiteral("Bus 30"),
         QStringLiteral("Bus 30 STEM CORDES")},
        {"a bus written otherwise", {QStringLiteral("BUS\u00A012")}, QStringLiteral("Bus 12"), QStringLiteral("BUS\u00A012")},
        {"Stereo Out first in the menu", {QStringLiteral("No Output"), QStringLiteral("Stereo Out"), QStringLiteral("Stereo Output")}, QStringLiteral("Sortie stéréo"),
         QStringLiteral("Stereo Out")},
        {"Salida estéreo", {QStringLiteral("Sin salida"), QStringLiteral("Salida estéreo")}, QStringLiteral("Sortie stéréo"), QStringLiteral("Salida estéreo")},
        {"Out followed by a space", {QStringLiteral("Output 1-2"), QStringLiteral("Out 1-2")}, QStringLiteral("Sortie stéréo"), QStringLiteral("Out 1-2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choix s;
        const AxElement b = s.bouton([&](QPointF) { s.logic.openPopup(c.items, false); });
        s.lignes.clear();
        EXPECT_EQ(s.choisir(b, c.item), QString());
        EXPECT_EQ(s.logic.popupPressed(), QStringList{c.pressed});
        EXPECT_EQ(s.textes(), QStringList{QStringLiteral("menu : « %1 » choisi").arg(c.item)});
    }
}

TEST(OrganiserSlotMenu, ARefusedPressOnTheItemTurnsToTheSubmenuOfTheSameLevel)
{
    // Logic shows Bus 3 disabled at the top of the menu: refused at every level, so
    // the walk goes down Bus and its range, and finds nothing more.
    Choix s;
    const AxElement b = s.bouton([&](QPointF p) {
        const sim::NodePtr menu = s.logic.openOutputMenu(s.logic.outputMenu(), p);
        const sim::NodePtr refuse = El(QStringLiteral("AXMenuItem")).title(QStringLiteral("Bus 3")).attr(ax::Enabled, false).onPress([](sim::Node&) {});
        menu->children.prepend(refuse);
        refuse->parent = menu;
    });
    EXPECT_EQ(s.choisir(b, QStringLiteral("Bus 3")), kErreurIntrouvable.arg(QStringLiteral("Bus 3")));
    EXPECT_EQ(s.logic.popupPressed(), (QStringList{QStringLiteral("Bus"), QStringLiteral("Bus 1 \u2013 32")}));
    EXPECT_TRUE(s.logic.chosen().isEmpty());

    // With no sub-menu to turn to, the item is not found at once.
    Choix t;
    const AxElement seul = t.bouton([&](QPointF) {
        const sim::NodePtr menu = t.logic.openPopup({QStringLiteral("Bus 3")}, false);
        menu->children.first()->attrs.insert(ax::Enabled, false);
    });
    const qint64 debut = t.desk.clock().monotonicMs();
    EXPECT_EQ(t.choisir(seul, QStringLiteral("Bus 3")), kErreurIntrouvable.arg(QStringLiteral("Bus 3")));
    EXPECT_TRUE(t.logic.popupPressed().isEmpty());
    // No 0.4 s after a press, no 0.5 s for a sub-menu: the Escape's 0.2 s and its key.
    EXPECT_EQ(t.desk.clock().monotonicMs() - debut, 200 + 430 + 600 + 600 + 430 + 800 + 190 + 200);
}

TEST(OrganiserSlotMenu, NotFoundItTellsTheFocusTheWindowsAndWhatWasSeenThenEscapesOnceOrTwice)
{
    // A slot that opens no menu: "aucun menu ouvert", one Escape.
    {
        Choix s;
        const Strip s1 = s.tranche(QStringLiteral("S1"));
        s.logic.addPluginWindow(QStringLiteral("Kontakt"));
        s.lignes.clear();
        const AxElement b = s.bouton({});
        EXPECT_EQ(s.choisir(b, QStringLiteral("Bus 5")), kErreurIntrouvable.arg(QStringLiteral("Bus 5")));
        EXPECT_EQ(s.textes(), QStringList{QStringLiteral("menu : « Bus 5 » introuvable \u2014 focus : aucun ; fenêtres : Outils/, Kontakt/AXStandardWindow, "
                                                         "Essai - Tracks/AXStandardWindow ; éléments vus : aucun menu ouvert")});
        EXPECT_EQ(s.touchesPressees(), QList<quint16>{keys::Escape});
        Q_UNUSED(s1);
    }
    // A menu that stays open after the first Escape (one inside the mixer), the
    // focus on a strip's name field: its items seen, two Escapes.
    {
        Choix s;
        const sim::NodePtr nom = s.logic.mixerNameField(QStringLiteral("S2"));
        s.desk.setFocus(s.logic.app(), nom);
        bool ouvert = false;
        const AxElement b = s.bouton([&](QPointF) {
            if (std::exchange(ouvert, true))
                return;
            s.logic.mixerPane()->add(El(QStringLiteral("AXMenu"))
                                         .add(El(QStringLiteral("AXMenuItem")).title(QStringLiteral("Pas de sortie")))
                                         .add(El(QStringLiteral("AXMenuItem")))
                                         .add(El(QStringLiteral("AXMenuItem")).description(QStringLiteral("Entrée 1"))));
        });
        s.lignes.clear();
        EXPECT_EQ(s.choisir(b, QStringLiteral("Bus 5")), kErreurIntrouvable.arg(QStringLiteral("Bus 5")));
        ASSERT_EQ(s.textes().size(), 1);
        EXPECT_TRUE(s.textes().first().startsWith(QStringLiteral("menu : « Bus 5 » introuvable \u2014 focus : AXTextField « Name » fenêtre « Essai - Tracks » ; ")));
        EXPECT_TRUE(s.textes().first().endsWith(QStringLiteral(" ; éléments vus : Pas de sortie | Entrée 1")));
        EXPECT_EQ(s.touchesPressees(), (QList<quint16>{keys::Escape, keys::Escape}));
    }
}

TEST(OrganiserSlotMenu, ASlotWithoutFrameOrWithoutLogicGetsNoClickAndKeysReachOnlyLogicInFront)
{
    // No frame: the first error, no click.
    {
        Choix s;
        const sim::NodePtr sansCadre = El(QStringLiteral("AXButton"));
        s.logic.tracksWindow()->add(sansCadre);
        EXPECT_EQ(s.choisir(sim::handle(sansCadre), QStringLiteral("Bus 3")), QStringLiteral("emplacement introuvable pour « Bus 3 »"));
        EXPECT_TRUE(s.clics().isEmpty());
        EXPECT_TRUE(s.touchesPressees().isEmpty());
    }
    // Without Logic: nothing clicked, typed or keyed; the item is not found.
    {
        Choix s({MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"))});
        s.logic.outputMenu().search = Search::AtOpen;
        const Strip rev = s.tranche(QStringLiteral("Rev"));
        s.o.setLogic(std::nullopt);
        EXPECT_EQ(s.choisir(rev.outputButton, QStringLiteral("Bus 3"), rev), kErreurIntrouvable.arg(QStringLiteral("Bus 3")));
        for (const sim::PostedEvent& e : s.desk.events())
            EXPECT_TRUE(e.event.kind != EventKind::MouseDown && e.event.kind != EventKind::KeyDown);
    }
    // Another application comes in front once the menu is open, and Logic refuses
    // to come back: nothing is typed into it, the search is abandoned.
    {
        Choix s({MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"))});
        s.logic.outputMenu().search = Search::AtOpen;
        sim::SimApp& autre = s.desk.addApp(QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
        const Strip rev = s.tranche(QStringLiteral("Rev"));
        s.desk.clock().schedule(900ms, [&] {
            s.logic.app().refusesActivation = true;
            s.desk.setFrontmost(autre.pid);
        });
        EXPECT_EQ(s.choisir(rev.outputButton, QStringLiteral("Bus 12"), rev), kErreurRecherche.arg(QStringLiteral("Bus 12")));
        EXPECT_EQ(s.tape(), QString());
        for (const sim::PostedEvent& e : s.desk.events())
            if (e.event.kind == EventKind::KeyDown) {
                EXPECT_EQ(e.frontmostPid, s.logic.pid());
            }
        EXPECT_TRUE(s.logic.chosen().isEmpty());
    }
}

TEST(OrganiserSlotMenu, ACancelledTidyEndsTheChoiceAtItsNextWaitWithoutAnEscape)
{
    Choix s({MixerStrip(QStringLiteral("Rev"), StripKind::Aux, QStringLiteral("Bus 3"))});
    const Strip rev = s.tranche(QStringLiteral("Rev"));
    // During the 0.6 s after the first click.
    s.desk.clock().schedule(900ms, [&] { s.o.task.cancel(); });
    EXPECT_EQ(s.choisir(rev.outputButton, QStringLiteral("Bus 40"), rev), QStringLiteral("cancelled"));
    EXPECT_EQ(s.desk.clock().monotonicMs(), 900);
    EXPECT_EQ(s.clics().size(), 1);
    EXPECT_TRUE(s.touchesPressees().isEmpty());
}
