// The disk scan: a walk of the scan roots that recognises instruments by file
// extension and path shape, reads the bank sheets on the way and lists the preset
// files of three other players.

#include "disks/disques.h"

#include "disks/listes.h"
#include "library/classeur.h"
#include "platform/localisation.h"
#include "platform/packages.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <QFile>
#include <QMutex>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace Disques {

using namespace tt;

namespace {

// Roots that could not be listed in the last scan, read and reset under the mutex by inaccessibles
// and setInaccessibles.
QMutex g_inaccessiblesMutex;
QStringList g_inaccessibles;

// One progress message every 400 folders entered: 1,200 folders give three, besides the root's
// own.
constexpr qint64 kPasProgression = 400;

// The entries of one folder as the system lists them: the names end to end in
// one buffer, each followed by a zero, so that a folder of thousands of files
// costs two allocations, not thousands.
struct Liste {
    // Offsets rather than pointers: noms may move in memory while it grows during listing, and an
    // offset stays valid.
    struct Entree {
        quint32 debut = 0;
        quint32 longueur = 0;
        // The kind readdir reports, DT_UNKNOWN when the filesystem gives none.
        unsigned char type = DT_UNKNOWN;
    };
    std::string noms;
    std::vector<Entree> entrees;

    const char* nom(const Entree& e) const { return noms.data() + e.debut; }
};

// The entries of a folder in name order, "." and ".." left out; false when the
// folder cannot be listed.
bool lister(const QByteArray& dossier, Liste& liste, bool caches)
{
    DIR* dir = ::opendir(dossier.constData());
    if (!dir)
        return false;
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        // Skips exactly "." and ".."; a name like "..x" is kept.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        // Other hidden names are dropped unless caches asks for them.
        if (!caches && n[0] == '.')
            continue;
        const size_t longueur = std::strlen(n);
        liste.entrees.push_back({static_cast<quint32>(liste.noms.size()), static_cast<quint32>(longueur), e->d_type});
        // longueur + 1 copies the terminating zero too, so nom() yields a zero-ended string.
        liste.noms.append(n, longueur + 1);
    }
    ::closedir(dir);
    // The base is taken after the last append, once the buffer no longer moves; strcmp orders by
    // bytes, so "B" sorts before "a".
    const char* base = liste.noms.data();
    std::sort(liste.entrees.begin(), liste.entrees.end(), [base](const Liste::Entree& a, const Liste::Entree& b) {
        return std::strcmp(base + a.debut, base + b.debut) < 0;
    });
    return true;
}

// Whether an entry is a folder; a symbolic link is not, and an entry whose kind
// cannot be read counts as a file.
bool estDossier(const QByteArray& chemin, unsigned char type)
{
    if (type == DT_DIR)
        return true;
    if (type != DT_UNKNOWN)
        return false;
    struct stat st {};
    // lstat does not follow links, so a link to a folder is not entered; a failed lstat counts as
    // a file.
    if (::lstat(chemin.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode);
}

// The extension of a name in lower case, when it is short enough to be one the
// scan looks for (every one is ASCII and at most 8 letters); empty otherwise.
std::string_view extension(const char* nom, size_t longueur, char (&tampon)[9])
{
    const void* point = ::memrchr(nom, '.', longueur);
    // A name whose only dot is its first character has no extension: ".nki" gives empty.
    if (!point || point == nom)
        return {};
    const char* debut = static_cast<const char*>(point) + 1;
    const size_t n = static_cast<size_t>(nom + longueur - debut);
    // "Cello.Legato.NKI" gives "nki"; an extension over 8 letters gives empty, so the buffer of 9
    // always holds it.
    if (n == 0 || n > 8)
        return {};
    for (size_t i = 0; i < n; ++i) {
        const char c = debut[i];
        // Only ASCII capitals are lowered, by adding 32.
        tampon[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    return std::string_view(tampon, n);
}

QString sansExtension(const QString& nom)
{
    const qsizetype point = nom.lastIndexOf(u'.');
    // A leading dot is not an extension: ".hidden" stays whole.
    return point > 0 ? nom.left(point) : nom;
}

QByteArray joindre(const QByteArray& dossier, const char* nom, size_t longueur)
{
    QByteArray out;
    out.reserve(dossier.size() + static_cast<qsizetype>(longueur) + 1);
    out += dossier;
    // The slash is added only when missing, so the root "/" joined with "x" gives "/x".
    if (!dossier.endsWith('/'))
        out += '/';
    out.append(nom, static_cast<qsizetype>(longueur));
    return out;
}

QString texte(const QByteArray& octets)
{
    return QFile::decodeName(octets);
}

class Analyse {
public:
    // The Sine index and the fingerprint keys are read once per scan, at construction.
    Analyse(const Progression& progress, const Arret& stop)
        : m_progress(progress)
        , m_stop(stop)
        , m_sine(indexSine())
        , m_cles(tt::indexDisques().clesEmpreintes())
    {
    }

    // False when the scan was stopped.
    bool racine(const QString& racine)
    {
        QString r = racine;
        // Trailing slashes go, but a lone "/" stays.
        while (r.size() > 1 && r.endsWith(u'/'))
            r.chop(1);
        m_nomRacine = text::nfc(r.mid(r.lastIndexOf(u'/') + 1));
        if (m_progress)
            m_progress(::tr("Analyse de %@…", m_nomRacine));
        const QByteArray chemin = QFile::encodeName(r);
        Liste entrees;
        if (!lister(chemin, entrees, false)) {
            QMutexLocker lock(&g_inaccessiblesMutex);
            // The root is recorded as the caller gave it, and true lets the next root be scanned.
            g_inaccessibles.append(racine);
            return true;
        }
        return dossier(chemin, std::move(entrees));
    }

    void terminer()
    {
        // Anything not yet classed gets its family before saving and ranger.
        classer();
        enregistrerFiches(m_fiches);
        NKS::enregistrerListe(m_nks);
        Synthes::enregistrerDecent(m_decent);
        Synthes::enregistrerEngine(m_engine);
        const QList<InstrumentDisque> ranges = ranger(m_trouves, m_fiches);
        QSet<QString> vus;
        QList<InstrumentDisque> uniques;
        uniques.reserve(ranges.size());
        // Duplicates by player, bank and name keep only their first occurrence after ranger's
        // ordering.
        for (const InstrumentDisque& i : ranges) {
            const QString cle = i.lecteur + u'\t' + i.banque + u'\t' + i.nom;
            if (vus.contains(cle))
                continue;
            vus.insert(cle);
            uniques.append(i);
        }
        m_trouves = std::move(uniques);
        // Marks everything as classed, so trouves() after terminer calls no classifier.
        m_classes = m_trouves.size();
    }

    // The instruments found so far, each with its family: the classifier's answer
    // for its name and bank as the scan gave them (one call for the whole list).
    QList<InstrumentDisque>& trouves()
    {
        classer();
        return m_trouves;
    }

private:
    // Without a stop callback the scan never stops.
    bool arreter() const { return m_stop && m_stop(); }

    void classer()
    {
        QStringList textes;
        QHash<QString, qsizetype> parTexte;
        QList<qsizetype> rang;
        rang.reserve(m_trouves.size() - m_classes);
        for (qsizetype i = m_classes; i < m_trouves.size(); ++i) {
            const InstrumentDisque& d = m_trouves.at(i);
            // Identical name and bank share one text: three "Violins\tBerlin" entries send one
            // text to the classifier.
            const QString texte = d.nom + u'\t' + d.banque;
            auto it = parTexte.constFind(texte);
            if (it == parTexte.constEnd()) {
                it = parTexte.insert(texte, textes.size());
                textes.append(texte);
            }
            rang.append(*it);
        }
        // The classifier is not called for an empty batch.
        const QList<Classement> classements = textes.isEmpty() ? QList<Classement>() : Classeur::classer(textes);
        for (qsizetype i = m_classes; i < m_trouves.size(); ++i) {
            const qsizetype k = rang.at(i - m_classes);
            // An answer missing for a text leaves an empty family.
            m_trouves[i].famille = k < classements.size() ? classements.at(k).family : QString();
        }
        m_classes = m_trouves.size();
    }

    // Walks the entries of one folder, depth first; false when stopped.
    bool dossier(const QByteArray& chemin, Liste liste)
    {
        char tampon[9];
        for (const Liste::Entree& e : liste.entrees) {
            // Checked before each entry, so a stop returns false up through every folder level at
            // once.
            if (arreter())
                return false;
            const char* nom = liste.nom(e);
            // Only entries that may be folders pay for a joined path; files and links go straight
            // to the extension test.
            if (e.type == DT_DIR || e.type == DT_UNKNOWN) {
                const QByteArray enfant = joindre(chemin, nom, e.longueur);
                if (estDossier(enfant, e.type)) {
                    if (!sousDossier(enfant, QByteArray::fromRawData(nom, e.longueur)))
                        return false;
                    continue;
                }
            }
            const std::string_view ext = extension(nom, e.longueur, tampon);
            // Names without a usable extension are skipped.
            if (!ext.empty())
                fichier(chemin, nom, e.longueur, ext);
        }
        return true;
    }

    bool sousDossier(const QByteArray& chemin, const QByteArray& nomOctets)
    {
        char tampon[9];
        // A .dsbundle is handled whole: its hidden entries are listed too, only .dspreset files
        // directly inside are kept, and it is neither counted nor walked deeper; one that cannot
        // be listed gives nothing.
        if (extension(nomOctets.constData(), static_cast<size_t>(nomOctets.size()), tampon) == "dsbundle") {
            Liste contenu;
            lister(chemin, contenu, true);
            for (const Liste::Entree& e : contenu.entrees) {
                if (QByteArray::fromRawData(contenu.nom(e), e.longueur).toLower().endsWith(".dspreset"))
                    m_decent.append(texte(joindre(chemin, contenu.nom(e), e.longueur)));
            }
            return true;
        }
        const QString nom = text::nfc(texte(nomOctets));
        // Packages, names containing a skipped word and folders named exactly like sample or
        // preset folders are passed over with their contents.
        if (isPackageName(nom) || Regex::contains(nom, sauterDossier()) || sauterNom().match(nom).hasMatch())
            return true;
        // Counted only after the skips, so skipped folders do not advance progress.
        ++m_dossiers;
        if (m_dossiers % kPasProgression == 0 && m_progress)
            m_progress(::tr("Analyse de %@ : %lld instrument(s) trouvé(s)…", m_nomRacine, qint64(m_trouves.size())));
        Liste entrees;
        // Unlike a root, an unlistable subfolder is skipped without being recorded.
        if (!lister(chemin, entrees, false))
            return true;
        return dossier(chemin, std::move(entrees));
    }

    void fichier(const QByteArray& dossier, const char* nom, size_t longueur, std::string_view ext)
    {
        // The path and name strings are built only in the branches that use them.
        const auto chemin = [&] { return texte(joindre(dossier, nom, longueur)); };
        const auto nomTexte = [&] { return text::nfc(texte(QByteArray(nom, static_cast<qsizetype>(longueur)))); };
        if (ext == "nicnt") {
            // The bank sheet is keyed by its folder's path; a file that identite cannot read adds
            // nothing.
            if (std::optional<Noms> fiche = identite(chemin()))
                m_fiches.insert(texte(dossier), *fiche);
        } else if (ext == "nksf") {
            m_nks.append(chemin());
        } else if (ext == "dspreset") {
            m_decent.append(chemin());
        } else if (ext == "epi") {
            m_engine.append(chemin());
        } else if (ext == "nki") {
            kontakt(dossier, chemin(), nomTexte());
        } else if (ext == "otmeta") {
            sine(chemin(), nomTexte());
        } else if (ext == "zmulti") {
            spitfire(chemin(), nomTexte());
        }
    }

    void ajouter(InstrumentDisque instrument)
    {
        m_trouves.append(std::move(instrument));
    }

    void kontakt(const QByteArray& dossier, const QString& chemin, const QString& nomFichier)
    {
        // Every instrument of a folder has the names of that folder.
        if (dossier != m_dossierKontakt) {
            m_dossierKontakt = dossier;
            m_nomsKontakt = nomsKontakt(chemin);
        }
        const Noms& noms = m_nomsKontakt;
        const QString nom = sansExtension(nomFichier);
        ajouter(InstrumentDisque{chemin, QStringLiteral("Kontakt"),
                                 noms.editeur.isEmpty() ? QStringLiteral("Kontakt") : noms.editeur, noms.banque, nom,
                                 QString(), m_cles.noms.contains(cle(nom))});
    }

    void sine(const QString& chemin, const QString& nomFichier)
    {
        QStringList dossiers = text::nfc(chemin).split(u'/', Qt::SkipEmptyParts);
        // Drops the file name, keeping only the folders.
        dossiers.removeLast();
        QString id;
        // Deepest folder first: in ".../Strings_12345/Legato/x.otmeta", "Legato" fails and "12345"
        // is taken.
        for (qsizetype i = dossiers.size() - 1; i >= 0 && id.isEmpty(); --i) {
            const QRegularExpressionMatch m = idSine().match(dossiers.at(i));
            if (m.hasMatch())
                id = m.captured(1);
        }
        // Each Sine id gives one instrument, however many metadata files it has.
        if (id.isEmpty() || m_idsSine.contains(id))
            return;
        m_idsSine.insert(id);

        static const QRegularExpression suffixe = Regex::make(QStringLiteral(" - [^-]+$"));
        // "Violins - Legato.otmeta" gives "Violins" when the index has no title.
        const QString repli = sansExtension(nomFichier).remove(suffixe);
        const auto titres = m_sine.constFind(id);
        const bool connu = titres != m_sine.constEnd();
        const QString nom = connu && !titres->instrument.isEmpty() ? titres->instrument : repli;
        // Without a collection in the index, the bank is "SINE".
        const QString banque = connu && !titres->collection.isEmpty() ? titres->collection : QStringLiteral("SINE");
        ajouter(InstrumentDisque{QStringLiteral("sine:") + id, QStringLiteral("SINE"), QStringLiteral("Orchestral Tools"),
                                 banque, nom, QString(), m_cles.sine.contains(id)});
    }

    void spitfire(const QString& chemin, const QString& nomFichier)
    {
        const QStringList parties = text::nfc(chemin).split(u'/', Qt::SkipEmptyParts);
        qsizetype patches = -1;
        // The last "patches" folder, in any case, is the one used.
        for (qsizetype i = parties.size() - 1; i >= 0; --i) {
            if (text::lower(parties.at(i)) == u"patches") {
                patches = i;
                break;
            }
        }
        // No such folder, or one at the first path component, leaves no folder above it to name
        // the bank.
        if (patches <= 0)
            return;
        const QString banque = banqueSpitfire(parties.at(patches - 1));
        const QString nom = nomSpitfire(sansExtension(nomFichier));
        ajouter(InstrumentDisque{chemin, QStringLiteral("Spitfire"), QStringLiteral("Spitfire Audio"), banque, nom,
                                 QString(), m_cles.noms.contains(cle(nom))});
    }

    const Progression& m_progress;
    const Arret& m_stop;
    const IndexSine m_sine;
    const ClesEmpreintes m_cles;
    Fiches m_fiches;
    QSet<QString> m_idsSine;
    QStringList m_decent;
    QStringList m_engine;
    QStringList m_nks;
    QList<InstrumentDisque> m_trouves;
    qsizetype m_classes = 0;
    qint64 m_dossiers = 0;
    QString m_nomRacine;
    QByteArray m_dossierKontakt;
    Noms m_nomsKontakt;
};

} // namespace

const QRegularExpression& sauterDossier()
{
    // Unanchored and case-insensitive, so a word matches anywhere in the folder name: "Old Version
    // 2" is skipped.
    static const QRegularExpression re = Regex::make(
        QStringLiteral("(documentation|manual|manuel|read ?me|wallpaper|artwork|backup|old version|ancienne|__macosx)"),
        Regex::Option::CaseInsensitive);
    return re;
}

const QRegularExpression& sauterNom()
{
    // Anchored: only a folder named exactly so, as "Samples" or "Presets", matches.
    static const QRegularExpression re = Regex::make(
        QStringLiteral("^(samples?|sample files|data|resources|_resources|ir samples|impulse responses|snapshots|presets?)$"),
        Regex::Option::CaseInsensitive);
    return re;
}

const QRegularExpression& idSine()
{
    // "Strings_12345" and "12345" give "12345"; "Strings12345" does not match, nor does a single
    // digit.
    static const QRegularExpression re = Regex::make(QStringLiteral("(?:^|_)(\\d{2,6})$"));
    return re;
}

QStringList inaccessibles()
{
    // A copy under the lock, so the caller holds no reference to the shared list.
    QMutexLocker lock(&g_inaccessiblesMutex);
    return g_inaccessibles;
}

void setInaccessibles(const QStringList& chemins)
{
    QMutexLocker lock(&g_inaccessiblesMutex);
    g_inaccessibles = chemins;
}

QList<InstrumentDisque> analyser(const QStringList& racines, const Progression& progress, const Arret& stop,
                                 bool* interrompue)
{
    if (interrompue)
        *interrompue = false;
    Analyse analyse(progress, stop);
    // Cleared before the walk, so the list reflects this scan's roots alone.
    setInaccessibles({});
    for (const QString& r : racines) {
        if (!analyse.racine(r)) {
            if (interrompue)
                *interrompue = true;
            // On a stop, the instruments so far come back classified but neither saved, arranged
            // nor deduplicated, since terminer is skipped.
            return std::move(analyse.trouves());
        }
    }
    analyse.terminer();
    return std::move(analyse.trouves());
}

} // namespace Disques
