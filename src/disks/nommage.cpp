// First names of the instruments the scan meets: Kontakt vendor and bank from the
// folders above the file, Spitfire bank and instrument names, SINE Player's titles.

#include "disks/disques.h"
#include "disks/parcours.h"

#include "platform/jsonfile.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace Disques {

using namespace tt;

// Folder names, in lowercase, that name no vendor or bank. significatif compares against them
// after lowering.
const QSet<QString>& generiques()
{
    static const QSet<QString> set{
        QStringLiteral("volumes"),  QStringLiteral("librairies"), QStringLiteral("libraries"),
        QStringLiteral("library"),  QStringLiteral("multilibrary"), QStringLiteral("native instruments"),
        QStringLiteral("kontakt"),  QStringLiteral("samples"),    QStringLiteral("sample libraries"),
        QStringLiteral("instruments"), QStringLiteral("banques"), QStringLiteral("sons"),
        QStringLiteral("sounds"),   QStringLiteral("users"),      QStringLiteral("studio"),
    };
    return set;
}

bool significatif(const QString& dossier)
{
    const QString n = text::lower(dossier);
    // A folder counts unless it is in the generic set, starts with "soundbank", "_" or ".", is one
    // of the two volume names, or ends in ".nki" or ".nkm". For example, "Samples" lowers to
    // "samples" and is rejected; "_Backup" is rejected by its underscore.
    return !generiques().contains(n) && !n.startsWith(u"soundbank") && !n.startsWith(u'_') && !n.startsWith(u'.')
        && n != u"macintosh hd" && n != u"mac hd2" && !n.endsWith(u".nki") && !n.endsWith(u".nkm");
}

namespace {

// The folders of a home that hold the user's own files, not a library: below a
// home, the first of them never names a vendor or a bank.
bool dossierPersonnel(const QString& dossier)
{
    static const QSet<QString> set{QStringLiteral("desktop"), QStringLiteral("documents"), QStringLiteral("downloads"),
                                   QStringLiteral("movies"),  QStringLiteral("music"),     QStringLiteral("pictures"),
                                   QStringLiteral("public")};
    return set.contains(text::lower(dossier));
}

// The folders below a home folder: the home's own folders of files left out.
QStringList sousLaMaison(QStringList c)
{
    if (!c.isEmpty() && dossierPersonnel(c.first()))
        c.removeFirst();
    return c;
}

// The folders above a Kontakt file that can name its library: the volume, or a
// user's home folder (and its folder of documents, music…), is left out.
QStringList dossiersDeLibrairie(const QString& parent)
{
    const QString maison = QDir::cleanPath(homePath());
    // The size check keeps a home of "/" from matching every path. Example: with home "/Users/u"
    // and parent "/Users/u/Documents/Acme/Strings", the parts are [Documents, Acme, Strings], and
    // sousLaMaison leaves [Acme, Strings].
    if (maison.size() > 1 && parent.startsWith(maison + u'/'))
        return sousLaMaison(parent.mid(maison.size() + 1).split(u'/', Qt::SkipEmptyParts));
    // Below the volumes or the users' folder, the first part (the volume's or the user's name) is
    // dropped. Under the users' folder, a leading personal folder is dropped as well.
    for (const QString& racine : {QDir::cleanPath(volumesPath()), interne::dossierUtilisateurs()}) {
        if (racine.size() > 1 && parent.startsWith(racine + u'/')) {
            QStringList c = parent.mid(racine.size() + 1).split(u'/', Qt::SkipEmptyParts);
            if (!c.isEmpty())
                c.removeFirst();
            return racine == interne::dossierUtilisateurs() ? sousLaMaison(c) : c;
        }
    }
    // When no root matches, the raw path is used. Literal "Volumes" or "Users" prefixes lose two
    // parts, the root and the name under it.
    QStringList c = parent.split(u'/', Qt::SkipEmptyParts);
    if (!c.isEmpty() && c.first() == u"Volumes")
        c = c.mid(2);
    else if (!c.isEmpty() && c.first() == u"Users")
        c = sousLaMaison(c.mid(2));
    return c;
}

} // namespace

Noms nomsKontakt(const QString& fichier)
{
    const QString chemin = text::nfc(fichier);
    const qsizetype slash = chemin.lastIndexOf(u'/');
    // A file with no slash, or with its only slash at the start, gets an empty parent and so no
    // folders.
    const QStringList c = dossiersDeLibrairie(slash > 0 ? chemin.left(slash) : QString());

    qsizetype position = -1;
    qsizetype instruments = -1;
    // The last "instruments" folder wins, and the bank is the folder just above it. If that folder
    // is the first part, position becomes -1 and the bank falls back to "Banque".
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (text::lower(c.at(i)) == u"instruments")
            instruments = i;
    }
    if (instruments >= 0) {
        position = instruments - 1;
    } else {
        QList<qsizetype> significatifs;
        for (qsizetype i = 0; i < c.size(); ++i) {
            if (significatif(c.at(i)))
                significatifs.append(i);
        }
        // Without an "instruments" folder, the second significant folder is taken, since the first
        // is usually the vendor. With one significant folder, that one is taken; with none, the
        // deepest folder. Example: [Acme, Strings Vol 1, Patches] gives position 1, so the bank is
        // "Strings Vol 1" and the vendor is "Acme".
        if (significatifs.size() >= 2)
            position = significatifs.at(1);
        else if (significatifs.size() == 1)
            position = significatifs.first();
        else
            position = c.size() - 1;
    }

    QString banque = position >= 0 && position < c.size() ? c.at(position) : QStringLiteral("Banque");
    QString editeur;
    // The vendor is the nearest significant folder above the bank. When position is -1 the start
    // index is -2 and the loop does not run.
    for (qsizetype i = std::min(position, c.size()) - 1; i >= 0; --i) {
        if (significatif(c.at(i))) {
            editeur = c.at(i);
            break;
        }
    }

    static const QString tiret = QStringLiteral(" - ");
    // "Vendor - Bank" folder names are split at the first " - ". This happens when no vendor was
    // found, or when the bank already holds the vendor with case and spaces ignored. "Acme -
    // Strings" under "Acme" gives vendor "Acme" and bank "Strings".
    if (banque.contains(tiret)) {
        const auto compact = [](const QString& s) { return text::lower(s).remove(u' '); };
        if (editeur.isEmpty() || compact(banque).contains(compact(editeur))) {
            QStringList parties = banque.split(tiret);
            editeur = parties.takeFirst();
            banque = parties.join(tiret);
        }
    }
    return Noms{text::trim(editeur), text::trim(banque)};
}

QString banqueSpitfire(const QString& dossier)
{
    // Prefixes are tried in order, so "Spitfire Audio - " is removed before the shorter "Spitfire
    // Audio " can leave the dash. A folder that is only a prefix is returned whole.
    static const QStringList prefixes{QStringLiteral("Spitfire Audio - "), QStringLiteral("Spitfire Audio "),
                                      QStringLiteral("Spitifire Audio - "), QStringLiteral("Spitfire ")};
    for (const QString& p : prefixes) {
        if (dossier.startsWith(p)) {
            const QString reste = dossier.mid(p.size());
            return reste.isEmpty() ? dossier : reste;
        }
    }
    return dossier;
}

QString nomSpitfire(const QString& nom)
{
    // Underscores become spaces. The first word is dropped when it has at least three graphemes,
    // is all capitals, holds a letter, and another word follows. "SSO_Violins_Legato" gives
    // "Violins Legato"; "ABC" alone stays as it is.
    QStringList mots = QString(nom).replace(u'_', u' ').split(u' ', Qt::SkipEmptyParts);
    if (mots.size() >= 2) {
        const QString& premier = mots.first();
        const bool lettre = std::any_of(premier.cbegin(), premier.cend(), [](QChar c) { return c.isLetter(); });
        if (text::graphemeCount(premier) >= 3 && text::upper(premier) == premier && lettre)
            mots.removeFirst();
    }
    return mots.join(u' ');
}

namespace {

QString dossierOrchestralTools()
{
    return homePath(QStringLiteral("Library/Application Support/Orchestral Tools"));
}

QString fichierLibrairieSine()
{
    // The expected location is checked first. Otherwise the Orchestral Tools folder is walked with
    // hidden items included, and the first file named "Library.json" in walk order ends the
    // search. An empty result means none was found.
    const QString attendu = joinPath(dossierOrchestralTools(), QStringLiteral("SINE Player/Library.json"));
    if (QFileInfo(attendu).isFile())
        return attendu;
    QString trouve;
    interne::parcourir(dossierOrchestralTools(), {.cachesAussi = true}, [&](const QFileInfo& item, int) {
        if (item.fileName() == u"Library.json" && !item.isDir()) {
            trouve = item.filePath();
            return interne::Suite::Arreter;
        }
        return interne::Suite::Continuer;
    });
    return trouve;
}

QJsonArray tableau(const QJsonObject& o, const QString& cle)
{
    const QJsonValue v = o.value(cle);
    // A missing or non-array member reads as empty, so a missing level yields no entries instead
    // of failing.
    return v.isArray() ? v.toArray() : QJsonArray();
}

QString identifiant(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers below 9e15, which stays under the 2^53 limit of exact doubles, are written
        // as integers. So 42.0 gives "42", the same text as a string id. Other doubles use
        // QString::number's default form.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d);
    }
    return {};
}

} // namespace

IndexSine indexSine()
{
    const QString fichier = fichierLibrairieSine();
    if (fichier.isEmpty())
        return {};
    bool lu = false;
    const QJsonObject racine = tt::JsonFile::readObject(fichier, &lu);
    // An unreadable or unparsable file gives an empty index, the same as a missing one.
    if (!lu)
        return {};

    IndexSine index;
    const QString kTitre = QStringLiteral("title");
    for (const QJsonValue& serie : tableau(racine, QStringLiteral("series"))) {
        for (const QJsonValue& collection : tableau(serie.toObject(), QStringLiteral("collections"))) {
            const QJsonObject c = collection.toObject();
            const QString titreCollection = c.value(kTitre).toString();
            for (const QJsonValue& instrument : tableau(c, QStringLiteral("instruments"))) {
                const QJsonObject i = instrument.toObject();
                const QString id = identifiant(i.value(QStringLiteral("id")));
                // Instruments whose id is neither a string nor a number, or is an empty string,
                // are not indexed.
                if (id.isEmpty())
                    continue;
                index.insert(id, TitresSine{titreCollection, i.value(kTitre).toString()});
            }
        }
    }
    return index;
}

} // namespace Disques
