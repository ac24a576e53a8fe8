#pragma once

// The file-system roots the program works under. Every path the program builds
// starts from one of them, so that tests run against a temporary home and never
// touch the real one.
//
// The roots in force are a value of the registry (platform/registry.h): a test
// moves them with a ScopedServices (scope.set(Roots::under(dir))), or with a
// tt::test::TempHome.

#include <QString>

namespace tt {

struct Roots {
    QString home;         // the user's home folder
    QString applications; // "/Applications"
    QString library;      // "/Library"
    QString volumes;      // "/Volumes"
    QString resources;    // what the application bundle carries

    // Roots of this machine: $HOME, /Applications, /Library, /Volumes and the
    // resources folder installed beside the executable.
    static Roots system();

    // All roots inside one folder (home, Applications, Library, Volumes, Resources).
    static Roots under(const QString& base);

    // The roots in force: those installed in the registry, else system().
    static Roots current();

    friend bool operator==(const Roots&, const Roots&) = default;
};

// Paths below the current roots.
QString homePath(const QString& relative = {});
QString applicationsPath(const QString& relative = {});
QString libraryPath(const QString& relative = {});
QString volumesPath(const QString& relative = {});
QString resourcesPath(const QString& relative = {});

// Joins path components with "/", without doubling separators.
QString joinPath(const QString& a, const QString& b);

// Whether path lies inside folder (both made canonical where they exist).
bool isInside(const QString& path, const QString& folder);

// One safe file-name component made of a free text: "/" and ":" become "-",
// no leading dot, never "." or "..", never empty (replacement given).
QString safeFileName(const QString& name, const QString& replacement = QStringLiteral("sans nom"));

} // namespace tt
