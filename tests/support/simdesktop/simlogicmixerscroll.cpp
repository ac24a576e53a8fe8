// The simulated Logic's mixer pane scrolled horizontally by the wheel, its strips'
// input and output slots opening their menus, and plug-in windows over it
// (simlogic.h, mixer pane section).

#include "simdesktop/simlogic.h"

#include <algorithm>
#include <utility>

namespace tt::sim {

namespace {
// A strip's pitch in the strips area, wide and narrow, and the room before the first.
constexpr qreal kWide = 76;
constexpr qreal kNarrow = 46;
constexpr qreal kLead = 4;
// The strips area when no pane shows.
constexpr qreal kAreaWidth = 1180;

const QString kButton = QStringLiteral("AXButton");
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
        if ((m_mixerView == MixerView::All || strip.track) && mixerFilterShows(strip))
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

void SimLogic::wireMixerSlots(const NodePtr& group, qsizetype index)
{
    // The slots are known by the place makeMixerStrip gives them, whatever label
    // the scene lets them carry: of the strip's plain buttons, an audio or
    // auxiliary strip has [input slot, audio effect slot, output slot], an
    // instrument strip [instrument slot, open button, audio effect slot, output slot].
    QList<NodePtr> buttons;
    for (const NodePtr& c : group->children)
        if (c->role() == kButton && c->text(ax::Subrole).isEmpty())
            buttons << c;
    const bool instrument = m_paneStrips.at(index).kind == MixerStrip::Kind::Instrument;
    const NodePtr inputSlot = instrument ? nullptr : buttons.value(0);
    const NodePtr outputSlot = buttons.value(instrument ? 3 : 2);

    const auto wire = [this, index](const NodePtr& slot, bool isOutput) {
        if (!slot)
            return;
        const std::weak_ptr<Node> weakSlot = slot;
        slot->onClick = [this, weakSlot, index, isOutput](Node&, const InputEvent& e) {
            const auto shown = [this, weakSlot, index, isOutput](const QString& chosen) {
                showOnSlot(weakSlot, index, isOutput, chosen);
                lingerSlotMenu(m_options.mixer.slotMenuLingers);
            };
            NodePtr menu;
            if (isOutput) {
                menu = openOutputMenu(m_outputMenu, e.point, shown);
            } else {
                const QStringList inputs{L3(QStringLiteral("Pas d’entrée"), QStringLiteral("No Input"), QStringLiteral("Sin entrada")),
                                         L3(QStringLiteral("Entrée 1"), QStringLiteral("Input 1"), QStringLiteral("Entrada 1")),
                                         L3(QStringLiteral("Entrée 2"), QStringLiteral("Input 2"), QStringLiteral("Entrada 2"))};
                menu = openSlotMenu(inputs, m_outputMenu, e.point, shown);
            }
            // Held so that a choice can keep it on show.
            m_lingeringSlotMenu = m_options.mixer.slotMenuLingers > std::chrono::milliseconds(0) ? menu : nullptr;
        };
    };
    wire(inputSlot, false);
    wire(outputSlot, true);
}

void SimLogic::lingerSlotMenu(std::chrono::milliseconds lingers)
{
    // Closed by the choice: back on show, its focus kept, until it fades.
    const NodePtr menu = std::exchange(m_lingeringSlotMenu, nullptr);
    if (!menu || menu->parent.lock() || lingers <= std::chrono::milliseconds(0))
        return;
    m_app->element->add(menu);
    later(lingers, [weak = std::weak_ptr<Node>(menu)] {
        if (const NodePtr closing = weak.lock())
            closing->detach();
    });
}

void SimLogic::showOnSlot(const std::weak_ptr<Node>& slot, qsizetype index, bool output, const QString& chosen)
{
    const QString stereo = L3(QStringLiteral("Sortie stéréo"), QStringLiteral("Stereo Output"), QStringLiteral("Salida estéreo"));
    const bool toStereo = output && chosen == stereo;
    // The strip keeps it: Logic's own list and the one the pane shows (the pane's
    // strips are Logic's first ones, in the same order).
    for (QList<MixerStrip>* list : {&m_paneStrips, &m_mixerStrips})
        if (index < list->size()) {
            MixerStrip& s = (*list)[index];
            (output ? s.output : s.input) = toStereo ? QString() : chosen;
        }
    // The slot shows it at once, or once the menu has gone and slotShowsLate is past.
    const auto show = [slot, at = m_options.mixer.slotText, text = toStereo ? stripStereoOutput() : slotShows(chosen)] {
        if (const NodePtr s = slot.lock())
            showSlotText(*s, at, text);
    };
    if (m_options.mixer.slotShowsLate <= std::chrono::milliseconds(0))
        show();
    else
        later(std::max(m_options.mixer.slotMenuLingers, std::chrono::milliseconds(0)) + m_options.mixer.slotShowsLate, show);
}

NodePtr SimLogic::addPluginWindow(const QString& title, const QRectF& frame, bool dialog)
{
    std::lock_guard lock(m_desktop.mutex());
    const NodePtr window = makePluginWindow(front(), title);
    const QPointF shift = frame.topLeft() - window->frame.value_or(QRectF()).topLeft();
    window->frame = frame;
    // Its close button keeps its place in the window's corner.
    for (const NodePtr& c : window->children)
        if (c->text(ax::Subrole) == QLatin1String("AXCloseButton") && c->frame)
            c->frame = c->frame->translated(shift);
    if (dialog)
        window->attrs.insert(ax::Subrole, QStringLiteral("AXDialog"));
    return window;
}

} // namespace tt::sim
