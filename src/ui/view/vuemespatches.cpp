/*
 * Builds the step-1 patches page: an embedded banks view inside a frame whose corners an overlay
 * rounds, a help link that opens a sheet, and a bottom bar with a busy indicator, a status line
 * and the step-2 button. Banks the view asks to create go to MesPatches::creer with the shared
 * state, and the step-2 button hands the state and the mode to MesPatches::etape2. Each change of
 * the state reruns actualiser, which takes the status kind, its text and the button rules from
 * MesPatches and only restyles the widgets. The sheet is held by a guarded pointer, so a second
 * click while it is open does nothing.
 */
#include "ui/view/vuemespatches.h"

#include "ui/mespatches.h"
#include "ui/modeapp.h"
#include "ui/view/boutonplein.h"
#include "ui/view/pageautresediteurs.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/indicateur.h"
#include "widgets/style.h"
#include "disks/view/mesbanquesview.h"
#include "platform/localisation.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Dark text colour of the step-2 button while it has its filled blue look.
const QColor kEncre(4, 22, 27);

// A frame outlined by a rounded rectangle, optionally filled.
class Cadre final : public QWidget {
public:
    // An invalid fond leaves the inside unfilled, so only the outline is drawn.
    Cadre(const QColor& fond, QWidget* parent)
        : QWidget(parent)
        , m_fond(fond)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Color::vkrLine, 1));
        p.setBrush(m_fond.isValid() ? QBrush(m_fond) : QBrush(Qt::NoBrush));
        // The half-point inset puts the 1-point line on whole pixels inside the widget; the radius
        // of 12 matches the one Arrondi draws.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    QColor m_fond;
};

// Laid over a view that paints its whole rectangle: the corners outside a rounded
// rectangle in the window's colour, and its outline, as if the view were clipped
// to it. It follows the size of the frame it is given and lets clicks through.
class Arrondi final : public QWidget {
public:
    // The overlay is a child of the frame and filters its events; raise puts it above the children
    // the frame already has.
    explicit Arrondi(QWidget* cadre)
        : QWidget(cadre)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        cadre->installEventFilter(this);
        setGeometry(cadre->rect());
        raise();
    }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override
    {
        // Resize keeps the overlay the frame's size; ChildAdded raises it again, because a child
        // added later would otherwise stack above it and hide the rounded corners.
        if (objet == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        // Returning false lets the frame still handle its own resize and child events.
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forme;
        forme.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        QPainterPath dehors;
        dehors.addRect(QRectF(rect()));
        // Subtracting the rounded shape from the full rectangle leaves only the four corners,
        // which take the window colour; with WA_NoSystemBackground the inside stays see-through.
        p.fillPath(dehors.subtracted(forme), Color::vkrBg);
        p.strokePath(forme, QPen(Color::vkrLine, 1));
    }
};

// A link-like button: a symbol, a text and an arrow, in blue.
class Lien final : public QAbstractButton {
public:
    // setText keeps the text on the button itself, although the child label is what shows it.
    Lien(const QString& texte, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(texte);
        setCursor(Qt::PointingHandCursor);
        auto* rangee = new QHBoxLayout(this);
        rangee->setContentsMargins(4, 2, 4, 2);
        rangee->setSpacing(8);
        // Each symbol label ignores the mouse, so a click anywhere on the row reaches the button.
        const auto symbole = [this](const QString& nom, qreal taille) {
            auto* l = new QLabel(this);
            l->setPixmap(Icones::pixmap(nom, Color::vkmBlue, taille, devicePixelRatioF()));
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            return l;
        };
        rangee->addWidget(symbole(QStringLiteral("questionmark.circle"), 14));
        auto* libelle = Style::texte(texte, Style::police(13, QFont::Medium), Color::vkmBlue, this);
        libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
        rangee->addWidget(libelle);
        rangee->addWidget(symbole(QStringLiteral("arrow.right"), 11));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // A QAbstractButton has no size of its own here, so the row layout's hint is used.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // Nothing is painted: the child labels make up the whole look.
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

VueMesPatches::VueMesPatches(Etat& etat, ModeApp& mode, QWidget* parent, EtatDisques* disques)
    : QWidget(parent)
    , m_etat(etat)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("VueMesPatches"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);

    // The banks view, embedded.
    auto* cadre = new QWidget(this);
    auto* dansCadre = new QVBoxLayout(cadre);
    dansCadre->setContentsMargins(0, 0, 0, 0);
    // Patches the banks view asks to create are passed on to MesPatches::creer against this page's
    // state.
    m_banques = new MesBanquesView(
        true, [this](const QList<Patch>& patches) { MesPatches::creer(m_etat, patches); }, m_etat.enCours(), cadre,
        disques);
    dansCadre->addWidget(m_banques);
    // Created after the banks view so that it stacks above it; the frame owns it.
    new Arrondi(cadre);
    // Stretch 1: the frame takes all the height the link and the bar leave.
    colonne->addWidget(cadre, 1);

    // The three texts are the link's wording in English, French and Spanish.
    m_lien = new Lien(L(QStringLiteral("Can’t find your patches? Here’s how for other developers"),
                        QStringLiteral("Vous ne trouvez pas vos patchs ? Voici la méthode pour les autres éditeurs"),
                        QStringLiteral("¿No encuentra sus patches? Este es el método para los demás desarrolladores")),
                      this);
    m_lien->setObjectName(QStringLiteral("lienAutres"));
    connect(m_lien, &QAbstractButton::clicked, this, &VueMesPatches::ouvrirAutres);
    colonne->addWidget(m_lien, 0, Qt::AlignLeft);

    // The bottom bar.
    auto* barre = new Cadre(Color::vkrPanel, this);
    barre->setObjectName(QStringLiteral("barre"));
    auto* rangee = new QHBoxLayout(barre);
    rangee->setContentsMargins(16, 10, 16, 10);
    rangee->setSpacing(14);
    m_indicateur = new Indicateur(14, barre);
    rangee->addWidget(m_indicateur);
    m_statut = new QLabel(barre);
    m_statut->setObjectName(QStringLiteral("statut"));
    m_statut->setTextFormat(Qt::PlainText);
    // Selectable, so the status text can be copied even when it is cut.
    m_statut->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A long text is cut by the bar rather than widening it.
    m_statut->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The Ignored policy lets the label shrink freely; this floor of 80 keeps some of it visible.
    m_statut->setMinimumWidth(80);
    rangee->addWidget(m_statut, 1);
    m_etape2 = new BoutonPlein(Style::police(14, QFont::DemiBold), 8, barre);
    m_etape2->setObjectName(QStringLiteral("etape2"));
    m_etape2->setTexte(tr("Étape 2 : Mon template"));
    m_etape2->setSymbole(QStringLiteral("arrow.right"), 13);
    m_etape2->setMarges(18);
    m_etape2->setFixedHeight(40);
    connect(m_etape2, &QAbstractButton::clicked, this, [this] { MesPatches::etape2(m_etat, m_mode); });
    rangee->addWidget(m_etape2);
    colonne->addWidget(barre);

    // Connected first, then called once, so the bar has its right look before the state ever
    // changes.
    connect(&m_etat, &Etat::changed, this, &VueMesPatches::actualiser);
    actualiser();
}

// m_autres is a QPointer: once the sheet has closed and deleted itself it is null, and this delete
// does nothing.
VueMesPatches::~VueMesPatches()
{
    delete m_autres;
}

void VueMesPatches::ouvrirAutres()
{
    // One sheet at a time: while one is open the link's clicks are ignored.
    if (m_autres)
        return;
    m_autres = new PageAutresEditeurs(this);
    // Closing deletes the sheet, which nulls m_autres, so the next click opens a fresh one.
    m_autres->setAttribute(Qt::WA_DeleteOnClose);
    m_autres->open();
}

void VueMesPatches::actualiser()
{
    // The banks view is marked busy for as long as a run is under way.
    m_banques->setOccupe(m_etat.enCours());

    const MesPatches::Statut statut = MesPatches::statut(m_etat);
    // The indicator shows only for the progression status.
    m_indicateur->setVisible(statut == MesPatches::Statut::progression);
    const QString texte = MesPatches::texteStatut(m_etat);
    switch (statut) {
    case MesPatches::Statut::progression: {
        // Progression: monospaced muted text on one line; the tooltip carries the whole text since
        // the bar may cut it.
        m_statut->setFont(Style::policeMono(12));
        Style::colorer(m_statut, Color::vkrMuted);
        m_statut->setWordWrap(false);
        // Removes the height cap a previous summary may have set.
        m_statut->setMaximumHeight(QWIDGETSIZE_MAX);
        // One line, cut by the bar when too long.
        m_statut->setText(texte);
        m_statut->setToolTip(texte);
        break;
    }
    case MesPatches::Statut::bilan: {
        m_statut->setFont(Style::police(12, QFont::DemiBold));
        Style::colorer(m_statut, Color::vkrAmber);
        m_statut->setWordWrap(true);
        // At most three lines shown; the whole text can still be selected.
        m_statut->setMaximumHeight(3 * QFontMetrics(m_statut->font()).lineSpacing() + 2);
        m_statut->setText(texte);
        // Cleared so the tooltip of an earlier progression text does not stay.
        m_statut->setToolTip(QString());
        break;
    }
    case MesPatches::Statut::compte:
        m_statut->setFont(Style::police(13));
        Style::colorer(m_statut, Color::vkrMuted);
        m_statut->setWordWrap(false);
        // Count: plain muted text on one line, with no height cap and no tooltip.
        m_statut->setMaximumHeight(QWIDGETSIZE_MAX);
        m_statut->setText(texte);
        m_statut->setToolTip(QString());
        break;
    }

    const bool pleine = MesPatches::etape2Pleine(m_etat);
    // The look (filled blue with dark text, or the plain button colours) and the enabled state
    // come from two separate MesPatches rules.
    m_etape2->setCouleurs(pleine ? Color::vkmBlue : Color::vkrButton, pleine ? kEncre : Color::vkrDim);
    m_etape2->setEnabled(MesPatches::etape2Active(m_etat));
}
