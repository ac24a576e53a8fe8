/*
 * Builds the gear menu as plain data and carries out its commands. entrees assembles a list of
 * Entree values (commands, separators, submenus) whose labels come from texte, so a widget layer
 * can draw it. The chosen Commande then goes to executer, which passes each one to the state, the
 * mode, the folder helpers or the installed services. The duplicate count given to entrees appears
 * in the rename entry's label, and the confirmation itself is left to the caller through
 * confirmerDoublons.
 */
#include "ui/reglages.h"

#include "ui/actions.h"
#include "ui/modeapp.h"
#include "ui/services.h"

#include "state/etat.h"
#include "library/dossiers.h"
#include "library/modeles.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace MenuReglages {

namespace {

// Makes a plain command entry whose label comes from texte. doublons matters only for
// renommerDoublons, whose label shows the count.
Entree commande(Commande c, qsizetype doublons = 0)
{
    Entree e;
    e.commande = c;
    e.texte = texte(c, doublons);
    return e;
}

// Makes a submenu entry. Its commande keeps the struct default, actualiser, so only texte and
// enfants carry meaning.
Entree sousMenu(const QString& texte, QList<Entree> enfants)
{
    Entree e;
    e.genre = Entree::Genre::sousMenu;
    e.texte = texte;
    e.enfants = std::move(enfants);
    return e;
}

// Passes the folder to the workspace as a local file URL, so the platform opens it in its file
// manager.
void ouvrirDossier(const QString& dossier)
{
    tt::workspace().openUrl(QUrl::fromLocalFile(dossier));
}

} // namespace

// Every Commande has a case that returns, so the trailing empty string is reached only for a value
// outside the enumeration. Help and the set-up check take their text from L with English, French
// and Spanish literals; every other label goes through tr.
QString texte(Commande c, qsizetype doublons)
{
    switch (c) {
    case Commande::modeClient:
        return tr("Afficher comme un client (captures, vidéos)");
    case Commande::actualiser:
        return tr("Actualiser la bibliothèque");
    case Commande::renommerDoublons:
        // doublons fills the %lld, so a count of 3 reads "(3)" in the label.
        return tr("Renommer mes patches en double (%lld)…", doublons);
    case Commande::modifierStems:
        return tr("Modifier le modèle de stems dans Logic…");
    case Commande::modifierBus:
        return tr("Modifier les bus d’effets (Reverb, Delay, FX) dans Logic…");
    case Commande::ouvrirModeles:
        return tr("Ouvrir le dossier des modèles");
    case Commande::revenirModeles:
        return tr("Revenir aux modèles d’origine");
    case Commande::ouvrirLogos:
        return tr("Ouvrir le dossier des logos");
    case Commande::recupererLogos:
        return tr("Récupérer à nouveau les logos des sites");
    case Commande::importerEmpreintes:
        return tr("Mettre à jour les empreintes…");
    case Commande::aide:
        return L(QStringLiteral("Help…"), QStringLiteral("Aide…"), QStringLiteral("Ayuda…"));
    case Commande::verifierReglages:
        return L(QStringLiteral("Check my setup…"), QStringLiteral("Vérifier ma configuration…"),
                 QStringLiteral("Comprobar mi configuración…"));
    case Commande::diagnostic:
        return tr("Diagnostic pour le support…");
    case Commande::licences:
        return tr("Licences tierces…");
    }
    return {};
}

// Entries are built top to bottom. With dev false, doublons 0 and complet false, the list has
// eight entries: Actualiser, a separator, the Avancé submenu, a separator, then the four support
// commands. The client toggle is cochable, and its check mark mirrors modeClient.
QList<Entree> entrees(qsizetype doublons, bool dev, bool complet, bool modeClient)
{
    QList<Entree> out;
    if (dev) {
        Entree client = commande(Commande::modeClient);
        client.cochable = true;
        client.coche = modeClient;
        out << client << Entree::separateur();
    }
    out << commande(Commande::actualiser);
    // The rename entry appears only when there is at least one duplicate, so the label never shows
    // a count of zero.
    if (doublons > 0)
        out << commande(Commande::renommerDoublons, doublons);
    out << Entree::separateur();
    // The template submenu is left out entirely unless the configuration is complet.
    if (complet) {
        out << sousMenu(tr("Modèles de stems et d’effets"),
                        {commande(Commande::modifierStems), commande(Commande::modifierBus), Entree::separateur(),
                         commande(Commande::ouvrirModeles), commande(Commande::revenirModeles)});
    }
    out << sousMenu(tr("Avancé"), {commande(Commande::ouvrirLogos), commande(Commande::recupererLogos),
                                   Entree::separateur(), commande(Commande::importerEmpreintes)});
    out << Entree::separateur();
    out << commande(Commande::aide) << commande(Commande::verifierReglages) << commande(Commande::diagnostic)
        << commande(Commande::licences);
    return out;
}

QString pageLicences()
{
    return tt::resourcesPath(QStringLiteral("licences-tierces.html"));
}

// Each case acts and returns, and nothing is reported back to the caller. modeClient flips the
// current mode instead of reading the menu's check mark, so a menu built later must pass the new
// value to entrees to show the right mark.
void executer(Commande c, Etat& etat, ModeApp& mode, const std::function<void()>& confirmerDoublons)
{
    switch (c) {
    case Commande::modeClient:
        mode.setModeClient(!mode.modeClient());
        return;
    case Commande::actualiser:
        // charger(true) requests a full reload, the same call the patch watch makes when the
        // folder's signature changes.
        etat.bib().charger(true);
        return;
    case Commande::renommerDoublons:
        // An empty function means the window offers no confirmation, and the command then does
        // nothing.
        if (confirmerDoublons)
            confirmerDoublons();
        return;
    case Commande::modifierStems:
        Dossiers::modifier(QStringLiteral("Stems.logicx"));
        return;
    case Commande::modifierBus:
        Dossiers::modifier(QStringLiteral("ReverbBus.logicx"));
        return;
    case Commande::ouvrirModeles:
        ouvrirDossier(Modeles::dossier());
        return;
    case Commande::revenirModeles:
        Dossiers::reinitialiser();
        return;
    // The braces scope the local dossier to this case.
    case Commande::ouvrirLogos: {
        const QString dossier = tt::logos().dossier();
        // A folder that cannot be made is opened all the same (the file manager says why).
        QDir().mkpath(dossier);
        ouvrirDossier(dossier);
        return;
    }
    case Commande::recupererLogos:
        // true asks for every vendor of the library to be fetched again, not only the vendors that
        // lack a logo.
        tt::logos().completer(etat.bib().editeurs(), true);
        return;
    case Commande::importerEmpreintes:
        ActionsSupport::importerEmpreintes(etat);
        return;
    case Commande::aide:
        tt::support().montrerAide();
        return;
    case Commande::verifierReglages:
        tt::support().montrerAssistant();
        return;
    case Commande::diagnostic:
        ActionsSupport::creerDiagnostic(etat);
        return;
    case Commande::licences:
        // When the notices page is not found among the resources, the command does nothing.
        if (QFileInfo::exists(pageLicences()))
            tt::workspace().openUrl(QUrl::fromLocalFile(pageLicences()));
        return;
    }
}

} // namespace MenuReglages
