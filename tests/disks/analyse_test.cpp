// The disk scan on a temporary tree.

#include "disks/disques.h"
#include "disks/listes.h"
#include "disquestest.h"
#include "platform/roots.h"
#include "support/temphome.h"

#include <QDir>

#include <gtest/gtest.h>

#include <unistd.h>

using tt::test::ecrire;
using tt::test::lire;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

const InstrumentDisque* trouver(const QList<InstrumentDisque>& liste, const QString& nom)
{
    for (const InstrumentDisque& i : liste) {
        if (i.nom == nom)
            return &i;
    }
    return nullptr;
}

QStringList noms(const QList<InstrumentDisque>& liste)
{
    QStringList out;
    for (const InstrumentDisque& i : liste)
        out << i.nom;
    return out;
}

struct Arbre {
    tt::test::TempHome home;
    tt::test::EmpreintesFaux empreintes;
    tt::test::InstalleEmpreintes installe{&empreintes};
    QString v = tt::volumesPath();
    QString r = v + u8("/Samples");

    QString f(const char* relatif, const QByteArray& octets = "x") { return ecrire(r + u8("/") + u8(relatif), octets); }
};

} // namespace

TEST(Analyse, FindsInstrumentsByExtensionAndPathShape)
{
    Arbre a;
    a.empreintes.cles.noms = {u8("cello")};
    a.empreintes.cles.sine = {u8("123456")};
    a.home.write(u8("home/Library/Application Support/Orchestral Tools/SINE Player/Library.json"),
                 R"({"series":[{"collections":[{"title":"Tallinn","instruments":[{"id":123456,"title":"Choir"}]}]}]})");

    // Kontakt, by the folders above the file.
    a.f("Acme/Lib/Instruments/Cello.nki");
    a.f("Acme/Lib/My Samples/Viola.nki");
    a.f("Kontakt/Loose.nki");
    // Never entered: packages, skipped names, hidden items.
    a.f("Piano.app/Contents/Piano.nki");
    a.f("Strings.component/Strings.nki");
    a.f("Kontakt.vst3/Vst.nki");
    a.f("Acme/Lib/Samples/InSamples.nki");
    a.f("Acme/Lib/presets/InPresets.nki");
    a.f("Acme/User Manual PDF/InManual.nki");
    a.f("Acme/Old Versions/InOld.nki");
    a.f(".hidden/InHidden.nki");
    a.f("Acme/.InHidden2.nki");
    // A library with a bank sheet names the instruments below it.
    a.f("Other/Lib2/Lib2.nicnt", "<Name>Deep Lib</Name><Company>acme sounds</Company>");
    a.f("Other/Lib2/Instruments/Horn.nki");
    // SINE Player: the identifier from the folders, the titles from the library file.
    a.f("OT/Strings_1234/Violins - Legato.otmeta");
    a.f("OT/Zed/x_1234/Again.otmeta");
    a.f("OT/Strings 123/NoId.otmeta");
    a.f("OT/Strings_1/NoId2.otmeta");
    a.f("OT/123456/Sub/b.otmeta");
    // Spitfire: under a "Patches" folder only.
    a.f("Spitfire Audio - Epic Strings/Patches/XYZ_Violins_Long.zmulti");
    a.f("Loose/Lonely.zmulti");
    // Two files that end up with the same player, bank and name: the first found stays.
    a.f("Dup1/Acme/Lib/Instruments/Flute.nki");
    a.f("Dup2/Zed/Lib/Instruments/Flute.nki");
    // Presets for the readers.
    a.f("x/Foo.dsbundle/a.dspreset");
    a.f("x/Foo.dsbundle/B.DSPRESET");
    a.f("x/Foo.dsbundle/sub/c.dspreset");
    a.f("x/Foo.dsbundle/notes.txt");
    a.f("x/loose.dspreset");
    a.f("x/e.epi");
    a.f("x/p.NKSF");

    bool interrompue = true;
    const QList<InstrumentDisque> trouves = Disques::analyser({a.r}, {}, {}, &interrompue);
    EXPECT_FALSE(interrompue);
    EXPECT_EQ(noms(trouves), (QStringList{u8("Cello"), u8("Viola"), u8("Flute"), u8("Loose"), u8("Choir"), u8("Violins"),
                                          u8("Horn"), u8("Violins Long")}));

    const InstrumentDisque* cello = trouver(trouves, u8("Cello"));
    ASSERT_TRUE(cello);
    EXPECT_EQ(*cello, (InstrumentDisque{a.r + u8("/Acme/Lib/Instruments/Cello.nki"), u8("Kontakt"), u8("Acme"), u8("Lib"),
                                        u8("Cello"), u8("violoncelle"), true}));
    EXPECT_EQ(trouver(trouves, u8("Viola"))->banque, u8("Lib"));
    EXPECT_FALSE(trouver(trouves, u8("Viola"))->empreinte);
    EXPECT_EQ(trouver(trouves, u8("Flute"))->chemin, a.r + u8("/Dup1/Acme/Lib/Instruments/Flute.nki"));
    // No vendor folder: "Kontakt".
    EXPECT_EQ(trouver(trouves, u8("Loose"))->editeur, u8("Kontakt"));
    EXPECT_EQ(trouver(trouves, u8("Loose"))->banque, u8("Kontakt"));
    const InstrumentDisque* horn = trouver(trouves, u8("Horn"));
    EXPECT_EQ(horn->editeur, u8("acme sounds"));
    EXPECT_EQ(horn->banque, u8("Deep Lib"));

    // No library entry for 1234: the file name without its articulation, the bank
    // "SINE", which the naming pass writes as a word.
    EXPECT_EQ(*trouver(trouves, u8("Violins")),
              (InstrumentDisque{u8("sine:1234"), u8("SINE"), u8("Orchestral Tools"), u8("Sine"), u8("Violins"), u8("violon"), false}));
    const InstrumentDisque* choir = trouver(trouves, u8("Choir"));
    EXPECT_EQ(choir->chemin, u8("sine:123456"));
    EXPECT_EQ(choir->banque, u8("Tallinn"));
    EXPECT_TRUE(choir->empreinte);

    const InstrumentDisque* sf = trouver(trouves, u8("Violins Long"));
    EXPECT_EQ(sf->lecteur, u8("Spitfire"));
    EXPECT_EQ(sf->editeur, u8("Spitfire Audio"));
    EXPECT_EQ(sf->banque, u8("Epic Strings"));

    // The bank sheets and the three lists of the complete scan are stored.
    EXPECT_EQ(Disques::chargerFiches(),
              (Disques::Fiches{{a.r + u8("/Other/Lib2"), Disques::Noms{u8("acme sounds"), u8("Deep Lib")}}}));
    EXPECT_EQ(Synthes::chargerDecent(), (QStringList{a.r + u8("/x/Foo.dsbundle/B.DSPRESET"), a.r + u8("/x/Foo.dsbundle/a.dspreset"),
                                                     a.r + u8("/x/loose.dspreset")}));
    EXPECT_EQ(Synthes::chargerEngine(), QStringList{a.r + u8("/x/e.epi")});
    EXPECT_EQ(NKS::chargerListe(), QStringList{a.r + u8("/x/p.NKSF")});
    EXPECT_TRUE(Disques::inaccessibles().isEmpty());
}

TEST(Analyse, UnreadableRootsAreListedAndSkipped)
{
    Arbre a;
    a.f("Lib/Vendor/Bank/Cello.nki");
    const QString fichier = ecrire(a.v + u8("/file.nki"));
    const QString absent = a.v + u8("/Gone");
    QStringList racines{absent, fichier, a.r};
    const QString ferme = a.v + u8("/Closed");
    if (::geteuid() != 0) {
        // Permissions do not hold for the superuser.
        QDir().mkpath(ferme);
        QFile::setPermissions(ferme, QFileDevice::Permissions());
        racines.insert(1, ferme);
    }
    const QList<InstrumentDisque> trouves = Disques::analyser(racines);
    EXPECT_EQ(noms(trouves), QStringList{u8("Cello")});
    racines.removeLast();
    EXPECT_EQ(Disques::inaccessibles(), racines);
    QFile::setPermissions(ferme, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Emptied when the next scan starts.
    Disques::analyser({a.r});
    EXPECT_TRUE(Disques::inaccessibles().isEmpty());
}

TEST(Analyse, ProgressOncePerRootAndEvery400Folders)
{
    Arbre a;
    const QString b = a.v + u8("/Second");
    for (int i = 0; i < 500; ++i)
        ecrire(a.r + QStringLiteral("/d%1/i%1.nki").arg(i, 3, 10, QChar(u'0')));
    for (int i = 0; i < 350; ++i)
        ecrire(b + QStringLiteral("/d%1/j%1.nki").arg(i, 3, 10, QChar(u'0')));
    QStringList textes;
    const QList<InstrumentDisque> trouves = Disques::analyser({a.r, b}, [&](const QString& t) { textes << t; });
    EXPECT_EQ(trouves.size(), 850);
    EXPECT_EQ(textes, (QStringList{u8("Analyse de Samples…"), u8("Analyse de Samples : 399 instrument(s) trouvé(s)…"),
                                   u8("Analyse de Second…"), u8("Analyse de Second : 799 instrument(s) trouvé(s)…")}));
}

TEST(Analyse, AStopReturnsTheRawFindingsAndStoresNothing)
{
    Arbre a;
    a.f("Acme/Lib/Lib.nicnt", "<Name>Sheet Lib</Name>");
    a.f("Acme/Lib/Instruments/A.nki");
    a.f("Acme/Lib/Instruments/B.nki");
    a.f("SPITFIRE/SPITFIRE LIB/Instruments/C.nki");
    a.f("SPITFIRE/SPITFIRE LIB/Instruments/D.nki");
    a.f("x/p.nksf");
    ecrire(Disques::fichierFiches(), "{\"/old\":[\"Old\",\"Lib\"]}");
    ecrire(NKS::fichierListe(), "[\"/old.nksf\"]");
    ecrire(Synthes::fichierDecent(), "[\"/old.dspreset\"]");
    ecrire(Synthes::fichierEngine(), "[\"/old.epi\"]");

    // Items in walk order: Acme, Lib, Instruments, A, B, Lib.nicnt, SPITFIRE,
    // SPITFIRE LIB, Instruments, C, D ...: the eleventh question stops before D.
    int questions = 0;
    bool interrompue = false;
    const QList<InstrumentDisque> partiels = Disques::analyser({a.r}, {}, [&] { return ++questions > 10; }, &interrompue);
    EXPECT_TRUE(interrompue);
    EXPECT_EQ(questions, 11);
    ASSERT_EQ(noms(partiels), (QStringList{u8("A"), u8("B"), u8("C")}));
    // Raw names: no sheet, no vendor table, no clean-up.
    EXPECT_EQ(partiels.at(0).banque, u8("Lib"));
    EXPECT_EQ(partiels.at(2).editeur, u8("SPITFIRE"));
    EXPECT_EQ(partiels.at(2).banque, u8("SPITFIRE LIB"));
    // What the stopped scan met is not stored: the previous files stay.
    EXPECT_EQ(lire(Disques::fichierFiches()), QByteArray("{\"/old\":[\"Old\",\"Lib\"]}"));
    EXPECT_EQ(NKS::chargerListe(), QStringList{u8("/old.nksf")});
    EXPECT_EQ(Synthes::chargerDecent(), QStringList{u8("/old.dspreset")});
    EXPECT_EQ(Synthes::chargerEngine(), QStringList{u8("/old.epi")});

    // The same tree scanned to the end: named and stored.
    const QList<InstrumentDisque> complets = Disques::analyser({a.r}, {}, {}, &interrompue);
    EXPECT_FALSE(interrompue);
    EXPECT_EQ(complets.at(0).banque, u8("Sheet Lib"));
    EXPECT_EQ(complets.at(2).editeur, u8("Spitfire Audio"));
    EXPECT_EQ(complets.at(2).banque, u8("Spitfire Lib"));
    EXPECT_EQ(NKS::chargerListe(), QStringList{a.r + u8("/x/p.nksf")});
}

TEST(Analyse, CompleteScanReplacesTheListsEvenWhenEmpty)
{
    Arbre a;
    ecrire(NKS::fichierListe(), "[\"/old.nksf\"]");
    ecrire(Disques::fichierFiches(), "{\"/old\":[\"Old\",\"Lib\"]}");
    Disques::analyser({a.r});
    EXPECT_EQ(lire(NKS::fichierListe()), QByteArray("[]"));
    EXPECT_EQ(lire(Synthes::fichierDecent()), QByteArray("[]"));
    EXPECT_EQ(lire(Disques::fichierFiches()), QByteArray("{}"));
    // A list that holds an object reads as empty.
    ecrire(NKS::fichierListe(), "{\"a\":1}");
    EXPECT_TRUE(NKS::chargerListe().isEmpty());
}
