/*
 * Builds the byte images used by the direct-patch tests and the resource writer: program records
 * (u16 id, u32 length), record 0x4B file references with a parser that reads them back, and a
 * template program and state whose size fields are patched after assembly. The template state
 * nests the compressed template program inside items and frames from kontaktfixtures. The patches
 * wrap a state in a plug-in property list through the plug-in fixtures and are written to disk.
 */
#include "support/kontaktgabarit.h"

#include "support/kontaktfixtures.h"
#include "support/logicfixtures.h"
#include "support/pluginfixtures.h"

#include "readers/fastlz.h"

#include "platform/plist.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tt::test::kontakt {

namespace {

using logic::pattern;

QByteArray le(quint64 v, int largeur)
{
    QByteArray out(largeur, '\0');
    poser(out, 0, v, largeur);
    return out;
}

// Reads a little-endian number, the reverse of le(): bytes are taken from the highest offset down,
// so 02 01 at i reads as 0x0102. It does no bounds check, so callers test the size first.
quint64 lire(const QByteArray& o, qsizetype i, int largeur)
{
    quint64 v = 0;
    for (int k = largeur - 1; k >= 0; --k)
        v = v << 8 | quint8(o.at(i + k));
    return v;
}

// Writes each UTF-16 code unit as 2 little-endian bytes, with no length or terminator: "ab" gives
// 61 00 62 00.
QByteArray utf16(const QString& s)
{
    QByteArray o;
    for (const QChar c : s)
        o += le(c.unicode(), 2);
    return o;
}

// An item: 40-byte header (u64 size, tag at 12), its frame stack, then its children.
QByteArray element(const QByteArray& tag, const QByteArray& pile, const QList<QPair<quint32, QByteArray>>& enfants = {})
{
    QByteArray corps = pile;
    if (!enfants.isEmpty()) {
        corps += le(0, 4) + le(quint64(enfants.size()), 4);
        for (const auto& [type, enfant] : enfants)
            corps += le(0, 8) + le(type, 4) + enfant;
    }
    // Unlike Element::octets, the 24 header bytes after the tag are a pattern rather than zeros,
    // and an empty child list writes no count at all.
    return le(40 + quint64(corps.size()), 8) + le(0, 4) + tag.leftJustified(4, '\0', true) + pattern(24, 0x11) + corps;
}

// 0x2D4E492D: the maker code the shipped Kontakt patches carry, 'NiK8' the subtype.
constexpr quint32 kFabricant = 0x2D4E492D;
constexpr quint32 kSousType = 0x4E694B38;
constexpr quint32 kTypeInstrument = 0x61756D75; // 'aumu'

bool ecrireFichier(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
}

} // namespace

// Declared here so that chunkKontakt, in the anonymous namespace below, can call it before its
// definition further down.
QVariantMap etatPlugin(const QByteArray& vstdata);

namespace {

QByteArray chunkKontakt(const QByteArray& vstdata)
{
    plugins::StateSpec spec;
    spec.name = "Kontakt 8";
    spec.manufacturer = kFabricant;
    spec.subtype = kSousType;
    return plugins::stateChunk(etatPlugin(vstdata), spec);
}

} // namespace

QByteArray record(quint16 id, const QByteArray& contenu)
{
    // The length field counts only the content, not the 6 bytes of id and length.
    return le(id, 2) + le(quint64(contenu.size()), 4) + contenu;
}

QByteArray segments(const QList<Segment>& liste)
{
    QByteArray o = le(quint64(liste.size()), 4);
    for (const Segment& s : liste) {
        o += char(s.type);
        // Types 3 and 6 carry only their type byte; every other type adds a u32 count of UTF-16
        // units (not bytes) and then the text.
        if (s.type != 3 && s.type != 6)
            o += le(quint64(s.texte.size()), 4) + utf16(s.texte);
    }
    return o;
}

QByteArray record4B(const QList<Reference>& references, quint16 version)
{
    // Offsets within the content are version at 0, count at 2, the 8 fixed bytes at 6 and entries
    // from 14; lire4B relies on these offsets.
    QByteArray contenu = le(version, 2) + le(quint64(references.size()), 4) + QByteArray::fromHex("0102030405060708");
    for (const Reference& r : references)
        contenu += segments(r.segments) + r.queue;
    return record(0x4B, contenu);
}

QList<Reference> lire4B(const QByteArray& r)
{
    // Under 20 bytes the record cannot hold its 6-byte prefix, the version, the count and the 8
    // fixed bytes (6 + 2 + 4 + 8).
    if (r.size() < 20)
        return {};
    // Skipping the id and the length makes the offsets match record4B's content layout.
    const QByteArray c = r.mid(6);
    const quint64 n = lire(c, 2, 4);
    QList<Reference> liste;
    qsizetype p = 14;
    // Any read past the end abandons the whole list and returns empty rather than a partial
    // result.
    for (quint64 e = 0; e < n; ++e) {
        if (p + 4 > c.size())
            return {};
        Reference ref;
        const quint64 compte = lire(c, p, 4);
        p += 4;
        for (quint64 k = 0; k < compte; ++k) {
            if (p >= c.size())
                return {};
            Segment s{quint8(c.at(p++)), {}};
            if (s.type != 3 && s.type != 6) {
                if (p + 4 > c.size())
                    return {};
                const qsizetype longueur = qsizetype(lire(c, p, 4));
                p += 4;
                // longueur counts UTF-16 units, so the text needs twice that many bytes.
                if (p + 2 * longueur > c.size())
                    return {};
                for (qsizetype u = 0; u < longueur; ++u)
                    s.texte.append(QChar(char16_t(lire(c, p + 2 * u, 2))));
                p += 2 * longueur;
            }
            ref.segments.append(s);
        }
        // Every entry but the last takes exactly 28 tail bytes, and the last takes all that
        // remain. A record4B round-trips only when every tail but the last is 28 bytes long.
        const qsizetype queue = e + 1 == n ? c.size() - p : 28;
        ref.queue = c.mid(p, queue);
        p += queue;
        liste.append(ref);
    }
    return liste;
}

QByteArray Programme::octets() const
{
    // The first 8 bytes of this header are overwritten at the end with the program's total size.
    QByteArray p = pattern(188, 0x2B);
    p += record(40, contenu28);
    if (avec47)
        p += record(0x47, contenu47);
    if (avec4B)
        p += r4B;
    p += record(0x10, utf16(QStringLiteral("Violin Sustain")));
    p += record(0x11, pattern(24, 0x05));
    // Written last, after every record is appended, so the size covers the whole program including
    // its header.
    poser(p, 0, quint64(p.size()), 8);
    return p;
}

QByteArray programmeModele()
{
    // Record 0x37: 10 bytes, a size, 41 bytes, a size, then its records.
    const QByteArray suite = record(0x40, pattern(10, 0x21)) + record(0x47, pattern(18, 0x47))
        + record(0x36, QByteArray::fromHex("36363636") + pattern(30, 0x36)) + record(0x41, pattern(8, 0x41));
    QByteArray contenu37 = pattern(10, 0x37);
    // This size covers the 41 bytes, the inner size field and the records after it.
    contenu37 += le(quint64(41 + 4 + suite.size()), 4);
    contenu37 += pattern(41, 0x38);
    contenu37 += le(quint64(suite.size()), 4);
    contenu37 += suite;
    // 188 header bytes plus record 3's 6-byte prefix make 194, so 4425 − 194 fill bytes put record
    // 0x37 at 4425. Its 6-byte prefix and 10 bytes then place the sizes at 4441 and 4486 and the
    // records at 4490.
    const QByteArray record3 = record(3, pattern(4425 - 194, 0x03) + record(0x37, contenu37));

    QByteArray p = pattern(188, 0x70) + record3 + blocF02()
        + record4B({Reference{{{1, {}}, {2, QStringLiteral("Template")}, {5, QStringLiteral("silence.wav")}}}})
        + record(0x50, pattern(24, 0x50));
    // Each of offsets 0, 84, 124 and 180 gets the number of bytes from that offset to the end.
    // They are written after assembly so that they cover every appended record.
    for (int champ : {0, 84, 124, 180})
        poser(p, champ, quint64(p.size() - champ), 8);
    return p;
}

QByteArray etatModele(const QByteArray& programme)
{
    // The compressed program frame inside a frame 116, the stack of the data child.
    const QByteArray r = cadreProgramme(programme);
    // The data item's stack is a frame 116 around the compressed program frame, and the prog item
    // holds that data item as a child of type 116.
    const QByteArray donnees = element("data", cadre(116, r));
    const QByteArray contenant = element("prog", cadreFin(8), {{116, donnees}});

    // The plain program frame: innermost frame, flag 0, a u64 size, 76 bytes, the item.
    QByteArray charge = pattern(76, 0x4C) + contenant + pattern(16, 0x16);
    // The u64 size counts itself: the payload's length plus 8.
    charge.prepend(le(quint64(charge.size() + 8), 8));
    // After the 28-byte innermost frame comes the zero flag byte, then the size and its payload.
    const QByteArray o1 = cadre(115, cadreFin(8) + QByteArray(1, '\0') + charge);
    const QByteArray pile = cadre(117, o1 + pattern(8, 0x08));

    QByteArray v = pattern(250, 0x5E) + pile + pattern(12, 0x12);
    // Two sizes: the whole state at 0 and, at 210, the bytes from 210 to the end. Both are written
    // after assembly.
    poser(v, 0, quint64(v.size()), 8);
    poser(v, 210, quint64(v.size() - 210), 8);
    return v;
}

QByteArray etatVide()
{
    // Same layout as etatModele, but the frame 117 encloses only an innermost frame.
    QByteArray v = pattern(250, 0x5E) + cadre(117, cadreFin(8)) + pattern(12, 0x12);
    poser(v, 0, quint64(v.size()), 8);
    poser(v, 210, quint64(v.size() - 210), 8);
    return v;
}

QByteArray blocF02()
{
    return record(0xF02, pattern(40, 0xF2));
}

QVariantMap etatPlugin(const QByteArray& vstdata)
{
    return {{QStringLiteral("manufacturer"), qint64(kFabricant)},
            {QStringLiteral("name"), QStringLiteral("Kontakt 8")},
            {QStringLiteral("subtype"), qint64(kSousType)},
            {QStringLiteral("type"), qint64(kTypeInstrument)},
            {QStringLiteral("version"), qint64(0)},
            {QStringLiteral("vstdata"), vstdata}};
}

QByteArray cstKontakt(const QByteArray& vstdata)
{
    return plugins::strip(257, 14) + chunkKontakt(vstdata);
}

QString patchKontakt(const QString& folder, const QString& name, const QByteArray& vstdata)
{
    return plugins::writeReference(folder, name, chunkKontakt(vstdata));
}

bool ecrireRessources(const QString& ressources)
{
    const QString synthes = joinPath(ressources, QStringLiteral("Synthes"));
    const QString vk = joinPath(ressources, QStringLiteral("PatchsVK"));
    // The bundles are removed first so that files from an earlier run cannot remain inside the new
    // ones.
    for (const QString& bundle : {joinPath(synthes, QStringLiteral("REF KONTAKT RAPIDE.patch")),
                                  joinPath(vk, QStringLiteral("VK Kontakt.patch")), joinPath(vk, QStringLiteral("VK SINE.patch"))})
        QDir(bundle).removeRecursively();
    plugins::StateSpec sine;
    sine.name = "SINE Player";
    sine.manufacturer = 0x4F525448;
    sine.subtype = 0x53494E45;
    const QByteArray etatSine = plugins::stateChunk(plugins::sineState(R"({"instruments":[],"selectedEntry":{}})"), sine);
    // && stops at the first failure, so the later resources are not written once one fails. The VK
    // Kontakt patch takes the default empty state.
    return !patchKontakt(synthes, QStringLiteral("REF KONTAKT RAPIDE"), etatModele()).isEmpty()
        && ecrireFichier(joinPath(synthes, QStringLiteral("kontakt-f02.bin")), blocF02())
        && !patchKontakt(vk, QStringLiteral("VK Kontakt")).isEmpty()
        && !plugins::writeReference(vk, QStringLiteral("VK SINE"), etatSine).isEmpty();
}

} // namespace tt::test::kontakt
