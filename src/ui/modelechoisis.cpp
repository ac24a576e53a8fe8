/*
 * Flattens the groups into a table of (group, patch) pairs, with a header row (patch -1) ahead of
 * each group's patches, and answers the view's queries from it. actualiser resets the whole model.
 * choixChange only refreshes ChoisiRole across every row, because the selection lives in the
 * referenced Panneau::Choix, not in the model.
 */
#include "ui/modelechoisis.h"

#include "platform/localisation.h"

ModeleChoisis::ModeleChoisis(const Panneau::Choix& choix, QObject* parent)
    : QAbstractListModel(parent)
    , m_choix(choix)
{
}

void ModeleChoisis::actualiser(const QList<BuildGroup>& groupes, bool stems)
{
    beginResetModel();
    m_groupes = groupes;
    m_stems = stems;
    m_lignes.clear();
    // Example: groups of 2 and 1 patches give rows (0,-1), (0,0), (0,1), (1,-1), (1,0), five rows
    // in all.
    for (int g = 0; g < m_groupes.size(); ++g) {
        m_lignes.append({g, -1});
        for (int p = 0; p < m_groupes.at(g).patches.size(); ++p)
            m_lignes.append({g, p});
    }
    endResetModel();
}

void ModeleChoisis::choixChange()
{
    // An empty model is skipped, since index(-1) would make an invalid range.
    if (!m_lignes.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_lignes.size()) - 1), {ChoisiRole});
}

const BuildGroup* ModeleChoisis::groupe(int ligne) const
{
    if (ligne < 0 || ligne >= m_lignes.size())
        return nullptr;
    // A header row also yields its group, so callers need not tell the two kinds apart here.
    return &m_groupes.at(m_lignes.at(ligne).groupe);
}

const Patch* ModeleChoisis::patch(int ligne) const
{
    if (ligne < 0 || ligne >= m_lignes.size() || m_lignes.at(ligne).patch < 0)
        return nullptr;
    const Ligne& l = m_lignes.at(ligne);
    return &m_groupes.at(l.groupe).patches.at(l.patch);
}

int ModeleChoisis::ligne(const QString& id) const
{
    for (int i = 0; i < m_lignes.size(); ++i) {
        // Linear scan; header rows give a null patch and are passed over; the first matching row
        // wins.
        if (const Patch* p = patch(i); p && p->id() == id)
            return i;
    }
    return -1;
}

int ModeleChoisis::rowCount(const QModelIndex& parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_lignes.size());
}

QVariant ModeleChoisis::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lignes.size())
        return {};
    const Ligne& l = m_lignes.at(index.row());
    const BuildGroup& g = m_groupes.at(l.groupe);
    if (l.patch < 0) {
        switch (role) {
        case Qt::DisplayRole:
            return ::tr(g.stem.label);
        case Qt::ToolTipRole:
            return ::tr("Cliquez pour sélectionner toute la famille");
        case GenreRole:
            return QVariant::fromValue(Genre::famille);
        case CleRole:
            return g.stem.key;
        case BusRole:
            // The bus label exists only while the stems option is on; otherwise the role is empty.
            return m_stems ? QVariant(::tr("Bus ") + QString::number(g.stem.bus)) : QVariant();
        case PremierRole:
            // Only the first group's header is marked, so the view can treat it apart.
            return l.groupe == 0;
        default:
            return {};
        }
    }
    const Patch& p = g.patches.at(l.patch);
    switch (role) {
    case Qt::DisplayRole:
        return p.name;
    case GenreRole:
        return QVariant::fromValue(Genre::patch);
    case IdRole:
        return p.id();
    case BanqueRole:
        return p.bank;
    case ChoisiRole:
        // Read from m_choix at call time, which is why choixChange needs nothing more than
        // dataChanged.
        return m_choix.estChoisi(p.id());
    case CleRole:
        return g.stem.key;
    default:
        return {};
    }
}
