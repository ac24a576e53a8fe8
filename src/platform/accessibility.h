#pragma once

// Reading and driving other applications' interfaces through their accessibility
// elements.
//
// An element is an opaque handle (AxElement) that keeps its target alive and
// compares equal to every other handle of the same element. Reads answer a status
// and a value; they never throw. Every call may be made from any thread.
//
// On this machine the service answers "absent": no process is trusted and no other
// application's element can be made. Tests install the simulated desktop.

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

namespace tt {

// One element of an application's accessibility tree; null when empty.
class AxElement {
public:
    AxElement() = default;
    // ref keeps the target alive; key identifies it (equal keys, same element).
    AxElement(std::shared_ptr<const void> ref, quintptr key) : m_ref(std::move(ref)), m_key(key) {}

    bool isNull() const { return m_key == 0; }
    explicit operator bool() const { return !isNull(); }
    quintptr key() const { return m_key; }
    const std::shared_ptr<const void>& ref() const { return m_ref; }

    friend bool operator==(const AxElement& a, const AxElement& b) { return a.m_key == b.m_key; }
    friend bool operator!=(const AxElement& a, const AxElement& b) { return a.m_key != b.m_key; }

private:
    std::shared_ptr<const void> m_ref;
    quintptr m_key = 0;
};

inline size_t qHash(const AxElement& e, size_t seed = 0) { return ::qHash(e.key(), seed); }

// A text range in UTF-16 units ("AXSelectedTextRange").
struct AxRange {
    qint64 location = 0;
    qint64 length = 0;
    friend bool operator==(const AxRange&, const AxRange&) = default;
};

// An attribute's value: nothing, a text, a number, a Boolean, an element, a list of
// elements, a point, a size or a text range.
using AxValue = std::variant<std::monostate, QString, double, bool, AxElement, QList<AxElement>, QPointF, QSizeF, AxRange>;

enum class AxStatus {
    Success,
    Failure,               // the application refused or failed
    IllegalArgument,
    InvalidElement,        // null or vanished element
    CannotComplete,        // no answer within the messaging time-out, or the application quit
    AttributeUnsupported,
    ActionUnsupported,
    NoValue,
    NotTrusted,            // this process may not use accessibility
};

struct AxReply {
    AxStatus status = AxStatus::Failure;
    AxValue value;
    bool ok() const { return status == AxStatus::Success && !std::holds_alternative<std::monostate>(value); }

    // Typed views: empty/false/null when the value has another type.
    const QString* text() const { return std::get_if<QString>(&value); }
    std::optional<double> number() const;     // a number, or a Boolean as 0/1
    std::optional<bool> boolean() const;      // a Boolean, or a number as non-zero
    AxElement element() const;
    QList<AxElement> elements() const;        // a list of elements (empty otherwise)
};

// Attribute and action names of the accessibility interface.
namespace ax {
inline const QString Role = QStringLiteral("AXRole");
inline const QString Subrole = QStringLiteral("AXSubrole");
inline const QString Title = QStringLiteral("AXTitle");
inline const QString Description = QStringLiteral("AXDescription");
inline const QString Help = QStringLiteral("AXHelp");
inline const QString Value = QStringLiteral("AXValue");
inline const QString PlaceholderValue = QStringLiteral("AXPlaceholderValue");
inline const QString Identifier = QStringLiteral("AXIdentifier");
inline const QString Children = QStringLiteral("AXChildren");
inline const QString Parent = QStringLiteral("AXParent");
inline const QString Windows = QStringLiteral("AXWindows");
inline const QString Window = QStringLiteral("AXWindow");
inline const QString MenuBar = QStringLiteral("AXMenuBar");
inline const QString FocusedUIElement = QStringLiteral("AXFocusedUIElement");
inline const QString CloseButton = QStringLiteral("AXCloseButton");
inline const QString DefaultButton = QStringLiteral("AXDefaultButton");
inline const QString Position = QStringLiteral("AXPosition");
inline const QString Size = QStringLiteral("AXSize");
inline const QString Enabled = QStringLiteral("AXEnabled");
inline const QString Selected = QStringLiteral("AXSelected");
inline const QString Expanded = QStringLiteral("AXExpanded");
inline const QString Focused = QStringLiteral("AXFocused");
inline const QString Main = QStringLiteral("AXMain");
inline const QString Minimized = QStringLiteral("AXMinimized");
inline const QString Frontmost = QStringLiteral("AXFrontmost");
inline const QString Orientation = QStringLiteral("AXOrientation");
inline const QString MenuItemMarkChar = QStringLiteral("AXMenuItemMarkChar");
inline const QString Document = QStringLiteral("AXDocument");
inline const QString SelectedText = QStringLiteral("AXSelectedText");
inline const QString SelectedTextRange = QStringLiteral("AXSelectedTextRange");

inline const QString Press = QStringLiteral("AXPress");
inline const QString Confirm = QStringLiteral("AXConfirm");
inline const QString Raise = QStringLiteral("AXRaise");
inline const QString Cancel = QStringLiteral("AXCancel");
inline const QString ShowMenu = QStringLiteral("AXShowMenu");
} // namespace ax

class IAccessibility {
public:
    virtual ~IAccessibility() = default;

    // Whether this process may read and drive other applications. With prompt, the
    // system may show its own request when it may not yet.
    virtual bool isProcessTrusted(bool prompt) = 0;

    // The application element of a process (null when it cannot be made).
    virtual AxElement applicationElement(qint64 pid) = 0;
    // The process an element belongs to (0 when unknown).
    virtual qint64 processId(const AxElement& element) = 0;

    virtual AxReply attribute(const AxElement& element, const QString& name) = 0;
    virtual QStringList attributeNames(const AxElement& element) = 0;
    virtual AxStatus setAttribute(const AxElement& element, const QString& name, const AxValue& value) = 0;

    virtual AxStatus performAction(const AxElement& element, const QString& action) = 0;
    virtual QStringList actionNames(const AxElement& element) = 0;

    // The longest any later call through this handle (and its copies) may wait for
    // the application's answer. Another handle of the same element, and the
    // elements read through this one, keep the system's default.
    virtual AxStatus setMessagingTimeout(const AxElement& element, double seconds) = 0;
};

// This machine: no process is trusted and no other application can be read.
class AbsentAccessibility final : public IAccessibility {
public:
    bool isProcessTrusted(bool prompt) override;
    AxElement applicationElement(qint64 pid) override;
    qint64 processId(const AxElement& element) override;
    AxReply attribute(const AxElement& element, const QString& name) override;
    QStringList attributeNames(const AxElement& element) override;
    AxStatus setAttribute(const AxElement& element, const QString& name, const AxValue& value) override;
    AxStatus performAction(const AxElement& element, const QString& action) override;
    QStringList actionNames(const AxElement& element) override;
    AxStatus setMessagingTimeout(const AxElement& element, double seconds) override;
};

} // namespace tt
