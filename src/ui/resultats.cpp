/*
 * Turns the flat list of search results into vendor blocks with bank sections and lays them out as
 * rows of a list model. blocs groups the patches by vendor and then by bank through grouper,
 * sorting each level in Finder order, and resume writes the summary line. ModeleResultats rebuilds
 * the blocks whenever the state's results change. construire then flattens them into Ligne records
 * that point into m_blocs by index, so a row is valid only until the next rebuild.
 */
#include "ui/resultats.h"

#include "state/etat.h"
#include "library/recherche.h"
#include "platform/localisation.h"

#include <QHash>

#include <algorithm>

namespace Resultats {

namespace {

// Groups the elements in one pass, keeping the order in which keys first appear; the hash maps
// each key to its slot in out. The groups are then stable-sorted by key, so keys that lessFinder
// treats as equal keep their first-seen order. Inside each group, elements keep their input order.
template <typename T>
QList<std::pair<QString, QList<T>>> grouper(const QList<T>& elements, QString (*cle)(const T&))
{
    QList<std::pair<QString, QList<T>>> out;
    QHash<QString, qsizetype> position;
    for (const T& e : elements) {
        const QString k = cle(e);
        auto it = position.constFind(k);
        if (it == position.constEnd()) {
            it = position.insert(k, out.size());
            out.append({k, {}});
        }
        out[*it].second.append(e);
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return tt::lessFinder(a.first, b.first); });
    return out;
}

QString editeur(const Patch& p)
{
    return p.vendor;
}

QString banque(const Patch& p)
{
    return p.bank;
}

} // namespace

// Adds up the patches of all the block's banks.
qsizetype Bloc::n() const
{
    qsizetype total = 0;
    for (const auto& b : banques)
        total += b.second.size();
    return total;
}

QList<Bloc> blocs(const QList<Patch>& liste)
{
    QList<Bloc> out;
    // grouper sorts the vendor and bank keys but not the patches themselves, so each bank's
    // patches are sorted by name here.
    for (const auto& [vendeur, patches] : grouper<Patch>(liste, &editeur)) {
        Bloc bloc{vendeur, grouper<Patch>(patches, &banque)};
        for (auto& b : bloc.banques) {
            std::stable_sort(b.second.begin(), b.second.end(),
                             [](const Patch& x, const Patch& y) { return tt::lessFinder(x.name, y.name); });
        }
        out.append(bloc);
    }
    return out;
}

// listes below total means the list stopped early. For example, 900 matches with 400 listed adds
// the hint, while 120 listed out of 120 shows only the count.
QString resume(qsizetype total, qsizetype listes)
{
    if (total == 0)
        return tr("Aucun patch ne correspond.");
    QString texte = tr("%lld patch(es)", total);
    if (listes < total)
        texte += tr(" — les %lld premiers, précisez votre recherche", listes);
    return texte;
}

void ouvrirEditeur(Etat& etat, const Bloc& bloc)
{
    etat.setEditeur(bloc.id);
    // A block with no banks clears the bank choice instead of calling first() on an empty list.
    etat.setBanque(bloc.banques.isEmpty() ? std::nullopt : std::optional<QString>(bloc.banques.first().first));
    etat.setRecherche(QString());
}

QString lienOuvrir()
{
    return tr("Ouvrir l’éditeur");
}

} // namespace Resultats

ModeleResultats::ModeleResultats(const Etat& etat, QObject* parent)
    : QAbstractListModel(parent)
    , m_etat(etat)
{
    connect(&etat, &Etat::resultatsChanged, this, &ModeleResultats::recharger);
    // A new selection moves no rows, so a dataChanged signal over every row is enough to refresh
    // their look.
    connect(&etat, &Etat::selectionChanged, this, [this] {
        if (!m_lignes.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_lignes.size()) - 1));
    });
    recharger();
}

// Values below 1 become 1, which keeps construire's step above zero. An unchanged count does
// nothing; any other count re-cuts the rows inside a model reset.
void ModeleResultats::setColonnes(int colonnes)
{
    colonnes = std::max(1, colonnes);
    if (colonnes == m_colonnes)
        return;
    beginResetModel();
    m_colonnes = colonnes;
    construire();
    endResetModel();
}

// A row out of range, or a row that is not a patches row, gives an empty list. A valid row gives a
// copy of its slice of the bank.
QList<Patch> ModeleResultats::patchesLigne(int row) const
{
    if (row < 0 || row >= m_lignes.size() || m_lignes.at(row).genre != Genre::patches)
        return {};
    const Ligne& l = m_lignes.at(row);
    return m_blocs.at(l.bloc).banques.at(l.banque).second.mid(l.debut, l.fin - l.debut);
}

bool ModeleResultats::estCoche(const Patch& patch) const
{
    return m_etat.estCoche(patch);
}

int ModeleResultats::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lignes.size());
}

// Only DisplayRole is answered; every other role gives an empty QVariant.
QVariant ModeleResultats::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lignes.size() || role != Qt::DisplayRole)
        return {};
    const Ligne& l = m_lignes.at(index.row());
    switch (l.genre) {
    case Genre::resume:
        return m_resume;
    case Genre::entete:
        return m_blocs.at(l.bloc).id;
    case Genre::banque:
        return m_blocs.at(l.bloc).banques.at(l.banque).first;
    case Genre::patches: {
        QStringList noms;
        for (const Patch& p : patchesLigne(index.row()))
            noms << p.name;
        return noms.join(QStringLiteral(" | "));
    }
    }
    return {};
}

void ModeleResultats::recharger()
{
    beginResetModel();
    const auto& r = m_etat.resultats();
    m_blocs = Resultats::blocs(r.liste);
    // The summary gets the full match count and the listed count, which may be smaller.
    m_resume = Resultats::resume(r.total, r.liste.size());
    construire();
    endResetModel();
}

// The summary row always comes first. Then each block gets a header row, and each bank gets a
// title row followed by rows of m_colonnes patches, the last of which may be shorter. For example,
// a bank of 7 patches with colonnes 3 gives the rows [0,3), [3,6) and [6,7). The last row appended
// for each block is marked finBloc.
void ModeleResultats::construire()
{
    m_lignes.clear();
    m_lignes.append(Ligne{Genre::resume});
    for (int b = 0; b < m_blocs.size(); ++b) {
        m_lignes.append(Ligne{Genre::entete, b});
        const auto& banques = m_blocs.at(b).banques;
        for (int k = 0; k < banques.size(); ++k) {
            m_lignes.append(Ligne{Genre::banque, b, k});
            const qsizetype n = banques.at(k).second.size();
            for (qsizetype debut = 0; debut < n; debut += m_colonnes)
                m_lignes.append(Ligne{Genre::patches, b, k, debut, std::min(n, debut + m_colonnes)});
        }
        m_lignes.last().finBloc = true;
    }
}
