/*
 * Keeps one process-wide ModeApp whose getters read the user defaults at each call and whose
 * setters write them, emitting a signal only when the stored value differs from what was there.
 */
#include "ui/modeapp.h"

#include "ui/parcours.h"

#include "platform/defaults.h"

ModeApp& ModeApp::partage()
{
    // Allocated once and never deleted, so it lives until the process ends.
    static ModeApp* instance = new ModeApp;
    return *instance;
}

QString ModeApp::mode() const
{
    return tt::Defaults::stringValue(Parcours::kCleMode, Parcours::kPatches);
}

void ModeApp::setMode(const QString& mode)
{
    const QString avant = this->mode();
    tt::Defaults::setValue(Parcours::kCleMode, mode);
    if (mode != avant)
        Q_EMIT modeChanged(mode);
}

bool ModeApp::modeClient() const
{
    return tt::Defaults::boolValue(Parcours::kCleClient, false);
}

void ModeApp::setModeClient(bool client)
{
    const bool avant = modeClient();
    tt::Defaults::setValue(Parcours::kCleClient, client);
    if (client != avant)
        Q_EMIT modeClientChanged(client);
    // A change of client view can make the stored mode invalid; this rewrite may emit modeChanged
    // too.
    setMode(Parcours::modeValide(mode()));
}
