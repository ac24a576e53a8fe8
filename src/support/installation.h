#pragma once

// The offer, at launch, to move the application into the Applications folder.
//
// An application started from elsewhere (a download, a disk image) may be run by
// the system from a temporary place and lose its permissions at each launch. So,
// first of all at launch, when the running bundle lies outside both Applications
// folders, the user is offered to copy it into Applications, open the copy and
// quit. Only an application bundle (a ".app" folder) is offered the move: a
// program that is not one has nothing to move.
//
// The move never deletes what it did not make: an older copy in Applications goes
// to the Trash, the bundle is copied under a hidden name beside its destination
// and renamed into place (tt::copyTree), and a failure shows the "echec" alert
// with nothing half copied left behind. The system's download mark on the copy is
// left to the system.

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace Installation {

// The texts by key, each in English, French and Spanish (in that order).
const QHash<QString, QStringList>& textes();

// The column of the texts: 1 for "vkLang" exactly "fr", 2 for exactly "es", 0
// (English) for anything else or nothing.
int langue();

// The text of a key in langue(); the key itself when it has no row.
QString t(const QString& cle);

// The user default that stops every later offer.
inline const QString kNePlusProposer = QStringLiteral("vkNePlusProposerApplications");

// Whether the bundle at this path (its symbolic links resolved here) is offered
// the move: a ".app" bundle outside the Applications folder in force and the
// home's "Applications", outside the developer's working folder ("/DEV APP HB/"),
// with the offer not turned off.
bool aProposer(const QString& bundle);

// At launch, on the main thread: the offer when it is due, and the move when the
// user accepts. Returns when nothing is due, when the user declines, or after a
// failed move (the launch goes on); after the copy is opened, the process ends
// (through FinDuProcessus).
void proposerApplications();

// How the process ends once the copy is opened: the termination request (on the
// main thread, when the opening completes), then, 5 seconds later on tt::clock(),
// the end of the process with its status. A value of the registry: tests install
// their own (scope.set(Installation::FinDuProcessus{...})); by default the
// application is asked to quit, then the process exits.
struct FinDuProcessus {
    std::function<void()> demanderFin;
    std::function<void(int)> sortir;
};

} // namespace Installation
