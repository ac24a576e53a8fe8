/*
 * Draws named symbols from SVG files in the resource folder. source reads each file at most once
 * into a mutex-guarded cache, dessiner recolours the SVG's "currentColor" and renders it into a
 * rectangle, and pixmap and the icon engine both go through dessiner. A name with no file gives
 * empty SVG text, so nothing is drawn and the image stays transparent. The application icon is
 * rendered separately at a fixed list of sizes.
 */
#include "widgets/icones.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

namespace Icones {

namespace {

// Resource folder holding one SVG file per symbol name.
const QString kDossier = QStringLiteral(":/icones/");

// The SVG text of a symbol, read once; empty when there is none.
QByteArray source(const QString& nom)
{
    // The cache is shared by every caller and guarded by the mutex; a missing file is cached as
    // empty, so it is not looked up again.
    static QMutex verrou;
    static QHash<QString, QByteArray> lus;
    QMutexLocker garde(&verrou);
    auto it = lus.constFind(nom);
    if (it == lus.constEnd()) {
        QByteArray octets;
        // A name containing a slash is never read, so lookups stay inside the folder.
        if (!nom.contains(u'/')) {
            QFile f(kDossier + nom + QStringLiteral(".svg"));
            if (f.open(QIODevice::ReadOnly))
                octets = f.readAll();
        }
        it = lus.insert(nom, octets);
    }
    return *it;
}

void dessiner(QPainter& p, const QString& nom, const QColor& couleur, const QRectF& cadre)
{
    QByteArray svg = source(nom);
    if (svg.isEmpty())
        return;
    // currentColor becomes "#rrggbb"; that form drops alpha, which is applied below as opacity.
    svg.replace("currentColor", couleur.name(QColor::HexRgb).toLatin1());
    if (couleur.alpha() < 255) {
        // Whole-picture opacity, so that overlapping strokes do not add up.
        p.setOpacity(p.opacity() * couleur.alphaF());
    }
    QSvgRenderer rendu(svg);
    rendu.render(&p, cadre);
}

// Draws the symbol at whatever size and ratio the icon is asked for.
class MoteurSymbole final : public QIconEngine {
public:
    MoteurSymbole(QString nom, QColor couleur) : m_nom(std::move(nom)), m_couleur(couleur) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor c = m_couleur;
        // A disabled icon is drawn at 40 % of its colour's opacity.
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.4f);
        // save and restore keep the opacity change inside this paint.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        dessiner(*p, m_nom, c, QRectF(rect));
        p->restore();
    }

    QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(taille);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), taille), mode, state);
        return pm;
    }

    QIconEngine* clone() const override { return new MoteurSymbole(m_nom, m_couleur); }

private:
    QString m_nom;
    QColor m_couleur;
};

} // namespace

QStringList noms()
{
    QStringList out;
    const QStringList fichiers = QDir(kDossier).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString& f : fichiers)
        out << f.left(f.size() - 4);
    return out;
}

bool existe(const QString& nom)
{
    return !source(nom).isEmpty();
}

QPixmap pixmap(const QString& nom, const QColor& couleur, qreal taille, qreal ratio)
{
    // Side in device pixels: 14 points at ratio 2 gives 28; never less than 1, even for a zero
    // size.
    const int cote = qMax(1, qRound(taille * ratio));
    QPixmap pm(cote, cote);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        dessiner(p, nom, couleur, QRectF(0, 0, cote, cote));
    }
    // With the ratio set, the 28-pixel image is laid out as 14 points.
    pm.setDevicePixelRatio(ratio);
    return pm;
}

QIcon icone(const QString& nom, const QColor& couleur)
{
    return QIcon(new MoteurSymbole(nom, couleur));
}

QIcon application()
{
    // Drawn from its SVG at the sizes windows and alerts use, without depending on
    // an image plug-in.
    QIcon icon;
    QSvgRenderer rendu(QStringLiteral(":/application/tesmoratemplate.svg"));
    for (const int cote : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pm(cote, cote);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        rendu.render(&p, QRectF(0, 0, cote, cote));
        // Painting is ended before the image is added to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace Icones
