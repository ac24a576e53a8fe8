/*
 * Renames the library's renamable duplicate patches to distinguishing names and tells the library
 * what moved. Each duplicate gets a name from nomDistinctif, numbered until free, and its
 * data.plist's channel names are rewritten before deplacer moves the bundle. Moves and failures go
 * to a tab-separated file in Sauvegardes. Names are compared lower-cased and composed, so a
 * difference of case or decomposition does not make a name free.
 */
#include "library/doublons.h"

#include "library/bibliotheque.h"
#include "library/dossiers.h"
#include "library/services.h"
#include "platform/clock.h"
#include "platform/jsonfile.h"
#include "platform/localisation.h"
#include "platform/plist.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Puts the new channel name into every channel that has one. Any failure leaves
// the file as it was.
void renommerCanaux(const QString& bundle, const QString& nom)
{
    const QString chemin = tt::joinPath(bundle, QStringLiteral("data.plist"));
    const std::optional<tt::Plist::Document> doc = tt::Plist::readFile(chemin);
    // Each check returns before anything is written, so an unreadable file or one of another shape
    // is left as it was.
    if (!doc || doc->root.typeId() != QMetaType::QVariantMap)
        return;
    QVariantMap racine = doc->root.toMap();
    const QVariant canaux = racine.value(QStringLiteral("channels"));
    if (canaux.typeId() != QMetaType::QVariantList)
        return;
    QVariantList liste = canaux.toList();
    for (QVariant& canal : liste) {
        // A single channel that is not a dictionary stops the whole rewrite, still before the
        // write.
        if (canal.typeId() != QMetaType::QVariantMap)
            return;
        QVariantMap c = canal.toMap();
        // Only channels that already carry a name get the new one.
        if (c.contains(QStringLiteral("Channel_name"))) {
            c.insert(QStringLiteral("Channel_name"), nom);
            canal = c;
        }
    }
    racine.insert(QStringLiteral("channels"), liste);
    tt::Plist::writeFile(chemin, racine, doc->format);
}

// Moves a bundle to its new name in the same folder; the reason on failure.
std::optional<QString> deplacer(const QString& ancien, const QString& nouveau, const QString& dossier)
{
    // A name outside the folder is refused before the source or the target is looked at; the
    // rename never changes the parent folder.
    if (!tt::isInside(nouveau, dossier) || QFileInfo(nouveau).absolutePath() != QFileInfo(ancien).absolutePath())
        return ::tr("le nouveau nom sortirait du dossier du patch");
    const QFileInfo source(ancien);
    if (!source.exists() && !source.isSymLink())
        return ::tr("le patch n’existe plus");
    const QFileInfo cible(nouveau);
    if (cible.exists() || cible.isSymLink())
        return ::tr("un élément nommé « %@ » existe déjà", cible.fileName());
    if (!QDir().rename(ancien, nouveau))
        return ::tr("déplacement refusé par le système");
    return std::nullopt;
}

} // namespace

namespace Doublons {

QString dossierSauvegardes()
{
    return tt::joinPath(Dossiers::racine(), QStringLiteral("Sauvegardes"));
}

QString nomDistinctif(const QString& nom, const QString& banque)
{
    const QString code = Bibliotheque::abreviation(banque);
    QString base;
    // With a code such as "ALP" for bank "Alpha", "Violins" gives "ALP Violins", while "alp
    // Violins" already starts with it once upper-cased and gives "alp Violins (Alpha)".
    if (!code.isEmpty() && !tt::text::upper(nom).startsWith(code + u' '))
        base = code + u' ' + nom;
    else
        base = nom + QStringLiteral(" (") + banque + u')';
    return tt::safeFileName(base);
}

} // namespace Doublons

QString renommerDoublons(Bibliotheque& bibliotheque, const std::function<void()>& rechargerForce)
{
    QSet<QString> pris;
    // Seeded with every patch of the library, not only the duplicates, so no new name collides
    // with any entry.
    for (const Patch& p : bibliotheque.patches())
        pris.insert(tt::text::nfc(tt::text::lower(p.name)));

    QStringList lignes{QStringLiteral("ancien\tnouveau")};
    qint64 compte = 0;
    QList<Bibliotheque::Deplacement> deplaces;
    const Disques::ClesEmpreintes empreintes = tt::indexDisques().clesEmpreintes();
    for (const Patch& p : bibliotheque.doublonsRenommables()) {
        if (!p.estPatch())
            continue;
        const QString base = Doublons::nomDistinctif(p.name, p.bank);
        QString candidat = base;
        // Numbering is a plain suffix: if "ALP Violins" is taken, the next try is "ALP Violins 2".
        for (int n = 2; pris.contains(tt::text::nfc(tt::text::lower(candidat))); ++n)
            candidat = base + u' ' + QString::number(n);

        const QString ancien = p.path;
        const QString dossier = QFileInfo(ancien).absolutePath();
        const QString nouveau = tt::joinPath(dossier, candidat + QStringLiteral(".patch"));
        // Only a folder bundle holds a data.plist to rewrite, and the channel names change before
        // the move is tried.
        if (QFileInfo(ancien).isDir())
            renommerCanaux(ancien, candidat);
        if (const std::optional<QString> echec = deplacer(ancien, nouveau, dossier)) {
            lignes << QStringLiteral("# échec ") + ancien + QStringLiteral(" : ") + *echec;
            // A failed move writes a "# échec" line with its reason and leaves its name free for a
            // later duplicate.
            continue;
        }
        pris.insert(tt::text::nfc(tt::text::lower(candidat)));
        lignes << ancien + u'\t' + nouveau;
        ++compte;
        // The entry the next scan makes of the bundle: its path and name composed,
        // the fingerprint mark as the merge gives it.
        const QString nom = tt::text::nfc(candidat);
        const auto [k1, k2] = Bibliotheque::clesNom(nom);
        // The fields are the old path, the composed new path and name, and whether either of
        // clesNom's keys is among the disks' fingerprint names.
        deplaces.append({ancien, tt::text::nfc(nouveau), nom, empreintes.noms.contains(k1) || empreintes.noms.contains(k2)});
    }

    const QString dossier = Doublons::dossierSauvegardes();
    QDir().mkpath(dossier);
    // Two runs in the same second keep both records.
    const QString date = tt::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString fichier = tt::joinPath(dossier, QStringLiteral("renommage-doublons-%1.tsv").arg(date));
    for (int n = 2; QFileInfo::exists(fichier); ++n)
        fichier = tt::joinPath(dossier, QStringLiteral("renommage-doublons-%1-%2.tsv").arg(date).arg(n));
    // The "ancien\tnouveau" header comes first, then one line per move or failure; an unwritable
    // file makes the returned path empty.
    if (!tt::writeFileAtomically(fichier, lignes.join(u'\n').toUtf8()))
        fichier.clear();

    bibliotheque.setMessageApres(::tr("%lld patch(es) renommé(s). Redémarrez Logic pour qu’il voie les nouveaux noms.", compte));
    if (!deplaces.isEmpty())
        Q_EMIT bibliotheque.patchesDeplaces(deplaces);
    if (rechargerForce)
        rechargerForce();
    return fichier;
}

void Bibliotheque::renommerDoublons()
{
    ::renommerDoublons(*this, [this] { charger(true); });
}
