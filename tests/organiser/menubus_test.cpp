// The bus menu as the organiser reads it: the rows rebuilt from lines recognised
// in a known rectangle of the screen, and the menu opened, searched and read on
// the simulated Logic, with the occupancy kept by groups of ten buses.

#include "organiser/projectorganizer.h"

#include <gtest/gtest.h>

using namespace tt;

namespace {

using Line = ProjectOrganizer::Line;

// The rectangle the lines are read in, and a line placed by its left edge and
// vertical centre in screen points, 20 points high, 100 wide.
const QRectF kRect(100, 50, 1500, 2000);

Line posee(const QString& text, double gauche, double centre, double hauteur = 20)
{
    const double fx = (gauche - kRect.x()) / kRect.width();
    const double fh = hauteur / kRect.height();
    const double fmid = 1.0 - (centre - kRect.y()) / kRect.height();
    return Line{text, QRectF(fx, fmid - fh / 2, 100 / kRect.width(), fh)};
}

struct Cas {
    const char* nom;
    QList<Line> lignes;
    QList<int> vus;
    QMap<int, QString> attribues;
};

} // namespace

TEST(MenuBus, RowsRebuiltFromTheRecognisedLines)
{
    const QList<Cas> cas{
        {"arrow and name", {posee(QStringLiteral("Bus 12 \u2192 Strings "), 500, 300)}, {12}, {{12, QStringLiteral("Strings")}}},
        {"ascii arrows", {posee(QStringLiteral("Bus 12 -> Strings"), 500, 300), posee(QStringLiteral("Bus 13>Brass"), 500, 330)}, {12, 13},
         {{12, QStringLiteral("Strings")}, {13, QStringLiteral("Brass")}}},
        {"bare bus", {posee(QStringLiteral("Bus 13"), 500, 300)}, {13}, {}},
        {"automation words only",
         {posee(QStringLiteral("Bus 14"), 500, 300), posee(QStringLiteral("Read"), 600, 302), posee(QStringLiteral("C"), 700, 299)}, {14}, {}},
        {"a name without arrow", {posee(QStringLiteral("Bus 15"), 500, 300), posee(QStringLiteral("Violins"), 600, 300)}, {15},
         {{15, QStringLiteral("(?) Violins")}}},
        {"two buses in one row", {posee(QStringLiteral("Bus 16 Bus 17 \u2192 Horns"), 500, 300)}, {16, 17},
         {{17, QStringLiteral("Horns")}}},
        {"two buses, no arrow", {posee(QStringLiteral("Bus 16 Bus 17 Horns"), 500, 300)}, {16, 17}, {}},
        {"name joined, read after its bus",
         {posee(QStringLiteral("Strings"), 560, 303), posee(QStringLiteral("Bus 18 \u2192"), 500, 300)}, {18},
         {{18, QStringLiteral("Strings")}}},
        {"name half a line lower: a row of its own",
         {posee(QStringLiteral("Bus 18"), 500, 300), posee(QStringLiteral("Strings"), 560, 310)}, {18}, {}},
        {"lines left of the column or far right ignored",
         {posee(QStringLiteral("Bus 20"), 500, 300), posee(QStringLiteral("Bus 21"), 500, 330), posee(QStringLiteral("Bus 22"), 500, 360),
          posee(QStringLiteral("Bus 30 \u2192 Left"), 470, 390), posee(QStringLiteral("Bus 31 \u2192 Right"), 1200, 420),
          posee(QStringLiteral("Violins"), 1200, 300), posee(QStringLiteral("Bus 32"), 471, 450), posee(QStringLiteral("Bus 33"), 1199, 480)},
         {20, 21, 22, 32, 33}, {}},
        {"no bus line", {posee(QStringLiteral("Sortie stéréo"), 500, 300), posee(QStringLiteral("Bus"), 500, 330)}, {}, {}},
        {"a lower-case bus is no bus line", {posee(QStringLiteral("bus 12 \u2192 Strings"), 500, 300)}, {}, {}},
    };
    for (const Cas& c : cas) {
        const ProjectOrganizer::BusMenu lu = ProjectOrganizer::readBusMenu(c.lignes, kRect);
        QList<int> vus = lu.seen.values();
        std::sort(vus.begin(), vus.end());
        EXPECT_EQ(vus, c.vus) << c.nom;
        EXPECT_EQ(lu.used, c.attribues) << c.nom;
    }
}
