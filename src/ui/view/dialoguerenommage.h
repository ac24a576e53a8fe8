#pragma once

// The bank rename dialog, opened on its window while the state's renommage is set:
// the field (placeholder "Nom de la banque") edits the state's nomBanque;
// "Renommer" renames the bank and keeps an open bank selected under its new name;
// "Annuler", Escape or closing the dialog only closes it. However it closes, the
// state's renommage is cleared.

#include <QDialog>

class Etat;
class QLineEdit;
class QPushButton;

class DialogueRenommage final : public QDialog {
    Q_OBJECT

public:
    DialogueRenommage(Etat& etat, QWidget* parent);

    QLineEdit* champ() const { return m_champ; }
    QPushButton* boutonRenommer() const { return m_renommer; }
    QPushButton* boutonAnnuler() const { return m_annuler; }

    void accept() override;
    void done(int resultat) override;

private:
    Etat& m_etat;
    QLineEdit* m_champ = nullptr;
    QPushButton* m_renommer = nullptr;
    QPushButton* m_annuler = nullptr;
};
