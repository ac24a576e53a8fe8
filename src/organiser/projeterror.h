#pragma once

// The tidy's error: what ends a tidy of the open project and reaches the user.
//
// Its descriptions are made here: the Bus 255, Logic and mixer ones are English
// texts of their own, never translated; a failure carries a text already composed
// (French, or through tr()) by the code that throws it, and shows it unchanged,
// even empty.
//
//   throw ProjetError::mixerAbsent();
//   throw ProjetError::echec(texte);   // shown as it stands

#include "platform/errors.h"

#include <QString>

class ProjetError : public tt::RunError {
public:
    enum class Kind { Bus255Occupe, Echec, LogicAbsent, MixerAbsent };

    // Bus 255 is taken by a strip that is not the Premaster: its name.
    static ProjetError bus255Occupe(QString name) { return ProjetError(Kind::Bus255Occupe, std::move(name)); }
    // A step failed: its text is shown unchanged.
    static ProjetError echec(QString text) { return ProjetError(Kind::Echec, std::move(text)); }
    // Logic Pro is not running.
    static ProjetError logicAbsent() { return ProjetError(Kind::LogicAbsent, {}); }
    // Logic's mixer could not be found or shown.
    static ProjetError mixerAbsent() { return ProjetError(Kind::MixerAbsent, {}); }

    Kind kind() const { return m_kind; }
    // The strip's name of bus255Occupe, the failure's text of echec; empty otherwise.
    const QString& text() const { return m_text; }
    QString description() const override;

private:
    ProjetError(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}
    Kind m_kind;
    QString m_text;
};
