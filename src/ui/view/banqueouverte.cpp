/*
 * A two-page stack over one patch list: page 0 is a muted label saying what to choose, and page 1
 * holds the creation button above the patch list. attendre rewrites the label and shows page 0;
 * montrer gives the same patches to both widgets of page 1 and shows it. ouverte() and reprendre()
 * depend on the label being page 0 and the bank page being page 1.
 */
#include "ui/view/banqueouverte.h"

#include "ui/view/boutongenerer.h"
#include "ui/view/listepatches.h"

#include "widgets/palette.h"
#include "widgets/style.h"

#include <QLabel>
#include <QVBoxLayout>

BanqueOuverte::BanqueOuverte(Etat& etat, QWidget* parent)
    : QStackedWidget(parent)
{
    m_choisir = Style::texte(QString(), Style::police(13), Color::vkrMuted, this);
    m_choisir->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Added first, so this label is index 0 for attendre, and the bank page that follows is index
    // 1.
    addWidget(m_choisir);
    auto* ouverte = new QWidget(this);
    auto* pile = new QVBoxLayout(ouverte);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(8);
    m_generer = new BoutonGenerer(etat, ouverte);
    pile->addWidget(m_generer);
    m_liste = new ListePatches(etat, ouverte);
    pile->addWidget(m_liste, 1);
    addWidget(ouverte);
}

void BanqueOuverte::attendre(const QString& texte)
{
    m_choisir->setText(texte);
    setCurrentIndex(0);
}

void BanqueOuverte::montrer(const QString& titre, const QList<Patch>& patches)
{
    // The button and the list receive the same patches, so the button's caption always describes
    // the list shown below it.
    m_generer->setPatches(patches);
    m_liste->setPatches(titre, patches);
    setCurrentIndex(1);
}
