/*
 * Turns each error kind into the text the user sees. Bus 255, Logic and mixer errors get fixed
 * English sentences, the first quoting the strip's name, and a failure shows its carried text.
 */
#include "organiser/projeterror.h"

QString ProjetError::description() const
{
    switch (m_kind) {
    case Kind::Bus255Occupe:
        return QStringLiteral("Bus 255 is already used by \u201C") + m_text
             + QStringLiteral("\u201D, which is not a Premaster. Stopping so nothing breaks: rename it \u201CPremaster\u201D or free Bus 255.");
    case Kind::Echec:
        return m_text;
    case Kind::LogicAbsent:
        return QStringLiteral("Logic Pro is not open. Open the project to tidy, then try again.");
    case Kind::MixerAbsent:
        return QStringLiteral("Can\u2019t open Logic\u2019s Mixer (Window \u203A Open Mixer).");
    }
    // Reached only if m_kind holds a value outside the four enumerators.
    return m_text;
}
