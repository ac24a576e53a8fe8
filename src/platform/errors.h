#pragma once

// The program's error vocabulary.
//
// - ReadOutcome: how reading a file came out (missing, there but unusable, read).
// - FileResult: the result of a file operation that gives no value: success, or a
//   code with a text for the user (in the interface language, made where the
//   failure happened) and the system's own message.
// - RunError: the base of every error that ends a run or a build and reaches the
//   user (BuildError, ResaveError, ScreenReadError, ProjetDirect::Echec ...). Each
//   error class makes its text itself, through tr() or as the text it was given;
//   the run's frame only shows description(). None crosses the event loop.

#include <QByteArray>
#include <QString>

#include <exception>

namespace tt {

enum class ReadOutcome { Absent, Unreadable, Ok };

class FileResult {
public:
    enum class Code {
        Ok,
        NotFound,           // nothing at the path
        Unreadable,         // there, but it cannot be read
        CannotCreateFolder, // the parent folder cannot be made
        CannotWrite,        // the file cannot be written (the old one stays as it was)
        AlreadyExists,      // something is already at the destination, left as it was
    };

    // Success.
    FileResult() = default;
    static FileResult failure(Code code, QString text, QString detail = {});

    bool ok() const { return m_code == Code::Ok; }
    explicit operator bool() const { return ok(); }
    Code code() const { return m_code; }
    // The text for the user; empty on success.
    const QString& text() const { return m_text; }
    // What the system said, when it said something (not translated).
    const QString& detail() const { return m_detail; }

    friend bool operator==(const FileResult&, const FileResult&) = default;

private:
    Code m_code = Code::Ok;
    QString m_text;
    QString m_detail;
};

class RunError : public std::exception {
public:
    // The text for the user, in the interface language.
    virtual QString description() const = 0;
    // description() in UTF-8.
    const char* what() const noexcept override;

private:
    mutable QByteArray m_what;
};

} // namespace tt
