#pragma once

// Logic patches of Kontakt instruments written without Kontakt or Logic: a copy of
// the reference patch of the resources whose Kontakt state is replaced, either by
// the state grafted from an open instrument file, or by a state that the hosted
// Kontakt produced. The instrument's fingerprint, when known, is applied as the
// bundle is written.
//
// Patches go to Logic's user patch folder / vendor / bank / name + ".patch", each
// name cleaned by Synthes::propre. A patch already there is never replaced: it is
// reported as existing and left untouched. A failure leaves nothing at the
// destination.

#include "readers/gabaritkontakt.h"

#include "library/patch.h"
#include "library/instrumentdisque.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace KontaktRapide {

// What a creation did.
struct Creation {
    enum class Issue {
        ecrit,    // the patch was written
        existait, // a file or folder already stood at the destination: nothing was done
    };
    Issue issue = Issue::ecrit;
    // Written with the instrument's fingerprint, which set a gain or attached an
    // articulation set (the patches the quick-patches page counts as adjusted).
    bool ajuste = false;
    QString chemin; // the destination

    bool ecrit() const { return issue == Issue::ecrit; }
    friend bool operator==(const Creation&, const Creation&) = default;
};

// Where the patch of an instrument goes, filed under `editeur` rather than the
// instrument's own vendor field.
QString destination(const InstrumentDisque& instrument, const QString& editeur);

// Where the patch of `patch` goes: under its vendor, its bank, its name.
QString destination(const Patch& patch);

// Writes the patch of an open instrument, reading its program from `source` when
// given (a copy saved again by Kontakt) and otherwise from the instrument's own
// file; file references are always completed from the instrument's own folder.
// Throws Erreur: gabaritIntrouvable (no reference patch among the resources),
// gabarit (its strip holds no plug-in state to replace), ecriturePatch (the
// bundle could not be written, or the destination lies outside Logic's user patch
// folder), and whatever reading the program and grafting it throw.
Creation creer(const InstrumentDisque& instrument, const QString& editeur, const Gabarit& gabarit,
               const std::optional<QString>& source = std::nullopt);

// Writes the patch of `patch` (its vendor, bank, name and family) around a Kontakt
// state the hosted Kontakt produced. Throws Erreur: gabaritIntrouvable, or
// ecriturePatch (the state could not be replaced or the bundle written).
Creation creer(const Patch& patch, const QByteArray& etat);

} // namespace KontaktRapide
