/*
 * Keeps the vendor table and the user's folder list in two JSON files under the data folder, and
 * resolves raw vendor names through the table. Each public operation that writes a file takes one
 * recursive lock, reads the file afresh, changes it and writes it whole. The lock must be
 * recursive because table() calls ecrire(), and associer() calls ecrire() and ajouterDossier(),
 * each of which takes it again. A file that exists but does not parse is moved aside before
 * anything is written in its place, and when the move fails it is left alone. instantane() and
 * restaurer() copy both files' raw bytes and put them back.
 */
#include "library/editeurs.h"

#include "library/dossiers.h"
#include "library/noms.h"
#include "platform/clock.h"
#include "platform/jsonfile.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcEditeurs, "tt.library.editeurs")

namespace Editeurs {

using namespace tt;

namespace {

// Taken by every operation that writes "editeurs.json" or "dossiers.json", for the
// whole of its read, change and write: loads read the table on pool threads while
// the views change it on the main thread, and none may write over the other.
std::recursive_mutex& verrouFichiers()
{
    static std::recursive_mutex verrou;
    return verrou;
}

using Verrou = std::lock_guard<std::recursive_mutex>;

// True when moveUnreadableAside returns a non-empty path. Callers read an empty one as the file
// still being in place, and then write nothing.
bool mettreDeCote(const QString& path)
{
    return !moveUnreadableAside(path).isEmpty();
}

// The rows to change: the file's alone when it reads, else the default rows. A file
// that exists but does not read is moved aside first; when that fails, nothing
// may be written over it.
bool lignesAModifier(Table* rows)
{
    switch (JsonFile::readTextObject(fichier(), rows)) {
    case ReadOutcome::Ok:
        return true;
    case ReadOutcome::Unreadable:
        if (!mettreDeCote(fichier()))
            return false;
        [[fallthrough]];
    case ReadOutcome::Absent:
        *rows = defaut();
        return true;
    }
    // Reached only for an outcome outside the three cases; nothing is then written.
    return false;
}

// Writes the names in NFC, in the order given, as one compact array. It takes no lock itself, so
// it is called only from ajouterDossier() and dissocier(), which already hold verrouFichiers(). A
// failed write is logged and gives false.
bool ecrireDossiers(const QStringList& noms)
{
    QJsonArray array;
    for (const QString& nom : noms)
        array.append(text::nfc(nom));
    if (const FileResult r = JsonFile::write(fichierDossiers(), array, JsonFile::Style::Compact); !r) {
        qCWarning(lcEditeurs) << r.text();
        return false;
    }
    return true;
}

// The folder list to change; false when an unreadable file could not be moved aside.
bool dossiersAModifier(QStringList* noms)
{
    switch (JsonFile::readTextArray(fichierDossiers(), noms)) {
    case ReadOutcome::Ok:
        return true;
    case ReadOutcome::Unreadable:
        if (!mettreDeCote(fichierDossiers()))
            return false;
        [[fallthrough]];
    case ReadOutcome::Absent:
        // Both a missing list and one just moved aside start from empty, so the caller's write
        // creates a fresh file.
        noms->clear();
        return true;
    }
    return false;
}

// The clean-up of a table key, remembered: resolving a whole library walks the
// same few keys for every name.
QString typoDeCle(const QString& key)
{
    // Each thread has its own memo, so pool threads resolving names at once share no map and need
    // no lock.
    thread_local QHash<QString, QString> memo;
    auto it = memo.constFind(key);
    if (it != memo.constEnd())
        return *it;
    // The memo is emptied whole once it passes 4096 entries, which bounds what a thread keeps.
    // Later lookups simply fill it again.
    if (memo.size() > 4096)
        memo.clear();
    const QString cleaned = Disques::typo(key);
    memo.insert(key, cleaned);
    return cleaned;
}

} // namespace

const Table& defaut()
{
    // Keys are raw names, values are vendors. Some rows map a name to itself (Audio Imperia →
    // Audio Imperia), which resoudre() takes as the end of its walk.
    static const Table table{
        {QStringLiteral("Heavyocity Gravity"), QStringLiteral("Heavyocity")},
        {QStringLiteral("Heavyocity Natural Forces"), QStringLiteral("Heavyocity")},
        {QStringLiteral("HeavyOcity Ethnic Drum Ensembles"), QStringLiteral("Heavyocity")},
        {QStringLiteral("Heavyocity AEON Rhythmic"), QStringLiteral("Heavyocity")},
        {QStringLiteral("Damage Library"), QStringLiteral("Heavyocity")},
        {QStringLiteral("Damage 2"), QStringLiteral("Heavyocity")},
        {QStringLiteral("Albion"), QStringLiteral("Spitfire Audio")},
        {QStringLiteral("Albion ONE"), QStringLiteral("Spitfire Audio")},
        {QStringLiteral("Spitfire Albion Library"), QStringLiteral("Spitfire Audio")},
        {QStringLiteral("Spitfire Chamber Strings"), QStringLiteral("Spitfire Audio")},
        {QStringLiteral("Loegria"), QStringLiteral("Spitfire Audio")},
        {QStringLiteral("Noire"), QStringLiteral("Spitfire Audio")},
        {QStringLiteral("Spitifire Audio"), QStringLiteral("Spitfire Audio")},
        {QStringLiteral("Symphobia 2"), QStringLiteral("Project SAM")},
        {QStringLiteral("Symphobia 4 Pandora"), QStringLiteral("Project SAM")},
        {QStringLiteral("Una Corda Library"), QStringLiteral("Native Instruments")},
        {QStringLiteral("The Gentleman Library"), QStringLiteral("Native Instruments")},
        {QStringLiteral("The Maverick Library"), QStringLiteral("Native Instruments")},
        {QStringLiteral("The Grandeur Library"), QStringLiteral("Native Instruments")},
        {QStringLiteral("Action Strikes"), QStringLiteral("Native Instruments")},
        {QStringLiteral("SUBSTANCE"), QStringLiteral("Output")},
        {QStringLiteral("Audio Imperia"), QStringLiteral("Audio Imperia")},
        {QStringLiteral("Spectrasonics"), QStringLiteral("Spectrasonics")},
        {QStringLiteral("Sonivox"), QStringLiteral("Sonivox")},
        {QStringLiteral("Martin Lenoir"), QStringLiteral("Martin Lenoir")},
        {QStringLiteral("LootAudio"), QStringLiteral("Divers")},
        {QStringLiteral("LootAudio2"), QStringLiteral("Divers")},
        {QStringLiteral("Soniccouture"), QStringLiteral("Soniccouture")},
        {QStringLiteral("SampleTraxx RAW CELLO FX"), QStringLiteral("SampleTraxx")},
    };
    return table;
}

QString fichier()
{
    return joinPath(Dossiers::racine(), QStringLiteral("editeurs.json"));
}

QString fichierDossiers()
{
    return joinPath(Dossiers::racine(), QStringLiteral("dossiers.json"));
}

Table table()
{
    const Verrou verrou(verrouFichiers());
    Table rows;
    switch (JsonFile::readTextObject(fichier(), &rows)) {
    // File rows are laid over a copy of the defaults, so a file key that is also a default key
    // wins. For example, a file row Albion → Divers makes Albion resolve to Divers.
    case ReadOutcome::Ok: {
        Table out = defaut();
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            out.insert(it.key(), it.value());
        return out;
    }
    case ReadOutcome::Unreadable:
        // When the file cannot be moved aside, it is neither read nor replaced: the defaults are
        // returned and the file stays where it is.
        if (!mettreDeCote(fichier()))
            return defaut();
        [[fallthrough]];
    case ReadOutcome::Absent:
        // The result of the write is not checked; the defaults are returned either way.
        ecrire(defaut());
        return defaut();
    }
    return defaut();
}

QString resoudre(const QString& nom, const Table& table)
{
    // The name is put in NFC once, so it can match exactly the NFC keys that ecrire() writes.
    QString courant = text::nfc(nom);
    for (int pas = 0; pas < 8; ++pas) {
        QString suivant;
        bool trouve = false;
        // The exact lookup is a map search. Only on a miss does the loop scan every key, first
        // without regard to case, then against the memoized clean-up of the key.
        auto exact = table.constFind(courant);
        if (exact != table.constEnd()) {
            suivant = exact.value();
            trouve = true;
        } else {
            for (auto it = table.cbegin(); it != table.cend(); ++it) {
                if (it.key().compare(courant, Qt::CaseInsensitive) == 0 || typoDeCle(it.key()) == courant) {
                    suivant = it.value();
                    trouve = true;
                    break;
                }
            }
        }
        // No matching row, or a row mapping a name to itself, ends the walk. For example, Albion
        // goes to Spitfire Audio in one hop, and if no key matches Spitfire Audio the next pass
        // stops there. The 8-hop bound ends a cycle A → B → A, which then stops on A.
        if (!trouve || suivant == courant)
            break;
        courant = suivant;
    }
    // The clean-up applies to the final name whether or not any row matched, so an unknown raw
    // name still comes back cleaned.
    return Disques::typo(courant);
}

bool ecrire(const Table& table)
{
    const Verrou verrou(verrouFichiers());
    QJsonObject object;
    // Keys and values go to NFC so they match the NFC names that resoudre() and associer() compare
    // against.
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        object.insert(text::nfc(it.key()), text::nfc(it.value()));
    if (const FileResult r = JsonFile::write(fichier(), object, JsonFile::Style::Pretty); !r) {
        qCWarning(lcEditeurs) << r.text();
        return false;
    }
    return true;
}

// Reads without the lock and never writes, so a missing or unreadable file just gives an empty
// list.
QStringList dossiers()
{
    QStringList noms;
    if (JsonFile::readTextArray(fichierDossiers(), &noms) != ReadOutcome::Ok)
        return {};
    return noms;
}

void ajouterDossier(const QString& nom)
{
    const Verrou verrou(verrouFichiers());
    const QString n = text::nfc(nom);
    QStringList noms;
    // A name already listed in NFC is not added twice. A file that cannot be moved out of the way
    // stops the call with nothing written.
    if (!dossiersAModifier(&noms) || noms.contains(n))
        return;
    noms << n;
    ecrireDossiers(noms);
}

void associer(const QString& editeur, const QString& dossier)
{
    const Verrou verrou(verrouFichiers());
    const QString e = text::nfc(editeur);
    const QString d = text::nfc(dossier);
    Table rows;
    if (!lignesAModifier(&rows))
        return;
    // For example, with Albion → Spitfire Audio, associer(Spitfire Audio, Orchestre) turns that
    // row into Albion → Orchestre, adds Spitfire Audio → Orchestre and removes the row keyed
    // exactly Orchestre.
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it.value() == e)
            it.value() = d;
    }
    // Insertion comes before removal, so when editeur and dossier are the same name no row is left
    // for it.
    rows.insert(e, d);
    rows.remove(d);
    ecrire(rows);
    // Runs under the lock already held; the recursive mutex lets ajouterDossier() take it again.
    ajouterDossier(d);
}

void dissocier(const QString& dossier)
{
    const Verrou verrou(verrouFichiers());
    const QString d = text::nfc(dossier);
    Table rows;
    if (lignesAModifier(&rows)) {
        for (auto it = rows.begin(); it != rows.end();) {
            // A row is kept when the default table maps the same key to this folder, since table()
            // would lay that default row back anyway.
            if (it.value() == d && defaut().value(it.key()) != d)
                it = rows.erase(it);
            else
                ++it;
        }
        // The table is written even when no row was removed.
        ecrire(rows);
    }
    // The folder list is changed even when the table could not be, so each file is handled on its
    // own.
    QStringList noms;
    if (!dossiersAModifier(&noms))
        return;
    noms.removeAll(d);
    ecrireDossiers(noms);
}

Contenu Contenu::lire(const QString& path)
{
    Contenu out;
    out.etat = readFileBytes(path, &out.octets);
    return out;
}

Instantane instantane()
{
    const Verrou verrou(verrouFichiers());
    // Both files are read under the lock, so no write lands between the two reads and the snapshot
    // shows a single moment.
    return {Contenu::lire(fichier()), Contenu::lire(fichierDossiers())};
}

void restaurer(const Instantane& avant)
{
    const Verrou verrou(verrouFichiers());
    const auto remettre = [](const QString& path, const Contenu& contenu) {
        switch (contenu.etat) {
        case ReadOutcome::Ok:
            // A failed write is only logged, and the second file is still put back.
            if (QFileInfo(QFileInfo(path).absolutePath()).isDir() && !writeFileAtomically(path, contenu.octets))
                qCWarning(lcEditeurs) << "cannot put back" << path;
            break;
        case ReadOutcome::Absent:
            // A symlink standing where the file was is removed too, since the snapshot held no
            // file there.
            if (QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
                QFile::remove(path);
            break;
        case ReadOutcome::Unreadable:
            // What the file held then is unknown: leave whatever is there now.
            break;
        }
    };
    // The two files are restored one after the other, and neither depends on the other succeeding.
    remettre(fichier(), avant.editeurs);
    remettre(fichierDossiers(), avant.dossiers);
}

} // namespace Editeurs
