/*
 * Exercises creerProjetDirect, which writes the ticked patches straight into a new project copied
 * from an orchestral skeleton instead of running the builder, together with the summary text and
 * success flag it leaves. The fixture inherits the test environment, which supplies the window
 * state etat and recording fakes for dialogs, the desktop, the sine writer, the builder, the key
 * monitor and the panels. Helpers write a skeleton and real patch bundles into the temporary home.
 * The tests cover summary wording in several languages, the reason given for each entry left out,
 * sine instruments made into patches, the alert for instruments without a patch, the builder
 * fallback without a skeleton, writer errors, and ticks that follow a duplicate renaming.
 */
#include "state/etat.h"
#include "state/instantane.h"
#include "state/services.h"

#include "environnement.h"

#include "library/dossiers.h"
#include "library/modeles.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "project/bilan.h"
#include "project/fiche.h"
#include "support/guards.h"
#include "support/logicfixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace fx = tt::test::logic;

namespace {

class Instantane : public ::testing::Test, protected fakes::Environnement {
protected:
    // The fake sine writer answers paths under this folder, so a bundle written there beforehand
    // is a real patch at the path the fake returns.
    Instantane() { sine.dossier = home.home("Music/Audio Music Apps/Patches/Instrument/Orchestral Tools/SINE"); }

    // An orchestral skeleton in the user's folder.
    void squelette() const
    {
        // A skeleton in the user's folder is what lets the state write the project itself; without
        // one the file goes to the builder, as
        // WithoutAnOrchestralSkeletonTheBuilderWritesTheChosenFile shows.
        fx::orchestralSkeleton({}).writePackage(tt::homePath("Music/Logic/Squelette orchestral"),
                                                QStringLiteral("Squelette orchestral 1"));
    }

    // A real Logic patch bundle.
    Patch patch(const QString& nom, const QString& famille, const QString& banque = QStringLiteral("Alpha")) const
    {
        // Each call writes a bundle that has its channel strip, so the patch becomes a track; the
        // bank defaults to Alpha and the publisher is Acme.
        const QString bundle = fx::writePatch(home.home("Patches"), nom, {.plugins = {2}});
        return Patch(bundle, QStringLiteral("Acme"), banque, nom, famille, 1);
    }

    // The instant project of the ticks, made once in each language and saved as
    // "<nom> <langue>": written, though not wholly (some patch left out). The
    // summaries, in the languages' order.
    QStringList bilansNonComplets(const QString& nom, const QStringList& langues)
    {
        QStringList bilans;
        for (const QString& code : langues) {
            // The guard is scoped to one iteration, so each summary is produced in that row's
            // language.
            const tt::test::Language langue(code);
            // Each language gets its own destination, since a name that is already taken is
            // refused.
            const QString dest = home.home(QStringLiteral("Music/Logic/%1 %2.logicx").arg(nom, code));
            dialogues.saveAnswers = {dest};
            etat->creerProjetDirect();
            EXPECT_TRUE(QFileInfo(dest).isDir()) << code.toStdString();
            EXPECT_FALSE(etat->bilanReussi()) << code.toStdString();
            // value_or gives an empty string when no summary was left, which then fails the
            // callers' contains checks.
            bilans << etat->bilan().value_or(QString());
        }
        return bilans;
    }

    // The languages of a table's rows, in order.
    template <typename Cas, std::size_t N>
    static QStringList langues(const Cas (&cas)[N])
    {
        // Keeps the rows' order, so bilans[i] from bilansNonComplets belongs to cas[i].
        QStringList out;
        for (const Cas& c : cas)
            out << QString::fromUtf8(c.langue);
        return out;
    }

    Patch sansPatch(const QString& nom, const QString& source, const QString& banque,
                    const QString& editeur = QStringLiteral("Acme")) const
    {
        // Its /i/ path is no bundle on disk, so the entry has no patch to write; the selection
        // keys it by this path, as SineInstrumentsBecomePatchesAndTheRestIsAskedAbout checks.
        return Patch(QStringLiteral("/i/") + nom, editeur, banque, nom, QStringLiteral("violon"), 1, {}, source,
                     QStringLiteral("sine:") + nom);
    }
};

} // namespace

TEST(InstantaneTextes, BankListAndSummary)
{
    using M = ProjetDirect::Raison::Motif;
    const tt::test::Language francais("fr");
    // Only the bank and the publisher vary between these entries.
    const auto p = [](const char* banque, const char* editeur) {
        return Patch("/x", editeur, banque, "n", "violon", 1, {}, "Kontakt");
    };
    // Worked: Alpha has two entries from E and one from F, so it counts 3 whatever the publisher.
    // The entry with an empty bank is counted under its publisher, Gamma. Names come in
    // alphabetical order.
    EXPECT_EQ(::Instantane::listeParBanque({p("Beta", "E"), p("Alpha", "E"), p("", "Gamma"), p("Alpha", "F"),
                                            p("Alpha", "E")}),
              QStringLiteral("Alpha (3), Beta (1), Gamma (1)"));

    struct Cas {
        ProjetDirect::Bilan bilan;
        bool complet;
        const char* texte;
        bool reussi;
    };
    // Durations print with two decimals, so 1.234 gives 1.23. With complet true the over-full
    // stacks come sorted (Zeta, Alpha gives Alpha, Zeta) while left-out names keep their order
    // (Harpe, Cor). Reasons match left-out entries by position, and an empty reason adds no
    // parentheses. In these rows reussi is false exactly when an entry is left out.
    const Cas cas[] = {
        {{.pistes = 1, .duree = 0.5}, false,
         "Projet créé en 0.50 s : 1 piste(s), rangées dans leurs piles et routées vers les stems.", true},
        // Moved empty tracks are told only on the full route.
        {{.pistes = 4, .duree = 1.234, .empruntees = 2}, false,
         "Projet créé en 1.23 s : 4 piste(s), rangées dans leurs piles et routées vers les stems.", true},
        {{.pistes = 4, .ignores = {"Harpe", "Cor"}, .duree = 1.234, .pleines = {"Zeta", "Alpha"}, .empruntees = 2},
         true,
         "Projet créé en 1.23 s : 4 piste(s), rangées dans leurs piles et routées vers les stems. 2 piste(s) vide(s) "
         "déplacée(s) vers les piles trop petites. Piles trop petites (ajoute des pistes vides dans le squelette "
         "orchestral) : Alpha, Zeta. Non créés : Harpe, Cor",
         false},
        // Each entry left out says why, when the writer gave a reason.
        {{.pistes = 2,
          .ignores = {"Harpe", "Cor", "Tuba", "Disque"},
          .duree = 0.5,
          .raisons = {{}, {M::sansTranche}, {M::versionInconnue, 18}, {M::sansPatch}}},
         false,
         "Projet créé en 0.50 s : 2 piste(s), rangées dans leurs piles et routées vers les stems. Non créés : Harpe, "
         "Cor (patch sans tranche de console « #Root.cst »), Tuba (tranche de console de version 18 non prise en "
         "charge), Disque (instrument sans patch)",
         false},
        // Two entries of one name each say their own reason, in the list's order;
        // entries past the end of the reasons have none.
        {{.pistes = 1,
          .ignores = {"Tuba Sustain", "Cor", "Tuba Sustain", "Harpe"},
          .duree = 0.5,
          .raisons = {{M::formeNonEcrite, 16, 196}, {}, {M::versionInconnue, 18}}},
         false,
         "Projet créé en 0.50 s : 1 piste(s), rangées dans leurs piles et routées vers les stems. Non créés : Tuba "
         "Sustain (tranche de console de version 16 sous une forme de 196 octets que ce programme ne sait pas "
         "écrire), Cor, Tuba Sustain (tranche de console de version 18 non prise en charge), Harpe",
         false},
    };
    // Each row is checked with the French texts set at the top of the test.
    for (const Cas& c : cas) {
        EXPECT_EQ(::Instantane::resume(c.bilan, c.complet), QString::fromUtf8(c.texte));
        EXPECT_EQ(::Instantane::reussi(c.bilan), c.reussi);
    }
    // The decimal separator is a full stop in every language.
    const tt::test::Language espagnol("es");
    // The Spanish guard, made after the French one, is the language in effect for this check.
    EXPECT_TRUE(::Instantane::resume({.pistes = 1, .duree = 0.5}, false).startsWith(QStringLiteral("Proyecto creado en 0.50 s: 1 pista(s)")));
}

TEST_F(Instantane, NothingTickedOrARunOnDoesNothing)
{
    // A summary set beforehand shows that, with nothing ticked, not even the summary is touched.
    etat->setBilan(QStringLiteral("avant"));
    etat->creerProjetDirect();
    EXPECT_TRUE(dialogues.alerts.isEmpty());
    EXPECT_TRUE(dialogues.savePanels.isEmpty());
    EXPECT_EQ(etat->bilan(), std::optional<QString>("avant"));
}

TEST_F(Instantane, WritesTheTicksIntoANewProjectAndOpensItInLogic)
{
    squelette();
    etat->cocher({patch("Violons 1", "violon"), patch("Cor 1", "cor")}, true);
    const QString dest = home.home("Music/Logic/Film.logicx");
    dialogues.saveAnswers = {dest};

    etat->creerProjetDirect();

    EXPECT_TRUE(dialogues.alerts.isEmpty());
    ASSERT_EQ(dialogues.savePanels.size(), 1);
    // The project is a bundle folder, so isDir shows it was written.
    EXPECT_TRUE(QFileInfo(dest).isDir());
    ASSERT_TRUE(etat->bilan());
    // The duration varies from run to run, so only its format with two decimals is matched.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Projet créé en \\d+\\.\\d\\d s : 2 piste\\(s\\), rangées dans leurs "
                                                  "piles et routées vers les stems\\.$"))
                    .match(*etat->bilan())
                    .hasMatch())
        << etat->bilan()->toStdString();
    EXPECT_TRUE(etat->bilanReussi());
    // Opened in Logic, without any run of the frame.
    ASSERT_EQ(desk.openRequests().size(), 1);
    EXPECT_EQ(desk.openRequests().first().urls, QList<QUrl>{QUrl::fromLocalFile(dest)});
    // The direct write runs no build: no run in progress, no overlay panel, and no key monitor
    // left installed.
    EXPECT_FALSE(etat->enCours());
    EXPECT_TRUE(panneaux.montres.isEmpty());
    EXPECT_EQ(touches.actifs(), 0);

    // The same name again: nothing overwritten, nothing opened.
    dialogues.saveAnswers = {dest};
    etat->creerProjetDirect();
    // The destination already exists, so the run is refused before anything is written or opened.
    EXPECT_EQ(etat->bilan(), std::optional<QString>("Un projet porte déjà ce nom : choisis un autre nom."));
    EXPECT_EQ(desk.openRequests().size(), 1);

    // Option off: the folder is named and Logic stays closed. Cancelling the panel changes nothing.
    etat->setOuvrirDansLogic(false);
    // A cancelled save panel leaves the previous summary as it was.
    dialogues.saveAnswers = {std::nullopt};
    etat->creerProjetDirect();
    EXPECT_EQ(etat->bilan(), std::optional<QString>("Un projet porte déjà ce nom : choisis un autre nom."));
    QDir().mkpath(home.home("Music/Logic/Séances"));
    dialogues.saveAnswers = {home.home("Music/Logic/Séances/Film 2.logicx")};
    etat->creerProjetDirect();
    ASSERT_TRUE(etat->bilan());
    // The summary names the folder the project was saved in by its last component, here Séances.
    EXPECT_TRUE(etat->bilan()->endsWith(QStringLiteral(
        "routées vers les stems. Enregistré dans « Séances », sans ouvrir Logic.")))
        << etat->bilan()->toStdString();
    EXPECT_TRUE(etat->bilanReussi());
    EXPECT_EQ(desk.openRequests().size(), 1);
}

TEST_F(Instantane, APatchWithoutChannelStripIsListedWithItsReason)
{
    squelette();
    etat->setOuvrirDansLogic(false);
    // withRootCst false writes the bundle without its channel strip file, which the writer
    // refuses.
    const QString sansTranche = fx::writePatch(home.home("Patches"), QStringLiteral("Alto"), {.withRootCst = false});
    etat->cocher({patch("Violons 1", "violon"), Patch(sansTranche, "Acme", "Alpha", "Alto", "alto", 1),
                  patch("Cor 1", "cor")},
                 true);
    const struct {
        const char* langue;
        const char* pistes;
        const char* nonCrees;
    } cas[] = {
        {"fr", " : 2 piste(s), rangées",
         " Non créés : Alto (patch sans tranche de console « #Root.cst ») Enregistré dans « Logic », sans ouvrir Logic."},
        {"en", ": 2 track(s), ", " Not created: Alto (patch without a channel strip “#Root.cst”) Saved in “Logic”"},
    };
    // Only the parts of the summary that change with the language are checked; the two good
    // patches make the 2 tracks.
    for (const auto& c : cas) {
        const tt::test::Language langue(c.langue);
        const QString dest = home.home(QStringLiteral("Music/Logic/Film %1.logicx").arg(c.langue));
        dialogues.saveAnswers = {dest};
        etat->creerProjetDirect();
        EXPECT_TRUE(QFileInfo(dest).isDir());
        ASSERT_TRUE(etat->bilan());
        EXPECT_TRUE(etat->bilan()->contains(QString::fromUtf8(c.pistes))) << etat->bilan()->toStdString();
        EXPECT_TRUE(etat->bilan()->contains(QString::fromUtf8(c.nonCrees))) << etat->bilan()->toStdString();
        EXPECT_FALSE(etat->bilanReussi());
    }
}

TEST_F(Instantane, TwoLeftOutPatchesOfOneNameEachGiveTheirOwnReason)
{
    squelette();
    etat->setOuvrirDansLogic(false);
    // "Tuba Sustain" from two banks, each refused for its own fault.
    const QString court = fx::writePatch(home.home("Patches/Alpha"), QStringLiteral("Tuba Sustain"),
                                         {.version = 16, .stripSize = 196});
    // Two bundles with one name in different banks: version 16 with a 196-byte strip, and version
    // 18.
    const QString inconnu = fx::writePatch(home.home("Patches/Beta"), QStringLiteral("Tuba Sustain"), {.version = 18});
    etat->cocher({patch("Violons 1", "violon"), Patch(court, "Acme", "Alpha", "Tuba Sustain", "tuba", 1),
                  Patch(inconnu, "Acme", "Beta", "Tuba Sustain", "tuba", 1)},
                 true);
    const struct {
        const char* langue;
        const char* nonCrees;
    } cas[] = {
        {"fr",
         " Non créés : Tuba Sustain (tranche de console de version 16 sous une forme de 196 octets que ce programme "
         "ne sait pas écrire), Tuba Sustain (tranche de console de version 18 non prise en charge) Enregistré dans"},
        {"en",
         " Not created: Tuba Sustain (channel strip of version 16 in a 196-byte form this program cannot write), Tuba "
         "Sustain (channel strip of version 18 not supported) Saved in"},
        {"es",
         " Tuba Sustain (canal de la versión 16 con una forma de 196 bytes que este programa no sabe "
         "escribir), Tuba Sustain (canal de la versión 18 no compatible) "},
    };
    // The Spanish row checks only the two reasons, without the lead-in text.
    const QStringList bilans = bilansNonComplets(QStringLiteral("Tubas"), langues(cas));
    for (qsizetype i = 0; i < bilans.size(); ++i)
        EXPECT_TRUE(bilans[i].contains(QString::fromUtf8(cas[i].nonCrees))) << bilans[i].toStdString();
}

TEST_F(Instantane, RealPatchesTheWriterRefusesAreListedWithTheirReasons)
{
    const QString shared = tt::test::sharedDir();
    const QString corpus = shared + QStringLiteral("/corpus/patches");
    // Skipped when the shared corpus is absent from this machine.
    if (shared.isEmpty() || !QFileInfo(corpus).isDir())
        GTEST_SKIP() << "corpus/patches is not available";
    squelette();
    etat->setOuvrirDansLogic(false);
    // Four patches saved by Logic, read where they are, and a bundle without its
    // channel strip, beside one patch the writer takes. Within a bank the entries
    // come in name order, as the build groups give them.
    const auto reel = [&](const char* nom, const char* famille, const char* banque) {
        // Corpus bundles are read where they are, not copied into the home.
        const QString bundle = QDir(corpus).filePath(QString::fromUtf8(nom) + QStringLiteral(".patch"));
        return Patch(bundle, QStringLiteral("Acme"), QString::fromUtf8(banque), QString::fromUtf8(nom),
                     QString::fromUtf8(famille), 1);
    };
    const QString sansTranche = fx::writePatch(home.home("Patches"), QStringLiteral("Alto"), {.withRootCst = false});
    // Worked order: bank Alpha then Beta, names sorted within each, giving Arena Ready, Brit and
    // Clean, then Alto, Echo Stack, Maelstrom; Violons 1 is the only patch written, hence 1 track.
    etat->cocher({patch("Violons 1", "violon"), reel("Arena Ready", "violon", "Alpha"),
                  reel("Brit and Clean", "violon", "Alpha"), reel("Echo Stack", "cor", "Beta"),
                  reel("Maelstrom", "cor", "Beta"), Patch(sansTranche, "Acme", "Beta", "Alto", "cor", 1)},
                 true);
    const struct {
        const char* langue;
        const char* texte;
    } cas[] = {
        {"fr",
         "^Projet créé en \\d+\\.\\d\\d s : 1 piste\\(s\\), rangées dans leurs piles et routées vers les stems\\. "
         "Non créés : Arena Ready \\(tranche de console de version 16 sous une forme de 196 octets que ce programme "
         "ne sait pas écrire\\), Brit and Clean \\(tranche de console de version 16 sous une forme de 196 octets que "
         "ce programme ne sait pas écrire\\), Alto \\(patch sans tranche de console « #Root\\.cst »\\), Echo Stack "
         "\\(tranche de console de version 15 non prise en charge\\), Maelstrom \\(tranche de console de version 18 "
         "non prise en charge\\) Enregistré dans « Logic », sans ouvrir Logic\\.$"},
        {"en",
         "^Project created in \\d+\\.\\d\\d s: 1 track\\(s\\), .* Not created: Arena Ready \\(channel strip of "
         "version 16 in a 196-byte form this program cannot write\\), Brit and Clean \\(channel strip of version 16 "
         "in a 196-byte form this program cannot write\\), Alto \\(patch without a channel strip “#Root\\.cst”\\), "
         "Echo Stack \\(channel strip of version 15 not supported\\), Maelstrom \\(channel strip of version 18 not "
         "supported\\) Saved in “Logic”, without opening Logic\\.$"},
    };
    // Each summary is matched whole, since the patterns are anchored at both ends.
    const QStringList bilans = bilansNonComplets(QStringLiteral("Corpus"), langues(cas));
    for (qsizetype i = 0; i < bilans.size(); ++i)
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(cas[i].texte)).match(bilans[i]).hasMatch()) << bilans[i].toStdString();
}

TEST_F(Instantane, SineInstrumentsBecomePatchesAndTheRestIsAskedAbout)
{
    squelette();
    etat->setOuvrirDansLogic(false);
    const Patch violons = patch("Violons 1", "violon");
    // The fake then answers no path for Sine B, with this error text.
    sine.echecs = {{"Sine B", "Identifiant invalide."}};
    // SINE A is made into a real patch bundle by the fake writer's answer.
    fx::writePatch(sine.dossier, QStringLiteral("Sine A"), {.plugins = {2}});
    etat->cocher({violons, sansPatch("Sine A", "SINE", "Berlin"), sansPatch("Sine B", "SINE", "Berlin"),
                  sansPatch("K", "Kontakt", "")},
                 true);
    // Answer 0 is the first button: create without the instruments that have no patch.
    dialogues.alertAnswers = {0};
    dialogues.saveAnswers = {home.home("Music/Logic/Film.logicx")};

    etat->creerProjetDirect();

    // The reference patch is asked for once for the whole run, not once per sine instrument.
    EXPECT_EQ(sine.references, 1);
    EXPECT_EQ(sine.faits, QStringList{"Sine A"});
    ASSERT_EQ(dialogues.alerts.size(), 1);
    const tt::AlertRequest& alerte = dialogues.alerts.first();
    EXPECT_EQ(alerte.style, tt::AlertRequest::Style::Warning);
    // Worked count: Sine B, which could not be made, and K, which has no bundle, make 2; K is
    // counted under its publisher Acme because its bank is empty, and Sine B under Berlin.
    EXPECT_EQ(alerte.message, QStringLiteral("2 instrument(s) sans patch"));
    EXPECT_EQ(alerte.informativeText,
              QStringLiteral("Ces instruments ne peuvent pas être écrits directement dans le projet, il faut que leur "
                             "plugin les charge dans Logic : Acme (1), Berlin (1).\n\n« Build in Logic » les charge "
                             "et, avec l’option « Enregistrer en patch », les enregistre : la prochaine fois, ils "
                             "seront créés instantanément."));
    EXPECT_EQ(alerte.buttons, (QStringList{"Créer sans eux", "Créer dans Logic", "Annuler"}));
    ASSERT_TRUE(etat->bilan());
    // The 2 tracks are Violons 1 and the made Sine A.
    EXPECT_TRUE(etat->bilan()->contains(QStringLiteral(" : 2 piste(s), rangées")));
    // The SINE instrument that could not be made is left out as an instrument
    // without patch, like the Kontakt one.
    EXPECT_TRUE(etat->bilan()->contains(QStringLiteral(" Non créés : ")));
    EXPECT_TRUE(etat->bilan()->contains(QStringLiteral("Sine B (instrument sans patch)"))) << etat->bilan()->toStdString();
    EXPECT_TRUE(etat->bilan()->contains(QStringLiteral("K (instrument sans patch)"))) << etat->bilan()->toStdString();
    EXPECT_FALSE(etat->bilanReussi());
    // The selection itself is not changed.
    EXPECT_EQ(etat->selection().value(QStringLiteral("/i/Sine A")).source, QStringLiteral("SINE"));
    // Waits for pending library work before the next run.
    attendreChargement();

    // Cancel: nothing asked further, nothing written.
    dialogues.alertAnswers = {2};
    etat->setBilan(std::nullopt);
    etat->creerProjetDirect();
    // The count stays at 1, so the alert comes before the save panel and cancelling it shows no
    // panel.
    EXPECT_EQ(dialogues.savePanels.size(), 1);
    // Clearing the summary just before shows that the cancelled run left none.
    EXPECT_FALSE(etat->bilan());
    attendreChargement();

    // Create in Logic: the whole template goes to the build run.
    dialogues.alertAnswers = {1};
    etat->creerProjetDirect();
    EXPECT_EQ(dialogues.savePanels.size(), 1);
    // The builder runs on a worker, so the test waits up to 10 s for the run to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !etat->enCours() && constructeur.appels.size() == 1; }, 10000));
    // Neither a direct file nor patch saving is passed to the builder.
    EXPECT_FALSE(constructeur.appels.first().fichierDirect);
    EXPECT_FALSE(constructeur.appels.first().genererPatches);
    attendreChargement();
}

TEST_F(Instantane, WithoutAnOrchestralSkeletonTheBuilderWritesTheChosenFile)
{
    // No skeleton is written in this test.
    etat->cocher({patch("Violons 1", "violon")}, true);
    const QString dest = home.home("Music/Logic/Film.logicx");
    dialogues.saveAnswers = {dest};
    etat->creerProjetDirect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !etat->enCours() && constructeur.appels.size() == 1; }, 10000));
    // The chosen path reaches the builder as the file to write; the fake builder writes nothing,
    // so nothing exists there.
    EXPECT_EQ(constructeur.appels.first().fichierDirect, std::optional<QString>(dest));
    EXPECT_FALSE(QFileInfo::exists(dest));
}

TEST_F(Instantane, AWriterErrorIsTheSummary)
{
    // The only skeleton's project data does not read.
    home.write(tt::homePath("Music/Logic/Squelette orchestral/Squelette orchestral.logicx/Alternatives/000/ProjectData"),
               "pas un projet");
    etat->cocher({patch("Violons 1", "violon")}, true);
    dialogues.saveAnswers = {home.home("Music/Logic/Film.logicx")};
    etat->creerProjetDirect();
    ASSERT_TRUE(etat->bilan());
    // The writer's error text becomes the summary, nothing is opened, and no project folder is
    // left behind.
    EXPECT_TRUE(etat->bilan()->startsWith(QStringLiteral("Fichier de projet illisible"))) << etat->bilan()->toStdString();
    EXPECT_FALSE(etat->bilanReussi());
    EXPECT_TRUE(desk.openRequests().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.home("Music/Logic/Film.logicx")));
}

TEST_F(Instantane, TicksFollowTheDuplicateRenamingIntoTheProject)
{
    squelette();
    etat->setOuvrirDansLogic(false);
    // In the user's patch folder: "Alto" in three banks, two with a strip the writer
    // takes and one without; "Tuba" in two banks, the new name of Delta's taken by a
    // bundle the library does not list, so that its move fails; and "Cor 1".
    const QString racine = Bibliotheque::racineLogic();
    // Bundles go under the library's own root so that the renaming sees them.
    const auto entree = [&](const char* banque, const char* nom, const char* famille, bool tranche = true) {
        const QString bundle = fx::writePatch(tt::joinPath(racine, QString::fromUtf8(banque)), QString::fromUtf8(nom),
                                              {.plugins = {2}, .withRootCst = tranche});
        return Patch(bundle, QStringLiteral("Acme"), QString::fromUtf8(banque), QString::fromUtf8(nom),
                     QString::fromUtf8(famille), 1);
    };
    const QList<Patch> coches{entree("Alpha", "Alto", "alto"),        entree("Beta", "Alto", "alto"),
                              entree("Gamma", "Alto", "alto", false), entree("Alpha", "Tuba", "tuba"),
                              entree("Delta", "Tuba", "tuba"),        entree("Alpha", "Cor 1", "cor")};
    // An existing DEL Tuba in Delta takes the name Delta's Tuba would get, so that move fails.
    const QString obstacle = fx::writePatch(tt::joinPath(racine, QStringLiteral("Delta")), QStringLiteral("DEL Tuba"));
    // The library lists only the six entries to tick, not the obstacle.
    etat->bib().setTous(coches);
    etat->cocher(coches, true);
    // The model is saved under the old names before the renaming.
    etat->enregistrerModele(QStringLiteral("Avant"));
    // A search left open for Alto, to check that its results follow the renaming.
    etat->setRecherche(QStringLiteral("Alto"));

    etat->bib().renommerDoublons();
    // The wait lets the library reload that follows the renaming end before the checks.
    attendreChargement();

    // The search left open lists the renamed patches, ticked.
    QStringList trouves;
    for (const Patch& p : etat->resultats().liste) {
        trouves << p.name;
        EXPECT_TRUE(etat->estCoche(p)) << p.path.toStdString();
    }
    trouves.sort();
    // Each Alto carries its bank's first three letters in capitals as a prefix, Gamma's as well
    // even though it has no strip.
    EXPECT_EQ(trouves, (QStringList{QStringLiteral("ALP Alto"), QStringLiteral("BET Alto"), QStringLiteral("GAM Alto")}));

    // The ticks are under the new paths and names, after the reload as well; the
    // failed move keeps its tick where it was.
    const auto chemin = [&](const char* banque, const char* nom) {
        return tt::joinPath(racine, QString::fromUtf8(banque) + u'/' + QString::fromUtf8(nom) + QStringLiteral(".patch"));
    };
    const struct {
        QString cle;
        const char* nom;
    } attendus[] = {
        {chemin("Alpha", "ALP Alto"), "ALP Alto"}, {chemin("Beta", "BET Alto"), "BET Alto"},
        {chemin("Gamma", "GAM Alto"), "GAM Alto"}, {chemin("Alpha", "ALP Tuba"), "ALP Tuba"},
        {chemin("Delta", "Tuba"), "Tuba"},         {chemin("Alpha", "Cor 1"), "Cor 1"},
    };
    // Six ticks before and six after: each ticked entry is still one tick, keyed by its current
    // path.
    ASSERT_EQ(etat->selection().size(), std::size(attendus));
    for (const auto& a : attendus) {
        EXPECT_TRUE(etat->selection().contains(a.cle)) << a.cle.toStdString();
        if (!etat->selection().contains(a.cle))
            continue;
        EXPECT_EQ(etat->selection().value(a.cle).path, a.cle);
        EXPECT_EQ(etat->selection().value(a.cle).name, QString::fromUtf8(a.nom));
        EXPECT_TRUE(QFileInfo(a.cle).isDir()) << a.cle.toStdString();
    }
    // The banks show the renamed bundles ticked, the one in the way not.
    qsizetype montres = 0;
    for (const Patch& p : etat->bib().tous()) {
        if (p.path.startsWith(racine)) {
            // After the reload, seven bundles are listed under the root: the six ticked ones and
            // the obstacle, which is the only one not ticked.
            EXPECT_EQ(etat->estCoche(p), p.path != obstacle) << p.path.toStdString();
            ++montres;
        }
    }
    EXPECT_EQ(montres, 7);

    // Every renamed patch with a strip becomes a track; the one without keeps its reason.
    dialogues.saveAnswers = {home.home("Music/Logic/Renommés.logicx")};
    etat->creerProjetDirect();
    ASSERT_TRUE(etat->bilan());
    // Worked: ALP Alto, BET Alto, ALP Tuba, Tuba in Delta and Cor 1 make 5 tracks; GAM Alto has no
    // strip.
    EXPECT_TRUE(etat->bilan()->contains(QStringLiteral(" : 5 piste(s), rangées"))) << etat->bilan()->toStdString();
    EXPECT_TRUE(etat->bilan()->contains(
        QStringLiteral(" Non créés : GAM Alto (patch sans tranche de console « #Root.cst ») Enregistré dans")))
        << etat->bilan()->toStdString();

    // The model saved before is not rewritten: the names it no longer finds are told.
    const QString modele = tt::joinPath(Modeles::dossier(), QStringLiteral("Avant.json"));
    // Read before opening so the comparison shows the file is left byte for byte.
    const QByteArray avant = tt::test::readFile(modele);
    etat->ouvrirModele(modele);
    // Only the three Alto names are told as not found.
    EXPECT_EQ(etat->bilan(), std::optional<QString>("Modèle « Avant » : 3 patch(es) introuvable(s) : Alto, Alto, Alto"));
    EXPECT_EQ(tt::test::readFile(modele), avant);
}

TEST_F(Instantane, ATickedBundleGoneFromDiskIsToldNotFound)
{
    squelette();
    etat->setOuvrirDansLogic(false);
    const Patch harpe = patch("Harpe", "harpe");
    const QString sansTranche = fx::writePatch(home.home("Patches"), QStringLiteral("Alto"), {.withRootCst = false});
    // One good patch, one without a strip, and Harpe, which is moved next.
    etat->cocher({patch("Violons 1", "violon"), Patch(sansTranche, "Acme", "Alpha", "Alto", "alto", 1), harpe}, true);
    // Moved away outside the program after it was ticked.
    ASSERT_TRUE(QDir().rename(harpe.path, home.home("Ailleurs.patch")));
    const struct {
        const char* langue;
        const char* nonCrees;
    } cas[] = {
        {"fr",
         " : 1 piste(s), rangées dans leurs piles et routées vers les stems. Non créés : Alto (patch sans tranche de "
         "console « #Root.cst »), Harpe (patch introuvable (déplacé ou renommé ?)) Enregistré dans"},
        {"en", " Not created: Alto (patch without a channel strip “#Root.cst”), Harpe (patch not found (moved or "
               "renamed?)) Saved in"},
        {"es", " Alto (patch sin canal «#Root.cst»), Harpe (patch no encontrado (¿movido o renombrado?)) "},
    };
    // Only Violons 1 becomes a track; Alto and Harpe are left out, each with its own reason.
    const QStringList bilans = bilansNonComplets(QStringLiteral("Parti"), langues(cas));
    for (qsizetype i = 0; i < bilans.size(); ++i)
        EXPECT_TRUE(bilans[i].contains(QString::fromUtf8(cas[i].nonCrees))) << bilans[i].toStdString();
}
