/*
 * Flattens the listed banks into one list of rows: each bank's own row and, after the one unfolded
 * bank, up to kInstrumentsMax instrument rows plus an Autres row. m_lignes is the row table that
 * every row lookup goes through, and lignes() rebuilds it from m_banques and m_ouverte. Folding
 * and unfolding announce the exact rows removed and inserted rather than resetting the model.
 * Ticks are kept by id in m_cochees; they are shown and editable only while setCoches(true) holds
 * and the bank gives patches.
 */
#include "disks/view/modelebanques.h"

#include "library/familles.h"
#include "platform/localisation.h"

ModeleBanques::ModeleBanques(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ModeleBanques::setCoches(bool coches)
{
    if (m_coches == coches)
        return;
    m_coches = coches;
    // An empty model has no index(0), so there is no signal. Otherwise every row is refreshed,
    // because the check state and tooltip of each bank row depend on m_coches.
    if (!m_lignes.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

std::vector<ModeleBanques::Ligne> ModeleBanques::lignes() const
{
    std::vector<Ligne> out;
    // This reserves for the worst case: one row per bank, plus at most 400 instrument rows and one
    // Autres row, since only one bank is unfolded at a time.
    out.reserve(static_cast<size_t>(m_banques.size()) + kInstrumentsMax + 1);
    for (qsizetype b = 0; b < m_banques.size(); ++b) {
        out.push_back({Genre::Banque, b, -1});
        // When no listed bank has the id in m_ouverte, for example after a new search, nothing
        // unfolds, but the id is kept.
        if (!m_ouverte || m_banques.at(b).id() != *m_ouverte)
            continue;
        const qsizetype n = m_banques.at(b).instruments.size();
        for (qsizetype i = 0; i < std::min(n, kInstrumentsMax); ++i)
            out.push_back({Genre::Instrument, b, i});
        // For example, 450 instruments give 400 instrument rows, then one row reading "… et 50
        // autres".
        if (n > kInstrumentsMax)
            out.push_back({Genre::Autres, b, -1});
    }
    return out;
}

void ModeleBanques::setBanques(QList<BanqueDisque> banques, QList<qsizetype> patches)
{
    // A full reset is needed because the bank and instrument indices held in the old rows no
    // longer mean anything. m_patches runs parallel to m_banques, and value() reads 0 past its
    // end.
    beginResetModel();
    m_banques = std::move(banques);
    m_patches = std::move(patches);
    m_lignes = lignes();
    endResetModel();
}

int ModeleBanques::rangee(const QString& id) const
{
    for (size_t r = 0; r < m_lignes.size(); ++r) {
        if (m_lignes[r].genre == Genre::Banque && m_banques.at(m_lignes[r].banque).id() == id)
            return static_cast<int>(r);
    }
    return -1;
}

void ModeleBanques::basculer(const QString& id)
{
    // Fold the unfolded bank's rows away, then unfold the new one.
    if (m_ouverte) {
        const int r = rangee(*m_ouverte);
        int n = 0;
        // This counts the rows under the unfolded bank up to the next bank row or the end. When
        // that bank is not listed, r is -1 and n stays 0.
        while (r >= 0 && static_cast<size_t>(r + 1 + n) < m_lignes.size() && m_lignes[r + 1 + n].genre != Genre::Banque)
            ++n;
        const bool memeBanque = *m_ouverte == id;
        // For example, a bank on row 2 with three instruments removes rows 3 to 5. m_ouverte is
        // cleared before lignes() so that the rebuilt table lacks those rows.
        if (n > 0) {
            beginRemoveRows({}, r + 1, r + n);
            m_ouverte.reset();
            m_lignes = lignes();
            endRemoveRows();
        } else {
            m_ouverte.reset();
        }
        // The bank's own row is refreshed so that OuverteRole, and with it the chevron, changes.
        if (r >= 0)
            Q_EMIT dataChanged(index(r), index(r));
        // Toggling the bank that is already unfolded only folds it.
        if (memeBanque) {
            Q_EMIT ouverteChanged();
            return;
        }
    }
    m_ouverte = id;
    const int r = rangee(id);
    const std::vector<Ligne> nouvelles = lignes();
    // After the fold above, m_lignes holds no instrument rows, so n is the unfolded bank's row
    // count. A bank with no instruments, or one not listed, inserts nothing.
    const int n = static_cast<int>(nouvelles.size() - m_lignes.size());
    if (r >= 0 && n > 0) {
        beginInsertRows({}, r + 1, r + n);
        m_lignes = nouvelles;
        endInsertRows();
    } else {
        m_lignes = nouvelles;
    }
    if (r >= 0)
        Q_EMIT dataChanged(index(r), index(r));
    Q_EMIT ouverteChanged();
}

void ModeleBanques::cocher(const QString& id, bool coche)
{
    // Asking for the state the bank already has changes nothing and emits no signal.
    if (coche == m_cochees.contains(id))
        return;
    if (coche)
        m_cochees.insert(id);
    else
        m_cochees.remove(id);
    // A tick for a bank that is not listed is still stored; only the row refresh is skipped.
    if (const int r = rangee(id); r >= 0)
        Q_EMIT dataChanged(index(r), index(r), {Qt::CheckStateRole});
    Q_EMIT cocheesChanged();
}

void ModeleBanques::toutDecocher()
{
    if (m_cochees.isEmpty())
        return;
    m_cochees.clear();
    if (!m_lignes.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
    Q_EMIT cocheesChanged();
}

int ModeleBanques::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_lignes.size());
}

QVariant ModeleBanques::data(const QModelIndex& idx, int role) const
{
    if (!idx.isValid() || idx.row() >= rowCount())
        return {};
    const Ligne l = ligne(idx.row());
    const BanqueDisque& b = m_banques.at(l.banque);
    const qsizetype patches = m_patches.value(l.banque);
    switch (role) {
    case GenreRole:
        return static_cast<int>(l.genre);
    case IdRole:
        return b.id();
    // True when the next row is a bank or there is none: a folded bank's own row, or an unfolded
    // bank's last instrument or Autres row.
    case DerniereRole:
        return static_cast<size_t>(idx.row() + 1) == m_lignes.size() || m_lignes[idx.row() + 1].genre == Genre::Banque;
    default:
        break;
    }
    switch (l.genre) {
    case Genre::Banque:
        switch (role) {
        case Qt::DisplayRole:
        case NomRole:
            return b.banque;
        case LecteurRole:
            return b.lecteur;
        case SousTitreRole: {
            QStringList sections;
            // At most the first three sections are shown, each translated; with none, only the
            // vendor remains.
            for (const QString& f : b.familles().mid(0, 3))
                sections << ::tr(Familles::pupitre(f));
            return sections.isEmpty() ? b.editeur : b.editeur + QStringLiteral(" · ") + sections.join(QStringLiteral(", "));
        }
        case NombreRole:
            return ::tr("%lld instr.", qint64(b.instruments.size()));
        case EmpreintesRole:
            return b.avecEmpreinte() > 0 ? ::tr("%lld empreinte(s)", qint64(b.avecEmpreinte())) : QString();
        case OuverteRole:
            return m_ouverte && *m_ouverte == b.id();
        case PatchesRole:
            return qint64(patches);
        case Qt::CheckStateRole:
            // Returning no value means views draw no checkbox while ticking is off.
            if (!m_coches)
                return {};
            return m_cochees.contains(b.id()) ? Qt::Checked : Qt::Unchecked;
        case Qt::ToolTipRole:
            if (!m_coches)
                return {};
            return patches > 0 ? ::tr("%lld patch(es) à créer", qint64(patches))
                               : ::tr("Template ne sait pas encore créer les patches de cette banque.");
        default:
            return {};
        }
    case Genre::Instrument: {
        const InstrumentDisque& i = b.instruments.at(l.instrument);
        switch (role) {
        case Qt::DisplayRole:
        case NomRole:
            return i.nom;
        case FamilleRole:
            return i.famille.isEmpty() ? QString() : ::tr(Familles::pupitre(i.famille));
        case EmpreinteRole:
            return i.empreinte;
        case Qt::ToolTipRole:
            return i.empreinte ? ::tr("Empreinte disponible : délais, gains et articulations mesurés")
                               : ::tr("Pas encore d’empreinte");
        default:
            return {};
        }
    }
    case Genre::Autres:
        if (role == Qt::DisplayRole || role == NomRole)
            return ::tr("… et %lld autres", qint64(b.instruments.size() - kInstrumentsMax));
        return {};
    }
    return {};
}

Qt::ItemFlags ModeleBanques::flags(const QModelIndex& idx) const
{
    if (!idx.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    const Ligne l = ligne(idx.row());
    // Only a bank that gives at least one patch can be ticked, so setData refuses the others.
    if (l.genre == Genre::Banque && m_coches && m_patches.value(l.banque) > 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ModeleBanques::setData(const QModelIndex& idx, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !(flags(idx) & Qt::ItemIsUserCheckable))
        return false;
    // Any value other than Qt::Checked unticks the bank.
    cocher(m_banques.at(ligne(idx.row()).banque).id(), value.toInt() == Qt::Checked);
    return true;
}
