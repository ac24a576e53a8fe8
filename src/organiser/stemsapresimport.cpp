// The stems pass once the stems template's import returned on the free-range
// road: the report, the wait for the new strips, the imported premaster checked,
// moved and named, the stems moved onto their buses and checked, then named in
// the interface language. Its texts are French whatever the interface language;
// nothing done is undone when a step fails.

#include "organiser/projectorganizer.h"

#include <algorithm>

namespace {

// The template's premaster strip, and the bus it and the stems' outputs use there.
const QString kPremaster = QStringLiteral("PREMASTER");
constexpr int kBusDuModele = 255;
// The wait for the imported strips: a reading every 0.5 s, 60 at most, the mixer
// refreshed at every eighth, a line at every tenth.
constexpr double kPauseAttente = 0.5;
constexpr int kLecturesMax = 60;
constexpr int kRafraichirChaque = 8;
constexpr int kLigneChaque = 10;
// The premaster: reveals while its input button is missing, attempts at finding it
// on its bus to rename it, and the pause after each.
constexpr int kRevelationsPremaster = 5;
constexpr int kEssaisRenommage = 5;
constexpr double kPausePremaster = 0.4;

QString busItem(int bus)
{
    return QStringLiteral("Bus ") + QString::number(bus);
}

QSet<QString> nomsDe(const QList<Strip>& scan)
{
    QSet<QString> out;
    for (const Strip& s : scan)
        out.insert(s.name);
    return out;
}

[[noreturn]] void premasterIntrouvable()
{
    throw ProjetError::echec(QStringLiteral("Premaster importé introuvable dans la table de mixage. Annule l’import (Édition › Annuler) : il est sur le Bus 255."));
}

} // namespace

QString ProjectOrganizer::stripDuStem(const StemDef& stem)
{
    return QStringLiteral("STEM ") + stem.label;
}

std::optional<Strip> ProjectOrganizer::dernierPremaster(const QList<Strip>& scan)
{
    for (qsizetype i = scan.size() - 1; i >= 0; --i)
        if (scan.at(i).name == kPremaster)
            return scan.at(i);
    return std::nullopt;
}

std::optional<Strip> ProjectOrganizer::dernierPremasterDuModele(const QList<Strip>& scan)
{
    for (qsizetype i = scan.size() - 1; i >= 0; --i) {
        const Strip& s = scan.at(i);
        if (s.name == kPremaster && s.inputBus() == kBusDuModele && !s.inputButton.isNull())
            return s;
    }
    return std::nullopt;
}

std::optional<Strip> ProjectOrganizer::dernierPremasterSurBus(const QList<Strip>& scan, int bus)
{
    for (qsizetype i = scan.size() - 1; i >= 0; --i)
        if (scan.at(i).name == kPremaster && scan.at(i).inputBus() == bus)
            return scan.at(i);
    return std::nullopt;
}

std::optional<Strip> ProjectOrganizer::stripDe(const QList<Strip>& scan, const StemDef& stem)
{
    const QString nom = stripDuStem(stem);
    for (const Strip& s : scan)
        if (s.name == nom)
            return s;
    return std::nullopt;
}

void ProjectOrganizer::apresImportStems(const SuiteStems& import, ProjetBilan& bilan)
{
    if (!import.importe)
        throw ProjetError::echec(
            QStringLiteral("L’import du modèle de stems (Stems.logicx) n’a pas abouti. Rien n’a été créé. Le détail est dans le journal."));
    // Written before any check, and kept whatever follows.
    bilan.stemsCrees = import.aInstaller.size();
    bilan.premasterCree = !import.premasterEnPlace;

    openMixer(true);
    attendreStemsImportes(import.aInstaller);

    // At least one stem must have come; those still missing are met below.
    if (!import.aInstaller.isEmpty()) {
        const QSet<QString> noms = nomsDe(scanStrips());
        const bool aucun = std::none_of(import.aInstaller.cbegin(), import.aInstaller.cend(),
                                        [&](const StemDef& stem) { return noms.contains(stripDuStem(stem)); });
        if (aucun)
            throw ProjetError::echec(QStringLiteral(
                "Logic n’a rien ajouté lors de l’import du modèle de stems : aucun stem n’est apparu dans la table de mixage. Rien n’a été créé ni "
                "rebranché, votre projet n’a pas bougé."));
    }

    if (!import.premasterEnPlace && (premasterBus != kBusDuModele || import.premasterNom != kPremaster))
        reglerPremasterImporte(import.premasterNom);
    rerouterStems(import.aInstaller);
    verifierEntreesStems(import.aInstaller);
    traduireStems(import.aInstaller);
}

bool ProjectOrganizer::attendreStemsImportes(const QList<StemDef>& aInstaller)
{
    refreshMixer();
    for (int compteur = 0;;) {
        const QSet<QString> noms = nomsDe(scanStrips());
        const QString n = QString::number(noms.size());
        const bool tous = std::all_of(aInstaller.cbegin(), aInstaller.cend(), [&](const StemDef& stem) { return noms.contains(stripDuStem(stem)); });
        if (tous) {
            log(QStringLiteral("stems importés visibles dans la table (") + n + QStringLiteral(" tranches)"));
            return true;
        }
        if (compteur % kLigneChaque == kLigneChaque - 1)
            log(QStringLiteral("attente des stems importés… (") + n + QStringLiteral(" tranches vues)"));
        dormir(kPauseAttente);
        if (++compteur == kLecturesMax)
            return false;
        if (compteur % kRafraichirChaque == 0)
            refreshMixer();
    }
}

void ProjectOrganizer::reglerPremasterImporte(const QString& premasterNom)
{
    std::optional<Strip> p = dernierPremaster(scanStrips());
    if (!p)
        premasterIntrouvable();
    for (int revelations = 0; p->inputButton.isNull();) {
        reveal(*p);
        dormir(kPausePremaster);
        if (++revelations == kRevelationsPremaster)
            premasterIntrouvable();
        p = dernierPremaster(scanStrips());
        if (!p)
            premasterIntrouvable();
    }
    // The last "PREMASTER" must be the template's, on Bus 255.
    if (p->inputBus() != kBusDuModele)
        throw ProjetError::echec(QStringLiteral("Le dernier « PREMASTER » de la table n’est pas celui de l’app (entrée ") + p->inputText
                                 + QStringLiteral("). Rien n’a été rebranché."));

    if (premasterBus != kBusDuModele) {
        select(*p);
        const std::optional<Strip> modele = dernierPremasterDuModele(scanStrips());
        const Strip cible = modele ? *modele : *p;
        // Chosen, not read back; its output stays as the template has it.
        chooseInMenu(!cible.inputButton.isNull() ? cible.inputButton : p->inputButton, busItem(premasterBus), cible);
    }

    if (premasterNom == kPremaster)
        return;
    for (int essais = 0;;) {
        const QList<Strip> scan = scanStrips();
        if (const std::optional<Strip> q = dernierPremasterSurBus(scan, premasterBus)) {
            rename(*q, premasterNom);
            break;
        }
        if (const std::optional<Strip> r = dernierPremaster(scan))
            reveal(*r);
        dormir(kPausePremaster);
        if (++essais == kEssaisRenommage)
            break;
    }
    // A name that did not take is the user's to give: the pass goes on.
    if (!refreshed(premasterNom))
        log(QStringLiteral("le Premaster de l’app (Bus ") + QString::number(premasterBus) + QStringLiteral(") n’a pas pu être renommé « ")
            + premasterNom + QStringLiteral(" » : renommez-le à la main"));
}

void ProjectOrganizer::rerouterStems(const QList<StemDef>& aInstaller)
{
    for (const StemDef& stem : aInstaller) {
        verifierAnnulation();
        const int cible = busMap.value(stem.bus, stem.bus);
        // Routed as the template routes it already.
        if (cible == stem.bus && premasterBus == kBusDuModele)
            continue;
        const QString nom = stripDuStem(stem);
        progress(QStringLiteral("Routing ") + nom);
        if (const std::optional<Strip> s = visibleStrip(nom))
            select(*s);
        // Every choice on a fresh reading; none is read back here.
        if (cible != stem.bus) {
            const std::optional<Strip> s = visibleStrip(nom);
            if (!s || s->inputButton.isNull())
                throw ProjetError::echec(QStringLiteral("Entrée de « ") + nom + QStringLiteral(" » introuvable : il est resté sur le Bus ")
                                         + QString::number(stem.bus) + QStringLiteral(". Arrêt pour ne pas mélanger avec vos bus."));
            chooseInMenu(s->inputButton, busItem(cible), *s);
        }
        if (premasterBus != kBusDuModele) {
            const std::optional<Strip> s = visibleStrip(nom);
            if (!s || s->outputButton.isNull())
                throw ProjetError::echec(QStringLiteral("Sortie de « ") + nom + QStringLiteral(" » introuvable."));
            chooseInMenu(s->outputButton, busItem(premasterBus), *s);
        }
    }
}

void ProjectOrganizer::verifierEntreesStems(const QList<StemDef>& aInstaller)
{
    const QList<Strip> scan = scanStrips();
    QStringList mal;
    for (const StemDef& stem : aInstaller) {
        const std::optional<Strip> s = stripDe(scan, stem);
        // A stem without a strip, or whose input names no bus, is not counted.
        const std::optional<int> bus = s ? s->inputBus() : std::nullopt;
        if (bus && *bus != busMap.value(stem.bus, stem.bus))
            mal << stripDuStem(stem);
    }
    if (!mal.isEmpty())
        throw ProjetError::echec(QStringLiteral("Entrée mal réglée pour ") + mal.join(QStringLiteral(", "))
                                 + QStringLiteral(". Arrêt avant de router les pistes."));
    log(QStringLiteral("stems en place (") + QString::number(aInstaller.size()) + QStringLiteral(" importé(s))"));
}
