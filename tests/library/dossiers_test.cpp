/*
 * Checks where the application's folders lie, how templates are copied in from the shipped and
 * older folders, the order in which templates are looked up, how work and generation projects are
 * made, and how a Logic application is chosen. Each test builds a TempHome, so every path resolves
 * inside a temporary home that the next test does not see. SimDesktop records trashed paths, open
 * requests, running applications and default applications, which the tests then inspect. The
 * helpers write and read one marker file per package, so a test can tell which source folder a
 * template copy came from.
 */
#include "library/dossiers.h"

#include "library/services.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/plist.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "platform/workspace.h"
#include "simdesktop/simdesktop.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// An empty project package holding one marker file that tells where it came from.
QString paquet(const tt::test::TempHome& home, const QString& dossier, const QString& nom, const QByteArray& origine)
{
    // No folder is made beforehand: the package comes into being through the marker write, and the
    // returned path lets a test add more files or links inside it.
    const QString chemin = tt::joinPath(dossier, nom);
    home.write(tt::joinPath(chemin, QStringLiteral("Resources/origine.txt")), origine);
    return chemin;
}

QByteArray origine(const QString& paquet)
{
    // The marker's text ("livre", "ancien", "moi", "vierge") names the source that a copy came
    // from.
    return tt::test::readFile(tt::joinPath(paquet, QStringLiteral("Resources/origine.txt")));
}

QString livres()
{
    // The folder of templates shipped with the application, under its resources.
    return tt::resourcesPath(QStringLiteral("Stems"));
}

// An installed Logic in the Applications folder.
QString logicInstallee(const QString& nom, const QString& version)
{
    // Only a bundle identifier and, when given, a short version are written; an empty version
    // leaves that key out, which gives a Logic with no version.
    const QString bundle = tt::applicationsPath(nom);
    QVariantMap info{{QStringLiteral("CFBundleIdentifier"), QString::fromUtf16(tt::kIdentifiantLogic)}};
    if (!version.isEmpty())
        info.insert(QStringLiteral("CFBundleShortVersionString"), version);
    // Contents is made first so that the plist has a folder to be written into.
    QDir().mkpath(tt::joinPath(bundle, QStringLiteral("Contents")));
    tt::Plist::writeFile(tt::joinPath(bundle, QStringLiteral("Contents/Info.plist")), info, tt::Plist::Format::Xml);
    return bundle;
}

} // namespace

TEST(Dossiers, FoldersLieUnderTheHomeAndTravailIsCreatedOnRead)
{
    tt::test::TempHome home;
    EXPECT_EQ(Dossiers::racine(), home.home(QStringLiteral("Music/TesmoraTemplate")));
    EXPECT_EQ(Dossiers::stems(), home.home(QStringLiteral("Music/TesmoraTemplate/Stems")));
    EXPECT_EQ(Dossiers::ancienStems(), home.home(QStringLiteral("Music/TesmoraPatch/Stems")));
    // Reading the paths creates nothing; only travail() creates its folder, and the root along
    // with it.
    EXPECT_FALSE(QFileInfo::exists(Dossiers::racine()));
    EXPECT_TRUE(QFileInfo(Dossiers::travail()).isDir());
    EXPECT_EQ(Dossiers::travail(), home.home(QStringLiteral("Music/TesmoraTemplate/_import")));
}

TEST(Dossiers, InstallPrefersShippedTemplatesAndNeverReplacesTheUsersCopy)
{
    tt::test::TempHome home;
    paquet(home, livres(), QStringLiteral("Stems.logicx"), "livre");
    paquet(home, livres(), QStringLiteral("Vierge.logicx"), "livre");
    paquet(home, Dossiers::ancienStems(), QStringLiteral("Stems.logicx"), "ancien");
    paquet(home, Dossiers::ancienStems(), QStringLiteral("ReverbBus.logicx"), "ancien");

    // A name present in both sources is taken from the shipped folder ("livre"), while a name
    // found only in the old folder is copied from there.
    Dossiers::installer();
    const QString stems = Dossiers::stems();
    EXPECT_EQ(origine(tt::joinPath(stems, QStringLiteral("Stems.logicx"))), "livre");
    EXPECT_EQ(origine(tt::joinPath(stems, QStringLiteral("ReverbBus.logicx"))), "ancien");
    EXPECT_EQ(origine(tt::joinPath(stems, QStringLiteral("Vierge.logicx"))), "livre");
    // No temporary copies left behind.
    EXPECT_EQ(QDir(stems).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);

    // The user edits a template: later launches keep it, and the lookup finds it.
    home.write(tt::joinPath(stems, QStringLiteral("Stems.logicx/Resources/origine.txt")), "moi");
    // A second install leaves an existing copy alone, so the user's edit survives.
    Dossiers::installer();
    EXPECT_EQ(origine(tt::joinPath(stems, QStringLiteral("Stems.logicx"))), "moi");
    // The lookup returns the user's copy in the Stems folder.
    EXPECT_EQ(Dossiers::modele(QStringLiteral("Stems.logicx")), tt::joinPath(stems, QStringLiteral("Stems.logicx")));
}

TEST(Dossiers, LookupOrderCoversShippedOldAndParentFolders)
{
    tt::test::TempHome home;
    // The folder that holds the old Stems folder, the last place searched.
    const QString ancienParent = QFileInfo(Dossiers::ancienStems()).absolutePath();
    paquet(home, ancienParent, QStringLiteral("Stems-170-225.logicx"), "parent");
    // Each source added below takes priority over the one before it: shipped, then the old Stems
    // folder, then its parent.
    EXPECT_EQ(Dossiers::modele(QStringLiteral("Stems-170-225.logicx")), tt::joinPath(ancienParent, QStringLiteral("Stems-170-225.logicx")));
    paquet(home, Dossiers::ancienStems(), QStringLiteral("Stems-170-225.logicx"), "ancien");
    EXPECT_EQ(Dossiers::modele(QStringLiteral("Stems-170-225.logicx")), tt::joinPath(Dossiers::ancienStems(), QStringLiteral("Stems-170-225.logicx")));
    paquet(home, livres(), QStringLiteral("Stems-170-225.logicx"), "livre");
    EXPECT_EQ(Dossiers::modele(QStringLiteral("Stems-170-225.logicx")), tt::joinPath(livres(), QStringLiteral("Stems-170-225.logicx")));
    // Variants are found, never installed.
    Dossiers::installer();
    // Names outside the installed set are only looked up and never copied into the Stems folder.
    EXPECT_FALSE(QFileInfo::exists(tt::joinPath(Dossiers::stems(), QStringLiteral("Stems-170-225.logicx"))));
    // A name present in no folder gives an empty optional.
    EXPECT_FALSE(Dossiers::modele(QStringLiteral("ReverbBus.logicx")));
}

TEST(Dossiers, WithoutAnySourceNothingIsCreatedOrFound)
{
    tt::test::TempHome home;
    Dossiers::installer();
    // With no source at all, the Stems folder is never created.
    EXPECT_FALSE(QFileInfo::exists(Dossiers::stems()));
    for (const QString& nom : Dossiers::modeles())
        EXPECT_FALSE(Dossiers::modele(nom)) << nom.toStdString();
    // Both project builders need a Vierge template, so they fail when none is found.
    EXPECT_FALSE(Dossiers::projetGeneration());
    EXPECT_FALSE(Dossiers::projetTemplate());
}

TEST(Dossiers, OnlyTheOldApplicationsBlankProjectIsInstalled)
{
    tt::test::TempHome home;
    paquet(home, Dossiers::ancienStems(), QStringLiteral("Vierge.logicx"), "ancien");
    Dossiers::installer();
    EXPECT_EQ(Dossiers::modele(QStringLiteral("Vierge.logicx")), tt::joinPath(Dossiers::stems(), QStringLiteral("Vierge.logicx")));
    // The earlier application's folder is only read.
    EXPECT_EQ(QDir(Dossiers::ancienStems()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Vierge.logicx")});
}

TEST(Dossiers, BuildWorkProjectsAreNumberedWithinTheSameMinute)
{
    tt::test::TempHome home;
    std::optional<QString> a, b, c;
    {
        // The clock is fixed at 14:05:12; names are built to the minute, so calls within that
        // minute collide and get a number.
        tt::test::VirtualTime horloge(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 12)));
        paquet(home, livres(), QStringLiteral("Vierge.logicx"), "vierge");

        a = Dossiers::projetTemplate();
        b = Dossiers::projetTemplate();
        // Ten seconds later it is still 14:05, so the third name becomes "(3)" and not a new
        // minute.
        horloge->advance(std::chrono::seconds(10));
        c = Dossiers::projetTemplate();
    }

    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(*a, tt::joinPath(Dossiers::travail(), QStringLiteral("Template 2025-03-07 14h05.logicx")));
    EXPECT_EQ(*b, tt::joinPath(Dossiers::travail(), QStringLiteral("Template 2025-03-07 14h05 (2).logicx")));
    EXPECT_EQ(*c, tt::joinPath(Dossiers::travail(), QStringLiteral("Template 2025-03-07 14h05 (3).logicx")));
    // Each work project is a copy of the Vierge template.
    EXPECT_EQ(origine(*c), "vierge");
}

TEST(Dossiers, AWorkProjectKeepsTheLinksOfItsTemplateAsTheirOwnText)
{
    tt::test::TempHome home;
    const QString vierge = paquet(home, livres(), QStringLiteral("Vierge.logicx"), "vierge");
    home.write(tt::joinPath(vierge, QStringLiteral("Alternatives/000/ProjectData")), "data");
    // A relative link from Alternatives/000 back to the template's marker file.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../Resources/origine.txt"),
                            tt::joinPath(vierge, QStringLiteral("Alternatives/000/Origine"))));

    const std::optional<QString> travail = Dossiers::projetTemplate();
    ASSERT_TRUE(travail);
    const QString lien = tt::joinPath(*travail, QStringLiteral("Alternatives/000/Origine"));
    // The link text is copied as it stands, so inside the copy it resolves to the copy's own
    // marker.
    EXPECT_EQ(QFileInfo(lien).symLinkTarget(), tt::joinPath(*travail, QStringLiteral("Resources/origine.txt")));
    // A write through the work project's link never reaches the template.
    QFile f(lien);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("changed");
    f.close();
    // projetTemplate also installed Vierge into the Stems folder; neither that copy nor the
    // shipped one sees the write.
    EXPECT_EQ(origine(tt::joinPath(Dossiers::stems(), QStringLiteral("Vierge.logicx"))), "vierge");
    EXPECT_EQ(origine(vierge), "vierge");
    EXPECT_EQ(origine(*travail), "changed");
}

TEST(Dossiers, GenerationProjectIsReplacedThroughTheTrash)
{
    tt::test::TempHome home;
    tt::sim::SimDesktop desk;
    paquet(home, livres(), QStringLiteral("Vierge.logicx"), "vierge");
    const std::optional<QString> premier = Dossiers::projetGeneration();
    ASSERT_TRUE(premier);
    // The generation project has a fixed name in the work folder, not a timestamped one.
    EXPECT_EQ(*premier, tt::joinPath(Dossiers::travail(), QStringLiteral("Génération de patches.logicx")));
    // On the first call there is nothing to replace, so nothing is trashed.
    EXPECT_TRUE(desk.trashed().isEmpty());
    home.write(tt::joinPath(*premier, QStringLiteral("Resources/travail.txt")), "ancienne copie");

    const std::optional<QString> second = Dossiers::projetGeneration();
    ASSERT_TRUE(second);
    // The second call reuses the same path, after the old copy went to the trash and a fresh copy
    // of Vierge was made.
    EXPECT_EQ(*second, *premier);
    EXPECT_FALSE(QFileInfo::exists(tt::joinPath(*second, QStringLiteral("Resources/travail.txt"))));
    EXPECT_EQ(origine(*second), "vierge");
    // The old copy went through the workspace's Trash, inside the temporary home.
    EXPECT_EQ(desk.trashed(), QStringList{*premier});
    // The trashed package keeps what the user had written into it.
    EXPECT_EQ(tt::test::readFile(tt::joinPath(desk.trashPath(), QStringLiteral("Génération de patches.logicx/Resources/travail.txt"))),
              "ancienne copie");
}

TEST(Dossiers, AGenerationProjectThatCannotGoToTheTrashStaysAndNoNewOneIsMade)
{
    // Only these three members are overridden; the test depends on trashing failing with this
    // workspace.
    struct SansCorbeille final : tt::IWorkspace {
        void relaunchSelf(std::function<void(bool)>) override {}
        bool openUrl(const QUrl&) override { return false; }
        bool reveal(const QString&) override { return false; }
    };
    tt::test::TempHome home;
    // The workspace is installed only for this scope, so later tests get the usual one back.
    tt::ScopedServices scope;
    scope.install<tt::IWorkspace>(std::make_shared<SansCorbeille>());
    paquet(home, livres(), QStringLiteral("Vierge.logicx"), "vierge");
    const std::optional<QString> premier = Dossiers::projetGeneration();
    ASSERT_TRUE(premier);
    home.write(tt::joinPath(*premier, QStringLiteral("Resources/travail.txt")), "ancienne copie");
    // When the old copy cannot be trashed, no new project is made, the call returns an empty
    // optional, and the old copy keeps its content.
    EXPECT_FALSE(Dossiers::projetGeneration());
    EXPECT_EQ(tt::test::readFile(tt::joinPath(*premier, QStringLiteral("Resources/travail.txt"))), "ancienne copie");
}

TEST(Dossiers, ResetSendsTemplatesToTheTrashAndInstallsTheSourcesAgain)
{
    tt::test::TempHome home;
    tt::sim::SimDesktop desk;
    paquet(home, livres(), QStringLiteral("Stems.logicx"), "livre");
    paquet(home, livres(), QStringLiteral("Vierge.logicx"), "livre");
    paquet(home, Dossiers::ancienStems(), QStringLiteral("ReverbBus.logicx"), "ancien");
    // The user's Stems and Vierge are edited; ReverbBus is missing; a template
    // that no source can replace stays.
    paquet(home, Dossiers::stems(), QStringLiteral("Stems.logicx"), "moi");
    paquet(home, Dossiers::stems(), QStringLiteral("Vierge.logicx"), "moi");

    // Reset trashes the edited Stems and Vierge, copies them again from the shipped folder, and
    // installs the missing ReverbBus from the old folder.
    Dossiers::reinitialiser();
    EXPECT_EQ(origine(tt::joinPath(Dossiers::stems(), QStringLiteral("Stems.logicx"))), "livre");
    EXPECT_EQ(origine(tt::joinPath(Dossiers::stems(), QStringLiteral("Vierge.logicx"))), "livre");
    EXPECT_EQ(origine(tt::joinPath(Dossiers::stems(), QStringLiteral("ReverbBus.logicx"))), "ancien");
    // The order of trashing is not fixed, so the list is sorted before it is compared.
    QStringList jetes = desk.trashed();
    jetes.sort();
    EXPECT_EQ(jetes, (QStringList{tt::joinPath(Dossiers::stems(), QStringLiteral("Stems.logicx")),
                                  tt::joinPath(Dossiers::stems(), QStringLiteral("Vierge.logicx"))}));
    EXPECT_EQ(origine(tt::joinPath(desk.trashPath(), QStringLiteral("Stems.logicx"))), "moi");

    QDir(livres()).removeRecursively();
    QDir(Dossiers::ancienStems()).removeRecursively();
    // With every source gone, nothing can replace the templates, so they all stay and the trash
    // count stays at two.
    Dossiers::reinitialiser();
    for (const QString& nom : Dossiers::modeles())
        EXPECT_TRUE(QFileInfo::exists(tt::joinPath(Dossiers::stems(), nom))) << nom.toStdString();
    EXPECT_EQ(desk.trashed().size(), 2);
}

TEST(Dossiers, WorkingCopiesAreNamedANameASpaceDigitsAndLogicx)
{
    const struct {
        const char* nom;
        bool copie;
    } cas[] = {
        {"Stems 1700000000.logicx", true},
        {"ReverbBus 1.logicx", true},
        {"Mon modèle 2 1700000000.logicx", true},
        {"Mode\u0300le 1700000000.logicx", true},
        {"Stems  1700000000.logicx", true},        // the copy of "Stems "
        {" 1700000000.logicx", false},             // no name
        {"1700000000.logicx", false},
        {"Stems .logicx", false},
        {"Stems 17000x.logicx", false},
        {"Stems 1700000000 (2).logicx", false},
        {"Stems 1700000000.logicx.zip", false},
        {"Stems_1700000000.logicx", false},
        {"Template 2026-12-16 20h31.logicx", false},
        {"notes.txt", false},
    };
    // A copy is a non-empty name, one space, digits only and ".logicx" at the end: the name may
    // itself end in a space or hold combining accents, while an underscore, a "(2)" suffix,
    // letters among the digits or any extra extension rejects it.
    for (const auto& c : cas)
        EXPECT_EQ(Dossiers::estCopieDeTravail(QString::fromUtf8(c.nom)), c.copie) << c.nom;
}

TEST(Dossiers, VersionsCompareDigitRunsByValue)
{
    struct Cas {
        const char* a;
        const char* b;
        int signe;
    };
    const Cas cas[] = {
        {"10.10", "10.9", 1}, {"11.0", "10.8.1", 1}, {"10.8.1", "10.8", 1}, {"0", "10.4", -1},
        {"11.1", "11.1", 0},  {"10.08", "10.8", 0},  {"12", "9.9.9", 1},    {"11.0b2", "11.0b10", -1},
    };
    for (const Cas& c : cas) {
        // Digit runs compare as numbers: "10.08" equals "10.8", "10.10" is above "10.9", an extra
        // component ranks higher ("10.8.1" above "10.8"), and "b2" comes before "b10".
        const int r = Dossiers::comparerVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Only the sign of the result is checked, so both sides are brought down to -1, 0 or 1.
        EXPECT_EQ((r > 0) - (r < 0), c.signe) << c.a << " / " << c.b;
        // Swapping the arguments must flip the sign.
        EXPECT_EQ((r > 0) - (r < 0), -((Dossiers::comparerVersions(QString::fromUtf8(c.b), QString::fromUtf8(c.a)) > 0)
                                       - (Dossiers::comparerVersions(QString::fromUtf8(c.b), QString::fromUtf8(c.a)) < 0)));
    }
}

TEST(DossiersLogic, RunningLogicWinsAndIsRemembered)
{
    tt::test::TempHome home;
    tt::sim::SimDesktop desk;
    logicInstallee(QStringLiteral("Logic Pro 12.app"), QStringLiteral("12.0"));
    // A running Logic outside the Applications folder is preferred over the installed 12.0.
    desk.addApp(QString::fromUtf16(tt::kIdentifiantLogic), QStringLiteral("Logic Pro"), QStringLiteral("/Volumes/Autre/Logic Pro.app"));
    EXPECT_EQ(Dossiers::logicAUtiliser(), QStringLiteral("/Volumes/Autre/Logic Pro.app"));
    // The running application's path is stored under "logicApp".
    EXPECT_EQ(tt::Defaults::stringValue(QStringLiteral("logicApp")), QStringLiteral("/Volumes/Autre/Logic Pro.app"));
}

TEST(DossiersLogic, DecisionTableWhenLogicIsNotRunning)
{
    tt::test::TempHome home;
    tt::sim::SimDesktop desk;
    const QString v109 = logicInstallee(QStringLiteral("Logic Pro 10.9.app"), QStringLiteral("10.9"));
    const QString v1010 = logicInstallee(QStringLiteral("Logic Pro 10.10.app"), QStringLiteral("10.10"));
    const QString sansVersion = logicInstallee(QStringLiteral("Logic Pro X.app"), QString());
    // All three bundles are found by their bundle identifier, whatever their names.
    EXPECT_EQ(tt::applicationsLogic().installees().size(), 3);

    // No skeleton, nothing remembered: the highest version (10.10 above 10.9).
    EXPECT_EQ(Dossiers::logicAUtiliser(), v1010);
    // A remembered application that was deleted is ignored.
    tt::Defaults::setValue(QStringLiteral("logicApp"), tt::applicationsPath(QStringLiteral("Logic Pro Ancien.app")));
    EXPECT_EQ(Dossiers::logicAUtiliser(), v1010);
    // A remembered one that exists comes first.
    tt::Defaults::setValue(QStringLiteral("logicApp"), sansVersion);
    EXPECT_EQ(Dossiers::logicAUtiliser(), sansVersion);
    // With a project to ask about, the system's default application for it wins
    // when it is an installed Logic.
    paquet(home, Dossiers::stems(), QStringLiteral("Vierge.logicx"), "vierge");
    // The trailing slash does not stop the default application from matching the installed 10.9.
    desk.setDefaultApplication(QStringLiteral("logicx"), v109 + u'/');
    EXPECT_EQ(Dossiers::logicAUtiliser(), v109);
    // ... and not when it is some other application.
    desk.setDefaultApplication(QStringLiteral("logicx"), tt::applicationsPath(QStringLiteral("Autre.app")));
    // When the default application is not an installed Logic, the remembered choice applies again.
    EXPECT_EQ(Dossiers::logicAUtiliser(), sansVersion);
    // Nothing running: nothing is remembered by the choice itself.
    EXPECT_EQ(tt::Defaults::stringValue(QStringLiteral("logicApp")), sansVersion);
}

TEST(DossiersLogic, HighestVersionAmongEqualsKeepsTheFirstListed)
{
    tt::test::TempHome home;
    tt::sim::SimDesktop desk;
    const QString a = logicInstallee(QStringLiteral("A Logic.app"), QStringLiteral("11.0"));
    logicInstallee(QStringLiteral("B Logic.app"), QStringLiteral("10.8.1"));
    logicInstallee(QStringLiteral("C Logic.app"), QStringLiteral("11.0"));
    // A and C both give 11.0; the first one listed is kept.
    EXPECT_EQ(Dossiers::logicAUtiliser(), a);
}

TEST(DossiersLogic, NoLogicAtAll)
{
    tt::test::TempHome home;
    tt::sim::SimDesktop desk;
    // With nothing installed or running, no application is chosen.
    EXPECT_FALSE(Dossiers::logicAUtiliser());

    // modifier opens the template with the system's default application.
    paquet(home, livres(), QStringLiteral("Stems.logicx"), "livre");
    // modifier installs before opening, so the shipped Stems is copied in and opened from the
    // Stems folder.
    Dossiers::modifier(QStringLiteral("Stems.logicx"));
    ASSERT_EQ(desk.openRequests().size(), 1);
    EXPECT_EQ(desk.openRequests().first().urls, QList<QUrl>{QUrl::fromLocalFile(tt::joinPath(Dossiers::stems(), QStringLiteral("Stems.logicx")))});
    // An empty application path leaves the choice of application to the system.
    EXPECT_TRUE(desk.openRequests().first().applicationPath.isEmpty());
}

TEST(DossiersLogic, ModifierOpensTheTemplateInLogicOrShowsTheStemsFolder)
{
    tt::test::TempHome home;
    tt::sim::SimDesktop desk;
    const QString logic = logicInstallee(QStringLiteral("Logic Pro.app"), QStringLiteral("11.1"));
    paquet(home, Dossiers::ancienStems(), QStringLiteral("Stems.logicx"), "ancien");

    // ReverbBus exists in no folder, so the Stems folder itself is shown instead.
    Dossiers::modifier(QStringLiteral("ReverbBus.logicx"));
    ASSERT_EQ(desk.openRequests().size(), 1);
    EXPECT_EQ(desk.openRequests().at(0).urls, QList<QUrl>{QUrl::fromLocalFile(Dossiers::stems())});
    EXPECT_TRUE(desk.openRequests().at(0).applicationPath.isEmpty());

    // modifier installs first: the deleted template comes back and opens in Logic.
    QDir(tt::joinPath(Dossiers::stems(), QStringLiteral("Stems.logicx"))).removeRecursively();
    // The deleted copy is installed again from the old folder and opened with the installed Logic.
    Dossiers::modifier(QStringLiteral("Stems.logicx"));
    ASSERT_EQ(desk.openRequests().size(), 2);
    EXPECT_EQ(desk.openRequests().at(1).urls, QList<QUrl>{QUrl::fromLocalFile(tt::joinPath(Dossiers::stems(), QStringLiteral("Stems.logicx")))});
    EXPECT_EQ(desk.openRequests().at(1).applicationPath, logic);
}
