/*
 * Builds a panel with a header and one line per bank: warning text, instructions, an untick-all
 * link and a selection button, then the bank lines. setPanneau pushes a PanneauAnciens into the
 * labels, the buttons and ModeleBanquesAnciennes, then lays everything out through plan. disposer
 * and hauteurPour both use plan, so the reported height always matches the geometry. The
 * delegate's static disposition gives each line's rectangles, and paint, editorEvent, helpEvent
 * and the viewport event filter all reuse it, so drawing, clicks, tooltips and the hand cursor
 * agree. Ticks reach the page as cocheChangee, and line button presses reach it as banqueDemandee.
 */
#include "quickpatches/view/vueanciens.h"

#include "quickpatches/view/dessin.h"

#include "widgets/palette.h"
#include "disks/view/symboles.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QWheelEvent>

using PageSynthes::Action;
using PageSynthes::LigneBanque;

namespace {

// The bank name is demi-bold while the bank still has instruments to make, because paint passes
// restants > 0 here, and normal once it is done.
QFont fCle(bool gras)
{
    return DessinRapide::police(13, gras ? QFont::DemiBold : QFont::Normal);
}
QFont fTexte()
{
    return DessinRapide::police(11.5);
}
QFont fBouton()
{
    return DessinRapide::police(12);
}

} // namespace

// ---- ModeleBanquesAnciennes ---------------------------------------------------------------------------

ModeleBanquesAnciennes::ModeleBanquesAnciennes(QObject* parent)
    : QAbstractListModel(parent)
{
}

// Compares keys position by position, so a change in count or order counts as different banks.
// Example: old [A,B] and new [B,A] give a full reset, because rows no longer map to their old
// indexes.
void ModeleBanquesAnciennes::setLignes(const QList<LigneBanque>& lignes)
{
    bool memes = lignes.size() == m_lignes.size();
    for (qsizetype i = 0; memes && i < lignes.size(); ++i)
        memes = lignes.at(i).cle == m_lignes.at(i).cle;
    // Keys differ, so the view must reset rather than patch rows.
    if (!memes) {
        beginResetModel();
        m_lignes = lignes;
        endResetModel();
        return;
    }
    // Same banks and same contents, so nothing is emitted and rebuilding an identical panel
    // repaints nothing.
    if (lignes == m_lignes)
        return;
    // Same keys in the same order with some field changed (tick, count or action), so one
    // dataChanged over every row repaints without a reset and keeps the view's state.
    m_lignes = lignes;
    if (!m_lignes.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_lignes.size()) - 1));
}

// A linear scan that returns the first match, so with duplicate keys the earlier line wins.
int ModeleBanquesAnciennes::rang(const QString& cle) const
{
    for (qsizetype i = 0; i < m_lignes.size(); ++i)
        if (m_lignes.at(i).cle == cle)
            return int(i);
    return -1;
}

int ModeleBanquesAnciennes::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lignes.size());
}

QVariant ModeleBanquesAnciennes::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lignes.size())
        return {};
    const LigneBanque& l = m_lignes.at(index.row());
    // DisplayRole and CleRole both yield the key. CheckStateRole answers only for lines with
    // something remaining, and an empty variant there makes the view show no check box.
    switch (role) {
    case Qt::DisplayRole:
    case CleRole:
        return l.cle;
    case RestantsRole:
        return l.restants;
    case TotalRole:
        return l.total;
    case Qt::CheckStateRole:
        if (l.restants > 0)
            return l.coche ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ToolTipRole:
        return l.action.aide.isEmpty() ? QVariant() : QVariant(l.action.aide);
    default:
        return {};
    }
}

// Only CheckStateRole on a line with restants > 0 is accepted. Every other call returns false and
// changes nothing.
bool ModeleBanquesAnciennes::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_lignes.size())
        return false;
    LigneBanque& l = m_lignes[index.row()];
    if (l.restants <= 0)
        return false;
    // Accepts either a Qt::CheckState or a plain bool. Qt::Checked or true ticks the line, and
    // anything else unticks it.
    const bool coche = value.value<Qt::CheckState>() == Qt::Checked
        || (value.typeId() == QMetaType::Bool && value.toBool());
    if (coche != l.coche) {
        l.coche = coche;
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    }
    // Emitted even when the tick did not change, so the page still hears the request and can
    // answer with a new panel.
    Q_EMIT cocheChangee(l.cle, coche);
    return true;
}

Qt::ItemFlags ModeleBanquesAnciennes::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_lignes.size())
        return Qt::NoItemFlags;
    // Lines are never selectable. They only get a check box while instruments remain.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (m_lignes.at(index.row()).restants > 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// ---- DelegueBanquesAnciennes --------------------------------------------------------------------------

DelegueBanquesAnciennes::DelegueBanquesAnciennes(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// Columns run left to right, each followed by a 10 px gap. Example with a line at left 0 and top
// 30: coche (0,30,18,24), cle (28,30,420,24), compte (458,30,90,24), and the action starts at x =
// 558. A button is centred vertically in the 24 px line. Done text spans the full line height and
// only its own width.
DelegueBanquesAnciennes::Disposition DelegueBanquesAnciennes::disposition(const QRect& ligne, const LigneBanque& l)
{
    Disposition d;
    const int haut = ligne.top();
    int x = ligne.left();
    d.coche = QRect(x, haut, kCoche, kHauteur);
    x += kCoche + kEcartColonnes;
    d.cle = QRect(x, haut, kCle, kHauteur);
    x += kCle + kEcartColonnes;
    d.compte = QRect(x, haut, kCompte, kHauteur);
    x += kCompte + kEcartColonnes;
    if (l.action.genre == Action::Genre::bouton) {
        const int w = DessinRapide::largeurBouton(l.action.texte, fBouton());
        d.bouton = QRect(x, haut + (kHauteur - DessinRapide::kHauteurBouton) / 2, w, DessinRapide::kHauteurBouton);
    } else {
        d.bouton = QRect(x, haut, QFontMetrics(fTexte()).horizontalAdvance(l.action.texte), kHauteur);
    }
    return d;
}

QSize DelegueBanquesAnciennes::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Each row is 30 px tall. disposition uses only the top 24 px, so the 6 px gap stays blank
    // below every line.
    return {option.rect.width(), kHauteur + kEcart};
}

void DelegueBanquesAnciennes::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    // Line data comes from ligne(), so with any other model nothing is drawn.
    const auto* modele = qobject_cast<const ModeleBanquesAnciennes*>(index.model());
    if (!modele)
        return;
    const LigneBanque& l = modele->ligne(index.row());
    const Disposition d = disposition(option.rect, l);
    // Counts drawn lines for lignesPeintes, which reads and zeroes the count.
    ++m_peintes;
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);

    const bool reste = l.restants > 0;
    if (reste) {
        // The same tick box as the page's "hide" box.
        Symboles::caseACocher(p, QRectF(d.coche.center().x() - 7, d.coche.center().y() - 7, 14, 14), l.coche, true);
    } else {
        DessinRapide::symbole(p, QStringLiteral("checkmark.square.fill"),
                              QRectF(d.coche.center().x() - 7, d.coche.center().y() - 7, 14, 14), Color::vkrGreen);
    }

    const QFont cle = fCle(reste);
    p.setFont(cle);
    p.setPen(reste ? Color::vkrText : Color::vkrMuted);
    p.drawText(d.cle, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(cle).elidedText(l.cle, Qt::ElideRight, d.cle.width()));

    p.setFont(fTexte());
    p.setPen(Color::vkrMuted);
    p.drawText(d.compte, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(fTexte()).elidedText(l.compte, Qt::ElideRight, d.compte.width()));

    if (l.action.genre == Action::Genre::bouton) {
        // The button looks hovered only while the mouse position lies inside its rectangle.
        // VueAnciens::eventFilter updates the viewport on every move so this state refreshes.
        DessinRapide::bouton(p, d.bouton, l.action.texte, fBouton(), l.action.actif,
                             d.bouton.contains(DessinRapide::souris(option)));
    } else {
        p.setFont(fTexte());
        p.setPen(Color::vkrGreen);
        p.drawText(d.bouton, Qt::AlignLeft | Qt::AlignVCenter, l.action.texte);
    }
    p.restore();
}

bool DelegueBanquesAnciennes::editorEvent(QEvent* event, QAbstractItemModel* model,
                                          const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto* modele = qobject_cast<const ModeleBanquesAnciennes*>(model);
    if (!modele)
        return false;
    // When the event carries no point, clic.pris alone decides whether the event is consumed.
    const DessinRapide::Clic clic = DessinRapide::clic(event);
    if (!clic.point)
        return clic.pris;
    const LigneBanque& l = modele->ligne(index.row());
    const Disposition d = disposition(option.rect, l);
    const QPoint pos = *clic.point;
    // A click on the tick goes through setData, which emits cocheChangee, instead of changing the
    // line here.
    if (l.restants > 0 && d.coche.contains(pos)) {
        model->setData(index, l.coche ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return true;
    }
    // A press on a disabled button, or on the done text, emits nothing.
    if (l.action.genre == Action::Genre::bouton && l.action.actif && d.bouton.contains(pos))
        Q_EMIT creationDemandee(l.cle);
    // Any other click with a point is swallowed, so clicks elsewhere on the line do nothing.
    return true;
}

bool DelegueBanquesAnciennes::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                        const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto* modele = qobject_cast<const ModeleBanquesAnciennes*>(index.model());
    if (!modele || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const LigneBanque& l = modele->ligne(index.row());
    const Disposition d = disposition(option.rect, l);
    // The tooltip is bound to d.bouton, so it disappears once the mouse leaves the button.
    if (l.action.genre == Action::Genre::bouton && !l.action.aide.isEmpty() && d.bouton.contains(event->pos())) {
        QToolTip::showText(event->globalPos(), l.action.aide, view->viewport(), d.bouton);
        return true;
    }
    // Consumes every other tooltip event, so the model's ToolTipRole never shows for the rest of
    // the line.
    QToolTip::hideText();
    return true;
}

// ---- ListeBanquesAnciennes ----------------------------------------------------------------------------

ListeBanquesAnciennes::ListeBanquesAnciennes(QWidget* parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("banques"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setAutoScroll(false);
    setUniformItemSizes(true);
    // Mouse tracking sends MouseMove to the viewport without a pressed button, which the panel's
    // event filter needs for the cursor and button hover.
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

// Example: 3 lines give 3 × (24 + 6) = 90 px.
int ListeBanquesAnciennes::hauteurPour(qsizetype lignes)
{
    // Every line keeps its gap below it, the last one's included.
    return int(lignes) * (DelegueBanquesAnciennes::kHauteur + DelegueBanquesAnciennes::kEcart);
}

void ListeBanquesAnciennes::wheelEvent(QWheelEvent* event)
{
    // Ignoring the wheel lets it pass to the parent, so the surrounding list region scrolls
    // instead of this list.
    event->ignore();
}

// ---- BoutonRapide ----------------------------------------------------------------------------

BoutonRapide::BoutonRapide(QWidget* parent)
    : QAbstractButton(parent)
{
    setFont(fBouton());
    setAttribute(Qt::WA_Hover);
}

QSize BoutonRapide::sizeHint() const
{
    return {DessinRapide::largeurBouton(text(), font()), DessinRapide::kHauteurBouton};
}

void BoutonRapide::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Drawn hovered only while enabled, so a disabled button never reacts to the mouse.
    DessinRapide::bouton(p, QRectF(rect()), text(), font(), isEnabled(), isEnabled() && underMouse());
}

void BoutonRapide::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // Repaint so the hover look follows the mouse in and out.
    update();
}

void BoutonRapide::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

// ---- VueAnciens ------------------------------------------------------------------------------

VueAnciens::VueAnciens(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("anciens"));
    setAttribute(Qt::WA_TranslucentBackground);

    m_texte = new QLabel(this);
    m_texte->setObjectName(QStringLiteral("texteAncien"));
    m_texte->setWordWrap(true);
    m_texte->setFont(fTexte());
    DessinRapide::colorer(m_texte, Color::vkrAmber);

    m_consigne = new QLabel(this);
    m_consigne->setObjectName(QStringLiteral("consigne"));
    m_consigne->setWordWrap(true);
    m_consigne->setFont(fTexte());
    DessinRapide::colorer(m_consigne, Color::vkrMuted);

    m_toutDecocher = new QPushButton(this);
    m_toutDecocher->setObjectName(QStringLiteral("toutDecocher"));
    m_toutDecocher->setFont(fTexte());
    m_toutDecocher->setFlat(true);
    m_toutDecocher->setFocusPolicy(Qt::NoFocus);
    m_toutDecocher->setCursor(Qt::PointingHandCursor);
    m_toutDecocher->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; background: transparent; padding: 0; }"
                       "QPushButton:hover { text-decoration: underline; }")
            .arg(Color::vkmBlue.name()));
    // Clicks are forwarded directly as signals, and the panel itself never unticks anything.
    connect(m_toutDecocher, &QPushButton::clicked, this, &VueAnciens::toutDecocherDemande);

    m_creerSelection = new BoutonRapide(this);
    m_creerSelection->setObjectName(QStringLiteral("creerSelection"));
    m_creerSelection->setFocusPolicy(Qt::NoFocus);
    connect(m_creerSelection, &BoutonRapide::clicked, this, &VueAnciens::selectionDemandee);

    m_modele = new ModeleBanquesAnciennes(this);
    m_delegue = new DelegueBanquesAnciennes(this);
    m_liste = new ListeBanquesAnciennes(this);
    m_liste->setModel(m_modele);
    m_liste->setItemDelegate(m_delegue);
    // Watches the list viewport to set the hand cursor over clickable spots.
    m_liste->viewport()->installEventFilter(this);
    connect(m_modele, &ModeleBanquesAnciennes::cocheChangee, this, &VueAnciens::cocheChangee);
    connect(m_delegue, &DelegueBanquesAnciennes::creationDemandee, this, &VueAnciens::banqueDemandee);

    // Starts from an empty panel so every widget has text, visibility and geometry before the
    // first real panel arrives.
    setPanneau({});
}

// Texts must be set before disposer, because plan measures the labels' heightForWidth and the
// buttons' sizeHint.
void VueAnciens::setPanneau(const PageSynthes::PanneauAnciens& panneau)
{
    m_panneau = panneau;
    m_texte->setText(panneau.texte);
    m_consigne->setText(panneau.consigne);
    m_toutDecocher->setText(panneau.toutDecocher);
    m_toutDecocher->setVisible(panneau.boutons);
    m_creerSelection->setText(panneau.creerSelection.texte);
    m_creerSelection->setEnabled(panneau.creerSelection.actif);
    m_creerSelection->setVisible(panneau.boutons);
    m_modele->setLignes(panneau.lignes);
    disposer();
    update();
}

// Worked example at width 800 with buttons shown: interieur = 770, and gauche = 770 − (link + 10 +
// button) − 10. The text column drops 18 px more for the symbol. The header is as tall as the
// taller of the left column and the button, with the left column centred in it. With hEntete 40
// and 2 lines, the list is (22,54,770,60), bas = 113 + 1 − 6 = 108, and hauteur = 116.
VueAnciens::Plan VueAnciens::plan(int largeur) const
{
    Plan pl;
    const int interieur = std::max(1, largeur - kMargeGauche - kMargeDroite);
    int droite = 0;
    QSize lien, selection;
    if (m_panneau.boutons) {
        lien = m_toutDecocher->sizeHint();
        selection = m_creerSelection->sizeHint();
        droite = lien.width() + kEcartEntete + selection.width();
    }
    // The std::max calls keep every width at least 1 even when the panel is narrower than its
    // margins.
    const int gauche = std::max(1, interieur - (droite > 0 ? droite + kEcartEntete : 0));
    const int largeurTexte = std::max(1, gauche - kSymbole - 4);
    const int hTexte = m_texte->heightForWidth(largeurTexte);
    const int hConsigne = m_consigne->heightForWidth(gauche);
    const int hGauche = hTexte + 2 + hConsigne;
    const int hEntete = std::max(hGauche, droite > 0 ? selection.height() : 0);

    const int y = kMargeVerticale;
    const int haut = y + (hEntete - hGauche) / 2;
    const int ligne = QFontMetrics(fTexte()).height();
    // The symbol is centred on the first line of the warning text, not on the whole block.
    pl.symbole = QRect(kMargeGauche, haut + (ligne - kSymbole) / 2, kSymbole, kSymbole);
    pl.texte = QRect(kMargeGauche + kSymbole + 4, haut, largeurTexte, hTexte);
    pl.consigne = QRect(kMargeGauche, haut + hTexte + 2, gauche, hConsigne);
    if (droite > 0) {
        const int fin = kMargeGauche + interieur;
        // The button is right-aligned to the inner edge, and the link sits kEcartEntete to its
        // left. Each is centred vertically in the header.
        pl.creerSelection = QRect(QPoint(fin - selection.width(), y + (hEntete - selection.height()) / 2), selection);
        pl.toutDecocher =
            QRect(QPoint(pl.creerSelection.left() - kEcartEntete - lien.width(), y + (hEntete - lien.height()) / 2), lien);
    }
    int bas = y + hEntete;
    if (!m_panneau.lignes.isEmpty()) {
        bas += kEcart;
        pl.liste = QRect(kMargeGauche, bas, interieur, ListeBanquesAnciennes::hauteurPour(m_panneau.lignes.size()));
        // The last line's gap stands in for part of the bottom margin.
        bas = pl.liste.bottom() + 1 - DelegueBanquesAnciennes::kEcart;
    }
    pl.hauteur = bas + kMargeVerticale;
    return pl;
}

int VueAnciens::hauteurPour(int largeur) const
{
    return plan(largeur).hauteur;
}

void VueAnciens::disposer()
{
    const Plan pl = plan(width());
    m_texte->setGeometry(pl.texte);
    m_consigne->setGeometry(pl.consigne);
    // Hidden buttons keep their old geometry, because plan leaves their rectangles empty.
    if (m_panneau.boutons) {
        m_toutDecocher->setGeometry(pl.toutDecocher);
        m_creerSelection->setGeometry(pl.creerSelection);
    }
    m_liste->setGeometry(pl.liste);
    // With no lines, pl.liste stays a default empty rect, so the list is hidden.
    m_liste->setVisible(!pl.liste.isEmpty());
}

bool VueAnciens::eventFilter(QObject* objet, QEvent* event)
{
    // Leave resets the cursor to the arrow. MouseMove recomputes the line's layout from
    // visualRect, with the same tests editorEvent uses for clicks.
    if (objet == m_liste->viewport() && (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)) {
        // A hand over what takes clicks; the buttons' hover.
        bool main = false;
        if (event->type() == QEvent::MouseMove) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QModelIndex index = m_liste->indexAt(pos);
            if (index.isValid()) {
                const LigneBanque& l = m_modele->ligne(index.row());
                const DelegueBanquesAnciennes::Disposition d =
                    DelegueBanquesAnciennes::disposition(m_liste->visualRect(index), l);
                main = (l.restants > 0 && d.coche.contains(pos))
                    || (l.action.genre == Action::Genre::bouton && l.action.actif && d.bouton.contains(pos));
            }
        }
        m_liste->viewport()->setCursor(main ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Repaints so the delegate redraws button hover from the new mouse position.
        m_liste->viewport()->update();
    }
    // Never consumes the event, so the list still handles it.
    return QWidget::eventFilter(objet, event);
}

void VueAnciens::resizeEvent(QResizeEvent*)
{
    disposer();
}

void VueAnciens::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DessinRapide::fondOuvert(p, QRectF(rect()));
    // Recomputes plan at the current width to place the clock symbol, which is drawn here rather
    // than by a child widget.
    DessinRapide::symbole(p, QStringLiteral("clock.arrow.circlepath"), QRectF(plan(width()).symbole), Color::vkrAmber);
}
