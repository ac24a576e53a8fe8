// The passes of the tidy that this version does not have yet. Each fails with a
// text that names it, so that a tidy never reports work it did not do: the stems
// pass ends the tidy, the effect returns are reported as a step passed over, the
// template import's second stage answers that nothing was imported. Each pass
// replaces its stand-in here with its own member.

#include "organiser/projectorganizer.h"

#include "platform/localisation.h"

namespace {

[[noreturn]] void indisponible(const QString& etape)
{
    throw ProjetError::echec(::tr("Cette étape du rangement n’est pas disponible dans cette version : %@.", etape));
}

} // namespace

void ProjectOrganizer::setupStems(const QList<StemDef>&, const ProjetOptions&, ProjetBilan&)
{
    indisponible(::tr("création des stems"));
}

void ProjectOrganizer::setupFX(ProjetBilan&)
{
    indisponible(::tr("bus d’effets"));
}

bool ProjectOrganizer::importFromBrowser(const Keep&)
{
    // Nothing is ticked nor added: the import did not go through.
    return false;
}
