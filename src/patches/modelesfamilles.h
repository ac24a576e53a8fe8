#pragma once

// The Kontakt patches derived from the user's empty Kontakt patch ("VK Kontakt":
// a Logic patch whose instrument slot holds Kontakt with nothing loaded): one
// template per family, "VK Kontakt - <family>" in "_VK Kontakt" of Logic's user
// patch folder, carrying the family's colour and icon. The builder looks a
// family's template up there when it makes a Kontakt track; the library load and
// the build bring them up to date.

#include "library/services.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ModelesKontakt {

// The empty Kontakt patch's name.
inline const QString kVide = QStringLiteral("VK Kontakt");

// Logic's user patch folder / "_VK Kontakt".
QString dossier();
// kVide + " - " + the family key.
QString nom(const QString& famille);
// dossier() / (nom(famille) + ".patch").
QString chemin(const QString& famille);
// The families that get a template: the keys of the classifier's icon and colour
// tables, each once, in text order.
QStringList familles();

// The empty Kontakt patch in Logic's user patch folder: the first bundle named
// exactly "VK Kontakt.patch" met walking it (hidden entries, entries whose name
// begins with "_" and everything below them skipped; bundles and links not
// entered); nothing when there is none.
std::optional<QString> source();

// Writes the family templates that are missing or older than the empty Kontakt
// patch's "#Root.cst", and answers how many were written (0 without an empty
// Kontakt patch). A template that cannot be written is not counted; the others
// are still tried. When some were written, one line goes to the writer's log.
int preparer();

// The templates as the library's service.
class Service final : public tt::IModelesKontakt {
public:
    int preparer() override;
};

} // namespace ModelesKontakt
