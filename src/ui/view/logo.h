#pragma once

// A vendor's logo as a square tile with rounded corners (radius 0.22 of its side):
// a fixed symbol for "Alchemy" and "Apple", a box for the groups that are not
// vendors, the picture the logo store finds on a white tile, or else the vendor's
// initials on a pale blue tile. The tile redraws whenever the store saves a new
// logo, so a vendor shows its initials first and its logo once downloaded.

#include <QWidget>

class Logos;
class QPainter;

class Logo final : public QWidget {
    Q_OBJECT

public:
    enum class Genre { alchemy, apple, sansLogo, image, initiales };

    Logo(const QString& editeur, qreal taille = 64, QWidget* parent = nullptr);

    const QString& editeur() const { return m_editeur; }
    void setEditeur(const QString& editeur);
    qreal taille() const { return m_taille; }

    // Which variant the vendor takes (the names are compared exactly).
    static Genre genre(const QString& editeur, Logos& logos);
    // Draws the tile of a vendor into a square.
    static void dessiner(QPainter& p, const QRectF& carre, const QString& editeur, Logos& logos);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_editeur;
    qreal m_taille;
};
