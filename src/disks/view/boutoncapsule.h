#pragma once

// A button drawn as a filled capsule with bold text and no other chrome, that can
// show a small spinner before its text.

#include <QAbstractButton>
#include <QColor>
#include <QMargins>

class QTimer;

class BoutonCapsule : public QAbstractButton {
    Q_OBJECT
public:
    BoutonCapsule(const QColor& fond, const QColor& texte, int taillePolice, const QMargins& marges,
                  QWidget* parent = nullptr);

    // The spinner turns before the text while set.
    void setToupie(bool active);
    bool toupie() const { return m_toupie; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_fond;
    QColor m_texte;
    QMargins m_marges;
    bool m_toupie = false;
    int m_angle = 0;
    QTimer* m_minuterie = nullptr;
};
