/*
 * Tests the decoder lire, which turns bytes into an optional Valeur that holds nil, a 64-bit
 * integer, a double, a bool, text, bytes, an array or a map with text keys. It gives nothing for a
 * malformed, cut-short or too deeply nested document. Cases are written as spaced hex and turned
 * into bytes by hex, and larger documents come from the fixture builders. PrintTo makes failure
 * messages readable, genre and genreAttendu compare results by kind alone, and StandardVectors
 * walks a JSON file of reference encodings, checking each one whole and at every cut.
 */
#include "readers/msgpack.h"

#include "support/msgpackfixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace MsgPack {

// Readable values in failure messages.
void PrintTo(const Valeur& v, std::ostream* os)
{
    // GoogleTest finds PrintTo by argument-dependent lookup, which is why it sits in namespace
    // MsgPack. The visitor writes each alternative so that a failed EXPECT_EQ shows both values.
    struct Ecrire {
        std::ostream* os;
        void operator()(Nul) const { *os << "nil"; }
        void operator()(qint64 e) const { *os << e; }
        // The f suffix keeps a double such as 1 apart from the integer 1 in messages.
        void operator()(double d) const { *os << d << 'f'; }
        void operator()(bool b) const { *os << (b ? "true" : "false"); }
        void operator()(const QString& s) const { *os << '"' << s.toStdString() << '"'; }
        // Bytes print as hex inside bin(...), so zero or unprintable bytes stay visible.
        void operator()(const QByteArray& d) const { *os << "bin(" << d.toHex().toStdString() << ')'; }
        // Elements print recursively, each followed by a comma, the last one included.
        void operator()(const Tableau& t) const
        {
            *os << '[';
            for (const Valeur& e : t) {
                PrintTo(e, os);
                *os << ',';
            }
            *os << ']';
        }
        // Pairs print in the map's own iteration order as key:value, each followed by a comma.
        void operator()(const Dico& d) const
        {
            *os << '{';
            for (const auto& [k, e] : d) {
                *os << k.toStdString() << ':';
                PrintTo(e, os);
                *os << ',';
            }
            *os << '}';
        }
    };
    // Dispatches on the alternative the value holds.
    std::visit(Ecrire{os}, v.contenu());
}

} // namespace MsgPack

using namespace MsgPack;
using tt::test::mp::hex;

namespace {

// Short builders for each kind, so expected values in the case tables stay on one line.
Valeur I(qint64 v) { return Valeur(v); }
Valeur F(double v) { return Valeur(v); }
Valeur S(const QString& v) { return Valeur(v); }
Valeur B(const QByteArray& v) { return Valeur(v); }
Valeur A(const Tableau& v) { return Valeur(v); }
Valeur M(const Dico& v) { return Valeur(v); }
// A decoded nil, distinct from std::nullopt, which means the read failed.
const Valeur kNil{Nul{}};

// rien stands for no value at all, a failed read; nul stands for a decoded nil.
enum class Genre { rien, nul, entier, flottant, booleen, texte, donnees, tableau, dico };

// Reduces a read result to its kind, so a test can check the kind without building the exact
// value.
Genre genre(const std::optional<Valeur>& v)
{
    if (!v)
        return Genre::rien;
    return std::visit(
        [](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Nul>)
                return Genre::nul;
            else if constexpr (std::is_same_v<T, qint64>)
                return Genre::entier;
            else if constexpr (std::is_same_v<T, double>)
                return Genre::flottant;
            else if constexpr (std::is_same_v<T, bool>)
                return Genre::booleen;
            else if constexpr (std::is_same_v<T, QString>)
                return Genre::texte;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return Genre::donnees;
            else if constexpr (std::is_same_v<T, Tableau>)
                return Genre::tableau;
            else
                return Genre::dico;
        },
        v->contenu());
}

// The kind every type byte gives when enough zero bytes follow it.
Genre genreAttendu(int t)
{
    // Positive fixint 0x00-0x7F and negative fixint 0xE0-0xFF both give an integer.
    if (t <= 0x7F || t >= 0xE0)
        return Genre::entier;
    // Fixmap 0x80-0x8F; the zeros that follow read as keys 0 and values 0.
    if (t <= 0x8F)
        return Genre::dico;
    // Fixarray 0x90-0x9F, then fixstr 0xA0-0xBF.
    if (t <= 0x9F)
        return Genre::tableau;
    if (t <= 0xBF)
        return Genre::texte;
    switch (t) {
    case 0xC0:
        return Genre::nul;
    // 0xC1 is never used, and ext 8, 16 and 32 are refused, so these give no value.
    case 0xC1:
    case 0xC7:
    case 0xC8:
    case 0xC9:
        return Genre::rien;
    case 0xC2:
    case 0xC3:
        return Genre::booleen;
    case 0xC4:
    case 0xC5:
    case 0xC6:
        return Genre::donnees;
    case 0xCA:
    case 0xCB:
        return Genre::flottant;
    // Fixext 1 to 16 are skipped and read as nil.
    case 0xD4:
    case 0xD5:
    case 0xD6:
    case 0xD7:
    case 0xD8:
        return Genre::nul;
    case 0xD9:
    case 0xDA:
    case 0xDB:
        return Genre::texte;
    case 0xDC:
    case 0xDD:
        return Genre::tableau;
    case 0xDE:
    case 0xDF:
        return Genre::dico;
    default:
        return Genre::entier; // CC-CF, D0-D3
    }
}

// Spaced hex for messages, so a failing document can be copied back into a case.
QString nomOctets(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' '));
}

} // namespace

TEST(MsgPack, EveryTypeByteGivesItsKind)
{
    // Each of the 256 type bytes followed by zeros: lengths and counts read as 0,
    // numbers as 0, a fixmap's 0 keys as "0".
    for (int t = 0; t <= 0xFF; ++t) {
        QByteArray doc(1, char(t));
        // Forty zeros cover the largest need: a fixmap 0x8F takes 15 pairs of one-byte keys and
        // values, 30 bytes, and fixext 16 takes 17.
        doc += QByteArray(40, '\0');
        // std::hex prints the failing type byte in hex, to match the table above.
        EXPECT_EQ(genre(lire(doc)), genreAttendu(t)) << "type byte " << std::hex << t;
    }
}

TEST(MsgPack, TypeByteTable)
{
    struct Cas {
        const char* octets;
        std::optional<Valeur> attendu;
    };
    // Each row is spaced hex and the expected result, with nullopt where the read must fail. In
    // the 8f row, the fifteen pairs all have key 0 and collapse into one key "0"; the last pair's
    // 1 wins.
    const Cas cas[] = {
        // positive fixint
        {"00", I(0)},
        {"7f", I(127)},
        // fixmap, fixarray, fixstr at their low and high ends
        {"80", M({})},
        {"81 a1 61 01", M({{"a", I(1)}})},
        {"8f 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01", M({{"0", I(1)}})},
        {"90", A({})},
        {"92 01 02", A({I(1), I(2)})},
        {"9f 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f",
         A({I(1), I(2), I(3), I(4), I(5), I(6), I(7), I(8), I(9), I(10), I(11), I(12), I(13), I(14), I(15)})},
        {"a0", S("")},
        {"a3 61 62 63", S("abc")},
        {"bf 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61",
         S(QString(31, QLatin1Char('a')))},
        // nil, never used, booleans
        {"c0", kNil},
        {"c1", std::nullopt},
        {"c2", Valeur(false)},
        {"c3", Valeur(true)},
        // bin 8, 16, 32
        {"c4 02 00 ff", B(QByteArray("\x00\xff", 2))},
        {"c5 00 01 7a", B("z")},
        {"c6 00 00 00 01 7a", B("z")},
        // ext 8, 16, 32 fail
        {"c7 01 05 00", std::nullopt},
        {"c8 00 01 05 00", std::nullopt},
        {"c9 00 00 00 01 05 00", std::nullopt},
        // float 32 and 64
        {"ca 3f c0 00 00", F(1.5)},
        {"cb bf f8 00 00 00 00 00 00", F(-1.5)},
        // uint 8 to 64, zero-extended
        {"cc ff", I(255)},
        {"cd ff ff", I(65535)},
        {"ce ff ff ff ff", I(4294967295LL)},
        {"cf 00 00 00 01 00 00 00 00", I(4294967296LL)},
        // int 8 to 64, sign-extended
        {"d0 80", I(-128)},
        {"d1 80 00", I(-32768)},
        {"d2 80 00 00 00", I(-2147483648LL)},
        {"d3 ff ff ff ff ff ff ff ff", I(-1)},
        // fixext 1, 2, 4, 8, 16: null
        {"d4 05 00", kNil},
        {"d5 05 00 00", kNil},
        {"d6 05 00 00 00 00", kNil},
        {"d7 05 00 00 00 00 00 00 00 00", kNil},
        {"d8 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", kNil},
        // str 8, 16, 32
        {"d9 01 61", S("a")},
        {"da 00 01 61", S("a")},
        {"db 00 00 00 01 61", S("a")},
        // array 16, 32; map 16, 32
        {"dc 00 01 c3", A({Valeur(true)})},
        {"dd 00 00 00 01 c3", A({Valeur(true)})},
        {"de 00 01 a1 6b c2", M({{"k", Valeur(false)}})},
        {"df 00 00 00 01 a1 6b c2", M({{"k", Valeur(false)}})},
        // negative fixint
        {"e0", I(-32)},
        {"ff", I(-1)},
    };
    for (const Cas& c : cas) {
        // hex turns the spaced text into raw bytes.
        const QByteArray doc = hex(c.octets);
        EXPECT_EQ(lire(doc), c.attendu) << c.octets;
    }
}

TEST(MsgPack, NumbersAndLengthsAreBigEndian)
{
    struct Cas {
        const char* octets;
        Valeur attendu;
    };
    // Each row puts distinct bytes in every position, so a swapped or reversed order would show.
    // The float 32 row expects the float's value widened exactly to double, not the double literal
    // nearest pi.
    const Cas cas[] = {
        {"cd 01 02", I(0x0102)},
        {"ce 01 02 03 04", I(0x01020304)},
        {"cf 01 02 03 04 05 06 07 08", I(0x0102030405060708LL)},
        {"d1 ff fe", I(-2)},
        {"d1 01 00", I(256)},
        {"d2 ff ff ff 00", I(-256)},
        {"d3 80 00 00 00 00 00 00 00", I(std::numeric_limits<qint64>::min())},
        {"d3 7f ff ff ff ff ff ff ff", I(std::numeric_limits<qint64>::max())},
        {"ca 40 49 0f db", F(double(3.14159274101257324))},
        {"cb 40 09 21 fb 54 44 2d 18", F(3.141592653589793)},
        {"cb 80 00 00 00 00 00 00 00", F(-0.0)},
        {"da 00 03 61 62 63", S("abc")},
        {"dc 00 03 01 02 03", A({I(1), I(2), I(3)})},
        {"de 00 02 a1 61 01 a1 62 02", M({{"a", I(1)}, {"b", I(2)}})},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(lire(hex(c.octets)), c.attendu) << c.octets;
    // A bin 16 length of 01 00 is 256, so exactly the 256 bytes that follow form the value.
    EXPECT_EQ(lire(hex("c5 01 00") + QByteArray(256, '"')), B(QByteArray(256, '"')));
    // A float 64 keeps its sign bit whatever the value.
    const auto zero = lire(hex("cb 80 00 00 00 00 00 00 00"));
    // EXPECT_EQ treats -0.0 as equal to 0.0, so the sign bit is checked on its own.
    ASSERT_TRUE(zero && zero->flottant());
    EXPECT_TRUE(std::signbit(*zero->flottant()));
    // NaN never compares equal, so this case is checked with isnan instead of a table row.
    const auto nan = lire(hex("cb 7f f8 00 00 00 00 00 00"));
    ASSERT_TRUE(nan && nan->flottant());
    EXPECT_TRUE(std::isnan(*nan->flottant()));
}

TEST(MsgPack, TruncationAtEveryPositionGivesNothing)
{
    using namespace tt::test::mp;
    // A fixture map that covers text, nested arrays, multi-byte UTF-8, integers, nil, a bool, a
    // float, bytes, a 300-character string and the minimum 64-bit integer. Then come the 32-bit
    // array and map forms, and an array of three in which fixext 1 (type plus 1 byte) and fixext
    // 16 (type plus 16 bytes) come before the 07.
    const QList<QByteArray> documents = {
        dico({cle("deviceType", texte("INST")), cle("bankchain", textes({"Acme - Vintage", "Leads"})),
              cle("types", tableau({textes({"Synth Lead", "Mono"}), textes({"Bass"})})),
              cle("name", texte(QString::fromUtf8("Été \xF0\x9F\x8E\xB9"))), cle("uid", tableau({entier(0xABCDEF01), entier(-70000)})),
              cle("n", nil()), cle("b", booleen(true)), cle("f", flottant(0.25)), cle("d", donnees("\x01\x02\x03")),
              cle("long", texte(QString(300, QLatin1Char('x')))), cle("big", entier(std::numeric_limits<qint64>::min()))}),
        hex("dd 00 00 00 02 d9 03 61 62 63 c6 00 00 00 02 00 01"),
        hex("df 00 00 00 01 cd 01 00 ca 3f c0 00 00"),
        // A skipped extension in the middle: what follows it must still be there.
        hex("93 d4 05 00 d8 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07"),
    };
    for (const QByteArray& doc : documents) {
        // The whole document must read first; otherwise the nullopt checks below would prove
        // nothing.
        ASSERT_TRUE(lire(doc)) << nomOctets(doc).toStdString();
        // Every prefix, from empty up to one byte short, must give nothing and never a partial
        // value.
        for (qsizetype n = 0; n < doc.size(); ++n)
            EXPECT_EQ(lire(doc.first(n)), std::nullopt) << "prefix of " << n << " bytes of " << nomOctets(doc).toStdString();
    }
}

TEST(MsgPack, StandardVectors)
{
    // The published test suite's cases that this decoder's rules agree with.
    QFile f(QStringLiteral(TT_READERS_DATA "/msgpack-vectors.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject groupes = QJsonDocument::fromJson(f.readAll()).object();
    // At least 13 groups are required, so a missing or empty file cannot pass silently.
    ASSERT_GE(groupes.size(), 13);

    // Converts a case's JSON value to the expected Valeur. JSON numbers become integers, because
    // floats and big numbers are handled before it is called, and objects become maps through
    // inserer.
    std::function<Valeur(const QJsonValue&)> depuisJson = [&](const QJsonValue& j) -> Valeur {
        if (j.isNull())
            return kNil;
        if (j.isBool())
            return Valeur(j.toBool());
        if (j.isDouble())
            return I(qint64(j.toDouble()));
        if (j.isString())
            return S(j.toString());
        if (j.isArray()) {
            Tableau t;
            for (const QJsonValue& e : j.toArray())
                t.append(depuisJson(e));
            return A(t);
        }
        Dico d;
        const QJsonObject o = j.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            d.inserer(it.key(), depuisJson(it.value()));
        return M(d);
    };

    int vus = 0;
    for (auto g = groupes.begin(); g != groupes.end(); ++g) {
        // Groups whose key starts with _ are skipped.
        if (g.key().startsWith(QLatin1Char('_')))
            continue;
        for (const QJsonValue& casJson : g.value().toArray()) {
            const QJsonObject c = casJson.toObject();
            for (const QJsonValue& h : c.value(QStringLiteral("msgpack")).toArray()) {
                const QByteArray doc = hex(h.toString().toLatin1().constData());
                // The type byte decides whether number is compared as a float: only ca and cb.
                const uchar t = uchar(doc.at(0));
                Valeur attendu;
                // Binary cases compare as bytes, big numbers are parsed from their decimal string,
                // and all else goes through depuisJson on the first field present among the listed
                // keys.
                if (c.contains(QStringLiteral("binary")))
                    attendu = B(hex(c.value(QStringLiteral("binary")).toString().toLatin1().constData()));
                else if (t == 0xCA || t == 0xCB)
                    attendu = F(c.value(QStringLiteral("number")).toDouble());
                else if (c.contains(QStringLiteral("bignum")))
                    attendu = I(c.value(QStringLiteral("bignum")).toString().toLongLong());
                else
                    attendu = depuisJson(c.value(c.contains(QStringLiteral("number")) ? QStringLiteral("number")
                                                 : c.contains(QStringLiteral("string")) ? QStringLiteral("string")
                                                 : c.contains(QStringLiteral("array")) ? QStringLiteral("array")
                                                 : c.contains(QStringLiteral("map")) ? QStringLiteral("map")
                                                 : c.contains(QStringLiteral("bool")) ? QStringLiteral("bool")
                                                                                      : QStringLiteral("nil")));
                EXPECT_EQ(lire(doc), attendu) << g.key().toStdString() << ' ' << h.toString().toStdString();
                // Every encoding must also fail at every cut, as in the truncation test.
                for (qsizetype n = 0; n < doc.size(); ++n)
                    EXPECT_EQ(lire(doc.first(n)), std::nullopt) << h.toString().toStdString() << " cut at " << n;
                ++vus;
            }
        }
    }
    // More than 150 encodings must be checked, so a file with few cases cannot pass.
    EXPECT_GT(vus, 150);
}

TEST(MsgPack, ExtensionTypesAreSkippedOrRefused)
{
    struct Cas {
        const char* octets;
        std::optional<Valeur> attendu;
    };
    // In 92 d6 05 00 07, fixext 4 skips its type byte and four data bytes, but only 05 00 07
    // follow. The skip ends past the end, and the array's second element is missing. A lone d4
    // still reads as nil, because the skip checks nothing.
    const Cas cas[] = {
        // A fixext is skipped without checking that its bytes are there.
        {"d4", kNil},
        {"d8 01", kNil},
        {"92 d4 05 00 07", A({kNil, I(7)})},
        {"92 d4", std::nullopt},      // the second element starts past the end
        {"92 d6 05 00 07", std::nullopt}, // the skip swallows the 7
        {"81 a1 61 d5 01 00 00", M({{"a", kNil}})},
        // The timestamp extension is a fixext too.
        {"d6 ff 5a 4a f6 a5", kNil},
        // ext 8/16/32 anywhere fail the whole document.
        {"c7 01 05 00", std::nullopt},
        {"c7 00 06", std::nullopt},
        {"82 a1 61 01 a1 62 c7 01 05 00", std::nullopt},
        {"93 01 02 c9 00 00 00 00 06", std::nullopt},
        {"91 91 91 c1", std::nullopt},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(lire(hex(c.octets)), c.attendu) << c.octets;
}

TEST(MsgPack, MapKeysBecomeTexts)
{
    struct Cas {
        const char* octets;
        std::optional<Valeur> attendu;
    };
    // Integer keys are written as decimal text. The uint 64 key of all ff bytes reads as the
    // signed value -1, so its key is "-1".
    const Cas cas[] = {
        {"81 01 a1 61", M({{"1", S("a")}})},
        {"81 ff a1 61", M({{"-1", S("a")}})},
        {"81 d3 80 00 00 00 00 00 00 00 c0", M({{"-9223372036854775808", kNil}})},
        {"81 cf ff ff ff ff ff ff ff ff c0", M({{"-1", kNil}})},
        // The later of two equal keys wins, also when one key was an integer.
        {"82 a1 61 01 a1 61 02", M({{"a", I(2)}})},
        {"82 a1 37 01 07 02", M({{"7", I(2)}})},
        // Keys out of order are sorted, the later of two equal keys still winning.
        {"83 a1 62 01 a1 61 02 a1 62 03", M({{"a", I(2)}, {"b", I(3)}})},
        {"84 a1 63 01 a1 61 02 a1 62 03 a1 61 04", M({{"a", I(4)}, {"b", I(3)}, {"c", I(1)}})},
        // Keys of other kinds fail the read.
        {"81 c3 01", std::nullopt},
        {"81 c0 01", std::nullopt},
        {"81 ca 3f c0 00 00 01", std::nullopt},
        {"81 c4 01 61 01", std::nullopt},
        {"81 90 01", std::nullopt},
        {"81 80 01", std::nullopt},
        // A failed value fails the map, and the key alone is not enough.
        {"81 a1 61", std::nullopt},
        {"82 a1 61 01 a1 62", std::nullopt},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(lire(hex(c.octets)), c.attendu) << c.octets;
}

TEST(MsgPack, InvalidUtf8IsRepaired)
{
    const QString r(QChar(0xFFFD));
    struct Cas {
        const char* octets;
        QString attendu;
    };
    // The first byte of each row is a fixstr of the given length. Invalid bytes become U+FFFD,
    // once per invalid subsequence as the comments below trace, and valid bytes around them
    // survive.
    const Cas cas[] = {
        {"a3 61 ff 62", "a" + r + "b"},
        // A cut-off sequence is one invalid subsequence: one replacement.
        {"a4 f0 9f 8d 62", r + "b"},
        {"a3 e2 82 62", r + "b"},
        // Bytes that cannot start or continue anything: one each.
        {"a3 80 80 62", r + r + "b"},
        {"a3 c0 af 62", r + r + "b"},
        {"a4 e0 80 af 62", r + r + r + "b"},
        {"a4 ed a0 80 62", r + r + r + "b"},     // a UTF-16 surrogate
        {"a5 f4 90 80 80 62", r + r + r + r + "b"}, // above U+10FFFF
        {"a2 c3 28", r + "("},
        // Valid sequences of every length.
        {"a4 f0 9f 8d ba", QString::fromUtf8("\xF0\x9F\x8D\xBA")},
        {"a3 e2 9d a4", QString::fromUtf8("\xE2\x9D\xA4")},
        {"a2 c3 a9", QString::fromUtf8("\xC3\xA9")},
        {"a4 f4 8f bf bf", QString::fromUcs4(U"\U0010FFFF", 1)},
        {"a1 00", QString(QChar(0))},
    };
    for (const Cas& c : cas) {
        const auto v = lire(hex(c.octets));
        ASSERT_TRUE(v && v->texte()) << c.octets;
        // The repaired text must match exactly, including the bytes after each replacement.
        EXPECT_EQ(*v->texte(), c.attendu) << c.octets;
    }
}

TEST(MsgPack, IntegersAreSigned64Bits)
{
    // A uint 64 keeps its 64 bits: 2^63 and more come out negative.
    EXPECT_EQ(lire(hex("cf ff ff ff ff ff ff ff ff")), I(-1));
    EXPECT_EQ(lire(hex("cf 80 00 00 00 00 00 00 00")), I(std::numeric_limits<qint64>::min()));
    EXPECT_EQ(lire(hex("cf 7f ff ff ff ff ff ff ff")), I(std::numeric_limits<qint64>::max()));
    // Narrow unsigned types stay positive; narrow signed ones extend their sign.
    EXPECT_EQ(lire(hex("ce 80 00 00 00")), I(2147483648LL));
    EXPECT_EQ(lire(hex("d2 80 00 00 00")), I(-2147483648LL));
    EXPECT_EQ(lire(hex("cc 80")), I(128));
    EXPECT_EQ(lire(hex("d0 7f")), I(127));
}

TEST(MsgPack, NeverAPartialResult)
{
    struct Cas {
        const char* octets;
        std::optional<Valeur> attendu;
    };
    // 01 02 reads as 1, because only the first value is read. In 90 c1 the empty array is complete
    // before c1, so c1 is never reached.
    const Cas cas[] = {
        {"", std::nullopt},
        {"c0", kNil},
        {"92 01", std::nullopt},
        {"01 02", I(1)}, // bytes after the value are ignored
        {"90 c1", A({})},
        {"92 91 92 01 c1 02", std::nullopt},
        {"81 a1 61 91 93 01 02", std::nullopt},
        // Counts and lengths far beyond the data fail at once, reserving nothing.
        {"dc ff ff", std::nullopt},
        {"dd ff ff ff ff 01 02 03", std::nullopt},
        {"df ff ff ff ff a1 61 01", std::nullopt},
        {"db ff ff ff ff 61 62", std::nullopt},
        {"c6 ff ff ff ff 00", std::nullopt},
        {"c6 00 00 00 05 01 02 03 04", std::nullopt},
        {"d9 02 61", std::nullopt},
        {"cf 00 00 00", std::nullopt},
        {"ca 3f c0", std::nullopt},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(lire(hex(c.octets)), c.attendu) << c.octets;
}

TEST(MsgPack, NestingIsLimited)
{
    // Arrays of one element, or maps of one pair (key 0), nested around the integer 1.
    auto arrays = [](int niveaux) { return QByteArray(niveaux, char(0x91)) + char(0x01); };
    // The map prefix is built with an explicit length because it holds a zero byte, where the
    // plain char* constructor would stop.
    auto maps = [](int niveaux) { return QByteArray("\x81\x00", 2).repeated(niveaux) + char(0x01); };
    for (const auto& imbrique : {std::function<QByteArray(int)>(arrays), std::function<QByteArray(int)>(maps)}) {
        const auto profond = lire(imbrique(kProfondeurMax));
        ASSERT_TRUE(profond);
        const Valeur* v = &*profond;
        // Walks down one level per step: the array's first element, or the value under key "0",
        // since integer key 0 became text.
        for (int i = 0; i < kProfondeurMax; ++i) {
            ASSERT_TRUE(v->tableau() || v->dico());
            v = v->tableau() ? &v->tableau()->first() : v->valeur(QStringLiteral("0"));
            ASSERT_TRUE(v);
        }
        EXPECT_EQ(*v, I(1));
        // One level more than kProfondeurMax fails, and so does a far deeper document, instead of
        // giving a partial tree.
        EXPECT_EQ(lire(imbrique(kProfondeurMax + 1)), std::nullopt);
        EXPECT_EQ(lire(imbrique(100000)), std::nullopt);
    }
}

TEST(MsgPack, LookupHelpers)
{
    // Decodes {a: 1, b: [true, "x"]}.
    const auto v = lire(hex("82 a1 61 01 a1 62 92 c3 a1 78"));
    ASSERT_TRUE(v && v->dico());
    EXPECT_EQ(*v->valeur(QStringLiteral("a"))->entier(), 1);
    // A missing key gives null instead of a value.
    EXPECT_EQ(v->valeur(QStringLiteral("z")), nullptr);
    // An accessor for the wrong kind gives null: a holds an integer, not text.
    EXPECT_EQ(v->valeur(QStringLiteral("a"))->texte(), nullptr);
    // valeur on an array gives null.
    EXPECT_EQ(v->valeur(QStringLiteral("b"))->valeur(QStringLiteral("a")), nullptr);
    EXPECT_EQ(v->valeur(QStringLiteral("b"))->tableau()->size(), 2);
    EXPECT_TRUE(lire(hex("c0"))->estNul());
}
