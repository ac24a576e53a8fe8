#pragma once

// What the runs of the window state (state/etat.h) need from parts of the program
// that live elsewhere, each behind a small interface: the Logic builder's two
// runs, the hosted Kontakt batch, the project organiser, the SINE Player patch
// writer and the main view's route. The executable installs the real ones in the
// registry (platform/registry.h); tests install fakes. Until one is installed,
// each answers as a program without that part: the builder and the organiser
// fail with a clear text, the hosted Kontakt is unavailable, no SINE patch can be
// made, and the route is the client's.
//
// Threads: the builder's and the organiser's runs are called on a run's worker
// thread and may take minutes; everything else is called on the main thread.

#include "builder/buildreport.h"
#include "library/classeur.h"
#include "library/patch.h"
#include "organiser/projet.h"
#include "platform/clock.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class LogicBuilder;

// ---- The Logic builder ---------------------------------------------------------
// Its runs answer a BuildReport (builder/buildreport.h).

// The choices a build hands to the builder.
struct OptionsConstruction {
    bool stacks = false;
    bool parBanque = false;
    bool stems = false;
    bool importStems = false;
    bool effets = false;

    friend bool operator==(const OptionsConstruction&, const OptionsConstruction&) = default;
};

// ---- The project organiser -----------------------------------------------------

// Its records (ProjetOptions, ProjetBilan, PisteRangee) are the organiser's:
// organiser/projet.h.

// ---- The hosted Kontakt --------------------------------------------------------

// The counts of one hosted Kontakt batch.
struct ResultatLot {
    qint64 faits = 0;    // patches made
    qint64 deja = 0;     // instruments whose patch already existed
    QStringList echecs;  // one line per instrument that failed
    QStringList noms;

    friend bool operator==(const ResultatLot&, const ResultatLot&) = default;
};

// ---- The SINE Player patch writer ----------------------------------------------

// One SINE Player patch written, or why not.
struct FabricationSINE {
    std::optional<QString> chemin; // the new patch bundle
    QString erreur;                // the reason, in the interface language, when none was written
};

namespace tt {

// The Logic builder's runs. Called on the run's worker thread with the run's
// LogicBuilder (its log, progress, stopRequested, task, genererPatches,
// projetAOuvrir and fichierDirect set by the caller). Both throw BuildError (a
// failure, or BuildError::stop after the user's Escape), TaskCancelled when a wait
// was cancelled, or another RunError.
class IConstructeur {
public:
    virtual ~IConstructeur() = default;
    // The whole build, or the patch generation when builder.genererPatches is set.
    // doublons: the names of the patches that occur more than once in the library.
    virtual BuildReport construire(LogicBuilder& builder, const QList<BuildGroup>& groupes,
                                   const OptionsConstruction& options, const QSet<QString>& doublons) = 0;
    // Gathers the tracks of the open project into one Track Stack per family (per
    // bank inside its family with parBanque).
    virtual BuildReport ranger(LogicBuilder& builder, const QList<PisteRangee>& pistes, bool parBanque, bool stems) = 0;
};

// The hosted Kontakt: Logic patches of Kontakt instruments made inside a window of
// this program, without Logic.
class IKontaktIntegre {
public:
    virtual ~IKontaktIntegre() = default;
    // Whether the Kontakt instrument unit is installed.
    virtual bool disponible() const = 0;
    // Starts the batch on the main thread and returns. log and etape (the
    // instrument's number from 1, the number of instruments, its name) are called
    // on the main thread; fin is called once, on the main thread, with the counts
    // so far, also after annulation was cancelled (the batch checks it before each
    // instrument). fin may come before lot returns.
    virtual void lot(const QList<Patch>& patches, std::function<void(const QString&)> log,
                     std::function<void(qint64 numero, qint64 total, const QString& nom)> etape,
                     CancelToken annulation, std::function<void(const ResultatLot&)> fin) = 0;
};

// The project organiser: tidies the project open in Logic. Called on the run's
// worker thread; reports through log and progress (from that thread); throws its
// own RunError, or TaskCancelled when annulation was cancelled.
class IOrganisateur {
public:
    virtual ~IOrganisateur() = default;
    using Classification = std::function<QList<Classement>(const QStringList& pistes)>;
    virtual ProjetBilan ranger(const ProjetOptions& options, const QList<StemDef>& stems, const Classification& classer,
                               std::function<void(const QString&)> log, std::function<void(const QString&)> progress,
                               const CancelToken& annulation) = 0;
};

// The SINE Player patch writer (main thread).
class IPatchsSINE {
public:
    virtual ~IPatchsSINE() = default;
    // The user's empty SINE Player reference patch, when there is one.
    virtual std::optional<QString> reference() = 0;
    // Writes the Logic patch of a SINE Player instrument ("sine:" and its
    // identifier in instrument) from the reference.
    virtual FabricationSINE fabriquer(const Patch& patch, const std::optional<QString>& reference) = 0;
};

// What the main view tells the runs of its route.
class IParcours {
public:
    virtual ~IParcours() = default;
    // The full (developer) route rather than the client's.
    virtual bool complet() const = 0;
};

// The services in force (installed in the registry, else the fallbacks above).
IConstructeur& constructeur();
IKontaktIntegre& kontaktIntegre();
IOrganisateur& organisateur();
IPatchsSINE& patchsSINE();
IParcours& parcours();

} // namespace tt
