#include "automation/builderror.h"

#include "platform/localisation.h"

QString BuildError::description() const
{
    return m_kind == Kind::Stop ? tr("Arrêté (Échap).") : m_text;
}

const char* BuildError::what() const noexcept
{
    m_what = description().toUtf8();
    return m_what.constData();
}
