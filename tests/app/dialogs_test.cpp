#include "app/dialogs.h"
#include "automation/languelogic.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next message box with the button of that text, once it shows.
void repondre(const QString& bouton, QStringList* textes, QStringList* boutons)
{
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // A sheet is window-modal, or without a window, a plain top-level box.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                    box = b;
        }
        if (!box) {
            repondre(bouton, textes, boutons);
            return;
        }
        *textes = {box->text(), box->informativeText()};
        for (QAbstractButton* b : box->buttons())
            *boutons << b->text();
        if (box->defaultButton())
            boutons->prepend(QStringLiteral("défaut:") + box->defaultButton()->text());
        for (QAbstractButton* b : box->buttons())
            if (b->text() == bouton)
                b->click();
    });
}

} // namespace

TEST(QtDialogs, AlertShowsTheTextsAndAnswersTheButtonChosen)
{
    const tt::AlertRequest alerte = LangueLogic::alerte(0, QStringLiteral("TesmoraTemplate"));
    QtDialogs montreur;

    QStringList textes;
    QStringList boutons;
    repondre(QStringLiteral("Request my language"), &textes, &boutons);
    EXPECT_EQ(montreur.alert(alerte), 1);
    EXPECT_EQ(textes, (QStringList{alerte.message, alerte.informativeText}));
    EXPECT_EQ(boutons.value(0), QStringLiteral("défaut:OK"));
    EXPECT_TRUE(boutons.contains(QStringLiteral("Request my language")));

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
    montreur.alertSheet({QStringLiteral("Message"), QStringLiteral("Détail"), {QStringLiteral("Un"), QStringLiteral("Deux")}},
                        [&](int choix) { reponse = choix; });
    // Nothing is answered before the user acts.
    EXPECT_EQ(reponse, -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reponse != -1; }, 5000));
    EXPECT_EQ(reponse, 1);
    EXPECT_EQ(textes, (QStringList{QStringLiteral("Message"), QStringLiteral("Détail")}));
}
