// The quick-patches controller's dialogues on Qt message boxes, and the wiring
// that gives the banks window its quick-patches page.

#include "app/cablage.h"
#include "app/dialogs.h"
#include "app/dialoguesrapides.h"
#include "disks/etatdisques.h"
#include "disks/view/mesbanquesview.h"
#include "quickpatches/etatsynthes.h"
#include "quickpatches/view/synthesvue.h"
#include "platform/registry.h"
#include "support/scripteddialogs.h"
#include "support/temphome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Finds a window's entry by its id, which is expected to be the widget's address. Returns nothing
// when the widget is not listed.
std::optional<tt::FenetreApp> chercher(const QList<tt::FenetreApp>& liste, const QWidget& w)
{
    for (const tt::FenetreApp& f : liste)
        if (f.id == reinterpret_cast<quintptr>(&w))
            return f;
    return std::nullopt;
}

// The visible message box, a window of its own or inside a window.
QMessageBox* boite()
{
    // All widgets are scanned, not only top-level ones, so a window-modal box parented to a window
    // is found too. The first visible box wins.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
            return b;
    return nullptr;
}

// Clicks each button with that text; no match leaves the box open.
void presser(QMessageBox& box, const QString& texte)
{
    for (QAbstractButton* b : box.buttons())
        if (b->text() == texte)
            b->click();
}

} // namespace

TEST(DialoguesRapidesQt, ListsTheWindowsAndOpensTheSheetOnTheOneChosen)
{
    QMainWindow principale;
    principale.setWindowTitle(u8("TesmoraTemplate"));
    principale.show();
    QWidget autre;
    autre.setWindowTitle(u8("Mes banques"));
    autre.show();
    // Never shown, to check that a hidden window is still listed, with visible false.
    QWidget cachee;
    cachee.setWindowTitle(u8("Tesmora, cachée"));
    // Makes the second window the active one, which EtatSynthes::fenetre is expected to pick
    // below.
    QApplication::setActiveWindow(&autre);

    // The program's message boxes, as the executable installs them.
    QtDialogs qt;
    tt::ScopedServices scope;
    // Installed as the IDialogs service, so the controller's boxes go through QtDialogs.
    scope.install<tt::IDialogs>(qt);
    DialoguesRapidesQt dialogues;
    const QList<tt::FenetreApp> liste = dialogues.fenetres();
    const std::optional<tt::FenetreApp> p = chercher(liste, principale);
    const std::optional<tt::FenetreApp> a = chercher(liste, autre);
    const std::optional<tt::FenetreApp> c = chercher(liste, cachee);
    ASSERT_TRUE(p && a && c);
    EXPECT_EQ(*p, (tt::FenetreApp{p->id, u8("TesmoraTemplate"), false, true, true}));
    EXPECT_EQ(*a, (tt::FenetreApp{a->id, u8("Mes banques"), true, false, true}));
    EXPECT_FALSE(c->visible);
    // The key window carries the sheets.
    EXPECT_EQ(liste.at(*EtatSynthes::fenetre(liste)).id, a->id);

    // A sheet on the window chosen: it returns at once, the answer comes later.
    int reponse = -1;
    // feuille is expected to parent the box to the chosen window, make it window-modal, and return
    // before the answer.
    dialogues.feuille(*p, tt::AlertRequest{u8("Message"), u8("Détail"), {u8("OK"), u8("Annuler")}},
                      [&](int r) { reponse = r; });
    EXPECT_EQ(reponse, -1);
    QMessageBox* box = boite();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), &principale);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), u8("Message"));
    EXPECT_EQ(box->informativeText(), u8("Détail"));
    // Annuler is the second button, hence an answer of 1.
    presser(*box, u8("Annuler"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reponse == 1; }, 2000));
    // Runs pending events, so nothing of this box is left behind for the next lookup.
    QCoreApplication::processEvents();

    // Its window gone: application-modal, still answering later.
    reponse = -1;
    // The id matches no listed widget and no buttons are given. The box then has no parent, and
    // pressing OK answers 0.
    dialogues.feuille(tt::FenetreApp{12345, u8("Partie"), true, false, true}, tt::AlertRequest{u8("Seule"), {}, {}},
                      [&](int r) { reponse = r; });
    box = boite();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    presser(*box, u8("OK"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reponse == 0; }, 2000));
    QCoreApplication::processEvents();

    // Application-modal: the answer when it returns.
    Qt::WindowModality modalite = Qt::NonModal;
    // modale blocks, so this timer answers from inside its loop; if no box is found, nothing is
    // pressed.
    QTimer::singleShot(0, [&] {
        if (QMessageBox* b = boite()) {
            modalite = b->windowModality();
            presser(*b, u8("Non"));
        }
    });
    // Non is the second button, so the answer is 1.
    EXPECT_EQ(dialogues.modale(tt::AlertRequest{u8("Question"), {}, {u8("Oui"), u8("Non")}}), 1);
    EXPECT_EQ(modalite, Qt::ApplicationModal);
}

TEST(DialoguesRapidesQt, WiringPutsThePageInTheBanksWindowAndItsAlertsOnMessageBoxes)
{
    tt::test::TempHome home;
    {
        const App::Cablage cablage;
        // While the wiring object lives, the controller service is the Qt one.
        EXPECT_NE(dynamic_cast<DialoguesRapidesQt*>(&tt::dialoguesRapides()), nullptr);
        // The Kontakt chooser is the program's folder chooser: an application
        // bundle is taken, any other folder counts as cancelled.
        {
            // Scripted answers stand in for the real panel, one answer per call, in order.
            tt::test::ScriptedDialogs choix;
            const QString app = home.home(u8("Applications/Kontakt 8.app"));
            const QString dossier = home.home(u8("Applications/Kontakt 8"));
            QDir().mkpath(app);
            QDir().mkpath(dossier);
            // The first answer is an application bundle and the second a plain folder, so the
            // second call is expected to yield nothing.
            choix.openAnswers << QStringList{app} << QStringList{dossier};
            EXPECT_EQ(tt::dialoguesRapides().choisirApplication(u8("Où ?"), home.home()), app);
            EXPECT_EQ(tt::dialoguesRapides().choisirApplication(u8("Où ?"), home.home()), std::nullopt);
            ASSERT_EQ(choix.openPanels.size(), 2);
            // The chooser is asked for folders, so a bundle can be picked as a folder.
            EXPECT_TRUE(choix.openPanels.first().chooseFolders);
        }
        EtatDisques disques;
        // With the first argument true, the banks window is built with the quick-patches page;
        // with false, it is built without it.
        const MesBanquesView integree(true, [](const QList<Patch>&) {}, false, nullptr, &disques);
        EXPECT_NE(integree.findChild<SynthesVue*>(), nullptr);
        const MesBanquesView seule(false, {}, false, nullptr, &disques);
        EXPECT_EQ(seule.findChild<SynthesVue*>(), nullptr);
    }
    // After the wiring is destroyed, the controller is no longer the Qt one, and even a window
    // built with true gets no page.
    EXPECT_EQ(dynamic_cast<DialoguesRapidesQt*>(&tt::dialoguesRapides()), nullptr);
    EtatDisques disques;
    const MesBanquesView sansPage(true, [](const QList<Patch>&) {}, false, nullptr, &disques);
    EXPECT_EQ(sansPage.findChild<SynthesVue*>(), nullptr);
}
