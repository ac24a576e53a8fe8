/*
 * Sets up one test's sandbox: the roots and a defaults store inside a temporary folder, registered
 * through m_scope.
 */
#include "support/temphome.h"

#include "platform/defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tt::test {

// m_dir is declared first, so its folder exists before m_base and m_roots are taken from it, and
// it is destroyed last.
TempHome::TempHome()
    : m_base(m_dir.path())
    , m_roots(Roots::under(m_dir.path()))
{
    for (const QString& dir : {m_roots.home, m_roots.applications, m_roots.library, m_roots.volumes, m_roots.resources})
        QDir().mkpath(dir);
    m_scope.set(m_roots);
    m_scope.install<Defaults::Store>(std::make_shared<Defaults::Store>(joinPath(m_base, QStringLiteral("defaults.json"))));
}

TempHome::~TempHome() = default;

QString TempHome::write(const QString& path, const QByteArray& bytes) const
{
    // A relative path is joined to the base folder, not to the home root; the path is returned
    // even when the file could not be opened.
    const QString full = QFileInfo(path).isAbsolute() ? path : joinPath(m_base, path);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return full;
}

QString sharedDir()
{
    QString dir = qEnvironmentVariable("TT_SHARED_DIR");
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return QDir(dir).absolutePath();
    return {};
}

} // namespace tt::test
