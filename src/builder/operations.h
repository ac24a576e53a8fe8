#pragma once

// What a build does to Logic's tracks and stacks, behind one interface: making a
// track per patch (through Logic's Library or the Kontakt bridge), reading and
// clicking track headers, finding blocks of adjacent tracks, making Track Stacks,
// importing the stems template. The build run (builder/buildrun.h) calls them in
// its order and decides what the user is told; an implementation acts on Logic
// through its LogicBuilder and keeps its caches in the builder's fields
// (headerParent, headerArea, sansCache, wheelSign, pisteKontakt, libField).
//
// Every operation runs on the run's worker thread and may wait: it throws
// BuildError::stop when the user asked to stop, tt::TaskCancelled when the run
// was cancelled, and BuildError::msg where it says so. Builder::OperationsLogic
// (builder/operationslogic.h) acts on the Logic that runs.

#include "automation/entetes.h"
#include "library/patch.h"
#include "platform/accessibility.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class LogicBuilder;

namespace Builder {

// One track header of Logic's tracks area (automation/entetes.h).
using Header = tt::entetes::Header;

// Accepts or refuses a track of a template by its name.
using FiltreImport = std::function<bool(const QString& nom)>;

class IOperations {
public:
    virtual ~IOperations() = default;

    // ---- Tracks and instruments

    // A new software-instrument track right after the selected track, the Logic
    // patch loaded into it through the Library's search. True when the track was
    // made and bears the patch; false when Logic made no track, when the track did
    // not take the patch's name, or after removing the empty track when the Library
    // found no row. enDouble: warn that several patches bear the name. discret:
    // without its failure lines (builder/nouvellepiste.h).
    // BuildError::msg when the Track menu's entry or the Library's search field
    // cannot be found, or when Logic's main window no longer answers accessibility.
    virtual bool createTrack(const Patch& patch, bool enDouble, bool discret) = 0;
    // A track made from the family's Kontakt model patch, the patch's Kontakt
    // instrument loaded into it through the Kontakt bridge (and, when the builder
    // generates patches, saved as a Logic patch). True when the instrument loaded;
    // otherwise its own "✗" line is logged. May keep the track for the next one.
    virtual bool creerKontakt(const Patch& patch) = 0;
    // Forgets, closes and deletes the Kontakt track kept for the next instrument;
    // returns at once when none is kept.
    virtual void libererPisteKontakt() = 0;
    // Deletes the tracks of these names (none for an empty list), with its progress
    // and its result line.
    virtual void supprimerPistesVides(const QStringList& noms) = 0;
    // Selects the last track of the project, so that new tracks come after it: with
    // avantStems, the last one that is neither a "STEM" nor a "PREMASTER" track nor
    // an effect return (the very last when every track is one); without, the very
    // last track.
    virtual void selectLastTrack(bool avantStems) = 0;

    // ---- Track headers

    // The headers of the tracks now shown, ordered by track number; empty when no
    // track list is found. Never throws.
    virtual QList<Header> visibleHeaders() = 0;
    // The Track Stack whose header bears the name, opened (or folded) through its
    // disclosure triangle; none when there is no such stack.
    virtual std::optional<Header> basculerPile(const QString& nom, bool ouvrir) = 0;
    // Clicks the name area of a header with the modifier flags, which selects it.
    virtual void clickHeader(const Header& header, quint64 flags) = 0;
    // The run of headers with consecutive track numbers bearing exactly these names
    // in order, scrolling the track list to find it; none when never seen.
    virtual std::optional<QList<Header>> findBlockScrolling(const QStringList& noms) = 0;
    // The block read again once wholly on screen, scrolling when needed.
    virtual QList<Header> ensureVisible(const QList<Header>& bloc, const QStringList& noms) = 0;

    // ---- Stacks, stems and template imports

    // A Track Stack of the block's tracks (a folder stack with dossier, else a
    // summing stack), named label and, with a bus, routed to "Bus <bus>". False only
    // when the Track menu's entry or its sheet could not be found; true once made,
    // also when naming or routing failed.
    virtual bool createStack(const QList<Header>& bloc, const QString& label, std::optional<int> bus, bool dossier) = 0;
    // Drags the stack onto its family stack; whether it landed inside.
    virtual bool rangerDansFamille(const QString& pile, const QString& famille) = 0;
    // Gathers the stem tracks into the folder stack "STEMS" (or says why not).
    virtual void groupStems() = 0;
    // Imports the auxiliary tracks of a template project that keep accepts. True
    // once imported or when nothing was left to import; false after its failure line.
    virtual bool importTemplate(const QString& modele, const FiltreImport& keep) = 0;
    // Renames the imported stem tracks into Logic's interface language.
    virtual void traduireStems() = 0;
};

} // namespace Builder
