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
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Disques {

using namespace tt;

namespace {

QMutex g_inaccessiblesMutex;
QStringList g_inaccessibles;

constexpr qint64 kPasProgression = 400;

// One entry of a folder as the system lists it.
struct Entree {
    QByteArray nom;
    unsigned char type = DT_UNKNOWN;
};

// The entries of a folder in name order, "." and ".." left out; false when the
// folder cannot be listed.
bool lister(const QByteArray& dossier, std::vector<Entree>& entrees, bool caches)
{
    DIR* dir = ::opendir(dossier.constData());
    if (!dir)
        return false;
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        if (!caches && n[0] == '.')
            continue;
        entrees.push_back({QByteArray(n), e->d_type});
    }
    ::closedir(dir);
    std::sort(entrees.begin(), entrees.end(),
              [](const Entree& a, const Entree& b) { return std::strcmp(a.nom.constData(), b.nom.constData()) < 0; });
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
    if (::lstat(chemin.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode);
}

// The extension of a name in lower case (ASCII only: every extension looked for is).
QByteArray extension(const QByteArray& nom)
{
    const qsizetype point = nom.lastIndexOf('.');
    if (point <= 0)
        return {};
    return nom.mid(point + 1).toLower();
}

QString sansExtension(const QString& nom)
{
    const qsizetype point = nom.lastIndexOf(u'.');
    return point > 0 ? nom.left(point) : nom;
}

QByteArray joindre(const QByteArray& dossier, const QByteArray& nom)
{
    return dossier.endsWith('/') ? dossier + nom : dossier + '/' + nom;
}

QString texte(const QByteArray& octets)
{
    return QFile::decodeName(octets);
}

class Analyse {
public:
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
        while (r.size() > 1 && r.endsWith(u'/'))
            r.chop(1);
        m_nomRacine = text::nfc(r.mid(r.lastIndexOf(u'/') + 1));
        if (m_progress)
            m_progress(::tr("Analyse de %@…", m_nomRacine));
        const QByteArray chemin = QFile::encodeName(r);
        std::vector<Entree> entrees;
        if (!lister(chemin, entrees, false)) {
            QMutexLocker lock(&g_inaccessiblesMutex);
            g_inaccessibles.append(racine);
            return true;
        }
        return dossier(chemin, std::move(entrees));
    }

    void terminer()
    {
        enregistrerFiches(m_fiches);
        NKS::enregistrerListe(m_nks);
        Synthes::enregistrerDecent(m_decent);
        Synthes::enregistrerEngine(m_engine);
        const QList<InstrumentDisque> ranges = ranger(m_trouves, m_fiches);
        QSet<QString> vus;
        QList<InstrumentDisque> uniques;
        uniques.reserve(ranges.size());
        for (const InstrumentDisque& i : ranges) {
            const QString cle = i.lecteur + u'\t' + i.banque + u'\t' + i.nom;
            if (vus.contains(cle))
                continue;
            vus.insert(cle);
            uniques.append(i);
        }
        m_trouves = std::move(uniques);
    }

    QList<InstrumentDisque>& trouves() { return m_trouves; }

private:
    bool arreter() const { return m_stop && m_stop(); }

    // Walks the entries of one folder, depth first; false when stopped.
    bool dossier(const QByteArray& chemin, std::vector<Entree> entrees)
    {
        for (const Entree& e : entrees) {
            if (arreter())
                return false;
            const QByteArray enfant = joindre(chemin, e.nom);
            if (estDossier(enfant, e.type)) {
                if (!sousDossier(enfant, e.nom))
                    return false;
            } else {
                fichier(chemin, enfant, e.nom);
            }
        }
        return true;
    }

    bool sousDossier(const QByteArray& chemin, const QByteArray& nomOctets)
    {
        const QByteArray ext = extension(nomOctets);
        if (ext == "dsbundle") {
            std::vector<Entree> contenu;
            lister(chemin, contenu, true);
            for (const Entree& e : contenu) {
                if (e.nom.toLower().endsWith(".dspreset"))
                    m_decent.append(texte(joindre(chemin, e.nom)));
            }
            return true;
        }
        const QString nom = text::nfc(texte(nomOctets));
        if (isPackageName(nom) || Regex::contains(nom, sauterDossier()) || sauterNom().match(nom).hasMatch())
            return true;
        ++m_dossiers;
        if (m_dossiers % kPasProgression == 0 && m_progress)
            m_progress(::tr("Analyse de %@ : %lld instrument(s) trouvé(s)…", m_nomRacine, qint64(m_trouves.size())));
        std::vector<Entree> entrees;
        if (!lister(chemin, entrees, false))
            return true;
        return dossier(chemin, std::move(entrees));
    }

    void fichier(const QByteArray& dossier, const QByteArray& chemin, const QByteArray& nom)
    {
        const QByteArray ext = extension(nom);
        if (ext.isEmpty())
            return;
        if (ext == "nicnt") {
            if (std::optional<Noms> fiche = identite(texte(chemin)))
                m_fiches.insert(texte(dossier), *fiche);
        } else if (ext == "nksf") {
            m_nks.append(texte(chemin));
        } else if (ext == "dspreset") {
            m_decent.append(texte(chemin));
        } else if (ext == "epi") {
            m_engine.append(texte(chemin));
        } else if (ext == "nki") {
            kontakt(texte(chemin), text::nfc(texte(nom)));
        } else if (ext == "otmeta") {
            sine(texte(chemin), text::nfc(texte(nom)));
        } else if (ext == "zmulti") {
            spitfire(texte(chemin), text::nfc(texte(nom)));
        }
    }

    static QString famille(const QString& nom, const QString& banque)
    {
        const QList<Classement> c = Classeur::classer(QStringList{nom + u'\t' + banque});
        return c.isEmpty() ? QString() : c.first().family;
    }

    void kontakt(const QString& chemin, const QString& nomFichier)
    {
        const Noms noms = nomsKontakt(chemin);
        const QString nom = sansExtension(nomFichier);
        m_trouves.append(InstrumentDisque{chemin, QStringLiteral("Kontakt"),
                                          noms.editeur.isEmpty() ? QStringLiteral("Kontakt") : noms.editeur, noms.banque,
                                          nom, famille(nom, noms.banque), m_cles.noms.contains(cle(nom))});
    }

    void sine(const QString& chemin, const QString& nomFichier)
    {
        QStringList dossiers = text::nfc(chemin).split(u'/', Qt::SkipEmptyParts);
        dossiers.removeLast();
        QString id;
        for (qsizetype i = dossiers.size() - 1; i >= 0 && id.isEmpty(); --i) {
            const QRegularExpressionMatch m = idSine().match(dossiers.at(i));
            if (m.hasMatch())
                id = m.captured(1);
        }
        if (id.isEmpty() || m_idsSine.contains(id))
            return;
        m_idsSine.insert(id);

        static const QRegularExpression suffixe = Regex::make(QStringLiteral(" - [^-]+$"));
        const QString repli = sansExtension(nomFichier).remove(suffixe);
        const auto titres = m_sine.constFind(id);
        const bool connu = titres != m_sine.constEnd();
        const QString nom = connu && !titres->instrument.isEmpty() ? titres->instrument : repli;
        const QString banque = connu && !titres->collection.isEmpty() ? titres->collection : QStringLiteral("SINE");
        m_trouves.append(InstrumentDisque{QStringLiteral("sine:") + id, QStringLiteral("SINE"),
                                          QStringLiteral("Orchestral Tools"), banque, nom, famille(nom, banque),
                                          m_cles.sine.contains(id)});
    }

    void spitfire(const QString& chemin, const QString& nomFichier)
    {
        const QStringList parties = text::nfc(chemin).split(u'/', Qt::SkipEmptyParts);
        qsizetype patches = -1;
        for (qsizetype i = parties.size() - 1; i >= 0; --i) {
            if (text::lower(parties.at(i)) == u"patches") {
                patches = i;
                break;
            }
        }
        if (patches <= 0)
            return;
        const QString banque = banqueSpitfire(parties.at(patches - 1));
        const QString nom = nomSpitfire(sansExtension(nomFichier));
        m_trouves.append(InstrumentDisque{chemin, QStringLiteral("Spitfire"), QStringLiteral("Spitfire Audio"), banque,
                                          nom, famille(nom, banque), m_cles.noms.contains(cle(nom))});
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
    qint64 m_dossiers = 0;
    QString m_nomRacine;
};

} // namespace

const QRegularExpression& sauterDossier()
{
    static const QRegularExpression re = Regex::make(
        QStringLiteral("(documentation|manual|manuel|read ?me|wallpaper|artwork|backup|old version|ancienne|__macosx)"),
        Regex::Option::CaseInsensitive);
    return re;
}

const QRegularExpression& sauterNom()
{
    static const QRegularExpression re = Regex::make(
        QStringLiteral("^(samples?|sample files|data|resources|_resources|ir samples|impulse responses|snapshots|presets?)$"),
        Regex::Option::CaseInsensitive);
    return re;
}

const QRegularExpression& idSine()
{
    static const QRegularExpression re = Regex::make(QStringLiteral("(?:^|_)(\\d{2,6})$"));
    return re;
}

QStringList inaccessibles()
{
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
    setInaccessibles({});
    for (const QString& r : racines) {
        if (!analyse.racine(r)) {
            if (interrompue)
                *interrompue = true;
            return std::move(analyse.trouves());
        }
    }
    analyse.terminer();
    return std::move(analyse.trouves());
}

ClesEmpreintes clesEmpreintes(const QStringList& fichiers)
{
    static const QRegularExpression code = Regex::make(QStringLiteral("^[A-Z0-9]{2,5}\\s+"));
    for (const QString& fichier : fichiers) {
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QJsonParseError erreur{};
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &erreur);
        if (erreur.error != QJsonParseError::NoError || !doc.isObject())
            continue;
        const QJsonValue instruments = doc.object().value(QStringLiteral("instruments"));
        if (!instruments.isObject())
            continue;
        ClesEmpreintes out;
        const QJsonObject objet = instruments.toObject();
        for (auto it = objet.begin(); it != objet.end(); ++it) {
            const QString membre = text::nfc(it.key());
            if (membre.startsWith(u"sine:")) {
                out.sine.insert(membre.mid(5));
                continue;
            }
            const QJsonValue patch = it.value().toObject().value(QStringLiteral("patch"));
            const QString nom = patch.isString() ? text::nfc(patch.toString()) : membre.section(u'/', -1);
            out.noms.insert(cle(nom));
            out.noms.insert(cle(QString(nom).remove(code)));
        }
        return out;
    }
    return {};
}

} // namespace Disques
