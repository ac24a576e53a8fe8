// The simulated Logic's mixer strips scrolled by the horizontal scroll bar of
// their area (simlogic.h, mixer pane section).

#include "simdesktop/simlogic.h"

#include <algorithm>
#include <cmath>

namespace tt::sim {

namespace {
constexpr qreal kBarHeight = 12;
} // namespace

// A bar left over from an earlier pane has another parent, so this returns null for it.
NodePtr SimLogic::mixerScrollBar() const
{
    std::lock_guard lock(m_desktop.mutex());
    const NodePtr bar = m_mixerBar.lock();
    return bar && mixerPane() && bar->parent.lock() == mixerPane() ? bar : nullptr;
}

// A bar exists only while the strips overflow their area; a bar from an older pane is dropped and
// a new one is made.
void SimLogic::placeMixerScrollBar()
{
    const NodePtr area = m_stripsArea.lock();
    const NodePtr pane = area ? area->parent.lock() : nullptr;
    if (!pane)
        return;
    NodePtr bar = m_mixerBar.lock();
    if (bar && bar->parent.lock() != pane)
        bar = nullptr;
    const double largest = mixerMaxOffset();
    if (largest <= 0) {
        if (bar)
            bar->detach();
        return;
    }
    if (!bar) {
        const QRectF under = area->frame.value_or(QRectF());
        bar = El(QStringLiteral("AXScrollBar"))
                  .attr(ax::Orientation, QStringLiteral("AXHorizontalOrientation"))
                  .frame({under.left(), under.bottom() - kBarHeight, under.width(), kBarHeight})
                  .onSet([this, weakArea = std::weak_ptr<Node>(area)](Node& n, const QString& name, const AxValue& value) {
                      if (name != ax::Value)
                          return AxStatus::AttributeUnsupported;
                      // Only a finite double is accepted: a share of 1.4 is stored as 1.0.
                      const double* share = std::get_if<double>(&value);
                      if (!share || !std::isfinite(*share))
                          return AxStatus::IllegalArgument;
                      const double taken = std::clamp(*share, 0.0, 1.0);
                      n.attrs.insert(ax::Value, taken);
                      // The strips follow when Logic gets to it, as after the wheel.
                      later(m_options.delays.scroll, [this, weakArea, taken] {
                          // Does nothing if, during the delay, the area was replaced or the pane
                          // was hidden.
                          if (weakArea.expired() || weakArea.lock() != m_stripsArea.lock() || !mixerPane())
                              return;
                          // The share is turned into an offset when the callback runs, using the
                          // maximum at that time.
                          m_mixerOffset = taken * mixerMaxOffset();
                          layoutMixerStrips();
                      });
                      return AxStatus::Success;
                  });
        pane->add(bar);
        m_mixerBar = bar;
    }
    // The value is the scrolled share: an offset of 150 with a largest offset of 300 gives 0.5.
    bar->attrs.insert(ax::Value, std::clamp(m_mixerOffset / largest, 0.0, 1.0));
}

} // namespace tt::sim
