#pragma once

// The tidy's error: what ends a tidy of the open project and reaches the user.
//
// Its descriptions are made here: the mixer's is an English text of its own, a
// failure carries a text already composed (French, or through tr()) by the code
// that throws it.
//
//   throw ProjetError::mixerAbsent();
//   throw ProjetError::echec(texte);   // shown as it stands

#include "platform/errors.h"

#include <QString>

class ProjetError : public tt::RunError {
public:
    enum class Kind { Echec, MixerAbsent };

    // A step failed: its text is shown unchanged.
    static ProjetError echec(QString text) { return ProjetError(Kind::Echec, std::move(text)); }
    // Logic's mixer could not be found or shown.
    static ProjetError mixerAbsent() { return ProjetError(Kind::MixerAbsent, {}); }

    Kind kind() const { return m_kind; }
    QString description() const override;

private:
    ProjetError(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}
    Kind m_kind;
    QString m_text;
};
