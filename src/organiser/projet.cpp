/*
 * Builds the default tidy options with importerFX read from the user defaults, and writes that
 * choice back whenever it is changed.
 */
#include "organiser/projet.h"

#include "platform/defaults.h"

namespace {
const QString kImporterFX = QStringLiteral("importerFX");
} // namespace

ProjetOptions ProjetOptions::parDefaut()
{
    ProjetOptions o;
    o.importerFX = tt::Defaults::boolValue(kImporterFX, false);
    return o;
}

void ProjetOptions::choisirImporterFX(bool valeur)
{
    importerFX = valeur;
    tt::Defaults::setValue(kImporterFX, valeur);
}
