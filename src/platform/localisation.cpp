/*
 * Turns French source texts into the interface language and formats them. formatPrintf reads
 * printf-style directives over typed FormatArg values, independent of the locale; tr() first looks
 * the French key up through translate and then formats the result. installTranslations swaps the
 * installed translators under one mutex and keeps them alive in globals while Qt holds raw
 * pointers to them. The VKApp and AppLanguage functions read the user defaults and the registry's
 * ApplicationIdentity to pick a language index, a name and bundle information; AppLanguage::set
 * stores a new language and restarts the program.
 */
#include "platform/localisation.h"

#include "platform/defaults.h"
#include "platform/registry.h"
#include "platform/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QMutex>
#include <QTranslator>

#include <charconv>
#include <memory>
#include <vector>

namespace tt {

namespace {

// The one context under which every translation is looked up, both by translate and by
// ContextFreeTranslator.
const char* const kContext = "TesmoraTemplate";

QString formatInteger(qlonglong v, const QString& flags, int width, QChar conv)
{
    QString digits;
    bool negative = false;
    // Hex and %u print the two's-complement bits of a negative value: -1 becomes
    // "ffffffffffffffff".
    if (conv == u'x' || conv == u'X') {
        digits = QString::number(static_cast<qulonglong>(v), 16);
        if (conv == u'X')
            digits = digits.toUpper();
    } else if (conv == u'u') {
        digits = QString::number(static_cast<qulonglong>(v));
    } else {
        negative = v < 0;
        // Negating v + 1 first keeps the smallest qlonglong from overflowing: -9223372036854775808
        // gives 9223372036854775807, and 1 is then added in unsigned arithmetic. For -5 the same
        // steps give 4, then 5.
        digits = negative ? QString::number(static_cast<qulonglong>(-(v + 1)) + 1) : QString::number(v);
    }
    QString sign = negative ? QStringLiteral("-") : (flags.contains(u'+') ? QStringLiteral("+") : QString());
    const qsizetype len = sign.size() + digits.size();
    // A '-' flag pads on the right and '0' fills between the sign and the digits; otherwise spaces
    // go on the left. For example, -7 with flag "0" and width 4 gives "-007".
    if (width > len) {
        if (flags.contains(u'-'))
            return sign + digits + QString(width - len, u' ');
        if (flags.contains(u'0'))
            return sign + QString(width - len, u'0') + digits;
        return QString(width - len, u' ') + sign + digits;
    }
    return sign + digits;
}

QString pad(const QString& s, const QString& flags, int width)
{
    // A text at least as wide as the width is returned whole and never cut.
    if (width <= s.size())
        return s;
    return flags.contains(u'-') ? s + QString(width - s.size(), u' ') : QString(width - s.size(), u' ') + s;
}

QString asText(const QVariant& v)
{
    // Reals are written with QString::number, which uses a dot whatever the locale.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble());
    return v.toString();
}

} // namespace

QString formatPrintf(const QString& format, const QList<FormatArg>& args)
{
    QString out;
    out.reserve(format.size() + 16);
    qsizetype next = 0;
    const qsizetype n = format.size();
    // Copies the format one character at a time. Each directive is parsed in place, and i is moved
    // to its last character so that the loop resumes after it.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format.at(i);
        if (c != u'%') {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        // "%%" gives one percent sign and uses no argument.
        if (j < n && format.at(j) == u'%') {
            out += u'%';
            i = j;
            continue;
        }
        // %[position$][flags][width][.precision][length]conversion
        qsizetype position = -1;
        {
            qsizetype k = j;
            while (k < n && format.at(k).isDigit())
                ++k;
            // Digits count as a position only when a '$' follows them: "%2$@ %1$@" with a and b
            // gives "b a". A positional directive does not advance next, so unnumbered directives
            // keep their own count.
            if (k > j && k < n && format.at(k) == u'$') {
                position = format.mid(j, k - j).toLongLong() - 1;
                j = k + 1;
            }
        }
        QString flags;
        while (j < n && QStringView(u"-+ 0#").contains(format.at(j)))
            flags += format.at(j++);
        int width = 0;
        while (j < n && format.at(j).isDigit())
            width = width * 10 + format.at(j++).digitValue();
        int precision = -1;
        if (j < n && format.at(j) == u'.') {
            ++j;
            precision = 0;
            while (j < n && format.at(j).isDigit())
                precision = precision * 10 + format.at(j++).digitValue();
        }
        // Length modifiers are skipped, so %lld, %ld and %d all read the same 64-bit argument.
        while (j < n && QStringView(u"hlqLzjt").contains(format.at(j)))
            ++j;
        // A lone '%' at the end is kept, so "100%" stays "100%".
        if (j >= n) {
            // An unfinished directive is shown as it stands.
            out += format.mid(i);
            break;
        }
        const QChar conv = format.at(j);
        const qsizetype index = position >= 0 ? position : next++;
        // A missing argument is an empty QVariant, which prints as an empty text or as 0.
        const QVariant arg = index < args.size() ? args.at(index).value() : QVariant();
        switch (conv.unicode()) {
        case u'@':
        case u's':
            out += pad(asText(arg), flags, width);
            break;
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
            // A text argument is parsed as an integer; a text that is not a number gives 0.
            out += formatInteger(arg.typeId() == QMetaType::QString ? arg.toString().toLongLong() : arg.toLongLong(),
                                 flags, width, conv);
            break;
        case u'f':
        case u'F':
        case u'g':
        case u'e': {
            // Correctly rounded like printf, but never with the locale's decimal comma.
            const auto fmt = conv == u'g' ? std::chars_format::general
                : conv == u'e'            ? std::chars_format::scientific
                                          : std::chars_format::fixed;
            char buffer[400];
            // The precision defaults to 6, as in printf. If to_chars cannot fit the result,
            // QString::number writes a shorter form.
            const auto res = std::to_chars(buffer, buffer + sizeof buffer, arg.toDouble(), fmt, precision < 0 ? 6 : precision);
            QString s = res.ec == std::errc() ? QString::fromLatin1(buffer, res.ptr - buffer) : QString::number(arg.toDouble());
            // The sign goes before the zero filling, as printf puts it ("-01.5").
            QString sign;
            if (s.startsWith(u'-')) {
                sign = QStringLiteral("-");
                s.remove(0, 1);
            } else if (flags.contains(u'+')) {
                sign = QStringLiteral("+");
            } else if (flags.contains(u' ')) {
                sign = QStringLiteral(" ");
            }
            const qsizetype len = sign.size() + s.size();
            // Zero filling applies only without the '-' flag; with it, or when the text already
            // fills the width, pad adds the spaces.
            if (flags.contains(u'0') && !flags.contains(u'-') && width > len)
                out += sign + QString(width - len, u'0') + s;
            else
                out += pad(sign + s, flags, width);
            break;
        }
        case u'c':
            // The integer is taken as one UTF-16 code unit; a larger value is cut to its low 16
            // bits.
            out += QChar(static_cast<char16_t>(arg.toLongLong()));
            break;
        default:
            // Not a directive we know: keep it verbatim.
            out += format.mid(i, j - i + 1);
            break;
        }
        i = j;
    }
    return out;
}

namespace {

// Looks texts up by their French source alone, whatever the context, so that a
// QObject's own tr() finds the same translations as the free tr().
class ContextFreeTranslator final : public QTranslator {
public:
    bool loadFile(const QString& path) { return m_inner.load(path); }
    bool isEmpty() const override { return m_inner.isEmpty(); }
    // The context Qt passes is ignored; only the source text, the disambiguation and the count
    // reach the inner translator.
    QString translate(const char*, const char* sourceText, const char* disambiguation, int n) const override
    {
        return m_inner.translate(kContext, sourceText, disambiguation, n);
    }

private:
    // Holds the loaded .qm file; this class only replaces the context of each lookup.
    QTranslator m_inner;
};

// The translations of the interface language, installed into the application:
// the program's, and Qt's own for Qt's texts.
QMutex g_translatorsMutex;
// Owned here because QCoreApplication keeps only raw pointers. g_translatorsMutex guards this list
// together with g_qtTranslator and g_language.
std::vector<std::unique_ptr<ContextFreeTranslator>> g_translators;
std::unique_ptr<QTranslator> g_qtTranslator;
QString g_language = QStringLiteral("fr");

QString qtTranslationsFolder()
{
    // A registered QtTranslations wins even when its folder is empty, and then no Qt translation
    // is installed.
    if (const auto installed = registry().find<QtTranslations>())
        return installed->folder;
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// Qt's translation of a language, installed last so that it is asked first: it
// answers Qt's own classes only, where the program's translators, which answer
// whatever the context, could take one of Qt's English texts for one of their
// French keys.
void installQtTranslation(const QString& language)
{
    const QString folder = qtTranslationsFolder();
    if (folder.isEmpty())
        return;
    const QString file = QDir(folder).filePath(QStringLiteral("qtbase_%1.qm").arg(language));
    if (!QFileInfo(file).isFile())
        return;
    auto translator = std::make_unique<QTranslator>();
    // The translator is kept only if it both loads and installs; otherwise it is destroyed on
    // return.
    if (translator->load(file) && QCoreApplication::installTranslator(translator.get()))
        g_qtTranslator = std::move(translator);
}
} // namespace

QString translate(const QString& frenchKey)
{
    // Without an application object there are no translators to ask, so the key itself is
    // returned.
    if (!QCoreApplication::instance())
        return frenchKey;
    const QByteArray key = frenchKey.toUtf8();
    return QCoreApplication::translate(kContext, key.constData());
}

int installTranslations(const QString& code)
{
    QMutexLocker lock(&g_translatorsMutex);
    // Every translator is removed from the application before it is destroyed, so Qt is never left
    // holding a pointer to a deleted object.
    if (g_qtTranslator)
        QCoreApplication::removeTranslator(g_qtTranslator.get());
    g_qtTranslator.reset();
    for (const auto& t : g_translators)
        QCoreApplication::removeTranslator(t.get());
    g_translators.clear();
    // Only the first two characters count: "es_MX" loads the "*_es.qm" files.
    g_language = code.left(2);
    if (g_language == u"fr") {
        installQtTranslation(g_language);
        // French is the source language, so only Qt's own translation is needed.
        return 0;
    }
    int loaded = 0;
    const QDir dir(QStringLiteral(":/i18n"));
    // Files are installed in name order. Qt asks the most recently installed translator first, so
    // a key found in two files takes the later file's text.
    const QStringList files = dir.entryList({QStringLiteral("*_%1.qm").arg(g_language)}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        auto translator = std::make_unique<ContextFreeTranslator>();
        if (translator->loadFile(dir.filePath(file)) && QCoreApplication::installTranslator(translator.get())) {
            g_translators.push_back(std::move(translator));
            ++loaded;
        }
    }
    installQtTranslation(g_language);
    // The count leaves out files that failed to load or install, and Qt's own translation is never
    // counted.
    return loaded;
}

QString installedLanguage()
{
    QMutexLocker lock(&g_translatorsMutex);
    return g_language;
}

} // namespace tt

QString tr(const char* frenchKey)
{
    return tt::translate(QString::fromUtf8(frenchKey));
}

QString tr(const QString& frenchKey)
{
    return tt::translate(frenchKey);
}

QString L(const QString& en, const QString& fr, const QString& es)
{
    // Any index other than 1 or 2 gives English.
    switch (VKApp::langue()) {
    case 1:
        return fr;
    case 2:
        return es;
    default:
        return en;
    }
}

namespace VKApp {

int langue()
{
    const QString code = tt::Defaults::stringValue(QStringLiteral("vkLang"), QStringLiteral("en")).left(2);
    if (code == u"fr")
        return 1;
    if (code == u"es")
        return 2;
    return 0;
}

int langueCodeEntier()
{
    const QString code = tt::Defaults::stringValue(QStringLiteral("vkLang"));
    if (code == u"fr")
        return 1;
    if (code == u"es")
        return 2;
    return 0;
}

QString bundleIdentifier()
{
    if (const auto installed = tt::registry().find<tt::ApplicationIdentity>())
        return installed->bundleIdentifier;
    return tt::ApplicationIdentity().bundleIdentifier;
}

QString bundlePath()
{
    const auto installed = tt::registry().find<tt::ApplicationIdentity>();
    // An identity without a bundle path falls back to the executable's folder, or to the current
    // folder while no application object exists.
    QString path = installed ? installed->bundlePath : QString();
    if (path.isEmpty())
        path = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, and the cleaned path is returned
    // then.
    return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
}

QVariantMap information()
{
    const auto installed = tt::registry().find<tt::ApplicationIdentity>();
    // An identity whose information is empty falls through to the build's own values.
    if (installed && !installed->information.isEmpty())
        return installed->information;
    const QString version = QCoreApplication::applicationVersion();
    return QVariantMap{
        {QStringLiteral("CFBundleName"), QCoreApplication::applicationName()},
        {QStringLiteral("CFBundleShortVersionString"), version},
        {QStringLiteral("CFBundleVersion"), version},
        {QStringLiteral("CFBundleIdentifier"), bundleIdentifier()},
    };
}

QString informationTexte(const QString& cle)
{
    const QVariant valeur = information().value(cle);
    // A value stored as a number, or as any other non-text type, also reads "?".
    return valeur.typeId() == QMetaType::QString ? valeur.toString() : QStringLiteral("?");
}

bool estDeck()
{
    // The match ignores case: an identifier containing "deck" in any case counts.
    return bundleIdentifier().toLower().contains(QStringLiteral("deck"));
}

QString nom()
{
    return estDeck() ? QStringLiteral("TesmoraDeck") : QStringLiteral("TesmoraTemplate");
}

} // namespace VKApp

namespace AppLanguage {

void applyAtLaunch()
{
    if (!tt::Defaults::contains(QStringLiteral("vkLang")))
        tt::Defaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("en")});
}

QString codeAtLaunch()
{
    const QStringList list = tt::Defaults::stringList(QStringLiteral("AppleLanguages"));
    // Only the first preferred language is used.
    return list.isEmpty() ? QStringLiteral("en") : list.first();
}

void set(const QString& code)
{
    const QString current = tt::Defaults::stringValue(QStringLiteral("vkLang"), QStringLiteral("en"));
    // Choosing the current language does nothing: nothing is stored and nothing is relaunched.
    if (code == current)
        return;
    tt::Defaults::setValue(QStringLiteral("vkLang"), code);
    tt::Defaults::setValue(QStringLiteral("AppleLanguages"), QStringList{code});
    // Synced before the relaunch so that the new instance reads the stored language.
    tt::Defaults::sync();
    // The quit is queued, so it runs from the event loop after this callback returns rather than
    // inside it.
    tt::workspace().relaunchSelf([](bool) {
        // Whether or not the new instance started, this one ends: the language is
        // stored and applies at the next start.
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
}

} // namespace AppLanguage
