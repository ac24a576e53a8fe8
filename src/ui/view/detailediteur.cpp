#include "ui/view/detailediteur.h"

#include "ui/details.h"
#include "ui/view/boutongenerer.h"
#include "ui/view/colonnelignes.h"
#include "ui/view/listepatches.h"
#include "ui/view/logo.h"
#include "ui/view/menubanque.h"

#include "app/etat.h"
#include "app/palette.h"
#include "app/view/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

DetailEditeur::DetailEditeur(Etat& etat, const QString& editeur, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
    , m_editeur(editeur)
{
    setObjectName(QStringLiteral("DetailEditeur"));
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(14);

    // The bank column.
    auto* gauche = new QWidget(this);
    gauche->setObjectName(QStringLiteral("colonneBanques"));
    gauche->setAttribute(Qt::WA_StyledBackground);
    gauche->setStyleSheet(QStringLiteral("#colonneBanques { background: rgb(17,17,19); border-radius: 12px; }"));
    gauche->setFixedWidth(250);
    auto* colonne = new QVBoxLayout(gauche);
    colonne->setContentsMargins(12, 12, 12, 12);
    colonne->setSpacing(10);
    m_logo = new Logo(editeur, 48, gauche);
    colonne->addWidget(m_logo, 0, Qt::AlignHCenter);
    m_banques = new ColonneLignes(ColonneLignes::Compte::siCoche, 7, gauche);
    colonne->addWidget(m_banques, 1);
    rangee->addWidget(gauche);

    // The open bank.
    m_droite = new QStackedWidget(this);
    m_choisir = Style::texte(Details::choisirUneBanque(), Style::police(13), Color::vkrMuted, m_droite);
    m_choisir->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_droite->addWidget(m_choisir);
    auto* ouverte = new QWidget(m_droite);
    auto* pile = new QVBoxLayout(ouverte);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(8);
    m_generer = new BoutonGenerer(m_etat, ouverte);
    pile->addWidget(m_generer);
    m_liste = new ListePatches(m_etat, ouverte);
    pile->addWidget(m_liste, 1);
    m_droite->addWidget(ouverte);
    rangee->addWidget(m_droite, 1);

    connect(m_banques, &ColonneLignes::clic, this, [this](int ligne) {
        Details::choisirBanque(m_etat, m_banques->lignes().at(ligne).titre);
    });
    connect(m_banques, &ColonneLignes::menu, this, [this](int ligne, const QPoint& ou) {
        QMenu* menu = menuBanque(ligne);
        connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
        menu->popup(ou);
    });
    connect(&m_etat.bib(), &Bibliotheque::patchesChanged, this, [this] {
        actualiserBanques();
        actualiserOuverte();
    });
    connect(&m_etat, &Etat::banqueChanged, this, [this] {
        actualiserBanques();
        actualiserOuverte();
    });
    connect(&m_etat, &Etat::selectionChanged, this, &DetailEditeur::actualiserBanques);
    actualiserBanques();
    actualiserOuverte();
}

bool DetailEditeur::banqueOuverte() const
{
    return m_droite->currentIndex() == 1;
}

QMenu* DetailEditeur::menuBanque(int ligne)
{
    const QString banque = m_banques->lignes().at(ligne).titre;
    return MenuBanque::creer(m_etat, m_editeur, banque, m_etat.bib().patches(m_editeur, banque), this);
}

void DetailEditeur::actualiserBanques()
{
    m_banques->setLignes(Details::banquesEditeur(m_etat, m_editeur));
}

void DetailEditeur::actualiserOuverte()
{
    if (!m_etat.banque()) {
        m_droite->setCurrentIndex(0);
        return;
    }
    const QList<Patch> patches = Details::patchesOuverts(m_etat, m_editeur);
    m_generer->setPatches(patches);
    m_liste->setPatches(*m_etat.banque(), patches);
    m_droite->setCurrentIndex(1);
}
