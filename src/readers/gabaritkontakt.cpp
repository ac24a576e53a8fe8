/*
 * Builds a Kontakt plug-in state for a Logic patch by grafting pieces of an instrument's program
 * into a template. The Gabarit constructor parses the reference patch's plug-in state, an XML
 * property list whose vstdata holds the template state. It walks that state's frames down to the
 * compressed program, decompresses it, and records the offsets of the records to be replaced and
 * of every size field enclosing them. etat() splices the instrument's record 40 content, its
 * record 0x47, the F02 bytes from the resources and a completed record 0x4B into that program,
 * then recompresses it and splices it back into a copy of the state. greffer does each splice,
 * shifting each listed size field by the change in length.
 */
#include "readers/gabaritkontakt.h"

#include "readers/cheminskontakt.h"
#include "readers/conteneurkontakt.h"
#include "readers/fastlz.h"
#include "readers/kontaktoctets.h"

#include "platform/plist.h"
#include "platform/roots.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <optional>

namespace KontaktRapide {

namespace {

// The template state.
constexpr qint64 kPileEtat = 250;
constexpr qint64 kTailleEtat2 = 210;
constexpr qint64 kTailleCharge = 49; // the plain program frame's u64 size
constexpr qint64 kElement = 133;     // the item inside the plain program frame
// Offsets relative to a program frame: the flag byte, which the constructor requires to be 0 in
// the outer frame and 1 in the inner one, then the 32-bit uncompressed and compressed lengths,
// then the data.
constexpr qint64 kDrapeau = 48;
constexpr qint64 kLongueur = 49;
constexpr qint64 kLongueurCompressee = 53;
constexpr qint64 kDonnees = 57;
constexpr qint64 kCadreElement = 117;

// The template program.
constexpr qint64 kRecord3 = 188;
constexpr qint64 kRecord37 = 4425;
constexpr qint64 kSuite = 4490;
constexpr quint16 kId3 = 3;
constexpr quint16 kId37 = 0x37;
constexpr quint16 kId36 = 0x36;
constexpr quint16 kId47 = 0x47;
constexpr qint64 kTaille47 = 24;
constexpr qint64 kGarde36 = 4; // content bytes of record 0x36 that stay

// The instrument program.
constexpr quint16 kId28 = 40;
constexpr quint16 kId4B = 0x4B;
constexpr quint16 kIdF02 = 0xF02;
constexpr qint64 kContenu28 = 194;
constexpr uchar kMarque = 0xB5;

// The size fields of the template program that every graft into it shifts, as 8-byte and 4-byte
// widths.
const QList<Champ> kChampsProgramme = {{0, 8}, {84, 8}, {124, 8}, {180, 8}, {190, 4}, {4427, 4}, {4441, 4}, {4486, 4}};
// Only the first four program fields, shifted when the F02 bytes and record 0x4B are grafted.
const QList<Champ> kChampsEntete = {{0, 8}, {84, 8}, {124, 8}, {180, 8}};

[[noreturn]] void echouer(Erreur::Motif motif)
{
    throw Erreur(motif);
}

// A bounds-checked read: an index outside the array throws horsLimites instead of reading past it.
quint8 octet(QByteArrayView o, qint64 i)
{
    if (i < 0 || i >= o.size())
        echouer(Erreur::Motif::horsLimites);
    return quint8(o[i]);
}

std::optional<qint64> premier(const QList<Cadre>& cadres, qint64 id)
{
    for (const Cadre& c : cadres)
        if (c.id == id)
            return c.o;
    return std::nullopt;
}

// Adds the 8-byte field at the start of every frame whose id is either value, so these frames are
// resized when the data they enclose changes length.
void ajouterCadres(QList<Champ>& champs, const QList<Cadre>& cadres, qint64 id1, qint64 id2)
{
    for (const Cadre& c : cadres)
        if (c.id == id1 || c.id == id2)
            champs.append({c.o, 8});
}

// The offset of the first record `id` of the run of records that starts at 4490.
qint64 chercherRecord(QByteArrayView p, quint16 id)
{
    qint64 o = kSuite;
    if (o >= p.size())
        echouer(Erreur::Motif::gabarit);
    // Each record is a u16 id, a u32 content length, then the content, so the next record starts 6
    // + length bytes on.
    while (u16(p, o) != id) {
        if (p.size() - o < 6)
            echouer(Erreur::Motif::horsLimites);
        o += 6 + qint64(u32(p, o + 2));
        // Running off the end without meeting the id throws gabarit.
        if (o + 2 >= p.size())
            echouer(Erreur::Motif::gabarit);
    }
    return o;
}

// Gives nullopt when the file cannot be opened or a read error occurs; an empty file gives an
// empty array.
std::optional<QByteArray> lire(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray o = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return o;
}

} // namespace

Gabarit::Gabarit(QByteArrayView cst, QByteArray f02)
    : m_f02(std::move(f02))
{
    // The plug-in state: an XML property list whose "vstdata" is the template state.
    const qsizetype xml = cst.indexOf(QByteArrayView("<?xml"));
    // The search for "</plist>" starts at the XML start, and the slice runs through its 8
    // characters, so bytes around the property list stay out of the parse.
    const qsizetype fin = xml < 0 ? -1 : cst.indexOf(QByteArrayView("</plist>"), xml);
    if (fin < 0)
        echouer(Erreur::Motif::gabaritIllisible);
    const auto doc = tt::Plist::parse(cst.sliced(xml, fin + 8 - xml).toByteArray());
    if (!doc || doc->root.typeId() != QMetaType::QVariantMap)
        echouer(Erreur::Motif::gabaritIllisible);
    m_pl = doc->root.toMap();
    const QVariant vst = m_pl.value(QStringLiteral("vstdata"));
    if (vst.typeId() != QMetaType::QByteArray)
        echouer(Erreur::Motif::gabaritIllisible);
    m_V = vst.toByteArray();

    // The plain program frame of the outer stack.
    const qint64 s = qint64(u64(m_V, kPileEtat));
    // The outer frames lie between offset 250 and 250 plus the u64 stored there.
    const QList<Cadre> externes = cadres(m_V, kPileEtat, kPileEtat + s);
    const std::optional<qint64> o1 = premier(externes, kCadreProgramme);
    if (!o1)
        echouer(Erreur::Motif::gabarit);
    // Every size field enclosing the compressed program is collected here: the fixed ones at 0 and
    // 210, the outer program and item frames, the program frame's own size and item, the data
    // child, and the inner frames. etat() shifts them all when the compressed program changes
    // length.
    m_champsEtat = {{0, 8}, {kTailleEtat2, 8}};
    ajouterCadres(m_champsEtat, externes, kCadreProgramme, kCadreElement);
    if (octet(m_V, *o1 + kDrapeau) != 0)
        echouer(Erreur::Motif::gabarit);

    // The data child of the item it holds, and the compressed program frame of that child.
    std::optional<qint64> n;
    for (const Enfant& e : enfants(m_V, *o1 + kElement)) {
        if (e.type == kTypeDonnees) {
            n = e.o;
            break;
        }
    }
    if (!n)
        echouer(Erreur::Motif::gabarit);
    // The data child's frame list starts 40 bytes in, bounded by the u64 length stored there.
    const qint64 l = qint64(u64(m_V, *n + 40));
    const QList<Cadre> internes = cadres(m_V, *n + 40, *n + 40 + l);
    const std::optional<qint64> r = premier(internes, kCadreProgramme);
    if (!r)
        echouer(Erreur::Motif::gabarit);
    m_champsEtat.append({*o1 + kTailleCharge, 8});
    m_champsEtat.append({*o1 + kElement, 8});
    m_champsEtat.append({*n, 8});
    ajouterCadres(m_champsEtat, internes, kCadreProgramme, kTypeDonnees);
    if (octet(m_V, *r + kDrapeau) != 1)
        echouer(Erreur::Motif::gabarit);
    m_dsz = *r + kLongueur;
    m_csz = *r + kLongueurCompressee;
    m_data = *r + kDonnees;
    // The compressed data ends at its start plus the 32-bit compressed length stored at m_csz.
    m_dend = m_data + qint64(u32(m_V, m_csz));
    m_P = decompresser(tranche(m_V, m_data, m_dend));

    // The program: record 3 enclosing record 0x37, then records 0x47 and 0x36.
    if (m_P.size() < kRecord37 + 2 || u16(m_P, kRecord3) != kId3 || u16(m_P, kRecord37) != kId37)
        echouer(Erreur::Motif::gabarit);
    m_c36 = chercherRecord(m_P, kId36);
    m_c47 = chercherRecord(m_P, kId47);
    m_champsProgramme = kChampsProgramme;
    // etat() grafts record 0x36 first and then writes record 0x47 at the offset
    // taken before: 0x47 must come first and be 24 bytes long, and 0x36 must hold
    // the bytes it keeps.
    if (m_c47 >= m_c36 || qint64(u32(m_P, m_c47 + 2)) != kTaille47 - 6
        || qint64(u32(m_P, m_c36 + 2)) < kGarde36)
        echouer(Erreur::Motif::gabarit);
}

QByteArray Gabarit::etat(QByteArrayView programme, const QString& dossierNki) const
{
    // The instrument's program must start, at 188, with record 40; otherwise it is refused as
    // banqueProtegee.
    if (programme.size() < 197 || u16(programme, kRecord3) != kId28)
        echouer(Erreur::Motif::banqueProtegee);
    const qint64 l = u32(programme, kRecord3 + 2);
    // The record's content starts at 194, right after its 6-byte header at 188; its second byte
    // must be the marker, or the file is ancienFormat.
    const QByteArray b = tranche(programme, kContenu28, kContenu28 + l);
    if (b.size() < 2 || uchar(b[1]) != kMarque)
        echouer(Erreur::Motif::ancienFormat);

    const Morceaux morceaux = morceauxHaut(programme);
    if (!morceaux.contains(kId47) || !morceaux.contains(kId4B))
        echouer(Erreur::Motif::structureInstrument);
    const QByteArray r47 = tranche(programme, morceaux[kId47].first, morceaux[kId47].second);
    const QByteArray r4B = tranche(programme, morceaux[kId4B].first, morceaux[kId4B].second);
    // The instrument's file references inside record 0x4B are completed from its own folder.
    const QByteArray r4Bcomplet = cheminsComplets(r4B, dossierNki);

    const qint64 l36 = u32(m_P, m_c36 + 2);
    // Record 0x36 keeps its first four content bytes, and the rest is replaced by b. Its own
    // length field shifts along with the program's size fields.
    QList<Champ> champs36 = {{m_c36 + 2, 4}};
    champs36 += m_champsProgramme;
    QByteArray h = greffer(m_P, m_c36 + 6 + kGarde36, m_c36 + 6 + l36, b, champs36);
    // Record 0x47 is replaced whole, header included. It lies before 0x36, as the constructor
    // checked, so the first graft left m_c47 unmoved.
    h = greffer(h, m_c47, m_c47 + kTaille47, r47, m_champsProgramme);

    // F02 and 0x4B are located anew in the current program on each pass, because every graft moves
    // the records after it.
    for (const auto& [id, octets] : {std::pair{kIdF02, std::cref(m_f02)}, std::pair{kId4B, std::cref(r4Bcomplet)}}) {
        const Morceaux m = morceauxHaut(h);
        const auto it = m.constFind(id);
        if (it == m.cend())
            echouer(Erreur::Motif::gabarit);
        h = greffer(h, it->first, it->second, octets.get(), kChampsEntete);
    }

    const QByteArray z = compresser(h);
    QByteArray copie = m_V;
    // Both lengths precede m_data, so writing them before the final graft keeps their offsets
    // valid. They are written directly rather than shifted.
    ecrire(copie, m_dsz, quint64(h.size()), 4);
    ecrire(copie, m_csz, quint64(z.size()), 4);
    return greffer(copie, m_data, m_dend, z, m_champsEtat);
}

QString reference()
{
    return tt::resourcesPath(QStringLiteral("Synthes/REF KONTAKT RAPIDE.patch"));
}

QString fichierF02()
{
    return tt::resourcesPath(QStringLiteral("Synthes/kontakt-f02.bin"));
}

// Reads #Root.cst inside the reference bundle and the F02 file; either missing throws
// gabaritIntrouvable, and the constructor may then throw gabaritIllisible or gabarit.
Gabarit gabarit()
{
    const QString ref = reference();
    std::optional<QByteArray> cst = QFileInfo(ref).isDir() ? lire(QDir(ref).filePath(QStringLiteral("#Root.cst")))
                                                           : std::nullopt;
    std::optional<QByteArray> f02 = lire(fichierF02());
    if (!cst || !f02)
        echouer(Erreur::Motif::gabaritIntrouvable);
    return Gabarit(*cst, std::move(*f02));
}

// Maps each top-level record from 188 to its [start, end) span, header included. For example, a
// record at 188 with length 10 spans 188 to 204. The walk stops once 16 or fewer bytes remain.
Morceaux morceauxHaut(QByteArrayView programme)
{
    Morceaux m;
    qint64 o = kRecord3;
    while (o < programme.size() - 16) {
        const quint16 id = u16(programme, o);
        const qint64 fin = o + 6 + qint64(u32(programme, o + 2));
        m.insert(id, {o, fin});
        o = fin;
    }
    return m;
}

// Replaces [debut, fin) with the insertion and adds d, the new length minus the old, to each
// listed field. For example, replacing 24 bytes with 30 adds 6 to each field.
QByteArray greffer(QByteArrayView octets, qint64 debut, qint64 fin, QByteArrayView insertion, const QList<Champ>& champs)
{
    if (debut < 0 || debut > fin || fin > octets.size())
        echouer(Erreur::Motif::horsLimites);
    const qint64 d = insertion.size() - (fin - debut);
    QByteArray sortie = octets.toByteArray();
    for (const Champ& c : champs) {
        const qint64 v = c.largeur == 8 ? qint64(u64(sortie, c.offset)) : qint64(u32(sortie, c.offset));
        const qint64 somme = v + d;
        if (c.largeur == 0)
            continue;
        // An 8-byte field is capped at 2^48 - 1, a narrower one at its width's maximum; a negative
        // or larger result throws tailleInvraisemblable.
        const qint64 max = c.largeur >= 8 ? (qint64(1) << 48) - 1 : (qint64(1) << (8 * c.largeur)) - 1;
        if (somme < 0 || somme > max)
            echouer(Erreur::Motif::tailleInvraisemblable);
        ecrire(sortie, c.offset, quint64(somme), c.largeur);
    }
    sortie.replace(debut, fin - debut, insertion.toByteArray());
    return sortie;
}

} // namespace KontaktRapide
