#include "app/dialogs.h"
#include "automation/languelogic.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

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

// No alert text is ever taken for rich text: tags in the message and in the
// informative text (an update's notes come from outside) show as they stand.
TEST(QtDialogs, AlertTextsArePlainTextWhateverTheyHold)
{
    QtDialogs montreur;
    std::optional<std::pair<Qt::TextFormat, Qt::TextFormat>> formats;
    QStringList textes;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* informatif = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        if (message && informatif) {
            formats.emplace(message->textFormat(), informatif->textFormat());
            textes = {message->text(), informatif->text()};
        }
        box->buttons().first()->click();
    });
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
    for (const bool cocher : {true, false}) {
        QString texteCase;
        bool cocheeAuDepart = true;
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
    EXPECT_EQ(montreur.alertAnswer({QStringLiteral("Message"), QString(), {}}), (tt::AlertAnswer{0, false}));
    EXPECT_TRUE(sansCase);
}
