#include "platform/packages.h"

#include <QDir>

namespace tt {

const QStringList& packageExtensions()
{
    static const QStringList extensions{
        QStringLiteral("app"),    QStringLiteral("bundle"),    QStringLiteral("component"),
        QStringLiteral("vst"),    QStringLiteral("vst3"),      QStringLiteral("plugin"),
        QStringLiteral("framework"), QStringLiteral("logicx"), QStringLiteral("patch"),
    };
    return extensions;
}

bool isPackage(const QFileInfo& entry)
{
    return entry.isDir() && packageExtensions().contains(entry.suffix().toLower());
}

bool isHiddenEntry(const QFileInfo& entry)
{
    return entry.fileName().startsWith(QLatin1Char('.'));
}

namespace {

// False once visit asked to stop.
bool walkFolder(const QString& folder, const std::function<bool(const QFileInfo&)>& visit)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (isHiddenEntry(entry))
            continue;
        if (!visit(entry))
            return false;
        if (entry.isDir() && !entry.isSymLink() && !isPackage(entry) && !walkFolder(entry.filePath(), visit))
            return false;
    }
    return true;
}

} // namespace

bool walkVisible(const QString& root, const std::function<bool(const QFileInfo&)>& visit)
{
    const QFileInfo info(root);
    if (!info.isDir() || !info.isReadable())
        return false;
    walkFolder(root, visit);
    return true;
}

} // namespace tt
