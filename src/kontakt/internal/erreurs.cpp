/*
 * Picks the text of an error for the step log: the program's known error types give their own
 * description, tried in a fixed order, a screen reading error gives its reason, and any other
 * exception its what() decoded as UTF-8.
 */
#include "kontakt/internal/erreurs.h"

#include "automation/builderror.h"
#include "automation/kontaktresaver.h"
#include "automation/resaveerror.h"
#include "kontakt/captureerror.h"
#include "platform/errors.h"

namespace tt::kontakt {

QString descriptionOf(const std::exception& error)
{
    if (const auto* e = dynamic_cast<const CaptureError*>(&error))
        return e->description();
    if (const auto* e = dynamic_cast<const ResaveError*>(&error))
        return e->description();
    if (const auto* e = dynamic_cast<const BuildError*>(&error))
        return e->description();
    if (const auto* e = dynamic_cast<const ScreenReadError*>(&error))
        return e->reason();
    if (const auto* e = dynamic_cast<const RunError*>(&error))
        return e->description();
    return QString::fromUtf8(error.what());
}

} // namespace tt::kontakt
