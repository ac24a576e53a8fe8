/*
 * Adapts the disk index to tt::IIndexDisques: loading delegates to Disques::charger, and
 * fingerprint keys come from the injected function, or are empty when none was given.
 */
#include "disks/indexdisques.h"

#include "disks/disques.h"

namespace Disques {

IndexFichiers::IndexFichiers(std::function<ClesEmpreintes()> clesEmpreintes)
    : m_clesEmpreintes(std::move(clesEmpreintes))
{
}

QList<InstrumentDisque> IndexFichiers::charger() const
{
    return Disques::charger();
}

ClesEmpreintes IndexFichiers::clesEmpreintes() const
{
    return m_clesEmpreintes ? m_clesEmpreintes() : ClesEmpreintes();
}

} // namespace Disques
