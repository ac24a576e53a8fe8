#pragma once

// The search results, apart from their widgets: the found patches grouped into one
// block per vendor with one section per bank, the summary line, the jump to a
// vendor, and the rows a view draws lazily.
//
// The search itself belongs to the state: its text is Etat::recherche and its
// answer Etat::resultats (every match counted, the first 400 listed).

#include "library/patch.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <utility>

class Etat;

namespace Resultats {

// One vendor's share of the results.
struct Bloc {
    QString id; // the vendor
    QList<std::pair<QString, QList<Patch>>> banques;
    qsizetype n() const;
    friend bool operator==(const Bloc&, const Bloc&) = default;
};

// Vendors in Finder order, their banks in Finder order, each bank's patches by
// name in Finder order.
QList<Bloc> blocs(const QList<Patch>& liste);

// "Aucun patch ne correspond.", or the count of matches followed, when the list
// stopped at its limit, by " — les %lld premiers, précisez votre recherche".
QString resume(qsizetype total, qsizetype listes);

// "Ouvrir l’éditeur": the vendor opens on its first bank and the search empties.
void ouvrirEditeur(Etat& etat, const Bloc& bloc);

QString lienOuvrir();

} // namespace Resultats

// The rows of the results: the summary, then for each block its header, and for
// each bank its title and rows of as many patches as the width takes (colonnes).
// Follows the state: new results rebuild the rows, a new selection renews their look.
class ModeleResultats final : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Genre { resume, entete, banque, patches };
    struct Ligne {
        Genre genre = Genre::resume;
        int bloc = -1;
        int banque = -1;
        // Patches rows: the patches [debut, fin) of the bank.
        qsizetype debut = 0;
        qsizetype fin = 0;
        // The last row of its block.
        bool finBloc = false;
    };

    explicit ModeleResultats(const Etat& etat, QObject* parent = nullptr);

    // Patches per row; at least 1.
    int colonnes() const { return m_colonnes; }
    void setColonnes(int colonnes);

    const QList<Resultats::Bloc>& blocs() const { return m_blocs; }
    const QString& resume() const { return m_resume; }
    const Ligne& ligne(int row) const { return m_lignes.at(row); }
    QList<Patch> patchesLigne(int row) const;
    bool estCoche(const Patch& patch) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the summary, a block's vendor, a bank's name, a row's patch names
    // joined by " | ".
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void recharger();
    void construire();

    const Etat& m_etat;
    int m_colonnes = 1;
    QList<Resultats::Bloc> m_blocs;
    QString m_resume;
    QList<Ligne> m_lignes;
};
