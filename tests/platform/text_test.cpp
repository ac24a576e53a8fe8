/*
 * Checks the text and regex helpers against Unicode rules rather than UTF-16 code units: canonical
 * normalisation and equality, trimming of horizontal blanks, full case mapping, code-point order,
 * grapheme and word segmentation, byte-bounded UTF-8 prefixes, and regex matching with Unicode
 * properties, case folding, escaping and replacement templates. The two shared strings spell one
 * word in decomposed and precomposed form, so a raw comparison differs while a canonical one
 * agrees. Each test builds its own inputs and needs no call order.
 */
#include "platform/regex.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace tt;

namespace {
// Five UTF-16 units (e, U+0301, t, e, U+0301) against the three of kNfc below.
const QString kNfd = QString::fromUtf8("e\u0301t\u0065\u0301"); // "été" decomposed
const QString kNfc = QString::fromUtf8("\u00e9t\u00e9");
} // namespace

TEST(Text, NfcComposesAndEqualityIsCanonical)
{
    // The raw comparison must differ first, or the canonical checks below would prove nothing.
    EXPECT_NE(kNfd, kNfc);
    EXPECT_EQ(text::nfc(kNfd), kNfc);
    EXPECT_TRUE(text::equal(kNfd, kNfc));
    // Canonical equality is not accent-blind: "ete" has no marks, so it stays a different string
    // after normalisation.
    EXPECT_FALSE(text::equal(kNfc, QStringLiteral("ete")));
}

TEST(Text, TrimRemovesBlanksAndTabsButKeepsLineBreaks)
{
    struct Case { QString in, out; };
    // Trimming stops at line breaks: "\ta\n" loses only its tab and "\n a \n" is unchanged. U+00A0
    // is stripped too, so blanks beyond ASCII count. An all-blank input may give a null or an
    // empty string, since QString equality treats them alike.
    const Case cases[] = {
        {QStringLiteral("  a b \t"), QStringLiteral("a b")},
        {QStringLiteral("\ta\n"), QStringLiteral("a\n")},
        {QStringLiteral("\n a \n"), QStringLiteral("\n a \n")},
        {QString::fromUtf8("\u00a0x\u00a0"), QStringLiteral("x")},
        {QStringLiteral(" \t "), QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::trim(c.in), c.out) << c.in.toStdString();
}

TEST(Text, FullCaseMappings)
{
    // ß has no single uppercase letter, so a full mapping grows six characters into seven; a
    // one-to-one character mapping cannot give "SS".
    EXPECT_EQ(text::upper(QString::fromUtf8("straße")), QStringLiteral("STRASSE"));
    EXPECT_EQ(text::lower(QString::fromUtf8("ÉTÉ")), QString::fromUtf8("été"));
}

TEST(Text, CodePointOrderDiffersFromUtf16Order)
{
    // Stored as D83D DE00, whose first unit sorts below FF01, so UTF-16 order puts it first while
    // code-point order (1F600 > FF01) puts it last.
    const QString supplementary = QString::fromUcs4(U"\U0001F600"); // surrogate pair D83D DE00
    const QString privateUse = QString::fromUcs4(U"\uFF01");
    EXPECT_GT(text::compareCodePoints(supplementary, privateUse), 0);
    EXPECT_LT(supplementary.compare(privateUse), 0); // UTF-16 order says the opposite
    EXPECT_EQ(text::compareCodePoints(QStringLiteral("ab"), QStringLiteral("ab")), 0);
    // A proper prefix sorts before the longer string.
    EXPECT_LT(text::compareCodePoints(QStringLiteral("a"), QStringLiteral("ab")), 0);
}

TEST(Text, GraphemesKeepCombiningMarks)
{
    // Five code units but three graphemes: each e stays with its U+0301.
    const QStringList g = text::graphemes(kNfd);
    ASSERT_EQ(g.size(), 3);
    EXPECT_EQ(g.at(0), QString::fromUtf8("e\u0301"));
    // 'a' plus one surrogate pair: three UTF-16 units, two graphemes.
    EXPECT_EQ(text::graphemeCount(QString::fromUcs4(U"a\U0001F3BB")), 2);
}

TEST(Text, WordsAreRunsOfLettersAndDigitsWithTheirMarks)
{
    struct Cas {
        QString texte;
        QStringList mots;
    };
    const QString marque = QStringLiteral("q\u0301");
    // Hyphens, spaces and underscores split words while a digit joins letters, so "8Dio" is one
    // word and "Ondine_2" two; the mark stays on its base q.
    const Cas cas[] = {
        {QStringLiteral("Native Instruments"), {QStringLiteral("Native"), QStringLiteral("Instruments")}},
        {QStringLiteral("e-instruments"), {QStringLiteral("e"), QStringLiteral("instruments")}},
        {QStringLiteral("8Dio"), {QStringLiteral("8Dio")}},
        {QStringLiteral("  --  "), {}},
        {QStringLiteral("Ondine_2 ") + marque + QStringLiteral("x"), {QStringLiteral("Ondine"), QStringLiteral("2"), marque + QStringLiteral("x")}},
    };
    for (const Cas& c : cas) {
        QStringList obtenus;
        // words() returns each word as a list of its characters, so joining them with an empty
        // separator rebuilds the word's text for comparison.
        for (const QStringList& mot : tt::text::words(c.texte))
            obtenus << mot.join(QString());
        EXPECT_EQ(obtenus, c.mots) << c.texte.toStdString();
    }
    // Each word comes as its characters: a mark stays with its base.
    EXPECT_EQ(tt::text::words(marque).value(0), QStringList{marque});
}

TEST(Text, Utf8PrefixNeverSplitsACharacter)
{
    // "ab" takes one byte each and é two in UTF-8.
    const QString s = QStringLiteral("ab") + QString::fromUtf8("é"); // 4 bytes
    // A limit of 3 would end inside é, so the prefix stops at 2 bytes.
    EXPECT_EQ(text::utf8Prefix(s, 3), QByteArray("ab"));
    EXPECT_EQ(text::utf8Prefix(s, 4), s.toUtf8());
    EXPECT_EQ(text::utf8Prefix(s, 0), QByteArray());
}

TEST(Regex, UnicodePropertiesAndBoundariesFollowUnicode)
{
    struct Case { const char* pattern; QString subject; bool matches; };
    const Case cases[] = {
        {"^\\p{L}+$", QString::fromUtf8("Été"), true},
        {"^\\p{L}+$", QString::fromUtf8("E\u0301"), false}, // the combining mark is \p{M}
        {"^\\p{N}+$", QString::fromUtf8("½٣"), true},
        {"\\bcor\\b", QString::fromUtf8("écor"), false},   // é is a word character
        {"\\bcor\\b", QStringLiteral("le cor"), true},
        {"^\\s$", QString::fromUtf8("\u00a0"), true},        // no-break space is a space
        {"(?<![a-z0-9])vln(?![a-z0-9])", QStringLiteral("1st vln."), true},
        {"(?<![a-z0-9])vln(?![a-z0-9])", QStringLiteral("vlns"), false},
        {"^\\w+$", QString::fromUtf8("chœur"), true},
    };
    for (const Case& c : cases) {
        // ASSERT stops the loop on a pattern that does not compile, which would otherwise show up
        // as a misleading mismatch.
        const QRegularExpression re = Regex::make(QString::fromUtf8(c.pattern));
        ASSERT_TRUE(re.isValid()) << c.pattern;
        EXPECT_EQ(Regex::contains(c.subject, re), c.matches) << c.pattern << " on " << c.subject.toStdString();
    }
}

TEST(Regex, CaseInsensitiveEscapeAndReplacementTemplates)
{
    // The pattern is uppercase and precomposed, the subject lowercase, so a match needs case
    // folding beyond ASCII.
    const QRegularExpression ci = Regex::make(QStringLiteral("ÉTÉ"), Regex::Option::CaseInsensitive);
    EXPECT_TRUE(Regex::contains(QString::fromUtf8("un été"), ci));
    // Escaping makes '.' and the parentheses literal, so "axb(c)" no longer matches as it would
    // with the raw pattern.
    const QRegularExpression literal = Regex::make(Regex::escape(QStringLiteral("a.b(c)")));
    EXPECT_TRUE(Regex::contains(QStringLiteral("xa.b(c)"), literal));
    EXPECT_FALSE(Regex::contains(QStringLiteral("axb(c)"), literal));
    const QRegularExpression swap = Regex::make(QStringLiteral("(\\w+)-(\\w+)"));
    // $1 and $2 insert the groups and "\$" in the template gives a literal dollar; each match is
    // replaced: "a-b" → "b+a $", "c-d" → "d+c $".
    EXPECT_EQ(Regex::replace(QStringLiteral("a-b c-d"), swap, QStringLiteral("$2+$1 \\$")),
              QStringLiteral("b+a $ d+c $"));
}
