#include "support/installation.h"

#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "platform/trash.h"
#include "support/scripteddialogs.h"
#include "support/temphome.h"
#include "supportlib/lancement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tt;

namespace {

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything in a folder, hidden entries included.
QStringList contenu(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class InstallationTest : public ::testing::Test {
protected:
    InstallationTest()
    {
        scope.install<IClock>(horloge);
        scope.install<IWorkspace>(bureau);
        scope.set(Installation::FinDuProcessus{
            [this] { finDemandeeA = horloge.monotonicMs(); },
            [this](int statut) {
                sortie = statut;
                sortieA = horloge.monotonicMs();
            },
        });
        QDir().mkpath(applicationsPath());
    }

    // A bundle with its information, a file and a relative link inside.
    QString bundle(const QString& chemin, const QByteArray& marque = "nouveau") const
    {
        home.write(chemin + QStringLiteral("/Contents/Info.plist"), marque);
        QFile::link(QStringLiteral("Info.plist"), chemin + QStringLiteral("/Contents/Lien"));
        return chemin;
    }

    void lancerDepuis(const QString& chemin)
    {
        identite.emplace();
        identite->set(ApplicationIdentity{QStringLiteral("com.brenvale.tesmoratemplate"), chemin, {}});
    }

    test::TempHome home;
    VirtualClock horloge;
    test::BureauLancement bureau;
    test::ScriptedDialogs dialogues;
    ScopedServices scope;
    std::optional<ScopedServices> identite;
    qint64 finDemandeeA = -1;
    std::optional<int> sortie;
    qint64 sortieA = -1;
};

} // namespace

// Where the application runs decides the offer: none from either Applications
// folder (links resolved: a link in Applications is judged by its target), from
// the developer's folder, with the offer turned off, or for a program that is no
// bundle; elsewhere the offer, its texts in the language of "vkLang" compared whole.
TEST_F(InstallationTest, TheOfferFollowsWhereTheBundleLiesAndTheLanguage)
{
    const QString telecharge = bundle(home.home(QStringLiteral("Downloads/TesmoraTemplate.app")));
    const QString dansApplications = bundle(applicationsPath(QStringLiteral("TesmoraTemplate.app")));
    const QString dansPerso = bundle(home.home(QStringLiteral("Applications/Outils/TesmoraTemplate.app")));
    const QString lienVersPerso = home.home(QStringLiteral("Bureau/TesmoraTemplate.app"));
    QDir().mkpath(home.home(QStringLiteral("Bureau")));
    ASSERT_TRUE(QFile::link(dansPerso, lienVersPerso));
    const QString lienDansApplications = applicationsPath(QStringLiteral("Raccourci.app"));
    ASSERT_TRUE(QFile::link(telecharge, lienDansApplications));
    const QString dev = bundle(home.home(QStringLiteral("DEV APP HB/build/TesmoraTemplate.app")));
    const QString pasUnBundle = home.home(QStringLiteral("Downloads/tesmora"));
    QDir().mkpath(pasUnBundle);

    struct Cas {
        QString chemin;
        bool offre;
    };
    const QList<Cas> lieux{
        {dansApplications, false}, {dansPerso, false},       {lienVersPerso, false}, {dev, false},
        {pasUnBundle, false},      {lienDansApplications, true}, {telecharge, true},
    };
    for (const Cas& c : lieux) {
        dialogues.alerts.clear();
        dialogues.alertAnswers = {1};
        lancerDepuis(c.chemin);
        EXPECT_EQ(Installation::aProposer(c.chemin), c.offre) << c.chemin.toStdString();
        Installation::proposerApplications();
        EXPECT_EQ(dialogues.alerts.size(), c.offre ? 1 : 0) << c.chemin.toStdString();
    }

    // The offer turned off: nothing, even from elsewhere.
    Defaults::setValue(Installation::kNePlusProposer, true);
    dialogues.alerts.clear();
    lancerDepuis(telecharge);
    Installation::proposerApplications();
    EXPECT_TRUE(dialogues.alerts.isEmpty());
    Defaults::remove(Installation::kNePlusProposer);

    struct Langue {
        std::optional<QString> vkLang;
        QString titre;
        QStringList boutons;
        QString caseACocher;
        QString debutInfo;
    };
    const QStringList anglais{QStringLiteral("Move to Applications"), QStringLiteral("Not now")};
    const QString titreAnglais = QStringLiteral("Move TesmoraTemplate to the Applications folder?");
    const QString infoAnglaise = QStringLiteral("TesmoraTemplate is not in the Applications folder.");
    const QList<Langue> langues{
        {QStringLiteral("es"), QStringLiteral("¿Mover TesmoraTemplate a la carpeta Aplicaciones?"),
         {QStringLiteral("Mover a Aplicaciones"), QStringLiteral("Ahora no")}, QStringLiteral("No volver a preguntar"),
         QStringLiteral("TesmoraTemplate no está en la carpeta Aplicaciones.")},
        {QStringLiteral("fr"), QStringLiteral("Déplacer TesmoraTemplate dans le dossier Applications ?"),
         {QStringLiteral("Déplacer dans Applications"), QStringLiteral("Pas maintenant")}, QStringLiteral("Ne plus demander"),
         QStringLiteral("TesmoraTemplate n’est pas dans le dossier Applications.")},
        {QStringLiteral("en"), titreAnglais, anglais, QStringLiteral("Don’t ask again"), infoAnglaise},
        {std::nullopt, titreAnglais, anglais, QStringLiteral("Don’t ask again"), infoAnglaise},
        {QStringLiteral("de"), titreAnglais, anglais, QStringLiteral("Don’t ask again"), infoAnglaise},
        {QStringLiteral("fr_CA"), titreAnglais, anglais, QStringLiteral("Don’t ask again"), infoAnglaise},
    };
    for (const Langue& l : langues) {
        if (l.vkLang)
            Defaults::setValue(QStringLiteral("vkLang"), *l.vkLang);
        else
            Defaults::remove(QStringLiteral("vkLang"));
        dialogues.alerts.clear();
        dialogues.alertAnswers = {1};
        Installation::proposerApplications();
        ASSERT_EQ(dialogues.alerts.size(), 1);
        const AlertRequest& a = dialogues.alerts.first();
        const std::string cas = l.vkLang.value_or(QStringLiteral("(none)")).toStdString();
        EXPECT_EQ(a.message, l.titre) << cas;
        EXPECT_TRUE(a.informativeText.startsWith(l.debutInfo)) << cas;
        EXPECT_EQ(a.buttons, l.boutons) << cas;
        EXPECT_EQ(a.checkBoxText, l.caseACocher) << cas;
        EXPECT_EQ(a.style, AlertRequest::Style::Informational);
    }
    // Declining never copies nor ends anything.
    EXPECT_EQ(contenu(applicationsPath()), (QStringList{QStringLiteral("Raccourci.app"), QStringLiteral("TesmoraTemplate.app")}));
    EXPECT_FALSE(sortie.has_value());
    EXPECT_EQ(Installation::t(QStringLiteral("inconnue")), QStringLiteral("inconnue"));
}

// "Not now" with "Don’t ask again" ticked: the choice is stored, the launch goes
// on, and no later launch offers again.
TEST_F(InstallationTest, NotNowWithTheCheckBoxStopsEveryLaterOffer)
{
    lancerDepuis(bundle(home.home(QStringLiteral("Downloads/TesmoraTemplate.app"))));
    dialogues.alertAnswers = {1};
    dialogues.checkBoxAnswers = {true};
    Installation::proposerApplications();
    ASSERT_EQ(dialogues.alerts.size(), 1);
    EXPECT_EQ(dialogues.checkBoxStates, QList<bool>{true});
    EXPECT_TRUE(Defaults::boolValue(Installation::kNePlusProposer, false));
    EXPECT_TRUE(contenu(applicationsPath()).isEmpty());
    EXPECT_FALSE(sortie.has_value());

    Installation::proposerApplications();
    EXPECT_EQ(dialogues.alerts.size(), 1);
}

// Move: the older copy goes to the Trash of the temporary home, the bundle is
// copied whole (its links as links), the copy is opened as a new instance, the
// termination is requested when the opening completes and the process ends 5
// seconds later, with status 0. The copy that ran stays where it was.
TEST_F(InstallationTest, MoveTrashesTheOlderCopyCopiesOpensAndEndsFiveSecondsLater)
{
    const QString source = bundle(home.home(QStringLiteral("Downloads/TesmoraTemplate.app")));
    const QString ancienne = bundle(applicationsPath(QStringLiteral("TesmoraTemplate.app")), "ancien");
    lancerDepuis(source);
    dialogues.alertAnswers = {0};
    dialogues.checkBoxAnswers = {false};
    Installation::proposerApplications();

    ASSERT_EQ(dialogues.alerts.size(), 1);
    EXPECT_FALSE(Defaults::contains(Installation::kNePlusProposer));
    EXPECT_EQ(lire(trashPath() + QStringLiteral("/files/TesmoraTemplate.app/Contents/Info.plist")), "ancien");
    EXPECT_EQ(lire(ancienne + QStringLiteral("/Contents/Info.plist")), "nouveau");
    EXPECT_TRUE(QFileInfo(ancienne + QStringLiteral("/Contents/Lien")).isSymLink());
    EXPECT_EQ(QFileInfo(ancienne + QStringLiteral("/Contents/Lien")).symLinkTarget(), ancienne + QStringLiteral("/Contents/Info.plist"));
    EXPECT_EQ(lire(source + QStringLiteral("/Contents/Info.plist")), "nouveau");
    // Nothing but the copy in Applications: no hidden leftover.
    EXPECT_EQ(contenu(applicationsPath()), QStringList{QStringLiteral("TesmoraTemplate.app")});
    EXPECT_EQ(bureau.journal, (QStringList{QStringLiteral("activate"), QStringLiteral("trash ") + ancienne,
                                           QStringLiteral("open-app %1 new:1 activates:1").arg(ancienne)}));
    EXPECT_GE(finDemandeeA, 0);
    EXPECT_LT(finDemandeeA, 5000);
    ASSERT_TRUE(sortie.has_value());
    EXPECT_EQ(*sortie, 0);
    EXPECT_EQ(sortieA, 5000);
}

// The Trash refusing the older copy: the "echec" alert, nothing copied, the older
// copy untouched, the launch goes on.
TEST_F(InstallationTest, TheTrashRefusingShowsTheFailureAndCopiesNothing)
{
    const QString source = bundle(home.home(QStringLiteral("Downloads/TesmoraTemplate.app")));
    const QString ancienne = bundle(applicationsPath(QStringLiteral("TesmoraTemplate.app")), "ancien");
    lancerDepuis(source);
    bureau.corbeilleRefuse = true;
    Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr"));
    dialogues.alertAnswers = {0};
    Installation::proposerApplications();

    ASSERT_EQ(dialogues.alerts.size(), 2);
    EXPECT_EQ(dialogues.alerts.at(1).message,
              QStringLiteral("Impossible de copier TesmoraTemplate. Glissez-la vous-même dans le dossier Applications, puis ouvrez-la depuis là."));
    EXPECT_TRUE(dialogues.alerts.at(1).buttons.isEmpty());
    EXPECT_EQ(lire(ancienne + QStringLiteral("/Contents/Info.plist")), "ancien");
    EXPECT_EQ(contenu(applicationsPath()), QStringList{QStringLiteral("TesmoraTemplate.app")});
    EXPECT_FALSE(bureau.journal.join(u'\n').contains(QStringLiteral("open-app")));
    EXPECT_FALSE(sortie.has_value());
    EXPECT_LT(finDemandeeA, 0);
}

// A copy that fails half-way (an entry that cannot be copied deep inside): the
// "echec" alert and no partial copy in Applications, the running copy intact.
TEST_F(InstallationTest, ACopyFailingHalfWayLeavesNothingInApplications)
{
    const QString source = bundle(home.home(QStringLiteral("Downloads/TesmoraTemplate.app")));
    home.write(source + QStringLiteral("/Contents/Resources/a.txt"), "a");
    ASSERT_EQ(::mkfifo(QFile::encodeName(source + QStringLiteral("/Contents/Resources/tube")).constData(), 0600), 0);
    home.write(source + QStringLiteral("/Contents/Resources/z.txt"), "z");
    lancerDepuis(source);
    dialogues.alertAnswers = {0};
    Installation::proposerApplications();

    ASSERT_EQ(dialogues.alerts.size(), 2);
    EXPECT_EQ(dialogues.alerts.at(1).message,
              QStringLiteral("TesmoraTemplate could not be copied. Drag it into the Applications folder yourself, then open it from there."));
    EXPECT_TRUE(contenu(applicationsPath()).isEmpty());
    EXPECT_EQ(lire(source + QStringLiteral("/Contents/Resources/a.txt")), "a");
    EXPECT_FALSE(sortie.has_value());
}

// A name with spaces is used as it stands, in the texts and for the destination.
TEST_F(InstallationTest, ANameWithSpacesIsUsedUnchanged)
{
    const QString source = bundle(home.home(QStringLiteral("Mes Téléchargements/Tesmora  Template Pro.app")));
    lancerDepuis(source);
    Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("es"));
    dialogues.alertAnswers = {0};
    Installation::proposerApplications();

    ASSERT_EQ(dialogues.alerts.size(), 1);
    EXPECT_EQ(dialogues.alerts.first().message, QStringLiteral("¿Mover Tesmora  Template Pro a la carpeta Aplicaciones?"));
    EXPECT_TRUE(dialogues.alerts.first().informativeText.startsWith(QStringLiteral("Tesmora  Template Pro no está")));
    EXPECT_EQ(lire(applicationsPath(QStringLiteral("Tesmora  Template Pro.app/Contents/Info.plist"))), "nouveau");
    EXPECT_EQ(sortie, 0);
}
