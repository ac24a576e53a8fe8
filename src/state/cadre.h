#pragma once

// Pieces of the run frame shared by the runs of the window state.

#include <QDateTime>
#include <QString>

#include <exception>

namespace Cadre {

// The name the language check and the permission texts give the program.
inline const QString kNomAppli = QStringLiteral("TesmoraTemplate");

// The refusal texts of the two permission checks.
QString texteAccessibilite();
QString texteEnregistrementEcran();

// The user's text of what ended a run: a run error's description, the stop's
// text for a cancelled wait, what() of any other exception.
QString description(const std::exception_ptr& erreur);

// Two parts of a summary joined by ". ", or by a blank when the first already
// ends with a full stop.
QString joindre(const QString& debut, const QString& suite);

// A summary ended with a full stop (none added when it has one).
QString finir(const QString& resume);

// The summary with its duration tail "Durée : …." after ". " (after a blank only
// when the summary already ends with a full stop).
QString avecDuree(const QString& resume, double secondes);

// Seconds from debut to fin.
double secondesEntre(const QDateTime& debut, const QDateTime& fin);

} // namespace Cadre
