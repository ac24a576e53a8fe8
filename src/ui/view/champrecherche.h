#pragma once

// The search box of the navigation bar: a plain field ("Chercher un patch",
// 220 points wide) and, while it holds text, a clear button. What it types reaches
// the window's search 250 ms after the last keystroke (ui/saisierecherche.h).

#include <QWidget>

class Etat;
class QLineEdit;
class QToolButton;
class SaisieRecherche;

class ChampRecherche final : public QWidget {
    Q_OBJECT

public:
    explicit ChampRecherche(Etat& etat, QWidget* parent = nullptr);

    QLineEdit* champ() const { return m_champ; }
    QToolButton* effacer() const { return m_effacer; }
    SaisieRecherche* saisie() const { return m_saisie; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void montrerTexte(const QString& texte);

    SaisieRecherche* m_saisie = nullptr;
    QLineEdit* m_champ = nullptr;
    QToolButton* m_effacer = nullptr;
};
