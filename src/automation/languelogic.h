#pragma once

// The check of Logic Pro's menu language. The automation reads Logic's menus in
// French, English and Spanish only; before a run drives Logic, the check reads the
// titles of the running Logic's menu bar and, when no File menu of those three
// languages is there, tells the user how to switch Logic alone to one of them and
// offers to ask for their language by e-mail.
//
// The check is advisory and runs at most once per launch once it could read the
// menu bar (the running Logic may still be starting: then the next run tries again).

#include "platform/dialogs.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace LangueLogic {

// Set once the menu bar has been read with enough titles; the check then does
// nothing more until the application starts again.
bool dejaVerifiee();
void setDejaVerifiee(bool verifiee);

// The alert in the interface language (0 English, 1 French, 2 Spanish), with
// every "%@" replaced by nomAppli; the first button ("OK") is the default.
tt::AlertRequest alerte(int langue, const QString& nomAppli);

// Folds a title for comparison: case and accents ignored.
QString plier(const QString& titre);

// Runs the check on the running Logic (main thread; the alert is modal, shown
// through tt::dialogs()).
void verifier(const QString& nomAppli);

} // namespace LangueLogic

namespace DemandeLangue {

// The support address (tt::Adresses::support(), platform/adresses.h).
QString adresse();

// Lower-case titles of the File menu in other languages, to the language's name.
const QHash<QString, QString>& noms();

// The language's name for a File menu title; the title between « » when unknown.
QString nomLangue(const QString& titreFichier);

// The "mailto" address of the request; an invalid URL when none can be made.
QUrl email(const QString& appli, const QString& titreFichier, const QString& versionLogic);

// Hands the request to the user's mail program (nothing is sent by this program).
void ouvrirEmail(const QString& appli, const QString& titreFichier, const QString& versionLogic);

} // namespace DemandeLangue
