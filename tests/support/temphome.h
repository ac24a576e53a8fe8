#pragma once

// A temporary home for one test: every root (home, Applications, Library, Volumes,
// Resources) and the user defaults point inside a fresh folder that is removed
// afterwards. The previous roots and defaults store come back on destruction.

#include "platform/registry.h"
#include "platform/roots.h"

#include <QString>
#include <QTemporaryDir>

namespace tt::test {

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const QString& base() const { return m_base; }
    const Roots& roots() const { return m_roots; }
    QString home(const QString& relative = {}) const { return joinPath(m_roots.home, relative); }

    // Creates a file (and its folders) with the given bytes; returns its path.
    QString write(const QString& path, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
    QString m_base;
    Roots m_roots;
    ScopedServices m_scope;
};

// The shared/ folder beside the project (the corpus of real files lives there);
// empty when it cannot be found.
QString sharedDir();

} // namespace tt::test
