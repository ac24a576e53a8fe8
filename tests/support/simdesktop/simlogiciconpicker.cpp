// The track icon picker: a popover of the tracks window opened from the Track
// menu, holding its icon cells, closed by Escape.

#include "simdesktop/simlogic.h"

#include "platform/input.h"

namespace tt::sim {

namespace {

// Adds a Track menu item that opens a popover of 48 icon buttons, eight to a row, inside the
// tracks window, and gives the popover the focus. The popover is held only weakly in m_iconPicker.
// iconPicker and openIconPicker treat it as shown only while it still has a parent, so once Escape
// detaches it, the next menu press builds a fresh one. iconPicker reads that pointer under the
// desktop mutex.
const QString kButton = QStringLiteral("AXButton");
constexpr int kIcones = 48;
constexpr int kParRangee = 8;
constexpr double kCote = 32;   // one cell

} // namespace

NodePtr SimLogic::iconPicker() const
{
    std::lock_guard lock(m_desktop.mutex());
    const NodePtr p = m_iconPicker.lock();
    // A picker that Escape has detached can still lock while something else holds it; having no
    // parent is what marks it as closed.
    return p && p->parent.lock() ? p : nullptr;
}

void SimLogic::installIconPicker()
{
    addMenuItem(L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista")),
                L3(QStringLiteral("Attribuer une icône de piste…"), QStringLiteral("Assign Track Icon…"),
                   QStringLiteral("Asignar icono de pista…")),
                [this](Node&) { openIconPicker(); });
}

void SimLogic::openIconPicker()
{
    // A picker still attached to a window is already shown, so a second menu press does nothing.
    if (const NodePtr p = m_iconPicker.lock(); p && p->parent.lock())
        return;
    const NodePtr window = tracksWindow();
    if (!window || !window->frame)
        return;
    const QRectF w = *window->frame;
    // Six rows of eight 32-point cells plus an 8-point margin on each side: 8*32+16 = 272 wide and
    // (48/8)*32+16 = 208 high, placed 120 right of and 140 below the window's top left.
    const QRectF cadre(w.left() + 120, w.top() + 140, kParRangee * kCote + 16, (kIcones / kParRangee) * kCote + 16);
    NodePtr popover = El(QStringLiteral("AXPopover")).frame(cadre);
    for (int i = 0; i < kIcones; ++i) {
        popover->add(El(kButton)
                         .attr(QStringLiteral("AXIdentifier"), QStringLiteral("icone.%1").arg(i))
                         .frame({cadre.left() + 8 + (i % kParRangee) * kCote, cadre.top() + 8 + (i / kParRangee) * kCote, kCote, kCote}));
    }
    // The handler holds the popover weakly; a strong capture would keep the popover alive through
    // its own handler.
    const std::weak_ptr<Node> weak = popover;
    popover->onKey = [weak](Node&, const InputEvent& e) {
        // Only a key-down Escape is consumed; every other event returns false.
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::Escape)
            if (const NodePtr p = weak.lock()) {
                p->detach();
                return true;
            }
        return false;
    };
    window->add(popover);
    m_app->focused = popover;
    m_iconPicker = popover;
}

} // namespace tt::sim
