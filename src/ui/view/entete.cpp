/*
 * Builds the header row and keeps it in step with the state: whether step 2 of the step bar can be
 * reached, and what the gear menu holds. The constructor lays out the logo, the step bar, a
 * stretch and the two square buttons. It then wires Etat::changed and ModeApp::modeChanged to
 * actualiserEtape2 so the step bar follows both. The gear menu is rebuilt from
 * MenuReglages::entrees on every aboutToShow, and menuReglages runs the same fill. Each command
 * action calls MenuReglages::executer with the shared state, the mode and the
 * duplicate-confirmation callback.
 */
#include "ui/view/entete.h"

#include "ui/modeapp.h"
#include "ui/parcours.h"
#include "ui/reglages.h"
#include "ui/services.h"
#include "ui/vueprincipale.h"
#include "ui/view/barreetapes.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/templatelogo.h"
#include "platform/localisation.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace {

// Tint given to Icones::icone for the icons of both square buttons.
const QColor kIcones(200, 200, 206);

// Makes a 38 × 38 button whose icon is drawn at taille points, rounded to whole pixels (17 gives
// 17 × 17). The style sheet hides the menu indicator, so the gear button, which has a menu, looks
// like the help button.
QToolButton* boutonCarre(const QString& nom, const QString& icone, qreal taille, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(nom);
    b->setFixedSize(38, 38);
    b->setIcon(Icones::icone(icone, kIcones));
    b->setIconSize(QSize(qRound(taille), qRound(taille)));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral(
        "QToolButton { background-color: rgb(24,24,28); border: 1px solid rgb(42,42,48); border-radius: 10px; }"
        "QToolButton:hover { background-color: rgb(31,31,36); }"
        "QToolButton:pressed { background-color: rgb(42,42,48); }"
        "QToolButton::menu-indicator { image: none; width: 0px; }"));
    return b;
}

} // namespace

Entete::Entete(Etat& etat, ModeApp& mode, std::function<void()> confirmerDoublons, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
    , m_mode(mode)
    , m_confirmerDoublons(std::move(confirmerDoublons))
{
    setObjectName(QStringLiteral("Entete"));
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(16);

    rangee->addWidget(new TemplateLogo(26, this), 0, Qt::AlignVCenter);
    m_etapes = new BarreEtapes(m_mode, this);
    rangee->addWidget(m_etapes, 0, Qt::AlignVCenter);
    rangee->addStretch(1);

    m_aide = boutonCarre(QStringLiteral("aide"), QStringLiteral("questionmark"), 17, this);
    m_aide->setToolTip(L(QStringLiteral("Help · check my setup"), QStringLiteral("Aide · vérifier ma configuration"),
                         QStringLiteral("Ayuda · comprobar mi configuración")));
    m_aide->setAccessibleName(L(QStringLiteral("Help"), QStringLiteral("Aide"), QStringLiteral("Ayuda")));
    // The help action goes to the shared support service, not to this window's state.
    connect(m_aide, &QToolButton::clicked, this, [] { tt::support().montrerAide(); });
    rangee->addWidget(m_aide, 0, Qt::AlignVCenter);

    m_reglages = boutonCarre(QStringLiteral("reglages"), QStringLiteral("gearshape"), 19, this);
    m_reglages->setAccessibleName(tr("Réglages"));
    // InstantPopup opens the menu on a plain press, with no separate arrow area to hit.
    m_reglages->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_reglages);
    menu->setObjectName(QStringLiteral("menuReglages"));
    // Filling on aboutToShow means the entries and check marks reflect the duplicates and the mode
    // at the moment of opening, not at construction.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { remplirMenu(menu); });
    m_reglages->setMenu(menu);
    rangee->addWidget(m_reglages, 0, Qt::AlignVCenter);

    // Step 2 follows the library's patch count and the mode; the library's tab
    // follows the mode.
    connect(&m_etat, &Etat::changed, this, &Entete::actualiserEtape2);
    // The new mode is first handed to VuePrincipale::modeChange with this window's state, then
    // step 2 is evaluated again against it.
    connect(&m_mode, &ModeApp::modeChanged, this, [this](const QString& nouveau) {
        VuePrincipale::modeChange(m_etat, nouveau);
        actualiserEtape2();
    });
    // First evaluation, since neither signal has fired yet.
    actualiserEtape2();
}

void Entete::actualiserEtape2()
{
    // Step 2 is blocked only in the patches mode with an empty library. For example, 0 patches in
    // kPatches gives false, while 0 patches in any other mode gives true.
    m_etapes->setEtape2Possible(m_etat.bib().nbPatches() > 0 || m_mode.mode() != Parcours::kPatches);
}

QMenu* Entete::menuReglages()
{
    // Refills the menu already attached to the gear button, so callers get the very object the
    // button pops up, filled as it would be now.
    QMenu* menu = m_reglages->menu();
    remplirMenu(menu);
    return menu;
}

void Entete::remplirMenu(QMenu* menu)
{
    // Clearing first keeps repeated opens from stacking the same entries twice.
    menu->clear();
    // The entries depend on how many duplicates could be renamed, the developer and complete
    // gates, and m_mode.modeClient().
    const QList<MenuReglages::Entree> entrees = MenuReglages::entrees(
        m_etat.bib().doublonsRenommables().size(), Parcours::dev(), Parcours::complet(), m_mode.modeClient());
    // Declared as std::function rather than auto so the lambda can capture itself by reference and
    // recurse into sub-menus. The reference is only used while remplirMenu runs, which is all the
    // recursion needs.
    const std::function<void(QMenu*, const QList<MenuReglages::Entree>&)> ajouter =
        [this, &ajouter](QMenu* dans, const QList<MenuReglages::Entree>& liste) {
            for (const MenuReglages::Entree& e : liste) {
                switch (e.genre) {
                case MenuReglages::Entree::Genre::separateur:
                    dans->addSeparator();
                    break;
                case MenuReglages::Entree::Genre::sousMenu: {
                    QMenu* sous = dans->addMenu(e.texte);
                    ajouter(sous, e.enfants);
                    break;
                }
                case MenuReglages::Entree::Genre::commande: {
                    QAction* action = dans->addAction(e.texte);
                    action->setCheckable(e.cochable);
                    action->setChecked(e.coche);
                    // The command is copied into the slot, so the action does not refer to the
                    // entry list, which is gone once remplirMenu returns.
                    const MenuReglages::Commande c = e.commande;
                    connect(action, &QAction::triggered, this, [this, c] {
                        MenuReglages::executer(c, m_etat, m_mode, m_confirmerDoublons);
                    });
                    break;
                }
                }
            }
        };
    ajouter(menu, entrees);
}
