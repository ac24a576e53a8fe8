/*
 * Derives the family cards from Etat's family order and library, and rewrites that order on a
 * drop. deplacer is pure and only computes the new order; deposer stores it in the state and in
 * Familles. ordreParDefaut resets Familles first, then copies its order back into the state.
 */
#include "ui/ordrefamilles.h"

#include "state/etat.h"
#include "library/familles.h"
#include "platform/localisation.h"

#include <QHash>
#include <QSet>

namespace OrdreFamilles {

QString icone(const QString& cle)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("cordes"), QStringLiteral("music.quarternote.3")},
        {QStringLiteral("cuivres"), QStringLiteral("megaphone")},
        {QStringLiteral("bois"), QStringLiteral("wind")},
        {QStringLiteral("percussions"), QStringLiteral("circle.circle")},
        {QStringLiteral("batterie"), QStringLiteral("circle.grid.2x2")},
        {QStringLiteral("guitares"), QStringLiteral("guitars")},
        {QStringLiteral("claviers"), QStringLiteral("pianokeys")},
        {QStringLiteral("choeurs"), QStringLiteral("person.3")},
        {QStringLiteral("synthes"), QStringLiteral("waveform")},
        {QStringLiteral("sound_design"), QStringLiteral("sparkles")},
        {QStringLiteral("autres"), QStringLiteral("square.grid.2x2")},
    };
    // Any key missing from the table gets "music.note".
    return table.value(cle, QStringLiteral("music.note"));
}

QString nom(const QString& cle)
{
    for (const Stem& s : Familles::stems()) {
        if (s.key == cle)
            return tr(s.label);
    }
    return tr(cle);
}

QList<Carte> cartes(const Etat& etat)
{
    const Bibliotheque& bib = etat.bib();
    QList<Carte> out;
    for (const QString& cle : etat.ordreFamilles()) {
        const QList<Patch> patches = bib.patches(Bibliotheque::Famille{cle});
        // An empty family gets no card but keeps its place in the order.
        if (patches.isEmpty())
            continue;
        QSet<QString> banques;
        for (const Patch& p : patches)
            banques.insert(p.vendor + u'\t' + p.bank);
        out.append(Carte{cle, patches.size(), banques.size(), etat.nbCoches(patches)});
    }
    return out;
}

QString comptes(const Carte& carte)
{
    return tr("%lld patch(es)", carte.patches) + QStringLiteral(" · ") + tr("%lld banque(s)", carte.banques);
}

std::optional<QStringList> deplacer(const QStringList& ordre, const QStringList& textes, const QString& cible)
{
    if (textes.isEmpty())
        return std::nullopt;
    const QString& s = textes.first();
    // Dropping a card onto itself is refused.
    if (s == cible)
        return std::nullopt;
    const qsizetype i = ordre.indexOf(s);
    const qsizetype j = ordre.indexOf(cible);
    if (i < 0 || j < 0)
        return std::nullopt;
    QStringList o = ordre;
    // Removal then insertion at the target's original index: in [a,b,c,d], a onto c gives
    // [b,c,a,d] (after c); d onto b gives [a,d,b,c] (before b).
    o.removeAt(i);
    o.insert(j, s);
    return o;
}

bool deposer(Etat& etat, const QStringList& textes, const QString& cible)
{
    const std::optional<QStringList> o = deplacer(etat.ordreFamilles(), textes, cible);
    if (!o)
        return false;
    etat.setOrdreFamilles(*o);
    // The new order is stored in Familles as well as in the state.
    Familles::ranger(*o);
    return true;
}

void ordreParDefaut(Etat& etat)
{
    // Familles is reset first so that Familles::ordre() returns the default order.
    Familles::ordreParDefaut();
    etat.setOrdreFamilles(Familles::ordre());
}

void ouvrir(Etat& etat, const QString& cle)
{
    // Opening a family clears vendor and bank, so the grid shows that family alone.
    etat.setFamille(cle);
    etat.setEditeur(std::nullopt);
    etat.setBanque(std::nullopt);
}

} // namespace OrdreFamilles
