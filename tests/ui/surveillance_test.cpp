/*
 * Tests the patch-folder watcher. `verifier` works out a signature of the patch root off the main
 * thread and hands it to `appliquer`. When that signature differs from the stored one
 * (`dernierCompte`), `appliquer` reloads the library and stores the new value. Because the answer
 * comes back later, the tests poll the stored signature and spy on `chargementChanged`, then wait
 * for each triggered load before going on. The `Veille` tests cover which folders are watched
 * (`aSurveiller`) and how bursts of file-system events become a single callback once the folder
 * has been quiet for `kCalme`.
 */
#include "ui/surveillance.h"

#include "ui/parcours.h"

#include "fenetretest.h"

#include "state/version.h"
#include "library/bibliotheque.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <QDir>
#include <QSignalSpy>

namespace {

// Waits until the stored signature is the given one.
bool attendreSignature(const QString& signature)
{
    // Polls for up to 10 s while the event loop runs, because `verifier` returns before the
    // signature is computed and stored. A timeout returns false, so the ASSERT fails instead of
    // hanging.
    return QTest::qWaitFor([&] { return SurveillancePatches::dernierCompte() == signature; }, 10000);
}

} // namespace

TEST(SurveillancePatches, ReloadsOnlyWhenTheSignatureChanges)
{
    fenetre::Fenetre f;
    Bibliotheque& bib = f.etat->bib();
    const QString racine = Bibliotheque::racineLogic();
    // Creates one bundle under the root, so the first signature counts one patch; the "1-" prefix
    // checked below follows from that.
    QDir().mkpath(racine + QStringLiteral("/Acme/Cordes/Violons.patch"));
    // Precondition for the first step: with nothing stored, any signature differs, so the first
    // check must reload.
    EXPECT_EQ(SurveillancePatches::dernierCompte(), QString());

    // First check of all: nothing stored, so it reloads and stores.
    QSignalSpy debuts(&bib, &Bibliotheque::chargementChanged);
    SurveillancePatches::verifier(bib, false);
    // Computed the same way `verifier` does, with the application version, so the expected value
    // matches the one it stores.
    const QString premiere = Parcours::signaturePatches(racine, versionApp());
    ASSERT_TRUE(attendreSignature(premiere));
    EXPECT_TRUE(premiere.startsWith(QStringLiteral("1-")));
    ASSERT_FALSE(debuts.isEmpty());
    // Lets the triggered load finish so it does not overlap the next check's load and its spy.
    fenetre::attendreChargement(*f.etat);

    // Nothing changed: stored again, no load.
    debuts.clear();
    SurveillancePatches::verifier(bib, false);
    // A fixed wait rather than a poll, because the absence of a signal can only be judged after
    // the asynchronous answer has had time to arrive.
    QTest::qWait(200);
    EXPECT_TRUE(debuts.isEmpty());
    EXPECT_EQ(SurveillancePatches::dernierCompte(), premiere);

    // A new bundle: a full reload.
    QDir().mkpath(racine + QStringLiteral("/Acme/Cordes/Altos.patch"));
    // A second bundle changes the signature, so the stored one no longer matches and a reload
    // follows.
    SurveillancePatches::verifier(bib, false);
    const QString seconde = Parcours::signaturePatches(racine, versionApp());
    ASSERT_TRUE(attendreSignature(seconde));
    EXPECT_FALSE(debuts.isEmpty());
    fenetre::attendreChargement(*f.etat);
}

TEST(SurveillancePatches, DoesNothingWhileARunIsOn)
{
    fenetre::Fenetre f;
    Bibliotheque& bib = f.etat->bib();
    QDir().mkpath(Bibliotheque::racineLogic() + QStringLiteral("/Acme/Cordes/Violons.patch"));
    // A stale value that cannot match any real signature, so a check made outside a run would
    // reload.
    SurveillancePatches::setDernierCompte(QStringLiteral("ancienne"));

    QSignalSpy debuts(&bib, &Bibliotheque::chargementChanged);
    // True means a run is in progress: the check must neither start a load nor overwrite the
    // stored value.
    SurveillancePatches::verifier(bib, true);
    QTest::qWait(300);
    EXPECT_TRUE(debuts.isEmpty());
    EXPECT_EQ(SurveillancePatches::dernierCompte(), QStringLiteral("ancienne"));

    // The change is seen at the next check once the run is over.
    SurveillancePatches::verifier(bib, false);
    // The default arguments are expected to give the same signature as the explicit root and
    // version used above.
    ASSERT_TRUE(attendreSignature(Parcours::signaturePatches()));
    EXPECT_FALSE(debuts.isEmpty());
    fenetre::attendreChargement(*f.etat);
}

TEST(SurveillancePatches, TheMainThreadStepStoresEverySignature)
{
    fenetre::Fenetre f;
    Bibliotheque& bib = f.etat->bib();
    // `appliquer` returns whether it reloaded: true for a string that differs from the stored one,
    // false at the next call for the same string. Any different string counts as a change and is
    // stored as given.
    EXPECT_TRUE(SurveillancePatches::appliquer(bib, QStringLiteral("0")));
    fenetre::attendreChargement(*f.etat);
    EXPECT_EQ(SurveillancePatches::dernierCompte(), QStringLiteral("0"));
    EXPECT_FALSE(SurveillancePatches::appliquer(bib, QStringLiteral("0")));
    EXPECT_TRUE(SurveillancePatches::appliquer(bib, QStringLiteral("0-1469598103934665603-0.1")));
    fenetre::attendreChargement(*f.etat);
    EXPECT_EQ(SurveillancePatches::dernierCompte(), QStringLiteral("0-1469598103934665603-0.1"));
}

TEST(SurveillancePatches, ALibraryGoneBeforeTheAnswerIsLeftAlone)
{
    fenetre::Fenetre f;
    // The check is started and its owning state destroyed before the answer arrives; the answer
    // must then find no library.
    SurveillancePatches::verifier(f.etat->bib(), false);
    f.etat.reset();
    QTest::qWait(200);
    // The answer found no library: nothing was stored.
    EXPECT_EQ(SurveillancePatches::dernierCompte(), QString());
}

TEST(SurveillancePatches, WatchedFoldersAreTheOnesTheSignatureWalks)
{
    // The temporary home makes `racineLogic` resolve inside a fresh folder, so the expected
    // ancestors are known.
    tt::test::TempHome home;
    const QString racine = Bibliotheque::racineLogic();
    // No patch folder yet: its nearest parent that exists, for its creation, but
    // nothing outside the home folder.
    EXPECT_EQ(SurveillancePatches::Veille::aSurveiller(racine), QStringList{QDir::cleanPath(home.home())});
    QDir().mkpath(home.home(QStringLiteral("Music")));
    // Once the intermediate folder exists, it becomes the nearest existing ancestor and replaces
    // the home in the list.
    EXPECT_EQ(SurveillancePatches::Veille::aSurveiller(racine), QStringList{home.home(QStringLiteral("Music"))});
    {
        tt::ScopedServices ailleurs;
        // With the roots placed under a folder that does not exist, the expected list is empty, so
        // the search for an existing parent does not climb above that folder.
        ailleurs.set(tt::Roots::under(home.home(QStringLiteral("absent"))));
        EXPECT_TRUE(SurveillancePatches::Veille::aSurveiller(Bibliotheque::racineLogic()).isEmpty());
    }

    // Each path exercises one rule: content inside a .patch bundle, a dot folder, an .app bundle,
    // an ordinary sibling, and a name with digits and a space, which is kept.
    for (const char* dossier : {"/Acme/Cordes/Violons.patch/Interne", "/Acme/.cache/X", "/Acme/Kontakt.app/Contents",
                                "/Beta", "/Acme/Cordes/02 Longs"})
        QDir().mkpath(racine + QString::fromUtf8(dossier));
    // Only the root and ordinary folders appear, in sorted order. Bundles, dot folders, .app
    // folders and everything below them are left out.
    EXPECT_EQ(SurveillancePatches::Veille::aSurveiller(racine),
              (QStringList{racine, racine + QStringLiteral("/Acme"), racine + QStringLiteral("/Acme/Cordes"),
                           racine + QStringLiteral("/Acme/Cordes/02 Longs"), racine + QStringLiteral("/Beta")}));
}

TEST(SurveillancePatches, TheWatchAsksForACheckOnceTheFolderIsQuiet)
{
    tt::test::TempHome home;
    const QString racine = Bibliotheque::racineLogic();
    // Only the root's parent is made, so the watch starts there and sees the root being created.
    QDir().mkpath(QFileInfo(racine).absolutePath());
    int appels = 0;
    // The callback only counts requests for a check; the test never runs a real check.
    SurveillancePatches::Veille veille([&] { ++appels; });
    const auto surveille = [&](const QString& dossier) {
        // Polls because the list of watched folders is updated asynchronously after new folders
        // appear.
        return QTest::qWaitFor([&] { return veille.dossiers().contains(dossier); }, 10000);
    };
    const auto appele = [&](int n) { return QTest::qWaitFor([&] { return appels >= n; }, 10000); };

    // The folder is made: one check, and the folder is watched from then on.
    ASSERT_TRUE(surveille(QFileInfo(racine).absolutePath()));
    QDir().mkpath(racine + QStringLiteral("/Acme/Cordes"));
    ASSERT_TRUE(appele(1));
    ASSERT_TRUE(surveille(racine + QStringLiteral("/Acme/Cordes")));
    // Lets stray events settle and takes the count as a baseline, so extra calls from the creation
    // do not skew later comparisons.
    QTest::qWait(100);
    const int apresCreation = appels;

    // Several bundles at once give one check, after the quiet time.
    for (const char* nom : {"/Violons.patch", "/Altos.patch", "/Cellos.patch"})
        QDir().mkpath(racine + QStringLiteral("/Acme/Cordes") + QString::fromUtf8(nom));
    // Three creations inside one quiet period must collapse into a single call.
    ASSERT_TRUE(appele(apresCreation + 1));
    // Waiting out `kCalme` plus a margin shows that no second, late call follows.
    QTest::qWait(int(SurveillancePatches::Veille::kCalme.count()) + 300);
    EXPECT_EQ(appels, apresCreation + 1);
    // Nothing inside a bundle is watched.
    EXPECT_FALSE(veille.dossiers().contains(racine + QStringLiteral("/Acme/Cordes/Violons.patch")));

    // A removed bundle is a change too.
    QDir(racine + QStringLiteral("/Acme/Cordes/Altos.patch")).removeRecursively();
    // A deletion must also produce a call, counted from the same baseline.
    ASSERT_TRUE(appele(apresCreation + 2));
}
