/*
 * Implements the quick-patches dialogues on Qt. The application's top-level windows are listed as
 * FenetreApp values, and sheet and modal alerts are handed to the program's dialogs. The
 * application chooser is built on the folder open panel.
 */
#include "quickpatches/dialogues.h"

#include "platform/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

namespace tt {

QList<FenetreApp> DialoguesPlateforme::fenetres()
{
    QList<FenetreApp> out;
    // Without a QGuiApplication there are no windows to list, so the list stays empty.
    if (!qGuiApp)
        return out;
    const QWindow* focus = QGuiApplication::focusWindow();
    for (QWindow* w : QGuiApplication::topLevelWindows())
        out << FenetreApp{reinterpret_cast<quintptr>(w), w->title(), w == focus, false, w->isVisible()};
    return out;
}

void DialoguesPlateforme::feuille(const FenetreApp& fenetre, const AlertRequest& alerte, std::function<void(int)> ensuite)
{
    dialogs().alertSheetOn(fenetre.id, alerte, std::move(ensuite));
}

int DialoguesPlateforme::modale(const AlertRequest& alerte)
{
    return dialogs().alert(alerte);
}

std::optional<QString> DialoguesPlateforme::choisirApplication(const QString& message, const QString& dossier)
{
    OpenPanelRequest demande;
    demande.title = message;
    demande.startFolder = dossier;
    demande.chooseFiles = false;
    demande.chooseFolders = true;
    demande.multiple = false;
    const QStringList choix = dialogs().openPanel(demande);
    if (choix.isEmpty())
        return std::nullopt;
    // An application is a bundle folder: its name ends with ".app" after a name.
    const QFileInfo application(QDir::cleanPath(choix.first()));
    const QString nom = application.fileName();
    // A chosen folder that is not a directory, or is named only ".app" (size 4), counts as
    // cancelled; "X.app" (size 5) passes.
    if (!application.isDir() || nom.size() <= 4 || !nom.endsWith(QStringLiteral(".app"), Qt::CaseInsensitive))
        return std::nullopt;
    return application.absoluteFilePath();
}

IDialoguesRapides& dialoguesRapides()
{
    return service<IDialoguesRapides, DialoguesPlateforme>();
}

} // namespace tt
