// The organiser's actions on one mixer strip: found by name and brought into view,
// selected, renamed, set to 0 dB; an item of the mixer's Options menu; the focused
// element described for the logs. Each checks what Logic focused before it types
// and refuses quietly otherwise.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "automation/logicui.h"
#include "library/ll.h"
#include "platform/services.h"

using namespace tt;

namespace {

// Reveals before the last scan of visibleStrip.
constexpr int kRevelations = 4;
// Elements examined for the Options button, and per root for its items.
constexpr int kBudgetOptions = 400;

const QString kTextField = QStringLiteral("AXTextField");

// Logic's focused element; null when it cannot be read or nothing has the focus.
AxElement focusDe(const AxElement& app)
{
    return app.isNull() ? AxElement() : axlecture::elementOf(app, ax::FocusedUIElement);
}

// The whole text of a focused field replaced: its current value selected, counted
// in UTF-16 units as the accessibility range counts, then the text written over it.
void remplacerTout(const AxElement& champ, const QString& texte)
{
    const QString actuel = str(champ, ax::Value);
    accessibility().setAttribute(champ, ax::SelectedTextRange, AxRange{0, actuel.size()});
    accessibility().setAttribute(champ, ax::SelectedText, texte);
}

} // namespace

std::optional<Strip> ProjectOrganizer::visibleStrip(const QString& name)
{
    std::optional<Strip> s = refreshed(name);
    for (int essais = 0; s; ++essais) {
        if (!s->inputButton.isNull() && !s->outputButton.isNull())
            return s;
        reveal(*s);
        dormir(0.4);
        if (essais == kRevelations - 1)
            return refreshed(name);
        s = refreshed(name);
    }
    return std::nullopt;
}

void ProjectOrganizer::select(const Strip& strip)
{
    reveal(strip);
    closePluginWindows(true);
    if (m_logic)
        mettreDevant(*m_logic);
    dormir(0.2);
    // The record's own field: a strip scrolled away since has none to click.
    if (const std::optional<QRectF> f = frame(strip.nameField); f && m_logic)
        bot.click(f->center());
    key(keys::Escape);
    dormir(0.3);
}

void ProjectOrganizer::rename(const Strip& strip, const QString& newName)
{
    reveal(strip);
    closePluginWindows(true);
    if (m_logic)
        mettreDevant(*m_logic);
    dormir(0.2);
    const std::optional<Strip> frais = refreshed(strip.name);
    const AxElement champNom = frais ? frais->nameField : strip.nameField;
    const std::optional<QRectF> cadre = frame(champNom);
    if (!cadre)
        return;
    doubleClick(cadre->center());
    dormir(0.4);

    const AxElement champ = focusDe(app);
    if (champ.isNull()) {
        log(QStringLiteral("renommage impossible (pas de champ) : ") + strip.name);
        return;
    }
    const QString role = str(champ, ax::Role);
    const QString label = axlecture::label(champ);
    // The strip's own name field: labelled "Nom" in Logic's language, or holding
    // the name (a field whose label Logic left out).
    if (role != kTextField || !(LL::est(label, QStringLiteral("nom")) || str(champ, ax::Value) == strip.name)) {
        log(QStringLiteral("renommage impossible : le champ du nom ne s\u2019est pas ouvert (") + strip.name + QStringLiteral(", focus ") + role
            + QStringLiteral(" \u00AB ") + label + QStringLiteral(" \u00BB)"));
        key(keys::Escape);
        return;
    }
    remplacerTout(champ, newName);
    dormir(0.2);
    if (const QString lu = str(champ, ax::Value); lu != newName) {
        log(QStringLiteral("renommage : le champ contient \u00AB ") + lu + QStringLiteral(" \u00BB \u2014 abandon"));
        key(keys::Escape);
        return;
    }
    key(keys::Return);
    dormir(0.3);
    log(QStringLiteral("renommé : ") + strip.name + QStringLiteral(" \u2192 ") + newName);
}

void ProjectOrganizer::setZeroDB(const Strip& strip)
{
    if (strip.dbField.isNull())
        return;
    const std::optional<QRectF> cadre = frame(strip.dbField);
    if (!cadre)
        return;
    // Taken before the reveal: the callers hand in a strip in view.
    const QPointF point = cadre->center();
    reveal(strip);
    closePluginWindows(true);
    if (m_logic)
        mettreDevant(*m_logic);
    dormir(0.2);
    doubleClick(point);
    dormir(0.4);

    const AxElement champ = focusDe(app);
    if (champ.isNull())
        return;
    // Never the name field: "0" there would rename the strip.
    if (str(champ, ax::Role) != kTextField || LL::est(axlecture::label(champ), QStringLiteral("nom"))) {
        key(keys::Escape);
        return;
    }
    remplacerTout(champ, QStringLiteral("0"));
    dormir(0.2);
    if (str(champ, ax::Value) != QLatin1String("0")) {
        key(keys::Escape);
        return;
    }
    key(keys::Return);
    dormir(0.3);
}

bool ProjectOrganizer::mixerOption(const QString& title)
{
    if (mixer.isNull())
        return false;
    AxElement bouton;
    axlecture::parcourir(mixer, kBudgetOptions, [&](const AxElement& e) {
        if (str(e, ax::Role) == QLatin1String("AXMenuButton") && LL::est(axlecture::label(e), QStringLiteral("options")))
            bouton = e;
        return bouton.isNull();
    });
    if (bouton.isNull())
        return false;
    accessibility().performAction(bouton, ax::Press);
    dormir(0.4);

    // The menu shows under its button or among the application's pop-up menus.
    QList<AxElement> racines{bouton};
    if (!app.isNull())
        racines << axlecture::enfantsDeRole(app, QStringLiteral("AXMenu"));
    QList<AxElement> items;
    for (const AxElement& racine : racines)
        items << logicui::menuItems(racine, kBudgetOptions);

    // Logic's items may go on after the title (a shortcut, "…"): a prefix, in
    // normal form, of any of the title's forms.
    QStringList formes;
    for (const QString& forme : LL::v(title))
        if (const QString n = LL::n(forme); !n.isEmpty())
            formes << n;
    QStringList vus;
    for (const AxElement& item : items) {
        const QString label = axlecture::label(item);
        vus << label;
        const QString n = LL::n(label);
        for (const QString& forme : formes)
            if (n.startsWith(forme)) {
                const bool pris = accessibility().performAction(item, ax::Press) == AxStatus::Success;
                dormir(0.6);
                return pris;
            }
    }
    key(keys::Escape);
    log(QStringLiteral("option introuvable dans la table de mixage : ") + title + QStringLiteral(" \u2014 vus : ") + vus.join(QStringLiteral(", ")));
    return false;
}

QString ProjectOrganizer::focusDescription(const AxElement& element)
{
    const AxElement fenetre = axlecture::elementOf(element, ax::Window);
    return str(element, ax::Role) + QStringLiteral(" \u00AB ") + axlecture::label(element) + QStringLiteral(" \u00BB fen\u00EAtre \u00AB ")
         + (fenetre.isNull() ? QStringLiteral("?") : str(fenetre, ax::Title)) + QStringLiteral(" \u00BB");
}
