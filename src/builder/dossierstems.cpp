/*
 * Gathers the stem tracks into one folder stack named "STEMS". groupStems collects the stem-track
 * headers it can see, keyed by track number. When a header area is known, it also scrolls down
 * that area step by step and collects more. It stops early if a STEMS stack turns up or if the
 * list stops changing. The longest run of consecutive numbers, two or more, is then found again as
 * one block, made visible and turned into the stack. SansCacheLeve keeps the builder's sansCache
 * flag set for the whole call.
 */
#include "builder/dossierstems.h"

#include "automation/axlecture.h"
#include "automation/logicbuilder.h"
#include "builder/listepistes.h"
#include "builder/nouvellepile.h"
#include "platform/localisation.h"
#include "platform/text.h"

#include <QMap>

#include <algorithm>

namespace Builder {

namespace {
constexpr int kSteps = 30;
constexpr double kStep = 0.7;   // of the area's height
const QString kStems = QStringLiteral("STEMS");

// Clears sansCache on every way out.
class SansCacheLeve {
public:
    // The constructor sets the flag and the destructor clears it, so every early return and every
    // exception leaves sansCache false. Copying is deleted so that only one object ever clears it.
    explicit SansCacheLeve(LogicBuilder& b)
        : m_b(b)
    {
        b.sansCache = true;
    }
    ~SansCacheLeve() { m_b.sansCache = false; }
    SansCacheLeve(const SansCacheLeve&) = delete;
    SansCacheLeve& operator=(const SansCacheLeve&) = delete;

private:
    LogicBuilder& m_b;
};

// Comma-joined track indices, for example "4,5,6". It is compared from one scroll step to the next
// to see whether the list has moved.
QString signature(const QList<Header>& headers)
{
    QStringList numbers;
    for (const Header& h : headers)
        numbers << QString::number(h.index);
    return numbers.join(QLatin1Char(','));
}

bool pileStemsParmi(const QList<Header>& headers)
{
    return std::any_of(headers.cbegin(), headers.cend(), estPileStems);
}

// Only stem tracks are kept, keyed by index, so a track seen at several steps is stored once and
// its latest header wins.
void relever(QMap<qint64, Header>& table, const QList<Header>& headers)
{
    for (const Header& h : headers)
        if (estPisteStem(h))
            table.insert(h.index, h);
}
} // namespace

bool estPisteStem(const Header& header)
{
    return tt::text::upper(header.name).startsWith(QStringLiteral("STEM "));
}

bool estPileStems(const Header& header)
{
    return tt::text::upper(header.name) == kStems && !tt::entetes::stackTriangle(header.el).isNull();
}

// Needs ascending input. For [3,4,7,8,9] the run restarts at 7 and the result is [7,8,9]. The
// strict ">" keeps the first of two runs of equal length.
QList<qint64> plusLongueSuite(const QList<qint64>& numeros)
{
    QList<qint64> best;
    QList<qint64> run;
    for (const qint64 n : numeros) {
        if (!run.isEmpty() && n != run.last() + 1)
            run.clear();
        run << n;
        if (run.size() > best.size())
            best = run;
    }
    return best;
}

void groupStems(LogicBuilder& b)
{
    const SansCacheLeve lecture(b);
    b.activate();
    b.headerParent = {};

    const auto dejaLa = [&b] { b.log(tr("pile « STEMS » déjà présente")); };
    if (pileStemsParmi(visibleHeaders(b))) {
        dejaLa();
        return;
    }

    QMap<qint64, Header> table;
    relever(table, visibleHeaders(b));

    // Down the list: a "STEMS" folder scrolled out of view at the start shows its
    // stem tracks here too, so every step is looked at for it, lest a second folder
    // be nested inside the first.
    if (!b.headerArea.isNull()) {
        if (const std::optional<QRectF> area = frame(b.headerArea)) {
            // The direction comes from wheelSign. For an area 400 high, each step wheels 280.
            const double delta = b.wheelSign * kStep * area->height();
            QString previous;
            for (int step = 0; step < kSteps; ++step) {
                b.wheel(delta);
                const QList<Header> headers = visibleHeaders(b);
                if (pileStemsParmi(headers)) {
                    dejaLa();
                    return;
                }
                relever(table, headers);
                const QString now = signature(headers);
                // An unchanged signature means the list no longer scrolls, so the end has been
                // reached.
                if (now == previous)
                    break;
                previous = now;
            }
        }
    }

    // QMap keys come in ascending order, which plusLongueSuite requires.
    const QList<qint64> suite = plusLongueSuite(table.keys());
    // A single stem track, or none, is never made into a stack.
    if (suite.size() < 2) {
        b.log(tr("pistes STEM introuvables : pas de pile « STEMS »"));
        return;
    }
    QStringList noms;
    for (const qint64 n : suite)
        noms << table.value(n).name;
    b.headerParent = {};
    const std::optional<QList<Header>> bloc = findBlockScrolling(b, noms);
    if (!bloc) {
        b.log(tr("⚠︎ pistes STEM introuvables"));
        return;
    }
    const QList<Header> visible = ensureVisible(b, *bloc, noms);
    if (createStack(b, visible, kStems, std::nullopt, true))
        b.log(tr("✓ pile de dossiers « STEMS » (%@ stems)", QString::number(noms.size())));
}

} // namespace Builder
