#pragma once

// An installed Logic for the tests that open a project with it (header only).

#include "automation/logicactif.h"
#include "platform/plist.h"
#include "platform/roots.h"

#include <QDir>
#include <QString>
#include <QVariantMap>

namespace tt::test {

// An installed Logic in the Applications folder, version 11.1; its bundle's path.
inline QString logicInstallee()
{
    const QString bundle = applicationsPath(QStringLiteral("Logic Pro.app"));
    QDir().mkpath(joinPath(bundle, QStringLiteral("Contents")));
    Plist::writeFile(joinPath(bundle, QStringLiteral("Contents/Info.plist")),
                     QVariantMap{{QStringLiteral("CFBundleIdentifier"), LogicActif::kBundleId},
                                 {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("11.1")}},
                     Plist::Format::Xml);
    return bundle;
}

} // namespace tt::test
