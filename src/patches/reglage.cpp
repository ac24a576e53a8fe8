/*
 * Applies a preset's fingerprint to a strip's "#Root.cst" bytes and its channel dictionary. regler
 * works in a fixed order. It attaches the articulation set found by jeu, which reads a
 * mutex-guarded table of plist files scanned once per folder. It identifies the strip layout with
 * format and switches panning to stereo. It then walks the plug-in chunks with parcourir and
 * splices in a Gain block, plus a Scripter block when articulations are corrected. The blocks go
 * before the first chunk whose slot is above the Gain slot, and the matching slot words and, for
 * the older layout, flag words are set.
 */
#include "patches/reglage.h"

#include "patches/blocs.h"
#include "patches/octets.h"

#include "project/morceau.h"
#include "project/pistes.h"

#include "platform/localisation.h"
#include "platform/plist.h"
#include "platform/roots.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QMutex>

#include <array>

namespace Empreinte {

namespace CT = ProjetDirect::CstTranche;
namespace CP = ProjetDirect::CstPlugin;

namespace {

// Smallest buffer format accepts; shorter ones are refused before any field is read.
constexpr qint64 kTailleMinimale = 301;
// Slot given to a following strip chunk; being above every insert slot, such a chunk always comes
// after the inserted blocks.
constexpr int kSlotTranche = 255; // a following channel strip
constexpr quint32 kDrapeauScripter = 0x20000;
constexpr quint32 kDrapeauScripterInserts = 2;

// The panning bytes (at CstTranche::kPanoramique) of a layout-245 strip left at
// Logic's default, and the same switched to stereo panning.
constexpr std::array<quint8, 7> kPanDefaut245 = {0x00, 0x31, 0x18, 0x00, 0x00, 0x00, 0x00};
constexpr std::array<quint8, 7> kPanStereo245 = {0x03, 0x34, 0xC8, 0x40, 0x00, 0x7F, 0x03};
// In a layout-257 strip: bits set in the third and fourth panning bytes, and the
// values of the fifth and sixth.
constexpr quint8 kPanBits257a = 0xC0;
constexpr quint8 kPanBits257b = 0x40;
constexpr quint8 kPanValeur257c = 0x00;
constexpr quint8 kPanValeur257d = 0x7F;

quint8 octet(const QByteArray& b, qint64 i) { return quint8(b.at(i)); }
void poser(QByteArray& b, qint64 i, quint8 v) { b[i] = char(v); }

QString dossierJeux()
{
    return tt::homePath(QStringLiteral("Music/Audio Music Apps/Articulation Settings"));
}

// Process-wide cache: articulation file name to path, for the folder it was built from; verrou
// serialises every jeu call.
struct Jeux {
    QMutex verrou;
    QString dossier;
    bool rempli = false;
    QHash<QString, QString> table;
};

Jeux& jeux()
{
    static Jeux j;
    return j;
}

// True when any path component, lower-cased, contains "logic 10": "Logic 10/Strings.plist"
// matches, "Strings/Violin.plist" does not.
bool dansLogic10(const QString& relatif)
{
    const QStringList parties = relatif.split(u'/', Qt::SkipEmptyParts);
    for (const QString& p : parties)
        if (p.toLower().contains(QStringLiteral("logic 10")))
            return true;
    return false;
}

QHash<QString, QString> lireJeux(const QString& dossier)
{
    QHash<QString, QString> table;
    const QDir racine(dossier);
    QDirIterator it(dossier, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.suffix() != u"plist")
            continue;
        const QString cle = info.fileName();
        // The first file of a name is kept unless a later one lies outside a "logic 10" folder,
        // which then replaces it.
        if (!table.contains(cle) || !dansLogic10(racine.relativeFilePath(info.filePath())))
            table.insert(cle, info.filePath());
    }
    return table;
}

// A plug-in chunk and where it goes.
struct Chunk {
    qint64 debut = 0;
    qint64 fin = 0;
    int slot = 0;
};

// The chunks from the layout's start to the end of the file; nothing when one is
// cut short, of an unknown kind, or already in the Gain or Scripter slot.
std::optional<QList<Chunk>> parcourir(const QByteArray& cst, const Format& f)
{
    QList<Chunk> chunks;
    qint64 pos = f.entete;
    // Each chunk is a fixed-size header and a body whose length is in the header; a chunk running
    // past the buffer fails the whole walk, so blocks are only inserted into a strip that parses
    // to its end.
    while (pos < cst.size()) {
        if (cst.size() - pos < ProjetDirect::kTailleFixe)
            return std::nullopt;
        const qint64 longueur = Octets::u32(cst, pos + CT::kLongueurCorps);
        if (longueur > cst.size() - pos - ProjetDirect::kTailleFixe)
            return std::nullopt;
        const QByteArray tag = cst.mid(pos, ProjetDirect::kTailleTag);
        int slot = 0;
        // A strip chunk takes slot 255, and a plug-in chunk carrying the marker value gives its
        // slot byte; any other chunk stops the walk.
        if (tag == ProjetDirect::Tag::auco)
            slot = kSlotTranche;
        else if (tag == ProjetDirect::Tag::aucu && Octets::u32(cst, pos + CP::kMarque) == CP::kValeurMarque)
            slot = octet(cst, pos + CP::kSlot);
        else
            return std::nullopt;
        // A chunk already in the Gain or Scripter slot fails the walk, so those slots are never
        // filled twice.
        if (slot == f.gain || slot == f.scripter)
            return std::nullopt;
        const qint64 fin = pos + ProjetDirect::kTailleFixe + longueur;
        chunks.append({pos, fin, slot});
        pos = fin;
    }
    return chunks;
}

bool panoramique(QByteArray& cst, const Format& f)
{
    const QByteArray avant = cst;
    // Older layout: two bytes get bits ORed in and two are set outright, whatever they held. Newer
    // layout: the bytes change only when all seven equal the default pattern, so other panning is
    // left alone.
    if (f.ancien) {
        poser(cst, CT::kPanoramique[2], octet(cst, CT::kPanoramique[2]) | kPanBits257a);
        poser(cst, CT::kPanoramique[3], octet(cst, CT::kPanoramique[3]) | kPanBits257b);
        poser(cst, CT::kPanoramique[4], kPanValeur257c);
        poser(cst, CT::kPanoramique[5], kPanValeur257d);
    } else {
        for (std::size_t i = 0; i < kPanDefaut245.size(); ++i)
            if (octet(cst, CT::kPanoramique[i]) != kPanDefaut245[i])
                return false;
        for (std::size_t i = 0; i < kPanStereo245.size(); ++i)
            poser(cst, CT::kPanoramique[i], kPanStereo245[i]);
    }
    // Reports a change only when some byte differs; an older strip already switched answers false.
    return cst != avant;
}

QString sansExtension(const QString& nom)
{
    const qsizetype point = nom.lastIndexOf(u'.');
    // A leading dot is kept: ".plist" stays ".plist", "Strings.plist" gives "Strings".
    return point > 0 ? nom.left(point) : nom;
}

void drapeau(QByteArray& cst, qint64 offset, quint32 bits)
{
    Octets::ecrireU32(cst, offset, Octets::u32(cst, offset) | bits);
}

} // namespace

std::optional<Format> format(const QByteArray& cst)
{
    if (cst.size() < kTailleMinimale || !cst.startsWith(ProjetDirect::Tag::auco))
        return std::nullopt;
    // The header start is 36 plus the body length: 257 gives 293, 245 gives 281.
    switch (Octets::u32(cst, CT::kLongueurCorps)) {
    case 257:
        return Format{293, 6, 7, true};
    case 245:
        return Format{281, 3, 4, false};
    default:
        return std::nullopt;
    }
}

std::optional<QString> jeu(const QString& nom)
{
    Jeux& j = jeux();
    QMutexLocker verrou(&j.verrou);
    const QString dossier = dossierJeux();
    // One scan serves every call while the folder path stays the same, so a set added after the
    // first call is not seen.
    if (!j.rempli || j.dossier != dossier) {
        j.table = lireJeux(dossier);
        j.dossier = dossier;
        j.rempli = true;
    }
    const auto it = j.table.constFind(nom);
    if (it == j.table.constEnd())
        return std::nullopt;
    return *it;
}

Reglage regler(const Fiche& fiche, QByteArray& cst, QVariantMap& canal)
{
    Reglage r;

    // 1. The articulation set.
    std::optional<QVariantMap> ensemble;
    if (fiche.jeu) {
        const QString nom = *fiche.jeu;
        if (const std::optional<QString> chemin = jeu(nom)) {
            const auto doc = tt::Plist::readFile(*chemin);
            // The set is attached only when the plist reads as a dictionary; its "Name" is
            // overwritten with the file name, extension included.
            if (doc && doc->root.typeId() == QMetaType::QVariantMap) {
                QVariantMap d = doc->root.toMap();
                d.insert(QStringLiteral("Name"), nom);
                canal.insert(QStringLiteral("Channel_articulation"), d);
                ensemble = d;
            }
        }
        if (ensemble) {
            r.jeu = true;
            r.notes.append(::tr("jeu d’articulations « %@ »", sansExtension(nom)));
        } else {
            r.notes.append(::tr("jeu d’articulations « %@ » non installé", sansExtension(nom)));
        }
    }

    // 2. The layout.
    const std::optional<Format> f = format(cst);
    if (!f) {
        r.notes.append(::tr("Gain et panoramique non appliqués : format de tranche de cette version de Logic pas encore relevé"));
        return r;
    }

    // 3. Stereo panning.
    if (panoramique(cst, *f)) {
        r.panoramique = true;
        r.notes.append(::tr("panoramique stéréo"));
    }

    // 4. Gain and Scripter.
    if (!fiche.gainDb)
        return r;
    const double gain = *fiche.gainDb;
    // Without an attached set or without articulations to correct, the Gain goes in alone.
    const bool corrections = ensemble && !fiche.articulations.isEmpty();

    const std::optional<QList<Chunk>> chunks = parcourir(cst, *f);
    // A strip that does not walk cleanly gets no block at all.
    std::optional<QByteArray> blocG = chunks ? blocGain(gain) : std::nullopt;
    std::optional<QByteArray> blocS;
    if (blocG && corrections)
        blocS = blocScripter(fiche.articulations, script(*ensemble), gain);
    // When a needed Scripter block cannot be built, the Gain is left out too, so the strip never
    // receives half the fingerprint.
    if (!blocG || (corrections && !blocS)) {
        r.notes.append(::tr("Gain non inséré (tranche inattendue)"));
        return r;
    }
    // The slot byte is overwritten with the layout's slot: 6 in the older layout, 3 in the newer.
    poser(*blocG, CP::kSlot, quint8(f->gain));
    QByteArray inseres = *blocG;
    if (blocS) {
        poser(*blocS, CP::kSlot, quint8(f->scripter));
        inseres.append(*blocS);
    }

    // Insertion keeps chunks in slot order: newer-layout chunks in slots 1 and 5 put the Gain and
    // Scripter (3, 4) before slot 5; with no higher slot, the blocks go at the end.
    qint64 insertion = cst.size();
    for (const Chunk& c : *chunks) {
        if (c.slot > f->gain) {
            insertion = c.debut;
            break;
        }
    }
    cst.insert(insertion, inseres);

    Octets::ecrireU32(cst, CT::motSlot(f->gain), 1);
    if (blocS) {
        Octets::ecrireU32(cst, CT::motSlot(f->scripter), 1);
        // The flag words are changed only in the older layout.
        if (f->ancien) {
            drapeau(cst, CT::kDrapeaux1, kDrapeauScripter);
            drapeau(cst, CT::kDrapeaux2, kDrapeauScripter);
            drapeau(cst, CT::kDrapeauxInserts, kDrapeauScripterInserts);
        }
    }
    r.gain = true;
    r.notes.append(tt::formatPrintf(QStringLiteral("Gain %+.1f dB"), {gain}));
    if (blocS) {
        r.scripter = true;
        r.notes.append(::tr("Scripter (%lld articulation(s) corrigée(s))", qint64(fiche.articulations.size())));
    }
    return r;
}

} // namespace Empreinte
