/*
 * Builds the Lua long-bracket literal for a text, trying closing levels from 2 upward until one
 * fits.
 */
#include "kontakt/lualitteral.h"

namespace tt {

std::optional<QString> luaLongBracket(const QString& text)
{
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return std::nullopt;
    for (int level = 2;; ++level) {
        const QString equals(level, QLatin1Char('='));
        const QString close = QLatin1Char(']') + equals + QLatin1Char(']');
        // Text "]==" gives "]==]==]", where the closer is found at 0 rather than 3, so level 3 is
        // tried next.
        if ((text + close).indexOf(close) == text.size())
            return QLatin1Char('[') + equals + QLatin1Char('[') + text + close;
    }
}

} // namespace tt
