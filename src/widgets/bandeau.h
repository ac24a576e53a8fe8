#pragma once

// A collapsible explanation banner: a symbol in the banner's colour, a title and,
// while open, an explanation in muted text; a chevron button on the right folds
// and unfolds it. The title and the explanation are French keys, shown
// translated. Whether it is folded is kept in the user defaults under
// "bandeauReduit." followed by its key (false until the user folds it), so every
// banner of that key shares it and finds it again at the next launch.

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

class Bandeau final : public QWidget {
    Q_OBJECT

public:
    Bandeau(const QString& cle, const QString& icone, const QColor& couleur, const QString& titre,
            const QString& texte, QWidget* parent = nullptr);

    // The user default that keeps the folded state of a banner key.
    static QString cleReduit(const QString& cle);

    bool estReduit() const { return m_reduit; }
    // Folds or unfolds it and stores the new state.
    void basculer();

    QToolButton* bouton() const { return m_bouton; }
    QLabel* titre() const { return m_titre; }
    QLabel* explication() const { return m_texte; }

Q_SIGNALS:
    void reduitChanged(bool reduit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void miseEnForme();

    QString m_cle;
    QString m_icone;
    QColor m_couleur;
    bool m_reduit = false;
    QLabel* m_symbole = nullptr;
    QLabel* m_titre = nullptr;
    QLabel* m_texte = nullptr;
    QToolButton* m_bouton = nullptr;
};
