/*
 * Asks for one or more folders through Qt's own file dialog and returns them, or nothing when the
 * dialog is cancelled or returns no folder.
 */
#include "app/choixdossiers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QTreeView>
#include <QListView>

namespace App {

std::optional<QStringList> choisirDossiers(const QString& bouton, const QString& message)
{
    QFileDialog dialogue(QApplication::activeWindow(), message);
    dialogue.setFileMode(QFileDialog::Directory);
    dialogue.setOption(QFileDialog::ShowDirsOnly, true);
    // Qt's own dialog, so that several folders can be chosen at once.
    dialogue.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogue.setLabelText(QFileDialog::Accept, bouton);
    // Extended selection on the list and tree views lets Shift and Ctrl clicks pick several
    // folders; the views exist as widgets only because the dialog is not the native one.
    for (auto* vue : dialogue.findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QListView*>(vue) || qobject_cast<QTreeView*>(vue))
            vue->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    if (dialogue.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList choisis = dialogue.selectedFiles();
    if (choisis.isEmpty())
        return std::nullopt;
    return choisis;
}

} // namespace App
