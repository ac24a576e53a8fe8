#pragma once

// What the errors of the patch writers share: the text for the user, translated
// when the error is made, which what() also gives (in UTF-8).

#include <QByteArray>
#include <QString>

#include <exception>
#include <utility>

namespace Patches {

class ErreurTexte : public std::exception {
public:
    // The text for the user, in the interface language of the moment it was made.
    const QString& description() const { return m_texte; }
    const char* what() const noexcept override { return m_what.constData(); }

protected:
    explicit ErreurTexte(QString texte)
        : m_texte(std::move(texte))
        , m_what(m_texte.toUtf8())
    {
    }

private:
    QString m_texte;
    QByteArray m_what;
};

} // namespace Patches
