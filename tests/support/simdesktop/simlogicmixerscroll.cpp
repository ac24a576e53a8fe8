// The simulated Logic's mixer pane scrolled horizontally by the wheel (simlogic.h,
// mixer pane section).

#include "simdesktop/simlogic.h"

#include <algorithm>

namespace tt::sim {

namespace {
// A strip's pitch in the strips area, wide and narrow, and the room before the first.
constexpr qreal kWide = 76;
constexpr qreal kNarrow = 46;
constexpr qreal kLead = 4;
// The strips area when no pane shows.
constexpr qreal kAreaWidth = 1180;

} // namespace

double SimLogic::mixerOffset() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_mixerOffset;
}

double SimLogic::mixerMaxOffset() const
{
    std::lock_guard lock(m_desktop.mutex());
    qsizetype listed = 0;
    for (const MixerStrip& strip : m_paneStrips)
        if (m_mixerView == MixerView::All || strip.track)
            ++listed;
    if (m_mixerView == MixerView::Single)
        listed = std::min<qsizetype>(listed, 1);
    const NodePtr area = m_stripsArea.lock();
    const qreal width = area && area->frame ? area->frame->width() : kAreaWidth;
    const qreal content = kLead + qreal(listed) * (m_mixerNarrow ? kNarrow : kWide);
    return std::max(0.0, content - width);
}

QList<qint32> SimLogic::mixerScrolls() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_mixerScrolls;
}

void SimLogic::scrollMixerTo(double offset)
{
    std::lock_guard lock(m_desktop.mutex());
    m_mixerOffset = offset;
    layoutMixerStrips();
}

void SimLogic::wheelMixer(const InputEvent& event)
{
    // The horizontal wheel is the second: an event of one wheel has none.
    if (event.wheelCount < 2 || event.wheelX == 0)
        return;
    const qint32 delta = event.wheelX;
    m_mixerScrolls << delta;
    const std::weak_ptr<Node> area = m_stripsArea;
    later(m_options.delays.scroll, [this, area, delta] {
        // The pane hidden meanwhile (or shown again) takes nothing.
        if (area.expired() || area.lock() != m_stripsArea.lock() || !mixerPane())
            return;
        m_mixerOffset += m_options.mixer.reversedWheel ? delta : -delta;
        layoutMixerStrips();
    });
}

} // namespace tt::sim
