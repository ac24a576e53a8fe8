#pragma once

// A small monospaced label in capitals: the template panel's headings and counts.
// It shows its text verbatim (callers pass translated texts), upper-cased, on one
// line; a text too long for its room is cut with an ellipsis.

#include "widgets/palette.h"

#include <QColor>
#include <QString>
#include <QWidget>

class EtiquetteMono final : public QWidget {
    Q_OBJECT

public:
    explicit EtiquetteMono(const QString& texte, const QColor& couleur = Color::vkrDim, qreal taille = 10,
                           QWidget* parent = nullptr);

    const QString& texte() const { return m_texte; }
    void setTexte(const QString& texte);
    // What is drawn: the text in capitals.
    QString texteAffiche() const;
    const QColor& couleur() const { return m_couleur; }
    void setCouleur(const QColor& couleur);
    qreal taille() const { return m_taille; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_texte;
    QColor m_couleur;
    qreal m_taille;
};
