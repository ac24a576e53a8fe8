/*
 * Shows the patches of the current template, grouped by family, in a ListeChoisis view over a
 * ModeleChoisis model. Under the list sit a selection bar, an options block, a create button with
 * progress, and a dismissable tips box. Two kinds of "selection" coexist. Etat's selection holds
 * the ticked patches that the list shows. m_choix holds the rows clicked inside this list; it is
 * shared with the model, which draws their highlight, and the bar acts on it. Etat and ModeApp
 * signals drive the actualiser* methods, each re-syncing its part of the panel. While a build is
 * running, a timer refreshes the create button at each whole elapsed second.
 */
#include "ui/view/panneautemplate.h"

#include "ui/modeapp.h"
#include "ui/modelechoisis.h"
#include "ui/view/blocprogression.h"
#include "ui/view/boutonplein.h"
#include "ui/view/dialoguenommodele.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/etiquettemono.h"
#include "widgets/icones.h"
#include "widgets/interrupteurvk.h"
#include "widgets/style.h"
#include "platform/clock.h"
#include "platform/localisation.h"
#include "platform/text.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed colours used only in this file: the title, the family and bus labels, patch names and
// banks, the guide line, the ink on the filled create button, and the remove icon.
const QColor kTitre(245, 245, 247);
const QColor kFamille(168, 168, 176);
const QColor kBus(85, 85, 92);
const QColor kNom(216, 216, 222);
const QColor kBanque(94, 94, 102);
const QColor kGuide(36, 36, 42);
const QColor kEncre(4, 22, 27);
const QColor kRetirer(240, 122, 122);

// Row heights in pixels. A patch row is 26. A family header is 16 plus a 4 gap, plus 10 above it
// unless it is the list's first row: 20 for the first header, 30 for the others. kRetrait is the
// guide line's offset from the row's left edge.
constexpr int kHauteurPatch = 26;
constexpr int kHauteurFamille = 16;
constexpr int kEcartBlocs = 10;
constexpr int kEcartFamille = 4;
constexpr int kRetrait = 3;

// Draws the chosen-patches list: family headers (swatch, label, bus while the
// stems option is on) and patch rows (selection mark, name, bank), indented along
// a thin guide line.
class DelegueChoisis final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only the height matters here; the 100 width is a nominal value. A header's height must match
    // the offsets peindreFamille uses, or its text would be drawn outside the row.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (index.data(ModeleChoisis::GenreRole).value<ModeleChoisis::Genre>() == ModeleChoisis::Genre::famille) {
            // PremierRole marks the first header, which gets no top gap so the list starts flush
            // with its margin.
            const int haut = index.data(ModeleChoisis::PremierRole).toBool() ? 0 : kEcartBlocs;
            return {100, haut + kHauteurFamille + kEcartFamille};
        }
        return {100, kHauteurPatch};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // save and restore around the painting keep pen, brush, font and render hints from leaking
        // into the next row the view paints with the same painter.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        if (index.data(ModeleChoisis::GenreRole).value<ModeleChoisis::Genre>() == ModeleChoisis::Genre::famille)
            peindreFamille(p, r, index);
        else
            peindrePatch(p, r, index);
        p->restore();
    }

private:
    static void peindreFamille(QPainter* p, const QRect& r, const QModelIndex& index)
    {
        // The header line sits below the optional 10-pixel gap, in the same way sizeHint computed
        // it.
        const int haut = index.data(ModeleChoisis::PremierRole).toBool() ? 0 : kEcartBlocs;
        const QRect ligne(r.left(), r.top() + haut, r.width(), kHauteurFamille);
        // 8×8 family swatch at the left edge, centred on the line (centre minus 3.5), coloured
        // from the family key.
        const QRectF carre(ligne.left() + 0.5, ligne.center().y() - 3.5, 8, 8);
        p->setPen(Qt::NoPen);
        p->setBrush(Color::famille(index.data(ModeleChoisis::CleRole).toString()));
        p->drawRoundedRect(carre, 2, 2);

        const QFont police = Style::policeMono(10, QFont::Medium, 1);
        p->setFont(police);
        const QFontMetrics fm(police);
        const QString bus = index.data(ModeleChoisis::BusRole).toString();
        // Room is reserved on the right for the uppercased bus label, plus 2. For example, a
        // 200-pixel row with a bus 30 pixels wide gives largeurBus 32 and a label width of 200 −
        // 16 − 32 − 8 = 144, so a long family name is elided before it reaches the bus.
        const int largeurBus = bus.isEmpty() ? 0 : fm.horizontalAdvance(tt::text::upper(bus)) + 2;
        const QRect texte(ligne.left() + 16, ligne.top(), ligne.width() - 16 - largeurBus - 8, ligne.height());
        p->setPen(kFamille);
        p->drawText(texte, Qt::AlignLeft | Qt::AlignVCenter,
                    fm.elidedText(tt::text::upper(index.data().toString()), Qt::ElideRight, texte.width()));
        if (!bus.isEmpty()) {
            p->setPen(kBus);
            // The bus is right-aligned 8 pixels from the edge, inside the space the label left
            // free.
            p->drawText(ligne.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter, tt::text::upper(bus));
        }
    }

    static void peindrePatch(QPainter* p, const QRect& r, const QModelIndex& index)
    {
        // The guide line along the rows of a family.
        p->setPen(Qt::NoPen);
        p->setBrush(kGuide);
        p->drawRect(QRectF(r.left() + kRetrait, r.top(), 1, r.height()));

        // The row proper starts just right of the 1-pixel guide line, so the selection highlight
        // never covers the line.
        const QRect ligne = r.adjusted(kRetrait + 1, 0, 0, 0);
        const bool choisi = index.data(ModeleChoisis::ChoisiRole).toBool();
        if (choisi) {
            p->setBrush(Style::opacite(Color::vkmBlue, 0.16));
            p->drawRoundedRect(QRectF(ligne).adjusted(1, 1, -1, -1), 5, 5);
        }
        const int gauche = ligne.left() + 10;
        const int droite = ligne.right() - 8;
        const qreal cote = 13;
        // The pixmap is requested at the painting device's pixel ratio, so the 13-pixel mark stays
        // sharp on high-density screens.
        const QPixmap symbole = choisi ? Icones::pixmap(QStringLiteral("checkmark.circle.fill"), Color::vkmBlue, cote,
                                                        p->device()->devicePixelRatioF())
                                       : Icones::pixmap(QStringLiteral("circle"), Style::opacite(Qt::white, 0.3), cote,
                                                        p->device()->devicePixelRatioF());
        p->drawPixmap(QPointF(gauche, ligne.center().y() - cote / 2 + 0.5), symbole);

        const QFont policeBanque = Style::policeMono(10);
        const QFontMetrics fmBanque(policeBanque);
        // The bank is elided to 110 pixels at most, and its real width sets how much room the name
        // gets.
        const QString banque = fmBanque.elidedText(index.data(ModeleChoisis::BanqueRole).toString(), Qt::ElideRight, 110);
        const int largeurBanque = fmBanque.horizontalAdvance(banque);
        p->setFont(policeBanque);
        p->setPen(kBanque);
        p->drawText(QRect(droite - largeurBanque, ligne.top(), largeurBanque + 1, ligne.height()),
                    Qt::AlignRight | Qt::AlignVCenter, banque);

        const QFont policeNom = Style::police(12.5);
        const QFontMetrics fmNom(policeNom);
        const int xNom = gauche + int(cote) + 8;
        // The name runs from after the mark to 4 pixels before the bank, clamped at 0. For
        // example, with ligne.left 4 and right 303, gauche is 14, droite 295 and xNom 35; a
        // 60-pixel bank leaves 295 − 60 − 4 − 35 = 196 pixels for the name, elided to fit.
        const int largeurNom = qMax(0, droite - largeurBanque - 4 - xNom);
        p->setFont(policeNom);
        p->setPen(kNom);
        p->drawText(QRect(xNom, ligne.top(), largeurNom, ligne.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    fmNom.elidedText(index.data().toString(), Qt::ElideRight, largeurNom));
    }
};

// A one-point line in vkrLine across the panel.
QWidget* trait(QWidget* parent)
{
    // A 1-pixel-high strip. It has no fixed width, so the layout stretches it, and it is filled
    // through its Window palette colour with autoFillBackground.
    auto* ligne = new QWidget(parent);
    ligne->setFixedHeight(1);
    ligne->setAutoFillBackground(true);
    QPalette p = ligne->palette();
    p.setColor(QPalette::Window, Color::vkrLine);
    ligne->setPalette(p);
    return ligne;
}

// A widget filled with a colour (the selection bar).
class Fond final : public QWidget {
public:
    Fond(const QColor& couleur, QWidget* parent)
        : QWidget(parent)
        , m_couleur(couleur)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_couleur);
    }

private:
    QColor m_couleur;
};

// The build tips' box: gold, rounded, outlined, its close button in the top-right
// corner, over the margin kept for it.
class BoiteAstuces final : public QWidget {
public:
    using QWidget::QWidget;

    // The close button is positioned right away, then again on every resize, so it stays in the
    // top-right corner as the box's width changes.
    void setFermer(QWidget* fermer)
    {
        m_fermer = fermer;
        placer();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placer();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Style::opacite(Color::vkrGold, 0.35), 1));
        p.setBrush(Style::opacite(Color::vkrGold, 0.10));
        // Half-pixel inset for a crisp 1-pixel gold outline at 35%, over a 10% gold fill.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    void placer()
    {
        if (m_fermer) {
            // 5 pixels from the top and right edges. raise() keeps the button above the box's
            // laid-out rows, which it overlaps.
            m_fermer->move(width() - m_fermer->width() - 5, 5);
            m_fermer->raise();
        }
    }

    QWidget* m_fermer = nullptr;
};

} // namespace

// ---- The list ----------------------------------------------------------------------

ListeChoisis::ListeChoisis(QWidget* parent)
    : QListView(parent)
{
    // Qt's own selection, editing, dragging, context menu and focus are all switched off. Clicks
    // are interpreted by the mouse handlers below, and the highlight comes from the model's
    // ChoisiRole.
    setObjectName(QStringLiteral("listeChoisis"));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFrameShape(QFrame::NoFrame);
    // Rows do not share a height: headers (20 or 30) and patches (26) differ. Uniform sizes would
    // give every row the first row's height.
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMouseTracking(false);
    setFocusPolicy(Qt::NoFocus);
    setItemDelegate(new DelegueChoisis(this));
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral(
        "QListView { background: transparent; border: none; }"
        "QScrollBar:vertical { background: transparent; width: 7px; margin: 0px; }"
        "QScrollBar::handle:vertical { background: rgb(42,42,48); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
}

// Returns an empty rect when the model is not a ModeleChoisis or when it has no row for this id
// (ligne returns a negative value).
QRect ListeChoisis::rectPatch(const QString& id) const
{
    const auto* m = qobject_cast<const ModeleChoisis*>(model());
    const int ligne = m ? m->ligne(id) : -1;
    return ligne < 0 ? QRect() : visualRect(m->index(ligne));
}

// Linear scan that returns the rect of the first family header whose key matches. A missing key or
// a foreign model gives an empty rect.
QRect ListeChoisis::rectFamille(const QString& cle) const
{
    const auto* m = qobject_cast<const ModeleChoisis*>(model());
    if (!m)
        return {};
    for (int i = 0; i < m->rowCount(); ++i) {
        const QModelIndex index = m->index(i);
        if (index.data(ModeleChoisis::GenreRole).value<ModeleChoisis::Genre>() == ModeleChoisis::Genre::famille
            && index.data(ModeleChoisis::CleRole).toString() == cle)
            return visualRect(index);
    }
    return {};
}

void ListeChoisis::mousePressEvent(QMouseEvent* event)
{
    // Only a left press is remembered. The base class is not called, so QListView's own press
    // handling (selection, drag start) never runs.
    m_presse = event->button() == Qt::LeftButton ? QPersistentModelIndex(indexAt(event->position().toPoint()))
                                                 : QPersistentModelIndex();
    event->accept();
}

void ListeChoisis::mouseMoveEvent(QMouseEvent* event)
{
    // Moves are accepted and go no further, so no drag or rubber-band can start.
    event->accept();
}

void ListeChoisis::mouseDoubleClickEvent(QMouseEvent* event)
{
    // No double-click action: the second press is a click of its own.
    mousePressEvent(event);
}

void ListeChoisis::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click counts only when the left button is released on the same valid row it was pressed
    // on. m_presse is persistent, so if that row is removed between press and release it becomes
    // invalid and no click is emitted.
    if (event->button() != Qt::LeftButton || !index.isValid() || index != QModelIndex(m_presse)) {
        m_presse = QPersistentModelIndex();
        return;
    }
    m_presse = QPersistentModelIndex();
    // A family header reports its row number; a patch row reports its id, with Shift passed as the
    // second argument.
    if (index.data(ModeleChoisis::GenreRole).value<ModeleChoisis::Genre>() == ModeleChoisis::Genre::famille)
        Q_EMIT clicFamille(index.row());
    else
        Q_EMIT clicPatch(index.data(ModeleChoisis::IdRole).toString(), event->modifiers().testFlag(Qt::ShiftModifier));
}

// ---- The panel ---------------------------------------------------------------------

PanneauTemplate::PanneauTemplate(Etat& etat, ModeApp& mode, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("PanneauTemplate"));
    // The panel paints its own rounded background in paintEvent.
    setAttribute(Qt::WA_StyledBackground, false);

    auto* colonne = new QVBoxLayout(this);
    // The 1-pixel margin keeps child widgets off the outline drawn in paintEvent.
    colonne->setContentsMargins(1, 1, 1, 1);
    colonne->setSpacing(0);
    colonne->addWidget(construireEntete());
    colonne->addWidget(trait(this));

    // The chosen patches, or the invitation while nothing is ticked.
    auto* zone = new QWidget(this);
    auto* zoneColonne = new QVBoxLayout(zone);
    zoneColonne->setContentsMargins(14, 12, 8, 8);
    zoneColonne->setSpacing(0);
    m_invitation = Style::texte(tr("Cochez des patches à gauche : ils apparaissent ici, rangés par famille."),
                                Style::police(12), Color::vkrMuted, zone);
    m_invitation->setObjectName(QStringLiteral("invitation"));
    m_invitation->setWordWrap(true);
    m_invitation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    zoneColonne->addWidget(m_invitation);
    // The model reads m_choix directly, so changes to the click selection appear only after
    // choixChange(), which actualiserChoix calls.
    m_modele = new ModeleChoisis(m_choix, this);
    m_liste = new ListeChoisis(zone);
    m_liste->setModel(m_modele);
    zoneColonne->addWidget(m_liste, 1);
    zoneColonne->addStretch(0);
    colonne->addWidget(zone, 1);
    connect(m_liste, &ListeChoisis::clicPatch, this, &PanneauTemplate::cliquer);
    // The row is turned into a family key through the model. A row with no group gives null and
    // the click is ignored.
    connect(m_liste, &ListeChoisis::clicFamille, this, [this](int ligne) {
        if (const BuildGroup* g = m_modele->groupe(ligne))
            cliquerFamille(g->stem.key);
    });

    colonne->addWidget(construireBarre());
    colonne->addWidget(trait(this));
    colonne->addWidget(construireOptions());
    colonne->addWidget(construireActions());

    connect(&m_etat, &Etat::selectionChanged, this, &PanneauTemplate::actualiserListe);
    connect(&m_etat, &Etat::ordreFamillesChanged, this, &PanneauTemplate::actualiserListe);
    // Only the stems option changes the list, because it decides whether the headers carry a bus.
    // The toggles are resynced for every option.
    connect(&m_etat, &Etat::optionChanged, this, [this](Etat::Option option) {
        if (option == Etat::Option::stems)
            actualiserListe();
        actualiserOptions();
    });
    connect(&m_etat, &Etat::selectionChanged, this, &PanneauTemplate::actualiserEntete);
    connect(&m_etat, &Etat::modeleCourantChanged, this, &PanneauTemplate::actualiserEntete);
    connect(&m_etat, &Etat::enCoursChanged, this, &PanneauTemplate::actualiserEntete);
    connect(&m_etat, &Etat::selectionChanged, this, &PanneauTemplate::actualiserBouton);
    connect(&m_etat, &Etat::enCoursChanged, this, &PanneauTemplate::actualiserBouton);
    connect(&m_etat, &Etat::debutCreationChanged, this, &PanneauTemplate::actualiserBouton);
    connect(&m_mode, &ModeApp::modeChanged, this, &PanneauTemplate::actualiserMode);

    // The initial sync needs every member created by the construire* calls above. actualiserMode
    // ends by calling actualiserBouton, so the create button is initialised there too.
    actualiserListe();
    actualiserEntete();
    actualiserOptions();
    actualiserMode();
}

PanneauTemplate::~PanneauTemplate()
{
    delete m_dialogue;
}

bool PanneauTemplate::build() const
{
    // Whether the app's current mode counts as build mode for Panneau; the options, the tips and
    // the button text depend on it.
    return Panneau::modeBuild(m_mode.mode());
}

QWidget* PanneauTemplate::construireEntete()
{
    auto* entete = new QWidget(this);
    entete->setObjectName(QStringLiteral("entete"));
    auto* rangee = new QHBoxLayout(entete);
    rangee->setContentsMargins(16, 14, 12, 12);
    rangee->setSpacing(8);

    auto* titres = new QVBoxLayout;
    titres->setSpacing(3);
    auto* titre = Style::texte(tr("Mon template"), Style::police(15, QFont::Medium), kTitre, entete);
    titre->setObjectName(QStringLiteral("titre"));
    titres->addWidget(titre);
    // Starts empty; its text and colour come from actualiserEntete.
    m_sousTitre = new EtiquetteMono(QString(), Color::vkrDim, 10, entete);
    m_sousTitre->setObjectName(QStringLiteral("sousTitre"));
    titres->addWidget(m_sousTitre);
    rangee->addLayout(titres, 1);

    m_corbeille = new QToolButton(entete);
    m_corbeille->setObjectName(QStringLiteral("corbeille"));
    m_corbeille->setAutoRaise(true);
    m_corbeille->setIconSize(QSize(15, 15));
    m_corbeille->setCursor(Qt::PointingHandCursor);
    m_corbeille->setToolTip(tr("Retirer tous les patches du template (les modèles enregistrés ne changent pas)"));
    m_corbeille->setAccessibleName(tr("Vider"));
    m_corbeille->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 3px; }"));
    connect(m_corbeille, &QToolButton::clicked, this, &PanneauTemplate::vider);
    rangee->addWidget(m_corbeille, 0, Qt::AlignVCenter);

    m_modeles = new QToolButton(entete);
    m_modeles->setObjectName(QStringLiteral("modeles"));
    m_modeles->setText(tt::text::upper(tr("Modèles")));
    m_modeles->setFont(Style::policeMono(10, QFont::Medium, 1));
    m_modeles->setPopupMode(QToolButton::InstantPopup);
    m_modeles->setCursor(Qt::PointingHandCursor);
    m_modeles->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; background: transparent; color: rgb(138,138,146); padding: 3px 2px; }"
        "QToolButton:hover { color: rgb(232,232,236); }"
        "QToolButton::menu-indicator { image: none; width: 0px; }"));
    auto* menu = new QMenu(m_modeles);
    menu->setObjectName(QStringLiteral("menuModeles"));
    // The menu is rebuilt on every aboutToShow, so its entries follow the current state instead of
    // the state at construction time.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { remplirMenu(menu); });
    m_modeles->setMenu(menu);
    rangee->addWidget(m_modeles, 0, Qt::AlignVCenter);
    return entete;
}

QWidget* PanneauTemplate::construireBarre()
{
    // The selection bar is a flat fill of blue at 6% holding the count and the two buttons. It
    // stays hidden until m_choix.barre() is true.
    m_barre = new Fond(Style::opacite(Color::vkmBlue, 0.06), this);
    m_barre->setObjectName(QStringLiteral("barreSelection"));
    auto* rangee = new QHBoxLayout(m_barre);
    rangee->setContentsMargins(16, 7, 12, 7);
    rangee->setSpacing(10);
    m_compte = Style::texte(QString(), Style::police(12, QFont::DemiBold), Color::vkmBlue, m_barre);
    m_compte->setObjectName(QStringLiteral("compte"));
    rangee->addWidget(m_compte);
    rangee->addStretch(1);

    m_deselectionner = new QPushButton(tr("Désélectionner"), m_barre);
    m_deselectionner->setObjectName(QStringLiteral("deselectionner"));
    m_deselectionner->setFlat(true);
    m_deselectionner->setFont(Style::police(12));
    m_deselectionner->setCursor(Qt::PointingHandCursor);
    m_deselectionner->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; background: transparent; color: rgb(138,138,146); padding: 2px 4px; }"
        "QPushButton:hover { color: rgb(232,232,236); }"));
    connect(m_deselectionner, &QPushButton::clicked, this, &PanneauTemplate::deselectionner);
    rangee->addWidget(m_deselectionner);

    m_retirer = new QPushButton(tr("Retirer"), m_barre);
    m_retirer->setObjectName(QStringLiteral("retirer"));
    m_retirer->setIcon(Icones::icone(QStringLiteral("trash"), kRetirer));
    m_retirer->setIconSize(QSize(12, 12));
    m_retirer->setFont(Style::police(12, QFont::DemiBold));
    m_retirer->setFixedHeight(28);
    m_retirer->setCursor(Qt::PointingHandCursor);
    m_retirer->setStyleSheet(QStringLiteral(
        "QPushButton { color: rgb(240,122,122); background-color: rgba(229,91,91,0.18); border: none;"
        " border-radius: 7px; padding: 0px 11px; }"
        "QPushButton:hover { background-color: rgba(229,91,91,0.26); }"
        "QPushButton:pressed { background-color: rgba(229,91,91,0.34); }"));
    // The Remove button and the shortcuts both go through retirerChoisis, which also refreshes the
    // bar.
    connect(m_retirer, &QPushButton::clicked, this, &PanneauTemplate::retirerChoisis);
    // The Delete key, with the button: only while the bar shows.
    m_supprimer = new QAction(m_retirer);
    // Delete and Backspace both trigger removal, anywhere in the window. The lambda rechecks
    // m_choix.barre(), so a shortcut that fires while the bar has nothing to act on does nothing.
    m_supprimer->setShortcuts({QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)});
    m_supprimer->setShortcutContext(Qt::WindowShortcut);
    connect(m_supprimer, &QAction::triggered, this, [this] {
        if (m_choix.barre())
            retirerChoisis();
    });
    m_retirer->addAction(m_supprimer);
    rangee->addWidget(m_retirer);
    m_barre->hide();
    return m_barre;
}

QWidget* PanneauTemplate::construireOptions()
{
    auto* bloc = new QWidget(this);
    bloc->setObjectName(QStringLiteral("options"));
    auto* colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(16, 14, 16, 12);
    colonne->setSpacing(8);

    m_explication = Style::texte(tr("Projet écrit en moins d’une seconde : une pile par famille, une sous-pile par "
                                    "banque, déjà routées vers les stems. TesmoraDeck termine le projet dans Logic."),
                                 Style::police(11.5), Style::opacite(Qt::white, 0.75), bloc);
    m_explication->setObjectName(QStringLiteral("explication"));
    m_explication->setWordWrap(true);
    colonne->addWidget(m_explication);

    m_blocInterrupteurs = new QWidget(bloc);
    auto* liste = new QVBoxLayout(m_blocInterrupteurs);
    liste->setContentsMargins(0, 0, 0, 0);
    liste->setSpacing(8);
    // One switch per Panneau::interrupteurs() entry, appended to m_interrupteurs in the same
    // order. actualiserOptions depends on that index alignment.
    for (const Panneau::Interrupteur& i : Panneau::interrupteurs()) {
        auto* interrupteur = new InterrupteurVK(::tr(i.libelle), m_blocInterrupteurs);
        interrupteur->setObjectName(Etat::cle(i.option));
        if (i.option == Etat::Option::enregistrerPatches)
            interrupteur->setToolTip(tr("Après le chargement dans Kontakt, la piste est enregistrée dans la Bibliothèque "
                                        "de Logic (Éditeur › Banque) : la prochaine fois, l’instrument se crée en 1 à 2 "
                                        "secondes, déjà réglé."));
        const Etat::Option option = i.option;
        // Etat is written only when the value differs. actualiserOptions calls setChecked, which
        // emits toggled again, and this guard keeps that echo from writing back.
        connect(interrupteur, &QAbstractButton::toggled, this, [this, option](bool valeur) {
            if (m_etat.option(option) != valeur)
                m_etat.setOption(option, valeur);
        });
        // Entries flagged retrait are indented 36 pixels beneath the switch before them.
        if (i.retrait) {
            auto* rangee = new QHBoxLayout;
            rangee->setContentsMargins(36, 0, 0, 0);
            rangee->addWidget(interrupteur);
            liste->addLayout(rangee);
        } else {
            liste->addWidget(interrupteur);
        }
        m_interrupteurs.append(interrupteur);
    }
    colonne->addWidget(m_blocInterrupteurs);
    return bloc;
}

QWidget* PanneauTemplate::construireActions()
{
    auto* bloc = new QWidget(this);
    bloc->setObjectName(QStringLiteral("actions"));
    auto* colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(16, 0, 16, 16);
    colonne->setSpacing(10);

    m_creer = new BoutonPlein(Style::police(14, QFont::DemiBold), 8, bloc);
    m_creer->setObjectName(QStringLiteral("creer"));
    m_creer->setFixedHeight(44);
    m_creer->setChiffresFixes(true);
    m_creer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // build() is read when the button is clicked, so the launch uses the mode in force at that
    // moment.
    connect(m_creer, &QAbstractButton::clicked, this, [this] { Panneau::lancer(m_etat, build()); });
    colonne->addWidget(m_creer);

    m_ouvrir = new QCheckBox(tr("Ouvrir dans Logic"), bloc);
    m_ouvrir->setObjectName(QStringLiteral("ouvrirDansLogic"));
    m_ouvrir->setFont(Style::police(12.5));
    m_ouvrir->setCursor(Qt::PointingHandCursor);
    m_ouvrir->setToolTip(tr("Décochez pour créer plusieurs templates à la suite sans ouvrir Logic : chaque projet est "
                            "simplement enregistré."));
    // Initialised from Etat; afterwards the box writes Etat only on a real change, and
    // actualiserOptions writes it back the other way.
    m_ouvrir->setChecked(m_etat.ouvrirDansLogic());
    connect(m_ouvrir, &QCheckBox::toggled, this, [this](bool valeur) {
        if (m_etat.ouvrirDansLogic() != valeur)
            m_etat.setOuvrirDansLogic(valeur);
    });
    colonne->addWidget(m_ouvrir);

    colonne->addWidget(construireAstuces());

    m_progression = new BlocProgression(m_etat, 110, true, bloc);
    colonne->addWidget(m_progression);
    return bloc;
}

QWidget* PanneauTemplate::construireAstuces()
{
    auto* boite = new BoiteAstuces(this);
    // m_astuces is the box itself, so actualiserMode and the close button show and hide the whole
    // box.
    m_astuces = boite;
    boite->setObjectName(QStringLiteral("astuces"));
    auto* colonne = new QVBoxLayout(boite);
    // The 26-pixel right margin keeps the text clear of the 18-pixel close button placed 5 pixels
    // from the edge (5 + 18 = 23).
    colonne->setContentsMargins(10, 10, 26, 10);
    colonne->setSpacing(10);
    // Adds one tips row: a 20-pixel gold icon in a 26-pixel column, and word-wrapped text taking
    // the rest of the width.
    const auto rangee = [boite, colonne](const QString& symbole, const QString& texte) {
        auto* r = new QHBoxLayout;
        r->setSpacing(10);
        auto* icone = new QLabel(boite);
        icone->setPixmap(Icones::pixmap(symbole, Color::vkrGold, 20, boite->devicePixelRatioF()));
        icone->setFixedWidth(26);
        icone->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        r->addWidget(icone, 0, Qt::AlignTop);
        auto* label = Style::texte(texte, Style::police(11.5), Style::opacite(Qt::white, 0.82), boite);
        label->setWordWrap(true);
        r->addWidget(label, 1, Qt::AlignTop);
        colonne->addLayout(r);
    };
    rangee(QStringLiteral("wifi.slash"),
           tr("Astuce : coupe le réseau (Wi-Fi ou Ethernet) pendant la création, elle sera plus rapide et plus stable "
              "(Kontakt 8 interroge sa boutique en ligne à chaque chargement)."));
    rangee(QStringLiteral("speedometer"),
           tr("Plus rapide : une fois pour toutes, dans Logic : Piste › Nouvelles pistes…, Instrument logiciel, menu "
              "Instrument : « Tranche de console vide ». Sinon chaque nouvelle piste ouvre d’abord l’instrument par "
              "défaut (souvent Kontakt) avant le bon patch."));

    m_fermerAstuces = new QToolButton(boite);
    m_fermerAstuces->setObjectName(QStringLiteral("fermerAstuces"));
    m_fermerAstuces->setIcon(Icones::icone(QStringLiteral("xmark"), Style::opacite(Qt::white, 0.6)));
    m_fermerAstuces->setIconSize(QSize(10, 10));
    m_fermerAstuces->setAutoRaise(true);
    m_fermerAstuces->setCursor(Qt::PointingHandCursor);
    m_fermerAstuces->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 3px; }"));
    m_fermerAstuces->setToolTip(tr("Masquer (ces astuces restent dans l’aide)"));
    m_fermerAstuces->setFixedSize(18, 18);
    // Clicking calls Panneau::masquerAstuce and hides the box immediately.
    connect(m_fermerAstuces, &QToolButton::clicked, this, [this] {
        Panneau::masquerAstuce();
        m_astuces->hide();
    });
    boite->setFermer(m_fermerAstuces);
    return boite;
}

void PanneauTemplate::remplirMenu(QMenu* menu)
{
    // Cleared first because the same QMenu is filled each time; without this, entries would pile
    // up on each opening.
    menu->clear();
    for (const MenuModeles::Entree& e : MenuModeles::entrees(m_etat)) {
        switch (e.genre) {
        case MenuModeles::Entree::Genre::separateur:
            menu->addSeparator();
            break;
        case MenuModeles::Entree::Genre::enregistrer: {
            // The save entry opens the name dialog; it stays visible but is disabled when the
            // entry says it is not active.
            QAction* a = menu->addAction(e.texte, this, &PanneauTemplate::demanderNom);
            a->setEnabled(e.actif);
            break;
        }
        case MenuModeles::Entree::Genre::modele: {
            // The path is copied into the lambda, so the action still holds its own value after e
            // goes out of scope.
            const QString chemin = e.chemin;
            menu->addAction(e.texte, this, [this, chemin] { m_etat.ouvrirModele(chemin); });
            break;
        }
        case MenuModeles::Entree::Genre::toutVider:
            // After clearing everything, the click selection is dropped too, because its rows are
            // no longer listed.
            menu->addAction(e.texte, this, [this] {
                MenuModeles::toutVider(m_etat);
                m_choix.deselectionner();
                actualiserChoix();
            });
            break;
        }
    }
}

QMenu* PanneauTemplate::menuModeles()
{
    // Fills the header button's menu with current entries and returns it without showing it.
    QMenu* menu = m_modeles->menu();
    remplirMenu(menu);
    return menu;
}

// ---- Actions -----------------------------------------------------------------------

void PanneauTemplate::cliquer(const QString& id, bool shift)
{
    // The current groups are passed because m_choix resolves the id, and with Shift a range,
    // against the groups as listed.
    m_choix.cliquer(m_etat.groupes(), id, shift);
    actualiserChoix();
}

void PanneauTemplate::cliquerFamille(const QString& cle)
{
    // The family key is matched against the groups the model currently shows. The first match
    // toggles that family in m_choix. With no match, only the refresh below runs.
    for (const BuildGroup& g : m_modele->groupes()) {
        if (g.stem.key == cle) {
            m_choix.cliquerFamille(g);
            break;
        }
    }
    actualiserChoix();
}

void PanneauTemplate::retirerChoisis()
{
    m_choix.retirer(m_etat);
    actualiserChoix();
}

void PanneauTemplate::deselectionner()
{
    m_choix.deselectionner();
    actualiserChoix();
}

void PanneauTemplate::vider()
{
    // Same condition that enables the trash button, rechecked here so a call made while it is
    // inactive changes nothing.
    if (!Panneau::corbeilleActive(m_etat))
        return;
    Panneau::vider(m_etat);
    // Rows no longer listed leave the selection too.
    m_choix.deselectionner();
    actualiserChoix();
}

void PanneauTemplate::demanderNom()
{
    // Nothing to save with an empty selection; the dialog is not opened.
    if (m_etat.selection().isEmpty())
        return;
    m_nomModele = MenuModeles::nomPropose(m_etat);
    // A dialog still open from an earlier request is closed before the new one replaces the
    // pointer.
    if (m_dialogue)
        m_dialogue->close();
    m_dialogue = new DialogueNomModele(m_etat, m_nomModele, this);
    // open() shows the dialog window-modally and returns immediately. The name field is then fully
    // selected, so typing replaces the proposed name.
    m_dialogue->open();
    m_dialogue->champ()->selectAll();
}

// ---- Following the state -----------------------------------------------------------

void PanneauTemplate::actualiserListe()
{
    // The model is rebuilt from Etat's groups and its stems flag. The invitation and the list are
    // never shown together; the ticked-patch selection decides which one shows.
    m_modele->actualiser(m_etat.groupes(), m_etat.stems());
    const bool vide = m_etat.selection().isEmpty();
    m_invitation->setVisible(vide);
    m_liste->setVisible(!vide);
}

void PanneauTemplate::actualiserChoix()
{
    // The model is told that m_choix changed so the highlights repaint. The bar and the count then
    // follow m_choix.
    m_modele->choixChange();
    m_barre->setVisible(m_choix.barre());
    // The count is passed as qint64 to match the %lld in the text.
    m_compte->setText(::tr("%lld sélectionnée(s)", qint64(m_choix.choisis().size())));
}

void PanneauTemplate::actualiserEntete()
{
    // The subtitle and the trash icon turn brighter as soon as something is ticked. Whether the
    // trash is enabled is decided separately by corbeilleActive, so it can be dimmed and enabled,
    // or bright and disabled.
    const bool coches = !m_etat.selection().isEmpty();
    m_sousTitre->setTexte(Panneau::sousTitre(m_etat));
    m_sousTitre->setCouleur(coches ? Color::vkmBlue : Color::vkrDim);
    m_corbeille->setIcon(Icones::icone(QStringLiteral("trash"), coches ? Color::vkrMuted : Color::vkrDim));
    m_corbeille->setEnabled(Panneau::corbeilleActive(m_etat));
}

void PanneauTemplate::actualiserOptions()
{
    const QList<Panneau::Interrupteur>& liste = Panneau::interrupteurs();
    // The index links each Panneau::interrupteurs() entry to the switch built for it in
    // construireOptions. A switch is only set when its value differs, to avoid extra toggled
    // signals.
    for (qsizetype i = 0; i < liste.size(); ++i) {
        InterrupteurVK* interrupteur = m_interrupteurs.at(i);
        const bool valeur = m_etat.option(liste.at(i).option);
        if (interrupteur->isChecked() != valeur)
            interrupteur->setChecked(valeur);
        interrupteur->setEnabled(Panneau::actif(liste.at(i).option, m_etat));
    }
    if (m_ouvrir->isChecked() != m_etat.ouvrirDansLogic())
        m_ouvrir->setChecked(m_etat.ouvrirDansLogic());
}

void PanneauTemplate::actualiserBouton()
{
    const bool build = this->build();
    // The text is computed from the state, the mode and the current clock time. This is why it is
    // recomputed every second during a run.
    m_creer->setTexte(Panneau::texteBouton(m_etat, build, tt::clock().now()));
    m_creer->setOccupe(m_etat.enCours());
    m_creer->setEnabled(Panneau::boutonActif(m_etat));
    if (Panneau::boutonPlein(m_etat))
        m_creer->setCouleurs(Color::vkmBlue, kEncre);
    else
        m_creer->setCouleurs(Color::vkrButton, Color::vkrDim);
    // While a run is in progress and has a start time, the next refresh is scheduled at the next
    // whole elapsed second; otherwise the pending refresh is cancelled.
    if (m_etat.enCours() && m_etat.debutCreation())
        planifierSeconde();
    else
        m_seconde.annuler();
}

void PanneauTemplate::planifierSeconde()
{
    // The next whole second of the run.
    const qint64 ecoule = m_etat.debutCreation()->msecsTo(tt::clock().now());
    // Milliseconds until the next multiple of 1000 since the start. The double modulo keeps the
    // remainder positive even when the clock reads before the start. Examples: 2350 elapsed gives
    // 650, 3000 gives 1000 rather than 0, and −200 gives 200. Because the wait is never 0, the
    // timer cannot fire in a tight loop.
    const qint64 reste = 1000 - ((ecoule % 1000) + 1000) % 1000;
    m_seconde.lancer(std::chrono::milliseconds(reste), [this] { actualiserBouton(); });
}

void PanneauTemplate::actualiserMode()
{
    // Build mode shows the option switches. Other modes show the explanation and the open-in-Logic
    // box. Panneau::astuceVisible decides the tips box for the given mode.
    const bool build = this->build();
    m_explication->setVisible(!build);
    m_blocInterrupteurs->setVisible(build);
    m_ouvrir->setVisible(!build);
    m_astuces->setVisible(Panneau::astuceVisible(build));
    // The create button's text depends on the mode, so it is refreshed too.
    actualiserBouton();
}

void PanneauTemplate::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Color::vkrLine, 1));
    p.setBrush(Color::vkrPanel);
    // A rounded panel with a 1-pixel vkrLine outline inset by half a pixel over vkrPanel. The
    // layout's 1-pixel margin keeps it visible around the children.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
