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

// ---- Where each field sits ------------------------------------------------------
// Offsets into the 24-byte header (entete) and the body (corps) of each record the
// writer reads or changes. Every access below goes through these names.

// Trak: one track of the project's track list.
namespace OctetsPiste {
inline constexpr qint64 kGenre = 6;        // entete 6..9, u32: 4 for an instrument track
inline constexpr qint64 kPosition = 14;    // entete 14..17, u32: place in the track order
inline constexpr qint64 kDrapeaux = 3;     // corps 3, u8
inline constexpr quint8 kMiseDeCote = 0x04; //   the set-aside flag
inline constexpr qint64 kEnvi = 8;         // corps 8..11, u32: its Envi's object number
inline constexpr qint64 kNiveau = 14;      // corps 14, u8: stack level
inline constexpr qint64 kPile = 40;        // corps 40, u8
inline constexpr quint8 kTetePile = 0x40;  //   the main track of a Track Stack
inline constexpr quint8 kDrapeauPile = 0x80; // cleared on stack main tracks when written
inline constexpr qint64 kMin = 48;         // smallest body of an instrument track
} // namespace OctetsPiste

// Envi: a track's name, icon, colour and key.
namespace OctetsEnvi {
inline constexpr qint64 kObjet = 6;        // entete 6..9, u32: object number
inline constexpr qint64 kIcone = 148;      // corps 148..149, u16: track icon
inline constexpr qint64 kCouleur = 155;    // corps 155, u8: colour index
inline constexpr qint64 kLongueurNom = 158; // corps 158..159, u16: name length L
inline constexpr qint64 kNom = 160;        // corps 160.., the name (UTF-8), padded to even
inline constexpr qint64 kNomMax = 255;     // longest name written, in bytes
inline constexpr qint64 kMin = 163;        // smallest body that holds a name and a key
// What loading a patch writes besides the name.
inline constexpr qint64 kCharge45 = 45;    // = 1
inline constexpr qint64 kCharge80 = 80;    // = 1
inline constexpr qint64 kCharge86 = 86;    // bit 0x02 set
inline constexpr qint64 kCharge96 = 96;    // = 0xC0
// After the stored key: a pair 02 … FA at these places is the mark a load clears.
inline constexpr qint64 kMarque1 = 10;
inline constexpr qint64 kMarque2 = 12;
} // namespace OctetsEnvi

// AuCO: a channel strip (its body laid out as format version 14 once converted).
namespace OctetsTranche {
inline constexpr qint64 kNumero = 10;      // entete 10..13, u32: the key of its track
inline constexpr qint64 kRecevable = 4;    // corps 4 = 'C' on a strip that can take a patch
inline constexpr qint64 kIdentite = 6;     // corps 6..7, the project strip's own
inline constexpr qint64 kEffaces = 8;      // corps 8 and 9, cleared on a loaded strip
inline constexpr qint64 kVersion = 26;     // corps 26, u8: format version (11, 14 or 16)
inline constexpr qint64 kCompte28 = 28;    // corps 28, u8: raised by 3 from version 11
inline constexpr qint64 kCompte30 = 30;    // corps 30, u8: lowered by 2 from version 16
inline constexpr qint64 kBloc = 60;        // corps 60..75, the project strip's own
inline constexpr qint64 kTailleBloc = 16;
inline constexpr qint64 kSortie = 92;      // corps 92..93: first part of the output routing
inline constexpr qint64 kOctet128 = 128;   // corps 128, the project strip's own
inline constexpr qint64 kInsertionV11 = 132; // 12 zero bytes inserted into version 11
inline constexpr qint64 kTailleInsertionV11 = 12;
inline constexpr qint64 kRetraitV16 = 157; // 8 bytes removed from version 16
inline constexpr qint64 kTailleRetraitV16 = 8;
// Counted from the end of the body.
inline constexpr qint64 kMarqueurFin = 49; // end − 49: 0xFF
inline constexpr qint64 kBlocFin = 48;     // end − 48 .. end − 33, the project strip's own
inline constexpr qint64 kSortieFin = 32;   // end − 32 .. end − 17: second part of the routing
inline constexpr qint64 kTailleFin = 16;
inline constexpr qint64 kMin = 131;        // smallest body that can receive a patch
} // namespace OctetsTranche

// AuCU: the state of one plug-in of a strip.
namespace OctetsPlugin {
inline constexpr qint64 kTranche = 10;     // entete 10..13, u32: its strip's number
inline constexpr qint64 kValeur = 14;      // entete 14..17, u32: the value P
inline constexpr qint64 kTailleCorps = 76; // the body size whose block 60..75 is rewritten
inline constexpr qint64 kBloc = 60;        // corps 60..75
} // namespace OctetsPlugin

// GenM: an articulation set.
namespace OctetsGenM {
inline constexpr qint64 kNumero = 6;       // entete 6..9, u32
} // namespace OctetsGenM

// Smallest bodies, as the readers below use them.
inline constexpr qint64 kEnviMin = OctetsEnvi::kMin;
inline constexpr qint64 kTrancheMin = OctetsTranche::kMin;
inline constexpr qint64 kTrakMin = OctetsPiste::kMin;

// ---- Envi fields ---------------------------------------------------------------
qint64 objetEnvi(const Morceau& envi);               // -1 on a short header
std::optional<qint64> cleEnvi(const Morceau& envi);  // key, when the body holds one
QString nomEnvi(const Morceau& envi);
qint64 iconeEnvi(const Morceau& envi);               // -1 on a short body
qint64 couleurEnvi(const Morceau& envi);             // -1 on a short body
// Marks the Envi of a track that received a patch (bytes 45, 80, 86, 96 and the
// icon and colour template 148..157); a body too short is left as it is.
void marquerEnviCharge(Morceau& envi);

// ---- Channel strips and plug-in states -------------------------------------------
// Channel-strip and plug-in number (header 10..13); -1 on a short header.
qint64 numeroTranche(const Morceau& m);
void poserNumeroTranche(Morceau& m, qint64 numero);
// A strip that can receive a patch: an AuCO of at least 131 bytes with "C" at 4.
bool estTrancheRecevable(const Morceau& m);
// A strip's format version (body 26); -1 on a short body.
int versionTranche(const Morceau& m);
// Copies a strip's output routing (bytes 92..93 and end − 32 .. end − 17) to another.
void copierSortie(const Morceau& de, Morceau& vers);
// A plug-in state's value P (header 14..17).
qint64 valeurPlugin(const Morceau& plugin);
void poserValeurPlugin(Morceau& plugin, qint64 valeur);
// A GenM's number (header 6..9); -1 on a short header.
qint64 numeroGenM(const Morceau& genm);

// ---- Trak fields ---------------------------------------------------------------
// An instrument track is a Trak of at least 48 body bytes whose header 6..9 holds
// 4; the other readers answer -1 (or false) on a body too short, the writers leave
// it as it is.
bool estPisteInstrument(const Morceau& trak);
qint64 enviDePiste(const Morceau& trak);    // body 8..11: its Envi's object number
qint64 positionPiste(const Morceau& trak);  // header 14..17: place in the track list
void poserPositionPiste(Morceau& trak, qint64 position);
qint64 niveauPiste(const Morceau& trak);    // body 14: 0 top level, 1 in a stack, …
void poserNiveauPiste(Morceau& trak, int niveau); // clamped to 0..255
bool estTetePile(const Morceau& trak);      // body 40 bit 0x40: main track of a stack
// Clears bit 0x80 of body 40 on a stack main track (nothing on another track).
void effacerDrapeauPile(Morceau& trak);
bool estMiseDeCote(const Morceau& trak);    // body 3 bit 0x04
void marquerMiseDeCote(Morceau& trak);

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
