#pragma once

// The overlay's panels on screen: small frameless windows above every other
// window, that never take the keyboard focus and let every click through to the
// windows beneath. Made by the overlay (state/hud.h) through FabriquePanneauxQt,
// which the executable installs.

#include "state/hud.h"

#include <QPixmap>
#include <QWidget>

class PanneauHud final : public QWidget {
    Q_OBJECT

public:
    explicit PanneauHud(const ContenuPanneau& contenu);

    const ContenuPanneau& contenu() const { return m_contenu; }

    // Sizes the panel to its content and places it on the main screen
    // (Hud::origine); at the origin when there is no screen.
    void placer();

    // The panel's symbol, drawn at the given size in points.
    static QPixmap symbole(ContenuPanneau::Genre genre, int taille, qreal ratio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ContenuPanneau m_contenu;
};

class FabriquePanneauxQt final : public IFabriquePanneaux {
public:
    std::unique_ptr<IPanneau> montrer(const ContenuPanneau& contenu) override;
};
