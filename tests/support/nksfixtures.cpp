/*
 * Builds NKS preset bytes for tests. fichier wraps (id, data) pairs in a RIFF "NIKS" form,
 * versionne puts a little-endian version word before a chunk body, and preset joins the three
 * versioned chunks NISI, PLID and PCHK in that order. The NISI and PLID bodies are MessagePack
 * maps made with the mp builders. fichierVST3 writes its entries' data first and the chunk list
 * after it, so each offset counts the data laid down before it.
 */
#include "support/nksfixtures.h"

#include "support/msgpackfixtures.h"

#include <QStringList>
#include <QtEndian>

namespace tt::test::nks {

namespace {

// Four bytes of v, low byte first, used here for the RIFF sizes and the version word.
QByteArray le32(quint32 v)
{
    QByteArray out(4, Qt::Uninitialized);
    qToLittleEndian<quint32>(v, out.data());
    return out;
}

} // namespace

QByteArray fichier(const QList<QPair<QByteArray, QByteArray>>& chunks)
{
    QByteArray corps("NIKS");
    for (const auto& [id, data] : chunks) {
        // Ids are cut or space-padded to four bytes, so "ab" becomes "ab  " and "ABCDE" becomes
        // "ABCD".
        corps += id.left(4).leftJustified(4, ' ');
        corps += le32(quint32(data.size()));
        corps += data;
        // The size field keeps the unpadded size; a 5-byte chunk takes 4 + 4 + 5 + 1 = 14 bytes.
        if (data.size() & 1)
            corps += '\0';
    }
    // The RIFF size counts "NIKS" and every chunk with its pad, not the 8-byte RIFF header: one
    // 5-byte chunk gives 18 and a 26-byte file.
    return QByteArray("RIFF") + le32(quint32(corps.size())) + corps;
}

QByteArray versionne(const QByteArray& corps)
{
    return le32(1) + corps;
}

QByteArray etatVC2(const QByteArray& suite)
{
    return QByteArray("VC2!") + suite;
}

QByteArray etatVST3(const QByteArray& suite)
{
    return QByteArray("VST3") + suite;
}

QByteArray preset(const QByteArray& nisi, const QByteArray& plid, const QByteArray& etat)
{
    return fichier({{"NISI", versionne(nisi)}, {"PLID", versionne(plid)}, {"PCHK", versionne(etat)}});
}

QByteArray plidMagic(quint32 magic)
{
    return mp::dico({mp::cle(QStringLiteral("VST.magic"), mp::entier(magic))});
}

QByteArray plidUid(quint32 fabricant, quint32 magic)
{
    return mp::dico({mp::cle(QStringLiteral("VST3.uid"),
                             mp::tableau({mp::entier(0xABCDEF01), mp::entier(0x9182FAEB), mp::entier(fabricant),
                                          mp::entier(magic)}))});
}

QByteArray fichierVST3(const QList<QPair<QByteArray, QByteArray>>& entrees)
{
    // 48 is the header: "VST3" (4), version (4), class identifier (32) and list offset (8).
    constexpr qint64 kEntete = 48;
    QByteArray donnees;
    QByteArray liste = QByteArray("List") + le32(quint32(entrees.size()));
    for (const auto& [id, data] : entrees) {
        QByteArray entree = id.left(4).leftJustified(4, ' ');
        QByteArray nombres(16, Qt::Uninitialized);
        // Each entry's offset is 48 plus the data already written: entries of 10 and 6 bytes sit
        // at 48 and 58.
        qToLittleEndian<qint64>(kEntete + donnees.size(), nombres.data());
        qToLittleEndian<qint64>(data.size(), nombres.data() + 8);
        liste += entree + nombres;
        donnees += data;
    }
    QByteArray offset(8, Qt::Uninitialized);
    // The list follows all the data, so with those two entries it starts at 64.
    qToLittleEndian<qint64>(kEntete + donnees.size(), offset.data());
    return QByteArray("VST3") + le32(1) + QByteArray(32, '0') + offset + donnees + liste;
}

QByteArray nisi(const QString& editeur, const QString& banque, const QString& categorie, const QString& nom)
{
    QStringList chaine{banque};
    // With an empty category the bank chain holds only the bank.
    if (!categorie.isEmpty())
        chaine.append(categorie);
    return mp::dico({mp::cle(QStringLiteral("vendor"), mp::texte(editeur)),
                     mp::cle(QStringLiteral("bankchain"), mp::textes(chaine)),
                     mp::cle(QStringLiteral("name"), mp::texte(nom)),
                     mp::cle(QStringLiteral("deviceType"), mp::texte(QStringLiteral("INST")))});
}

quint32 code(const char quatre[5])
{
    // Reads the first four bytes with the first character as the high byte; the terminator is not
    // read.
    return qFromBigEndian<quint32>(quatre);
}

} // namespace tt::test::nks
