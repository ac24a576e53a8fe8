// The disk index state: the banks it lists, scans started and stopped, the added
// folders, the patch names of Logic's patch folder.

#include "disks/etatdisques.h"
#include "disquestest.h"
#include "library/bibliotheque.h"
#include "platform/localnotifications.h"
#include "platform/roots.h"
#include "support/scripteddialogs.h"
#include "support/temphome.h"

#include <QDir>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using tt::test::ecrire;
using tt::test::instrument;
using tt::test::lire;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

QStringList ids(const QList<BanqueDisque>& banques)
{
    QStringList out;
    for (const BanqueDisque& b : banques)
        out << b.id();
    return out;
}

void patchLogic(const QString& relatif)
{
    QDir().mkpath(tt::joinPath(Bibliotheque::racineLogic(), relatif));
}

// A scan that finds what it is given, or, asked to wait, runs until it is told to
// stop and then hands back what it had.
struct AnalyseFausse {
    QList<InstrumentDisque> resultat;
    bool attendre = false;
    std::shared_ptr<std::atomic<int>> lancees = std::make_shared<std::atomic<int>>(0);

    EtatDisques::Analyseur fonction() const
    {
        return [r = resultat, a = attendre, n = lancees](const QStringList&, const Disques::Progression& progress,
                                                        const Disques::Arret& stop, bool* interrompue) {
            ++*n;
            progress(u8("Analyse de Samples…"));
            if (a) {
                for (int i = 0; i < 5000 && !stop(); ++i)
                    QThread::msleep(1);
                *interrompue = true;
            }
            return r;
        };
    }
};

bool attendreFin(const EtatDisques& etat)
{
    return QTest::qWaitFor([&] { return !etat.enCours(); }, 5000);
}

} // namespace

TEST(EtatDisques, ListsTheBanksThatStillNeedWork)
{
    tt::test::TempHome home;
    patchLogic(u8("Acme/CSS Violins.patch"));
    Disques::enregistrer({
        instrument(u8("Violins"), u8("Strings"), u8("Acme")),
        instrument(u8("Violas"), u8("Strings"), u8("Acme")),
        instrument(u8("Trumpet"), u8("Brass"), u8("Acme")),
        instrument(u8("Harp"), u8("Plucked"), u8("Zed")),
        instrument(u8("Choir"), u8("Voices"), u8("Orchestral Tools"), u8("SINE")),
        instrument(u8("Horn"), u8("Albion"), u8("Spitfire Audio"), u8("Spitfire")),
    });
    EtatDisques etat;
    EXPECT_EQ(etat.instruments().size(), 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return etat.avecPatch().contains(u8("violins")); }, 5000));
    EXPECT_EQ(etat.avecPatch(), (QSet<QString>{u8("cssviolins"), u8("violins")}));

    // SINE and Spitfire are left to the quick-patches page; "Violins" has a patch.
    EXPECT_EQ(ids(etat.banques()), (QStringList{u8("Kontakt\tAcme\tBrass"), u8("Kontakt\tAcme\tStrings"), u8("Kontakt\tZed\tPlucked")}));
    EXPECT_EQ(etat.banques().at(1).instruments.size(), 1);

    // Open Kontakt instruments are left out; a bank left empty goes.
    etat.setKontaktOuverts({instrument(u8("Harp"), u8("Plucked"), u8("Zed")).chemin});
    EXPECT_EQ(ids(etat.banques()), (QStringList{u8("Kontakt\tAcme\tBrass"), u8("Kontakt\tAcme\tStrings")}));
    etat.setKontaktOuverts({});

    // A player that some instrument has: its banks only (none for SINE); one that
    // none has: every player.
    etat.setLecteur(u8("SINE"));
    EXPECT_TRUE(etat.banques().isEmpty());
    etat.setLecteur(u8("Bogus"));
    EXPECT_EQ(etat.banques().size(), 3);
    etat.setLecteur(EtatDisques::kTous);

    // The search looks at the bank, the vendor and the instrument names, in any case.
    const std::pair<const char*, QStringList> recherches[] = {
        {"BRA", {u8("Kontakt\tAcme\tBrass")}},
        {"zed", {u8("Kontakt\tZed\tPlucked")}},
        {"violA", {u8("Kontakt\tAcme\tStrings")}},
        {"violins", {}},
        {"", {u8("Kontakt\tAcme\tBrass"), u8("Kontakt\tAcme\tStrings"), u8("Kontakt\tZed\tPlucked")}},
    };
    for (const auto& [texte, attendu] : recherches) {
        etat.setFiltre(u8(texte));
        EXPECT_EQ(ids(etat.banques()), attendu) << texte;
    }
}

TEST(EtatDisques, ACompleteScanIsPublishedStoredAndAnnounced)
{
    tt::test::TempHome home;
    tt::test::EmpreintesFaux empreintes;
    empreintes.cles.noms = {u8("cello")};
    tt::test::InstalleEmpreintes installe(&empreintes);
    const QString samples = tt::volumesPath(u8("Samples"));
    ecrire(samples + u8("/Acme/Lib/Cello.nki"));
    ecrire(samples + u8("/Acme/Lib/Viola.nki"));
    ecrire(samples + u8("/Zed/Other/Harp.nki"));
    const QString absent = home.base() + u8("/Gone");
    Disques::setDossiersAjoutes({absent});

    EtatDisques etat;
    int annonces = 0;
    auto observation = tt::localNotifications().observe(EtatDisques::kNotificationAnalyses, nullptr, [&] { ++annonces; });
    QStringList messages;
    QObject::connect(&etat, &EtatDisques::messageChanged, [&] { messages << etat.message(); });

    etat.analyser();
    EXPECT_TRUE(etat.enCours());
    EXPECT_EQ(etat.message(), u8("Analyse des disques…"));
    ASSERT_TRUE(attendreFin(etat));
    EXPECT_EQ(etat.instruments().size(), 3);
    EXPECT_EQ(Disques::charger(), etat.instruments());
    EXPECT_EQ(etat.message(), u8("3 instrument(s) dans 2 banque(s), dont 1 avec empreinte."));
    EXPECT_TRUE(messages.contains(u8("Analyse de Samples…")));
    EXPECT_EQ(etat.lieux(), (QStringList{absent, samples}));
    EXPECT_EQ(etat.refuses(), QStringList{absent});
    EXPECT_FALSE(etat.arret());
    EXPECT_TRUE(QTest::qWaitFor([&] { return annonces == 1; }, 2000));
}

TEST(EtatDisques, TheSummaryCountsTheWholeIndexAndAHomeNamesNoVendor)
{
    tt::test::TempHome home;
    const QString samples = tt::volumesPath(u8("Samples"));
    ecrire(samples + u8("/Acme/Lib/Cello.nki"));
    ecrire(samples + u8("/Acme/Lib/Viola.nki"));
    ecrire(samples + u8("/Spitfire Audio - Albion/Patches/Horns.zmulti"));
    ecrire(samples + u8("/Spitfire Audio - Albion/Patches/Strings.zmulti"));
    const QString ajoute = home.home(u8("Documents/Sample Libraries"));
    ecrire(ajoute + u8("/Echo Winds/Instruments/Flute.nki"));
    ecrire(ajoute + u8("/Echo Winds/Instruments/Oboe.nki"));
    ecrire(ajoute + u8("/Echo Winds/Instruments/Clarinet.nki"));
    Disques::setDossiersAjoutes({ajoute});

    EtatDisques etat;
    etat.analyser();
    ASSERT_TRUE(attendreFin(etat));

    // The summary counts every instrument and bank the scan found, Spitfire's
    // included; the list leaves the Spitfire bank out, as it does SINE's.
    EXPECT_EQ(etat.message(), u8("7 instrument(s) dans 3 banque(s), dont 0 avec empreinte."));
    EXPECT_EQ(ids(Disques::banques(etat.instruments())),
              (QStringList{u8("Kontakt\tAcme\tLib"), u8("Kontakt\tKontakt\tEcho Winds"),
                           u8("Spitfire\tSpitfire Audio\tAlbion")}));
    EXPECT_EQ(ids(etat.banques()), (QStringList{u8("Kontakt\tAcme\tLib"), u8("Kontakt\tKontakt\tEcho Winds")}));
    // The library below the home's "Documents" takes no vendor from it: the scan's
    // own name for an unknown vendor stands.
    for (const InstrumentDisque& i : etat.instruments())
        EXPECT_NE(i.editeur, u8("Documents")) << i.chemin.toStdString();
}

TEST(EtatDisques, AScanThatFindsNothingSaysWhereToLook)
{
    tt::test::TempHome home;
    EtatDisques etat;
    etat.analyser();
    ASSERT_TRUE(attendreFin(etat));
    EXPECT_TRUE(etat.instruments().isEmpty());
    EXPECT_TRUE(etat.message().startsWith(u8("Aucun instrument trouvé.")));
    EXPECT_EQ(lire(Disques::fichierCache()), QByteArray("[]"));
}

TEST(EtatDisques, AStoppedScanKeepsTheIndexItHad)
{
    tt::test::TempHome home;
    const QList<InstrumentDisque> ancien{instrument(u8("Cello")), instrument(u8("Viola"))};
    Disques::enregistrer(ancien);
    const QByteArray fichier = lire(Disques::fichierCache());
    EtatDisques etat;
    const QList<InstrumentDisque> avant = etat.instruments();
    AnalyseFausse fausse{{instrument(u8("Partial"))}, true};
    etat.setAnalyseur(fausse.fonction());
    int annonces = 0;
    auto observation = tt::localNotifications().observe(EtatDisques::kNotificationAnalyses, nullptr, [&] { ++annonces; });

    // Twice in a row: one scan, asked to stop.
    etat.analyser();
    etat.analyser();
    EXPECT_TRUE(etat.arret());
    ASSERT_TRUE(attendreFin(etat));
    EXPECT_EQ(fausse.lancees->load(), 1);
    EXPECT_EQ(etat.message(), u8("Analyse arrêtée : 1 instrument(s) dans 1 banque(s)."));
    EXPECT_EQ(etat.instruments(), avant);
    EXPECT_EQ(lire(Disques::fichierCache()), fichier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return annonces == 1; }, 2000));

    // Stopped before finding anything: the stop summary, not the empty-scan text.
    AnalyseFausse vide{{}, true};
    etat.setAnalyseur(vide.fonction());
    etat.analyser();
    EXPECT_FALSE(etat.arret()); // a new scan starts with no stop request
    etat.analyser();
    ASSERT_TRUE(attendreFin(etat));
    EXPECT_EQ(etat.message(), u8("Analyse arrêtée : 0 instrument(s) dans 0 banque(s)."));
    EXPECT_EQ(etat.instruments(), avant);
}

TEST(EtatDisques, AddedFolders)
{
    tt::test::TempHome home;
    EtatDisques etat;
    AnalyseFausse fausse;
    etat.setAnalyseur(fausse.fonction());

    // Cancelled: nothing changes and no scan starts.
    tt::test::ScriptedDialogs dialogues;
    dialogues.openAnswers = {{}, {u8("/a"), u8("/b"), u8("/a")}, {u8("/a"), u8("/b"), u8("/a")}};
    etat.ajouterDossier();
    EXPECT_FALSE(etat.enCours());
    EXPECT_TRUE(etat.ajoutes().isEmpty());

    etat.ajouterDossier();
    ASSERT_EQ(dialogues.openPanels.size(), 2);
    const tt::OpenPanelRequest& demande = dialogues.openPanels.last();
    EXPECT_EQ((QStringList{demande.prompt, demande.title}),
              (QStringList{u8("Ajouter"), u8("Choisissez le dossier qui contient vos banques (Kontakt, SINE, Spitfire).")}));
    EXPECT_TRUE(demande.chooseFolders && !demande.chooseFiles && demande.multiple);
    EXPECT_EQ(etat.ajoutes(), (QStringList{u8("/a"), u8("/b")}));
    EXPECT_EQ(Disques::dossiersAjoutes(), etat.ajoutes());
    EXPECT_TRUE(etat.enCours());
    ASSERT_TRUE(attendreFin(etat));

    // The same folders again: the list stays, a scan still starts.
    etat.ajouterDossier();
    EXPECT_EQ(etat.ajoutes(), (QStringList{u8("/a"), u8("/b")}));
    EXPECT_TRUE(etat.enCours());
    ASSERT_TRUE(attendreFin(etat));
    EXPECT_EQ(fausse.lancees->load(), 2);

    // "Retirer" forgets every folder at once and starts nothing.
    etat.retirerDossiers();
    EXPECT_TRUE(etat.ajoutes().isEmpty());
    EXPECT_TRUE(Disques::dossiersAjoutes().isEmpty());
    EXPECT_FALSE(etat.enCours());
}

TEST(EtatDisques, PatchNamesOfLogicsPatchFolder)
{
    tt::test::TempHome home;
    EXPECT_TRUE(EtatDisques::clesPatches().isEmpty());
    patchLogic(u8("Acme/CSS Violins.patch/Inside.patch"));
    patchLogic(u8("Acme/Sub/Violins.patch"));
    patchLogic(u8("Acme/.Hidden.patch"));
    patchLogic(u8("Acme/Lib.bundle/Horn.patch"));
    patchLogic(u8("Acme/Lower.PATCH"));
    EXPECT_EQ(EtatDisques::clesPatches(), (QSet<QString>{u8("cssviolins"), u8("violins")}));

    // Patches written later are seen once "VKMPatchesModifies" is posted.
    EtatDisques etat;
    ASSERT_TRUE(QTest::qWaitFor([&] { return etat.avecPatch().contains(u8("violins")); }, 5000));
    patchLogic(u8("Cello.patch"));
    tt::localNotifications().post(EtatDisques::kNotificationPatches);
    EXPECT_TRUE(QTest::qWaitFor([&] { return etat.avecPatch().contains(u8("cello")); }, 5000));
}
