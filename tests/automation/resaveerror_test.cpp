/*
 * Checks the resave step enumeration and the error type a resave reports. One table pins each
 * step's position in allCases, its raw integer, the round trip through fromRawValue and its
 * English label, and integers out of range must give no step. Another table fixes the exact
 * user-facing text of each error, which description, errorDescription and what() must all return
 * alike. A last test shows that one error's text follows the interface language in force when it
 * is read.
 */
#include "automation/resaveerror.h"

#include "platform/localisation.h"
#include "support/guards.h"

#include <gtest/gtest.h>

using tt::test::Language;

TEST(ResaveStep, RawValuesLabelsAndOrder)
{
    // Row order is the expected order of allCases, and the raw values run consecutively from 0 to
    // 6.
    const QList<std::tuple<ResaveStep, int, QString>> table = {
        {ResaveStep::launch, 0, QStringLiteral("Opening Kontakt")},
        {ResaveStep::openFile, 1, QStringLiteral("Menu FILE")},
        {ResaveStep::batchResave, 2, QStringLiteral("Batch resave")},
        {ResaveStep::chooseFolder, 3, QStringLiteral("Choosing the work folder")},
        {ResaveStep::resaving, 4, QStringLiteral("Kontakt re-saving")},
        {ResaveStep::quit, 5, QStringLiteral("Closing Kontakt")},
        {ResaveStep::generate, 6, QStringLiteral("Generating patches")},
    };
    // Checked first so that the indexing into allCases below stays in range.
    ASSERT_EQ(ResaveSteps::allCases.size(), size_t(table.size()));
    for (qsizetype i = 0; i < table.size(); ++i) {
        const auto& [step, raw, label] = table[i];
        EXPECT_EQ(ResaveSteps::allCases[size_t(i)], step);
        EXPECT_EQ(ResaveSteps::rawValue(step), raw);
        EXPECT_EQ(ResaveSteps::fromRawValue(raw), step);
        EXPECT_EQ(ResaveSteps::label(step), label);
    }
    // Below the first raw value, one past the last and far out: none maps to a step.
    for (int raw : {-1, 7, 100})
        EXPECT_FALSE(ResaveSteps::fromRawValue(raw).has_value()) << raw;
}

TEST(ResaveError, DescriptionsAsTheUserReadsThem)
{
    // A suffix shared by both not-found rows. The step text sits between the opening quote and
    // this suffix, unchanged even when it holds non-ASCII letters.
    const QString advice = QStringLiteral("\u201d: not found in the Kontakt window. Check that Kontakt is visible on screen (not minimised, not on another desktop).");
    const QList<std::pair<ResaveError, QString>> table = {
        {ResaveError::notFound(QStringLiteral("Run Lua Script\u2026")), QStringLiteral("Step \u201cRun Lua Script\u2026") + advice},
        {ResaveError::notFound(QStringLiteral("dossier de travail sûr pour a.nki")), QStringLiteral("Step \u201cdossier de travail sûr pour a.nki") + advice},
        {ResaveError::noAccessibility(), QStringLiteral("Allow TesmoraPatch in System Settings \u203a Privacy & Security \u203a Accessibility, then try again.")},
        {ResaveError::noScreenRecording(),
         QStringLiteral("Allow TesmoraPatch in System Settings \u203a Privacy & Security \u203a Screen Recording, then relaunch the app.")},
        {ResaveError::kontaktNotFound(), QStringLiteral("Kontakt 8 (standalone application) not found.")},
        {ResaveError::timeout(),
         QStringLiteral("Kontakt did not finish re-saving in time. It may be waiting for an answer in a window I don\u2019t recognise.")},
        {ResaveError::noFolderPanel(), QStringLiteral("After \u201cBatch resave\u201d, the folder window did not open. Kontakt may have shown "
                                                      "something else: a screenshot was saved in the diagnostics.")},
        {ResaveError::folderPanelStuck(), QStringLiteral("The folder window stayed open: the path was not accepted. A screenshot was saved in the diagnostics.")},
        {ResaveError::folderPathRejected(),
         QStringLiteral("Couldn\u2019t select the work folder in the folder window. Cancelled for safety: Kontakt re-saved nothing.")},
    };
    for (const auto& [error, text] : table) {
        EXPECT_EQ(error.description(), text);
        EXPECT_EQ(error.errorDescription(), text);
        // what() yields the same text as UTF-8 bytes.
        EXPECT_STREQ(error.what(), text.toUtf8().constData());
    }
    // text() returns the bare step name, without the quotes or the advice.
    EXPECT_EQ(ResaveError::notFound(QStringLiteral("FILE")).text(), QStringLiteral("FILE"));
}

TEST(ResaveError, NoWindowIsInTheInterfaceLanguage)
{
    const ResaveError error = ResaveError::kontaktNoWindow();
    EXPECT_EQ(error.kind(), ResaveError::Kind::KontaktNoWindow);
    // With no guard active, the text comes out in French.
    EXPECT_TRUE(error.description().startsWith(QStringLiteral("La fenêtre de Kontakt n’est pas apparue. Ouvrez Kontakt 8 une fois à la main")));
    EXPECT_TRUE(error.description().endsWith(QStringLiteral("ramenez-le sur celui de Template.")));
    {
        // The same error object gives English inside this guard, so the text is built when it is
        // read, not when the error is made.
        Language english("en");
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("The Kontakt window did not appear. Open Kontakt 8 once by hand")));
        EXPECT_TRUE(error.description().endsWith(QStringLiteral("bring it back to the one with Template.")));
    }
    {
        Language spanish("es");
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("La ventana de Kontakt no apareció. Abra Kontakt 8 una vez a mano")));
        EXPECT_TRUE(error.description().endsWith(QStringLiteral("tráigalo al de Template.")));
    }
}
