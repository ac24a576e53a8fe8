#pragma once

// Kontakt's batch resave over safe copies.
//
// Old-format Kontakt instruments become readable once the Kontakt 8 application
// has re-saved them. Its "Batch resave" rewrites every instrument under the folder
// it is given, so it is never given the user's libraries: prepare() copies the
// instruments into fresh work folders (with links to what they refer to beside
// them), and resave() drives Kontakt's command over one work folder, validating
// the folder chooser only when it shows that very folder.
//
//   BatchResaver bot;                                  // on the run's thread
//   bot.log = tt::queuedToMainThread(show);
//   const auto jobs = BatchResaver::prepare(items);    // before Kontakt starts
//   bot.launchKontakt(*BatchResaver::findKontakt());
//   for (const ResaveJob& job : jobs) bot.resave(job.workRoot, job.files);
//   bot.quitKontakt();                                 // also after any error
//
// Every pause goes through tt::clock() with the bot's task token (a cancelled run
// ends at its next pause), except where a wait must not be cut short: dismissing
// the chooser, quitting Kontakt and bringing its window back.

#include "automation/kontaktresaver.h"
#include "platform/errors.h"

#include <QHash>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// One instrument to re-save and the library root folder it belongs to.
struct ResaveItem {
    QString root;
    QString nki;
};

// One work folder (the copy of one library root) and the copies made in it, in
// the order of the items.
struct ResaveJob {
    QString workRoot;
    QStringList files;
    friend bool operator==(const ResaveJob&, const ResaveJob&) = default;
};

// A folder, a copy or a date the preparation could not make, or an application
// the system could not open; the text names the path and the system's reason.
class ResaveSystemError : public tt::RunError {
public:
    explicit ResaveSystemError(const QString& description)
        : m_description(description)
    {
    }
    QString description() const override { return m_description; }

private:
    QString m_description;
};

class BatchResaver : public KontaktResaver {
public:
    // User defaults: the Kontakt application the user chose, and whether the logo
    // menu is tried before the "FILE" text.
    static inline const QString kKontaktPathKey = QStringLiteral("kontaktPath");
    static inline const QString kMenuLogoKey = QStringLiteral("kontaktMenuLogo");

    // ---- Work folders

    // "Library/Application Support/TesmoraPatch/Resave" in the home folder.
    static QString workBase();
    // Copies every instrument into a new run folder of the work base (one work
    // root per library root, the same relative path inside it), dates each copy
    // 1 January 1970 and links the neighbouring files and folders beside the
    // copies. One job per distinct root, keyed by the root as given. Throws
    // ResaveSystemError when a folder, a copy or a date cannot be made, and
    // ResaveError::notFound("dossier de travail sûr pour " + file name) when a
    // copy would not lie inside the run folder (nothing is made for it then).
    static QMap<QString, ResaveJob> prepare(const QList<ResaveItem>& items);
    // Links, next to the copy, the entries of the instrument's folder and of
    // every folder up to the root and two above it (never "/" nor the volumes
    // folder), except hidden entries, instruments and folders that hold any.
    // Never fails.
    static void mirrorSiblings(const QString& root, const QString& nki, const QString& workRoot);
    // Whether a folder holds an instrument anywhere below it, hidden entries and
    // packages included; a link to a folder, or cap entries without instrument,
    // count as holding one. False when the folder cannot be walked.
    static constexpr qint64 kContainsNkiCap = 300001;
    static bool containsNki(const QString& folder, qint64 cap = kContainsNkiCap);
    // Writes "ÉTAPE : " + the step's label to the step log, then calls onStep.
    void step(ResaveStep s);

    // ---- The Kontakt application

    // The chosen application ("kontaktPath") when it exists, else the usual
    // places under the Applications folder, else the first "Kontakt 8….app" found
    // below "Native Instruments"; none when there is none.
    static std::optional<QString> findKontakt();
    // Opens Kontakt, makes it the bot's target and waits (1 s polls, 150 at most)
    // for a main window wider than 400 points, bringing it back when it is off
    // screen. Throws ResaveSystemError when it cannot be opened,
    // ResaveError::kontaktNoWindow when no window comes (Kontakt stays open).
    tt::RunningApplication launchKontakt(const QString& applicationPath);
    // The main window of a process: layer 0, numbered, visible (alpha at least
    // 0.05), at least 50 points high, the largest; on-screen ones only unless
    // partout.
    static std::optional<Win> kontaktWindow(qint64 pid, bool partout);
    // Unhides Kontakt, un-minimises its windows, brings it to the front and waits
    // 0.6 s (blocking, not cancellable).
    void restoreKontakt();
    // One line describing a process's windows and this program's permissions.
    static QString etatFenetres(qint64 pid, int secondes);
    // Closes Kontakt's chooser or dialogs, asks it to quit, answers its save
    // question without saving, and forces it to quit when nothing else works.
    // Never throws; its waits ignore the run's cancellation.
    void quitKontakt();

    // ---- The batch resave

    // Runs Kontakt's "Batch resave" over one work folder and returns once every
    // copy has been re-saved. Throws ResaveError (kontaktNoWindow, notFound,
    // noFolderPanel, folderPathRejected, folderPanelStuck, timeout),
    // ScreenReadError, tt::TaskCancelled.
    void resave(const QString& folder, const QStringList& files, double timeoutPerFile = 45);
    bool folderPanelOpen();
    // A button titled like a folder chooser's ("Open", "Choisir" …) in Kontakt's
    // accessibility windows.
    bool axHasOpenButton();
    // The frame of an on-screen window that looks like Kontakt's folder chooser.
    std::optional<QRectF> openPanelWindow();
    // Kontakt shows a window besides its main one wider than 150 points.
    bool kontaktDialogOpen();
    // Two Escape presses 0.6 s apart (not cancellable).
    void cancelPanel();

    // ---- Kontakt's File menu

    // Reads the screen twice a second until a "Batch resave" item (or one of its
    // variants) shows; ResaveError::notFound("Batch resave") after the time.
    Found waitForBatch(int seconds);
    // The route through the menu of the KONTAKT logo (closing "What's new" first):
    // the item once read, or none after two attempts.
    std::optional<Found> menuLogoKontakt(const QRectF& frame);

    // The close offsets of "What's new", in fractions of Kontakt's window, from the
    // centre of its title; and the item's titles, in the order they are tried.
    static const QList<QPointF>& whatsNewCloseOffsets();
    static const QStringList& batchTitles();

private:
    static void mirrorSiblings(const QString& root, const QString& nki, const QString& workRoot, QHash<QString, bool>& answers);
    // Clicks "Batch resave" through the FILE text or the logo menu.
    void fileMenuStep(const QRectF& frame);
    // A cancellable pause of the run.
    void pause(double seconds);
    bool kontaktEnded() const;
};
