// Confirming that Kontakt loaded the instrument: the load script's answer, else the
// instrument's name read steadily in Logic's windows, tolerant of the usual
// recognition confusions, of truncated names and of names split in two lines, and
// trusting the label of Kontakt's rack slot over every other text.

#include "kontakt/logiccapturer.h"

#include "automation/builderror.h"
#include "automation/steplog.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace tt;

namespace {

using Seen = KontaktResaver::Seen;
using Cps = std::u32string;

Cps codePoints(const QString& s)
{
    const QList<uint> ucs = s.toUcs4();
    return Cps(ucs.begin(), ucs.end());
}

// Kept categories are letters, marks and numbers, so spaces, punctuation and symbols fall out:
// "Grand-Piano" and "Grand Piano" normalise alike.
bool keeps(char32_t cp)
{
    switch (QChar::category(cp)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// The normalised form, as code points.
Cps normalised(const QString& text)
{
    Cps out;
    // NFC is applied before and after lowercasing, so the result is composed either way.
    for (char32_t cp : codePoints(text::nfc(text::lower(text::nfc(text))))) {
        // Letters the recogniser confuses become i before the filter runs, so | and ! survive as
        // i: "Violin 1" gives "vioiini".
        if (cp == U'l' || cp == U'1' || cp == U'|' || cp == U'!')
            cp = U'i';
        if (keeps(cp))
            out.push_back(cp);
    }
    return out;
}

// Levenshtein distance with only two rows of the table, each edit costing 1: "kontakt" against
// "kontact" gives 1, and an empty side gives the other's length.
int editDistance(const Cps& a, const Cps& b)
{
    if (a.empty())
        return static_cast<int>(b.size());
    if (b.empty())
        return static_cast<int>(a.size());
    std::vector<int> previous(b.size() + 1);
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = static_cast<int>(j);
    for (size_t i = 0; i < a.size(); ++i) {
        row[0] = static_cast<int>(i + 1);
        for (size_t j = 0; j < b.size(); ++j)
            row[j + 1] = std::min({previous[j + 1] + 1, row[j] + 1, previous[j] + (a[i] == b[j] ? 0 : 1)});
        std::swap(previous, row);
    }
    return previous[b.size()];
}

bool beginsWith(const Cps& text, const Cps& prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

bool endsWith(const Cps& text, const Cps& suffix)
{
    return text.size() >= suffix.size() && std::equal(suffix.rbegin(), suffix.rend(), text.rbegin());
}

// The line's box in the captured window (origin bottom left); the empty rectangle
// at the origin when the recogniser gives none.
QRectF boxOf(const Seen& line)
{
    if (line.obs)
        if (const std::optional<QRectF> box = line.obs->boxFor(0, line.text.size()))
            return *box;
    return QRectF();
}

double bottomOf(const QRectF& r) { return r.y(); }
double topOf(const QRectF& r) { return r.y() + r.height(); }
double middleOf(const QRectF& r) { return r.y() + r.height() / 2; }

// A line that shows the instrument's name n (p: the previous instrument's).
bool lineMatches(const Seen& line, const Cps& n, const std::optional<Cps>& p)
{
    // An empty normalised name, for instance one made only of punctuation, never matches, so the
    // containment and prefix tests cannot pass trivially.
    if (n.empty())
        return false;
    const QString lower = text::lower(line.text);
    // Lines naming an .nki file are skipped, so a file list showing the instrument's file does not
    // count as loaded.
    if (lower.endsWith(QLatin1String(".nki")))
        return false;
    const Cps t = normalised(line.text);
    const qsizetype tn = static_cast<qsizetype>(t.size());
    const qsizetype nn = static_cast<qsizetype>(n.size());
    if (t == n)
        return true;
    // Near match: the line may be up to 3 code points shorter or 6 longer than the name. The
    // distance allowed is 2 up to 11 code points, else a sixth, so 18 gives 3.
    if (tn >= nn - 3 && tn <= nn + 6) {
        const int allowed = nn <= 11 ? 2 : static_cast<int>(nn / 6);
        if (editDistance(t, n) <= allowed)
            return true;
    }
    if (tn > nn && t.find(n) != Cps::npos)
        return true;
    // Truncation: a line of at least 15 code points, with 0 to 2 trailing ones dropped while 15
    // remain, matches if it starts the name. It is refused when it also starts the previous
    // instrument's name.
    if (tn >= 15) {
        for (size_t cut = 0; cut <= 2 && t.size() - cut >= 15; ++cut) {
            const Cps shorter = t.substr(0, t.size() - cut);
            if (beginsWith(n, shorter) && !(p && beginsWith(*p, shorter)))
                return true;
        }
    }
    // Normalising strips the ellipsis, so a cut line of at least 10 kept code points matches if it
    // starts the name.
    if ((lower.contains(QChar(0x2026)) || lower.contains(QLatin1String("..."))) && tn >= 10 && beginsWith(n, t))
        return true;
    return false;
}

// Two lines of one row that join into the name.
bool splitMatches(const QList<Seen>& lines, const Cps& n)
{
    if (n.size() < 6)
        return false;
    for (const Seen& a : lines) {
        const Cps an = normalised(a.text);
        if (an.size() < 4 || an == n || !beginsWith(n, an))
            continue;
        const QRectF ab = boxOf(a);
        for (const Seen& b : lines) {
            if (b.frame != a.frame)
                continue;
            const QRectF bb = boxOf(b);
            // The right piece must lie strictly right of the left piece's left edge in the same
            // frame, which also excludes the left line itself.
            if (!(bb.x() > ab.x()))
                continue;
            // Same row: the middles differ by less than 0.6 of the taller box's height.
            if (!(std::abs(middleOf(bb) - middleOf(ab)) < 0.6 * std::max(ab.height(), bb.height())))
                continue;
            const Cps joined = an + normalised(b.text);
            if (joined == n || (beginsWith(joined, n) && joined.size() <= n.size() + 3))
                return true;
        }
    }
    return false;
}

struct Judgement {
    bool accepted = false;
    std::optional<QString> slot;
};

Judgement judge(const QList<Seen>& lines, const QString& name, const std::optional<QString>& previous)
{
    const Cps n = normalised(name);
    std::optional<Cps> p;
    if (previous)
        p = normalised(*previous);
    Judgement j;
    // When the rack slot label is read, it alone decides: the other lines are not consulted, even
    // when the label rejects the name.
    j.slot = LogicCapturer::nomEmplacement(lines);
    if (j.slot) {
        // The rack's own label decides.
        const Cps s = normalised(*j.slot);
        // The label may carry text before the name; ending with the name is enough.
        if (!n.empty() && endsWith(s, n)) {
            j.accepted = true;
            return j;
        }
        // Cut label: each suffix of at least 10 code points, longest first, is tried as a start of
        // the name, and refused when it also starts the previous name. A 14-code-point label tries
        // k = 0 to 4.
        for (size_t k = 0; !n.empty() && k + 10 <= s.size(); ++k) {
            const Cps u = s.substr(k);
            if (beginsWith(n, u) && !(p && beginsWith(*p, u))) {
                j.accepted = true;
                return j;
            }
        }
        return j;
    }
    // Without a slot label, any single matching line suffices, and failing that a name split over
    // two lines.
    for (const Seen& line : lines)
        if (lineMatches(line, n, p)) {
            j.accepted = true;
            return j;
        }
    j.accepted = splitMatches(lines, n);
    return j;
}

} // namespace

QString LogicCapturer::norm(const QString& text)
{
    const Cps n = normalised(text);
    return QString::fromUcs4(n.data(), static_cast<qsizetype>(n.size()));
}

// Unlike norm, only NFC is applied, so case and confusable letters count as differences.
int LogicCapturer::distance(const QString& a, const QString& b)
{
    return editDistance(codePoints(text::nfc(a)), codePoints(text::nfc(b)));
}

// A line reading only "out" marks the slot's row when an "omni" line sits to its left in the same
// frame, with middles within 0.012. The label is the nearest line just above, left of "out".
std::optional<QString> LogicCapturer::nomEmplacement(const QList<Seen>& lines)
{
    const QRegularExpression out = Regex::make(QStringLiteral("^\\W*out\\W*$"), Regex::Option::CaseInsensitive);
    const QRegularExpression omni = Regex::make(QStringLiteral("omni"), Regex::Option::CaseInsensitive);
    // Lines starting with these words, optionally after "+ ", are the rack's own labels and are
    // never taken as the instrument's.
    const QRegularExpression ownLabel =
        Regex::make(QStringLiteral("^\\W*(\\+\\s*)?(tool|instrument|midi|omni|out)\\b"), Regex::Option::CaseInsensitive);

    for (const Seen& l : lines) {
        if (!out.match(l.text).hasMatch())
            continue;
        const QRectF o = boxOf(l);
        const bool row = std::any_of(lines.begin(), lines.end(), [&](const Seen& m) {
            const QRectF mb = boxOf(m);
            return m.frame == l.frame && mb.x() < o.x() && std::abs(middleOf(mb) - middleOf(o)) < 0.012 && omni.match(m.text).hasMatch();
        });
        if (!row)
            continue;
        const Seen* best = nullptr;
        double bestGap = 0;
        for (const Seen& c : lines) {
            if (c.frame != l.frame)
                continue;
            const QRectF cb = boxOf(c);
            // With the origin at bottom left, the candidate's bottom must lie between 0.002 below
            // the top of "out" and less than 0.035 above it.
            if (!(bottomOf(cb) >= topOf(o) - 0.002 && bottomOf(cb) < topOf(o) + 0.035 && cb.x() < o.x()))
                continue;
            if (codePoints(c.text).size() < 3 || ownLabel.match(c.text).hasMatch())
                continue;
            // The candidate whose bottom is closest to the top of "out" wins. The first "out" row
            // that yields one is returned.
            const double gap = std::abs(bottomOf(cb) - topOf(o));
            if (!best || gap < bestGap) {
                best = &c;
                bestGap = gap;
            }
        }
        if (best)
            return best->text;
    }
    return std::nullopt;
}

bool LogicCapturer::readingShows(const QList<Seen>& lines, const QString& name, const std::optional<QString>& previous)
{
    return judge(lines, name, previous).accepted;
}

// Confirms the load by the Lua script's answer, else by reading the screen. It returns once
// loaded, throws CaptureError, or throws TaskCancelled when bot.task is cancelled.
void LogicCapturer::waitLoaded(const QString& name, const std::optional<QString>& previous)
{
    IClock& clock = tt::clock();
    const qint64 start = clock.monotonicMs();

    // Any answer ends the wait at once; the elapsed seconds are traced with one decimal.
    if (const std::optional<Reponse> answer = reponseLua(8.0, &bot.task)) {
        const double seconds = double(clock.monotonicMs() - start) / 1000.0;
        trace(QStringLiteral("  Lua : %1 « %2 » en %3 s")
                  .arg(answer->ok ? QStringLiteral("chargé") : QStringLiteral("erreur"), answer->texte, QString::number(seconds, 'f', 1)));
        if (answer->ok)
            return;
        // Kontakt's own text says why; the caller shows the description.
        throw CaptureError::kontakt(answer->texte);
    }

    trace(QStringLiteral("  Lua : pas de réponse (charge.txt), lecture de l'écran"));
    const qint64 deadline = clock.monotonicMs() + 90'000;
    qint64 streak = -1; // start of the current run of accepted readings; -1: none
    const Cps n = normalised(name);
    // The first 4 normalised code points pick lines for the diagnostics; an empty name gives an
    // empty q, which every line contains.
    const Cps q = n.substr(0, std::min<size_t>(4, n.size()));

    for (;;) {
        if (clock.monotonicMs() >= deadline)
            throw CaptureError::notLoaded(name);
        if (bot.task.isCancelled())
            throw TaskCancelled();
        pause(0.8);
        const QList<Seen> lines = bot.readScreen(false);

        // A line with "Combined" or "One-shots" leads to one closeBrowserOverlay call per reading,
        // before the reading is judged.
        for (const Seen& line : lines)
            if (line.text.contains(QLatin1String("Combined")) || line.text.contains(QLatin1String("One-shots"))) {
                closeBrowserOverlay();
                break;
            }

        const Judgement j = judge(lines, name, previous);
        if (j.accepted) {
            if (streak < 0) {
                streak = clock.monotonicMs();
                trace(QStringLiteral("chargé dans Kontakt : ") + name);
            }
            // The name must be accepted on consecutive readings for more than 2.5 s. With readings
            // exactly 0.8 s apart, the fourth after the first acceptance returns, at 3.2 s.
            if (clock.monotonicMs() - streak > 2500)
                return;
            continue;
        }

        // Diagnostics run only when the epoch seconds modulo 20 are 0 or 1. They list at most 6
        // candidate lines, plus the slot label when one is read.
        if (clock.now().toSecsSinceEpoch() % 20 <= 1) {
            QStringList candidates;
            for (const Seen& line : lines)
                if (normalised(line.text).find(q) != Cps::npos)
                    candidates << line.text;
            if (!candidates.isEmpty()) {
                QString message = QStringLiteral("candidats pour « ") + name + QStringLiteral(" » : ") + candidates.mid(0, 6).join(QStringLiteral(" | "));
                if (j.slot)
                    message += QStringLiteral(" \u2014 emplacement du rack : « ") + *j.slot + QStringLiteral(" »");
                trace(message);
            }
        }
        streak = -1;
    }
}
