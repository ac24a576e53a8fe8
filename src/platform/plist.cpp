/*
 * Converts between libplist node trees and QVariant trees. parse() picks the binary or XML reader
 * by the "bplist" prefix, lets toVariant() copy the tree, frees the nodes through NodePtr and
 * records the format. serialise() builds nodes with fromVariant(), has libplist encode them, then
 * frees both the tree and the output buffer. Strings and dictionary keys are normalised to NFC in
 * both directions. Dates are shifted between the 2001 epoch and the Unix one.
 */
#include "platform/plist.h"

#include "platform/localisation.h"

#include "platform/jsonfile.h"
#include "platform/text.h"

#include <QFile>
#include <QTimeZone>

#include <plist/plist.h>

#include <limits>
#include <memory>

namespace tt::Plist {

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the epoch of plist dates.
constexpr qint64 kMacEpochOffset = 978307200;

// Lets a unique_ptr own a libplist node, so every exit from parse() and serialise() frees the
// whole tree exactly once.
struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using NodePtr = std::unique_ptr<void, NodeDeleter>;

QVariant toVariant(plist_t node, int depth)
{
    // Nesting deeper than 512 levels yields an invalid QVariant instead of recursing further,
    // which bounds the stack on deeply nested input.
    if (!node || depth > 512)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return bool(b);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return static_cast<qint64>(v);
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(node, &len);
        // Exactly len bytes are decoded as UTF-8, then normalised to NFC.
        return text::nfc(QString::fromUtf8(s, static_cast<qsizetype>(len)));
    }
    case PLIST_DATA: {
        uint64_t len = 0;
        const char* p = plist_get_data_ptr(node, &len);
        return QByteArray(p, static_cast<qsizetype>(len));
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // sec counts from 2001-01-01 UTC: sec 0 with usec 500000 gives 978307200 s plus 500 ms
        // since 1970, which is half a second into 2001.
        return QDateTime::fromMSecsSinceEpoch((qint64(sec) + kMacEpochOffset) * 1000 + usec / 1000, Qt::UTC);
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return QVariant::fromValue(Uid{v});
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        list.reserve(n);
        for (uint32_t i = 0; i < n; ++i)
            list << toVariant(plist_array_get_item(node, i), depth + 1);
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            // The loop ends when no key comes back. Each key returned is released with free(), and
            // so is the iterator after the loop.
            plist_dict_next_item(node, it, &key, &value);
            if (!key)
                break;
            map.insert(text::nfc(QString::fromUtf8(key)), toVariant(value, depth + 1));
            free(key);
        }
        free(it);
        // XML has no UID type: a keyed-archive reference is written {"CF$UID": n}.
        if (map.size() == 1) {
            // Only a one-entry dictionary whose CF$UID value is an integer becomes a Uid;
            // {"CF$UID": 3, "x": 1} stays a map.
            const auto ref = map.constFind(QStringLiteral("CF$UID"));
            if (ref != map.constEnd() && ref->typeId() == QMetaType::LongLong)
                return QVariant::fromValue(Uid{static_cast<quint64>(ref->toLongLong())});
        }
        return map;
    }
    default:
        return {};
    }
}

plist_t fromVariant(const QVariant& v)
{
    // A Uid read from either format goes back as a UID node.
    if (v.metaType() == QMetaType::fromType<Uid>())
        return plist_new_uid(v.value<Uid>().value);
    // Every integer width, from short to unsigned long long, goes through toLongLong() into one
    // plist integer node.
    if (isInteger(v))
        return plist_new_uint(static_cast<uint64_t>(v.toLongLong()));
    switch (v.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(v.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return plist_new_data(b.constData(), static_cast<uint64_t>(b.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 ms = v.toDateTime().toMSecsSinceEpoch() - kMacEpochOffset * 1000;
        // Seconds are rounded towards minus infinity so that the microseconds stay in [0,
        // 1000000): 1.5 s before 2001 gives ms -1500, sec -2 and usec 500000.
        const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        return plist_new_date(static_cast<int32_t>(sec), static_cast<int32_t>((ms - sec * 1000) * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : v.toList())
            plist_array_append_item(array, fromVariant(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = v.toMap();
        // Keys go out in NFC, like the string values in the default case.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            plist_dict_set_item(dict, text::nfc(it.key()).toUtf8().constData(), fromVariant(it.value()));
        return dict;
    }
    default:
        // Any other type, QString included, is written as its toString() text in NFC; a type that
        // toString() cannot convert yields an empty string.
        return plist_new_string(text::nfc(v.toString()).toUtf8().constData());
    }
}

} // namespace

bool isBinary(const QByteArray& bytes)
{
    return bytes.startsWith("bplist");
}

std::optional<Document> parse(const QByteArray& bytes, QString* error)
{
    // libplist takes the length as uint32_t, so larger inputs are refused before the cast; empty
    // input is refused too.
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        if (error)
            *error = QStringLiteral("empty or oversized property list");
        return std::nullopt;
    }
    plist_t raw = nullptr;
    const bool binary = isBinary(bytes);
    if (binary)
        plist_from_bin(bytes.constData(), static_cast<uint32_t>(bytes.size()), &raw);
    else
        plist_from_xml(bytes.constData(), static_cast<uint32_t>(bytes.size()), &raw);
    NodePtr node(raw);
    // raw stays null when the bytes do not parse, in either format.
    if (!node) {
        if (error)
            *error = QStringLiteral("not a property list");
        return std::nullopt;
    }
    // The format read is kept so that writeFile(path, doc) writes the document back in the same
    // format.
    return Document{toVariant(raw, 0), binary ? Format::Binary : Format::Xml};
}

std::optional<Document> readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

QByteArray serialise(const QVariant& root, Format format)
{
    NodePtr node(fromVariant(root));
    char* out = nullptr;
    uint32_t len = 0;
    QByteArray bytes;
    if (format == Format::Binary) {
        plist_to_bin(static_cast<plist_t>(node.get()), &out, &len);
        bytes = QByteArray(out, static_cast<qsizetype>(len));
        plist_to_bin_free(out);
    } else {
        plist_to_xml(static_cast<plist_t>(node.get()), &out, &len);
        bytes = QByteArray(out, static_cast<qsizetype>(len));
        plist_to_xml_free(out);
    }
    return bytes;
}

bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

std::optional<qint64> integer(const QVariant& value)
{
    if (!isInteger(value))
        return std::nullopt;
    return value.toLongLong();
}

FileResult writeFile(const QString& path, const QVariant& root, Format format)
{
    const QByteArray bytes = serialise(root, format);
    // An empty result means libplist produced no output; nothing is written and the existing file
    // is left as it was.
    if (bytes.isEmpty()) {
        const QString detail = QStringLiteral("property list could not be encoded");
        return FileResult::failure(FileResult::Code::CannotWrite, ::tr("Impossible d’écrire « %@ » : %@", path, detail), detail);
    }
    return writeFileAtomically(path, bytes);
}

} // namespace tt::Plist
