#pragma once

// The layout of an orchestral skeleton and the placement of patches in it.
//
// Both work on a model of the skeleton: its instrument tracks in track order,
// known by their index in that order. The layout groups them into top-level
// groups, family stacks (in stem order), bank sub-stacks, direct tracks and a
// reserve stack. The placement decides which track receives which patch and acts
// on the skeleton only through IActions, so that it can be checked without chunk
// files.

#include "project/bilan.h"

#include "library/patch.h"

#include <QList>
#include <QString>

namespace ProjetDirect {

// One instrument track of a skeleton.
struct PisteModele {
    QString nom;          // its Envi's name ("" when unknown)
    int niveau = 0;       // stack level: 0 top level, 1 inside a stack, …
    bool tete = false;    // the main track of a Track Stack
    bool reserve = false; // its folded name holds a reserve word

    friend bool operator==(const PisteModele&, const PisteModele&) = default;
};

// A top-level track and the deeper tracks that follow it.
struct Groupe {
    int tete = -1;
    QList<int> membres;

    friend bool operator==(const Groupe&, const Groupe&) = default;
};

// A bank sub-stack: its main track (level 1) and its members (level 2 or deeper).
struct SousPile {
    int tete = -1;
    QList<int> membres;

    friend bool operator==(const SousPile&, const SousPile&) = default;
};

struct PileFamille {
    int groupe = -1;           // its group in Disposition::groupes
    int tete = -1;
    QList<int> membres;        // every track under the head, in track order
    QList<SousPile> sousPiles;
    QList<int> directes;       // level-1 tracks that start no sub-stack
    QList<int> ecartees;       // deeper tracks before its first sub-stack

    friend bool operator==(const PileFamille&, const PileFamille&) = default;
};

struct Disposition {
    QList<Groupe> groupes;       // in track order
    QList<PileFamille> familles; // family stacks: index 0 for the first stem, …
    int reserve = -1;            // the reserve stack's group, -1 when none
    QList<int> horsGroupe;       // deeper tracks before the first top-level one
};

// The layout of tracks given in track order.
Disposition disposer(const QList<PisteModele>& pistes);

// The stem folder: the first group that is not a family stack and whose head's
// folded name holds "stem"; -1 when there is none.
int dossierStems(const Disposition& disposition, const QList<PisteModele>& pistes);

// The comparison key of a stack name: its first four letters, folded.
QString cleNom(const QString& nom);

// The family stack of a patch among `piles` stacks: its stem's index in
// Familles::stems(), the last stack taking every stem beyond it.
int indexFamille(const Patch& patch, int piles);
// The bank a patch is grouped by: its bank of origin, else its bank, else its vendor.
QString banqueDe(const Patch& patch);

// What the placement does to the skeleton. Strips are known by an id (≥ 0).
class IActions {
public:
    virtual ~IActions() = default;
    // The track's free channel strip, or -1 (a strip stops being free once loaded).
    virtual int tranche(int piste) const = 0;
    // The track's channel strip, free or not, or -1.
    virtual int trancheDe(int piste) const = 0;
    // Names a track (a sub-stack's main track) after a bank.
    virtual void renommer(int piste, const QString& nom) = 0;
    // Copies the output routing of one strip to another.
    virtual void copierSortie(int de, int vers) = 0;
    // Sets a track's stack level.
    virtual void poserNiveau(int piste, int niveau) = 0;
    // Loads a patch into a free strip; false when the patch cannot be loaded, with
    // the reason in `raison` when one is known.
    virtual bool charger(const Patch& patch, int tranche, Raison& raison) = 0;
};

// A track the template leaves unused, and the level it takes under the reserve.
struct MiseDeCote {
    int piste = -1;
    int niveau = 1;

    friend bool operator==(const MiseDeCote&, const MiseDeCote&) = default;
};

struct Placement {
    QList<bool> utilisees;    // by family stack: it received patches
    QList<QList<int>> ordres; // by family stack: its tracks after its head, in their new order
    QList<MiseDeCote> deCote; // the set-aside list
    QList<Patch> places;      // the patches loaded, in loading order
};

// Places the patches (in the order chosen) in the family stacks, filling the
// report's pistes, ignores (with their raisons), pleines, empruntees and
// sansSousPile. Entries that are not Logic patches are only listed in ignores.
Placement placer(const QList<Patch>& patches, const Disposition& disposition, const QList<PisteModele>& pistes,
                 IActions& actions, Bilan& bilan);

// One place of the new track order.
struct Rang {
    int piste = -1;
    int niveau = -1;      // the new stack level, -1 to keep it
    bool deCote = false;  // set the set-aside flag

    friend bool operator==(const Rang&, const Rang&) = default;
};

// The new track order: groups in track order, a used family stack as its head and
// its placement order, unused ones left out, the set-aside tracks under the reserve
// stack (or at the end, one level up and flagged, when there is no reserve).
QList<Rang> nouvelOrdre(const Disposition& disposition, const Placement& placement);

// Whether the new order holds each of `nombre` tracks exactly once, apart from the
// tracks the layout could not place (deeper tracks before any group or before the
// first sub-stack of a used family stack), which it must not hold.
bool partitionExacte(const Disposition& disposition, const Placement& placement, const QList<Rang>& ordre, int nombre);

// The stem-folder tracks whose name matches a family stack that received no patch
// ("Stem Cordes" for a stack "Cordes"; keys of four letters only).
QList<int> stemsInutiles(const Disposition& disposition, const Placement& placement, const QList<PisteModele>& pistes);

} // namespace ProjetDirect
