#pragma once

// The application's one dark look: thirteen named colours and the colour of each
// stem. Plain values, usable without a display.

#include <QColor>
#include <QString>

namespace Color {

inline constexpr QColor vkrGreen{59, 209, 111};
inline constexpr QColor vkrBg{10, 10, 11};
inline constexpr QColor vkrPanel{17, 17, 19};
inline constexpr QColor vkrDrop{22, 22, 26};
inline constexpr QColor vkrLine{31, 31, 36};
inline constexpr QColor vkrLine2{42, 42, 48};
inline constexpr QColor vkrText{232, 232, 236};
inline constexpr QColor vkrMuted{138, 138, 146};
inline constexpr QColor vkrDim{110, 110, 118};
inline constexpr QColor vkrButton{24, 24, 28};
inline constexpr QColor vkrAmber{240, 180, 76};
inline constexpr QColor vkrGold{238, 183, 68};
inline constexpr QColor vkmBlue{64, 200, 224};

// The swatch colour of a stem key (exact, case-sensitive); grey for any other key.
QColor famille(const QString& stemKey);

} // namespace Color
