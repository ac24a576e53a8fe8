#include "automation/resaveerror.h"

QString ResaveError::description() const
{
    switch (m_kind) {
    case Kind::NotFound:
        return QStringLiteral("Step \u201c") + m_text
               + QStringLiteral("\u201d: not found in the Kontakt window. Check that Kontakt is visible on screen (not minimised, not on another desktop).");
    }
    return m_text;
}
