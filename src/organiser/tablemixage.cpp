// The mixer as a pane of Logic's main window: found by its "All" view button and
// its strips' name fields, shown and hidden as Logic's key X does.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "library/ll.h"
#include "platform/input.h"

using namespace tt;

namespace {

// The All button: in the window and six levels below it, among the first 4000
// elements met level by level.
constexpr int kNiveauxBouton = 7;
constexpr int kBudgetBouton = 4000;
// Elements examined per ancestor for a strip name field.
constexpr int kBudgetNoms = 20000;
// A parent chain that never reaches a window ends there.
constexpr int kMaxAncetres = 64;

bool tientUnNom(const AxElement& racine)
{
    bool trouve = false;
    axlecture::parcourir(racine, kBudgetNoms, [&](const AxElement& e) {
        trouve = str(e, ax::Role) == QLatin1String("AXTextField") && LL::est(axlecture::label(e), QStringLiteral("nom"));
        return !trouve;
    });
    return trouve;
}

} // namespace

AxElement ProjectOrganizer::embeddedMixer() const
{
    const AxElement fenetre = mainWindow();
    if (fenetre.isNull())
        return {};
    const AxElement tout = axlecture::firstBreadthFirst(
        fenetre, kBudgetBouton,
        [](const AxElement& e) { return str(e, ax::Role) == QLatin1String("AXRadioButton") && LL::est(axlecture::label(e), QStringLiteral("tout")); },
        kNiveauxBouton);
    if (tout.isNull())
        return {};
    AxElement candidat = axlecture::elementOf(tout, ax::Parent);
    for (int i = 0; i < kMaxAncetres && !candidat.isNull(); ++i) {
        if (str(candidat, ax::Role) == QLatin1String("AXWindow"))
            return {};
        if (tientUnNom(candidat))
            return candidat;
        candidat = axlecture::elementOf(candidat, ax::Parent);
    }
    return {};
}

bool ProjectOrganizer::focusedIsText() const
{
    const AxElement focus = app.isNull() ? AxElement() : axlecture::elementOf(app, ax::FocusedUIElement);
    if (focus.isNull())
        return false;
    static const QStringList roles{QStringLiteral("AXTextField"), QStringLiteral("AXTextArea"), QStringLiteral("AXComboBox"),
                                   QStringLiteral("AXSearchField")};
    return roles.contains(str(focus, ax::Role));
}

void ProjectOrganizer::toggleMixerPane()
{
    if (m_logic)
        mettreDevant(*m_logic);
    dormir(0.2);
    frontMainWindow();
    if (focusedIsText()) {
        key(keys::Escape);
        dormir(0.2);
    }
    if (!focusedIsText()) {
        key(keys::X);
        return;
    }
    // The field kept the focus and would take X as typing: the View menu.
    if (pressMenuSilently({QStringLiteral("Présentation"), QStringLiteral("Afficher Table de mixage")}))
        return;
    if (pressMenuSilently({QStringLiteral("Présentation"), QStringLiteral("Masquer Table de mixage")}))
        return;
    pressMenu({QStringLiteral("Présentation"), QStringLiteral("Table de mixage")});
}
