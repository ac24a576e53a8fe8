#pragma once

// Keyed archives: the property-list layout in which macOS programs archive an
// object graph ("$archiver" NSKeyedArchiver, "$version" 100000, "$top" {"root"},
// "$objects" with "$null" first and references as plist UIDs).
//
// archive() writes a tree of plist values the way the platform archives the same
// tree read with mutable containers: dictionaries as NSMutableDictionary
// ("NS.keys", "NS.objects"), arrays as NSMutableArray ("NS.objects"), dates as
// NSDate ("NS.time"), texts, numbers, booleans and data inline. Equal texts and
// numbers are stored once.

#include <QByteArray>
#include <QVariant>

#include <optional>

namespace tt::KeyedArchive {

// A binary property list holding the archive of `root` (a tree of the types of
// tt::Plist). Empty when the tree cannot be encoded.
QByteArray archive(const QVariant& root);

// The tree an archive holds, or nullopt when the bytes are not a keyed archive of
// dictionaries, arrays, dates and inline values (or refer outside "$objects").
std::optional<QVariant> unarchive(const QByteArray& bytes);

} // namespace tt::KeyedArchive
