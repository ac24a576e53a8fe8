#pragma once

// The model name dialog of the template panel, modal on its window: a field
// ("Par exemple : Orchestre Berlin complet") that edits the panel's name text,
// "Enregistrer", which saves the ticked patches as a model of that name (the state
// ignores a blank one), and "Annuler", Escape or closing, which save nothing.
// Either button closes it.

#include <QDialog>

#include <functional>

class Etat;
class QLineEdit;
class QPushButton;

class DialogueNomModele final : public QDialog {
    Q_OBJECT

public:
    // nom: the panel's text, edited in place.
    DialogueNomModele(Etat& etat, QString& nom, QWidget* parent);

    QLineEdit* champ() const { return m_champ; }
    QPushButton* boutonEnregistrer() const { return m_enregistrer; }
    QPushButton* boutonAnnuler() const { return m_annuler; }

    void accept() override;

private:
    Etat& m_etat;
    QString& m_nom;
    QLineEdit* m_champ = nullptr;
    QPushButton* m_enregistrer = nullptr;
    QPushButton* m_annuler = nullptr;
};
