/*
 * Simulates, for tests, the desktop the application drives. Each simulated application is a tree
 * of Node objects that stands for its accessibility hierarchy. SimDesktop serves these trees
 * through the platform's service interfaces, and installs those services together with its own
 * clock for as long as it lives. Tests build trees with El or from JSON, add applications and
 * windows, run the code under test, then read back what it did from logs of events, captures, open
 * requests, trashed paths and engine calls. Every service call takes the desktop's mutex, and
 * calls that must wait sleep on the simulated clock only after releasing it.
 */
#include "simdesktop/simdesktop.h"

#include "platform/localisation.h"
#include "platform/roots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tt::sim {

namespace {
// Text key stamped on a window capture with the window's number; Recognizer reads it back to find
// the lines set for that window.
const char* const kWindowTag = "tt-sim-window";
// A display capture's picture: the display and the area captured, global points.
const char* const kDisplayTag = "tt-sim-display";
// Holds "x y width height" of a display capture's area in global points, parsed back by
// Recognizer.
const char* const kAreaTag = "tt-sim-area";
// Roles compared against node roles when stacking windows, testing hits, finding click takers and
// deciding what a modal alert blocks.
const QString kApplication = QStringLiteral("AXApplication");
const QString kWindowRole = QStringLiteral("AXWindow");
const QString kMenuRole = QStringLiteral("AXMenu");
const QString kMenuItemRole = QStringLiteral("AXMenuItem");

// The system's messaging time-out for a handle on which none was set.
constexpr double kDefaultTimeout = 6.0;
// The menu bar's height at the top of a display, outside its visible frame.
constexpr qreal kMenuBar = 25;

// What an element handle holds: its node, and the time-out set on this handle.
struct Handle {
    // Keeps the node alive for as long as the handle exists, even after it is detached; attached()
    // later decides whether the node is still valid.
    NodePtr node;
    // Mutable because setMessagingTimeout writes it through the const Handle that handleOf
    // returns.
    mutable double timeout = 0; // seconds; 0: the system's default
};

// Only elements made by handle() below hold a Handle, so the cast assumes the element came from
// there; a null element gives null.
const Handle* handleOf(const AxElement& element)
{
    return element.isNull() ? nullptr : static_cast<const Handle*>(element.ref().get());
}

// A modal window, or one with the dialog subroles, counts as an alert; stacked puts alerts above
// floating panels and ordinary windows.
bool isAlert(const Node& window)
{
    const QString subrole = window.text(ax::Subrole);
    return window.modal || subrole == QLatin1String("AXDialog") || subrole == QLatin1String("AXSystemDialog");
}

// Walks up from node itself through parent links, so a node counts as inside itself.
// shared_from_this needs node to be owned by a shared pointer.
bool inside(const Node& node, const Node& ancestor)
{
    for (NodePtr n = std::const_pointer_cast<Node>(node.shared_from_this()); n; n = n->parent.lock())
        if (n.get() == &ancestor)
            return true;
    return false;
}
} // namespace

// The range must lie within the text. With a 10-character line whose box is 100 wide at x 0, from
// 2 and length 3 give a unit of 10 and QRectF(20, y, 30, h). Empty text with from 0 and length 0
// gives a zero-width box at the line's left edge.
std::optional<QRectF> boxOfRange(const SimLine& line, qsizetype from, qsizetype length)
{
    if (from < 0 || length < 0 || from + length > line.text.size())
        return std::nullopt;
    // A line's own boxFor takes over from the even split of the box across its characters.
    if (line.boxFor)
        return line.boxFor(from, length);
    const double unit = line.text.isEmpty() ? 0 : line.box.width() / double(line.text.size());
    return QRectF(line.box.x() + unit * double(from), line.box.y(), unit * double(length), line.box.height());
}

// ---------------------------------------------------------------- Node

QString Node::role() const
{
    return text(ax::Role);
}

QString Node::title() const
{
    return text(ax::Title);
}

// A missing attribute, or one holding a bool, number, range or element, reads as an empty string.
QString Node::text(const QString& attribute) const
{
    const AxValue v = attrs.value(attribute);
    if (const QString* s = std::get_if<QString>(&v))
        return *s;
    return {};
}

AxValue Node::get(const QString& attribute) const
{
    return attrs.value(attribute);
}

void Node::set(const QString& attribute, const AxValue& value)
{
    attrs.insert(attribute, value);
}

// The parent link is weak, so children never keep their parent alive; the tree is held from the
// root down through children.
NodePtr Node::add(NodePtr child)
{
    child->parent = weak_from_this();
    children.append(child);
    return child;
}

// removeAll drops every copy of the child, and its parent link is cleared only when it was
// actually listed here.
void Node::removeChild(const NodePtr& child)
{
    if (children.removeAll(child) > 0)
        child->parent.reset();
}

// Does nothing for a root. shared_from_this keeps this node alive while it is removed from its
// parent's list.
void Node::detach()
{
    if (NodePtr p = parent.lock())
        p->removeChild(shared_from_this());
}

// For a node in an application's tree this is the AXApplication element, which ownerOf, attached
// and blockedByModal compare against.
NodePtr Node::root() const
{
    NodePtr n = std::const_pointer_cast<Node>(shared_from_this());
    while (NodePtr p = n->parent.lock())
        n = p;
    return n;
}

// Depth-first, this node before its children. A null t matches any title, while an empty but
// non-null t matches only an empty title.
NodePtr Node::find(const QString& r, const QString& t) const
{
    if (role() == r && (t.isNull() || title() == t))
        return std::const_pointer_cast<Node>(shared_from_this());
    for (const NodePtr& c : children)
        if (NodePtr hit = c->find(r, t))
            return hit;
    return nullptr;
}

// Depth-first, this node included, children in list order.
QList<NodePtr> Node::findAll(const QString& r) const
{
    QList<NodePtr> out;
    if (role() == r)
        out << std::const_pointer_cast<Node>(shared_from_this());
    for (const NodePtr& c : children)
        out << c->findAll(r);
    return out;
}

// ---------------------------------------------------------------- El

El::El(const QString& role)
    : m_node(std::make_shared<Node>())
{
    // Every node built this way starts with its role; the chained setters below add the rest and
    // return *this.
    m_node->attrs.insert(ax::Role, role);
}

El& El::subrole(const QString& s) { return attr(ax::Subrole, s); }
El& El::title(const QString& s) { return attr(ax::Title, s); }
El& El::description(const QString& s) { return attr(ax::Description, s); }
El& El::help(const QString& s) { return attr(ax::Help, s); }
El& El::value(const AxValue& v) { return attr(ax::Value, v); }

El& El::attr(const QString& name, const AxValue& v)
{
    m_node->attrs.insert(name, v);
    return *this;
}

El& El::frame(const QRectF& r)
{
    m_node->frame = r;
    return *this;
}

El& El::settable(const QString& name)
{
    m_node->settable.insert(name);
    return *this;
}

El& El::action(const QString& name, Node::Action a)
{
    m_node->actions.insert(name, std::move(a));
    return *this;
}

// Wraps a handler without a result as the AXPress action, which then always reports Success.
El& El::onPress(std::function<void(Node&)> fn)
{
    return action(ax::Press, [fn = std::move(fn)](Node& n) {
        fn(n);
        return AxStatus::Success;
    });
}

El& El::onSet(Node::Setter s)
{
    m_node->onSet = std::move(s);
    return *this;
}

El& El::onClick(Node::EventHandler h)
{
    m_node->onClick = std::move(h);
    return *this;
}

El& El::onDrag(Node::DragHandler h)
{
    m_node->onDrag = std::move(h);
    return *this;
}

El& El::onScroll(Node::EventHandler h)
{
    m_node->onScroll = std::move(h);
    return *this;
}

El& El::onKey(Node::KeyHandler h)
{
    m_node->onKey = std::move(h);
    return *this;
}

// An editable node gets a settable value, an empty string when none was set, so deliverKey and
// AXSelectedText writes have text to edit.
El& El::editable()
{
    m_node->editable = true;
    m_node->settable.insert(ax::Value);
    if (!m_node->attrs.contains(ax::Value))
        m_node->attrs.insert(ax::Value, QString());
    return *this;
}

El& El::unreadable()
{
    m_node->unreadable = true;
    return *this;
}

El& El::modal()
{
    m_node->modal = true;
    return *this;
}

El& El::floating()
{
    m_node->floating = true;
    return *this;
}

// The child's node is shared, not copied; an El is only a builder over its node.
El& El::add(const El& child)
{
    m_node->add(child.node());
    return *this;
}

El& El::add(NodePtr child)
{
    m_node->add(std::move(child));
    return *this;
}

namespace {

// The depth limit of 64 stops runaway recursion on deeply nested scenes. The error text is written
// only when the caller gives somewhere to put it.
NodePtr nodeFromJson(const QJsonObject& o, QString* error, int depth)
{
    if (depth > 64) {
        if (error)
            *error = QStringLiteral("scene nested too deeply");
        return nullptr;
    }
    const QString role = o.value(QLatin1String("role")).toString();
    if (role.isEmpty()) {
        if (error)
            *error = QStringLiteral("element without a role");
        return nullptr;
    }
    El el(role);
    // A missing key leaves the attribute absent rather than empty, so a read of it answers
    // NoValue.
    const auto text = [&](const char* key, const QString& attribute) {
        if (o.contains(QLatin1String(key)))
            el.attr(attribute, o.value(QLatin1String(key)).toString());
    };
    text("subrole", ax::Subrole);
    text("title", ax::Title);
    text("description", ax::Description);
    text("help", ax::Help);
    // JSON numbers always become doubles; null, arrays and objects become an empty value.
    const auto value = [](const QJsonValue& v) -> AxValue {
        if (v.isBool())
            return v.toBool();
        if (v.isDouble())
            return v.toDouble();
        if (v.isString())
            return v.toString();
        return std::monostate();
    };
    if (o.contains(QLatin1String("value")))
        el.value(value(o.value(QLatin1String("value"))));
    const QJsonObject attributes = o.value(QLatin1String("attributes")).toObject();
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        el.attr(it.key(), value(it.value()));
    const QJsonArray f = o.value(QLatin1String("frame")).toArray();
    // A frame needs exactly four numbers: x, y, width, height. Without a frame the node itself is
    // never hit, though its children still can be.
    if (f.size() == 4)
        el.frame(QRectF(f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble()));
    if (o.value(QLatin1String("editable")).toBool())
        el.editable();
    if (o.value(QLatin1String("modal")).toBool())
        el.modal();
    // Actions read from JSON do nothing and report Success; performAction still counts presses on
    // them.
    for (const QJsonValue& a : o.value(QLatin1String("actions")).toArray())
        el.action(a.toString(), [](Node&) { return AxStatus::Success; });
    for (const QJsonValue& c : o.value(QLatin1String("children")).toArray()) {
        NodePtr child = nodeFromJson(c.toObject(), error, depth + 1);
        // One bad child fails the whole scene; the inner call has already written the error.
        if (!child)
            return nullptr;
        el.add(child);
    }
    return el.node();
}

} // namespace

NodePtr fromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    // Text such as "[1]" parses without error but is not an object, so it gives "not an object";
    // malformed text gives the parser's own message.
    if (!doc.isObject()) {
        if (error)
            *error = parse.error != QJsonParseError::NoError ? parse.errorString() : QStringLiteral("not an object");
        return nullptr;
    }
    return nodeFromJson(doc.object(), error, 0);
}

AxElement handle(const NodePtr& node)
{
    if (!node)
        return {};
    auto h = std::make_shared<Handle>();
    h->node = node;
    // Each call makes a new Handle, so a messaging time-out set through one handle is not seen
    // through another handle to the same node.
    return AxElement(std::static_pointer_cast<const void>(h), reinterpret_cast<quintptr>(node.get()));
}

NodePtr nodeOf(const AxElement& element)
{
    const Handle* h = handleOf(element);
    return h ? h->node : nullptr;
}

// ---------------------------------------------------------------- services

class SimDesktop::Accessibility final : public IAccessibility {
public:
    explicit Accessibility(SimDesktop& d) : m_d(d) {}

    // A prompt is counted only when one is asked for while untrusted; trust itself changes only
    // through setAccessibilityTrusted.
    bool isProcessTrusted(bool prompt) override
    {
        std::lock_guard lock(m_d.m_mutex);
        if (prompt && !m_d.m_trusted)
            ++m_d.m_axPrompts;
        return m_d.m_trusted;
    }

    AxElement applicationElement(qint64 pid) override
    {
        std::lock_guard lock(m_d.m_mutex);
        // A terminated application, or an unknown pid, gives a null element.
        if (SimApp* a = m_d.app(pid); a && !a->terminated)
            return handle(a->element);
        return {};
    }

    qint64 processId(const AxElement& element) override
    {
        std::lock_guard lock(m_d.m_mutex);
        NodePtr n = nodeOf(element);
        // The pid is read from the tree's root, which addApp and the constructor set on each
        // application element; a null element gives 0.
        return n ? n->root()->pid : 0;
    }

    AxReply attribute(const AxElement& element, const QString& name) override
    {
        // The busy delay is spent before the lock is taken; when it runs past the handle's
        // time-out, the call answers CannotComplete without reading.
        if (answerTimedOut(element))
            return {AxStatus::CannotComplete, {}};
        auto result = [&] {
            std::lock_guard lock(m_d.m_mutex);
            return attributeLocked(element, name);
        }();
        // delayed spends any wait that reachable set for an unresponsive application, now that the
        // lock has been released.
        return delayed(result);
    }

    // Checks run in this order: reachability, unreadable nodes, then computed attributes
    // (children, parent, frame, windows, menu bar, focus, frontmost, window, menu enabling), and
    // only last the stored attributes.
    AxReply attributeLocked(const AxElement& element, const QString& name)
    {
        AxStatus status;
        NodePtr n = reachable(element, status);
        if (!n)
            return {status, {}};
        if (n->unreadable)
            return {AxStatus::CannotComplete, {}};
        SimApp* app = m_d.ownerOf(*n);
        const bool isApp = n->role() == QLatin1String("AXApplication");
        if (name == ax::Children)
            return ok(elements(n->children));
        if (name == ax::Parent) {
            NodePtr p = n->parent.lock();
            return p ? ok(handle(p)) : AxReply{AxStatus::NoValue, {}};
        }
        if (name == ax::Position || name == ax::Size) {
            // A node without a frame falls back to a stored Position or Size attribute, answering
            // NoValue when there is none.
            if (!n->frame)
                return {n->attrs.contains(name) ? AxStatus::Success : AxStatus::NoValue, n->attrs.value(name)};
            return ok(name == ax::Position ? AxValue(n->frame->topLeft()) : AxValue(n->frame->size()));
        }
        if (isApp && name == ax::Windows) {
            // Front to back, as the window list gives them.
            if (app) {
                QList<NodePtr> listed = m_d.stacked(*app, false);
                // Ordered-out windows keep their place in the stacking but are left out of the
                // application's AXWindows.
                listed.removeIf([](const NodePtr& w) { return w->orderedOut; });
                return ok(elements(listed));
            }
            return ok(QList<AxElement>{});
        }
        if (isApp && name == ax::MenuBar) {
            for (const NodePtr& c : n->children)
                if (c->role() == QLatin1String("AXMenuBar"))
                    return ok(handle(c));
            return {AxStatus::NoValue, {}};
        }
        if (isApp && name == ax::FocusedUIElement) {
            NodePtr f = app ? app->focused.lock() : nullptr;
            // A focused element that has since been detached, or whose application has terminated,
            // reads as no value.
            if (f && m_d.attached(*f))
                return ok(handle(f));
            return {AxStatus::NoValue, {}};
        }
        if (isApp && name == ax::Frontmost)
            return ok(app && m_d.m_frontmost == app->pid);
        if (name == ax::Focused) {
            NodePtr f = app ? app->focused.lock() : nullptr;
            // True only for the very node the application last focused.
            return ok(f == n);
        }
        if (name == ax::Window) {
            // Starts at the node itself, so a window's AXWindow is that window.
            for (NodePtr p = n; p; p = p->parent.lock())
                if (p->role() == QLatin1String("AXWindow"))
                    return ok(handle(p));
            return {AxStatus::NoValue, {}};
        }
        if (name == ax::Enabled && n->role() == kMenuItemRole && m_d.blockedByModal(*n))
            return ok(false); // the alert's session disables the menus
        if (!n->attrs.contains(name))
            return {AxStatus::NoValue, {}};
        // fresh replaces stored element values with new handles, so a read never hands out a
        // handle that was stored.
        return ok(fresh(n->attrs.value(name)));
    }

    QStringList attributeNames(const AxElement& element) override
    {
        std::lock_guard lock(m_d.m_mutex);
        AxStatus status;
        NodePtr n = reachable(element, status);
        if (!n)
            return {};
        QStringList names = n->attrs.keys();
        // Children and Parent are always listed, even for leaves, and Position and Size only with
        // a frame; computed application attributes such as AXWindows are not listed.
        names << ax::Children << ax::Parent;
        if (n->frame)
            names << ax::Position << ax::Size;
        return names;
    }

    AxStatus setAttribute(const AxElement& element, const QString& name, const AxValue& value) override
    {
        if (answerTimedOut(element))
            return AxStatus::CannotComplete;
        auto result = [&] {
            std::lock_guard lock(m_d.m_mutex);
            return setAttributeLocked(element, name, value);
        }();
        return delayed(result);
    }

    AxStatus setAttributeLocked(const AxElement& element, const QString& name, const AxValue& value)
    {
        AxStatus status;
        NodePtr n = reachable(element, status);
        if (!n)
            return status;
        if (n->unreadable)
            return AxStatus::CannotComplete;
        // An onSet handler takes every attribute of its node, focus and frame included, and its
        // status is the answer.
        if (n->onSet)
            return n->onSet(*n, name, value);
        SimApp* app = m_d.ownerOf(*n);
        if (n->role() == kApplication && name == ax::Frontmost) {
            // Accepted at once; the switch comes later.
            if (app && std::get_if<bool>(&value) && *std::get_if<bool>(&value))
                m_d.requestActivation(app->pid);
            return AxStatus::Success;
        }
        if (name == ax::Focused) {
            if (app && std::get_if<bool>(&value) && *std::get_if<bool>(&value))
                app->focused = n;
            return AxStatus::Success;
        }
        if (name == ax::Selected || name == ax::Expanded || name == ax::Minimized) {
            if (!std::get_if<bool>(&value))
                return AxStatus::IllegalArgument;
            n->attrs.insert(name, value);
            return AxStatus::Success;
        }
        if (name == ax::Main && n->role() == QLatin1String("AXWindow")) {
            n->attrs.insert(name, value);
            return AxStatus::Success;
        }
        if (name == ax::SelectedText && n->editable) {
            const QString* s = std::get_if<QString>(&value);
            if (!s)
                return AxStatus::IllegalArgument;
            QString current = n->text(ax::Value);
            // With no stored range the text goes at the end. For "abcd" with range {1, 2} and text
            // "X", the value becomes "aXd" and the caret {2, 0}.
            AxRange r{current.size(), 0};
            const AxValue selection = n->attrs.value(ax::SelectedTextRange);
            if (const AxRange* sel = std::get_if<AxRange>(&selection))
                r = *sel;
            // Clamped so a stale range cannot reach past the text: range {10, 5} on "abc" becomes
            // from 3 and length 0, which appends.
            const qint64 from = std::clamp<qint64>(r.location, 0, current.size());
            const qint64 len = std::clamp<qint64>(r.length, 0, current.size() - from);
            current.replace(from, len, *s);
            n->attrs.insert(ax::Value, current);
            n->attrs.insert(ax::SelectedTextRange, AxRange{from + s->size(), 0});
            return AxStatus::Success;
        }
        if (name == ax::SelectedTextRange && n->editable) {
            if (!std::get_if<AxRange>(&value))
                return AxStatus::IllegalArgument;
            n->attrs.insert(name, value);
            return AxStatus::Success;
        }
        // Position and Size move the frame only when the node has one and the value has the right
        // type; otherwise they fall through to the settable check below.
        if (name == ax::Position && n->frame && std::get_if<QPointF>(&value)) {
            n->frame->moveTopLeft(*std::get_if<QPointF>(&value));
            return AxStatus::Success;
        }
        if (name == ax::Size && n->frame && std::get_if<QSizeF>(&value)) {
            n->frame->setSize(*std::get_if<QSizeF>(&value));
            return AxStatus::Success;
        }
        // Any other attribute must have been declared settable; it is then stored as given.
        if (n->settable.contains(name)) {
            n->attrs.insert(name, value);
            return AxStatus::Success;
        }
        return AxStatus::AttributeUnsupported;
    }

    AxStatus performAction(const AxElement& element, const QString& action) override
    {
        if (answerTimedOut(element))
            return AxStatus::CannotComplete;
        auto result = [&] {
            std::lock_guard lock(m_d.m_mutex);
            return performActionLocked(element, action);
        }();
        return delayed(result);
    }

    AxStatus performActionLocked(const AxElement& element, const QString& action)
    {
        AxStatus status;
        NodePtr n = reachable(element, status);
        if (!n)
            return status;
        if (n->unreadable)
            return AxStatus::CannotComplete;
        // AXRaise is known on every window even without a stored action.
        const bool known = n->actions.contains(action) || (action == ax::Raise && n->role() == kWindowRole);
        if (!known)
            return AxStatus::ActionUnsupported;
        if (m_d.blockedByModal(*n)) {
            // Behind an alert: menus are disabled and say so; the rest ignores it.
            return n->role() == kMenuItemRole ? AxStatus::Failure : AxStatus::Success;
        }
        const AxValue enabled = n->attrs.value(ax::Enabled);
        if (const bool* on = std::get_if<bool>(&enabled); on && !*on)
            return AxStatus::Failure;
        // Presses are counted only after the enabled check, so refused presses are not counted.
        if (action == ax::Press)
            ++n->presses;
        if (auto it = n->actions.find(action); it != n->actions.end())
            return (*it)(*n);
        // Only the implicit AXRaise of a window gets here; it moves the window to the front of its
        // layer.
        m_d.raise(n);
        return AxStatus::Success;
    }

    QStringList actionNames(const AxElement& element) override
    {
        std::lock_guard lock(m_d.m_mutex);
        AxStatus status;
        NodePtr n = reachable(element, status);
        if (!n)
            return {};
        QStringList names = n->actions.keys();
        // Lists the implicit AXRaise, as performActionLocked accepts it.
        if (n->role() == QLatin1String("AXWindow") && !names.contains(ax::Raise))
            names << ax::Raise;
        return names;
    }

    // Needs no trust or attachment, only a handle with a node. Negative values are rejected and 0
    // restores the system's default.
    AxStatus setMessagingTimeout(const AxElement& element, double seconds) override
    {
        std::lock_guard lock(m_d.m_mutex);
        const Handle* h = handleOf(element);
        if (!h || !h->node)
            return AxStatus::InvalidElement;
        if (seconds < 0)
            return AxStatus::IllegalArgument;
        h->timeout = seconds;
        // On an application's own element the value is also kept on the SimApp; the per-handle
        // value is what reachable and answerTimedOut use.
        if (SimApp* a = m_d.ownerOf(*h->node); a && h->node == a->element)
            a->messagingTimeout = seconds;
        return AxStatus::Success;
    }

private:
    static AxReply ok(const AxValue& v) { return {AxStatus::Success, v}; }

    // A stored value as a read gives it: every element in a handle of its own.
    static AxValue fresh(const AxValue& v)
    {
        // Each stored element, alone or in a list, comes back in a new handle of its own, so
        // time-outs are never shared through stored values.
        if (const AxElement* e = std::get_if<AxElement>(&v))
            return handle(nodeOf(*e));
        if (const QList<AxElement>* list = std::get_if<QList<AxElement>>(&v)) {
            QList<AxElement> out;
            for (const AxElement& e : *list)
                out << handle(nodeOf(e));
            return out;
        }
        return v;
    }

    static QList<AxElement> elements(const QList<NodePtr>& nodes)
    {
        QList<AxElement> out;
        out.reserve(nodes.size());
        for (const NodePtr& n : nodes)
            out << handle(n);
        return out;
    }

    NodePtr reachable(const AxElement& element, AxStatus& status)
    {
        if (!m_d.m_trusted) {
            status = AxStatus::NotTrusted;
            return nullptr;
        }
        NodePtr n = nodeOf(element);
        // Nodes detached from any application, and those of a terminated application, are invalid.
        if (!n || !m_d.attached(*n)) {
            status = AxStatus::InvalidElement;
            return nullptr;
        }
        SimApp* app = m_d.ownerOf(*n);
        if (app && app->unresponsive) {
            // The call waits for this handle's messaging time-out (the system's 6 s
            // when none was set on it).
            const double timeout = handleOf(element)->timeout;
            // A time-out of 0.5 s gives 500 ms; no time-out set gives 6000 ms.
            m_delayMs = qint64((timeout > 0 ? timeout : kDefaultTimeout) * 1000);
            status = AxStatus::CannotComplete;
            return nullptr;
        }
        return n;
    }

    // Spends the answer delay of a busy element, outside the desktop's lock, before
    // the call is answered; true when the delay is past the handle's time-out (then
    // only the time-out is spent).
    bool answerTimedOut(const AxElement& element)
    {
        qint64 waitMs = 0;
        bool timedOut = false;
        {
            std::lock_guard lock(m_d.m_mutex);
            const Handle* h = handleOf(element);
            // An element with no answer delay is answered at once.
            if (!h || !h->node || h->node->answerDelay.count() <= 0)
                return false;
            const qint64 limitMs = qint64((h->timeout > 0 ? h->timeout : kDefaultTimeout) * 1000);
            // With a delay of 2000 ms and a time-out of 1.5 s, 1500 ms pass and the call times
            // out; with a time-out of 3 s, 2000 ms pass and the call goes on.
            waitMs = std::min<qint64>(h->node->answerDelay.count(), limitMs);
            timedOut = h->node->answerDelay.count() > limitMs;
        }
        m_d.m_clock.sleepFor(std::chrono::milliseconds(waitMs));
        return timedOut;
    }

    // Spends the time an unresponsive application made the last call wait, outside
    // the desktop's lock.
    template <typename T>
    T delayed(T result)
    {
        // Reset as it is read, so each wait is spent once, by the call that caused it.
        const qint64 ms = std::exchange(m_delayMs, 0);
        if (ms > 0)
            m_d.m_clock.sleepFor(std::chrono::milliseconds(ms));
        return result;
    }

    SimDesktop& m_d;
    // thread_local because reachable sets it under the lock and delayed reads it after, on the
    // same thread; calls on other threads do not see this wait.
    static thread_local qint64 m_delayMs;
};

thread_local qint64 SimDesktop::Accessibility::m_delayMs = 0;

class SimDesktop::Input final : public IInputEvents {
public:
    explicit Input(SimDesktop& d) : m_d(d) {}

    bool post(const InputEvent& event) override
    {
        InputEvent e = event;
        // The source pid is always this process, whatever the caller put there.
        e.sourcePid = ownProcessId();
        std::lock_guard lock(m_d.m_mutex);
        // The record keeps the frontmost application and the time as the event arrives, before the
        // event changes anything.
        PostedEvent posted{e, m_d.m_frontmost, m_d.m_clock.monotonicMs(), e.flags, false};
        if (!m_d.m_trusted) {
            // The system drops events of a process it does not trust.
            posted.dropped = true;
            m_d.m_events.append(posted);
            return true;
        }
        // FlagsChanged replaces the held modifiers, and other events besides moves and scrolls
        // gain them: with shift held, a KeyDown posted with flags 0 is recorded and delivered with
        // shift.
        if (e.kind == EventKind::FlagsChanged)
            m_d.m_held = e.flags;
        else if (e.kind != EventKind::MouseMoved && e.kind != EventKind::ScrollWheel)
            e.flags |= m_d.m_held;
        // The record, already appended, carries the merged flags.
        posted.flags = e.flags;
        m_d.m_events.append(posted);
        switch (e.kind) {
        case EventKind::MouseMoved:
            m_d.m_pointer = e.point;
            break;
        case EventKind::MouseDragged:
            m_d.m_pointer = e.point;
            m_d.mouseDragged(e);
            break;
        case EventKind::MouseDown:
            m_d.m_pointer = e.point;
            m_d.mouseDown(e);
            break;
        case EventKind::MouseUp:
            m_d.m_pointer = e.point;
            m_d.mouseUp(e);
            break;
        case EventKind::ScrollWheel: {
            // Behind an alert, the wheel scrolls nothing either.
            const NodePtr hit = m_d.hitTest(m_d.m_pointer);
            if (hit && m_d.blockedByModal(*hit))
                break;
            // Goes up from the element hit to the nearest ancestor with a scroll handler; only
            // that one runs.
            for (NodePtr n = hit; n; n = n->parent.lock())
                if (n->onScroll) {
                    n->onScroll(*n, e);
                    break;
                }
            break;
        }
        case EventKind::KeyDown:
            // Monitors see every trusted KeyDown before delivery, even one that no element takes.
            m_d.notifyKeyMonitors(KeyDownSeen{e.keyCode, e.flags, e.sourcePid});
            m_d.deliverKey(e);
            break;
        case EventKind::KeyUp:
        case EventKind::FlagsChanged:
            m_d.deliverKey(e);
            break;
        }
        return true;
    }

private:
    SimDesktop& m_d;
};

class SimDesktop::KeyMonitor final : public IKeyMonitor {
public:
    explicit KeyMonitor(SimDesktop& d) : m_d(d) {}
    int addKeyDownMonitor(Handler handler) override
    {
        std::lock_guard lock(m_d.m_mutex);
        // Tokens only increase, so a removed monitor's token is never handed out again by this
        // desktop.
        const int token = m_d.m_nextMonitor++;
        m_d.m_monitors.insert(token, std::move(handler));
        return token;
    }
    void removeMonitor(int token) override
    {
        std::lock_guard lock(m_d.m_mutex);
        m_d.m_monitors.remove(token);
    }

private:
    SimDesktop& m_d;
};

class SimDesktop::Screen final : public IScreen {
public:
    explicit Screen(SimDesktop& d) : m_d(d) {}

    std::optional<QList<WindowInfo>> windowList(int options) override
    {
        std::lock_guard lock(m_d.m_mutex);
        return windows((options & windowlist::OnScreenOnly) != 0);
    }

    bool preflightScreenCapture() override
    {
        std::lock_guard lock(m_d.m_mutex);
        return m_d.m_screenAllowed;
    }

    bool requestScreenCapture() override
    {
        std::lock_guard lock(m_d.m_mutex);
        ++m_d.m_screenRequests;
        // The answer is always false; a grant made here shows only in later checks and captures.
        if (m_d.m_grantsOnRequest)
            m_d.m_screenAllowed = true; // seen by the next check, as on the real desktop
        return false;
    }

    ShareableContent shareableContent(bool onScreenWindowsOnly) override
    {
        std::lock_guard lock(m_d.m_mutex);
        ShareableContent c;
        if (!m_d.m_screenAllowed) {
            c.error = QStringLiteral("The user declined screen capture for this application");
            return c;
        }
        c.ok = true;
        c.windows = windows(onScreenWindowsOnly);
        for (qsizetype i = 0; i < m_d.m_displays.size(); ++i)
            c.displays << DisplayInfo{quint32(i + 1), m_d.m_displays.at(i).frame};
        return c;
    }

    Capture captureWindow(quint32 windowNumber, QSize pixelSize) override
    {
        std::lock_guard lock(m_d.m_mutex);
        if (!m_d.m_screenAllowed)
            return {QImage(), QStringLiteral("not allowed")};
        // A failure set for the window comes before the window lookup, so it applies even to
        // unknown numbers.
        if (const auto it = m_d.m_captureFailures.constFind(windowNumber); it != m_d.m_captureFailures.cend())
            return {QImage(), *it};
        const NodePtr window = m_d.windowByNumber(windowNumber);
        if (!window || pixelSize.isEmpty())
            return {QImage(), QStringLiteral("no such window")};
        ++m_d.m_captures;
        // The logged bounds prefer the listed frame, then the window's frame, then an empty
        // rectangle.
        m_d.m_captureLog << CaptureRecord{windowNumber, 0, window->listedFrame.value_or(window->frame.value_or(QRectF())), pixelSize};
        QImage image(pixelSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The number lets Recognizer find the lines set for this window.
        image.setText(QLatin1String(kWindowTag), QString::number(windowNumber));
        return {image, {}};
    }

    Capture captureDisplay(quint32 displayId, const QRectF& rect, double scale) override
    {
        std::lock_guard lock(m_d.m_mutex);
        if (!m_d.m_screenAllowed || displayId < 1 || displayId > quint32(m_d.m_displays.size()))
            return {QImage(), QStringLiteral("not allowed")};
        // A 100 by 50 rectangle at scale 2 gives 200 by 100 pixels; truncation makes very small
        // rectangles empty.
        const QSize size(int(rect.width() * scale), int(rect.height() * scale));
        if (size.isEmpty())
            return {QImage(), QStringLiteral("empty rectangle")};
        // The source rectangle lies within the display (half a point of play).
        const QRectF display = m_d.m_displays.at(displayId - 1).frame;
        // The rectangle is in display-local points; the half-point margin allows for rounding at
        // the edges.
        if (!QRectF(QPointF(0, 0), display.size()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
            return {QImage(), QStringLiteral("the source rectangle lies outside the display")};
        m_d.m_captureLog << CaptureRecord{0, displayId, rect, size};
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::gray);
        // The area is kept in global points, display origin plus rectangle, written with 17
        // significant digits so that Recognizer reads back the same doubles.
        const QRectF area = rect.translated(display.topLeft());
        image.setText(QLatin1String(kDisplayTag), QString::number(displayId));
        image.setText(QLatin1String(kAreaTag), QStringLiteral("%1 %2 %3 %4")
                                                   .arg(area.x(), 0, 'g', 17)
                                                   .arg(area.y(), 0, 'g', 17)
                                                   .arg(area.width(), 0, 'g', 17)
                                                   .arg(area.height(), 0, 'g', 17));
        return {image, {}};
    }

    QList<ScreenInfo> screens() override
    {
        std::lock_guard lock(m_d.m_mutex);
        return m_d.m_displays;
    }

private:
    QList<WindowInfo> windows(bool onScreenOnly) const
    {
        // Front to back: the frontmost application first, each in its stacking order.
        // Other applications' titles need the screen capture permission.
        QList<WindowInfo> out;
        for (const SimApp* a : m_d.frontFirst()) {
            if (a->terminated)
                continue;
            // This process's own windows always keep their titles.
            const bool titles = m_d.m_screenAllowed || a->pid == ownProcessId();
            for (const NodePtr& w : m_d.stacked(*a, false)) {
                // A window counts as on screen only when its flag is set and its application is
                // neither hidden nor on another desktop.
                const bool visible = w->onScreen && !a->hidden && !a->otherDesktop;
                if (onScreenOnly && !visible)
                    continue;
                WindowInfo info;
                info.number = w->windowNumber;
                info.ownerPid = a->pid;
                info.ownerName = a->name;
                // A window may be listed under another application's pid and name, when that
                // application exists.
                if (w->listedOwnerPid != 0)
                    if (const SimApp* drawer = m_d.app(w->listedOwnerPid)) {
                        info.ownerPid = drawer->pid;
                        info.ownerName = drawer->name;
                    }
                // A set listed title takes the place of the accessibility title.
                info.name = titles ? w->listedTitle.value_or(w->title()) : QString();
                info.bounds = w->listedFrame.value_or(w->frame.value_or(QRectF()));
                info.layer = w->layer;
                info.alpha = w->alpha;
                info.onScreen = visible;
                out << info;
            }
        }
        return out;
    }

    SimDesktop& m_d;
};

namespace {

class SimCandidate final : public ITextCandidate {
public:
    explicit SimCandidate(SimLine line) : m_line(std::move(line)) {}
    QString text() const override { return m_line.text; }
    std::optional<QRectF> boxFor(qsizetype from, qsizetype length) const override { return boxOfRange(m_line, from, length); }

private:
    SimLine m_line;
};

} // namespace

class SimDesktop::Recognizer final : public ITextRecognizer {
public:
    explicit Recognizer(SimDesktop& d) : m_d(d) {}
    std::optional<QList<TextCandidatePtr>> recognize(const QImage& image, const RecognitionOptions&) override
    {
        std::lock_guard lock(m_d.m_mutex);
        bool ok = false;
        // Display captures are recognized first, by their display tag.
        image.text(QLatin1String(kDisplayTag)).toUInt(&ok);
        if (ok) {
            const QStringList area = image.text(QLatin1String(kAreaTag)).split(u' ');
            // A malformed area makes recognition fail rather than return nothing.
            if (area.size() != 4)
                return std::nullopt;
            QList<TextCandidatePtr> out;
            for (const SimLine& line : m_d.linesOnScreen(QRectF(area[0].toDouble(), area[1].toDouble(), area[2].toDouble(), area[3].toDouble())))
                out << std::make_shared<SimCandidate>(line);
            return out;
        }
        const quint32 number = image.text(QLatin1String(kWindowTag)).toUInt(&ok);
        // An image without a window tag, such as one not made by captureWindow, fails, as does a
        // window set to fail.
        if (!ok || m_d.m_recognitionFails.contains(number))
            return std::nullopt;
        QList<TextCandidatePtr> out;
        // A window without lines set gives an empty list, not a failure.
        for (const SimLine& line : m_d.m_lines.value(number))
            out << std::make_shared<SimCandidate>(line);
        return out;
    }

private:
    SimDesktop& m_d;
};

class SimDesktop::Workspace final : public IWorkspace {
public:
    explicit Workspace(SimDesktop& d) : m_d(d) {}

    // Only counted; done is then called at once with true, before relaunchSelf returns.
    void relaunchSelf(std::function<void(bool)> done) override
    {
        {
            std::lock_guard lock(m_d.m_mutex);
            ++m_d.m_relaunches;
        }
        if (done)
            done(true);
    }
    bool openUrl(const QUrl& url) override
    {
        std::lock_guard lock(m_d.m_mutex);
        m_d.m_openedUrls << url;
        return true;
    }
    bool reveal(const QString& path) override
    {
        std::lock_guard lock(m_d.m_mutex);
        m_d.m_revealed << path;
        return true;
    }
    bool moveToTrash(const QString& path) override
    {
        std::lock_guard lock(m_d.m_mutex);
        // The Trash of the test's home; the real user's is never reached.
        const QString home = tt::homePath();
        // Refuses when the test's home is the real user's home, so only a test home's Trash is
        // ever used.
        if (QDir::cleanPath(home) == QDir::cleanPath(QDir::homePath()))
            return false;
        const QFileInfo item(path);
        if (!item.exists() && !item.isSymLink())
            return false;
        const QString trash = tt::joinPath(home, QStringLiteral(".Trash"));
        QDir().mkpath(trash);
        QString target = tt::joinPath(trash, item.fileName());
        // When "a.txt" is already in the Trash, the item goes in as "a.txt 2", then "a.txt 3", and
        // so on.
        for (int n = 2; QFileInfo(target).exists() || QFileInfo(target).isSymLink(); ++n)
            target = tt::joinPath(trash, QStringLiteral("%1 %2").arg(item.fileName()).arg(n));
        // The item itself moves, a link included (never what it points to).
        if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
            return false;
        m_d.m_trashed << path;
        return true;
    }

    QList<RunningApplication> runningApplications(const QString& bundleIdentifier) override
    {
        std::lock_guard lock(m_d.m_mutex);
        QList<RunningApplication> out;
        for (const auto& a : m_d.m_apps)
            if (!a->terminated && (bundleIdentifier.isEmpty() || a->bundleIdentifier == bundleIdentifier))
                out << m_d.snapshot(*a);
        return out;
    }
    std::optional<RunningApplication> runningApplication(qint64 pid) override
    {
        std::lock_guard lock(m_d.m_mutex);
        // Terminated applications are still found; their snapshot says terminated.
        if (SimApp* a = m_d.app(pid))
            return m_d.snapshot(*a);
        return std::nullopt;
    }
    std::optional<RunningApplication> frontmostApplication() override
    {
        // The frontmost pid is read under its own lock, then looked up.
        return runningApplication(m_d.frontmostPid());
    }
    bool activate(qint64 pid) override
    {
        std::lock_guard lock(m_d.m_mutex);
        SimApp* a = m_d.app(pid);
        if (!a || a->terminated)
            return false;
        m_d.requestActivation(pid); // accepted now, in front later
        return true;
    }
    bool unhide(qint64 pid) override
    {
        std::lock_guard lock(m_d.m_mutex);
        SimApp* a = m_d.app(pid);
        if (!a || a->terminated)
            return false;
        a->hidden = false;
        return true;
    }
    bool terminate(qint64 pid) override
    {
        std::lock_guard lock(m_d.m_mutex);
        SimApp* a = m_d.app(pid);
        if (!a || a->terminated)
            return false;
        // When onQuit is set the application keeps running unless that handler quits it;
        // termination is still reported as accepted.
        if (a->onQuit)
            a->onQuit();
        else
            m_d.quit(*a);
        return true;
    }
    // Skips onQuit, so the application always ends.
    bool forceTerminate(qint64 pid) override
    {
        std::lock_guard lock(m_d.m_mutex);
        SimApp* a = m_d.app(pid);
        if (!a || a->terminated)
            return false;
        m_d.quit(*a);
        return true;
    }
    void open(const QList<QUrl>& urls, const QString& applicationPath, const OpenConfiguration& configuration, OpenDone done) override
    {
        std::optional<RunningApplication> result;
        QString error;
        {
            std::lock_guard lock(m_d.m_mutex);
            m_d.m_openRequests << OpenRequest{urls, applicationPath, configuration.activates};
            QString path = applicationPath;
            // With no application path, the default application for the first URL's suffix is
            // used.
            if (path.isEmpty() && !urls.isEmpty())
                path = defaultApplication(urls.first().toLocalFile());
            // A refusal set for this path wins; otherwise a refusal set under an empty path
            // applies to every opening.
            const QString refusal = m_d.m_openRefusals.value(path, m_d.m_openRefusals.value(QString()));
            if (!refusal.isEmpty()) {
                error = refusal;
                path.clear();
            }
            SimApp* app = nullptr;
            // Without a break, the last running application whose bundle path matches is the one
            // used.
            for (const auto& a : m_d.m_apps)
                if (!a->terminated && !path.isEmpty() && a->bundlePath == path)
                    app = a.get();
            if (!app) {
                auto it = m_d.m_launchers.find(path);
                if (it != m_d.m_launchers.end())
                    app = &(*it)(m_d);
            }
            if (!app) {
                if (error.isEmpty())
                    error = QStringLiteral("The application cannot be opened.");
            } else {
                if (app->onOpen && !urls.isEmpty())
                    app->onOpen(urls);
                if (configuration.activates)
                    m_d.requestActivation(app->pid);
                result = m_d.snapshot(*app);
            }
        }
        // done runs after the lock is released but still within open, with a snapshot on success
        // or an error text on failure.
        if (done)
            done(result, error);
    }
    void openApplication(const QString& applicationPath, const OpenConfiguration& configuration, OpenDone done) override
    {
        open({}, applicationPath, configuration, std::move(done));
    }
    QString defaultApplication(const QString& filePath) override
    {
        std::lock_guard lock(m_d.m_mutex);
        // A trailing slash is dropped so folders resolve by suffix: "/p/Song.LOGICX/" gives
        // "logicx".
        const QString name = filePath.endsWith(QLatin1Char('/')) ? filePath.chopped(1) : filePath;
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        return dot < 0 ? QString() : m_d.m_defaultApps.value(name.mid(dot + 1).toLower());
    }

private:
    SimDesktop& m_d;
};

class SimDesktop::Extras final : public IAudioUnitCatalog, public IAudioUnitHost, public IDistributedNotifications {
public:
    explicit Extras(SimDesktop& d) : m_d(d) {}
    QList<AudioComponentInfo> components(const QString& type) override
    {
        std::lock_guard lock(m_d.m_mutex);
        QList<AudioComponentInfo> out;
        for (const AudioComponentInfo& c : m_d.m_audioUnits)
            if (type.isEmpty() || c.type == type)
                out << c;
        return out;
    }
    void instantiate(const AudioComponentInfo& component, std::function<void(AudioUnitInstance)> done) override
    {
        AudioUnitMaker make;
        {
            std::lock_guard lock(m_d.m_mutex);
            // Components match on type, subtype and manufacturer; when several makers match, the
            // last one added is used.
            for (const auto& [c, maker] : m_d.m_audioUnitMakers)
                if (c.type == component.type && c.subtype == component.subtype && c.manufacturer == component.manufacturer)
                    make = maker;
        }
        if (make) {
            make(std::move(done));
            return;
        }
        // A component without a maker fails with an error instead of an instance, through done.
        if (done)
            done(AudioUnitInstance{nullptr, AudioUnitError(QStringLiteral("NSOSStatusErrorDomain"), -3000,
                                                           QStringLiteral("The operation couldn\u2019t be completed. (OSStatus error -3000.)"))});
    }
    std::unique_ptr<IAudioEngine> makeEngine() override;
    void post(const QString& name, const QString& object) override
    {
        std::lock_guard lock(m_d.m_mutex);
        m_d.m_notifications << qMakePair(name, object);
    }

private:
    SimDesktop& m_d;
};

class SimDesktop::Engine final : public IAudioEngine {
public:
    Engine(SimDesktop& d, qsizetype index) : m_d(d), m_index(index) {}

    void attach(IHostedInstrument& unit) override
    {
        std::lock_guard lock(m_d.m_mutex);
        AudioEngineRecord& r = record();
        const QString name = unit.component().name;
        // Units are told apart by their component name, so attaching a second unit of the same
        // name throws too.
        if (r.attached.contains(name))
            throw std::logic_error("the unit is already attached to this engine");
        r.attached << name;
        r.calls << QStringLiteral("attach ") + name;
    }
    void detach(IHostedInstrument& unit) override
    {
        std::lock_guard lock(m_d.m_mutex);
        AudioEngineRecord& r = record();
        const QString name = unit.component().name;
        // Detaching also drops the unit's connection to the main mixer.
        if (!r.attached.removeOne(name))
            throw std::logic_error("the unit is not attached to this engine");
        r.connected.removeAll(name);
        r.calls << QStringLiteral("detach ") + name;
    }
    void connectToMainMixer(IHostedInstrument& unit) override
    {
        std::lock_guard lock(m_d.m_mutex);
        AudioEngineRecord& r = record();
        const QString name = unit.component().name;
        if (!r.attached.contains(name))
            throw std::logic_error("the unit must be attached before it is connected");
        r.connected << name;
        r.calls << QStringLiteral("connect ") + name + QStringLiteral(" -> main mixer");
    }
    void setMainMixerOutputVolume(float volume) override
    {
        std::lock_guard lock(m_d.m_mutex);
        AudioEngineRecord& r = record();
        // A volume of 1.5 is kept and logged as 1, and -0.2 as 0.
        r.volume = std::clamp(volume, 0.0f, 1.0f);
        r.calls << QStringLiteral("volume ") + QString::number(double(r.volume));
    }
    bool start(QString* error) override
    {
        std::lock_guard lock(m_d.m_mutex);
        AudioEngineRecord& r = record();
        // While a failure reason is set, every start fails and is logged as failed.
        if (!m_d.m_engineStartFailure.isEmpty()) {
            r.calls << QStringLiteral("start failed");
            if (error)
                *error = m_d.m_engineStartFailure;
            return false;
        }
        r.running = true;
        r.calls << QStringLiteral("start");
        return true;
    }
    void stop() override
    {
        std::lock_guard lock(m_d.m_mutex);
        AudioEngineRecord& r = record();
        r.running = false;
        r.calls << QStringLiteral("stop");
    }

private:
    // Engines refer to their record by index because the list grows as more engines are made; the
    // reference is used only while the lock is held.
    AudioEngineRecord& record() { return m_d.m_engines[m_index]; }
    SimDesktop& m_d;
    qsizetype m_index;
};

std::unique_ptr<IAudioEngine> SimDesktop::Extras::makeEngine()
{
    std::lock_guard lock(m_d.m_mutex);
    m_d.m_engines << AudioEngineRecord{};
    return std::make_unique<Engine>(m_d, m_d.m_engines.size() - 1);
}

// ---------------------------------------------------------------- desktop

SimDesktop::SimDesktop()
    : m_accessibility(std::make_unique<Accessibility>(*this))
    , m_input(std::make_unique<Input>(*this))
    , m_keyMonitor(std::make_unique<KeyMonitor>(*this))
    , m_screen(std::make_unique<Screen>(*this))
    , m_recognizer(std::make_unique<Recognizer>(*this))
    , m_workspace(std::make_unique<Workspace>(*this))
    , m_extras(std::make_unique<Extras>(*this))
{
    // This process is always the first application and starts frontmost; self() returns it and
    // quit falls back to it.
    auto self = std::make_unique<SimApp>();
    self->pid = ownProcessId();
    self->bundleIdentifier = VKApp::bundleIdentifier();
    self->name = VKApp::nom();
    self->launchDate = m_clock.now();
    self->element = El(QStringLiteral("AXApplication")).title(self->name);
    self->element->pid = self->pid;
    m_frontmost = self->pid;
    m_apps.push_back(std::move(self));
    // The services stay installed, with the simulated clock as IClock, until the destructor resets
    // this.
    m_installed = std::make_unique<ScopedServices>(services());
    m_installed->install<IClock>(m_clock);
}

SimDesktop::~SimDesktop()
{
    // Reset first, so the services are withdrawn before any of the objects they point to are
    // destroyed.
    m_installed.reset();
}

Services SimDesktop::services()
{
    Services s;
    s.accessibility = m_accessibility.get();
    s.input = m_input.get();
    s.keyMonitor = m_keyMonitor.get();
    s.screen = m_screen.get();
    s.textRecognizer = m_recognizer.get();
    s.audioUnitCatalog = m_extras.get();
    s.audioUnitHost = m_extras.get();
    s.distributedNotifications = m_extras.get();
    s.workspace = m_workspace.get();
    return s;
}

SimApp& SimDesktop::self()
{
    std::lock_guard lock(m_mutex);
    return *m_apps.front();
}

SimApp& SimDesktop::addApp(const QString& bundleIdentifier, const QString& name, const QString& bundlePath)
{
    std::lock_guard lock(m_mutex);
    auto a = std::make_unique<SimApp>();
    // Pids come from a counter and are never reused within a desktop.
    a->pid = m_nextPid++;
    a->bundleIdentifier = bundleIdentifier;
    a->name = name;
    a->bundlePath = bundlePath;
    a->launchDate = m_clock.now();
    // The pid on the application element marks the tree's root; processId reads it there.
    a->element = El(QStringLiteral("AXApplication")).title(name);
    a->element->pid = a->pid;
    m_apps.push_back(std::move(a));
    // The reference stays valid as more applications are added, since each is held in its own
    // unique_ptr.
    return *m_apps.back();
}

SimApp* SimDesktop::app(qint64 pid)
{
    std::lock_guard lock(m_mutex);
    for (const auto& a : m_apps)
        if (a->pid == pid)
            return a.get();
    return nullptr;
}

SimApp* SimDesktop::appByBundle(const QString& bundleIdentifier)
{
    std::lock_guard lock(m_mutex);
    for (const auto& a : m_apps)
        if (!a->terminated && a->bundleIdentifier == bundleIdentifier)
            return a.get();
    return nullptr;
}

void SimDesktop::quit(SimApp& app)
{
    std::lock_guard lock(m_mutex);
    app.terminated = true;
    // Quitting the frontmost application hands the front back to the first one, this process;
    // terminated applications stay in the list.
    if (m_frontmost == app.pid)
        m_frontmost = m_apps.front()->pid;
}

qint64 SimDesktop::frontmostPid() const
{
    std::lock_guard lock(m_mutex);
    return m_frontmost;
}

void SimDesktop::setFrontmost(qint64 pid)
{
    std::lock_guard lock(m_mutex);
    m_frontmost = pid;
}

void SimDesktop::requestActivation(qint64 pid)
{
    std::lock_guard lock(m_mutex);
    SimApp* a = app(pid);
    if (!a || a->terminated)
        return;
    // With no lag the activation happens now, within this call.
    if (m_activationLag.count() <= 0) {
        activateNow(*a);
        return;
    }
    // The weak pointer lets a scheduled activation see that the desktop was destroyed before the
    // clock fired.
    const std::weak_ptr<int> alive = m_alive;
    m_clock.schedule(m_activationLag, [this, alive, pid] {
        if (alive.expired())
            return;
        std::lock_guard lock(m_mutex);
        // Looked up again, since the application may have terminated during the lag.
        if (SimApp* later = app(pid); later && !later->terminated)
            activateNow(*later);
    });
}

void SimDesktop::activateNow(SimApp& a)
{
    // A refusing application stays where it is, and the request still counted as accepted.
    if (a.refusesActivation)
        return;
    a.hidden = false;
    // An application on another desktop comes over only when set to do so on activation; otherwise
    // it becomes frontmost but stays out of sight.
    if (a.activationShowsDesktop)
        a.otherDesktop = false;
    m_frontmost = a.pid;
}

void SimDesktop::moveToOtherDesktop(SimApp& a, bool activationShowsIt)
{
    std::lock_guard lock(m_mutex);
    a.otherDesktop = true;
    a.activationShowsDesktop = activationShowsIt;
}

void SimDesktop::showDesktopOf(SimApp& a)
{
    std::lock_guard lock(m_mutex);
    a.otherDesktop = false;
}

void SimDesktop::setActivationLag(std::chrono::milliseconds lag)
{
    std::lock_guard lock(m_mutex);
    m_activationLag = lag;
}

std::chrono::milliseconds SimDesktop::activationLag() const
{
    std::lock_guard lock(m_mutex);
    return m_activationLag;
}

NodePtr SimDesktop::addWindow(SimApp& app, NodePtr window)
{
    std::lock_guard lock(m_mutex);
    // Numbers and stacking orders come from counters, so a new window goes to the front of its
    // layer.
    window->windowNumber = m_nextWindow++;
    window->stackOrder = ++m_nextStack;
    app.element->add(window);
    return window;
}

void SimDesktop::raise(const NodePtr& window)
{
    std::lock_guard lock(m_mutex);
    // Raising changes order only within the window's layer: an ordinary window never rises above
    // an alert.
    if (window)
        window->stackOrder = ++m_nextStack;
}

NodePtr SimDesktop::modalWindow(const SimApp& a) const
{
    std::lock_guard lock(m_mutex);
    if (a.terminated)
        return nullptr;
    // The most recent alert holds the application, the earlier ones included.
    for (const NodePtr& c : stacked(a, false))
        if (c->modal)
            return c;
    return nullptr;
}

bool SimDesktop::blockedByModal(const Node& node) const
{
    const NodePtr root = node.root();
    for (const auto& a : m_apps) {
        if (a->element != root)
            continue;
        const NodePtr modal = modalWindow(*a);
        // Within the alert's application, everything but the application element and what lies
        // inside the alert is blocked; nodes outside every application are never blocked.
        return modal && &node != a->element.get() && !inside(node, *modal);
    }
    return false;
}

NodePtr SimDesktop::elementAt(const QPointF& point)
{
    std::lock_guard lock(m_mutex);
    return hitTest(point);
}

void SimDesktop::setFocus(SimApp& app, const NodePtr& node)
{
    std::lock_guard lock(m_mutex);
    app.focused = node;
}

SimApp* SimDesktop::ownerOf(const Node& node)
{
    std::lock_guard lock(m_mutex);
    const NodePtr r = node.root();
    for (const auto& a : m_apps)
        if (a->element == r)
            return a.get();
    return nullptr;
}

bool SimDesktop::attached(const Node& node) const
{
    const NodePtr r = node.root();
    for (const auto& a : m_apps)
        if (a->element == r)
            return !a->terminated;
    return false;
}

NodePtr SimDesktop::windowByNumber(quint32 number) const
{
    // Only windows added directly under an application element are found, those of terminated
    // applications included.
    for (const auto& a : m_apps)
        for (const NodePtr& w : a->element->children)
            if (w->windowNumber == number)
                return w;
    return nullptr;
}

RunningApplication SimDesktop::snapshot(const SimApp& a) const
{
    RunningApplication r;
    r.pid = a.pid;
    r.bundleIdentifier = a.bundleIdentifier;
    r.bundlePath = a.bundlePath;
    r.name = a.name;
    r.version = a.version;
    // The snapshot marks as active only the frontmost application at the time it is taken.
    r.active = m_frontmost == a.pid;
    r.hidden = a.hidden;
    r.terminated = a.terminated;
    r.launchDate = a.launchDate;
    return r;
}

QList<const SimApp*> SimDesktop::frontFirst() const
{
    QList<const SimApp*> order;
    // Keeps the order in which applications were added, with the frontmost moved first.
    for (const auto& a : m_apps)
        if (a->pid == m_frontmost)
            order.prepend(a.get());
        else
            order.append(a.get());
    return order;
}

QList<NodePtr> SimDesktop::stacked(const SimApp& a, bool withPopups) const
{
    // Pop-up menus above alerts above floating panels above windows; within each,
    // the most recently added or raised first.
    QList<NodePtr> layers[4];
    for (const NodePtr& c : a.element->children) {
        // Pop-up menus count only when withPopups is asked for; children of other roles are
        // ignored.
        if (c->role() == kMenuRole && withPopups)
            layers[0] << c;
        else if (c->role() == kWindowRole)
            layers[isAlert(*c) ? 1 : c->floating ? 2 : 3] << c;
    }
    QList<NodePtr> out;
    for (QList<NodePtr>& layer : layers) {
        std::stable_sort(layer.begin(), layer.end(), [](const NodePtr& x, const NodePtr& y) { return x->stackOrder > y->stackOrder; });
        out << layer;
    }
    return out;
}

NodePtr SimDesktop::hitTest(const QPointF& p)
{
    // The deepest element with a frame holding the point, in the stacking order:
    // the front application first, then the others.
    std::function<NodePtr(const NodePtr&)> deepest = [&](const NodePtr& n) -> NodePtr {
        // A framed node that misses the point cuts off its whole subtree; a frameless node is
        // never hit itself, but its children are still tested.
        if (n->frame && !n->frame->contains(p))
            return nullptr;
        for (const NodePtr& c : n->children)
            if (NodePtr hit = deepest(c))
                return hit;
        // Children are tried before the node itself and in list order, so the first child holding
        // the point wins.
        return n->frame ? n : nullptr;
    };
    for (const SimApp* a : frontFirst()) {
        if (a->terminated || a->hidden || a->otherDesktop)
            continue;
        for (const NodePtr& c : stacked(*a, true)) {
            const AxValue minimized = c->attrs.value(ax::Minimized);
            // Windows that are off screen or minimized are skipped; pop-up menus are not.
            if (c->role() == kWindowRole && (!c->onScreen || (std::get_if<bool>(&minimized) && *std::get_if<bool>(&minimized))))
                continue;
            if (NodePtr hit = deepest(c))
                return hit;
        }
    }
    return nullptr;
}

void SimDesktop::mouseDown(const InputEvent& e)
{
    // All state from the previous press is dropped at every button-down.
    m_pressed.reset();
    // Only the left button starts a drag or a click.
    m_buttonDown = e.button == MouseButton::Left;
    m_downAt = e.point;
    m_dragPath.clear();
    const NodePtr hit = hitTest(e.point);
    if (!hit)
        return;
    SimApp* owner = ownerOf(*hit);
    if (!owner)
        return;
    if (owner->pid != m_frontmost) {
        // A click on a background application's window brings it forward and
        // goes no further.
        requestActivation(owner->pid);
        return;
    }
    if (blockedByModal(*hit))
        return;
    NodePtr window = hit;
    while (window && window->role() != kWindowRole)
        window = window->parent.lock();
    // A click raises the top-level window it falls in, within its layer.
    if (window && window->parent.lock() == owner->element)
        window->stackOrder = ++m_nextStack;
    // The taker is held weakly, since it may be removed before the button comes up.
    m_pressed = clickTaker(hit);
}

void SimDesktop::mouseDragged(const InputEvent& e)
{
    if (m_buttonDown)
        m_dragPath << e.point;
}

void SimDesktop::mouseUp(const InputEvent& e)
{
    const NodePtr down = m_pressed.lock();
    m_pressed.reset();
    const QList<QPointF> path = std::exchange(m_dragPath, {});
    m_buttonDown = false;
    // The button-up ends here for a right button or a button-down that reached no taker.
    if (!down || e.button != MouseButton::Left)
        return;
    const NodePtr hit = hitTest(e.point);
    if (!path.isEmpty()) {
        // A drag, never a click: the element the button-down reached takes it.
        if (down->onDrag && attached(*down) && !blockedByModal(*down))
            down->onDrag(*down, Drag{m_downAt, path, e.point, hit, e.flags});
        return;
    }
    const NodePtr taker = hit ? clickTaker(hit) : nullptr;
    // A click counts only when the button comes up on the same taker it went down on, still
    // attached and not blocked.
    if (taker != down || !attached(*taker) || blockedByModal(*taker))
        return;
    if (taker->onClick) {
        taker->onClick(*taker, e);
        return;
    }
    // A button without a click handler of its own is pressed by a click.
    if (taker->role() == QLatin1String("AXButton")) {
        const AxValue enabled = taker->attrs.value(ax::Enabled);
        const bool* on = std::get_if<bool>(&enabled);
        // A disabled button ignores the click; presses made by clicks are not counted, unlike
        // those made through performAction.
        if (auto it = taker->actions.find(ax::Press); it != taker->actions.end() && !(on && !*on))
            (*it)(*taker);
    }
}

NodePtr SimDesktop::clickTaker(const NodePtr& hit)
{
    // Controls keep their clicks, handled or not; texts, images, groups and the
    // like hand them to their nearest ancestor that takes them.
    static const QSet<QString> controls{
        QStringLiteral("AXButton"),       QStringLiteral("AXCheckBox"),   QStringLiteral("AXRadioButton"),
        QStringLiteral("AXPopUpButton"),  QStringLiteral("AXMenuButton"), QStringLiteral("AXDisclosureTriangle"),
        QStringLiteral("AXTextField"),    QStringLiteral("AXTextArea"),   QStringLiteral("AXSearchField"),
        QStringLiteral("AXComboBox"),     QStringLiteral("AXSlider"),     QStringLiteral("AXIncrementor"),
        QStringLiteral("AXScrollBar"),    QStringLiteral("AXMenuItem"),   QStringLiteral("AXMenuBarItem"),
        QStringLiteral("AXLink"),         QStringLiteral("AXColorWell"),  QStringLiteral("AXSegmentedControl")};
    for (NodePtr n = hit; n; n = n->parent.lock()) {
        // A click handler makes any node a taker, even a group.
        if (n->onClick || controls.contains(n->role()))
            return n;
        // The search stops at a window or menu, so clicks never reach the application element.
        if (n->role() == kWindowRole || n->role() == kMenuRole)
            return nullptr;
    }
    return nullptr;
}

void SimDesktop::deliverKey(const InputEvent& e)
{
    SimApp* front = app(m_frontmost);
    if (!front || front->terminated)
        return;
    NodePtr focused = front->focused.lock();
    if (const NodePtr modal = modalWindow(*front)) {
        // Under an alert, keys reach only what is focused inside it.
        if (!focused || !attached(*focused) || !inside(*focused, *modal)) {
            if (modal->onKey)
                modal->onKey(*modal, e);
            return;
        }
    }
    if (focused && attached(*focused)) {
        // A key handler that returns true takes the key; false lets an editable node type it.
        if (focused->onKey && focused->onKey(*focused, e))
            return;
        // Typing needs no modifiers at all: with shift held, post merges it into the flags and
        // nothing is typed.
        if (focused->editable && e.kind == EventKind::KeyDown && e.flags == 0) {
            QString value = focused->text(ax::Value);
            // Delete with no text removes the last character: "abc" becomes "ab".
            if (e.keyCode == keys::Delete && e.text.isEmpty())
                value.chop(1);
            else
                value += e.text;
            focused->attrs.insert(ax::Value, value);
            return;
        }
    }
    // Keys no element took go to the application's own handler, with its element.
    if (front->onKey)
        front->onKey(*front->element, e);
}

void SimDesktop::setAccessibilityTrusted(bool trusted)
{
    std::lock_guard lock(m_mutex);
    m_trusted = trusted;
}

void SimDesktop::setScreenCaptureAllowed(bool allowed)
{
    std::lock_guard lock(m_mutex);
    m_screenAllowed = allowed;
}

void SimDesktop::setGrantsScreenCaptureOnRequest(bool grants)
{
    std::lock_guard lock(m_mutex);
    m_grantsOnRequest = grants;
}

int SimDesktop::accessibilityPrompts() const
{
    std::lock_guard lock(m_mutex);
    return m_axPrompts;
}

int SimDesktop::screenCaptureRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_screenRequests;
}

void SimDesktop::setDisplay(const QRectF& frame, std::optional<QRectF> visibleFrame)
{
    std::lock_guard lock(m_mutex);
    // The default visible frame leaves out the menu bar: a frame of 0, 0, 1440, 900 gives 0, 25,
    // 1440, 875.
    setDisplays({ScreenInfo{frame, visibleFrame.value_or(frame.adjusted(0, kMenuBar, 0, 0)), true}});
}

void SimDesktop::setDisplays(const QList<ScreenInfo>& displays)
{
    std::lock_guard lock(m_mutex);
    m_displays = displays;
}

void SimDesktop::setRecognizedLines(const NodePtr& window, const QList<SimLine>& lines)
{
    std::lock_guard lock(m_mutex);
    // A pop-up menu is a window of the window server too.
    if (window->windowNumber == 0)
        window->windowNumber = m_nextWindow++;
    m_lines.insert(window->windowNumber, lines);
}

void SimDesktop::setCaptureFailure(const NodePtr& window, const QString& error)
{
    std::lock_guard lock(m_mutex);
    m_captureFailures.insert(window->windowNumber, error);
}

void SimDesktop::setRecognitionFails(const NodePtr& window, bool fails)
{
    std::lock_guard lock(m_mutex);
    if (fails)
        m_recognitionFails.insert(window->windowNumber);
    else
        m_recognitionFails.remove(window->windowNumber);
}

int SimDesktop::captures() const
{
    std::lock_guard lock(m_mutex);
    return m_captures;
}

QList<SimDesktop::CaptureRecord> SimDesktop::captureLog() const
{
    std::lock_guard lock(m_mutex);
    return m_captureLog;
}

QList<PostedEvent> SimDesktop::events() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

void SimDesktop::clearEvents()
{
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

quint64 SimDesktop::heldModifiers() const
{
    std::lock_guard lock(m_mutex);
    return m_held;
}

void SimDesktop::userPressesKey(quint16 keyCode, quint64 flags)
{
    // Pid 0 marks keys the user pressed, as opposed to those posted through input events.
    notifyKeyMonitors(KeyDownSeen{keyCode, flags, 0});
}

void SimDesktop::notifyKeyMonitors(const KeyDownSeen& seen)
{
    // As on the real desktop, the monitors' handlers run on the main thread: a key
    // posted by a run's worker reaches them later, through the main event loop.
    QCoreApplication* qapp = QCoreApplication::instance();
    // Off the main thread the call is queued to the main loop, and it is dropped there if the
    // desktop has been destroyed meanwhile.
    if (qapp && QThread::currentThread() != qapp->thread()) {
        const std::weak_ptr<int> alive = m_alive;
        QMetaObject::invokeMethod(qapp, [this, alive, seen] {
            if (!alive.expired())
                notifyKeyMonitors(seen);
        }, Qt::QueuedConnection);
        return;
    }
    std::lock_guard lock(m_mutex);
    // Handlers run on a copy, so one that removes itself does not disturb the loop.
    const auto handlers = m_monitors; // a handler may remove itself
    for (const auto& h : handlers)
        h(seen);
}

void SimDesktop::registerLauncher(const QString& applicationPath, std::function<SimApp&(SimDesktop&)> launch)
{
    std::lock_guard lock(m_mutex);
    m_launchers.insert(applicationPath, std::move(launch));
}

void SimDesktop::refuseOpening(const QString& applicationPath, const QString& error)
{
    std::lock_guard lock(m_mutex);
    // An empty error lifts the refusal for that path.
    if (error.isEmpty())
        m_openRefusals.remove(applicationPath);
    else
        m_openRefusals.insert(applicationPath, error);
}

void SimDesktop::setDefaultApplication(const QString& suffix, const QString& applicationPath)
{
    std::lock_guard lock(m_mutex);
    // Suffixes are lower-cased, as defaultApplication lower-cases the suffix it looks up.
    m_defaultApps.insert(suffix.toLower(), applicationPath);
}

QList<OpenRequest> SimDesktop::openRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_openRequests;
}

QList<QUrl> SimDesktop::openedUrls() const
{
    std::lock_guard lock(m_mutex);
    return m_openedUrls;
}

QStringList SimDesktop::trashed() const
{
    std::lock_guard lock(m_mutex);
    return m_trashed;
}

QString SimDesktop::trashPath() const
{
    // The same folder that moveToTrash moves items into.
    return tt::homePath(QStringLiteral(".Trash"));
}

QStringList SimDesktop::revealed() const
{
    std::lock_guard lock(m_mutex);
    return m_revealed;
}

int SimDesktop::relaunches() const
{
    std::lock_guard lock(m_mutex);
    return m_relaunches;
}

QList<QPair<QString, QString>> SimDesktop::notifications() const
{
    std::lock_guard lock(m_mutex);
    return m_notifications;
}

void SimDesktop::setAudioUnits(const QList<AudioComponentInfo>& components)
{
    std::lock_guard lock(m_mutex);
    m_audioUnits = components;
}

void SimDesktop::addAudioUnit(const AudioComponentInfo& component, AudioUnitMaker make)
{
    std::lock_guard lock(m_mutex);
    m_audioUnits << component;
    // Each maker is paired with its component so that instantiate can find it by type, subtype and
    // manufacturer.
    m_audioUnitMakers << qMakePair(component, std::move(make));
}

QList<SimDesktop::AudioEngineRecord> SimDesktop::audioEngines() const
{
    std::lock_guard lock(m_mutex);
    return m_engines;
}

void SimDesktop::setAudioEngineStartFailure(const QString& reason)
{
    std::lock_guard lock(m_mutex);
    m_engineStartFailure = reason;
}

} // namespace tt::sim
