/*
 * Builds expressions through one mutex-guarded cache keyed by options and pattern, so each pattern
 * is compiled and optimised once and then handed out as shared copies. replace() expands its own
 * template syntax over globalMatch().
 */
#include "platform/regex.h"

#include <QHash>
#include <QMutex>

namespace tt::Regex {

QRegularExpression make(const QString& pattern, Option options)
{
    static QMutex mutex;
    static QHash<QString, QRegularExpression> cache;

    // The prefix keeps the same pattern with and without case-insensitivity as two entries:
    // "i:abc" and "-:abc".
    const QString key = (options == Option::CaseInsensitive ? QStringLiteral("i:") : QStringLiteral("-:")) + pattern;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QRegularExpression::PatternOptions opts = QRegularExpression::UseUnicodePropertiesOption;
    if (options == Option::CaseInsensitive)
        opts |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression re(pattern, opts);
    re.optimize();
    cache.insert(key, re);
    return re;
}

QString escape(const QString& literal)
{
    return QRegularExpression::escape(literal);
}

QString replace(const QString& s, const QRegularExpression& re, const QString& templ)
{
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(s).mid(last, m.capturedStart() - last);
        // A backslash takes the next character literally. A $ followed by one digit inserts that
        // capture, so "$12" is capture 1 followed by "2". A trailing $ or backslash stays as it
        // is. With re "(a)" and template "[$1]", "ab" becomes "[a]b".
        for (qsizetype i = 0; i < templ.size(); ++i) {
            const QChar c = templ.at(i);
            if (c == u'\\' && i + 1 < templ.size()) {
                out += templ.at(++i);
            } else if (c == u'$' && i + 1 < templ.size() && templ.at(i + 1).isDigit()) {
                out += m.captured(templ.at(++i).digitValue());
            } else {
                out += c;
            }
        }
        last = m.capturedEnd();
    }
    out += QStringView(s).mid(last);
    return out;
}

bool contains(const QString& s, const QRegularExpression& re)
{
    return re.match(s).hasMatch();
}

} // namespace tt::Regex
