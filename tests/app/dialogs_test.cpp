/*
 * Drives QtDialogs, the program's Qt message boxes and file panels, from inside their blocking
 * event loops. Before each blocking call, a test queues a zero-delay timer callback. That callback
 * finds the box or panel once it shows, records what it displays, then clicks a button or rejects
 * it so the call returns. repondre and lirePanneau re-queue themselves until the widget appears,
 * so they must be armed before the call that opens it. lesDeuxPanneaux opens the chooser and then
 * the save panel, arming a reader just before each one.
 */
#include "app/dialogs.h"
#include "automation/languelogic.h"
#include "platform/localisation.h"
#include "platform/registry.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers the next message box with the button of that text, once it shows.
void repondre(const QString& bouton, QStringList* textes, QStringList* boutons)
{
    // A zero-delay timer fires only once an event loop runs, which here is the loop nested inside
    // the blocking alert. The lambda copies the pointers, so the lists they point to must outlive
    // the answer.
    QTimer::singleShot(0, [=] {
        // An application-modal box is found here directly; a window-modal one is not the active
        // modal widget.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // A sheet is window-modal, or without a window, a plain top-level box.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                    box = b;
        }
        // If the box is not shown yet, the function re-arms a fresh zero-delay timer and tries
        // again on a later pass. There is no limit, so a box that never shows keeps it polling.
        if (!box) {
            repondre(bouton, textes, boutons);
            return;
        }
        *textes = {box->text(), box->informativeText()};
        for (QAbstractButton* b : box->buttons())
            *boutons << b->text();
        // The default button is put first with a marker, so a caller checks it as element 0, e.g.
        // "défaut:OK".
        if (box->defaultButton())
            boutons->prepend(QStringLiteral("défaut:") + box->defaultButton()->text());
        // Every button whose text matches is clicked; if none matches, nothing is clicked and the
        // box stays open.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == bouton)
                b->click();
    });
}

// What the next file panel shows, read once it shows; the panel is then cancelled.
struct Panneau {
    // The folder is canonicalised so it compares equal to canonical home paths despite symbolic
    // links.
    QString dossier;
    QString annuler;      // its cancel button
    QString regarderDans; // the label of the folder menu
    QString nomFichier;   // the label of the name field
};

// Uses the same polling as repondre, but looks only at the active modal widget. The captured
// pointer must stay valid until the panel is read.
void lirePanneau(Panneau* lu)
{
    QTimer::singleShot(0, [lu] {
        auto* panneau = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!panneau) {
            lirePanneau(lu);
            return;
        }
        // directory() gives the folder the panel opened in, since nothing has moved it yet.
        lu->dossier = QFileInfo(panneau->directory().absolutePath()).canonicalFilePath();
        // Each field stays empty when its widget is not found, so a missing child shows as a
        // failed comparison rather than a crash.
        if (auto* boutons = panneau->findChild<QDialogButtonBox*>())
            if (QPushButton* annuler = boutons->button(QDialogButtonBox::Cancel))
                lu->annuler = annuler->text();
        if (auto* label = panneau->findChild<QLabel*>(QStringLiteral("lookInLabel")))
            lu->regarderDans = label->text();
        if (auto* label = panneau->findChild<QLabel*>(QStringLiteral("fileNameLabel")))
            lu->nomFichier = label->text();
        // Rejecting makes the panel call return as cancelled, which the caller checks as an empty
        // list or false.
        panneau->reject();
    });
}

// The chooser and the save panel, as the program shows them.
QList<Panneau> lesDeuxPanneaux(const QString& depart)
{
    // Each reader is armed just before its panel call, because that call blocks in its own loop
    // until the reader rejects the panel.
    QtDialogs montreur;
    Panneau choix;
    lirePanneau(&choix);
    tt::OpenPanelRequest ouvrir;
    ouvrir.title = QStringLiteral("Choisir");
    ouvrir.startFolder = depart;
    // The rejected chooser returns no paths.
    EXPECT_TRUE(montreur.openPanel(ouvrir).isEmpty());
    Panneau enregistrer;
    lirePanneau(&enregistrer);
    tt::SavePanelRequest sauver;
    sauver.title = QStringLiteral("Enregistrer");
    sauver.proposedName = QStringLiteral("Projet");
    sauver.startFolder = depart;
    // The rejected save panel reports false.
    EXPECT_FALSE(montreur.savePanel(sauver));
    // The list is returned in order: the chooser, then the save panel.
    return {choix, enregistrer};
}

// Looks for Qt's own qtbase translation file in Qt's translations folder, e.g. "fr" gives
// qtbase_fr.qm. Callers skip languages without that file.
bool traductionQt(const QString& langue)
{
    return QFileInfo(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_%1.qm").arg(langue))).isFile();
}

} // namespace

TEST(QtDialogs, AlertShowsTheTextsAndAnswersTheButtonChosen)
{
    // The request built here is expected to carry OK as its default button at index 0 and the
    // language request at index 1.
    const tt::AlertRequest alerte = LangueLogic::alerte(0, QStringLiteral("TesmoraTemplate"));
    QtDialogs montreur;

    QStringList textes;
    QStringList boutons;
    repondre(QStringLiteral("Request my language"), &textes, &boutons);
    // alert returns the index of the clicked button within the request's buttons, so the second
    // button gives 1.
    EXPECT_EQ(montreur.alert(alerte), 1);
    EXPECT_EQ(textes, (QStringList{alerte.message, alerte.informativeText}));
    EXPECT_EQ(boutons.value(0), QStringLiteral("défaut:OK"));
    EXPECT_TRUE(boutons.contains(QStringLiteral("Request my language")));

    // Both lists are cleared because repondre appends to boutons.
    textes.clear();
    boutons.clear();
    repondre(QStringLiteral("OK"), &textes, &boutons);
    EXPECT_EQ(montreur.alert(alerte), 0);
}

TEST(QtDialogs, SheetAnswersLaterThroughItsCallback)
{
    QtDialogs montreur;
    QStringList textes;
    QStringList boutons;
    int reponse = -1;
    repondre(QStringLiteral("Deux"), &textes, &boutons);
    // alertSheet returns at once; the answer arrives later through the callback, as index 1 for
    // Deux.
    montreur.alertSheet({QStringLiteral("Message"), QStringLiteral("Détail"), {QStringLiteral("Un"), QStringLiteral("Deux")}},
                        [&](int choix) { reponse = choix; });
    // Nothing is answered before the user acts.
    EXPECT_EQ(reponse, -1);
    // Waits up to five seconds while spinning the event loop, so the timer and the click get to
    // run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reponse != -1; }, 5000));
    EXPECT_EQ(reponse, 1);
    EXPECT_EQ(textes, (QStringList{QStringLiteral("Message"), QStringLiteral("Détail")}));
}

// No alert text is ever taken for rich text: tags in the message and in the
// informative text (an update's notes come from outside) show as they stand.
TEST(QtDialogs, AlertTextsArePlainTextWhateverTheyHold)
{
    QtDialogs montreur;
    std::optional<std::pair<Qt::TextFormat, Qt::TextFormat>> formats;
    QStringList textes;
    // The labels are read by Qt's internal object names. If either is absent, formats stays empty
    // and the test fails at the check below rather than inside the callback.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* informatif = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        if (message && informatif) {
            formats.emplace(message->textFormat(), informatif->textFormat());
            textes = {message->text(), informatif->text()};
        }
        // Any button closes the box; the answer is not checked here.
        box->buttons().first()->click();
    });
    // No buttons are requested, so the callback relies on the box still showing one, since it
    // clicks first().
    montreur.alert({QStringLiteral("<b>x</b>"), QStringLiteral("<b>notes</b><br><a href=\"https://ailleurs\">lien</a>"), {}});
    ASSERT_TRUE(formats.has_value());
    EXPECT_EQ(formats->first, Qt::PlainText);
    EXPECT_EQ(formats->second, Qt::PlainText);
    EXPECT_EQ(textes, (QStringList{QStringLiteral("<b>x</b>"), QStringLiteral("<b>notes</b><br><a href=\"https://ailleurs\">lien</a>")}));
}

// A check box text shows the message box's check box, unticked; its state comes
// back with the button chosen.
TEST(QtDialogs, TheCheckBoxStateComesBackWithTheAnswer)
{
    QtDialogs montreur;
    tt::AlertRequest alerte{QStringLiteral("Déplacer ?"), QString(), {QStringLiteral("Déplacer"), QStringLiteral("Pas maintenant")}};
    alerte.checkBoxText = QStringLiteral("Ne plus demander");
    // Both ticked and unticked are tried, so the returned flag is shown to follow the box rather
    // than being a constant.
    for (const bool cocher : {true, false}) {
        QString texteCase;
        // Starts true, so the check below passes only if the box really showed the check box
        // unticked.
        bool cocheeAuDepart = true;
        // cocher is copied because the loop variable changes; the rest is captured by reference
        // and read after alertAnswer returns.
        QTimer::singleShot(0, [&, cocher] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->checkBox(), nullptr);
            texteCase = box->checkBox()->text();
            cocheeAuDepart = box->checkBox()->isChecked();
            box->checkBox()->setChecked(cocher);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == u"Pas maintenant")
                    b->click();
        });
        // Pas maintenant is the second button, so the index is 1 in both rounds.
        EXPECT_EQ(montreur.alertAnswer(alerte), (tt::AlertAnswer{1, cocher}));
        EXPECT_EQ(texteCase, QStringLiteral("Ne plus demander"));
        EXPECT_FALSE(cocheeAuDepart);
    }
    // Without a text, no check box.
    bool sansCase = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        sansCase = box->checkBox() == nullptr;
        box->buttons().first()->click();
    });
    // With no check box text there is no check box, and the returned flag reads false.
    EXPECT_EQ(montreur.alertAnswer({QStringLiteral("Message"), QString(), {}}), (tt::AlertAnswer{0, false}));
    EXPECT_TRUE(sansCase);
}

// Qt's own file panels speak the interface language, and switch with it, as they
// do for any application of the desktop.
TEST(QtDialogs, FilePanelsSpeakTheInterfaceLanguage)
{
    // The whole test is skipped without French, which the first and last cases need.
    if (!traductionQt(QStringLiteral("fr")))
        GTEST_SKIP() << "Qt's French translation (qtbase_fr.qm) is not installed";
    tt::test::TempHome home;
    tt::test::Language retour;
    struct Cas {
        const char* langue;
        const char* annuler;
        const char* regarderDans;
        const char* nomFichier;
    };
    // French comes last again to show that switching away and coming back reloads it, not only the
    // first install.
    const Cas cas[] = {
        {"fr", "Annuler", "Voir dans :", "&Nom de fichier :"},
        {"es", "Cancelar", "Ver en:", "&Nombre de fichero:"},
        {"en", "Cancel", "Look in:", "File &name:"},
        {"fr", "Annuler", "Voir dans :", "&Nom de fichier :"},
    };
    for (const Cas& c : cas) {
        const QString langue = QString::fromUtf8(c.langue);
        // English needs no translation file; any other language lacking Qt's file is skipped.
        if (langue != u"en" && !traductionQt(langue))
            continue;
        // The translations are installed before the panels are built, so the panels take the new
        // language.
        tt::installTranslations(langue);
        // Both panels must show the same labels.
        for (const Panneau& lu : lesDeuxPanneaux(home.home())) {
            EXPECT_EQ(lu.annuler, QString::fromUtf8(c.annuler)) << c.langue;
            EXPECT_EQ(lu.regarderDans, QString::fromUtf8(c.regarderDans)) << c.langue;
            EXPECT_EQ(lu.nomFichier, QString::fromUtf8(c.nomFichier)) << c.langue;
        }
    }
}

// Without Qt's translations, Qt's texts stay in English and the program's own
// still load.
TEST(QtDialogs, WithoutQtsTranslationsItsTextsStayEnglish)
{
    tt::test::TempHome home;
    QTemporaryDir vide;
    ASSERT_TRUE(vide.isValid());
    // Three unusable Qt translation locations are tried: an empty folder, a path that does not
    // exist, and an empty path.
    for (const QString& dossier : {vide.path(), vide.filePath(QStringLiteral("absent")), QString()}) {
        tt::ScopedServices scope;
        // Each location gets its own scope, so it is set only for this iteration.
        scope.set(tt::QtTranslations{dossier});
        tt::test::Language retour;
        for (const char* langue : {"fr", "es"}) {
            // The count is expected to exceed zero only for Spanish, so the program's own Spanish
            // texts load while no French ones do. Either way, the language still counts as
            // installed.
            const int chargees = tt::installTranslations(QString::fromUtf8(langue));
            EXPECT_EQ(chargees > 0, std::string_view(langue) == "es") << langue;
            EXPECT_EQ(tt::installedLanguage(), QString::fromUtf8(langue));
            // Qt's labels stay English whichever language was installed.
            for (const Panneau& lu : lesDeuxPanneaux(home.home())) {
                EXPECT_EQ(lu.annuler, QStringLiteral("Cancel")) << langue;
                EXPECT_EQ(lu.regarderDans, QStringLiteral("Look in:")) << langue;
            }
        }
    }
}

// A panel given no folder, or one that has gone, opens in the home's Music/Logic
// (else Music, else the home), never in the process's working folder.
TEST(QtDialogs, PanelsWithoutAFolderOpenInTheHome)
{
    tt::test::TempHome home;
    // The working folder is moved elsewhere, so a panel falling back to it would fail the
    // comparison.
    const tt::test::WorkingFolderElsewhere ailleurs;
    ASSERT_EQ(QDir::currentPath(), ailleurs.path());
    // Paths are canonical on both sides, since lirePanneau canonicalises the panel's folder.
    const auto canonique = [](const QString& chemin) { return QFileInfo(chemin).canonicalFilePath(); };

    // An empty start folder and one that does not exist are expected to behave alike.
    for (const QString& depart : {QString(), home.home(QStringLiteral("Absent"))}) {
        for (const Panneau& lu : lesDeuxPanneaux(depart))
            EXPECT_EQ(lu.dossier, canonique(home.home())) << depart.toStdString();
        // Once the nested music folder exists, it is chosen over the home.
        ASSERT_TRUE(QDir().mkpath(home.home(QStringLiteral("Music/Logic"))));
        for (const Panneau& lu : lesDeuxPanneaux(depart))
            EXPECT_EQ(lu.dossier, canonique(home.home(QStringLiteral("Music/Logic")))) << depart.toStdString();
        // Removed so the next start value begins again with neither folder present.
        ASSERT_TRUE(QDir(home.home(QStringLiteral("Music"))).removeRecursively());
    }
    // A folder that exists is kept.
    ASSERT_TRUE(QDir().mkpath(home.home(QStringLiteral("Projets"))));
    // An existing folder is used as given.
    for (const Panneau& lu : lesDeuxPanneaux(home.home(QStringLiteral("Projets"))))
        EXPECT_EQ(lu.dossier, canonique(home.home(QStringLiteral("Projets"))));
}
