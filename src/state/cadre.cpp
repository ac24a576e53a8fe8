// The frame shared by the runs that drive other applications: the permission
// checks, the start and the end of a run, and revealing a bank's files.

#include "state/cadre.h"
#include "state/etat.h"
#include "state/hud.h"

#include "automation/builderror.h"
#include "automation/kontaktresaver.h"
#include "automation/logicbuilder.h"
#include "automation/run.h"
#include "platform/input.h"
#include "platform/localisation.h"
#include "platform/workspace.h"

#include <QFileInfo>

namespace Cadre {

QString texteAccessibilite()
{
    return ::tr("Autorisez TesmoraTemplate dans Réglages Système › Confidentialité et sécurité › Accessibilité, puis "
                "relancez.");
}

QString texteEnregistrementEcran()
{
    return ::tr("Autorisez TesmoraTemplate dans Réglages Système › Confidentialité et sécurité › Enregistrement de "
                "l’écran, puis relancez : il lit le nom des instruments dans leurs fenêtres.");
}

QString description(const std::exception_ptr& erreur)
{
    try {
        std::rethrow_exception(erreur);
    } catch (const tt::TaskCancelled&) {
        // The wait that the user's Escape interrupted: said as the stop it is.
        return BuildError::stop().description();
    } catch (const tt::RunError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return ::tr("Erreur inattendue.");
    }
}

QString joindre(const QString& debut, const QString& suite)
{
    return debut + (debut.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ")) + suite;
}

QString finir(const QString& resume)
{
    return resume.endsWith(u'.') ? resume : resume + u'.';
}

QString avecDuree(const QString& resume, double secondes)
{
    return joindre(resume, ::tr("Durée : %@.", Etat::duree(secondes)));
}

double secondesEntre(const QDateTime& debut, const QDateTime& fin)
{
    return debut.msecsTo(fin) / 1000.0;
}

} // namespace Cadre

Etat::~Etat()
{
    // A window closed during a run: the run is asked to stop, the Escape monitors
    // go and the overlay is hidden; what the run reports later finds no state.
    m_echap.reset();
    m_echapKontakt.reset();
    if (m_enCours) {
        if (m_builder && m_tacheCreer && !m_tacheCreer->isFinished())
            m_builder->requestStop();
        if (m_tacheOrganiser)
            m_tacheOrganiser->cancel();
        if (m_lotKontakt)
            m_lotKontakt->cancel();
        Hud::shared().cacher();
    }
}

bool Etat::refuseSansAccessibilite()
{
    if (KontaktResaver::checkAccessibility(true))
        return false;
    setBilan(Cadre::texteAccessibilite());
    return true;
}

bool Etat::refuseSansEnregistrementEcran()
{
    if (KontaktResaver::checkScreenRecording())
        return false;
    setBilan(Cadre::texteEnregistrementEcran());
    return true;
}

void Etat::debuterRun()
{
    setEnCours(true);
    setBilan(std::nullopt);
    m_journal.clear();
    annoncer(&Etat::journalChanged);
}

void Etat::terminerRun(std::unique_ptr<tt::EscapeMonitor>& moniteur, const QString& resume)
{
    if (m_debutCreation)
        setDebutCreation(std::nullopt);
    moniteur.reset();
    Hud::shared().cacher();
    setEnCours(false);
    setEtape(QString());
    setBilan(resume);
}

void Etat::mettreDevant()
{
    tt::workspace().activate(tt::ownProcessId());
}

void Etat::reveler(const QList<Patch>& patches)
{
    for (const Patch& p : patches) {
        const QString& lieu = p.estPatch() ? p.path : p.instrument;
        if (lieu.startsWith(u'/') && QFileInfo::exists(lieu)) {
            tt::workspace().reveal(lieu);
            return;
        }
    }
    setBilan(::tr("Emplacement introuvable : le disque de cette banque est peut-être débranché."));
}
