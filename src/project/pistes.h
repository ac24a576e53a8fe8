#pragma once

// The project records the direct writer reads and changes: tracks (Trak), their
// environment objects (Envi: name, icon, colour, key), channel strips (AuCO) and
// plug-in states (AuCU).
//
// A Trak names its Envi by object number (body 8..11); the Envi stores, after its
// name, a key + 1; the AuCO whose number (header 10..13) equals the key is the
// track's channel strip, and every AuCU with that number is one of its plug-ins.

#include "project/morceau.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace ProjetDirect {

// The memory of one build: which tracks it named and which strips it loaded. Each
// build owns its own, so two builds never mix; the strips are known by identity
// inside the build's chunk list.
struct Contexte {
    QSet<qint64> nommees;          // Envi object numbers renamed by nommer()
    QSet<const Morceau*> chargees; // strips that received a patch

    bool estNommee(const Morceau& envi) const;
    bool estChargee(const Morceau& tranche) const { return chargees.contains(&tranche); }
};

// Smallest body of an Envi that holds a name and a key.
inline constexpr qint64 kEnviMin = 163;
// Smallest body of a strip that can receive a patch.
inline constexpr qint64 kTrancheMin = 131;
// Smallest body of an instrument Trak.
inline constexpr qint64 kTrakMin = 48;

// Envi fields.
qint64 objetEnvi(const Morceau& envi);               // header 6..9
std::optional<qint64> cleEnvi(const Morceau& envi);  // key, when the body holds one
QString nomEnvi(const Morceau& envi);

// Channel-strip and plug-in number (header 10..13).
qint64 numeroTranche(const Morceau& m);

// Trak fields. An instrument track is a Trak of at least 48 body bytes whose
// header 6..9 holds 4; the other accessors answer -1 (or false) on a body too short.
bool estPisteInstrument(const Morceau& trak);
qint64 enviDePiste(const Morceau& trak);    // body 8..11: its Envi's object number
qint64 positionPiste(const Morceau& trak);  // header 14..17: place in the track list
qint64 niveauPiste(const Morceau& trak);    // body 14: 0 top level, 1 in a stack, …
bool estTetePile(const Morceau& trak);      // body 40 bit 0x40: main track of a stack

// The Envis by key, and the free strips in file order: AuCO strips of at least 131
// bytes whose body byte 4 is "C", whose number is the key of an Envi and that own
// no plug-in state.
struct Libres {
    QHash<qint64, MorceauPtr> env;
    Morceaux libres;
};
Libres pistesLibres(const Morceaux& liste);

// Sets the name (cut to 255 bytes at a whole character, NFC), and from the channel
// dictionary the icon ("Track_icon") and colour ("Channel_seqColorIndex") when they
// are integers. Everything from the stored key on is kept. `effacerMarque` clears
// the pair 02 … FA at bytes 10 and 12 after the key (done when a patch is loaded).
// An Envi too short to hold its name is left as it is.
void renommerEnvi(Morceau& envi, const QString& nom, const QVariantMap& canal, bool effacerMarque = false);

// Envis of at least 163 bytes by object number (a later one replaces an earlier one).
QHash<qint64, MorceauPtr> enviParObjet(const Morceaux& liste);

namespace LogicNom {
// Ignores case and diacritics: "Réserve" folds to "reserve".
QString fold(const QString& s);
} // namespace LogicNom

// "empty", "vide", "reserve", "unused", "spare", in that order.
const QStringList& motsReserve();

// Whether a Trak is a reserve track: its Envi's folded name contains a reserve word.
bool estReserve(const Morceau& trak, const QHash<qint64, MorceauPtr>& envis);

// ---- A patch's "#Root.cst" read as bytes ------------------------------------------
// The file begins with the channel strip's chunk, so the strip's fields sit at fixed
// offsets from the file's first byte (tag at 0, header to 28, body from 36). The
// plug-in chunks ("UCuA", one per occupied insert slot) follow the strip.
namespace CstTranche {
// Low half of the strip's 64-bit body length (u32).
inline constexpr qint64 kLongueurCorps = kTailleTag + kTailleEntete;
// The strip's format version: body byte 26.
inline constexpr qint64 kVersion = kTailleFixe + 26;
// The track icon (u32), kept in step with the channel's "Track_icon".
inline constexpr qint64 kIcone = 148;
// Flag words (u32): bit 0x20000 of the first two and bit 2 of the third note a
// Scripter in the older strip layout.
inline constexpr qint64 kDrapeaux1 = 40;
inline constexpr qint64 kDrapeaux2 = 100;
inline constexpr qint64 kDrapeauxInserts = 164;
// The bytes that hold the panning state.
inline constexpr qint64 kPanoramique[] = {42, 102, 116, 120, 160, 161, 164};
// The slot-in-use word (u32) of an insert slot.
constexpr qint64 motSlot(int slot) { return 168 + 4 * qint64(slot); }
} // namespace CstTranche

// Chunk offsets in a plug-in chunk ("UCuA").
namespace CstPlugin {
// u32 that marks an insert plug-in, and its value.
inline constexpr qint64 kMarque = 4;
inline constexpr quint32 kValeurMarque = 0xE0005;
// Byte: the insert slot that holds the plug-in.
inline constexpr qint64 kSlot = 18;
} // namespace CstPlugin

// An Audio Unit's state chunk ("UCuA"): the state, an XML property list, starts 208
// bytes after the tag; the fields before it are read from the state's start.
namespace EtatPlugin {
inline constexpr qint64 kDebut = 208;           // tag to state
inline constexpr qint64 kLongueurCorps = 180;   // u32: low half of the body length, before the state
inline constexpr qint64 kNom = 52;              // 12 bytes: plug-in name, UTF-8, zero-padded
inline constexpr qint64 kTailleNom = 12;
inline constexpr qint64 kFabricant = 40;        // u32: Audio Unit manufacturer code
inline constexpr qint64 kSousType = 32;         // u32: Audio Unit subtype code
inline constexpr qint64 kLongueurEtat = 20;     // u32: the state's length
// The body holds 172 bytes before the state and 20 after it.
inline constexpr qint64 kCorpsHorsEtat = 192;
} // namespace EtatPlugin

// The format version of the strip that begins a "#Root.cst" (-1 when the bytes do
// not begin with a whole strip chunk long enough to hold one).
int versionTranche(const QByteArray& cst);
// Versions the loader knows how to convert: 11, 14 and 16.
bool versionTrancheConnue(int version);

} // namespace ProjetDirect
