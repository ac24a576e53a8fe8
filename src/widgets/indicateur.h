#pragma once

// A small indeterminate progress indicator: an arc turning while the widget is
// visible. It turns on a timer of the event loop only, so it also shows that the
// window stays responsive.

#include <QBasicTimer>
#include <QWidget>

class Indicateur final : public QWidget {
    Q_OBJECT

public:
    explicit Indicateur(int taille = 16, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_taille, m_taille}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_taille;
    int m_angle = 0;
    QBasicTimer m_minuterie;
};
