#pragma once

// The user defaults: options, language, folders the user added, chosen
// applications. Backed by QSettings with a JSON file format that keeps value types
// (Booleans, numbers, texts, lists of texts, dictionaries) across launches.
//
// All functions are thread-safe.

#include <QString>
#include <QVariant>

namespace tt::Defaults {

QVariant value(const QString& key, const QVariant& fallback = {});
bool contains(const QString& key);
void setValue(const QString& key, const QVariant& value);
void remove(const QString& key);
// Writes pending changes to disk now.
void sync();

// Typed reads: a missing key, or a value of another type, gives the fallback.
bool boolValue(const QString& key, bool fallback);
QString stringValue(const QString& key, const QString& fallback = {});
// A list of texts; any other stored value gives an empty list.
QStringList stringList(const QString& key);

// The file the defaults live in (the user's configuration folder until changed).
QString filePath();
// Points the defaults at another file; the previous values are not carried over.
// Tests call it with a file in their temporary folder.
void useFile(const QString& path);

} // namespace tt::Defaults
