/*
 * Tests the support actions: the ten diagnostic lines built from the window state, the hand-off of
 * those lines and the step log to the support service, the fingerprint import through open panels,
 * and where the two folder pickers start. Each test builds a fenetre::Fenetre, whose state works
 * over a temporary home. SupportFaux stands in for tt::ISupport: it keeps the lines, the log path
 * and the completion, and only repondre runs that completion, so a test can check the summary
 * before and after the answer. ScriptedDialogs records every open panel request; an import with no
 * scripted answer behaves as a cancel.
 */
#include "ui/actions.h"

#include "ui/services.h"

#include "fenetretest.h"

#include "disks/etatdisques.h"
#include "library/bibliotheque.h"
#include "library/dossiers.h"
#include "platform/defaults.h"
#include "support/guards.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Only creerDiagnostic does anything here; the other overrides are empty so the actions under test
// can call them harmlessly.
class SupportFaux final : public tt::ISupport {
public:
    // Handed to the completion by repondre; left empty it stands for a diagnostic that could not
    // be written.
    std::optional<QString> reponse;
    QStringList infos;
    std::optional<QString> journal;
    void montrerAide() override {}
    void montrerAssistant() override {}
    void montrerAssistantSiNecessaire() override {}
    void proposerApplications() override {}
    void verifierMisesAJour(bool) override {}
    void creerDiagnostic(const QStringList& lignes, const std::optional<QString>& j, FinDiagnostic f) override
    {
        infos = lignes;
        journal = j;
        // The completion is kept rather than called, so the summary can be checked before the
        // worker's answer arrives.
        fin = std::move(f);
    }
    // The worker's answer, given later on the main thread.
    void repondre()
    {
        // std::exchange empties fin before the call, so the completion runs at most once and a
        // second repondre does nothing.
        if (fin)
            std::exchange(fin, {})(reponse);
    }
    FinDiagnostic fin;
};

} // namespace

TEST(ActionsSupport, DiagnosticLinesSayWhatIsMissing)
{
    fenetre::Fenetre f;
    // In a fresh home nothing exists, so every file and patch reads "absent", the counts are 0 and
    // no Logic version has been chosen yet.
    const QStringList lignes = ActionsSupport::lignes(ActionsSupport::faits(*f.etat));
    // The expected library line is built from the same root the code uses, so it follows the
    // temporary home.
    const QString racine = Bibliotheque::racineLogic();
    EXPECT_EQ(lignes, (QStringList{
                          QStringLiteral("Stems.logicx : absent"),
                          QStringLiteral("ReverbBus.logicx : absent"),
                          QStringLiteral("Vierge.logicx : absent"),
                          QStringLiteral("Patches : 0 · Libraries : 0"),
                          QStringLiteral("Patch « VK Kontakt » : absent"),
                          QStringLiteral("Patch « VK SINE » : absent"),
                          QStringLiteral("Bibliothèque Logic : ") + racine + QStringLiteral(" (absente)"),
                          QStringLiteral("Version de Logic retenue : aucune encore"),
                          QStringLiteral("Disques analysés : 0 instrument(s) · fiches d’identité : 0"),
                          QStringLiteral("Enregistrer en patch : non · Track Stacks : oui · stems : non"),
                      }));
}

TEST(ActionsSupport, DiagnosticLinesWithEverythingThere)
{
    fenetre::Fenetre f;
    // The empty Kontakt patch is found in the patch folder itself.
    const QString vkKontakt = Bibliotheque::racineLogic() + QStringLiteral("/Outils/VK Kontakt.patch");
    // A patch is a folder, so creating the directory is enough for it to be found, here under
    // "Outils" rather than "_VK".
    QDir().mkpath(vkKontakt);
    // A file inside Stems.logicx makes the project folder exist; the expected line names the
    // folder, not this file.
    const QString stems = f.home.write(Dossiers::stems() + QStringLiteral("/Stems.logicx/x"), "x");
    QDir().mkpath(Bibliotheque::racineLogic() + QStringLiteral("/_VK/VK SINE.patch"));
    tt::Defaults::setValue(QStringLiteral("logicApp"), QStringLiteral("/Applications/Logic Pro.app"));
    f.etat->setEnregistrerPatches(true);
    f.etat->setTrackStacks(false);
    f.etat->setStems(true);
    // The second entry has "Kontakt" as its source and is counted under Libraries, giving "Patches
    // : 1 · Libraries : 1".
    f.etat->bib().setTous({fenetre::patch(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")),
                           fenetre::patch(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D"), {}, QStringLiteral("Kontakt"))});

    const ActionsSupport::FaitsDiagnostic faits = ActionsSupport::faits(*f.etat);
    const QStringList lignes = ActionsSupport::lignes(faits);
    // ASSERT rather than EXPECT, because the checks below index into the list.
    ASSERT_EQ(lignes.size(), 10);
    EXPECT_EQ(lignes[0], QStringLiteral("Stems.logicx : ") + Dossiers::stems() + QStringLiteral("/Stems.logicx"));
    EXPECT_EQ(lignes[3], QStringLiteral("Patches : 1 · Libraries : 1"));
    EXPECT_EQ(lignes[4], QStringLiteral("Patch « VK Kontakt » : ") + vkKontakt);
    EXPECT_EQ(lignes[5], QStringLiteral("Patch « VK SINE » : ") + Bibliotheque::racineLogic() + QStringLiteral("/_VK/VK SINE.patch"));
    EXPECT_TRUE(lignes[6].endsWith(QStringLiteral(" (présente)")));
    EXPECT_EQ(lignes[7], QStringLiteral("Version de Logic retenue : /Applications/Logic Pro.app"));
    EXPECT_EQ(lignes[9], QStringLiteral("Enregistrer en patch : oui · Track Stacks : non · stems : oui"));
    Q_UNUSED(stems);
}

TEST(ActionsSupport, DiagnosticNotWrittenGoesToTheSummary)
{
    fenetre::Fenetre f;
    SupportFaux support;
    // Installed in the test's scope, so creerDiagnostic reaches this fake instead of the platform
    // service.
    f.scope.install<tt::ISupport>(support);

    support.reponse = QStringLiteral("/Desktop/Diagnostic.txt");
    ActionsSupport::creerDiagnostic(*f.etat);
    EXPECT_EQ(support.infos.size(), 10);
    EXPECT_EQ(support.journal, f.home.home(QStringLiteral("Library/Logs/TesmoraPatch-diagnostic/etapes.txt")));
    support.repondre();
    // A written diagnostic leaves no summary.
    EXPECT_FALSE(f.etat->bilan());

    support.reponse.reset();
    ActionsSupport::creerDiagnostic(*f.etat);
    // Nothing is said before the worker answers.
    EXPECT_FALSE(f.etat->bilan());
    support.repondre();
    // With no path in the answer, the summary reports the failure and is marked unsuccessful.
    EXPECT_EQ(f.etat->bilan(), QStringLiteral("Diagnostic impossible à écrire sur le Bureau."));
    EXPECT_FALSE(f.etat->bilanReussi());
}

TEST(ActionsSupport, FingerprintImport)
{
    fenetre::Fenetre f;
    tt::test::ScriptedDialogs dialogues;
    Bibliotheque& bib = f.etat->bib();
    bib.setMessage(QStringLiteral("avant"));

    // Cancelled: nothing changes.
    ActionsSupport::importerEmpreintes(*f.etat);
    ASSERT_EQ(dialogues.openPanels.size(), 1);
    const tt::OpenPanelRequest& demande = dialogues.openPanels.first();
    EXPECT_TRUE(demande.chooseFiles);
    EXPECT_TRUE(demande.chooseFolders);
    EXPECT_FALSE(demande.multiple);
    EXPECT_EQ(demande.suffixes, QStringList{QStringLiteral("json")});
    EXPECT_EQ(demande.prompt, QStringLiteral("Mettre à jour"));
    EXPECT_EQ(demande.message,
              QStringLiteral("Choisissez le fichier « empreintes.json » reçu de TesmoraAudio, ou le dossier qui le contient."));
    EXPECT_EQ(bib.message(), QStringLiteral("avant"));

    // Not a fingerprint file: its own error in the status line.
    const QString mauvais = f.home.write(f.home.home(QStringLiteral("Downloads/autre.json")), R"({"rien": 1})");
    dialogues.openAnswers = {{mauvais}};
    ActionsSupport::importerEmpreintes(*f.etat);
    ASSERT_TRUE(bib.message());
    EXPECT_NE(bib.message(), QStringLiteral("avant"));
    EXPECT_FALSE(bib.message()->contains(QStringLiteral("Empreintes mises à jour")));

    // A folder holding the file: installed, merged again, counted.
    f.home.write(f.home.home(QStringLiteral("Downloads/Empreintes/empreintes.json")),
                 R"({"instruments": {"sine:ABC": {}, "Bank/CSS Violins": {}, "Bank/Horns": {}}})");
    dialogues.openAnswers = {{f.home.home(QStringLiteral("Downloads/Empreintes"))}};
    ActionsSupport::importerEmpreintes(*f.etat);
    EXPECT_EQ(bib.message(), QStringLiteral("Empreintes mises à jour : 3 instrument(s)."));
}

// Step 1's "Ajouter un dossier…" and the gear menu's fingerprint import open where
// the save panel opens when it remembers nothing: the home's "Music/Logic", else
// its "Music", else the home; never the folder the program was started from.
TEST(ActionsSupport, PickersStartInTheHome)
{
    struct Cas {
        const char* dossiers; // folders made in the home, separated by "|"
        const char* depart;   // where both pickers open, relative to the home
    };
    // Worked case: with only "Documents", neither "Music/Logic" nor "Music" exists, so both
    // pickers must open at the home itself.
    const Cas cas[] = {
        {"Music/Logic|Documents", "Music/Logic"},
        {"Music", "Music"},
        {"Documents", ""},
        {"", ""},
    };
    // The working folder is moved out of the home, so a picker falling back to it would fail the
    // checks below.
    const tt::test::WorkingFolderElsewhere ailleurs;
    ASSERT_EQ(QDir::currentPath(), ailleurs.path());
    for (const Cas& c : cas) {
        fenetre::Fenetre f;
        // The window state makes the program's folder under "Music": each case
        // starts from a home without it.
        ASSERT_TRUE(QDir(f.home.home(QStringLiteral("Music"))).removeRecursively());
        for (const QString& dossier : QString::fromUtf8(c.dossiers).split(u'|', Qt::SkipEmptyParts))
            ASSERT_TRUE(QDir().mkpath(f.home.home(dossier)));
        EtatDisques disques;
        tt::test::ScriptedDialogs dialogues;
        disques.ajouterDossier();
        ActionsSupport::importerEmpreintes(*f.etat);
        // One panel from ajouterDossier and one from the import; with no answers scripted both are
        // cancelled.
        ASSERT_EQ(dialogues.openPanels.size(), 2);
        const QString attendu = QDir::cleanPath(f.home.home(QString::fromUtf8(c.depart)));
        for (const tt::OpenPanelRequest& demande : dialogues.openPanels) {
            EXPECT_EQ(QDir::cleanPath(demande.startFolder).toStdString(), attendu.toStdString()) << c.dossiers << " / " << demande.prompt.toStdString();
            EXPECT_NE(QDir::cleanPath(demande.startFolder), QDir::cleanPath(QDir::currentPath()));
        }
        // Cancelled: nothing was added and no scan started.
        EXPECT_TRUE(disques.ajoutes().isEmpty());
        EXPECT_FALSE(disques.enCours());
    }
}
