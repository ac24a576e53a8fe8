/*
 * Writes one patch per preset by copying a reference patch and rewriting its plug-in state. This
 * happens through ModelesKontakt::fabriquer and a hook that calls remplacerEtat with
 * Synthes::etat. reference and referenceArturia pick the source, and dossierDe and destination
 * give the target path. creer runs the loop, numbers clashing names and gathers counts and errors
 * in a Bilan. The hook stops a failing preset by throwing Abandon, which creer catches.
 */
#include "patches/creationsynthes.h"

#include "patches/etatsynthe.h"
#include "patches/identite.h"
#include "patches/modeleskontakt.h"

#include "library/bibliotheque.h"

#include "platform/roots.h"
#include "platform/text.h"

#include <QFileInfo>
#include <QSet>

namespace Synthes {

namespace {

const QString kExtension = QStringLiteral(".patch");

QString dossierRessources()
{
    return tt::resourcesPath(QStringLiteral("Synthes"));
}

// Maker, then the preset folder or the player's name, then the category, under Logic's user patch
// root; each part is cleaned by propre.
QString dossierDe(Lecteur lecteur, const Preset& preset)
{
    QString chemin = tt::joinPath(Bibliotheque::racineLogic(), propre(editeur(lecteur)));
    chemin = tt::joinPath(chemin, propre(preset.dossier.value_or(nom(lecteur))));
    return tt::joinPath(chemin, propre(preset.categorie));
}

// Ends the bundle writer's hook: the writer then writes nothing.
struct Abandon {};

} // namespace

std::optional<QString> reference(Lecteur lecteur)
{
    const QString fichier = ref(lecteur) + kExtension;
    // The user's patch folder is searched before the bundled resource, so a user copy is used
    // first.
    if (std::optional<QString> trouve = ModelesKontakt::chercher(Bibliotheque::racineLogic(), fichier))
        return trouve;
    const QString ressource = tt::joinPath(dossierRessources(), fichier);
    if (QFileInfo::exists(ressource))
        return ressource;
    return std::nullopt;
}

std::optional<QString> referenceArturia(const Preset& preset)
{
    if (!preset.plugin)
        return std::nullopt;
    // The name is normalised to NFC and upper-cased before it forms the file name.
    const QString nomPlugin = tt::text::upper(tt::text::nfc(preset.plugin->nom));
    // The name is one file name: a separator would lead elsewhere.
    if (nomPlugin.contains(u'/') || nomPlugin.contains(QChar(0)))
        return std::nullopt;
    const QString chemin = tt::joinPath(dossierRessources(), QStringLiteral("REF ARTURIA ") + nomPlugin + kExtension);
    if (QFileInfo::exists(chemin))
        return chemin;
    return std::nullopt;
}

QString destination(Lecteur lecteur, const Preset& preset)
{
    return tt::joinPath(dossierDe(lecteur, preset), propre(preset.nom) + kExtension);
}

qint64 nouveaux(Lecteur lecteur, const QList<Preset>& presets)
{
    qint64 n = 0;
    // Two presets with the same destination are both counted here, although creer would number the
    // second.
    for (const Preset& preset : presets)
        if (!occupe(destination(lecteur, preset)))
            ++n;
    return n;
}

Bilan creer(Lecteur lecteur, const QList<Preset>& presets, const Progression& progression)
{
    Bilan bilan;
    const std::optional<QString> refLecteur = reference(lecteur);
    // Without a player reference nothing is attempted and no progress is posted.
    if (!refLecteur) {
        bilan.erreurs.append(Erreur(Erreur::Cas::reference).description());
        return bilan;
    }

    const qint64 total = presets.size();
    QSet<QString> prises;
    for (qint64 i = 0; i < total; ++i) {
        const Preset& preset = presets.at(i);
        // Progress is posted at 0, 10, 20 …, and again with (total, total) after the loop.
        if (i % 10 == 0)
            poster(progression, i, total);

        // Numbered by the name as it is written, so that names that clean alike
        // ("A/B", "A:B") never meet at one file.
        const QString dossier = dossierDe(lecteur, preset);
        QString nom = preset.nom;
        const auto cle = [&] { return dossier + u'/' + tt::text::lower(propre(nom)); };
        // Keys are lower-cased, so "Bass" and "bass" in one folder become Bass and "bass 2". The
        // folder is part of the key, so equal names in different categories are not numbered.
        for (qint64 n = 2; prises.contains(cle()); ++n)
            nom = preset.nom + u' ' + QString::number(n);
        prises.insert(cle());

        const QString fichier = tt::joinPath(dossier, propre(nom) + kExtension);
        // An existing file is counted as already made and never overwritten; its name still stays
        // taken for the run.
        if (occupe(fichier)) {
            ++bilan.deja;
            continue;
        }
        const QString depuis = referenceArturia(preset).value_or(*refLecteur);

        std::optional<Erreur> erreur;
        // The hook stores the reason in erreur and throws Abandon, so the writer stops for this
        // preset.
        const auto modifier = [&](QByteArray& cst, QVariantMap& canal) {
            std::optional<QByteArray> nouveau;
            try {
                nouveau = remplacerEtat(cst, [&](QVariantMap& e) { etat(lecteur, preset, e); });
            } catch (const Erreur& e) {
                erreur = e;
                throw Abandon{};
            }
            if (!nouveau) {
                erreur = Erreur(Erreur::Cas::format);
                throw Abandon{};
            }
            cst = std::move(*nouveau);
            if (preset.plugin)
                NKS::changerIdentite(cst, *preset.plugin, preset.sousType);
            // Empties the written channel's Channel_chaStrCategory field.
            canal.insert(QStringLiteral("Channel_chaStrCategory"), QString());
        };

        bool ecrit = false;
        try {
            ecrit = ModelesKontakt::fabriquer(depuis, fichier, nom, preset.famille, modifier);
        } catch (const Abandon&) {
        } catch (const std::exception&) {
            // Any other std::exception is reported as a format error.
            erreur = Erreur(Erreur::Cas::format);
        }
        // An error takes precedence over ecrit; a false return without an error is still reported
        // as a format error.
        if (erreur)
            bilan.erreurs.append(nom + QStringLiteral(" : ") + erreur->description());
        else if (ecrit) {
            ++bilan.faits;
            bilan.noms.append(nom);
        } else
            bilan.erreurs.append(nom + QStringLiteral(" : ") + Erreur(Erreur::Cas::format).description());
    }
    poster(progression, total, total);
    return bilan;
}

} // namespace Synthes
