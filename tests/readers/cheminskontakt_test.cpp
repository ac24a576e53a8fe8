/*
 * Tests cheminsComplets, which takes a record built by kx::record4B and a folder, and returns the
 * record with its relative reference paths rewritten as absolute ones under that folder. Each
 * reference is a list of typed segments followed by 28 trailing bytes. The tests read the entries
 * back with kx::lire4B and also check the header's length field and the bytes between the header
 * and the entries. A record that does not parse, or that holds an unknown segment type or an
 * overlong text, is expected back byte for byte.
 */
#include "readers/cheminskontakt.h"

#include "support/kontaktfixtures.h"
#include "support/kontaktgabarit.h"

#include <gtest/gtest.h>

using namespace KontaktRapide;
namespace kx = tt::test::kontakt;
using kx::Reference;
using kx::Segment;
using Segments = QList<Segment>;

namespace {

// Relative references are resolved against this folder, so the expected absolute paths below are
// built from its three components.
const QString kDossier = QStringLiteral("/Volumes/Lib/Instruments");

Segment s(quint8 type, const QString& texte = {})
{
    return Segment{type, texte};
}

// The default tail of 28 bytes of 0x33 gives each entry the 28 trailing bytes that a well-formed
// entry carries.
Reference ref(const Segments& segments, const QByteArray& queue = QByteArray(28, '\x33'))
{
    return Reference{segments, queue};
}

} // namespace

TEST(CheminsKontakt, ReferencesMadeAbsolute)
{
    const QString longue2000(2000, u'é');
    struct Cas {
        const char* nom;
        Segments avant;
        Segments apres;
    };
    // Each type-3 segment climbs one folder from kDossier. The result starts with a type-1
    // segment, then one type-2 segment per remaining folder, then the relative tail: "up one" on
    // /Volumes/Lib/Instruments keeps Volumes and Lib. Climbing past the root stops there. A list
    // that starts with type 2, 4 or 8 goes under the full folder. A list that starts with type 1
    // or 5, climbs after a folder, or holds a type-6 segment is kept as it is, and so is an empty
    // one.
    const QList<Cas> cas = {
        {"up one, then a folder and a file", {s(3), s(2, "Samples"), s(5, "a.wav")},
         {s(1), s(2, "Volumes"), s(2, "Lib"), s(2, "Samples"), s(5, "a.wav")}},
        {"up two", {s(3), s(3), s(2, "Samples")}, {s(1), s(2, "Volumes"), s(2, "Samples")}},
        {"up past the root", {s(3), s(3), s(3), s(3), s(2, "S")}, {s(1), s(2, "S")}},
        {"a folder of the instrument's folder", {s(2, "Samples"), s(5, "b.ncw")},
         {s(1), s(2, "Volumes"), s(2, "Lib"), s(2, "Instruments"), s(2, "Samples"), s(5, "b.ncw")}},
        {"first segment of type 4", {s(4, "x")}, {s(1), s(2, "Volumes"), s(2, "Lib"), s(2, "Instruments"), s(4, "x")}},
        {"first segment of type 8", {s(8, "y"), s(9, "z")},
         {s(1), s(2, "Volumes"), s(2, "Lib"), s(2, "Instruments"), s(8, "y"), s(9, "z")}},
        {"only climbing", {s(3)}, {s(1), s(2, "Volumes"), s(2, "Lib")}},
        {"a text of 2000 characters", {s(2, longue2000)},
         {s(1), s(2, "Volumes"), s(2, "Lib"), s(2, "Instruments"), s(2, longue2000)}},
        {"already absolute", {s(1), s(2, "Other"), s(5, "c.wav")}, {s(1), s(2, "Other"), s(5, "c.wav")}},
        {"first segment of type 5", {s(5, "x")}, {s(5, "x")}},
        {"climbing after a folder", {s(3), s(2, "x"), s(3)}, {s(3), s(2, "x"), s(3)}},
        {"a type 6 segment", {s(2, "x"), s(6)}, {s(2, "x"), s(6)}},
        {"no segment", {}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case as the middle entry of three, so that its neighbours and the
        // trailing bytes of every entry are seen to stay.
        const QByteArray queueFin = QByteArray::fromHex("aabbccdd");
        // The neighbours and tails all differ, so an entry that is dropped, shifted or swapped
        // shows in the comparison.
        const QByteArray avant = kx::record4B({ref({s(1), s(5, "first")}, QByteArray(28, '\x01')),
                                              ref(c.avant, QByteArray(28, '\x02')), ref({s(5, "last")}, queueFin)});
        const QByteArray apres = cheminsComplets(avant, kDossier);
        EXPECT_EQ(kx::lire4B(apres), (QList<Reference>{ref({s(1), s(5, "first")}, QByteArray(28, '\x01')),
                                                        ref(c.apres, QByteArray(28, '\x02')), ref({s(5, "last")}, queueFin)}));
        // The header says the new length; the 8 bytes after the count are kept.
        EXPECT_EQ(kx::record4B({}).left(2), apres.left(2));
        // Bytes 2 to 4 hold the record length as a little-endian 24-bit value that counts
        // everything after the first 6 bytes, so it must follow the rewritten entries' new size.
        EXPECT_EQ(qint64(quint8(apres[2])) | qint64(quint8(apres[3])) << 8 | qint64(quint8(apres[4])) << 16,
                  apres.size() - 6);
        // The range 6..19 also covers the version at offset 6 and the entry count at offset 8,
        // which the rewrite leaves as they were.
        EXPECT_EQ(apres.mid(6, 14), avant.mid(6, 14));
    }
}

TEST(CheminsKontakt, FolderIsStandardised)
{
    // A single climb must land on /Volumes/Lib with either folder, so a trailing slash, a doubled
    // slash, "." and ".." are normalised before climbing. With "/" as the folder, a climb past the
    // root leaves only the type-1 segment.
    const QByteArray avant = kx::record4B({ref({s(3), s(5, "a.wav")})});
    const QList<Reference> attendu = {ref({s(1), s(2, "Volumes"), s(2, "Lib"), s(5, "a.wav")})};
    for (const QString& dossier : {QStringLiteral("/Volumes/Lib/Instruments/"), QStringLiteral("/Volumes//Lib/./x/../Instruments")})
        EXPECT_EQ(kx::lire4B(cheminsComplets(avant, dossier)), attendu) << dossier.toStdString();
    EXPECT_EQ(kx::lire4B(cheminsComplets(avant, QStringLiteral("/"))), (QList<Reference>{ref({s(1), s(5, "a.wav")})}));
}

TEST(CheminsKontakt, RecordsLeftAsTheyAre)
{
    // A valid record with one relative reference, from which each damaged case below is cut or
    // patched.
    const QByteArray bon = kx::record4B({ref({s(3), s(2, "Samples")})});
    // Overwrites bytes of a copy of bon at a fixed offset without changing its length, so only the
    // field at that offset is wrong.
    auto remplace = [&](qsizetype position, const QByteArray& octets) {
        QByteArray r = bon;
        r.replace(position, octets.size(), octets);
        return r;
    };
    QByteArray loneSurrogate = kx::record4B({ref({s(3), s(5, QString(QChar(0xD800)) + u'x')})});

    struct Cas {
        const char* nom;
        QByteArray record;
    };
    // Every case must come back identical: too short, version 2, a version written into the high
    // byte, an unknown segment type, extra bytes after zero entries, a text over 2000 characters,
    // a segment or text count reaching past the data, fewer entries than declared, an entry
    // missing its 28 bytes, or a huge entry count.
    const QList<Cas> cas = {
        {"empty", {}},
        {"20 bytes", bon.left(20)},
        {"version 2", kx::record4B({ref({s(3), s(2, "Samples")})}, 2)},
        {"version 3 in the high byte", remplace(6, QByteArray::fromHex("0003"))},
        {"segment type 17", kx::record4B({ref({s(3), s(17, "x")})})},
        {"no entry, but more bytes", kx::record4B({}) + QByteArray(4, '\0')},
        {"a text of 2001 characters", kx::record4B({ref({s(3), s(2, QString(2001, u'a'))})})},
        {"a segment count past the end", remplace(20, QByteArray::fromHex("ffffff7f"))},
        {"a text count past the end", kx::record4B({ref({s(2, "Samples")})}).left(30)},
        {"two entries declared, one there", remplace(8, QByteArray::fromHex("02000000"))},
        {"middle entry without its 28 bytes", kx::record4B({ref({s(3)}, QByteArray(10, 'q'))}).replace(8, 4, QByteArray::fromHex("02000000"))},
        {"entry count of 2^32 - 1", remplace(8, QByteArray::fromHex("ffffffff"))},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(cheminsComplets(c.record, kDossier), c.record) << c.nom;

    // Lone surrogates are replaced in a rewritten entry.
    EXPECT_EQ(kx::lire4B(cheminsComplets(loneSurrogate, kDossier)),
              (QList<Reference>{ref({s(1), s(2, "Volumes"), s(2, "Lib"), s(5, QString(QChar(0xFFFD)) + u'x')})}));
}
