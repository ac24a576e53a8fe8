#pragma once

// A panel of the dark interface: a rounded rectangle filled with one colour and
// outlined by a 1-point line of another, drawn under the widget's children.

#include <QColor>
#include <QWidget>

class CadreArrondi : public QWidget {
public:
    CadreArrondi(const QColor& fond, const QColor& trait, qreal rayon, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fond;
    QColor m_trait;
    qreal m_rayon;
};
