#include "platform/packages.h"

namespace tt {

const QStringList& packageExtensions()
{
    // Applications and their extensions, audio and other plug-ins, frameworks and
    // loadable bundles, installer packages, and the document packages of Logic,
    // GarageBand and the system that can sit among a user's files.
    static const QStringList list{
        QStringLiteral("app"),       QStringLiteral("appex"),     QStringLiteral("bundle"),
        QStringLiteral("component"), QStringLiteral("vst"),       QStringLiteral("vst3"),
        QStringLiteral("aaxplugin"), QStringLiteral("plugin"),    QStringLiteral("framework"),
        QStringLiteral("kext"),      QStringLiteral("xpc"),       QStringLiteral("prefpane"),
        QStringLiteral("qlgenerator"), QStringLiteral("mdimporter"), QStringLiteral("saver"),
        QStringLiteral("logicx"),    QStringLiteral("patch"),     QStringLiteral("band"),
        QStringLiteral("rtfd"),      QStringLiteral("photoslibrary"), QStringLiteral("pkg"),
        QStringLiteral("mpkg"),
    };
    return list;
}

bool isPackageExtension(QStringView extension)
{
    for (const QString& e : packageExtensions()) {
        if (extension.compare(e, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isPackageName(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return false;
    return isPackageExtension(name.mid(dot + 1));
}

} // namespace tt
