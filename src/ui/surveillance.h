#pragma once

// The patch-library watch: notices cheaply that patch bundles were added to or
// removed from Logic's user patch folder behind the program's back, and then
// reloads the library (a full scan) and the disk index's list of instruments that
// have a patch. It compares the folder's signature (Parcours::signaturePatches,
// which also carries the application's version) with the one stored at the
// previous check, in the user default "signaturePatchesLogic".
//
// The main window checks when it appears, whenever the application becomes
// active, and shortly after the folder changed (Veille); never while a run of
// that window is under way.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class Bibliotheque;

namespace SurveillancePatches {

inline const QString kCle = QStringLiteral("signaturePatchesLogic");

// The stored signature; empty when none was stored.
QString dernierCompte();
void setDernierCompte(const QString& signature);

// Starts one check and returns at once; nothing at all when occupe (a run is
// under way). The signature is computed on a low-priority pool thread; the
// comparison and what follows run on the main thread, in one step, unless the
// library is gone by then.
void verifier(Bibliotheque& bib, bool occupe);

// The main-thread step of a check, for a signature just computed: when it differs
// from the stored one, a full reload of the library and the disk index's patch
// list again; in every case the signature is stored. Answers whether it reloaded.
bool appliquer(Bibliotheque& bib, const QString& signature);

// Watches Logic's user patch folder and every folder below it that the signature
// walks (never hidden ones, packages or the inside of patch bundles), and calls
// verifier once the folder has been quiet for kCalme after a change. While the
// folder does not exist, its nearest existing parent inside the home folder is
// watched instead, so that its creation is seen. The folder list is made again, off the main thread, after
// every change.
class Veille final : public QObject {
public:
    static constexpr std::chrono::milliseconds kCalme{800};

    // verifier is called on the main thread.
    explicit Veille(std::function<void()> verifier, QObject* parent = nullptr);
    // The folders watched now.
    QStringList dossiers() const { return m_veilleur.directories(); }

    // The folders to watch for the patch folder racine, in walking order.
    static QStringList aSurveiller(const QString& racine);

private:
    void lister();
    void changement();

    std::function<void()> m_verifier;
    QFileSystemWatcher m_veilleur;
    QString m_racine;
    quint64 m_listes = 0;
    quint64 m_changements = 0;
};

} // namespace SurveillancePatches
