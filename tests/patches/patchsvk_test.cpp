/*
 * Checks that PatchsVK::installerSiBesoin copies a reference patch bundle from the resources into
 * the TesmoraTemplate folder of the Logic patch library for each player component it finds, and
 * only when the library shows no bundle of that name. The fixture writes both reference bundles
 * before each test, and its helpers create empty component folders or give the path where a copy
 * lands. Each call returns the names it copied, which the tests compare with the bundles found on
 * disk.
 */
#include "patches/patchsvk.h"

#include "support/pluginfixtures.h"
#include "support/temphome.h"

#include "library/bibliotheque.h"

#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace px = tt::test::plugins;

namespace {

class PatchsVKTest : public ::testing::Test {
protected:
    // Both references get the same 64-byte insert, so a copy can be told apart from a bundle
    // written with a 96-byte insert and left in place.
    void SetUp() override
    {
        for (const QString& nom : {QStringLiteral("VK Kontakt"), QStringLiteral("VK SINE")})
            px::writeReference(tt::resourcesPath(QStringLiteral("PatchsVK")), nom, px::insert(0, 64));
    }
    // The library root as Bibliotheque reports it; tests check that it is not created when nothing
    // is copied.
    QString racine() const { return Bibliotheque::racineLogic(); }
    void composantSysteme(const QString& nom) const
    {
        // A player counts as installed from its .component folder alone, created empty here under
        // the system library.
        QDir().mkpath(tt::libraryPath(QStringLiteral("Audio/Plug-Ins/Components/") + nom + QStringLiteral(".component")));
    }
    void composantUtilisateur(const QString& nom) const
    {
        // Same as above, under the temporary user's Library, the other place PatchsVK::composant
        // looks.
        QDir().mkpath(home.home(QStringLiteral("Library/Audio/Plug-Ins/Components/") + nom + QStringLiteral(".component")));
    }
    // Where a copy lands: the named .patch bundle inside TesmoraTemplate under the library root.
    QString installe(const QString& nom) const
    {
        return tt::joinPath(racine(), QStringLiteral("TesmoraTemplate/") + nom + QStringLiteral(".patch"));
    }

    tt::test::TempHome home;
};

} // namespace

TEST_F(PatchsVKTest, InstallsWhatTheLibraryLacks)
{
    // Neither player installed: nothing happens, no folder is made.
    EXPECT_TRUE(PatchsVK::installerSiBesoin().isEmpty());
    // With an empty result, not even the library root is created.
    EXPECT_FALSE(QFileInfo::exists(racine()));

    // Kontakt 8 in the user's components only.
    composantUtilisateur(QStringLiteral("Kontakt 8"));
    EXPECT_TRUE(PatchsVK::composant(QStringLiteral("Kontakt 8")));
    EXPECT_FALSE(PatchsVK::composant(QStringLiteral("SINE Player")));
    EXPECT_EQ(PatchsVK::installerSiBesoin(), QStringList{QStringLiteral("VK Kontakt")});
    // px::everything compares relative paths only; the file bytes are checked next.
    EXPECT_EQ(px::everything(installe(QStringLiteral("VK Kontakt"))),
              px::everything(tt::resourcesPath(QStringLiteral("PatchsVK/VK Kontakt.patch"))));
    const QString source = tt::resourcesPath(QStringLiteral("PatchsVK/VK Kontakt.patch/#Root.cst"));
    QFile a(source), b(QDir(installe(QStringLiteral("VK Kontakt"))).filePath(QStringLiteral("#Root.cst")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // SINE Player in the system's components; the second start copies nothing more.
    composantSysteme(QStringLiteral("SINE Player"));
    // The result names only what this call copied: VK Kontakt, already installed, is not listed
    // again.
    EXPECT_EQ(PatchsVK::installerSiBesoin(), QStringList{QStringLiteral("VK SINE")});
    EXPECT_TRUE(PatchsVK::installerSiBesoin().isEmpty());
    // Each installed bundle holds exactly #Root.cst and data.plist, as the reference does.
    EXPECT_EQ(px::everything(PatchsVK::dossier()),
              (QStringList{QStringLiteral("VK Kontakt.patch"), QStringLiteral("VK Kontakt.patch/#Root.cst"),
                           QStringLiteral("VK Kontakt.patch/data.plist"), QStringLiteral("VK SINE.patch"),
                           QStringLiteral("VK SINE.patch/#Root.cst"), QStringLiteral("VK SINE.patch/data.plist")}));
}

TEST_F(PatchsVKTest, PresenceFollowsEachLookup)
{
    composantSysteme(QStringLiteral("Kontakt 8"));
    composantSysteme(QStringLiteral("SINE Player"));
    // One scenario: the library folders holding an existing bundle of each name (empty for none),
    // and the copies expected.
    struct Cas {
        const char* nom;
        QString kontakt; // folder of an existing "VK Kontakt" under the patch library, or none
        QString sine;
        QStringList copies;
    };
    // A bundle anywhere in the library suppresses the copy, unless its only copy sits under a
    // folder whose name begins with an underscore.
    const QList<Cas> cas = {
        {"both in ordinary folders", QStringLiteral("Mine"), QStringLiteral("A/B"), {}},
        {"Kontakt's only copy under a folder beginning with _", QStringLiteral("_Archives"), QStringLiteral("Mine"),
         {QStringLiteral("VK Kontakt")}},
        {"neither", {}, {}, {QStringLiteral("VK Kontakt"), QStringLiteral("VK SINE")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case starts from an empty library, so a copy made in one case cannot hide a bundle
        // in the next.
        QDir(racine()).removeRecursively();
        if (!c.kontakt.isEmpty())
            px::writeReference(tt::joinPath(racine(), c.kontakt), QStringLiteral("VK Kontakt"), px::insert(0, 64));
        if (!c.sine.isEmpty())
            px::writeReference(tt::joinPath(racine(), c.sine), QStringLiteral("VK SINE"), px::insert(0, 64));
        // When both are copied, VK Kontakt is reported before VK SINE.
        EXPECT_EQ(PatchsVK::installerSiBesoin(), c.copies);
        for (const QString& n : c.copies)
            EXPECT_TRUE(QFileInfo(installe(n)).isDir()) << n.toStdString();
    }

    // A bundle of that name already in "TesmoraTemplate" is never replaced, even
    // where the lookup does not see it (the folder is a link, which it does not enter).
    QDir(racine()).removeRecursively();
    // A VK Kontakt bundle with a different, 96-byte insert, written outside the library.
    const QString ailleurs = px::writeReference(home.home(QStringLiteral("Elsewhere")), QStringLiteral("VK Kontakt"),
                                                px::insert(0, 96));
    QDir().mkpath(racine());
    // TesmoraTemplate itself becomes a symbolic link to that outside folder.
    ASSERT_TRUE(QFile::link(home.home(QStringLiteral("Elsewhere")), PatchsVK::dossier()));
    EXPECT_EQ(PatchsVK::installerSiBesoin(), QStringList{QStringLiteral("VK SINE")});
    // The SINE copy is written through the link, next to the Kontakt bundle, which stays in place.
    EXPECT_EQ(px::everything(home.home(QStringLiteral("Elsewhere"))),
              (QStringList{QStringLiteral("VK Kontakt.patch"), QStringLiteral("VK Kontakt.patch/#Root.cst"),
                           QStringLiteral("VK Kontakt.patch/data.plist"), QStringLiteral("VK SINE.patch"),
                           QStringLiteral("VK SINE.patch/#Root.cst"), QStringLiteral("VK SINE.patch/data.plist")}));
    EXPECT_EQ(px::pluginStateOf(ailleurs), QVariantMap{});
    QFile f(QDir(ailleurs).filePath(QStringLiteral("#Root.cst")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file still ends with the 96-byte insert, so the 64-byte reference did not overwrite it.
    EXPECT_TRUE(f.readAll().endsWith(px::insert(0, 96)));
}

TEST_F(PatchsVKTest, MissingResourcesCopyNothing)
{
    composantSysteme(QStringLiteral("Kontakt 8"));
    composantSysteme(QStringLiteral("SINE Player"));
    QDir(tt::resourcesPath(QStringLiteral("PatchsVK/VK SINE.patch"))).removeRecursively();
    // A player whose reference bundle is missing is skipped, and the other one is still copied.
    EXPECT_EQ(PatchsVK::installerSiBesoin(), QStringList{QStringLiteral("VK Kontakt")});

    // No resource folder at all.
    QDir(racine()).removeRecursively();
    QDir(tt::resourcesPath()).removeRecursively();
    EXPECT_TRUE(PatchsVK::installerSiBesoin().isEmpty());
    // Without resources nothing is copied, and the library root is still not created.
    EXPECT_FALSE(QFileInfo::exists(racine()));
}
