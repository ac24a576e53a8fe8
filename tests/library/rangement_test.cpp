#include "library/bibliotheque.h"
#include "library/dossiers.h"
#include "library/editeurs.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

Editeurs::Table lignes()
{
    Editeurs::Table out;
    const QJsonObject o = QJsonDocument::fromJson(tt::test::readFile(Editeurs::fichier())).object();
    for (auto it = o.begin(); it != o.end(); ++it)
        out.insert(it.key(), it.value().toString());
    return out;
}

// The default rows changed as listed (a null value removes the row).
Editeurs::Table defautAvec(std::initializer_list<std::pair<QString, QString>> changes)
{
    Editeurs::Table t = Editeurs::defaut();
    for (const auto& [k, v] : changes) {
        if (v.isNull())
            t.remove(k);
        else
            t.insert(k, v);
    }
    return t;
}

// A library reloaded from a cache of three user patches: each reload resolves
// their raw vendors with the vendor table in force.
struct Fixture {
    tt::test::TempHome home;
    Bibliotheque bib;
    Fixture()
    {
        home.write(Bibliotheque::cache(),
                   "@@P\t/p/Acme/Str/Violins.patch\tAcme\tStr\tViolins\tviolon\t0\n"
                   "@@P\t/p/Beta/Br/Horns.patch\tBeta\tBr\tHorns\tcor\t5\n"
                   "@@P\t/p/Albion/Low/Basses.patch\tAlbion\tLow\tBasses\tcontrebasse\t3");
        bib.recharger();
    }
};

} // namespace

TEST(Rangement, RefusedNamesChangeNothing)
{
    Fixture f;
    const QByteArray avant = tt::test::readFile(Editeurs::fichier());
    for (const QString& dossier : {QString(), QStringLiteral("   "), QStringLiteral("\t \u00A0"), QStringLiteral("Acme"),
                                   QStringLiteral(" Acme\t")})
        f.bib.regrouper(QStringLiteral("Acme"), dossier);
    f.bib.nouveauDossier(QStringLiteral(" \t "));
    EXPECT_TRUE(f.bib.historique().isEmpty());
    EXPECT_EQ(tt::test::readFile(Editeurs::fichier()), avant);
    EXPECT_FALSE(QFileInfo::exists(Editeurs::fichierDossiers()));
}

TEST(Rangement, GroupingWritesBothFiles)
{
    Fixture f;
    QSignalSpy historique(&f.bib, &Bibliotheque::historiqueChanged);

    // GIVEN two vendors put into " Orchestre " (blanks trimmed)
    f.bib.regrouper(QStringLiteral("Acme"), QStringLiteral(" Orchestre "));
    f.bib.regrouper(QStringLiteral("Beta"), QStringLiteral("Orchestre"));

    // THEN the folder is listed once, compact, and each vendor has its row
    EXPECT_EQ(tt::test::readFile(Editeurs::fichierDossiers()), QByteArray(R"(["Orchestre"])"));
    EXPECT_EQ(lignes(), defautAvec({{QStringLiteral("Acme"), QStringLiteral("Orchestre")},
                                   {QStringLiteral("Beta"), QStringLiteral("Orchestre")}}));
    EXPECT_EQ(historique.count(), 2);
    ASSERT_EQ(f.bib.historique().size(), 2);
    EXPECT_EQ(f.bib.historique()[0].texte, QStringLiteral("« Beta » rangé dans « Orchestre »"));
    EXPECT_EQ(f.bib.historique()[1].texte, QStringLiteral("« Acme » rangé dans « Orchestre »"));

    // AND the reload shows the folder in place of the vendors
    EXPECT_EQ(f.bib.editeurs(), (QStringList{QStringLiteral("Orchestre"), QStringLiteral("Spitfire Audio")}));
    EXPECT_EQ(f.bib.banques(QStringLiteral("Orchestre")), (QStringList{QStringLiteral("Br"), QStringLiteral("Str")}));

    // WHEN the folder is given another name, the new name holds all it held and no
    // row has the new name as its key.
    f.bib.renommerEditeur(QStringLiteral("Orchestre"), QStringLiteral("Tutti"));
    EXPECT_EQ(f.bib.historique()[0].texte, QStringLiteral("« Orchestre » renommé « Tutti »"));
    EXPECT_EQ(tt::test::readFile(Editeurs::fichierDossiers()), QByteArray(R"(["Orchestre","Tutti"])"));
    EXPECT_EQ(lignes(), defautAvec({{QStringLiteral("Acme"), QStringLiteral("Tutti")},
                                   {QStringLiteral("Beta"), QStringLiteral("Tutti")},
                                   {QStringLiteral("Orchestre"), QStringLiteral("Tutti")}}));
    EXPECT_EQ(f.bib.banques(QStringLiteral("Tutti")), (QStringList{QStringLiteral("Br"), QStringLiteral("Str")}));
}

TEST(Rangement, FolderNamesAreWrittenAsTheyAre)
{
    Fixture f;
    f.bib.nouveauDossier(QStringLiteral("Cordes/Bois"));
    f.bib.nouveauDossier(QStringLiteral("E\u0301chantillons \"rares\""));
    f.bib.nouveauDossier(QStringLiteral("Cordes/Bois")); // already there: a step, same bytes
    EXPECT_EQ(tt::test::readFile(Editeurs::fichierDossiers()),
              QByteArray(R"(["Cordes/Bois","Échantillons \"rares\""])"));
    EXPECT_EQ(f.bib.historique().size(), 3);
    EXPECT_EQ(f.bib.historique()[0].texte, QStringLiteral("dossier « Cordes/Bois » créé"));
    EXPECT_TRUE(f.bib.editeurs().contains(QStringLiteral("Échantillons \"rares\"")));
}

TEST(Rangement, LibraryNamesPointingToTheVendorFollowIt)
{
    Fixture f;
    f.bib.regrouper(QStringLiteral("Spitfire Audio"), QStringLiteral("Anglais"));
    const Editeurs::Table rows = lignes();
    for (const QString& library : {QStringLiteral("Albion"), QStringLiteral("Albion ONE"), QStringLiteral("Loegria"),
                                   QStringLiteral("Noire"), QStringLiteral("Spitifire Audio"),
                                   QStringLiteral("Spitfire Audio")})
        EXPECT_EQ(rows.value(library), QStringLiteral("Anglais")) << library.toStdString();
    EXPECT_EQ(rows.value(QStringLiteral("Damage 2")), QStringLiteral("Heavyocity"));
    EXPECT_TRUE(f.bib.banques(QStringLiteral("Anglais")).contains(QStringLiteral("Low")));
}

TEST(Rangement, EmptyingAFolderKeepsTheDefaultRowsPointingThere)
{
    Fixture f;
    f.bib.regrouper(QStringLiteral("Acme"), QStringLiteral("Spitfire Audio"));
    EXPECT_EQ(lignes().value(QStringLiteral("Acme")), QStringLiteral("Spitfire Audio"));

    f.bib.vider(QStringLiteral("Spitfire Audio"));
    EXPECT_EQ(f.bib.historique()[0].texte, QStringLiteral("« Spitfire Audio » vidé"));
    EXPECT_EQ(lignes(), Editeurs::defaut()); // Acme's row gone, Albion's & co kept
    EXPECT_EQ(tt::test::readFile(Editeurs::fichierDossiers()), QByteArray("[]"));
    EXPECT_TRUE(f.bib.editeurs().contains(QStringLiteral("Acme")));

    // Emptying a folder that holds nothing still records a step and writes the list.
    f.bib.vider(QStringLiteral("Nowhere"));
    EXPECT_EQ(f.bib.historique().size(), 3);
}

TEST(Rangement, AFolderNamedLikeADefaultKeyHandsItsVendorsOn)
{
    Fixture f;
    f.bib.regrouper(QStringLiteral("Acme"), QStringLiteral("Noire"));
    EXPECT_FALSE(lignes().contains(QStringLiteral("Noire")));
    EXPECT_EQ(Editeurs::resoudre(QStringLiteral("Acme"), Editeurs::table()), QStringLiteral("Spitfire Audio"));
    EXPECT_EQ(f.bib.banques(QStringLiteral("Spitfire Audio")), (QStringList{QStringLiteral("Low"), QStringLiteral("Str")}));
}

TEST(Rangement, UndoToAStepRestoresTheBytes)
{
    Fixture f;
    // No "dossiers.json" yet; "editeurs.json" holds the defaults.
    const QByteArray editeurs0 = tt::test::readFile(Editeurs::fichier());
    ASSERT_FALSE(editeurs0.isEmpty());
    ASSERT_FALSE(QFileInfo::exists(Editeurs::fichierDossiers()));

    f.bib.regrouper(QStringLiteral("Acme"), QStringLiteral("F1"));
    const QByteArray editeurs1 = tt::test::readFile(Editeurs::fichier());
    const QByteArray dossiers1 = tt::test::readFile(Editeurs::fichierDossiers());
    f.bib.regrouper(QStringLiteral("Beta"), QStringLiteral("F2"));
    const QByteArray editeurs2 = tt::test::readFile(Editeurs::fichier());
    const QByteArray dossiers2 = tt::test::readFile(Editeurs::fichierDossiers());
    f.bib.nouveauDossier(QStringLiteral("F3"));
    ASSERT_EQ(f.bib.historique().size(), 3);
    const Bibliotheque::Rangement oldest = f.bib.historique().last();

    // Undo the newest, then the newest again.
    f.bib.annuler();
    EXPECT_EQ(tt::test::readFile(Editeurs::fichier()), editeurs2);
    EXPECT_EQ(tt::test::readFile(Editeurs::fichierDossiers()), dossiers2);
    EXPECT_EQ(f.bib.historique().size(), 2);
    EXPECT_TRUE(f.bib.editeurs().contains(QStringLiteral("F2")));

    f.bib.annuler();
    EXPECT_EQ(tt::test::readFile(Editeurs::fichier()), editeurs1);
    EXPECT_EQ(tt::test::readFile(Editeurs::fichierDossiers()), dossiers1);
    EXPECT_FALSE(f.bib.editeurs().contains(QStringLiteral("F2")));
    EXPECT_TRUE(f.bib.editeurs().contains(QStringLiteral("Beta")));

    // Going back to the oldest step undoes everything: "dossiers.json" did not
    // exist then, so it goes.
    f.bib.regrouper(QStringLiteral("Beta"), QStringLiteral("F4"));
    ASSERT_EQ(f.bib.historique().size(), 2);
    f.bib.annuler(oldest);
    EXPECT_TRUE(f.bib.historique().isEmpty());
    EXPECT_EQ(tt::test::readFile(Editeurs::fichier()), editeurs0);
    EXPECT_FALSE(QFileInfo::exists(Editeurs::fichierDossiers()));
    EXPECT_EQ(f.bib.editeurs(), (QStringList{QStringLiteral("Acme"), QStringLiteral("Beta"), QStringLiteral("Spitfire Audio")}));

    // A step no longer in the history, or an empty history, does nothing.
    f.bib.annuler(oldest);
    f.bib.annuler();
    EXPECT_EQ(tt::test::readFile(Editeurs::fichier()), editeurs0);
}

TEST(Rangement, HistoryKeepsTheThirtyNewestSteps)
{
    Fixture f;
    for (int i = 1; i <= 31; ++i)
        f.bib.nouveauDossier(QStringLiteral("D%1").arg(i));
    ASSERT_EQ(f.bib.historique().size(), 30);
    EXPECT_EQ(f.bib.historique().first().texte, QStringLiteral("dossier « D31 » créé"));
    EXPECT_EQ(f.bib.historique().last().texte, QStringLiteral("dossier « D2 » créé"));

    // The oldest step left goes back to the state after the first operation.
    f.bib.annuler(f.bib.historique().last());
    EXPECT_TRUE(f.bib.historique().isEmpty());
    EXPECT_EQ(tt::test::readFile(Editeurs::fichierDossiers()), QByteArray(R"(["D1"])"));
}

TEST(Rangement, UndoNeverDeletesAFileThatWasUnreadable)
{
    Fixture f;
    // "editeurs.json" cannot be read when the step is recorded.
    QFile::remove(Editeurs::fichier());
    QDir().mkpath(Editeurs::fichier() + QStringLiteral("/bloque"));
    f.bib.regrouper(QStringLiteral("Acme"), QStringLiteral("F"));
    ASSERT_EQ(f.bib.historique().size(), 1);
    EXPECT_EQ(f.bib.historique()[0].avant.editeurs.etat, tt::ReadOutcome::Unreadable);

    // The unreadable one was moved aside, then a fresh table written.
    QStringList aside = QDir(Dossiers::racine()).entryList({QStringLiteral("editeurs-illisible-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(Dossiers::racine() + u'/' + aside[0] + QStringLiteral("/bloque")));
    EXPECT_EQ(lignes().value(QStringLiteral("Acme")), QStringLiteral("F"));

    f.bib.annuler();
    EXPECT_TRUE(QFileInfo(Editeurs::fichier()).isFile()); // left as it is, not deleted
    EXPECT_FALSE(QFileInfo::exists(Editeurs::fichierDossiers()));
    EXPECT_EQ(QDir(Dossiers::racine()).entryList({QStringLiteral("editeurs-illisible-*")}), aside);
}

TEST(Rangement, AMalformedFolderListIsKeptAsideBeforeItIsRewritten)
{
    Fixture f;
    f.home.write(Editeurs::fichierDossiers(), "[\"Mes Cordes\",");
    EXPECT_TRUE(Editeurs::dossiers().isEmpty());
    f.bib.nouveauDossier(QStringLiteral("Bois"));
    EXPECT_EQ(tt::test::readFile(Editeurs::fichierDossiers()), QByteArray(R"(["Bois"])"));
    const QStringList aside = QDir(Dossiers::racine()).entryList({QStringLiteral("dossiers-illisible-*.json")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(tt::test::readFile(Dossiers::racine() + u'/' + aside[0]), QByteArray("[\"Mes Cordes\","));

    // Undo puts the broken bytes back as they were.
    f.bib.annuler();
    EXPECT_EQ(tt::test::readFile(Editeurs::fichierDossiers()), QByteArray("[\"Mes Cordes\","));
}
