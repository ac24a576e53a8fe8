#pragma once

// Turning a bank's disk instruments into Logic patches, apart from the widgets: the
// bank creation button above a patch list and the creation entry of a bank's
// context menu both offer the same instruments (Kontakt and SINE ones; Spitfire
// ones only once the builder takes them, which it does not yet) and start the same
// run through the state.

#include "library/patch.h"

#include <QList>
#include <QString>

class Bibliotheque;
class Etat;

namespace Generation {

// Whether the builder makes patches of Spitfire instruments. Their instruments are
// protected and each bank has its own plug-in, with no official way to load them.
inline constexpr bool kSpitfireActif = false;

// The instruments of the list that can become patches, in the list's order.
QList<Patch> creables(const QList<Patch>& patches);
// How many of them are Kontakt instruments.
qsizetype nbKontakt(const QList<Patch>& creables);
// Whether some instrument of the list is a Spitfire one.
bool spitfire(const QList<Patch>& patches);

// The creation entry and button: "Créer les patches de cette banque (%lld)".
QString libelle(qsizetype creables);
// The caption beside the button: the time Kontakt needs for its instruments, or the
// SINE text when there is none.
QString legende(qsizetype kontakt);

// What the button shows for a bank's patches: only on the disk-instruments tab, the
// Spitfire banner when the bank has Spitfire instruments, the row when something
// can be made; the button is disabled while a run is going on.
struct Bouton {
    bool bandeau = false;
    bool rangee = false;
    bool actif = false;
    QString libelle;
    QString legende;
    QList<Patch> creables;
};
Bouton bouton(const Etat& etat, const QList<Patch>& patches);

// Starts the patch-generation run of the state for these instruments.
void creer(Etat& etat, const QList<Patch>& creables);

} // namespace Generation
