#pragma once

// Our window around the interface of a hosted Audio Unit, behind a seam: the
// executable installs its Qt windows (kontakt/view/fenetreunitewidget.h) in the
// registry; tests install windows of the simulated desktop, so that the hosting
// logic needs no display. Main thread only.

#include "platform/audiounits.h"

#include <QString>

#include <memory>

namespace tt {

// One window holding a unit's interface.
class IFenetreUnite {
public:
    virtual ~IFenetreUnite() = default;
    // Brings the window to the front and makes it the key window.
    virtual void activer() = 0;
    // Closes the window (the interface leaves it first). The object stays usable
    // until released: a closed window is kept, never deleted by closing.
    virtual void fermer() = 0;
};

// Makes those windows.
class IFenetresUnite {
public:
    virtual ~IFenetresUnite() = default;
    // A window titled `titre` around the view (at the view's preferred size),
    // kept when closed, centred on the screen and shown without taking the focus;
    // the view is shown in it. Null when no window can be made here.
    virtual std::unique_ptr<IFenetreUnite> ouvrir(const QString& titre, const std::shared_ptr<IAudioUnitView>& vue) = 0;
};

// The windows in force: the ones installed in the registry (the executable's Qt
// windows, a test's), else none can be made.
IFenetresUnite& fenetresUnite();

} // namespace tt
