/*
 * Tests Modeles, which saves template models as JSON files in one folder under the home directory
 * and reads them back. A model holds a name, a list of patch entries and two optional flags.
 * enregistrer derives the file name from the model name and writes indented JSON with sorted keys
 * and composed text. charger reads a file through the strict decoder, and liste returns the
 * folder's JSON files in natural order, creating the folder when it is missing. Each test works
 * inside a TempHome, so the folder starts out empty.
 */
#include "library/modeles.h"

#include "platform/roots.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Keeps only file names, so order checks do not depend on the temporary folder's path.
QStringList noms(const QStringList& chemins)
{
    QStringList out;
    for (const QString& c : chemins)
        out << QFileInfo(c).fileName();
    return out;
}

// The second entry has a decomposed accent and no path. This lets the tests check composition on
// save and the omission of an absent path.
Modele exemple(const QString& nom)
{
    Modele m;
    m.nom = nom;
    m.patches = {
        EntreeModele{QStringLiteral("Acme"), QStringLiteral("Alpha Strings"), QStringLiteral("Violons"), QStringLiteral("/p/Violons.patch")},
        // Decomposed "é": saved composed.
        EntreeModele{QStringLiteral("Ondine"), QStringLiteral("Cuivres"), QStringLiteral("Cor e\u0301claire"), std::nullopt},
    };
    m.trackStacks = true;
    m.stems = false;
    return m;
}

} // namespace

TEST(Modeles, RoundTripWritesPrettySortedJsonUnderTheFileNameRule)
{
    tt::test::TempHome home;
    const Modele m = exemple(QStringLiteral("Strings/Brass: Full"));
    // FileResult tests true on success, and text() carries the message when it fails.
    const tt::FileResult r = Modeles::enregistrer(m);
    ASSERT_TRUE(r) << r.text().toStdString();

    // The file-name rule turns "/" and ":" each into "-" and keeps everything else, so
    // "Strings/Brass: Full" becomes "Strings-Brass- Full.json".
    const QString fichier = tt::joinPath(Modeles::dossier(), QStringLiteral("Strings-Brass- Full.json"));
    EXPECT_EQ(Modeles::dossier(), home.home(QStringLiteral("Music/TesmoraTemplate/Modèles")));
    ASSERT_TRUE(QFileInfo::exists(fichier));
    const QString texte = QString::fromUtf8(tt::test::readFile(fichier));
    // Objects are written with four-space indentation.
    EXPECT_TRUE(texte.contains(QStringLiteral("\n    \"nom\"")));
    // Keys sorted in every object.
    EXPECT_LT(texte.indexOf(u"\"nom\""), texte.indexOf(u"\"patches\""));
    EXPECT_LT(texte.indexOf(u"\"patches\""), texte.indexOf(u"\"stems\""));
    EXPECT_LT(texte.indexOf(u"\"stems\""), texte.indexOf(u"\"trackStacks\""));
    EXPECT_LT(texte.indexOf(u"\"banque\""), texte.indexOf(u"\"chemin\""));
    EXPECT_LT(texte.indexOf(u"\"chemin\""), texte.indexOf(u"\"editeur\""));
    EXPECT_LT(texte.indexOf(u"\"editeur\""), texte.indexOf(u"\"patch\""));
    // An absent path is left out, not written as null.
    EXPECT_EQ(texte.count(QStringLiteral("\"chemin\"")), 1);
    EXPECT_TRUE(texte.contains(QStringLiteral("Cor \u00e9claire")));

    QString e2;
    const std::optional<Modele> relu = Modeles::charger(fichier, &e2);
    ASSERT_TRUE(relu) << e2.toStdString();
    Modele attendu = m;
    // The reloaded model is expected to carry the composed form of the decomposed name.
    attendu.patches[1].patch = QStringLiteral("Cor \u00e9claire");
    EXPECT_EQ(*relu, attendu);
    EXPECT_EQ(Modeles::liste(), QStringList{fichier});
}

TEST(Modeles, SameNameReplacesButACollidingOtherNameIsRefused)
{
    tt::test::TempHome home;
    Modele a = exemple(QStringLiteral("A/B"));
    ASSERT_TRUE(Modeles::enregistrer(a));
    a.patches.removeLast();
    // Saving again under the same name overwrites the file in place, and the shorter patch list
    // proves the second save was the one kept.
    ASSERT_TRUE(Modeles::enregistrer(a)); // same name: replaced, no numbering
    const QString fichier = tt::joinPath(Modeles::dossier(), QStringLiteral("A-B.json"));
    EXPECT_EQ(Modeles::charger(fichier)->patches.size(), 1);
    EXPECT_EQ(Modeles::liste().size(), 1);

    // "A-B" gives the same file name as "A/B": the saved model stays.
    const QByteArray avant = tt::test::readFile(fichier);
    // "A-B" maps to the same file as "A/B". The save is refused with a message that names the
    // stored model, and the file bytes stay unchanged.
    const tt::FileResult refus = Modeles::enregistrer(exemple(QStringLiteral("A-B")));
    EXPECT_FALSE(refus);
    EXPECT_TRUE(refus.text().contains(QStringLiteral("A/B")));
    EXPECT_EQ(tt::test::readFile(fichier), avant);
}

TEST(Modeles, ListKeepsJsonFilesInFinderOrder)
{
    tt::test::TempHome home;
    for (const char* n : {"model 10.json", "Model 2.json", "Alpha.json", "Beta.JSON", "sans extension", "notes.json.txt"})
        home.write(tt::joinPath(Modeles::dossier(), QString::fromUtf8(n)), "{}");
    QDir().mkpath(tt::joinPath(Modeles::dossier(), QStringLiteral("dossier.json")));
    // Only regular files ending in lower-case ".json" are listed, so ".JSON", no extension,
    // ".json.txt" and a folder named "dossier.json" are left out. Sorting ignores case and
    // compares numbers by value, which puts "Model 2" before "model 10".
    EXPECT_EQ(noms(Modeles::liste()), (QStringList{QStringLiteral("Alpha.json"), QStringLiteral("Model 2.json"), QStringLiteral("model 10.json")}));
}

TEST(Modeles, ListOfAMissingFolderCreatesItAndIsEmpty)
{
    tt::test::TempHome home;
    // Listing a missing folder creates it and returns nothing.
    EXPECT_TRUE(Modeles::liste().isEmpty());
    EXPECT_TRUE(QFileInfo(Modeles::dossier()).isDir());
}

TEST(Modeles, DecodingIsStrict)
{
    struct Cas {
        const char* json;
        bool lisible;
    };
    // Per the cases, "nom" must be a string and "patches" an array of objects, each with string
    // "banque", "editeur" and "patch". "chemin", "stems" and "trackStacks" may be missing or null,
    // but when present they must be a string or a bool. Unknown keys are ignored. The error text
    // is set exactly when decoding fails.
    const Cas cas[] = {
        {R"({"nom": "M", "patches": []})", true},
        {R"({"nom": "M", "patches": [], "stems": null, "trackStacks": null, "autre": 3})", true},
        {R"({"nom": "M", "patches": [{"banque": "b", "editeur": "e", "patch": "p", "chemin": null}]})", true},
        {R"({"patches": []})", false},
        {R"({"nom": "M"})", false},
        {R"({"nom": null, "patches": []})", false},
        {R"({"nom": 3, "patches": []})", false},
        {R"({"nom": "M", "patches": {}})", false},
        {R"({"nom": "M", "patches": [{"banque": "b", "editeur": "e"}]})", false},
        {R"({"nom": "M", "patches": [{"banque": "b", "editeur": "e", "patch": "p"}, 4]})", false},
        {R"({"nom": "M", "patches": [{"banque": "b", "editeur": "e", "patch": "p", "chemin": 5}]})", false},
        {R"({"nom": "M", "patches": [], "stems": "oui"})", false},
        {R"(["nom", "patches"])", false},
        {"pas du JSON", false},
        {"", false},
    };
    for (const Cas& c : cas) {
        QString erreur;
        const std::optional<Modele> m = Modeles::decoder(QByteArray(c.json), &erreur);
        EXPECT_EQ(m.has_value(), c.lisible) << c.json;
        EXPECT_EQ(erreur.isEmpty(), c.lisible) << c.json;
    }
    // The error pointer is optional. Fields that are missing or null decode as nullopt.
    const std::optional<Modele> m = Modeles::decoder(R"({"nom": "M", "patches": [{"banque": "b", "editeur": "e", "patch": "p"}]})");
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->trackStacks.has_value());
    EXPECT_FALSE(m->stems.has_value());
    EXPECT_FALSE(m->patches.first().chemin.has_value());
}

TEST(Modeles, EntriesDifferingOnlyByAnAbsentPathAreUnequal)
{
    const EntreeModele sans{QStringLiteral("e"), QStringLiteral("b"), QStringLiteral("p"), std::nullopt};
    EntreeModele avec = sans;
    avec.chemin = QString();
    // A nullopt path and an empty path are different in both equality and hash, so the JSON
    // omission of an absent path stays meaningful.
    EXPECT_NE(sans, avec);
    EXPECT_NE(qHash(sans), qHash(avec));
    EXPECT_EQ(sans, (EntreeModele{QStringLiteral("e"), QStringLiteral("b"), QStringLiteral("p"), std::nullopt}));
}

TEST(Modeles, UnreadableFileGivesAnError)
{
    tt::test::TempHome home;
    QString erreur;
    // Loading a missing file returns nullopt and fills the error text.
    EXPECT_FALSE(Modeles::charger(tt::joinPath(Modeles::dossier(), QStringLiteral("absent.json")), &erreur));
    EXPECT_FALSE(erreur.isEmpty());
}
