/*
 * Model name dialog: every change in the field is copied into the caller's QString, held by
 * reference. The panel's name therefore follows the typing even when the dialog is cancelled.
 * Accepting hands the field's text to Etat::enregistrerModele and then closes. Rejecting only
 * closes, and the dialog deletes itself either way.
 */
#include "ui/view/dialoguenommodele.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/style.h"
#include "platform/localisation.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DialogueNomModele::DialogueNomModele(Etat& etat, QString& nom, QWidget* parent)
    : QDialog(parent)
    , m_etat(etat)
    , m_nom(nom)
{
    setObjectName(QStringLiteral("DialogueNomModele"));
    setWindowTitle(tr("Nom du modèle"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(380);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 18, 20, 16);
    colonne->setSpacing(12);
    colonne->addWidget(Style::texte(tr("Nom du modèle"), Style::police(14, QFont::DemiBold), Color::vkrText, this));

    m_champ = new QLineEdit(m_nom, this);
    m_champ->setObjectName(QStringLiteral("nomModele"));
    m_champ->setPlaceholderText(tr("Par exemple : Orchestre Berlin complet"));
    // textChanged also fires on setText, so m_nom stays equal to the field whichever way its text
    // changes.
    connect(m_champ, &QLineEdit::textChanged, this, [this](const QString& texte) { m_nom = texte; });
    colonne->addWidget(m_champ);

    auto* boutons = new QDialogButtonBox(this);
    m_annuler = boutons->addButton(tr("Annuler"), QDialogButtonBox::RejectRole);
    m_enregistrer = boutons->addButton(tr("Enregistrer"), QDialogButtonBox::AcceptRole);
    m_enregistrer->setDefault(true);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    colonne->addWidget(boutons);
}

void DialogueNomModele::accept()
{
    // The field's text equals m_nom here, because the textChanged link keeps the two in step.
    m_etat.enregistrerModele(m_champ->text());
    QDialog::accept();
}
