#pragma once

// Which Logic Pro is meant: the running copy the automation drives, and bringing a
// running application to the front. The library reaches the choice only through
// tt::IApplicationsLogic, whose implementation here the application installs.

#include "library/services.h"
#include "platform/workspace.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

struct LogicActif {
    // Logic Pro's bundle identifier.
    static inline const QString kBundleId = QString::fromUtf16(tt::kIdentifiantLogic);

    // The running Logic to use: the only one, else the active one, else the one
    // with the most windows (equal counts: the one launched last). Nothing when no
    // Logic runs. Reads the windows (1 s time-out each) only when several Logic
    // processes run and none is active.
    static std::optional<tt::RunningApplication> app();

    // The bundle location of that Logic; empty when none runs or its location is
    // unknown.
    static QString chemin();

    // Every installed Logic application, in the order the system knows them.
    static QStringList installees();
};

namespace tt {

// The Logic lookup of the library: the running Logic of LogicActif::app(), and the
// installed applications whose Info.plist names Logic's bundle identifier (under
// the Applications root and its sub-folders one level down, and the home folder's
// "Applications"), the highest "CFBundleShortVersionString" first (equal versions
// in the order the system knows them).
class ApplicationsLogicDossier final : public IApplicationsLogic {
public:
    std::optional<QString> enCours() const override;
    QStringList installees() const override;
};

} // namespace tt

// Brings a running application to the front: asks it to activate at once and,
// 0.5 s later (through tt::clock()), opens it again when it is still not in front.
// Does nothing when it is already active. Returns at once; callable from any thread.
void mettreDevant(const tt::RunningApplication& application);
