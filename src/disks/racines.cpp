// The scan roots: other volumes, fixed folders, the vendors' library folders, the
// user's folders.

#include "disks/disques.h"
#include "disks/parcours.h"

#include "platform/defaults.h"
#include "platform/plist.h"
#include "platform/regex.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace Disques {

using namespace tt;

namespace {

// The settings key under which dossiersAjoutes and setDossiersAjoutes keep the user's added
// folders.
const QString kCleDossiers = QStringLiteral("vkmDossiersBanques");

// Limits of the settings search in each support folder: files no deeper than level 3, no larger
// than 8,000,000 bytes, and at most 300 files read.
constexpr int kProfondeurMax = 3;
constexpr qint64 kTailleMax = 8'000'000;
constexpr int kFichiersMax = 300;

// Suffixes are compared after lowering, so "JSON" and "json" both count.
const QStringList& extensionsReglages()
{
    static const QStringList list{QStringLiteral("json"), QStringLiteral("xml"),      QStringLiteral("plist"),
                                  QStringLiteral("settings"), QStringLiteral("cfg"), QStringLiteral("ini"),
                                  QStringLiteral("txt")};
    return list;
}

// A path to a folder of the user's libraries: starts at the volumes or the users'
// folder ("/Volumes/…", "/Users/…" on macOS) and runs up to a quote, an angle
// bracket, a line break or a tab.
QRegularExpression motifChemin()
{
    // Both roots are escaped so their characters match literally inside the pattern.
    const QString volumes = Regex::escape(QDir::cleanPath(volumesPath()));
    const QString utilisateurs = Regex::escape(interne::dossierUtilisateurs());
    return Regex::make(QStringLiteral("((?:%1|%2)/[^\"<>\n\r\t]+)").arg(volumes, utilisateurs));
}

// Collects existing folders named in settings values. A set holds them, so the same folder met
// many times is kept once.
class Recherche {
public:
    void fouiller(const QVariant& valeur)
    {
        // Walks plist values recursively. Only strings are kept; map keys and values of other
        // types are ignored.
        switch (valeur.typeId()) {
        case QMetaType::QString:
            garder(valeur.toString());
            break;
        case QMetaType::QVariantList:
            for (const QVariant& v : valeur.toList())
                fouiller(v);
            break;
        case QMetaType::QVariantMap: {
            const QVariantMap m = valeur.toMap();
            for (auto it = m.cbegin(); it != m.cend(); ++it)
                fouiller(it.value());
            break;
        }
        default:
            break;
        }
    }

    void garder(QString t)
    {
        const QString home = homePath();
        if (t.startsWith(u'~'))
            t = home + t.mid(1);
        if (t.startsWith(u"file://")) {
            const QUrl url(t);
            if (url.isValid() && url.isLocalFile())
                t = url.toLocalFile();
        }
        // For a colon path, the first part is the volume. The path is tried under the volumes
        // folder, or else rooted at "/" without the volume. "Samples:Kontakt:Strings" gives
        // volumesPath("Samples/Kontakt/Strings") if that exists, else "/Kontakt/Strings".
        if (!t.startsWith(u'/') && t.contains(u':') && !t.contains(u'/')) {
            // An old colon-separated path: "Samples:Kontakt:Strings".
            const QStringList parties = t.split(u':', Qt::SkipEmptyParts);
            if (parties.size() >= 2) {
                const QString reste = parties.mid(1).join(u'/');
                const QString surVolume = volumesPath(parties.first() + u'/' + reste);
                t = QFileInfo::exists(surVolume) ? surVolume : u'/' + reste;
            }
        }
        // Relative paths are dropped, and so are paths of 8 characters or fewer.
        if (!t.startsWith(u'/') || t.size() <= 8)
            return;
        const QFileInfo info(t);
        if (!info.exists())
            return;
        // A file stands for the folder that holds it.
        const QString candidat = info.isDir() ? t : info.path();
        if (rejete(candidat, home))
            return;
        m_trouves.insert(candidat);
    }

    QStringList resultat() const
    {
        // The set's order is not fixed, so the result is sorted to come out the same each time.
        QStringList out(m_trouves.cbegin(), m_trouves.cend());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    static bool rejete(const QString& candidat, const QString& home)
    {
        const QString c = text::lower(candidat);
        // Any path holding "/library" is rejected unless it names Spitfire or Orchestral Tools.
        // Since this is a substring test, "/libraries" is caught too.
        if (c.contains(u"/library") && !c.contains(u"spitfire") && !c.contains(u"orchestral tools"))
            return true;
        const QString applications = text::lower(QDir::cleanPath(applicationsPath()));
        // System folders are rejected by a lowercase prefix, then the applications folder in
        // force.
        for (const QString& p : {QStringLiteral("/applications"), QStringLiteral("/system"), QStringLiteral("/private")}) {
            if (c.startsWith(p))
                return true;
        }
        if (c == applications || c.startsWith(applications + u'/'))
            return true;
        if (c.contains(u"/.trash"))
            return true;
        // Application and plug-in bundles are rejected, as are their insides, whose folder ends
        // the same way.
        if (c.endsWith(u".app") || c.endsWith(u".component") || c.endsWith(u".vst3"))
            return true;
        // The home and the users' folder themselves are too broad to be a library root.
        return candidat == home || candidat == QDir::cleanPath(home) || candidat == interne::dossierUtilisateurs()
            || candidat == u"/Users";
    }

    QSet<QString> m_trouves;
};

// A settings file read as text: escaped slashes undone, every path in it tried.
void lireTexte(Recherche& recherche, const QString& fichier, const QRegularExpression& motif)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray octets = f.readAll();
    // Decoded as UTF-8 without state. Any invalid sequence makes the whole file skipped.
    QStringDecoder decodeur(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texte = decodeur.decode(octets);
    if (decodeur.hasError())
        return;
    // JSON's escaped slashes are undone so that paths written as "\/Volumes\/…" match the pattern.
    texte.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    QRegularExpressionMatchIterator it = motif.globalMatch(texte);
    while (it.hasNext())
        recherche.garder(text::trim(it.next().captured(1)));
}

} // namespace

QStringList racinesDesLecteurs()
{
    Recherche recherche;

    // Native Instruments preference plists from the system and user Preferences folders. Only
    // files with a dictionary root are searched.
    for (const QString& dossier : {libraryPath(QStringLiteral("Preferences")), homePath(QStringLiteral("Library/Preferences"))}) {
        const QStringList fichiers = QDir(dossier).entryList({QStringLiteral("com.native-instruments*.plist")},
                                                             QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name);
        for (const QString& nom : fichiers) {
            const std::optional<Plist::Document> doc = Plist::readFile(joinPath(dossier, nom));
            if (doc && doc->root.typeId() == QMetaType::QVariantMap)
                recherche.fouiller(doc->root);
        }
    }

    const QRegularExpression motif = motifChemin();
    const QStringList support{
        libraryPath(QStringLiteral("Application Support/Native Instruments/Service Center")),
        homePath(QStringLiteral("Library/Application Support/Native Instruments")),
        homePath(QStringLiteral("Library/Application Support/Orchestral Tools")),
        libraryPath(QStringLiteral("Application Support/Orchestral Tools")),
        homePath(QStringLiteral("Library/Application Support/Spitfire Audio")),
        libraryPath(QStringLiteral("Application Support/Spitfire Audio")),
    };
    for (const QString& dossier : support) {
        int lus = 0;
        // Folders are entered only above level 3, so files at levels 1 to 3 are considered and
        // nothing deeper is visited.
        interne::parcourir(dossier, {}, [&](const QFileInfo& item, int profondeur) {
            if (profondeur > kProfondeurMax)
                return interne::Suite::NePasEntrer;
            if (item.isDir())
                return profondeur < kProfondeurMax ? interne::Suite::Continuer : interne::Suite::NePasEntrer;
            if (!extensionsReglages().contains(text::lower(item.suffix())))
                return interne::Suite::Continuer;
            if (item.size() > kTailleMax)
                return interne::Suite::Continuer;
            // The count only covers files that passed the suffix and size checks. The next such
            // file after 300 ends the walk of this support folder, and lus restarts at 0 for the
            // next.
            if (lus >= kFichiersMax)
                return interne::Suite::Arreter;
            ++lus;
            // A plist with a dictionary root is searched as values. Any other plist falls through
            // to the text reading below.
            if (text::lower(item.suffix()) == u"plist") {
                const std::optional<Plist::Document> doc = Plist::readFile(item.filePath());
                if (doc && doc->root.typeId() == QMetaType::QVariantMap) {
                    recherche.fouiller(doc->root);
                    return interne::Suite::Continuer;
                }
            }
            lireTexte(recherche, item.filePath(), motif);
            return interne::Suite::Continuer;
        });
    }
    return recherche.resultat();
}

// Paths are cleaned and exact duplicates dropped. Then, shortest first so that parents come before
// children, any path inside an already kept one is dropped, and the survivors are sorted. [/V/A/B,
// /V/A, /V/AB] keeps /V/A and /V/AB.
QStringList sansDoublons(const QStringList& chemins)
{
    QStringList propres;
    for (const QString& c : chemins) {
        const QString p = QDir::cleanPath(c);
        if (!p.isEmpty() && !propres.contains(p))
            propres.append(p);
    }
    std::stable_sort(propres.begin(), propres.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    QStringList gardes;
    for (const QString& p : std::as_const(propres)) {
        const bool dedans = std::any_of(gardes.cbegin(), gardes.cend(), [&](const QString& g) {
            // The added slash stops "/V/A" from swallowing "/V/AB". Only a kept "/" already ends
            // with a slash, and it swallows every path.
            return p == g || p.startsWith(g.endsWith(u'/') ? g : g + u'/');
        });
        if (!dedans)
            gardes.append(p);
    }
    std::sort(gardes.begin(), gardes.end());
    return gardes;
}

QStringList racinesParDefaut()
{
    QStringList racines;
    const QDir volumes(volumesPath());
    for (const QFileInfo& v : volumes.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString nom = text::lower(v.fileName());
        // Symbolic links, Time Machine volumes and entries starting with "com.apple" are skipped.
        if (v.isSymLink() || nom.contains(u"timemachine") || nom.contains(u"time machine") || nom.startsWith(u"com.apple"))
            continue;
        racines.append(v.absoluteFilePath());
    }
    // The fixed folders are added only when they exist.
    for (const QString& fixe : {joinPath(interne::dossierUtilisateurs(), QStringLiteral("Shared")), homePath(QStringLiteral("Music")),
                                homePath(QStringLiteral("Documents")), libraryPath(QStringLiteral("Application Support/Spitfire Audio"))}) {
        if (QFileInfo::exists(fixe))
            racines.append(fixe);
    }
    racines += racinesDesLecteurs();
    racines += dossiersAjoutes();
    // Player roots and the user's added folders join the list before the overlap removal, so a
    // folder below a volume root disappears into that root.
    return sansDoublons(racines);
}

QStringList dossiersAjoutes()
{
    return Defaults::stringList(kCleDossiers);
}

void setDossiersAjoutes(const QStringList& dossiers)
{
    Defaults::setValue(kCleDossiers, dossiers);
}

} // namespace Disques
