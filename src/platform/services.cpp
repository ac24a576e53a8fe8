#include "platform/services.h"

#include <atomic>

namespace tt {

namespace {

template <typename T>
struct Slot {
    std::atomic<T*> installed{nullptr};
};

Slot<IAccessibility> g_accessibility;
Slot<IInputEvents> g_input;
Slot<IKeyMonitor> g_keyMonitor;
Slot<IScreen> g_screen;
Slot<ITextRecognizer> g_textRecognizer;
Slot<IAudioUnitCatalog> g_audioUnitCatalog;
Slot<IAudioUnitHost> g_audioUnitHost;
Slot<IDistributedNotifications> g_notifications;
std::atomic<IWorkspace*> g_workspaceInstalled{nullptr};

template <typename T, typename Own>
T& pick(Slot<T>& slot)
{
    static Own own;
    T* t = slot.installed.load();
    return t ? *t : own;
}

AbsentAudioUnits& absentAudioUnits()
{
    static AbsentAudioUnits units;
    return units;
}

} // namespace

IAccessibility& accessibility() { return pick<IAccessibility, AbsentAccessibility>(g_accessibility); }
IInputEvents& input() { return pick<IInputEvents, QtInputEvents>(g_input); }
IKeyMonitor& keyMonitor() { return pick<IKeyMonitor, QtKeyMonitor>(g_keyMonitor); }
IScreen& screen() { return pick<IScreen, AbsentScreen>(g_screen); }
ITextRecognizer& textRecognizer() { return pick<ITextRecognizer, AbsentTextRecognizer>(g_textRecognizer); }

IAudioUnitCatalog& audioUnitCatalog()
{
    IAudioUnitCatalog* c = g_audioUnitCatalog.installed.load();
    return c ? *c : absentAudioUnits();
}

IAudioUnitHost& audioUnitHost()
{
    IAudioUnitHost* h = g_audioUnitHost.installed.load();
    return h ? *h : absentAudioUnits();
}

IDistributedNotifications& distributedNotifications()
{
    return pick<IDistributedNotifications, AbsentDistributedNotifications>(g_notifications);
}

void installServices(const Services& s)
{
    g_accessibility.installed.store(s.accessibility);
    g_input.installed.store(s.input);
    g_keyMonitor.installed.store(s.keyMonitor);
    g_screen.installed.store(s.screen);
    g_textRecognizer.installed.store(s.textRecognizer);
    g_audioUnitCatalog.installed.store(s.audioUnitCatalog);
    g_audioUnitHost.installed.store(s.audioUnitHost);
    g_notifications.installed.store(s.distributedNotifications);
    g_workspaceInstalled.store(s.workspace);
    setWorkspace(s.workspace);
}

Services installedServices()
{
    Services s;
    s.accessibility = g_accessibility.installed.load();
    s.input = g_input.installed.load();
    s.keyMonitor = g_keyMonitor.installed.load();
    s.screen = g_screen.installed.load();
    s.textRecognizer = g_textRecognizer.installed.load();
    s.audioUnitCatalog = g_audioUnitCatalog.installed.load();
    s.audioUnitHost = g_audioUnitHost.installed.load();
    s.distributedNotifications = g_notifications.installed.load();
    s.workspace = g_workspaceInstalled.load();
    return s;
}

ScopedServices::ScopedServices(const Services& services)
    : m_previous(installedServices())
{
    installServices(services);
}

ScopedServices::~ScopedServices()
{
    installServices(m_previous);
}

} // namespace tt
