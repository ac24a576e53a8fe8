/*
 * Builds synthetic project files and patch bundles for tests. The chunk makers produce song, envi,
 * trak, strip and plug-in pieces filled with patterns, with a few bytes set at the offsets the
 * reader inspects. ProjectBuilder collects tracks and serialises them through octetsProjet; each
 * track's envi and trak share an object number, and its strip and plug-ins share its key.
 * writePatch writes a .patch folder holding a #Root.cst of strip and plug-in chunks and an
 * optional data.plist.
 */
#include "support/logicfixtures.h"

#include "project/chargement.h"

#include "library/familles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tt::test::logic {

using namespace ProjetDirect;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A file that cannot be opened is skipped without any error reaching the caller.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// There is no bounds check, so i must lie inside b.
void setByte(QByteArray& b, qint64 i, quint8 v) { b[i] = static_cast<char>(v); }

} // namespace

QByteArray header(std::initializer_list<std::pair<int, qint64>> u32At)
{
    // Starts as kTailleEntete zero bytes; each pair writes a u32 at its offset.
    QByteArray h(kTailleEntete, '\0');
    for (const auto& [offset, value] : u32At)
        poser32(h, offset, value);
    return h;
}

QByteArray pattern(qint64 size, quint8 seed)
{
    QByteArray b(size, '\0');
    // Byte i is seed + 7i modulo 256, so seed 0x11 gives 11 18 1F. Because 7 is odd, the sequence
    // repeats only every 256 bytes.
    for (qint64 i = 0; i < size; ++i)
        b[i] = static_cast<char>((seed + 7 * i) & 0xFF);
    return b;
}

MorceauPtr chunk(const char* tag, QByteArray h, QByteArray b)
{
    // An empty header is replaced by header() with no fields set.
    if (h.isEmpty())
        h = header();
    return morceau(QByteArray(tag), std::move(h), std::move(b));
}

MorceauPtr song(qint64 bodySize)
{
    return chunk(Tag::song, header({{0, 0xFFFF0002}}), pattern(bodySize, 0x11));
}

MorceauPtr trak(const TrakSpec& spec)
{
    QByteArray h = header({{14, spec.position}});
    // Instrument tracks carry 4 at header offset 6.
    if (spec.instrument)
        poser32(h, 6, 4);
    QByteArray b = pattern(spec.bodySize, 0x21);
    // These writes go up to byte 40 without a check, so bodySize must exceed 40.
    setByte(b, 3, 0);
    poser32(b, 8, spec.envi);
    setByte(b, 14, spec.level);
    // Bit 0x40 of byte 40 is cleared from flags40 and set only by stackMain, so flags40 cannot
    // control that bit.
    setByte(b, 40, quint8((spec.flags40 & ~0x40) | (spec.stackMain ? 0x40 : 0)));
    return chunk(Tag::trak, h, b);
}

QByteArray enviAfterKey(bool loadMark)
{
    QByteArray after = pattern(20, 0x51);
    if (loadMark) {
        setByte(after, 8, 0x02); // key (2) + 8: byte 10 of the kept rest
        setByte(after, 10, 0xFA);
    } else {
        setByte(after, 8, 0x03);
        setByte(after, 10, 0x00);
    }
    return after;
}

MorceauPtr enviRawName(qint64 object, const QByteArray& name, qint64 key, const QByteArray& after)
{
    QByteArray b = pattern(158, 0x41);
    // Writes the name length as u16, then the name padded with one zero to an even length, then
    // key + 1 as u16, then the bytes after the key.
    b += le16(name.size());
    b += name;
    if (name.size() % 2)
        b += '\0';
    // Stored as key + 1, so key 10 is written as 11.
    b += le16(key + 1);
    b += after;
    return chunk(Tag::envi, header({{6, object}}), b);
}

MorceauPtr envi(qint64 object, const QString& name, qint64 key, const QByteArray& after)
{
    return enviRawName(object, name.toUtf8(), key, after);
}

QByteArray projectStripBody(qint64 size, bool receivable, bool routing)
{
    QByteArray b = pattern(size, 0x90);
    setByte(b, 4, receivable ? 'C' : 'X');
    // Each write is guarded by the size: byte 26 only above 26 bytes, the 0xFF at 49 bytes from
    // the end, and the 16 bytes starting 32 from the end only from 32 bytes up.
    if (size > 26)
        setByte(b, 26, 14);
    if (size >= 49)
        setByte(b, size - 49, 0xFF);
    if (size >= 32) {
        for (qint64 i = size - 32; i < size - 16; ++i)
            setByte(b, i, routing ? quint8(0x60 + (i - (size - 32))) : 0);
    }
    return b;
}

MorceauPtr strip(qint64 number, qint64 size, bool receivable, bool routing)
{
    return chunk(Tag::auco, header({{10, number}}), projectStripBody(size, receivable, routing));
}

MorceauPtr plugin(qint64 number, qint64 p, QByteArray body)
{
    if (body.isEmpty())
        body = pattern(76, 0xA7);
    return chunk(Tag::aucu, header({{10, number}, {14, p}}), body);
}

MorceauPtr genm(qint64 number, qint64 enviObject)
{
    return morceauGenM(number, enviObject, {});
}

ProjectBuilder::ProjectBuilder()
    : m_prefix(hex("23 47 C0 AB D6 06 03 00 04 00 00 00 01 00 08 00 00 00 00 00 00 00 00 00"))
    , m_song(song())
{
}

Track ProjectBuilder::addTrack(const QString& name, const TrackOptions& options)
{
    const qint64 index = m_tracks.size();
    Track t;
    // The defaults follow insertion order: keys 10, 11, … and objects 1000, 1004, …, so the first
    // track gets key 10 and object 1000. Explicit values can collide with these.
    t.key = options.key.value_or(10 + index);
    t.object = options.object.value_or(1000 + 4 * index);
    t.envi = envi(t.object, name, t.key, enviAfterKey(options.loadMark));
    t.trak = trak({.envi = t.object,
                   .position = options.position.value_or(index),
                   .level = options.level,
                   .stackMain = options.stackMain,
                   .instrument = options.instrument});
    if (options.withStrip)
        t.strip = strip(t.key, options.stripSize, options.receivable, options.routing);
    // Each plug-in body is seeded 0xA7 + p, so plug-ins with different p get different bytes.
    for (qint64 p : options.plugins)
        t.plugins.push_back(plugin(t.key, p, pattern(options.pluginSize, quint8(0xA7 + p))));
    m_tracks.append(t);
    // A copy goes back to the caller; changing it does not change the builder's track.
    return t;
}

ProjectBuilder& ProjectBuilder::addTracks(int n, const QString& prefix, const TrackOptions& options)
{
    for (int i = 1; i <= n; ++i)
        addTrack(QStringLiteral("%1 %2").arg(prefix).arg(i), options);
    return *this;
}

ProjectBuilder& ProjectBuilder::addStack(const QString& head, const QStringList& members, quint8 level,
                                         const TrackOptions& memberOptions)
{
    TrackOptions headOptions;
    headOptions.level = level;
    headOptions.stackMain = true;
    addTrack(head, headOptions);
    TrackOptions options = memberOptions;
    // Members sit one level below the head. The head takes only level and stackMain, not
    // memberOptions.
    options.level = quint8(level + 1);
    for (const QString& member : members)
        addTrack(member, options);
    return *this;
}

ProjectBuilder& ProjectBuilder::addGenM(qint64 number, qint64 enviObject)
{
    m_genms.push_back(genm(number, enviObject));
    return *this;
}

ProjectBuilder& ProjectBuilder::add(MorceauPtr extra)
{
    m_extras.push_back(std::move(extra));
    return *this;
}

ProjectBuilder& ProjectBuilder::prefix(QByteArray bytes)
{
    m_prefix = std::move(bytes);
    return *this;
}

ProjectBuilder& ProjectBuilder::tail(QByteArray bytes)
{
    m_tail = std::move(bytes);
    return *this;
}

Morceaux ProjectBuilder::chunks() const
{
    // Order: song, every envi, then for each track its strip and plug-ins, every trak, the GenM
    // chunks, then the extras.
    Morceaux list{m_song};
    for (const Track& t : m_tracks)
        list.push_back(t.envi);
    for (const Track& t : m_tracks) {
        if (t.strip)
            list.push_back(t.strip);
        list.insert(list.end(), t.plugins.begin(), t.plugins.end());
    }
    for (const Track& t : m_tracks)
        list.push_back(t.trak);
    list.insert(list.end(), m_genms.begin(), m_genms.end());
    list.insert(list.end(), m_extras.begin(), m_extras.end());
    return list;
}

Projet ProjectBuilder::projet() const
{
    return Projet{m_prefix, chunks(), m_tail};
}

QByteArray ProjectBuilder::bytes() const
{
    return octetsProjet(projet());
}

QString ProjectBuilder::write(const QString& path) const
{
    writeBytes(path, bytes());
    return path;
}

QString ProjectBuilder::writePackage(const QString& folder, const QString& name) const
{
    const QString package = QDir(folder).filePath(name + QStringLiteral(".logicx"));
    // The project data goes under Alternatives/000 inside the .logicx folder; the package path is
    // returned, not the file's.
    write(QDir(package).filePath(QStringLiteral("Alternatives/000/ProjectData")));
    return package;
}

qint64 patchStripSize(int version)
{
    // Version 11 is 12 bytes shorter and version 16 is 8 bytes longer; every other version uses
    // kStripSize.
    switch (version) {
    case 11:
        return kStripSize - 12;
    case 16:
        return kStripSize + 8;
    default:
        return kStripSize;
    }
}

QByteArray patchStripBody(int version, qint64 size, quint8 seed)
{
    // A size of 0 or less selects the version's default size.
    if (size <= 0)
        size = patchStripSize(version);
    QByteArray b = pattern(size, seed);
    setByte(b, 4, 'C');
    setByte(b, 26, quint8(version));
    setByte(b, 28, 10);
    setByte(b, 30, 20);
    if (size >= 49)
        setByte(b, size - 49, 0xFF);
    return b;
}

QByteArray rootCst(const PatchSpec& spec)
{
    // A given rootCst replaces everything else in the spec.
    if (spec.rootCst)
        return *spec.rootCst;
    Morceaux list{chunk(Tag::auco, header({{10, 1}}), patchStripBody(spec.version, spec.stripSize))};
    for (qsizetype i = 0; i < spec.plugins.size(); ++i) {
        // A plug-in without a body gets a 76-byte pattern seeded 0xB0 + its index.
        const QByteArray body = i < spec.pluginBodies.size() ? spec.pluginBodies.at(i) : pattern(76, quint8(0xB0 + i));
        list.push_back(plugin(1, spec.plugins.at(i), body));
    }
    return ecrire(list);
}

QByteArray dataPlist(const QVariantMap& channel, tt::Plist::Format format)
{
    QVariantMap root;
    root.insert(QStringLiteral("channels"), QVariantList{channel});
    root.insert(QStringLiteral("name"), QStringLiteral("patch"));
    return tt::Plist::serialise(root, format);
}

QString writePatch(const QString& folder, const QString& name, const PatchSpec& spec)
{
    const QString bundle = QDir(folder).filePath(name + QStringLiteral(".patch"));
    QDir().mkpath(bundle);
    if (spec.withRootCst)
        writeBytes(QDir(bundle).filePath(QStringLiteral("#Root.cst")), rootCst(spec));
    if (spec.channel)
        writeBytes(QDir(bundle).filePath(QStringLiteral("data.plist")), dataPlist(*spec.channel, spec.plistFormat));
    return bundle;
}

ProjectBuilder orchestralSkeleton(const SkeletonSpec& spec)
{
    ProjectBuilder builder;
    const QList<Stem>& stems = Familles::stems();
    for (int f = 0; f < spec.families; ++f) {
        // Families beyond the list of stems reuse the last stem's label, so their names repeat.
        const QString famille = stems.at(std::min<qsizetype>(f, stems.size() - 1)).label;
        builder.addTrack(famille, {.stackMain = true});
        for (int k = 1; k <= spec.subStacks; ++k) {
            QStringList membres;
            for (int j = 1; j <= spec.membersPerSubStack; ++j)
                membres << QStringLiteral("%1 %2.%3").arg(famille).arg(k).arg(j);
            // Sub-stacks sit at level 1 under the family head, and their members at level 2.
            builder.addStack(QStringLiteral("Sous-pile %1.%2").arg(f).arg(k), membres, 1);
        }
        for (int j = 1; j <= spec.directs; ++j)
            builder.addTrack(QStringLiteral("%1 direct %2").arg(famille).arg(j), {.level = 1});
    }
    if (spec.reserve) {
        QStringList membres;
        for (int j = 1; j <= spec.reserveTracks; ++j)
            membres << QStringLiteral("Réserve %1").arg(j);
        // The reserve stack uses addStack's default level.
        builder.addStack(QStringLiteral("Réserve"), membres);
    }
    if (spec.stemFolder) {
        builder.addTrack(QStringLiteral("Stems"));
        for (int f = 0; f < spec.families; ++f)
            builder.addTrack(QStringLiteral("Stem %1").arg(stems.at(std::min<qsizetype>(f, stems.size() - 1)).label),
                             {.level = 1});
    }
    return builder;
}

Morceaux withTag(const Morceaux& list, const char* tag)
{
    Morceaux out;
    for (const MorceauPtr& m : list)
        if (m->est(tag))
            out.push_back(m);
    return out;
}

qsizetype indexOf(const Morceaux& list, const MorceauPtr& m)
{
    // Compares pointers, not contents: a different chunk with equal bytes does not match.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == m)
            return qsizetype(i);
    return -1;
}

} // namespace tt::test::logic
