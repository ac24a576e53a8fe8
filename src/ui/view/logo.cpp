/*
 * Paints a vendor's tile. genre picks the variant from the name and the shared Logos store, and
 * the static dessiner, which paintEvent also uses, fills a rounded square and draws a symbol, the
 * stored image or the initials in it. The widget keeps only a name and a side, and it repaints
 * whenever the store signals a new version. A scaled image is kept in QPixmapCache under a key
 * made of vendor, pixel size and store version.
 */
#include "ui/view/logo.h"

#include "ui/logos.h"
#include "ui/view/dessin.h"

#include "widgets/palette.h"
#include "widgets/style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

Logo::Logo(const QString& editeur, qreal taille, QWidget* parent)
    : QWidget(parent)
    , m_editeur(editeur)
    , m_taille(taille)
{
    setFixedSize(qCeil(taille), qCeil(taille));
    setAccessibleName(editeur);
    // qOverload selects update() with no arguments, so each new version of the store repaints the
    // tile.
    connect(&Logos::partage(), &Logos::versionChanged, this, qOverload<>(&QWidget::update));
}

void Logo::setEditeur(const QString& editeur)
{
    // The same name leaves the tile as it is, without a repaint.
    if (editeur == m_editeur)
        return;
    m_editeur = editeur;
    setAccessibleName(editeur);
    update();
}

QSize Logo::sizeHint() const
{
    return QSize(qCeil(m_taille), qCeil(m_taille));
}

void Logo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    dessiner(p, QRectF(0, 0, m_taille, m_taille), m_editeur, Logos::partage());
}

Logo::Genre Logo::genre(const QString& editeur, Logos& logos)
{
    // The two fixed names are tested before the store, so a stored image never replaces their
    // symbols.
    if (editeur == u"Alchemy")
        return Genre::alchemy;
    if (editeur == u"Apple")
        return Genre::apple;
    if (Logos::sansLogo().contains(editeur))
        return Genre::sansLogo;
    return logos.image(editeur).isNull() ? Genre::initiales : Genre::image;
}

void Logo::dessiner(QPainter& p, const QRectF& carre, const QString& editeur, Logos& logos)
{
    const qreal t = carre.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath forme;
    // The corner radius is 0.22 of the side; a tile of 64 has corners of about 14.
    forme.addRoundedRect(carre, 0.22 * t, 0.22 * t);
    const QPointF centre = carre.center();

    switch (genre(editeur, logos)) {
    case Genre::alchemy: {
        QLinearGradient degrade(carre.topLeft(), carre.bottomRight());
        degrade.setColorAt(0, QColor::fromRgbF(0.55f, 0.2f, 0.9f));
        degrade.setColorAt(1, QColor::fromRgbF(0.2f, 0.4f, 0.95f));
        p.fillPath(forme, degrade);
        Dessin::symbole(p, centre, 0.45 * t, QStringLiteral("wand.and.stars"), Qt::white);
        break;
    }
    case Genre::apple:
        p.fillPath(forme, Qt::white);
        Dessin::symbole(p, centre, 0.5 * t, QStringLiteral("apple.logo"), Qt::black);
        break;
    case Genre::sansLogo:
        p.fillPath(forme, Style::opacite(Color::vkrLine, 0.6));
        Dessin::symbole(p, centre, 0.42 * t, QStringLiteral("shippingbox.fill"), Color::vkrMuted);
        break;
    case Genre::image: {
        p.fillPath(forme, Qt::white);
        const QImage image = logos.image(editeur);
        // The image fits, with its aspect kept, inside a margin of 0.12 of the side; a tile of 64
        // leaves a box of 48.64.
        const QRectF cadre = carre.adjusted(0.12 * t, 0.12 * t, -0.12 * t, -0.12 * t);
        const QSizeF taille = QSizeF(image.size()).scaled(cadre.size(), Qt::KeepAspectRatio);
        const QRectF cible(centre.x() - taille.width() / 2, centre.y() - taille.height() / 2, taille.width(), taille.height());
        // Scaled once per size and version, not at every paint.
        const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        // The pixel size includes the device pixel ratio, so the image stays sharp on dense
        // screens, and it is at least 1×1.
        const QSize pixels = (taille * ratio).toSize().expandedTo(QSize(1, 1));
        // The version is part of the key, so a newly saved logo is scaled afresh instead of
        // reusing an older pixmap.
        const QString cle = QStringLiteral("logo|%1|%2x%3|%4").arg(editeur).arg(pixels.width()).arg(pixels.height()).arg(logos.version());
        QPixmap pm;
        if (!QPixmapCache::find(cle, &pm)) {
            pm = QPixmap::fromImage(image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            QPixmapCache::insert(cle, pm);
        }
        p.drawPixmap(cible, pm, QRectF(pm.rect()));
        break;
    }
    case Genre::initiales: {
        p.fillPath(forme, Style::opacite(Color::vkmBlue, 0.15));
        p.setPen(Color::vkmBlue);
        p.setFont(Style::police(0.38 * t, QFont::Bold));
        p.drawText(carre, Qt::AlignCenter, Logos::initiales(editeur));
        break;
    }
    }
    p.restore();
}
