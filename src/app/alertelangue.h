#pragma once

// The alert of the Logic menu-language check, as a modal message box.

#include "library/languelogic.h"

class QtAlerteLangue final : public IAlerteLangue {
public:
    int montrer(const AlerteLangue& alerte) override;
};
