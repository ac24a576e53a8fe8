// Scan roots: volumes, fixed folders, the vendors' library folders, the user's
// folders, without duplicates or nesting.

#include "disks/disques.h"
#include "disquestest.h"
#include "platform/defaults.h"
#include "platform/plist.h"
#include "platform/roots.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using tt::test::ecrire;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Creates the folder with its parents and returns the path, so a call can sit inside an
// expression. A failed mkpath goes unnoticed here.
QString dossier(const QString& chemin)
{
    QDir().mkpath(chemin);
    return chemin;
}

} // namespace

TEST(Racines, SansDoublons)
{
    // Trailing slashes and ".." are resolved, and equal paths merge. A path inside another listed
    // path is dropped ("/Users/Shared/Libraries", "/V/Samples/Sub/"), but "/V/SamplesX" stays
    // because it only shares characters with "/V/Samples". The mixed input comes back in sorted
    // order.
    EXPECT_EQ(Disques::sansDoublons({u8("/Users/Shared/Libraries"), u8("/Users/Shared"), u8("/V/SamplesX"), u8("/V/Samples"),
                                     u8("/a/Lib/"), u8("/a/Lib"), u8("/a/b/../Lib"), u8("/V/Samples/Sub/")}),
              (QStringList{u8("/Users/Shared"), u8("/V/Samples"), u8("/V/SamplesX"), u8("/a/Lib")}));
    EXPECT_TRUE(Disques::sansDoublons({}).isEmpty());
}

// Added folders are stored under the defaults key "vkmDossiersBanques". A value there that is not
// a list of strings reads as no folders.
TEST(Racines, AddedFoldersLiveInTheUserDefaults)
{
    tt::test::TempHome home;
    EXPECT_TRUE(Disques::dossiersAjoutes().isEmpty());
    Disques::setDossiersAjoutes({u8("/a"), u8("/b")});
    EXPECT_EQ(tt::Defaults::stringList(u8("vkmDossiersBanques")), (QStringList{u8("/a"), u8("/b")}));
    EXPECT_EQ(Disques::dossiersAjoutes(), (QStringList{u8("/a"), u8("/b")}));
    tt::Defaults::setValue(u8("vkmDossiersBanques"), 3);
    EXPECT_TRUE(Disques::dossiersAjoutes().isEmpty());
}

TEST(Racines, VolumesFixedFoldersAndUserFolders)
{
    tt::test::TempHome home;
    const QString v = tt::volumesPath();
    dossier(v + u8("/Samples"));
    dossier(v + u8("/SamplesX"));
    dossier(v + u8("/Time Machine Backups"));
    dossier(v + u8("/TimeMachine"));
    dossier(v + u8("/com.apple.TimeMachine.localsnapshots"));
    dossier(v + u8("/.hidden"));
    // Time Machine folders, the hidden folder and the link back to "/" must all stay out of the
    // roots; only the two real sample folders count.
    QFile::link(u8("/"), v + u8("/Macintosh HD"));

    // With no vendor software and no user folders: the fixed folders that exist.
    EXPECT_EQ(Disques::racinesParDefaut(), (QStringList{v + u8("/Samples"), v + u8("/SamplesX")}));

    dossier(home.base() + u8("/Shared/Libraries"));
    dossier(home.home(u8("Music")));
    dossier(tt::libraryPath(u8("Application Support/Spitfire Audio")));
    // The added "Shared/Libraries" folds into the fixed "Shared" root and "Samples/" merges with
    // the volume entry. "Elsewhere" is kept though it was never created, while the Spitfire
    // support folder and Music join as folders that exist.
    Disques::setDossiersAjoutes({home.base() + u8("/Shared/Libraries"), v + u8("/Samples/"), home.base() + u8("/Elsewhere")});
    EXPECT_EQ(Disques::racinesParDefaut(),
              (QStringList{home.base() + u8("/Elsewhere"), tt::libraryPath(u8("Application Support/Spitfire Audio")),
                           home.base() + u8("/Shared"), v + u8("/Samples"), v + u8("/SamplesX"), home.home(u8("Music"))}));
}

TEST(Racines, LibraryFoldersInTheVendorsSettings)
{
    tt::test::TempHome home;
    const QString v = tt::volumesPath();
    const QString niPrefs = tt::libraryPath(u8("Preferences"));
    const QString niSupport = home.home(u8("Library/Application Support/Native Instruments"));
    const QString sfSupport = tt::libraryPath(u8("Application Support/Spitfire Audio"));
    // dossier returns the path, so sfLibs both exists on disk and is the value expected in the
    // result.
    const QString sfLibs = dossier(home.home(u8("Library/Application Support/Spitfire Audio/Libraries")));

    // A preference list: an old colon path, a "~" path, a file URL, a file inside a library.
    dossier(v + u8("/Samples/Kontakt/Strings"));
    dossier(home.home(u8("Libs/Lib1")));
    dossier(v + u8("/Samples/FileLib"));
    ecrire(v + u8("/Samples/Lib/Lib.nicnt"));
    dossier(v + u8("/Samples/Gone.app"));
    // Each value shows a rule. The colon path resolves below the volumes root, and "~" expands to
    // the home. The file URL loses its scheme, and the number 3 is ignored. The .nicnt file gives
    // its folder, and a ".app" folder is dropped. The missing folder, the bare home and the short
    // "/tmp" are also left out.
    QVariantMap prefs{
        {u8("ContentDir"), u8("Samples:Kontakt:Strings")},
        {u8("list"), QVariantList{u8("~/Libs/Lib1"), u8("file://") + v + u8("/Samples/FileLib"), 3}},
        {u8("nested"), QVariantMap{{u8("x"), v + u8("/Samples/Lib/Lib.nicnt")}, {u8("app"), v + u8("/Samples/Gone.app")}}},
        {u8("missing"), v + u8("/Samples/Missing")},
        {u8("home"), home.home()},
        {u8("short"), u8("/tmp")},
    };
    ASSERT_TRUE(tt::Plist::writeFile(niPrefs + u8("/com.native-instruments.Kontakt.plist"), prefs, tt::Plist::Format::Binary));
    ASSERT_TRUE(tt::Plist::writeFile(niPrefs + u8("/com.other.plist"),
                                     QVariantMap{{u8("x"), v + u8("/Samples/Other")}}, tt::Plist::Format::Xml));
    // "Other" exists, yet it is absent from the result: only the preference file named for Native
    // Instruments is read. The broken one next to it is skipped without failing the scan.
    dossier(v + u8("/Samples/Other"));
    ecrire(niPrefs + u8("/com.native-instruments.Broken.plist"), "not a plist");

    // Settings files of a support folder: escaped slashes, paths inside text, a
    // rejected folder under the vendor's own Library folder, an accepted one under Spitfire's.
    QString echappe = v + u8("/Escaped");
    dossier(echappe);
    // The slashes are escaped as in JSON text, so the path must be found with "\/" read as "/".
    echappe.replace(u8("/"), u8("\\/"));
    // "Foo" lies under the vendor's own support folder and is rejected even though it exists. The
    // Spitfire "Libraries" folder found in b.xml is accepted. "  …/Trim  " is found with its
    // blanks trimmed.
    ecrire(niSupport + u8("/Service/a.json"), ("{\"p\":\"" + echappe + "\", \"q\":\"" + niSupport + "/Foo\"}").toUtf8());
    dossier(niSupport + u8("/Foo"));
    ecrire(niSupport + u8("/b.xml"), ("<path>" + sfLibs + "</path><path>  " + v + "/Samples/Trim  </path>").toUtf8());
    dossier(v + u8("/Samples/Trim"));
    // Three levels down is read, four is not; other extensions are not read.
    dossier(v + u8("/Deep3"));
    dossier(v + u8("/Deep4"));
    // c.txt sits at 1/2 below the support folder and is read; d.txt at 1/2/3 is not, so Deep3
    // appears and Deep4 does not. The ".doc" file is never read, so Doc is left out.
    ecrire(niSupport + u8("/1/2/c.txt"), (v + u8("/Deep3")).toUtf8());
    ecrire(niSupport + u8("/1/2/3/d.txt"), (v + u8("/Deep4")).toUtf8());
    dossier(v + u8("/Doc"));
    ecrire(niSupport + u8("/e.doc"), (v + u8("/Doc")).toUtf8());
    // At most 300 settings files per support folder.
    dossier(v + u8("/P299"));
    dossier(v + u8("/P300"));
    // The loop writes 301 files, f000 to f300. The zero padding makes name order match number
    // order, so f299 is the 300th file read (P299 is kept) and f300 the 301st (P300 is dropped).
    for (int i = 0; i <= 300; ++i) {
        const QString texte = i == 299 ? v + u8("/P299") : i == 300 ? v + u8("/P300") : QString();
        ecrire(sfSupport + QStringLiteral("/f%1.ini").arg(i, 3, 10, QChar(u'0')), texte.toUtf8());
    }

    EXPECT_EQ(Disques::racinesDesLecteurs(),
              (QStringList{v + u8("/Deep3"), v + u8("/Escaped"), v + u8("/P299"), v + u8("/Samples/FileLib"),
                           v + u8("/Samples/Kontakt/Strings"), v + u8("/Samples/Lib"), v + u8("/Samples/Trim"),
                           sfLibs, home.home(u8("Libs/Lib1"))}));
}
