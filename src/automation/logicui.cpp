/*
 * Reads Logic's interface through the accessibility tree: the menu bar and open menus, the focused
 * search field, alerts and their buttons, and the text an output slot's pop-up shows. Menu lookups
 * go down from the bar one level at a time. The range, digit and bus-number readers turn labels
 * such as "Bus 33 – 64" into numbers. slotShows, readsAsRouting and typedChoice use them to judge
 * whether, after a typed choice, the slot's text shows the entry, changed, or stayed as it was.
 */
#include "automation/logicui.h"

#include "automation/axlecture.h"
#include "library/ll.h"
#include "platform/clock.h"
#include "platform/regex.h"
#include "platform/services.h"

#include <limits>

namespace tt::logicui {

namespace {
// Role names compared with each element's Role attribute.
const QString kMenuBarItem = QStringLiteral("AXMenuBarItem");
const QString kMenu = QStringLiteral("AXMenu");
const QString kMenuItem = QStringLiteral("AXMenuItem");
} // namespace

QList<AxElement> windows(const AxElement& app)
{
    if (app.isNull())
        return {};
    const AxReply r = accessibility().attribute(app, ax::Windows);
    if (r.status != AxStatus::Success)
        return {};
    return r.elements();
}

AxElement menuBar(const AxElement& app)
{
    return app.isNull() ? AxElement() : axlecture::elementOf(app, ax::MenuBar);
}

bool matchesTitle(const AxElement& element, const QString& title)
{
    return LL::est(axlecture::label(element), title);
}

// At the bar the candidates are the bar items themselves. Below it, an item holds its menu as an
// AXMenu child, so the candidates are the items of each such menu, one level deep.
QList<AxElement> directCandidates(const AxElement& current, bool atBar)
{
    if (atBar)
        return axlecture::enfantsDeRole(current, kMenuBarItem);
    QList<AxElement> out;
    for (const AxElement& menu : axlecture::enfantsDeRole(current, kMenu))
        out << axlecture::enfantsDeRole(menu, kMenuItem);
    return out;
}

// Every AXMenuItem in the menu's subtree within budget elements, sub-menu items included, in the
// walk's order; the callback always returns true, so the walk runs up to the budget.
QList<AxElement> menuItems(const AxElement& menu, int budget)
{
    QList<AxElement> items;
    if (menu.isNull())
        return items;
    axlecture::parcourir(menu, budget, [&](const AxElement& e) {
        if (str(e, ax::Role) == kMenuItem)
            items << e;
        return true;
    });
    return items;
}

QList<AxElement> openMenus(const AxElement& app)
{
    if (app.isNull())
        return {};
    return axlecture::enfantsDeRole(app, kMenu);
}

// The focused element counts only when it is a search or text field, not labelled "nom", and not
// in a window whose title holds ".logicx"; anything else gives a null element.
AxElement searchFocused(const AxElement& app)
{
    if (app.isNull())
        return {};
    const AxElement champ = axlecture::elementOf(app, ax::FocusedUIElement);
    if (champ.isNull())
        return {};
    const QString role = str(champ, ax::Role);
    if (role != QLatin1String("AXSearchField") && role != QLatin1String("AXTextField"))
        return {};
    if (LL::est(axlecture::label(champ), QStringLiteral("nom")))
        return {};
    const AxElement fenetre = axlecture::elementOf(champ, ax::Window);
    if (!fenetre.isNull() && str(fenetre, ax::Title).contains(QLatin1String(".logicx")))
        return {};
    return champ;
}

// A window whose subrole is a dialog, or that has no title at all, counts as an alert.
bool isAlert(const AxElement& window)
{
    const QString sousRole = str(window, ax::Subrole);
    return sousRole == QLatin1String("AXDialog") || sousRole == QLatin1String("AXSystemDialog") || str(window, ax::Title).isEmpty();
}

// A file panel by title (importer, or a form of enregistrer alone or followed by a space) or,
// failing that, by holding an outline, browser, text field or combo box within budget elements.
bool isFilePanel(const AxElement& window, int budget)
{
    const QString titre = LL::n(str(window, ax::Title));
    if (LL::est(titre, QStringLiteral("importer")))
        return true;
    for (const QString& enregistrer : LL::v(QStringLiteral("enregistrer")))
        if (const QString mot = LL::n(enregistrer); titre == mot || titre.startsWith(mot + u' '))
            return true;
    static const QStringList roles{QStringLiteral("AXOutline"), QStringLiteral("AXBrowser"), QStringLiteral("AXTextField"),
                                   QStringLiteral("AXComboBox")};
    bool trouve = false;
    axlecture::parcourir(window, budget, [&](const AxElement& e) {
        trouve = roles.contains(str(e, ax::Role));
        return !trouve;
    });
    return trouve;
}

AxElement alertButton(const AxElement& alert, int budget, const QStringList& also)
{
    if (alert.isNull())
        return {};
    // The default button is used only when the alert is not a file panel. Otherwise, or without a
    // default, the first button in walk order labelled OK or Aceptar, or matching one of also, is
    // taken.
    if (isAlert(alert) && !isFilePanel(alert, budget))
        if (const AxElement defaut = axlecture::elementOf(alert, ax::DefaultButton); !defaut.isNull())
            return defaut;
    AxElement trouve;
    axlecture::parcourir(alert, budget, [&](const AxElement& e) {
        if (str(e, ax::Role) != QLatin1String("AXButton"))
            return true;
        const QString libelle = axlecture::label(e);
        if (libelle == QLatin1String("OK") || libelle == QLatin1String("Aceptar") || (!also.isEmpty() && LL::est(libelle, also))) {
            trouve = e;
            return false;
        }
        return true;
    });
    return trouve;
}

namespace {
// Two numbers joined by a hyphen or an en dash: a range of buses ("Bus 33 – 64").
const QRegularExpression& rangePattern()
{
    // Spaces are allowed around the hyphen or en dash; only the first such pair in the text is
    // read.
    static const QRegularExpression pattern = Regex::make(QStringLiteral("(\\d+)\\s*[-\u2013]\\s*(\\d+)"));
    return pattern;
}
} // namespace

std::optional<Range> range(const QString& title)
{
    const QRegularExpressionMatch m = rangePattern().match(title);
    if (!m.hasMatch())
        return std::nullopt;
    // The bounds keep their order: "Bus 64 – 33" gives first 64, last 33. A bound too large for
    // qint64 drops the whole range.
    const std::optional<qint64> first = digits(m.capturedView(1));
    const std::optional<qint64> last = digits(m.capturedView(2));
    if (!first || !last)
        return std::nullopt;
    return Range{*first, *last};
}

bool holdsRange(const QString& title)
{
    return Regex::contains(title, rangePattern());
}

// Reads every digit in the text as one number and skips all other characters, so "Output 1-2"
// gives 12. nullopt when there is no digit, or when the next step would pass the qint64 maximum.
std::optional<qint64> digits(QStringView text)
{
    std::optional<qint64> n;
    for (const QChar c : text) {
        if (!c.isDigit())
            continue;
        const int digit = c.digitValue();
        const qint64 before = n.value_or(0);
        if (before > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        n = before * 10 + digit;
    }
    return n;
}

std::optional<QString> popupText(const AxElement& button)
{
    // The first of Value, Title and Description that reads as non-empty text. A text holding
    // "slot", or starting with "ranura" in normal form, names the slot rather than a routing and
    // is skipped.
    for (const QString& attribut : {ax::Value, ax::Title, ax::Description}) {
        const AxReply r = accessibility().attribute(button, attribut);
        if (r.status != AxStatus::Success || !r.text() || r.text()->isEmpty())
            continue;
        const QString bas = LL::n(*r.text());
        if (bas.contains(QLatin1String("slot")) || bas.startsWith(QLatin1String("ranura")))
            continue;
        return *r.text();
    }
    return std::nullopt;
}

bool slotShows(const QString& text, const QString& entry)
{
    const QString montre = LL::n(text);
    const QString voulu = LL::n(entry);
    if (montre.isEmpty() || voulu.isEmpty())
        return false;
    // The entry counts only as whole words: "bus 3" is found in "bus 3 cordes" but not in "bus
    // 31", where the next character is a digit.
    for (qsizetype at = montre.indexOf(voulu); at >= 0; at = montre.indexOf(voulu, at + 1)) {
        const qsizetype fin = at + voulu.size();
        if ((at == 0 || montre.at(at - 1) == QLatin1Char(' ')) && (fin == montre.size() || montre.at(fin) == QLatin1Char(' ')))
            return true;
    }
    // Otherwise, the same bus number in both texts counts whatever the wording: "B 12" shows the
    // entry "Bus 12".
    if (const std::optional<int> bus = busNumber(entry); bus && busNumber(text) == bus)
        return true;
    if (voulu == LL::n(QStringLiteral("Sortie stéréo"))) {
        static const QRegularExpression raccourci = Regex::make(QStringLiteral("^(sortie st|stereo out|salida est)"));
        return stereoTitles().contains(montre) || Regex::contains(montre, raccourci);
    }
    return false;
}

std::optional<int> busNumber(const QString& text)
{
    // One to three digits after B or Bus, case ignored, ending on a word boundary: "Bus 1234"
    // gives no match.
    static const QRegularExpression motif = Regex::make(QStringLiteral("(?i)\\bB(?:us)?\\s*(\\d{1,3})\\b"));
    const QRegularExpressionMatch m = motif.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int n = m.captured(1).toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

const QStringList& stereoTitles()
{
    static const QStringList titres{QStringLiteral("sortie stéréo"), QStringLiteral("stereo out"), QStringLiteral("stereo output"),
                                    QStringLiteral("out"), QStringLiteral("salida estéreo"), QStringLiteral("salida")};
    return titres;
}

bool readsAsRouting(const QString& text)
{
    // Compared with the whole text in normal form (lower case, ’ as ', no "…"):
    // a bus at the start ("bus 12", "b 12", "bus12", "bus 12 stem cordes"), an
    // input or output by number or pair, the stereo output in any of its forms,
    // no output or no input. "stem b2", "sortie strings" and "bus cordes" are names.
    static const QRegularExpression forme = Regex::make(QStringLiteral(
        "^(?:b(?:us)?\\s*\\d{1,3}(?:\\s.*)?"
        "|(?:entrée|input|entrada|sortie|output|out|salida)\\s*\\d{1,3}(?:\\s*[-\u2013]\\s*\\d{1,3})?"
        "|pas de sortie|no output|sin salida|pas d['\u2018\u02BC]\\s*entrée|no input|sin entrada)$"));
    // The stereo output's titles and the shortened forms Logic gives them.
    static const QStringList raccourcis{QStringLiteral("sortie st"), QStringLiteral("st out"), QStringLiteral("salida est")};
    const QString n = LL::n(text);
    return stereoTitles().contains(n) || raccourcis.contains(n) || Regex::contains(n, forme);
}

// Waits up to kTypedChoiceWait for the menu to close, then reads the slot, and reads it again
// after kTypedChoiceReread when the first read proves nothing. Taken when the slot shows the entry
// or its text changed, Unread when there is no text; after the second read, Unchanged when the
// same text reads as a routing, else Untold.
TypedChoice typedChoice(const QString& entry, const std::optional<QString>& before, const std::function<bool()>& menuOpen,
                        const std::function<std::optional<QString>()>& slotText, const std::function<void(double)>& pause)
{
    // Logic may keep the menu on show a moment after taking the choice. The wait
    // is counted on the clock, whatever each look costs.
    constexpr qint64 kWaitMs = qint64(kTypedChoiceWait * 1000);
    constexpr qint64 kStepMs = qint64(kTypedChoiceStep * 1000);
    const qint64 start = tt::clock().monotonicMs();
    while (menuOpen()) {
        const qint64 left = kWaitMs - (tt::clock().monotonicMs() - start);
        if (left <= 0)
            return TypedChoice::MenuOpen;
        // The last pause is cut to what is left of the wait, so the total stays near
        // kTypedChoiceWait. MenuOpen when the wait runs out with the menu still on show.
        pause(left >= kStepMs ? kTypedChoiceStep : double(left) / 1000.0);
    }
    const auto judge = [&](const std::optional<QString>& apres) -> std::optional<TypedChoice> {
        if (!apres)
            return TypedChoice::Unread;
        if (slotShows(*apres, entry))
            return TypedChoice::Taken;
        // Logic may show the entry otherwise (a bus by its name alone): a change is a choice.
        if (!before || LL::n(*before) != LL::n(*apres))
            return TypedChoice::Taken;
        return std::nullopt;
    };
    if (const std::optional<TypedChoice> first = judge(slotText()))
        return *first;
    // Logic may take the menu away a moment before the slot shows the new routing.
    pause(kTypedChoiceReread);
    const std::optional<QString> apres = slotText();
    if (const std::optional<TypedChoice> second = judge(apres))
        return *second;
    // apres holds a value here, since judge returns Unread for an empty one.
    return readsAsRouting(*apres) ? TypedChoice::Unchanged : TypedChoice::Untold;
}

} // namespace tt::logicui
