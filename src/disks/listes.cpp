/*
 * Reads and writes the per-player path lists as compact JSON arrays of strings in the support
 * folder. All three players share one writer and one reader and differ only in file name.
 */
#include "disks/listes.h"

#include "disks/disques.h"
#include "platform/jsonfile.h"
#include "platform/roots.h"

#include <QJsonArray>

namespace {

void ecrireListe(const QString& fichier, const QStringList& chemins)
{
    // A failed write only logs a warning. The caller gets no result.
    if (const tt::FileResult r = tt::JsonFile::write(fichier, QJsonArray::fromStringList(chemins), tt::JsonFile::Style::Compact); !r)
        qWarning("Preset list not written: %s", qUtf8Printable(r.text()));
}

QStringList lireListe(const QString& fichier)
{
    QStringList out;
    // The outcome of the read is not checked. The caller gets whatever out holds afterwards, which
    // is an empty list when nothing was added.
    tt::JsonFile::readTextArray(fichier, &out);
    return out;
}

} // namespace

namespace Synthes {

QString fichierDecent() { return tt::joinPath(Disques::dossierSupport(), QStringLiteral("decent.json")); }
void enregistrerDecent(const QStringList& chemins) { ecrireListe(fichierDecent(), chemins); }
QStringList chargerDecent() { return lireListe(fichierDecent()); }

QString fichierEngine() { return tt::joinPath(Disques::dossierSupport(), QStringLiteral("engine.json")); }
void enregistrerEngine(const QStringList& chemins) { ecrireListe(fichierEngine(), chemins); }
QStringList chargerEngine() { return lireListe(fichierEngine()); }

} // namespace Synthes

namespace NKS {

QString fichierListe() { return tt::joinPath(Disques::dossierSupport(), QStringLiteral("nks.json")); }
void enregistrerListe(const QStringList& chemins) { ecrireListe(fichierListe(), chemins); }
QStringList chargerListe() { return lireListe(fichierListe()); }

} // namespace NKS
