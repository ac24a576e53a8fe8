#pragma once

// A prompt for one name: a title, an optional message, a text field with its
// placeholder, and two buttons, the confirming one and "Annuler". It opens on its
// window without blocking; confirme() carries the text as typed. However it
// closes, ferme() follows.

#include <QDialog>

class QLineEdit;
class QPushButton;

class DialogueNom final : public QDialog {
    Q_OBJECT

public:
    // Texts come translated.
    DialogueNom(const QString& titre, const QString& message, const QString& indication, const QString& texte,
                const QString& bouton, QWidget* parent);

    QLineEdit* champ() const { return m_champ; }
    QPushButton* boutonConfirmer() const { return m_confirmer; }
    QPushButton* boutonAnnuler() const { return m_annuler; }

    void accept() override;
    void done(int resultat) override;

Q_SIGNALS:
    void confirme(const QString& texte);
    void ferme();

private:
    QLineEdit* m_champ = nullptr;
    QPushButton* m_confirmer = nullptr;
    QPushButton* m_annuler = nullptr;
};
