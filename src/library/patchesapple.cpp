/*
 * Finds Logic's factory patch folder, walks it depth first and turns each ".patch" item into a
 * Patch with bank, group, family, rank and vendor, then writes a dated report and a tab-separated
 * cache of the results. scanner drives the work: applicationLogic picks the bundle, and parcourir
 * recurses into ajouter, which classifies with famille, rang and estAlchemy. lireCache reads back
 * the seven columns that texteCache writes, by position, so the two must change together. A
 * Parcours carries the entries and the relative paths already taken through one walk.
 */
#include "library/patchesapple.h"

#include "library/dossiers.h"
#include "library/services.h"
#include "platform/clock.h"
#include "platform/jsonfile.h"
#include "platform/regex.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QByteArrayMatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimeZone>

namespace PatchesApple {

namespace {

// The separator that joins the folders between bank and bundle into Patch::groupe.
const QString kSeparateurGroupe = QStringLiteral(" \u203A ");

// Plain substring test with no word boundaries, so callers lower the text first; "pad" also
// matches inside longer words.
bool contientUn(const QString& texte, std::initializer_list<const char*> mots)
{
    for (const char* mot : mots) {
        if (texte.contains(QLatin1StringView(mot)))
            return true;
    }
    return false;
}

// A text field the cache cannot hold: its lines and fields are cut at line feeds
// and tabs, with no escaping.
bool coupeLeCache(const QString& texte)
{
    return texte.contains(u'\t') || texte.contains(u'\n');
}

QString dateRapport()
{
    // The program clock's time, always shown in UTC, so the fixed " +0000" suffix is true.
    return tt::clock().now().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

// Writes the report; the data folder is created only when asked.
void ecrireRapport(const QStringList& lignes, bool creerDossier)
{
    // Early failures write the report only when the data folder already exists, so a missing Logic
    // never creates that folder.
    if (!creerDossier && !QFileInfo(Dossiers::racine()).isDir())
        return;
    tt::writeFileAtomically(rapport(), lignes.join(u'\n').toUtf8());
}

// The state of one walk: entries in the order they are found, and the relative paths already
// taken, so each path is added once.
struct Parcours {
    QString racine;
    QList<Patch> entrees;
    QSet<QString> vus;
};

// The parts are the path relative to the factory root, the item last: "01
// Orchestral/Strings/Violins.patch" gives bank "Orchestral", group "Strings" and name "Violins".
// With fewer than two parts the item lies at the root with no bank, and it is skipped.
void ajouter(Parcours& parcours, const QString& chemin, const QStringList& parties)
{
    if (parties.size() < 2)
        return;
    const QString nom = tt::text::nfc(QString(parties.last()).remove(QStringLiteral(".patch")));
    QStringList dossiers;
    for (qsizetype i = 0; i + 1 < parties.size(); ++i)
        dossiers.append(propre(tt::text::nfc(parties.at(i))));
    const QString banque = dossiers.first();
    const QString groupe = dossiers.mid(1).join(kSeparateurGroupe);

    // A second item at a relative path already taken is dropped silently, before any other check.
    const QString relatif = parties.join(u'/');
    if (parcours.vus.contains(relatif))
        return;
    parcours.vus.insert(relatif);

    // The cache has no escaping, so a text holding a tab or line feed would split its row; such an
    // entry is left out with a warning instead.
    if (coupeLeCache(chemin) || coupeLeCache(nom) || coupeLeCache(banque) || coupeLeCache(groupe)) {
        qWarning("Factory patch left out: a tab or line feed in its path: %s", qUtf8Printable(chemin));
        return;
    }

    // Bank, group folders and name are classified together: "Orchestral Strings Violins" is
    // lowered, matches "violin" before "string", and gives "violon" with rank 17.
    const QString fam = famille(dossiers.join(u' ') + u' ' + nom);
    // This opens the bundle's "#Root.cst", so the walk reads one file for each patch it takes.
    const QString vendor = estAlchemy(chemin) ? QStringLiteral("Alchemy") : QStringLiteral("Apple");
    parcours.entrees.append(Patch(chemin, vendor, banque, nom, fam, rang(fam), groupe));
}

// Depth first, names in order, hidden items and symbolic links to folders left
// aside; a ".patch" item (bundle or file) is taken and never entered.
void parcourir(Parcours& parcours, const QString& dossier, const QStringList& parties)
{
    QDir dir(dossier);
    const QFileInfoList entrees =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& e : entrees) {
        QStringList sous = parties;
        sous.append(e.fileName());
        // A ".patch" item is recorded whether it is a file or a folder and is never entered, so
        // anything nested inside a bundle is not seen.
        if (e.suffix() == u"patch") {
            ajouter(parcours, e.filePath(), sous);
            continue;
        }
        // Symbolic links to folders are not followed, which keeps a link cycle from recursing
        // without end.
        if (e.isDir() && !e.isSymLink())
            parcourir(parcours, e.filePath(), sous);
    }
}

// Each row holds path, bank, name, family, rank, vendor and group, in that order; rows are joined
// by line feeds, with none after the last.
QByteArray texteCache(const QList<Patch>& entrees)
{
    QByteArray out;
    for (qsizetype i = 0; i < entrees.size(); ++i) {
        const Patch& p = entrees.at(i);
        if (i > 0)
            out += '\n';
        out += QStringList{p.path, p.bank, p.name, p.family, QString::number(p.rank), p.vendor, p.groupe}
                   .join(u'\t')
                   .toUtf8();
    }
    return out;
}

} // namespace

// A family's index here is its rank, so moving an entry changes the rank of every family after it.
const QStringList& ordre()
{
    static const QStringList table{
        QStringLiteral("flute"),      QStringLiteral("hautbois"),    QStringLiteral("clarinette"),
        QStringLiteral("basson"),     QStringLiteral("bois"),        QStringLiteral("cor"),
        QStringLiteral("trompette"),  QStringLiteral("trombone"),    QStringLiteral("tuba"),
        QStringLiteral("cuivres"),    QStringLiteral("percussions"), QStringLiteral("batterie"),
        QStringLiteral("harpe"),      QStringLiteral("guitare"),     QStringLiteral("basse"),
        QStringLiteral("piano"),      QStringLiteral("choeurs"),     QStringLiteral("violon"),
        QStringLiteral("alto"),       QStringLiteral("violoncelle"), QStringLiteral("contrebasse"),
        QStringLiteral("cordes")};
    return table;
}

qint64 rang(const QString& famille)
{
    const qsizetype i = ordre().indexOf(famille);
    // Keys outside the table, such as the synth keys, "sound_design" and the empty text, rank 99,
    // after every orchestral family.
    return i < 0 ? 99 : i;
}

QString cache()
{
    return tt::joinPath(Dossiers::racine(), QStringLiteral("patches-apple.tsv"));
}

QString rapport()
{
    return tt::joinPath(Dossiers::racine(), QStringLiteral("patches-apple-recherche.txt"));
}

QString dossierPatches(const QString& application)
{
    return tt::joinPath(application, QStringLiteral("Contents/Resources/Patches/Instrument"));
}

std::optional<QString> applicationLogic()
{
    // A candidate counts only if its factory patch folder exists, so a Logic without that content
    // is passed over.
    const auto tient = [](const QString& app) { return QFileInfo::exists(dossierPatches(app)); };
    const tt::IApplicationsLogic& applications = tt::applicationsLogic();
    if (const auto enCours = applications.enCours(); enCours && tient(*enCours))
        return enCours;
    QStringList candidats;
    for (const char* nom : {"Logic Pro 12.app", "Logic Pro.app", "Logic Pro X.app"})
        candidats.append(tt::applicationsPath(QString::fromUtf8(nom)));
    // Installed copies come last; a path listed twice is harmless, since the first one that holds
    // the folder wins.
    candidats.append(applications.installees());
    for (const QString& app : candidats) {
        if (tient(app))
            return app;
    }
    return std::nullopt;
}

// Rules are tried in order and the first match wins, so the order sets priority: "bass guitar"
// reaches "guitar" before "bass" and gives "guitare".
QString famille(const QString& texte)
{
    const QString t = tt::text::lower(texte);
    // Synth words are checked before everything else: "synth strings" has no arpeggio, lead or
    // synth-bass words, so it gives "synth_pad", not "cordes".
    if (contientUn(t, {"synth", "arpeggiat", "pad", "lead", "pluck", "sequenced"})) {
        if (contientUn(t, {"arpeggiat", "arp ", "sequenced"}))
            return QStringLiteral("synth_arp");
        if (t.contains(QLatin1StringView("lead")))
            return QStringLiteral("synth_lead");
        if (contientUn(t, {"synth bass", "bass synth"}))
            return QStringLiteral("synth_basse");
        return QStringLiteral("synth_pad");
    }
    struct Regle {
        std::initializer_list<const char*> mots;
        const char* famille;
    };
    static const Regle avantCordes[] = {
        {{"sound effect", "fx", "texture", "atmosphere", "cinematic"}, "sound_design"},
        {{"drum kit", "drummer", "drums", "beat"}, "batterie"},
        {{"violin"}, "violon"},
        {{"viola"}, "alto"},
        {{"cello"}, "violoncelle"},
    };
    for (const Regle& r : avantCordes) {
        if (contientUn(t, r.mots))
            return QString::fromLatin1(r.famille);
    }
    // A double bass counts only beside "orchestral" or "string"; "double bass" alone falls through
    // to the later "bass" rule and gives "basse".
    if (contientUn(t, {"contrabass", "double bass", "basses"}) && contientUn(t, {"orchestral", "string"}))
        return QStringLiteral("contrebasse");
    static const Regle avantCor[] = {
        {{"string"}, "cordes"},
        {{"flute", "piccolo"}, "flute"},
        {{"oboe", "english horn"}, "hautbois"},
        {{"clarinet"}, "clarinette"},
        {{"bassoon"}, "basson"},
        {{"woodwind", "wind"}, "bois"},
    };
    for (const Regle& r : avantCor) {
        if (contientUn(t, r.mots))
            return QString::fromLatin1(r.famille);
    }
    // Horn words give "cor" unless "brass section" also appears; "brass section horns" then
    // reaches the "brass" rule and gives "cuivres".
    if (contientUn(t, {"french horn", "horn section", "horns"}) && !t.contains(QLatin1StringView("brass section")))
        return QStringLiteral("cor");
    static const Regle reste[] = {
        {{"trumpet"}, "trompette"},
        {{"trombone"}, "trombone"},
        {{"tuba"}, "tuba"},
        {{"brass", "horn"}, "cuivres"},
        {{"choir", "vocal", "voice", "voices"}, "choeurs"},
        {{"harp"}, "harpe"},
        {{"timpani", "percussion", "mallet", "glockenspiel", "marimba", "vibraphone", "xylophone", "celesta", "bell"},
         "percussions"},
        {{"guitar"}, "guitare"},
        {{"bass"}, "basse"},
        {{"piano", "keyboard", "organ", "clav", "harpsichord", "rhodes", "wurli"}, "piano"},
    };
    for (const Regle& r : reste) {
        if (contientUn(t, r.mots))
            return QString::fromLatin1(r.famille);
    }
    return {};
}

bool estAlchemy(const QString& bundle)
{
    QFile f(tt::joinPath(bundle, QStringLiteral("#Root.cst")));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // An unopenable or empty file is not Alchemy; otherwise the file is searched through a memory
    // map, or read whole when mapping fails.
    static const QByteArrayMatcher alchemy(QByteArrayLiteral("Alchemy"));
    const qint64 taille = f.size();
    if (taille <= 0)
        return false;
    if (uchar* octets = f.map(0, taille)) {
        const bool trouve = alchemy.indexIn(reinterpret_cast<const char*>(octets), taille) >= 0;
        f.unmap(octets);
        return trouve;
    }
    return alchemy.indexIn(f.readAll()) >= 0;
}

QString propre(const QString& dossier)
{
    // The number must be followed by whitespace, so a folder named only "01" is kept as it is.
    static const QRegularExpression numero = tt::Regex::make(QStringLiteral("^z?\\d+\\s+"));
    return QString(dossier).remove(numero);
}

qint64 lireRang(QStringView champ)
{
    // Only an optional sign followed by digits reaches toLongLong: "+7" gives 7, while "7a", ""
    // and "-" give 99, and a value too large for qint64 fails there and also gives 99.
    QStringView chiffres = champ;
    if (chiffres.startsWith(u'+') || chiffres.startsWith(u'-'))
        chiffres = chiffres.mid(1);
    if (chiffres.isEmpty())
        return 99;
    for (const QChar c : chiffres) {
        if (c < u'0' || c > u'9')
            return 99;
    }
    bool ok = false;
    const qint64 v = champ.toLongLong(&ok);
    return ok ? v : 99;
}

QList<Patch> scanner()
{
    // Each early return writes the report with the lines gathered so far.
    QStringList lignes{QStringLiteral("Recherche des patches Apple — ") + dateRapport()};

    const std::optional<QString> application = applicationLogic();
    if (!application) {
        lignes.append(QStringLiteral("aucune application Logic trouvée"));
        ecrireRapport(lignes, false);
        return {};
    }
    const QString racine = dossierPatches(*application);
    lignes.append(QStringLiteral("application : ") + *application);

    const QFileInfo infoRacine(racine);
    // The folder must both report itself readable and be listable; otherwise the report is written
    // and the earlier cache is left untouched.
    if (!infoRacine.isDir() || !infoRacine.isReadable() || !QDir(racine).isReadable()) {
        lignes.append(racine + QStringLiteral(" : illisible"));
        ecrireRapport(lignes, false);
        return {};
    }

    Parcours parcours;
    parcours.racine = racine;
    parcourir(parcours, racine, {});

    const qsizetype alchemy = std::count_if(parcours.entrees.cbegin(), parcours.entrees.cend(),
                                            [](const Patch& p) { return p.vendor == u"Alchemy"; });
    lignes.append(QStringLiteral("patches : %1 (dont Alchemy : %2)").arg(parcours.entrees.size()).arg(alchemy));

    // The data folder is created only once there is a result to keep; the report is written before
    // the cache.
    QDir().mkpath(Dossiers::racine());
    ecrireRapport(lignes, true);
    tt::writeFileAtomically(cache(), texteCache(parcours.entrees));
    return parcours.entrees;
}

QList<Patch> lireCache()
{
    QFile f(cache());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texte = QString::fromUtf8(f.readAll());
    QList<Patch> out;
    // Empty lines are skipped, and rows with fewer than seven fields are ignored, while extra
    // fields are not read; the displayed texts are brought to NFC again, and a bad rank field
    // becomes 99.
    for (const QStringView ligne : QStringView(texte).split(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringView> champs = ligne.split(u'\t', Qt::KeepEmptyParts);
        if (champs.size() < 7)
            continue;
        // Source and instrument keep their defaults, so every cached entry is a "patch".
        out.append(Patch(champs[0].toString(), tt::text::nfc(champs[5].toString()), tt::text::nfc(champs[1].toString()),
                         tt::text::nfc(champs[2].toString()), champs[3].toString(), lireRang(champs[4]),
                         tt::text::nfc(champs[6].toString())));
    }
    return out;
}

} // namespace PatchesApple
