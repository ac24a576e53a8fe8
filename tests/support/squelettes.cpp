/*
 * Builds skeleton Logic project data in memory from chunks made here and writes each one as a
 * ".logicx" package. projet() joins the pieces: one Envi, one channel strip and one track chunk
 * per track. The track chunk points to its Envi by object number, and the Envi points to its strip
 * by key. orchestral() and numerote() only choose the track list. ecrireRessources() passes each
 * project to ecrirePaquet(), which writes the project data and two property lists into a fresh
 * package folder.
 */
#include "support/squelettes.h"

#include "project/morceau.h"
#include "project/pistes.h"
#include "project/squelettes.h"

#include "library/familles.h"
#include "platform/plist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVariantMap>

namespace tt::test::squelettes {

using namespace ProjetDirect;

namespace {

// Sizes of the records written. A receiving strip needs at least 131 bytes and
// the fields the loader takes from it (up to byte 128 and the last 49 bytes).
constexpr qint64 kTailleTranche = 220;
constexpr qint64 kTaillePiste = 52;
constexpr qint64 kTailleChanson = 64;
constexpr qint64 kApresCle = 20;

// Letter at strip byte 4: 'C' marks a strip that can take a patch; the summing
// and stem strips carry another letter, so the writer never loads into them.
constexpr char kRecevable = 'C';
// Written at the strip's letter byte for every track whose recevable is false (the stack heads and
// the "Stems" tracks).
constexpr char kSommation = 'A';
constexpr quint8 kVersionTranche = 14;

// The 24 bytes before the Song chunk.
const char kPrefixe[] = "23 47 C0 AB D6 06 03 00 04 00 00 00 01 00 08 00 00 00 00 00 00 00 00 00";

// One track to write: niveau is its nesting depth (0 at the top), tetePile marks a stack's head,
// recevable picks the strip's letter, and a bus above 0 routes the strip's output.
struct Piste {
    QString nom;
    quint8 niveau = 0;
    bool tetePile = false;
    bool recevable = true;
    int bus = 0; // 0: no routing
};

QByteArray entete() { return QByteArray(kTailleEntete, '\0'); }

MorceauPtr chunk(const char* tag, QByteArray h, QByteArray b) { return morceau(QByteArray(tag), std::move(h), std::move(b)); }

// Body layout: kLongueurNom zero bytes, the name's UTF-8 length through le16, the name itself,
// then the key plus one and kApresCle zeros; for key 10 the value written is 11.
MorceauPtr envi(qint64 objet, const QString& nom, qint64 cle)
{
    QByteArray h = entete();
    poser32(h, OctetsEnvi::kObjet, objet);
    const QByteArray octets = nom.toUtf8();
    QByteArray b(OctetsEnvi::kLongueurNom, '\0');
    b += le16(octets.size());
    b += octets;
    // Pads an odd-length name to an even size: "Piste 1" is 7 bytes and gets one zero byte, while
    // "Cors" (4 bytes) gets none.
    if (octets.size() % 2)
        b += '\0';
    b += le16(cle + 1);
    b += QByteArray(kApresCle, '\0');
    return chunk(Tag::envi, h, b);
}

MorceauPtr tranche(qint64 numero, const Piste& p)
{
    QByteArray h = entete();
    poser32(h, OctetsTranche::kNumero, numero);
    QByteArray b(kTailleTranche, '\0');
    b[OctetsTranche::kRecevable] = p.recevable ? kRecevable : kSommation;
    poser8(b, OctetsTranche::kVersion, kVersionTranche);
    // The 0xFF marker sits kMarqueurFin bytes before the end of the fixed 220-byte body, so it
    // keeps its place whatever the other fields hold.
    poser8(b, kTailleTranche - OctetsTranche::kMarqueurFin, 0xFF);
    if (p.bus > 0) {
        poser16(b, OctetsTranche::kSortie, p.bus);
        // Overwrites kTailleFin bytes starting kSortieFin before the end with blocSortie(), which
        // is 16 bytes: ten fixed ones, the bus through le16, then four zeros.
        b.replace(kTailleTranche - OctetsTranche::kSortieFin, OctetsTranche::kTailleFin, blocSortie(p.bus));
    }
    return chunk(Tag::auco, h, b);
}

// The track chunk: genre 4 and the track's position in the header; in the body, the Envi object it
// belongs to, its level and the stack-head flag.
MorceauPtr piste(qint64 objet, qint64 position, const Piste& p)
{
    QByteArray h = entete();
    poser32(h, OctetsPiste::kGenre, 4);
    poser32(h, OctetsPiste::kPosition, position);
    QByteArray b(kTaillePiste, '\0');
    poser32(b, OctetsPiste::kEnvi, objet);
    poser8(b, OctetsPiste::kNiveau, p.niveau);
    poser8(b, OctetsPiste::kPile, p.tetePile ? OctetsPiste::kTetePile : 0);
    return chunk(Tag::trak, h, b);
}

// Song, Envis, strips, then tracks; track i has Envi object 1000 + 4i, key and
// strip number 10 + i and position i.
Projet projet(const QList<Piste>& pistes)
{
    Morceaux envis;
    Morceaux tranches;
    Morceaux traks;
    for (qsizetype i = 0; i < pistes.size(); ++i) {
        const qint64 objet = 1000 + 4 * i;
        const qint64 cle = 10 + i;
        envis.push_back(envi(objet, pistes[i].nom, cle));
        tranches.push_back(tranche(cle, pistes[i]));
        traks.push_back(piste(objet, i, pistes[i]));
    }
    // The Song chunk has an all-zero body of kTailleChanson bytes and comes first, ahead of every
    // Envi, strip and track chunk.
    Morceaux liste{chunk(Tag::song, entete(), QByteArray(kTailleChanson, '\0'))};
    liste.insert(liste.end(), envis.begin(), envis.end());
    liste.insert(liste.end(), tranches.begin(), tranches.end());
    liste.insert(liste.end(), traks.begin(), traks.end());
    return Projet{hex(kPrefixe), liste, {}};
}

// Counts only the track chunks; this is the figure written as NumberOfTracks.
qsizetype nombrePistes(const Projet& p)
{
    qsizetype n = 0;
    for (const MorceauPtr& m : p.morceaux)
        n += m->est(Tag::trak) ? 1 : 0;
    return n;
}

// Creates the parent folders first. QSaveFile puts the file in place only on commit(), so a failed
// open, write or commit returns false without leaving a half-written file at the path.
bool ecrireFichier(const QString& chemin, const QByteArray& octets)
{
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath()))
        return false;
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(octets);
    return f.commit();
}

// Any existing package is removed first, so no stale file survives. The three writes
// short-circuit, and a failure after the first write leaves a partial package behind.
bool ecrirePaquet(const QString& dossier, const QString& nom, const Projet& p)
{
    const QString paquet = QDir(dossier).filePath(nom + QStringLiteral(".logicx"));
    if (QFileInfo::exists(paquet) && !QDir(paquet).removeRecursively())
        return false;
    const QVariantMap meta{{QStringLiteral("NumberOfTracks"), qint64(nombrePistes(p))},
                           {QStringLiteral("SampleRate"), qint64(48000)}};
    const QVariantMap info{{QStringLiteral("CreatedBy"), QStringLiteral("TesmoraTemplate")}};
    return ecrireFichier(QDir(paquet).filePath(QLatin1String(kDonneesProjet)), octetsProjet(p))
           && ecrireFichier(QDir(paquet).filePath(QStringLiteral("Alternatives/000/MetaData.plist")),
                            tt::Plist::serialise(meta, tt::Plist::Format::Xml))
           && ecrireFichier(QDir(paquet).filePath(QStringLiteral("Resources/ProjectInformation.plist")),
                            tt::Plist::serialise(info, tt::Plist::Format::Xml));
}

} // namespace

const QList<int>& numerotes()
{
    static const QList<int> n{16, 32, 64, 128, 256, 512};
    return n;
}

QStringList paquets()
{
    QStringList noms{QString::fromLatin1(kOrchestral)};
    for (int n : numerotes())
        noms << QStringLiteral("Squelette %1").arg(n);
    return noms;
}

QByteArray blocSortie(int bus)
{
    return hex("EE 00 00 00 00 00 80 00 80 0C") + le16(bus) + QByteArray(4, '\0');
}

// For each stem, the tree is a level-0 stack, then kSousPiles level-1 sub-stacks, each followed by
// kMembres level-2 tracks, then kDirectes level-1 tracks. All of them are routed to the stem's
// bus, and only the leaf tracks are receivable. That makes 1 + 8×(1+6) + 8 = 65 tracks per stem.
Projet orchestral()
{
    QList<Piste> pistes;
    for (const Stem& s : Familles::stems()) {
        pistes << Piste{s.label, 0, true, false, s.bus};
        for (int k = 0; k < kSousPiles; ++k) {
            // k runs from 0 to kSousPiles−1, so the sub-stacks of stem X are named "X A" through
            // "X H", and their members "X A 1" and so on.
            const QString sousPile = QStringLiteral("%1 %2").arg(s.label, QChar(u'A' + k));
            pistes << Piste{sousPile, 1, true, false, s.bus};
            for (int j = 1; j <= kMembres; ++j)
                pistes << Piste{QStringLiteral("%1 %2").arg(sousPile).arg(j), 2, false, true, s.bus};
        }
        for (int j = 1; j <= kDirectes; ++j)
            pistes << Piste{QStringLiteral("%1 %2").arg(s.label).arg(j), 1, false, true, s.bus};
    }
    pistes << Piste{QString::fromUtf8("Réserve"), 0, true, false, 0};
    // "Stems" and its "Stem <label>" tracks are neither receivable nor routed; of the two, only
    // "Réserve" is flagged as a stack head.
    pistes << Piste{QStringLiteral("Stems"), 0, false, false, 0};
    for (const Stem& s : Familles::stems())
        pistes << Piste{QStringLiteral("Stem ") + s.label, 1, false, false, 0};
    return projet(pistes);
}

Projet numerote(int n)
{
    QList<Piste> pistes;
    for (int i = 1; i <= n; ++i)
        pistes << Piste{QStringLiteral("Piste %1").arg(i)};
    return projet(pistes);
}

// Stops at the first package that fails; packages written before it stay on disk.
bool ecrireRessources(const QString& resources)
{
    const QString dossier = QDir(resources).filePath(QStringLiteral("Squelettes"));
    if (!ecrirePaquet(dossier, QString::fromLatin1(kOrchestral), orchestral()))
        return false;
    for (int n : numerotes())
        if (!ecrirePaquet(dossier, QStringLiteral("Squelette %1").arg(n), numerote(n)))
            return false;
    return true;
}

} // namespace tt::test::squelettes
