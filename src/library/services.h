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

// Logic Pro's bundle identifier.
inline constexpr char16_t kIdentifiantLogic[] = u"com.apple.logic10";

// Installed applications under the Applications root (and its sub-folders one
// level down) whose Info.plist names Logic's bundle identifier, the highest
// "CFBundleShortVersionString" first; the running Logic is asked of the workspace.
class ApplicationsLogicDossier final : public IApplicationsLogic {
public:
    std::optional<QString> enCours() const override;
    QStringList installees() const override;
};

// The services in force. Setting nullptr puts the default back (empty for the
// disk index and the template patches, ApplicationsLogicDossier for Logic).
// The objects are not owned and must outlive every load that may use them.
IIndexDisques& indexDisques();
void setIndexDisques(IIndexDisques* service);
IModelesKontakt& modelesKontakt();
void setModelesKontakt(IModelesKontakt* service);
IApplicationsLogic& applicationsLogic();
void setApplicationsLogic(IApplicationsLogic* service);

} // namespace tt
