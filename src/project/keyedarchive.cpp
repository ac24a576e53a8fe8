/*
 * Converts a tree of QVariant values to and from a keyed-archive property list. In that list, a
 * flat "$objects" array holds every value, index 0 is the "$null" marker, containers refer to
 * their items by Uid, and "$top" names the root. Archiver walks the tree depth first. It reserves
 * each container's slot before encoding its children, and it stores each scalar and each class
 * description only once. Unarchiver follows the references back into maps, lists, dates, strings
 * and bytes. Both stop past kMaxDepth and report failure as nullopt; archive() then returns an
 * empty byte array.
 */
#include "project/keyedarchive.h"

#include "platform/plist.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTimeZone>

namespace tt::KeyedArchive {

namespace {

using Plist::Uid;

// This is written as "$version"; unarchive() does not check it.
constexpr qint64 kVersion = 100000;
// NS.time counts seconds from a later reference point than Qt's milliseconds since the Unix epoch;
// this offset converts between the two.
constexpr qint64 kMacEpochOffsetMs = 978307200LL * 1000;
// This is also what ends decoding of a reference cycle, which then fails instead of recursing
// forever.
constexpr int kMaxDepth = 512;

QVariant uid(quint64 n) { return QVariant::fromValue(Uid{n}); }

bool isUid(const QVariant& v) { return v.metaType() == QMetaType::fromType<Uid>(); }

class Archiver {
public:
    // Slot 0 is the null marker, so reference 0 means "no value".
    Archiver() { m_objects << QStringLiteral("$null"); }

    // The reference of a value, appending what it needs to "$objects".
    std::optional<quint64> encode(const QVariant& v, int depth)
    {
        // A failure anywhere propagates up, and the whole archive fails.
        if (depth > kMaxDepth)
            return std::nullopt;
        if (!v.isValid())
            return 0; // $null
        if (isUid(v))
            return inlineValue(QStringLiteral("i:%1").arg(v.value<Uid>().value), qint64(v.value<Uid>().value));
        // Equal integers share one slot: a second 7 reuses the first one's index.
        if (const std::optional<qint64> n = Plist::integer(v))
            return inlineValue(QStringLiteral("i:%1").arg(*n), *n);
        switch (v.typeId()) {
        case QMetaType::QVariantMap: {
            const QVariantMap map = v.toMap();
            // The slot is reserved before the children so the dictionary precedes them. For
            // example, {"a": 1} yields $null at 0, the dictionary at 1, "a" at 2, 1 at 3 and its
            // class at 4.
            const quint64 self = reserve();
            QVariantList keys, objects;
            // All keys are encoded before any value. Both loops walk the map in the same order, so
            // keys and objects line up by position.
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                const auto k = encode(it.key(), depth + 1);
                if (!k)
                    return std::nullopt;
                keys << uid(*k);
            }
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                const auto o = encode(it.value(), depth + 1);
                if (!o)
                    return std::nullopt;
                objects << uid(*o);
            }
            QVariantMap entry;
            entry.insert(QStringLiteral("NS.keys"), keys);
            entry.insert(QStringLiteral("NS.objects"), objects);
            entry.insert(QStringLiteral("$class"),
                         classRef({QStringLiteral("NSMutableDictionary"), QStringLiteral("NSDictionary"), QStringLiteral("NSObject")}));
            // This fills the slot reserved above.
            m_objects[qsizetype(self)] = entry;
            return self;
        }
        case QMetaType::QVariantList:
        // A QStringList goes through toList() and is archived as an ordinary array.
        case QMetaType::QStringList: {
            const QVariantList list = v.toList();
            const quint64 self = reserve();
            QVariantList objects;
            for (const QVariant& item : list) {
                const auto o = encode(item, depth + 1);
                if (!o)
                    return std::nullopt;
                objects << uid(*o);
            }
            QVariantMap entry;
            entry.insert(QStringLiteral("NS.objects"), objects);
            entry.insert(QStringLiteral("$class"),
                         classRef({QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"), QStringLiteral("NSObject")}));
            m_objects[qsizetype(self)] = entry;
            return self;
        }
        case QMetaType::QDateTime: {
            const quint64 self = reserve();
            QVariantMap entry;
            // A QDateTime equal to the offset gives 0.0.
            entry.insert(QStringLiteral("NS.time"), double(v.toDateTime().toMSecsSinceEpoch() - kMacEpochOffsetMs) / 1000.0);
            entry.insert(QStringLiteral("$class"), classRef({QStringLiteral("NSDate"), QStringLiteral("NSObject")}));
            m_objects[qsizetype(self)] = entry;
            return self;
        }
        // Byte arrays are appended as they are, with no sharing: two equal arrays take two slots.
        case QMetaType::QByteArray:
            m_objects << v;
            return quint64(m_objects.size() - 1);
        case QMetaType::Bool:
            // Distinct key prefixes keep true, 1 and "1" in separate slots ("b:1", "i:1", "s:1").
            return inlineValue(v.toBool() ? QStringLiteral("b:1") : QStringLiteral("b:0"), v.toBool());
        case QMetaType::Double:
        case QMetaType::Float:
            // With 17 significant digits, two different doubles never produce the same key.
            return inlineValue(QStringLiteral("r:%1").arg(v.toDouble(), 0, 'g', 17), v.toDouble());
        case QMetaType::QString:
            return inlineValue(QStringLiteral("s:") + v.toString(), v.toString());
        // Any other type, such as a QUrl, cannot be encoded and fails the archive.
        default:
            return std::nullopt;
        }
    }

    QVariant root(quint64 top) const
    {
        QVariantMap archive;
        archive.insert(QStringLiteral("$version"), kVersion);
        archive.insert(QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver"));
        archive.insert(QStringLiteral("$top"), QVariantMap{{QStringLiteral("root"), uid(top)}});
        archive.insert(QStringLiteral("$objects"), m_objects);
        return archive;
    }

private:
    // This appends an invalid placeholder that the caller overwrites once the children are
    // encoded.
    quint64 reserve()
    {
        m_objects << QVariant();
        return quint64(m_objects.size() - 1);
    }

    // Values are shared by key: the first call stores the value, and later calls with the same key
    // return its index.
    quint64 inlineValue(const QString& key, const QVariant& value)
    {
        const auto it = m_inline.constFind(key);
        if (it != m_inline.constEnd())
            return *it;
        m_objects << value;
        const quint64 ref = quint64(m_objects.size() - 1);
        m_inline.insert(key, ref);
        return ref;
    }

    // A class is described once, after the first object of that class.
    QVariant classRef(const QStringList& chain)
    {
        // Classes are looked up by their first name only, so a later chain with the same first
        // name reuses the earlier description.
        const auto it = m_classes.constFind(chain.first());
        if (it != m_classes.constEnd())
            return uid(*it);
        QVariantMap entry;
        entry.insert(QStringLiteral("$classname"), chain.first());
        entry.insert(QStringLiteral("$classes"), QVariant(chain));
        m_objects << entry;
        const quint64 ref = quint64(m_objects.size() - 1);
        m_classes.insert(chain.first(), ref);
        return uid(ref);
    }

    QVariantList m_objects;
    // This maps an inline key such as "s:abc" to its slot.
    QHash<QString, quint64> m_inline;
    // This maps a class name to the slot of its description.
    QHash<QString, quint64> m_classes;
};

class Unarchiver {
public:
    explicit Unarchiver(QVariantList objects) : m_objects(std::move(objects)) {}

    std::optional<QVariant> decode(const QVariant& ref, int depth) const
    {
        // A reference must be a Uid within "$objects"; anything else fails.
        if (!isUid(ref) || depth > kMaxDepth)
            return std::nullopt;
        const quint64 n = ref.value<Uid>().value;
        if (n >= quint64(m_objects.size()))
            return std::nullopt;
        if (n == 0)
            return QVariant();
        const QVariant& object = m_objects.at(qsizetype(n));
        // Strings, numbers and raw bytes are returned as they are stored.
        if (object.typeId() != QMetaType::QVariantMap)
            return object;
        const QVariantMap entry = object.toMap();
        // Keys must decode to strings. A repeated key keeps the last value, because insert()
        // replaces the earlier one.
        if (entry.contains(QStringLiteral("NS.keys"))) {
            const QVariantList keys = entry.value(QStringLiteral("NS.keys")).toList();
            const QVariantList values = entry.value(QStringLiteral("NS.objects")).toList();
            if (keys.size() != values.size())
                return std::nullopt;
            QVariantMap map;
            for (qsizetype i = 0; i < keys.size(); ++i) {
                const auto k = decode(keys.at(i), depth + 1);
                const auto o = decode(values.at(i), depth + 1);
                if (!k || !o || k->typeId() != QMetaType::QString)
                    return std::nullopt;
                map.insert(k->toString(), *o);
            }
            return map;
        }
        if (entry.contains(QStringLiteral("NS.objects"))) {
            QVariantList list;
            for (const QVariant& item : entry.value(QStringLiteral("NS.objects")).toList()) {
                const auto o = decode(item, depth + 1);
                if (!o)
                    return std::nullopt;
                list << *o;
            }
            return list;
        }
        if (entry.contains(QStringLiteral("NS.time"))) {
            const double seconds = entry.value(QStringLiteral("NS.time")).toDouble();
            // The qint64 cast truncates toward zero, so sub-millisecond parts are lost. The result
            // is always in UTC.
            return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0) + kMacEpochOffsetMs, Qt::UTC);
        }
        // These forms are accepted even though Archiver never writes them: it stores strings
        // inline and bytes raw.
        if (entry.contains(QStringLiteral("NS.string")))
            return entry.value(QStringLiteral("NS.string")).toString();
        if (entry.contains(QStringLiteral("NS.bytes")))
            return entry.value(QStringLiteral("NS.bytes")).toByteArray();
        if (entry.contains(QStringLiteral("NS.data")))
            return entry.value(QStringLiteral("NS.data")).toByteArray();
        // Any other dictionary, such as a class description referenced directly, fails.
        return std::nullopt;
    }

private:
    QVariantList m_objects;
};

} // namespace

// The result is a binary property list, or an empty QByteArray when any value cannot be encoded.
QByteArray archive(const QVariant& root)
{
    Archiver archiver;
    const auto top = archiver.encode(root, 0);
    if (!top)
        return {};
    return Plist::serialise(archiver.root(*top), Plist::Format::Binary);
}

std::optional<QVariant> unarchive(const QByteArray& bytes)
{
    // The document must have a dictionary root whose "$archiver" is "NSKeyedArchiver", a list
    // "$objects" and a map "$top".
    const auto doc = Plist::parse(bytes);
    if (!doc || doc->root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap archive = doc->root.toMap();
    if (archive.value(QStringLiteral("$archiver")).toString() != QStringLiteral("NSKeyedArchiver"))
        return std::nullopt;
    const QVariant objects = archive.value(QStringLiteral("$objects"));
    const QVariant top = archive.value(QStringLiteral("$top"));
    if (objects.typeId() != QMetaType::QVariantList || top.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    // A missing "root" entry is not a Uid, so decoding returns nullopt.
    return Unarchiver(objects.toList()).decode(top.toMap().value(QStringLiteral("root")), 0);
}

} // namespace tt::KeyedArchive
