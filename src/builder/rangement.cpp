/*
 * Arranges tracks already in Logic into Track Stacks. groupes gathers the tracks by stem family in
 * first-seen order, and each family is found as one block, made visible and stacked. With
 * parBanque, suitesDeBanque splits the family into runs of one bank, which are stacked inside it.
 * The builder's sansCache is set for each family and reset on every path out of the loop body, and
 * headerParent is cleared before each search.
 */
#include "builder/rangement.h"

#include "automation/logicbuilder.h"
#include "library/familles.h"
#include "platform/localisation.h"

namespace Builder {

namespace {
// A stem family with its tracks, in input order.
struct Groupe {
    Stem stem;
    QList<PisteARanger> pistes;
};

// The family groups, in the order their stem first occurs, each with its tracks
// in input order.
QList<Groupe> groupes(const QList<PisteARanger>& pistes)
{
    QList<Groupe> out;
    for (const PisteARanger& p : pistes) {
        const Stem& stem = Familles::stem(p.famille);
        // Linear search by stem key, so groups keep the order in which their family first appears.
        auto it = std::find_if(out.begin(), out.end(), [&](const Groupe& g) { return g.stem.key == stem.key; });
        if (it == out.end()) {
            out << Groupe{stem, {}};
            // Points at the group just appended, so the track below joins it.
            it = out.end() - 1;
        }
        it->pistes << p;
    }
    return out;
}

QStringList noms(const QList<PisteARanger>& pistes)
{
    QStringList out;
    for (const PisteARanger& p : pistes)
        out << p.nom;
    return out;
}

// The runs of adjacent tracks of one bank, in order; one bank may give several.
QList<QList<PisteARanger>> suitesDeBanque(const QList<PisteARanger>& pistes)
{
    QList<QList<PisteARanger>> out;
    for (const PisteARanger& p : pistes) {
        // A new run starts whenever the bank changes: banks A, A, B, A give runs [A, A], [B], [A].
        if (out.isEmpty() || out.last().last().banque != p.banque)
            out.append(QList<PisteARanger>());
        out.last() << p;
    }
    return out;
}
} // namespace

BuildReport ranger(LogicBuilder& b, IOperations& ops, const QList<PisteARanger>& pistes, bool parBanque, bool stems)
{
    b.connect();
    BuildReport r;
    for (const Groupe& g : groupes(pistes)) {
        const QString famille = tr(g.stem.label);
        const QStringList lesNoms = noms(g.pistes);
        b.progress(tr("Track Stack « %@ »", famille));
        // Held for the whole family, bank stacks included.
        b.sansCache = true;
        b.headerParent = {};
        const std::optional<QList<Header>> trouve = ops.findBlockScrolling(lesNoms);
        if (!trouve) {
            b.log(tr("✗ pile « %@ » : pistes introuvables ou pas côte à côte", famille));
            r.remarques << tr("Track Stack « %@ » à faire à la main (pistes pas côte à côte)", famille);
            // Reset here because continue skips the reset at the end of the loop.
            b.sansCache = false;
            continue;
        }
        const QList<Header> bloc = ops.ensureVisible(*trouve, lesNoms);
        // The stack is routed to the stem's bus only when stems are wanted.
        const std::optional<int> bus = stems ? std::optional<int>(g.stem.bus) : std::nullopt;
        if (!ops.createStack(bloc, famille, bus, false)) {
            r.remarques << tr("Track Stack « %@ » à faire à la main", famille);
            b.sansCache = false;
            continue;
        }
        ++r.piles;
        if (parBanque) {
            for (const QList<PisteARanger>& suite : suitesDeBanque(g.pistes)) {
                const QString banque = suite.first().banque;
                // A run with no bank, or a lone track, gets no stack of its own.
                if (banque.isEmpty() || suite.size() < 2)
                    continue;
                const QStringList nomsSuite = noms(suite);
                b.progress(tr("Track Stack « %@ » dans « %@ »", banque, famille));
                b.headerParent = {};
                const std::optional<QList<Header>> blocBanque = ops.findBlockScrolling(nomsSuite);
                if (!blocBanque) {
                    b.log(tr("⚠︎ pile « %@ » : pistes introuvables", banque));
                    continue;
                }
                const QList<Header> visible = ops.ensureVisible(*blocBanque, nomsSuite);
                // Only a stack actually made is counted; a failure here leaves no remark.
                if (ops.createStack(visible, banque, std::nullopt, false))
                    ++r.piles;
            }
        }
        b.sansCache = false;
    }
    if (stems) {
        b.progress(tr("Pile « STEMS »"));
        // The stems folder is grouped once, after every family.
        ops.groupStems();
    }
    b.progress(tr("Terminé"));
    return r;
}

} // namespace Builder
