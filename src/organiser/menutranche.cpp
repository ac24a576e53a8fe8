// An item chosen in a strip's slot menu: the menu opened by a click on the slot,
// then the item typed into its search field, or found by walking the menu down
// its Bus sub-menu and the ranges of buses.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "automation/logicui.h"
#include "automation/syntheticinput.h"
#include "library/ll.h"
#include "platform/localisation.h"
#include "platform/regex.h"
#include "platform/services.h"

#include <QSet>

using namespace tt;

namespace {

// Elements examined per open menu for its items.
constexpr int kBudgetItems = 4000;
// Levels of the walk: the menu, "Bus", then up to two levels of ranges.
constexpr int kNiveaux = 4;
// Shown texts of menu items kept for the not-found line.
constexpr qsizetype kVusMax = 60;

const QString kStereo = QStringLiteral("Sortie stéréo");

// A menu element's text shown to the user, in normal form.
QString texteNormal(const AxElement& e)
{
    return LL::n(axlecture::label(e));
}

} // namespace

void ProjectOrganizer::chooseInMenu(const AxElement& button, const QString& item, const std::optional<Strip>& strip)
{
    if (strip) {
        reveal(*strip);
        closePluginWindows(true);
    } else {
        closePluginWindows(false);
    }
    if (m_logic)
        mettreDevant(*m_logic);
    dormir(0.2);

    // The slot of the strip as the mixer shows it now: the old elements may be gone
    // after a scroll.
    const QString voulu = LL::n(item);
    AxElement cible = button;
    const bool sortie = strip && !strip->outputButton.isNull() && strip->outputButton == button;
    std::optional<Strip> frais;
    if (strip) {
        frais = refreshed(strip->name);
        if (frais && (voulu.startsWith(QLatin1String("bus")) || item == kStereo)) {
            const AxElement bouton = sortie ? frais->outputButton : frais->inputButton;
            if (!bouton.isNull())
                cible = bouton;
        }
    }
    const std::optional<QRectF> cadre = frame(cible);
    if (!cadre)
        throw ProjetError::echec(tr("emplacement introuvable pour « %@ »", item));

    // What the slot shows before its menu opens, on its button, else as the scan
    // read its strip; none when neither reads. A typed choice is judged against it.
    std::optional<QString> montreAvant;
    if (const QString lu = shown(cible); !lu.isEmpty())
        montreAvant = lu;
    else if (frais)
        if (const QString t = sortie ? frais->outputText : frais->inputText; !t.isEmpty())
            montreAvant = t;

    // A click opens the menu; a second one when its search field has not taken
    // the focus by then (a field that takes it only once clicked lies there).
    const QPointF centre = cadre->center();
    // Without Logic a click would land on whatever lies there.
    const auto cliquer = [&] {
        if (m_logic)
            bot.click(centre);
    };
    cliquer();
    dormir(0.6);
    if (searchFocused().isNull())
        dormir(0.6);
    if (searchFocused().isNull()) {
        cliquer();
        dormir(0.8);
    }

    bool parRecherche = false;
    if (const AxElement champ = searchFocused(); !champ.isNull()) {
        // Typed: keys reach the application in front, so only Logic in front gets them.
        if (m_logic) {
            synth::releaseModifiers();
            synth::type(item, m_logic->pid);
        }
        dormir(0.5);
        const QString valeur = str(champ, ax::Value);
        if (LL::n(valeur) != voulu) {
            log(QStringLiteral("menu : la recherche contient « ") + valeur + QStringLiteral(" » au lieu de « ") + item
                + QStringLiteral(" » \u2014 abandon"));
            key(keys::Escape);
            throw ProjetError::echec(tr("La recherche du menu n’a pas reçu « %@ ». Rien n’a été validé.", item));
        }
        key(keys::Down);
        key(keys::Return);
        dormir(0.5);
        // Once the menu has closed, what the slot shows says whether the choice
        // was made (a search that lists nothing chooses nothing); a field that
        // keeps the focus, or a text that says nothing of a routing, says
        // nothing. A slot that does not show the item on its button is read
        // again from a fresh scan of its strip.
        const auto apres = [&]() -> std::optional<QString> {
            const QString lu = shown(cible);
            if (!lu.isEmpty() && logicui::slotShows(lu, item))
                return lu;
            if (strip)
                if (const std::optional<Strip> rescan = refreshed(strip->name))
                    if (const QString t = sortie ? rescan->outputText : rescan->inputText; !t.isEmpty())
                        return t;
            return lu.isEmpty() ? std::nullopt : std::optional<QString>(lu);
        };
        const logicui::TypedChoice fin = logicui::typedChoice(
            item, montreAvant, [this] { return !openMenus().isEmpty(); }, apres, [this](double secondes) { dormir(secondes); });
        if (logicui::choiceStands(fin)) {
            log(QStringLiteral("menu : « ") + item + QStringLiteral(" » choisi (recherche)"));
            return;
        }
        parRecherche = true;
    }

    // Walked: the item itself when a menu lists it, else down "Bus" and the ranges
    // holding its bus.
    const QStringList voulus = voulu == LL::n(kStereo) ? logicui::stereoTitles() : QStringList{voulu};
    // A range label ("Bus 1 – 32") begins like its first bus followed by a space,
    // but only opens a sub-menu: a title that goes on with a dash and a number is
    // never the item.
    static const QRegularExpression suiteDePlage = Regex::make(QStringLiteral("^\\s*[-\u2013]\\s*\\d"));
    const auto direct = [&](const QString& texte) {
        for (const QString& v : voulus)
            if (texte == v || (texte.startsWith(v + QLatin1Char(' ')) && !Regex::contains(texte.mid(v.size()), suiteDePlage)))
                return true;
        return false;
    };
    const std::optional<int> numero = Strip::bus(item);
    // A range opened once is listed again by the next levels, before the ranges it holds.
    QSet<AxElement> ouverts;
    const auto itemsOuverts = [&] {
        QList<AxElement> items;
        for (const AxElement& menu : openMenus())
            items << logicui::menuItems(menu, kBudgetItems);
        return items;
    };
    for (int niveau = 1; niveau <= kNiveaux && !parRecherche; ++niveau) {
        if (openMenus().isEmpty())
            break;
        const QList<AxElement> items = itemsOuverts();
        if (items.isEmpty())
            break;
        for (const AxElement& i : items) {
            const QString texte = texteNormal(i);
            if (!direct(texte))
                continue;
            if (accessibility().performAction(i, ax::Press) == AxStatus::Success) {
                dormir(0.4);
                log(QStringLiteral("menu : « ") + item + QStringLiteral(" » choisi"));
                return;
            }
            // Refused (disabled): this level's sub-menu instead.
            break;
        }
        AxElement sousMenu;
        for (const AxElement& i : items) {
            if (niveau == 1) {
                if (texteNormal(i) == QLatin1String("bus")) {
                    sousMenu = i;
                    break;
                }
                continue;
            }
            if (!numero || ouverts.contains(i))
                continue;
            // A reversed range holds nothing.
            if (const std::optional<logicui::Range> r = logicui::range(axlecture::label(i)); r && r->first <= *numero && *numero <= r->last) {
                sousMenu = i;
                break;
            }
        }
        if (sousMenu.isNull())
            break;
        ouverts.insert(sousMenu);
        accessibility().performAction(sousMenu, ax::Press);
        accessibility().setAttribute(sousMenu, ax::Selected, true);
        dormir(0.5);
    }

    // Not found: what Logic showed, for the diagnosis, then the menus dismissed.
    QString focus = QStringLiteral("aucun");
    if (const AxElement f = app.isNull() ? AxElement() : axlecture::elementOf(app, ax::FocusedUIElement); !f.isNull())
        focus = focusDescription(f);
    QStringList fenetres;
    for (const AxElement& w : windows())
        fenetres << str(w, ax::Title) + QLatin1Char('/') + str(w, ax::Subrole);
    QStringList vus;
    for (const AxElement& i : itemsOuverts()) {
        if (vus.size() == kVusMax)
            break;
        if (const QString t = axlecture::label(i); !t.isEmpty())
            vus << t;
    }
    log(QStringLiteral("menu : « ") + item + QStringLiteral(" » introuvable \u2014 focus : ") + focus + QStringLiteral(" ; fenêtres : ")
        + fenetres.join(QStringLiteral(", ")) + QStringLiteral(" ; éléments vus : ")
        + (vus.isEmpty() ? QStringLiteral("aucun menu ouvert") : vus.join(QStringLiteral(" | "))));
    key(keys::Escape);
    dormir(0.2);
    if (!openMenus().isEmpty())
        key(keys::Escape);
    throw ProjetError::echec(tr("Je n’ai pas trouvé « %@ » dans le menu de l’emplacement. Rien n’a été modifié sur cette tranche.", item));
}
