#pragma once

// Builders of Logic chunk files for tests: single chunks, synthetic "ProjectData"
// files with tracks (Trak + Envi + AuCO, plug-in states, GenM), and patch bundles
// ("#Root.cst" + "data.plist").
//
// A synthetic project is laid out as Song, Envis, strips (each followed by its
// plug-in states), Traks, GenMs, then any extra chunks, behind a 24-byte file
// header and before an optional tail. Track i (from 0) gets Envi object number
// 1000 + 4i and strip number (= Envi key) 10 + i unless told otherwise.

#include "project/morceau.h"
#include "project/projectdata.h"

#include "platform/plist.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <initializer_list>
#include <optional>
#include <utility>

namespace tt::test::logic {

using ProjetDirect::MorceauPtr;
using ProjetDirect::Morceaux;

// 24 zero bytes with 32-bit little-endian values at the given offsets.
QByteArray header(std::initializer_list<std::pair<int, qint64>> u32At = {});
// Recognisable bytes: byte i is (seed + 7i) mod 256.
QByteArray pattern(qint64 size, quint8 seed);

MorceauPtr chunk(const char* tag, QByteArray h = {}, QByteArray b = {});

// --- Project records -----------------------------------------------------------

MorceauPtr song(qint64 bodySize = 64);

struct TrakSpec {
    qint64 envi = 0;        // object number of its Envi (body 8..11)
    qint64 position = 0;    // header 14..17
    quint8 level = 0;       // body 14
    bool stackMain = false; // body 40 bit 0x40
    bool instrument = true; // header 6..9 = 4
    quint8 flags40 = 0x80;  // other bits of body 40
    qint64 bodySize = 52;
};
MorceauPtr trak(const TrakSpec& spec);

// The bytes after the stored key of an Envi made by envi(): 20 bytes, with 0x02 at
// 10 and 0xFA at 12 when `loadMark` (the pair a load clears).
QByteArray enviAfterKey(bool loadMark = false);
// An Envi: 160 bytes of fields, the name (padded to even), key + 1, then `after`.
MorceauPtr envi(qint64 object, const QString& name, qint64 key, const QByteArray& after = enviAfterKey());
MorceauPtr enviRawName(qint64 object, const QByteArray& name, qint64 key, const QByteArray& after = enviAfterKey());

// A project channel strip: version 14 at byte 26, "C" at 4 when `receivable`,
// 0xFF at end − 49, a non-zero output routing at end − 32 unless `routing` is off.
inline constexpr qint64 kStripSize = 220;
QByteArray projectStripBody(qint64 size = kStripSize, bool receivable = true, bool routing = true);
MorceauPtr strip(qint64 number, qint64 size = kStripSize, bool receivable = true, bool routing = true);

// A plug-in state of strip `number` with value P at header 14..17 (a 76-byte
// body when none is given).
MorceauPtr plugin(qint64 number, qint64 p, QByteArray body = {});

// A GenM with an empty archive.
MorceauPtr genm(qint64 number, qint64 enviObject);

// --- Synthetic projects --------------------------------------------------------

struct TrackOptions {
    std::optional<qint64> position = std::nullopt; // default: the track's index
    quint8 level = 0;
    bool stackMain = false;
    bool instrument = true;
    bool withStrip = true;
    bool receivable = true;
    bool routing = true;
    qint64 stripSize = kStripSize;
    QList<qint64> plugins = {}; // P values of plug-in states owned by the strip
    qint64 pluginSize = 76;
    bool loadMark = false;     // Envi rest carries 02 … FA
    std::optional<qint64> key = std::nullopt;    // default: 10 + index
    std::optional<qint64> object = std::nullopt; // default: 1000 + 4 × index
};

struct Track {
    MorceauPtr trak;
    MorceauPtr envi;
    MorceauPtr strip; // null when built without
    Morceaux plugins;
    qint64 key = 0;
    qint64 object = 0;
};

class ProjectBuilder {
public:
    ProjectBuilder();

    // The track added (its chunks are shared with the builder, so edits show in both).
    Track addTrack(const QString& name, const TrackOptions& options = {});
    // n tracks named "<prefix> 1" … "<prefix> n".
    ProjectBuilder& addTracks(int n, const QString& prefix = QStringLiteral("Piste"), const TrackOptions& options = {});
    // A Track Stack: its main track at `level` (flagged as a stack main track), then
    // one member track per name one level deeper.
    ProjectBuilder& addStack(const QString& head, const QStringList& members, quint8 level = 0,
                             const TrackOptions& memberOptions = {});
    ProjectBuilder& addGenM(qint64 number, qint64 enviObject = 0);
    ProjectBuilder& add(MorceauPtr extra);

    ProjectBuilder& prefix(QByteArray bytes); // default: 24 bytes that look like Logic's
    ProjectBuilder& tail(QByteArray bytes);

    QList<Track>& tracks() { return m_tracks; }
    const QList<Track>& tracks() const { return m_tracks; }

    Morceaux chunks() const;
    ProjetDirect::Projet projet() const;
    // Prefix, chunks and tail, as a save writes them (length after 24 bytes at offset 16).
    QByteArray bytes() const;
    // Writes bytes() to a file (creating folders); returns the path.
    QString write(const QString& path) const;
    // A package "<folder>/<name>.logicx" with "Alternatives/000/ProjectData".
    QString writePackage(const QString& folder, const QString& name) const;

private:
    QByteArray m_prefix;
    QByteArray m_tail;
    MorceauPtr m_song;
    QList<Track> m_tracks;
    Morceaux m_genms;
    Morceaux m_extras;
};

// --- Patch bundles -------------------------------------------------------------

// Size of a patch strip of each version that fits a kStripSize project strip.
qint64 patchStripSize(int version);

// A patch strip: "C" at 4, version at 26, 10 at 28, 20 at 30, 0xFF at end − 49.
QByteArray patchStripBody(int version, qint64 size = 0, quint8 seed = 0x30);

struct PatchSpec {
    int version = 14;
    qint64 stripSize = 0;    // 0: patchStripSize(version)
    QList<qint64> plugins = {}; // P values; 76-byte bodies unless pluginBodies says
    QList<QByteArray> pluginBodies = {};
    std::optional<QVariantMap> channel = QVariantMap{}; // nullopt: no data.plist
    tt::Plist::Format plistFormat = tt::Plist::Format::Xml;
    std::optional<QByteArray> rootCst = std::nullopt; // written instead of the built one
    bool withRootCst = true;
};

QByteArray rootCst(const PatchSpec& spec);
QByteArray dataPlist(const QVariantMap& channel, tt::Plist::Format format = tt::Plist::Format::Xml);
// Creates "<folder>/<name>.patch" and returns its path.
QString writePatch(const QString& folder, const QString& name, const PatchSpec& spec = {});

// --- Orchestral skeletons -------------------------------------------------------

// A skeleton as a user makes it in Logic: family Track Stacks at top level, named
// after the stems in table order, each holding bank sub-stacks (main track at level
// 1, members at level 2) and then direct tracks (level 1); a "Réserve" stack; a
// "Stems" folder with one track "Stem <family>" per family stack.
struct SkeletonSpec {
    int families = 11;
    int subStacks = 2;          // in each family stack
    int membersPerSubStack = 4;
    int directs = 1;            // in each family stack, after its sub-stacks
    bool reserve = true;
    int reserveTracks = 2;
    bool stemFolder = true;
};
ProjectBuilder orchestralSkeleton(const SkeletonSpec& spec = {});

// --- Queries on chunk lists ----------------------------------------------------

Morceaux withTag(const Morceaux& list, const char* tag);
qsizetype indexOf(const Morceaux& list, const MorceauPtr& m);

} // namespace tt::test::logic
