/*
 * Turns an attribute reply's variant value into typed views and supplies the absent accessibility
 * service, which refuses each call. Reads, writes, actions and time-outs answer NotTrusted,
 * lookups answer a null element or process 0, and name lists come back empty.
 */
#include "platform/accessibility.h"

namespace tt {

std::optional<double> AxReply::number() const
{
    if (const double* d = std::get_if<double>(&value))
        return *d;
    // A Boolean reads as 1.0 or 0.0, so a caller wanting a number accepts either type; a text,
    // element, list or empty value gives nullopt.
    if (const bool* b = std::get_if<bool>(&value))
        return *b ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<bool> AxReply::boolean() const
{
    if (const bool* b = std::get_if<bool>(&value))
        return *b;
    // Any non-zero number counts as true, NaN included.
    if (const double* d = std::get_if<double>(&value))
        return *d != 0.0;
    return std::nullopt;
}

AxElement AxReply::element() const
{
    if (const AxElement* e = std::get_if<AxElement>(&value))
        return *e;
    // Any other type gives a null element (key 0), testable with isNull().
    return {};
}

QList<AxElement> AxReply::elements() const
{
    if (const QList<AxElement>* l = std::get_if<QList<AxElement>>(&value))
        return *l;
    return {};
}

bool AbsentAccessibility::isProcessTrusted(bool)
{
    return false;
}

AxElement AbsentAccessibility::applicationElement(qint64)
{
    return {};
}

qint64 AbsentAccessibility::processId(const AxElement&)
{
    return 0;
}

AxReply AbsentAccessibility::attribute(const AxElement&, const QString&)
{
    // The empty monostate value also makes ok() false, besides the status.
    return {AxStatus::NotTrusted, {}};
}

QStringList AbsentAccessibility::attributeNames(const AxElement&)
{
    return {};
}

AxStatus AbsentAccessibility::setAttribute(const AxElement&, const QString&, const AxValue&)
{
    return AxStatus::NotTrusted;
}

AxStatus AbsentAccessibility::performAction(const AxElement&, const QString&)
{
    return AxStatus::NotTrusted;
}

QStringList AbsentAccessibility::actionNames(const AxElement&)
{
    return {};
}

AxStatus AbsentAccessibility::setMessagingTimeout(const AxElement&, double)
{
    return AxStatus::NotTrusted;
}

} // namespace tt
