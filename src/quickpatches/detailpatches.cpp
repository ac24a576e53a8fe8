/*
 * Sorts a row's elements by state, then group, then name, keeping row order among equal keys. It
 * then splits the sorted list into one list per state and builds the titled sections the views
 * draw. sections() goes through partition(), which goes through tries(), so every section sees the
 * same order. sections(const Partition&) lets a caller reuse a partition it already holds. Of the
 * stored settings, only cacherFaits changes which sections come out.
 */
#include "quickpatches/detailpatches.h"

#include "quickpatches/ordre.h"

#include "platform/localisation.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

DetailPatches::DetailPatches(bool cacher, QList<Element> liste)
    : cacherFaits(cacher)
    , elements(std::move(liste))
{
}

DetailPatches::DetailPatches(bool cacher, QList<Element> liste, Grille g)
    : cacherFaits(cacher)
    , elements(std::move(liste))
    , grille(g)
{
}

QList<DetailPatches::Element> DetailPatches::tries() const
{
    // Sort keys for one element, at the same index as in elements, so the comparator never
    // rebuilds a key.
    struct Cles {
        int etat;
        Ordre::Cle groupe;
        Ordre::Cle nom;
    };
    // Rows share few groups: each group's key is made once.
    QHash<QString, Ordre::Cle> groupes;
    std::vector<Cles> cles;
    cles.reserve(size_t(elements.size()));
    for (const Element& e : elements) {
        auto g = groupes.constFind(e.groupe);
        if (g == groupes.constEnd())
            g = groupes.insert(e.groupe, Ordre::cle(e.groupe));
        // The state is kept as its int, so the enum's declared order (aFaire, fait, impossible) is
        // the first sort key.
        cles.push_back({int(e.etat), *g, Ordre::cle(e.nom)});
    }

    // Indices are sorted rather than elements, so each element stays tied to its keys. stable_sort
    // keeps tied elements in row order: two same-named sounds of one group stay as listed.
    std::vector<qsizetype> ordre(size_t(elements.size()));
    std::iota(ordre.begin(), ordre.end(), qsizetype(0));
    std::stable_sort(ordre.begin(), ordre.end(), [&](qsizetype a, qsizetype b) {
        const Cles& x = cles[size_t(a)];
        const Cles& y = cles[size_t(b)];
        if (x.etat != y.etat)
            return x.etat < y.etat;
        if (const int c = x.groupe.compare(y.groupe); c != 0)
            return c < 0;
        return x.nom < y.nom;
    });

    QList<Element> out;
    out.reserve(elements.size());
    for (const qsizetype i : ordre)
        out << elements.at(i);
    return out;
}

DetailPatches::Partition DetailPatches::partition() const
{
    Partition p;
    const QList<Element> liste = tries();
    for (const Element& e : liste) {
        // Each enumerator has its own case, so each sorted element lands in exactly one list.
        switch (e.etat) {
        case Etat::aFaire:
            p.aFaire << e;
            break;
        case Etat::fait:
            p.faits << e;
            break;
        case Etat::impossible:
            p.impossibles << e;
            break;
        }
    }
    return p;
}

QList<DetailPatches::Section> DetailPatches::sections() const
{
    return sections(partition());
}

QList<DetailPatches::Section> DetailPatches::sections(const Partition& p) const
{
    QList<Section> out;
    const auto ajouter = [&](Etat etat, const QString& titre, const QList<Element>& liste) {
        if (liste.isEmpty())
            return;
        // total keeps the full count while the grid's list is cut to the first kCellesMax: 1600
        // elements give total 1600 and 1500 cells.
        out << Section{etat, titre, liste.size(), liste.size() > kCellesMax ? liste.first(kCellesMax) : liste};
    };
    // The title's count is the whole state's size. The made section is skipped under cacherFaits,
    // and any state with no elements gets no section.
    ajouter(Etat::aFaire, ::tr("À faire (%ld)", p.aFaire.size()), p.aFaire);
    if (!cacherFaits)
        ajouter(Etat::fait, ::tr("Déjà faits (%ld)", p.faits.size()), p.faits);
    ajouter(Etat::impossible, ::tr("Pas encore possibles (%ld)", p.impossibles.size()), p.impossibles);
    return out;
}

QString DetailPatches::sousTitre(const Element& element)
{
    if (element.etat == Etat::impossible)
        return ::tr("format pas encore pris en charge");
    return element.groupe;
}
