#include "library/bibliotheque.h"
#include "library/dossiers.h"
#include "library/editeurs.h"
#include "platform/clock.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

Editeurs::Table lignes(const QString& path)
{
    Editeurs::Table out;
    const QJsonObject o = QJsonDocument::fromJson(tt::test::readFile(path)).object();
    for (auto it = o.begin(); it != o.end(); ++it)
        out.insert(it.key(), it.value().toString());
    return out;
}

// Installs a clock at a fixed date for the dated names, and puts the real one back.
struct HorlogeFixe : tt::test::VirtualTime {
    HorlogeFixe() : tt::test::VirtualTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))) {}
};

} // namespace

TEST(Editeurs, TableWithoutFileWritesTheTwentyNineDefaults)
{
    tt::test::TempHome home;
    ASSERT_EQ(Editeurs::defaut().size(), 29);
    EXPECT_EQ(Editeurs::defaut().value(QStringLiteral("Spitifire Audio")), QStringLiteral("Spitfire Audio"));
    EXPECT_EQ(Editeurs::table(), Editeurs::defaut());
    EXPECT_EQ(lignes(Editeurs::fichier()), Editeurs::defaut());
    // Indented, one member per line.
    EXPECT_EQ(tt::test::readFile(Editeurs::fichier()).count('\n'), 29 + 2);
}

TEST(Editeurs, TheFileWinsOverTheDefaultRows)
{
    tt::test::TempHome home;
    const QByteArray contenu = R"({"Albion": "Mes Anglais", "Zed": "Zed Audio"})";
    home.write(Editeurs::fichier(), contenu);
    const Editeurs::Table t = Editeurs::table();
    EXPECT_EQ(t.size(), 30);
    EXPECT_EQ(t.value(QStringLiteral("Albion")), QStringLiteral("Mes Anglais"));
    EXPECT_EQ(t.value(QStringLiteral("Loegria")), QStringLiteral("Spitfire Audio"));
    EXPECT_EQ(t.value(QStringLiteral("Zed")), QStringLiteral("Zed Audio"));
    EXPECT_EQ(tt::test::readFile(Editeurs::fichier()), contenu); // read, not rewritten
}

TEST(Editeurs, AMalformedFileIsKeptAsideBeforeTheDefaultsAreWritten)
{
    const QByteArray cases[] = {"{\"Acme\": \"Mon dossier\"", "[\"Acme\"]", R"({"Acme": 3})", ""};
    for (const QByteArray& contenu : cases) {
        tt::test::TempHome home;
        HorlogeFixe horloge;
        home.write(Editeurs::fichier(), contenu);
        EXPECT_EQ(Editeurs::table(), Editeurs::defaut()) << contenu.constData();
        EXPECT_EQ(lignes(Editeurs::fichier()), Editeurs::defaut());
        const QString aside = Dossiers::racine() + QStringLiteral("/editeurs-illisible-20260304-050607.json");
        EXPECT_EQ(tt::test::readFile(aside), contenu) << contenu.constData();
        EXPECT_TRUE(QFileInfo(aside).isFile());

        // A second broken file the same second gets a name of its own.
        home.write(Editeurs::fichier(), "oops");
        Editeurs::table();
        EXPECT_EQ(tt::test::readFile(Dossiers::racine() + QStringLiteral("/editeurs-illisible-20260304-050607-2.json")),
                  QByteArray("oops"));
        EXPECT_EQ(tt::test::readFile(aside), contenu);
    }
}

TEST(Editeurs, ALoadWritingTheDefaultsBesideTheUsersChangeKeepsTheUsersRow)
{
    // A load reads the table on a pool thread while the user files a vendor on the
    // main thread, both meeting a missing file; whichever runs first, the user's
    // row stays.
    tt::test::TempHome home;
    for (int essai = 0; essai < 50; ++essai) {
        QFile::remove(Editeurs::fichier());
        QFile::remove(Editeurs::fichierDossiers());
        std::atomic<bool> pret{false};
        std::thread chargement([&] {
            pret = true;
            Editeurs::table();
        });
        while (!pret.load())
            std::this_thread::yield();
        Editeurs::associer(QStringLiteral("Acme Strings"), QStringLiteral("Orchestre"));
        chargement.join();
        ASSERT_EQ(lignes(Editeurs::fichier()).value(QStringLiteral("Acme Strings")), QStringLiteral("Orchestre"))
            << "essai " << essai;
        EXPECT_EQ(Editeurs::table().value(QStringLiteral("Acme Strings")), QStringLiteral("Orchestre"));
    }
}

TEST(Editeurs, ResoudreFollowsTheTableThenCleansUp)
{
    const auto tableDe = [](std::initializer_list<std::pair<const char*, const char*>> rows) {
        Editeurs::Table t;
        for (const auto& [k, v] : rows)
            t.insert(QString::fromUtf8(k), QString::fromUtf8(v));
        return t;
    };
    struct Case { const char* nom; Editeurs::Table table; const char* attendu; };
    const Case cases[] = {
        {"Albion", Editeurs::defaut(), "Spitfire Audio"},
        {"albion", Editeurs::defaut(), "Spitfire Audio"},        // key matched without regard to case
        {"Spitifire Audio", Editeurs::defaut(), "Spitfire Audio"},
        {"Spitfire Audio", Editeurs::defaut(), "Spitfire Audio"},
        {"SYMPHOBIA 2", Editeurs::defaut(), "Project Sam"},     // the vendor is cleaned up too
        {"NOBODY_KNOWS", Editeurs::defaut(), "Nobody Knows"},    // in no row: cleaned only
        {"Acme Audio", tableDe({{"ACME_AUDIO", "Acme Corp"}}), "Acme Corp"}, // key equal once cleaned
        {"A", tableDe({{"A", "B"}, {"B", "A"}}), "A"},           // a loop ends after 8 hops
        {"A", tableDe({{"A", "B"}, {"B", "C"}, {"C", "C"}}), "C"},
        {"N0", tableDe({{"N0", "N1"}, {"N1", "N2"}, {"N2", "N3"}, {"N3", "N4"}, {"N4", "N5"}, {"N5", "N6"},
                        {"N6", "N7"}, {"N7", "N8"}, {"N8", "N9"}, {"N9", "N10"}}),
         "N8"},                                                  // at most 8 hops
        {"X", {}, "X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Editeurs::resoudre(QString::fromUtf8(c.nom), c.table), QString::fromUtf8(c.attendu)) << c.nom;
}

TEST(Editeurs, SnapshotTellsAbsentUnreadableAndPresentApart)
{
    tt::test::TempHome home;
    EXPECT_EQ(Editeurs::Contenu::lire(Editeurs::fichier()).etat, tt::ReadOutcome::Absent);
    QDir().mkpath(Editeurs::fichier()); // a folder where the file should be cannot be read
    EXPECT_EQ(Editeurs::Contenu::lire(Editeurs::fichier()).etat, tt::ReadOutcome::Unreadable);
    home.write(Editeurs::fichierDossiers(), "[]");
    const Editeurs::Contenu present = Editeurs::Contenu::lire(Editeurs::fichierDossiers());
    EXPECT_EQ(present.etat, tt::ReadOutcome::Ok);
    EXPECT_EQ(present.octets, QByteArray("[]"));

    // Putting back: an unreadable file is left alone, an absent one deleted.
    Editeurs::restaurer(Editeurs::Instantane{{tt::ReadOutcome::Unreadable, {}}, {}});
    EXPECT_TRUE(QFileInfo(Editeurs::fichier()).isDir());
    EXPECT_FALSE(QFileInfo::exists(Editeurs::fichierDossiers()));
}

TEST(Editeurs, RestaurerNeverCreatesTheDataFolder)
{
    tt::test::TempHome home;
    Editeurs::restaurer(Editeurs::Instantane{{tt::ReadOutcome::Ok, "{}"}, {}});
    EXPECT_FALSE(QFileInfo::exists(Dossiers::racine()));
}
