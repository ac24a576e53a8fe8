/*
 * Holds what the patch-writing runs share: translated error texts, file-name cleaning and the
 * rewrite of a plug-in state chunk. localiserEtat finds the XML state and checks it against the
 * chunk's two length fields. remplacerEtat parses that state and lets the caller edit the
 * dictionary. It then serialises the result and splices it in place of the old state, rewriting
 * both lengths.
 */
#include "patches/synthes.h"

#include "patches/octets.h"

#include "project/morceau.h"
#include "project/pistes.h"

#include "platform/localisation.h"
#include "platform/plist.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <limits>

namespace Synthes {

namespace EP = ProjetDirect::EtatPlugin;

namespace {

// The final empty return is reached only for a value outside the three cases.
QString texteErreur(Erreur::Cas cas)
{
    switch (cas) {
    case Erreur::Cas::reference:
        return ::tr("patch de référence introuvable");
    case Erreur::Cas::format:
        return ::tr("format inattendu");
    case Erreur::Cas::fichier:
        return ::tr("préréglage illisible");
    }
    return {};
}

const QByteArray& debutXml()
{
    static const QByteArray m("<?xml");
    return m;
}

const QByteArray& finPlist()
{
    static const QByteArray m("</plist>");
    return m;
}

} // namespace

Erreur::Erreur(Cas cas)
    : ErreurTexte(texteErreur(cas))
    , m_cas(cas)
{
}

QString propre(const QString& nom)
{
    // Example: " a/b:c. " becomes "a-b-c." after NFC, replacement and trimming, then "a-b-c" once
    // the trailing dot goes; "..." ends empty and gives "Sans nom".
    static const QRegularExpression separateurs = tt::Regex::make(QStringLiteral("[/:\\\\]"));
    QString s = tt::text::trim(tt::Regex::replace(tt::text::nfc(nom), separateurs, QStringLiteral("-")));
    qsizetype debut = 0;
    qsizetype fin = s.size();
    while (debut < fin && s.at(debut) == u'.')
        ++debut;
    while (fin > debut && s.at(fin - 1) == u'.')
        --fin;
    s = s.mid(debut, fin - debut);
    return s.isEmpty() ? QStringLiteral("Sans nom") : s;
}

qint64 PlaceEtat::chunk() const
{
    return debut - EP::kDebut;
}

std::optional<PlaceEtat> localiserEtat(const QByteArray& cst)
{
    // Only the first "<?xml" is considered; it must lie at least EP::kDebut bytes in, so that the
    // fields read backwards from it stay inside the buffer.
    const std::optional<qint64> b = Octets::chercher(cst, debutXml(), 0);
    if (!b || *b < EP::kDebut)
        return std::nullopt;
    const std::optional<qint64> e = Octets::chercher(cst, finPlist(), *b);
    if (!e)
        return std::nullopt;
    if (cst.mid(*b - EP::kDebut, ProjetDirect::kTailleTag) != ProjetDirect::Tag::aucu)
        return std::nullopt;
    const qint64 longueur = Octets::u32(cst, *b - EP::kLongueurEtat);
    // Both lengths must agree: a state length of 1000 requires a body field of 1192.
    if (qint64(Octets::u32(cst, *b - EP::kLongueurCorps)) != longueur + EP::kCorpsHorsEtat)
        return std::nullopt;
    if (longueur > cst.size() - *b)
        return std::nullopt;
    // fin is one past "</plist>"; the bytes after it and up to the state length are filler.
    const qint64 fin = *e + finPlist().size();
    // The property list must lie inside the state: a "</plist>" beyond it belongs to
    // something else, and splicing would duplicate the bytes in between.
    if (fin > *b + longueur)
        return std::nullopt;
    return PlaceEtat{*b, fin, longueur};
}

std::optional<QByteArray> remplacerEtat(const QByteArray& cst, const EditionEtat& editer)
{
    const std::optional<PlaceEtat> place = localiserEtat(cst);
    if (!place)
        return std::nullopt;
    const auto doc = tt::Plist::parse(cst.mid(place->debut, place->finPlist - place->debut));
    if (!doc || doc->root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    QVariantMap etat = doc->root.toMap();
    if (editer)
        editer(etat);
    QByteArray nouveau = tt::Plist::serialise(etat, tt::Plist::Format::Xml);
    if (nouveau.isEmpty())
        return std::nullopt;
    nouveau.append('\n');
    // Pads to a multiple of 4: a 1021-byte plist plus the line feed makes 1022 and gets 2 zero
    // bytes, giving 1024.
    nouveau.append((4 - nouveau.size() % 4) % 4, '\0');
    const qint64 n = nouveau.size();
    // Both lengths are 32-bit fields.
    if (n + EP::kCorpsHorsEtat > qint64(std::numeric_limits<quint32>::max()))
        return std::nullopt;

    QByteArray sortie;
    sortie.reserve(cst.size() - place->longueur + n);
    sortie.append(cst.constData(), place->debut);
    sortie.append(nouveau);
    // Everything after the old state, filler included, is dropped and the rest is kept as it was.
    // The length fields lie before debut, so their offsets are the same in the output.
    sortie.append(cst.constData() + place->debut + place->longueur, cst.size() - place->debut - place->longueur);
    Octets::ecrireU32(sortie, place->debut - EP::kLongueurEtat, quint32(n));
    Octets::ecrireU32(sortie, place->debut - EP::kLongueurCorps, quint32(n + EP::kCorpsHorsEtat));
    return sortie;
}

} // namespace Synthes
