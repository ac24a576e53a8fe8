#pragma once

// Kontakt 8 hosted in a window of ours: Logic patches of Kontakt instruments made
// without Logic. The program hosts the Kontakt 8 instrument Audio Unit in a silent
// engine, shows Kontakt's interface in its window "Kontakt 8 — création des
// patches", has Kontakt load each instrument through the Lua bridge (the load
// script and its exchange files, see kontakt/logiccapturer.h) started from
// Kontakt's logo menu, and writes each patch from the unit's state.
//
//   KontaktIntegre::lot(patches, log, etape, annulation, [](const KontaktIntegre::Resultat& r) { ... });
//
// Threads. The batch (lot) and the opening (ouvrir) run on the main thread as
// asynchronous steps and never block it: their ends come back through completion
// callbacks on the main thread. Each load (charger, with the menus it drives) runs
// on a worker thread of its own, whose waits go through tt::clock() with the
// bot's `task`, a CancelToken of that load alone: cancelling the batch lets the
// load finish, and the batch stops before the next instrument. The worker never
// waits for the main thread: it only queues the activation of our window, and
// reads the frames of our windows from the platform's window list. Lines for `log`
// written on a worker reach it on the main thread, in order.
//
// One object serves one batch: it is held by a std::shared_ptr while ouvrir runs
// (its completions keep it alive).

#include "automation/kontaktresaver.h"
#include "kontakt/fenetreunite.h"
#include "library/patch.h"
#include "platform/audiounits.h"
#include "platform/clock.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tt {
class RunHandle;
}

class KontaktIntegre : public std::enable_shared_from_this<KontaktIntegre> {
public:
    class Erreur;

    // What a batch did.
    struct Resultat {
        qint64 faits = 0;    // patches written by the batch
        qint64 deja = 0;     // instruments whose patch existed already (before the load, or found by the writer)
        QStringList echecs;  // names of the instruments that failed, in order; "Kontakt" alone when the unit could not be opened
        QStringList noms;    // names of the instruments whose patch was written, in order
        friend bool operator==(const Resultat&, const Resultat&) = default;
    };

    using Log = std::function<void(const QString&)>;
    // The instrument's number (from 1), the number of instruments, its name.
    using Etape = std::function<void(qint64 numero, qint64 total, const QString& nom)>;
    // A test on a recognised line, trimmed of blanks and tabs and lower-cased.
    using Test = std::function<bool(const QString&)>;

    // The title of our window, found by it among our windows (not translated).
    static inline const QString titreFenetre = QStringLiteral("Kontakt 8 — création des patches");

    // The bot targets this program.
    KontaktIntegre();
    ~KontaktIntegre();
    KontaktIntegre(const KontaktIntegre&) = delete;
    KontaktIntegre& operator=(const KontaktIntegre&) = delete;

    // ---- The hosted unit.

    std::shared_ptr<tt::IHostedInstrument> unite;   // set by ouvrir, cleared by fermer
    std::unique_ptr<tt::IAudioEngine> moteur;       // a new engine; its output is silenced
    std::unique_ptr<tt::IFenetreUnite> fenetre;     // our window, set by ouvrir, cleared by fermer
    KontaktResaver bot;                              // clicks, keys, screen reading; `task` is the running load's cancellation
    bool scriptLance = false;                        // the load script ran once in this window: Kontakt's rerun entry from now on
    bool scriptEcrit = false;                        // the load script was written by this object: only requests from now on
    Log log = [](const QString&) {};
    QList<QRectF> exclus;                            // frames of our other visible windows, whose recognised text is ignored
    std::optional<QPointF> centreLogo;               // the KONTAKT logo's screen point, once found
    QStringList derniersLus;                         // the texts kept by the latest screen reading

    // The first installed Kontakt 8 instrument component: a music device whose
    // name, lower-cased, begins with "kontakt 8".
    static std::optional<tt::AudioComponentInfo> composant();
    // Whether composant() finds one (asked afresh at every call).
    static bool disponible();

    // Instantiates the unit, plugs it into the silent engine, shows its interface
    // in our window and lets it settle 2 s. Main thread; returns at once, fin is
    // called later on the main thread with null, or the error: Erreur::absent,
    // Erreur::pasDInterface, or the system's tt::AudioUnitError unchanged. Whatever
    // the outcome, the caller closes with fermer().
    void ouvrir(std::function<void(std::exception_ptr)> fin);
    // Stops the engine, detaches and forgets the unit, closes and forgets the
    // window. Never fails; does nothing more than stopping the engine when there
    // is nothing open.
    void fermer();
    // Kontakt's state blob: the data value under "vstdata" in the unit's full
    // state; none before ouvrir, after fermer, or when that value is missing or
    // is not data.
    std::optional<QByteArray> vstdata() const;

    // ---- Loading (a worker thread).

    // Loads one instrument file through the Lua bridge and returns the name
    // Kontakt answered (empty when it gave none). Throws what writing the bridge's
    // files throws (CaptureError), Erreur::menu, a screen reading error,
    // Erreur::kontakt (Kontakt's error text), Erreur::pasDeReponse (no matching
    // answer 120 s after the request), or tt::TaskCancelled.
    QString charger(const QString& nki);

    // ---- Kontakt's logo menu (a worker thread).

    // Opens the logo menu and clicks the entry that passes correspond, in the
    // menu or in its "Files" submenu; three tries. Throws Erreur::menu carrying
    // titre, a screen reading error or tt::TaskCancelled.
    void menu(const QString& titre, const Test& correspond);
    // Reads our windows once and clicks the first line, outside `exclus`, that
    // passes correspond. Throws a screen reading error.
    bool cliquerTexteLu(const Test& correspond);
    // The logo's menu button in our window (by accessibility), or null.
    tt::AxElement boutonMenu() const;
    // An element's title, description and value (those that are texts), joined
    // by a blank and trimmed.
    static QString texte(const tt::AxElement& element);
    // Rebuilds `exclus` from the window list.
    void releverExclus();
    // The logo's usual place in our window: 75 points right of its left edge and
    // 45 below its top edge (title bar included); none without our window.
    std::optional<QPointF> centreLogoParDefaut() const;
    // An element's position and size as a screen rectangle, when both read.
    static std::optional<QRectF> cadre(const tt::AxElement& element);

    // ---- The batch (main thread).

    // Opens a hosted unit, loads each instrument whose patch does not exist yet
    // (from `instrument`, else `path`) and writes its patch from the unit's state,
    // then closes the unit, whatever happened. Never fails: fin gets the counts
    // once, later, on the main thread (never before lot returns). log receives
    // every progress line and etape is called for every instrument reached, both
    // on the main thread. Cancelling annulation stops the batch before the next
    // instrument; a load under way finishes and counts.
    static void lot(const QList<Patch>& patches, Log log, Etape etape, tt::CancelToken annulation,
                    std::function<void(const Resultat&)> fin);

private:
    void lancerScript();
    void pause(double secondes);
    // log, from any thread: on a worker, the line is queued to the main thread.
    void dire(const QString& ligne);
    void activerFenetre();

    class Ouverture;
    class Lot;

    // The settling wait of ouvrir; last, so that it goes first.
    std::shared_ptr<tt::RunHandle> m_attente;
};

// The errors of the hosted Kontakt. Their descriptions are in the interface language.
class KontaktIntegre::Erreur : public tt::RunError {
public:
    enum class Cas {
        menu,          // an entry of Kontakt's menu was not found (carries the entry)
        kontakt,       // Kontakt could not load the instrument (carries its text)
        absent,        // no Kontakt 8 instrument unit
        pasDInterface, // the unit showed no interface
        pasDeReponse,  // the load script never answered
        pasDEtat,      // the unit gave no state
    };

    static Erreur menu(const QString& entree) { return Erreur(Cas::menu, entree); }
    static Erreur kontakt(const QString& texte) { return Erreur(Cas::kontakt, texte); }
    static Erreur absent() { return Erreur(Cas::absent, {}); }
    static Erreur pasDInterface() { return Erreur(Cas::pasDInterface, {}); }
    static Erreur pasDeReponse() { return Erreur(Cas::pasDeReponse, {}); }
    static Erreur pasDEtat() { return Erreur(Cas::pasDEtat, {}); }

    Cas cas() const { return m_cas; }
    // The menu entry or Kontakt's text; empty for the other cases.
    const QString& texte() const { return m_texte; }
    QString description() const override;

    friend bool operator==(const Erreur& a, const Erreur& b) { return a.m_cas == b.m_cas && a.m_texte == b.m_texte; }

private:
    Erreur(Cas cas, QString texte) : m_cas(cas), m_texte(std::move(texte)) {}
    Cas m_cas;
    QString m_texte;
};
