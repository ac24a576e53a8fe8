/*
 * Tests the Qt shower of the language alert by answering its modal message box from a queued
 * callback. repondre is queued before montrer, so the callback runs inside the box's modal loop.
 * It re-queues itself until a QMessageBox is the active modal widget. It then records the texts
 * and the buttons, with the default button tagged and put first, and clicks the named button.
 */
#include "app/alertelangue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next message box with the button of that text, once it shows.
void repondre(const QString& bouton, QStringList* textes, QStringList* boutons)
{
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // While the box is not shown yet, the callback re-queues itself, polling once per
            // event-loop pass.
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

TEST(QtAlerteLangue, ShowsTheTextsAndAnswersTheButtonChosen)
{
    const AlerteLangue alerte = LangueLogic::alerte(0, QStringLiteral("TesmoraTemplate"));
    QtAlerteLangue montreur;

    QStringList textes;
    QStringList boutons;
    repondre(QStringLiteral("Request my language"), &textes, &boutons);
    EXPECT_EQ(montreur.montrer(alerte), 1);
    EXPECT_EQ(textes, (QStringList{alerte.message, alerte.informatif}));
    EXPECT_EQ(boutons.value(0), QStringLiteral("défaut:OK"));
    EXPECT_TRUE(boutons.contains(QStringLiteral("Request my language")));

    textes.clear();
    boutons.clear();
    repondre(QStringLiteral("OK"), &textes, &boutons);
    // Answering OK makes montrer return 0, while the other button made it return 1.
    EXPECT_EQ(montreur.montrer(alerte), 0);
}
