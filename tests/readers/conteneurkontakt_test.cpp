/*
 * Tests the container reader for instrument files. programme walks the root item to its first
 * type-3 child, takes that child's last type-116 data child, walks the frame stack to the program
 * frame and returns the decompressed program. Each failure throws Erreur with a Motif. enfants,
 * cadres and cadresElement expose the child lists and frame stacks this walk uses, and u16, u32,
 * u64, tranche and ecrire are the bounded little-endian accessors beneath them. File reading and
 * the three-language error texts are checked too.
 */
#include "readers/conteneurkontakt.h"

#include "platform/localisation.h"
#include "readers/kontakterreur.h"
#include "readers/kontaktoctets.h"
#include "support/kontaktfixtures.h"
#include "support/msgpackfixtures.h"
#include "support/temphome.h"
#include "support/guards.h"

#include <gtest/gtest.h>

using namespace KontaktRapide;
using namespace tt::test::kontakt;
using Motif = Erreur::Motif;
using tt::test::kontakt::echec;
using tt::test::mp::hex;

namespace {

QByteArray programmeExemple()
{
    // Arbitrary program bytes; the tests only compare them with what programme returns.
    QByteArray p(188, '\0');
    p += hex("28 00 04 00 00 00 00 b5 01 02");
    p += QByteArray("sample.wav program text ").repeated(20);
    return p;
}

QByteArray pileAvec(const QByteArray& cadreProg)
{
    // Wraps a program frame in an outer frame of id 100, the data stack most cases here use.
    return cadre(100, cadreProg);
}

// An instrument whose type-3 child holds the given children.
QByteArray instrumentAvecEnfants(const QList<QPair<quint32, Element>>& enfants)
{
    // The item tagged inst is placed under a root as its type-3 child, where programme looks for
    // the instrument.
    Element inst{.tag = QByteArrayLiteral("inst"), .enfants = enfants};
    Element racine{.enfants = {{3, inst}}};
    QByteArray o = racine.octets();
    // Files shorter than kTailleMin are rejected as an unrecognised format before any structure is
    // read, so the fixture pads to that size.
    if (o.size() < kTailleMin)
        o.resize(kTailleMin, '\0');
    return o;
}

Element donnees(const QByteArray& pile)
{
    return Element{.tag = QByteArrayLiteral("data"), .pile = pile};
}

} // namespace

TEST(ConteneurKontakt, ReadsTheProgram)
{
    const QByteArray prog = programmeExemple();
    EXPECT_EQ(programme(instrumentAvecProgramme(prog)), prog);

    // The later of two data children wins; other children are passed over.
    const QByteArray autre = QByteArray(300, 'q');
    // Two type-116 data children with a type-7 child between them; the program of the later one is
    // expected.
    const QByteArray deux = instrumentAvecEnfants({{116, donnees(pileAvec(cadreProgramme(prog)))},
                                                   {7, donnees(cadreFin())},
                                                   {116, donnees(pileAvec(cadreProgramme(autre)))}});
    EXPECT_EQ(programme(deux), autre);

    // The first instrument child is read, whatever comes before or after it.
    Element inst{.enfants = {{116, donnees(pileAvec(cadreProgramme(prog)))}}};
    Element vide{.enfants = {{116, donnees(cadreFin())}}};
    // A type-9 child before the instrument and a second type-3 child after it show that only the
    // first type-3 child is searched.
    Element racine{.enfants = {{9, vide}, {3, inst}, {3, vide}}};
    EXPECT_EQ(programme(racine.octets()), prog);

    // The program frame anywhere down the data stack, before the innermost frame.
    EXPECT_EQ(programme(instrument(cadre(100, cadre(117, cadreProgramme(prog))))), prog);
    EXPECT_EQ(programme(instrument(cadreProgramme(prog))), prog);

    // Bytes after the root item do not matter.
    EXPECT_EQ(programme(instrumentAvecProgramme(prog) + QByteArray(5000, '\x7f')), prog);
}

TEST(ConteneurKontakt, ErrorsInTheirOrder)
{
    const QByteArray bon = instrumentAvecProgramme(programmeExemple());
    // Overwrites bytes of a copy of the valid file at one offset, keeping its length.
    auto avec = [&](qsizetype position, const QByteArray& octets) {
        QByteArray b = bon;
        b.replace(position, octets.size(), octets);
        return b;
    };
    QByteArray sansHsin = bon;
    // The tag at bytes 12..15 is compared case-sensitively, so the uppercase form is not
    // recognised.
    sansHsin.replace(12, 4, "HSIN");
    QByteArray tailleFolle = bon;
    // The root's size is read as a u64 from offset 0, and its upper 32 bits at offset 4 may not
    // exceed 0xFFFF.
    poser(tailleFolle, 4, 0x10000, 4); // high word of the root's size

    const QByteArray prog = programmeExemple();
    Element sansEnfants{.pile = cadreFin()};
    Element racineSansInstrument{.enfants = {{5, sansEnfants}, {116, donnees(pileAvec(cadreProgramme(prog)))}}};
    // The program frame in the instrument's own stack, not its data child's.
    Element instSansDonnees{.pile = pileAvec(cadreProgramme(prog)), .enfants = {{115, donnees(cadreFin())}}};
    Element racinePileProgramme{.pile = pileAvec(cadreProgramme(prog)), .enfants = {{3, instSansDonnees}}};

    struct Cas {
        const char* nom;
        QByteArray fichier;
        Motif motif;
    };
    // Each case breaks one step of the read and keeps the earlier steps valid. The steps are the
    // old-format signatures, then the 220-byte minimum and the tag, the type-3 child, the data
    // child and program frame, the compression flag, sizes and bounds, and finally the
    // decompressor's own errors.
    const QList<Cas> cas = {
        {"empty", {}, Motif::formatNonReconnu},
        {"three bytes", "abc", Motif::formatNonReconnu},
        // The old formats are told by their first bytes, before any length test.
        {"old format, 4 bytes", hex("5e e5 6e b3"), Motif::ancienFormat},
        {"old format 12 90 a8 7f", hex("12 90 a8 7f") + QByteArray(400, '\0'), Motif::ancienFormat},
        {"old format 7f a8 90 12", hex("7f a8 90 12") + QByteArray(10, '\0'), Motif::ancienFormat},
        {"old format whose bytes 12..16 say hsin", avec(0, hex("5e e5 6e b3")), Motif::ancienFormat},
        {"219 bytes with the tag", bon.left(219), Motif::formatNonReconnu},
        {"220 bytes without the tag", sansHsin, Motif::formatNonReconnu},
        {"no child of type 3", [&] { QByteArray o = racineSansInstrument.octets(); o.resize(std::max<qsizetype>(o.size(), 220), '\0'); return o; }(),
         Motif::pasUnInstrument},
        {"root without children", [&] { QByteArray o = Element{}.octets(); o.resize(220, '\0'); return o; }(), Motif::pasUnInstrument},
        {"no data child", instrumentAvecEnfants({{115, donnees(pileAvec(cadreProgramme(prog)))}}), Motif::sansDonnees},
        {"data child without program frame", instrumentAvecEnfants({{116, donnees(cadre(100, cadre(114, cadreFin())))}}),
         Motif::sansDonnees},
        {"program frame only in the enclosing stacks", [&] { QByteArray o = racinePileProgramme.octets(); o.resize(std::max<qsizetype>(o.size(), 220), '\0'); return o; }(),
         Motif::sansDonnees},
        {"program stored plain", instrument(pileAvec(cadreProgrammeBrut(0, 3, "abc"))), Motif::nonCompressees},
        {"flag 2", instrument(pileAvec(cadreProgrammeBrut(2, 3, hex("22 61 62 63")))), Motif::nonCompressees},
        {"size with a high word above 0xFFFF", tailleFolle, Motif::tailleInvraisemblable},
        {"compressed length past the end", [&] {
             QByteArray o = instrument(pileAvec(cadreProgrammeBrut(1, 3, hex("22 61 62 63"))));
             // f is the start of frame 115, whose header holds its id 12 bytes in; the offsets
             // below are relative to f.
             const qsizetype f = o.indexOf(hex("73 00 00 00")) - 12; // frame 115's id
             // The compressed length lies at f + 53, after the flag at f + 48. Setting it to a
             // million points far past the end of the file, so the read is refused as out of
             // bounds.
             poser(o, f + 53, 1000000, 4);
             return o;
         }(),
         Motif::horsLimites},
        // Decompression errors pass through unchanged.
        {"empty stream", instrument(pileAvec(cadreProgrammeBrut(1, 0, {}))), Motif::vide},
        {"truncated stream", instrument(pileAvec(cadreProgrammeBrut(1, 9, hex("21 61 62 20")))), Motif::fastlzTronque},
        {"invalid stream", instrument(pileAvec(cadreProgrammeBrut(1, 9, hex("21 61 62 20 02")))), Motif::fastlzInvalide},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(echec([&] { programme(c.fichier); }), c.motif) << c.nom;

    // The flag byte at f+48 is the last byte of the file: there, but no lengths.
    QByteArray coupe = instrument(pileAvec(cadreProgrammeBrut(1, 3, hex("22 61 62 63"))));
    const qsizetype f = coupe.indexOf(hex("73 00 00 00")) - 12;
    // Cutting right after the flag keeps a compressed flag with no lengths to read, which gives
    // horsLimites. Cutting before the flag loses it, and the program is then treated as not
    // compressed.
    EXPECT_EQ(echec([&] { programme(coupe.left(f + 49)); }), Motif::horsLimites);
    EXPECT_EQ(echec([&] { programme(coupe.left(f + 48)); }), Motif::nonCompressees);

    // A program larger than the cap.
    EXPECT_EQ(echec([&] { programme(instrumentAvecProgramme(QByteArray(100000, 'a')), 99999); }),
              Motif::tailleInvraisemblable);
    EXPECT_EQ(programme(instrumentAvecProgramme(QByteArray(100000, 'a')), 100000).size(), 100000);
}

TEST(ConteneurKontakt, ChildLists)
{
    // A frame stack that fills its item: no children, and no count read.
    Element plein{.pile = cadreFin(20)};
    QByteArray o = plein.octets();
    // With the stack filling the item, no child count is read from offset 0.
    EXPECT_TRUE(enfants(o, 0).isEmpty());

    // Children in file order, at their item offsets.
    Element a{.pile = cadreFin(4)};
    Element b{.pile = cadreFin(12)};
    Element parent{.enfants = {{3, a}, {116, b}, {3, a}}};
    const QByteArray p = parent.octets();
    // The parent takes 40 + 28 + 8 bytes, then a 12-byte entry comes before the first child, so
    // premier = 88. Each later child adds the previous one's 40-byte header, its stack
    // (cadreFin(4) is 24 bytes, cadreFin(12) is 32) and its own 12-byte entry, which gives 164 and
    // then 248.
    const qint64 premier = 40 + 28 + 8 + 12;
    const qint64 second = premier + 40 + 24 + 12;
    const qint64 troisieme = second + 40 + 32 + 12;
    EXPECT_EQ(enfants(p, 0), (QList<Enfant>{{3, premier}, {116, second}, {3, troisieme}}));

    // A count of 9999 is read (and runs out of bytes here); 10000 is refused.
    Element n9999{.enfants = {{1, a}}, .nombreDeclare = 9999};
    Element n10000{.enfants = {{1, a}}, .nombreDeclare = 10000};
    // The child count limit: 9999 is accepted and the walk then runs out of bytes, while 10000 is
    // refused at once as an unexpected structure.
    EXPECT_EQ(echec([&] { enfants(n9999.octets(), 0); }), Motif::horsLimites);
    EXPECT_EQ(echec([&] { enfants(n10000.octets(), 0); }), Motif::structureInattendue);
    // 9999 children of size 0 still move on by their 12-byte entries.
    QByteArray zeros = Element{.nombreDeclare = 9999}.octets() + QByteArray(9999 * 12 + 8, '\0');
    EXPECT_EQ(enfants(zeros, 0).size(), 9999);

    // A size whose high word passes 0xFFFF, in the item or in its stack.
    QByteArray fou = p;
    // Offset 44 is the upper half of the u64 at +40 that gives the root item's stack.
    poser(fou, 44, 0x10000, 4);
    EXPECT_EQ(echec([&] { enfants(fou, 0); }), Motif::tailleInvraisemblable);
    // An item starting 8 bytes before the end has no room for its header, and a negative offset is
    // refused the same way.
    EXPECT_EQ(echec([&] { enfants(p, p.size() - 8); }), Motif::horsLimites);
    EXPECT_EQ(echec([&] { enfants(p, -1); }), Motif::horsLimites);
}

TEST(ConteneurKontakt, FrameStacks)
{
    // Outermost first, stopping at the first frame with id 1 even when bytes remain.
    const QByteArray pile = cadre(100, cadre(115, cadre(1, QByteArray(8, '\0')) + cadre(7, QByteArray(30, '\0'))));
    // cadres lists each frame's id, size and offset. Every frame has a 20-byte header, so frame
    // 115 starts at 20 and is 20 bytes shorter than the stack. The id-1 frame with 8 bytes is 28
    // long at offset 40, and it ends the walk before frame 7.
    const QList<Cadre> c = cadres(pile, 0, pile.size());
    EXPECT_EQ(c, (QList<Cadre>{{100, pile.size(), 0}, {115, pile.size() - 20, 20}, {1, 28, 40}}));

    // A frame of 20 bytes or less ends the walk once recorded.
    const QByteArray court = cadre(100, cadre(5, {}) + QByteArray(40, '\x01'));
    // cadre(5, {}) is only its 20-byte header; the 40 bytes after it are not read as frames.
    EXPECT_EQ(cadres(court, 0, court.size()), (QList<Cadre>{{100, court.size(), 0}, {5, 20, 20}}));

    // 65 frames at most, however deep the stack goes.
    QByteArray profond = cadreFin();
    // A hundred nested frames of id 200 around an end frame; the walk records no more than
    // kCadresMax + 1 of them.
    for (int i = 0; i < 100; ++i)
        profond = cadre(200, profond);
    EXPECT_EQ(cadres(profond, 0, profond.size()).size(), kCadresMax + 1);

    // An empty range has no frames; a stack past the bytes is out of bounds.
    EXPECT_TRUE(cadres(pile, 10, 10).isEmpty());
    // An end past the buffer throws even though begin lies inside it.
    EXPECT_EQ(echec([&] { cadres(pile, pile.size() - 4, pile.size() + 100); }), Motif::horsLimites);

    // The stack of an item, from its u64 at +40.
    Element e{.pile = pile};
    // An item whose stack is pile yields the same three frames, the first starting right after the
    // 40-byte item header.
    EXPECT_EQ(cadresElement(e.octets(), 0).size(), 3);
    EXPECT_EQ(cadresElement(e.octets(), 0).first().o, 40);
}

TEST(ConteneurKontakt, ByteOperations)
{
    // Consecutive byte values make the little-endian results easy to read: u16 at 0 gives 0x0201.
    const QByteArray b = hex("01 02 03 04 05 06 07 08 09");
    EXPECT_EQ(u16(b, 0), 0x0201);
    EXPECT_EQ(u16(b, 7), 0x0908);
    EXPECT_EQ(u32(b, 5), 0x09080706u);
    // u64 accepts this value because its upper 32 bits are 0xFFFF, which is still within the
    // limit.
    EXPECT_EQ(u64(hex("01 00 00 00 ff ff 00 00"), 0), 0xFFFF00000001ULL);
    EXPECT_EQ(le32(0x04030201), hex("01 02 03 04"));
    // tranche(b, from, to) returns the bytes in [from, to); equal bounds give an empty array, even
    // at the end of the buffer.
    EXPECT_EQ(tranche(b, 2, 4), hex("03 04"));
    EXPECT_EQ(tranche(b, 9, 9), QByteArray());

    struct Cas {
        const char* nom;
        std::function<void()> f;
        std::optional<Motif> motif;
    };
    // A read that would pass the end throws horsLimites, even from an offset near the qint64
    // maximum. A u64 with upper word 0x10000 throws tailleInvraisemblable instead. tranche refuses
    // reversed, negative or past-end bounds.
    const QList<Cas> cas = {
        {"u16 at the last byte", [&] { u16(b, 8); }, Motif::horsLimites},
        {"u16 negative", [&] { u16(b, -1); }, Motif::horsLimites},
        {"u32 past the end", [&] { u32(b, 6); }, Motif::horsLimites},
        {"u32 far past", [&] { u32(b, std::numeric_limits<qint64>::max() - 2); }, Motif::horsLimites},
        {"u64 high word 0x10000", [&] { u64(hex("00 00 00 00 00 00 01 00"), 0); }, Motif::tailleInvraisemblable},
        {"u64 cut", [&] { u64(b, 2); }, Motif::horsLimites},
        {"slice reversed", [&] { tranche(b, 4, 3); }, Motif::horsLimites},
        {"slice past the end", [&] { tranche(b, 0, 10); }, Motif::horsLimites},
        {"slice negative", [&] { tranche(b, -1, 2); }, Motif::horsLimites},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(echec(c.f), c.motif) << c.nom;

    QByteArray w(8, '\0');
    // ecrire stores the low bytes of the value little-endian at the offset. With width 4 the 0x0A
    // byte is dropped, and the bytes outside the four stay untouched.
    ecrire(w, 2, 0x0A0B0C0D0E, 4);
    EXPECT_EQ(w, hex("00 00 0e 0d 0c 0b 00 00"));
    ecrire(w, 0, 0x1122334455667788ULL, 8);
    EXPECT_EQ(w, hex("88 77 66 55 44 33 22 11"));
}

TEST(ConteneurKontakt, ReadsFiles)
{
    tt::test::TempHome home;
    const QByteArray prog = programmeExemple();
    // write places the file under the temporary home and returns its full path.
    const QString chemin = home.write(QStringLiteral("Instruments/Violin.nki"), instrumentAvecProgramme(prog));
    EXPECT_EQ(programmeFichier(chemin), prog);
    // A missing path and a directory both fail as illisible.
    EXPECT_EQ(echec([&] { programmeFichier(home.home(QStringLiteral("missing.nki"))); }), Motif::illisible);
    EXPECT_EQ(echec([&] { programmeFichier(home.home()); }), Motif::illisible);
    // Only 6 bytes long, yet the old-format signature is still reported as such, because the
    // signature is checked before the length.
    const QString vieux = home.write(QStringLiteral("Instruments/Old.nki"), hex("12 90 a8 7f 00 00"));
    EXPECT_EQ(echec([&] { programmeFichier(vieux); }), Motif::ancienFormat);
}

TEST(ConteneurKontakt, ErrorTexts)
{
    struct Cas {
        Motif motif;
        const char* fr;
        const char* en;
        const char* es;
    };
    // Each motif with its French, English and Spanish text.
    const Cas cas[] = {
        {Motif::illisible, "illisible", "unreadable", "ilegible"},
        {Motif::formatNonReconnu, "format non reconnu", "unrecognised format", "formato no reconocido"},
        {Motif::ancienFormat, "ancien format Kontakt", "old Kontakt format", "formato antiguo de Kontakt"},
        {Motif::pasUnInstrument, "pas un instrument Kontakt", "not a Kontakt instrument", "no es un instrumento de Kontakt"},
        {Motif::sansDonnees, "instrument sans données", "instrument without data", "instrumento sin datos"},
        {Motif::nonCompressees, "données non compressées", "uncompressed data", "datos sin comprimir"},
        {Motif::tailleInvraisemblable, "taille invraisemblable", "implausible size", "tamaño inverosímil"},
        {Motif::structureInattendue, "structure inattendue", "unexpected structure", "estructura inesperada"},
        {Motif::horsLimites, "hors limites", "out of bounds", "fuera de límites"},
        {Motif::vide, "vide", "empty", "vacío"},
        {Motif::fastlzTronque, "FastLZ tronqué", "truncated FastLZ", "FastLZ truncado"},
        {Motif::fastlzInvalide, "FastLZ invalide", "invalid FastLZ", "FastLZ no válido"},
    };
    for (const char* langue : {"fr", "en", "es"}) {
        // The guard sets the language for this pass of the loop.
        const tt::test::Language enCours(langue);
        for (const Cas& c : cas) {
            const Erreur e(c.motif);
            // Picks the column: "fr" by its first letter, "en" by its second letter, and "es"
            // otherwise.
            const char* attendu = langue[0] == 'f' ? c.fr : langue[1] == 'n' ? c.en : c.es;
            EXPECT_EQ(e.description(), QString::fromUtf8(attendu)) << langue;
            // what() returns the same text as description(), in the current language, as UTF-8.
            EXPECT_STREQ(e.what(), attendu);
            // The French text stays the same whatever the language.
            EXPECT_EQ(e.texte(), QString::fromUtf8(c.fr));
        }
    }
    // One catch for the patch writers' errors takes these too.
    try {
        // Erreur is caught as Patches::ErreurTexte; with the language guards gone, its description
        // reads in French.
        throw Erreur(Motif::horsLimites);
    } catch (const Patches::ErreurTexte& e) {
        EXPECT_EQ(e.description(), QStringLiteral("hors limites"));
    }
    // Errors with the same motif compare equal, and errors with different motifs do not.
    EXPECT_EQ(Erreur(Motif::vide), Erreur(Motif::vide));
    EXPECT_FALSE(Erreur(Motif::vide) == Erreur(Motif::illisible));
}
