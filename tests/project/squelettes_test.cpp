/*
 * Covers four areas: how skeleton packages are found and chosen, how one is copied to a new
 * project, and how the save location is asked for. The local helper creates packages either in the
 * resources root or under the home's Music/Logic tree, with or without project data. Each test
 * builds its own `TempHome`, so the path helpers resolve into that test's isolated folders. The
 * numbered-skeleton tests cover selection across both roots; the orchestral tests cover name
 * parsing and precedence; the copy tests cover cleaning, links and refusals. The location tests
 * drive a scripted save panel and the remembered folder stored under "dernierDossierProjet".
 */
#include "project/bilan.h"
#include "project/emplacement.h"
#include "project/squelettes.h"

#include "platform/defaults.h"
#include "platform/roots.h"

#include "support/logicfixtures.h"
#include "support/scripteddialogs.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>

using namespace ProjetDirect;
namespace fx = tt::test::logic;

namespace {

// A package with (or without) its project data; returns its path.
QString package(const QString& dossier, const QString& nom, bool donnees = true)
{
    // The package is a folder named exactly as given, so the tests can vary the extension's case.
    const QString chemin = QDir(dossier).filePath(nom);
    // With data, a one-track project is written at `kDonneesProjet`. Without data, only
    // Alternatives/000 is made: the folder looks like a package but holds nothing to read, which
    // the tests use to check that such packages are skipped.
    if (donnees)
        fx::ProjectBuilder().addTracks(1).write(QDir(chemin).filePath(QLatin1String(kDonneesProjet)));
    else
        QDir().mkpath(QDir(chemin).filePath(QStringLiteral("Alternatives/000")));
    return chemin;
}

// These resolve against the current `TempHome`, so they are called only after one is constructed.
QString ressources() { return tt::resourcesPath(QStringLiteral("Squelettes")); }
QString logic() { return tt::homePath(QStringLiteral("Music/Logic")); }
QString orchestraux() { return tt::homePath(QStringLiteral("Music/Logic/Squelette orchestral")); }

// File names only, so expected lists do not depend on the temporary root.
QStringList noms(const QStringList& chemins)
{
    QStringList res;
    for (const QString& c : chemins)
        res << QFileInfo(c).fileName();
    return res;
}

} // namespace

TEST(Squelette, ChoosesTheSmallestLargeEnoughNumber)
{
    tt::test::TempHome home;
    // With no packages at all, no skeleton can be chosen.
    EXPECT_FALSE(squelette(4));
    const QString s8 = package(ressources(), "Squelette 8.logicx");
    const QString s16 = package(ressources(), "Squelette 16.logicx");
    const QString s32 = package(QDir(logic()).filePath("Modèles"), "Squelette 32.logicx"); // one folder deep
    package(logic(), "Squelette 24 cordes.logicx");
    package(logic(), "Squelette 20.logicx", false);
    package(QDir(logic()).filePath("a/b"), "Squelette 12.logicx"); // two folders deep
    package(logic(), "Squelette 10.LOGICX");

    // The usable candidates are 8 and 16 from resources and 32 one folder down in Music/Logic.
    // These are ignored: the "24 cordes" name, 20 without data, 12 two folders deep, and the
    // upper-case extension. So 9 and 10 give 16, 17 gives 32, and 40 falls back to the largest,
    // 32.
    const struct {
        qint64 n;
        QString attendu;
    } cas[] = {{0, s8}, {8, s8}, {9, s16}, {10, s16}, {16, s16}, {17, s32}, {40, s32}};
    for (const auto& c : cas)
        EXPECT_EQ(squelette(c.n), c.attendu) << c.n;
}

TEST(Squelette, EqualNumbersPreferResourcesUnlessTakenAsTheLargest)
{
    tt::test::TempHome home;
    const QString res16 = package(ressources(), "Squelette 16.logicx");
    const QString user16 = package(logic(), "Squelette 16.logicx");
    package(ressources(), "Squelette 8.logicx");
    // 10 needs 16, and the resources copy wins the tie.
    EXPECT_EQ(squelette(10), res16);
    // 99 exceeds every number, so the largest is taken, and in that case the user's 16 wins.
    EXPECT_EQ(squelette(99), user16);
    // A sign is allowed, blanks are not.
    const QString plus = package(logic(), "Squelette +64.logicx");
    package(logic(), "Squelette  128.logicx");
    // "+64" reads as 64 and becomes the largest. The double-blank "128" is rejected; otherwise it
    // would have been taken.
    EXPECT_EQ(squelette(99), plus);
}

TEST(SquelettesOrchestraux, OrderAndRefusals)
{
    tt::test::TempHome home;
    // With no packages, the list is empty and no default exists.
    EXPECT_TRUE(squelettesOrchestraux().isEmpty());
    EXPECT_FALSE(squeletteOrchestral());

    package(ressources(), "Squelette orchestral 3.logicx");
    package(ressources(), "Squelette orchestral.logicx");
    package(ressources(), "Squelette orchestral 1.logicx");
    package(ressources(), "Squelette orchestral 02.logicx");
    package(ressources(), "Squelette orchestral -1.logicx");
    package(ressources(), "Squelette orchestral 2b.logicx");
    package(ressources(), "Squelette orchestrale 1.logicx");
    package(ressources(), "Squelette orchestral 4.LOGICX");
    package(ressources(), "squelette orchestral 5.logicx");
    package(ressources(), "Squelette orchestral 99999999999999999999.logicx");
    package(ressources(), "Squelette orchestral 6.logicx", false);
    // Accepted names are the bare name and a signed or zero-padded number. These are refused:
    // "2b", "orchestrale", the upper-case extension, a lower-case first letter, a number too large
    // to parse, and the package without data. Numbered names sort ascending, and the bare name
    // comes after them.
    EXPECT_EQ(noms(squelettesOrchestraux()),
              (QStringList{"Squelette orchestral -1.logicx", "Squelette orchestral 1.logicx",
                           "Squelette orchestral 02.logicx", "Squelette orchestral 3.logicx",
                           "Squelette orchestral.logicx"}));
    // Here the bare-named package is the one returned, the last of the ordered list.
    EXPECT_EQ(QFileInfo(*squeletteOrchestral()).fileName(), QStringLiteral("Squelette orchestral.logicx"));

    // User packages without project data do not hide the application's skeletons …
    package(orchestraux(), "Squelette orchestral 7.logicx", false);
    // A user package without data does not count as usable, so the five shipped ones stay.
    EXPECT_EQ(squelettesOrchestraux().size(), 5);
    // … one usable user skeleton hides them all.
    package(orchestraux(), "Squelette orchestral 7b.logicx");
    package(orchestraux(), "Squelette orchestral\t8 .logicx");
    // "7b" is refused, but a tab before the number and a blank after it are accepted. That one
    // user skeleton replaces all five shipped ones.
    EXPECT_EQ(noms(squelettesOrchestraux()), QStringList{"Squelette orchestral\t8 .logicx"});
}

TEST(CopierSquelette, CopiesAndCleansEveryAlternative)
{
    tt::test::TempHome home;
    const QString source = package(home.home("src"), "S.logicx");
    const QByteArray donnees = [&] {
        QFile f(QDir(source).filePath(QLatin1String(kDonneesProjet)));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The junk goes into two alternatives, to show that cleaning applies to each, not only 000.
    for (const QString& alt : {QStringLiteral("000"), QStringLiteral("001")}) {
        const QString dossier = QDir(source).filePath("Alternatives/" + alt);
        home.write(QDir(dossier).filePath("Autosave/x"), "a");
        home.write(QDir(dossier).filePath("ProjectData.bak"), "b");
        home.write(QDir(dossier).filePath("Undo Data.nosync/u"), "u");
        home.write(QDir(dossier).filePath("WindowImage.jpg"), "w");
        home.write(QDir(dossier).filePath("Project File Backups/p"), "p");
        home.write(QDir(dossier).filePath("MetaData.plist"), "m");
    }
    home.write(QDir(source).filePath("Resources/r.txt"), "r");

    const QString dest = home.home("out/Nouveau.logicx");
    QDir().mkpath(home.home("out"));
    copierSquelette(source, dest);
    for (const QString& alt : {QStringLiteral("000"), QStringLiteral("001")}) {
        const QDir dossier(QDir(dest).filePath("Alternatives/" + alt));
        // `entryList` sorts by name by default. `QDir::Hidden` makes any leftover hidden entry
        // show up. Only 000 holds ProjectData, because the helper wrote it only there.
        EXPECT_EQ(dossier.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  alt == u"000" ? QStringList({"MetaData.plist", "ProjectData"}) : QStringList{"MetaData.plist"});
    }
    // The project data must be copied unchanged.
    QFile copie(QDir(dest).filePath(QLatin1String(kDonneesProjet)));
    ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
    EXPECT_EQ(copie.readAll(), donnees);
    EXPECT_TRUE(QFileInfo::exists(QDir(dest).filePath("Resources/r.txt")));
    // The skeleton itself keeps everything.
    EXPECT_TRUE(QFileInfo::exists(QDir(source).filePath("Alternatives/000/Autosave/x")));
    // The cleaned names, in the order `elementsNettoyes` returns them.
    EXPECT_EQ(elementsNettoyes(), (QStringList{"Undo Data.nosync", "Autosave", "Project File Backups",
                                                "WindowImage.jpg", "ProjectData.bak"}));
}

TEST(CopierSquelette, LinksKeepTheirOwnTextSoRelativeOnesStayInsideTheCopy)
{
    tt::test::TempHome home;
    const QString source = package(home.home("src"), "S.logicx");
    home.write(QDir(source).filePath("Resources/Partage.plist"), "skeleton");
    const QString absolu = home.write(home.home("ailleurs.txt"), "outside");
    struct Cas {
        QString lien;  // inside the package
        QString texte; // what it says
    };
    // Two relative links, to a file and to a directory, climb two levels from Alternatives/000 to
    // the package root; the third link is absolute and points outside the package.
    const QList<Cas> cas = {
        {"Alternatives/000/Partage.plist", "../../Resources/Partage.plist"},
        {"Alternatives/000/Ressources", "../../Resources"},
        {"Ailleurs.txt", absolu},
    };
    // `QFile::link` creates a symbolic link whose text is exactly the first argument.
    for (const Cas& c : cas)
        ASSERT_TRUE(QFile::link(c.texte, QDir(source).filePath(c.lien))) << c.lien.toStdString();

    const QString dest = home.home("out/Nouveau.logicx");
    QDir().mkpath(home.home("out"));
    copierSquelette(source, dest);
    for (const Cas& c : cas) {
        const QString lien = QDir(dest).filePath(c.lien);
        EXPECT_TRUE(QFileInfo(lien).isSymLink()) << c.lien.toStdString();
        // `read_symlink` returns the stored text without resolving it. Equal text means the copy
        // kept the link itself rather than its target.
        EXPECT_EQ(QString::fromStdString(std::filesystem::read_symlink(QFile::encodeName(lien).toStdString()).string()),
                  c.texte)
            << c.lien.toStdString();
    }
    // The relative link reaches the copy's own file, not the skeleton's.
    EXPECT_TRUE(tt::isInside(QDir(dest).filePath("Alternatives/000/Partage.plist"), dest));
    // Reaching Partage.plist through the directory link must also stay within the copy.
    EXPECT_TRUE(tt::isInside(QDir(dest).filePath("Alternatives/000/Ressources/Partage.plist"), dest));
}

TEST(CopierSquelette, NeverTouchesAnExistingDestination)
{
    tt::test::TempHome home;
    const QString source = package(home.home("src"), "S.logicx");
    const QString dossier = home.write(home.home("out/Projet.logicx/Alternatives/000/ProjectData"), "mine");
    const QString projet = home.home("out/Projet.logicx");
    const QString fichier = home.write(home.home("out/Fichier.logicx"), "file");
    // Both an existing package folder and a plain file at the destination make the copy throw
    // `ErreurFichier`.
    for (const QString& dest : {projet, fichier})
        EXPECT_THROW(copierSquelette(source, dest), ErreurFichier) << dest.toStdString();
    QFile f(dossier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "mine");
    EXPECT_TRUE(QFileInfo(fichier).isFile());
    // A missing parent folder fails too, and creates nothing.
    EXPECT_THROW(copierSquelette(source, home.home("absent/P.logicx")), ErreurFichier);
    // With a missing parent folder, the copy throws before anything is created.
    EXPECT_FALSE(QFileInfo::exists(home.home("absent")));
}


TEST(DemanderEmplacement, RemembersTheFolderAndAddsTheExtension)
{
    tt::test::TempHome home;
    QDir().mkpath(home.home("Music/Logic"));
    tt::test::ScriptedDialogs panneau;
    // The scripted answers are consumed one per panel, in order; `std::nullopt` stands for
    // cancelling.
    panneau.saveAnswers = {home.home("Projets/Film.txt"), std::nullopt, home.home("Autre/Déjà.logicx")};
    // ".logicx" is appended after the existing ".txt", not in place of it.
    EXPECT_EQ(demanderEmplacement(), home.home("Projets/Film.txt.logicx"));
    ASSERT_EQ(panneau.savePanels.size(), 1);
    EXPECT_EQ(panneau.savePanels.last().title, QStringLiteral("Créer un nouveau projet Logic"));
    EXPECT_EQ(panneau.savePanels.last().proposedName, QStringLiteral("Nouveau projet"));
    EXPECT_TRUE(panneau.savePanels.last().canCreateFolders);
    EXPECT_EQ(panneau.savePanels.last().startFolder, home.home("Music/Logic")); // nothing remembered yet
    // The parent of the chosen path is remembered even though that folder does not exist yet.
    EXPECT_EQ(tt::Defaults::stringValue("dernierDossierProjet"), home.home("Projets"));

    // The remembered folder is offered while it exists; cancelling keeps it.
    QDir().mkpath(home.home("Projets"));
    // The cancelled second panel returns nothing and leaves the remembered folder as it was.
    EXPECT_FALSE(demanderEmplacement());
    EXPECT_EQ(panneau.savePanels.last().startFolder, home.home("Projets"));
    EXPECT_EQ(tt::Defaults::stringValue("dernierDossierProjet"), home.home("Projets"));

    QDir(home.home("Projets")).removeRecursively();
    // Once the remembered folder is removed, the panel starts in Music/Logic again, and a path
    // that already ends in ".logicx" is returned unchanged.
    EXPECT_EQ(demanderEmplacement(), home.home("Autre/Déjà.logicx"));
    EXPECT_EQ(panneau.savePanels.last().startFolder, home.home("Music/Logic"));
    EXPECT_EQ(panneau.savePanels.size(), 3);
}

// Each case runs in a fresh home, so neither remembered values nor folders leak between cases.
TEST(DemanderEmplacement, StartsInTheNearestFolderOfTheHomeThatExists)
{
    // Without a remembered folder, or when it has gone: "Music/Logic", else
    // "Music", else the home; never the process's working folder.
    struct Cas {
        const char* dossiers; // folders made in the home, separated by "|"
        const char* memorise; // the remembered folder, relative to the home
        const char* depart;   // the panel's start folder, relative to the home
    };
    const Cas cas[] = {
        {"Music/Logic", "", "Music/Logic"},
        {"Music", "", "Music"},
        {"", "", ""},
        {"Music|Projets", "Projets", "Projets"},
        {"Music", "Projets", "Music"},
        {"Documents", "Projets", ""},
    };
    for (const Cas& c : cas) {
        tt::test::TempHome home;
        // `SkipEmptyParts` makes an empty "dossiers" create no folder at all.
        for (const QString& dossier : QString::fromUtf8(c.dossiers).split(u'|', Qt::SkipEmptyParts))
            QDir().mkpath(home.home(dossier));
        if (*c.memorise)
            tt::Defaults::setValue("dernierDossierProjet", home.home(QString::fromUtf8(c.memorise)));
        tt::test::ScriptedDialogs panneau;
        EXPECT_FALSE(demanderEmplacement());
        ASSERT_EQ(panneau.savePanels.size(), 1);
        // An empty "depart" stands for the home itself. It is compared after `cleanPath`, because
        // `home.home("")` may carry a trailing separator.
        const QString attendu = *c.depart ? home.home(QString::fromUtf8(c.depart)) : QDir::cleanPath(home.home(""));
        EXPECT_EQ(QDir::cleanPath(panneau.savePanels.last().startFolder), attendu) << c.dossiers << " / " << c.memorise;
        // The start folder must never equal the working folder, whatever the case.
        EXPECT_NE(QDir::cleanPath(panneau.savePanels.last().startFolder), QDir::cleanPath(QDir::currentPath()));
    }
}
