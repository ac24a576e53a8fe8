#pragma once

// The dialogues of the quick-patches controller: an alert shown as a sheet on one
// of the application's windows (it returns at once; the answer, when wanted, comes
// later on the main thread), or application-modal (it returns the answer); the
// list of the application's windows from which the controller picks the one that
// carries its sheets (EtatSynthes::fenetre); and the chooser of an application.
//
// The alerts and the chooser go through the program's dialogs (tt::dialogs():
// alertSheetOn, alert and openPanel), so that tests script the answers with
// tt::test::ScriptedDialogs whatever lists the windows. Called on the main thread
// only.

#include "platform/dialogs.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tt {

// One window of the application, as the choice of the sheets' window sees it.
struct FenetreApp {
    quintptr id = 0;         // what identifies the window to the dialogues that listed it
    QString titre;
    bool cle = false;        // the key window (it receives the keys)
    bool principale = false; // the main window
    bool visible = false;

    friend bool operator==(const FenetreApp&, const FenetreApp&) = default;
};

class IDialoguesRapides {
public:
    virtual ~IDialoguesRapides() = default;

    // The application's windows, in the order of its window list.
    virtual QList<FenetreApp> fenetres() = 0;
    // Shows the alert as a sheet on the window and returns at once; ensuite, when
    // given, receives the index of the button chosen, on the main thread.
    virtual void feuille(const FenetreApp& fenetre, const AlertRequest& alerte, std::function<void(int)> ensuite) = 0;
    // Shows the alert application-modally; the index of the button chosen.
    virtual int modale(const AlertRequest& alerte) = 0;
    // Asks the user for an application bundle (a folder named "….app"), the
    // chooser opening in dossier with message as its text; its path, or none when
    // the user cancelled.
    virtual std::optional<QString> choisirApplication(const QString& message, const QString& dossier) = 0;
};

// On the program's dialogs, the windows being the application's top-level windows.
// Qt has no main window of its own: none is marked principale, and the key window
// is the one that has the focus.
class DialoguesPlateforme : public IDialoguesRapides {
public:
    QList<FenetreApp> fenetres() override;
    void feuille(const FenetreApp& fenetre, const AlertRequest& alerte, std::function<void(int)> ensuite) override;
    int modale(const AlertRequest& alerte) override;
    // A folder chooser: a chosen folder not named "….app" counts as cancelled.
    std::optional<QString> choisirApplication(const QString& message, const QString& dossier) override;
};

// The dialogues installed in the registry, else DialoguesPlateforme.
IDialoguesRapides& dialoguesRapides();

} // namespace tt
