/*
 * Tests Gabarit, which parses a template state taken from a property list's vstdata and locates
 * the frames and size fields around a FastLZ-compressed program. Through etat() it grafts a new
 * instrument program into that state and moves every enclosing size. Fixtures from
 * tt::test::kontakt build the template state, programs and records, and valeur reads a field at
 * its own width. Further tests cover greffer, which splices bytes and shifts listed fields,
 * morceauxHaut, which maps top-level record ids to spans, and gabarit(), which loads the shipped
 * template. Failures are compared as Erreur motifs through echec.
 */
#include "readers/gabaritkontakt.h"

#include "readers/cheminskontakt.h"
#include "readers/conteneurkontakt.h"
#include "readers/fastlz.h"
#include "readers/kontaktoctets.h"

#include "support/kontaktfixtures.h"
#include "support/kontaktgabarit.h"
#include "support/temphome.h"

#include "platform/plist.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace KontaktRapide;
namespace kx = tt::test::kontakt;
using Motif = Erreur::Motif;
using tt::test::kontakt::echec;

namespace {

Gabarit modele(const QByteArray& etat = kx::etatModele())
{
    return Gabarit(kx::cstKontakt(etat), kx::blocF02());
}

// The value of a size field.
qint64 valeur(const QByteArray& o, const Champ& c)
{
    // Width 8 reads a u64; any other width reads a u32.
    return c.largeur == 8 ? qint64(u64(o, c.offset)) : qint64(u32(o, c.offset));
}

// The template state with its program replaced (every enclosing size kept in step).
QByteArray etatAvec(const QByteArray& programme)
{
    return kx::etatModele(programme);
}

} // namespace

TEST(GabaritKontakt, ParsesTheTemplate)
{
    const QByteArray v = kx::etatModele();
    const Gabarit g = modele(v);
    EXPECT_EQ(g.V(), v);
    EXPECT_EQ(g.P(), kx::programmeModele());
    EXPECT_EQ(g.f02(), kx::blocF02());
    EXPECT_EQ(g.pl().value(QStringLiteral("name")).toString(), QStringLiteral("Kontakt 8"));

    // The stacks of the fixture: frame 117 at 250 around the plain program frame at
    // 270; in the data child N of the item at 270 + 133, frame 116 around frame R.
    const qint64 o1 = 270;
    const QList<Enfant> enfantsItem = enfants(v, o1 + 133);
    ASSERT_EQ(enfantsItem.size(), 1);
    // n is where the data child begins, and frame R sits 60 bytes into it.
    const qint64 n = enfantsItem.first().o;
    const qint64 r = n + 60;
    // Nine 8-byte fields: the state size at 0, the field at 210, each frame of the stack, the
    // item, and the child with its inner frames. These are what etat() shifts.
    EXPECT_EQ(g.champsEtat(), (QList<Champ>{{0, 8}, {210, 8}, {250, 8}, {o1, 8}, {o1 + 49, 8}, {o1 + 133, 8}, {n, 8}, {n + 40, 8}, {r, 8}}));
    // Inside frame R, the decompressed size is at +49 and the compressed size at +53, followed by
    // the stream at +57.
    EXPECT_EQ(g.dsz(), r + 49);
    EXPECT_EQ(g.csz(), r + 53);
    EXPECT_EQ(g.data(), r + 57);
    // dend is the data start plus the compressed length stored at csz.
    EXPECT_EQ(g.dend(), r + 57 + u32(v, r + 53));
    EXPECT_EQ(decompresser(v.mid(g.data(), g.dend() - g.data())), g.P());
    // Four 8-byte and four 4-byte fields inside the program, all of which grafting must keep in
    // step.
    EXPECT_EQ(g.champsProgramme(),
              (QList<Champ>{{0, 8}, {84, 8}, {124, 8}, {180, 8}, {190, 4}, {4427, 4}, {4441, 4}, {4486, 4}}));
    // From 4490: record 0x40 (10 bytes of content), then 0x47, then 0x36.
    EXPECT_EQ(g.c47(), 4490 + 16);
    // A record has a 6-byte header, a u16 id and a u32 length. 0x40 takes 6 + 10 = 16 bytes and
    // 0x47 takes 24, so 0x36 starts 40 bytes after 4490.
    EXPECT_EQ(g.c36(), 4490 + 16 + 24);
    EXPECT_EQ(u16(g.P(), g.c36()), 0x36);
}

TEST(GabaritKontakt, GraftedStateSizesStayConsistent)
{
    const Gabarit g = modele();
    const QString dossier = QStringLiteral("/Volumes/Lib/Instruments");
    struct Cas {
        const char* nom;
        kx::Programme programme;
    };
    kx::Programme longs;
    // Keeps 0xB5 as second byte, which InstrumentErrors shows is required, followed by 4200 bytes
    // that make the compressed program grow.
    longs.contenu28 = QByteArray::fromHex("01b5") + QByteArray("a longer record forty").repeated(200);
    longs.contenu47 = QByteArray("a record 0x47 longer than the template's").repeated(3);
    kx::Programme courts;
    courts.contenu28 = QByteArray::fromHex("00b5");
    // A 2-byte 0x28 content and an empty 0x47, the smallest the reader accepts.
    courts.contenu47 = {};
    const QList<Cas> cas = {{"records as long as the template's", {}}, {"longer records", longs}, {"shortest records", courts}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QByteArray prog = c.programme.octets();
        const QByteArray etat = g.etat(prog, dossier);
        // d is the change in length of the whole state, positive or negative; every enclosing size
        // must move by exactly d.
        const qint64 d = etat.size() - g.V().size();

        // The state: lengths at dsz and csz, every enclosing field moved by the change
        // in compressed length, the bytes around the program kept.
        EXPECT_EQ(qint64(u32(etat, g.csz())), g.dend() - g.data() + d);
        // h is the grafted program read back through the new compressed length; the check above
        // expects that length to differ from the template's by d, since all of d lands in the
        // stream.
        const QByteArray h = decompresser(etat.mid(g.data(), u32(etat, g.csz())));
        EXPECT_EQ(u32(etat, g.dsz()), quint32(h.size()));
        for (const Champ& champ : g.champsEtat())
            EXPECT_EQ(valeur(etat, champ), valeur(g.V(), champ) + d) << champ.offset;
        // The field at 0 holds the whole state size, and the one at 210 the size from 210 to the
        // end.
        EXPECT_EQ(valeur(etat, {0, 8}), etat.size());
        EXPECT_EQ(valeur(etat, {210, 8}), etat.size() - 210);
        EXPECT_EQ(etat.right(g.V().size() - g.dend()), g.V().right(g.V().size() - g.dend()));
        // The container reads the same way down to the program.
        const qint64 n = enfants(etat, 270 + 133).first().o;
        // The child's container still splits into the same three frames.
        EXPECT_EQ(cadres(etat, n + 40, n + 40 + qint64(u64(etat, n + 40))).size(), 3);
        EXPECT_EQ(qint64(u64(etat, n)), qint64(u64(g.V(), n)) + d);

        // The program: records 0x36, 0x47, 0xF02 and 0x4B replaced, the rest kept.
        const Morceaux m = morceauxHaut(prog);
        const QByteArray r47 = prog.mid(m[0x47].first, m[0x47].second - m[0x47].first);
        const QByteArray r4B = cheminsComplets(prog.mid(m[0x4B].first, m[0x4B].second - m[0x4B].first), dossier);
        // In the new program, 0x36 directly follows the new 0x47, whose length may differ from the
        // template's 24 bytes.
        const qint64 c36 = g.c47() + r47.size();
        EXPECT_EQ(h.mid(194, 4427 - 194), g.P().mid(194, 4427 - 194));
        EXPECT_EQ(h.mid(4490, g.c47() - 4490), g.P().mid(4490, g.c47() - 4490));
        EXPECT_EQ(h.mid(g.c47(), r47.size()), r47);
        EXPECT_EQ(u16(h, c36), 0x36);
        // The 0x36 length counts its 4 kept bytes at +6 plus the new 0x28 content copied after
        // them at +10.
        EXPECT_EQ(qint64(u32(h, c36 + 2)), 4 + c.programme.contenu28.size());
        EXPECT_EQ(h.mid(c36 + 6, 4), g.P().mid(g.c36() + 6, 4));
        EXPECT_EQ(h.mid(c36 + 10, c.programme.contenu28.size()), c.programme.contenu28);
        const Morceaux mh = morceauxHaut(h);
        EXPECT_EQ(h.mid(mh[0xF02].first, mh[0xF02].second - mh[0xF02].first), kx::blocF02());
        // The new 0x4B is the instrument's own record with its paths completed against dossier.
        EXPECT_EQ(h.mid(mh[0x4B].first, mh[0x4B].second - mh[0x4B].first), r4B);
        EXPECT_EQ(h.right(30), g.P().right(30)); // record 0x50

        // Every program size field still reaches the end of what it encloses.
        EXPECT_EQ(valeur(h, {0, 8}), h.size());
        for (const qint64 k : {84, 124, 180})
            EXPECT_EQ(valeur(h, {k, 8}), h.size() - k);
        // fin3 is the end of record 3. Each 4-byte field counts from just past itself to fin3, so
        // the field at 190 counts from 194.
        const qint64 fin3 = mh[3].second;
        EXPECT_EQ(u32(h, 190), fin3 - 194);
        EXPECT_EQ(u32(h, 4427), fin3 - 4431);
        EXPECT_EQ(u32(h, 4441), fin3 - 4445);
        EXPECT_EQ(u32(h, 4486), fin3 - 4490);
    }

    // With records as long as the template's, the grafted state reads again as a
    // template, and grafting the same instrument into it gives the same state.
    const QByteArray prog = kx::Programme{}.octets();
    const QByteArray etat = g.etat(prog, dossier);
    // Re-parsing the grafted state finds the same offsets, while dend moves by the state's change
    // in length.
    const Gabarit apres = modele(etat);
    EXPECT_EQ(apres.champsEtat(), g.champsEtat());
    EXPECT_EQ(apres.c47(), g.c47());
    EXPECT_EQ(apres.c36(), g.c36());
    EXPECT_EQ(apres.dend(), g.dend() + etat.size() - g.V().size());
    EXPECT_EQ(apres.etat(prog, dossier), etat);
}

TEST(GabaritKontakt, InstrumentErrors)
{
    const Gabarit g = modele();
    auto avec = [](const std::function<void(kx::Programme&)>& changer) {
        kx::Programme p;
        changer(p);
        return p.octets();
    };
    struct Cas {
        const char* nom;
        QByteArray programme;
        Motif motif;
    };
    // Programs start their records at 188. The first record must be 0x28 with its length at 190,
    // and its content must be at least two bytes with 0xB5 second. Records 0x47 and 0x4B must both
    // be found. Each case breaks one of these.
    const QList<Cas> cas = {
        {"196 bytes", avec([](kx::Programme&) {}).left(196), Motif::banqueProtegee},
        {"first record not 0x28", [&] { QByteArray p = avec([](kx::Programme&) {}); p[188] = 3; return p; }(), Motif::banqueProtegee},
        {"record 0x28 past the end", [&] { QByteArray p = avec([](kx::Programme&) {}); kx::poser(p, 190, 1 << 20, 4); return p; }(),
         Motif::horsLimites},
        {"record 0x28 of 0 bytes", avec([](kx::Programme& p) { p.contenu28 = {}; }), Motif::ancienFormat},
        {"record 0x28 of 1 byte", avec([](kx::Programme& p) { p.contenu28 = QByteArray::fromHex("01"); }), Motif::ancienFormat},
        {"no 0xB5 mark", avec([](kx::Programme& p) { p.contenu28 = QByteArray::fromHex("01b4"); }), Motif::ancienFormat},
        {"no record 0x47", avec([](kx::Programme& p) { p.avec47 = false; }), Motif::structureInstrument},
        {"no record 0x4B", avec([](kx::Programme& p) { p.avec4B = false; }), Motif::structureInstrument},
        {"record 0x47 running past the end hides what follows", [&] {
             QByteArray p = avec([](kx::Programme&) {});
             // Where the fixture's default program puts record 0x47; setting its length to 1 MiB
             // keeps the walk from ever reaching 0x4B.
             const qsizetype r47 = 188 + 6 + 5;
             kx::poser(p, r47 + 2, 1 << 20, 4);
             return p;
         }(),
         Motif::structureInstrument},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(echec([&] { g.etat(c.programme, QStringLiteral("/x")); }), c.motif) << c.nom;

    // A template program without record 0xF02 parses, but cannot take an instrument.
    QByteArray sansF02 = kx::programmeModele();
    const Morceaux m = morceauxHaut(sansF02);
    sansF02[m[0xF02].first] = 0x03; // record 0xF03
    const Gabarit g2 = modele(etatAvec(sansF02));
    // Motif::gabarit, since here the template, not the instrument, lacks what grafting needs.
    EXPECT_EQ(echec([&] { g2.etat(kx::Programme{}.octets(), QStringLiteral("/x")); }), Motif::gabarit);
}

TEST(GabaritKontakt, TemplateErrors)
{
    const QByteArray v = kx::etatModele();
    const qint64 o1 = 270;
    const qint64 n = enfants(v, o1 + 133).first().o;
    const qint64 r = n + 60;
    // Changes one byte and wraps the state, leaving every size as it was.
    auto etatAvecOctet = [&](qint64 position, char octet) {
        QByteArray e = v;
        e[position] = octet;
        return kx::cstKontakt(e);
    };
    // Changes the program and rebuilds the state with sizes kept in step, so only the program
    // check can fail.
    auto programmeAvec = [](const std::function<void(QByteArray&)>& changer) {
        QByteArray p = kx::programmeModele();
        changer(p);
        return kx::cstKontakt(etatAvec(p));
    };
    QVariantMap sansVst = kx::etatPlugin(v);
    sansVst.remove(QStringLiteral("vstdata"));
    QVariantMap vstTexte = kx::etatPlugin(v);
    vstTexte.insert(QStringLiteral("vstdata"), QStringLiteral("text"));

    struct Cas {
        const char* nom;
        QByteArray cst;
        Motif motif;
    };
    // +12 is the frame type, and 114 is not a program frame. +48 is the compression flag, which
    // must be clear in the outer frame and set in R. Byte 6 of the field at 250 set to 1 makes it
    // at least 2^48. Byte 3 of R's compressed length at +56 pushes it past the end.
    const QList<Cas> cas = {
        {"no property list", QByteArray(500, 'x'), Motif::gabaritIllisible},
        {"no end of property list", QByteArray("<?xml version") + QByteArray(500, 'x'), Motif::gabaritIllisible},
        {"end before start", QByteArray("</plist><?xml "), Motif::gabaritIllisible},
        {"not a property list", QByteArray("<?xml nonsense </plist>"), Motif::gabaritIllisible},
        {"no vstdata", tt::Plist::serialise(sansVst, tt::Plist::Format::Xml), Motif::gabaritIllisible},
        {"vstdata as text", tt::Plist::serialise(vstTexte, tt::Plist::Format::Xml), Motif::gabaritIllisible},
        {"state of 100 bytes", kx::cstKontakt(v.left(100)), Motif::horsLimites},
        {"stack size above 2^48", etatAvecOctet(250 + 6, 1), Motif::tailleInvraisemblable},
        {"no program frame", etatAvecOctet(o1 + 12, 114), Motif::gabarit},
        {"outer program frame compressed", etatAvecOctet(o1 + 48, 1), Motif::gabarit},
        {"no data child", etatAvecOctet(o1 + 133 + 40 + 28 + 8 + 8, 115), Motif::gabarit},
        {"no inner program frame", etatAvecOctet(r + 12, 114), Motif::gabarit},
        {"inner program frame plain", etatAvecOctet(r + 48, 0), Motif::gabarit},
        {"compressed length past the end", etatAvecOctet(r + 56, 1), Motif::horsLimites},
        {"stream cut short", [&] { QByteArray e = v; kx::poser(e, r + 53, 3, 4); return kx::cstKontakt(e); }(),
         Motif::fastlzTronque},
        {"record 3 not at 188", programmeAvec([](QByteArray& p) { p[188] = 4; }), Motif::gabarit},
        {"record 0x37 not at 4425", programmeAvec([](QByteArray& p) { p[4425] = 0x38; }), Motif::gabarit},
        {"program of 4426 bytes", programmeAvec([](QByteArray& p) { p.truncate(4426); }), Motif::gabarit},
        {"program of 4490 bytes", programmeAvec([](QByteArray& p) { p.truncate(4490); }), Motif::gabarit},
        {"no record 0x36", programmeAvec([](QByteArray& p) { p[4490 + 16 + 24] = 0x35; }), Motif::gabarit},
        {"record 0x47 after 0x36", programmeAvec([](QByteArray& p) {
             p[4490 + 16] = 0x36;
             p[4490 + 16 + 24] = 0x47;
         }),
         Motif::gabarit},
        {"record 0x47 not 24 bytes", programmeAvec([](QByteArray& p) { kx::poser(p, 4490 + 16 + 2, 17, 4); }), Motif::gabarit},
    };
    // The program cases require record 3 at 188 and record 0x37 at 4425. The program must exceed
    // 4490 bytes, with a 24-byte record 0x47 at 4506 followed by 0x36 at 4530.
    for (const Cas& c : cas)
        EXPECT_EQ(echec([&] { Gabarit(c.cst, kx::blocF02()); }), c.motif) << c.nom;
}

TEST(GabaritKontakt, Greffer)
{
    // A 32-byte buffer with a u64 of 100 at 0, u32 values 50 at 8 and 7 at 12, and ABCD at 20.
    QByteArray o(32, '\0');
    kx::poser(o, 0, 100, 8);
    kx::poser(o, 8, 50, 4);
    kx::poser(o, 12, 7, 4);
    o.replace(20, 4, "ABCD");

    // An insertion as long as the range leaves every field as it was.
    EXPECT_EQ(greffer(o, 20, 24, "WXYZ", {{0, 8}, {8, 4}}), QByteArray(o).replace(20, 4, "WXYZ"));

    // Fields move by the change in length; width 0 is read and left; the offsets
    // are those of the input, before the splice.
    QByteArray attendu = o;
    // Six bytes replace four, so d = 2: 100 becomes 102, 50 becomes 52, and the width-0 field
    // keeps its 7.
    kx::poser(attendu, 0, 102, 8);
    kx::poser(attendu, 8, 52, 4);
    attendu.replace(20, 4, "ABCDEF");
    EXPECT_EQ(greffer(o, 20, 24, "ABCDEF", {{0, 8}, {8, 4}, {12, 0}}), attendu);
    attendu = o;
    kx::poser(attendu, 8, 47, 4);
    // Removing bytes 0..3 gives d = -3, so 50 becomes 47; the field named at input offset 8 ends
    // up at output offset 5.
    attendu.remove(0, 3);
    EXPECT_EQ(greffer(o, 0, 3, "", {{8, 4}}), attendu);
    // A field of 2 bytes is read as a u32 and written on 2 bytes.
    attendu = o;
    // Inserting at 32, the very end, is allowed, and the 2-byte field goes from 50 to 51.
    kx::poser(attendu, 8, 51, 2);
    attendu.insert(32, 'z');
    EXPECT_EQ(greffer(o, 32, 32, "z", {{8, 2}}), attendu);

    QByteArray haut = o;
    // The u32 at 4 is the high word of the u64 at 0.
    kx::poser(haut, 4, 0x10000, 4);
    struct Cas {
        const char* nom;
        std::function<void()> appel;
        Motif motif;
    };
    // Removing 20 bytes from the field holding 7 would give -13; adding 300 to 7 in a one-byte
    // field gives 307, above 255.
    const QList<Cas> cas = {
        {"start after end", [&] { greffer(o, 5, 4, "", {}); }, Motif::horsLimites},
        {"negative start", [&] { greffer(o, -1, 4, "", {}); }, Motif::horsLimites},
        {"end past the bytes", [&] { greffer(o, 30, 33, "", {}); }, Motif::horsLimites},
        {"field past the bytes", [&] { greffer(o, 0, 0, "x", {{30, 4}}); }, Motif::horsLimites},
        {"u64 high word above 0xFFFF", [&] { greffer(haut, 0, 0, "x", {{0, 8}}); }, Motif::tailleInvraisemblable},
        {"field below zero", [&] { greffer(o, 0, 20, "", {{12, 4}}); }, Motif::tailleInvraisemblable},
        {"field above its width", [&] { greffer(o, 0, 0, QByteArray(300, 'x'), {{12, 1}}); }, Motif::tailleInvraisemblable},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(echec(c.appel), c.motif) << c.nom;
}

TEST(GabaritKontakt, TopLevelRecords)
{
    QByteArray p(188, '\0');
    // Record 3 spans 188..197, 6 header bytes plus 3. The first 7 spans 197..208, record 9 spans
    // 208..215, and the second 7 spans 215..227.
    p += kx::record(3, "abc") + kx::record(7, "first") + kx::record(9, "x") + kx::record(7, "second") + QByteArray(16, '\0');
    const Morceaux m = morceauxHaut(p);
    EXPECT_EQ(m.value(3), (QPair<qint64, qint64>{188, 197}));
    EXPECT_EQ(m.value(9), (QPair<qint64, qint64>{208, 215}));
    EXPECT_EQ(m.value(7), (QPair<qint64, qint64>{215, 227})); // the later one wins
    // The walk stops 16 bytes before the end, so the zeros read as no record.
    EXPECT_EQ(m.size(), 3);
    // A record header cut by the end of the program.
    QByteArray coupe(188, '\0');
    coupe += kx::record(3, QByteArray(20, 'a')).left(4) + QByteArray(15, '\0');
    // Cut to 206 bytes, the record at 188 announces 20 bytes of content that run past the end, yet
    // it is still listed.
    coupe.truncate(188 + 17 + 1);
    EXPECT_TRUE(morceauxHaut(coupe).contains(3));
    // 100 bytes end before offset 188, so nothing is found.
    EXPECT_TRUE(morceauxHaut(QByteArray(100, '\0')).isEmpty());
}

TEST(GabaritKontakt, LoadsTheShippedTemplate)
{
    tt::test::TempHome home;
    // A fresh temporary home has no resources yet.
    EXPECT_EQ(echec([] { gabarit(); }), Motif::gabaritIntrouvable);
    ASSERT_TRUE(kx::ecrireRessources(tt::resourcesPath()));
    EXPECT_EQ(gabarit().P(), kx::programmeModele());
    // Without the F02 file the template counts as not found, even with #Root.cst present.
    QFile::remove(fichierF02());
    EXPECT_EQ(echec([] { gabarit(); }), Motif::gabaritIntrouvable);
    ASSERT_TRUE(kx::ecrireRessources(tt::resourcesPath()));
    QFile::remove(QDir(reference()).filePath(QStringLiteral("#Root.cst")));
    EXPECT_EQ(echec([] { gabarit(); }), Motif::gabaritIntrouvable);
    // A file that exists but holds no state counts as unreadable rather than missing.
    home.write(QDir(reference()).filePath(QStringLiteral("#Root.cst")), "OCuA without a state");
    EXPECT_EQ(echec([] { gabarit(); }), Motif::gabaritIllisible);
}
