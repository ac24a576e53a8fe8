/*
 * Tests the chunk reader and writer of a project data file: little-endian helpers, the byte search
 * premier, lire's walk over chunks and its stop rules, ecrire and tailleEcrite, and the whole-file
 * calls lireProjet, octetsProjet, ouvrirProjet and enregistrerProjet. A file here is a 24-byte
 * prefix holding a 64-bit length at offset 16, chunks starting at the first "gnoS", which must be
 * at or after offset 24, and a tail of bytes lire could not read as chunks. Synthetic files come
 * from the logic fixtures, and one test reads a real file from the shared corpus when present. The
 * recurring check is that saving rewrites the length field and keeps every other byte.
 */
#include "project/bilan.h"
#include "project/morceau.h"
#include "project/projectdata.h"

#include "support/guards.h"
#include "support/logicfixtures.h"
#include "support/temphome.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace ProjetDirect;
namespace fx = tt::test::logic;

namespace {

// One chunk as lire reads it: tag, header, 64-bit little-endian body length, body. The length is a
// separate argument so tests can make it disagree with the body.
QByteArray raw(const char* tag, const QByteArray& h, quint64 length, const QByteArray& body)
{
    return QByteArray(tag) + h + le64(length) + body;
}

QByteArray readAll(const QString& path)
{
    return tt::test::readFile(path);
}

// Path of the real sample, or empty when the shared folder or the file is absent, so the test can
// skip.
QString realProjectData()
{
    const QString shared = tt::test::sharedDir();
    if (shared.isEmpty())
        return {};
    const QString path = shared + QStringLiteral("/corpus/logic/ProjectData");
    return QFile::exists(path) ? path : QString();
}

} // namespace

// Readers take an offset and read little-endian, so u32 at 1 reads 02 03 04 05 as 0x05040302;
// writers keep only the low bytes, so le16(0x12345) is 45 23 and poser16 of 0x1FFFF writes FF FF.
TEST(LittleEndian, ReadersWritersAndHex)
{
    const QByteArray b = hex("01 02 03 04 05 06 07 88");
    EXPECT_EQ(u16(b, 0), 0x0201);
    EXPECT_EQ(u32(b, 1), 0x05040302);
    EXPECT_EQ(u64(b, 0), 0x8807060504030201ULL);
    EXPECT_EQ(le16(0x12345), hex("45 23"));
    EXPECT_EQ(le32(-1), hex("FF FF FF FF"));
    EXPECT_EQ(le64(0x0102030405060708ULL), hex("08 07 06 05 04 03 02 01"));
    EXPECT_EQ(hex("ee00"), QByteArray("\xEE\x00", 2));
    QByteArray w(10, '\0');
    poser32(w, 6, 0xAABBCCDD);
    EXPECT_EQ(w.mid(6), hex("DD CC BB AA"));
    poser16(w, 0, 0x1FFFF);
    EXPECT_EQ(w.left(2), hex("FF FF"));
}

// premier returns the first offset of the pattern or -1; zero bytes are compared like any others,
// so the last case finds nothing.
TEST(Premier, Edges)
{
    struct Case { QByteArray data; QByteArray motif; qint64 at; };
    const QList<Case> cases = {
        {"abcgnoS", "gnoS", 3},             // ends exactly at the last byte
        {"gnoSgnoS", "gnoS", 0},            // first occurrence
        {"gno", "gnoS", -1},                // pattern longer than the data
        {"gnoS", "gnoS", 0},                // same length
        {"ggnogn oSgnoS", "gnoS", 9},       // first-byte hits that do not match
        {"", "g", -1},
        {QByteArray("\0\0gn\0oS", 7), "gnoS", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(premier(c.data, c.motif), c.at) << c.data.toStdString();
}

// The zero-length chunk ending at 36 shows a chunk costs 36 bytes plus its body. lire stops before
// the first chunk whose declared length does not fit in what is left, overflowing lengths
// included, or when fewer than 36 bytes remain; fin is where the last whole chunk ended, and a
// start past the end reads nothing and reports the data's end.
TEST(Lire, StopRulesKeepTheRestAsTail)
{
    const QByteArray h = fx::header({{6, 7}});
    const QByteArray one = raw("karT", h, 3, "abc");
    const QByteArray empty = raw("ivnE", h, 0, {});
    struct Case { const char* name; QByteArray data; qint64 from; int chunks; qint64 stop; };
    const QList<Case> cases = {
        {"two chunks to the end", one + empty, 0, 2, one.size() + empty.size()},
        {"zero-length chunk", empty, 0, 1, 36},
        {"35 bytes after the last chunk", one + QByteArray(35, 'x'), 0, 1, one.size()},
        {"exactly 36 bytes with length 0", QByteArray(36, '\0'), 0, 1, 36},
        {"length past the end", one + raw("OCuA", h, 5, "abcd"), 0, 1, one.size()},
        {"length with the top bit", one + raw("OCuA", h, 0x8000000000000000ULL, "abcd"), 0, 1, one.size()},
        {"huge length that would overflow", one + raw("OCuA", h, 0xFFFFFFFFFFFFFFF0ULL, "abcd"), 0, 1, one.size()},
        {"start offset", QByteArray("xyz") + one, 3, 1, 3 + one.size()},
        {"start past the end", one, 500, 0, one.size()},
        {"empty data", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Lecture l = lire(c.data, c.from);
        EXPECT_EQ(int(l.morceaux.size()), c.chunks) << c.name;
        EXPECT_EQ(l.fin, c.stop) << c.name;
    }
    // Header and body come back as separate fields; a zero-length chunk has an empty body.
    const Lecture l = lire(one + empty, 0);
    EXPECT_EQ(l.morceaux[0]->tag, QByteArray("karT"));
    EXPECT_EQ(l.morceaux[0]->entete, h);
    EXPECT_EQ(l.morceaux[0]->corps, QByteArray("abc"));
    EXPECT_TRUE(l.morceaux[1]->corps.isEmpty());
}

// Inserting a 1000-byte chunk and cutting 5 bytes from another body grows the output by 36 + 1000
// - 5, so each length field is written from the current body, not kept from the input.
TEST(Ecrire, InsertedChunksAreWrittenInListOrderWithTheirOwnLength)
{
    Morceaux list = lire(fx::ProjectBuilder().addTracks(2).bytes(), 24).morceaux;
    const QByteArray before = ecrire(list);
    const MorceauPtr added = fx::chunk("UCuA", fx::header(), QByteArray(1000, 'z'));
    list.insert(list.begin() + 3, added);
    list[1]->corps.chop(5);
    const QByteArray after = ecrire(list);
    EXPECT_EQ(after.size(), before.size() + 36 + 1000 - 5);
    EXPECT_EQ(tailleEcrite(list), after.size());
    const Lecture again = lire(after, 0);
    ASSERT_EQ(again.morceaux.size(), list.size());
    EXPECT_EQ(again.fin, after.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(again.morceaux[i]->tag, list[i]->tag);
        EXPECT_EQ(again.morceaux[i]->entete, list[i]->entete);
        EXPECT_EQ(again.morceaux[i]->corps, list[i]->corps);
    }
}

// Twenty bytes are too few for a chunk, and a declared 999-byte body over five bytes does not fit,
// so both give no chunks at all.
TEST(RootCst, FirstBytesThatAreNoChunkGiveAnEmptyList)
{
    EXPECT_TRUE(lire(QByteArray(20, 'x'), 0).morceaux.empty());
    EXPECT_TRUE(lire(raw("OCuA", fx::header(), 999, "short"), 0).morceaux.empty());
    const Lecture ok = lire(fx::rootCst({.version = 16, .plugins = {3, 9}}), 0);
    ASSERT_EQ(ok.morceaux.size(), 3u);
    EXPECT_TRUE(ok.morceaux[0]->est(Tag::auco));
}

TEST(ProjectData, SyntheticRoundTripKeepsPrefixAndTailAndRewritesTheLength)
{
    fx::ProjectBuilder builder;
    builder.addTracks(3, QStringLiteral("Cordes"), {.plugins = {2, 9}}).addGenM(8);
    // A damaged last chunk: its length runs past the end, so it and the bytes after
    // it stay as the tail.
    const QByteArray tail = raw("ivnE", fx::header(), 4000, "broken") + "trailing";
    builder.tail(tail);
    QByteArray original = builder.bytes();
    poser64(original, 16, 12345); // a stale length must be replaced

    // The prefix is the 24 bytes before the chunks, and the damaged chunk with the trailing text
    // is kept whole as the tail.
    const Projet p = lireProjet(original);
    EXPECT_EQ(p.prefixe.size(), 24);
    EXPECT_EQ(p.queue, tail);
    EXPECT_EQ(p.morceaux.size(), builder.chunks().size());
    const QByteArray saved = octetsProjet(p);
    // Same size, same first 16 bytes and the same bytes from 24 on: only the length field may
    // differ, and it becomes the file size minus 24.
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_EQ(saved.first(16), original.first(16));
    EXPECT_EQ(saved.sliced(24), original.sliced(24));
    EXPECT_EQ(u64(saved, 16), quint64(saved.size() - 24));
}

// Each rejected input throws Erreur::illisible naming the marker, since chunks must start after
// the 24-byte prefix.
TEST(ProjectData, MissingOrEarlySongIsUnreadable)
{
    const QByteArray body = ecrire({fx::chunk("karT", fx::header(), "x")});
    const QList<QByteArray> cases = {
        QByteArray(100, 'a'),                 // no "gnoS" at all
        QByteArray("gnoS") + body,            // at 0: would be overwritten by the length
        QByteArray(10, 'a') + "gnoS" + body,  // inside the 24-byte header
        {},
    };
    for (const QByteArray& c : cases) {
        try {
            lireProjet(c);
            ADD_FAILURE() << "accepted " << c.toHex().toStdString();
        } catch (const Erreur& e) {
            EXPECT_EQ(e, Erreur::illisible(QStringLiteral("gnoS")));
        }
    }
    // The first occurrence decides: one inside the header is refused even when a
    // later one would be fine.
    EXPECT_THROW(lireProjet(QByteArray(4, 'a') + "gnoS" + QByteArray(30, 'b') + "gnoS"), Erreur);
}

// Ten bytes, no chunks and five more make 15, fewer than the 24-byte prefix the length is written
// into, so saving throws.
TEST(ProjectData, OutputShorterThanTheHeaderIsRefused)
{
    const Projet p{QByteArray(10, 'p'), {}, QByteArray(5, 't')};
    EXPECT_THROW(octetsProjet(p), Erreur);
}

// Saving then reopening gives back the added chunk.
TEST(ProjectData, SaveIsAtomicAndReportsWriteFailures)
{
    tt::test::TempHome home;
    const QString path = fx::ProjectBuilder().addTracks(2).write(home.home(QStringLiteral("p/ProjectData")));
    Projet p = ouvrirProjet(path);
    p.morceaux.push_back(fx::chunk("xxxx", fx::header(), "new"));
    enregistrerProjet(p, path);
    EXPECT_EQ(ouvrirProjet(path).morceaux.size(), p.morceaux.size());

    // A folder in the way of the file: the write fails with the system's message and
    // the file that was there stays.
    const QString blocked = home.write(QStringLiteral("blocker"), "file, not a folder");
    try {
        enregistrerProjet(p, blocked + QStringLiteral("/ProjectData"));
        ADD_FAILURE() << "write into a file succeeded";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.operation(), ErreurFichier::Operation::ecriture);
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(readAll(blocked), QByteArray("file, not a folder"));
    // Opening a file that does not exist throws ErreurFichier.
    EXPECT_THROW(ouvrirProjet(home.home(QStringLiteral("missing/ProjectData"))), ErreurFichier);
}

// 300 rounds with a fixed seed, so a failure repeats: each cuts the file somewhere after the
// prefix and odd rounds also overwrite four bytes from offset 28 on, leaving the marker at 24
// intact. A cut through the marker leaves premier at -1, and that round is skipped.
TEST(ProjectData, AnyTruncationOrCorruptionKeepsEveryByte)
{
    const QByteArray original = fx::ProjectBuilder().addTracks(4, QStringLiteral("T"), {.plugins = {1}}).bytes();
    QRandomGenerator rng(8);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = original.left(24 + rng.bounded(original.size() - 24));
        if (round % 2) {
            for (int k = 0; k < 4; ++k)
                damaged[28 + rng.bounded(damaged.size() - 28)] = char(rng.bounded(256));
        }
        const qint64 start = premier(damaged, "gnoS");
        if (start < 24)
            continue;
        const Projet p = lireProjet(damaged);
        const QByteArray saved = octetsProjet(p);
        ASSERT_EQ(saved.size(), damaged.size()) << round;
        EXPECT_EQ(saved.sliced(24), damaged.sliced(24)) << round;
    }
}

// Uses the real file's known size and chunk count to check that lire reaches the last byte with
// nothing left as tail, then that a save through the file calls changes only the length field.
TEST(RealProjectData, ReaderWalksToTheLastByteAndRoundTrips)
{
    const QString path = realProjectData();
    if (path.isEmpty())
        GTEST_SKIP() << "corpus/logic/ProjectData is not available";
    const QByteArray original = readAll(path);
    ASSERT_EQ(original.size(), 411484);
    EXPECT_EQ(premier(original, "gnoS"), 24);
    const Lecture l = lire(original, 24);
    EXPECT_EQ(l.morceaux.size(), 1430u);
    EXPECT_EQ(l.fin, original.size());

    tt::test::TempHome home;
    const QString copy = home.home(QStringLiteral("ProjectData"));
    enregistrerProjet(ouvrirProjet(path), copy);
    const QByteArray saved = readAll(copy);
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_EQ(saved.first(16), original.first(16));
    EXPECT_EQ(saved.sliced(24), original.sliced(24));
    EXPECT_EQ(u64(saved, 16), quint64(original.size() - 24));
}
