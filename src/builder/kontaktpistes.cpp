#include "builder/kontaktpistes.h"

#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "automation/steplog.h"
#include "builder/corvees.h"
#include "builder/pisteselectionnee.h"
#include "builder/nouvellepiste.h"
#include "kontakt/logiccapturer.h"
#include "library/bibliotheque.h"
#include "library/classeur.h"
#include "library/patch.h"
#include "patches/modelesfamilles.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/text.h"
#include "platform/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <functional>
#include <system_error>

namespace Builder {

namespace {

const QString kPlugin = QStringLiteral("kontakt");
const QString kSansFamille = QStringLiteral("orchestre_non_classe");

// A file operation of the filing that failed, with its text for the user.
class ErreurFichier final : public tt::RunError {
public:
    explicit ErreurFichier(QString texte) : m_texte(std::move(texte)) {}
    QString description() const override { return m_texte; }

private:
    QString m_texte;
};

// Runs a step of the Lua exchange or of the save: none when it went through, the
// error's description otherwise. A cancelled run passes through.
std::optional<QString> tenter(const std::function<void()>& etape)
{
    try {
        etape();
    } catch (const tt::TaskCancelled&) {
        throw;
    } catch (const tt::RunError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// A folder as the file system has it: links resolved when it exists.
QString standard(const QString& dossier)
{
    const QString canonique = QFileInfo(dossier).canonicalFilePath();
    return canonique.isEmpty() ? QDir::cleanPath(QDir(dossier).absolutePath()) : canonique;
}

bool dansLaBibliotheque(const QString& dossier, const QString& racine)
{
    return standard(dossier) == standard(racine) || tt::isInside(dossier, racine);
}

// Files the bundle Logic wrote in the folder (made with its parents): where it
// already lies nothing moves; otherwise what bears its name there goes to the
// Trash (whether it went or not) and the bundle is moved, never copied. A folder
// that would leave Logic's patch folder gives way to the patch folder itself. The
// bundle's new path.
QString ranger(const QString& ecrit, QString dossier)
{
    const QString racine = Bibliotheque::racineLogic();
    if (!dansLaBibliotheque(dossier, racine))
        dossier = racine;
    if (!QDir().mkpath(dossier))
        throw ErreurFichier(tr("le dossier « %@ » n’a pas pu être créé", dossier));
    // Made through a link that leads elsewhere: not there.
    if (!dansLaBibliotheque(dossier, racine)) {
        dossier = racine;
        if (!QDir().mkpath(dossier))
            throw ErreurFichier(tr("le dossier « %@ » n’a pas pu être créé", dossier));
    }

    const QString destination = tt::joinPath(dossier, QFileInfo(ecrit).fileName());
    if (standard(QFileInfo(ecrit).absolutePath()) == standard(dossier))
        return destination;
    const QFileInfo existant(destination);
    if (existant.exists() || existant.isSymLink())
        tt::workspace().moveToTrash(destination);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(ecrit).toStdString()),
                            std::filesystem::path(QFile::encodeName(destination).toStdString()), ec);
    if (ec)
        throw ErreurFichier(tr("« %@ » n’a pas pu être déplacé dans « %@ » (%@)", ecrit, dossier, QString::fromLocal8Bit(ec.message())));
    return destination;
}

// The patch Logic's Library is searched for to make a Kontakt track: a model that
// holds only a name, with the instrument's family and rank.
Patch modele(const QString& nom, const Patch& patch)
{
    return Patch(QString(), QString(), QString(), nom, patch.family, patch.rank);
}

// Answers Logic's alert about a crashed plug-in, if it shows one: whether it did.
bool kontaktAPlante(LogicBuilder& b)
{
    return b.gererAlertesLogic() == LogicBuilder::kPluginRecupere;
}

// The crash check after a load: 1.5 s later once Kontakt 8 has crashed in this run,
// as its alert may come late.
bool plantageApresChargement(LogicBuilder& b)
{
    if (b.kontaktPrudent)
        b.pause(1.5);
    return kontaktAPlante(b);
}

QString lignePlantage(const Patch& patch)
{
    return tr("✗ « %@ » : Kontakt a planté (bug de Kontakt 8). Logic a relancé le plugin : piste à recharger à la main.", patch.name);
}

// Whether the track is to be saved as a patch: in patch-making mode, or when the
// user asked for it (only a Boolean true counts).
bool aEnregistrer(const LogicBuilder& b)
{
    return b.genererPatches || tt::Defaults::boolValue(QStringLiteral("enregistrerPatches"), false);
}

} // namespace

QString nomInstrument(const Patch& patch)
{
    const QString dernier = patch.instrument.section(QLatin1Char('/'), -1);
    const qsizetype point = dernier.lastIndexOf(QLatin1Char('.'));
    return point > 0 ? dernier.left(point) : dernier;
}

QString nomNettoye(const QString& nom)
{
    QString s = nom;
    s.replace(QLatin1Char('/'), QLatin1Char('-'));
    s.replace(QLatin1Char(':'), QLatin1Char('-'));
    return tt::text::trim(s);
}

QString dossierDuPatch(const Patch& patch)
{
    QString dossier = Bibliotheque::racineLogic();
    for (const QString& partie : {patch.vendor, patch.bank}) {
        const QString propre = nomNettoye(partie);
        if (!propre.isEmpty())
            dossier = tt::joinPath(dossier, tt::safeFileName(propre));
    }
    return dossier;
}

bool enregistrerEnPatch(LogicBuilder& b, const Patch& patch, LogicCapturer& chargeur)
{
    const QDateTime debut = tt::clock().now();
    trace(QStringLiteral("enregistrement en patch : ") + patch.name);
    const QString nom = nomNettoye(patch.name);
    QString destination;
    std::optional<QString> echec;
    try {
        echec = tenter([&] {
            chargeur.pressSaveInLibrary();
            trace(QStringLiteral("  bouton « Enregistrer… » de la Bibliothèque pressé"));
            chargeur.fillSaveSheet(nom);
            trace(QStringLiteral("  fenêtre d’enregistrement remplie"));
            const QString ecrit = chargeur.findSaved(nom, debut);
            trace(QStringLiteral("  patch écrit par Logic : ") + ecrit);
            destination = ranger(ecrit, dossierDuPatch(patch));
        });
    } catch (const tt::TaskCancelled&) {
        chargeur.cancelSaveDialog();
        throw;
    }
    if (echec) {
        chargeur.cancelSaveDialog();
        trace(QStringLiteral("  échec : ") + *echec);
        b.log(tr("⚠︎ « %@ » : patch non enregistré (%@)", patch.name, *echec));
        return false;
    }

    ++b.patchesEnregistres;
    trace(QStringLiteral("  rangé dans ") + destination);
    QStringList rangement;
    for (const QString& partie : {patch.vendor, patch.bank})
        if (!partie.isEmpty())
            rangement << partie;
    b.log(tr("✓ « %@ » enregistré en patch (%@)", patch.name, rangement.join(QStringLiteral(" › "))));
    return true;
}

std::optional<bool> kontaktSuivantSurLaMemePiste(LogicBuilder& b, const Patch& patch)
{
    if (!b.genererPatches || !b.pisteKontakt || b.pisteKontakt->famille != patch.family || b.empreintes.contains(patch.path) || !b.chargeur)
        return std::nullopt;
    LogicCapturer& chargeur = *b.chargeur;
    const QString instrument = nomInstrument(patch);
    const QString precedent = b.pisteKontakt->dernier;

    bool fenetre = true;
    const std::optional<QString> echec = tenter([&] {
        fenetre = ouvrirInstrument(b, kPlugin);
        if (!fenetre)
            return;
        LogicCapturer::writeNext(patch.instrument);
        chargeur.runScriptOnce();
        chargeur.waitLoaded(instrument, precedent);
    });
    if (!fenetre) {
        trace(QStringLiteral("piste gardée : fenêtre de Kontakt introuvable, nouvelle piste"));
        return std::nullopt;
    }
    if (echec) {
        trace(QStringLiteral("piste gardée : « ") + patch.name + QStringLiteral(" » non chargé (") + *echec + QStringLiteral("), nouvelle piste"));
        libererPisteKontakt(b);
        return std::nullopt;
    }

    if (plantageApresChargement(b)) {
        b.kontaktPrudent = true;
        b.log(lignePlantage(patch));
        libererPisteKontakt(b);
        return false;
    }
    b.fermerFenetresPlugins();
    if (enregistrerEnPatch(b, patch, chargeur)) {
        b.pisteKontakt = LogicBuilder::PisteKontakt{patch.family, instrument};
        trace(QStringLiteral("piste gardée : « ") + patch.name + QStringLiteral(" » enregistré"));
        return true;
    }
    libererPisteKontakt(b);
    trace(QStringLiteral("piste gardée : « ") + patch.name + QStringLiteral(" » non enregistré"));
    return false;
}

bool creerKontakt(LogicBuilder& b, const Patch& patch)
{
    if (const std::optional<bool> reutilisee = kontaktSuivantSurLaMemePiste(b, patch))
        return *reutilisee;
    if (b.pisteKontakt)
        libererPisteKontakt(b);
    b.fermerFenetresPlugins();

    // The track, from the most fitting model patch Logic's Library shows. One made
    // from the fingerprint patch or the family's template carries its colour.
    bool faite = false;
    bool preparee = false;
    if (const auto empreinte = b.empreintes.constFind(patch.path); empreinte != b.empreintes.cend()) {
        if (createTrack(b, modele(empreinte->nom, patch), false, true)) {
            b.log(tr("  empreinte de « %@ » : %@", patch.name, empreinte->resume));
            faite = preparee = true;
        } else {
            b.log(tr("  empreinte de « %@ » pas encore visible dans la Bibliothèque de Logic : piste sans empreinte", patch.name));
        }
    }
    if (!faite && !patch.family.isEmpty() && QFileInfo::exists(ModelesKontakt::chemin(patch.family)))
        faite = preparee = createTrack(b, modele(ModelesKontakt::nom(patch.family), patch), false, true);
    if (!faite && !createTrack(b, modele(ModelesKontakt::kVide, patch), false, false)) {
        b.log(tr("✗ patch « %@ » introuvable : créez-le une fois (voir Réglages › Préparer Kontakt)", ModelesKontakt::kVide));
        return false;
    }

    if (!ouvrirInstrument(b, kPlugin)) {
        b.log(tr("✗ « %@ » : fenêtre de Kontakt introuvable", patch.name));
        return false;
    }

    // The instrument through the bridge.
    const QString instrument = nomInstrument(patch);
    const std::optional<QString> echec = tenter([&] {
        if (!b.chargeur)
            b.chargeur = std::make_shared<LogicCapturer>();
        LogicCapturer& chargeur = *b.chargeur;
        chargeur.log = [&b](const QString& ligne) { b.log(ligne); };
        chargeur.bot.task = b.task;
        chargeur.prepare();
        LogicCapturer::writeScript(patch.instrument);
        chargeur.runScriptOnce();
        chargeur.waitLoaded(instrument);
    });
    bool charge = !echec;
    if (echec)
        b.log(tr("✗ « %@ » : Kontakt n’a pas chargé l’instrument (%@)", patch.name, *echec));

    if (plantageApresChargement(b)) {
        b.kontaktPrudent = true;
        b.log(lignePlantage(patch));
        charge = false;
    }
    b.fermerFenetresPlugins();
    if (kontaktAPlante(b)) {
        b.kontaktPrudent = true;
        b.log(tr("✗ « %@ » : Kontakt a planté à la fermeture de sa fenêtre (bug de Kontakt 8). Logic a relancé le plugin.", patch.name));
        return false;
    }
    if (!charge)
        return false;

    if (const std::optional<LogicBuilder::Insp> insp = inspector(b))
        renameSelected(b, *insp, patch.name);
    if (!preparee)
        couleurPiste(b, Classeur::couleur(patch.family.isEmpty() ? kSansFamille : patch.family));

    if (!aEnregistrer(b))
        return true;
    const bool enregistre = enregistrerEnPatch(b, patch, *b.chargeur);
    if (b.genererPatches && enregistre) {
        if (b.empreintes.contains(patch.path)) {
            // The fingerprint patch serves this instrument only.
            if (b.pressMenu({QStringLiteral("Piste"), QStringLiteral("Supprimer la piste")})
                || b.pressMenu({QStringLiteral("Track"), QStringLiteral("Delete Track")})) {
                b.headerParent = {};
                b.pause(0.5);
            }
        } else {
            b.pisteKontakt = LogicBuilder::PisteKontakt{patch.family, instrument};
        }
    }
    return true;
}

} // namespace Builder
