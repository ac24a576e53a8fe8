#pragma once

// Property lists (XML and binary) through libplist.
//
// A plist is read into a QVariant tree: QVariantMap (dictionary), QVariantList
// (array), QString (NFC), qint64 (integer), double, bool, QByteArray (data),
// QDateTime (UTC date) and tt::Plist::Uid (keyed-archive reference). A document
// remembers the format it came in so that a rewrite keeps it.

#include "platform/errors.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace tt::Plist {

enum class Format { Xml, Binary };

struct Uid {
    quint64 value = 0;
    friend bool operator==(const Uid&, const Uid&) = default;
};

struct Document {
    QVariant root;
    Format format = Format::Xml;
};

// Parses XML or binary plist bytes; nullopt (with a message) when they are not a plist.
std::optional<Document> parse(const QByteArray& bytes, QString* error = nullptr);
std::optional<Document> readFile(const QString& path, QString* error = nullptr);

// Serialises a tree in the given format.
QByteArray serialise(const QVariant& root, Format format);
// Writes atomically; the previous file stays whole on failure.
FileResult writeFile(const QString& path, const QVariant& root, Format format);
inline FileResult writeFile(const QString& path, const Document& doc)
{
    return writeFile(path, doc.root, doc.format);
}

// Whether a value is an integer of any width (as read, or as the program made it).
bool isInteger(const QVariant& value);
// Its value when it is one.
std::optional<qint64> integer(const QVariant& value);

// Whether bytes start like a binary plist ("bplist").
bool isBinary(const QByteArray& bytes);

} // namespace tt::Plist

Q_DECLARE_METATYPE(tt::Plist::Uid)
