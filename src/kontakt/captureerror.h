#pragma once

// The errors of loading a Kontakt instrument in Logic and saving its channel strip.
// Their texts are English and shown as they stand (not translated).

#include "platform/errors.h"

#include <QString>

// A run error (tt::RunError).
class CaptureError : public tt::RunError {
public:
    enum class Kind {
        NotLoaded,            // the instrument never showed loaded in time
        LogicNotRunning,
        KontaktWindowMissing, // Kontakt's File button has no readable place
        SaveButtonMissing,
        SaveSheetMissing,
        PatchNotSaved,
        Kontakt,              // Kontakt answered that the load failed, with its own text
        File,                 // a bridge file could not be written
        UnsupportedPath,      // a path the bridge's files cannot carry
    };

    static CaptureError notLoaded(const QString& name) { return {Kind::NotLoaded, name}; }
    static CaptureError logicNotRunning() { return {Kind::LogicNotRunning, {}}; }
    static CaptureError kontaktWindowMissing() { return {Kind::KontaktWindowMissing, {}}; }
    static CaptureError saveButtonMissing() { return {Kind::SaveButtonMissing, {}}; }
    static CaptureError saveSheetMissing() { return {Kind::SaveSheetMissing, {}}; }
    static CaptureError patchNotSaved() { return {Kind::PatchNotSaved, {}}; }
    static CaptureError kontakt(const QString& message) { return {Kind::Kontakt, message}; }
    static CaptureError file(const QString& reason) { return {Kind::File, reason}; }
    static CaptureError unsupportedPath(const QString& path) { return {Kind::UnsupportedPath, path}; }

    Kind kind() const { return m_kind; }
    // The case's text: the instrument's name, Kontakt's message, the file error or
    // the refused path.
    QString text() const { return m_text; }
    QString description() const override;

private:
    CaptureError(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}
    Kind m_kind;
    QString m_text;
};
