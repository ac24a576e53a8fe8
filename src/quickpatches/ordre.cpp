#include "quickpatches/ordre.h"

#include "platform/text.h"

namespace Ordre {

Cle cle(const QString& texte)
{
    return tt::text::nfc(tt::text::lower(texte)).toStdU32String();
}

Cle brut(const QString& texte)
{
    return tt::text::nfc(texte).toStdU32String();
}

} // namespace Ordre
