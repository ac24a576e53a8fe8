#pragma once

// The step log: one time-stamped line per automation step, appended to
// "etapes.txt" in the diagnostic folder ("Library/Logs/TesmoraPatch-diagnostic"
// in the home folder). Callable from any thread; never fails loudly.
//
//   trace("lecture : 2 fenêtre(s) Kontakt, 5 texte(s)");
//   -> "[14:03:07] lecture : 2 fenêtre(s) Kontakt, 5 texte(s)\n"

#include <QByteArray>
#include <QDateTime>
#include <QString>

void trace(const QString& text);

namespace tt::steplog {

// The diagnostic folder (not created).
QString diagnosticDir();
// Creates the diagnostic folder, readable by its owner only (the capture dumps may
// hold other applications' content). Answers whether it exists afterwards.
bool ensureDiagnosticDir();

// One record of the step log: "[HH:mm:ss] text\n".
QByteArray record(const QDateTime& time, const QString& text);

// The developer folder "<home>/DEV APP HB/TesmoraTemplate/_diagnostic".
QString developerDir();
// One record of the developer journal: "dd/MM HH:mm:ss  line\n".
QByteArray journalRecord(const QDateTime& time, const QString& line);

// Appends bytes to a file; creates it (atomically when asked) only when it does not
// exist. An existing file that cannot be opened for appending is left untouched.
void append(const QString& path, const QByteArray& bytes, bool createAtomically);

} // namespace tt::steplog
