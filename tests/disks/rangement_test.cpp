// The naming pass: bank sheets, vendor table, prefixes, UJAM, clean-up.

#include "disks/disques.h"

#include <gtest/gtest.h>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

InstrumentDisque avec(const char* chemin, const char* lecteur, const char* editeur, const char* banque)
{
    return InstrumentDisque{u8(chemin), u8(lecteur), u8(editeur), u8(banque), u8("Nom"), u8("violon"), true};
}

} // namespace

TEST(Ranger, Table)
{
    const Disques::Fiches fiches{
        {u8("/V/Acme Lib"), {u8("acme sounds"), u8("DEEP STRINGS")}},
        {u8("/V/NoVendor"), {u8(""), u8("Sheet Bank")}},
        {u8("/V/Orch"), {u8("ORCHESTRAL TOOLS GMBH"), u8("Berlin")}},
    };
    struct Case {
        InstrumentDisque in;
        const char* editeur;
        const char* banque;
    };
    const Case cases[] = {
        // Exact vendor: the bank keeps its words, cleaned up.
        {avec("/x/a.nki", "Kontakt", "SPITFIRE", "Spitfire_Albion-ONE"), "Spitfire Audio", "Spitfire Albion-ONE"},
        // Prefix of the bank: the vendor's words leave the bank.
        {avec("/x/a.nki", "Kontakt", "Libraries", "Spitfire Albion ONE"), "Spitfire Audio", "Albion One"},
        {avec("/x/a.nki", "Kontakt", "Libraries", "spitfire-audio_Albion"), "Spitfire Audio", "Albion"},
        // The last word never goes.
        {avec("/x/a.nki", "Kontakt", "Misc", "Spitfire Audio"), "Spitfire Audio", "Spitfire Audio"},
        // Two-letter keys take part in the exact rule only.
        {avec("/x/a.nki", "Kontakt", "Nimbus", "Pads"), "Nimbus", "Pads"},
        {avec("/x/a.nki", "Kontakt", "N.I.", "Pads"), "Native Instruments", "Pads"},
        // Prefix of the vendor.
        {avec("/x/a.nki", "Kontakt", "EastWest Sounds", "Hollywood"), "EastWest", "Hollywood"},
        // A sheet two folders up wins over the instrument's own names.
        {avec("/V/Acme Lib/Instruments/Sub/a.nki", "Kontakt", "Zed", "Whatever"), "acme sounds", "Deep Strings"},
        {avec("/V/NoVendor/a.nki", "Kontakt", "OWN VENDOR", "x"), "Own Vendor", "Sheet Bank"},
        // A sheet's vendor enters the table: other instruments of that vendor take its spelling.
        {avec("/elsewhere/a.nki", "Kontakt", "Acme_Sounds", "Lib"), "acme sounds", "Lib"},
        {avec("/elsewhere/a.nki", "Kontakt", "orchestral tools gmbh", "Lib"), "Orchestral Tools Gmbh", "Lib"},
        // Nothing known: clean-up only.
        {avec("/x/a.nki", "Kontakt", "__SMALL_CO__", "BIG BANK"), "Small CO", "Big Bank"},
        // Other players: UJAM rule or clean-up; no sheets, table or prefixes.
        {avec("sine:1", "SINE", "uJAM", "VG-iron_2"), "UJAM", "Virtual Guitarist Iron 2"},
        {avec("sine:1", "SINE", "uJAM", "zz-iron"), "UJAM", "ZZ Iron"},
        {avec("sine:1", "SINE", "uJAM", "Iron"), "UJAM", "Iron"},
        {avec("/V/Acme Lib/x.zmulti", "Spitfire", "SPITFIRE", "ALBION"), "Spitfire", "Albion"},
        {avec("/x/a.nki", "Kontakt", "ujam", "VG-iron"), "ujam", "VG-iron"},
    };
    QList<InstrumentDisque> entree;
    for (const Case& c : cases)
        entree << c.in;
    const QList<InstrumentDisque> sortie = Disques::ranger(entree, fiches);
    ASSERT_EQ(sortie.size(), entree.size());
    for (qsizetype i = 0; i < sortie.size(); ++i) {
        const InstrumentDisque& s = sortie.at(i);
        EXPECT_EQ(s.editeur, u8(cases[i].editeur)) << i << " " << entree.at(i).editeur.toStdString();
        EXPECT_EQ(s.banque, u8(cases[i].banque)) << i << " " << entree.at(i).banque.toStdString();
        // Only the vendor and the bank change.
        EXPECT_EQ(s.chemin, entree.at(i).chemin);
        EXPECT_EQ(s.lecteur, entree.at(i).lecteur);
        EXPECT_EQ(s.nom, entree.at(i).nom);
        EXPECT_EQ(s.famille, entree.at(i).famille);
        EXPECT_EQ(s.empreinte, entree.at(i).empreinte);
    }
    EXPECT_TRUE(Disques::ranger({}, fiches).isEmpty());
    EXPECT_EQ(Disques::alias().size(), 28);
    EXPECT_EQ(Disques::produitsUJAM().size(), 8);
}

TEST(Ranger, UjamBanks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"VG-iron_2", "Virtual Guitarist Iron 2"}, {"bm-Hype", "Beatmaker Hype"}, {"zz-iron", "ZZ Iron"},
        {"-VG-iron", "Virtual Guitarist Iron"},    {"VG-", "VG"},                {"Iron", "Iron"},
        {"ABC-iron", "ABC-iron"},                  {"VG-iron-__x", "Virtual Guitarist Iron x"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Disques::banqueUJAM(u8(in)), u8(out)) << in;
}
