/*
 * Tests the static rules of Parcours: which browsing mode is allowed under each developer
 * configuration, which screen each raw mode opens, where the developer item is looked for, and the
 * signature of a patch folder. Configuration puts a developer flag into a scoped service set and
 * writes the client-view default. Each case builds one inside its own block, so one Configuration
 * is gone before the next is made. The folder tests run in a TempHome, so cheminDev and
 * signaturePatches see a fresh home. creer fills that home with folders or empty files.
 */
#include "ui/parcours.h"

#include "platform/defaults.h"
#include "platform/registry.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The developer configuration for a scope, with the client view as given.
struct Configuration {
    // The tests use three settings: (false, false), (true, false) and (true, true). Only the
    // second makes complet true.
    Configuration(bool dev, bool client)
    {
        scope.set(Parcours::Developpeur{dev});
        tt::Defaults::setValue(Parcours::kCleClient, client);
    }
    // As a member, scope is built before the constructor body runs, so it exists when the
    // developer flag is set into it. It lasts as long as the Configuration.
    tt::ScopedServices scope;
};

// Makes a folder by default, or an empty file when dossier is false. Bundles are folders, so most
// calls use the default.
void creer(const QString& chemin, bool dossier = true)
{
    if (dossier) {
        QDir().mkpath(chemin);
        return;
    }
    // QFile::open does not create missing folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    // Opening with WriteOnly creates the empty file, and it closes when f goes out of scope.
    // Because this is a void helper, a failing ASSERT_TRUE returns only from creer; the calling
    // test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

// The table holds these rules. "patches" and "instant" pass in every configuration. "build" and
// "tidy" pass only with the developer item and the client view off; otherwise they fall back to
// "instant". Anything else falls back to "patches", so the match is exact: case and a leading
// space both count.
TEST(Parcours, ModeValideByConfiguration)
{
    tt::test::TempHome home;
    struct Cas {
        QString mode;
        QString client;   // no developer item
        QString complet;  // developer item, client view off
        QString masque;   // developer item, client view on
    };
    const Cas cas[] = {
        {QStringLiteral("patches"), QStringLiteral("patches"), QStringLiteral("patches"), QStringLiteral("patches")},
        {QStringLiteral("instant"), QStringLiteral("instant"), QStringLiteral("instant"), QStringLiteral("instant")},
        {QStringLiteral("build"), QStringLiteral("instant"), QStringLiteral("build"), QStringLiteral("instant")},
        {QStringLiteral("tidy"), QStringLiteral("instant"), QStringLiteral("tidy"), QStringLiteral("instant")},
        {QStringLiteral("scan"), QStringLiteral("patches"), QStringLiteral("patches"), QStringLiteral("patches")},
        {QString(), QStringLiteral("patches"), QStringLiteral("patches"), QStringLiteral("patches")},
        {QStringLiteral("Patches"), QStringLiteral("patches"), QStringLiteral("patches"), QStringLiteral("patches")},
        {QStringLiteral("BUILD"), QStringLiteral("patches"), QStringLiteral("patches"), QStringLiteral("patches")},
        {QStringLiteral(" instant"), QStringLiteral("patches"), QStringLiteral("patches"), QStringLiteral("patches")},
    };
    // Every mode is checked under all three configurations, each in its own block.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.mode.toStdString());
        {
            const Configuration config(false, false);
            EXPECT_FALSE(Parcours::complet());
            EXPECT_EQ(Parcours::modeValide(c.mode), c.client);
        }
        {
            const Configuration config(true, false);
            EXPECT_TRUE(Parcours::complet());
            EXPECT_EQ(Parcours::modeValide(c.mode), c.complet);
        }
        {
            // With the client view on, complet is false even though the developer item is set, and
            // modeValide answers as if there were no item.
            const Configuration config(true, true);
            EXPECT_FALSE(Parcours::complet());
            EXPECT_EQ(Parcours::modeValide(c.mode), c.masque);
        }
    }
}

// ecran maps the raw mode without validating it. "scan" shares mesPatches with "patches", and
// "build" shares modele with "instant".
TEST(Parcours, EachModeHasItsScreen)
{
    const std::pair<QString, Parcours::Ecran> cas[] = {
        {QStringLiteral("tidy"), Parcours::Ecran::ranger},
        {QStringLiteral("patches"), Parcours::Ecran::mesPatches},
        {QStringLiteral("scan"), Parcours::Ecran::mesPatches},
        {QStringLiteral("instant"), Parcours::Ecran::modele},
        {QStringLiteral("build"), Parcours::Ecran::modele},
        // Until the window appears and makes it valid, anything else shows the template.
        {QStringLiteral("Patches"), Parcours::Ecran::modele},
        {QString(), Parcours::Ecran::modele},
    };
    for (const auto& [mode, ecran] : cas)
        EXPECT_EQ(Parcours::ecran(mode), ecran) << mode.toStdString();
}

TEST(Parcours, DeveloperItemIsLookedForOnceInTheHomeFolder)
{
    tt::test::TempHome home;
    EXPECT_EQ(Parcours::cheminDev(), home.home(QStringLiteral("DEV APP HB/OLD/TesmoraPatch")));
    EXPECT_FALSE(Parcours::devPresent());
    // The flag of this process was taken before the item existed, and stays so.
    const bool auDebut = Parcours::dev();
    EXPECT_FALSE(auDebut);

    // A folder, a plain file and a link all count.
    creer(Parcours::cheminDev());
    EXPECT_TRUE(Parcours::devPresent());
    EXPECT_EQ(Parcours::dev(), auDebut);
    // The folder has to go before a file can be made at the same path.
    QDir(Parcours::cheminDev()).removeRecursively();
    creer(Parcours::cheminDev(), false);
    EXPECT_TRUE(Parcours::devPresent());
    // The plain file is removed first because QFile::link fails when the link path already exists.
    QFile::remove(Parcours::cheminDev());
    // The link points at a path that does not exist, so devPresent has to count the link itself,
    // not its target.
    ASSERT_TRUE(QFile::link(home.home(QStringLiteral("nowhere")), Parcours::cheminDev()));
    EXPECT_TRUE(Parcours::devPresent());
    EXPECT_EQ(Parcours::dev(), auDebut);
}

// Since XOR is commutative, swapping a and b gives the same value.
TEST(Parcours, SignatureVectors)
{
    // Hashes of bundle paths, XORed over the seed: independent of the order.
    const QByteArray a = "/Users/u/Music/Audio Music Apps/Patches/Instrument/A.patch";
    const QByteArray b = "/Users/u/Music/Audio Music Apps/Patches/Instrument/Cordes/B.patch";
    EXPECT_EQ(Parcours::kGraine ^ Parcours::hacherChemin(a), 11478052939771481578ULL);
    EXPECT_EQ(Parcours::kGraine ^ Parcours::hacherChemin(a) ^ Parcours::hacherChemin(b), 55381453384201213ULL);
    EXPECT_EQ(Parcours::kGraine ^ Parcours::hacherChemin(b) ^ Parcours::hacherChemin(a), 55381453384201213ULL);
    // No bytes hash to kGraine itself, so folding in an empty path leaves the seed unchanged.
    EXPECT_EQ(Parcours::hacherChemin(""), Parcours::kGraine);
    // Bytes above 127 are taken unsigned.
    EXPECT_NE(Parcours::hacherChemin(QStringLiteral("é").toUtf8()), Parcours::hacherChemin("e"));
}

TEST(Parcours, SignatureOfAPatchFolder)
{
    tt::test::TempHome home;
    const QString racine = home.home(QStringLiteral("Patches"));
    const QString version = QStringLiteral("1.0");
    // Rebuilds the expected signature from paths relative to racine. Each full path is hashed as
    // UTF-8 and XORed into kGraine, then written as "<count>-<hash>-<version>".
    const auto attendue = [&](const QStringList& bundles) {
        quint64 h = Parcours::kGraine;
        for (const QString& b : bundles)
            h ^= Parcours::hacherChemin((racine + u'/' + b).toUtf8());
        return QStringLiteral("%1-%2-%3").arg(bundles.size()).arg(h).arg(version);
    };

    // A folder that does not exist yet gives just "0", with no hash and no version.
    EXPECT_EQ(Parcours::signaturePatches(racine, version), QStringLiteral("0"));
    creer(racine);
    // An existing empty folder has zero bundles and an unchanged seed, which is what attendue({})
    // returns.
    EXPECT_EQ(Parcours::signaturePatches(racine, version), QStringLiteral("0-1469598103934665603-1.0"));

    creer(racine + QStringLiteral("/A.patch"));
    creer(racine + QStringLiteral("/Cordes/Violons/B.patch"));
    creer(racine + QStringLiteral("/Cordes/Violons/B.patch/Inner.patch"));   // inside a bundle
    creer(racine + QStringLiteral("/.cache/C.patch"));                       // in a hidden folder
    creer(racine + QStringLiteral("/.D.patch"));                             // hidden
    creer(racine + QStringLiteral("/E.PATCH"));                              // capitals
    creer(racine + QStringLiteral("/Outils.app/F.patch"));                   // inside a package
    creer(racine + QStringLiteral("/notes.txt"), false);
    creer(racine + QStringLiteral("/Vieux/G.patchx"));
    // Only A.patch and Cordes/Violons/B.patch count. The search does not enter bundles, hidden
    // entries or .app folders. It matches the extension with case, and it skips the plain file and
    // the other extension.
    EXPECT_EQ(Parcours::signaturePatches(racine, version),
              attendue({QStringLiteral("A.patch"), QStringLiteral("Cordes/Violons/B.patch")}));

    // A move, a new bundle or another version changes it.
    const QString avant = Parcours::signaturePatches(racine, version);
    // The move keeps the count at two, so only the hash part of the signature changes.
    ASSERT_TRUE(QDir().rename(racine + QStringLiteral("/A.patch"), racine + QStringLiteral("/Cordes/A.patch")));
    EXPECT_NE(Parcours::signaturePatches(racine, version), avant);
    EXPECT_EQ(Parcours::signaturePatches(racine, version),
              attendue({QStringLiteral("Cordes/A.patch"), QStringLiteral("Cordes/Violons/B.patch")}));
    // The version given is the last part of the signature.
    EXPECT_TRUE(Parcours::signaturePatches(racine, QStringLiteral("1.1")).endsWith(QStringLiteral("-1.1")));
}
