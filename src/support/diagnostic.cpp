/*
 * Builds the support report in three stages. rassembler reads the bundle, user defaults, system,
 * permissions, Logic copies, component folders, NKS banks, disk index and journal into one Faits;
 * lignes turns that Faits alone into text lines; ecrire joins them and writes the file atomically
 * on the Desktop. AtelierDiagnostic runs gathering and writing on a worker started by tt::startRun
 * and keeps each handle in m_travaux until the run's completion removes it, reveals the file and
 * calls fin. The workshop in force is the registry's when one is installed, otherwise a
 * process-wide one that is never deleted.
 */
#include "support/diagnostic.h"

#include "support/verifications.h"

#include "automation/logicactif.h"
#include "automation/run.h"
#include "disks/disques.h"
#include "disks/listes.h"
#include "readers/nksbanques.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/jsonfile.h"
#include "platform/localisation.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/systeminfo.h"
#include "platform/text.h"
#include "platform/workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace Diagnostic {

namespace {

// Used twice: to keep only component entries in retenus, and to drop the suffix from the names
// shown in lignes.
const QString kSuffixe = QStringLiteral(".component");
// The two-space indent of every line under a heading.
const QString kRetrait = QStringLiteral("  ");

bool avant(const QString& a, const QString& b)
{
    // Orders by code point, not by locale, so the sort is the same on every machine: "Z" (U+005A)
    // comes before "a" (U+0061).
    return tt::text::compareCodePoints(a, b) < 0;
}

QString ouiNon(bool oui, const QString& non)
{
    // Only the negative wording differs per caller: accessibility prints "NON" in capitals, screen
    // capture "non".
    return oui ? QStringLiteral("oui") : non;
}

QString dernier(const QString& chemin)
{
    // cleanPath first drops a trailing slash, so "/A/B.app/" gives "B.app" rather than an empty
    // name.
    return QFileInfo(QDir::cleanPath(chemin)).fileName();
}

// The players in one component folder: a folder that is missing or cannot be
// listed gives none.
QList<Faits::Composant> composants(const QString& dossier)
{
    const QDir d(dossier);
    if (!d.exists())
        return {};
    QList<Faits::Composant> out;
    // Hidden and system entries are listed too; no sort here because retenus sorts the names
    // itself.
    const QStringList noms = d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& nom : retenus(noms))
        out.append({tt::text::nfc(nom), Verifications::version(tt::joinPath(dossier, nom))});
    return out;
}

// The journal's text, when the file reads whole as UTF-8.
std::optional<QString> lireJournal(const QString& chemin)
{
    QByteArray octets;
    // Any read failure gives none, and the report then has no journal block.
    if (tt::readFileBytes(chemin, &octets) != tt::ReadOutcome::Ok)
        return std::nullopt;
    // A single invalid UTF-8 sequence anywhere sets hasError, so the whole journal is dropped
    // rather than shown with replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texte = utf8(octets);
    if (utf8.hasError())
        return std::nullopt;
    return texte;
}

} // namespace

const QStringList& motsLecteurs()
{
    // Lower-case, because retenus lowers each name before matching. Words with a trailing space or
    // hyphen only match where that character follows them in the name.
    static const QStringList mots{
        QStringLiteral("kontakt"), QStringLiteral("sine"), QStringLiteral("spitfire"), QStringLiteral("labs"),
        QStringLiteral("synchron"), QStringLiteral("uvi"), QStringLiteral("keyscape"), QStringLiteral("omnisphere"),
        QStringLiteral("opus"), QStringLiteral("modo"), QStringLiteral("pigments"), QStringLiteral("play"),
        QStringLiteral("ujam"), QStringLiteral("falcon"), QStringLiteral("vi "), QStringLiteral("bm-"),
        QStringLiteral("se-"), QStringLiteral("usynth"),
    };
    return mots;
}

QStringList retenus(QStringList noms)
{
    // Sorted before filtering, so the kept names come out in code-point order; duplicates are
    // kept.
    std::stable_sort(noms.begin(), noms.end(), avant);
    QStringList out;
    for (const QString& nom : std::as_const(noms)) {
        if (!nom.endsWith(kSuffixe))
            continue;
        const QString bas = tt::text::lower(nom);
        // A plain substring test on the lowered name: a word matches anywhere in it, not only at
        // the start.
        if (std::any_of(motsLecteurs().cbegin(), motsLecteurs().cend(), [&](const QString& mot) { return bas.contains(mot); }))
            out.append(nom);
    }
    return out;
}

QString dateLocale(const QDateTime& moment, const QLocale& locale)
{
    // The locale's short time, with the seconds after the minutes when it has none.
    QString heure = locale.timeFormat(QLocale::ShortFormat);
    // Seconds are added only when the format has none. For "HH:mm", "mm" is at index 3, and
    // inserting ":ss" at 5 gives "HH:mm:ss". A format without "mm" is left as it is.
    if (!heure.contains(u's')) {
        const qsizetype mm = heure.indexOf(QStringLiteral("mm"));
        if (mm >= 0)
            heure.insert(mm + 2, QStringLiteral(":ss"));
    }
    return locale.toString(moment.date(), QLocale::LongFormat) + u' ' + locale.toString(moment.time(), heure);
}

Faits rassembler(const QStringList& infos, const std::optional<QString>& journal)
{
    Faits f;
    tt::ISystemInfo& systeme = tt::systemInfo();

    const QVariantMap information = VKApp::information();
    const QVariant nom = information.value(QStringLiteral("CFBundleName"));
    // Falls back to the process name when the bundle key is missing or is not a string.
    f.nom = nom.typeId() == QMetaType::QString ? nom.toString() : systeme.processName();
    // One clock reading feeds both the local date line and the UTC day of the file name. Near
    // midnight these two days can differ.
    const QDateTime maintenant = tt::clock().now();
    f.date = dateLocale(maintenant, QLocale());
    f.jourUTC = maintenant.toUTC().date();

    f.version = VKApp::informationTexte(QStringLiteral("CFBundleShortVersionString"));
    f.build = VKApp::informationTexte(QStringLiteral("CFBundleVersion"));
    f.emplacement = VKApp::bundlePath();
    f.langue = tt::Defaults::stringValue(QStringLiteral("vkLang"), QStringLiteral("en"));

    f.systeme = systeme.operatingSystemVersion();
    f.machine = systeme.machine();
    f.coeurs = systeme.processorCount();
    f.memoire = systeme.physicalMemory();
    f.langues = systeme.preferredLanguages();

    f.accessibilite = tt::accessibility().isProcessTrusted(false);
    f.ecran = tt::screen().preflightScreenCapture();

    // Each installed copy with its version, in the order LogicActif::installees gives them.
    for (const QString& chemin : LogicActif::installees())
        f.logics.append({chemin, Verifications::version(chemin)});
    // logicOuvert stays none when no copy runs; otherwise it holds the bundle path, which may be
    // empty.
    if (const std::optional<tt::RunningApplication> ouvert = LogicActif::app())
        f.logicOuvert = ouvert->bundlePath;

    // System library first, then the home library. They are neither merged nor deduplicated, so a
    // player installed in both appears twice.
    f.composants = composants(tt::libraryPath(QStringLiteral("Audio/Plug-Ins/Components")));
    f.composants += composants(tt::homePath(QStringLiteral("Library/Audio/Plug-Ins/Components")));

    f.banques = NKS::detecter();
    // releves is counted only when no bank was found, the only case in which lignes prints it.
    if (f.banques.isEmpty())
        f.releves = NKS::chargerListe().size();
    f.instruments = Disques::charger();
    f.infos = infos;

    // The journal's name and text are set together, and only when the read and decode succeed;
    // lignes tests journalNom alone.
    if (journal) {
        if (std::optional<QString> texte = lireJournal(*journal)) {
            f.journalNom = dernier(*journal);
            f.journalTexte = std::move(*texte);
        }
    }
    return f;
}

QStringList lignes(const Faits& f)
{
    QStringList out;
    // bloc puts an empty line before each heading. The title line is pushed directly, so the
    // report never starts with an empty line.
    const auto bloc = [&out](const QString& titre) {
        out << QString() << titre;
    };

    out << f.nom + QStringLiteral(" — diagnostic pour le support");
    out << QStringLiteral("Date : ") + f.date;

    bloc(QStringLiteral("APPLICATION"));
    out << QStringLiteral("  Version : ") + f.version + QStringLiteral(" (") + f.build + u')';
    out << QStringLiteral("  Emplacement : ") + f.emplacement;
    out << QStringLiteral("  Langue de l’appli : ") + f.langue;

    bloc(QStringLiteral("SYSTÈME"));
    out << QStringLiteral("  macOS : ") + f.systeme;
    // Integer division by 2^30 drops the fraction: 17179869184 bytes shows "16 Go".
    out << QStringLiteral("  Processeur : ") + f.machine + QStringLiteral(", ") + QString::number(f.coeurs)
            + QStringLiteral(" cœurs, mémoire ") + QString::number(f.memoire / 1073741824ULL) + QStringLiteral(" Go");
    // Only the first three preferred languages are shown.
    out << QStringLiteral("  Langues : ") + f.langues.mid(0, 3).join(QStringLiteral(", "));

    bloc(QStringLiteral("AUTORISATIONS"));
    out << QStringLiteral("  Accessibilité : ") + ouiNon(f.accessibilite, QStringLiteral("NON"));
    out << QStringLiteral("  Enregistrement de l’écran : ") + ouiNon(f.ecran, QStringLiteral("non"));

    bloc(QStringLiteral("LOGIC PRO"));
    for (const Faits::Logic& logic : f.logics)
        out << kRetrait + dernier(logic.chemin) + u' ' + logic.version + QStringLiteral(" — ") + logic.chemin;
    if (f.logics.isEmpty())
        out << QStringLiteral("  aucun Logic Pro trouvé");
    // Three states: "non" when not running, "oui" when running with an empty bundle path,
    // otherwise the bundle's last component.
    QString ouvert = QStringLiteral("non");
    if (f.logicOuvert)
        ouvert = f.logicOuvert->isEmpty() ? QStringLiteral("oui") : dernier(*f.logicOuvert);
    out << QStringLiteral("  Ouvert maintenant : ") + ouvert;

    bloc(QStringLiteral("LECTEURS D’INSTRUMENTS (Audio Units)"));
    for (const Faits::Composant& c : f.composants)
        out << kRetrait + QString(c.nom).remove(kSuffixe) + u' ' + c.version;
    if (f.composants.isEmpty())
        out << QStringLiteral("  aucun trouvé");

    bloc(QStringLiteral("BIBLIOTHÈQUES NKS (Patches rapides)"));
    for (const NKS::Banque& b : f.banques) {
        // Counts the presets whose format could be read.
        const auto lisibles = std::count_if(b.presets.cbegin(), b.presets.cend(), [](const NKS::Preset& p) { return p.format.has_value(); });
        // With no plugin, the magic is shown as eight upper-case hex digits padded with zeros:
        // 0x1A2B gives "00001A2B".
        const QString plugin = b.plugin ? b.plugin->nom
                                        : QStringLiteral("NON TROUVÉ (magic ")
                                              + QStringLiteral("%1").arg(b.magic, 8, 16, QLatin1Char('0')).toUpper() + u')';
        out << kRetrait + b.editeur + QStringLiteral(" › ") + b.banque + QStringLiteral(" : ") + QString::number(b.presets.size())
                + QStringLiteral(" sons, ") + QString::number(lisibles) + QStringLiteral(" lisibles, plugin ") + plugin
                + QStringLiteral(", ") + QString::number(b.nouveaux) + QStringLiteral(" sans patch");
    }
    // The scan count appears only when there are no banks; otherwise the first preset of the first
    // bank, if it has any, serves as a sample path.
    if (f.banques.isEmpty())
        out << QStringLiteral("  aucun fichier NKS trouvé (relevés : ") + QString::number(f.releves) + u')';
    else if (!f.banques.first().presets.isEmpty())
        out << QStringLiteral("  exemple de fichier : ") + f.banques.first().presets.first().fichier;

    bloc(QStringLiteral("INSTRUMENTS TROUVÉS SUR LES DISQUES (sans patch), par éditeur et lecteur"));
    if (f.instruments.isEmpty()) {
        out << QStringLiteral("  aucun (analyse des disques pas encore faite ?)");
    } else {
        // cles records each distinct key once, in first-seen order, before the code-point sort.
        // The groups hold pointers into f.instruments, valid as long as f lives.
        QStringList cles;
        QHash<QString, QList<const InstrumentDisque*>> groupes;
        for (const InstrumentDisque& i : f.instruments) {
            const QString cle = i.editeur + QStringLiteral(" [") + i.lecteur + u']';
            auto it = groupes.find(cle);
            if (it == groupes.end()) {
                cles << cle;
                it = groupes.insert(cle, {});
            }
            it->append(&i);
        }
        std::stable_sort(cles.begin(), cles.end(), avant);
        for (const QString& cle : std::as_const(cles)) {
            const QList<const InstrumentDisque*>& groupe = groupes[cle];
            // Distinct bank names, sorted. At most six are listed, followed by "…" when there are
            // more: eight banks show six and the ellipsis.
            QStringList banques;
            for (const InstrumentDisque* i : groupe)
                if (!banques.contains(i->banque))
                    banques << i->banque;
            std::stable_sort(banques.begin(), banques.end(), avant);
            out << kRetrait + cle + QStringLiteral(" : ") + QString::number(groupe.size()) + QStringLiteral(" instruments, ")
                    + QString::number(banques.size()) + QStringLiteral(" banques (") + banques.mid(0, 6).join(QStringLiteral(", "))
                    + (banques.size() > 6 ? QStringLiteral("…") : QString()) + u')';
            const QString bas = tt::text::lower(cle);
            // A sample path is printed only for groups whose key holds these two words. The group
            // is never empty, because each key is created on its first append.
            if (bas.contains(QStringLiteral("ujam")) || bas.contains(QStringLiteral("uvi")))
                out << QStringLiteral("    exemple : ") + groupe.first()->chemin;
        }
    }

    if (!f.infos.isEmpty()) {
        bloc(QStringLiteral("RÉGLAGES ET ÉTAT DE L’APPLI"));
        for (const QString& ligne : f.infos)
            out << kRetrait + ligne;
    }

    if (f.journalNom) {
        bloc(QStringLiteral("JOURNAL (200 dernières lignes de ") + *f.journalNom + u')');
        // Split on LF. With 250 pieces, mid(50) keeps the last 200; with fewer than 200, qMax
        // gives 0 and every piece is kept. A trailing LF leaves an empty last piece, which counts.
        const QStringList morceaux = f.journalTexte.split(u'\n');
        for (const QString& morceau : morceaux.mid(qMax<qsizetype>(0, morceaux.size() - 200)))
            out << kRetrait + morceau;
    }
    return out;
}

QByteArray contenu(const QStringList& lignes)
{
    // No newline after the last line and no BOM.
    return lignes.join(u'\n').toUtf8();
}

QString nomFichier(const QString& nom, const QDate& jourUTC)
{
    // The name depends only on the app name and the UTC day, so a second report on the same day
    // replaces the first.
    return nom + QStringLiteral(" - diagnostic - ") + jourUTC.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
}

std::optional<QString> ecrire(const Faits& faits)
{
    const QString bureau = tt::homePath(QStringLiteral("Desktop"));
    // mkpath also succeeds when the Desktop already exists.
    if (!QDir().mkpath(bureau))
        return std::nullopt;
    const QString chemin = tt::joinPath(bureau, nomFichier(faits.nom, faits.jourUTC));
    if (!tt::writeFileAtomically(chemin, contenu(lignes(faits))))
        return std::nullopt;
    return chemin;
}

void creer(const QStringList& infos, const std::optional<QString>& journal, Fin fin)
{
    // Forwards to the workshop in force, chosen at each call.
    AtelierDiagnostic::shared().creer(infos, journal, std::move(fin));
}

} // namespace Diagnostic

AtelierDiagnostic::AtelierDiagnostic() = default;

AtelierDiagnostic::~AtelierDiagnostic()
{
    // Each handle waits for its worker as it goes.
    m_travaux.clear();
}

AtelierDiagnostic& AtelierDiagnostic::shared()
{
    // Checked at each call, so a workshop installed later in the registry takes over from the
    // process's own.
    if (AtelierDiagnostic* installe = tt::registry().peek<AtelierDiagnostic>())
        return *installe;
    // The process's own lives as long as the process.
    static AtelierDiagnostic* const propre = new AtelierDiagnostic;
    return *propre;
}

void AtelierDiagnostic::creer(const QStringList& infos, const std::optional<QString>& journal, Diagnostic::Fin fin)
{
    // Shared between the worker and the completion, so the path written on the worker reaches the
    // completion.
    auto resultat = std::make_shared<std::optional<QString>>();
    // A weak pointer, so the completion does not keep its own handle alive. It is filled only
    // after startRun returns, since the handle does not exist while the lambdas are built.
    auto poignee = std::make_shared<std::weak_ptr<tt::RunHandle>>();
    std::shared_ptr<tt::RunHandle> travail = tt::startRun(
        tt::CancelToken(),
        [resultat, infos, journal](const tt::CancelToken& jeton) {
            // The facts are gathered even when cancelled; only the writing is skipped.
            const Diagnostic::Faits faits = Diagnostic::rassembler(infos, journal);
            // The program is quitting: no report that nobody will see.
            if (!jeton.isCancelled())
                *resultat = Diagnostic::ecrire(faits);
        },
        [this, resultat, poignee, fin = std::move(fin)](std::exception_ptr) {
            // Removes this run's handle by comparing it with the locked weak pointer. The
            // exception_ptr is ignored: if the worker throws before writing, resultat stays empty
            // and fin gets none.
            m_travaux.removeIf([&](const std::shared_ptr<tt::RunHandle>& h) { return h == poignee->lock(); });
            // The file is revealed only when it was written.
            if (*resultat)
                tt::workspace().reveal(**resultat);
            if (fin)
                fin(*resultat);
        });
    *poignee = travail;
    m_travaux.append(std::move(travail));
}
