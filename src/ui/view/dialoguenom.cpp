/*
 * Builds the name prompt as a column: a title, an optional wrapped message, a line edit prefilled
 * with the given text, and a button box. Both buttons go through QDialog's accept and reject. The
 * overridden accept emits confirme with the field's text before closing. done() emits ferme for
 * every way of closing, and the dialog then deletes itself because WA_DeleteOnClose is set.
 */
#include "ui/view/dialoguenom.h"

#include "widgets/palette.h"
#include "widgets/style.h"
#include "platform/localisation.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DialogueNom::DialogueNom(const QString& titre, const QString& message, const QString& indication, const QString& texte,
                         const QString& bouton, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(titre);
    setWindowModality(Qt::WindowModal);
    // The dialog deletes itself when it closes, so callers must not keep its pointer past ferme().
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(380);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 18, 20, 16);
    colonne->setSpacing(10);
    colonne->addWidget(Style::texte(titre, Style::police(14, QFont::DemiBold), Color::vkrText, this));
    if (!message.isEmpty()) {
        auto* explication = Style::texte(message, Style::police(12), Color::vkrMuted, this);
        explication->setWordWrap(true);
        colonne->addWidget(explication);
    }
    m_champ = new QLineEdit(texte, this);
    m_champ->setPlaceholderText(indication);
    // The proposed text starts selected, so typing replaces it.
    m_champ->selectAll();
    colonne->addWidget(m_champ);

    auto* boutons = new QDialogButtonBox(this);
    m_annuler = boutons->addButton(tr("Annuler"), QDialogButtonBox::RejectRole);
    m_confirmer = boutons->addButton(bouton, QDialogButtonBox::AcceptRole);
    // As the default button, confirming also answers Enter in the field.
    m_confirmer->setDefault(true);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    colonne->addWidget(boutons);
}

void DialogueNom::accept()
{
    // Emitted before QDialog::accept(), which calls done(), so confirme always comes before ferme.
    Q_EMIT confirme(m_champ->text());
    QDialog::accept();
}

void DialogueNom::done(int resultat)
{
    Q_EMIT ferme();
    QDialog::done(resultat);
}
