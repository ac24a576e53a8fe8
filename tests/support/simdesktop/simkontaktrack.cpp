// The simulated Kontakt view's rack and top bar as a reader of the window meets
// them (simkontaktview.h, "The rack and Kontakt's settings"): the default view's
// slot with its MIDI channel field, the multi rack's headers for several
// instruments, the snapshot view, the empty rack, and the logo and FILE button
// that the recogniser may read as one line.

#include "simdesktop/simkontaktview.h"

#include <algorithm>

namespace tt::sim {

namespace {

const double kTopBar = 46;       // Kontakt's own bar, below the host's controls (as the view's)
const double kHeaderStep = 64;   // one instrument's header in the multi rack

double width(const QString& s, double least)
{
    return std::max(least, 7.0 * double(s.size()));
}

// A name's width, as the view draws its texts (at most 216 points).
double nameWidth(const QString& s)
{
    return std::min(216.0, 7.0 * double(s.size()));
}

} // namespace

QList<SimKontaktView::Text> SimKontaktView::logoTexts() const
{
    QList<Text> out;
    const bool file = m_access == KontaktFileAccess::FileButton;
    const QRectF fileText = rect(132, 14, 32, 16);
    if (file && m_options.logoWithFile && !m_options.logoText.isEmpty()) {
        const QRectF both = logoRect().united(fileText);
        out << Text{m_options.logoText + QStringLiteral(" FILE"), both, both, {}};
        return out;
    }
    if (!m_options.logoText.isEmpty())
        out << Text{m_options.logoText, logoRect(), logoRect(), {}};
    if (file)
        out << Text{QStringLiteral("FILE"), fileText, {}, {}};
    return out;
}

QList<SimKontaktView::Text> SimKontaktView::rackTexts(double x0) const
{
    QList<Text> out;
    if (m_instrument.isEmpty()) {
        out << Text{QStringLiteral("Drop instruments here"), rect(x0 + 36, kTopBar + 24, 160, 16), {}, {}};
        out << Text{QStringLiteral("Kontakt File Library"), rect(x0 + 220, kTopBar + 24, 140, 16), {}, {}};
        return out;
    }
    const QString first = m_rackReading.isEmpty() ? m_instrument : m_rackReading;

    if (m_options.snapshotView) {
        out << Text{QStringLiteral("New (default)"), rect(x0 + 36, kTopBar + 12, 92, 14), {}, {}};
        out << Text{first, rect(x0 + 36, kTopBar + 30, nameWidth(first), 16), {}, {}};
        out << Text{QStringLiteral("Tune"), rect(x0 + 320, kTopBar + 30, 34, 14), {}, {}};
        return out;
    }

    if (m_others.isEmpty()) {
        // The default view's slot: the name just above the row of the MIDI
        // channel field and the output.
        out << Text{first, rect(x0 + 36, kTopBar + 18, nameWidth(first), 16), {}, {}};
        out << Text{QStringLiteral("Tune"), rect(x0 + 320, kTopBar + 18, 34, 14), {}, {}};
        out << Text{m_options.channel, rect(x0 + 36, kTopBar + 38, width(m_options.channel, 34), 12), {}, {}};
        out << Text{QStringLiteral("out"), rect(x0 + 110, kTopBar + 38, 24, 12), {}, {}};
        out << Text{QStringLiteral("st.1"), rect(x0 + 138, kTopBar + 38, 30, 12), {}, {}};
        out << Text{QStringLiteral("0.00 ct"), rect(x0 + 320, kTopBar + 36, 50, 12), {}, {}};
        return out;
    }

    // The multi rack: one header per instrument, its name above its Output and
    // MIDI Ch fields.
    const QStringList names = QStringList{first} + m_others;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const double top = kTopBar + 18 + kHeaderStep * double(i);
        const QString midi = QStringLiteral("MIDI Ch: [A] ") + QString::number(i + 1);
        out << Text{names.at(i), rect(x0 + 36, top, nameWidth(names.at(i)), 16), {}, {}};
        out << Text{QStringLiteral("Output: st.1"), rect(x0 + 36, top + 22, 84, 12), {}, {}};
        out << Text{midi, rect(x0 + 130, top + 22, width(midi, 0), 12), {}, {}};
        out << Text{QStringLiteral("Voices: 0"), rect(x0 + 250, top + 22, 64, 12), {}, {}};
        out << Text{QStringLiteral("Memory: 24.1 MB"), rect(x0 + 250, top + 38, 105, 12), {}, {}};
    }
    return out;
}

QStringList SimKontaktView::rack() const
{
    std::lock_guard lock(m_desk.mutex());
    if (m_instrument.isEmpty())
        return {};
    return QStringList{m_instrument} + m_others;
}

} // namespace tt::sim
