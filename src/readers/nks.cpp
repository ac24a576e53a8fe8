/*
 * Turns the bytes of an NKS preset file into a Preset. morceaux splits the RIFF form into chunks,
 * and lire decodes the NISI and PLID maps through MsgPack::lire. It takes the plug-in's code from
 * PLID and derives vendor, bank, category and name from NISI, falling back on the file's path. It
 * then asks the classifier for a family and reads the PCHK tag to choose a Format. octetsFichier
 * guards the read by file kind and size, and lireFichier chains it to lire.
 */
#include "readers/nks.h"

#include "library/classeur.h"
#include "patches/lecture.h"
#include "platform/text.h"
#include "readers/msgpack.h"

#include <QFileInfo>
#include <QtEndian>

namespace NKS {

namespace {

// The first two words a "VST3.uid" array must hold for the preset to be identified by uid; its
// third and fourth words then give the maker and the code.
constexpr quint32 kUidJuce0 = 0xABCDEF01;
constexpr quint32 kUidJuce1 = 0x9182FAEB;

// Text of a value, or nothing.
QString texte(const MsgPack::Valeur* v)
{
    const QString* s = v ? v->texte() : nullptr;
    return s ? *s : QString();
}

// The text elements of an array value (others skipped); empty when it is no array.
QStringList textes(const MsgPack::Valeur* v)
{
    QStringList out;
    const MsgPack::Tableau* t = v ? v->tableau() : nullptr;
    if (!t)
        return out;
    for (const MsgPack::Valeur& e : *t) {
        if (const QString* s = e.texte())
            out.append(*s);
    }
    return out;
}

// The map decoded from a chunk's data after its 4-byte version.
std::optional<MsgPack::Valeur> carte(const QByteArray& donnees)
{
    // Five bytes at least: the 4-byte version and one byte of MessagePack; a top-level value that
    // is no map also gives nothing.
    if (donnees.size() < 5)
        return std::nullopt;
    auto v = MsgPack::lire(QByteArrayView(donnees).sliced(4));
    if (!v || !v->dico())
        return std::nullopt;
    return v;
}

// What remains of `texte` once `prefixe` and `suite` are dropped from its start,
// compared lower-cased and character by character (canonically equivalent
// characters match); nothing when it does not start so. As many characters are
// dropped as the prefix and its follower have.
std::optional<QString> sansPrefixe(const QString& texte, const QString& prefixe, const QString& suite)
{
    // Example: text "Acme - Pads", prefix "Acme", follower " - ": the lower-cased clusters of
    // "acme - " are the text's first seven, so seven clusters of the original are dropped, leaving
    // "Pads".
    const QStringList t = tt::text::graphemes(tt::text::lower(texte));
    const QStringList p = tt::text::graphemes(tt::text::lower(prefixe) + suite);
    if (p.size() > t.size())
        return std::nullopt;
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (!tt::text::equal(t[i], p[i]))
            return std::nullopt;
    }
    // The drop is taken from the original text, so what remains keeps its letter case.
    const QStringList original = tt::text::graphemes(texte);
    const qsizetype enlever = tt::text::graphemeCount(prefixe) + tt::text::graphemeCount(suite);
    return original.mid(enlever).join(QString());
}

// The name of the folder that holds the file's folder; empty when there is none.
QString dossierDeuxNiveaux(const QString& fichier)
{
    // Empty parts are skipped, so doubled slashes do not count: "/Lib/Acme/Warm/Lead.nksf" splits
    // into four parts and gives "Acme".
    const QStringList parties = fichier.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parties.size() >= 3 ? parties.at(parties.size() - 3) : QString();
}

} // namespace

size_t qHash(const Preset& p, size_t seed)
{
    // The format is hashed as its value plus one, and the maker as its presence and its value, so
    // a missing format or maker hashes apart from juceVST2 or a maker of 0.
    return qHashMulti(seed, p.fichier, p.nom, p.editeur, p.banque, p.categorie, p.famille, p.magic,
                      p.fabricant.has_value(), p.fabricant.value_or(0),
                      p.format ? int(*p.format) + 1 : 0);
}

QString Banque::id() const
{
    return QString::number(magic) + QLatin1Char('\t') + banque;
}

bool Banque::prisEnCharge() const
{
    for (const Preset& p : presets) {
        if (p.format)
            return true;
    }
    return false;
}

QHash<QString, QByteArray> morceaux(QByteArrayView octets)
{
    QHash<QString, QByteArray> liste;
    const qint64 taille = octets.size();
    // The RIFF size field at bytes 4 to 8 is not read; chunks are walked up to the real end of the
    // bytes.
    if (taille <= 12 || octets.first(4) != QByteArrayView("RIFF") || octets.sliced(8, 4) != QByteArrayView("NIKS"))
        return liste;
    qint64 b = 12;
    while (taille - b >= 8) {
        const QString id = QString::fromUtf8(octets.sliced(b, 4));
        const qint64 s = qFromLittleEndian<quint32>(octets.data() + b + 4);
        // The size is compared with what remains after the 8-byte header before slicing, so a
        // corrupt size ends the walk instead of reading past the end.
        if (s > taille - (b + 8))
            break;
        liste.insert(id, octets.sliced(b + 8, s).toByteArray());
        // An odd size is followed by one pad byte: a 5-byte chunk at 12 puts the next header at 12
        // + 8 + 5 + 1 = 26; a pad missing at the very end makes taille - b negative and ends the
        // loop.
        b += 8 + s + (s & 1);
    }
    return liste;
}

std::optional<Preset> lire(QByteArrayView octets, const QString& fichier)
{
    const QHash<QString, QByteArray> chunks = morceaux(octets);
    const auto nisi = chunks.constFind(QStringLiteral("NISI"));
    const auto plid = chunks.constFind(QStringLiteral("PLID"));
    const auto pchk = chunks.constFind(QStringLiteral("PCHK"));
    // All three chunks are required, though PCHK only chooses the format below.
    if (nisi == chunks.cend() || plid == chunks.cend() || pchk == chunks.cend())
        return std::nullopt;
    const auto info = carte(*nisi);
    if (!info)
        return std::nullopt;
    const auto identite = carte(*plid);
    if (!identite)
        return std::nullopt;

    // An absent or non-text deviceType is accepted; only a text other than "INST", in any letter
    // case, rejects the preset.
    if (const MsgPack::Valeur* type = info->valeur(QStringLiteral("deviceType")); type && type->texte()) {
        if (tt::text::upper(*type->texte()) != QLatin1String("INST"))
            return std::nullopt;
    }

    Preset p;
    p.fichier = fichier;
    bool parUid = false;
    const MsgPack::Valeur* vstMagic = identite->valeur(QStringLiteral("VST.magic"));
    // The integer is cut to its low 32 bits, so a VST.magic of 0 or of a multiple of 2^32 falls
    // back to VST3.uid.
    if (const qint64* m = vstMagic ? vstMagic->entier() : nullptr; m && quint32(*m) != 0) {
        p.magic = quint32(*m);
    } else {
        const MsgPack::Valeur* uid = identite->valeur(QStringLiteral("VST3.uid"));
        const MsgPack::Tableau* t = uid ? uid->tableau() : nullptr;
        if (!t)
            return std::nullopt;
        QList<quint32> mots;
        // Non-integer elements are skipped before the count is checked, so ["a", w0, w1, w2, w3]
        // still gives four words.
        for (const MsgPack::Valeur& e : *t) {
            if (const qint64* n = e.entier())
                mots.append(quint32(*n));
        }
        if (mots.size() != 4 || mots[0] != kUidJuce0 || mots[1] != kUidJuce1 || mots[3] == 0)
            return std::nullopt;
        p.fabricant = mots[2];
        p.magic = mots[3];
        parUid = true;
    }

    const QStringList chaine = textes(info->valeur(QStringLiteral("bankchain")));

    p.editeur = tt::text::trim(texte(info->valeur(QStringLiteral("vendor"))));
    if (p.editeur.isEmpty())
        p.editeur = QStringLiteral("NKS");

    // The vendor is settled first so that "Acme - Pads" under vendor "Acme" becomes "Pads"; an
    // empty or missing first bankchain entry falls back to the grandparent folder.
    p.banque = chaine.isEmpty() ? QString() : tt::text::trim(chaine.first());
    if (auto reste = sansPrefixe(p.banque, p.editeur, QStringLiteral(" - ")))
        p.banque = *reste;
    if (p.banque.isEmpty())
        p.banque = dossierDeuxNiveaux(fichier);

    const QString sousBanque = chaine.size() >= 2 ? tt::text::trim(chaine.at(1)) : QString();

    QStringList etiquettes;
    // Each element of "types" is read as an array of texts; the labels of all groups are flattened
    // in order, and a group that is no array adds nothing.
    if (const MsgPack::Valeur* types = info->valeur(QStringLiteral("types")); types && types->tableau()) {
        for (const MsgPack::Valeur& groupe : *types->tableau())
            etiquettes += textes(&groupe);
    }

    const MsgPack::Valeur* nom = info->valeur(QStringLiteral("name"));
    // Without a text name, the file name minus its last extension stands in: "Lead.v2.nksf" gives
    // "Lead.v2".
    p.nom = tt::text::trim(nom && nom->texte() ? *nom->texte() : QFileInfo(fichier).completeBaseName());

    if (!sousBanque.isEmpty()) {
        p.categorie = sousBanque;
        // With sub-bank "Pads", the name "Pads: Warm" loses "Pads:" and is trimmed to "Warm".
        if (auto reste = sansPrefixe(p.nom, sousBanque, QStringLiteral(":")))
            p.nom = tt::text::trim(*reste);
    } else {
        p.categorie = etiquettes.isEmpty() ? QStringLiteral("Divers") : etiquettes.first();
    }

    // Composition comes after the prefix matching, so every stored text is in NFC whatever form
    // the file held.
    p.nom = tt::text::nfc(p.nom);
    p.editeur = tt::text::nfc(p.editeur);
    p.banque = tt::text::nfc(p.banque);
    p.categorie = tt::text::nfc(p.categorie);

    const QString entree = p.nom + QLatin1Char(' ') + p.categorie + QLatin1Char(' ')
        + etiquettes.join(QLatin1Char(' ')) + QLatin1Char('\t') + p.banque;
    // The classifier gets one line: name, category and labels separated by spaces, a tab, then the
    // bank; only the first answer's family is kept.
    const QList<Classement> reponses = Classeur::classer(QStringList{entree});
    p.famille = reponses.isEmpty() ? QString() : reponses.first().family;

    const QByteArrayView etat(*pchk);
    // The tag is the four bytes after the chunk's version, read only from 9 bytes on; a preset
    // with any other tag is still returned, without a format.
    const QByteArrayView tag = etat.size() < 9 ? QByteArrayView() : etat.sliced(4, 4);
    if (tag == QByteArrayView("VC2!"))
        p.format = Format::juceVST2;
    else if (tag == QByteArrayView("VST3") && parUid)
        p.format = Format::juceVST3;
    return p;
}

std::optional<QByteArray> octetsFichier(const QString& fichier)
{
    // Only regular files (a pipe named like a preset would block), within the limit.
    const QFileInfo info(fichier);
    if (!info.isFile() || info.size() > kTailleMax)
        return std::nullopt;
    std::optional<QByteArray> octets = Patches::lireTout(fichier);
    // The size is checked again after reading, since the file may have grown after QFileInfo
    // looked at it.
    if (!octets || octets->size() > kTailleMax)
        return std::nullopt;
    return octets;
}

std::optional<Preset> lireFichier(const QString& fichier)
{
    const std::optional<QByteArray> octets = octetsFichier(fichier);
    if (!octets)
        return std::nullopt;
    return lire(*octets, fichier);
}

} // namespace NKS
