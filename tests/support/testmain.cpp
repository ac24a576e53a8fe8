// The main of every test binary: one QApplication, offscreen, with HOME and every
// root moved into a temporary folder so that no test can touch the real home.

#include "platform/defaults.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 2;
    const QString home = sandbox.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    // The Trash lives in the data folder; without it, moving to the Trash would
    // fall back to a trash folder at the top of the volume, outside the sandbox.
    QDir().mkpath(home + QStringLiteral("/.local/share"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    tt::Roots roots = tt::Roots::under(sandbox.path());
    for (const QString& dir : {roots.home, roots.applications, roots.library, roots.volumes, roots.resources})
        QDir().mkpath(dir);
    tt::ScopedServices sandboxed;
    sandboxed.set(roots);
    sandboxed.install<tt::Defaults::Store>(std::make_shared<tt::Defaults::Store>(sandbox.filePath(QStringLiteral("defaults.json"))));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
