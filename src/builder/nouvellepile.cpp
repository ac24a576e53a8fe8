/*
 * Turns a block of track headers into one Track Stack by driving Logic's interface through a
 * LogicBuilder. select clicks the tracks, createStack counts the stacks shown, presses the menu
 * command and answers the sheet, then nameAndRoute finds the new stack's header, renames it
 * through the inspector and routes its output. The new header is recognised by comparing a
 * StackTally taken before the command with the headers read afterwards. The cached headerParent is
 * cleared before each reading that follows a change, so visibleHeaders walks the window afresh
 * rather than reading a stale parent.
 */
#include "builder/nouvellepile.h"

#include "automation/axlecture.h"
#include "automation/logicbuilder.h"
#include "automation/syntheticinput.h"
#include "builder/pisteselectionnee.h"
#include "builder/listepistes.h"
#include "library/ll.h"
#include "platform/localisation.h"
#include "platform/regex.h"
#include "platform/services.h"

#include <QSet>

#include <algorithm>
#include <exception>

using tt::AxElement;
using tt::entetes::stackTriangle;

namespace Builder {

namespace {
// Each look pauses 0.2 s first, so the sheet gets about five seconds to appear.
constexpr int kLooks = 25;              // looks for the sheet
constexpr int kSheetBudget = 400;       // elements examined per sheet and look
constexpr std::chrono::milliseconds kBetweenClicks{150};

// Whether the track numbers follow one another in the given order.
bool adjacent(const QList<Header>& bloc)
{
    // A block of zero or one header counts as adjacent; indices 4,5,6 are adjacent, while 4,6 or
    // 5,4 are not.
    for (qsizetype i = 1; i < bloc.size(); ++i)
        if (bloc.at(i).index != bloc.at(i - 1).index + 1)
            return false;
    return true;
}

// Command-clicks on each header, where clickHeader clicks; the stop looked at
// after each, then 150 ms.
void commandClicks(LogicBuilder& b, const QList<Header>& headers)
{
    for (const Header& h : headers) {
        // The stop flag is read after every click, and a cancel during the 150 ms sleep throws
        // tt::TaskCancelled.
        b.click(headerClickPoint(h), tt::keys::CommandFlag);
        if (b.stopRequested.load())
            throw BuildError::stop();
        if (tt::clock().sleepFor(kBetweenClicks, &b.task) == tt::SleepResult::Cancelled)
            throw tt::TaskCancelled();
    }
}

// The modifiers released, then pause(0.3).
void settle(LogicBuilder& b)
{
    // Releases any modifier still held after the Shift or Command clicks before anything else is
    // sent.
    tt::synth::releaseModifiers();
    b.pause(0.3);
}

// Selects exactly the block's tracks.
void select(LogicBuilder& b, const QList<Header>& bloc)
{
    b.activate();
    clickHeader(b, bloc.first(), 0);
    // Adjacent headers are selected by a plain click on the first and a Shift-click on the last;
    // any other block gets a Command-click on each further header.
    const bool together = adjacent(bloc);
    if (together) {
        if (bloc.size() > 1)
            clickHeader(b, bloc.last(), tt::keys::ShiftFlag);
    } else {
        commandClicks(b, bloc.mid(1));
    }
    settle(b);
    // Only Shift-selected runs of two or more are read back; Command selections and single headers
    // are taken as done.
    if (!together || bloc.size() < 2)
        return;

    // Logic may take a Shift-click for less than the run: read back once. None
    // read as selected is taken as done (Logic does not always say).
    QSet<qint64> wanted;
    for (const Header& h : bloc)
        wanted.insert(h.index);
    // Clearing the cache makes visibleHeaders walk the window, so the Selected attributes are read
    // from fresh elements.
    b.headerParent = {};
    qsizetype selected = 0;
    for (const Header& h : visibleHeaders(b))
        if (wanted.contains(h.index) && tt::accessibility().attribute(h.el, tt::ax::Selected).boolean() == true)
            ++selected;
    // For a block of 4: 0 or 4 read as selected ends here; 2 triggers one reselection with
    // Command-clicks.
    if (selected == 0 || selected == bloc.size())
        return;
    clickHeader(b, bloc.first(), 0);
    commandClicks(b, bloc.mid(1));
    settle(b);
}

// The first matching kind option and Create button; either is null when not seen.
struct SheetControls {
    AxElement option;
    AxElement create;
};

// The kind option and the Create button among the controls of Logic's sheets.
SheetControls sheetControls(const LogicBuilder& b, const QStringList& options)
{
    QList<AxElement> kept;
    for (const AxElement& w : b.windows())
        for (const AxElement& sheet : kids(w)) {
            // Only sheets that are direct children of a window are searched, at most 400 elements
            // each.
            if (str(sheet, tt::ax::Role) != QLatin1String("AXSheet"))
                continue;
            tt::axlecture::parcourir(sheet, kSheetBudget, [&](const AxElement& e) {
                const QString role = str(e, tt::ax::Role);
                if (role == QLatin1String("AXRadioButton") || role == QLatin1String("AXButton"))
                    kept << e;
                return true;
            });
        }
    // Controls from every sheet are pooled, and the first that matches wins for each role.
    SheetControls found;
    for (const AxElement& e : std::as_const(kept)) {
        const bool radio = str(e, tt::ax::Role) == QLatin1String("AXRadioButton");
        const QString label = tt::axlecture::label(e);
        if (radio && found.option.isNull() && options.contains(LogicBuilder::norm(label)))
            found.option = e;
        else if (!radio && found.create.isNull() && LL::est(label, QStringLiteral("créer")))
            found.create = e;
    }
    return found;
}

// The lowest stack header with a name of Logic's own that the tally does not
// account for (walking up, each accounted header takes one count away).
std::optional<Header> lowestNewGeneric(const QList<Header>& headers, StackTally tally)
{
    // The tally is a copy, so its decrements stay local. With {"Sum":1} and stacks read bottom-up
    // as "Sum", "Sum 2", "Sum" uses up the count and "Sum 2" is returned.
    for (auto it = headers.crbegin(); it != headers.crend(); ++it) {
        if (stackTriangle(it->el).isNull())
            continue;
        // operator[] adds a zero count for a name the tally lacks, which then falls through to the
        // generic-name test.
        if (int& count = tally[it->name]; count > 0) {
            --count;
            continue;
        }
        if (isGenericStackName(it->name))
            return *it;
    }
    return std::nullopt;
}

bool stackNamed(const QList<Header>& headers, const QString& label)
{
    // Needs an exact name match on a header that has a stack disclosure control.
    return std::any_of(headers.cbegin(), headers.cend(), [&](const Header& h) { return h.name == label && !stackTriangle(h.el).isNull(); });
}

// The routing's error as the user reads it.
QString described(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BuildError& e) {
        return e.description();
    } catch (const tt::TaskCancelled&) {
        return BuildError::stop().description();
    }
}

// Chooses the entry in the output slot's menu; the error caught, a stop included.
std::exception_ptr choose(LogicBuilder& b, const AxElement& output, const QString& entry)
{
    // The error is returned rather than thrown, so the caller can try a second entry and log the
    // outcome.
    try {
        b.chooseInMenu(output, entry);
    } catch (const BuildError&) {
        return std::current_exception();
    } catch (const tt::TaskCancelled&) {
        return std::current_exception();
    }
    return nullptr;
}

// The new stack renamed and routed; true in every way out.
bool nameAndRoute(LogicBuilder& b, const QString& label, std::optional<int> bus, const StackTally& tally)
{
    // The cache is cleared so the reading includes the header the command just added.
    b.headerParent = {};
    const QList<Header> headers = visibleHeaders(b);
    // When the tally accounts for every stack, the lowest stack with a generic name is used
    // instead.
    std::optional<Header> stack = unaccountedStack(stackHeaders(headers), tally);
    if (!stack)
        for (auto it = headers.crbegin(); it != headers.crend() && !stack; ++it)
            if (isGenericStackName(it->name) && !stackTriangle(it->el).isNull())
                stack = *it;
    if (!stack) {
        b.log(tr("⚠︎ en-tête de la pile « %@ » introuvable : ni renommée ni routée", label));
        // Every exit returns true: the stack already exists, and a rename or route that fails is
        // logged for the user.
        return true;
    }

    clickHeader(b, *stack, 0);
    b.pause(0.4);
    const std::optional<LogicBuilder::Insp> insp = inspector(b);
    if (!insp) {
        b.log(tr("⚠︎ inspecteur introuvable (menu Présentation › Afficher l’inspecteur) : pile « %@ » ni renommée ni routée", label));
        return true;
    }
    if (renameSelected(b, *insp, label))
        b.log(tr("✓ pile renommée « %@ »", label));
    b.headerParent = {};
    b.pause(0.3);
    // The rename is checked by reading the headers again, since renameSelected's result alone is
    // not relied on.
    if (!stackNamed(visibleHeaders(b), label)) {
        b.log(tr("⚠︎ « %@ » : aucune pile ne porte ce nom après le renommage, nouvel essai", label));
        // Only a stack that was not there before the command: never one of the
        // composer's own, whatever its name.
        if (const std::optional<Header> other = lowestNewGeneric(visibleHeaders(b), tally)) {
            clickHeader(b, *other, 0);
            b.pause(0.4);
            if (const std::optional<LogicBuilder::Insp> again = inspector(b); again && renameSelected(b, *again, label))
                b.log(tr("✓ pile renommée « %@ »", label));
        } else {
            b.log(tr("⚠︎ « %@ » : pile introuvable, à nommer à la main", label));
        }
    }

    if (!bus)
        return true;
    const std::optional<LogicBuilder::Insp> routing = inspector(b);
    if (!routing || routing->output.isNull()) {
        b.log(tr("⚠︎ « %@ » : emplacement de sortie introuvable", label));
        return true;
    }
    std::exception_ptr error = choose(b, routing->output, QStringLiteral("Bus %1").arg(*bus));
    // "Bus <n>" is tried first, then "STEM <label>". Only the second error is described when both
    // fail.
    if (error)
        error = choose(b, routing->output, QStringLiteral("STEM ") + label);
    if (error)
        b.log(tr("⚠︎ « %@ » : sortie non réglée (%@)", label, described(error)));
    else
        b.log(tr("✓ « %@ » → Bus %@", label, QString::number(*bus)));
    return true;
}
} // namespace

QList<Header> stackHeaders(const QList<Header>& headers)
{
    QList<Header> out;
    for (const Header& h : headers)
        if (!stackTriangle(h.el).isNull())
            out << h;
    return out;
}

StackTally stackTally(const QList<Header>& headers)
{
    StackTally tally;
    for (const Header& h : stackHeaders(headers))
        ++tally[h.name];
    return tally;
}

bool isGenericStackName(const QString& name)
{
    static const QRegularExpression generic = tt::Regex::make(
        QStringLiteral("^(Somme|Sum|Sub|Pile|Summing Stack|Stack|Dossier|Folder|Pile de dossiers|Pile de sommation|Folder Stack)\\s*\\d*$"),
        tt::Regex::Option::CaseInsensitive);
    return tt::Regex::contains(name, generic);
}

std::optional<Header> unaccountedStack(const QList<Header>& stacks, StackTally tally)
{
    for (auto it = stacks.crbegin(); it != stacks.crend(); ++it) {
        // A name missing from the tally gets count 0 and is returned. For stacks [A, Sum, Sum]
        // with {A:1, Sum:1}, the last Sum takes the count and the middle Sum is returned.
        int& count = tally[it->name];
        if (count <= 0)
            return *it;
        --count;
    }
    return std::nullopt;
}

bool createStack(LogicBuilder& b, const QList<Header>& bloc, const QString& label, std::optional<int> bus, bool dossier)
{
    if (bloc.isEmpty())
        return false;
    select(b, bloc);
    // The tally is taken after selection and before the menu command; taken later, it would count
    // the new stack and hide it.
    const StackTally tally = stackTally(visibleHeaders(b));

    // The French menu path is tried first, then the English one.
    if (!b.pressMenu({QStringLiteral("Piste"), QStringLiteral("Créer une Track Stack…")})
        && !b.pressMenu({QStringLiteral("Track"), QStringLiteral("Create Track Stack…")})) {
        b.log(tr("✗ menu Piste › Créer une Track Stack… introuvable"));
        return false;
    }

    QStringList options;
    // The option labels are the kind's variants from LL::v, normalised the same way sheetControls
    // normalises radio labels before comparing.
    for (const QString& v : LL::v(dossier ? QStringLiteral("pile de dossiers") : QStringLiteral("pile de sommation")))
        options << LogicBuilder::norm(v);
    for (int look = 1; look <= kLooks; ++look) {
        b.pause(0.2);
        const SheetControls sheet = sheetControls(b, options);
        if (sheet.option.isNull() || sheet.create.isNull())
            continue;
        // The kind option is pressed before Create, with a pause between so the choice registers.
        tt::accessibility().performAction(sheet.option, tt::ax::Press);
        b.pause(0.2);
        tt::accessibility().performAction(sheet.create, tt::ax::Press);
        b.pause(1.2);
        b.log(tr("✓ Track Stack %@ : %@ (%@ élément(s))", dossier ? tr("de dossiers") : tr("de sommation"), label, QString::number(bloc.size())));
        // nameAndRoute always returns true, so a confirmed sheet makes the call succeed.
        return nameAndRoute(b, label, bus, tally);
    }
    // Escape closes a sheet that may be half shown when its controls were never both found.
    b.key(tt::keys::Escape);
    b.log(tr("✗ fenêtre « Créer une Track Stack » introuvable"));
    return false;
}

} // namespace Builder
