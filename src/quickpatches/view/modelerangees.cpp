/*
 * A list model over the page's items that tells a new list with the same item identities apart
 * from a different one. With the same identities it keeps the rows, and any widget embedded in
 * them, and only signals data changes; with different ones it resets. The detail row's height is
 * the one value the model keeps across updates, so the page can measure it later. Display text
 * depends on the item's genre, and every valid row is enabled but never selectable or editable.
 */
#include "quickpatches/view/modelerangees.h"

ModeleRangees::ModeleRangees(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ModeleRangees::mettreAJour(const QList<Entree>& entrees)
{
    // Identity means the same count and the same id at each position. For example, [tri, a,
    // detail] against [tri, a, detail] keeps the rows, while [tri, b] against [tri, a] resets
    // them.
    bool memes = entrees.size() == m_entrees.size();
    for (qsizetype i = 0; memes && i < entrees.size(); ++i)
        memes = entrees.at(i).item.id() == m_entrees.at(i).item.id();
    if (!memes) {
        // A reset drops every embedded index widget in the view, so it is kept for real changes of
        // items.
        beginResetModel();
        m_entrees = entrees;
        endResetModel();
        return;
    }
    // The detail keeps its height until the page measures it again.
    const int detail = ligneDetail();
    // Incoming entries carry hauteurDetail 0, so the previous measurement is carried over;
    // otherwise the detail row would collapse until the next measure.
    const int hauteur = detail >= 0 ? m_entrees.at(detail).hauteurDetail : 0;
    m_entrees = entrees;
    if (detail >= 0)
        m_entrees[detail].hauteurDetail = hauteur;
    if (!m_entrees.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_entrees.size()) - 1));
}

void ModeleRangees::setHauteurDetail(int hauteur)
{
    const int i = ligneDetail();
    // Equal heights emit nothing, which keeps repeated measurements from relaying out the list.
    if (i < 0 || m_entrees.at(i).hauteurDetail == hauteur)
        return;
    m_entrees[i].hauteurDetail = hauteur;
    // Only the size hint changes, so the view relays out that row without redrawing the others'
    // data.
    Q_EMIT dataChanged(index(i), index(i), {Qt::SizeHintRole});
}

int ModeleRangees::ligne(const QString& id) const
{
    for (qsizetype i = 0; i < m_entrees.size(); ++i)
        if (m_entrees.at(i).item.id() == id)
            return int(i);
    return -1;
}

int ModeleRangees::ligneDetail() const
{
    for (qsizetype i = 0; i < m_entrees.size(); ++i)
        if (m_entrees.at(i).item.genre == PageSynthes::Item::Genre::detail)
            return int(i);
    return -1;
}

int ModeleRangees::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_entrees.size());
}

QVariant ModeleRangees::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entrees.size())
        return {};
    const Entree& e = m_entrees.at(index.row());
    switch (role) {
    case IdRole:
        return e.item.id();
    case GenreRole:
        return int(e.item.genre);
    case Qt::DisplayRole:
        switch (e.item.genre) {
        case PageSynthes::Item::Genre::tri:
        case PageSynthes::Item::Genre::aucun:
            return e.item.texte;
        case PageSynthes::Item::Genre::editeur:
            return e.editeur.editeur;
        case PageSynthes::Item::Genre::rangee:
            return e.anatomie.titre;
        case PageSynthes::Item::Genre::separateur:
        case PageSynthes::Item::Genre::detail:
            // Dividers and the detail draw no text; the detail's content is an embedded widget.
            return {};
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags ModeleRangees::flags(const QModelIndex& index) const
{
    // No selectable or editable flag, so the view never selects a row; clicks go through the
    // delegate.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}
