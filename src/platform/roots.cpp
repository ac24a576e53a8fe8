/*
 * Works out the file-system roots in force and builds paths below them. Roots::current prefers a
 * Roots installed in the registry and otherwise returns this machine's roots, computed once on the
 * first call and then kept. The path helpers join a relative part onto one of those roots with
 * joinPath. isInside compares canonical forms of both paths, resolving the deepest existing
 * ancestor when a path does not exist yet. safeFileName turns free text into a single file-name
 * component.
 */
#include "platform/roots.h"

#include "platform/registry.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tt {

namespace {

QString defaultResources()
{
    // When TT_RESOURCES is set and non-empty it wins over any folder beside the executable, and it
    // is not checked for existence.
    const QString env = qEnvironmentVariable("TT_RESOURCES");
    if (!env.isEmpty())
        return env;
    // applicationDirPath needs an application object, so without one the current working directory
    // is used instead.
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    for (const QString& candidate : {joinPath(appDir, QStringLiteral("resources")),
                                     joinPath(appDir, QStringLiteral("../share/TesmoraTemplate"))}) {
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    }
    // If neither candidate exists, the first is returned as built, without cleaning.
    return joinPath(appDir, QStringLiteral("resources"));
}
} // namespace

Roots Roots::system()
{
    return Roots{QDir::homePath(), QStringLiteral("/Applications"), QStringLiteral("/Library"),
                 QStringLiteral("/Volumes"), defaultResources()};
}

Roots Roots::under(const QString& base)
{
    return Roots{joinPath(base, QStringLiteral("home")), joinPath(base, QStringLiteral("Applications")),
                 joinPath(base, QStringLiteral("Library")), joinPath(base, QStringLiteral("Volumes")),
                 joinPath(base, QStringLiteral("Resources"))};
}

Roots Roots::current()
{
    // The registry is checked on every call, so installing or removing a Roots takes effect at
    // once.
    if (const std::shared_ptr<Roots> installed = registry().find<Roots>())
        return *installed;
    // This machine's roots, fixed at first use.
    static const Roots machine = system();
    return machine;
}

QString homePath(const QString& relative) { return joinPath(Roots::current().home, relative); }
QString applicationsPath(const QString& relative) { return joinPath(Roots::current().applications, relative); }
QString libraryPath(const QString& relative) { return joinPath(Roots::current().library, relative); }
QString volumesPath(const QString& relative) { return joinPath(Roots::current().volumes, relative); }
QString resourcesPath(const QString& relative) { return joinPath(Roots::current().resources, relative); }

QString joinPath(const QString& a, const QString& b)
{
    if (b.isEmpty())
        return a;
    if (a.isEmpty())
        return b;
    const bool aSlash = a.endsWith(u'/');
    const bool bSlash = b.startsWith(u'/');
    // Only one separator is dropped: ("a/", "/b") gives "a/b", while ("a//", "/b") gives "a//b".
    if (aSlash && bSlash)
        return a + b.mid(1);
    if (aSlash || bSlash)
        return a + b;
    return a + u'/' + b;
}

static QString canonicalOrClean(const QString& path)
{
    // Resolve the deepest existing ancestor, then append the rest.
    QFileInfo info(path);
    // canonicalFilePath is empty when the path does not exist, which sends it to the fallback
    // below.
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const qsizetype slash = clean.lastIndexOf(u'/');
    if (slash <= 0)
        return clean;
    // For "/tmp/x/new.txt" where only /tmp/x exists, this gives canonical("/tmp/x") + "/new.txt".
    // The recursion ends at the top folder, where the slash index is 0.
    return joinPath(canonicalOrClean(clean.left(slash)), clean.mid(slash + 1));
}

bool isInside(const QString& path, const QString& folder)
{
    const QString p = canonicalOrClean(path);
    QString f = canonicalOrClean(folder);
    // The trailing slash keeps "/a/bc" from counting as inside "/a/b". It also means the folder is
    // not inside itself.
    if (!f.endsWith(u'/'))
        f += u'/';
    return p.startsWith(f);
}

QString safeFileName(const QString& name, const QString& replacement)
{
    QString s = text::nfc(name);
    s.replace(u'/', u'-');
    s.replace(u':', u'-');
    s.remove(QChar(0));
    s = text::trim(s);
    // ".hidden" becomes "hidden" and "..." becomes empty, which then gives the replacement.
    while (s.startsWith(u'.'))
        s.remove(0, 1);
    // Stripping dots can expose spaces, as in ". x", so the text is trimmed again.
    s = text::trim(s);
    if (s.isEmpty() || s == u"." || s == u"..")
        return replacement;
    return s;
}

} // namespace tt
