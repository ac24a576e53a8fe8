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
// Each service has its slot in the registry (platform/registry.h); until something
// is installed there, its accessor gives this machine's implementation. The
// Services bundle below lets a ScopedServices install a whole desktop at once (the
// simulated one of the tests): its services are not owned, and a null member
// leaves this machine's own in force.

#include "platform/accessibility.h"
#include "platform/audiounits.h"
#include "platform/input.h"
#include "platform/notifications.h"
#include "platform/registry.h"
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

} // namespace tt
