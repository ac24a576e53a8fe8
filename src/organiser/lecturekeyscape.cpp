// Keyscape's window read: past its splash page, which gives way to the player's
// own page a little after a click on its maker's logo.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/steplog.h"
#include "platform/regex.h"

#include <QLocale>

#include <algorithm>

using namespace tt;

namespace {

// Readings after the click, at most.
constexpr int kRelectures = 6;

QString nombre(double v)
{
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

// The player's page shows its own navigation.
bool pageQuittee(const QList<ProjectOrganizer::Line>& lignes)
{
    if (ProjectOrganizer::isKeyscapeSplash(lignes))
        return false;
    const QRegularExpression navigation = Regex::make(QStringLiteral("(?i)^(main|back|settings|info)$"));
    return std::any_of(lignes.cbegin(), lignes.cend(), [&](const ProjectOrganizer::Line& l) { return Regex::contains(l.text, navigation); });
}

} // namespace

ProjectOrganizer::Lu ProjectOrganizer::readKeyscape(const QString& title)
{
    dormir(0.4);
    QList<Line> lignes = ocr(title);
    if (!isKeyscapeSplash(lignes))
        return parseKeyscape(lignes);

    std::optional<QRectF> cadre;
    for (const AxElement& w : windows())
        if (str(w, ax::Title) == title) {
            cadre = frame(w);
            break;
        }
    if (!cadre)
        return parseKeyscape(lignes);

    // The maker's logo at the right of the page: just above its text.
    QPointF point(cadre->x() + 0.91 * cadre->width(), cadre->y() + 0.168 * cadre->height());
    const QRegularExpression logo = Regex::make(QStringLiteral("(?i)spectrasonics|virtual.?instruments"));
    for (const Line& l : lignes) {
        const QRectF& b = l.box;
        if (Regex::contains(l.text, logo) && b.x() + b.width() / 2 > 0.7) {
            point = QPointF(cadre->x() + cadre->width() * (b.x() + b.width() / 2), cadre->y() + cadre->height() * (1 - (b.y() + b.height())) - 6);
            break;
        }
    }
    trace(QStringLiteral("Keyscape : page d’accueil, clic sur le logo (") + nombre(point.x()) + QStringLiteral(", ") + nombre(point.y())
          + QLatin1Char(')'));
    bot.click(point);

    for (int i = 0; i < kRelectures; ++i) {
        dormir(0.35);
        lignes = ocr(title);
        if (pageQuittee(lignes))
            break;
    }
    return parseKeyscape(lignes);
}
