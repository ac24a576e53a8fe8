#pragma once

// The family page of the library browser: a header row (what dragging does, and
// "Ordre par défaut"), then one card per stem family that holds patches, in the
// user's family order. A click opens the family; dragging a card onto another
// moves it there in the order, which the template follows (see ui/ordrefamilles.h).

#include <QWidget>

#include <memory>

class Etat;
class GrilleCartes;
class QPushButton;

class GrilleFamilles final : public QWidget {
    Q_OBJECT

public:
    GrilleFamilles(Etat& etat, QWidget* parent = nullptr);
    ~GrilleFamilles() override;

    GrilleCartes* grille() const { return m_grille; }
    QPushButton* boutonOrdreParDefaut() const { return m_parDefaut; }
    // The keys of the cards shown, in order.
    QStringList cles() const;

private:
    void actualiser();
    void peindre(QPainter& p, const QRect& r, int ligne) const;

    Etat& m_etat;
    GrilleCartes* m_grille = nullptr;
    QPushButton* m_parDefaut = nullptr;
    struct Donnees;
    std::unique_ptr<Donnees> m_donnees;
};
