// The stems pass: the project's strips surveyed, the buses the app's stems and
// premaster may take chosen, and the stems template imported, either a prepared
// layout already routed for free buses or the plain template, whose stems are
// then moved (ProjectOrganizer::apresImportStems).

#include "organiser/passestems.h"

#include "library/dossiers.h"
#include "library/ll.h"
#include "platform/adresses.h"
#include "platform/text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace tt;

namespace tt::passestems {

namespace {

QString bus(int n)
{
    return QStringLiteral("Bus ") + QString::number(n);
}

// Returns a sorted copy, so conflicts are listed from the lowest bus up whatever order the menu's
// keys come in.
QList<int> croissants(const QList<int>& buses)
{
    QList<int> out = buses;
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// The bus-menu searches the survey runs: one for the stem prefix, one for the premaster name.
const QStringList& requetes()
{
    static const QStringList q{QStringLiteral("STEM"), kPremaster};
    return q;
}

// Tried after 255, in this order, before the descending run of busPremasterSuivants. A bus found
// in both lists is simply tested twice.
const QList<int>& busPremasterPreferes()
{
    static const QList<int> b{225, 254, 253, 252, 250, 245, 240, 235, 230};
    return b;
}

const QList<int>& busPremasterSuivants()
{
    // Built once, on first call: the 50 buses from 249 down to 200.
    static const QList<int> b = [] {
        QList<int> out;
        for (int n = 249; n >= 200; --n)
            out << n;
        return out;
    }();
    return b;
}

// Range starts tried in this order, not in ascending order; the first free one wins.
const QList<int>& debutsPlage()
{
    static const QList<int> d{100, 160, 170, 180, 190, 200, 140, 120, 210, 220};
    return d;
}

// Every name the app's strips may carry: both premaster names, and each variant LL::nomsStem
// returns for "STEM " plus a stem's label.
QSet<QString> nomsApp(const QList<StemDef>& stems)
{
    QSet<QString> out{kPremaster, kPremasterVKR};
    for (const StemDef& s : stems)
        for (const QString& n : LL::nomsStem(QStringLiteral("STEM ") + s.label))
            out.insert(n);
    return out;
}

// Menu names override or add to the scan's name-to-bus map. Each used text is split on commas,
// trimmed, and stripped of empty pieces. A conflict needs two or more names on one bus, at least
// one from the app and one not. Example: bus 100 holding an app stem name and "Kick" gives "Bus
// 100 : <stem>, Kick". A bus holding only app names, or only the user's, is no conflict.
Releve relever(const QMap<QString, int>& inputs, const QList<std::optional<BusMenu>>& lectures, const QSet<QString>& app)
{
    Releve r;
    r.nomBus = inputs;
    for (const std::optional<BusMenu>& lu : lectures) {
        if (!lu)
            continue;
        for (const int b : croissants(lu->used.keys())) {
            QStringList noms;
            for (const QString& piece : lu->used.value(b).split(QLatin1Char(',')))
                if (const QString n = text::trim(piece); !n.isEmpty())
                    noms << n;
            if (noms.isEmpty())
                continue;
            for (const QString& n : noms)
                r.nomBus.insert(n, b);
            const bool unApp = std::any_of(noms.cbegin(), noms.cend(), [&](const QString& n) { return app.contains(n); });
            const bool unAutre = std::any_of(noms.cbegin(), noms.cend(), [&](const QString& n) { return !app.contains(n); });
            if (noms.size() >= 2 && unApp && unAutre)
                r.conflits << bus(b) + QStringLiteral(" : ") + noms.join(QStringLiteral(", "));
        }
    }
    return r;
}

// Only the first four conflicts are quoted.
QString texteConflit(const QStringList& conflits)
{
    return QStringLiteral("Des stems de l’app partagent leur bus avec vos pistes (") + conflits.mid(0, 4).join(QStringLiteral(" ; "))
        + QStringLiteral("). Supprimez ces stems de l’app (ou repartez d’une copie neuve) puis relancez. Rien n’a été modifié.");
}

// The first naming variant the project already has wins; otherwise the plain "STEM " plus label.
QString nomResolu(const StemDef& stem, const QSet<QString>& noms)
{
    const QString nom = QStringLiteral("STEM ") + stem.label;
    for (const QString& n : LL::nomsStem(nom))
        if (noms.contains(n))
            return n;
    return nom;
}

// resolus stays aligned with stems index by index, which later loops rely on. With only the plain
// premaster present, the VKR name is chosen when no stem is installed, so premasterEnPlace is
// false. Buses held by installed stems and by a premaster in place are removed from pris, so the
// app's own strips never block themselves.
Etat classer(const QList<StemDef>& stems, const AllStrips& scan, const QMap<QString, int>& nomBus)
{
    Etat e;
    e.noms = scan.names;
    e.nomBus = nomBus;
    for (const StemDef& s : stems) {
        const QString n = nomResolu(s, e.noms);
        e.resolus << n;
        (e.noms.contains(n) ? e.installes : e.aInstaller) << s;
    }
    if (e.noms.contains(kPremasterVKR))
        e.premasterNom = kPremasterVKR;
    else if (e.noms.contains(kPremaster))
        e.premasterNom = e.installes.isEmpty() ? kPremasterVKR : kPremaster;
    else
        e.premasterNom = kPremaster;
    e.premasterEnPlace = e.noms.contains(e.premasterNom);

    e.pris = scan.used;
    for (qsizetype i = 0; i < stems.size(); ++i)
        if (e.noms.contains(e.resolus.at(i)) && e.nomBus.contains(e.resolus.at(i)))
            e.pris.remove(e.nomBus.value(e.resolus.at(i)));
    if (e.premasterEnPlace && e.nomBus.contains(e.premasterNom)) {
        e.premasterBus = e.nomBus.value(e.premasterNom);
        e.pris.remove(e.premasterBus);
    }
    e.petit = e.noms.size() <= kPetitProjet;
    for (const int b : e.nomBus)
        e.entrees.insert(b);
    return e;
}

QString lignePetitProjet(const Etat& etat)
{
    return QStringLiteral("petit projet (") + QString::number(etat.noms.size())
        + QStringLiteral(" tranches) : bus libres lus dans la table de mixage");
}

// Small projects trust the scan's set alone; larger ones also ask busPris. A bus read as taken
// stays taken only if some name is mapped to it or it lies below 100. Example: bus 120 sent to by
// outputs but received by no strip counts free, while bus 50 in the same case counts taken. Each
// decision is logged.
bool pris(int b, const Etat& etat, const std::function<bool(int)>& busPris, const std::function<void(const QString&)>& log)
{
    bool lu = false;
    if (etat.petit)
        lu = etat.pris.contains(b);
    else
        lu = busPris(b) || etat.pris.contains(b);
    if (!lu)
        return false;
    if (etat.entrees.contains(b)) {
        log(bus(b) + QStringLiteral(" : pris (entrée d'une tranche)"));
        return true;
    }
    if (b >= 100 && b <= 255) {
        log(bus(b) + QStringLiteral(" : visé par des sorties de pistes mais reçu par aucune tranche — considéré libre"));
        return false;
    }
    log(bus(b) + QStringLiteral(" : pris"));
    return true;
}

// The prepared layouts are used only when nothing of the app is in place yet and there are stems
// to add.
bool routePreparee(const Etat& etat)
{
    return !etat.premasterEnPlace && etat.installes.isEmpty() && !etat.aInstaller.isEmpty();
}

// 255 is always tried first; nullopt when every candidate is taken.
std::optional<int> chercherBusPremaster(const std::function<bool(int)>& estPris)
{
    if (!estPris(255))
        return 255;
    for (const QList<int>* liste : {&busPremasterPreferes(), &busPremasterSuivants()})
        for (const int b : *liste)
            if (!estPris(b))
                return b;
    return std::nullopt;
}

// An empty list counts as lowest bus 100.
int plusBas(const QList<StemDef>& stems)
{
    if (stems.isEmpty())
        return 100;
    return std::min_element(stems.cbegin(), stems.cend(), [](const StemDef& a, const StemDef& b) { return a.bus < b.bus; })->bus;
}

// One bus beyond the stems' own span, for the effects stem. Example: stems on 100 to 110 give 110
// - 100 + 2 = 12. An empty list gives the same, through the defaults 110 and 100.
int etendue(const QList<StemDef>& stems)
{
    const int haut = stems.isEmpty()
        ? 110
        : std::max_element(stems.cbegin(), stems.cend(), [](const StemDef& a, const StemDef& b) { return a.bus < b.bus; })->bus;
    return haut - plusBas(stems) + 2;
}

// Each start needs span consecutive buses that are free and not the premaster's. The inner loop
// stops at the first taken bus, so estPris (and its log) runs only up to there.
std::optional<int> chercherPlage(const QList<StemDef>& stems, int premasterBus, const std::function<bool(int)>& estPris)
{
    const int span = etendue(stems);
    for (const int s : debutsPlage()) {
        bool libre = true;
        for (int b = s; b < s + span && libre; ++b)
            libre = b != premasterBus && !estPris(b);
        if (libre)
            return s;
    }
    return std::nullopt;
}

// Maps each installed stem's template bus to the bus its strip uses now, or to its own bus when no
// bus is known for its resolved name.
QMap<int, int> busInstalles(const QList<StemDef>& stems, const Etat& etat)
{
    QMap<int, int> out;
    for (qsizetype i = 0; i < stems.size(); ++i) {
        const StemDef& s = stems.at(i);
        if (!etat.noms.contains(etat.resolus.value(i)))
            continue;
        out.insert(s.bus, etat.nomBus.value(etat.resolus.at(i), s.bus));
    }
    return out;
}

// Every stem moves by the same offset, keeping their spacing. Example: bus 103 with lowest 100 and
// start 160 lands on 163.
void placerAInstaller(QMap<int, int>& busMap, const QList<StemDef>& aInstaller, int lowest, int debut)
{
    for (const StemDef& s : aInstaller)
        busMap.insert(s.bus, s.bus - lowest + debut);
}

// A line is written only when some stem to install is unmapped or moved, or when the premaster is
// off 255. It lists the mapped buses in aInstaller order.
std::optional<QString> ligneBusDeplaces(const QList<StemDef>& aInstaller, const QMap<int, int>& busMap, int premasterBus)
{
    const bool deplace = std::any_of(aInstaller.cbegin(), aInstaller.cend(), [&](const StemDef& s) {
        return !busMap.contains(s.bus) || busMap.value(s.bus) != s.bus;
    });
    if (!deplace && premasterBus == 255)
        return std::nullopt;
    QStringList valeurs;
    for (const StemDef& s : aInstaller)
        if (busMap.contains(s.bus))
            valeurs << QString::number(busMap.value(s.bus));
    return QStringLiteral("bus habituels occupés : stems sur les Bus ") + valeurs.join(QStringLiteral(", "))
        + QStringLiteral(", Premaster sur le Bus ") + QString::number(premasterBus);
}

// Uses canonical names, not resolved variants, since only missing strips are asked for.
QStringList nomsVoulus(const Etat& etat)
{
    QStringList out;
    if (!etat.premasterEnPlace)
        out << kPremaster;
    for (const StemDef& s : etat.aInstaller)
        out << QStringLiteral("STEM ") + s.label;
    return out;
}

// Each row gives base, premaster bus, file and premaster name. The first is the plain template,
// under the name the caller passes.
QList<Disposition> dispositions(const QString& fichierStems)
{
    return {{100, 255, fichierStems, kPremaster},
            {170, 225, QStringLiteral("Stems-170-225.logicx"), kPremasterVKR},
            {140, 235, QStringLiteral("Stems-140-235.logicx"), kPremasterVKR},
            {190, 245, QStringLiteral("Stems-190-245.logicx"), kPremasterVKR}};
}

// Rows are taken in order. Missing files are skipped, and so is the plain-premaster row once that
// name exists as a strip or in the menu. A row fits when its premaster bus and the twelve buses
// base to base+11 are all free. Each row that does not fit is logged.
std::optional<Disposition> choisirDisposition(const QList<Disposition>& lignes, const std::function<bool(const QString&)>& present,
                                              const Etat& etat, const std::function<bool(int)>& estPris,
                                              const std::function<void(const QString&)>& log)
{
    for (const Disposition& d : lignes) {
        if (!present(d.fichier))
            continue;
        if (d.pmNom == kPremaster && (etat.noms.contains(kPremaster) || etat.nomBus.contains(kPremaster)))
            continue;
        bool libre = !estPris(d.pm);
        for (int b = d.base; b <= d.base + 11 && libre; ++b)
            libre = !estPris(b);
        if (libre)
            return d;
        log(QStringLiteral("disposition Bus %1-%2 / Premaster %3 : bus occupé(s)").arg(d.base).arg(d.base + 11).arg(d.pm));
    }
    return std::nullopt;
}

// Stems are shown on base to base+10 and the effects stem on base+11, matching what preparee sets.
QString ligneDisposition(const Disposition& d)
{
    return QStringLiteral("stems : modèle « %1 » (Bus %2-%3, STEM FX %4, Premaster « %5 » sur Bus %6)")
        .arg(d.fichier)
        .arg(d.base)
        .arg(d.base + 10)
        .arg(d.base + 11)
        .arg(d.pmNom)
        .arg(d.pm);
}

// The tens digits the stem buses span. Example: base 170 gives [17, 18], and base 100 gives [10,
// 11].
QList<int> groupesInstalles(int base)
{
    QList<int> out;
    for (int b = base; b <= base + 10; ++b)
        if (!out.contains(b / 10))
            out << b / 10;
    return out;
}

// Counts used entries in base to base+10 whose text, in upper case, contains STEM. The count is
// per reading, so an entry returned by two searches counts twice.
int compterStems(int base, const QList<std::optional<BusMenu>>& lectures)
{
    int n = 0;
    for (const std::optional<BusMenu>& lu : lectures) {
        if (!lu)
            continue;
        for (auto it = lu->used.cbegin(); it != lu->used.cend(); ++it)
            if (it.key() >= base && it.key() <= base + 10 && it.value().toUpper().contains(QStringLiteral("STEM")))
                ++n;
    }
    return n;
}

QString texteModeleAbsent()
{
    return QStringLiteral("Modèle Stems.logicx introuvable dans Musique › TesmoraPatch › Stems.");
}

QString texteSansBusPremaster()
{
    return QStringLiteral("Aucun bus libre pour le Premaster. Rien n’a été créé.");
}

QString texteSansPlage(int span)
{
    return QStringLiteral("Pas de plage de ") + QString::number(span) + QStringLiteral(" bus libres pour les stems. Rien n’a été créé.");
}

QString texteSansDisposition()
{
    return QStringLiteral("Aucune des dispositions de stems préparées n’a tous ses bus libres dans ce projet. Rien n’a été créé.");
}

QString texteImportEchoue()
{
    return QStringLiteral("L’import du modèle de stems n’a pas abouti. Rien n’a été créé. Le détail est dans le journal.");
}

// The count is shown out of 11, the stem buses base to base+10.
QString texteImportPartiel(int vus, const QString& adresse)
{
    return QStringLiteral("Import partiel des stems (") + QString::number(vus)
        + QStringLiteral("/11). Annulez l’import (Édition › Annuler) et signalez-le à ") + adresse + QLatin1Char('.');
}

QString texteImportVide()
{
    return QStringLiteral("Logic n’a rien ajouté lors de l’import du modèle de stems (deux essais). Rien n’a été créé.");
}

// Each organiser lambda captures it by reference, so the table must not outlive it. modele,
// existe, selection and adresseSupport do not use the organiser.
Operations Operations::of(ProjectOrganizer& o)
{
    Operations ops;
    ops.modele = [](const QString& nom) { return Dossiers::modele(nom); };
    ops.existe = [](const QString& chemin) { return QFileInfo::exists(chemin); };
    ops.openMixer = [&o] { o.openMixer(false); };
    ops.refreshMixer = [&o] { o.refreshMixer(); };
    ops.scanAllStrips = [&o] { return o.scanAllStrips(); };
    ops.searchBusMenu = [&o](const QString& query) { return o.searchBusMenu(query); };
    ops.busPris = [&o](int b) { return o.busPris(b); };
    ops.importTemplate = [&o](const QString& url, const ProjectOrganizer::Keep& keep) { return o.importTemplate(url, keep); };
    ops.selection = [](const QStringList& voulus) { return ProjectOrganizer::selectionStems(voulus); };
    ops.dormir = [&o](double seconds) { o.dormir(seconds); };
    ops.adresseSupport = [] { return Adresses::support(); };
    ops.apresImport = [&o](const ProjectOrganizer::SuiteStems& suite, ProjetBilan& bilan) { o.apresImportStems(suite, bilan); };
    return ops;
}

namespace {

// The prepared road, to the end of the pass.
void preparee(ProjectOrganizer& o, const Operations& ops, const QList<StemDef>& stems, const Etat& etat, const QString& url,
              const std::function<bool(int)>& estPris, ProjetBilan& bilan)
{
    // The layout files are looked for in the plain template's folder.
    const QString dossier = QFileInfo(url).absolutePath();
    const std::optional<Disposition> d = choisirDisposition(
        dispositions(QFileInfo(url).fileName()), [&](const QString& fichier) { return ops.existe(QDir(dossier).filePath(fichier)); },
        etat, estPris, o.log);
    if (!d)
        throw ProjetError::echec(texteSansDisposition());

    o.log(ligneDisposition(*d));
    // The prepared layouts start their stems at 100, so each template bus moves by base - 100.
    // Example: base 170 puts bus 103 on 173.
    o.busMap.clear();
    for (const StemDef& s : stems)
        o.busMap.insert(s.bus, s.bus - 100 + d->base);
    o.premasterBus = d->pm;
    o.fxStemBusEffectif = d->base + 11;

    // Every stem is wanted, not only aInstaller: this path is taken only when none is installed.
    QStringList voulus{d->pmNom};
    for (const StemDef& s : stems)
        voulus << QStringLiteral("STEM ") + s.label;
    const QString fichier = QDir(dossier).filePath(d->fichier);
    // At most two imports. A failed import throws at once. A full count fills the bilan and
    // returns. A partial count throws without retrying, since something came in. Nothing seen
    // retries once, then throws.
    for (int essai = 1;; ++essai) {
        if (!ops.importTemplate(fichier, ops.selection(voulus)))
            throw ProjetError::echec(texteImportEchoue());
        ops.dormir(kPauseApresImport);
        // What the bus menu shows of the layout's stems, read afresh.
        o.decennies.clear();
        QList<std::optional<BusMenu>> lectures;
        for (const int g : groupesInstalles(d->base))
            lectures << ops.searchBusMenu(bus(g));
        const int vus = compterStems(d->base, lectures);
        o.log(QStringLiteral("stems installés vus dans le menu des bus : %1/%2 (essai %3)").arg(vus).arg(kStemsAttendus).arg(essai));
        if (vus >= kStemsAttendus) {
            bilan.stemsCrees = etat.aInstaller.size();
            bilan.premasterCree = true;
            o.decennies.clear();
            o.log(QStringLiteral("stems en place (%1 importés, sans rebranchement)").arg(etat.aInstaller.size()));
            return;
        }
        if (vus > 0)
            throw ProjetError::echec(texteImportPartiel(vus, ops.adresseSupport()));
        if (essai >= 2)
            throw ProjetError::echec(texteImportVide());
    }
}

} // namespace

void passe(ProjectOrganizer& o, const Operations& ops, const QList<StemDef>& stems, ProjetBilan& bilan)
{
    // 1. The template, before anything in Logic is touched.
    const std::optional<QString> url = ops.modele(kModeleStems);
    if (!url)
        throw ProjetError::echec(texteModeleAbsent());

    // 2.
    ops.openMixer();
    ops.refreshMixer();
    const AllStrips scan = ops.scanAllStrips();

    // 3. The survey: nothing is changed while a stem shares its bus with the
    // user's strips.
    o.decennies.clear();
    const QSet<QString> app = nomsApp(stems);
    QList<std::optional<BusMenu>> lectures;
    for (const QString& q : requetes())
        lectures << ops.searchBusMenu(q);
    const Releve releve = relever(scan.inputs, lectures, app);
    // Any conflict ends the pass before any change.
    if (!releve.conflits.isEmpty())
        throw ProjetError::echec(texteConflit(releve.conflits));

    // 4.
    Etat etat = classer(stems, scan, releve.nomBus);
    if (etat.petit)
        o.log(lignePetitProjet(etat));
    // estPris reads etat by reference, so the pris insertion made later is seen by later calls.
    // That insertion alone does not block the premaster's bus in 100-255 when no name maps to it,
    // which is why chercherPlage excludes that bus explicitly.
    const auto estPris = [&](int b) { return pris(b, etat, ops.busPris, o.log); };

    // 5.
    if (routePreparee(etat)) {
        // The prepared path does all the work itself; nothing below runs.
        preparee(o, ops, stems, etat, *url, estPris, bilan);
        return;
    }

    // 6. The premaster's bus.
    int premasterBus = etat.premasterBus;
    if (!etat.premasterEnPlace) {
        const std::optional<int> libre = chercherBusPremaster(estPris);
        if (!libre)
            throw ProjetError::echec(texteSansBusPremaster());
        premasterBus = *libre;
    }
    etat.pris.insert(premasterBus);
    o.premasterBus = premasterBus;
    // busMap is rebuilt from the installed stems only; the stems to add are placed in step 7.
    o.busMap = busInstalles(stems, etat);

    // 7. The stems' range.
    if (!etat.aInstaller.isEmpty()) {
        const std::optional<int> debut = chercherPlage(stems, premasterBus, estPris);
        if (!debut)
            throw ProjetError::echec(texteSansPlage(etendue(stems)));
        placerAInstaller(o.busMap, etat.aInstaller, plusBas(stems), *debut);
        // The effects stem takes the last bus of the range. Example: start 160 with span 12 gives
        // 171. With nothing to add, fxStemBusEffectif is left unchanged.
        o.fxStemBusEffectif = *debut + etendue(stems) - 1;
    }

    // 8.
    if (const std::optional<QString> ligne = ligneBusDeplaces(etat.aInstaller, o.busMap, premasterBus))
        o.log(*ligne);
    const QStringList voulus = nomsVoulus(etat);
    // With nothing to import, apresImport is not called.
    if (voulus.isEmpty()) {
        o.log(QStringLiteral("Premaster et stems déjà en place"));
        return;
    }

    // 9.
    ProjectOrganizer::SuiteStems suite;
    // The import's result is stored rather than thrown on, leaving apresImport to decide what a
    // failure means.
    suite.importe = ops.importTemplate(*url, ops.selection(voulus));
    suite.installes = etat.installes;
    suite.aInstaller = etat.aInstaller;
    suite.premasterNom = etat.premasterNom;
    suite.premasterEnPlace = etat.premasterEnPlace;
    suite.busPremasterEnPlace = etat.premasterBus;
    suite.premasterBus = premasterBus;
    suite.noms = etat.noms;
    ops.apresImport(suite, bilan);
}

} // namespace tt::passestems

void ProjectOrganizer::setupStems(const QList<StemDef>& stems, const ProjetOptions&, ProjetBilan& bilan)
{
    // The options are not used by the stems pass.
    tt::passestems::passe(*this, tt::passestems::Operations::of(*this), stems, bilan);
}
