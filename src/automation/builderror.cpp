/*
 * Gives a stop its fixed translated text and a message its own text.
 */
#include "automation/builderror.h"

#include "platform/localisation.h"

QString BuildError::description() const
{
    return m_kind == Kind::Stop ? tr("Arrêté (Échap).") : m_text;
}
