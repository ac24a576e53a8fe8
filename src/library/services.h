#pragma once

// What the library needs from the disk index, the patch writer and the desktop,
// each behind a small interface so that those parts plug in their own
// implementation and tests a fake. Until one is installed, each service answers
// as if nothing were there: no disk instrument, no fingerprint, no template patch
// to prepare, no running Logic.
//
// The services are called from the library's background loads: implementations
// must be safe to call from any thread.

#include "library/instrumentdisque.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace Disques {
// The name keys of the instruments that have a fingerprint.
struct ClesEmpreintes {
    QSet<QString> sine; // SINE Player identifiers
    QSet<QString> noms; // Disques::cle of the instrument names, with and without a leading code
};
} // namespace Disques

namespace tt {

// The disk index and the fingerprint files.
class IIndexDisques {
public:
    virtual ~IIndexDisques() = default;
    // The instruments of "disques.json", vendor and bank names applied; empty when
    // the index is missing or unreadable. Never fails.
    virtual QList<InstrumentDisque> charger() const = 0;
    // The fingerprint keys of the first fingerprint file that reads. Never fails.
    virtual Disques::ClesEmpreintes clesEmpreintes() const = 0;
};

// The per-family Kontakt template patches of the patch writer.
class IModelesKontakt {
public:
    virtual ~IModelesKontakt() = default;
    // Brings the template patches up to date; answers how many were written.
    virtual int preparer() = 0;
};

// Where the Logic applications are.
class IApplicationsLogic {
public:
    virtual ~IApplicationsLogic() = default;
    // The bundle of the running Logic Pro, when one runs and its location is known.
    virtual std::optional<QString> enCours() const = 0;
    // Every installed application with Logic's bundle identifier, best first.
    virtual QStringList installees() const = 0;
};

// Logic Pro's bundle identifier (the one definition of it).
inline constexpr char16_t kIdentifiantLogic[] = u"com.apple.logic10";

// The services in force: those installed in the registry (platform/registry.h),
// else the defaults, which know nothing (no disk instrument, no template patch to
// prepare, no Logic). The application installs the real ones; the Logic lookup
// reads Logic's windows and lives with the automation (automation/logicactif.h).
// An installed object must outlive every load that may use it.
IIndexDisques& indexDisques();
IModelesKontakt& modelesKontakt();
IApplicationsLogic& applicationsLogic();

} // namespace tt
