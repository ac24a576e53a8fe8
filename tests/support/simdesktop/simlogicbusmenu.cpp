// The hits of a searched slot menu as Logic draws them: text for the display
// capture only, each bus with what receives it.

#include "simdesktop/simlogic.h"

#include <QRegularExpression>

namespace tt::sim {

namespace {

constexpr double kPremiereRangee = 30; // the first row's top, below the search field
constexpr double kRangee = 22;         // one row
constexpr double kHauteur = 16;        // the drawn text's height
constexpr double kGauche = 16;         // the bus column's left edge
constexpr double kCaractere = 7;       // the width of one drawn character

// A line drawn at (x, top) in a menu of that frame, in fractions of the frame.
SimLine dessinee(const QString& text, double x, double top, const QRectF& frame)
{
    SimLine l;
    l.text = text;
    const double largeur = std::max<double>(1, text.size()) * kCaractere;
    l.box = QRectF(x / frame.width(), 1.0 - (top + kHauteur) / frame.height(), largeur / frame.width(), kHauteur / frame.height());
    return l;
}

} // namespace

QList<SimLine> SimLogic::busMenuLines(const QRectF& frame, const QString& value) const
{
    std::lock_guard lock(m_desktop.mutex());
    QList<SimLine> lignes;
    if (value.isEmpty() || frame.isEmpty())
        return lignes;
    static const QRegularExpression entree(QStringLiteral("^Bus (\\d+)\\b"));
    // What the mixer's strips receive: bus -> their names.
    QMap<int, QStringList> recus;
    for (const MixerStrip& s : m_mixerStrips)
        if (s.kind != MixerStrip::Kind::Instrument)
            if (const QRegularExpressionMatch m = entree.match(s.input); m.hasMatch())
                recus[m.captured(1).toInt()] << s.name;

    int rangee = 0;
    for (int bus = 1; bus <= m_outputMenu.busCount; ++bus) {
        const QString titre = busTitle(bus);
        if (!busFound(bus, value))
            continue;
        const double top = kPremiereRangee + kRangee * rangee++;
        const QString users = recus.value(bus).join(QStringLiteral(", "));
        if (users.isEmpty()) {
            lignes << dessinee(titre, kGauche, top, frame);
        } else if (m_busMenuScene.nameApart.contains(bus)) {
            lignes << dessinee(titre + QStringLiteral(" \u2192"), kGauche, top, frame);
            lignes << dessinee(users, kGauche + (titre.size() + 3) * kCaractere, top + m_busMenuScene.nameApart.value(bus), frame);
        } else {
            lignes << dessinee(titre + QStringLiteral(" \u2192 ") + users, kGauche, top, frame);
        }
        double x = 200;
        for (const QString& mark : m_busMenuScene.marks.value(bus)) {
            lignes << dessinee(mark, x, top, frame);
            x += 30;
        }
    }
    if (rangee > 0)
        for (const auto& [texte, point] : m_busMenuScene.others)
            lignes << dessinee(texte, point.x(), point.y(), frame);
    return lignes;
}

void SimLogic::drawBusHits(Node& popup, const QString& value)
{
    if (!popup.frame)
        return;
    m_desktop.setRecognizedLines(popup.shared_from_this(), busMenuLines(*popup.frame, value));
}

void SimLogic::keepOlderText(const NodePtr& field)
{
    if (!m_busMenuScene.keptText || !field->onKey)
        return;
    const QString kept = *m_busMenuScene.keptText;
    auto typed = std::make_shared<QString>();
    field->onKey = [typed, kept, keys = field->onKey](Node& f, const InputEvent& e) {
        f.attrs.insert(ax::Value, *typed);
        const bool taken = keys(f, e);
        *typed = f.text(ax::Value);
        f.attrs.insert(ax::Value, kept);
        return taken;
    };
    field->attrs.insert(ax::Value, kept);
}

} // namespace tt::sim
