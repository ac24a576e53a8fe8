/*
 * Builds the old-format Kontakt bank panel's contents from the controller's instrument lists and
 * the page's state. parBanque groups instruments by bank key, keeping the order keys are first
 * met. banquesAnciennes sorts those banks and counts what remains in each. panneauAnciens strips
 * ticks that point at finished banks, counts the remaining instruments, and builds the header and
 * one line per bank. Every button count goes through plafond, so labels show what one press makes.
 */
#include "quickpatches/panneauanciens.h"

#include "quickpatches/ordre.h"

#include "platform/localisation.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace PageSynthes {

qint64 ParBanque::nombre(const QString& cle) const
{
    // An unknown key gives 0. Callers can then ask restants about a bank that no longer appears
    // there because all of it is made.
    const auto it = instruments.constFind(cle);
    return it == instruments.constEnd() ? 0 : it->size();
}

ParBanque parBanque(const QList<InstrumentDisque>& instruments)
{
    ParBanque out;
    for (const InstrumentDisque& i : instruments) {
        const QString cle = EtatSynthes::cleBanque(i);
        // QHash keeps no order, so each key is added to cles the first time it is met; cles alone
        // carries the order.
        auto it = out.instruments.find(cle);
        if (it == out.instruments.end()) {
            out.cles << cle;
            it = out.instruments.insert(cle, {});
        }
        it->append(i);
    }
    return out;
}

qint64 plafond(qint64 n, bool integre)
{
    // With integre set, n passes through unchanged. Otherwise it is capped at parPassage, the size
    // of one batch-resave pass.
    return integre ? n : std::min(n, EtatSynthes::parPassage);
}

QList<BanqueAncienne> banquesAnciennes(const ParBanque& tous, const ParBanque& restants, bool cacherCrees)
{
    // Each key made once, then a stable sort of the positions.
    std::vector<Ordre::Cle> cles;
    // Each key is computed once, not once per comparison. Sorting positions with stable_sort
    // leaves equal keys in the order they were first met.
    cles.reserve(size_t(tous.cles.size()));
    for (const QString& c : tous.cles)
        cles.push_back(Ordre::cle(c));
    std::vector<qsizetype> ordre(size_t(tous.cles.size()));
    std::iota(ordre.begin(), ordre.end(), qsizetype(0));
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](qsizetype a, qsizetype b) { return cles[size_t(a)] < cles[size_t(b)]; });

    QList<BanqueAncienne> out;
    out.reserve(tous.cles.size());
    for (const qsizetype i : ordre) {
        const QString& cle = tous.cles.at(i);
        // A bank missing from restants gives r = 0, meaning all of it is made, so cacherCrees
        // hides it.
        const qint64 r = restants.nombre(cle);
        if (cacherCrees && r == 0)
            continue;
        out << BanqueAncienne{cle, r, tous.nombre(cle)};
    }
    return out;
}

QSet<QString> selectionEffective(const QSet<QString>& selection, const ParBanque& restants)
{
    QSet<QString> out;
    // Ticks on banks with nothing left, or banks no longer known, are dropped.
    for (const QString& cle : selection)
        if (restants.nombre(cle) > 0)
            out.insert(cle);
    return out;
}

qint64 compteSelection(const QSet<QString>& selection, const ParBanque& restants)
{
    qint64 n = 0;
    for (const QString& cle : selection)
        n += restants.nombre(cle);
    return n;
}

PanneauAnciens panneauAnciens(const EtatSynthes& s, const Vue& vue, bool integre)
{
    const ParBanque tous = parBanque(s.kontaktAnciens());
    const ParBanque restants = parBanque(s.anciensRestants());
    const bool actif = !occupe(s);

    PanneauAnciens p;
    p.texte = EtatSynthes::texteAncien();
    p.consigne = ::tr("Cochez les banques à créer, ou utilisez le bouton de chaque ligne.");
    p.selection = selectionEffective(vue.selectionAnciens, restants);
    // Counts over the effective selection only. For example, ticks on a bank with 4 remaining and
    // a finished bank give 4.
    p.compte = compteSelection(p.selection, restants);
    p.boutons = !p.selection.isEmpty();
    p.toutDecocher = ::tr("Tout décocher");
    // The label shows the capped count held in n, so it matches what one press makes.
    p.creerSelection = bouton(plafond(p.compte, integre), actif);
    p.creerSelection.texte = ::tr("Créer la sélection (%ld)", p.creerSelection.n);

    for (const BanqueAncienne& b : banquesAnciennes(tous, restants, vue.cacherCrees)) {
        LigneBanque l;
        l.cle = b.cle;
        l.restants = b.restants;
        l.total = b.total;
        // The raw ticks are read here, but the restants > 0 guard makes coche agree with the
        // effective selection.
        l.coche = b.restants > 0 && vue.selectionAnciens.contains(b.cle);
        l.compte = ::tr("%ld sons", b.total);
        if (b.restants > 0) {
            l.action = bouton(plafond(b.restants, integre), actif);
            l.action.aide = EtatSynthes::aideLong();
        } else {
            l.action = toutCree();
        }
        p.lignes << l;
    }
    return p;
}

PanneauAnciens panneauAnciens(const EtatSynthes& s, const Vue& vue)
{
    // Uses the route the controller currently takes.
    return panneauAnciens(s, vue, s.integre());
}

} // namespace PageSynthes
