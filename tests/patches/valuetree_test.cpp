/*
 * Tests ValueTree's binary encoding of element trees and the reading helpers around it. depuisXML
 * turns an Element into bytes, using a Types map from attribute name to type byte to choose each
 * value's binary form, and falls back to text when no type applies. cint and lireCint write and
 * read the length-prefixed integers used in the format. types collects the type map from an
 * encoded tree, and lireXML builds the Element that depuisXML consumes.
 */
#include "patches/valuetree.h"

#include "support/synthfixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace sx = tt::test::synthes;

namespace {

// Spaces and bars are removed before decoding, so the expected vectors can be grouped by field for
// reading.
QByteArray hex(const char* texte)
{
    return QByteArray::fromHex(QByteArray(texte).replace(' ', "").replace('|', ""));
}

// Children default to none, so most vectors here are single leaf elements.
ValueTree::Element element(const QString& nom, QList<QPair<QString, QString>> attributs,
                           QList<ValueTree::Element> enfants = {})
{
    return ValueTree::Element{nom, std::move(attributs), std::move(enfants)};
}

// The typed value the encoder writes for one attribute.
QByteArray valeur(const QString& texte, std::optional<quint8> type)
{
    // With no type the map stays empty, and the attribute is encoded as untyped text.
    ValueTree::Types types;
    if (type)
        types.insert(QStringLiteral("x"), *type);
    const QByteArray arbre = ValueTree::depuisXML(element(QStringLiteral("a"), {{QStringLiteral("x"), texte}}), types);
    // a 00 | 01 01 | x 00 | size (one count byte, one byte) | value | 01 00
    const int taille = quint8(arbre.at(7));
    // The tree is 'a' 00, 01 01, 'x' 00, then 01 and the size at offset 7, so the value starts at
    // offset 8. The size is read from one byte, which only holds for values of up to 255 bytes.
    return arbre.mid(8, taille);
}

// Builds the expected little-endian bytes of a double from its IEEE bits, whatever the host byte
// order.
QByteArray doubleLE(double d)
{
    quint64 bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    QByteArray b;
    for (int i = 0; i < 8; ++i)
        b.append(char((bits >> (8 * i)) & 0xFF));
    return b;
}

} // namespace

TEST(ValueTree, ElementVectorsTypedAndUntyped)
{
    const ValueTree::Element a = element(QStringLiteral("a"), {{QStringLiteral("x"), QStringLiteral("1")}});
    // Type 1 gives five value bytes: 01, then the int32 1 in little-endian order. The size field
    // 01 05 is a one-byte count followed by 5.
    EXPECT_EQ(ValueTree::depuisXML(a, {{QStringLiteral("x"), 1}}),
              hex("61 00 | 01 01 | 78 00 | 01 05 | 01 01 00 00 00 | 01 00"));
    // With no type the value is 05, then the UTF-8 text "1" (0x31), then a terminating 00. That is
    // 3 bytes, hence the size 01 03.
    EXPECT_EQ(ValueTree::depuisXML(a, {}), hex("61 00 01 01 78 00 01 03 05 31 00 01 00"));
    // A type byte the format does not know writes text too.
    EXPECT_EQ(ValueTree::depuisXML(a, {{QStringLiteral("x"), 9}}), hex("61 00 01 01 78 00 01 03 05 31 00 01 00"));
    // An empty name is written as a lone 00 terminator, followed by zero attributes (01 00) and
    // zero children (01 00).
    EXPECT_EQ(ValueTree::depuisXML(element(QString(), {}), {}), hex("00 01 00 01 00"));
}

TEST(ValueTree, CompressedIntegers)
{
    // The first byte counts the little-endian bytes that follow, and as few are used as the value
    // allows. For example, 300 = 0x012C gives 02 2c 01, and 256 needs two bytes.
    const QList<std::pair<quint64, const char*>> ecrits = {
        {0, "01 00"},
        {1, "01 01"},
        {255, "01 ff"},
        {256, "02 00 01"},
        {300, "02 2c 01"},
        {0x01000000, "04 00 00 00 01"},
        {0x0102030405060708ull, "08 08 07 06 05 04 03 02 01"},
    };
    for (const auto& [v, attendu] : ecrits)
        EXPECT_EQ(ValueTree::cint(v), hex(attendu)) << v;

    struct Lu {
        const char* octets;
        qint64 debut;
        std::optional<qint64> valeur;
        qint64 fin; // the position after reading
    };
    // Each row reads from debut. On failure, lireCint returns nullopt and leaves the position
    // untouched.
    const QList<Lu> lus = {
        {"01 00", 0, 0, 2},
        {"02 2c 01 ff", 0, 300, 3},
        {"ff 81 05", 1, -5, 3},            // bit 7 negates
        {"00 07", 0, 0, 1},                // a count of zero reads nothing
        {"0a 01 00 00 00 00 00 00 00 ee ee", 0, 1, 11}, // bytes past the eighth add nothing
        {"03 01 02", 0, std::nullopt, 0},  // ends early: the position stays
        {"", 0, std::nullopt, 0},
    };
    for (const Lu& l : lus) {
        qint64 position = l.debut;
        EXPECT_EQ(ValueTree::lireCint(hex(l.octets), position), l.valeur) << l.octets;
        EXPECT_EQ(position, l.fin) << l.octets;
    }
}

TEST(ValueTree, AttributeTextsByType)
{
    // The expected int32 form: type byte 01, then four little-endian bytes of the two's-complement
    // value.
    const auto int32 = [](qint32 v) {
        QByteArray b(1, '\x01');
        for (int i = 0; i < 4; ++i)
            b.append(char((quint32(v) >> (8 * i)) & 0xFF));
        return b;
    };
    // The expected text form: type byte 05, the UTF-8 bytes, and a 00 terminator.
    const auto texte = [](const char* t) { return QByteArray(1, '\x05') + QByteArray(t) + QByteArray(1, '\0'); };
    struct Cas {
        const char* texte;
        std::optional<quint8> type;
        QByteArray attendu;
    };
    // For type 1, fractions are truncated toward zero, and signs, exponents and hex are accepted.
    // Values outside int32, infinity, blanks, words and empty text fall back to text. Types 2 and
    // 3 give a single byte. Type 4 gives 04 and a double: -1e400 overflows to -inf and 1e-400
    // underflows to 0. Type 6 gives 06 and a little-endian int64, where -3.5 becomes -3 and 1e19
    // does not fit, so it is written as text.
    const QList<Cas> cas = {
        {"2.9", 1, int32(2)},
        {"-2.9", 1, int32(-2)},
        {"+7", 1, int32(7)},
        {"1e3", 1, int32(1000)},
        {"0x10", 1, int32(16)},
        {"2147483647", 1, int32(2147483647)},
        {"2147483648", 1, texte("2147483648")}, // past 32 bits: text
        {"inf", 1, texte("inf")},
        {" 1", 1, texte(" 1")},                 // no surrounding blanks
        {"douze", 1, texte("douze")},
        {"", 1, texte("")},
        {" TRUE ", 3, QByteArray(1, '\x02')},
        {"1", 3, QByteArray(1, '\x02')},
        {"yes", 2, QByteArray(1, '\x03')},
        {"false", 2, QByteArray(1, '\x03')},
        {"0.5", 4, QByteArray(1, '\x04') + doubleLE(0.5)},
        {"-1e400", 4, QByteArray(1, '\x04') + doubleLE(-HUGE_VAL)},
        {"1e-400", 4, QByteArray(1, '\x04') + doubleLE(0.0)},
        {"n/a", 4, texte("n/a")},
        {"1e10", 6, QByteArray(1, '\x06') + QByteArray::fromHex("00e40b5402000000")},
        {"-3.5", 6, QByteArray(1, '\x06') + QByteArray::fromHex("fdffffffffffffff")},
        {"1e19", 6, texte("1e19")},
        {"Clé", std::nullopt, texte("Cl\xc3\xa9")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(valeur(QString::fromUtf8(c.texte), c.type), c.attendu) << c.texte;
}

TEST(ValueTree, XmlTreeReadAndEncodedWithTheReferenceTypes)
{
    // The reference: a tree in the stream form, written by the fixture kit.
    const QByteArray reference = sx::vtNode("PRESET", {{"volume", sx::vtDouble(0.8)}, {"on", sx::vtBool(true)}},
                                            {sx::vtNode("PART", {{"model", sx::vtInt(1)}, {"volume", sx::vtInt(3)}})});
    // The map is built from every attribute in the reference, at every depth.
    const ValueTree::Types types = ValueTree::types(reference);
    // "volume" keeps the type of its first occurrence.
    EXPECT_EQ(types, (ValueTree::Types{{QStringLiteral("volume"), 4}, {QStringLiteral("on"), 2}, {QStringLiteral("model"), 1}}));

    // The declaration, the comment, the text between children and the processing instruction are
    // all skipped, and &amp; is decoded.
    const QByteArray xml = "<?xml version=\"1.0\"?>\n<!-- a preset -->\n<PRESET volume=\"0.25\" on=\"0\" label=\"A &amp; B\">\n"
                           "  text that is no child\n  <PART model=\"2\"/>\n  <?pi ignored?>\n  <PART model=\"x\"></PART>\n"
                           "</PRESET>\n";
    const std::optional<ValueTree::Element> racine = ValueTree::lireXML(xml);
    ASSERT_TRUE(racine);
    EXPECT_EQ(racine->enfants.size(), 2);
    // label is not in the map, so it is written as text. model="x" cannot be an integer, so it
    // falls back to text too.
    EXPECT_EQ(ValueTree::depuisXML(*racine, types),
              sx::vtNode("PRESET", {{"volume", sx::vtDouble(0.25)}, {"on", sx::vtBool(false)}, {"label", sx::vtText("A & B")}},
                         {sx::vtNode("PART", {{"model", sx::vtInt(2)}}), sx::vtNode("PART", {{"model", sx::vtText("x")}})}));

    // Rejected inputs: empty input, an unclosed element, a mismatched end tag, two roots, bare
    // text, a repeated attribute and text after the root.
    for (const char* mauvais : {"", "<a>", "<a></b>", "<a/><b/>", "texte", "<a x=\"1\" x=\"2\"/>", "<a/>junk"})
        EXPECT_FALSE(ValueTree::lireXML(mauvais)) << mauvais;
}

TEST(ValueTree, TypesOfATreeThatEndsEarly)
{
    const QByteArray arbre = sx::vtNode("A", {{"un", sx::vtInt(1)}, {"deux", sx::vtText("2")}}, {sx::vtNode("B", {{"trois", sx::vtDouble(3)}})});
    // Every prefix of the tree is parsed, from empty to whole, so each cut point is reached.
    for (qsizetype n = 0; n <= arbre.size(); ++n) {
        const ValueTree::Types t = ValueTree::types(arbre.left(n));
        // What was collected is right, whatever is missing.
        for (auto it = t.cbegin(); it != t.cend(); ++it) {
            const quint8 attendu = it.key() == u"un" ? 1 : it.key() == u"deux" ? 5 : 4;
            // Zero means a name was seen but its type byte was not, so only non-zero entries are
            // checked.
            if (it.value() != 0) {
                EXPECT_EQ(it.value(), attendu) << n << " " << it.key().toStdString();
            }
        }
    }
    EXPECT_EQ(ValueTree::types(arbre).size(), 3);
    // A size that points past the end records the name with no type.
    const QByteArray coupe = QByteArray("A\0\x01\x01" "x\0\x01\x09", 8);
    EXPECT_EQ(ValueTree::types(coupe), (ValueTree::Types{{QStringLiteral("x"), 0}}));
}
