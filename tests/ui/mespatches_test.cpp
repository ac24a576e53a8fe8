// Step 1's page and its sheet without widgets: the bottom bar's status and step-2
// button, and the status of TesmoraDeck as the workspace answers.

#include "ui/mespatches.h"
#include "ui/modeapp.h"
#include "ui/parcours.h"

#include "state/environnement.h"

#include "platform/defaults.h"
#include "platform/roots.h"
#include "platform/workspace.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// A desktop that shows some running applications and knows some installed ones.
class Bureau final : public tt::IWorkspace {
public:
    // The applications runningApplications reports, filtered by bundle identifier.
    QList<tt::RunningApplication> lancees;
    QMap<QString, QStringList> installees; // by bundle identifier

    // Relaunching reports failure through its callback at once; opening and revealing report
    // failure.
    void relaunchSelf(std::function<void(bool)> fait) override { fait(false); }
    bool openUrl(const QUrl&) override { return false; }
    bool reveal(const QString&) override { return false; }
    // An empty identifier returns every running application; otherwise only those whose identifier
    // matches exactly.
    QList<tt::RunningApplication> runningApplications(const QString& identifiant) override
    {
        QList<tt::RunningApplication> out;
        for (const tt::RunningApplication& a : lancees) {
            if (identifiant.isEmpty() || a.bundleIdentifier == identifiant)
                out.append(a);
        }
        return out;
    }
    // An identifier absent from the map gives an empty list.
    QStringList applicationsWithBundleIdentifier(const QString& identifiant) override
    {
        return installees.value(identifiant);
    }
};

// A running application with a fixed pid; the cases differ only by name and identifier.
tt::RunningApplication appli(const QString& nom, const QString& identifiant = {})
{
    tt::RunningApplication a;
    a.pid = 42;
    a.name = nom;
    a.bundleIdentifier = identifiant;
    return a;
}

// fakes::Environnement supplies etat, the builder fake constructeur and the waits attendreFin and
// attendreChargement used below.
class MesPatchesTest : public ::testing::Test, protected fakes::Environnement {};

} // namespace

TEST_F(MesPatchesTest, BottomBarFollowsTheRunThenTheSummaryThenTheCount)
{
    // An empty library: the count of 0, step 2 dimmed and disabled.
    EXPECT_EQ(MesPatches::statut(*etat), MesPatches::Statut::compte);
    EXPECT_EQ(MesPatches::texteStatut(*etat), QStringLiteral("0 patch(es) prêt(s) pour votre template"));
    EXPECT_FALSE(MesPatches::etape2Pleine(*etat));
    EXPECT_FALSE(MesPatches::etape2Active(*etat));
    // The mode object is shared, so the test sets its starting mode here and puts it back at the
    // end.
    ModeApp& mode = ModeApp::partage();
    mode.setMode(Parcours::kPatches);
    // With no patch, step 2 leaves the mode on the patches page.
    MesPatches::etape2(*etat, mode);
    EXPECT_EQ(mode.mode(), Parcours::kPatches);

    const QList<Patch> deux{Patch(QStringLiteral("/p/A.patch"), QStringLiteral("Acme"), QStringLiteral("Alpha"),
                                  QStringLiteral("A"), QStringLiteral("violon"), 1),
                            Patch(QStringLiteral("/p/B.patch"), QStringLiteral("Acme"), QStringLiteral("Alpha"),
                                  QStringLiteral("B"), QStringLiteral("violon"), 1)};
    etat->bib().setTous(deux);
    EXPECT_EQ(MesPatches::texteStatut(*etat), QStringLiteral("2 patch(es) prêt(s) pour votre template"));
    EXPECT_TRUE(MesPatches::etape2Active(*etat));

    // A patch-creation run from the banks view, held: its progress, step 2 disabled.
    constructeur.tenu = true;
    const Patch instrument(QStringLiteral("/Volumes/S/Acme/Alpha/Cor.nki"), QStringLiteral("Acme"),
                           QStringLiteral("Alpha"), QStringLiteral("Cor"), QStringLiteral("cor"), 1, {},
                           QStringLiteral("Kontakt"), QStringLiteral("/Volumes/S/Acme/Alpha/Cor.nki"));
    // One disk instrument, asked for from the banks view, starts the patch-creation run.
    MesPatches::creer(*etat, {instrument});
    ASSERT_TRUE(etat->enCours());
    EXPECT_EQ(MesPatches::statut(*etat), MesPatches::Statut::progression);
    EXPECT_EQ(MesPatches::texteStatut(*etat), QStringLiteral("Création en cours…"));
    // During the run the step 2 button looks full yet does not respond.
    EXPECT_TRUE(MesPatches::etape2Pleine(*etat));
    EXPECT_FALSE(MesPatches::etape2Active(*etat));
    MesPatches::etape2(*etat, mode);
    EXPECT_EQ(mode.mode(), Parcours::kPatches);
    // Released, the builder lets the run end; attendreFin waits for it.
    constructeur.libere = true;
    attendreFin();
    ASSERT_EQ(constructeur.appels.size(), 1);
    EXPECT_TRUE(constructeur.appels.first().genererPatches);

    // Then its summary, whatever its outcome.
    ASSERT_TRUE(etat->bilan());
    // Once the run is over, its summary text becomes the status.
    EXPECT_EQ(MesPatches::statut(*etat), MesPatches::Statut::bilan);
    EXPECT_EQ(MesPatches::texteStatut(*etat), *etat->bilan());
    // (The run read the library again, from this empty home.)
    attendreChargement();
    etat->bib().setTous(deux);
    EXPECT_TRUE(MesPatches::etape2Active(*etat));
    // With patches and no run, step 2 moves the mode to kInstant.
    MesPatches::etape2(*etat, mode);
    EXPECT_EQ(mode.mode(), Parcours::kInstant);
    // Restores the shared mode for later tests.
    mode.setMode(Parcours::kPatches);
}

TEST(AutresEditeurs, DeckOpenInstalledOrMissing)
{
    const tt::test::TempHome home;
    const tt::test::Language francais("fr");
    // The language setting is set as well as the Language guard, as the status texts follow the
    // setting.
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr"));
    auto bureau = std::make_shared<Bureau>();
    tt::ScopedServices scope;
    scope.install<tt::IWorkspace>(bureau);
    // The path checked for the application in the Applications folder.
    const QString application = tt::applicationsPath(QStringLiteral("TesmoraDeck.app"));

    struct Cas {
        const char* nom;
        QList<tt::RunningApplication> lancees;
        QStringList installees;
        bool dansApplications;
        AutresEditeurs::Deck deck;
        const char* statut;
    };
    // A running application counts when its name begins with the application's name, whatever its
    // identifier; an installed copy is found by identifier or by the folder in Applications; a
    // running entry with another name counts for nothing.
    const Cas cas[] = {
        {"running, not under Applications", {appli(QStringLiteral("TesmoraDeck"))}, {}, false,
         AutresEditeurs::Deck::ouvert, "Deck est ouvert · capture disponible"},
        {"a name that begins with it", {appli(QStringLiteral("TesmoraDeck Beta"), QStringLiteral("x.y"))}, {}, false,
         AutresEditeurs::Deck::ouvert, "Deck est ouvert · capture disponible"},
        {"installed elsewhere, known by its identifier",
         {appli(QStringLiteral("Logic Pro")), appli(QString())}, {QStringLiteral("/Volumes/Apps/TesmoraDeck.app")}, false,
         AutresEditeurs::Deck::installe, "Deck est installé : ouvrez-le pour capturer"},
        {"in the Applications folder", {}, {}, true, AutresEditeurs::Deck::installe,
         "Deck est installé : ouvrez-le pour capturer"},
        {"neither", {appli(QStringLiteral("Tesmora"))}, {}, false, AutresEditeurs::Deck::absent,
         "TesmoraDeck est disponible sur brenvale.com"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        bureau->lancees = c.lancees;
        // Installed copies are listed only under the application's identifier.
        bureau->installees = {{AutresEditeurs::kIdentifiantDeck, c.installees}};
        // The folder is made or removed for each case, so no case sees the previous one's.
        if (c.dansApplications)
            QDir().mkpath(application);
        else
            QDir(application).removeRecursively();
        EXPECT_EQ(AutresEditeurs::deck(), c.deck);
        EXPECT_EQ(AutresEditeurs::statutDeck(), QString::fromUtf8(c.statut));
    }

    // The web site is a setting; the texts follow the interface language.
    tt::Defaults::setValue(AutresEditeurs::kCleSite, QStringLiteral(" https://example.test/deck\t"));
    EXPECT_EQ(AutresEditeurs::statutDeck(), QStringLiteral("TesmoraDeck est disponible sur https://example.test/deck"));
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("es"));
    EXPECT_EQ(AutresEditeurs::statutDeck(), QStringLiteral("TesmoraDeck está disponible en https://example.test/deck"));
    // With the application running, the open text shows in English once the setting changes.
    bureau->lancees = {appli(QStringLiteral("TesmoraDeck"))};
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("en"));
    EXPECT_EQ(AutresEditeurs::statutDeck(), QStringLiteral("Deck is open · capture available"));
}
