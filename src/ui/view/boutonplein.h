#pragma once

// A filled, rounded push button of the pages: the template panel's run button, the
// step-2 button of "Mes patches", the tidy button, the sheet's close button. Its
// content is centred: a small progress indicator while it is busy, its text, and
// an optional symbol after the text. Its colours are set by its owner (they follow
// the page's state, not the enabled state). It answers clicks and the space key
// like any button; a disabled one ignores them. A ring shows the focus once the
// user reaches the button with Tab.

#include <QAbstractButton>
#include <QColor>

class Indicateur;
class QHBoxLayout;
class QLabel;

class BoutonPlein final : public QAbstractButton {
    Q_OBJECT

public:
    // rayon: the corner radius; the height is fixed by the owner.
    BoutonPlein(const QFont& police, qreal rayon, QWidget* parent = nullptr);

    void setTexte(const QString& texte);
    QString texte() const;
    // A symbol after the text (none when empty).
    void setSymbole(const QString& nom, qreal taille);
    void setCouleurs(const QColor& fond, const QColor& texte);
    const QColor& fond() const { return m_fond; }
    const QColor& couleurTexte() const { return m_texte; }
    // An outline (none unless set).
    void setContour(const QColor& couleur);
    // The progress indicator before the text.
    void setOccupe(bool occupe);
    bool occupe() const;
    // Horizontal inner space on each side.
    void setMarges(int marge);
    // Digits take the room of the widest one, so that a text counting time keeps
    // its place from one second to the next.
    void setChiffresFixes(bool fixes);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void colorerContenu();

    qreal m_rayon;
    QColor m_fond;
    QColor m_texte;
    QColor m_contour;
    QString m_symbole;
    qreal m_tailleSymbole = 0;
    QHBoxLayout* m_rangee = nullptr;
    Indicateur* m_indicateur = nullptr;
    QLabel* m_libelle = nullptr;
    QLabel* m_icone = nullptr;
    // The focus came from the keyboard (Tab): only then is its ring drawn, so that a
    // sheet's button focused on opening does not look chosen.
    bool m_focusClavier = false;
    bool m_chiffresFixes = false;
};
