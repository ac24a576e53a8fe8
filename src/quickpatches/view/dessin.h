#pragma once

// What the quick-patches page's views share to draw: the application's font at a
// size in points (points are device-independent pixels), the monospaced one, and
// the system symbols the page names ("chevron.right", "chevron.down",
// "checkmark.circle.fill", "checkmark.square.fill", "square", "xmark.square",
// "clock.arrow.circlepath"), drawn in any colour and size (the chevrons and the
// spinner are the banks window's, disks/view/symboles.h). A name it does not know
// draws nothing. Also what the delegates share to take clicks. Every symbol of the page goes through symbole(), so that the
// application's own map of symbols can take them over in that one place.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <optional>

class QEvent;
class QStyleOptionViewItem;
class QWidget;

namespace DessinRapide {

QFont police(qreal points, QFont::Weight poids = QFont::Normal);
QFont policeMono(qreal points);

// The symbol centred in a square of the zone.
void symbole(QPainter& p, const QString& nom, const QRectF& zone, const QColor& couleur);

// A plain rounded button: its face and its label; dimmed when not actif, lighter
// under the mouse.
void bouton(QPainter& p, const QRectF& zone, const QString& texte, const QFont& police, bool actif, bool survole);
// The width a button needs for its label.
int largeurBouton(const QString& texte, const QFont& police);
inline constexpr int kHauteurBouton = 22;

// A determinate bar of a value out of a total (at least 1).
void barre(QPainter& p, const QRectF& zone, qint64 valeur, qint64 total);

// The background of what opens under a row (a detail grid, the bank panel): a
// rounded rectangle of black at 18 %.
void fondOuvert(QPainter& p, const QRectF& zone);

// A widget's text in that colour.
void colorer(QWidget* w, const QColor& couleur);

// ---- What the delegates share to take clicks --------------------------------------------

// Where the mouse is in the viewport of the view the item is drawn in (for a
// button's hover).
QPoint souris(const QStyleOptionViewItem& option);

// What a delegate makes of an event: a press is taken (the list neither selects
// nor scrolls) and only a left button's release is a click, at its point.
struct Clic {
    bool pris = false;
    std::optional<QPoint> point;
};
Clic clic(const QEvent* event);

} // namespace DessinRapide
