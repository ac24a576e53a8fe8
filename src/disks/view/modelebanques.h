#pragma once

// The rows of the banks list: one per bank, followed, for the one unfolded bank,
// by its first 400 instruments and a last line counting the others. The model also
// holds the two values the window keeps of its own: the unfolded bank and the
// ticked banks, both by bank id, so that they outlive a rescan or a new search for
// as long as a bank with that id exists.

#include "disks/banquedisque.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class ModeleBanques : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr qsizetype kInstrumentsMax = 400;

    enum class Genre { Banque, Instrument, Autres };

    enum Role {
        GenreRole = Qt::UserRole + 1, // Genre as int
        IdRole,                       // the bank's id (every row of a bank)
        LecteurRole,                  // bank rows: the player
        NomRole,                      // bank rows: the bank; instrument rows: the instrument
        SousTitreRole,                // bank rows: vendor, then up to three sections
        NombreRole,                   // bank rows: "%lld instr."
        EmpreintesRole,               // bank rows: "%lld empreinte(s)", empty when none
        OuverteRole,                  // bank rows: unfolded
        PatchesRole,                  // bank rows: how many patches the bank gives
        FamilleRole,                  // instrument rows: the section shown, or empty
        EmpreinteRole,                // instrument rows: a fingerprint is known
        DerniereRole,                 // the last row of its bank
    };

    struct Ligne {
        Genre genre = Genre::Banque;
        qsizetype banque = 0;
        qsizetype instrument = -1;
    };

    explicit ModeleBanques(QObject* parent = nullptr);

    // Whether banks can be ticked (the window has a creation action).
    void setCoches(bool coches);
    bool coches() const { return m_coches; }

    // The banks listed now, with the number of patches each gives.
    void setBanques(QList<BanqueDisque> banques, QList<qsizetype> patches);
    const QList<BanqueDisque>& banques() const { return m_banques; }
    qsizetype patches(qsizetype banque) const { return m_patches.value(banque); }

    const std::optional<QString>& ouverte() const { return m_ouverte; }
    // Unfolds the bank, folding any other; folds it when it is the unfolded one.
    void basculer(const QString& id);

    const QSet<QString>& cochees() const { return m_cochees; }
    void cocher(const QString& id, bool coche);
    void toutDecocher();

    Ligne ligne(int row) const { return m_lignes.at(static_cast<size_t>(row)); }
    // The row of a bank's own line, or -1 when it is not listed.
    int rangee(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void cocheesChanged();
    void ouverteChanged();

private:
    std::vector<Ligne> lignes() const;

    QList<BanqueDisque> m_banques;
    QList<qsizetype> m_patches;
    std::vector<Ligne> m_lignes;
    std::optional<QString> m_ouverte;
    QSet<QString> m_cochees;
    bool m_coches = false;
};
