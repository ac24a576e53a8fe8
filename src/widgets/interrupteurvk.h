#pragma once

// The application's on/off switch: a small capsule (blue when on, grey when off)
// with its round knob, then the option's label, which wraps over as many lines as
// it needs. The whole row is clickable; inside a disabled area the switch is drawn
// faded and does not flip. It is a checkable button: its value is isChecked(), and
// the owner keeps it in step with the option it stands for.

#include <QAbstractButton>

class InterrupteurVK final : public QAbstractButton {
    Q_OBJECT

public:
    explicit InterrupteurVK(const QString& libelle, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;

    // The opacity it is drawn at: 1 when enabled, 0.4 inside a disabled area.
    qreal opaciteAffichee() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect cadreTexte(int largeur) const;
};
