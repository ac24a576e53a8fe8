#pragma once

// The list of the template panel as a model: one row per family header and one
// per ticked patch, group after group in the order of Etat::groupes(). The panel's
// view draws it; the model is rebuilt once per change of the ticked set, of the
// family order or of the "stems" option, and tells its rows' selection anew once
// per change of the row selection.

#include "ui/panneau.h"

#include "library/patch.h"

#include <QAbstractListModel>
#include <QList>

class ModeleChoisis final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        GenreRole = Qt::UserRole + 1, // Genre
        IdRole,                       // a patch row: its path
        BanqueRole,                   // a patch row: its bank
        ChoisiRole,                   // a patch row: selected in the panel
        CleRole,                      // the stem key of the row's group
        BusRole,                      // a header: "Bus <n>" while the stems option is on, else nothing
        PremierRole,                  // a header: the first group's
    };
    enum class Genre { famille, patch };
    Q_ENUM(Genre)

    explicit ModeleChoisis(const Panneau::Choix& choix, QObject* parent = nullptr);

    // New groups (the ticked set, their order or the stems option changed).
    void actualiser(const QList<BuildGroup>& groupes, bool stems);
    // The row selection changed.
    void choixChange();

    const QList<BuildGroup>& groupes() const { return m_groupes; }
    // The group of a row (a header or a patch row), and its patch for a patch row.
    const BuildGroup* groupe(int ligne) const;
    const Patch* patch(int ligne) const;
    // The row of a patch, -1 when it is not listed.
    int ligne(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Ligne {
        int groupe = 0;
        int patch = -1; // -1: the family header
    };

    const Panneau::Choix& m_choix;
    QList<BuildGroup> m_groupes;
    QList<Ligne> m_lignes;
    bool m_stems = false;
};
