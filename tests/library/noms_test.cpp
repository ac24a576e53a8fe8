#include "library/noms.h"

#include <gtest/gtest.h>

namespace {
QString u8(const char* s) { return QString::fromUtf8(s); }
} // namespace

TEST(Noms, Cle)
{
    struct Case { QString in, out; };
    const Case cases[] = {
        {u8("Violin Ensemble (Legato)"), u8("violinensemblelegato")},
        {u8("ÉTÉ CHAUD"), u8("étéchaud")},
        {u8("E\u0301TE\u0301 CHAUD"), u8("étéchaud")}, // decomposed input gives the same key
        {u8("Cor Anglais 1½"), u8("coranglais1½")},
        {u8("___"), u8("")},
        {u8(""), u8("")},
        {u8("Chœurs – 2ème"), u8("chœurs2ème")},
        {u8("Ⅻ Strings"), u8("ⅻstrings")},
        // Lower-casing follows Unicode's context rules: a sigma that ends a word
        // becomes the final form, whatever follows the word.
        {u8("ΣΑΣ"), u8("σας")},
        {u8("ΣΑΣ ΧΟΡΟΣ"), u8("σαςχορος")},
        {u8("ΧΟΡΟΣ-2"), u8("χορος2")},
        {u8("ΣΑΣΑ"), u8("σασα")},
        {u8("σας"), u8("σας")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Disques::cle(c.in), c.out) << c.in.toStdString();
}

TEST(Noms, Typo)
{
    struct Case { QString in, out; };
    const Case cases[] = {
        {u8("EPIC STRINGS_Vol.2 ***"), u8("Epic Strings Vol.2")},
        {u8("TRUMPETS 2"), u8("Trumpets 2")},
        {u8("ÉTÉ CHAUD"), u8("Été Chaud")},
        {u8("CSS"), u8("CSS")},
        {u8("AB"), u8("AB")},
        {u8("VIII"), u8("VIII")},
        {u8("CIVIL"), u8("CIVIL")},
        {u8("MIX"), u8("Mix")},
        {u8("(LEGATO)"), u8("(legato)")},
        {u8("[Bonus] Pads"), u8("Bonus Pads")},
        {u8("  - Strings -  "), u8("Strings")},
        {u8("Strings (Legato)"), u8("Strings (Legato)")},
        {u8("Wow!"), u8("Wow!")},
        {u8("Hello  World"), u8("Hello World")},
        {u8("___"), u8("___")},
        {u8(""), u8("")},
        {u8("BBC SO CORE"), u8("BBC SO Core")},
        {u8("STR3NGS"), u8("STR3NGS")},
        {u8("mIX ok"), u8("mIX ok")},
        {u8("~#@^|\\<>{}\"`Name"), u8("Name")},
        {u8("E\u0301TE\u0301"), u8("Été")},
        // Letters are counted as characters: a capital with a mark that has no
        // precomposed form is one letter.
        {u8("Q\u0303X"), u8("Q\u0303X")},
        {u8("Q\u0303XZ"), u8("Q\u0303xz")},
        // A word is lower-cased whole: its final sigma takes the final form.
        {u8("ΣΑΣ"), u8("Σας")},
        {u8("ΟΔΟΣ ΣΑΣ"), u8("Οδος Σας")},
        {u8("ΣΑΣΑ"), u8("Σασα")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Disques::typo(c.in), c.out) << c.in.toStdString();
}

TEST(Noms, SiglesAndRoman)
{
    EXPECT_EQ(Disques::sigles().size(), 29);
    EXPECT_TRUE(Disques::romain(QStringLiteral("XIV")));
    EXPECT_FALSE(Disques::romain(QStringLiteral("xiv")));
    EXPECT_FALSE(Disques::romain(QStringLiteral("XIV2")));
    EXPECT_FALSE(Disques::romain(QString()));
}

TEST(Noms, CleOfPlainAsciiMatchesTheGeneralPath)
{
    // A trailing "é" sends the same text through the general path.
    for (char16_t c = 0; c < 0x80; ++c) {
        const QString s = QStringLiteral("a%1Z9").arg(QChar(c));
        EXPECT_EQ(Disques::cle(s) + u8("é"), Disques::cle(s + u8("é"))) << int(c);
    }
}

TEST(Noms, CleOfLatinTextsMatchesTheGeneralPath)
{
    // Every character from U+0080 to U+02FF; a decomposed "é" after it sends the
    // same text through the general path.
    for (char16_t c = 0x80; c < 0x300; ++c) {
        const QString s = QStringLiteral("a%1Z9").arg(QChar(c));
        EXPECT_EQ(Disques::cle(s) + u8("é"), Disques::cle(s + u8("e\u0301"))) << int(c);
    }
    // A capital whose lower case carries a combining mark keeps it.
    EXPECT_EQ(Disques::cle(u8("İstanbul")), u8("i\u0307stanbul"));
}
