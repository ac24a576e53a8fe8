#pragma once

// The product's logo line: "Tes" and "mora" (gold) in the two display fonts, then
// "Template" in the accent blue, at one font size, never wrapped nor cut. The
// fonts are those registered at start-up (app/vkrfonts.h); without them the
// platform's fallback font draws the same words. For accessibility it is one
// element named "TesmoraTemplate".

#include <QFont>
#include <QWidget>

class TemplateLogo final : public QWidget {
    Q_OBJECT

public:
    explicit TemplateLogo(qreal taille, QWidget* parent = nullptr);

    qreal taille() const { return m_taille; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The three pieces in order, with their fonts.
    struct Piece {
        QString texte;
        QFont police;
    };
    QList<Piece> pieces() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_taille;
};
