// Bank sheets: the identity in a ".nicnt" header and "fiches-banques.json".

#include "disks/disques.h"
#include "disquestest.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {
QString u8(const char* s) { return QString::fromUtf8(s); }
} // namespace

TEST(Fiches, IdentityInTheHeader)
{
    // Each case pairs header bytes with the names expected, or nullopt when no identity may be
    // read.
    struct Case {
        QByteArray entete;
        std::optional<Disques::Noms> attendu;
    };
    // The explicit length keeps the embedded zero byte and what follows it; the prefix makes the
    // tag search cross non-text bytes.
    const QByteArray binaire("/\\ NI FC MTD  /\\\x00\x01\xff\xfe", 20);
    // Entities are decoded, and a missing Company gives an empty vendor. The name is trimmed but
    // keeps inner newlines. 80 characters are allowed and 81 refused. Tags are case-sensitive, and
    // only the first 16384 bytes are searched.
    const Case cases[] = {
        {binaire + "<Name>Strings</Name><Company>Vendor &amp; Co</Company>",
         Disques::Noms{u8("Vendor & Co"), u8("Strings")}},
        {"<Name>Strings</Name>", Disques::Noms{u8(""), u8("Strings")}},
        {"<Name>\n  Two\nLines \n</Name>", Disques::Noms{u8(""), u8("Two\nLines")}},
        {"<Name>" + QByteArray(80, 'a') + "</Name>", Disques::Noms{u8(""), u8(QByteArray(80, 'a').constData())}},
        {"<Name>" + QByteArray(81, 'a') + "</Name>", std::nullopt},
        {"<Name>   </Name>", std::nullopt},
        {"<Name>Strings", std::nullopt},
        {"</Name><Name>x", std::nullopt},
        {"<name>Strings</name>", std::nullopt},
        {"<Company>Acme</Company>", std::nullopt},
        {QByteArray(16384, ' ') + "<Name>Strings</Name>", std::nullopt},
        {QByteArray(16370, ' ') + "<Name>Strings</Name>", std::nullopt}, // the closing tag is cut off
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Disques::identiteDansEntete(c.entete), c.attendu) << c.entete.left(60).toStdString();

    tt::test::TempHome home;
    const QString fichier = tt::test::ecrire(home.home(u8("Lib/Lib.nicnt")), binaire + "<Name>Lib</Name><Company>Acme</Company>");
    // The file form parses the same bytes; a missing file or a folder gives nullopt, not an error.
    EXPECT_EQ(Disques::identite(fichier), (Disques::Noms{u8("Acme"), u8("Lib")}));
    EXPECT_EQ(Disques::identite(home.home(u8("Lib/absent.nicnt"))), std::nullopt);
    EXPECT_EQ(Disques::identite(home.home(u8("Lib"))), std::nullopt); // a folder reads nothing
}

TEST(Fiches, SheetsFile)
{
    tt::test::TempHome home;
    EXPECT_TRUE(Disques::chargerFiches().isEmpty());
    EXPECT_EQ(Disques::fichierFiches(), home.home(u8("Library/Application Support/TesmoraTemplate/fiches-banques.json")));

    Disques::enregistrerFiches({});
    // An empty map is still written, as "{}".
    EXPECT_EQ(tt::test::lire(Disques::fichierFiches()), QByteArray("{}"));

    const Disques::Fiches fiches{{u8("/V/Lib"), {u8("Acme"), u8("Lib")}}, {u8("/V/Other"), {u8(""), u8("Other")}}};
    Disques::enregistrerFiches(fiches);
    EXPECT_FALSE(tt::test::lire(Disques::fichierFiches()).contains('\n'));
    // Reading back gives the same map, empty vendor included.
    EXPECT_EQ(Disques::chargerFiches(), fiches);

    struct Case {
        const char* json;
        qsizetype taille;
    };
    // Entries map a path to [vendor, bank]. A wrong-length array drops only that entry, but a
    // non-string item, a non-array value, a top-level array or bad JSON empties the whole read.
    const Case cases[] = {
        {R"({"/a":["E","B"],"/b":["one"],"/c":["1","2","3"]})", 1},
        {R"({"/a":["E","B"],"/b":[]})", 1},
        {R"({"/a":["E","B"],"/b":["E",2]})", 0},
        {R"({"/a":["E","B"],"/b":"E"})", 0},
        {R"([["E","B"]])", 0},
        {"{", 0},
    };
    for (const Case& c : cases) {
        tt::test::ecrire(Disques::fichierFiches(), c.json);
        EXPECT_EQ(Disques::chargerFiches().size(), c.taille) << c.json;
    }
}
