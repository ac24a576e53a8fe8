// The passes of the tidy that this version does not have yet. Each fails with a
// text that names it, so that a tidy never reports work it did not do: the stems
// pass (the driver's stand-in, until the stems it imports onto free buses are
// also moved there) ends the tidy. Each pass replaces its stand-in here with its
// own member.

#include "organiser/projectorganizer.h"

#include "platform/localisation.h"

namespace {

[[noreturn]] void indisponible(const QString& etape)
{
    throw ProjetError::echec(::tr("Cette étape du rangement n’est pas disponible dans cette version : %@.", etape));
}

} // namespace

void ProjectOrganizer::stemsIndisponibles()
{
    indisponible(::tr("création des stems"));
}

void ProjectOrganizer::apresImportStems(const SuiteStems&, ProjetBilan&)
{
    // The stems imported onto free buses stay where the template put them.
}
