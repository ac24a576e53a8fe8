#pragma once

// The platform services, reached each through one accessor.
//
//   tt::accessibility()      other applications' accessibility elements
//   tt::input()              synthetic mouse, wheel and key events
//   tt::keyMonitor()         the global key-down monitor
//   tt::screen()             window list and screen capture
//   tt::textRecognizer()     text recognition in pictures
//   tt::audioUnitCatalog()   installed Audio Units
//   tt::audioUnitHost()      hosting one Audio Unit instrument
//   tt::distributedNotifications()
//   tt::workspace()          (platform/workspace.h) running applications, opening files
//
// Until something is installed, each accessor gives this machine's implementation.
// Tests install the simulated desktop with installServices() (or ScopedServices);
// the services are not owned, and an empty member restores this machine's one.

#include "platform/accessibility.h"
#include "platform/audiounits.h"
#include "platform/input.h"
#include "platform/notifications.h"
#include "platform/screen.h"
#include "platform/textrecognition.h"
#include "platform/workspace.h"

namespace tt {

struct Services {
    IAccessibility* accessibility = nullptr;
    IInputEvents* input = nullptr;
    IKeyMonitor* keyMonitor = nullptr;
    IScreen* screen = nullptr;
    ITextRecognizer* textRecognizer = nullptr;
    IAudioUnitCatalog* audioUnitCatalog = nullptr;
    IAudioUnitHost* audioUnitHost = nullptr;
    IDistributedNotifications* distributedNotifications = nullptr;
    IWorkspace* workspace = nullptr;
};

IAccessibility& accessibility();
IInputEvents& input();
IKeyMonitor& keyMonitor();
IScreen& screen();
ITextRecognizer& textRecognizer();
IAudioUnitCatalog& audioUnitCatalog();
IAudioUnitHost& audioUnitHost();
IDistributedNotifications& distributedNotifications();

// Replaces every service at once (null members: this machine's own).
void installServices(const Services& services);
// The services installed now (null members where this machine's own are in force).
Services installedServices();

// Installs services for a scope and puts the previous ones back after it.
class ScopedServices {
public:
    explicit ScopedServices(const Services& services);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services m_previous;
};

} // namespace tt
