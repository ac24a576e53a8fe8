/*
 * Implements each operation by forwarding to the free function of the same name in Builder, with
 * the held LogicBuilder as the first argument and the result returned unchanged. The class keeps
 * no state beyond that reference. The caches the steps rely on therefore live in the builder and
 * are shared by all calls made through it. Exceptions thrown by the steps pass through untouched.
 */
#include "builder/operationslogic.h"

#include "builder/corvees.h"
#include "builder/dossierstems.h"
#include "builder/importmodele.h"
#include "builder/kontaktpistes.h"
#include "builder/listepistes.h"
#include "builder/nouvellepile.h"
#include "builder/nouvellepiste.h"
#include "builder/piles.h"
#include "builder/traductionstems.h"

namespace Builder {

bool OperationsLogic::createTrack(const Patch& patch, bool enDouble, bool discret)
{
    // The call is qualified because an unqualified createTrack inside this member would find the
    // member itself first and not the namespace function. The same holds for every forwarder
    // below.
    return Builder::createTrack(m_b, patch, enDouble, discret);
}

bool OperationsLogic::creerKontakt(const Patch& patch)
{
    return Builder::creerKontakt(m_b, patch);
}

void OperationsLogic::libererPisteKontakt()
{
    Builder::libererPisteKontakt(m_b);
}

void OperationsLogic::supprimerPistesVides(const QStringList& noms)
{
    Builder::supprimerPistesVides(m_b, noms);
}

void OperationsLogic::selectLastTrack(bool avantStems)
{
    Builder::selectLastTrack(m_b, avantStems);
}

QList<Header> OperationsLogic::visibleHeaders()
{
    return Builder::visibleHeaders(m_b);
}

std::optional<Header> OperationsLogic::basculerPile(const QString& nom, bool ouvrir)
{
    return Builder::basculerPile(m_b, nom, ouvrir);
}

void OperationsLogic::clickHeader(const Header& header, quint64 flags)
{
    Builder::clickHeader(m_b, header, flags);
}

std::optional<QList<Header>> OperationsLogic::findBlockScrolling(const QStringList& noms)
{
    return Builder::findBlockScrolling(m_b, noms);
}

QList<Header> OperationsLogic::ensureVisible(const QList<Header>& bloc, const QStringList& noms)
{
    return Builder::ensureVisible(m_b, bloc, noms);
}

bool OperationsLogic::createStack(const QList<Header>& bloc, const QString& label, std::optional<int> bus, bool dossier)
{
    return Builder::createStack(m_b, bloc, label, bus, dossier);
}

bool OperationsLogic::rangerDansFamille(const QString& pile, const QString& famille)
{
    return Builder::rangerDansFamille(m_b, pile, famille);
}

void OperationsLogic::groupStems()
{
    Builder::groupStems(m_b);
}

bool OperationsLogic::importTemplate(const QString& modele, const FiltreImport& keep)
{
    return Builder::importTemplate(m_b, modele, keep);
}

void OperationsLogic::traduireStems()
{
    Builder::traduireStems(m_b);
}

} // namespace Builder
