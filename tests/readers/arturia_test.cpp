/*
 * Tests the vendor preset readers against SQLite databases that the tests build themselves.
 * BaseArturia writes the three tables the readers query, and fichier places the preset files they
 * point to. resume turns each Preset into one comparable string, so a whole reader result is
 * checked with a single list comparison. Each test fills the fixture's FauxCatalogue with
 * components first, then calls Synthes::pigments() or Synthes::arturia(), which read the database
 * again on every call.
 */
#include "readers/presetssynthes.h"

#include "fauxcatalogue.h"

#include "support/temphome.h"

#include "platform/roots.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

using Synthes::Preset;
using tt::test::FauxCatalogue;

namespace {

// One Preset_Id row, with its type and instrument given by name; BaseArturia turns those names
// into key_id values.
struct Ligne {
    const char* nom;      // null: NULL
    QString fichier;
    const char* type;     // null: no type
    const char* instrument;
};

// The vendor's preset database at its place, made with the given rows.
class BaseArturia {
public:
    // Creates the file, the schema and the rows, in that order; the EXPECT_EQ checks flag a failed
    // step but do not stop the constructor.
    explicit BaseArturia(const QList<Ligne>& lignes)
    {
        chemin = tt::libraryPath(QStringLiteral("Arturia/Presets/db.db3"));
        // SQLite does not create missing directories, so the folder must exist before
        // sqlite3_open.
        QDir().mkpath(QFileInfo(chemin).path());
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(chemin).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "create table Types_V2 (key_id integer primary key, name text);"
                               "create table Instruments (key_id integer primary key, name text);"
                               "create table Preset_Id (name text, file_path text, type_v2 integer, instrument_key integer);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (const Ligne& l : lignes) {
            sqlite3_stmt* st = nullptr;
            // The subselects run when the statement is stepped, not when it is prepared, so the
            // lookup rows inserted just below are already visible to them.
            sqlite3_prepare_v2(db,
                               "insert into Preset_Id values (?1, ?2, (select key_id from Types_V2 where name = ?3), "
                               "(select key_id from Instruments where name is ?4))",
                               -1, &st, nullptr);
            // A null name adds no lookup row, so the key for that column stays NULL.
            for (const auto& [table, valeur] : {std::pair{"Types_V2", l.type}, std::pair{"Instruments", l.instrument}}) {
                if (!valeur)
                    continue;
                sqlite3_stmt* ins = nullptr;
                // The "not exists" guard keeps one row per name, so repeated names such as
                // "Pigments" reuse the same key_id.
                const QByteArray sql = QByteArray("insert into ") + table + " (name) select ?1 where not exists (select 1 from "
                    + table + " where name = ?1)";
                sqlite3_prepare_v2(db, sql.constData(), -1, &ins, nullptr);
                sqlite3_bind_text(ins, 1, valeur, -1, SQLITE_TRANSIENT);
                sqlite3_step(ins);
                sqlite3_finalize(ins);
            }
            // A parameter left unbound is NULL in SQLite, which is how a null nom becomes a NULL
            // name.
            if (l.nom)
                sqlite3_bind_text(st, 1, l.nom, -1, SQLITE_TRANSIENT);
            const QByteArray f = l.fichier.toUtf8();
            sqlite3_bind_text(st, 2, f.constData(), -1, SQLITE_TRANSIENT);
            // With ?3 unbound, "name = NULL" is never true, so type_v2 is stored as NULL.
            if (l.type)
                sqlite3_bind_text(st, 3, l.type, -1, SQLITE_TRANSIENT);
            // "is" would match a NULL name, but no Instruments row has one, so instrument_key is
            // stored as NULL.
            if (l.instrument)
                sqlite3_bind_text(st, 4, l.instrument, -1, SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
    }
    // Read back by the tests to compare bytes and to change the file's permissions.
    QString chemin;
};

// Builds nom|categorie|famille|file name for each preset, then appends folder, plugin name and the
// two codes in lowercase hex when dossier is set, e.g. "Brass 1|Brass|cuivres|1|Alpha-2
// X|Alpha-2|41727475|416c7032".
QStringList resume(const QList<Preset>& presets)
{
    QStringList lignes;
    for (const Preset& p : presets) {
        QString l = QStringLiteral("%1|%2|%3|%4").arg(p.nom, p.categorie, p.famille, QFileInfo(p.fichier.value_or(QString())).fileName());
        if (p.dossier)
            l += QStringLiteral("|%1|%2|%3|%4").arg(*p.dossier, p.plugin->nom).arg(p.plugin->fabricant, 0, 16).arg(p.sousType, 0, 16);
        lignes.append(l);
    }
    return lignes;
}

class Arturia : public ::testing::Test {
protected:
    // Writes "state" under the home's "Arturia presets/" folder and returns the path; a row built
    // with home.home alone points to a file that was never written.
    QString fichier(const QString& relatif) { return home.write(home.home(QStringLiteral("Arturia presets/") + relatif), "state"); }
    tt::test::TempHome home;
    FauxCatalogue catalogue;
};

} // namespace

TEST_F(Arturia, PigmentsPresets)
{
    // No database file exists yet at this point.
    EXPECT_TRUE(Synthes::pigments().isEmpty()); // no database
    const BaseArturia base({
        {"Saw Lead", fichier(QStringLiteral("a.pgtx")), "Lead", "Pigments"},
        {"Lesson", fichier(QStringLiteral("Tutorials/b.pgtx")), "Pad", "Pigments"},
        {"Untyped", fichier(QStringLiteral("c.pgtx")), nullptr, "Pigments"},
        {"", fichier(QStringLiteral("d.pgtx")), "Pad", "Pigments"},
        {nullptr, fichier(QStringLiteral("e.pgtx")), "Pad", "Pigments"},
        {"Gone", home.home(QStringLiteral("gone.pgtx")), "Pad", "Pigments"},
        {"Other", fichier(QStringLiteral("f.x")), "Pad", "Alpha"},
        {"Hits", fichier(QStringLiteral("g.pgtx")), "Drums", "Pigments"},
        {"Keys", fichier(QStringLiteral("h.pgtx")), "Keys", "Pigments"},
    });
    // The bytes are captured before the read so the test can prove the reader changed nothing.
    const QByteArray avant = [&] {
        QFile f(base.chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Read-only: a database the user cannot write is read all the same.
    QFile::setPermissions(base.chemin, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    // The expected list drops Lesson (under Tutorials), the empty and NULL names, Gone (file
    // missing) and Other (not a Pigments instrument), and maps a missing type to Divers.
    const QList<Preset> presets = Synthes::pigments();
    EXPECT_EQ(resume(presets), (QStringList{QStringLiteral("Saw Lead|Lead|synth_lead|a.pgtx"),
                                             QStringLiteral("Untyped|Divers|synth_pad|c.pgtx"),
                                             QStringLiteral("Hits|Drums|percussions|g.pgtx"),
                                             QStringLiteral("Keys|Keys|synth_pad|h.pgtx")}));
    EXPECT_EQ(*presets.first().fichier, home.home(QStringLiteral("Arturia presets/a.pgtx")));
    // Pigments presets carry no plugin or dossier, so resume adds no suffix for them.
    EXPECT_FALSE(presets.first().plugin);

    // Nothing was written beside or into the database.
    QFile f(base.chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), avant);
    // The directory listing, hidden files included, must hold only db.db3, so the reader left no
    // journal or lock file beside it.
    EXPECT_EQ(QDir(QFileInfo(base.chemin).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("db.db3")});
}

TEST_F(Arturia, OtherInstrumentsWithTheirComponents)
{
    const BaseArturia base({
        {"Brass 1", fichier(QStringLiteral("1")), "Brass", "Alpha-2 X"},
        {"Lead 1", fichier(QStringLiteral("2")), "Lead", "Gamma V"},
        {"Organ 1", fichier(QStringLiteral("3")), "Organ", "Alpha-2 X"},
        {"Init", fichier(QStringLiteral("4")), "Template", "Gamma V"},
        {"Lesson", fichier(QStringLiteral("Tutorials/5")), "Keys", "Gamma V"},
        {"Poly", fichier(QStringLiteral("6")), "Keys", "PolyBrute Connect"},
        {"Pig", fichier(QStringLiteral("7")), "Keys", "Pigments"},
        {"Zed", fichier(QStringLiteral("8")), "Keys", "Zeta"},
        {"Exact", fichier(QStringLiteral("9")), nullptr, "Alpha-2"},
        // An instrument name without letters or digits matches no component.
        {"Keyless", fichier(QStringLiteral("10")), "Keys", "\u2014"},
        {"Zed 2", fichier(QStringLiteral("11")), "Keys", "Zeta"},
    });
    // Without an Arturia component the database is not read.
    catalogue.composants = {FauxCatalogue::instrument(QStringLiteral("Alpha-2"), QStringLiteral("Other"))};
    // The only component's maker is "Other", so the reader returns nothing.
    EXPECT_TRUE(Synthes::arturia().isEmpty());

    auto alpha = FauxCatalogue::instrument(QStringLiteral("Alpha-2"), QStringLiteral("Arturia"));
    alpha.manufacturer = QStringLiteral("Artu");
    alpha.subtype = QStringLiteral("Alp2");
    alpha.version = 0x20100;
    auto gamma = FauxCatalogue::instrument(QStringLiteral("Gamma V3"), QStringLiteral("Arturia"));
    gamma.subtype = QStringLiteral("Gam3");
    gamma.manufacturer = QStringLiteral("Artu");
    auto pigments = FauxCatalogue::instrument(QStringLiteral("Pigments"), QStringLiteral("Arturia"));
    catalogue.composants = {pigments, alpha, gamma};

    // Init (Template type), Lesson (Tutorials), Pig (Pigments), Poly, both Zeta rows and Keyless
    // are dropped; the remaining rows keep their insertion order.
    const QList<Preset> presets = Synthes::arturia();
    // "Alpha-2 X" meets the component "Alpha-2" by the second pass; "Zeta" has none.
    EXPECT_EQ(resume(presets),
              (QStringList{QStringLiteral("Brass 1|Brass|cuivres|1|Alpha-2 X|Alpha-2|41727475|416c7032"),
                           QStringLiteral("Lead 1|Lead|synth_lead|2|Gamma V|Gamma V3|41727475|47616d33"),
                           QStringLiteral("Organ 1|Organ|orgue|3|Alpha-2 X|Alpha-2|41727475|416c7032"),
                           QStringLiteral("Exact|Divers|synth_pad|9|Alpha-2|Alpha-2|41727475|416c7032")}));
    // The version comes from the matched component, alpha.
    EXPECT_EQ(presets.first().version, 0x20100);
    EXPECT_FALSE(presets.first().lib);

    // A component whose key equals the instrument's comes first, wherever it is.
    auto alphaX = FauxCatalogue::instrument(QStringLiteral("Alpha 2x"), QStringLiteral("Arturia"));
    alphaX.subtype = QStringLiteral("AlpX");
    alphaX.manufacturer = QStringLiteral("Artu");
    catalogue.composants = {alpha, gamma, alphaX};
    // alphaX is listed after alpha in the catalogue yet wins for "Alpha-2 X", so the sousType
    // checked below is alphaX's.
    EXPECT_EQ(Synthes::arturia().first().plugin->nom, QStringLiteral("Alpha 2x"));
    EXPECT_EQ(Synthes::arturia().first().sousType, 0x416C7058u);
}

TEST_F(Arturia, DatabasesThatDoNotRead)
{
    catalogue.composants = {FauxCatalogue::instrument(QStringLiteral("Alpha"), QStringLiteral("Arturia"))};
    const QString chemin = tt::libraryPath(QStringLiteral("Arturia/Presets/db.db3"));
    // A text file in place of the database makes both readers return empty lists.
    home.write(chemin, "this is not a database, only some text that is long enough to hold a header");
    EXPECT_TRUE(Synthes::pigments().isEmpty());
    EXPECT_TRUE(Synthes::arturia().isEmpty());

    // A database of another shape: the queries do not prepare.
    QFile::remove(chemin);
    // The old file was removed, so sqlite3_open creates a fresh database holding only a one-column
    // Preset_Id.
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(chemin).constData(), &db);
    sqlite3_exec(db, "create table Preset_Id (name text)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_TRUE(Synthes::pigments().isEmpty());
    EXPECT_TRUE(Synthes::arturia().isEmpty());
}
