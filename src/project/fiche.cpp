/*
 * Builds the JSON description of a generated template from the report, the placed patches and the
 * unused track names, then writes it pretty-printed into the project package.
 */
#include "project/fiche.h"

#include "platform/jsonfile.h"
#include "platform/localisation.h"
#include "platform/text.h"

#include <QDir>
#include <QJsonArray>

namespace ProjetDirect {

QJsonObject fiche(const Bilan& bilan, const QList<Patch>& places, const QStringList& vides, bool couleur,
                  const QDateTime& cree)
{
    QJsonArray pistes;
    // There is one entry per placed patch, in loading order.
    for (const Patch& p : places) {
        pistes.append(QJsonObject{
            {QStringLiteral("nom"), tt::text::nfc(p.name)},
            {QStringLiteral("famille"), tt::text::nfc(::tr(Familles::stem(p.family).label))},
            {QStringLiteral("editeur"), tt::text::nfc(p.vendor)},
            {QStringLiteral("banque"), tt::text::nfc(p.banqueOrigine.isEmpty() ? p.bank : p.banqueOrigine)},
        });
    }
    QJsonArray inutilisees;
    for (const QString& nom : vides)
        inutilisees.append(tt::text::nfc(nom));

    // The time is converted to UTC so that the literal 'Z' in the format is correct; milliseconds
    // are dropped.
    const QDateTime utc = cree.toUTC();
    return QJsonObject{
        {QStringLiteral("version"), 2},
        {QStringLiteral("sousPiles"), true},
        {QStringLiteral("cree"), utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"))},
        {QStringLiteral("duree"), bilan.duree},
        {QStringLiteral("fait"), false},
        {QStringLiteral("couleurVides"), couleur ? int(couleurVide) : -1},
        {QStringLiteral("vides"), inutilisees},
        {QStringLiteral("reserve"), tt::text::nfc(bilan.reserve)},
        {QStringLiteral("squelette"), tt::text::nfc(bilan.squelette)},
        {QStringLiteral("pistes"), pistes},
    };
}

bool ecrireFiche(const QString& package, const QJsonObject& description)
{
    // The file sits at the package root; only the write result's ok() is reported.
    return tt::JsonFile::write(QDir(package).filePath(QLatin1String(ficheNom)), description, tt::JsonFile::Style::Pretty).ok();
}

} // namespace ProjetDirect
