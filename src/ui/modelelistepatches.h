#pragma once

// The rows of a bank's patch list, as a list model a view draws lazily: for each
// section, a header row (its check box and counter), rows of up to three patches
// (fewer when the view is too narrow for its names; only the first thirty while a
// long section is folded), and, for a foldable
// section, the row of its fold button. However long the list, a view builds only
// the rows it shows.
//
// The model follows the state: a new selection renews the ticked counts of every
// section (once per change, not once per drawn row) and every row's look. Which
// sections the user unfolded (ouverts) lives as long as the model: a new list of
// patches keeps it, and since its keys hold the list's title, a section unfolded
// under one bank stays folded under another.

#include "ui/pupitres.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

class Etat;

class ModeleListePatches final : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int kColonnes = 3; // the most patches a row holds

    enum class Genre { section, patches, repli };
    struct Ligne {
        Genre genre = Genre::section;
        int section = 0;
        // Patches rows: the patches [debut, fin) of the section.
        qsizetype debut = 0;
        qsizetype fin = 0;
        // The first row of the list (no gap above it).
        bool premiere = false;
        friend bool operator==(const Ligne&, const Ligne&) = default;
    };

    explicit ModeleListePatches(const Etat& etat, QObject* parent = nullptr);

    // A new list under a title (the unfolded sections are kept).
    void setPatches(const QString& titre, const QList<Patch>& patches);
    const QString& titre() const { return m_titre; }
    const QList<Patch>& patches() const { return m_patches; }
    const QList<Pupitres::Section>& sections() const { return m_sections; }
    qsizetype seuil() const { return Pupitres::seuil(m_sections.size()); }

    // Patches to a row, 1 to kColonnes (kColonnes at first). A change lays the
    // rows out again; the unfolded sections stay unfolded.
    int colonnes() const { return m_colonnes; }
    void setColonnes(int colonnes);

    bool ouvert(int section) const;
    // Unfolds a folded section, folds an unfolded one: the rows past its first
    // thirty patches come or go, the others stay where they are.
    void basculer(int section);
    const QSet<QString>& ouverts() const { return m_ouverts; }

    // Ticked patches of a section, and of the whole list.
    qsizetype coches(int section) const { return m_coches.value(section); }
    qsizetype cochesTotal() const { return m_cochesTotal; }
    bool toutCoche() const { return m_cochesTotal == m_patches.size(); }
    bool estCoche(const Patch& patch) const;

    const Ligne& ligne(int row) const { return m_lignes.at(row); }
    // The patches of a patches row.
    QList<Patch> patchesLigne(int row) const;
    // The header row of a section.
    int ligneSection(int section) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: a header's section name, a patches row's names joined by " | ", the
    // fold button's text.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void construire();
    void compter();

    const Etat& m_etat;
    QString m_titre;
    QList<Patch> m_patches;
    QList<Pupitres::Section> m_sections;
    QSet<QString> m_ouverts;
    QList<Ligne> m_lignes;
    QList<qsizetype> m_coches;
    qsizetype m_cochesTotal = 0;
    int m_colonnes = kColonnes;
};
