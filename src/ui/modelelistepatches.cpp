/*
 * Splits a patch list into sections through Pupitres, then into row descriptors (a header, chunks
 * of up to kColonnes patches, an optional fold row) that data() renders as text. setPatches resets
 * everything; basculer flips one section's fold key and reports only the rows that come or go. The
 * selection signal from Etat recounts ticked patches per section, then refreshes every row. Fold
 * state is keyed by title and section name in m_ouverts, which survives new lists.
 */
#include "ui/modelelistepatches.h"

#include "state/etat.h"

ModeleListePatches::ModeleListePatches(const Etat& etat, QObject* parent)
    : QAbstractListModel(parent)
    , m_etat(etat)
{
    // The recount comes before dataChanged so redrawn rows read the new counts.
    connect(&etat, &Etat::selectionChanged, this, [this] {
        compter();
        if (!m_lignes.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_lignes.size()) - 1));
    });
}

void ModeleListePatches::setPatches(const QString& titre, const QList<Patch>& patches)
{
    beginResetModel();
    m_titre = titre;
    m_patches = patches;
    // Sections must exist before construire, which reads them and seuil().
    m_sections = Pupitres::sections(patches);
    construire();
    compter();
    endResetModel();
}

bool ModeleListePatches::ouvert(int section) const
{
    return section >= 0 && section < m_sections.size()
           && m_ouverts.contains(Pupitres::cleRepli(m_titre, m_sections.at(section).nom));
}

void ModeleListePatches::basculer(int section)
{
    if (section < 0 || section >= m_sections.size())
        return;
    const QString cle = Pupitres::cleRepli(m_titre, m_sections.at(section).nom);
    if (m_ouverts.contains(cle))
        m_ouverts.remove(cle);
    else
        m_ouverts.insert(cle);
    // Rebuilds, then restores the old rows so the begin call below sees the model still in its old
    // shape.
    const QList<Ligne> avant = m_lignes;
    construire();
    const QList<Ligne> apres = m_lignes;
    m_lignes = avant;
    qsizetype p = 0;
    // The common prefix ends where rows start to differ, which is where insertion or removal
    // begins.
    while (p < avant.size() && p < apres.size() && avant.at(p) == apres.at(p))
        ++p;
    const int debut = int(p);
    const int ecart = int(apres.size() - avant.size());
    if (ecart > 0)
        beginInsertRows({}, debut, debut + ecart - 1);
    else if (ecart < 0)
        beginRemoveRows({}, debut, debut - ecart - 1);
    m_lignes = apres;
    if (ecart > 0)
        endInsertRows();
    else if (ecart < 0)
        endRemoveRows();
    // The fold button's text.
    for (int i = debut; i < m_lignes.size(); ++i) {
        // The fold row itself is unchanged as a descriptor but its text follows ouvert, so only
        // that row is refreshed.
        if (m_lignes.at(i).genre == Genre::repli && m_lignes.at(i).section == section) {
            Q_EMIT dataChanged(index(i), index(i));
            break;
        }
    }
}

bool ModeleListePatches::estCoche(const Patch& patch) const
{
    return m_etat.estCoche(patch);
}

QList<Patch> ModeleListePatches::patchesLigne(int row) const
{
    if (row < 0 || row >= m_lignes.size())
        return {};
    const Ligne& l = m_lignes.at(row);
    if (l.genre != Genre::patches)
        return {};
    // mid takes fin - debut patches starting at debut.
    return m_sections.at(l.section).patches.mid(l.debut, l.fin - l.debut);
}

int ModeleListePatches::ligneSection(int section) const
{
    for (int i = 0; i < m_lignes.size(); ++i) {
        if (m_lignes.at(i).genre == Genre::section && m_lignes.at(i).section == section)
            return i;
    }
    return -1;
}

int ModeleListePatches::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lignes.size());
}

QVariant ModeleListePatches::data(const QModelIndex& index, int role) const
{
    // Only DisplayRole is answered; every other role gets an empty value.
    if (!index.isValid() || index.row() >= m_lignes.size() || role != Qt::DisplayRole)
        return {};
    const Ligne& l = m_lignes.at(index.row());
    const Pupitres::Section& s = m_sections.at(l.section);
    switch (l.genre) {
    case Genre::section:
        return s.nom;
    case Genre::patches: {
        QStringList noms;
        for (qsizetype i = l.debut; i < l.fin; ++i)
            noms << s.patches.at(i).name;
        return noms.join(QStringLiteral(" | "));
    }
    case Genre::repli:
        return Pupitres::texteRepli(s.patches.size(), ouvert(l.section));
    }
    return {};
}

void ModeleListePatches::construire()
{
    m_lignes.clear();
    const qsizetype seuilListe = seuil();
    for (int i = 0; i < m_sections.size(); ++i) {
        const qsizetype n = m_sections.at(i).patches.size();
        // premiere is true only for the very first header, while m_lignes is still empty.
        m_lignes.append(Ligne{Genre::section, i, 0, 0, m_lignes.isEmpty()});
        const qsizetype montres = Pupitres::visibles(n, seuilListe, ouvert(i));
        // Example: 7 visible patches with kColonnes 3 give rows [0,3), [3,6) and [6,7).
        for (qsizetype debut = 0; debut < montres; debut += kColonnes)
            m_lignes.append(Ligne{Genre::patches, i, debut, std::min(montres, debut + kColonnes), false});
        // The fold row is added whenever the section is foldable, open or not, so its button can
        // fold it back.
        if (Pupitres::repliable(n, seuilListe))
            m_lignes.append(Ligne{Genre::repli, i, 0, 0, false});
    }
}

void ModeleListePatches::compter()
{
    m_coches.clear();
    m_cochesTotal = 0;
    for (const Pupitres::Section& s : std::as_const(m_sections)) {
        // m_coches is filled in section order, so its index matches the section index used by
        // coches().
        const qsizetype c = m_etat.nbCoches(s.patches);
        m_coches.append(c);
        m_cochesTotal += c;
    }
}
