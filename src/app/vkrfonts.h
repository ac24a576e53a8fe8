#pragma once

// The two display fonts of the product logo, carried in the resources folder
// ("fonts/InterDisplay-Medium.ttf" and "fonts/Sora-ExtraBold.ttf").

#include <QStringList>

namespace VKRFonts {

// The font names, in registration order (each is also its file name, with ".ttf").
const QStringList& noms();

// Registers the fonts for this process. A missing file, or one the font database
// refuses, is passed over in silence: views then get the fallback font. A font
// already registered is not registered twice. Returns the number newly registered.
int registerFonts();

} // namespace VKRFonts
