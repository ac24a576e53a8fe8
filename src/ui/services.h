#pragma once

// What the main window calls in parts of the program that live elsewhere, each
// behind a small interface: the help, set-up assistant, diagnostic report,
// installation offer and update check; the vendor logo store; the empty Kontakt
// patch of the Kontakt templates. The executable installs the real ones in the
// registry (platform/registry.h) as they come; until then each answers as a
// program without that part: nothing is shown, no diagnostic is written, no logo
// is fetched, no empty Kontakt patch is known. All are called on the main thread.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tt {

// Help, set-up checks, diagnostics and the application's own installation.
class ISupport {
public:
    virtual ~ISupport() = default;
    // The in-app help window.
    virtual void montrerAide() = 0;
    // The set-up assistant window.
    virtual void montrerAssistant() = 0;
    // The assistant, when it was never shown or a blocking set-up check fails.
    virtual void montrerAssistantSiNecessaire() = 0;
    // The offer to move the application into the Applications folder, when it
    // applies; returns once it is settled.
    virtual void proposerApplications() = 0;
    // Starts the update check (at most once a day unless forcer); returns at once.
    virtual void verifierMisesAJour(bool forcer) = 0;
    // Writes the support diagnostic on the Desktop with these lines and the end of
    // the journal file, and shows it in the file manager. Returns at once: the
    // report is made on a worker, then fin is called on the main thread with where
    // it is, or with nothing when it could not be written.
    using FinDiagnostic = std::function<void(const std::optional<QString>& chemin)>;
    virtual void creerDiagnostic(const QStringList& infos, const std::optional<QString>& journal, FinDiagnostic fin) = 0;
};

// The vendor logo store.
class ILogos {
public:
    virtual ~ILogos() = default;
    // Fetches the logos of these vendors that are missing (all of them with forcer).
    virtual void completer(const QStringList& editeurs, bool forcer) = 0;
    // The folder of the downloaded and user logos.
    virtual QString dossier() const = 0;
};

// The user's empty Kontakt patch, from which the Kontakt templates are made.
class ISourceKontakt {
public:
    virtual ~ISourceKontakt() = default;
    // Where "VK Kontakt" lies in Logic's user patch folder; nothing when absent.
    virtual std::optional<QString> source() const = 0;
};

// The services in force (installed in the registry, else the fallbacks above).
ISupport& support();
ILogos& logos();
ISourceKontakt& sourceKontakt();

} // namespace tt
