#pragma once

// What the quick-patches controller (quickpatches/etatsynthes.h) calls in the
// parts of the program that read presets and write patches, behind one small
// interface: the synth players and their presets, the synth patch writer, the
// SINE Player patch writer, the NKS banks and their writer, the index of the
// patch names in Logic's library, the Kontakt sort and the direct Kontakt patch
// writer, the finding of the Kontakt 8 application, the hosted Kontakt's batch,
// and the batch resave by the Kontakt 8 application (its work folders and one
// bot per run).
//
// The executable installs the real one in the registry (platform/registry.h,
// App::Cablage); tests install a fake or hand one to the controller. Until one is
// installed, it answers as a program without those parts: no player, no NKS
// bank, no reference patch, no Kontakt template, no Kontakt application, no
// Kontakt instrument unit.
//
// Threads: installe() is called on the main thread; everything else may be called
// from the controller's background tasks, so implementations must be safe to call
// from any thread. Progress callbacks may be called on the caller's thread or on
// the main thread: the controller hands each value to the main thread in order.

#include "kontakt/batchresaver.h"
#include "library/instrumentdisque.h"
#include "library/patch.h"
#include "patches/lecteurs.h"
#include "platform/clock.h"
#include "patches/synthes.h"
#include "readers/creationkontakt.h"
#include "readers/nks.h"
#include "readers/trikontakt.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tt {

// What one hosted Kontakt batch did.
struct LotIntegre {
    qint64 faits = 0;   // patches written
    qint64 deja = 0;    // instruments whose patch already existed
    QStringList echecs; // names of the instruments that failed, in order
    QStringList noms;   // names of the patches written, in order

    friend bool operator==(const LotIntegre&, const LotIntegre&) = default;
};

// The bot of one batch-resave run, driving the Kontakt 8 application on screen.
// Made for one run and used from that run's worker thread only, one call after
// the other.
class IReenregistreur {
public:
    virtual ~IReenregistreur() = default;
    // Where the bot's progress lines go; called on the run's thread.
    virtual void setLog(std::function<void(const QString&)> log) = 0;
    // Opens the application and waits for its window. Throws tt::RunError.
    virtual void launchKontakt(const QString& application) = 0;
    // Kontakt's batch resave over one work folder, until every copy is rewritten.
    // Throws tt::RunError.
    virtual void resave(const QString& folder, const QStringList& files) = 0;
    // Quits Kontakt without saving; returns at once when it does not run. Never
    // throws.
    virtual void quitKontakt() = 0;
};

class IServicesRapides {
public:
    virtual ~IServicesRapides() = default;

    // (done, total)
    using Progression = std::function<void(qint64 fait, qint64 total)>;

    // ---- Synth players -------------------------------------------------------------

    // Whether the player's instrument unit is installed.
    virtual bool installe(Synthes::Lecteur lecteur) = 0;
    // The player's presets; empty when none is found. May read many files.
    virtual QList<Synthes::Preset> presets(Synthes::Lecteur lecteur) = 0;
    // Where the patch of a preset goes. Touches no file.
    virtual QString destination(Synthes::Lecteur lecteur, const Synthes::Preset& preset) = 0;
    // How many of the presets have nothing at their destination yet.
    virtual qint64 nouveaux(Synthes::Lecteur lecteur, const QList<Synthes::Preset>& presets) = 0;
    // Writes the patches of the presets; progress every 10 presets and at the end;
    // with no reference patch, nothing is made and the report holds that error alone.
    virtual Synthes::Bilan creer(Synthes::Lecteur lecteur, const QList<Synthes::Preset>& presets,
                                 const Progression& progression) = 0;

    // ---- SINE Player ------------------------------------------------------------------

    // The user's empty SINE Player patch, when there is one.
    virtual std::optional<QString> referenceSine() = 0;
    // Writes the patch of a SINE Player instrument at PatchsSINE::destination();
    // none when it was written, else why not (in the interface language).
    virtual std::optional<QString> fabriquerSine(const Patch& patch, const std::optional<QString>& reference) = 0;

    // ---- NKS ----------------------------------------------------------------------------

    // Every NKS bank found, with its plug-in, its presets that have a patch and its
    // count of new presets.
    virtual QList<NKS::Banque> detecterNKS() = 0;
    // The presets of the bank whose patch remains to be written.
    virtual qint64 nouveauxNKS(const NKS::Banque& banque) = 0;
    // Writes the patches of the bank, as creer() does for a player.
    virtual Synthes::Bilan creerNKS(const NKS::Banque& banque, const Progression& progression) = 0;

    // ---- Logic's patch library -----------------------------------------------------------

    // Reads the names of the patches in Logic's user patch folder once and answers
    // whether a name (compared by its key, Disques::cle) is among them.
    virtual std::function<bool(const QString& nom)> indexPatches() = 0;

    // ---- Kontakt -----------------------------------------------------------------------------

    // Sorts the Kontakt instruments of the list into open and older-format ones.
    virtual KontaktRapide::Tri trierKontakt(const QList<InstrumentDisque>& instruments,
                                            const Progression& progression) = 0;
    // Writes the patch of one open instrument, filed under the vendor given, its
    // program read from source when given (a copy Kontakt saved again), else from
    // the instrument's own file. Throws tt::RunError when it cannot.
    using CreateurKontakt = std::function<KontaktRapide::Creation(
        const InstrumentDisque& instrument, const QString& editeur, const std::optional<QString>& source)>;
    // Loads what every patch of a batch shares (the Kontakt template) once.
    // Throws tt::RunError ("gabarit introuvable" ...) when it cannot.
    virtual CreateurKontakt preparerKontakt() = 0;
    // The Kontakt 8 application: the one the user chose, else the usual places.
    virtual std::optional<QString> findKontakt() = 0;

    // ---- Kontakt 8 instrument unit hosted in the program -------------------------------

    // Whether the Kontakt 8 instrument unit is installed.
    virtual bool kontaktIntegreDisponible() = 0;
    // Main thread: starts the hosted batch over the records and returns. log (one
    // line per instrument) and etape (the instrument's number from 1, their
    // number, its name) are called on the main thread; fin once, on the main
    // thread, possibly before this returns.
    using Etape = std::function<void(qint64 numero, qint64 total, const QString& nom)>;
    virtual void lotIntegre(const QList<Patch>& patches, std::function<void(const QString&)> log, Etape etape,
                            std::function<void(const LotIntegre&)> fin) = 0;

    // ---- The batch resave by the Kontakt 8 application -----------------------------------

    // Copies the instruments into new work folders, one job per distinct root, keyed
    // by the root as given. Throws tt::RunError when a copy cannot be made safely.
    virtual QMap<QString, ResaveJob> prepare(const QList<ResaveItem>& items) = 0;
    // A new bot for one run; its waits end when annulation is cancelled.
    virtual std::unique_ptr<IReenregistreur> reenregistreur(const CancelToken& annulation) = 0;
};

// A program without the readers and writers: nothing is installed, nothing found.
class AucunServiceRapide final : public IServicesRapides {
public:
    bool installe(Synthes::Lecteur) override { return false; }
    QList<Synthes::Preset> presets(Synthes::Lecteur) override { return {}; }
    QString destination(Synthes::Lecteur, const Synthes::Preset&) override { return {}; }
    qint64 nouveaux(Synthes::Lecteur, const QList<Synthes::Preset>&) override { return 0; }
    Synthes::Bilan creer(Synthes::Lecteur, const QList<Synthes::Preset>&, const Progression&) override;
    std::optional<QString> referenceSine() override { return std::nullopt; }
    std::optional<QString> fabriquerSine(const Patch&, const std::optional<QString>&) override;
    QList<NKS::Banque> detecterNKS() override { return {}; }
    qint64 nouveauxNKS(const NKS::Banque&) override { return 0; }
    Synthes::Bilan creerNKS(const NKS::Banque&, const Progression&) override;
    std::function<bool(const QString&)> indexPatches() override;
    KontaktRapide::Tri trierKontakt(const QList<InstrumentDisque>&, const Progression&) override { return {}; }
    CreateurKontakt preparerKontakt() override;
    std::optional<QString> findKontakt() override { return std::nullopt; }
    bool kontaktIntegreDisponible() override { return false; }
    void lotIntegre(const QList<Patch>&, std::function<void(const QString&)>, Etape,
                    std::function<void(const LotIntegre&)> fin) override;
    QMap<QString, ResaveJob> prepare(const QList<ResaveItem>& items) override;
    std::unique_ptr<IReenregistreur> reenregistreur(const CancelToken& annulation) override;
};

// The services installed in the registry, else AucunServiceRapide.
IServicesRapides& servicesRapides();

} // namespace tt
