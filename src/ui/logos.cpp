/*
 * Keeps vendor logos. image() searches the user's folder, the bundled resources and the download
 * folder, caching hits in m_cache and misses in m_absents. completer() picks vendors with a known
 * domain and no logo and runs one telecharger() per vendor on the pool. Each task queues its
 * result back to the main thread, where reussi() drops the vendor from both caches and bumps the
 * version, and tacheFinie() counts m_restantes down to clear enCours. Every file name passes
 * nomSur() and chemin(), so a vendor name cannot reach outside its folder.
 */
#include "ui/logos.h"

#include "library/dossiers.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/http.h"
#include "platform/jsonfile.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QThreadPool>

namespace {

// User-default keys: the vendor-domain overlay read by sites() and the two service hosts read by
// baseService().
const QString kCleSites = QStringLiteral("logosSites");
const QString kCleFavicons = QStringLiteral("logosServiceFavicons");
const QString kCleIcones = QStringLiteral("logosServiceIcones");
// The two public icon services, by default.
const QString kFaviconsParDefaut = QStringLiteral("www.google.com");
const QString kIconesParDefaut = QStringLiteral("icons.duckduckgo.com");

// Memory a picture may take while it is decoded, in megabytes.
constexpr int kMemoireImage = 64;
// Pictures read from one body at most (an icon file holds several sizes).
constexpr int kRepresentations = 32;

// Blanks: space separators and tabs.
bool blanc(QChar c)
{
    // Tabs are matched by hand because they are control characters, not Separator_Space; other
    // control characters such as newlines are kept.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString sansBlancs(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (!blanc(c))
            out += c;
    }
    return out;
}

// The base address of a service: a value with a scheme is taken as it is, a bare
// host name is reached over HTTPS.
QString baseService(const QString& cle, const QString& parDefaut)
{
    QString valeur = tt::text::trim(tt::Defaults::stringValue(cle, parDefaut));
    if (valeur.isEmpty())
        valeur = parDefaut;
    if (!valeur.contains(QStringLiteral("://")))
        valeur = QStringLiteral("https://") + valeur;
    while (valeur.endsWith(u'/'))
        valeur.chop(1);
    return valeur;
}

QImage charger(const QString& chemin)
{
    QImageReader lecteur(chemin);
    // The limit is in megabytes, so a picture whose decoded size would exceed 64 MB reads as a
    // null image and the lookup moves on to the next candidate.
    lecteur.setAllocationLimit(kMemoireImage);
    return lecteur.read();
}

} // namespace

struct Logos::Taches {
    tt::CancelToken arret;
    QThreadPool pool;
};

Logos& Logos::partage()
{
    // An installed store wins, so the registry can substitute one; otherwise a single heap store
    // is created on the first call.
    if (Logos* installe = tt::registry().peek<Logos>())
        return *installe;
    // Kept to the end of the process: views may still draw while it closes.
    static Logos* propre = new Logos();
    // Never deleted, so its destructor, which would cancel and wait for downloads, does not run at
    // exit.
    return *propre;
}

Logos::Logos(QObject* parent)
    : QObject(parent)
    , m_taches(std::make_unique<Taches>())
{
    // One task per vendor, all at once.
    m_taches->pool.setMaxThreadCount(64);
}

Logos::~Logos()
{
    // Cancelling first makes requests stop early and lets returning tasks skip their queued
    // report, so waitForDone() leaves no callbacks aimed at a destroyed object.
    m_taches->arret.cancel();
    m_taches->pool.waitForDone();
}

// ---- Where logos are --------------------------------------------------------------

QString Logos::cheminDossier()
{
    return tt::joinPath(Dossiers::racine(), QStringLiteral("Logos"));
}

QString Logos::dossierAuto()
{
    return tt::joinPath(cheminDossier(), QStringLiteral("_auto"));
}

QString Logos::dossierApplication()
{
    return tt::resourcesPath(QStringLiteral("logos"));
}

const QStringList& Logos::extensions()
{
    static const QStringList liste{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("pdf"), QStringLiteral("tiff"), QStringLiteral("svg")};
    return liste;
}

const QSet<QString>& Logos::sansLogo()
{
    static const QSet<QString> noms{QStringLiteral("Divers"), QStringLiteral("Autres"), QString::fromUtf8("Modèles")};
    return noms;
}

bool Logos::nomSur(const QString& nom)
{
    // Rejects names that could leave the folder: empty, ".", any slash, any ".." (even inside a
    // word such as "a..b"), and any NUL character.
    if (nom.isEmpty() || nom == u"." || nom.contains(u'/') || nom.contains(QStringLiteral("..")))
        return false;
    return !nom.contains(QChar(0));
}

QStringList Logos::nomsFichier(const QString& editeur)
{
    QStringList out;
    // Example: "Native Instruments" yields "Native Instruments" then "NativeInstruments"; "8Dio"
    // yields "8Dio" once because both forms are equal; an unsafe name yields nothing.
    for (const QString& nom : {editeur, sansBlancs(editeur)}) {
        if (nomSur(nom) && !out.contains(nom))
            out << nom;
    }
    return out;
}

std::optional<QString> Logos::chemin(const QString& dossier, const QString& nom, const QString& extension)
{
    if (!nomSur(nom))
        return std::nullopt;
    const QString fichier = tt::joinPath(dossier, nom + u'.' + extension);
    // The joined path must still lie inside the folder, so a name that slips past nomSur() is
    // refused.
    if (!tt::isInside(fichier, dossier))
        return std::nullopt;
    return fichier;
}

// ---- Lookups ------------------------------------------------------------------------

QImage Logos::image(const QString& editeur)
{
    // Hits and recorded misses both return without touching the disk; only reussi() clears either
    // for a vendor.
    const auto trouve = m_cache.constFind(editeur);
    if (trouve != m_cache.constEnd())
        return *trouve;
    if (m_absents.contains(editeur))
        return {};

    QStringList dossiers{cheminDossier()};
    const QString application = dossierApplication();
    if (QFileInfo(tt::resourcesPath()).isDir())
        dossiers << application;
    dossiers << dossierAuto();

    const QStringList noms = nomsFichier(editeur);
    for (const QString& dossier : std::as_const(dossiers)) {
        if (!QFileInfo(dossier).isDir())
            continue;
        for (const QString& nom : noms) {
            for (const QString& extension : extensions()) {
                // Example: for "Native Instruments" the first try is the user folder's "Native
                // Instruments.png" and the last is "_auto/NativeInstruments.svg"; a file that
                // exists but does not decode is skipped.
                const std::optional<QString> fichier = chemin(dossier, nom, extension);
                if (!fichier || !QFileInfo(*fichier).isFile())
                    continue;
                const QImage lue = charger(*fichier);
                if (lue.isNull())
                    continue;
                m_cache.insert(editeur, lue);
                return lue;
            }
        }
    }
    m_absents.insert(editeur);
    return {};
}

// ---- Downloads ------------------------------------------------------------------------

const QMap<QString, QString>& Logos::sitesParDefaut()
{
    static const QMap<QString, QString> table{
        {QStringLiteral("Orchestral Tools"), QStringLiteral("orchestraltools.com")},
        {QStringLiteral("Spitfire Audio"), QStringLiteral("spitfireaudio.com")},
        {QStringLiteral("Cinematic Studio"), QStringLiteral("cinematicstudioseries.com")},
        {QStringLiteral("Cinesamples"), QStringLiteral("cinesamples.com")},
        {QStringLiteral("Project SAM"), QStringLiteral("projectsam.com")},
        {QStringLiteral("ProjectSAM"), QStringLiteral("projectsam.com")},
        {QStringLiteral("SoniKinetic"), QStringLiteral("sonokinetic.net")},
        {QStringLiteral("Sonokinetic"), QStringLiteral("sonokinetic.net")},
        {QStringLiteral("Performance Samples"), QStringLiteral("performancesamples.com")},
        {QStringLiteral("Output"), QStringLiteral("output.com")},
        {QStringLiteral("Native Instruments"), QStringLiteral("native-instruments.com")},
        {QStringLiteral("Heavyocity"), QStringLiteral("heavyocity.com")},
        {QStringLiteral("Spectrasonics"), QStringLiteral("spectrasonics.net")},
        {QStringLiteral("Audio Imperia"), QStringLiteral("audioimperia.com")},
        {QStringLiteral("8Dio"), QStringLiteral("8dio.com")},
        {QStringLiteral("Soundiron"), QStringLiteral("soundiron.com")},
        {QStringLiteral("Impact Soundworks"), QStringLiteral("impactsoundworks.com")},
        {QStringLiteral("Vienna Symphonic Library"), QStringLiteral("vsl.co.at")},
        {QStringLiteral("EastWest"), QStringLiteral("soundsonline.com")},
        {QStringLiteral("Arturia"), QStringLiteral("arturia.com")},
        {QStringLiteral("IK Multimedia"), QStringLiteral("ikmultimedia.com")},
        {QStringLiteral("Xfer Records"), QStringLiteral("xferrecords.com")},
        {QStringLiteral("Aaron Venture"), QStringLiteral("aaronventure.com")},
        {QStringLiteral("Loot Audio"), QStringLiteral("lootaudio.com")},
        {QStringLiteral("Sonivox"), QStringLiteral("sonivoxmi.com")},
        {QStringLiteral("Soniccouture"), QStringLiteral("soniccouture.com")},
        {QStringLiteral("SampleTraxx"), QStringLiteral("sampletraxx.com")},
    };
    return table;
}

QMap<QString, QString> Logos::sites()
{
    QMap<QString, QString> out = sitesParDefaut();
    const QVariantMap propres = tt::Defaults::value(kCleSites).toMap();
    for (auto it = propres.cbegin(); it != propres.cend(); ++it) {
        // Entries whose value is not a string are ignored rather than treated as removals.
        if (it.value().typeId() != QMetaType::QString)
            continue;
        const QString editeur = tt::text::nfc(it.key());
        const QString domaine = tt::text::trim(it.value().toString());
        // A blank domain removes even a built-in vendor, for example "EastWest" mapped to ""; any
        // other value replaces or adds.
        if (domaine.isEmpty())
            out.remove(editeur);
        else
            out.insert(editeur, domaine);
    }
    return out;
}

QList<QUrl> Logos::candidats(const QString& domaine)
{
    const QStringList adresses{
        QStringLiteral("https://") + domaine + QStringLiteral("/apple-touch-icon.png"),
        QStringLiteral("https://www.") + domaine + QStringLiteral("/apple-touch-icon.png"),
        baseService(kCleFavicons, kFaviconsParDefaut) + QStringLiteral("/s2/favicons?domain=") + domaine
            + QStringLiteral("&sz=256"),
        baseService(kCleIcones, kIconesParDefaut) + QStringLiteral("/ip3/") + domaine + QStringLiteral(".ico"),
    };
    QList<QUrl> out;
    for (const QString& a : adresses) {
        // Strict parsing drops addresses built from a domain with invalid characters, and a host
        // is required.
        const QUrl url(a, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty())
            out << url;
    }
    return out;
}

const QByteArray& Logos::agent()
{
    static const QByteArray valeur("Mozilla/5.0 (Macintosh) TesmoraTemplate");
    return valeur;
}

int Logos::largeur(const QByteArray& corps, QImage* image)
{
    QBuffer tampon;
    tampon.setData(corps);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon);
    lecteur.setAllocationLimit(kMemoireImage);
    QImage meilleure;
    // Reads up to kRepresentations frames so that a multi-size icon yields its largest; the strict
    // comparison keeps the first picture of the widest width.
    for (int i = 0; i < kRepresentations; ++i) {
        const QImage lue = lecteur.read();
        if (lue.isNull())
            break;
        if (lue.width() > meilleure.width())
            meilleure = lue;
        if (!lecteur.jumpToNextImage())
            break;
    }
    if (image)
        *image = meilleure;
    return meilleure.isNull() ? 0 : meilleure.width();
}

std::optional<QImage> Logos::meilleur(const QList<QUrl>& adresses, tt::IHttpClient& client, const tt::CancelToken* arret)
{
    std::optional<QImage> retenue;
    for (const QUrl& adresse : adresses) {
        if (!adresse.isValid())
            continue;
        // Checked before each request, so a cancel ends the search with no result even when a
        // picture was already kept.
        if (arret && arret->isCancelled())
            return std::nullopt;
        tt::HttpRequest requete;
        requete.url = adresse;
        requete.headers = {{QByteArrayLiteral("User-Agent"), agent()}};
        requete.timeout = kDelai;
        requete.maxBodyBytes = kTailleMax;
        const tt::HttpResponse reponse = client.get(requete, arret);
        if (!reponse.ok() || reponse.status != 200)
            continue;
        QImage image;
        const int l = largeur(reponse.body, &image);
        // Example: a 32-pixel favicon is skipped, a 64-pixel one is kept but the search goes on,
        // and a 180-pixel one ends it.
        if (l < kLargeurMin)
            continue;
        if (!retenue || l > retenue->width())
            retenue = image;
        if (l >= kLargeurSuffisante)
            break;
    }
    return retenue;
}

bool Logos::telecharger(const QString& editeur, const QString& domaine, tt::IHttpClient& client,
                        const tt::CancelToken* arret)
{
    // The target path is checked before any network use, so an unsafe vendor name costs no
    // request.
    const std::optional<QString> fichier = chemin(dossierAuto(), editeur, QStringLiteral("png"));
    if (!fichier || domaine.isEmpty())
        return false;
    const std::optional<QImage> image = meilleur(candidats(domaine), client, arret);
    if (!image)
        return false;
    // Whatever came (an icon file, a JPEG ...), a PNG is written.
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    // Re-encoding as PNG lets image() find the file under the first extension it tries.
    if (!image->save(&tampon, "PNG"))
        return false;
    QDir().mkpath(dossierAuto());
    // The folder exists now: check again once its links are resolved.
    if (!tt::isInside(*fichier, dossierAuto()))
        return false;
    return tt::writeFileAtomically(*fichier, png).ok();
}

void Logos::completer(const QStringList& editeurs, bool forcer)
{
    if (m_enCours)
        return;
    const QMap<QString, QString> domaines = sites();
    QList<std::pair<QString, QString>> gardes;
    QSet<QString> vus;
    for (const QString& editeur : editeurs) {
        // Apple and Alchemy are skipped outright, as are repeats and vendors with no known domain
        // or an unsafe name.
        if (editeur == u"Apple" || editeur == u"Alchemy" || vus.contains(editeur))
            continue;
        const auto domaine = domaines.constFind(editeur);
        if (domaine == domaines.constEnd() || !nomSur(editeur))
            continue;
        // Without forcer, a vendor whose image() already finds a logo is left out; this lookup may
        // also record the vendor as absent.
        if (!forcer && !image(editeur).isNull())
            continue;
        vus.insert(editeur);
        gardes.append({editeur, *domaine});
    }
    if (gardes.isEmpty())
        return;

    m_enCours = true;
    // The count of tasks started; each queued report decrements it, and the last one clears
    // enCours.
    m_restantes = int(gardes.size());
    Q_EMIT enCoursChanged();
    const tt::CancelToken arret = m_taches->arret;
    for (const auto& [editeur, domaine] : std::as_const(gardes)) {
        m_taches->pool.start([arret, editeur, domaine, this] {
            const bool ok = telecharger(editeur, domaine, tt::http(), &arret);
            // A cancelled task reports nothing, since the store may be in its destructor.
            if (arret.isCancelled())
                return;
            // The report is queued to the object's thread, so the caches, version and counter
            // change only on the main thread.
            QMetaObject::invokeMethod(
                this,
                [this, editeur, ok] {
                    if (ok)
                        reussi(editeur);
                    tacheFinie();
                },
                Qt::QueuedConnection);
        });
    }
}

void Logos::reussi(const QString& editeur)
{
    // Dropping both the cached image and the absent mark makes the next image() reload from disk
    // and find the new file.
    m_cache.remove(editeur);
    m_absents.remove(editeur);
    ++m_version;
    Q_EMIT versionChanged();
}

void Logos::tacheFinie()
{
    if (--m_restantes > 0)
        return;
    m_enCours = false;
    Q_EMIT enCoursChanged();
}

// ---- Initials -----------------------------------------------------------------------

QString Logos::initiales(const QString& editeur)
{
    // Example: "Vienna Symphonic Library" gives "VS"; only the first grapheme of each of at most
    // two words is taken.
    const QList<QStringList> mots = tt::text::words(tt::text::nfc(editeur));
    QString out;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, mots.size()); ++i)
        out += mots.at(i).first();
    // A name with no words, such as one made only of punctuation, falls back to its first grapheme
    // unchanged in case; an empty name gives an empty string.
    if (out.isEmpty()) {
        const QStringList caracteres = tt::text::graphemes(editeur);
        return caracteres.isEmpty() ? QString() : caracteres.first();
    }
    return tt::text::upper(out);
}
