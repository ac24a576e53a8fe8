// The inspector's group slot and its menu, drawn as text only: choosing a group
// for the selected tracks, or making one and naming it.

#include "simdesktop/simlogic.h"

#include "platform/input.h"

#include <cmath>

namespace tt::sim {

namespace {

// These sizes fix both where openGroupMenu draws each row and which row a click lands on, so the
// drawing and the click handler must keep using the same values.
constexpr double kRangee = 22;   // one row of the menu
constexpr double kMarge = 5;     // above the first row
constexpr double kHauteur = 16;  // the drawn text's height
constexpr double kLargeur = 220; // the menu's width

} // namespace

void SimLogic::wireGroupSlot(const NodePtr& slot)
{
    // A weak pointer, because a shared pointer to the slot kept inside the slot's own handler
    // would keep the slot alive forever.
    const std::weak_ptr<Node> weak = slot;
    slot->onClick = [this, weak](Node&, const InputEvent&) {
        if (const NodePtr s = weak.lock())
            openGroupMenu(s);
    };
}

void SimLogic::openGroupMenu(const NodePtr& slot)
{
    std::lock_guard lock(m_desktop.mutex());
    if (!slot->frame)
        return;
    QStringList lignes;
    for (qsizetype i = 0; i < m_groupMenuScene.groups.size(); ++i)
        lignes << L3(QStringLiteral("Groupe %1 : %2"), QStringLiteral("Group %1: %2"), QStringLiteral("Grupo %1: %2"))
                      .arg(i + 1)
                      .arg(m_groupMenuScene.groups.at(i));
    lignes << L3(QStringLiteral("Nouveau\u2026"), QStringLiteral("(New)"), QStringLiteral("Nuevo"));
    // The menu opens just below the slot and fits every row: with two groups there are three rows,
    // so its height is 5 * 2 + 22 * 3 = 76.
    const QRectF cadre(slot->frame->left(), slot->frame->bottom(), kLargeur, kMarge * 2 + kRangee * double(lignes.size()));
    NodePtr popup = El(QStringLiteral("AXMenu")).frame(cadre);
    const std::weak_ptr<Node> weakPopup = popup;
    const std::weak_ptr<Node> weakSlot = slot;
    // The group count is taken when the menu opens, so the "new" row stays the row just after the
    // groups that were listed.
    const qsizetype groupes = m_groupMenuScene.groups.size();
    popup->onClick = [this, weakPopup, weakSlot, cadre, groupes](Node&, const InputEvent& e) {
        const NodePtr p = weakPopup.lock();
        // Any click closes the menu first, even a click that then picks nothing.
        if (p)
            p->detach();
        // The click's height below the first row. The top margin gives a negative value and picks
        // nothing. With two groups, a click 50 below the top gives y = 45, which is row 2, the
        // "new" row.
        const double y = e.point.y() - cadre.top() - kMarge;
        if (y < 0)
            return;
        const qsizetype rangee = qsizetype(std::floor(y / kRangee));
        if (rangee < groupes) {
            for (int t : tracks().selected())
                m_trackGroups.insert(t, int(rangee) + 1);
        } else if (rangee == groupes) {
            // The new group starts with an empty name. Its number is the list's new size, and the
            // selected tracks join it before it is named.
            m_groupMenuScene.groups << QString();
            for (int t : tracks().selected())
                m_trackGroups.insert(t, int(m_groupMenuScene.groups.size()));
            if (const NodePtr s = weakSlot.lock())
                newGroupField(s);
        }
    };
    popup->onKey = [weakPopup](Node&, const InputEvent& e) {
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::Escape)
            if (const NodePtr p = weakPopup.lock()) {
                p->detach();
                return true;
            }
        return false;
    };
    m_app->element->add(popup);
    // Focus goes to the popup so that Escape reaches its onKey handler.
    m_app->focused = popup;
    QList<SimLine> drawn;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        SimLine l;
        l.text = lignes.at(i);
        // The text is centred in its row: row 0 has its top at 5 + 3 = 8. The box is in fractions
        // of the frame, with y counted up from the bottom, so y = 1 - 24/76.
        const double top = kMarge + kRangee * double(i) + (kRangee - kHauteur) / 2;
        l.box = QRectF(10 / kLargeur, 1.0 - (top + kHauteur) / cadre.height(), double(l.text.size()) * 7 / kLargeur, kHauteur / cadre.height());
        drawn << l;
    }
    m_desktop.setRecognizedLines(popup, drawn);
}

void SimLogic::newGroupField(const NodePtr& slot)
{
    // With NoField the new group keeps its empty name.
    if (m_groupMenuScene.naming == GroupNaming::NoField)
        return;
    const NodePtr parent = slot->parent.lock();
    if (!parent || !slot->frame)
        return;
    // The group was already appended, so its number is the list's size and its name sits at numero
    // - 1.
    const int numero = int(m_groupMenuScene.groups.size());
    NodePtr field = El(QStringLiteral("AXTextField"))
                        .attr(ax::PlaceholderValue, L3(QStringLiteral("Nom du groupe (membre)"), QStringLiteral("Group name (member)"),
                                                       QStringLiteral("Nombre del grupo (miembro)")))
                        .value(QString())
                        .editable()
                        .frame({slot->frame->left(), slot->frame->bottom() + 4, 160, 20});
    const std::weak_ptr<Node> weak = field;
    const auto nommer = [this, weak, numero] {
        if (const NodePtr f = weak.lock()) {
            // The field stays, showing the name; the focus leaves it.
            m_groupMenuScene.groups[numero - 1] = f->text(ax::Value).trimmed();
            m_app->focused.reset();
        }
    };
    // Only in this mode can the value be set and Confirm store the name. In the other mode, writes
    // to the value or focus succeed without changing anything, and only Return names the group.
    if (m_groupMenuScene.naming == GroupNaming::ValueAndConfirm) {
        field->settable.insert(ax::Value);
        field->actions.insert(ax::Confirm, [nommer](Node&) {
            nommer();
            return AxStatus::Success;
        });
    } else {
        // The write is answered but Logic keeps the field as it was.
        field->onSet = [](Node&, const QString& name, const AxValue&) {
            return name == ax::Value || name == ax::Focused ? AxStatus::Success : AxStatus::AttributeUnsupported;
        };
        field->actions.insert(ax::Confirm, [](Node&) { return AxStatus::Success; });
    }
    field->onKey = [nommer](Node&, const InputEvent& e) {
        // Only a Return key press that carries no text counts as the user confirming the name.
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::Return && e.text.isEmpty()) {
            nommer();
            return true;
        }
        return false;
    };
    parent->add(field);
    m_groupNameField = field;
    m_app->focused = field;
}

int SimLogic::groupOf(int track) const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_trackGroups.value(track);
}

QStringList SimLogic::groupNames() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_groupMenuScene.groups;
}

NodePtr SimLogic::groupNameField() const
{
    std::lock_guard lock(m_desktop.mutex());
    const NodePtr f = m_groupNameField.lock();
    // The field counts only while it still has a parent. Once it is removed, this returns null.
    return f && f->parent.lock() ? f : nullptr;
}

} // namespace tt::sim
