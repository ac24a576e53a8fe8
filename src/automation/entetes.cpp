/*
 * Recognises track headers in the accessibility tree: a layout item whose label starts with a
 * track word in French, English or Spanish and parses as a number and a quoted name. Around this
 * sit a search for a header's track-stack disclosure control, a climb to its enclosing scroll
 * area, and a stable sort of headers by track number.
 */
#include "automation/entetes.h"

#include "automation/axlecture.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <algorithm>

namespace tt::entetes {

namespace {
const QString kLayoutItem = QStringLiteral("AXLayoutItem");
constexpr int kTriangleBudget = 60;
// An element's ancestors are few; the bound only guards against a tree that loops.
constexpr int kClimbLimit = 200;
} // namespace

bool startsWithTrackWord(const QString& text)
{
    // A cheap prefix test done before reading the frame and running the pattern, which checks the
    // same three words again.
    return text.startsWith(QLatin1String("Piste")) || text.startsWith(QLatin1String("Track"))
        || text.startsWith(QLatin1String("Pista"));
}

std::optional<Header> parseHeader(const AxElement& el)
{
    if (str(el, ax::Role) != kLayoutItem)
        return std::nullopt;
    // Normalised to NFC so composed and decomposed forms of accents and quotes compare equal to
    // the pattern's literal characters.
    const QString text = text::nfc(axlecture::label(el));
    if (!startsWithTrackWord(text))
        return std::nullopt;
    const std::optional<QRectF> rect = frame(el);
    if (!rect)
        return std::nullopt;
    // For "Piste 12 «Violons», muet" group 1 is "12" and group 2 is "Violons"; the optional part
    // from the comma on is matched but not kept.
    static const QRegularExpression pattern =
        Regex::make(QStringLiteral("^(?:Piste|Track|Pista)\\s+(\\d+)\\s*[«“\"]\\s*(.*?)\\s*[»”\"]\\s*(,.*)?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 index = m.captured(1).toLongLong(&ok);
    // A number too large for qint64 leaves ok false, and the index becomes 0.
    return Header{el, *rect, ok ? index : 0, m.captured(2)};
}

AxElement stackTriangle(const AxElement& el)
{
    static const QStringList words{QStringLiteral("track stack"), QStringLiteral("sous-pistes"), QStringLiteral("subpistas"),
                                   QStringLiteral("subtracks")};
    AxElement found;
    // Walks at most 60 elements of the header's subtree in document order, stopping at the first
    // match; null when none matches.
    axlecture::parcourir(el, kTriangleBudget, [&](const AxElement& e) {
        const QString role = str(e, ax::Role);
        if (role == QLatin1String("AXDisclosureTriangle")) {
            found = e;
            return false;
        }
        if (role == QLatin1String("AXButton") || role == QLatin1String("AXCheckBox")) {
            // Label and help text are lowercased together and searched for any of the words as a
            // substring.
            const QString said = text::lower(axlecture::label(e) + QLatin1Char(' ') + str(e, ax::Help));
            if (std::any_of(words.cbegin(), words.cend(), [&](const QString& w) { return said.contains(w); })) {
                found = e;
                return false;
            }
        }
        return true;
    });
    return found;
}

AxElement enclosingScrollArea(const AxElement& el)
{
    AxElement e = el;
    for (int i = 0; i < kClimbLimit && !e.isNull(); ++i) {
        const QString role = str(e, ax::Role);
        if (role == QLatin1String("AXScrollArea"))
            return e;
        // Reaching the window before any scroll area means the element lies in none.
        if (role == QLatin1String("AXWindow"))
            return {};
        e = axlecture::elementOf(e, ax::Parent);
    }
    return {};
}

void sortByIndex(QList<Header>& headers)
{
    // Stable, so headers with equal indexes, including those that fell back to 0, keep the order
    // they were found in.
    std::stable_sort(headers.begin(), headers.end(), [](const Header& a, const Header& b) { return a.index < b.index; });
}

} // namespace tt::entetes
