#pragma once

// The disk index as the patch library reads it: "disques.json" named again with
// the stored bank sheets, and the fingerprint keys of the fingerprint files.

#include "library/services.h"

#include <functional>

namespace Disques {

class IndexFichiers final : public tt::IIndexDisques {
public:
    // clesEmpreintes gives the fingerprint keys (the patch writer's fingerprint
    // files); it is called on every request, from any thread.
    explicit IndexFichiers(std::function<ClesEmpreintes()> clesEmpreintes);

    QList<InstrumentDisque> charger() const override;
    ClesEmpreintes clesEmpreintes() const override;

private:
    std::function<ClesEmpreintes()> m_clesEmpreintes;
};

} // namespace Disques
