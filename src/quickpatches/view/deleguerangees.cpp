/*
 * Lays out and draws each entry of the rows model as one line of fixed columns, and turns clicks
 * and hovers on that line into signals or tooltips. disposition is the single source of geometry:
 * paint, hauteur, cliquable, editorEvent and helpEvent each rebuild it from the entry and a line
 * rectangle, so a click lands on what was drawn. The line fills left to right: maker, title with
 * chevron, count, then an action area whose width depends on the action kind, and a row's result
 * takes whatever width remains. sizeHint asks hauteur for the height, which grows past
 * kHauteurLigne only when a row's result wraps, and adds kEcart below every item but the last.
 */
#include "quickpatches/view/deleguerangees.h"

#include "quickpatches/view/dessin.h"

#include "widgets/palette.h"
#include "disks/view/symboles.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QTextLayout>
#include <QToolTip>

using PageSynthes::Action;
using PageSynthes::Item;

namespace {

// Side of the chevron square. With the kEcartChevron gap after it, the title text is kColonneTitre
// - 10 - 6 = 274 points wide.
constexpr int kChevron = 10;
constexpr int kEcartChevron = 6;
// Height of the sort line and the empty-list line, shorter than the kHauteurLigne of rows and
// maker lines.
constexpr int kHauteurTexte = 18;
constexpr int kEcartNote = 8;     // between a button's warning and the button
constexpr int kResultatMin = 160; // the room a result keeps beside a warning

// Each font helper builds a fresh QFont. A text must be measured and drawn with the same helper,
// or the widths computed in disposition will not match what paint draws.
QFont fEditeur()
{
    return DessinRapide::police(12, QFont::DemiBold);
}
QFont fTitre()
{
    return DessinRapide::police(12.5, QFont::DemiBold);
}
QFont fCompte()
{
    return DessinRapide::police(11.5);
}
QFont fResultat()
{
    return DessinRapide::police(11);
}
QFont fBouton()
{
    return DessinRapide::police(12);
}
QFont fNombres()
{
    return DessinRapide::policeMono(11);
}

int largeurTexte(const QFont& f, const QString& texte)
{
    return QFontMetrics(f).horizontalAdvance(texte);
}

// Maker lines take their action from editeur. Every other genre reads it from anatomie.
const Action& action(const ModeleRangees::Entree& e)
{
    return e.item.genre == Item::Genre::editeur ? e.editeur.action : e.anatomie.action;
}

// The vertical band of the line (its first kHauteurLigne points).
QRect bande(const QRect& ligne, int x, int largeur)
{
    // The height is always kHauteurLigne, not the line's own height, so the columns stay in the
    // top band when a wrapped result makes a row taller. A negative width is clamped to 0.
    return QRect(x, ligne.top(), std::max(0, largeur), DelegueRangees::kHauteurLigne);
}

} // namespace

DelegueRangees::DelegueRangees(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// Lays the text out with QTextLayout at the given width and keeps each line's substring, trimmed.
// Empty text or a width of zero or less gives an empty list, which disposition turns into a
// zero-height result.
QStringList DelegueRangees::lignesResultat(const QString& texte, int largeur)
{
    QStringList out;
    if (texte.isEmpty() || largeur <= 0)
        return out;
    const QFont f = fResultat();
    QString plat = texte;
    // Newlines are flattened to spaces, so lines break only where the width runs out.
    plat.replace(u'\n', u' ');
    QTextLayout mise(plat, f);
    mise.beginLayout();
    for (;;) {
        QTextLine l = mise.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(largeur);
        // With kLignesResultat = 2, the second line takes everything from its start to the end of
        // the text and elides it. A text that needs four lines therefore shows line one whole and
        // the rest cut with an ellipsis.
        if (out.size() == kLignesResultat - 1) {
            // The last line holds the rest, cut when it does not fit.
            out << QFontMetrics(f).elidedText(plat.mid(l.textStart()).trimmed(), Qt::ElideRight, largeur);
            break;
        }
        out << plat.mid(l.textStart(), l.textLength()).trimmed();
    }
    mise.endLayout();
    return out;
}

QString DelegueRangees::texteTitre(const ModeleRangees::Entree& e, int largeur)
{
    if (e.item.genre == Item::Genre::editeur)
        return QFontMetrics(fTitre()).elidedText(e.editeur.resume, Qt::ElideRight, largeur);
    return QFontMetrics(fTitre()).elidedText(e.anatomie.titre, Qt::ElideMiddle, largeur);
}

// Genres other than rangee and editeur get an all-empty Disposition. Otherwise x steps through the
// fixed columns (160 + 10, 290 + 10, 150 + 10), so the action area starts 630 points right of the
// line's left edge. Each action case then moves x past what it placed, and the result takes the
// rest.
DelegueRangees::Disposition DelegueRangees::disposition(const QRect& ligne, const ModeleRangees::Entree& e)
{
    Disposition d;
    if (e.item.genre != Item::Genre::rangee && e.item.genre != Item::Genre::editeur)
        return d;
    int x = ligne.left();
    d.editeur = bande(ligne, x, kColonneEditeur);
    x += kColonneEditeur + kEcartColonnes;
    d.titre = bande(ligne, x, kColonneTitre);
    // The chevron is centred on the band. For a band at top 0, QRect::center gives y = 12, so the
    // chevron spans y 7 to 16.
    d.chevron = QRect(x, d.titre.center().y() - kChevron / 2, kChevron, kChevron);
    d.texteTitre = QRect(x + kChevron + kEcartChevron, d.titre.top(), kColonneTitre - kChevron - kEcartChevron, d.titre.height());
    x += kColonneTitre + kEcartColonnes;
    d.compte = bande(ligne, x, kColonneCompte);
    x += kColonneCompte + kEcartColonnes;

    const Action& a = action(e);
    // Middle of the top band, 13 points below the line's top. The bar, symbols and button are
    // centred on it.
    const int milieu = ligne.top() + kHauteurLigne / 2;
    switch (a.genre) {
    case Action::Genre::progression: {
        d.barre = QRect(x, milieu - 4, kBarre, 8);
        // A step's text takes what the line leaves, on one line.
        const int place = std::max(0, ligne.right() + 1 - (x + kBarre + 8));
        // A step text is measured in fResultat and capped to place, and paint elides it to that
        // width. Numbers keep their full width in fNombres with no cap.
        const int w = a.etape ? std::min(largeurTexte(fResultat(), a.texte), place) : largeurTexte(fNombres(), a.texte);
        d.texteAction = QRect(x + kBarre + 8, ligne.top(), w, kHauteurLigne);
        x = d.texteAction.right() + 1 + kEcartColonnes;
        break;
    }
    case Action::Genre::bouton: {
        if (!a.note.isEmpty()) {
            // The warning gives way, cut at its end, so that the button and some of
            // the result keep their room.
            int place = ligne.right() + 1 - (x + 12 + 4) - kEcartNote - DessinRapide::largeurBouton(a.texte, fBouton());
            // A following result reserves up to kResultatMin plus one column gap. A 300-wide
            // result reserves 160 + 10; a 50-wide one reserves only 60.
            if (e.item.genre == Item::Genre::rangee && !e.anatomie.resultat.isEmpty())
                place -= kEcartColonnes + std::min(largeurTexte(fResultat(), e.anatomie.resultat), kResultatMin);
            d.symboleNote = QRect(x, milieu - 6, 12, 12);
            // The warning keeps its natural width, clamped into 0..place. A long warning shrinks,
            // and paint elides it to this width.
            d.note = QRect(x + 12 + 4, ligne.top(), std::clamp(largeurTexte(fResultat(), a.note), 0, std::max(0, place)),
                           kHauteurLigne);
            x = d.note.right() + 1 + kEcartNote;
        }
        // largeurBouton adds padding to the text advance. The rectangle is centred on milieu with
        // the button's fixed height.
        const int w = DessinRapide::largeurBouton(a.texte, fBouton());
        d.bouton = QRect(x, milieu - DessinRapide::kHauteurBouton / 2, w, DessinRapide::kHauteurBouton);
        x += w + kEcartColonnes;
        break;
    }
    case Action::Genre::fait: {
        d.marque = QRect(x, milieu - 6, 12, 12);
        const int w = largeurTexte(fCompte(), a.texte);
        // The done label starts after the 12-point mark and a 5-point gap, at its natural width.
        d.texteAction = QRect(x + 12 + 5, ligne.top(), w, kHauteurLigne);
        x = d.texteAction.right() + 1 + kEcartColonnes;
        break;
    }
    case Action::Genre::rien:
        break;
    }

    // Only a row's result is placed, in the width left after the action area. lignesResultat
    // returns nothing when that width is zero or less.
    if (e.item.genre == Item::Genre::rangee && !e.anatomie.resultat.isEmpty()) {
        const int largeur = ligne.right() + 1 - x;
        d.lignesResultat = lignesResultat(e.anatomie.resultat, largeur);
        // Height is line count times line spacing. When it exceeds the band, the top is clamped to
        // the line's top and the block grows downward. A 30-high block would start at the top
        // rather than at 13 - 15 = -2.
        const int hauteur = int(d.lignesResultat.size()) * QFontMetrics(fResultat()).lineSpacing();
        d.resultat = QRect(x, std::max(ligne.top(), milieu - hauteur / 2), std::max(0, largeur), hauteur);
    }
    return d;
}

// Rebuilds the layout on the top band only, as editorEvent does, so its answer matches what a
// click there acts on. A disabled button is not clickable, while the title and a maker line's
// maker column always are.
bool DelegueRangees::cliquable(const QRect& rangee, const ModeleRangees::Entree& e, const QPoint& point)
{
    if (e.item.genre != Item::Genre::rangee && e.item.genre != Item::Genre::editeur)
        return false;
    const Disposition d = disposition(QRect(rangee.topLeft(), QSize(rangee.width(), kHauteurLigne)), e);
    const Action& a = action(e);
    if (a.genre == Action::Genre::bouton && a.actif && d.bouton.contains(point))
        return true;
    return d.titre.contains(point) || (e.item.genre == Item::Genre::editeur && d.editeur.contains(point));
}

// Each genre has a fixed height except two. detail reads its height from the entry, and rangee
// grows to fit its result plus 4. If line spacing were 15, a two-line result would give max(26,
// 34) = 34.
int DelegueRangees::hauteur(const ModeleRangees::Entree& e, int largeur)
{
    switch (e.item.genre) {
    case Item::Genre::tri:
    case Item::Genre::aucun:
        return kHauteurTexte;
    case Item::Genre::separateur:
        return 1;
    case Item::Genre::detail:
        return e.hauteurDetail;
    case Item::Genre::editeur:
        return kHauteurLigne;
    case Item::Genre::rangee: {
        // The line is laid out at x 0 since only the height matters here. The width must equal the
        // one paint uses, so the result wraps the same way.
        const Disposition d = disposition(QRect(0, 0, largeur, kHauteurLigne), e);
        return std::max(kHauteurLigne, d.resultat.height() + 4);
    }
    }
    return kHauteurLigne;
}

// Prefers the viewport width over option.rect, so heights follow the visible width. Models other
// than ModeleRangees get an empty size. The kEcart added below each non-last item lies outside
// paint's line and stays blank.
QSize DelegueRangees::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* modele = qobject_cast<const ModeleRangees*>(index.model());
    if (!modele)
        return {};
    int largeur = option.rect.width();
    if (const auto* vue = qobject_cast<const QAbstractItemView*>(option.widget))
        largeur = vue->viewport()->width();
    const bool derniere = index.row() == modele->rowCount() - 1;
    return {largeur, hauteur(modele->entree(index.row()), largeur) + (derniere ? 0 : kEcart)};
}

void DelegueRangees::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* modele = qobject_cast<const ModeleRangees*>(index.model());
    if (!modele)
        return;
    const ModeleRangees::Entree& e = modele->entree(index.row());
    QPainter& p = *painter;
    // The line's height comes from hauteur, not option.rect, which keeps the trailing gap out of
    // the drawing area.
    const QRect ligne(option.rect.left(), option.rect.top(), option.rect.width(), hauteur(e, option.rect.width()));
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);

    switch (e.item.genre) {
    case Item::Genre::tri: {
        // The spinner turns by m_angle, set through setAngle. The text starts after the 12-point
        // spinner and a 10-point gap.
        Symboles::toupie(p, QRectF(ligne.left(), ligne.center().y() - 6, 12, 12), m_angle, Color::vkrMuted);
        p.setFont(fCompte());
        p.setPen(Color::vkrMuted);
        p.drawText(ligne.adjusted(12 + 10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, e.item.texte);
        break;
    }
    case Item::Genre::aucun:
        p.setFont(fCompte());
        p.setPen(Color::vkrDim);
        p.drawText(ligne, Qt::AlignLeft | Qt::AlignVCenter, e.item.texte);
        break;
    case Item::Genre::separateur: {
        QColor c = Color::vkrMuted;
        // A one-pixel rule at a quarter of the muted colour's opacity.
        c.setAlphaF(0.25f);
        p.fillRect(QRect(ligne.left(), ligne.top(), ligne.width(), 1), c);
        break;
    }
    // Nothing is drawn here. The detail item's editor is sized by updateEditorGeometry.
    case Item::Genre::detail:
        break;
    case Item::Genre::editeur:
    case Item::Genre::rangee: {
        const Disposition d = disposition(ligne, e);
        const bool maker = e.item.genre == Item::Genre::editeur;
        const QString editeur = maker ? e.editeur.editeur : e.anatomie.editeur;
        if (!editeur.isEmpty()) {
            p.setFont(fEditeur());
            p.setPen(Color::vkrMuted);
            // Each text is elided in the font it is drawn in, to the width disposition gave it.
            p.drawText(d.editeur, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(fEditeur()).elidedText(editeur, Qt::ElideRight, d.editeur.width()));
        }
        const bool ouvert = maker ? e.editeur.ouvert : e.anatomie.ouvert;
        DessinRapide::symbole(p, ouvert ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), d.chevron,
                              Color::vkrMuted);
        p.setFont(fTitre());
        p.setPen(Color::vkrText);
        p.drawText(d.texteTitre, Qt::AlignLeft | Qt::AlignVCenter, texteTitre(e, d.texteTitre.width()));
        p.setFont(fCompte());
        p.setPen(Color::vkrText);
        const QString compte = maker ? e.editeur.compte : e.anatomie.compte;
        p.drawText(d.compte, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(fCompte()).elidedText(compte, Qt::ElideRight, d.compte.width()));

        const Action& a = action(e);
        switch (a.genre) {
        case Action::Genre::progression:
            DessinRapide::barre(p, d.barre, a.valeur, a.total);
            p.setFont(a.etape ? fResultat() : fNombres());
            p.setPen(Color::vkrMuted);
            p.drawText(d.texteAction, Qt::AlignLeft | Qt::AlignVCenter,
                       a.etape ? QFontMetrics(fResultat()).elidedText(a.texte, Qt::ElideRight, d.texteAction.width())
                               : a.texte);
            break;
        case Action::Genre::bouton:
            if (!a.note.isEmpty()) {
                DessinRapide::symbole(p, QStringLiteral("clock.arrow.circlepath"), d.symboleNote, Color::vkrAmber);
                p.setFont(fResultat());
                p.setPen(Color::vkrAmber);
                p.drawText(d.note, Qt::AlignLeft | Qt::AlignVCenter,
                           QFontMetrics(fResultat()).elidedText(a.note, Qt::ElideRight, d.note.width()));
            }
            DessinRapide::bouton(p, d.bouton, a.texte, fBouton(), a.actif,
                                 d.bouton.contains(DessinRapide::souris(option)));
            break;
        case Action::Genre::fait:
            DessinRapide::symbole(p, QStringLiteral("checkmark.circle.fill"), d.marque, Color::vkrGreen);
            p.setFont(fCompte());
            p.setPen(Color::vkrGreen);
            p.drawText(d.texteAction, Qt::AlignLeft | Qt::AlignVCenter, a.texte);
            break;
        case Action::Genre::rien:
            break;
        }
        if (!d.lignesResultat.isEmpty()) {
            p.setFont(fResultat());
            p.setPen(Color::vkrAmber);
            // Each result line gets a rectangle one line spacing tall, stacked down from
            // d.resultat's top.
            const int pas = QFontMetrics(fResultat()).lineSpacing();
            for (qsizetype i = 0; i < d.lignesResultat.size(); ++i)
                p.drawText(QRect(d.resultat.left(), d.resultat.top() + int(i) * pas, d.resultat.width(), pas),
                           Qt::AlignLeft | Qt::AlignVCenter, d.lignesResultat.at(i));
        }
        break;
    }
    }
    p.restore();
}

// clic turns presses and double-clicks into events without a point. Only a left-button release
// carries a position and can act. Once the entry is a row or a maker line, every release is
// reported as handled, even when it hits nothing.
bool DelegueRangees::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    const auto* modele = qobject_cast<const ModeleRangees*>(model);
    if (!modele)
        return false;
    const DessinRapide::Clic clic = DessinRapide::clic(event);
    // Without a point, returns clic's pris: true for presses and double-clicks, false for
    // everything else.
    if (!clic.point)
        return clic.pris;
    const ModeleRangees::Entree& e = modele->entree(index.row());
    if (e.item.genre != Item::Genre::rangee && e.item.genre != Item::Genre::editeur)
        return false;
    const QPoint pos = *clic.point;
    const Disposition d = disposition(QRect(option.rect.topLeft(), QSize(option.rect.width(), kHauteurLigne)), e);
    const Action& a = action(e);
    // A hit on the button is consumed even when the button is disabled. It emits only when
    // enabled.
    if (a.genre == Action::Genre::bouton && d.bouton.contains(pos)) {
        if (a.actif)
            Q_EMIT creationDemandee(index.row());
        return true;
    }
    // On a maker line, both the maker column and the title toggle, keyed by the maker name.
    if (e.item.genre == Item::Genre::editeur) {
        if (d.editeur.contains(pos) || d.titre.contains(pos))
            Q_EMIT editeurBascule(e.editeur.editeur);
        return true;
    }
    if (d.titre.contains(pos))
        Q_EMIT rangeeBasculee(e.anatomie.id);
    return true;
}

// Only tooltip events from a ModeleRangees are handled here; everything else goes to the base
// class. Hovering a title shows a row's full title or a maker line's help. Otherwise an action
// button's help shows over the button, or over its warning symbol and text together. An empty text
// hides any tooltip and still consumes the event.
bool DelegueRangees::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const auto* modele = qobject_cast<const ModeleRangees*>(index.model());
    if (!modele || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const ModeleRangees::Entree& e = modele->entree(index.row());
    const Disposition d = disposition(QRect(option.rect.topLeft(), QSize(option.rect.width(), kHauteurLigne)), e);
    QString texte;
    QRect zone = d.titre;
    const Action& a = action(e);
    if (e.item.genre == Item::Genre::rangee && d.titre.contains(event->pos())) {
        texte = e.anatomie.titre;
    } else if (e.item.genre == Item::Genre::editeur && d.titre.contains(event->pos())) {
        texte = e.editeur.aide;
    } else if (a.genre == Action::Genre::bouton && !a.aide.isEmpty()) {
        // A button's help, over the button and over its warning.
        const QRect note = d.note.isEmpty() ? QRect() : d.symboleNote.united(d.note);
        for (const QRect& r : {d.bouton, note}) {
            if (!r.isEmpty() && r.contains(event->pos())) {
                texte = a.aide;
                zone = r;
            }
        }
    }
    if (texte.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // The zone is in the same viewport coordinates as option.rect, so the tooltip closes once the
    // cursor leaves that part.
    QToolTip::showText(event->globalPos(), texte, view->viewport(), zone);
    return true;
}

void DelegueRangees::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* modele = qobject_cast<const ModeleRangees*>(index.model());
    // The editor spans the item's width from its top. Its height is hauteurDetail for a
    // ModeleRangees, otherwise the option's height.
    const int h = modele ? modele->entree(index.row()).hauteurDetail : option.rect.height();
    editor->setGeometry(QRect(option.rect.left(), option.rect.top(), option.rect.width(), h));
}
