/*
 * Each accessor returns the implementation installed in the registry for its interface, else the
 * machine's default type named as the second template argument. The ScopedServices constructor
 * walks the whole bundle. It installs each non-null member and clears the slot of each null one,
 * so any earlier installation in that slot stops applying within the scope.
 */
#include "platform/services.h"

namespace tt {

IAccessibility& accessibility() { return service<IAccessibility, AbsentAccessibility>(); }
IInputEvents& input() { return service<IInputEvents, QtInputEvents>(); }
IKeyMonitor& keyMonitor() { return service<IKeyMonitor, QtKeyMonitor>(); }
IScreen& screen() { return service<IScreen, AbsentScreen>(); }
ITextRecognizer& textRecognizer() { return service<ITextRecognizer, AbsentTextRecognizer>(); }
IAudioUnitCatalog& audioUnitCatalog() { return service<IAudioUnitCatalog, AbsentAudioUnits>(); }
IAudioUnitHost& audioUnitHost() { return service<IAudioUnitHost, AbsentAudioUnits>(); }
IDistributedNotifications& distributedNotifications()
{
    return service<IDistributedNotifications, AbsentDistributedNotifications>();
}

namespace {

template <typename I>
void installOrClear(ScopedServices& scope, I* service)
{
    // Only the referenced object is installed; its lifetime stays with the caller.
    if (service)
        scope.install<I>(*service);
    else
        scope.clear<I>();
}

} // namespace

ScopedServices::ScopedServices(const Services& s)
{
    installOrClear(*this, s.accessibility);
    installOrClear(*this, s.input);
    installOrClear(*this, s.keyMonitor);
    installOrClear(*this, s.screen);
    installOrClear(*this, s.textRecognizer);
    installOrClear(*this, s.audioUnitCatalog);
    installOrClear(*this, s.audioUnitHost);
    installOrClear(*this, s.distributedNotifications);
    installOrClear(*this, s.workspace);
}

} // namespace tt
