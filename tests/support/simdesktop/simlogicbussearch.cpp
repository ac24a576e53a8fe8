// What a searched slot menu finds of the buses: a bus by its title, and as the
// scene says by the strips that receive it, whose names its row shows.

#include "simdesktop/simlogic.h"

#include <QRegularExpression>

namespace tt::sim {

QStringList SimLogic::busUsers(int bus) const
{
    std::lock_guard lock(m_desktop.mutex());
    static const QRegularExpression entree(QStringLiteral("^Bus (\\d+)\\b"));
    QStringList out;
    for (const MixerStrip& s : m_mixerStrips)
        if (s.kind != MixerStrip::Kind::Instrument)
            if (const QRegularExpressionMatch m = entree.match(s.input); m.hasMatch() && m.captured(1).toInt() == bus)
                out << s.name;
    return out;
}

bool SimLogic::busFound(int bus, const QString& value) const
{
    std::lock_guard lock(m_desktop.mutex());
    if (busTitle(bus).contains(value, Qt::CaseInsensitive))
        return true;
    return m_busMenuScene.searchesUsers && busUsers(bus).join(QStringLiteral(", ")).contains(value, Qt::CaseInsensitive);
}

} // namespace tt::sim
