// The builder's Library: its search field found, cached and brought back, the
// View menu's Library item, and the result rows, on the simulated Logic in virtual
// time.

#include "builder/bibliotheque.h"

#include "bibliobanc.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using namespace bibliobanc;
using sim::El;

namespace {

// The step-log line when search 0 finds no field in the French tracks window "Essai - Pistes".
const QString kAucunChamp0 = QStringLiteral("bibliothèque : aucun champ de recherche dans « Essai - Pistes » (essai 0)");
// The journal line written once, when search 0 fails, before the Library is shown.
const QString kVerification = QStringLiteral("champ de recherche de la Bibliothèque introuvable : je vérifie qu’elle est affichée");

// The step-log lines of the search itself (its recoveries' menu lines left out).
QStringList lignesRecherche(const QStringList& etapes)
{
    // The lines that report the Library being shown, such as "bibliothèque affichée par …", do not
    // start with "bibliothèque : ", so only the search lines and the recovery lines remain.
    QStringList out;
    for (const QString& l : etapes)
        if (l.startsWith(QStringLiteral("bibliothèque : ")))
            out << l;
    return out;
}

// A search field with a placeholder and a frame; an AXTextField gets the AXSearchField subrole,
// which is what makes it count as a search field.
sim::NodePtr champ(const QString& placeholder, const QRectF& frame, const QString& role = QStringLiteral("AXSearchField"))
{
    El f(role);
    if (role == QLatin1String("AXTextField"))
        f.subrole(QStringLiteral("AXSearchField"));
    return f.attr(ax::PlaceholderValue, placeholder).frame(frame);
}

} // namespace

TEST(Bibliotheque, ACachedFieldIsReturnedWithoutAWalkUntilItsPaneCloses)
{
    Banc banc;
    banc.showLibrary();
    // After showLibrary the field is found at search 0, so nothing is written to the step log, and
    // the field is cached in libField.
    const AxElement field = Builder::librarySearch(banc.b);
    ASSERT_EQ(field, sim::handle(banc.logic.libraryField()));
    EXPECT_EQ(banc.b.libField, field);
    EXPECT_TRUE(banc.etapes().isEmpty());

    // Cached: whatever it is, an element whose frame reads is given back as it is.
    banc.b.libField = sim::handle(banc.logic.inspectorNameField());
    EXPECT_EQ(Builder::librarySearch(banc.b), banc.b.libField);
    EXPECT_EQ(banc.desk.clock().monotonicMs(), 0);

    // The pane closed: the field's frame no longer reads; search 0 finds nothing,
    // logs, shows the Library and finds the field at search 1.
    banc.b.libField = field;
    // Pressing the shown item hides the Library; the clock is advanced by the command delay so
    // that the hiding takes effect.
    accessibility().performAction(sim::handle(banc.libraryItem()), ax::Press);
    banc.desk.clock().advance(banc.logic.delays().command);
    ASSERT_FALSE(banc.logic.libraryShown());
    EXPECT_FALSE(frame(field).has_value());
    const qint64 t0 = banc.desk.clock().monotonicMs();
    // The cached field has no frame any more, so the search starts over. Search 0 fails and the
    // Library is shown, then search 1 finds the same field after a 1,200 ms wait.
    EXPECT_EQ(Builder::librarySearch(banc.b), field);
    EXPECT_TRUE(banc.logic.libraryShown());
    EXPECT_EQ(banc.etapes(), (QStringList{kAucunChamp0, QStringLiteral("bibliothèque affichée par « Afficher la bibliothèque »")}));
    EXPECT_EQ(banc.journal.textes(), QStringList{kVerification});
    EXPECT_EQ(banc.desk.clock().monotonicMs() - t0, 1200);
}

TEST(Bibliotheque, OfTwoSearchFieldsTheOneSpeakingOfSoundsWinsElseTheLeftmost)
{
    const struct {
        const char* what;
        std::function<sim::NodePtr()> first;
        std::function<sim::NodePtr()> second;
        int chosen;
    } cases[] = {
        {"a placeholder", [] { return champ(QStringLiteral("Filtrer"), {10, 120, 100, 20}); },
         [] { return champ(QStringLiteral("Search Sounds"), {600, 120, 100, 20}, QStringLiteral("AXTextField")); }, 1},
        {"a title", [] { return champ(QString(), {10, 120, 100, 20}); },
         [] { return El(QStringLiteral("AXSearchField")).title(QStringLiteral("Sons")).frame({600, 120, 100, 20}).node(); }, 1},
        {"a description without a title", [] { return champ(QString(), {10, 120, 100, 20}); },
         [] { return El(QStringLiteral("AXSearchField")).description(QStringLiteral("SOUND browser")).frame({600, 120, 100, 20}).node(); }, 1},
        {"a help", [] { return champ(QString(), {10, 120, 100, 20}); },
         [] { return El(QStringLiteral("AXSearchField")).help(QStringLiteral("Busca sonidos")).frame({600, 120, 100, 20}).node(); }, 1},
        {"both: the first", [] { return champ(QStringLiteral("Search Sounds"), {600, 120, 100, 20}); },
         [] { return champ(QStringLiteral("Rechercher des sons"), {10, 120, 100, 20}); }, 0},
        {"neither: the leftmost", [] { return champ(QStringLiteral("Filtrer"), {600, 120, 100, 20}); },
         [] { return champ(QStringLiteral("Filtrer"), {10, 120, 100, 20}); }, 1},
        {"neither, side by side: the first", [] { return champ(QString(), {10, 120, 100, 20}); },
         [] { return champ(QString(), {10, 160, 100, 20}); }, 0},
        {"a frame that does not read counts as far right", [] { return El(QStringLiteral("AXSearchField")).node(); },
         [] { return champ(QString(), {1300, 120, 100, 20}); }, 1},
        {"a plain text field is no search field", [] { return El(QStringLiteral("AXTextField")).frame({0, 120, 100, 20}).node(); },
         [] { return champ(QString(), {1300, 120, 100, 20}); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        const sim::NodePtr first = c.first();
        const sim::NodePtr second = c.second();
        // The first field sits one group down and is added before the second, which sits two
        // groups down, so it comes first in document order.
        banc.logic.tracksWindow()->add(El(QStringLiteral("AXGroup")).add(first));
        banc.logic.tracksWindow()->add(El(QStringLiteral("AXGroup")).add(El(QStringLiteral("AXGroup")).add(second)));
        EXPECT_EQ(Builder::librarySearch(banc.b), sim::handle(c.chosen == 0 ? first : second));
        EXPECT_EQ(banc.b.libField, sim::handle(c.chosen == 0 ? first : second));
    }
}

TEST(Bibliotheque, AWindowDeadToAccessibilityIsOnlyLoggedAtSearchZeroAndEndsTheSearchAtSearchOne)
{
    Banc banc;
    banc.logic.setMainWindowDead(true);
    try {
        // Search 0 only logs and shows the Library; at search 1, a window that exposes no elements
        // ends the search with a BuildError that is not a stop.
        Builder::librarySearch(banc.b);
        ADD_FAILURE() << "no error";
    } catch (const BuildError& e) {
        EXPECT_FALSE(e.isStop());
        EXPECT_EQ(e.description(), QStringLiteral("Logic ne répond plus à l’accessibilité. Quittez Logic (⌘Q), relancez-le, puis relancez la création."));
    }
    EXPECT_EQ(banc.etapes(), (QStringList{kAucunChamp0, QStringLiteral("bibliothèque affichée par « Afficher la bibliothèque »"),
                                          QStringLiteral("bibliothèque : aucun champ de recherche dans « Essai - Pistes » (essai 1)"),
                                          QStringLiteral("bibliothèque : la fenêtre de Logic ne montre aucun élément à l'accessibilité")}));
    EXPECT_EQ(banc.journal.textes(), QStringList{kVerification});
    // No field is cached after the error.
    EXPECT_TRUE(banc.b.libField.isNull());
}

TEST(Bibliotheque, FourFailedSearchesNumberedZeroToThreeGiveNoneAfterTheirRecoveries)
{
    const struct {
        const char* what;
        bool settingButton;
        QString recovery1;
        QList<QPointF> clicks;
    } cases[] = {
        {"a click left of the Setting button", true, QStringLiteral("bibliothèque : focus ramené sur Réglage (clic 15, 155)"), {QPointF(15, 155)}},
        {"no Setting button", false, QStringLiteral("bibliothèque : bouton Réglage de la tranche introuvable"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        // A View menu without its Library item: the Library never shows.
        banc.libraryItem()->detach();
        if (!c.settingButton)
            banc.logic.settingButton()->detach();
        // After search 3 the result is a null element and the cache stays empty.
        EXPECT_TRUE(Builder::librarySearch(banc.b).isNull());
        EXPECT_TRUE(banc.b.libField.isNull());
        // Only after search 1 does the recovery try the Setting button: it clicks at (15, 155)
        // when the button exists and logs that it is missing when it does not.
        EXPECT_EQ(lignesRecherche(banc.etapes()),
                  (QStringList{kAucunChamp0, QStringLiteral("bibliothèque : aucun champ de recherche dans « Essai - Pistes » (essai 1)"), c.recovery1,
                               QStringLiteral("bibliothèque : aucun champ de recherche dans « Essai - Pistes » (essai 2)"),
                               QStringLiteral("bibliothèque : aucun champ de recherche dans « Essai - Pistes » (essai 3)")}));
        EXPECT_EQ(banc.clicks(), c.clicks);
        // The journal gets the check line once and then one "menu introuvable" line for each of
        // the three attempts to show the Library.
        EXPECT_EQ(banc.journal.textes(), (QStringList{kVerification, QStringLiteral("menu de la Bibliothèque introuvable"),
                                                      QStringLiteral("menu de la Bibliothèque introuvable"),
                                                      QStringLiteral("menu de la Bibliothèque introuvable")}));
        // The recoveries' waits: 1.2 s; the activation, the click, 1.5 s and 1 s; 2 s and 1.5 s.
        const qint64 click = c.settingButton ? 60 + 40 + 40 + 150 : 0;
        // With the button, the total is 1200 + 150 + 290 + 1500 + 1000 + 2000 + 1500 = 7,640 ms;
        // without it, the 290 ms of the click drop out, for 7,350 ms.
        EXPECT_EQ(banc.desk.clock().monotonicMs(), 1200 + 150 + click + 1500 + 1000 + 2000 + 1500);
    }

    // Without a main window, each search lists Logic's windows.
    Banc banc;
    // With the project closed there is no main window; the line lists Logic's windows after
    // "fenêtres : ", and here that list is empty.
    banc.logic.closeProject();
    EXPECT_TRUE(Builder::librarySearch(banc.b).isNull());
    EXPECT_EQ(lignesRecherche(banc.etapes()).value(0), QStringLiteral("bibliothèque : fenêtre principale de Logic introuvable (essai 0) — fenêtres : "));
    // Each of the four searches still writes one line, and no click is posted.
    EXPECT_EQ(lignesRecherche(banc.etapes()).size(), 4);
    EXPECT_TRUE(banc.clicks().isEmpty());
}

TEST(Bibliotheque, TheViewMenusLibraryItemIsPressedOnlyWhenItDoesNotSayTheLibraryShows)
{
    const QString view = QStringLiteral("Présentation > ");
    const struct {
        const char* what;
        Language language;
        LibraryItem item;
        bool shown;
        std::function<void(Banc&)> scene;
        QStringList etapes;
        QStringList pressed;
        bool shownAfter;
    } cases[] = {
        {"« Masquer la bibliothèque »", Language::French, LibraryItem::ShowHide, true, {},
         {QStringLiteral("bibliothèque déjà affichée (« Masquer la bibliothèque »)")}, {}, true},
        {"a checked « Bibliothèque »", Language::French, LibraryItem::Library, true, {},
         {QStringLiteral("bibliothèque déjà cochée (« Bibliothèque »)")}, {}, true},
        {"an unchecked « Bibliothèque »", Language::French, LibraryItem::Library, false, {},
         {QStringLiteral("bibliothèque affichée par « Bibliothèque »")}, {view + QStringLiteral("Bibliothèque")}, true},
        {"« Afficher la bibliothèque » that becomes « Masquer »", Language::French, LibraryItem::ShowHide, false, {},
         {QStringLiteral("bibliothèque affichée par « Afficher la bibliothèque »")}, {view + QStringLiteral("Afficher la bibliothèque")}, true},
        {"Spanish", Language::Spanish, LibraryItem::ShowHide, false, {},
         {QStringLiteral("bibliothèque affichée par « Mostrar biblioteca »")}, {QStringLiteral("Visualización > Mostrar biblioteca")}, true},
        // A View title that is not exactly one of the table's: the menu paths.
        {"the menu paths in an English Logic", Language::English, LibraryItem::ShowHide, false,
         [](Banc& banc) { banc.logic.menuBar()->children.value(3)->attrs.insert(ax::Title, QStringLiteral("View\u00A0")); },
         {QStringLiteral("bibliothèque affichée par Présentation › Show Library")}, {QStringLiteral("View > Show Library")}, true},
        {"a checked item by its path", Language::English, LibraryItem::Library, true,
         [](Banc& banc) { banc.logic.menuBar()->children.value(3)->attrs.insert(ax::Title, QStringLiteral("View\u00A0")); },
         {QStringLiteral("bibliothèque déjà cochée (Présentation › Bibliothèque)")}, {}, true},
        {"a hiding item by its path", Language::English, LibraryItem::ShowHide, true,
         [](Banc& banc) { banc.logic.menuBar()->children.value(3)->attrs.insert(ax::Title, QStringLiteral("View\u00A0")); },
         {QStringLiteral("bibliothèque déjà affichée (Présentation)")}, {}, true},
        // Nothing found: the menu bar and the View and Window menus listed, disabled items marked.
        {"nothing found", Language::French, LibraryItem::ShowHide, false,
         [](Banc& banc) {
             banc.libraryItem()->detach();
             banc.logic.addMenuItem(banc.view(), QStringLiteral("Plein écran"))->attrs.insert(ax::Enabled, false);
         },
         {QStringLiteral("barre des menus de Logic : Logic Pro | Fichier | Piste | Présentation | Fenêtre"),
          QStringLiteral("menu Présentation : Afficher la table de mixage | Plein écran (grisé)"),
          QStringLiteral("menu Fenêtre : Ouvrir la fenêtre principale | Essai - Pistes")},
         {}, false},
        {"nothing found and no menu bar", Language::French, LibraryItem::ShowHide, false,
         [](Banc& banc) { banc.logic.menuBar()->detach(); }, {QStringLiteral("barre des menus de Logic illisible (accessibilité)")}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc(options(c.language, c.item));
        const sim::NodePtr item = banc.libraryItem();
        if (c.shown)
            banc.showLibrary();
        if (c.scene)
            c.scene(banc);
        const QStringList before = banc.logic.pressed();
        Builder::afficherBibliotheque(banc.b);
        // The call never waits: the press takes effect only after the command delay, and that
        // delay is added further down.
        EXPECT_EQ(banc.desk.clock().monotonicMs(), 0);
        EXPECT_EQ(banc.etapes(), c.etapes);
        EXPECT_EQ(banc.logic.pressed().mid(before.size()), c.pressed);
        const bool nothing = QString::fromUtf8(c.what).startsWith(QStringLiteral("nothing"));
        // Only the "nothing found" cases write to the journal.
        EXPECT_EQ(banc.journal.textes(), nothing ? QStringList{QStringLiteral("menu de la Bibliothèque introuvable")} : QStringList{});
        banc.desk.clock().advance(banc.logic.delays().command);
        EXPECT_EQ(banc.logic.libraryShown(), c.shownAfter);
        // A show/hide item that was pressed turns into its Hide form in the scene's language.
        if (c.item == LibraryItem::ShowHide && c.shownAfter && !nothing) {
            EXPECT_EQ(item->title(), banc.logic.L3(QStringLiteral("Masquer la bibliothèque"), QStringLiteral("Hide Library"),
                                                   QStringLiteral("Ocultar biblioteca")));
        }
    }

    // Before a connection: no menu read.
    Banc banc;
    // With no application element, the menu bar cannot be read: one step line, no journal line and
    // nothing pressed.
    banc.b.app = {};
    Builder::afficherBibliotheque(banc.b);
    EXPECT_EQ(banc.etapes(), QStringList{QStringLiteral("barre des menus de Logic illisible (accessibilité)")});
    EXPECT_TRUE(banc.journal.textes().isEmpty());
    EXPECT_TRUE(banc.logic.pressed().isEmpty());
}

TEST(Bibliotheque, ResultRowsMatchThePatchNameOnceNormalisedAndTextsGiveEachRowsFirstText)
{
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.example.rows"), QStringLiteral("Rows"));
    const auto row = [](const QStringList& texts, const QString& role = QStringLiteral("AXStaticText")) {
        El cell(QStringLiteral("AXCell"));
        for (const QString& t : texts)
            cell.add(El(role).value(t));
        return El(QStringLiteral("AXRow")).add(cell).node();
    };
    // window > [a row, top > pane > [bar > box > field, list > rows]]: four parents
    // above the field is top, the first row lies beside it.
    const sim::NodePtr field = El(QStringLiteral("AXSearchField")).node();
    const sim::NodePtr beside = row({QStringLiteral("Violin Ensemble")});
    const sim::NodePtr ellipsis = row({QStringLiteral("VIOLIN ENSEMBLE\u2026")});
    const sim::NodePtr letter = row({QStringLiteral("Violin Ensemblf")});
    const sim::NodePtr textField = row({QString(), QStringLiteral("violin ensemble")}, QStringLiteral("AXTextField"));
    const sim::NodePtr empty = row({});
    const sim::NodePtr second = row({QStringLiteral("x"), QStringLiteral(" Violin\u00A0Ensemble ")});
    desk.addWindow(app, El(QStringLiteral("AXWindow"))
                            .title(QStringLiteral("Essai - Tracks"))
                            .add(beside)
                            .add(El(QStringLiteral("AXGroup"))
                                     .add(El(QStringLiteral("AXGroup"))
                                              .add(El(QStringLiteral("AXGroup")).add(El(QStringLiteral("AXGroup")).add(field)))
                                              .add(El(QStringLiteral("AXOutline")).add(ellipsis).add(letter).add(textField).add(empty).add(second)))));

    const AxElement f = sim::handle(field);
    // A row matches when any of its texts equals the name once trimmed, compared without case,
    // with a no-break space read as a space and a trailing "…" ignored. The row next to the
    // field's top is not under the list, "Ensemblf" differs by one letter, and the empty row has
    // no text.
    EXPECT_EQ(Builder::resultRows(f, QStringLiteral("Violin Ensemble")),
              (QList<AxElement>{sim::handle(ellipsis), sim::handle(textField), sim::handle(second)}));
    // A trailing "..." in the name is dropped as well, so the same 3 rows match.
    EXPECT_EQ(Builder::resultRows(f, QStringLiteral("violin ensemble...")).size(), 3);
    // A name that is only the start of the row's text does not match.
    EXPECT_TRUE(Builder::resultRows(f, QStringLiteral("Violin")).isEmpty());
    // Each row gives its first non-empty text, so the text-field row gives "violin ensemble" and
    // the empty row gives nothing.
    EXPECT_EQ(Builder::resultTexts(f), (QStringList{QStringLiteral("VIOLIN ENSEMBLE\u2026"), QStringLiteral("Violin Ensemblf"),
                                                    QStringLiteral("violin ensemble"), QStringLiteral("x")}));

    // Rows without text give nothing; where no parent reads, the walk starts at the
    // application.
    sim::SimApp& other = desk.addApp(QStringLiteral("com.example.bare"), QStringLiteral("Bare"));
    const sim::NodePtr bareField = El(QStringLiteral("AXSearchField")).node();
    // The field's only parent is the window, so it has no four parents to climb, and its rows hold
    // no text or only an empty one.
    desk.addWindow(other, El(QStringLiteral("AXWindow")).add(bareField).add(row({})).add(row({QString()})));
    EXPECT_TRUE(Builder::resultTexts(sim::handle(bareField)).isEmpty());
    EXPECT_EQ(Builder::resultRows(sim::handle(bareField), QStringLiteral("x")), QList<AxElement>{});
}
