/*
 * Writes an Audio Unit's name, manufacturer code and subtype into a channel strip state, at fixed
 * distances before the chunk's first "<?xml", after checking the chunk's tag there.
 */
#include "patches/identite.h"

#include "patches/octets.h"

#include "project/morceau.h"
#include "project/pistes.h"

namespace NKS {

namespace EP = ProjetDirect::EtatPlugin;

QByteArray champNom(const QString& nom)
{
    QByteArray champ = nom.toUtf8().left(EP::kTailleNom - 1);
    // Trailing continuation bytes (10xxxxxx) are dropped, then the lead byte before them, so a
    // final multi-byte character goes whole; the field always ends in at least one zero byte.
    while (!champ.isEmpty() && (quint8(champ.back()) & 0xC0) == 0x80)
        champ.chop(1);
    if (!champ.isEmpty() && quint8(champ.back()) >= 0xC0)
        champ.chop(1);
    champ.append(EP::kTailleNom - champ.size(), '\0');
    return champ;
}

void changerIdentite(QByteArray& cst, const Plugin& plugin, quint32 sousType)
{
    const std::optional<qint64> p = Octets::chercher(cst, QByteArrayLiteral("<?xml"), 0);
    // Without an "<?xml" far enough in, or without the expected tag before it, the bytes are left
    // untouched.
    if (!p || *p < EP::kDebut)
        return;
    if (cst.mid(*p - EP::kDebut, ProjetDirect::kTailleTag) != ProjetDirect::Tag::aucu)
        return;
    cst.replace(*p - EP::kNom, EP::kTailleNom, champNom(plugin.nom));
    Octets::ecrireU32(cst, *p - EP::kFabricant, plugin.fabricant);
    Octets::ecrireU32(cst, *p - EP::kSousType, sousType);
}

} // namespace NKS
