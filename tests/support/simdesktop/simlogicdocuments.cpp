// The document that Logic's project windows name through "AXDocument".

#include "simdesktop/simlogic.h"

#include <QDir>
#include <QUrl>

namespace tt::sim {

QString SimLogic::documentOf(const Project& project) const
{
    if (project.package.isEmpty())
        return {};
    const QString package = QDir::cleanPath(project.package);
    switch (m_options.document) {
    case Document::PackageUrl:
        // A folder's URL, as the system gives it.
        return QUrl::fromLocalFile(package + u'/').toString(QUrl::FullyEncoded);
    case Document::FileInsideUrl:
        return QUrl::fromLocalFile(package + QStringLiteral("/Alternatives/000/ProjectData")).toString(QUrl::FullyEncoded);
    case Document::None:
        break;
    }
    return {};
}

} // namespace tt::sim
