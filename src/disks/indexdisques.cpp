#include "disks/indexdisques.h"

#include "disks/disques.h"

namespace Disques {

IndexFichiers::IndexFichiers(std::function<QStringList()> fichiersEmpreintes)
    : m_fichiersEmpreintes(std::move(fichiersEmpreintes))
{
}

QList<InstrumentDisque> IndexFichiers::charger() const
{
    return Disques::charger();
}

ClesEmpreintes IndexFichiers::clesEmpreintes() const
{
    return Disques::clesEmpreintes(m_fichiersEmpreintes ? m_fichiersEmpreintes() : QStringList());
}

} // namespace Disques
