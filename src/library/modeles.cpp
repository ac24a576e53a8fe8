/*
 * Stores template models as one JSON file each and reads them back strictly. encoder and decoder
 * convert between a Modele and its JSON text, with every text in composed form in both directions.
 * charger reads a file and passes it to decoder. enregistrer first reads any file already at the
 * target name with decoder, then writes atomically. nomFichier decides which file a model name
 * lands in.
 */
#include "library/modeles.h"

#include "library/dossiers.h"
#include "library/recherche.h"
#include "platform/jsonfile.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

// Whether chemin is present is hashed as its own flag. An absent path and an empty path therefore
// hash apart, just as the defaulted operator== tells them apart.
size_t qHash(const EntreeModele& e, size_t seed)
{
    seed = qHashMulti(seed, e.editeur, e.banque, e.patch, e.chemin.has_value() ? 1 : 0);
    if (e.chemin)
        seed = qHashMulti(seed, *e.chemin);
    return seed;
}

namespace Modeles {

namespace {

const QString kNom = QStringLiteral("nom");
const QString kPatches = QStringLiteral("patches");
const QString kStems = QStringLiteral("stems");
const QString kTrackStacks = QStringLiteral("trackStacks");
const QString kBanque = QStringLiteral("banque");
const QString kEditeur = QStringLiteral("editeur");
const QString kPatch = QStringLiteral("patch");
const QString kChemin = QStringLiteral("chemin");

// A required text; false when missing or of another type.
bool texte(const QJsonObject& o, const QString& cle, QString& sortie)
{
    const QJsonValue v = o.value(cle);
    if (!v.isString())
        return false;
    // Stored in composed form, so comparisons and the file that encoder writes use one form.
    sortie = tt::text::nfc(v.toString());
    return true;
}

// An optional value: missing or null is absent; another type is an error.
template <typename T>
bool optionnel(const QJsonObject& o, const QString& cle, std::optional<T>& sortie)
{
    const QJsonValue v = o.value(cle);
    // Both missing and null clear the output, so an optional that is reused never keeps an old
    // value.
    if (v.isUndefined() || v.isNull()) {
        sortie.reset();
        return true;
    }
    // Used here for bool and QString. A Boolean key needs a JSON Boolean, so the string "true" is
    // an error; any other key needs a JSON string.
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.isBool())
            return false;
        sortie = v.toBool();
    } else {
        if (!v.isString())
            return false;
        sortie = tt::text::nfc(v.toString());
    }
    return true;
}

// A null pointer means the caller wants no message.
void poserErreur(QString* erreur, const QString& texte)
{
    if (erreur)
        *erreur = texte;
}

} // namespace

QString dossier()
{
    return tt::joinPath(Dossiers::racine(), QStringLiteral("Modèles"));
}

QString nomFichier(const QString& nom)
{
    QString s = tt::text::nfc(nom);
    // Only "/" and ":" are replaced; "Cordes: A/B" gives "Cordes- A-B.json". Different names can
    // still map to one file, which enregistrer checks.
    s.replace(u'/', u'-');
    s.replace(u':', u'-');
    return s + QStringLiteral(".json");
}

QStringList liste()
{
    const QString d = dossier();
    QDir().mkpath(d);
    QStringList noms;
    const QFileInfoList entrees = QDir(d).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    // The suffix test is case-sensitive and takes the text after the last dot, so "x.JSON" and
    // "x.json.bak" are left out.
    for (const QFileInfo& e : entrees)
        if (e.suffix() == u"json")
            noms << e.fileName();
    // Names are sorted before the folder is joined, so only the file names decide the order.
    std::stable_sort(noms.begin(), noms.end(), tt::lessFinder);
    QStringList chemins;
    for (const QString& n : noms)
        chemins << tt::joinPath(d, n);
    return chemins;
}

QByteArray encoder(const Modele& m)
{
    QJsonArray patches;
    for (const EntreeModele& e : m.patches) {
        QJsonObject o{
            {kBanque, tt::text::nfc(e.banque)},
            {kEditeur, tt::text::nfc(e.editeur)},
            {kPatch, tt::text::nfc(e.patch)},
        };
        // Optional keys are written only when set, so decoder reads them back as absent.
        if (e.chemin)
            o.insert(kChemin, tt::text::nfc(*e.chemin));
        patches.append(o);
    }
    QJsonObject racine{{kNom, tt::text::nfc(m.nom)}, {kPatches, patches}};
    if (m.stems)
        racine.insert(kStems, *m.stems);
    if (m.trackStacks)
        racine.insert(kTrackStacks, *m.trackStacks);
    return tt::JsonFile::encode(QJsonDocument(racine), tt::JsonFile::Style::Pretty);
}

std::optional<Modele> decoder(const QByteArray& json, QString* erreur)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) {
        poserErreur(erreur, ::tr("JSON illisible : %@", pe.errorString()));
        return std::nullopt;
    }
    const auto invalide = [&](const QString& quoi) {
        poserErreur(erreur, ::tr("donnée manquante ou invalide : %@", quoi));
        return std::nullopt;
    };
    // Checks run in a fixed order: nom, patches, trackStacks, stems, then each entry's editeur,
    // banque, patch and chemin. The first failure names its place, such as "patches[2].banque",
    // and no model is returned.
    if (!doc.isObject())
        return invalide(QStringLiteral("/"));
    const QJsonObject o = doc.object();
    Modele m;
    if (!texte(o, kNom, m.nom))
        return invalide(kNom);
    const QJsonValue patches = o.value(kPatches);
    if (!patches.isArray())
        return invalide(kPatches);
    if (!optionnel(o, kTrackStacks, m.trackStacks))
        return invalide(kTrackStacks);
    if (!optionnel(o, kStems, m.stems))
        return invalide(kStems);
    const QJsonArray liste = patches.toArray();
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const QString ou = QStringLiteral("patches[%1]").arg(i);
        if (!liste.at(i).isObject())
            return invalide(ou);
        const QJsonObject eo = liste.at(i).toObject();
        EntreeModele e;
        if (!texte(eo, kEditeur, e.editeur))
            return invalide(ou + u'.' + kEditeur);
        if (!texte(eo, kBanque, e.banque))
            return invalide(ou + u'.' + kBanque);
        if (!texte(eo, kPatch, e.patch))
            return invalide(ou + u'.' + kPatch);
        if (!optionnel(eo, kChemin, e.chemin))
            return invalide(ou + u'.' + kChemin);
        m.patches << e;
    }
    return m;
}

tt::FileResult enregistrer(const Modele& modele)
{
    const QString d = dossier();
    if (!QDir().mkpath(d))
        return tt::FileResult::failure(tt::FileResult::Code::CannotCreateFolder, ::tr("Impossible de créer le dossier « %@ ».", d));
    const QString chemin = tt::joinPath(d, nomFichier(modele.nom));
    // Two names may give one file name ("A/B" and "A-B"): never replace another
    // model without being told.
    if (QFileInfo::exists(chemin)) {
        QFile f(chemin);
        if (f.open(QIODevice::ReadOnly)) {
            const std::optional<Modele> existant = decoder(f.readAll());
            // A file that cannot be opened or decoded is not examined further and gets replaced.
            // Only a readable model with a different name refuses the save. Saving under the
            // model's own name overwrites the file.
            if (existant && !tt::text::equal(existant->nom, modele.nom))
                return tt::FileResult::failure(
                    tt::FileResult::Code::CannotWrite,
                    ::tr("le fichier « %@ » contient déjà le modèle « %@ » ; choisissez un autre nom",
                         QFileInfo(chemin).fileName(), existant->nom));
        }
    }
    return tt::writeFileAtomically(chemin, encoder(modele));
}

std::optional<Modele> charger(const QString& chemin, QString* erreur)
{
    QFile f(chemin);
    // The open error's text becomes the message; otherwise decoder supplies it.
    if (!f.open(QIODevice::ReadOnly)) {
        poserErreur(erreur, f.errorString());
        return std::nullopt;
    }
    return decoder(f.readAll(), erreur);
}

} // namespace Modeles
