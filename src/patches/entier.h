#pragma once

// An integer of a property list or channel dictionary, whatever its stored width.

#include <QVariant>

#include <optional>

namespace Patches {

inline std::optional<qint64> entier(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toLongLong();
    default:
        return std::nullopt;
    }
}

} // namespace Patches
