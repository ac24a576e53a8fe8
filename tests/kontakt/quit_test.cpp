/*
 * Tests bot.quitKontakt: it closes with Escape whatever Kontakt still shows, asks Kontakt to quit
 * once, answers a save question without saving, and forces the quit if Kontakt has not ended 7 s
 * after the request. The checks read the simulated clock, key presses, clicks, quit requests and
 * the forced flag.
 */
#include "kontaktscene.h"

#include "automation/builderror.h"

#include <gtest/gtest.h>

using namespace tt;
using sim::SimKontakt;
using test::KontaktScene;
using test::stepLog;

// With no Kontakt launched, nothing is reported and no time passes.
TEST(QuitKontakt, WithoutKontaktNothingHappens)
{
    KontaktScene s;
    s.bot.quitKontakt();
    EXPECT_TRUE(s.steps.isEmpty());
    EXPECT_EQ(s.now(), 0);
}

// One Escape is expected for each thing left open: none, the confirmation, or the chooser plus its
// go-to field. A window that Escape does not close gets three Escapes. In every case the quit ends
// with one request and is not forced.
TEST(QuitKontakt, WhatKontaktStillShowsIsClosedFirst)
{
    struct Case {
        const char* name;
        std::function<void(SimKontakt::Options&)> configure;
        std::function<void(KontaktScene&, const ResaveJob&)> leaveOpen;
        int escapes;
    };
    const QList<Case> cases = {
        {"nothing", {}, {}, 0},
        {"the confirmation",
         [](SimKontakt::Options& o) { o.confirmationLines = QStringList{QStringLiteral("Resave a folder?")}; },
         [](KontaktScene& s, const ResaveJob& job) { EXPECT_THROW(s.bot.resave(job.workRoot, job.files), ResaveError); }, 1},
        {"the chooser and its go-to field", {},
         [](KontaktScene& s, const ResaveJob& job) {
             // Completing the go-to field cancels the task, so resave stops with the chooser and
             // its field still open.
             s.kontakt->options().goToCompletion = [&s](const QString& v) {
                 s.bot.task.cancel();
                 return v;
             };
             EXPECT_THROW(s.bot.resave(job.workRoot, job.files), TaskCancelled);
             ASSERT_TRUE(s.kontakt->goToField());
         },
         2},
        {"a window that Escape does not close", [](SimKontakt::Options& o) { o.whatsNew = true; }, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KontaktScene s(c.configure);
        const ResaveJob job = s.prepareLibrary(1);
        s.launch();
        if (c.leaveOpen)
            c.leaveOpen(s, job);
        // Events and steps from the launch and the resave are cleared, so only the quit is
        // counted.
        s.desk.clearEvents();
        s.steps.clear();
        s.bot.quitKontakt();
        EXPECT_EQ(s.steps, QList<ResaveStep>{ResaveStep::quit});
        EXPECT_EQ(stepLog().contains(QStringLiteral("ÉTAPE : Closing Kontakt")), true);
        EXPECT_EQ(test::keyDowns(s.desk).count(keys::Escape), c.escapes);
        EXPECT_FALSE(s.kontakt->running());
        EXPECT_FALSE(s.kontakt->forced());
        EXPECT_EQ(s.kontakt->quitRequests(), 1);
    }
}

// Exactly one click is expected, on the don't-save button, whether its wording is English with
// either apostrophe, French, or a plain Yes/No.
TEST(QuitKontakt, TheSaveQuestionIsAnsweredWithoutSaving)
{
    struct Case {
        const char* name;
        QStringList question;
        QStringList buttons;
        QString dontSave;
    };
    const QList<Case> cases = {
        {"English", {QStringLiteral("Do you want to save the changes?")},
         {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")}, QStringLiteral("Don't Save")},
        {"English, typographic apostrophe", {QStringLiteral("Do you want to save the changes?")},
         {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don\u2019t Save")}, QStringLiteral("Don\u2019t Save")},
        {"French", {QStringLiteral("Voulez-vous enregistrer les modifications ?")},
         {QStringLiteral("Enregistrer"), QStringLiteral("Annuler"), QStringLiteral("Ne pas enregistrer")}, QStringLiteral("Ne pas enregistrer")},
        // Read before the answer, "Now", "Not" and "Cannot" hold "no".
        {"Yes or No, after words holding no",
         {QStringLiteral("Now is the time to save: not saving cannot be undone."), QStringLiteral("Save the instrument?")},
         {QStringLiteral("Yes"), QStringLiteral("No")}, QStringLiteral("No")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KontaktScene s([&](SimKontakt::Options& o) {
            o.onQuit = SimKontakt::OnQuit::AsksToSave;
            o.saveQuestion = c.question;
            o.saveButtons = c.buttons;
            o.dontSave = c.dontSave;
        });
        s.launch();
        s.bot.quitKontakt();
        EXPECT_EQ(s.kontakt->clicks(), QStringList{c.dontSave});
        EXPECT_EQ(s.kontakt->savesOnQuit(), 0);
        EXPECT_FALSE(s.kontakt->running());
        EXPECT_FALSE(s.kontakt->forced());
    }
}

// With Kontakt ignoring the request, the bot waits exactly 7000 ms, then forces the quit without
// clicking or pressing any key.
TEST(QuitKontakt, NothingToAnswerEndsInAForcedQuitSevenSecondsAfterTheRequest)
{
    KontaktScene s([](SimKontakt::Options& o) { o.onQuit = SimKontakt::OnQuit::Ignores; });
    s.launch();
    s.desk.clearEvents();
    const qint64 requested = s.now(); // nothing is open: the request comes at once
    s.bot.quitKontakt();
    EXPECT_EQ(s.now() - requested, 7000);
    EXPECT_TRUE(s.kontakt->forced());
    EXPECT_TRUE(s.kontakt->clicks().isEmpty());
    EXPECT_TRUE(s.desk.events().isEmpty());
}

// A cancelled task does not stop the quit. AsksToSave still ends cleanly, 430 ms later than the
// 7000 ms, while Ignores is forced.
TEST(QuitKontakt, AStoppedRunStillQuitsKontakt)
{
    for (const SimKontakt::OnQuit onQuit : {SimKontakt::OnQuit::AsksToSave, SimKontakt::OnQuit::Ignores}) {
        KontaktScene s([&](SimKontakt::Options& o) { o.onQuit = onQuit; });
        s.launch();
        s.bot.task.cancel();
        const qint64 before = s.now();
        s.bot.quitKontakt();
        EXPECT_FALSE(s.kontakt->running());
        EXPECT_EQ(s.now() - before, 7000 + (onQuit == SimKontakt::OnQuit::AsksToSave ? 430 : 0));
        EXPECT_EQ(s.kontakt->forced(), onQuit == SimKontakt::OnQuit::Ignores);
    }
}

// When screen capture is refused, the save question cannot be read. The refusal is logged, and the
// quit ends forced.
TEST(QuitKontakt, AnUnreadableScreenCountsAsNothingRead)
{
    KontaktScene s([](SimKontakt::Options& o) { o.onQuit = SimKontakt::OnQuit::AsksToSave; });
    s.launch();
    s.desk.setScreenCaptureAllowed(false);
    s.bot.quitKontakt();
    EXPECT_TRUE(s.kontakt->forced());
    EXPECT_TRUE(stepLog().contains(QStringLiteral("lecture de l'écran refusée : The user declined screen capture for this application")));
}
