#include "patches/octets.h"

#include "project/morceau.h"

#include <gtest/gtest.h>

#include <optional>

using ProjetDirect::hex;

TEST(Octets, ReadsAndWritesLittleEndian)
{
    const QByteArray b = hex("01 02 03 04");
    EXPECT_EQ(Octets::u32(b, 0), 0x04030201u);
    EXPECT_EQ(Octets::le32(0x04030201u), b);

    QByteArray c = hex("AA BB CC DD EE FF");
    Octets::ecrireU32(c, 2, 0xFFFFFFFFu);
    EXPECT_EQ(c, hex("AA BB FF FF FF FF"));
    Octets::ecrireFloat(c, 1, 1.0f);
    EXPECT_EQ(c, hex("AA 00 00 80 3F FF"));
    Octets::ecrireFloat(c, 2, -3.0f);
    EXPECT_EQ(Octets::u32(c, 2), 0xC0400000u);
    EXPECT_EQ(c.size(), 6);
}

TEST(Octets, UuidBytesFollowTheText)
{
    const QUuid id = QUuid::fromString(QStringLiteral("A1B2C3D4-E5F6-4789-9ABC-DEF012345678"));
    EXPECT_EQ(Octets::uuid(id), hex("A1 B2 C3 D4 E5 F6 47 89 9A BC DE F0 12 34 56 78"));
}

TEST(Octets, SearchTable)
{
    struct Case {
        const char* bytes;
        const char* pattern;
        qint64 from;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"01 02 03 04", "03 04", 0, 2},  // ends at the last byte
        {"01 02 03 04", "03 04", 2, 2},  // start on the match
        {"01 02 03 04", "03 04", 3, {}}, // one past the last possible index
        {"01 02 03 04", "", 0, {}},      // empty pattern
        {"", "", 0, {}},                 // empty pattern, empty array
        {"01 02", "01 02 03", 0, {}},    // pattern longer than the bytes
        {"01 01 01 02", "01 02", 0, 2},  // first byte repeated before the match
        {"01 02 01 02", "01 02", 1, 2},  // second occurrence from a later start
        {"01 02 01 02", "02 03", 0, {}}, // no occurrence
        {"01 02", "01", 5, {}},          // start past the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(Octets::chercher(hex(c.bytes), hex(c.pattern), c.from), c.expected)
            << c.bytes << " / " << c.pattern << " from " << c.from;
}

TEST(Octets, ReplaceAllTable)
{
    struct Case {
        const char* bytes;
        const char* pattern;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"AA AA AA", "AA AA", "BB", "BB AA"},                 // left to right, no overlap
        {"AA AA", "AA AA", "AA AA AA AA", "AA AA AA AA"},     // no rescanning of what was put in
        {"01 AA 02 AA 03", "AA", "", "01 02 03"},             // shorter replacement
        {"01 AA 02", "AA", "B1 B2 B3", "01 B1 B2 B3 02"},     // longer replacement
        {"01 02 03", "", "FF", "01 02 03"},                   // empty pattern: unchanged copy
        {"01 02 03", "04", "FF", "01 02 03"},                 // no occurrence
        {"AA 01 AA", "AA", "BB", "BB 01 BB"},                 // at both ends
        {"", "AA", "BB", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Octets::remplacer(hex(c.bytes), hex(c.pattern), hex(c.replacement)), hex(c.expected))
            << c.bytes << " / " << c.pattern;
}
