// The dated safety copy of the open project, made before the tidy changes
// anything: the package found through Logic's windows, the files its process
// holds open, or the file index, and copied whole beside itself.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "library/ll.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/treecopy.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

#include <limits>

using namespace tt;

namespace {

const QString kExtension = QStringLiteral(".logicx");
const QString kImport = QStringLiteral("/_import/");
const QString kStems = QStringLiteral("TesmoraTemplate/Stems");
const QString kCorbeille = QStringLiteral("/.Trash/");
const QString kOutilLsof = QStringLiteral("outilLsof");
const QString kOutilMdfind = QStringLiteral("outilMdfind");

bool present(const QString& chemin)
{
    const QFileInfo info(chemin);
    return info.exists() || info.isSymLink();
}

// A document attribute as a path: a file URL's (encoded or not), else the text
// itself.
QString cheminDocument(const QString& document)
{
    const QUrl url(document);
    if (url.isValid() && url.isLocalFile())
        return url.toLocalFile();
    return document;
}

// The package of a path inside it: cut after the last component that ends in
// ".logicx"; none when no component does (never a folder above the package).
std::optional<QString> packageDe(const QString& chemin)
{
    if (!chemin.contains(kExtension))
        return std::nullopt;
    QString p = QDir::cleanPath(chemin);
    while (!p.endsWith(kExtension)) {
        const qsizetype i = p.lastIndexOf(u'/');
        if (i <= 0)
            return std::nullopt;
        p.truncate(i);
    }
    return p;
}

// What a tool writes on its standard output, read to its end once it exited;
// none when it cannot start. The tidy's cancellation stops it.
std::optional<QString> sortieOutil(const QString& programme, const QStringList& arguments, const CancelToken& task,
                                  bool utf8 = false)
{
    QProcess outil;
    outil.setProgram(programme);
    outil.setArguments(arguments);
    if (utf8) {
        // Without a UTF-8 locale (an application started from the desktop has
        // none) lsof writes every accented letter of a path as \xNN escapes.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
#ifdef Q_OS_MACOS
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
#else
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
#endif
        outil.setProcessEnvironment(env);
    }
    outil.setStandardInputFile(QProcess::nullDevice());
    outil.start(QIODevice::ReadOnly);
    if (!outil.waitForStarted(-1))
        return std::nullopt;
    QByteArray sortie;
    while (outil.state() != QProcess::NotRunning) {
        if (task.isCancelled()) {
            outil.kill();
            outil.waitForFinished(-1);
            throw TaskCancelled();
        }
        outil.waitForFinished(100);
        sortie += outil.readAllStandardOutput();
        outil.readAllStandardError();
    }
    sortie += outil.readAllStandardOutput();
    return QString::fromUtf8(sortie);
}

QStringList lignes(const QString& texte)
{
    QStringList out;
    for (const QString& l : texte.split(u'\n'))
        if (!l.isEmpty())
            out << l;
    return out;
}

// The time of a file's last change; a file whose date cannot be read counts as
// the most distant past.
QDateTime dateDe(const QString& chemin)
{
    const QDateTime d = QFileInfo(chemin).lastModified();
    return d.isValid() ? d : QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 2);
}

} // namespace

QString ProjectOrganizer::outilLsof()
{
#ifdef Q_OS_MACOS
    const QString systeme = QStringLiteral("/usr/sbin/lsof");
#else
    const QString systeme = QStringLiteral("/usr/bin/lsof");
#endif
    return Defaults::stringValue(kOutilLsof, systeme);
}

QString ProjectOrganizer::outilMdfind()
{
    return Defaults::stringValue(kOutilMdfind, QStringLiteral("/usr/bin/mdfind"));
}

bool ProjectOrganizer::copieDeSecurite(bool dernierEssai)
{
    // Way 1: the document of one of Logic's windows.
    const QList<AxElement> fenetres = windows();
    QStringList documents;
    std::optional<QString> package;
    for (const AxElement& w : fenetres) {
        const QString document = str(w, ax::Document);
        if (document.isEmpty())
            continue;
        documents << document;
        if (!package)
            package = packageDe(cheminDocument(document));
    }

    if (!package && dernierEssai) {
        // Way 2: the packages the Logic process holds open.
        const QStringList ouverts = projetsOuvertsParLogic();
        const std::optional<QString> titre = titreProjetSysteme();
        if (titre)
            for (const QString& p : ouverts)
                if (text::nfc(QFileInfo(p).completeBaseName()) == text::nfc(*titre)) {
                    package = p;
                    break;
                }
        if (!package && ouverts.size() == 1)
            package = ouverts.first();
        if (package) {
            log(QStringLiteral("copie de sécurité : projet retrouvé parmi les fichiers ouverts par Logic : ") + *package);
        } else if (!ouverts.isEmpty()) {
            QStringList noms;
            for (const QString& p : ouverts)
                noms << QFileInfo(p).fileName();
            log(QStringLiteral("copie de sécurité : plusieurs projets ouverts par Logic, aucun ne correspond à « ")
                + titre.value_or(QStringLiteral("?")) + QStringLiteral(" » : ") + noms.join(QStringLiteral(", ")));
        }
        // Way 3: the file index, by the project's title.
        if (!package && titre) {
            package = chercherProjet(*titre);
            if (package)
                log(QStringLiteral("copie de sécurité : projet retrouvé par son nom (« ") + *titre + QStringLiteral(" ») : ")
                    + *package);
        }
    }

    if (package && QFileInfo::exists(*package)) {
        const QFileInfo info(*package);
        const QString date = tt::clock().now().toString(QStringLiteral("dd-MM HH'h'mm"));
        const QString nom = ::tr("%@ (avant Tidy %@)", text::nfc(info.completeBaseName()), date) + kExtension;
        const QString copie = joinPath(info.absolutePath(), nom);
        if (!present(copie)) {
            const FileResult r = copyTree(*package, copie);
            if (!r) {
                log(QStringLiteral("copie de sécurité impossible : ") + r.text());
                return true;
            }
        }
        copieFaite = copie;
        log(QStringLiteral("copie de sécurité : ") + copie);
        return true;
    }

    if (dernierEssai)
        log(QStringLiteral("copie de sécurité : projet introuvable sur le disque (jamais enregistré ?), pas de copie — ")
            + QString::number(fenetres.size()) + QStringLiteral(" fenêtre(s), documents vus : ")
            + (documents.isEmpty() ? QStringLiteral("aucun") : documents.join(QStringLiteral(" | "))));
    return false;
}

QStringList ProjectOrganizer::projetsOuvertsParLogic() const
{
    if (!logic())
        return {};
    const std::optional<QString> sortie =
        sortieOutil(outilLsof(), {QStringLiteral("-p"), QString::number(logic()->pid), QStringLiteral("-Fn")}, task, true);
    if (!sortie)
        return {};
    QStringList packages;
    for (const QString& ligne : lignes(*sortie)) {
        if (!ligne.startsWith(u'n') || !ligne.contains(kExtension))
            continue;
        const QString nom = ligne.mid(1);
        const QString package = nom.left(nom.indexOf(kExtension) + kExtension.size());
        if (package.contains(kImport) || package.contains(kStems) || packages.contains(package))
            continue;
        packages << package;
    }
    return packages;
}

std::optional<QString> ProjectOrganizer::titreProjetSysteme() const
{
    if (!logic())
        return std::nullopt;
    const std::optional<QList<WindowInfo>> liste = screen().windowList(windowlist::ExcludeDesktopElements);
    if (!liste)
        return std::nullopt;
    for (const WindowInfo& w : *liste) {
        if (w.ownerPid != logic()->pid || !LL::fenetrePistes(w.name))
            continue;
        const qsizetype i = w.name.lastIndexOf(QStringLiteral(" - "));
        if (i >= 0)
            return w.name.left(i);
    }
    return std::nullopt;
}

std::optional<QString> ProjectOrganizer::chercherProjet(const QString& nom) const
{
    // The name is a value of the query, never a part of it: the backslash first,
    // then the quote and the wildcard.
    QString valeur = nom;
    valeur.replace(u'\\', QStringLiteral("\\\\"));
    valeur.replace(u'"', QStringLiteral("\\\""));
    valeur.replace(u'*', QStringLiteral("\\*"));
    const QString requete = QStringLiteral("kMDItemFSName == \"") + valeur + kExtension + u'"';
    const std::optional<QString> sortie = sortieOutil(outilMdfind(), {requete}, task);
    if (!sortie)
        return std::nullopt;
    const QString attendu = text::nfc(nom + kExtension);
    std::optional<QString> meilleur;
    QDateTime dateMeilleur;
    for (const QString& chemin : lignes(*sortie)) {
        const QFileInfo info(chemin);
        if (info.suffix() != kExtension.mid(1) || chemin.contains(kImport) || chemin.contains(kCorbeille))
            continue;
        if (text::nfc(info.fileName()) != attendu)
            continue;
        const QDateTime date = dateDe(chemin);
        if (!meilleur || date > dateMeilleur) {
            meilleur = chemin;
            dateMeilleur = date;
        }
    }
    return meilleur;
}
