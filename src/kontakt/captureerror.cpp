/*
 * Turns each CaptureError kind into the English text shown to the user. The Logic and Kontakt
 * failures get fixed sentences. The stored text is quoted for the instrument's name and the
 * refused path, prefixed for Kontakt's message, and passed through as it stands for file errors.
 */
#include "kontakt/captureerror.h"

QString CaptureError::description() const
{
    switch (m_kind) {
    case Kind::NotLoaded:
        return QStringLiteral("\u201c") + m_text + QStringLiteral("\u201d did not load in Kontakt in time.");
    case Kind::LogicNotRunning:
        return QStringLiteral("Logic Pro is not open. Open a project with a Kontakt 8 track, then run the capture again.");
    case Kind::KontaktWindowMissing:
        return QStringLiteral("Can\u2019t see the Kontakt window in Logic. Open the Kontakt 8 plug-in window of the selected track "
                              "and keep it visible.");
    case Kind::SaveButtonMissing:
        return QStringLiteral("Can\u2019t find the Library\u2019s \u201cSave\u2026\u201d button in Logic. Show the Library (Y key) and try again.");
    case Kind::SaveSheetMissing:
        return QStringLiteral("Logic\u2019s patch save window did not open.");
    case Kind::PatchNotSaved:
        return QStringLiteral("Logic did not save the temporary patch.");
    case Kind::Kontakt:
        return QStringLiteral("Kontakt: ") + m_text;
    case Kind::File:
        return m_text;
    case Kind::UnsupportedPath:
        // Carriage returns and line feeds are shown as the two-character escapes \r and \n, so the
        // whole path prints on one line inside the quotes.
        return QStringLiteral("The path \u201c") + QString(m_text).replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"))
               + QStringLiteral("\u201d holds a line break, which Kontakt\u2019s load script cannot receive.");
    }
    // Reached only for a value outside the listed kinds; the stored text then stands alone.
    return m_text;
}
