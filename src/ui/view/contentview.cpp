/*
 * The window's content: it makes the window's state and takes the shared work mode, then stacks
 * the header, the screen of the current mode and the footer. montrerEcran builds a new screen and
 * swaps it into the middle of the column when the mode's screen kind changes. Application
 * activation, the bundle watch, the end of a disk scan and each new patch list trigger checks or
 * updates on the state. The destructor removes the watch, the dialog and every view before the
 * state member is destroyed.
 */
#include "ui/view/contentview.h"

#include "ui/modeapp.h"
#include "ui/surveillance.h"
#include "ui/view/dialoguerenommage.h"
#include "ui/view/ecrans.h"
#include "ui/view/ecrantemplate.h"
#include "ui/view/entete.h"
#include "ui/view/pieddepage.h"
#include "ui/vueprincipale.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "disks/etatdisques.h"
#include "platform/dialogs.h"
#include "platform/localisation.h"

#include <QGuiApplication>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

ContentView::ContentView(QWidget* parent)
    : QWidget(parent)
    , m_etat(std::make_unique<Etat>())
    , m_mode(ModeApp::partage())
{
    setObjectName(QStringLiteral("ContentView"));
    setMinimumSize(1100, 720);
    // Opaque because paintEvent fills the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_colonne = new QVBoxLayout(this);
    m_colonne->setContentsMargins(24, 20, 24, 10);
    m_colonne->setSpacing(16);

    m_entete = new Entete(*m_etat, m_mode, [this] { confirmerDoublons(); }, this);
    m_colonne->addWidget(m_entete);
    // An empty placeholder gives the first montrerEcran something to replace.
    m_ecran = new QWidget(this);
    m_colonne->addWidget(m_ecran, 1);
    m_pied = new VuePiedDePage(*m_etat, this);
    m_colonne->addWidget(m_pied);
    montrerEcran();

    connect(&m_mode, &ModeApp::modeChanged, this, &ContentView::montrerEcran);
    connect(m_etat.get(), &Etat::renommageChanged, this, &ContentView::surRenommage);

    // The application in front again: the patch-library watch.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState etat) {
            if (etat == Qt::ApplicationActive)
                SurveillancePatches::verifier(m_etat->bib(), m_etat->enCours());
        });
    }
    // Bundles added or removed while the application runs: the watch too.
    m_veille = new SurveillancePatches::Veille(
        [this] { SurveillancePatches::verifier(m_etat->bib(), m_etat->enCours()); }, this);
    // A disk scan has ended: the disk instruments join the list again.
    m_disquesAnalyses = tt::localNotifications().observe(EtatDisques::kNotificationAnalyses, this,
                                                         [this] { m_etat->bib().refusionner(); });
    // Every patch list, the current one first: the vendor logos.
    connect(&m_etat->bib(), &Bibliotheque::patchesChanged, this, [this] { VuePrincipale::patchesPublies(*m_etat); });
    // Called once now for the current list, then on each patchesChanged.
    VuePrincipale::patchesPublies(*m_etat);
}

ContentView::~ContentView()
{
    // The watch and the views go before the state they show.
    delete m_veille;
    // A QPointer that is already null makes this a no-op.
    delete m_renommage;
    // The children are deleted here, inside the destructor body, while the state is still alive;
    // the unique_ptr member is destroyed only after the body.
    const QList<QWidget*> enfants = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(enfants);
    // A replaced screen still waiting for its deferred deletion would outlive the
    // state and still hear the shared work mode.
    for (const QPointer<QWidget>& ancien : std::as_const(m_remplaces))
        delete ancien.data();
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        VuePrincipale::apparition(*m_etat, m_mode);
}

void ContentView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Color::vkrBg);
}

void ContentView::montrerEcran()
{
    const Parcours::Ecran voulu = Parcours::ecran(m_mode.mode());
    // m_ecranMontre is false the first time, so a screen is built even though m_ecranCourant
    // already defaults to mesPatches.
    if (m_ecranMontre && voulu == m_ecranCourant)
        return;
    QWidget* nouveau = nullptr;
    switch (voulu) {
    case Parcours::Ecran::ranger:
        nouveau = Ecrans::ranger(*m_etat, this);
        break;
    case Parcours::Ecran::mesPatches:
        nouveau = Ecrans::mesPatches(*m_etat, m_mode, this);
        break;
    case Parcours::Ecran::modele:
        nouveau = new EcranTemplate(*m_etat, m_mode, this);
        break;
    }
    // The new screen takes the old one's place in the column, and its stretch is set back to 1.
    m_colonne->replaceWidget(m_ecran, nouveau);
    m_colonne->setStretchFactor(nouveau, 1);
    // Out of the window now; deleted once the event that replaced it is over.
    m_ecran->hide();
    // Without a parent it is no longer a direct child, so the destructor's child sweep does not
    // reach it; m_remplaces tracks it instead.
    m_ecran->setParent(nullptr);
    m_ecran->deleteLater();
    // Entries whose deferred deletion has already run are null and are dropped, so the list does
    // not grow with every switch.
    m_remplaces.removeAll(nullptr);
    m_remplaces.append(m_ecran);
    m_ecran = nouveau;
    m_ecran->show();
    m_ecranCourant = voulu;
    m_ecranMontre = true;
}

void ContentView::surRenommage()
{
    if (!m_etat->renommage()) {
        // The state's renommage was cleared: the open dialog, if any, closes.
        if (m_renommage)
            m_renommage->close();
        return;
    }
    // Only one rename dialog at a time.
    if (m_renommage)
        return;
    m_renommage = new DialogueRenommage(*m_etat, this);
    m_renommage->open();
}

void ContentView::confirmerDoublons()
{
    tt::AlertRequest alerte;
    alerte.message = VuePrincipale::titreDoublons(m_etat->bib().doublonsRenommables().size());
    alerte.informativeText = tr("L’abréviation de la banque est ajoutée devant le nom (« BS Full Strings »), dans la "
                                "Bibliothèque de Logic. Les patches Apple ne peuvent pas être renommés : seuls les vôtres "
                                "changent. Un journal permet de revenir en arrière. Redémarrez Logic ensuite.");
    alerte.buttons = {tr("Renommer"), tr("Annuler")};
    // The sheet's answer may come after the view is gone; the QPointer then reads null. Choice 0
    // is the first button, "Renommer".
    QPointer<ContentView> soi(this);
    tt::dialogs().alertSheet(alerte, [soi](int choix) {
        if (soi && choix == 0)
            soi->m_etat->bib().renommerDoublons();
    });
}
