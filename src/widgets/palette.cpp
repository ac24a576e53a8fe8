/*
 * Maps a stem key to its swatch colour with a linear search over a fixed table of ten entries, and
 * returns a neutral grey for any key not in the table.
 */
#include "widgets/palette.h"

#include <array>
#include <utility>

namespace Color {

QColor famille(const QString& stemKey)
{
    static constexpr std::array<std::pair<const char16_t*, QColor>, 10> kStems{{
        {u"cordes", QColor(91, 141, 239)},
        {u"cuivres", QColor(224, 163, 59)},
        {u"bois", QColor(95, 192, 138)},
        {u"percussions", QColor(217, 97, 74)},
        {u"batterie", QColor(201, 79, 124)},
        {u"guitares", QColor(176, 122, 78)},
        {u"claviers", QColor(154, 140, 232)},
        {u"choeurs", QColor(232, 197, 106)},
        {u"synthes", QColor(79, 201, 217)},
        {u"sound_design", QColor(138, 138, 146)},
    }};
    for (const auto& [key, colour] : kStems) {
        // Compares against the UTF-16 literal through a QStringView, so no QString is built for
        // each entry. The match is exact and case-sensitive.
        if (stemKey == QStringView(key))
            return colour;
    }
    return QColor(85, 85, 92);
}

} // namespace Color
