/*
 * The rename dialog edits the state's nomBanque directly, writing each user edit into Etat.
 * Accepting makes sure the state holds the field's text before calling
 * VuePrincipale::renommerBanque. done() runs on every close path, accept included. If the state
 * still has a renommage pending at that point, it asks VuePrincipale to cancel it.
 */
#include "ui/view/dialoguerenommage.h"

#include "ui/vueprincipale.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/style.h"
#include "platform/localisation.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DialogueRenommage::DialogueRenommage(Etat& etat, QWidget* parent)
    : QDialog(parent)
    , m_etat(etat)
{
    setObjectName(QStringLiteral("DialogueRenommage"));
    setWindowTitle(tr("Renommer la banque"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(380);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 18, 20, 16);
    colonne->setSpacing(10);
    colonne->addWidget(Style::texte(tr("Renommer la banque"), Style::police(14, QFont::DemiBold), Color::vkrText, this));
    auto* message = Style::texte(tr("Seul le nom affiché dans Template change : le dossier et les patches ne sont pas "
                                    "renommés sur le disque."),
                                 Style::police(12), Color::vkrMuted, this);
    message->setWordWrap(true);
    colonne->addWidget(message);

    // The field starts from the state's current bank name.
    m_champ = new QLineEdit(m_etat.nomBanque(), this);
    m_champ->setObjectName(QStringLiteral("nomBanque"));
    m_champ->setPlaceholderText(tr("Nom de la banque"));
    // textEdited fires only for user edits, so filling the field programmatically never writes
    // back into the state.
    connect(m_champ, &QLineEdit::textEdited, &m_etat, [this](const QString& texte) { m_etat.setNomBanque(texte); });
    colonne->addWidget(m_champ);

    auto* boutons = new QDialogButtonBox(this);
    m_annuler = boutons->addButton(tr("Annuler"), QDialogButtonBox::RejectRole);
    m_renommer = boutons->addButton(tr("Renommer"), QDialogButtonBox::AcceptRole);
    m_renommer->setDefault(true);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    colonne->addWidget(boutons);
}

void DialogueRenommage::accept()
{
    // The field's text is the state's name at this moment.
    if (m_etat.nomBanque() != m_champ->text())
        m_etat.setNomBanque(m_champ->text());
    // renommerBanque receives only the state, so the final name has to be in the state before this
    // call.
    VuePrincipale::renommerBanque(m_etat);
    QDialog::accept();
}

void DialogueRenommage::done(int resultat)
{
    // Checked so that annulerRenommage runs only while a rename is still pending. This covers
    // Annuler, Escape and closing, and also accept, whose QDialog::accept() ends here too.
    if (m_etat.renommage())
        VuePrincipale::annulerRenommage(m_etat);
    QDialog::done(resultat);
}
