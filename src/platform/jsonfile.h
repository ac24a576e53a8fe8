#pragma once

// The program's JSON files. Objects are written with their keys sorted, either
// indented or compact, in one atomic write. A missing or unreadable file reads as
// empty, so that callers rebuild it.

#include "platform/errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QString>

namespace tt::JsonFile {

enum class Style { Pretty, Compact };

// The document in a file, or nullopt-like empty document when the file is missing,
// unreadable or not valid JSON (ok tells which, when given).
QJsonDocument read(const QString& path, bool* ok = nullptr);
QJsonObject readObject(const QString& path, bool* ok = nullptr);
QJsonArray readArray(const QString& path, bool* ok = nullptr);

// Files of texts: a file that is there but unusable (cannot be opened, not valid
// JSON, not of the expected shape, a value that is not a text) reads Unreadable.

// A JSON object whose every value is a text, keys and values in NFC. The output is
// only changed when the outcome is Ok.
ReadOutcome readTextObject(const QString& path, QMap<QString, QString>* out);
// A JSON array of texts, in NFC. The output is only changed when the outcome is Ok.
ReadOutcome readTextArray(const QString& path, QStringList* out);

// Text values of the document come back in canonical composition (NFC).
QJsonValue normalised(const QJsonValue& value);

// Writes the document atomically, creating the parent folder. On failure the old
// file stays untouched.
FileResult write(const QString& path, const QJsonDocument& doc, Style style);
FileResult write(const QString& path, const QJsonObject& object, Style style);
FileResult write(const QString& path, const QJsonArray& array, Style style);

// The bytes write() would store.
QByteArray encode(const QJsonDocument& doc, Style style);

} // namespace tt::JsonFile

namespace tt {
// Writes bytes to a file atomically (temporary sibling, then rename), creating the
// parent folder. The previous file stays as it was when anything fails.
FileResult writeFileAtomically(const QString& path, const QByteArray& bytes);

// The bytes of a file: Absent when nothing is there (a dangling link is there),
// Unreadable when it is not a file or cannot be read whole. The output is only
// changed when the outcome is Ok.
ReadOutcome readFileBytes(const QString& path, QByteArray* out);

// Moves a file that does not read aside, as "<name>-illisible-<yyyyMMdd-HHmmss>[-n].<ext>"
// in the same folder (time from tt::clock()), so that writing a fresh one never
// loses what the user had. Returns the new path, or an empty text when the file is
// still in the way.
QString moveUnreadableAside(const QString& path);
} // namespace tt
