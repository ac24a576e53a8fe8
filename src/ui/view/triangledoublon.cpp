/*
 * Builds the duplicate-name popover, a frameless Qt popup of fixed width. It holds the title, the
 * explanation, the other patches sharing the name and the remedy, all taken from NomEnDouble.
 * ouvrirSous sizes it, centres it under the sign within the screen and records where the arrow
 * must point. paintEvent then draws the rounded body and the arrow as one outline, and the popover
 * deletes itself once closed.
 */
#include "ui/view/triangledoublon.h"

#include "ui/nomendouble.h"
#include "ui/view/dessin.h"

#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/style.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kFleche = 8;
constexpr int kLargeur = 320;
} // namespace

TriangleDoublon::TriangleDoublon(const Patch& patch, const Bibliotheque& bib, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TriangleDoublon"));
    // Deleted on close, so each opening builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kLargeur);

    auto* colonne = new QVBoxLayout(this);
    // The top margin adds the arrow's height, because the body is drawn kFleche px below the top
    // edge.
    colonne->setContentsMargins(14, 14 + kFleche, 14, 14);
    colonne->setSpacing(8);

    auto* titre = new QHBoxLayout;
    titre->setSpacing(6);
    auto* symbole = new QLabel(this);
    symbole->setPixmap(Icones::pixmap(QStringLiteral("exclamationmark.triangle.fill"), Color::vkrAmber, 13, devicePixelRatioF()));
    titre->addWidget(symbole);
    titre->addWidget(Style::texte(NomEnDouble::titre(), Style::police(13, QFont::Bold), Color::vkrAmber, this));
    titre->addStretch(1);
    colonne->addLayout(titre);

    auto paragraphe = [this](const QString& t, const QFont& f, const QColor& c) {
        QLabel* l = Style::texte(t, f, c, this);
        l->setWordWrap(true);
        return l;
    };
    colonne->addWidget(paragraphe(NomEnDouble::explication(), Style::police(12), Color::vkrText));
    colonne->addWidget(Style::texte(NomEnDouble::memeNom(), Style::police(12, QFont::DemiBold), Color::vkrText, this));
    for (const Patch& autre : NomEnDouble::autres(bib, patch))
        colonne->addWidget(Style::texte(NomEnDouble::ligne(autre), Style::police(12), Color::vkrMuted, this));
    colonne->addWidget(paragraphe(NomEnDouble::remede(patch), Style::police(12), Color::vkrText));
}

void TriangleDoublon::ouvrirSous(const QRect& zone)
{
    // Its height for its fixed width: the wrapped paragraphs take every line they need.
    layout()->activate();
    // totalHeightForWidth gives the height the wrapped paragraphs need at 320 px; sizeHint is used
    // only when the layout has no height-for-width.
    resize(kLargeur, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kLargeur) : sizeHint().height());
    QPoint coin(zone.center().x() - width() / 2, zone.bottom() + 2);
    if (const QScreen* ecran = QGuiApplication::screenAt(zone.center())) {
        const QRect dispo = ecran->availableGeometry();
        // Keeps 4 px from the screen edges. The std::max stops the upper bound from falling below
        // the lower one when the screen is narrower than the popover.
        coin.setX(std::clamp(coin.x(), dispo.left() + 4, std::max(dispo.left() + 4, dispo.right() - width() - 4)));
    }
    // Taken after clamping: a popover pushed 50 px right by the screen's edge gets its arrow 50 px
    // left of its middle, still under the sign.
    m_pointe = zone.center().x() - coin.x();
    move(coin);
    show();
}

QStringList TriangleDoublon::textes() const
{
    QStringList out;
    for (const QLabel* l : findChildren<QLabel*>()) {
        // Skips labels without text, such as the one holding the icon's pixmap.
        if (!l->text().isEmpty())
            out << l->text();
    }
    return out;
}

void TriangleDoublon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel insets put the 1 px pen on pixel centres, and the body starts below the
    // arrow's height.
    const QRectF corps = QRectF(rect()).adjusted(0.5, kFleche + 0.5, -0.5, -0.5);
    QPainterPath forme;
    forme.addRoundedRect(corps, 10, 10);
    // The arrow stays 20 px from each side, so it never lands on the 10 px rounded corners.
    const qreal x = std::clamp<qreal>(m_pointe, 20, width() - 20);
    QPainterPath fleche;
    // The arrow's base sits 1 px inside the body, so the union merges the two with no line between
    // them.
    fleche.moveTo(x - kFleche, corps.top() + 1);
    fleche.lineTo(x, 0.5);
    fleche.lineTo(x + kFleche, corps.top() + 1);
    fleche.closeSubpath();
    forme = forme.united(fleche);
    p.setPen(QPen(Color::vkrLine2, 1));
    p.setBrush(Color::vkrButton);
    p.drawPath(forme);
}
