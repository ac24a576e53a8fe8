#pragma once

// The popover of the duplicate-name sign: why a name borne by several patches is
// a risk, the other patches of that name (six at most), and the remedy. It opens
// below the sign and closes, like every popover, at a click outside it.

#include "library/patch.h"

#include <QFrame>

class Bibliotheque;

class TriangleDoublon final : public QFrame {
    Q_OBJECT

public:
    TriangleDoublon(const Patch& patch, const Bibliotheque& bib, QWidget* parent = nullptr);

    // Opens it below a sign drawn at zone (global coordinates).
    void ouvrirSous(const QRect& zone);
    // The texts shown, in order.
    QStringList textes() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pointe = 0; // x of the arrow, in the popover's coordinates
};
