/*
 * Implements the window state's table of options and its reading of the user defaults, the
 * constructor that wires the library to the state, the setters of the published fields, the
 * library reload on a newer patch marker, and the duration texts. Options live in m_options,
 * indexed by the Option value and filled from kOptions at construction, so the table, the enum and
 * the list must keep the same order. Each setter stores its field and goes through annoncer, which
 * emits the field's signal and then changed(). The constructor starts the library load before it
 * reads back a relaunch and before it installs the two triggers of verifierPatchesModifies.
 */
#include "state/etat.h"

#include "automation/logicbuilder.h"
#include "automation/run.h"
#include "library/familles.h"
#include "library/modeles.h"
#include "library/patchesmodifies.h"
#include "platform/defaults.h"
#include "platform/input.h"
#include "platform/localisation.h"
#include "platform/localnotifications.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cmath>

namespace {

// One option's user-default name and its value when that default is absent.
struct DefinitionOption {
    Etat::Option option;
    const char* cle;
    bool parDefaut;
};

// Indexed by the Option value: the entries must follow the declaration order of Etat::Option,
// since definition() and m_options rely on it.
constexpr DefinitionOption kOptions[] = {
    {Etat::Option::rangerParFamille, "rangerParFamille", false},
    {Etat::Option::trackStacks, "trackStacks", true},
    {Etat::Option::rangerNom, "rangerNom", true},
    {Etat::Option::rangerCouleur, "rangerCouleur", true},
    {Etat::Option::rangerRouting, "rangerRouting", true},
    {Etat::Option::stems, "stems", false},
    {Etat::Option::importStems, "importStems", false},
    {Etat::Option::effets, "effets", false},
    {Etat::Option::enregistrerPatches, "enregistrerPatches", false},
    {Etat::Option::ouvrirDansLogic, "ouvrirDansLogic", true},
    {Etat::Option::parBanque, "parBanque", true},
};

const DefinitionOption& definition(Etat::Option option)
{
    return kOptions[static_cast<int>(option)];
}

// The platform's Boolean reading of a stored value: a Boolean as it is, a number
// when not zero, a text when it says "yes" or "true" (any case) or begins with a
// non-zero integer; anything else is false.
bool lectureBooleenne(const QVariant& v)
{
    // Examples: "YES" and " 007" read true; "-0", "+", "0x1" and "abc" read false ("0x1" stops
    // after its zero digit).
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toLongLong() != 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble() != 0;
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.compare(u"yes", Qt::CaseInsensitive) == 0 || t.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        qsizetype fin = 0;
        if (fin < t.size() && (t.at(fin) == u'+' || t.at(fin) == u'-'))
            ++fin;
        const qsizetype chiffres = fin;
        // Only ASCII digits count, so full-width digits end the number.
        while (fin < t.size() && t.at(fin).isDigit() && t.at(fin).unicode() < 128)
            ++fin;
        if (fin == chiffres)
            return false;
        // Looks for a non-zero digit instead of converting, so an integer text too long for any
        // integer type still reads correctly.
        for (qsizetype i = chiffres; i < fin; ++i) {
            if (t.at(i) != u'0')
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace

// ---- Options ---------------------------------------------------------------------

const QList<Etat::Option>& Etat::options()
{
    // Built once, in table order, at the first call.
    static const QList<Option> liste = [] {
        QList<Option> out;
        for (const DefinitionOption& d : kOptions)
            out.append(d.option);
        return out;
    }();
    return liste;
}

QString Etat::cle(Option option)
{
    return QString::fromLatin1(definition(option).cle);
}

bool Etat::parDefaut(Option option)
{
    return definition(option).parDefaut;
}

bool Etat::lireOption(Option option)
{
    const DefinitionOption& d = definition(option);
    const QString cle = QString::fromLatin1(d.cle);
    // Only rangerParFamille gets the lenient reading; the others go through boolValue with their
    // default.
    if (option == Option::rangerParFamille)
        return tt::Defaults::contains(cle) ? lectureBooleenne(tt::Defaults::value(cle)) : d.parDefaut;
    return tt::Defaults::boolValue(cle, d.parDefaut);
}

bool Etat::option(Option option) const
{
    return m_options.at(static_cast<int>(option));
}

void Etat::setOption(Option option, bool valeur)
{
    m_options[static_cast<int>(option)] = valeur;
    // Written and signalled even when the value is unchanged.
    tt::Defaults::setValue(cle(option), valeur);
    Q_EMIT optionChanged(option);
    Q_EMIT changed();
    if (option == Option::rangerParFamille) {
        // Back to the browser's top level.
        setEditeur(std::nullopt);
        setFamille(std::nullopt);
        setBanque(std::nullopt);
    }
}

// ---- Construction ----------------------------------------------------------------

Etat::Etat(QObject* parent)
    : QObject(parent)
    , m_bib(new Bibliotheque(this))
{
    m_ordreFamilles = Familles::ordre();
    // Filled before anything can call option(), whose index into m_options would otherwise fail.
    for (Option o : options())
        m_options.append(lireOption(o));

    // Views that watch only the state redraw when the library changes too.
    for (auto signal : {&Bibliotheque::patchesChanged, &Bibliotheque::ongletChanged, &Bibliotheque::chargementChanged,
                        &Bibliotheque::messageChanged, &Bibliotheque::parFamilleChanged,
                        &Bibliotheque::historiqueChanged})
        connect(m_bib, signal, this, &Etat::changed);
    // Whichever view asked for it, a rename of duplicates carries the ticks along.
    connect(m_bib, &Bibliotheque::patchesDeplaces, this, &Etat::suivreDeplacements);
    // A search open across a reload answers from the library as it now is (renamed
    // patches by their new names).
    connect(m_bib, &Bibliotheque::chargementFini, this, [this] {
        // An empty search is not run again after a reload.
        if (!m_recherche.isEmpty())
            setResultats(m_bib->chercher(m_recherche, kLimiteResultats));
    });

    // Not forced; the load starts before reprendreApresRelance, which ticks the saved patches
    // again once the library is loaded.
    m_bib->charger(false);
    m_modeles = Modeles::liste();
    reprendreApresRelance();

    // Patches made elsewhere: checked when the application becomes active and when
    // the notice arrives, each time later on the main thread.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Queued so that the check runs after the activation has been handled.
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState etat) {
            if (etat == Qt::ApplicationActive)
                QMetaObject::invokeMethod(this, &Etat::verifierPatchesModifies, Qt::QueuedConnection);
        });
    }
    // The observation lives as long as the state; this handler calls the check directly.
    m_creesIci = tt::localNotifications().observe(PatchesModifies::kNom, this, [this] { verifierPatchesModifies(); });
}

// ---- Published fields ------------------------------------------------------------

void Etat::annoncer(void (Etat::*signal)())
{
    // The field's own signal comes before changed(), so a view listening to both sees the specific
    // one first.
    Q_EMIT(this->*signal)();
    Q_EMIT changed();
}

void Etat::setSelection(const QHash<QString, Patch>& selection)
{
    m_selection = selection;
    annoncer(&Etat::selectionChanged);
}

void Etat::setEditeur(const std::optional<QString>& editeur)
{
    m_editeur = editeur;
    annoncer(&Etat::editeurChanged);
}

void Etat::setFamille(const std::optional<QString>& famille)
{
    m_famille = famille;
    annoncer(&Etat::familleChanged);
}

void Etat::setBanque(const std::optional<QString>& banque)
{
    m_banque = banque;
    annoncer(&Etat::banqueChanged);
}

void Etat::setOrdreFamilles(const QStringList& ordre)
{
    m_ordreFamilles = ordre;
    annoncer(&Etat::ordreFamillesChanged);
}

void Etat::setRenommage(const std::optional<BanqueRef>& renommage)
{
    m_renommage = renommage;
    annoncer(&Etat::renommageChanged);
}

void Etat::setNomBanque(const QString& nom)
{
    m_nomBanque = nom;
    annoncer(&Etat::nomBanqueChanged);
}

void Etat::setRecherche(const QString& texte)
{
    m_recherche = texte;
    annoncer(&Etat::rechercheChanged);
    // An empty text gives an empty result without calling chercher; otherwise at most 400 patches
    // come back.
    setResultats(texte.isEmpty() ? Bibliotheque::Resultat{} : m_bib->chercher(texte, kLimiteResultats));
}

void Etat::setResultats(const Bibliotheque::Resultat& resultats)
{
    m_resultats = resultats;
    annoncer(&Etat::resultatsChanged);
}

void Etat::setEnCours(bool enCours)
{
    m_enCours = enCours;
    annoncer(&Etat::enCoursChanged);
}

void Etat::setDebutCreation(const std::optional<QDateTime>& debut)
{
    m_debutCreation = debut;
    annoncer(&Etat::debutCreationChanged);
}

void Etat::setEtape(const QString& etape)
{
    m_etape = etape;
    annoncer(&Etat::etapeChanged);
}

void Etat::ajouterAuJournal(const QString& ligne)
{
    m_journal.append(ligne);
    annoncer(&Etat::journalChanged);
}

void Etat::setBilan(const std::optional<QString>& bilan)
{
    // During a run the summary belongs to the run's screen, otherwise to the screen shown now.
    poserBilan(bilan, m_enCours ? m_origineRun : m_ecran);
}

void Etat::poserBilan(const std::optional<QString>& bilan, const QString& origine)
{
    m_bilan = bilan;
    m_origineBilan = origine;
    annoncer(&Etat::bilanChanged);
    // Clears success after bilanChanged, so a run reporting success must set bilanReussi after its
    // summary.
    setBilanReussi(false);
}

void Etat::setEcran(const QString& mode)
{
    // Emits nothing, and does not move a summary already placed.
    m_ecran = mode;
}

void Etat::setBilanReussi(bool reussi)
{
    m_bilanReussi = reussi;
    annoncer(&Etat::bilanReussiChanged);
}

void Etat::setModeles(const QStringList& modeles)
{
    m_modeles = modeles;
    annoncer(&Etat::modelesChanged);
}

void Etat::setModeleCourant(const std::optional<QString>& nom)
{
    m_modeleCourant = nom;
    annoncer(&Etat::modeleCourantChanged);
}

// ---- Library reload --------------------------------------------------------------

void Etat::verifierPatchesModifies()
{
    const QFileInfo marqueur(PatchesModifies::marqueur());
    if (!marqueur.exists())
        return;
    const QDateTime dateMarqueur = marqueur.lastModified();
    if (!dateMarqueur.isValid())
        return;
    const QFileInfo cache(Bibliotheque::cache());
    const QDateTime dateCache = cache.exists() ? cache.lastModified() : QDateTime();
    // An absent cache gives an invalid date and always lets the reload through; equal dates do
    // not, since the marker must be strictly newer.
    if (dateCache.isValid() && !(dateMarqueur > dateCache))
        return;
    if (m_bib->chargement())
        return;
    // A scan that finds no user patch rewrites no cache: without this, the same
    // marker would start a full scan at every activation.
    if (m_marqueurTraite == dateMarqueur)
        return;
    m_marqueurTraite = dateMarqueur;
    m_bib->charger(true);
}

// ---- Helpers ---------------------------------------------------------------------

bool Etat::toucheDeLApp(const tt::KeyDownSeen& evenement)
{
    // A zero source process never counts as ours.
    return evenement.sourcePid != 0 && evenement.sourcePid == tt::ownProcessId();
}

QString Etat::duree(double secondes)
{
    // Rounded to the nearest second, halves away from zero; never negative.
    const double arrondi = std::round(secondes);
    // Examples: 59.5 rounds to 60 and gives "1 min 00 s"; −3 and NaN give "0 s"; the cap keeps the
    // cast from overflowing.
    const qint64 s = std::isfinite(arrondi) && arrondi > 0 ? static_cast<qint64>(std::min(arrondi, 9.0e15)) : 0;
    if (s > 59)
        return ::tr("%lld min %02lld s", s / 60, s % 60);
    return ::tr("%lld s", s);
}

QString Etat::dureeKontakt(qint64 n)
{
    // Nine seconds per instrument, in whole minutes rounded up, at least one.
    const qint64 minutes = std::max<qint64>(1, (9 * std::max<qint64>(0, n) + 59) / 60);
    return ::tr("environ %lld min · Kontakt s’ouvre dans Template", minutes);
}
