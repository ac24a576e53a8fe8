/*
 * Builds the library column's navigation bar and keeps it in step with Etat and the work mode.
 * Each change of either calls actualiser, which computes a Navigation value and compares it with
 * the last one. If nothing changed, it stops; if the shape changed (kind of left part, back text,
 * tabs, sorting picker, search title), it rebuilds the left widget. Any other change only rewrites
 * labels and selections in place. The search box and spinner are made once in the constructor and
 * are never replaced.
 */
#include "ui/view/barrenavigation.h"

#include "ui/modeapp.h"
#include "ui/view/ecrans.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/cadrearrondi.h"
#include "widgets/icones.h"
#include "widgets/indicateur.h"
#include "widgets/segments.h"
#include "widgets/style.h"
#include "platform/localisation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <tuple>

BarreNavigation::BarreNavigation(Etat& etat, ModeApp& mode, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("BarreNavigation"));
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(10);

    // A placeholder, so that construireGauche always finds a widget to replace at this spot in the
    // row.
    m_gauche = new QWidget(this);
    rangee->addWidget(m_gauche);
    // The stretch keeps the left part at the left and pushes the search box and spinner to the
    // right.
    rangee->addStretch(1);

    // The search box's frame: a dark field with a thin line around.
    m_recherche = new CadreArrondi(QColor(13, 13, 15), Color::vkrLine2, 6, this);
    m_recherche->setObjectName(QStringLiteral("boiteRecherche"));
    m_recherche->setMinimumWidth(120);
    m_recherche->setMaximumWidth(320);
    m_recherche->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* boite = new QHBoxLayout(m_recherche);
    boite->setContentsMargins(10, 6, 10, 6);
    boite->setSpacing(6);
    auto* loupe = new QLabel(m_recherche);
    loupe->setPixmap(Icones::pixmap(QStringLiteral("magnifyingglass"), Color::vkrMuted, 13, devicePixelRatioF()));
    boite->addWidget(loupe);
    boite->addWidget(Ecrans::champRecherche(m_etat, m_recherche), 1);
    // Stretch factor 2 against the spacer's 1 gives the box most of the free width, capped by its
    // 320 px maximum.
    rangee->addWidget(m_recherche, 2);

    // Visible only while n.chargement is set; actualiser toggles it on every change.
    m_indicateur = new Indicateur(16, this);
    m_indicateur->setObjectName(QStringLiteral("chargement"));
    rangee->addWidget(m_indicateur);

    // Both sources feed actualiser. The equality test there turns a signal with no visible change
    // into a no-op.
    connect(&m_etat, &Etat::changed, this, &BarreNavigation::actualiser);
    connect(&m_mode, &ModeApp::modeChanged, this, &BarreNavigation::actualiser);
    actualiser();
}

void BarreNavigation::actualiser()
{
    const Navigation n = Navigation::de(m_etat, m_mode.mode());
    // m_construite guards the first call: m_navigation is still default-built then and could
    // compare equal to n, which would leave the bar empty.
    if (m_construite && n == m_navigation)
        return;
    // The left part is made again only when its pieces change; new counts or names
    // are written into the pieces in place.
    const auto forme = [](const Navigation& x) {
        // Only these five fields decide which widgets exist. Place, title, tab labels, the
        // selected tab and parFamille are content that remplirGauche writes into the existing
        // widgets.
        return std::tuple(x.gauche, x.retour, x.onglets, x.rangement, x.recherche);
    };
    const bool formeChange = !m_construite || forme(n) != forme(m_navigation);
    // Stored before either path runs, since both construireGauche and remplirGauche read
    // m_navigation.
    m_navigation = n;
    m_construite = true;
    m_indicateur->setVisible(n.chargement);
    if (formeChange)
        construireGauche();
    else
        remplirGauche();
}

void BarreNavigation::remplirGauche()
{
    const Navigation& n = m_navigation;
    if (m_lieu)
        m_lieu->setText(n.lieu);
    if (m_titre)
        m_titre->setText(n.titre);
    if (m_onglets) {
        m_onglets->setLibelle(0, n.ongletPatches);
        m_onglets->setLibelle(1, n.ongletLibraries);
        m_onglets->setIndex(n.ongletPatchesChoisi ? 0 : 1);
    }
    if (m_rangement)
        m_rangement->setIndex(n.parFamille ? 1 : 0);
}

void BarreNavigation::construireGauche()
{
    // The new widget takes the old one's slot in the row, keeping it to the left of the stretch.
    auto* ancien = m_gauche;
    m_gauche = new QWidget(this);
    m_gauche->setObjectName(QStringLiteral("gauche"));
    static_cast<QHBoxLayout*>(layout())->replaceWidget(ancien, m_gauche);
    // Out of the window now; deleted once the event that replaced it is over.
    ancien->hide();
    ancien->setParent(nullptr);
    ancien->deleteLater();

    // Cleared so that remplirGauche never writes into widgets belonging to the left part being
    // dropped; each is set again below only if the new shape has it.
    m_lieu = nullptr;
    m_titre = nullptr;
    m_onglets = nullptr;
    m_rangement = nullptr;

    auto* rangee = new QHBoxLayout(m_gauche);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(10);
    const Navigation& n = m_navigation;

    // Any kind other than choix is a breadcrumb: a back button, a separator and the place name,
    // and nothing else.
    if (n.gauche != Navigation::Gauche::choix) {
        auto* retour = new QToolButton(m_gauche);
        retour->setObjectName(QStringLiteral("retour"));
        retour->setText(n.retour);
        retour->setIcon(Icones::icone(QStringLiteral("chevron.left"), Color::vkmBlue));
        retour->setIconSize(QSize(13, 13));
        retour->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        retour->setFont(Style::police(14, QFont::DemiBold));
        retour->setCursor(Qt::PointingHandCursor);
        retour->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; color: rgb(64,200,224); }"));
        // Captured by value at build time. A different kind counts as a different shape and causes
        // a rebuild, so the lambda does not outlive the kind it was made for.
        const bool famille = n.gauche == Navigation::Gauche::famille;
        connect(retour, &QToolButton::clicked, this, [this, famille] {
            if (famille)
                Navigation::retourFamilles(m_etat);
            else
                Navigation::retourEditeurs(m_etat);
        });
        rangee->addWidget(retour);
        rangee->addWidget(Style::texte(QStringLiteral("›"), Style::police(14, QFont::DemiBold), Color::vkrMuted, m_gauche));
        m_lieu = Style::texte(n.lieu, Style::police(14, QFont::DemiBold), Color::vkrText, m_gauche);
        m_lieu->setObjectName(QStringLiteral("lieu"));
        rangee->addWidget(m_lieu);
        m_gauche->show();
        // Returns early: a breadcrumb never gets tabs, the picker or the search title, and m_lieu
        // is already filled from n.lieu.
        return;
    }

    if (n.onglets) {
        // Segment 0 is the patches tab and segment 1 the libraries tab, both in the click handler
        // below and in remplirGauche.
        auto* onglets = m_onglets = new Segments({n.ongletPatches, n.ongletLibraries}, m_gauche);
        onglets->setObjectName(QStringLiteral("onglets"));
        onglets->setFixedWidth(300);
        onglets->setToolTip(tr("Patches : ceux de votre Bibliothèque Logic. Libraries : les instruments trouvés sur vos "
                               "disques qui n’ont pas encore de patch."));
        connect(onglets, &Segments::choisi, this, [this](int i) {
            Navigation::choisirOnglet(m_etat, i == 0 ? Bibliotheque::kOngletPatches : Bibliotheque::kOngletLibraries);
        });
        rangee->addWidget(onglets);
    } else {
        // Without tabs, a plain title takes their place, and remplirGauche refreshes its text in
        // place.
        m_titre = Style::texte(n.titre, Style::police(15, QFont::DemiBold), Color::vkrText, m_gauche);
        m_titre->setObjectName(QStringLiteral("titre"));
        rangee->addWidget(m_titre);
    }
    if (n.rangement) {
        auto* rangement = m_rangement = new Segments({tr("Éditeurs"), tr("Familles")}, m_gauche);
        rangement->setObjectName(QStringLiteral("rangement"));
        rangement->setFixedWidth(190);
        rangement->setToolTip(tr("Ranger par éditeur, ou par famille d’instruments (Cordes, Cuivres, Bois…)"));
        // Segment 1, Familles, turns sorting by family on; segment 0 turns it off.
        connect(rangement, &Segments::choisi, this, [this](int i) { m_etat.setRangerParFamille(i == 1); });
        rangee->addWidget(rangement);
    }
    if (n.recherche) {
        auto* titre = Style::texte(tr("Recherche"), Style::police(15, QFont::DemiBold), Color::vkrMuted, m_gauche);
        titre->setObjectName(QStringLiteral("recherche"));
        rangee->addWidget(titre);
    }
    // Sets the selections, such as the chosen tab and the sorting index, which the constructors
    // above do not.
    remplirGauche();
    // Shown explicitly: a child added to a widget that is already visible is not shown
    // automatically.
    m_gauche->show();
}
