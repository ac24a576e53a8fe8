/*
 * Loads the instrument fingerprint base from the user's empreintes.json or, failing that, the
 * bundled one, and matches patches to its entries by name keys. A process-wide cache guarded by a
 * mutex holds the base and an index from name key to entry keys. The cache is rebuilt when the
 * file paths change or viderCache empties it. fiche resolves a patch to one entry, using the bank
 * to choose among several name matches, and reads its gains and articulation set. importer
 * installs a found file as the user file, moving the old one aside first, then clears the cache.
 */
#include "patches/empreinte.h"

#include "library/noms.h"
#include "project/bilan.h"

#include "platform/clock.h"
#include "platform/jsonfile.h"
#include "platform/localisation.h"
#include "platform/regex.h"
#include "platform/roots.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QMutex>

#include <filesystem>
#include <system_error>

namespace Empreinte {

namespace {

const QString kInstruments = QStringLiteral("instruments");
// Entries whose key begins with "sine:" are kept out of name matching; cles lists them apart.
const QString kSine = QStringLiteral("sine:");
const QString kNomFichier = QStringLiteral("empreintes.json");

QString fichierRessource()
{
    return tt::resourcesPath(kNomFichier);
}

// The name without a leading code such as "CSS " in "CSS Violins".
QString sansSigle(const QString& nom)
{
    // Two to five capitals or digits followed by white space: "CSS Violins" becomes "Violins",
    // while "Cello" is kept.
    static const QRegularExpression sigle = tt::Regex::make(QStringLiteral("^[A-Z0-9]{2,5}\\s+"));
    const QRegularExpressionMatch m = sigle.match(nom);
    return m.hasMatch() ? nom.mid(m.capturedEnd()) : nom;
}

// The one or two name keys of a name; empty keys are left out, so a name without
// letters or digits matches nothing.
QStringList clesNom(const QString& nom)
{
    QStringList cles;
    // A name without a code gives one key; a duplicate key is dropped.
    for (const QString& k : {Disques::cle(nom), Disques::cle(sansSigle(nom))})
        if (!k.isEmpty() && !cles.contains(k))
            cles.append(k);
    return cles;
}

QString dernierePartie(const QString& cle)
{
    return cle.section(u'/', -1);
}

// The entry's "patch" string when it has one, else the last part of its key: "Bank/Violins" gives
// "Violins".
QString nomEntree(const QString& cle, const QJsonObject& entree)
{
    const QJsonValue patch = entree.value(QStringLiteral("patch"));
    return patch.isString() ? patch.toString() : dernierePartie(cle);
}

// The "banque" string when present, else the first part of the key: "Bank/Violins" gives "Bank".
QString banqueEntree(const QString& cle, const QJsonObject& entree)
{
    const QJsonValue banque = entree.value(QStringLiteral("banque"));
    return banque.isString() ? banque.toString() : cle.section(u'/', 0, 0);
}

// The root object of a fingerprint file, when it reads as JSON with an object at
// its root.
std::optional<QJsonObject> racine(const QString& fichier)
{
    bool ok = false;
    const QJsonDocument doc = tt::JsonFile::read(fichier, &ok);
    if (!ok || !doc.isObject())
        return std::nullopt;
    return tt::JsonFile::normalised(doc.object()).toObject();
}

struct Cache {
    QMutex verrou;
    std::optional<Base> base;
    QHash<QString, QStringList> parNom;
    QString source; // the files the cache was read for
};

Cache& cache()
{
    static Cache c;
    return c;
}

QString sourceActuelle()
{
    // Both paths are joined, so a change in either one makes the cache stale.
    return fichierUtilisateur() + u'\n' + fichierRessource();
}

Base lireBase()
{
    // The first file with a non-empty root whose "instruments" values are all objects is used. A
    // file failing this falls back to the next, and no usable file gives an empty base.
    for (const QString& fichier : fichiers()) {
        const std::optional<QJsonObject> r = racine(fichier);
        if (!r || r->isEmpty() || !r->value(kInstruments).isObject())
            continue;
        const QJsonObject instruments = r->value(kInstruments).toObject();
        Base base;
        bool valide = true;
        for (auto it = instruments.constBegin(); it != instruments.constEnd() && valide; ++it) {
            valide = it.value().isObject();
            base.insert(it.key(), it.value().toObject());
        }
        if (valide)
            return base;
    }
    return {};
}

// Makes sure the cache holds the files of the roots in force. Called with the lock held.
void remplir(Cache& c)
{
    const QString source = sourceActuelle();
    // Reused only when filled for the same paths; an empty base read for them still counts as
    // filled.
    if (c.base && c.source == source)
        return;
    c.base = lireBase();
    c.source = source;
    c.parNom.clear();
    for (auto it = c.base->constBegin(); it != c.base->constEnd(); ++it) {
        if (it.key().startsWith(kSine))
            continue;
        // One entry can be indexed under two keys, and one key can point to several entries.
        for (const QString& k : clesNom(nomEntree(it.key(), it.value())))
            c.parNom[k].append(it.key());
    }
}

Fiche lireFiche(const QString& cle, const QJsonObject& entree)
{
    Fiche f;
    f.cle = cle;
    const QJsonValue gain = entree.value(QStringLiteral("gain"));
    if (gain.isObject()) {
        const QJsonObject g = gain.toObject();
        const QJsonValue articulations = g.value(QStringLiteral("articulations"));
        if (articulations.isObject()) {
            const QJsonObject a = articulations.toObject();
            static const QRegularExpression entier = tt::Regex::make(QStringLiteral("^[+-]?[0-9]+$"));
            for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
                bool ok = false;
                const qint64 id = it.key().toLongLong(&ok);
                // Only integer keys with a non-zero number are kept: "12": -1.5 is kept, while
                // "12": 0 or "x": 2 is skipped.
                if (!ok || !entier.match(it.key()).hasMatch() || !it.value().isDouble() || it.value().toDouble() == 0)
                    continue;
                f.articulations.insert(id, it.value().toDouble());
            }
        }
        const QJsonValue db = g.value(QStringLiteral("patch_db"));
        if (db.isDouble())
            f.gainDb = db.toDouble();
    }
    const QJsonValue jeu = entree.value(QStringLiteral("jeu"));
    if (jeu.isString())
        f.jeu = jeu.toString();
    return f;
}

QString texteErreur(ErreurImport::Cas cas)
{
    switch (cas) {
    case ErreurImport::Cas::introuvable:
        return ::tr("Aucun fichier « empreintes.json » dans ce dossier.");
    case ErreurImport::Cas::illisible:
        return ::tr("Ce fichier n’est pas un fichier d’empreintes TesmoraAudio.");
    }
    return {};
}

} // namespace

QString fichierUtilisateur()
{
    return tt::homePath(QStringLiteral("Library/Application Support/TesmoraTemplate/") + kNomFichier);
}

QStringList fichiers()
{
    QStringList liste;
    // The user file comes first, and each reader tries the files in this order.
    for (const QString& f : {fichierUtilisateur(), fichierRessource()})
        if (QFileInfo::exists(f))
            liste.append(f);
    return liste;
}

Base charger()
{
    Cache& c = cache();
    QMutexLocker verrou(&c.verrou);
    remplir(c);
    // Returned by value, so the caller keeps nothing that refers into the cache once the lock is
    // released.
    return *c.base;
}

void viderCache()
{
    Cache& c = cache();
    QMutexLocker verrou(&c.verrou);
    c.base.reset();
    c.parNom.clear();
    c.source.clear();
}

std::optional<Fiche> fiche(const Patch& patch)
{
    Cache& c = cache();
    QMutexLocker verrou(&c.verrou);
    remplir(c);
    QStringList candidats;
    // The entry keys for both name keys of the patch, each taken once, in the order met.
    for (const QString& k : clesNom(patch.name))
        for (const QString& cle : c.parNom.value(k))
            if (!candidats.contains(cle))
                candidats.append(cle);
    if (candidats.isEmpty())
        return std::nullopt;
    // Several candidates are narrowed to those whose bank key appears in the patch's instrument,
    // or in its path when the instrument is empty. Anything but exactly one left gives nothing.
    if (candidats.size() > 1) {
        const QString lieu = Disques::cle(patch.instrument.isEmpty() ? patch.path : patch.instrument);
        QStringList gardes;
        for (const QString& cle : std::as_const(candidats)) {
            const QString banque = Disques::cle(banqueEntree(cle, c.base->value(cle)));
            if (!banque.isEmpty() && lieu.contains(banque))
                gardes.append(cle);
        }
        if (gardes.size() != 1)
            return std::nullopt;
        candidats = gardes;
    }
    const QString& cle = candidats.first();
    return lireFiche(cle, c.base->value(cle));
}

// Reads the first file with an instruments object directly, not through the cache, and stops after
// it. Unlike lireBase, it accepts an empty root or values that are not objects.
Disques::ClesEmpreintes cles()
{
    Disques::ClesEmpreintes resultat;
    for (const QString& fichier : fichiers()) {
        const std::optional<QJsonObject> r = racine(fichier);
        if (!r || !r->value(kInstruments).isObject())
            continue;
        const QJsonObject instruments = r->value(kInstruments).toObject();
        for (auto it = instruments.constBegin(); it != instruments.constEnd(); ++it) {
            if (it.key().startsWith(kSine)) {
                // Sine keys are stored without the prefix: "sine:A4" gives "A4".
                resultat.sine.insert(it.key().mid(kSine.size()));
                continue;
            }
            for (const QString& k : clesNom(nomEntree(it.key(), it.value().toObject())))
                resultat.noms.insert(k);
        }
        break;
    }
    return resultat;
}

ErreurImport::ErreurImport(Cas cas)
    : ErreurTexte(texteErreur(cas))
    , m_cas(cas)
{
}

qsizetype importer(const QString& url)
{
    QString source = url;
    // A folder is searched, hidden entries and subfolders included, for the first file named
    // empreintes.json; any other path is read as a file.
    if (QFileInfo(url).isDir()) {
        source.clear();
        QDirIterator it(url, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileName() == kNomFichier) {
                source = it.filePath();
                break;
            }
        }
        if (source.isEmpty())
            throw ErreurImport(ErreurImport::Cas::introuvable);
    }
    QFile fichier(source);
    if (!fichier.open(QIODevice::ReadOnly))
        throw ErreurImport(ErreurImport::Cas::illisible);
    const QByteArray octets = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError)
        throw ErreurImport(ErreurImport::Cas::illisible);
    const QJsonDocument doc = QJsonDocument::fromJson(octets);
    const QJsonObject r = doc.object();
    // Anything but a root object with a non-empty instruments object is rejected before the user
    // file is touched.
    if (!doc.isObject() || r.isEmpty() || !r.value(kInstruments).isObject() || r.value(kInstruments).toObject().isEmpty())
        throw ErreurImport(ErreurImport::Cas::illisible);

    const QString cible = fichierUtilisateur();
    const QString dossier = QFileInfo(cible).absolutePath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(dossier).toStdString()), ec);
    if (ec)
        throw ProjetDirect::ErreurFichier(ProjetDirect::ErreurFichier::Operation::ecriture, dossier,
                                          QString::fromLocal8Bit(ec.message().c_str()));
    // The current user file is moved aside under empreintes-yyyyMMdd-HHmmss.json before the new
    // one is written.
    if (QFileInfo::exists(cible)) {
        const QString sauvegarde = QDir(dossier).filePath(
            QStringLiteral("empreintes-") + tt::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".json"));
        QFile::rename(cible, sauvegarde); // a backup of that name already there: no new one
    }
    // The bytes written are exactly those read, not a re-encoding of the parsed document.
    if (const tt::FileResult r = tt::writeFileAtomically(cible, octets); !r)
        throw ProjetDirect::ErreurFichier(ProjetDirect::ErreurFichier::Operation::ecriture, cible, r);
    // Emptied so the next reader loads the new file.
    viderCache();
    // The number of instrument entries imported.
    return r.value(kInstruments).toObject().size();
}

} // namespace Empreinte
