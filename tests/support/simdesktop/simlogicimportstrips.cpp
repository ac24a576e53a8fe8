// The simulated Logic's strips of the aux tracks its import browser adds: made
// when the scene says, and listed by the pane once it has been shown again
// enough times (simlogic.h, strips of imported tracks section).

#include "simdesktop/simlogic.h"

namespace tt::sim {

void SimLogic::stripImported(const MixerStrip& strip)
{
    if (!m_importStripsScene.made)
        return;
    later(*m_importStripsScene.made, [this, strip] {
        if (m_importStripsScene.showingsLeftOut <= 0)
            m_mixerStrips << strip;
        else
            m_heldStrips << HeldStrip{strip, m_importStripsScene.showingsLeftOut};
    });
}

void SimLogic::releaseImportedStrips()
{
    QList<HeldStrip> still;
    for (HeldStrip& h : m_heldStrips) {
        if (h.showingsLeft <= 0)
            m_mixerStrips << h.strip;
        else {
            --h.showingsLeft;
            still << h;
        }
    }
    m_heldStrips = still;
}

} // namespace tt::sim
