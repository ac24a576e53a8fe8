/*
 * Builds one vendor's page from two parts: a fixed-width column with the vendor's logo over a
 * ColonneLignes of its banks, and a BanqueOuverte that shows either the open bank or a
 * placeholder. A click on a bank row only hands that row's title to Details::choisirBanque; the
 * page is redrawn through the state's signals, not from inside the click handler. Each refresh
 * reads the rows and the open bank afresh from Etat, so the two refresh methods can run in any
 * order and as often as needed.
 */
#include "ui/view/detailediteur.h"

#include "ui/details.h"
#include "ui/view/banqueouverte.h"
#include "ui/view/boutongenerer.h"
#include "ui/view/colonnelignes.h"
#include "ui/view/listepatches.h"
#include "ui/view/logo.h"
#include "ui/view/menubanque.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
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
    m_droite = new BanqueOuverte(m_etat, this);
    // Starts on the placeholder. The actualiserOuverte() call at the end of the constructor
    // replaces it if the state already has an open bank.
    m_droite->attendre(Details::choisirUneBanque());
    rangee->addWidget(m_droite, 1);

    connect(m_banques, &ColonneLignes::clic, this, [this](int ligne) {
        // The row index is used directly as an index into the rows now shown, so it must come from
        // the current lignes().
        Details::choisirBanque(m_etat, m_banques->lignes().at(ligne).titre);
    });
    connect(m_banques, &ColonneLignes::menu, this, [this](int ligne, const QPoint& ou) {
        QMenu* menu = menuBanque(ligne);
        // Each right-click builds a fresh menu, parented to this page, and deletes it once it
        // hides, so menus do not pile up under the page.
        connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
        menu->popup(ou);
    });
    // A new patch list can add or drop banks and change the open bank's patches, so both sides
    // refresh.
    connect(&m_etat.bib(), &Bibliotheque::patchesChanged, this, [this] {
        actualiserBanques();
        actualiserOuverte();
    });
    connect(&m_etat, &Etat::banqueChanged, this, [this] {
        actualiserBanques();
        actualiserOuverte();
    });
    // A selection change only rebuilds the bank rows; the open bank's list is left as it is.
    connect(&m_etat, &Etat::selectionChanged, this, &DetailEditeur::actualiserBanques);
    actualiserBanques();
    actualiserOuverte();
}

bool DetailEditeur::banqueOuverte() const
{
    return m_droite->ouverte();
}

QMenu* DetailEditeur::menuBanque(int ligne)
{
    // The menu gets the bank's current patches from the library. The caller decides its lifetime,
    // as the context-menu handler above does.
    const QString banque = m_banques->lignes().at(ligne).titre;
    return MenuBanque::creer(m_etat, m_editeur, banque, m_etat.bib().patches(m_editeur, banque), this);
}

void DetailEditeur::actualiserBanques()
{
    m_banques->setLignes(Details::banquesEditeur(m_etat, m_editeur));
}

void DetailEditeur::actualiserOuverte()
{
    // With no open bank in the state, the placeholder returns. Otherwise the open bank is shown
    // with the patches that Details::patchesOuverts picks for this vendor.
    if (!m_etat.banque()) {
        m_droite->attendre(Details::choisirUneBanque());
        return;
    }
    m_droite->montrer(*m_etat.banque(), Details::patchesOuverts(m_etat, m_editeur));
}

BoutonGenerer* DetailEditeur::boutonGenerer() const
{
    // This and the next two accessors hand out widgets that live inside m_droite.
    return m_droite->generer();
}

ListePatches* DetailEditeur::liste() const
{
    return m_droite->liste();
}

QLabel* DetailEditeur::choisir() const
{
    return m_droite->choisir();
}
