#pragma once

// Errors and steps of the screen-driven Kontakt automation. The batch resave adds
// its own cases; the bot's waitFor throws notFound.

#include "platform/errors.h"

#include <QString>

// A step of the batch resave, reported through the bot's onStep.
enum class ResaveStep {
    Preparation,
};

// Its texts are the fixed ones the quick-patches page shows unchanged.
class ResaveError : public tt::RunError {
public:
    enum class Kind { NotFound };

    // A text searched on screen never showed.
    static ResaveError notFound(const QString& text) { return ResaveError(Kind::NotFound, text); }

    Kind kind() const { return m_kind; }
    QString text() const { return m_text; }
    QString description() const override;

private:
    ResaveError(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}
    Kind m_kind;
    QString m_text;
};
