/*
 * Gives the application version, or "0.1" when it was empty.
 */
#include "state/version.h"

#include <QCoreApplication>

QString versionApp()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("0.1") : version;
}
