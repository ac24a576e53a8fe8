/*
 * Finds the app's folders under the home roots and fills the user's Stems folder from the bundle's
 * resources and the earlier app's folder. It also makes working copies of the blank project in
 * _import, purges old ones, and picks the Logic application that opens projects. Copies go through
 * copier, which fails when the destination already exists, so installer never overwrites, and for
 * a given name the first source listed wins. The builders and modifier run installer first so that
 * the user's copy exists before modele or the open looks for it.
 */
#include "library/dossiers.h"

#include "library/services.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/roots.h"
#include "platform/text.h"
#include "platform/treecopy.h"
#include "platform/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>

namespace Dossiers {

namespace {

// Defaults key under which logicAUtiliser stores the running Logic and from which it reads it back
// when none runs.
const QString kLogicApp = QStringLiteral("logicApp");
const QString kVierge = QStringLiteral("Vierge.logicx");
constexpr qint64 kAgeCopies = 3600;   // seconds a template import's working copy is kept

bool existe(const QString& chemin)
{
    // A dangling link counts as something in the way.
    const QFileInfo info(chemin);
    // QFileInfo::exists follows a link, so isSymLink is what catches a link whose target is gone.
    return info.exists() || info.isSymLink();
}

// The bundle's "Stems" resource folder, empty when the bundle carries no resources.
QString stemsLivres()
{
    const QString ressources = tt::resourcesPath();
    if (ressources.isEmpty() || !QFileInfo(ressources).isDir())
        return {};
    return tt::joinPath(ressources, QStringLiteral("Stems"));
}

// Copies a file or a package whole, through the shared copy: nothing half made
// ever bears the destination's name, and links inside keep their own text.
bool copier(const QString& source, const QString& destination)
{
    return tt::copyTree(source, destination).ok();
}

QStringList sources()
{
    // The order matters: installer collects from the bundle before ancienStems, and since a copy
    // onto an existing name fails, the bundle's template wins when both hold one.
    QStringList s;
    const QString livres = stemsLivres();
    if (!livres.isEmpty())
        s << livres;
    s << ancienStems();
    return s;
}

QString standard(const QString& chemin)
{
    // Absolute, cleaned and without trailing slashes (a lone "/" kept), so that two spellings of
    // one bundle path compare equal in logicAUtiliser.
    QString c = QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
    while (c.size() > 1 && c.endsWith(u'/'))
        c.chop(1);
    return c;
}

QString version(const QString& bundle)
{
    const QString v = tt::bundleInformation(bundle).value(QStringLiteral("CFBundleShortVersionString")).toString();
    // A bundle without a short version counts as "0", which comparerVersions puts below any
    // version starting with a non-zero number.
    return v.isEmpty() ? QStringLiteral("0") : v;
}

// Any Logic project that the system can be asked about.
std::optional<QString> squeletteQuelconque()
{
    const QString ressources = tt::resourcesPath();
    if (!ressources.isEmpty() && QFileInfo(ressources).isDir()) {
        // Any project will do, so the first ".logicx" in name order is taken; failing that, the
        // user's blank template and then the Stems template.
        const QFileInfoList entrees = QDir(tt::joinPath(ressources, QStringLiteral("Squelettes")))
                                          .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& e : entrees)
            if (e.suffix() == u"logicx")
                return e.absoluteFilePath();
    }
    for (const QString& nom : {kVierge, QStringLiteral("Stems.logicx")}) {
        const QString c = tt::joinPath(stems(), nom);
        if (existe(c))
            return c;
    }
    return std::nullopt;
}

} // namespace

const QStringList& modeles()
{
    static const QStringList noms{QStringLiteral("Stems.logicx"), QStringLiteral("ReverbBus.logicx"), kVierge};
    return noms;
}

// The folders follow the roots in force (a test may move the home folder), so they
// are computed on each call rather than kept.
QString racine()
{
    return tt::homePath(QStringLiteral("Music/TesmoraTemplate"));
}

QString stems()
{
    return tt::joinPath(racine(), QStringLiteral("Stems"));
}

QString ancienStems()
{
    return tt::homePath(QStringLiteral("Music/TesmoraPatch/Stems"));
}

QString travail()
{
    const QString t = tt::joinPath(racine(), QStringLiteral("_import"));
    QDir().mkpath(t);
    return t;
}

void installer()
{
    // Every match in every source is collected first, so nothing is created, not even stems(),
    // when no source holds a template.
    QStringList trouves;
    for (const QString& source : sources())
        for (const QString& nom : modeles()) {
            const QString c = tt::joinPath(source, nom);
            if (existe(c))
                trouves << c;
        }
    if (trouves.isEmpty())
        return;
    QDir().mkpath(stems());
    // copier fails on an existing destination, so a copy the user already has is kept and, of two
    // sources with the same name, only the first lands.
    for (const QString& c : trouves)
        copier(c, tt::joinPath(stems(), QFileInfo(c).fileName()));
}

std::optional<QString> modele(const QString& nom)
{
    // Lookup order: the user's copy, the shipped copy, the earlier app's Stems folder, then its
    // parent folder. QFileInfo::exists follows links, so a dangling link is skipped here, unlike
    // with existe.
    QStringList lieux{tt::joinPath(stems(), nom)};
    const QString livres = stemsLivres();
    if (!livres.isEmpty())
        lieux << tt::joinPath(livres, nom);
    lieux << tt::joinPath(ancienStems(), nom);
    lieux << tt::joinPath(QFileInfo(ancienStems()).absolutePath(), nom);
    for (const QString& c : lieux)
        if (QFileInfo::exists(c))
            return c;
    return std::nullopt;
}

void reinitialiser()
{
    const QStringList sourcesConnues = sources();
    for (const QString& nom : modeles()) {
        const QString c = tt::joinPath(stems(), nom);
        if (!existe(c))
            continue;
        // Without a source to put back, the user's template stays where it is.
        const bool remplacable = std::any_of(sourcesConnues.begin(), sourcesConnues.end(),
                                             [&](const QString& s) { return existe(tt::joinPath(s, nom)); });
        if (remplacable)
            tt::workspace().moveToTrash(c);
    }
    // This refills only the names that went to the Trash; a template that could not be moved keeps
    // its place because the copy onto it fails.
    installer();
}

std::optional<QString> projetGeneration()
{
    installer();
    const std::optional<QString> vierge = modele(kVierge);
    if (!vierge)
        return std::nullopt;
    const QString destination = tt::joinPath(travail(), QStringLiteral("Génération de patches.logicx"));
    // A previous copy that cannot go to the Trash stays: no new one is made.
    if (existe(destination))
        tt::workspace().moveToTrash(destination);
    // copier refuses an occupied destination, so a previous copy that could not go to the Trash
    // makes this give nothing.
    if (!copier(*vierge, destination))
        return std::nullopt;
    return destination;
}

std::optional<QString> projetTemplate()
{
    installer();
    const std::optional<QString> vierge = modele(kVierge);
    if (!vierge)
        return std::nullopt;
    const QString dossier = travail();
    const auto date = [] { return tt::clock().now().toString(QStringLiteral("yyyy-MM-dd HH'h'mm")); };
    // These names never take estCopieDeTravail's form: the digits before ".logicx" follow "h" or
    // ")", not a space, so purgerCopiesDeTravail leaves them.
    QString destination = tt::joinPath(dossier, QStringLiteral("Template %1.logicx").arg(date()));
    // Numbering starts at 2 and rises until a name is free ("Template <date> (2).logicx", "(3)"
    // …); existe counts a dangling link as taken too.
    for (int n = 2; existe(destination); ++n)
        destination = tt::joinPath(dossier, QStringLiteral("Template %1 (%2).logicx").arg(date()).arg(n));
    if (!copier(*vierge, destination))
        return std::nullopt;
    return destination;
}

bool estCopieDeTravail(const QString& nom)
{
    // A disk may give names decomposed.
    const QString entree = tt::text::nfc(nom);
    const QString fin = QStringLiteral(".logicx");
    if (!entree.endsWith(fin))
        return false;
    // debut starts at the dot of ".logicx" and walks back over ASCII digits; finChiffres keeps
    // where the run ends.
    qsizetype debut = entree.size() - fin.size();
    const qsizetype finChiffres = debut;
    // Example: "Stems 1700000000.logicx" stops debut on the first digit, with a space before it
    // and "Stems" before that, giving true. "12.logicx" stops at 0 and " 12.logicx" at 1, and both
    // fail debut >= 2.
    while (debut > 0 && entree.at(debut - 1) >= u'0' && entree.at(debut - 1) <= u'9')
        --debut;
    // Digits, after one space that follows a name.
    return debut < finChiffres && debut >= 2 && entree.at(debut - 1) == u' ';
}

void purgerCopiesDeTravail(const QDateTime& maintenant)
{
    const QString dossier = travail();
    // An entry modified at or after maintenant minus 3600 s stays, so one modified exactly an hour
    // earlier is kept.
    const qint64 limite = maintenant.toSecsSinceEpoch() - kAgeCopies;
    const QStringList entrees = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entrees) {
        if (!estCopieDeTravail(e))
            continue;
        const QString chemin = tt::joinPath(dossier, e);
        struct stat s {};
        // lstat dates a link by the link itself; an entry it cannot stat is skipped.
        if (::lstat(QFile::encodeName(chemin).constData(), &s) != 0 || qint64(s.st_mtime) >= limite)
            continue;
        // Under lstat a link to a folder is not a folder, so QFile::remove takes away only the
        // link.
        if (S_ISDIR(s.st_mode))
            QDir(chemin).removeRecursively();
        else
            QFile::remove(chemin);
    }
}

bool copierEntier(const QString& source, const QString& destination)
{
    return copier(source, destination);
}

int comparerVersions(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype fi = i;
            qsizetype fj = j;
            while (fi < a.size() && a.at(fi).isDigit())
                ++fi;
            while (fj < b.size() && b.at(fj).isDigit())
                ++fj;
            // Compare digit runs by value: without leading zeros, longer is larger.
            QStringView na = QStringView(a).mid(i, fi - i);
            QStringView nb = QStringView(b).mid(j, fj - j);
            while (na.size() > 1 && na.front() == u'0')
                na = na.mid(1);
            while (nb.size() > 1 && nb.front() == u'0')
                nb = nb.mid(1);
            if (na.size() != nb.size())
                return na.size() < nb.size() ? -1 : 1;
            // With leading zeros stripped and equal lengths, character order equals numeric order:
            // "007" equals "7", and "12" < "21".
            if (const int c = na.compare(nb); c != 0)
                return c < 0 ? -1 : 1;
            i = fi;
            j = fj;
            continue;
        }
        const QChar ca = a.at(i).toCaseFolded();
        const QChar cb = b.at(j).toCaseFolded();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // When every compared part is equal, the text with something left over is larger, so "1.0" >
    // "1".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

std::optional<QString> logicAUtiliser()
{
    const tt::IApplicationsLogic& applications = tt::applicationsLogic();
    if (const std::optional<QString> enCours = applications.enCours(); enCours && !enCours->isEmpty()) {
        // Only this branch writes the remembered value; the later branches leave the stored path
        // as it was.
        tt::Defaults::setValue(kLogicApp, *enCours);
        return *enCours;
    }
    const QStringList installees = applications.installees();
    if (const std::optional<QString> squelette = squeletteQuelconque()) {
        const QString parDefaut = tt::workspace().defaultApplication(*squelette);
        if (!parDefaut.isEmpty())
            for (const QString& logic : installees)
                if (standard(logic) == standard(parDefaut))
                    return logic;
    }
    const QString memorise = tt::Defaults::stringValue(kLogicApp);
    if (!memorise.isEmpty() && existe(memorise))
        return memorise;
    if (installees.isEmpty())
        return std::nullopt;
    QString meilleure = installees.first();
    QString versionMeilleure = version(meilleure);
    for (qsizetype i = 1; i < installees.size(); ++i) {
        const QString v = version(installees.at(i));
        // The test is strictly less, so among equal versions the one listed first in installees
        // stays.
        if (comparerVersions(versionMeilleure, v) < 0) {
            meilleure = installees.at(i);
            versionMeilleure = v;
        }
    }
    return meilleure;
}

void modifier(const QString& nom)
{
    // This runs first so that a template shipped but not yet copied opens from the user's folder
    // rather than being reported missing.
    installer();
    const QString fichier = tt::joinPath(stems(), nom);
    tt::OpenConfiguration configuration;
    if (!existe(fichier)) {
        // Shown so that the user can put the template back; made when missing.
        QDir().mkpath(stems());
        tt::workspace().open({QUrl::fromLocalFile(stems())}, QString(), configuration, nullptr);
        return;
    }
    const std::optional<QString> logic = logicAUtiliser();
    tt::workspace().open({QUrl::fromLocalFile(fichier)}, logic.value_or(QString()), configuration, nullptr);
}

} // namespace Dossiers
