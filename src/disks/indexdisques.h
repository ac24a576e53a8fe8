#pragma once

// The disk index as the patch library reads it: "disques.json" named again with
// the stored bank sheets, and the fingerprint keys of the fingerprint files.

#include "library/services.h"

#include <QStringList>

#include <functional>

namespace Disques {

class IndexFichiers final : public tt::IIndexDisques {
public:
    // fichiersEmpreintes lists the fingerprint files in the order they are tried
    // (the user's first); it is called on every request, from any thread.
    explicit IndexFichiers(std::function<QStringList()> fichiersEmpreintes);

    QList<InstrumentDisque> charger() const override;
    ClesEmpreintes clesEmpreintes() const override;

private:
    std::function<QStringList()> m_fichiersEmpreintes;
};

} // namespace Disques
