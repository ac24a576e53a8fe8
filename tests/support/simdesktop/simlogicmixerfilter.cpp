// The simulated Logic's mixer filter row: the check boxes that choose which kinds
// of strips the pane lists (simlogic.h, mixer pane section).

#include "simdesktop/simlogic.h"

namespace tt::sim {

namespace {
// The row's place in the pane's bar (its top is the pane's).
constexpr qreal kTop = 560;
constexpr qreal kLeft = 900;
// Each box takes one 64-point column and is drawn 2 points narrower than it, so neighbouring boxes
// never touch. The row spans eight columns, 512 points, one for each label.
constexpr qreal kBoxWidth = 64;
// The boxes of the strip kinds the simulated mixer has.
constexpr qsizetype kAudio = 0;
// These indices follow the order of the labels list below: box 0 is Audio, box 1 is the scene's
// instrument label and box 2 is Aux.
constexpr qsizetype kInstrument = 1;
constexpr qsizetype kAux = 2;
} // namespace

void SimLogic::addMixerFilters(El& bar)
{
    // Without a filter row the pane has no boxes, but m_mixerFilters still decides which strips
    // are listed.
    if (!m_options.mixer.filterRow)
        return;
    const QStringList labels{
        QStringLiteral("Audio"),
        m_options.mixer.instrFilterLabel,
        QStringLiteral("Aux."),
        QStringLiteral("Bus"),
        L3(QStringLiteral("Entrée"), QStringLiteral("Input"), QStringLiteral("Entrada")),
        L3(QStringLiteral("Sortie"), QStringLiteral("Output"), QStringLiteral("Salida")),
        L3(QStringLiteral("Maître/VCA"), QStringLiteral("Master/VCA"), QStringLiteral("Maestro/VCA")),
        QStringLiteral("MIDI"),
    };
    El row = El(QStringLiteral("AXGroup")).frame({kLeft, kTop + 4, kBoxWidth * 8, 20});
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // A box whose label equals the scene's unreadableFilter never gets a value attribute,
        // either when it is drawn or after a press. A press on it still toggles the filter.
        const bool readable = labels.at(i) != m_options.mixer.unreadableFilter;
        El box = El(QStringLiteral("AXCheckBox")).title(labels.at(i))
                     .frame({kLeft + kBoxWidth * qreal(i), kTop + 4, kBoxWidth - 2, 20})
                     .onPress([this, i, readable](Node& b) {
                         // The press flips the stored filter, not just the box, so the choice
                         // outlives a rebuild of the row. The strips are laid out again only after
                         // the command delay.
                         m_mixerFilters[i] = !m_mixerFilters.at(i);
                         ++m_mixerFilterPresses;
                         if (readable)
                             b.attrs.insert(ax::Value, m_mixerFilters.at(i) ? 1.0 : 0.0);
                         later(m_options.delays.command, [this] { layoutMixerStrips(); });
                     });
        if (readable)
            box.value(m_mixerFilters.at(i) ? 1.0 : 0.0);
        row.add(box);
    }
    bar.add(row);
}

// A kind missing from the switch reaches the final return true and is always listed. The .at()
// calls need m_mixerFilters to hold at least three entries.
bool SimLogic::mixerFilterShows(const MixerStrip& strip) const
{
    switch (strip.kind) {
    case MixerStrip::Kind::Audio:
        return m_mixerFilters.at(kAudio);
    case MixerStrip::Kind::Instrument:
        return m_mixerFilters.at(kInstrument);
    case MixerStrip::Kind::Aux:
        return m_mixerFilters.at(kAux);
    }
    return true;
}

QList<bool> SimLogic::mixerFilters() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_mixerFilters;
}

void SimLogic::setMixerFilters(const QList<bool>& on)
{
    std::lock_guard lock(m_desktop.mutex());
    // Only the overlapping prefix is copied. With 5 values given and 8 held, entries 5 to 7 keep
    // their old values; extra given values are dropped.
    for (qsizetype i = 0; i < std::min<qsizetype>(on.size(), m_mixerFilters.size()); ++i)
        m_mixerFilters[i] = on.at(i);
    // The boxes shown follow at once, as the strips do.
    if (const NodePtr pane = mixerPane()) {
        QList<NodePtr> stack{pane};
        while (!stack.isEmpty()) {
            const NodePtr n = stack.takeLast();
            // A box is matched to filter i by its place among its parent's children, so the sixth
            // box of the row takes m_mixerFilters[5]. A box without a value, such as the
            // unreadable one, is skipped.
            if (n->text(ax::Role) == QLatin1String("AXCheckBox") && n->attrs.contains(ax::Value))
                for (qsizetype i = 0; i < m_mixerFilters.size(); ++i)
                    if (n->parent.lock() && n->parent.lock()->children.indexOf(n) == i)
                        n->attrs.insert(ax::Value, m_mixerFilters.at(i) ? 1.0 : 0.0);
            stack << n->children;
        }
    }
    // Unlike a box press, this lays the strips out at once, under the lock.
    layoutMixerStrips();
}

int SimLogic::mixerFilterPresses() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_mixerFilterPresses;
}

} // namespace tt::sim
