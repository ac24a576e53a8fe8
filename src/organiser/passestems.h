#pragma once

// The stems pass of a tidy: what the project already holds of the app's stem
// strips and premaster, whether a bus is taken, which road places the stems (a
// prepared template whose buses are all free, or free buses searched and the
// stems moved there after the import), and the pass itself over a table of the
// organiser's operations, so that a test runs it on fakes and the tidy on Logic
// (ProjectOrganizer::setupStems). Every text is fixed French, whatever the
// interface language.
//
//   auto ops = tt::passestems::Operations::of(organizer);
//   tt::passestems::passe(organizer, ops, Classeur::stems(), bilan);

#include "organiser/projectorganizer.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tt::passestems {

using BusMenu = ProjectOrganizer::BusMenu;
using AllStrips = ProjectOrganizer::AllStrips;

// The stems template every road starts from, and the premaster strip's names.
inline const QString kModeleStems = QStringLiteral("Stems.logicx");
inline const QString kPremaster = QStringLiteral("PREMASTER");
inline const QString kPremasterVKR = QStringLiteral("PREMASTER VKR");
// A project of at most this many strip names reads its free buses in the mixer.
inline constexpr int kPetitProjet = 40;
// The stems a prepared layout must show in the bus menu, whatever the stems list.
inline constexpr int kStemsAttendus = 11;
// The pause before the bus menu is read after a prepared import.
inline constexpr double kPauseApresImport = 2.0;

// The bus menu's searches of the survey, in order: "STEM", "PREMASTER".
const QStringList& requetes();
// The premaster's buses tried after 255: the preferred ones, then 249 down to 200.
const QList<int>& busPremasterPreferes();
const QList<int>& busPremasterSuivants();
// Where a range of free buses for the stems may begin, in the order tried.
const QList<int>& debutsPlage();

// The names the app's strips may bear: the two premaster names and every name
// LL::nomsStem gives for "STEM " + each stem's label.
QSet<QString> nomsApp(const QList<StemDef>& stems);

// What the bus menu adds to the mixer's reading: the name-to-bus map (the strip
// inputs, then each name the menu lists under a used bus, the later winning) and
// the buses whose receivers mix app strips and others ("Bus 104 : STEM Cordes,
// Lead"). Readings in the order of the queries; an unread one (none) adds
// nothing; the buses of one reading are visited in ascending order.
struct Releve {
    QMap<QString, int> nomBus;
    QStringList conflits;

    friend bool operator==(const Releve&, const Releve&) = default;
};
Releve relever(const QMap<QString, int>& inputs, const QList<std::optional<BusMenu>>& lectures, const QSet<QString>& app);
// The conflict's failure text, naming the first four entries.
QString texteConflit(const QStringList& conflits);

// A stem's strip name in this project: the first of LL::nomsStem("STEM " + label)
// that a strip bears, else "STEM " + label.
QString nomResolu(const StemDef& stem, const QSet<QString>& noms);

// What the pass knows of the project once the survey is done.
struct Etat {
    QSet<QString> noms;             // every strip name
    QMap<QString, int> nomBus;      // strip name -> the bus it receives
    QList<StemDef> installes;       // stems whose strip is there, in the list's order
    QList<StemDef> aInstaller;      // the others, in the same order
    QStringList resolus;            // each stem's resolved strip name, in the list's order
    QString premasterNom;           // "PREMASTER" or "PREMASTER VKR"
    bool premasterEnPlace = false;  // a strip bears premasterNom
    int premasterBus = 255;         // the premaster's bus when in place and known, else 255
    QSet<int> pris;                 // the buses taken
    QSet<int> entrees;              // the buses a strip receives
    bool petit = false;             // at most kPetitProjet strip names

    friend bool operator==(const Etat&, const Etat&) = default;
};
Etat classer(const QList<StemDef>& stems, const AllStrips& scan, const QMap<QString, int>& nomBus);
// "petit projet (N tranches) : bus libres lus dans la table de mixage".
QString lignePetitProjet(const Etat& etat);

// Whether a bus counts as taken. A small project asks the mixer's reading only;
// a larger one asks busPris first (Logic's bus menu) and counts the bus taken when
// either says so. A taken bus some strip receives is taken ("Bus 105 : pris
// (entrée d'une tranche)"); one only track outputs aim at, from 100 to 255, is
// free ("… considéré libre"); any other is taken ("Bus 90 : pris"). busPris's
// errors go through.
bool pris(int bus, const Etat& etat, const std::function<bool(int)>& busPris, const std::function<void(const QString&)>& log);

// Whether the prepared layouts place the stems: no premaster in place, no stem
// installed and some to install. Otherwise the free buses are searched.
bool routePreparee(const Etat& etat);

// The premaster's bus when it is not in place: 255 when free, else the first free
// preferred bus, else the first free further bus; none when all are taken.
std::optional<int> chercherBusPremaster(const std::function<bool(int)>& pris);

// The buses a range of stems spans: from the lowest stem bus to the highest, and
// one more for the effects stem (100 and 110 for an empty list).
int etendue(const QList<StemDef>& stems);
int plusBas(const QList<StemDef>& stems);
// The first range start whose buses s … s + span − 1 are all free (neither the
// premaster's bus nor taken); a start stops at its first failing bus.
std::optional<int> chercherPlage(const QList<StemDef>& stems, int premasterBus, const std::function<bool(int)>& pris);

// The installed stems' buses in the project (the map's bus of their strip, else
// their own), and the stems to install moved to a range begun at debut.
QMap<int, int> busInstalles(const QList<StemDef>& stems, const Etat& etat);
void placerAInstaller(QMap<int, int>& busMap, const QList<StemDef>& aInstaller, int lowest, int debut);

// "bus habituels occupés : stems sur les Bus …, Premaster sur le Bus N" when a
// stem to install moves or the premaster is not on 255; none otherwise.
std::optional<QString> ligneBusDeplaces(const QList<StemDef>& aInstaller, const QMap<int, int>& busMap, int premasterBus);
// The strips to import: "PREMASTER" when the premaster is not in place, then
// "STEM " + label of each stem to install.
QStringList nomsVoulus(const Etat& etat);

// ---- The prepared layouts

// One prepared stems template: its first stem bus, its premaster's bus, its file
// (in the stems template's folder) and its premaster's name.
struct Disposition {
    int base = 100;
    int pm = 255;
    QString fichier;
    QString pmNom;

    friend bool operator==(const Disposition&, const Disposition&) = default;
};
// The four layouts in the order tried, the first being the stems template's
// own file.
QList<Disposition> dispositions(const QString& fichierStems);
// The first layout whose file is there (present), that can be used (the plain
// premaster row is never used when a strip or the bus menu names "PREMASTER") and
// whose premaster's bus then the twelve buses from base are free; a layout that
// fails logs "disposition Bus B-B+11 / Premaster PM : bus occupé(s)" at its first
// taken bus. None when no layout is left.
std::optional<Disposition> choisirDisposition(const QList<Disposition>& lignes, const std::function<bool(const QString&)>& present,
                                              const Etat& etat, const std::function<bool(int)>& pris,
                                              const std::function<void(const QString&)>& log);
// "stems : modèle « F » (Bus B-B+10, STEM FX B+11, Premaster « NOM » sur Bus PM)".
QString ligneDisposition(const Disposition& d);
// The groups of ten the bus menu is read by to count a layout's stems.
QList<int> groupesInstalles(int base);
// The used buses from base to base + 10 whose receivers' text holds "STEM", over
// the readings of those groups (an unread one counts nothing).
int compterStems(int base, const QList<std::optional<BusMenu>>& lectures);

// ---- The failure texts

QString texteModeleAbsent();
QString texteSansBusPremaster();
QString texteSansPlage(int span);
QString texteSansDisposition();
QString texteImportEchoue();
// Ends with the support address and a full stop.
QString texteImportPartiel(int vus, const QString& adresse);
QString texteImportVide();

// ---- The pass

// The operations the pass calls; of() gives the organiser's own.
struct Operations {
    // Where a template file is (Dossiers::modele); whether a file exists.
    std::function<std::optional<QString>(const QString& nom)> modele;
    std::function<bool(const QString& chemin)> existe;
    std::function<void()> openMixer;
    std::function<void()> refreshMixer;
    std::function<AllStrips()> scanAllStrips;
    std::function<std::optional<BusMenu>(const QString& query)> searchBusMenu;
    std::function<bool(int bus)> busPris;
    std::function<bool(const QString& url, const ProjectOrganizer::Keep& keep)> importTemplate;
    // The stems selection over the wanted names.
    std::function<ProjectOrganizer::Keep(const QStringList& voulus)> selection;
    std::function<void(double seconds)> dormir;
    // The support address the partial import's text ends with.
    std::function<QString()> adresseSupport;
    // What follows a free-range import.
    std::function<void(const ProjectOrganizer::SuiteStems& suite, ProjetBilan& bilan)> apresImport;

    static Operations of(ProjectOrganizer& organizer);
};

// The pass: the organiser's decennies, premasterBus, busMap and fxStemBusEffectif
// written as each choice is made (and left so when a later step throws), the
// report's stemsCrees and premasterCree on a prepared layout's success.
void passe(ProjectOrganizer& organizer, const Operations& ops, const QList<StemDef>& stems, ProjetBilan& bilan);

} // namespace tt::passestems
