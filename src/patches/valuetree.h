#pragma once

// The binary stream form of a tree of typed nodes, as some players keep their
// plug-in state: each node is its type name, its named properties with typed
// values and its child nodes, written depth first. Their preset files hold the same
// tree as XML, whose attributes carry no types: the types are taken from an encoded
// tree of the same player.
//
// Node: type name (UTF-8, zero byte), property count, per property its name (UTF-8,
// zero byte), the size of its typed value and the typed value, child count, the
// children. Counts and sizes are compressed integers (cint). A typed value is a
// type byte and its payload: 1 int32, 2 true, 3 false, 4 double, 5 UTF-8 text and a
// zero byte, 6 int64 (numbers little-endian).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace ValueTree {

// One XML element: its name, its attributes in document order, its child elements.
struct Element {
    QString nom;
    QList<QPair<QString, QString>> attributs = {};
    QList<Element> enfants = {};
    friend bool operator==(const Element&, const Element&) = default;
};

// The root element of an XML document; nothing when the bytes are not
// well-formed XML or hold no element. Text, comments and processing instructions
// are left out.
std::optional<Element> lireXML(const QByteArray& xml);

// Property name → type byte.
using Types = QHash<QString, quint8>;

// The encoded tree of an element. An attribute takes the type its name has in
// `types` (text when absent); a number type whose text is no number, or whose value
// does not fit, is written as text.
QByteArray depuisXML(const Element& racine, const Types& types);

// The type of every property name in an encoded tree; the first occurrence in
// depth-first order decides. Reading stops quietly where the bytes end early.
Types types(const QByteArray& arbre);

// A non-negative integer compressed: a count byte n (1 to 8), then the n low bytes,
// least significant first (zero is 01 00, 300 is 02 2C 01).
QByteArray cint(quint64 valeur);

// Reads one compressed integer at `position` and moves past it: the low 7 bits of
// the first byte count the bytes that follow (those after the eighth add nothing),
// bit 7 makes the value negative. Nothing, with the position unchanged, when the
// bytes end first.
std::optional<qint64> lireCint(const QByteArray& octets, qint64& position);

} // namespace ValueTree
