#pragma once

// The Kontakt 8 instrument Audio Unit on the simulated desktop, as a host meets it:
//
// - a music-device component named "Kontakt 8" with its version, in the catalog
//   of Audio Units (tests add other components beside it);
// - instantiating it takes a little virtual time and gives a unit, the system's
//   error, or neither;
// - the unit gives its interface, or none; showView() makes the host's window a
//   window of the desktop's own application (this program) holding Kontakt's view
//   (SimKontaktView): the KONTAKT logo at the top left, by default under an
//   "AXMenuButton", its menu with the "Files" submenu ("Run Lua Script…", "Run
//   recent Lua script", "Rerun last Lua Script"), the file dialog, Escape closing
//   an open menu, scripts run by the real Lua interpreter;
// - its full state is a property list whose "vstdata" bytes name the instrument
//   loaded (vstdata()).

#include "simdesktop/simkontaktview.h"

#include <QSizeF>

#include <chrono>
#include <memory>

namespace tt::sim {

struct KontaktUnitOptions {
    enum class Instantiation { Unit, Error, Nothing };
    enum class FullState { Plist, None, WithoutVstdata, VstdataNotData, NotPlist };

    AudioComponentInfo component;                 // default: SimKontaktUnit::kontakt8()
    Instantiation instantiation = Instantiation::Unit;
    AudioUnitError error{QStringLiteral("NSOSStatusErrorDomain"), -10875,
                         QStringLiteral("The operation couldn\u2019t be completed. (OSStatus error -10875.)")};
    std::chrono::milliseconds instantiationTime{300}; // virtual time the system takes
    bool interface = true;                        // the unit gives a view
    QSizeF viewSize = QSizeF(1000, 650);
    QString logoButton = QStringLiteral("KONTAKT"); // the logo's "AXMenuButton" title; empty: none (read on screen only)
    FullState fullState = FullState::Plist;
    KontaktViewOptions view;                      // its version and logo button come from the fields above
};

class SimKontaktUnit {
public:
    // Adds the component to the desktop's catalog, instantiable.
    explicit SimKontaktUnit(SimDesktop& desk, KontaktUnitOptions options = {});
    ~SimKontaktUnit();
    SimKontaktUnit(const SimKontaktUnit&) = delete;
    SimKontaktUnit& operator=(const SimKontaktUnit&) = delete;

    // "Kontakt 8", a music device of Native Instruments, version 8.14.1.
    static AudioComponentInfo kontakt8();
    // The "vstdata" of Kontakt with that instrument loaded (empty: none).
    static QByteArray vstdata(const QString& instrument);

    const KontaktUnitOptions& options() const;
    // Units made so far.
    int instances() const;
    // The interface shown last (kept after it closed, for what it did); null before.
    std::shared_ptr<SimKontaktView> view() const;
    // The window it was shown in; null when it is not shown now.
    NodePtr window() const;
    // Where it was shown, in order, and the virtual time of the last showing.
    QList<UnitViewHost> hosts() const;
    qint64 shownAtMs() const;
    int closes() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tt::sim
