/*
 * Builds the Gain and Scripter plug-in chunks from resource templates by writing values at fixed
 * byte offsets, and builds the Scripter script text from an articulation set. When given a script,
 * blocScripter splices it into the template's TSCS and TSDE blocks and then rewrites the three
 * length fields that depend on the chunk's total size. The chunk builders return nothing when a
 * resource is missing or too short. script returns empty text when its template cannot be read.
 */
#include "patches/blocs.h"

#include "patches/entier.h"
#include "patches/octets.h"

#include "project/morceau.h"

#include "platform/jsonfile.h"
#include "platform/plist.h"
#include "platform/roots.h"

#include <QFile>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUuid>

#include <algorithm>

namespace Empreinte {

namespace {

// Offsets in the Gain chunk.
constexpr qint64 kGainTaille = 288;
// The same float goes in twice, at 236 and at 252.
constexpr qint64 kGainDb1 = 236;
constexpr qint64 kGainDb2 = 252;
constexpr qint64 kGainUuid = 272;

// Offsets in the Scripter chunk.
constexpr qint64 kScripterTaille = 576; // covers the last correction, 572..575
// Correction n (1..64) sits at 320 + 4·(n−1): n 1 at 320, n 64 at 572.
constexpr qint64 kScripterGain = 316;
constexpr qint64 kScripterCorrections = 320;
constexpr int kNombreCorrections = 64;
constexpr qint64 kScripterLongueur1 = 188;
constexpr qint64 kScripterLongueur2 = 208;
constexpr qint64 kScripterAvantLongueurs = 228;
// The offset of the body length field, right after the fixed tag and header.
constexpr qint64 kLongueurCorps = ProjetDirect::kTailleTag + ProjetDirect::kTailleEntete;
constexpr qint64 kTeteBloc = 8; // tag + u32 length

// Reads the whole resource. A read error or fewer than tailleMin bytes gives nothing, so the later
// fixed-offset writes stay inside the buffer.
std::optional<QByteArray> ressource(const char* nom, qint64 tailleMin)
{
    QFile f(tt::resourcesPath(QStringLiteral("empreinte/") + QLatin1String(nom)));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError || octets.size() < tailleMin)
        return std::nullopt;
    return octets;
}

// The length counts the 8-byte header too: 10 bytes of data give a length of 18.
QByteArray bloc(const char* tag, const QByteArray& donnees)
{
    return QByteArray(tag) + Octets::le32(quint32(donnees.size() + kTeteBloc)) + donnees;
}

// A missing or non-integer value gives defaut.
qint64 entierOu(const QVariantMap& m, const QString& cle, qint64 defaut)
{
    return Patches::entier(m.value(cle)).value_or(defaut);
}

// An encoding that yields nothing becomes "{}", so the placeholder is still replaced by a JSON
// object.
QString json(const QJsonObject& objet)
{
    const QByteArray texte = tt::JsonFile::encode(QJsonDocument(objet), tt::JsonFile::Style::Compact);
    return texte.isEmpty() ? QStringLiteral("{}") : QString::fromUtf8(texte);
}

// Decodes the template as UTF-8. An unopenable file or invalid bytes give the empty string.
QString modele()
{
    QFile f(tt::resourcesPath(QStringLiteral("empreinte/script-modele.js")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray octets = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texte = utf8(octets);
    return utf8.hasError() ? QString() : texte;
}

} // namespace

std::optional<QByteArray> blocGain(double gainDb)
{
    std::optional<QByteArray> b = ressource("bloc-gain.bin", kGainTaille);
    if (!b)
        return std::nullopt;
    Octets::ecrireFloat(*b, kGainDb1, float(gainDb));
    Octets::ecrireFloat(*b, kGainDb2, float(gainDb));
    // Each call makes a new random UUID, so two chunks made with the same gain still differ.
    b->replace(kGainUuid, 16, Octets::uuid(QUuid::createUuid()));
    return b;
}

std::optional<QByteArray> blocScripter(const QMap<qint64, double>& articulations, const std::optional<QString>& script,
                                       double gainDb)
{
    std::optional<QByteArray> b = ressource("bloc-scripter.bin", kScripterTaille);
    if (!b)
        return std::nullopt;
    Octets::ecrireFloat(*b, kScripterGain, float(gainDb));
    // Ids without an entry are written as 0, so all 64 slots are overwritten; keys outside 1..64
    // are never read.
    for (int n = 1; n <= kNombreCorrections; ++n)
        Octets::ecrireFloat(*b, kScripterCorrections + 4 * (n - 1), float(articulations.value(n, 0.0)));
    // Without a script, the template's own script blocks are kept unchanged.
    if (!script)
        return b;

    // The script blocks follow the fixed fields, "TSDE" right after "TSCS".
    const std::optional<qint64> tscs = Octets::chercher(*b, QByteArrayLiteral("TSCS"));
    const std::optional<qint64> tsde = Octets::chercher(*b, QByteArrayLiteral("TSDE"));
    // TSCS must lie after the fixed fields, and TSDE must leave room for its 8-byte header.
    if (!tscs || !tsde || *tscs < kScripterTaille || *tsde > b->size() - kTeteBloc)
        return std::nullopt;
    // TSCS's length must lead exactly to TSDE, and TSDE's length must fit in the buffer; otherwise
    // nothing is built.
    if (*tscs + qint64(Octets::u32(*b, *tscs + 4)) != *tsde)
        return std::nullopt;
    const qint64 longueurTsde = Octets::u32(*b, *tsde + 4);
    if (longueurTsde < kTeteBloc || longueurTsde > b->size() - *tsde)
        return std::nullopt;

    // The same serialised text fills both blocks.
    const QByteArray texte = tt::Plist::serialise(*script, tt::Plist::Format::Binary);
    if (texte.isEmpty())
        return std::nullopt;
    QByteArray sortie = b->left(*tscs);
    sortie.append(bloc("TSCS", texte));
    sortie.append(bloc("TSDE", texte));
    // Whatever followed the old TSDE block is kept after the new one.
    sortie.append(b->mid(*tsde + longueurTsde));
    // All three lengths are recomputed from the new size: for a 1000-byte result, the fields at
    // 188 and 208 get 772.
    Octets::ecrireU32(sortie, kLongueurCorps, quint32(sortie.size() - ProjetDirect::kTailleFixe));
    Octets::ecrireU32(sortie, kScripterLongueur1, quint32(sortie.size() - kScripterAvantLongueurs));
    Octets::ecrireU32(sortie, kScripterLongueur2, quint32(sortie.size() - kScripterAvantLongueurs));
    return sortie;
}

QString script(const QVariantMap& jeu)
{
    QJsonObject table;
    QJsonObject ks;
    QJsonObject ccs;
    const QVariant liste = jeu.value(QStringLiteral("Articulations"));
    const QVariantList articulations = liste.typeId() == QMetaType::QVariantList ? liste.toList() : QVariantList{};
    // Non-map entries are skipped. An articulation's number is its ID minus 1000, so ID 1001 gives
    // 1.
    for (const QVariant& a : articulations) {
        if (a.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap articulation = a.toMap();
        const qint64 numero = entierOu(articulation, QStringLiteral("ID"), 0) - 1000;
        const QVariant sortie = articulation.value(QStringLiteral("Output"));
        QVariantList sorties;
        // Output may be one event map or a list of them; anything else gives no events.
        if (sortie.typeId() == QMetaType::QVariantList)
            sorties = sortie.toList();
        else if (sortie.typeId() == QMetaType::QVariantMap)
            sorties = {sortie};
        QStringList signatures;
        for (const QVariant& s : std::as_const(sorties)) {
            if (s.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap evenement = s.toMap();
            const QVariant statut = evenement.value(QStringLiteral("Status"));
            if (statut.typeId() != QMetaType::QString)
                continue;
            const qint64 mb1 = entierOu(evenement, QStringLiteral("MB1"), 0);
            const qint64 valeur = entierOu(evenement, QStringLiteral("ValueLow"), 0);
            const QString st = statut.toString();
            // Note On 36 with ValueLow 1 gives "n36:1", and the note goes into ks. Controllers
            // give "c…" and go into ccs. A program change gives "p" and its number only.
            if (st == u"Note On") {
                signatures.append(QStringLiteral("n%1:%2").arg(mb1).arg(valeur));
                ks.insert(QString::number(mb1), 1);
            } else if (st == u"Controller") {
                signatures.append(QStringLiteral("c%1:%2").arg(mb1).arg(valeur));
                ccs.insert(QString::number(mb1), 1);
            } else if (st == u"Program Change" || st == u"Program") {
                signatures.append(QStringLiteral("p%1").arg(mb1));
            }
        }
        // Articulations with no usable event, or with a number of 0 or less, are left out.
        if (signatures.isEmpty() || numero <= 0)
            continue;
        // Sorting makes the same events in any order give the same signature. When two
        // articulations share a signature, the first one met keeps it.
        std::sort(signatures.begin(), signatures.end());
        const QString signature = signatures.join(u'|');
        if (!table.contains(signature))
            table.insert(signature, numero);
    }
    // An empty template gives empty text, even when the tables were filled.
    QString texte = modele();
    texte.replace(QStringLiteral("__TABLE__"), json(table));
    texte.replace(QStringLiteral("__KS__"), json(ks));
    texte.replace(QStringLiteral("__CCS__"), json(ccs));
    return texte;
}

} // namespace Empreinte
