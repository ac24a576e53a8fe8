#pragma once

// The support diagnostic: one plain-text report in fixed French (never through
// the translations) of what support needs to know about this machine, written to
// the user's Desktop as "<app name> - diagnostic - YYYY-MM-DD.txt" (the UTC day)
// and shown in the file manager.
//
// The report has ten blocks, in order: the title and the date; APPLICATION;
// SYSTÈME; AUTORISATIONS; LOGIC PRO; the players installed as Audio Units; the NKS
// banks; the instruments of the disk index by vendor and player; the caller's
// lines about the application's state (left out when there are none); the end of
// the step log (left out when there is none or it is no UTF-8 text). An empty line
// stands before each block from the second on; lines under a heading start with
// two spaces. Lines are joined by LF with none after the last, UTF-8 without BOM.
//
// Making it is in three steps: rassembler() reads everything (the bundle, the
// user defaults, the system, the permissions, the Logic copies, the component
// folders, the NKS banks, the disk index and the journal) into Faits; lignes()
// builds the report from them and nothing else; ecrire() writes it atomically. The
// first and last read and write many files: creer() runs them on a worker owned
// by the workshop in force (AtelierDiagnostic) and answers on the main thread.

#include "library/instrumentdisque.h"
#include "readers/nks.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tt {
class RunHandle;
}

namespace Diagnostic {

// What the report says, as read from the machine.
struct Faits {
    QString nom;                  // "CFBundleName", else the process name
    QString date;                 // the local date and time, as the locale writes them
    QDate jourUTC;                // the UTC day of the same clock reading
    QString version = QStringLiteral("?");     // "CFBundleShortVersionString"
    QString build = QStringLiteral("?");       // "CFBundleVersion"
    QString emplacement;          // the running bundle
    QString langue = QStringLiteral("en");     // user default "vkLang"
    QString systeme;              // the system's version text
    QString machine;              // the uname machine field
    int coeurs = 0;
    quint64 memoire = 0;          // bytes
    QStringList langues;          // the preferred languages, all of them
    bool accessibilite = false;
    bool ecran = false;           // screen capture allowed

    struct Logic {
        QString chemin;
        QString version;          // "?" when unreadable
        friend bool operator==(const Logic&, const Logic&) = default;
    };
    QList<Logic> logics;          // in the system's order
    // The running Logic's bundle (empty when it has none); none when Logic does
    // not run.
    std::optional<QString> logicOuvert;

    struct Composant {
        QString nom;              // the entry's name, ".component" included
        QString version;          // "?" when unreadable
        friend bool operator==(const Composant&, const Composant&) = default;
    };
    QList<Composant> composants;  // the players kept, folder by folder

    QList<NKS::Banque> banques;   // NKS::detecter()
    qsizetype releves = 0;        // paths recorded by the disk scan (NKS::chargerListe())
    QList<InstrumentDisque> instruments;   // Disques::charger()
    QStringList infos;            // the caller's lines
    // The step log: its file name and text, when it reads as UTF-8.
    std::optional<QString> journalNom;
    QString journalTexte;
};

// The 18 words that pick the players out of the installed Audio Units.
const QStringList& motsLecteurs();

// The entries of a component folder that the report lists, in order: sorted by
// code points, ending with ".component", whose lower-case name holds a player
// word.
QStringList retenus(QStringList noms);

// The local date and time of the "Date : " line: the locale's long date (weekday,
// day, month name, year) and its time with seconds.
QString dateLocale(const QDateTime& moment, const QLocale& locale);

// Reads the machine (any thread). The clock reading gives both the local date
// line and the UTC day of the file name.
Faits rassembler(const QStringList& infos, const std::optional<QString>& journal);

// The report's lines; nothing but the facts goes in.
QStringList lignes(const Faits& faits);
// The file's bytes: the lines joined by LF, in UTF-8.
QByteArray contenu(const QStringList& lignes);
// "<name> - diagnostic - YYYY-MM-DD.txt".
QString nomFichier(const QString& nom, const QDate& jourUTC);

// Writes the report on the Desktop (made when missing), replacing one of the same
// day; answers its path, or none when it could not be written.
std::optional<QString> ecrire(const Faits& faits);

using Fin = std::function<void(const std::optional<QString>& chemin)>;

// Gathers and writes the report on a worker; then, on the main thread, shows the
// written file in the file manager and calls fin with its path, or with none when
// it could not be written (nothing shown). Main thread.
void creer(const QStringList& infos, const std::optional<QString>& journal, Fin fin);

} // namespace Diagnostic

// The owner of the reports' workers. The one in force is the one installed in the
// registry (the wiring, tests), else the process's own; destroying it cancels
// nothing a report needs but waits for its worker, and the pending answers are
// then never given. Main thread.
class AtelierDiagnostic {
public:
    AtelierDiagnostic();
    ~AtelierDiagnostic();
    AtelierDiagnostic(const AtelierDiagnostic&) = delete;
    AtelierDiagnostic& operator=(const AtelierDiagnostic&) = delete;

    static AtelierDiagnostic& shared();

    void creer(const QStringList& infos, const std::optional<QString>& journal, Diagnostic::Fin fin);
    // Reports being made.
    int enCours() const { return static_cast<int>(m_travaux.size()); }

private:
    QList<std::shared_ptr<tt::RunHandle>> m_travaux;
};
