/*
 * Each guard records the current setting when it is built and applies its override, and its
 * destructor puts the recorded setting back, so the override lasts exactly as long as the guard's
 * scope.
 */
#include "support/guards.h"

#include "platform/localisation.h"
#include "platform/parallel.h"

#include <QDir>
#include <QFile>

namespace tt::test {

VirtualTime::VirtualTime(const QDateTime& start)
    : m_clock(start)
{
    // m_scope is declared after m_clock, so C++ destroys it first, while the clock it was given
    // still exists.
    m_scope.install<IClock>(m_clock);
}

Language::Language()
    : m_previous(installedLanguage())
{
}

Language::Language(const QString& code)
    : m_previous(installedLanguage())
{
    installTranslations(code);
}

Language::~Language()
{
    installTranslations(m_previous);
}

ForcedCores::ForcedCores(int n)
{
    forcerCoeurs(n);
}

ForcedCores::~ForcedCores()
{
    forcerCoeurs(0);
}

WorkingFolderElsewhere::WorkingFolderElsewhere()
    : m_previous(QDir::currentPath())
{
    // If the temporary folder could not be made, the working folder stays where it was; the
    // destructor still sets m_previous back.
    if (m_folder.isValid())
        QDir::setCurrent(m_folder.path());
}

WorkingFolderElsewhere::~WorkingFolderElsewhere()
{
    QDir::setCurrent(m_previous);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace tt::test
