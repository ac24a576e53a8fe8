/*
 * Converts resave steps to and from their raw values, gives their English labels, and builds the
 * user-facing text of each ResaveError kind; only the not-found text embeds the carried text.
 */
#include "automation/resaveerror.h"

#include "platform/localisation.h"

namespace ResaveSteps {

std::optional<ResaveStep> fromRawValue(int raw)
{
    // A linear search over allCases: 3 gives chooseFolder, while 7 or -1 match no step and give
    // none.
    for (const ResaveStep step : allCases)
        if (rawValue(step) == raw)
            return step;
    return std::nullopt;
}

QString label(ResaveStep step)
{
    switch (step) {
    case ResaveStep::launch:
        return QStringLiteral("Opening Kontakt");
    case ResaveStep::openFile:
        return QStringLiteral("Menu FILE");
    case ResaveStep::batchResave:
        return QStringLiteral("Batch resave");
    case ResaveStep::chooseFolder:
        return QStringLiteral("Choosing the work folder");
    case ResaveStep::resaving:
        return QStringLiteral("Kontakt re-saving");
    case ResaveStep::quit:
        return QStringLiteral("Closing Kontakt");
    case ResaveStep::generate:
        return QStringLiteral("Generating patches");
    }
    // Reached only for a value outside the enumerators, which then gets an empty label.
    return {};
}

} // namespace ResaveSteps

QString ResaveError::description() const
{
    switch (m_kind) {
    case Kind::NotFound:
        // notFound("Batch resave") reads: Step “Batch resave”: not found in the Kontakt window,
        // followed by the advice to keep Kontakt visible.
        return QStringLiteral("Step \u201c") + m_text
               + QStringLiteral("\u201d: not found in the Kontakt window. Check that Kontakt is visible on screen (not minimised, not on another desktop).");
    case Kind::NoAccessibility:
        return QStringLiteral("Allow TesmoraPatch in System Settings \u203a Privacy & Security \u203a Accessibility, then try again.");
    case Kind::NoScreenRecording:
        return QStringLiteral("Allow TesmoraPatch in System Settings \u203a Privacy & Security \u203a Screen Recording, then relaunch the app.");
    case Kind::KontaktNotFound:
        return QStringLiteral("Kontakt 8 (standalone application) not found.");
    case Kind::KontaktNoWindow:
        return tr("La fenêtre de Kontakt n’est pas apparue. Ouvrez Kontakt 8 une fois à la main, fermez ses fenêtres de démarrage "
                  "(réglages audio, Native Access, mise à jour), puis relancez. Si Kontakt s’ouvre sur un autre bureau, ramenez-le "
                  "sur celui de Template.");
    case Kind::Timeout:
        return QStringLiteral("Kontakt did not finish re-saving in time. It may be waiting for an answer in a window I don\u2019t recognise.");
    case Kind::NoFolderPanel:
        return QStringLiteral("After \u201cBatch resave\u201d, the folder window did not open. Kontakt may have shown something else: a "
                              "screenshot was saved in the diagnostics.");
    case Kind::FolderPanelStuck:
        return QStringLiteral("The folder window stayed open: the path was not accepted. A screenshot was saved in the diagnostics.");
    case Kind::FolderPathRejected:
        return QStringLiteral("Couldn\u2019t select the work folder in the folder window. Cancelled for safety: Kontakt re-saved nothing.");
    }
    // Reached only for a kind outside the enumerators: the carried text as it stands, which is
    // empty for every factory but notFound.
    return m_text;
}
