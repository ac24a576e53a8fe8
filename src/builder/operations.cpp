/*
 * Each operation defined here refuses by throwing BuildError::msg with the one text from texte(),
 * so a build that reaches any of them stops with that message. The single exception is
 * supprimerPistesVides, which returns quietly when it is given no names.
 */
#include "builder/operations.h"

#include "automation/builderror.h"
#include "platform/localisation.h"

namespace Builder {

// The one message shared by every throwing member here.
QString OperationsAbsentes::texte()
{
    return tr("Les pistes et les Track Stacks ne peuvent pas encore être créées dans Logic par cette version.");
}

bool OperationsAbsentes::createTrack(const Patch&, bool, bool)
{
    throw BuildError::msg(texte());
}

bool OperationsAbsentes::creerKontakt(const Patch&)
{
    throw BuildError::msg(texte());
}

void OperationsAbsentes::supprimerPistesVides(const QStringList& noms)
{
    // An empty list asks for no deletion, so the call succeeds without throwing and a run with
    // nothing to remove gets past it.
    if (!noms.isEmpty())
        throw BuildError::msg(texte());
}

void OperationsAbsentes::selectLastTrack(bool)
{
    throw BuildError::msg(texte());
}

std::optional<Header> OperationsAbsentes::basculerPile(const QString&, bool)
{
    throw BuildError::msg(texte());
}

void OperationsAbsentes::clickHeader(const Header&, quint64)
{
    throw BuildError::msg(texte());
}

std::optional<QList<Header>> OperationsAbsentes::findBlockScrolling(const QStringList&)
{
    throw BuildError::msg(texte());
}

QList<Header> OperationsAbsentes::ensureVisible(const QList<Header>&, const QStringList&)
{
    throw BuildError::msg(texte());
}

bool OperationsAbsentes::createStack(const QList<Header>&, const QString&, std::optional<int>, bool)
{
    throw BuildError::msg(texte());
}

bool OperationsAbsentes::rangerDansFamille(const QString&, const QString&)
{
    throw BuildError::msg(texte());
}

void OperationsAbsentes::groupStems()
{
    throw BuildError::msg(texte());
}

bool OperationsAbsentes::importTemplate(const QString&, const FiltreImport&)
{
    throw BuildError::msg(texte());
}

void OperationsAbsentes::traduireStems()
{
    throw BuildError::msg(texte());
}

} // namespace Builder
