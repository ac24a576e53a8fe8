// The simulated Logic's mixer menus: the pane's Edit and Options buttons, the
// Options menu and what its items make (simlogic.h, mixer pane section).

#include "simdesktop/simlogic.h"

#include <QRegularExpression>

namespace tt::sim {

namespace {
const QString kMenuButton = QStringLiteral("AXMenuButton");
const QString kMenu = QStringLiteral("AXMenu");
const QString kItem = QStringLiteral("AXMenuItem");
// The buttons' place in the pane's bar (its top is the pane's).
constexpr qreal kTop = 560;
constexpr qreal kItemHeight = 22;
constexpr qreal kMenuWidth = 360;
} // namespace

// The Control-N handler is installed first. The key handler is then wrapped again so that Escape
// with no modifiers closes the Options menu and still passes the event on to the earlier handlers,
// whose result it returns.
void SimLogic::installMixerOptions()
{
    installMixerNewAux();
    m_app->onKey = [this, others = m_app->onKey](Node& application, const InputEvent& e) {
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::Escape && e.flags == 0)
            closeMixerOptions();
        return others ? others(application, e) : false;
    };
}

void SimLogic::addMixerMenuButtons(El& bar)
{
    // The Edit button has no press or click action.
    bar.add(El(kMenuButton).title(L3(QStringLiteral("Édition"), QStringLiteral("Edit"), QStringLiteral("Edición")))
                .frame({660, kTop + 4, 60, 20}));
    if (!m_options.mixer.optionsButton)
        return;
    // Both a press action and a click open the menu. openMixerOptions ignores any call made while
    // a menu is already attached.
    const auto open = [this](Node& button) { openMixerOptions(button.shared_from_this()); };
    bar.add(El(kMenuButton).title(L3(QStringLiteral("Options"), QStringLiteral("Options"), QStringLiteral("Opciones")))
                .frame({730, kTop + 4, 70, 20})
                .onPress(open)
                .onClick([open](Node& button, const InputEvent&) { open(button); }));
}

NodePtr SimLogic::mixerOptionsButton() const
{
    std::lock_guard lock(m_desktop.mutex());
    const NodePtr pane = mixerPane();
    // Returns null while no mixer pane shows.
    return pane ? pane->find(kMenuButton, L3(QStringLiteral("Options"), QStringLiteral("Options"), QStringLiteral("Opciones"))) : nullptr;
}

NodePtr SimLogic::mixerOptionsMenu() const
{
    std::lock_guard lock(m_desktop.mutex());
    // The weak pointer can outlive the menu's place in the tree. A menu that is still alive but
    // detached, so its root is no longer the application element, counts as closed.
    const NodePtr menu = m_optionsMenu.lock();
    return menu && menu->root() == m_app->element ? menu : nullptr;
}

QStringList SimLogic::mixerOptionsPressed() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_optionsPressed;
}

void SimLogic::openMixerOptions(const NodePtr& button)
{
    if (mixerOptionsMenu())
        return;
    // The scene's suffix ends every item title, and titles are recorded with it in
    // m_optionsPressed.
    const QString suffix = m_options.mixer.optionsSuffix;
    // The third entry has an empty command. Pressing it records the title and closes the menu, but
    // nothing is made.
    const QList<std::pair<QString, std::function<void()>>> entries{
        {L3(QStringLiteral("Créer une tranche de console auxiliaire"), QStringLiteral("Create New Auxiliary Channel Strip"),
            QStringLiteral("Crear nuevo canal auxiliar")),
         [this] { makeNewAux(false); }},
        {L3(QStringLiteral("Créer des pistes pour les tranches de console sélectionnées"), QStringLiteral("Create Tracks for Selected Channel Strips"),
            QStringLiteral("Crear pistas para canales seleccionados")),
         [this] { tracksForSelectedStrips(); }},
        {L3(QStringLiteral("Sélectionner les tranches de console inutilisées"), QStringLiteral("Select Unused Channel Strips"),
            QStringLiteral("Seleccionar canales no utilizados")),
         {}},
    };
    // When the button has no frame, the fallback is the Options button's own default frame.
    const QRectF under = button->frame.value_or(QRectF(730, kTop + 4, 70, 20));
    // The menu is one item high per entry: 22 × 3 = 66 points.
    El menu = El(kMenu).frame({under.left(), under.bottom(), kMenuWidth, kItemHeight * qreal(entries.size())});
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString title = entries.at(i).first + suffix;
        const std::function<void()> command = entries.at(i).second;
        menu.add(El(kItem).title(title).attr(ax::Enabled, true)
                     .frame({under.left(), under.bottom() + kItemHeight * qreal(i), kMenuWidth, kItemHeight})
                     .action(ax::Press, [this, title, command](Node&) {
                         // With optionsItemsFail set, a press fails, the menu stays open and
                         // nothing is recorded.
                         if (m_options.mixer.optionsItemsFail)
                             return AxStatus::Failure;
                         m_optionsPressed << title;
                         // The menu is closed before the command runs, and the command is deferred
                         // by the command delay.
                         closeMixerOptions();
                         if (command)
                             later(m_options.delays.command, command);
                         return AxStatus::Success;
                     }));
    }
    const NodePtr node = menu;
    m_optionsMenu = node;
    // The menu hangs either under the button or under the application element. In both cases,
    // mixerOptionsMenu finds it only while its root is the application element.
    if (m_options.mixer.optionsMenuUnderButton)
        button->add(node);
    else
        m_app->element->add(node);
}

void SimLogic::closeMixerOptions()
{
    // The node is detached and the weak pointer cleared, so the next open builds a fresh menu.
    if (const NodePtr menu = m_optionsMenu.lock())
        menu->detach();
    m_optionsMenu.reset();
}

void SimLogic::newAuxStrip()
{
    // Only names that are exactly "Aux N" count. With Aux 1, Aux 3 and "Aux 2 copy", the highest
    // is 3 and the new strip is Aux 4; with no match it is Aux 1.
    static const QRegularExpression numbered(QStringLiteral("^Aux (\\d+)$"));
    int highest = 0;
    for (const MixerStrip& s : m_mixerStrips)
        if (const QRegularExpressionMatch m = numbered.match(s.name); m.hasMatch())
            highest = std::max(highest, m.captured(1).toInt());
    // The strip goes into m_mixerStrips only. The pane's list picks it up when makeNewAux copies
    // it over.
    m_mixerStrips << MixerStrip(QStringLiteral("Aux %1").arg(highest + 1), MixerStrip::Kind::Aux, {}, {}, false);
}

void SimLogic::tracksForSelectedStrips()
{
    const ProjectPtr project = front();
    if (!project || !project->tracks)
        return;
    QList<int> made;
    for (const qsizetype index : m_mixerSelected) {
        // Out-of-range indices and strips that already have a track are skipped, so pressing the
        // item twice never makes two tracks for one strip.
        if (index >= m_mixerStrips.size() || m_mixerStrips.at(index).track)
            continue;
        // Both lists are marked, and the pane's list, which may be shorter, only where it reaches
        // the index.
        for (QList<MixerStrip>* list : {&m_paneStrips, &m_mixerStrips})
            if (index < list->size())
                (*list)[index].track = true;
        const MixerStrip& strip = m_mixerStrips.at(index);
        SimTracks::Track track;
        track.name = strip.name;
        // Any kind other than Aux or Audio becomes an instrument track.
        track.kind = strip.kind == MixerStrip::Kind::Aux     ? SimTracks::Kind::Auxiliary
                   : strip.kind == MixerStrip::Kind::Audio ? SimTracks::Kind::Audio
                                                           : SimTracks::Kind::Instrument;
        track.output = strip.output;
        made << project->tracks->add(track);
    }
    // When no track was made, nothing is selected and the strips are not laid out again.
    if (made.isEmpty())
        return;
    project->tracks->select(made);
    layoutMixerStrips();
}

} // namespace tt::sim
