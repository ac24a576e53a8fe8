// The disk instrument and bank records, the index file and the grouping into banks.

#include "disks/disques.h"
#include "disks/indexdisques.h"
#include "library/editeurs.h"
#include "library/patchesapple.h"
#include "disquestest.h"
#include "support/temphome.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using tt::test::instrument;

namespace {

// Converts literals explicitly from UTF-8 so accented names keep their exact code points.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Instrument names in stored order, for checking the sort inside a bank with one comparison.
QStringList noms(const BanqueDisque& b)
{
    QStringList out;
    for (const InstrumentDisque& i : b.instruments)
        out << i.nom;
    return out;
}

QStringList ids(const QList<BanqueDisque>& banques)
{
    QStringList out;
    for (const BanqueDisque& b : banques)
        out << b.id();
    return out;
}

} // namespace

TEST(InstrumentDisque, ReadsStrictlyAndRoundTrips)
{
    // The path holds a quote, a backslash and a tab that the encoder must escape; comparing after
    // decoding proves none of them is lost.
    const InstrumentDisque i{u8("/Volumes/S/Lib/Cello \"solo\"\\\t.nki"), u8("Kontakt"), u8("Acmé"), u8("Strings"),
                             u8("Cello"), u8("violoncelle"), true};
    const QByteArray json = Disques::encoder({i, instrument(u8("Viola"))});
    // Compact, keys in field order.
    EXPECT_TRUE(json.startsWith("[{\"chemin\":"));
    EXPECT_FALSE(json.contains('\n'));
    EXPECT_LT(json.indexOf("\"lecteur\""), json.indexOf("\"editeur\""));
    EXPECT_LT(json.indexOf("\"famille\""), json.indexOf("\"empreinte\""));
    const auto lus = Disques::decoder(json);
    ASSERT_TRUE(lus);
    EXPECT_EQ(*lus, (QList<InstrumentDisque>{i, instrument(u8("Viola"))}));
    // "[]" decodes to an empty list that still counts as success, so an empty index differs from
    // an unreadable one.
    EXPECT_EQ(Disques::encoder({}), QByteArray("[]"));
    EXPECT_EQ(Disques::decoder("[]"), QList<InstrumentDisque>{});

    // Any layout and key order reads; extra keys are ignored.
    const auto autre = Disques::decoder(R"([ {"x": 1, "empreinte": false, "famille": "", "nom": "N",
        "banque": "B", "editeur": "E", "lecteur": "SINE", "chemin": "sine:12"} ])");
    ASSERT_TRUE(autre);
    // The braces follow field order: path, player, vendor, bank, name, family, flag. The scrambled
    // and unknown keys above still land in these fields.
    EXPECT_EQ(autre->first(), (InstrumentDisque{u8("sine:12"), u8("SINE"), u8("E"), u8("B"), u8("N"), u8(""), false}));

    // One bad element fails the whole array.
    const char* mauvais[] = {
        R"([{"chemin":"a","lecteur":"K","editeur":"E","banque":"B","nom":"N","famille":""}])",
        R"([{"chemin":"a","lecteur":"K","editeur":"E","banque":"B","nom":"N","famille":"","empreinte":null}])",
        R"([{"chemin":"a","lecteur":"K","editeur":"E","banque":"B","nom":"N","famille":"","empreinte":"true"}])",
        R"([{"chemin":"a","lecteur":"K","editeur":"E","banque":"B","nom":1,"famille":"","empreinte":true}])",
        R"([{"chemin":"a","lecteur":"K","editeur":"E","banque":"B","nom":"N","famille":"","empreinte":true}, 3])",
        R"({"chemin":"a"})",
        "[{",
        "",
    };
    // A missing, null or string flag, a numeric name, a stray number after a good record, an
    // object, cut-off text or empty input: each gives no list at all, not the records read so far.
    for (const char* m : mauvais)
        EXPECT_FALSE(Disques::decoder(m)) << m;
}

TEST(InstrumentDisque, EqualityAndHashFollowCanonicalEquivalence)
{
    // Precomposed and decomposed (E plus combining acute) spellings differ in code units. Equality
    // and hash must treat them as one name, while the flag changed below does count.
    InstrumentDisque a = instrument(u8("\u00c9t\u00e9"));
    InstrumentDisque b = a;
    b.nom = u8("E\u0301te\u0301");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.empreinte = true;
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
}

TEST(BanqueDisque, DerivedValues)
{
    BanqueDisque b{u8("Kontakt"), u8(""), u8("Lib"), {}};
    // With an empty vendor the id still has all three tab-joined parts, hence two adjacent tabs.
    EXPECT_EQ(b.id(), u8("Kontakt\t\tLib"));
    EXPECT_TRUE(b.familles().isEmpty());

    const auto avec = [](const char* nom, const char* famille, bool empreinte = false) {
        return instrument(QString::fromUtf8(nom), u8("Lib"), u8(""), u8("Kontakt"), QString::fromUtf8(famille), empreinte);
    };
    b.instruments = {avec("a", "alto"), avec("b", "violon", true), avec("c", ""), avec("d", "violon", true),
                     avec("e", "cor"), avec("f", "")};
    // Empty families are dropped; "violon", on two instruments, precedes "alto" and "cor", on one
    // each.
    EXPECT_EQ(b.familles(), (QStringList{u8("violon"), u8("alto"), u8("cor")}));
    // Flags are set on "b" and "d", hence 2.
    EXPECT_EQ(b.avecEmpreinte(), 2);

    BanqueDisque c = b;
    EXPECT_EQ(b, c);
    EXPECT_EQ(qHash(b), qHash(c));
    // Equality depends on instrument order, not only on holding the same members.
    std::swap(c.instruments[0], c.instruments[1]);
    EXPECT_NE(b, c);
}

TEST(Banques, GroupedAndInFinderOrder)
{
    const QList<InstrumentDisque> liste{
        instrument(u8("Legato 10"), u8("Lib"), u8("zeta")),
        instrument(u8("legato 2"), u8("Lib"), u8("zeta")),
        instrument(u8("Legato 1"), u8("Lib"), u8("zeta")),
        instrument(u8("Solo"), u8("Lib"), u8("Alpha")),
        instrument(u8("Horn"), u8("Brass"), u8("spitfire"), u8("Spitfire")),
        instrument(u8("Pad"), u8("Air"), u8("Orchestral Tools"), u8("SINE")),
        instrument(u8("A"), u8("Lib"), u8("Vendor")),
        instrument(u8("B"), u8("Lib"), u8("vendor")),
        instrument(u8("C"), u8("b"), u8("Alpha")),
    };
    // Nine instruments give seven banks: the three "zeta" ones share one, while "Vendor" and
    // "vendor" stay apart.
    const QList<BanqueDisque> banques = Disques::banques(liste);
    ASSERT_EQ(banques.size(), 7);
    // Kontakt first, vendors in lower case, then banks in lower case; SINE, then Spitfire.
    EXPECT_EQ(banques.at(0).id(), u8("Kontakt\tAlpha\tb"));
    // Bank names compare in lower case, so "b" precedes "lib".
    EXPECT_EQ(banques.at(1).id(), u8("Kontakt\tAlpha\tLib"));
    // Vendor and vendor make two banks.
    EXPECT_TRUE(ids(banques).contains(u8("Kontakt\tVendor\tLib")));
    EXPECT_TRUE(ids(banques).contains(u8("Kontakt\tvendor\tLib")));
    // "alpha" < "vendor" < "zeta" in lower case, so "zeta" follows the two vendor spellings at
    // positions 2 and 3.
    EXPECT_EQ(banques.at(4).id(), u8("Kontakt\tzeta\tLib"));
    // Natural, case-blind order: "legato 2" precedes "Legato 10" because 2 < 10 as numbers.
    EXPECT_EQ(noms(banques.at(4)), (QStringList{u8("Legato 1"), u8("legato 2"), u8("Legato 10")}));
    EXPECT_EQ(banques.at(5).lecteur, u8("SINE"));
    EXPECT_EQ(banques.at(6).lecteur, u8("Spitfire"));
    // An empty list gives no banks, not one empty bank.
    EXPECT_TRUE(Disques::banques({}).isEmpty());
}

TEST(IndexFile, WrittenCompactReadNamedAgainWithTheSheets)
{
    tt::test::TempHome home;
    // No support folder and no file.
    EXPECT_TRUE(Disques::charger().isEmpty());
    EXPECT_EQ(Disques::fichierCache(), home.home(u8("Library/Application Support/TesmoraTemplate/disques.json")));

    // Saving creates the missing folder and writes the compact "[]".
    Disques::enregistrer({});
    EXPECT_EQ(tt::test::lire(Disques::fichierCache()), QByteArray("[]"));

    const InstrumentDisque i{home.base() + u8("/Volumes/S/Lib/Sub/Cello.nki"), u8("Kontakt"), u8("Vendor"), u8("Lib"),
                             u8("Cello"), u8("violoncelle"), false};
    Disques::enregistrer({i});
    EXPECT_EQ(Disques::charger(), QList<InstrumentDisque>{i});

    // A sheet for its library folder that appears later renames it on reading;
    // the file itself is not changed.
    const QByteArray avant = tt::test::lire(Disques::fichierCache());
    // The sheet names "…/Lib" while the file lies in "Lib/Sub", so sheets of enclosing folders
    // apply too.
    Disques::enregistrerFiches({{home.base() + u8("/Volumes/S/Lib"), Disques::Noms{u8("acme sounds"), u8("DEEP STRINGS")}}});
    const QList<InstrumentDisque> lus = Disques::charger();
    ASSERT_EQ(lus.size(), 1);
    EXPECT_EQ(lus.first().editeur, u8("acme sounds"));
    // The vendor is kept as written, while "DEEP STRINGS" becomes "Deep Strings".
    EXPECT_EQ(lus.first().banque, u8("Deep Strings"));
    EXPECT_EQ(tt::test::lire(Disques::fichierCache()), avant);

    // One element without "empreinte": nothing reads.
    tt::test::ecrire(Disques::fichierCache(),
                     R"([{"chemin":"a","lecteur":"Kontakt","editeur":"E","banque":"B","nom":"N","famille":""}])");
    // The whole file is then unreadable, and charger reports that as an empty list.
    EXPECT_TRUE(Disques::charger().isEmpty());
}

TEST(IndexFile, ServesThePatchLibrary)
{
    tt::test::TempHome home;
    const InstrumentDisque i = instrument(u8("Cello"));
    Disques::enregistrer({i});
    Disques::ClesEmpreintes cles;
    cles.sine = {u8("7")};
    int appels = 0;
    // The callback captures cles by reference and runs on every request. Clearing cles therefore
    // shows at the second call, and the counter reaches 2.
    Disques::IndexFichiers index([&] {
        ++appels;
        return cles;
    });
    EXPECT_EQ(index.charger(), QList<InstrumentDisque>{i});
    EXPECT_EQ(index.clesEmpreintes().sine, QSet<QString>{u8("7")});
    // Asked again on every request.
    cles.sine.clear();
    EXPECT_TRUE(index.clesEmpreintes().sine.isEmpty());
    EXPECT_EQ(appels, 2);
}

TEST(ACreer, OnePatchPerKontaktOrSineInstrument)
{
    tt::test::TempHome home;
    BanqueDisque sine{u8("SINE"), u8("Orchestral Tools"), u8("Tallinn"),
                      {instrument(u8("Choir"), u8("Tallinn"), u8("Orchestral Tools"), u8("SINE"), u8("choeurs"), true),
                       instrument(u8("Alto"), u8("Tallinn"), u8("Orchestral Tools"), u8("SINE"), u8(""), false)}};
    const QList<Patch> patches = Disques::aCreer(sine);
    ASSERT_EQ(patches.size(), 2);
    const Patch& p = patches.first();
    // For this player the path is a prefix plus the instrument name, and the instrument field
    // repeats it.
    EXPECT_EQ(p.path, u8("sine:Choir"));
    EXPECT_EQ(p.instrument, p.path);
    EXPECT_EQ(p.source, u8("SINE"));
    EXPECT_EQ(p.vendor, u8("Orchestral Tools"));
    EXPECT_EQ(p.bank, u8("Tallinn"));
    EXPECT_EQ(p.name, u8("Choir"));
    EXPECT_EQ(p.family, u8("choeurs"));
    // The rank comes from PatchesApple::rang on the family; the second instrument, with an empty
    // family, gets 99.
    EXPECT_EQ(p.rank, PatchesApple::rang(u8("choeurs")));
    EXPECT_TRUE(p.groupe.isEmpty());
    EXPECT_TRUE(p.banqueOrigine.isEmpty());
    EXPECT_TRUE(p.empreinte);
    EXPECT_EQ(patches.at(1).rank, 99);

    // Spitfire instruments (the builder cannot load them yet) and other players give nothing.
    BanqueDisque melange{u8("Kontakt"), u8("EWQL"), u8("Lib"),
                         {instrument(u8("A"), u8("Lib"), u8("EWQL")),
                          instrument(u8("B"), u8("Lib"), u8("EWQL"), u8("Spitfire")),
                          instrument(u8("C"), u8("Lib"), u8("EWQL"), u8("Engine"))}};
    // Of the three players only the default one gives a patch.
    const QList<Patch> kontakt = Disques::aCreer(melange);
    ASSERT_EQ(kontakt.size(), 1);
    EXPECT_EQ(kontakt.first().name, u8("A"));
    EXPECT_EQ(kontakt.first().source, u8("Kontakt"));
    // The vendor goes through the vendor table, so the expectation is computed rather than written
    // as "EWQL".
    EXPECT_EQ(kontakt.first().vendor, Editeurs::resoudre(u8("EWQL"), Editeurs::table()));
}
