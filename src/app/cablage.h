#pragma once

// The wiring of the executable: the one place that installs the program's
// services in the registry (platform/registry.h). The object lives as long as the
// application; its destruction puts every slot back.

#include "platform/registry.h"

namespace App {

class Cablage {
public:
    // Installs every service of this machine. Call once the QApplication exists.
    Cablage();
    ~Cablage();
    Cablage(const Cablage&) = delete;
    Cablage& operator=(const Cablage&) = delete;

private:
    tt::ScopedServices m_services;
};

} // namespace App
