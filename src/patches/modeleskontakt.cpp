/*
 * Turns a reference patch bundle into a new Logic patch. fabriquer reads its "#Root.cst" strip and
 * "data.plist", renames channel 0, gives it a fresh UUID (also swapped in the strip's bytes), sets
 * the family colour and icon and runs the caller's hook. It then copies the whole bundle into a
 * hidden temporary folder beside the destination, overwrites both files there and renames it into
 * place. Chantier undoes the temporary folder and any parent folders it created on every early
 * return, and failures go to a process-wide log function that setJournal swaps atomically.
 */
#include "patches/modeleskontakt.h"

#include "patches/entier.h"
#include "patches/lecture.h"
#include "patches/octets.h"

#include "library/classeur.h"
#include "project/pistes.h"

#include "platform/plist.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUuid>
#include <QtDebug>

#include <atomic>
#include <filesystem>
#include <system_error>

namespace ModelesKontakt {

namespace fs = std::filesystem;
namespace CT = ProjetDirect::CstTranche;

namespace {

const QString kCst = QStringLiteral("#Root.cst");
const QString kDonnees = QStringLiteral("data.plist");
const QString kCanaux = QStringLiteral("channels");

void journalParDefaut(const QString& ligne)
{
    qWarning().noquote() << ligne;
}

// Atomic so that setJournal and a writer on another thread can swap and call the function without
// a race; it starts at Qt's warning output.
std::atomic<Journal> g_journal{&journalParDefaut};

void journaliser(const QString& nom, const QString& erreur)
{
    g_journal.load()(QStringLiteral("copie de « ") + nom + QStringLiteral(" » : ") + erreur);
}

fs::path chemin(const QString& p)
{
    // Goes through Qt's file-name encoding so that std::filesystem sees the same bytes QFile would
    // open.
    return fs::path(QFile::encodeName(p).toStdString());
}

QString message(const std::error_code& ec)
{
    return QString::fromLocal8Bit(ec.message().c_str());
}

// Only the canonical text (8-4-4-4-12 hexadecimal digits) is a UUID.
std::optional<QUuid> uuidDe(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString texte = v.toString();
    // 36 is the length of the braceless 8-4-4-4-12 form, so braced or other texts that
    // QUuid::fromString may accept are refused, as is the null UUID.
    if (texte.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(texte);
    if (id.isNull())
        return std::nullopt;
    return id;
}

// Writes a file that is not there (a link left by the copy is removed, never
// written through).
bool ecrire(const QString& fichier, const QByteArray& octets, QString* erreur)
{
    std::error_code ec;
    // Removing first means a file or link copied from the reference is never written through; a
    // name that is already absent is no error for remove, so ec reports only a real failure.
    fs::remove(chemin(fichier), ec);
    if (ec) {
        *erreur = message(ec);
        return false;
    }
    QFile f(fichier);
    // NewOnly makes the open fail rather than truncate if something reappeared at the name; a
    // short write or a failed flush is a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(octets) != octets.size() || !f.flush()) {
        *erreur = f.errorString();
        return false;
    }
    f.close();
    // close can still report a write error, so the state is checked after it.
    if (f.error() != QFileDevice::NoError) {
        *erreur = f.errorString();
        return false;
    }
    return true;
}

// A free hidden name beside the destination.
QString nomLibre(const QString& parent, const QString& nom, const QString& genre)
{
    for (;;) {
        // Retries with a fresh random 32-bit value written as 8 hex digits until nothing, not even
        // a dangling link, holds the name: nom "A.patch" with genre "tmp" gives
        // ".A.patch.tmp-1a2b3c4d".
        const QString candidat = QDir(parent).filePath(
            QStringLiteral(".%1.%2-%3").arg(nom, genre).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(chemin(candidat), ec)))
            return candidat;
    }
}

// Removes a file, a link or a folder with everything in it; links are removed,
// never followed.
void supprimer(const QString& p)
{
    std::error_code ec;
    // Errors are dropped, because the only caller is Chantier's cleanup.
    fs::remove_all(chemin(p), ec);
}

bool existe(const QString& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(chemin(p), ec));
}

// The folders from `dossier` up that do not exist yet, deepest first.
QStringList manquants(const QString& dossier)
{
    QStringList liste;
    QString d = QDir::cleanPath(dossier);
    // Climbs through the parents until one exists, and stops at the root when the parent no longer
    // changes: "/a/b/c" with only "/a" present gives ["/a/b/c", "/a/b"].
    while (!d.isEmpty() && !existe(d)) {
        liste.append(d);
        const QString haut = QFileInfo(d).absolutePath();
        if (haut == d)
            break;
        d = haut;
    }
    return liste;
}

// Everything the write creates on disk, undone unless it succeeds.
class Chantier {
public:
    explicit Chantier(QStringList dossiers) : m_dossiers(std::move(dossiers)) {}
    // Runs on every return from fabriquer before fini(): it removes the temporary bundle, then the
    // new folders deepest first, and rmdir keeps any folder that now holds something else.
    ~Chantier()
    {
        if (m_fini)
            return;
        if (!m_temporaire.isEmpty())
            supprimer(m_temporaire);
        for (const QString& d : std::as_const(m_dossiers))
            QDir().rmdir(d); // only when empty
    }
    void temporaire(const QString& p) { m_temporaire = p; }
    void fini() { m_fini = true; }

private:
    QStringList m_dossiers;
    QString m_temporaire;
    bool m_fini = false;
};

} // namespace

void setJournal(Journal journal)
{
    // A null function restores the warning output, so g_journal is never null when called.
    g_journal.store(journal ? journal : &journalParDefaut);
}

std::optional<QString> chercher(const QString& dossier, const QString& nom, bool sansSouligne)
{
    // Hidden entries are left out by the listing.
    const QFileInfoList entrees = QDir(dossier).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                              QDir::Name);
    for (const QFileInfo& e : entrees) {
        // Only the entry name is normalised to NFC, so the caller's nom must itself be in NFC to
        // match.
        const QString n = tt::text::nfc(e.fileName());
        if (sansSouligne && n.startsWith(u'_'))
            continue;
        // A ".patch" entry is either the match or skipped, and is never entered; only real
        // folders, not links, are searched recursively.
        if (e.suffix() == u"patch") {
            if (n == nom)
                return e.filePath();
            continue;
        }
        if (e.isDir() && !e.isSymLink()) {
            if (std::optional<QString> trouve = chercher(e.filePath(), nom, sansSouligne))
                return trouve;
        }
    }
    return std::nullopt;
}

void noter(const QString& ligne)
{
    g_journal.load()(ligne);
}

bool fabriquer(const QString& depuis, const QString& vers, const QString& nom, const QString& famille,
               const Modifier& modifier)
{
    // The real path with links resolved; it is empty when depuis does not exist, which refuses the
    // copy, and it is what the inside-the-reference checks compare against.
    const QString source = QFileInfo(depuis).canonicalFilePath();
    if (source.isEmpty())
        return false;
    std::optional<QByteArray> cst = Patches::lireTout(QDir(source).filePath(kCst));
    if (!cst)
        return false;
    const std::optional<QByteArray> donnees = Patches::lireTout(QDir(source).filePath(kDonnees));
    if (!donnees)
        return false;
    const auto doc = tt::Plist::parse(*donnees);
    if (!doc || doc->root.typeId() != QMetaType::QVariantMap)
        return false;
    QVariantMap racine = doc->root.toMap();
    if (racine.isEmpty() || racine.value(kCanaux).typeId() != QMetaType::QVariantList)
        return false;
    QVariantList canaux = racine.value(kCanaux).toList();
    if (canaux.isEmpty())
        return false;
    // Every channel must be a dictionary, even though only channel 0 is edited.
    for (const QVariant& c : std::as_const(canaux))
        if (c.typeId() != QMetaType::QVariantMap)
            return false;

    const QString nomPropre = tt::text::nfc(nom);
    // The strip is copied as bytes whatever its format version: only a hook that
    // needs its layout looks at it. Bytes that do not even begin with a whole strip
    // chunk are no channel strip at all.
    if (ProjetDirect::versionTranche(*cst) < 0) {
        journaliser(nomPropre, QStringLiteral("tranche illisible"));
        return false;
    }
    const QFileInfo cible(vers);
    const QString dossier = cible.absolutePath();
    // Refuses a destination inside the reference or equal to it, compared against the reference's
    // resolved path.
    if (!cible.fileName().endsWith(QStringLiteral(".patch")) || tt::isInside(vers, source)
        || QDir::cleanPath(cible.absoluteFilePath()) == source)
        return false;

    QVariantMap canal = canaux.first().toMap();
    // The old icon comes from the plist; the strip's icon word is overwritten only when it equals
    // this value. A missing icon becomes -1, which the cast turns into 0xFFFFFFFF.
    const quint32 ancienneIcone = quint32(Patches::entier(canal.value(QStringLiteral("Track_icon"))).value_or(-1));
    const std::optional<QUuid> ancienUuid = uuidDe(canal.value(QStringLiteral("UUID")));

    canal.insert(QStringLiteral("Channel_name"), nomPropre);
    const QUuid nouvelUuid = QUuid::createUuid();
    // Stored as upper-case text without braces; the same UUID's 16 bytes replace the old one's
    // throughout the strip below.
    canal.insert(QStringLiteral("UUID"), nouvelUuid.toString(QUuid::WithoutBraces).toUpper());
    // A negative index means famille is no key, and the channel keeps its colour; the icon follows
    // the same rule.
    const int couleur = Classeur::couleur(famille);
    if (couleur >= 0)
        canal.insert(QStringLiteral("Channel_seqColorIndex"), qint64(couleur));
    const int icone = Classeur::icone(famille);
    if (icone >= 0) {
        canal.insert(QStringLiteral("Track_icon"), qint64(icone));
        // Bounds are checked before reading the four bytes, because Octets leaves offsets to the
        // caller.
        if (cst->size() >= CT::kIcone + 4 && Octets::u32(*cst, CT::kIcone) == ancienneIcone)
            Octets::ecrireU32(*cst, CT::kIcone, quint32(icone));
    }
    // Without a readable old UUID the strip's bytes stay as they are, and only the plist gets the
    // new one.
    if (ancienUuid)
        *cst = Octets::remplacer(*cst, Octets::uuid(*ancienUuid), Octets::uuid(nouvelUuid));
    // The hook runs after the writer's own edits and sees them; anything it throws leaves before
    // any disk change.
    if (modifier)
        modifier(*cst, canal);

    canaux[0] = canal;
    racine.insert(kCanaux, canaux);
    // Always written in binary form; an empty result means serialisation failed.
    const QByteArray plist = tt::Plist::serialise(racine, tt::Plist::Format::Binary);
    if (plist.isEmpty())
        return false;

    // The bundle is built beside its destination, then renamed into place.
    Chantier chantier(manquants(dossier));
    QDir().mkpath(dossier);
    const QString temporaire = nomLibre(dossier, cible.fileName(), QStringLiteral("tmp"));
    chantier.temporaire(temporaire);
    std::error_code ec;
    fs::create_directory(chemin(temporaire), ec);
    if (!ec)
        fs::copy(chemin(source), chemin(temporaire), fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        journaliser(nomPropre, message(ec));
        return false;
    }
    QString erreur;
    // Both files are replaced inside the copy, and ecrire removes the copied ones first.
    if (!ecrire(QDir(temporaire).filePath(kCst), *cst, &erreur)
        || !ecrire(QDir(temporaire).filePath(kDonnees), plist, &erreur)) {
        journaliser(nomPropre, erreur);
        return false;
    }

    QString ancien;
    // An existing patch is moved aside rather than deleted, so it can be put back if the final
    // rename fails.
    if (existe(vers)) {
        ancien = nomLibre(dossier, cible.fileName(), QStringLiteral("old"));
        fs::rename(chemin(vers), chemin(ancien), ec);
        if (ec) {
            journaliser(nomPropre, message(ec));
            return false;
        }
    }
    fs::rename(chemin(temporaire), chemin(vers), ec);
    if (ec) {
        journaliser(nomPropre, message(ec));
        if (!ancien.isEmpty()) {
            std::error_code retour;
            // Puts the old patch back; a failure here is ignored, since the call already fails.
            fs::rename(chemin(ancien), chemin(vers), retour);
        }
        return false;
    }
    // Marked finished before the old patch is deleted, so the destructor keeps the new bundle;
    // failing to delete the old one is logged, but the call still succeeds.
    chantier.fini();
    if (!ancien.isEmpty()) {
        fs::remove_all(chemin(ancien), ec);
        if (ec)
            journaliser(nomPropre, message(ec));
    }
    return true;
}

} // namespace ModelesKontakt
