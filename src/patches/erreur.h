#pragma once

// What the errors of the patch writers share: a run error (tt::RunError) whose
// text for the user is translated when the error is made.

#include "platform/errors.h"

#include <QString>

#include <utility>

namespace Patches {

class ErreurTexte : public tt::RunError {
public:
    // The text for the user, in the interface language of the moment it was made.
    QString description() const override { return m_texte; }

protected:
    explicit ErreurTexte(QString texte)
        : m_texte(std::move(texte))
    {
    }

private:
    QString m_texte;
};

} // namespace Patches
