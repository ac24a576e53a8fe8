// The simulated Logic's new aux strips: made by the mixer's Options item or by
// Control-N, as the scene lets them, and listed by the pane at once or only once
// it is shown again (simlogic.h, mixer pane section).

#include "simdesktop/simlogic.h"

namespace tt::sim {

void SimLogic::installMixerNewAux()
{
    m_app->onKey = [this, others = m_app->onKey](Node& application, const InputEvent& e) {
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::N && e.flags == keys::ControlFlag) {
            if (front())
                later(m_options.delays.command, [this] { makeNewAux(true); });
            return true;
        }
        return others ? others(application, e) : false;
    };
}

QStringList SimLogic::newAuxStrips() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_newAuxStrips;
}

void SimLogic::makeNewAux(bool byShortcut)
{
    using NewAux = MixerScene::NewAux;
    const NewAux maker = m_options.mixer.newAux;
    if (maker == NewAux::Never || (maker == NewAux::ShortcutOnly && !byShortcut))
        return;
    newAuxStrip();
    if (m_options.mixer.newAuxName)
        m_mixerStrips.last().name = *m_options.mixer.newAuxName;
    m_newAuxStrips << m_mixerStrips.last().name;
    // The pane shown redraws with every strip Logic has.
    if (m_options.mixer.newAuxListed && mixerPane()) {
        m_paneStrips = m_mixerStrips;
        layoutMixerStrips();
    }
}

} // namespace tt::sim
