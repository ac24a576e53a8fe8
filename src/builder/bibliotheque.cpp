/*
 * Drives the Library browser through a LogicBuilder. librarySearch walks the main window for a
 * search field and caches it in b.libField. Between failed searches, recover tries progressively
 * heavier ways to bring the Library back, each ending in afficherBibliotheque. That function reads
 * the menu bar first, falls back to menu paths, and lists the menus in the step log when both find
 * nothing. resultRows and resultTexts read AXRow elements under an ancestor of the field and
 * compare texts after nfc and norm.
 */
#include "builder/bibliotheque.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/logicactif.h"
#include "automation/logicbuilder.h"
#include "automation/logicui.h"
#include "automation/menuslogic.h"
#include "automation/steplog.h"
#include "platform/localisation.h"
#include "platform/services.h"
#include "platform/text.h"

#include <functional>

using tt::AxElement;
namespace ax = tt::ax;

namespace Builder {

namespace {

// Element budgets for the walks: the whole window (for search fields and for Setting buttons), the
// rows' ancestor, and a single row.
constexpr int kFieldBudget = 80000;
constexpr int kSettingBudget = 60000;
constexpr int kRowsBudget = 8000;
constexpr int kRowBudget = 30;
// A window counts as dead when its walk, capped at 400 elements, sees fewer than 10.
constexpr int kDeadBudget = 400;
constexpr int kDeadElements = 10;
constexpr int kSearches = 4;
constexpr int kParentsUp = 4;
constexpr qsizetype kListedItems = 60;
// Left edge given to an unreadable frame, so any readable frame beats it.
constexpr double kNoFrame = 1e9;

const QStringList& viewTitles()
{
    static const QStringList titles{QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización"),
                                    QStringLiteral("Vista"), QStringLiteral("Ver")};
    return titles;
}

const QStringList& hidingItems()
{
    static const QStringList items{QStringLiteral("Masquer la bibliothèque"), QStringLiteral("Hide Library"),
                                   QStringLiteral("Ocultar biblioteca"), QStringLiteral("Ocultar la biblioteca")};
    return items;
}

const QStringList& showingItems()
{
    static const QStringList items{QStringLiteral("Bibliothèque"),       QStringLiteral("Afficher la bibliothèque"),
                                   QStringLiteral("Library"),            QStringLiteral("Show Library"),
                                   QStringLiteral("Biblioteca"),         QStringLiteral("Mostrar biblioteca"),
                                   QStringLiteral("Mostrar la biblioteca")};
    return items;
}

// The menus listed in the step log when no Library item is found.
const QStringList& listedMenus()
{
    static const QStringList menus = viewTitles() + QStringList{QStringLiteral("Fenêtre"), QStringLiteral("Window")};
    return menus;
}

bool startsWithAny(const QString& text, std::initializer_list<const char*> starts)
{
    for (const char* s : starts)
        if (text.startsWith(QLatin1String(s)))
            return true;
    return false;
}

bool containsAny(const QString& text, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (text.contains(QLatin1String(p)))
            return true;
    return false;
}

// The one with the smallest left edge (an unreadable frame counts as far right),
// the earlier one on a tie; null for none.
AxElement leftmost(const QList<AxElement>& elements)
{
    AxElement best;
    double bestLeft = 0;
    for (const AxElement& e : elements) {
        const std::optional<QRectF> f = frame(e);
        const double left = f ? f->left() : kNoFrame;
        // The first element is always taken, since best starts null. Strict less-than keeps the
        // earlier element on a tie: lefts 30, 10, 10 pick the second.
        if (best.isNull() || left < bestLeft) {
            best = e;
            bestLeft = left;
        }
    }
    return best;
}

// The elements of root's subtree that pass the test, in document order.
QList<AxElement> collect(const AxElement& root, int budget, const std::function<bool(const AxElement&)>& test)
{
    QList<AxElement> out;
    tt::axlecture::parcourir(root, budget, [&](const AxElement& e) {
        if (test(e))
            out << e;
        // Always true, so the walk covers the whole subtree up to the budget.
        return true;
    });
    return out;
}

bool isSearchField(const AxElement& e)
{
    const QString role = str(e, ax::Role);
    return role == QLatin1String("AXSearchField")
        || (role == QLatin1String("AXTextField") && str(e, ax::Subrole) == QLatin1String("AXSearchField"));
}

// A field that speaks of sounds in its placeholder, title (else description) or help.
bool searchesSounds(const AxElement& e)
{
    QString title = str(e, ax::Title);
    if (title.isEmpty())
        title = str(e, ax::Description);
    // The joined text is lower-cased and tested for substrings, so "Sons" or "Sound Library" pass,
    // as does any word that contains them.
    const QString text = tt::text::lower(str(e, ax::PlaceholderValue) + QLatin1Char(' ') + title + QLatin1Char(' ') + str(e, ax::Help));
    return text.contains(QLatin1String("son")) || text.contains(QLatin1String("sound"));
}

// The channel strip's Setting button.
bool isSettingButton(const AxElement& e)
{
    if (str(e, ax::Role) != QLatin1String("AXButton"))
        return false;
    const QString help = LogicBuilder::norm(str(e, ax::Help));
    return startsWithAny(help, {"setting button", "bouton reglage", "boton ajuste"})
        || containsAny(help, {"channel strip setting", "reglages de tranche", "ajustes de canal"});
}

// A window that answers with fewer than two children and fewer than ten elements.
bool deadToAccessibility(const AxElement& window)
{
    // Two or more children mean the window is alive, with no walk needed.
    if (kids(window).size() >= 2)
        return false;
    int seen = 0;
    tt::axlecture::parcourir(window, kDeadBudget, [&](const AxElement&) {
        ++seen;
        return true;
    });
    // Example: one child and nine elements seen answers dead; ten elements seen answers alive.
    return seen < kDeadElements;
}

QString windowTitles(const LogicBuilder& b)
{
    QStringList titles;
    for (const AxElement& w : b.windows())
        titles << str(w, ax::Title);
    return titles.join(QStringLiteral(" | "));
}

// The items of a menu-bar item's menu: the children of its children.
QList<AxElement> menuItemsOf(const AxElement& barItem)
{
    QList<AxElement> items;
    // A bar item's children are its menus, and their children are the items.
    for (const AxElement& menu : kids(barItem))
        items << kids(menu);
    return items;
}

QList<AxElement> barItems(const AxElement& bar)
{
    return tt::axlecture::enfantsDeRole(bar, QStringLiteral("AXMenuBarItem"));
}

void press(const AxElement& e)
{
    tt::accessibility().performAction(e, ax::Press);
}

// The View menu's Library item, read in the menu bar: true once it acted.
bool throughMenuBar(const LogicBuilder& b)
{
    const AxElement bar = tt::logicui::menuBar(b.app);
    if (bar.isNull())
        return false;
    for (const AxElement& top : barItems(bar)) {
        // Only top-level menus whose label is one of the View titles are opened.
        if (!viewTitles().contains(tt::axlecture::label(top)))
            continue;
        for (const AxElement& item : menuItemsOf(top)) {
            const QString title = tt::axlecture::label(item);
            const QString n = LogicBuilder::norm(title);
            if (!containsAny(n, {"biblioth", "library", "bibliotec"}))
                continue;
            // The order matters. A Hide item means the Library is shown. An item that names
            // neither showing nor hiding but carries a mark character means it is already checked.
            // Anything else, a Show item included, is pressed.
            if (startsWithAny(n, {"masquer", "hide", "ocultar"})) {
                trace(QStringLiteral("bibliothèque déjà affichée (« ") + title + QStringLiteral(" »)"));
            } else if (!startsWithAny(n, {"afficher", "show", "mostrar"}) && !str(item, ax::MenuItemMarkChar).isEmpty()) {
                trace(QStringLiteral("bibliothèque déjà cochée (« ") + title + QStringLiteral(" »)"));
            } else {
                press(item);
                trace(QStringLiteral("bibliothèque affichée par « ") + title + QStringLiteral(" »"));
            }
            // Answers true even when nothing was pressed, because the Library is then already
            // showing. Only the first matching item of the first View menu is used.
            return true;
        }
    }
    return false;
}

// The Library's items by menu path, in every language: true once it acted.
bool throughMenuPaths(LogicBuilder& b)
{
    for (const QString& v : viewTitles()) {
        for (const QString& h : hidingItems())
            if (b.menuChecked({v, h})) {
                trace(QStringLiteral("bibliothèque déjà affichée (") + v + QLatin1Char(')'));
                return true;
            }
        for (const QString& s : showingItems()) {
            const std::optional<bool> checked = b.menuChecked({v, s});
            // Empty means the path did not resolve, so the next name is tried.
            if (!checked)
                continue;
            if (*checked) {
                trace(QStringLiteral("bibliothèque déjà cochée (") + v + QStringLiteral(" › ") + s + QLatin1Char(')'));
                return true;
            }
            // A failed press falls through to the next showing name.
            if (b.pressMenu({v, s})) {
                trace(QStringLiteral("bibliothèque affichée par ") + v + QStringLiteral(" › ") + s);
                return true;
            }
        }
    }
    return false;
}

// The step-log listing of Logic's menu bar and of its View and Window menus.
void listMenus(const LogicBuilder& b)
{
    const AxElement bar = tt::logicui::menuBar(b.app);
    if (bar.isNull()) {
        trace(QStringLiteral("barre des menus de Logic illisible (accessibilité)"));
        return;
    }
    const QList<AxElement> tops = barItems(bar);
    QStringList titles;
    for (const AxElement& top : tops)
        titles << tt::axlecture::label(top);
    trace(QStringLiteral("barre des menus de Logic : ") + titles.join(QStringLiteral(" | ")));
    for (qsizetype i = 0; i < tops.size(); ++i) {
        // titles was filled from tops in the same order, so index i names tops[i].
        if (!listedMenus().contains(titles.at(i)))
            continue;
        QStringList items;
        for (const AxElement& item : menuItemsOf(tops.at(i)).mid(0, kListedItems)) {
            QString title = tt::axlecture::label(item);
            // Tagged only when the Enabled attribute's boolean() is false.
            if (tt::accessibility().attribute(item, ax::Enabled).boolean() == false)
                title += QStringLiteral(" (grisé)");
            items << title;
        }
        trace(QStringLiteral("menu ") + titles.at(i) + QStringLiteral(" : ") + items.join(QStringLiteral(" | ")));
    }
}

// What is done after a failed search, by its number.
void recover(LogicBuilder& b, int search)
{
    // search runs from 0 to 3; the fourth failure reaches default and does nothing, since no
    // search follows it.
    switch (search) {
    case 0:
        // First failure: only checks that the Library is shown, then waits 1.2 s.
        b.log(tr("champ de recherche de la Bibliothèque introuvable : je vérifie qu’elle est affichée"));
        afficherBibliotheque(b);
        b.pause(1.2);
        return;
    case 1:
        // Second failure: the application is activated and its main window raised before the
        // Setting button is looked for.
        b.activate();
        if (const AxElement window = b.mainWindow(); !window.isNull()) {
            tt::accessibility().performAction(window, ax::Raise);
            const AxElement button = leftmost(collect(window, kSettingBudget, isSettingButton));
            const std::optional<QRectF> f = button.isNull() ? std::nullopt : frame(button);
            if (f) {
                // Beside the Setting button: the focus back in the main window.
                const QPointF point(f->left() - 5, f->center().y());
                // Example: a button with its left edge at 200 and its vertical middle at 340 is
                // clicked at (195, 340).
                b.click(point);
                trace(QString::asprintf("bibliothèque : focus ramené sur Réglage (clic %.0f, %.0f)", point.x(), point.y()));
            } else {
                trace(QStringLiteral("bibliothèque : bouton Réglage de la tranche introuvable"));
            }
        }
        b.pause(1.5);
        afficherBibliotheque(b);
        b.pause(1.0);
        return;
    case 2:
        // Third failure: a longer wait on both sides of the menu attempt.
        b.pause(2.0);
        afficherBibliotheque(b);
        b.pause(1.5);
        return;
    default:
        return;
    }
}

// The element four parents above the field (fewer where a parent cannot be read).
AxElement rowsRoot(const AxElement& near)
{
    AxElement top = near;
    // An unreadable parent leaves top in place, and the remaining iterations read that same
    // element's parent again.
    for (int i = 0; i < kParentsUp; ++i)
        if (const AxElement up = tt::axlecture::elementOf(top, ax::Parent); !up.isNull())
            top = up;
    return top;
}

QList<AxElement> rowsAround(const AxElement& near)
{
    return collect(rowsRoot(near), kRowsBudget, [](const AxElement& e) { return str(e, ax::Role) == QLatin1String("AXRow"); });
}

// Walks a row's texts in order until visit returns false.
void rowTexts(const AxElement& row, const std::function<bool(const QString&)>& visit)
{
    tt::axlecture::parcourir(row, kRowBudget, [&](const AxElement& e) {
        const QString role = str(e, ax::Role);
        if (role != QLatin1String("AXStaticText") && role != QLatin1String("AXTextField"))
            return true;
        // visit's answer is passed straight through, so false stops the walk of this row.
        return visit(str(e, ax::Value));
    });
}

QString compared(const QString& text)
{
    // nfc runs before norm, so composed and decomposed accented forms of the same text compare
    // equal.
    return LogicBuilder::norm(tt::text::nfc(text));
}

} // namespace

AxElement librarySearch(LogicBuilder& b)
{
    // The cached field is reused only while its frame reads. Otherwise a new search runs, but the
    // old field stays in b.libField until a new one is found.
    if (!b.libField.isNull() && frame(b.libField))
        return b.libField;
    b.attendreLogicALEcran();
    for (int search = 0; search < kSearches; ++search) {
        // Alerts are answered only from the second search on.
        if (search > 0)
            b.gererAlertesLogic();
        const QString attempt = QString::number(search);
        const AxElement window = b.mainWindow();
        if (window.isNull()) {
            trace(QStringLiteral("bibliothèque : fenêtre principale de Logic introuvable (essai ") + attempt + QStringLiteral(") — fenêtres : ")
                  + windowTitles(b));
        } else {
            const QList<AxElement> fields = collect(window, kFieldBudget, isSearchField);
            if (!fields.isEmpty()) {
                AxElement field;
                for (const AxElement& f : fields)
                    if (searchesSounds(f)) {
                        field = f;
                        break;
                    }
                if (field.isNull())
                    field = leftmost(fields);
                b.libField = field;
                return field;
            }
            trace(QStringLiteral("bibliothèque : aucun champ de recherche dans « ") + str(window, ax::Title) + QStringLiteral(" » (essai ")
                  + attempt + QLatin1Char(')'));
            // Not judged on the first search, so the first recovery always runs before the user is
            // asked to restart.
            if (search > 0 && deadToAccessibility(window)) {
                trace(QStringLiteral("bibliothèque : la fenêtre de Logic ne montre aucun élément à l'accessibilité"));
                throw BuildError::msg(tr("Logic ne répond plus à l’accessibilité. Quittez Logic (⌘Q), relancez-le, puis relancez la création."));
            }
        }
        // Recovery follows every failed search, including a search where the main window was
        // missing.
        recover(b, search);
    }
    // Null after four searches; b.libField keeps its previous value.
    return {};
}

void afficherBibliotheque(LogicBuilder& b)
{
    // No app means no connection yet, so neither the menu bar nor the menu paths are read.
    if (b.app.isNull()) {
        trace(QStringLiteral("barre des menus de Logic illisible (accessibilité)"));
        return;
    }
    // Menu paths are tried only when the menu-bar walk acted on nothing.
    if (throughMenuBar(b) || throughMenuPaths(b))
        return;
    b.log(tr("menu de la Bibliothèque introuvable"));
    // Called only when LogicActif::app answers an application.
    if (const std::optional<tt::RunningApplication> logic = LogicActif::app())
        MenusLogic::releverSiNouveau(b.app, *logic);
    listMenus(b);
}

QList<AxElement> resultRows(const AxElement& near, const QString& name)
{
    const QString wanted = compared(name);
    QList<AxElement> out;
    for (const AxElement& row : rowsAround(near)) {
        bool equal = false;
        rowTexts(row, [&](const QString& text) {
            // equal holds the latest comparison, and a match returns false, which stops the row. A
            // match anywhere among a row's texts keeps the row; a row without texts is dropped.
            equal = compared(text) == wanted;
            return !equal;
        });
        if (equal)
            out << row;
    }
    return out;
}

QStringList resultTexts(const AxElement& near)
{
    QStringList out;
    for (const AxElement& row : rowsAround(near))
        rowTexts(row, [&](const QString& text) {
            // Empty texts are passed over, and the first non-empty one ends the row. Rows without
            // any text add nothing, so out can be shorter than the list of rows.
            if (text.isEmpty())
                return true;
            out << text;
            return false;
        });
    return out;
}

} // namespace Builder
