// The simulated Logic's mixer strips out of view without their slot buttons
// (simlogic.h, mixer pane section: MixerScene::slotsOnlyInView).

#include "simdesktop/simlogic.h"

namespace tt::sim {

void SimLogic::keepSlotsInView(const NodePtr& group, const QRectF& view)
{
    if (!m_options.mixer.slotsOnlyInView || !group->frame)
        return;
    const qreal middle = group->frame->center().x();
    if (middle >= view.left() && middle <= view.right())
        return;
    // The slots and the instrument's open button are the strip's plain buttons;
    // its setting menu button, switches, fields and fader stay.
    QList<NodePtr> boutons;
    for (const NodePtr& c : group->children)
        if (c->role() == QLatin1String("AXButton") && c->text(ax::Subrole).isEmpty())
            boutons << c;
    for (const NodePtr& c : boutons)
        group->removeChild(c);
}

} // namespace tt::sim
