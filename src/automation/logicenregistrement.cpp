// Saving and closing the project open in Logic, judged by its data file on disk
// and by its windows; closing the plug-in windows left open.

#include "automation/axlecture.h"
#include "automation/logicbuilder.h"

#include "library/ll.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/services.h"

#include <QFileInfo>

#include <limits>

using namespace tt;

namespace {

// Polls of the data file, half a second apart (about a minute).
constexpr int kSondagesEnregistrement = 120;
// Checks of the project's windows after Close Project, half a second apart.
constexpr int kChecksFermeture = 40;
// Elements of a window examined for a Compare control.
constexpr int kBudgetPlugin = 300;

// The modification date of a file in milliseconds; the distant past when it
// cannot be read.
qint64 dateDe(const QString& chemin)
{
    const QFileInfo info(chemin);
    const QDateTime date = info.exists() ? info.fileTime(QFileDevice::FileModificationTime) : QDateTime();
    return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

} // namespace

bool LogicBuilder::fenetresParties(const QString& nom) const
{
    if (app.isNull())
        return false;
    const AxReply lues = accessibility().attribute(app, ax::Windows);
    if (lues.status != AxStatus::Success) {
        // Unreadable: gone only when Logic itself is.
        const std::optional<RunningApplication> encore = logic ? workspace().runningApplication(logic->pid) : std::nullopt;
        return logic && (!encore || encore->terminated);
    }
    for (const AxElement& w : lues.elements())
        if (fenetreDuProjet(str(w, ax::Title), nom))
            return false;
    return true;
}

LogicBuilder::Fermeture LogicBuilder::enregistrerEtFermer(const QString& package)
{
    Fermeture resultat;
    progress(tr("Enregistrement du projet…"));
    const QString donnees = joinPath(package, QStringLiteral("Alternatives/000/ProjectData"));
    const QString bak = donnees + QStringLiteral(".bak");
    const qint64 avant = dateDe(donnees);
    activate();

    if (!pressMenu({QStringLiteral("Fichier"), QStringLiteral("Enregistrer")}) && !pressMenu({QStringLiteral("File"), QStringLiteral("Save")}))
        key(keys::S, keys::CommandFlag);

    // Saved once the file's date has moved and stayed the same over two intervals
    // with no ".bak" beside it.
    qint64 derniere = avant;
    bool stable = false;
    for (int sondage = 1;; ++sondage) {
        pause(0.5);
        const qint64 courante = dateDe(donnees);
        const bool cestStable = courante > avant && !QFileInfo::exists(bak) && courante == derniere;
        if (cestStable && stable) {
            resultat.enregistre = true;
            break;
        }
        derniere = courante;
        if (sondage == kSondagesEnregistrement)
            break;
        stable = cestStable;
    }
    log(resultat.enregistre ? tr("projet enregistré") : tr("⚠︎ enregistrement du projet non confirmé"));

    if (!pressMenu({QStringLiteral("Fichier"), QStringLiteral("Fermer le projet")})
        && !pressMenu({QStringLiteral("File"), QStringLiteral("Close Project")}))
        log(tr("⚠︎ menu Fichier › Fermer le projet introuvable"));
    pause(0.5);

    const QString nom = nomDuProjet(package);
    for (int check = 1; check <= kChecksFermeture; ++check) {
        if (fenetresParties(nom)) {
            resultat.ferme = true;
            break;
        }
        gererAlertesLogic(app);
        if (check < kChecksFermeture)
            pause(0.5);
    }
    pause(1.0);
    headerParent = {};
    return resultat;
}

void LogicBuilder::fermerFenetresPlugins()
{
    const AxElement principale = mainWindow();
    const QList<AxElement> fenetres = windows();
    for (const AxElement& fenetre : fenetres) {
        if (!principale.isNull() && fenetre == principale)
            continue;
        const QString titre = str(fenetre, ax::Title);
        if (LL::fenetrePistes(titre) || LL::fenetreMixage(titre))
            continue;
        bool plugin = false;
        axlecture::parcourir(fenetre, kBudgetPlugin, [&](const AxElement& e) {
            plugin = LL::est(axlecture::label(e), QStringLiteral("comparer"));
            return !plugin;
        });
        if (!plugin)
            continue;
        const AxReply bouton = accessibility().attribute(fenetre, ax::CloseButton);
        const AxElement fermer = bouton.status == AxStatus::Success ? bouton.element() : AxElement();
        if (fermer.isNull())
            continue;
        accessibility().performAction(fermer, ax::Press);
        pause(0.2);
    }
}
