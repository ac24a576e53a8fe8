/*
 * Checks compresser and decompresser together and apart. It covers round trips over generated
 * data, exact encoder output for short inputs, streams assembled by hand in the level-2 block
 * format, and damaged or oversized streams that must throw Erreur with a given motif. aleatoire
 * gives repeatable random bytes from a seed, and melange mixes several kinds of data into one
 * mebibyte. motif turns a thrown Erreur into its motif so that failure cases can be listed in
 * tables.
 */
#include "readers/fastlz.h"

#include "readers/kontakterreur.h"
#include "support/msgpackfixtures.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace KontaktRapide;
using tt::test::mp::hex;

namespace {

QByteArray aleatoire(qsizetype n, quint32 graine)
{
    // Seeded, so each case sees the same bytes on every run.
    QRandomGenerator g(graine);
    QByteArray out(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char(g.bounded(256));
    return out;
}

// A mebibyte of text, runs, random stretches and repeats at near and far distances.
QByteArray melange()
{
    QByteArray out;
    QRandomGenerator g(7);
    const QByteArray mots[] = {"violin ", "legato ", "sustain ", "<program>", "\x00\x00\x01\x00", "Kontakt "};
    while (out.size() < 1024 * 1024) {
        switch (g.bounded(5)) {
        case 0:
            for (int i = 0; i < 50; ++i)
                out += mots[g.bounded(6)];
            break;
        case 1:
            out += QByteArray(int(g.bounded(1, 3000)), char(g.bounded(256)));
            break;
        case 2:
            out += aleatoire(g.bounded(1, 2000), g.generate());
            break;
        case 3: {
            // A copy of something 9 to 80 kB back: far matches and distances past the limit.
            const qsizetype recul = std::min<qsizetype>(out.size(), g.bounded(9000, 80000));
            out += out.mid(out.size() - recul, std::min<qsizetype>(recul, 1500));
            break;
        }
        default:
            for (int i = 0; i < 200; ++i)
                out += char(i & 0x0F);
        }
    }
    // The last piece can overshoot, so the result is cut to exactly 1 MiB.
    return out.left(1024 * 1024);
}

Erreur::Motif motif(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Erreur& e) {
        return e.motif();
    }
    // Reached only when f returns without throwing; the failure is recorded here and illisible
    // just gives the function a value to return.
    ADD_FAILURE() << "no error";
    return Erreur::Motif::illisible;
}

} // namespace

TEST(FastLZ, RoundTrips)
{
    // A block repeated at exact distances around the near and far limits.
    auto aDistance = [](qsizetype distance) {
        const QByteArray bloc = aleatoire(64, 3);
        // The second copy of bloc starts exactly distance bytes after the first, 64 + (distance -
        // 64); for 8192 it starts at offset 8192.
        return bloc + aleatoire(distance - 64, 4) + bloc + aleatoire(40, 5);
    };
    struct Cas {
        const char* nom;
        QByteArray donnees;
    };
    const QList<Cas> cas = {
        {"15 bytes", QByteArray("abcdefghijklmno")},
        {"16 bytes", QByteArray(16, 'a')},
        {"17 bytes", QByteArray("abcabcabcabcabcab")},
        {"one run of 33", QByteArray(33, 'z')},
        {"text", QByteArray("the quick brown fox jumps over the lazy dog, the quick brown fox. ").repeated(40)},
        {"1 MiB mixed", melange()},
        {"1 MiB incompressible", aleatoire(1024 * 1024, 11)},
        {"200 KiB of zeros (matches longer than the longest)", QByteArray(200 * 1024, '\0')},
        {"near limit 8191", aDistance(8191)},
        {"first far 8192", aDistance(8192)},
        {"far 73726", aDistance(73726)},
        {"beyond 73727", aDistance(73727)},
        {"beyond 100000", aDistance(100000)},
    };
    for (const Cas& c : cas) {
        const QByteArray z = compresser(c.donnees);
        ASSERT_FALSE(z.isEmpty()) << c.nom;
        // The top three bits of the first byte carry the level, and 1 is the level-2 marker.
        EXPECT_EQ(uchar(z.at(0)) >> 5, 1) << c.nom << ": level-2 marker";
        EXPECT_EQ(decompresser(z), c.donnees) << c.nom;
    }
    // Every length up to 300 bytes, of two kinds.
    for (int n = 1; n <= 300; ++n) {
        // r is incompressible while t repeats with period 4, so both literal-only and match-heavy
        // streams are covered at each length.
        const QByteArray r = aleatoire(n, quint32(n));
        const QByteArray t = QByteArray("abcd").repeated(n).left(n);
        EXPECT_EQ(decompresser(compresser(r)), r) << n;
        EXPECT_EQ(decompresser(compresser(t)), t) << n;
    }
}

TEST(FastLZ, EncoderForms)
{
    // Empty in, empty out; the decoder refuses it.
    EXPECT_TRUE(compresser({}).isEmpty());
    EXPECT_EQ(motif([] { decompresser({}); }), Erreur::Motif::vide);
    // Below 16 bytes: literals only.
    EXPECT_EQ(compresser("abcdefghijklmno"), QByteArray("\x2E") + "abcdefghijklmno");
    // 0x2E above is the marker 0x20 plus 14, a literal run of 14 + 1 = 15 bytes; for "a" the count
    // is 0, meaning one byte.
    EXPECT_EQ(compresser("a"), QByteArray("\x20") + "a");
    EXPECT_EQ(compresser(QByteArray(15, 'a')), QByteArray("\x2E") + QByteArray(15, 'a'));
    // Incompressible data costs one byte per 32-byte run.
    const QByteArray r = aleatoire(32 * 1000, 9);
    // 32000 random bytes make 1000 runs of 32 literals, each with one control byte; the extra 1 is
    // slack.
    EXPECT_LE(compresser(r).size(), r.size() + 1000 + 1);
    // Compressible data shrinks: runs, and a far repeat.
    EXPECT_LT(compresser(QByteArray(1024 * 1024, 'x')).size(), 1024 * 1024 / 200);
    const QByteArray bloc = aleatoire(20000, 1);
    // The second copy lies 20000 bytes back, past the near limit, so it can shrink only through
    // far matches and must stay under 25000 bytes.
    EXPECT_LT(compresser(bloc + bloc).size(), bloc.size() * 5 / 4);
}

TEST(FastLZ, DecodesHandMadeBlocks)
{
    struct Cas {
        const char* nom;
        QByteArray flux;
        QByteArray attendu;
    };
    QByteArray longLitteral;
    // Control byte 31 is a literal run of 32, so 257 runs give 8224 bytes of text, enough history
    // for distances just over 8192.
    for (int i = 0; i < 257; ++i)
        longLitteral += char(31) + aleatoire(32, quint32(i));
    const QByteArray texteLong = [&] {
        QByteArray t;
        for (int i = 0; i < 257; ++i)
            t += longLitteral.mid(i * 33 + 1, 32);
        return t;
    }();
    // In 20 61 c0 00, 0x20 is one literal 'a' and c0 has length field 6: a match of 6 - 1 + 3 = 8
    // bytes at distance 0 + 1, nine a's in all. Field 7 (e0) adds extension bytes while they read
    // 255, so ff 01 adds 256. In 3f ff 00 00, low bits 31 with distance byte 255 switch to a
    // two-byte distance added to 8192.
    const QList<Cas> cas = {
        {"one literal", hex("20 41"), "A"},
        {"level-1 marker read with level-2 rules", hex("02 61 62 63"), "abc"},
        {"level bits 7 ignored", hex("e2 61 62 63"), "abc"},
        {"two literal runs", hex("21 61 62 00 63"), "abc"},
        {"overlapping match from the first byte", hex("21 61 62 20 01"), "ababa"},
        {"match length field 6", hex("20 61 c0 00"), QByteArray(9, 'a')},
        {"extended length 0", hex("20 61 e0 00 00"), QByteArray(10, 'a')},
        {"extended length 255 + 1", hex("20 61 e0 ff 01 00"), QByteArray(1 + 6 + 255 + 1 + 3, 'a')},
        {"near distance with high bits", hex("20 61") + hex("00 62") + hex("20 01"), "abab" "a"},
        // A far match: code 31 then 255, and the distance beyond 8192 in two bytes.
        {"far match", longLitteral + hex("3f ff 00 00"), texteLong + texteLong.mid(texteLong.size() - 8192, 3)},
        {"far match with extended length", longLitteral + hex("ff 02 ff 00 05"),
         texteLong + texteLong.mid(texteLong.size() - 8197, 6 + 2 + 3)},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(decompresser(c.flux), c.attendu) << c.nom;
}

TEST(FastLZ, BrokenStreams)
{
    struct Cas {
        const char* nom;
        QByteArray flux;
        Erreur::Motif motif;
        qsizetype limite = kDecompresseMax;
    };
    // 25 asks for 6 literals but only two follow. In 21 61 62 21 00 the low bits 1 give distance
    // 257 with two bytes written. In the limit case, e0 ff ff ff 00 gives a 774-byte match, 775
    // bytes against a limit of 500.
    const QList<Cas> cas = {
        {"empty", {}, Erreur::Motif::vide},
        {"literal run past the end", hex("25 61 62"), Erreur::Motif::fastlzTronque},
        {"ends right after a match's first byte", hex("21 61 62 20"), Erreur::Motif::fastlzTronque},
        {"ends inside the extended length", hex("20 61 e0"), Erreur::Motif::fastlzTronque},
        {"ends after an extension byte of 255", hex("20 61 e0 ff"), Erreur::Motif::fastlzTronque},
        {"far distance cut", hex("20 61 3f ff"), Erreur::Motif::fastlzTronque},
        {"far distance half there", hex("20 61 3f ff 00"), Erreur::Motif::fastlzTronque},
        {"distance 3 after two bytes", hex("21 61 62 20 02"), Erreur::Motif::fastlzInvalide},
        {"distance into nothing", hex("20 61 20 01"), Erreur::Motif::fastlzInvalide},
        {"high distance bits", hex("21 61 62 21 00"), Erreur::Motif::fastlzInvalide},
        {"far distance before the start", hex("20 61 3f ff 00 00"), Erreur::Motif::fastlzInvalide},
        {"longer than the limit", hex("20 61 e0 ff ff ff 00 00"), Erreur::Motif::tailleInvraisemblable, 500},
        {"literal past the limit", hex("23 61 62 63 64"), Erreur::Motif::tailleInvraisemblable, 3},
        {"exactly the limit is fine, one more is not", hex("22 61 62 63 00 64"), Erreur::Motif::tailleInvraisemblable, 3},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(motif([&] { decompresser(c.flux, c.limite); }), c.motif) << c.nom;
    // Output of exactly the limit, 3 bytes, is accepted.
    EXPECT_EQ(decompresser(hex("22 61 62 63"), 3), "abc");

    // A stream that asks for far more than it holds: 20 kB of 255-bytes would
    // expand to 5 MB; the limit stops it without ever allocating that much.
    const QByteArray bombe = hex("20 61 e0") + QByteArray(20000, char(0xFF)) + hex("00 00");
    // The default limit lets the full 1 + 6 + 255 × 20000 + 3 = 5,100,010 bytes through.
    EXPECT_EQ(decompresser(bombe).size(), 1 + 6 + 255 * 20000 + 3);
    // The same stream fails once the limit is 1 MiB, 1,048,576 bytes.
    EXPECT_EQ(motif([&] { decompresser(bombe, 1 << 20); }), Erreur::Motif::tailleInvraisemblable);
}
