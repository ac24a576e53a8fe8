#pragma once

// The few symbols of the banks window, drawn with the painter: chevrons, the
// fingerprint seal (filled with a tick, or empty), the magnifying glass, and a
// small spinner.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QWidget>

namespace Symboles {

enum class Chevron { Droite, Bas };

void chevron(QPainter& p, const QRectF& zone, Chevron sens, const QColor& couleur);
// A scalloped seal; filled with a tick when plein, an outline otherwise.
void sceau(QPainter& p, const QRectF& zone, bool plein, const QColor& couleur);
void loupe(QPainter& p, const QRectF& zone, const QColor& couleur);
// A checkbox: a rounded square, filled with a tick when coche; dimmed when not actif.
void caseACocher(QPainter& p, const QRectF& zone, bool coche, bool actif);
// An arc of a spinner turned by angle degrees.
void toupie(QPainter& p, const QRectF& zone, int angle, const QColor& couleur);

// What the symbols are drawn with: a pen with round caps and joins, and the
// largest square centred in a zone.
QPen trait(const QColor& couleur, qreal epaisseur);
QRectF carre(const QRectF& zone);

} // namespace Symboles

// A symbol in a layout: the seal or the magnifying glass at a fixed size.
class SymboleWidget : public QWidget {
    Q_OBJECT
public:
    enum class Genre { Sceau, Loupe };
    SymboleWidget(Genre genre, int taille, const QColor& couleur, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Genre m_genre;
    int m_taille;
    QColor m_couleur;
};
