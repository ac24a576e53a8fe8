#pragma once

// The errors of the Logic driver and builder, and the cancellation of a run.
//
// BuildError::msg carries a text already passed through tr(); BuildError::stop is
// the user's Escape. Both are run errors (tt::RunError). A cancelled run surfaces as TaskCancelled, distinct from a
// stop; both pass up unchanged to the run's frame.

#include "platform/errors.h"

#include <QString>

#include <exception>

class BuildError : public tt::RunError {
public:
    enum class Kind { Msg, Stop };

    static BuildError msg(const QString& text) { return BuildError(Kind::Msg, text); }
    static BuildError stop() { return BuildError(Kind::Stop, {}); }

    Kind kind() const { return m_kind; }
    bool isStop() const { return m_kind == Kind::Stop; }
    // The text shown to the user, in the interface language: the message as
    // given (already translated where it was raised), or the stop's text.
    QString description() const override;

private:
    BuildError(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}
    Kind m_kind;
    QString m_text;
};

namespace tt {

// The run's task was cancelled.
class TaskCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

} // namespace tt
