// Logic's menu bar, read and pressed through the accessibility tree, and the
// choice of an entry in one of its pop-up menus (an output slot's).

#include "automation/axlecture.h"
#include "automation/logicbuilder.h"
#include "automation/logicui.h"
#include "automation/syntheticinput.h"

#include "platform/localisation.h"
#include "platform/services.h"

using namespace tt;

namespace {

// Elements examined in one menu.
constexpr int kBudgetMenu = 4000;
// Labels of the last pass kept for the failure line.
constexpr qsizetype kVusMax = 60;
// Sub-menu passes after the pop-up itself: "Bus", then two levels of ranges.
constexpr int kProfondeurMax = 3;

// Whether a label holds a range, and that range holds numero (its two numbers
// bound it in either order).
bool plageContient(const QString& label, qint64 numero)
{
    const std::optional<logicui::Range> r = logicui::range(label);
    return r && std::min(r->first, r->last) <= numero && numero <= std::max(r->first, r->last);
}

} // namespace

AxElement LogicBuilder::itemDeMenu(const QStringList& path) const
{
    if (path.isEmpty())
        return {};
    AxElement trouve = logicui::menuBar(app);
    if (trouve.isNull())
        return {};
    for (qsizetype niveau = 0; niveau < path.size(); ++niveau) {
        const QList<AxElement> candidats = logicui::directCandidates(trouve, niveau == 0);
        trouve = {};
        for (const AxElement& c : candidats)
            if (logicui::matchesTitle(c, path.at(niveau))) {
                trouve = c;
                break;
            }
        if (trouve.isNull())
            return {};
    }
    return trouve;
}

bool LogicBuilder::pressMenu(const QStringList& path)
{
    const AxElement item = itemDeMenu(path);
    return !item.isNull() && accessibility().performAction(item, ax::Press) == AxStatus::Success;
}

std::optional<bool> LogicBuilder::menuChecked(const QStringList& path) const
{
    const AxElement item = itemDeMenu(path);
    if (item.isNull())
        return std::nullopt;
    return !str(item, ax::MenuItemMarkChar).isEmpty();
}

QList<AxElement> LogicBuilder::openMenus() const
{
    return logicui::openMenus(app);
}

QList<AxElement> LogicBuilder::menuItems(const AxElement& menu) const
{
    return logicui::menuItems(menu, kBudgetMenu);
}

AxElement LogicBuilder::searchFocused() const
{
    return logicui::searchFocused(app);
}

void LogicBuilder::chooseInMenu(const AxElement& el, const QString& item)
{
    const QString wanted = norm(item);
    const std::optional<qint64> numero = logicui::digits(item);
    // An entry that names a range itself ("Output 1-2") may match a range label.
    const bool plageVoulue = logicui::holdsRange(wanted);
    const qint64 pid = logic ? logic->pid : 0;

    // Opening: one click, a second one when the menu's search field has not taken
    // the focus by then. A field that held the focus before the menu opened (the
    // Library's search field after a search) is not the menu's: Logic leaves it
    // focused while the menu shows, and typing there would search the Library.
    activate();
    const std::optional<QRectF> cadre = frame(el);
    if (!cadre)
        throw BuildError::msg(tr("emplacement introuvable"));
    const AxElement avant = searchFocused();
    const auto champDuMenu = [&]() -> AxElement {
        const AxElement champ = searchFocused();
        return !champ.isNull() && champ == avant ? AxElement() : champ;
    };
    // What the slot shows before its menu opens: a typed choice is judged against it.
    const std::optional<QString> montreAvant = logicui::popupText(el);
    const QPointF centre = cadre->center();
    click(centre);
    pause(0.6);
    if (champDuMenu().isNull())
        pause(0.6);
    if (champDuMenu().isNull()) {
        click(centre);
        pause(0.8);
    }

    // Not chosen: the menu closed with Escape (twice when one stays open), what was
    // seen logged, the entry named.
    const auto echec = [&](const QStringList& vus) {
        key(keys::Escape);
        pause(0.2);
        if (!openMenus().isEmpty())
            key(keys::Escape);
        log(tr("[menu sortie] cherché « %@ », vu : %@", item, vus.isEmpty() ? tr("aucun menu ouvert") : vus.join(QStringLiteral(" | "))));
        return BuildError::msg(tr("« %@ » introuvable dans le menu de sortie", item));
    };
    // The labels of the items of the menus open now, the first kVusMax.
    const auto labelsOuverts = [this](QList<AxElement>* items) {
        QList<AxElement> tous;
        for (const AxElement& menu : openMenus())
            tous << menuItems(menu);
        QStringList labels;
        labels.reserve(tous.size());
        for (const AxElement& i : tous)
            labels << axlecture::label(i);
        if (items)
            *items = tous;
        return labels;
    };

    if (const AxElement champ = champDuMenu(); !champ.isNull()) {
        // Typing: Logic filters its entries; the first hit is taken.
        synth::releaseModifiers();
        synth::type(item, pid);
        pause(0.5);
        if (norm(str(champ, ax::Value)) != wanted) {
            key(keys::Escape);
            throw BuildError::msg(tr("la recherche du menu n’a pas reçu « %@ »", item));
        }
        key(keys::Down);
        key(keys::Return);
        pause(0.5);
        // Return takes nothing when no entry holds the text: the menu stays, or
        // closes with the slot as it was. A slot whose text does not read, or
        // says nothing of a routing, is taken at its word.
        const logicui::TypedChoice fin = logicui::typedChoice(
            item, montreAvant, [this] { return !openMenus().isEmpty(); }, [&el] { return logicui::popupText(el); },
            [this](double secondes) { pause(secondes); });
        if (logicui::choiceStands(fin))
            return;
        QStringList vus = labelsOuverts(nullptr).mid(0, kVusMax);
        if (vus.isEmpty())
            if (const std::optional<QString> montre = logicui::popupText(el))
                vus << *montre;
        throw echec(vus);
    }

    // Walking: the entry itself when it shows, else down through "Bus" and the
    // range holding its number. An entry whose press failed is pressed again in
    // the next pass; an item opened once is not pressed again: a later pass lists
    // the ranges already opened before those they hold, which would be opened
    // again and again.
    QStringList vus;
    QSet<AxElement> ouverts;
    QSet<AxElement> refuses;
    for (int depth = 0, passe = 0;; ++passe) {
        if (passe > 0) {
            if (depth == kProfondeurMax)
                break;
            ++depth;
        }
        if (openMenus().isEmpty())
            break;
        QList<AxElement> items;
        const QStringList labels = labelsOuverts(&items);
        vus = labels.mid(0, kVusMax);

        // The entry itself; an item labelled with a range only opens a sub-menu.
        // One press a pass: an entry newly shown before one that refused a press
        // in an earlier pass, which is pressed again when it is the only one.
        AxElement entree;
        AxElement dejaRefusee;
        for (qsizetype i = 0; i < items.size() && entree.isNull(); ++i) {
            const QString label = norm(labels.at(i));
            if (ouverts.contains(items.at(i)) || (!plageVoulue && logicui::holdsRange(label)))
                continue;
            if (label != wanted && !label.startsWith(wanted + QLatin1Char(' ')))
                continue;
            if (!refuses.contains(items.at(i)))
                entree = items.at(i);
            else if (dejaRefusee.isNull())
                dejaRefusee = items.at(i);
        }
        if (entree.isNull())
            entree = dejaRefusee;
        if (!entree.isNull()) {
            if (accessibility().performAction(entree, ax::Press) == AxStatus::Success) {
                pause(0.4);
                return;
            }
            refuses.insert(entree);
        }

        AxElement suivant;
        for (qsizetype i = 0; i < items.size() && suivant.isNull(); ++i) {
            if (ouverts.contains(items.at(i)))
                continue;
            if (depth == 0 ? norm(labels.at(i)) == QLatin1String("bus") : numero && plageContient(labels.at(i), *numero))
                suivant = items.at(i);
        }
        if (suivant.isNull())
            break;
        ouverts.insert(suivant);
        accessibility().performAction(suivant, ax::Press);
        accessibility().setAttribute(suivant, ax::Selected, true);
        pause(0.5);
    }
    throw echec(vus);
}
