// The Arturia preset database: one SQLite file the vendor's software keeps, read
// here with constant queries on a read-only connection of our own.

#include "readers/communsynthes.h"
#include "readers/presetssynthes.h"

#include "library/noms.h"

#include "platform/roots.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace Synthes {

namespace {

// Pigments presets, each with its type's name; a preset with no type still comes out through the
// left join, and tutorial files are left out.
const char* const kRequetePigments =
    "select p.name, p.file_path, t.name from Preset_Id p left join Types_V2 t on t.key_id = p.type_v2 "
    "where p.instrument_key = (select key_id from Instruments where name = 'Pigments') "
    "and p.file_path not like '%/Tutorials/%'";

// Presets of every other instrument; ifnull keeps rows without a type, since a null compared with
// 'Template' would drop them.
const char* const kRequeteInstruments =
    "select p.name, p.file_path, t.name, i.name from Preset_Id p join Instruments i on i.key_id = p.instrument_key "
    "left join Types_V2 t on t.key_id = p.type_v2 where i.name not in ('Pigments', 'PolyBrute Connect') "
    "and p.file_path not like '%/Tutorials/%' and ifnull(t.name, '') <> 'Template'";

QString baseArturia()
{
    return tt::libraryPath(QStringLiteral("Arturia/Presets/db.db3"));
}

// One statement on a read-only connection; both closed when it goes.
class Requete {
public:
    // Any failure leaves m_requete null, so suivante answers false at once and the readers return
    // an empty list instead of failing.
    explicit Requete(const char* sql)
    {
        const QString chemin = baseArturia();
        if (!QFileInfo::exists(chemin))
            return;
        // SQLite may hand back a connection even when opening fails; it is closed in the
        // destructor like a good one.
        if (sqlite3_open_v2(QFile::encodeName(chemin).constData(), &m_base, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return;
        if (sqlite3_prepare_v2(m_base, sql, -1, &m_requete, nullptr) != SQLITE_OK)
            m_requete = nullptr;
    }
    // Finalizing and closing null handles does nothing in SQLite, so this runs whether or not the
    // constructor got that far.
    ~Requete()
    {
        sqlite3_finalize(m_requete);
        sqlite3_close(m_base);
    }
    Requete(const Requete&) = delete;
    Requete& operator=(const Requete&) = delete;

    // The next row; false at the end, or when the database fails.
    bool suivante() { return m_requete && sqlite3_step(m_requete) == SQLITE_ROW; }

    // A column as text; a null column is the empty text.
    QString texte(int colonne) const
    {
        const unsigned char* t = sqlite3_column_text(m_requete, colonne);
        // The length comes from sqlite3_column_bytes, read after the text, so the whole value is
        // decoded even when it holds a zero byte.
        return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(m_requete, colonne))
                 : QString();
    }

private:
    sqlite3* m_base = nullptr;
    sqlite3_stmt* m_requete = nullptr;
};

// A type that is null or empty in the database becomes "Divers", which no type table lists, so
// such presets fall back to "synth_pad".
QString categorieDe(const QString& type)
{
    return type.isEmpty() ? QStringLiteral("Divers") : type;
}

// The installed component of an instrument: the first whose name's key equals the
// instrument's, else the first whose key and the instrument's begin one with the
// other. An empty key matches nothing by its beginning.
std::optional<tt::AudioComponentInfo> composantDe(const QString& instrument,
                                                  const QList<tt::AudioComponentInfo>& composants)
{
    // An exact key match anywhere in the list wins over a prefix match that comes earlier in it.
    const QString cle = Disques::cle(instrument);
    for (const tt::AudioComponentInfo& c : composants)
        if (Disques::cle(c.name) == cle)
            return c;
    if (cle.isEmpty())
        return std::nullopt;
    // With keys "abc" and "abcd", either side's key being the other's beginning is a match; a
    // component whose key is empty never matches here.
    for (const tt::AudioComponentInfo& c : composants) {
        const QString autre = Disques::cle(c.name);
        if (!autre.isEmpty() && (autre.startsWith(cle) || cle.startsWith(autre)))
            return c;
    }
    return std::nullopt;
}

} // namespace

// Maps a database type name to the family given to the preset; a type not listed gets the caller's
// fallback.
const QHash<QString, QString>& typesPigments()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("Bass"), QStringLiteral("synth_basse")},
        {QStringLiteral("Pad"), QStringLiteral("synth_pad")},
        {QStringLiteral("Sequence"), QStringLiteral("synth_arp")},
        {QStringLiteral("Lead"), QStringLiteral("synth_lead")},
        {QStringLiteral("Sound Effects"), QStringLiteral("sound_design")},
        {QStringLiteral("Drums"), QStringLiteral("percussions")},
    };
    return table;
}

// Families for the other instruments' types; those not listed fall back to the Pigments table,
// then to "synth_pad".
const QHash<QString, QString>& typesArturia()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("Keys"), QStringLiteral("piano")},
        {QStringLiteral("Organ"), QStringLiteral("orgue")},
        {QStringLiteral("Brass"), QStringLiteral("cuivres")},
        {QStringLiteral("Strings"), QStringLiteral("cordes")},
    };
    return table;
}

QList<Preset> pigments()
{
    QList<Preset> liste;
    Requete requete(kRequetePigments);
    while (requete.suivante()) {
        const QString nom = requete.texte(0);
        const QString chemin = requete.texte(1);
        const QString categorie = categorieDe(requete.texte(2));
        // Rows without a name, or whose file is gone from the disk, are skipped rather than
        // listed.
        if (nom.isEmpty() || !QFileInfo::exists(chemin))
            continue;
        Preset p{nom, categorie, typesPigments().value(categorie, QStringLiteral("synth_pad"))};
        p.fichier = chemin;
        liste.append(p);
    }
    return liste;
}

QList<Preset> arturia()
{
    // Without any installed Arturia component no preset could be kept, so the database is not
    // opened at all.
    const QList<tt::AudioComponentInfo> composants = composantsArturia();
    if (composants.isEmpty())
        return {};
    QList<Preset> liste;
    // Each instrument's component is searched once; a miss is stored too, so every preset of an
    // uninstalled instrument is skipped without a new search.
    QHash<QString, std::optional<tt::AudioComponentInfo>> memo;
    Requete requete(kRequeteInstruments);
    while (requete.suivante()) {
        const QString nom = requete.texte(0);
        const QString chemin = requete.texte(1);
        const QString categorie = categorieDe(requete.texte(2));
        const QString instrument = requete.texte(3);
        if (nom.isEmpty() || !QFileInfo::exists(chemin))
            continue;
        auto trouve = memo.find(instrument);
        if (trouve == memo.end())
            trouve = memo.insert(instrument, composantDe(instrument, composants));
        if (!trouve.value())
            continue;
        const tt::AudioComponentInfo& c = *trouve.value();
        // A "Bass" preset is not in the Arturia table, so it gets "synth_basse" from the Pigments
        // table; "Keys" gets "piano".
        Preset p{nom, categorie,
                 typesArturia().value(categorie, typesPigments().value(categorie, QStringLiteral("synth_pad")))};
        p.fichier = chemin;
        p.dossier = instrument;
        p.plugin = NKS::Plugin{code4(c.manufacturer), c.name};
        p.sousType = code4(c.subtype);
        p.version = c.version;
        liste.append(p);
    }
    return liste;
}

} // namespace Synthes
