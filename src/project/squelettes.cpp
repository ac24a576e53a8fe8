/*
 * Finds skeleton Logic packages by parsing numbers out of package names, then copies a chosen
 * package and strips per-alternative clutter from the copy. The numbered search gathers "Squelette
 * <n>" packages that hold project data from every searched folder and from one level of
 * subfolders, then picks by number. The orchestral search stops at the first folder that yields
 * any candidate. After copierSquelette has made a copy, donneesCopie gives the data file to write,
 * and supprimerCopie removes a copy that is no longer wanted.
 */
#include "project/squelettes.h"

#include "project/bilan.h"

#include "platform/roots.h"
#include "platform/text.h"
#include "platform/treecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace ProjetDirect {

namespace {

const QString kExtension = QStringLiteral("logicx");
const QString kPrefixeNumerote = QStringLiteral("Squelette ");
const QString kPrefixeOrchestral = QStringLiteral("Squelette orchestral");

// The entries of a folder, by name; nothing when it cannot be listed.
QFileInfoList entrees(const QString& dossier)
{
    QDir dir(dossier);
    if (!dir.exists())
        return {};
    // Sorting by name makes the scan order deterministic, and the later stable sorts keep that
    // order among equal numbers.
    return dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// The suffix comparison is case-sensitive.
bool estPackage(const QFileInfo& info) { return info.suffix() == kExtension; }

bool aDonnees(const QString& package) { return QFileInfo::exists(QDir(package).filePath(QLatin1String(kDonneesProjet))); }

// An optional sign then decimal digits, nothing else, within 64 bits.
std::optional<qint64> entierDecimal(const QString& texte)
{
    qsizetype i = 0;
    if (i < texte.size() && (texte.at(i) == u'+' || texte.at(i) == u'-'))
        ++i;
    // Covers both the empty text and a lone sign such as "-".
    if (i == texte.size())
        return std::nullopt;
    for (qsizetype j = i; j < texte.size(); ++j)
        if (texte.at(j) < u'0' || texte.at(j) > u'9')
            return std::nullopt;
    bool ok = false;
    // Only the overflow check is left at this point: a run of digits beyond the 64-bit range makes
    // ok false.
    const qint64 valeur = texte.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return valeur;
}

// Normalising to NFC lets a decomposed name from the file system still match the literal prefixes.
QString nomSansExtension(const QFileInfo& info) { return tt::text::nfc(info.completeBaseName()); }

void supprimerElement(const QString& chemin)
{
    const QFileInfo info(chemin);
    // A link to a folder is removed as a link and never followed into its target.
    if (info.isDir() && !info.isSymLink())
        QDir(chemin).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(chemin);
}

} // namespace

QStringList dossiersSquelettes()
{
    QStringList dossiers;
    if (!tt::Roots::current().resources.isEmpty())
        dossiers << tt::resourcesPath(QStringLiteral("Squelettes"));
    dossiers << tt::homePath(QStringLiteral("Music/Logic"));
    return dossiers;
}

std::optional<QString> squelette(qint64 n)
{
    struct Candidat {
        qint64 numero;
        QString chemin;
    };
    QList<Candidat> gardes;
    const auto examiner = [&](const QFileInfo& info) {
        if (!estPackage(info))
            return;
        const QString nom = nomSansExtension(info);
        if (!nom.startsWith(kPrefixeNumerote))
            return;
        // "Squelette 16" gives 16. "Squelette orchestral 2" leaves "orchestral 2", which is not
        // decimal, so orchestral skeletons never count here. There is no trimming, so "Squelette
        // 16 " is skipped.
        const auto numero = entierDecimal(nom.sliced(kPrefixeNumerote.size()));
        if (numero && aDonnees(info.filePath()))
            gardes.append({*numero, info.filePath()});
    };
    for (const QString& dossier : dossiersSquelettes()) {
        for (const QFileInfo& info : entrees(dossier)) {
            // A package is itself a folder, so it is tested first to avoid descending into it.
            if (estPackage(info)) {
                examiner(info);
                continue;
            }
            if (info.isDir())
                for (const QFileInfo& dedans : entrees(info.filePath()))
                    examiner(dedans);
        }
    }
    if (gardes.isEmpty())
        return std::nullopt;
    std::stable_sort(gardes.begin(), gardes.end(), [](const Candidat& a, const Candidat& b) { return a.numero < b.numero; });
    // With numbers 8, 16 and 32, n = 10 gives 16 and n = 40 falls through to 32. Among equal
    // numbers the first one found wins here, and the last one found wins in the fallback.
    for (const Candidat& c : gardes)
        if (c.numero >= n)
            return c.chemin;
    return gardes.last().chemin;
}

QStringList dossiersOrchestraux()
{
    QStringList dossiers{tt::homePath(QStringLiteral("Music/Logic/Squelette orchestral"))};
    if (!tt::Roots::current().resources.isEmpty())
        dossiers << tt::resourcesPath(QStringLiteral("Squelettes"));
    return dossiers;
}

QStringList squelettesOrchestraux()
{
    struct Candidat {
        qint64 numero;
        QString chemin;
    };
    for (const QString& dossier : dossiersOrchestraux()) {
        // The candidates are reset for each folder, so a single usable package in the home folder
        // hides every package in the resources.
        QList<Candidat> gardes;
        for (const QFileInfo& info : entrees(dossier)) {
            if (!estPackage(info))
                continue;
            const QString nom = nomSansExtension(info);
            if (!nom.startsWith(kPrefixeOrchestral) || !aDonnees(info.filePath()))
                continue;
            // "Squelette orchestral 2" leaves "2". "Squelette orchestral" leaves nothing and sorts
            // last through the maximum value. "Squelette orchestralX" leaves "X" and is dropped.
            const QString reste = tt::text::trim(nom.sliced(kPrefixeOrchestral.size()));
            if (reste.isEmpty()) {
                gardes.append({std::numeric_limits<qint64>::max(), info.filePath()});
            } else if (const auto numero = entierDecimal(reste)) {
                gardes.append({*numero, info.filePath()});
            }
        }
        if (gardes.isEmpty())
            continue;
        std::stable_sort(gardes.begin(), gardes.end(), [](const Candidat& a, const Candidat& b) { return a.numero < b.numero; });
        QStringList chemins;
        for (const Candidat& c : gardes)
            chemins << c.chemin;
        return chemins;
    }
    return {};
}

std::optional<QString> squeletteOrchestral()
{
    const QStringList liste = squelettesOrchestraux();
    if (liste.isEmpty())
        return std::nullopt;
    return liste.last();
}

const QStringList& elementsNettoyes()
{
    static const QStringList elements = {QStringLiteral("Undo Data.nosync"), QStringLiteral("Autosave"),
                                         QStringLiteral("Project File Backups"), QStringLiteral("WindowImage.jpg"),
                                         QStringLiteral("ProjectData.bak")};
    return elements;
}

void copierSquelette(const QString& source, const QString& destination)
{
    if (!QFileInfo(source).isDir())
        throw ErreurFichier(ErreurFichier::Operation::lecture, source, QStringLiteral("not a folder"));
    // The shared copy never touches an existing destination and leaves nothing
    // under its name when it fails; links inside keep their own text.
    const tt::FileResult copie = tt::copyTree(source, destination);
    if (!copie)
        throw ErreurFichier(ErreurFichier::Operation::ecriture, destination, copie);
    const QFileInfo alternatives(QDir(destination).filePath(QStringLiteral("Alternatives")));
    // If Alternatives is a link, deleting items beneath it would remove files outside the copy.
    if (alternatives.isSymLink())
        return; // cleaning would reach outside the copy
    for (const QFileInfo& alternative : entrees(alternatives.filePath())) {
        // Loose files and links among the alternatives are skipped for the same reason.
        if (!alternative.isDir() || alternative.isSymLink())
            continue;
        for (const QString& element : elementsNettoyes())
            supprimerElement(QDir(alternative.filePath()).filePath(element));
    }
}

QString donneesCopie(const QString& package)
{
    const QString fichier = QDir(package).filePath(QLatin1String(kDonneesProjet));
    // isInside rejects a data file that a link inside the copy resolves to a place outside the
    // package.
    if (!QFileInfo(fichier).isFile() || !tt::isInside(fichier, package))
        throw Erreur::illisible(QStringLiteral("ProjectData"));
    return fichier;
}

void supprimerCopie(const QString& destination)
{
    supprimerElement(destination);
}

} // namespace ProjetDirect
