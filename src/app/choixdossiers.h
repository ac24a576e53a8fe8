#pragma once

// The folder chooser of the disk index: a Qt file dialog that chooses folders
// only, several at once.

#include <QString>
#include <QStringList>

#include <optional>

namespace App {
// The chosen folders, or nothing when the user cancels. bouton labels the accept
// button; message heads the dialog.
std::optional<QStringList> choisirDossiers(const QString& bouton, const QString& message);
} // namespace App
