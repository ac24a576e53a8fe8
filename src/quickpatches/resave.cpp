// The batch-resave run: Kontakt 8 rewrites copies of old-format instruments, one
// library folder at a time, then the patches are made from the copies; and the
// report of the diagnostic folder offered when the automation stops.

#include "quickpatches/etatsynthes.h"

#include "quickpatches/internal.h"
#include "quickpatches/services.h"

#include "automation/run.h"
#include "automation/steplog.h"
#include "library/editeurs.h"
#include "platform/clock.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The library folder of an instrument: the folder that holds its folder.
QString dossierBibliotheque(const QString& chemin)
{
    return QFileInfo(QFileInfo(chemin).path()).path();
}

// Where the job put the copy of an instrument: its path relative to its library
// folder below the work folder, or its file name alone when it lies elsewhere.
QString copieDans(const ResaveJob& job, const QString& bibliotheque, const QString& chemin)
{
    const QString prefixe = bibliotheque.endsWith(u'/') ? bibliotheque : bibliotheque + u'/';
    const QString relatif = chemin.startsWith(prefixe) ? chemin.mid(prefixe.size()) : QFileInfo(chemin).fileName();
    return tt::joinPath(job.workRoot, relatif);
}

// Empties the diagnostic folder's place: the folder with what it holds, or a link
// standing there (the link alone, never what it leads to). Anything else is left
// as it is; failures are ignored.
void effacerDiagnostic()
{
    const QString dossier = KontaktResaver::debugDir();
    const QFileInfo info(dossier);
    if (info.isSymLink())
        QFile::remove(dossier);
    else if (info.isDir())
        QDir(dossier).removeRecursively();
}

QString versionProgramme()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("?") : version;
}

} // namespace

void EtatSynthes::lancerResave(const QList<InstrumentDisque>& passe, const QString& kontakt)
{
    // One run at a time: a handle still working is never replaced (that would wait for it).
    if (m_resave && !m_resave->isFinished())
        return;

    effacerDiagnostic();
    trace(QStringLiteral("TesmoraTemplate ") + versionProgramme() + QStringLiteral(" — Kontakt ") + versionKontakt(kontakt)
          + QStringLiteral(" — macOS ") + QSysInfo::productVersion());

    QList<ResaveItem> items;
    items.reserve(passe.size());
    for (const InstrumentDisque& i : passe)
        items << ResaveItem{dossierBibliotheque(i.chemin), i.chemin};
    const Editeurs::Table table = Editeurs::table();
    const qint64 n = passe.size();
    setResaveEnCours(true);
    setResaveEtape(::tr("Préparation…"));
    setProgression({0, n});

    tt::IServicesRapides& s = services();
    const QPointer<EtatSynthes> moi(this);
    auto travail = [this, moi, &s, passe, items, table, kontakt, n](const tt::CancelToken& annulation) {
        // A new bot for this run; its lines become the step shown, in order.
        const std::unique_ptr<tt::IReenregistreur> bot = s.reenregistreur(annulation);
        bot->setLog(tt::queuedToMainThread([moi](const QString& ligne) {
            if (moi)
                moi->setResaveEtape(ligne);
        }));

        QMap<QString, ResaveJob> jobs;
        tt::IServicesRapides::CreateurKontakt creer;
        try {
            jobs = s.prepare(items);
            bot->launchKontakt(kontakt);
            // One batch resave per library folder, in ascending order of its path.
            QList<std::pair<QString, ResaveJob>> ordre;
            for (auto it = jobs.cbegin(); it != jobs.cend(); ++it)
                ordre.append({it.key(), it.value()});
            std::stable_sort(ordre.begin(), ordre.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [dossier, job] : ordre)
                bot->resave(job.workRoot, job.files);
            bot->quitKontakt();
            plusTard([this] { setResaveEtape(::tr("Fabrication des patches…")); });
            creer = s.preparerKontakt();
        } catch (const std::exception& e) {
            const QString raison = Rapides::raison(e);
            bot->quitKontakt();
            plusTard([this, raison, table] {
                proposerRapport(raison);
                terminerAncien(ResumeRun{0, 0, 0, 0, {raison}}.texte(), {}, table);
            });
            return;
        }

        ResumeRun resume;
        QStringList noms;
        for (qint64 a = 0; a < n; ++a) {
            // Posted in order, never awaited.
            if (a % 5 == 0)
                plusTard([this, a, n] { setProgression({a, n}); });
            const InstrumentDisque& instrument = passe.at(a);
            const QString bibliotheque = dossierBibliotheque(instrument.chemin);
            const auto job = jobs.constFind(bibliotheque);
            // The copy is one the preparation made, never a path worked out from the
            // instrument's alone (which could lead outside the work folder).
            const QString copie = job == jobs.cend() ? QString() : copieDans(*job, bibliotheque, instrument.chemin);
            if (copie.isEmpty() || !job->files.contains(copie)) {
                resume.erreurs << instrument.nom + QStringLiteral(" : ") + ::tr("copie introuvable");
                continue;
            }
            Rapides::fabriquerKontakt(creer, instrument, Editeurs::resoudre(instrument.editeur, table), copie, resume, noms);
        }
        plusTard([this, resume, noms, table] { terminerAncien(resume.texte(), noms, table); });
    };
    m_resave = tt::startRun(tt::CancelToken(), std::move(travail), [this](std::exception_ptr) { m_resave.reset(); });
}

void EtatSynthes::proposerRapport(const QString& message)
{
    const tt::AlertRequest alerte{
        ::tr("Le ré-enregistrement par Kontakt s’est arrêté"),
        message + QStringLiteral("\n\n")
            + ::tr("Vos banques n’ont pas été modifiées. Un rapport (étapes et captures de l’écran de Kontakt) permet de "
                   "rendre Template compatible avec votre version de Kontakt."),
        {::tr("Créer le rapport sur le Bureau"), QStringLiteral("OK")}};
    const QPointer<EtatSynthes> moi(this);
    afficher(alerte, [moi](int bouton) {
        if (!moi || bouton != 0)
            return;
        // zip runs on a worker (which the controller outlives); the file is shown
        // from the main thread.
        EtatSynthes* etat = moi;
        etat->lancer(Rapides::kUtilisateur, [etat] {
            if (const std::optional<QString> rapport = rapportKontakt())
                etat->plusTard([rapport] { tt::workspace().reveal(*rapport); });
        });
    });
}

std::optional<QString> EtatSynthes::rapportKontakt()
{
    const QFileInfo dossier(KontaktResaver::debugDir());
    if (!dossier.exists())
        return std::nullopt;
    const QString bureau = tt::homePath(QStringLiteral("Desktop"));
    if (!QDir().mkpath(bureau))
        return std::nullopt;
    const QString nom = QStringLiteral("Rapport Kontakt ")
        + tt::clock().now().toString(QStringLiteral("yyyy-MM-dd HH.mm")) + QStringLiteral(".zip");

    // zip adds to an archive of the same name: it writes a new one in a private
    // folder beside the report, which then takes the report's name at once.
    QTemporaryDir provisoire(tt::joinPath(bureau, QStringLiteral(".Rapport Kontakt-XXXXXX")));
    if (!provisoire.isValid())
        return std::nullopt;
    const QString archive = provisoire.filePath(nom);

    // The folder's parent as working folder: the archive's top entry is the folder.
    // -y stores links as links.
    QProcess zip;
    zip.setWorkingDirectory(dossier.path());
    zip.setProgram(QStringLiteral("zip"));
    zip.setArguments({QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-y"), archive, dossier.fileName()});
    zip.setStandardInputFile(QProcess::nullDevice());
    zip.start();
    if (!zip.waitForStarted(-1))
        return std::nullopt;
    zip.waitForFinished(-1);
    if (zip.exitStatus() != QProcess::NormalExit || zip.exitCode() != 0 || !QFileInfo(archive).isFile())
        return std::nullopt;

    // Readable by its owner only, like the screenshots it holds.
    QFile::setPermissions(archive, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString rapport = tt::joinPath(bureau, nom);
    if (std::rename(QFile::encodeName(archive).constData(), QFile::encodeName(rapport).constData()) != 0)
        return std::nullopt;
    return rapport;
}
