/*
 * Builds Logic channel-strip and plug-in chunk bytes, and the fingerprint resources. Each builder
 * lays out one chunk with ecrire and the logic:: helpers, then overwrites fields at fixed offsets
 * with poser32, poser64 and setByte. writeReference puts plug-in chunks after a strip of format
 * version 14 and hands both to logic::writePatch to make a patch bundle. channelOf, pluginStateOf
 * and everything read back what a writer left. writeResources writes the three generated resources
 * through writeFile, which creates missing folders, and stops at the first write that fails.
 */
#include "support/pluginfixtures.h"

#include "support/logicfixtures.h"

#include "project/morceau.h"

#include "platform/jsonfile.h"
#include "platform/roots.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace tt::test::plugins {

using namespace ProjetDirect;

namespace {

// The word written at header offset 0 of the insert, state and empty plug-in chunks.
constexpr quint32 kInsertMarker = 0xE0005;

void setByte(QByteArray& b, qint64 i, quint8 v) { b[i] = static_cast<char>(v); }

QByteArray nameField(const QByteArray& name)
{
    // Cut to 12 bytes and zero-filled, so "Gain" gets eight zero bytes and a 14-byte name loses
    // its last two.
    QByteArray field = name.left(12);
    field.append(12 - field.size(), '\0');
    return field;
}

// A plug-in chunk of `total` bytes, all zero but its tag, marker, strip number,
// body length and name field.
QByteArray emptyPlugin(qint64 total, const QByteArray& name)
{
    // The body is total minus kTailleFixe so the chunk ecrire writes comes to total bytes, 288 for
    // the Gain chunk.
    QByteArray b = ecrire({logic::chunk(Tag::aucu, logic::header({{0, kInsertMarker}, {10, 1}}),
                                        QByteArray(total - kTailleFixe, '\0'))});
    // The name field covers chunk bytes 156 to 167, as in stateChunkRaw.
    b.replace(156, 12, nameField(name));
    return b;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Succeeds only if the file opens and every byte is written; a short write answers false.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

QByteArray strip(qint64 bodyLength, int version)
{
    QByteArray b = ecrire({logic::chunk(Tag::auco, logic::header({{10, 1}}), logic::patchStripBody(version, bodyLength))});
    // Fields of a full-size strip, left out where a short one ends.
    const auto u32At = [&](qint64 offset, qint64 value) {
        // The guards skip fields that would fall past the end of a short strip instead of writing
        // beyond it.
        if (offset + 4 <= b.size())
            poser32(b, offset, value);
    };
    const auto byteAt = [&](qint64 offset, quint8 value) {
        if (offset < b.size())
            setByte(b, offset, value);
    };
    u32At(40, 0x43);        // body byte 4 stays "C"
    u32At(100, 0x00310000); // its byte 102 is a panning byte
    byteAt(42, 0x00);
    byteAt(116, 0x18);
    byteAt(120, 0x00);
    byteAt(160, 0x00);
    byteAt(161, 0x00);
    u32At(164, 0);
    // Zeroes the eight slot words at 168, 172 and so on up to 196.
    for (int slot = 0; slot < 8; ++slot)
        u32At(168 + 4 * slot, 0);
    return b;
}

QByteArray insert(int slot, qint64 bodySize, quint8 seed)
{
    QByteArray h = logic::header({{0, kInsertMarker}, {10, 1}});
    // The slot number goes in header byte 14, as in stateChunkRaw.
    setByte(h, 14, quint8(slot));
    return ecrire({logic::chunk(Tag::aucu, h, logic::pattern(bodySize, seed))});
}

QByteArray stateChunkRaw(const QByteArray& stateText, const StateSpec& spec)
{
    const QByteArray state = stateText + spec.filler;
    const qint64 l = state.size();
    QByteArray h = logic::header({{0, kInsertMarker}, {10, 1}});
    setByte(h, 14, quint8(spec.slot));
    // The body is 172 pattern bytes, the state and 20 more, so its length is l + 192. A 300-byte
    // state gives 492, or 497 with a delta of 5.
    QByteArray b = ecrire({logic::chunk(Tag::aucu, h, logic::pattern(172, 0x61) + state + logic::pattern(20, 0x71))});
    poser64(b, 28, quint64(l + 192 + spec.bodyLengthDelta));
    b.replace(156, 12, nameField(spec.name));
    // Manufacturer at 168, subtype at 176 and state length at 188, all counted from the chunk
    // start.
    poser32(b, 168, spec.manufacturer);
    poser32(b, 176, spec.subtype);
    poser32(b, 188, l);
    return b;
}

QByteArray stateChunk(const QVariantMap& state, const StateSpec& spec)
{
    // Serialised as XML, which is the form pluginStateOf finds by its "<?xml" start.
    return stateChunkRaw(tt::Plist::serialise(state, tt::Plist::Format::Xml), spec);
}

QVariantMap sineState(const QByteArray& json, const QByteArray& after)
{
    return {{QStringLiteral("jucePluginState"), json + after},
            {QStringLiteral("manufacturer"), qint64(0x4F525448)},
            {QStringLiteral("name"), QStringLiteral("SINE Player")}};
}

QString writeReference(const QString& folder, const QString& name, const QByteArray& pluginChunks, QVariantMap channel,
                       tt::Plist::Format format)
{
    QByteArray cst = strip(257, 14);
    // The icon, given or defaulted, is written both into the channel and into strip byte 148, so
    // the two agree.
    if (!channel.contains(QStringLiteral("Track_icon")))
        channel.insert(QStringLiteral("Track_icon"), qint64(4096 + 5));
    poser32(cst, 148, channel.value(QStringLiteral("Track_icon")).toLongLong());
    if (!channel.contains(QStringLiteral("UUID")))
        channel.insert(QStringLiteral("UUID"), QStringLiteral("A1B2C3D4-0000-4000-8000-00000000AB01"));
    const QUuid id = QUuid::fromString(channel.value(QStringLiteral("UUID")).toString());
    // An unparsable UUID text gives a null QUuid. The strip then keeps the bytes strip() made,
    // while the plist keeps the text.
    if (!id.isNull())
        cst.replace(200, 16, id.toRfc4122());
    cst.append(pluginChunks);
    if (!channel.contains(QStringLiteral("Channel_name")))
        channel.insert(QStringLiteral("Channel_name"), name);
    logic::PatchSpec spec;
    spec.rootCst = cst;
    spec.channel = channel;
    spec.plistFormat = format;
    return logic::writePatch(folder, name, spec);
}

QVariantMap channelOf(const QString& bundle)
{
    const auto doc = tt::Plist::readFile(QDir(bundle).filePath(QStringLiteral("data.plist")));
    // A missing file, a missing "channels" or an empty list all give an empty map, since value(0)
    // on an empty list returns an empty value.
    return doc ? doc->root.toMap().value(QStringLiteral("channels")).toList().value(0).toMap() : QVariantMap{};
}

QVariantMap pluginStateOf(const QString& bundle)
{
    QFile f(QDir(bundle).filePath(QStringLiteral("#Root.cst")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray cst = f.readAll();
    // Only the first "<?xml" counts, up to the first "</plist>" after it. The +8 keeps the closing
    // tag, so debut 100 and fin 400 give 308 bytes.
    const qsizetype debut = cst.indexOf("<?xml");
    const qsizetype fin = debut < 0 ? -1 : cst.indexOf("</plist>", debut);
    if (fin < 0)
        return {};
    const auto doc = tt::Plist::parse(cst.mid(debut, fin + 8 - debut));
    return doc ? doc->root.toMap() : QVariantMap{};
}

QStringList everything(const QString& folder)
{
    QStringList list;
    // Lists directories as well as files, recursively, hidden and system entries included.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        list.append(QDir(folder).relativeFilePath(it.next()));
    // Sorted so the result does not depend on the order the file system returns.
    list.sort();
    return list;
}

QByteArray fingerprintFile(const QList<Fingerprint>& instruments)
{
    QJsonObject all;
    for (const Fingerprint& f : instruments) {
        // "Strings/Violin" gives patch "Violin" and banque "Strings", and "A/B/C" gives "C" and
        // "A". A key without a slash fills both with the whole key.
        QJsonObject entry{{QStringLiteral("patch"), f.key.section(u'/', -1)}, {QStringLiteral("banque"), f.key.section(u'/', 0, 0)}};
        QJsonObject gain;
        if (f.gainDb)
            gain.insert(QStringLiteral("patch_db"), *f.gainDb);
        QJsonObject corrections;
        // Correction keys become decimal text, so 3 becomes "3".
        for (auto it = f.corrections.cbegin(); it != f.corrections.cend(); ++it)
            corrections.insert(QString::number(it.key()), it.value());
        if (!corrections.isEmpty())
            gain.insert(QStringLiteral("articulations"), corrections);
        // "gain" appears only when it holds patch_db or articulations.
        if (!gain.isEmpty())
            entry.insert(QStringLiteral("gain"), gain);
        if (!f.articulationSet.isEmpty())
            entry.insert(QStringLiteral("jeu"), f.articulationSet);
        // A repeated key replaces the earlier entry, as QJsonObject::insert does.
        all.insert(f.key, entry);
    }
    return tt::JsonFile::encode(QJsonDocument(QJsonObject{{QStringLiteral("instruments"), all}}), tt::JsonFile::Style::Compact);
}

QByteArray gainResource()
{
    QByteArray b = emptyPlugin(288, "Gain");
    // The identifier fills bytes 272 to 287, the last 16 of the 288-byte chunk.
    b.replace(272, 16, QUuid(QStringLiteral("{7e5a0001-6761-696e-8000-746573746d6f}")).toRfc4122());
    return b;
}

QByteArray scripterResource(const QString& script)
{
    QByteArray b = emptyPlugin(576, "Scripter");
    // Each of the two blocks is the tag, a size counting the tag and the size word, then the text:
    // a 40-byte text gives a 48-byte block with size 48.
    const QByteArray text = tt::Plist::serialise(script, tt::Plist::Format::Binary);
    for (const char* tag : {"TSCS", "TSDE"}) {
        b.append(tag);
        b.append(le32(text.size() + 8));
        b.append(text);
    }
    b.append(QByteArray(16, '\0'));
    // The appends lengthen the chunk, so the body length at 28 and the words at 188 and 208 are
    // set again from the final size. A 40-byte text gives 576 + 96 + 16 = 688 bytes and 460 in
    // both words.
    poser64(b, 28, quint64(b.size() - kTailleFixe));
    poser32(b, 188, b.size() - 228);
    poser32(b, 208, b.size() - 228);
    return b;
}

QByteArray fingerprintFileResource()
{
    // No instrument has been measured yet: users import their own file.
    const QJsonObject root{{QStringLiteral("format"), 1}, {QStringLiteral("instruments"), QJsonObject{}}};
    return tt::JsonFile::encode(QJsonDocument(root), tt::JsonFile::Style::Pretty);
}

QString templatePath()
{
    // TT_SOURCE_DIR is fixed at compile time, so this reads the file in the source tree.
    return QStringLiteral(TT_SOURCE_DIR "/resources/empreinte/script-modele.js");
}

bool writeResources(const QString& resources, bool withTemplate)
{
    // && stops at the first failed write and leaves the later files unwritten.
    bool ok = writeFile(joinPath(resources, QStringLiteral("empreintes.json")), fingerprintFileResource())
        && writeFile(joinPath(resources, QStringLiteral("empreinte/bloc-gain.bin")), gainResource())
        && writeFile(joinPath(resources, QStringLiteral("empreinte/bloc-scripter.bin")), scripterResource());
    // The template is copied only after the three writes succeed; an unreadable source answers
    // false.
    if (ok && withTemplate) {
        QFile source(templatePath());
        ok = source.open(QIODevice::ReadOnly)
            && writeFile(joinPath(resources, QStringLiteral("empreinte/script-modele.js")), source.readAll());
    }
    return ok;
}

} // namespace tt::test::plugins
