/*
 * Checks tt::KeyedArchive against readers other than its own: libplist walks the binary layout of
 * an archived tree, a round trip through unarchive compares values, hand-built plists check what
 * unarchive refuses, and Python's plistlib rebuilds the tree from a temporary file.
 * articulationSet supplies one nested map with text, integers, a double, a boolean, bytes, a
 * repeated string and an empty list, so that shared strings and shared class records can be
 * counted. Node, stringOf and uidOf wrap the libplist C calls so the parsed tree is freed and
 * string buffers released.
 */
#include "project/keyedarchive.h"

#include "platform/plist.h"

#include "support/temphome.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using tt::Plist::Uid;

// "Legato" appears in two inner maps so the layout test can check that equal strings are stored
// once; the trailing empty list covers an array with no elements.
QVariantMap articulationSet()
{
    return {
        {QStringLiteral("Name"), QStringLiteral("Cordes · legato")},
        {QStringLiteral("ID"), qint64(1001)},
        {QStringLiteral("Gain"), 0.5},
        {QStringLiteral("Active"), true},
        {QStringLiteral("Blob"), QByteArray("\x00\x01\xFF", 3)},
        {QStringLiteral("Switches"),
         QVariantList{QVariantMap{{QStringLiteral("Name"), QStringLiteral("Legato")}, {QStringLiteral("ID"), qint64(1)}},
                      QVariantMap{{QStringLiteral("Name"), QStringLiteral("Legato")}, {QStringLiteral("ID"), qint64(2)}},
                      QVariantList{}}},
    };
}

// Deleter that lets a unique_ptr free a parsed tree with plist_free; only the root is owned, and
// nodes fetched from it by dict or array lookups belong to that tree.
struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using Node = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

// plist_get_string_val allocates a copy, so it is copied into a std::string and freed; if nothing
// was written, s stays null and the result is empty.
std::string stringOf(plist_t node)
{
    char* s = nullptr;
    plist_get_string_val(node, &s);
    std::string out = s ? s : "";
    free(s);
    return out;
}

// v starts at zero, so the result is 0 if plist_get_uid_val writes nothing.
quint64 uidOf(plist_t node)
{
    uint64_t v = 0;
    plist_get_uid_val(node, &v);
    return v;
}

} // namespace

// References in the archive are UIDs that index $objects: the root UID must be 1, each dictionary
// key is a UID to a string object, and $class is a UID to a class record whose $classes chain ends
// in NSObject; $objects[0] is the "$null" marker.
TEST(KeyedArchive, LayoutReadBackByLibplist)
{
    const QByteArray bytes = tt::KeyedArchive::archive(QVariantMap{{QStringLiteral("ArticulationHandler"), articulationSet()}});
    ASSERT_TRUE(bytes.startsWith("bplist00"));
    plist_t raw = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &raw);
    Node root(raw);
    ASSERT_TRUE(root);
    ASSERT_EQ(plist_get_node_type(root.get()), PLIST_DICT);
    EXPECT_EQ(stringOf(plist_dict_get_item(root.get(), "$archiver")), "NSKeyedArchiver");
    uint64_t version = 0;
    plist_get_uint_val(plist_dict_get_item(root.get(), "$version"), &version);
    EXPECT_EQ(version, 100000u);
    plist_t top = plist_dict_get_item(plist_dict_get_item(root.get(), "$top"), "root");
    ASSERT_EQ(plist_get_node_type(top), PLIST_UID);
    EXPECT_EQ(uidOf(top), 1u);

    plist_t objects = plist_dict_get_item(root.get(), "$objects");
    ASSERT_EQ(plist_get_node_type(objects), PLIST_ARRAY);
    EXPECT_EQ(stringOf(plist_array_get_item(objects, 0)), "$null");
    plist_t dict = plist_array_get_item(objects, 1);
    plist_t keys = plist_dict_get_item(dict, "NS.keys");
    ASSERT_EQ(plist_array_get_size(keys), 1u);
    plist_t key = plist_array_get_item(keys, 0);
    ASSERT_EQ(plist_get_node_type(key), PLIST_UID);
    EXPECT_EQ(stringOf(plist_array_get_item(objects, uint32_t(uidOf(key)))), "ArticulationHandler");
    plist_t cls = plist_array_get_item(objects, uint32_t(uidOf(plist_dict_get_item(dict, "$class"))));
    EXPECT_EQ(stringOf(plist_dict_get_item(cls, "$classname")), "NSMutableDictionary");
    plist_t chain = plist_dict_get_item(cls, "$classes");
    ASSERT_EQ(plist_array_get_size(chain), 3u);
    EXPECT_EQ(stringOf(plist_array_get_item(chain, 2)), "NSObject");

    // Equal texts are stored once; every class is described once.
    int legato = 0, dictionaryClasses = 0, arrayClasses = 0;
    // Walks the whole object table: the two "Legato" values must collapse to one string object,
    // and the dictionary and array class records must each appear once however many maps and lists
    // refer to them.
    for (uint32_t i = 0; i < plist_array_get_size(objects); ++i) {
        plist_t o = plist_array_get_item(objects, i);
        if (plist_get_node_type(o) == PLIST_STRING && stringOf(o) == "Legato")
            ++legato;
        if (plist_get_node_type(o) == PLIST_DICT && plist_dict_get_item(o, "$classname")) {
            const std::string name = stringOf(plist_dict_get_item(o, "$classname"));
            dictionaryClasses += name == "NSMutableDictionary";
            arrayClasses += name == "NSMutableArray";
        }
    }
    EXPECT_EQ(legato, 1);
    EXPECT_EQ(dictionaryClasses, 1);
    EXPECT_EQ(arrayClasses, 1);
}

// Adds a UTC date and an empty map, cases the layout test does not cover; the whole tree must come
// back equal as a QVariant.
TEST(KeyedArchive, RoundTrip)
{
    QVariantMap tree = articulationSet();
    tree.insert(QStringLiteral("When"), QDateTime(QDate(2024, 3, 1), QTime(12, 30, 15), Qt::UTC));
    tree.insert(QStringLiteral("Empty"), QVariantMap{});
    const auto back = tt::KeyedArchive::unarchive(tt::KeyedArchive::archive(tree));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, QVariant(tree));
}

TEST(KeyedArchive, UnarchiveRefusesWhatIsNoArchive)
{
    using tt::Plist::Format;
    using tt::Plist::serialise;
    // Wraps a given object table and root UID in a valid archive envelope, so each case below only
    // damages the contents.
    auto archiveOf = [](const QVariantList& objects, quint64 top) {
        return serialise(QVariantMap{{QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
                                     {QStringLiteral("$version"), qint64(100000)},
                                     {QStringLiteral("$top"), QVariantMap{{QStringLiteral("root"), QVariant::fromValue(Uid{top})}}},
                                     {QStringLiteral("$objects"), objects}},
                         Format::Binary);
    };
    // An array whose single element is UID 1, its own slot once placed at index 1; following it
    // would never end.
    const QVariantMap selfRef{{QStringLiteral("NS.objects"), QVariantList{QVariant::fromValue(Uid{1})}}};
    struct Case { const char* what; QByteArray bytes; };
    const QList<Case> cases = {
        {"not a plist", "hello"},
        {"plain plist", serialise(QVariantMap{{QStringLiteral("a"), 1}}, Format::Binary)},
        {"root out of range", archiveOf({QStringLiteral("$null")}, 5)},
        {"array that contains itself", archiveOf({QStringLiteral("$null"), selfRef}, 1)},
        {"unknown object", archiveOf({QStringLiteral("$null"), QVariantMap{{QStringLiteral("x"), 1}}}, 1)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(tt::KeyedArchive::unarchive(c.bytes).has_value()) << c.what;
    // A root that is a plain string object is accepted and unarchived to that string.
    EXPECT_EQ(tt::KeyedArchive::unarchive(archiveOf({QStringLiteral("$null"), QStringLiteral("texte")}, 1)),
              QVariant(QStringLiteral("texte")));
}

// python3's plistlib reads the archive as another implementation would; the helper
// resolves the references and prints the tree as JSON.
TEST(KeyedArchive, ReadByPythonPlistlib)
{
    // Skipped rather than failed when python3 cannot be found on the path.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    tt::test::TempHome home;
    QVariantMap tree = articulationSet();
    tree.remove(QStringLiteral("Blob")); // JSON has no data type
    const QString file = home.write(QStringLiteral("archive.plist"), tt::KeyedArchive::archive(tree));
    // The script checks the envelope and the "$null" entry, then resolves UIDs recursively: a
    // dictionary object with NS.keys becomes a map, any other dictionary an array, each checked
    // against its class name, and other objects are returned as they are. The result is printed as
    // sorted JSON.
    const char* script = R"PY(
import json, plistlib, sys
a = plistlib.load(open(sys.argv[1], 'rb'))
assert a['$archiver'] == 'NSKeyedArchiver' and a['$version'] == 100000
objs = a['$objects']
assert objs[0] == '$null'
def res(u):
    o = objs[u.data]
    if isinstance(o, dict):
        cls = objs[o['$class'].data]['$classname']
        if 'NS.keys' in o:
            assert cls == 'NSMutableDictionary'
            return {res(k): res(v) for k, v in zip(o['NS.keys'], o['NS.objects'])}
        assert cls == 'NSMutableArray'
        return [res(v) for v in o['NS.objects']]
    return o
print(json.dumps(res(a['$top']['root']), sort_keys=True))
)PY";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), file});
    // Waits up to 30 seconds; a non-zero exit means an assertion in the script failed, and its
    // stderr is shown.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QVariant fromPython = QJsonDocument::fromJson(p.readAllStandardOutput()).toVariant();
    // Both sides are turned into JSON text by QJsonDocument, so numbers and key order are compared
    // in the same form.
    EXPECT_EQ(QJsonDocument::fromVariant(fromPython).toJson(), QJsonDocument::fromVariant(tree).toJson());
}
