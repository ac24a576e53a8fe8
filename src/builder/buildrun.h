#pragma once

// One whole build of a template inside Logic Pro, from the ticked patches' stem
// groups to a BuildReport; with one group and the builder's genererPatches set,
// the patch generation that saves the tracks made as Logic patches.
//
// The run, in order:
//   1. preparation: SINE Player instruments written as Logic patches, the project
//      chosen (a fresh copy of the blank project when Logic is not running),
//      written directly when the builder's fichierDirect is set, opened, the
//      Kontakt models and fingerprints prepared, Logic connected;
//   2. tracks: one per patch after the last track, group after group (skipped when
//      the project file was written directly), then the kept Kontakt track
//      released and the plug-in windows closed;
//   3. stems template import and one Track Stack per group, routed to its stem bus;
//   4. one sub-stack per bank inside each family stack, and the "STEMS" folder;
//   5. finish: a directly written project is saved, closed, given its channel
//      strips in the file and opened again; the region windows the build opened
//      are closed; the report.
// What goes wrong with one track, patch or stack becomes a log line, a failure or
// a remark and the build goes on. Anything an awaited step throws (BuildError, the
// user's BuildError::stop, tt::TaskCancelled, a writer's tt::RunError) ends the run
// at once, unchanged: nothing is undone and no report is returned.
//
// Threads: run() is called on the run's worker thread (tt::startRun) and calls the
// builder's log and progress from there (the owner queues them to the main thread).
// Every wait goes through the builder (LogicBuilder::pause and the driver's own
// waits), so that Escape ends it.

#include "builder/buildreport.h"
#include "builder/operations.h"

#include "library/patch.h"
#include "patches/empreintekontakt.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class LogicBuilder;

class BuildRun {
public:
    // Whether the views count Spitfire instruments among those a build can make.
    static constexpr bool spitfireActif = false;

    // What the preparation writes without Logic: the SINE Player patches and the
    // fingerprinted Kontakt patches. The patch writers by default.
    struct Atelier {
        // The SINE Player reference patch, when there is one.
        std::function<std::optional<QString>()> referenceSINE;
        // Writes the Logic patch of a SINE Player instrument and answers where;
        // throws a tt::RunError that says why not.
        std::function<QString(const Patch& instrument, const std::optional<QString>& reference)> fabriquerSINE;
        // Writes the fingerprinted patch of a Kontakt instrument, when it has one.
        std::function<std::optional<Empreinte::Preparation>(const Patch& instrument)> preparerEmpreinte;

        static Atelier ecrivains();
    };

    // The builder (its log, progress, stop request, task and project fields set by
    // the run's owner) and the operations on Logic's tracks; both outlive the run.
    BuildRun(LogicBuilder& builder, Builder::IOperations& operations, Atelier atelier = Atelier::ecrivains());

    // groups: one per stem, in the order the tracks are made. stacks: one Track
    // Stack per group; parBanque: one sub-stack per bank inside it; stems: each
    // family stack routed to its stem bus, and the "STEMS" folder stack; importStems:
    // the stems template imported, with its effect returns only when effets.
    // doublons: the names several patches of the library share.
    BuildReport run(const QList<BuildGroup>& groups, bool stacks, bool parBanque, bool stems, bool importStems,
                    bool effets, const QSet<QString>& doublons);

private:
    struct Travail;
    struct Banque;

    void preparer(Travail& t);
    void pistes(Travail& t);
    void finDesPistes();
    void stemsEtFamilles(Travail& t);
    bool pileDeBanque(Travail& t, const Banque& banque, const QString& famille);
    void banquesDansNouvellePile(Travail& t, const QList<Banque>& banques, const QString& famille);
    void banquesDansPileExistante(Travail& t, const QList<Banque>& banques, const QString& famille);
    void finir(Travail& t);
    // The bank list of a group: one entry per bank, in the order of the bank's first
    // patch, holding the names of the group's tracks of that bank in patch order.
    static QList<Banque> banquesDe(const BuildGroup& groupe, const QStringList& noms);
    void fermerFenetresRegion(const Travail& t);

    LogicBuilder& m_b;
    Builder::IOperations& m_ops;
    Atelier m_atelier;
};
