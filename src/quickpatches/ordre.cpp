#include "quickpatches/ordre.h"

#include "platform/text.h"

namespace Ordre {

Cle cle(const QString& texte)
{
    // Plain ASCII is already composed and lower-cases letter by letter.
    Cle ascii;
    ascii.reserve(size_t(texte.size()));
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return tt::text::nfc(tt::text::lower(texte)).toStdU32String();
        ascii.push_back(u >= u'A' && u <= u'Z' ? char32_t(u + (u'a' - u'A')) : char32_t(u));
    }
    return ascii;
}

Cle brut(const QString& texte)
{
    return tt::text::nfc(texte).toStdU32String();
}

} // namespace Ordre
