/*
 * Sizes and paints the rows of a ModeleBanques list according to the row kind read from GenreRole,
 * and handles clicks and tooltips on those rows. Each row paints its own slice of one rounded
 * panel per bank: only a bank row gets the top corners, and only a row flagged by DerniereRole
 * gets the bottom corners and the gap below. Consecutive rows of one bank therefore join into one
 * shape. The static zoneCoche and zoneSceau supply the checkbox and seal rectangles used by paint,
 * editorEvent and helpEvent, so hit areas line up with what is drawn. A click on a bank line
 * either flips its check state through setData or calls basculer with the bank's id.
 */
#include "disks/view/deleguebanques.h"

#include "widgets/palette.h"
#include "disks/view/modelebanques.h"
#include "disks/view/symboles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

constexpr int kRayon = 8;
constexpr int kCoche = 16;
constexpr int kHauteurNom = 18;
constexpr int kHauteurSousTitre = 15;
constexpr int kHauteurInstrument = 20;
constexpr int kHauteurAutres = 18;

QFont police(const QFont& base, int pixels, QFont::Weight poids = QFont::Normal)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setWeight(poids);
    return f;
}

// Row kind as stored by the model under GenreRole, converted back from int to the enum.
ModeleBanques::Genre genre(const QModelIndex& index)
{
    return static_cast<ModeleBanques::Genre>(index.data(ModeleBanques::GenreRole).toInt());
}

// The part of the row the bank's panel covers: the gap after a bank's last row is
// left out.
QRect zonePanneau(const QRect& rangee, bool derniere)
{
    return derniere ? rangee.adjusted(0, 0, 0, -DelegueBanques::kEcartBanques) : rangee;
}

// The bank line inside the panel.
QRect zoneEntete(const QRect& rangee)
{
    // The height is 34 pixels: the 18-pixel name line, 1 pixel, then the 15-pixel subtitle. It
    // starts kMargeV below the row top, and sizeHint for a bank row adds up the same parts.
    return QRect(rangee.left(), rangee.top() + DelegueBanques::kMargeV, rangee.width(), kHauteurNom + 1 + kHauteurSousTitre);
}

// haut and bas choose which corners are rounded. A side that should stay square is pushed 2*kRayon
// beyond the clip rectangle, so its rounded corners fall outside the clip and the panel runs
// straight into the neighbouring row. save and restore keep the clip and antialiasing from
// reaching the text painting.
void dessinerPanneau(QPainter& p, const QRect& zone, bool haut, bool bas)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(zone);
    QRectF r = zone;
    if (!haut)
        r.adjust(0, -2 * kRayon, 0, 0);
    if (!bas)
        r.adjust(0, 0, 0, 2 * kRayon);
    QPainterPath chemin;
    chemin.addRoundedRect(r, kRayon, kRayon);
    p.fillPath(chemin, Color::vkrPanel);
    p.restore();
}

QString elide(const QFont& f, const QString& texte, int largeur)
{
    return QFontMetrics(f).elidedText(texte, Qt::ElideRight, std::max(0, largeur));
}

} // namespace

DelegueBanques::DelegueBanques(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QRect DelegueBanques::zoneCoche(const QRect& rangee)
{
    const QRect e = zoneEntete(rangee);
    // Centred vertically on the header with a one-pixel downward nudge, and placed kMargeH from
    // the left edge. paint and both event handlers use this same rectangle.
    return QRect(e.left() + kMargeH, e.center().y() - kCoche / 2 + 1, kCoche, kCoche);
}

QRect DelegueBanques::zoneSceau(const QRect& rangee)
{
    const int h = 13;
    // A 13-pixel square at the right end, 6 pixels further in than kMargeH, centred in the
    // 20-pixel instrument line: its top offset is (20-13)/2 = 3.
    return QRect(rangee.right() - kMargeH - 6 - h + 1, rangee.top() + (kHauteurInstrument - h) / 2, h, h);
}

QSize DelegueBanques::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool derniere = index.data(ModeleBanques::DerniereRole).toBool();
    int h = 0;
    switch (genre(index)) {
    case ModeleBanques::Genre::Banque:
        // A bank row is 6 + 18 + 1 + 15 = 40 pixels high. When it is also the bank's last row it
        // becomes 40 + 6 + 6 = 52, adding the bottom margin and kEcartBanques.
        h = kMargeV + kHauteurNom + 1 + kHauteurSousTitre + (derniere ? kMargeV : 0);
        break;
    case ModeleBanques::Genre::Instrument:
        h = kHauteurInstrument + (derniere ? kMargeV : 0);
        break;
    case ModeleBanques::Genre::Autres:
        h = kHauteurAutres + (derniere ? kMargeV : 0);
        break;
    }
    if (derniere)
        h += kEcartBanques;
    // Falls back to a width of 400 pixels when the option carries no width yet.
    return {option.rect.width() > 0 ? option.rect.width() : 400, h};
}

void DelegueBanques::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QPainter& p = *painter;
    const bool derniere = index.data(ModeleBanques::DerniereRole).toBool();
    const ModeleBanques::Genre g = genre(index);
    // The panel leaves out the gap, so the space under a bank's last row shows the list
    // background.
    const QRect panneau = zonePanneau(option.rect, derniere);
    dessinerPanneau(p, panneau, g == ModeleBanques::Genre::Banque, derniere);
    const QFont base = option.font;
    p.save();

    if (g == ModeleBanques::Genre::Banque) {
        const QRect e = zoneEntete(option.rect);
        int x = e.left() + kMargeH;
        const QVariant coche = index.data(Qt::CheckStateRole);
        // An invalid check-state value means the model offers no checkbox, so the chevron takes
        // the place where the box would be.
        if (coche.isValid()) {
            Symboles::caseACocher(p, zoneCoche(option.rect), coche.toInt() == Qt::Checked,
                                  bool(index.flags() & Qt::ItemIsUserCheckable));
            x += kCoche + 8;
        }
        const bool ouverte = index.data(ModeleBanques::OuverteRole).toBool();
        // The chevron points down while OuverteRole reports the bank as unfolded, and right
        // otherwise.
        Symboles::chevron(p, QRectF(x, e.center().y() - 5, 10, 10), ouverte ? Symboles::Chevron::Bas : Symboles::Chevron::Droite,
                          Color::vkrMuted);
        x += 10 + 10;
        const QFont fLecteur = police(base, 10, QFont::Bold);
        p.setFont(fLecteur);
        p.setPen(Color::vkrMuted);
        // LecteurRole text sits in a fixed 58-pixel column and is elided, so a long value never
        // shifts the name.
        p.drawText(QRect(x, e.top(), 58, e.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   elide(fLecteur, index.data(ModeleBanques::LecteurRole).toString(), 58));
        x += 58 + 10;

        // From the right: fingerprints, then the instrument count.
        int droite = e.right() - kMargeH;
        const QFont f11 = police(base, 11);
        const QFont f11s = police(base, 11, QFont::DemiBold);
        const QString empreintes = index.data(ModeleBanques::EmpreintesRole).toString();
        if (!empreintes.isEmpty()) {
            const int w = QFontMetrics(f11s).horizontalAdvance(empreintes);
            p.setFont(f11s);
            p.setPen(Color::vkrGreen);
            p.drawText(QRect(droite - w + 1, e.top(), w, e.height()), Qt::AlignRight | Qt::AlignVCenter, empreintes);
            // Each right-aligned item moves droite left by its width plus a 10-pixel gap. The name
            // and subtitle then get whatever space remains between x and droite.
            droite -= w + 10;
        }
        const QString nombre = index.data(ModeleBanques::NombreRole).toString();
        const int w = QFontMetrics(f11).horizontalAdvance(nombre);
        p.setFont(f11);
        p.setPen(Color::vkrMuted);
        p.drawText(QRect(droite - w + 1, e.top(), w, e.height()), Qt::AlignRight | Qt::AlignVCenter, nombre);
        droite -= w + 10;

        // This width can be zero or negative on a narrow row; elide clamps it to zero before
        // eliding.
        const int largeur = droite - x;
        const QFont fNom = police(base, 13, QFont::DemiBold);
        p.setFont(fNom);
        p.setPen(Color::vkrText);
        p.drawText(QRect(x, e.top(), largeur, kHauteurNom), Qt::AlignLeft | Qt::AlignVCenter,
                   elide(fNom, index.data(ModeleBanques::NomRole).toString(), largeur));
        p.setFont(f11);
        p.setPen(Color::vkrMuted);
        p.drawText(QRect(x, e.top() + kHauteurNom + 1, largeur, kHauteurSousTitre), Qt::AlignLeft | Qt::AlignVCenter,
                   elide(f11, index.data(ModeleBanques::SousTitreRole).toString(), largeur));
    } else if (g == ModeleBanques::Genre::Instrument) {
        // Instrument text starts kRetraitInstruments past the left margin and is one instrument
        // line high, measured from the row top.
        const QRect l(option.rect.left() + kMargeH + kRetraitInstruments, option.rect.top(),
                      option.rect.width() - 2 * kMargeH - kRetraitInstruments - 6, kHauteurInstrument);
        const QRect sceau = zoneSceau(option.rect);
        const bool empreinte = index.data(ModeleBanques::EmpreinteRole).toBool();
        // The seal uses the green colour when EmpreinteRole is true, and the line colour
        // otherwise.
        Symboles::sceau(p, sceau, empreinte, empreinte ? Color::vkrGreen : Color::vkrLine);
        int droite = sceau.left() - 8;
        const QString famille = index.data(ModeleBanques::FamilleRole).toString();
        if (!famille.isEmpty()) {
            const QFont f10 = police(base, 10);
            const int w = QFontMetrics(f10).horizontalAdvance(famille);
            p.setFont(f10);
            p.setPen(Color::vkrMuted);
            p.drawText(QRect(droite - w + 1, l.top(), w, l.height()), Qt::AlignRight | Qt::AlignVCenter, famille);
            droite -= w + 8;
        }
        const QFont f12 = police(base, 12);
        p.setFont(f12);
        p.setPen(Color::vkrText);
        p.drawText(QRect(l.left(), l.top(), droite - l.left(), l.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   elide(f12, index.data(ModeleBanques::NomRole).toString(), droite - l.left()));
    } else {
        const QFont f11 = police(base, 11);
        p.setFont(f11);
        p.setPen(Color::vkrMuted);
        p.drawText(QRect(option.rect.left() + kMargeH + kRetraitInstruments, option.rect.top(),
                         option.rect.width() - 2 * kMargeH - kRetraitInstruments, kHauteurAutres),
                   Qt::AlignLeft | Qt::AlignVCenter, index.data(ModeleBanques::NomRole).toString());
    }
    p.restore();
}

bool DelegueBanques::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    // Press and double-click events are reported as handled and do nothing else, so only the
    // release acts. Any other event is returned as unhandled.
    if (event->type() != QEvent::MouseButtonRelease)
        return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const auto* souris = static_cast<QMouseEvent*>(event);
    if (souris->button() != Qt::LeftButton || genre(index) != ModeleBanques::Genre::Banque)
        return false;
    auto* modele = qobject_cast<ModeleBanques*>(model);
    if (!modele)
        return false;
    const QPoint pos = souris->position().toPoint();
    // The hit area is the header grown by kMargeV above and below, which covers a bank row except
    // the extra margin and gap added to a last row.
    if (!zoneEntete(option.rect).adjusted(0, -kMargeV, 0, kMargeV).contains(pos))
        return false;
    // The checkbox target extends 3 pixels beyond the drawn box on each side. A click there is
    // consumed even when the row is not checkable, so it never falls through to folding.
    if (modele->coches() && zoneCoche(option.rect).adjusted(-3, -3, 3, 3).contains(pos)) {
        if (index.flags() & Qt::ItemIsUserCheckable) {
            const bool coche = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            modele->setData(index, coche ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        return true;
    }
    // Any other left click on the header folds or unfolds the bank identified by IdRole.
    modele->basculer(index.data(ModeleBanques::IdRole).toString());
    return true;
}

bool DelegueBanques::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString texte = index.data(Qt::ToolTipRole).toString();
    // The zone stays empty for the other-banks row. An empty rectangle contains no point, so no
    // tooltip shows there.
    QRect zone;
    if (genre(index) == ModeleBanques::Genre::Banque)
        zone = zoneCoche(option.rect).adjusted(-3, -3, 3, 3);
    else if (genre(index) == ModeleBanques::Genre::Instrument)
        zone = zoneSceau(option.rect).adjusted(-3, -3, 3, 3);
    // Hiding the tooltip before returning true also removes one left over from an earlier hover.
    if (texte.isEmpty() || !zone.contains(event->pos())) {
        QToolTip::hideText();
        return true;
    }
    // Passing the zone makes the tooltip disappear once the mouse leaves that rectangle.
    QToolTip::showText(event->globalPos(), texte, view->viewport(), zone);
    return true;
}
