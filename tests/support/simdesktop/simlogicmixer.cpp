// The simulated Logic's mixer pane: shown and hidden in the front project's tracks
// window by the key X and by the View menu's item.

#include "simdesktop/simlogic.h"

namespace tt::sim {

namespace {
const QString kGroup = QStringLiteral("AXGroup");
const QString kCheck = QStringLiteral("\u2713");
} // namespace

void SimLogic::installMixer()
{
    const QString view = L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización"));
    barItem(view);
    m_mixerItem = menu(view)->add(El(QStringLiteral("AXMenuItem")).attr(ax::Enabled, true).onPress([this, view](Node& item) {
        // The press is taken at once; the pane follows when Logic gets to it.
        m_pressed << view + QStringLiteral(" > ") + item.title();
        later(m_options.delays.command, [this] { setMixerShown(!mixerPane()); });
    }));
    refreshMixerItem();

    // X reaches Logic only when no text field took it as typing.
    m_app->onKey = [this, others = m_app->onKey](Node& application, const InputEvent& e) {
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::X && e.flags == 0) {
            if (front())
                later(m_options.delays.command, [this] { setMixerShown(!mixerPane()); });
            return true;
        }
        return others ? others(application, e) : false;
    };
}

NodePtr SimLogic::mixerItem() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_mixerItem;
}

NodePtr SimLogic::mixerPane() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr project = front();
    if (!project)
        return nullptr;
    const QString label = L3(QStringLiteral("Table de mixage"), QStringLiteral("Mixer"), QStringLiteral("Mezclador"));
    for (const NodePtr& c : project->tracksWindow->children)
        if (c->role() == kGroup && c->text(ax::Description) == label)
            return c;
    return nullptr;
}

NodePtr SimLogic::showMixerPane()
{
    std::lock_guard lock(m_desktop.mutex());
    setMixerShown(true);
    return mixerPane();
}

void SimLogic::hideMixerPane()
{
    std::lock_guard lock(m_desktop.mutex());
    setMixerShown(false);
}

void SimLogic::setMixerShown(bool shown)
{
    const ProjectPtr project = front();
    if (!project)
        return;
    const NodePtr pane = mixerPane();
    if (shown && !pane)
        project->tracksWindow->add(makeMixerPane());
    else if (!shown && pane)
        pane->detach();
    // The tracks area ends where the pane begins.
    layoutBesideLibrary();
    refreshMixerItem();
}

void SimLogic::refreshMixerItem()
{
    const bool shown = mixerPane() != nullptr;
    if (m_options.mixer.item == MixerItem::Single) {
        m_mixerItem->attrs.insert(ax::Title, L3(QStringLiteral("Table de mixage"), QStringLiteral("Mixer"), QStringLiteral("Mezclador")));
        if (shown)
            m_mixerItem->attrs.insert(ax::MenuItemMarkChar, kCheck);
        else
            m_mixerItem->attrs.remove(ax::MenuItemMarkChar);
        return;
    }
    m_mixerItem->attrs.insert(ax::Title, shown ? L3(QStringLiteral("Masquer la table de mixage"), QStringLiteral("Hide Mixer"), QStringLiteral("Ocultar mezclador"))
                                               : L3(QStringLiteral("Afficher la table de mixage"), QStringLiteral("Show Mixer"), QStringLiteral("Mostrar mezclador")));
}

NodePtr SimLogic::makeMixerPane()
{
    constexpr qreal top = 560;
    El views = El(QStringLiteral("AXRadioGroup")).frame({220, top + 4, 240, 20});
    const QStringList titles{L3(QStringLiteral("Unique"), QStringLiteral("Single"), QStringLiteral("Individual")),
                             L3(QStringLiteral("Pistes"), QStringLiteral("Tracks"), QStringLiteral("Pistas")),
                             L3(QStringLiteral("Tout"), QStringLiteral("All"), QStringLiteral("Todo"))};
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // One view at a time: pressing a button selects it.
        views.add(El(QStringLiteral("AXRadioButton")).title(titles.at(i)).value(i + 1 == titles.size() ? 1.0 : 0.0)
                      .frame({220.0 + 80 * i, top + 4, 78, 20})
                      .onPress([](Node& button) {
                          if (const NodePtr group = button.parent.lock())
                              for (const NodePtr& b : group->children)
                                  b->attrs.insert(ax::Value, b.get() == &button ? 1.0 : 0.0);
                      }));
    }
    El strips = El(QStringLiteral("AXScrollArea")).frame({210, top + 28, 1230, 312});
    const QString name = L3(QStringLiteral("Nom"), QStringLiteral("Name"), QStringLiteral("Nombre"));
    qreal x = 214;
    for (const QString& strip : m_options.mixer.strips) {
        // Escape ends the edit: the name comes back and the field lets the focus go.
        NodePtr field = El(QStringLiteral("AXTextField")).description(name).value(strip).editable().frame({x + 2, top + 314, 70, 18}).onKey(
            [this, strip](Node& f, const InputEvent& e) {
                if (e.kind != EventKind::KeyDown || e.keyCode != keys::Escape)
                    return false;
                f.attrs.insert(ax::Value, strip);
                if (m_app->focused.lock().get() == &f)
                    m_app->focused.reset();
                return true;
            });
        strips.add(El(kGroup).frame({x, top + 30, 74, 306}).add(field));
        x += 76;
    }
    return El(kGroup)
        .description(L3(QStringLiteral("Table de mixage"), QStringLiteral("Mixer"), QStringLiteral("Mezclador")))
        .frame({210, top, 1230, 340})
        .add(El(kGroup).frame({210, top, 1230, 28}).add(views))
        .add(strips);
}

} // namespace tt::sim
