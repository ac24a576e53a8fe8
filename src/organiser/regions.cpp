// The regions on a track's row of the tracks area, and the tracks area zoomed out
// horizontally with Logic's key command.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "platform/input.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

using namespace tt;

namespace {

// Upper bound handed to the walk of the main window's elements when counting regions.
constexpr int kBudgetRegions = 200000;
// A region lies this far right of the row's right edge at least.
constexpr qreal kEcart = 4;
constexpr double kPauseDevant = 0.2;
constexpr double kPauseEchap = 0.2;
// Command-Left presses sent for the zoom-out, kPauseZoom apart.
constexpr int kPressions = 14;
constexpr double kPauseZoom = 0.08;
constexpr double kPauseFinale = 0.6;

} // namespace

// The row's own right edge serves as the boundary.
bool ProjectOrganizer::surLaRangee(const QRectF& rangee, const QRectF& element)
{
    return surLaRangee(rangee.right(), rangee, element);
}

bool ProjectOrganizer::surLaRangee(qreal bordDroit, const QRectF& rangee, const QRectF& element)
{
    // On the row means starting more than kEcart right of the edge, with a vertical centre within
    // half the row's height of the row's centre. Example: row y 100–120 (centre 110); an element
    // centred at 119 counts, one at 121 does not.
    return element.left() > bordDroit + kEcart && std::abs(element.center().y() - rangee.center().y()) < rangee.height() * 0.5;
}

bool ProjectOrganizer::estRegion(const QString& help)
{
    // Help-text openings of a region, matched against the NFC-normalised, lower-cased help, so
    // case in Logic's text does not matter.
    static const QStringList mots{QStringLiteral("la région"), QStringLiteral("region"), QStringLiteral("the region"),
                                  QStringLiteral("pasaje"), QStringLiteral("el pasaje")};
    const QString aide = text::lower(text::nfc(help));
    // Prefix match only: the word must open the help text.
    return std::any_of(mots.cbegin(), mots.cend(), [&](const QString& m) { return aide.startsWith(m); });
}

// Counts the regions on a header's row, or returns -1 when the main window or the row's frame
// cannot be read, which callers can tell from 0.
int ProjectOrganizer::regionsSur(const Header& header) const
{
    const AxElement fenetre = mainWindow();
    if (fenetre.isNull())
        return -1;
    // The row: the header's sibling "Piste N …", else the header itself.
    AxElement rangee = header.el;
    if (const AxElement parent = axlecture::elementOf(header.el, ax::Parent); !parent.isNull()) {
        // The trailing space keeps "Piste 1 " from matching "Piste 12 …".
        const QString prefixe = QStringLiteral("Piste ") + QString::number(header.index) + QLatin1Char(' ');
        for (const AxElement& k : kids(parent)) {
            if (str(k, ax::Role) != QLatin1String("AXLayoutItem"))
                continue;
            QString texte = axlecture::label(k);
            // Non-breaking spaces are made plain so the prefix's space can match.
            texte.replace(QChar(0x00A0), QLatin1Char(' '));
            if (texte.startsWith(prefixe)) {
                rangee = k;
                // First match wins; with none, the header's own frame serves as the row.
                break;
            }
        }
    }
    const std::optional<QRectF> t = frame(rangee);
    if (!t)
        return -1;
    int regions = 0;
    // Walks the whole main window, not only the row, counting layout items whose frame lies on the
    // row and whose help reads as a region.
    axlecture::parcourir(fenetre, kBudgetRegions, [&](const AxElement& e) {
        if (str(e, ax::Role) == QLatin1String("AXLayoutItem"))
            if (const std::optional<QRectF> f = frame(e); f && surLaRangee(*t, *f) && estRegion(str(e, ax::Help)))
                ++regions;
        return true;
    });
    return regions;
}

void ProjectOrganizer::dezoomerHorizontal()
{
    // Does nothing without a bound Logic or its application element.
    if (!m_logic || app.isNull())
        return;
    // Main window to the front and Logic activated before any key is sent.
    frontMainWindow();
    mettreDevant(*m_logic);
    dormir(kPauseDevant);
    const AxElement focus = axlecture::elementOf(app, ax::FocusedUIElement);
    static const QStringList champs{QStringLiteral("AXTextField"), QStringLiteral("AXTextArea"), QStringLiteral("AXSearchField")};
    // When a text field holds the focus, Escape leaves it first so the presses are not typed into
    // the field.
    if (!focus.isNull() && champs.contains(str(focus, ax::Role))) {
        bot.key(keys::Escape, 0);
        dormir(kPauseEchap);
    }
    for (int i = 0; i < kPressions; ++i) {
        bot.key(keys::Left, keys::CommandFlag);
        dormir(kPauseZoom);
    }
    // A last pause after the presses, before callers read the tracks area.
    dormir(kPauseFinale);
}
