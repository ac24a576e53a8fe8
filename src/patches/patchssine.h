#pragma once

// SINE Player instruments made into Logic patches without opening Logic: a copy of
// the user's reference patch "VK SINE" (a channel strip holding an empty SINE
// Player) whose player state is rewritten to open the chosen instrument.
//
// Patches go to Logic's user patch folder, under <vendor>/<bank>/<name>.patch; a
// destination whose real location lies outside that folder (a link in the way) is
// refused before anything is written or deleted.

#include "patches/erreur.h"

#include "library/patch.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace PatchsSINE {

// The reference patch's name ("VK SINE.patch" on disk).
inline const QString nomReference = QStringLiteral("VK SINE");

// The errors of this writer; the text is translated when the error is made.
class Erreur : public Patches::ErreurTexte {
public:
    enum class Cas { reference, format, identifiant, destination };

    explicit Erreur(Cas cas);

    Cas cas() const { return m_cas; }

    friend bool operator==(const Erreur& a, const Erreur& b) { return a.m_cas == b.m_cas; }

private:
    Cas m_cas;
};

// The first "VK SINE.patch" met walking Logic's user patch folder (hidden entries
// skipped, bundles and links not entered); nothing when there is none.
std::optional<QString> reference();

// Where the patch of an instrument is written: Logic's user patch folder /
// vendor ("Orchestral Tools" when empty) / bank (a level only when not empty) /
// name + ".patch", each cleaned by Synthes::propre.
QString destination(const Patch& patch);

// Writes the patch of a SINE instrument (`instrument` is "sine:" then its
// identifier) from the given reference, or from reference(); returns where it
// went. Throws Erreur: `reference` (none found), `identifiant` (no identifier),
// `destination` (the destination lies outside Logic's user patch folder),
// `format` (no usable player state, or the bundle could not be written). Nothing
// is left at the destination when it fails, and a patch already there stays.
QString fabriquer(const Patch& patch, const std::optional<QString>& reference = std::nullopt);

// The "#Root.cst" bytes with the player state set to open one instrument: the
// "jucePluginState" JSON gets "selectedEntry" {"instrumentIndex": "0",
// "articulationIndex": "0"} and "instruments" [{"instanceId": a fresh lower-case
// UUID, "id", "title", "midiChannel": "1"}]. Nothing when the state cannot be
// found, read or written.
std::optional<QByteArray> remplacerEtat(const QByteArray& cst, const QString& id, const QString& titre);

} // namespace PatchsSINE
