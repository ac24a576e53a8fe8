#include "organiser/projeterror.h"

QString ProjetError::description() const
{
    switch (m_kind) {
    case Kind::Echec:
        return m_text;
    case Kind::MixerAbsent:
        return QStringLiteral("Can\u2019t open Logic\u2019s Mixer (Window \u203A Open Mixer).");
    }
    return m_text;
}
