/*
 * Creates one software-instrument track and loads a patch into it by driving Logic through its
 * menus and accessibility. createTrack takes two readings of the track headers first, then presses
 * the New Track entry until a header with a higher number appears. It then enters the patch name
 * into the Library search field, picks the first matching row and waits for one more header
 * bearing that name. The helpers count headers by name, find the highest track number, poll with
 * pauses and enter text. They share the builder's header cache, which is cleared after each menu
 * press so that the next reading sees the changed list.
 */
#include "builder/nouvellepiste.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "automation/steplog.h"
#include "builder/bibliotheque.h"
#include "builder/listepistes.h"
#include "library/patch.h"
#include "platform/localisation.h"
#include "platform/services.h"
#include "platform/text.h"

#include <algorithm>

using tt::AxElement;
namespace ax = tt::ax;

namespace Builder {

namespace {

// Each readings and sleep pair sets the length of one poll: 20 readings 0.15 s apart give about 3
// s per New Track press, and 80 name checks 0.25 s apart give about 20 s for the track to take the
// patch's name.
constexpr int kAttempts = 3;
constexpr int kTrackReadings = 20;
constexpr double kTrackSleep = 0.15;
constexpr int kRowReadings = 20;
constexpr double kRowSleep = 0.2;
constexpr int kNameChecks = 80;
constexpr double kNameSleep = 0.25;
// At most six result texts are quoted in the log line written when the search finds nothing.
constexpr qsizetype kSeenTexts = 6;

// Each path is the menu title followed by the item; the French path is tried before the English
// one.
const QStringList kNewTrackFr{QStringLiteral("Piste"), QStringLiteral("Nouvelle piste d’instrument logiciel")};
const QStringList kNewTrackEn{QStringLiteral("Track"), QStringLiteral("New Software Instrument Track")};
const QStringList kDeleteFr{QStringLiteral("Piste"), QStringLiteral("Supprimer la piste")};
const QStringList kDeleteEn{QStringLiteral("Track"), QStringLiteral("Delete Track")};

// The function counts headers instead of testing for one, so a track whose name already exists in
// the project still registers as new once the count grows.
int sameName(const QList<Header>& headers, const QString& name)
{
    return int(std::count_if(headers.cbegin(), headers.cend(), [&](const Header& h) { return h.name == name; }));
}

// Zero when no header is shown; after the press, any shown number above it means a new track.
qint64 highest(const QList<Header>& headers)
{
    qint64 out = 0;
    for (const Header& h : headers)
        out = std::max(out, h.index);
    return out;
}

// The menu path in French, else in English.
bool pressEither(LogicBuilder& b, const QStringList& french, const QStringList& english)
{
    return b.pressMenu(french) || b.pressMenu(english);
}

void pressNewTrack(LogicBuilder& b)
{
    if (!pressEither(b, kNewTrackFr, kNewTrackEn))
        throw BuildError::msg(tr("Menu Piste › Nouvelle piste d’instrument logiciel introuvable."));
    // The track list changes: the headers are read afresh.
    b.headerParent = {};
}

// Whether the track list shows a track numbered above before, within the readings.
bool newTrackShown(LogicBuilder& b, qint64 before)
{
    // An empty reading counts as no change rather than as a failure, and the poll goes on to the
    // next reading.
    for (int reading = 0; reading < kTrackReadings; ++reading) {
        b.pause(kTrackSleep);
        const QList<Header> headers = visibleHeaders(b);
        if (!headers.isEmpty() && highest(headers) > before)
            return true;
    }
    return false;
}

// The name entered into the search field as if typed over its whole text; written
// and confirmed only when the field does not read it back.
void enter(const AxElement& field, const QString& name)
{
    tt::IAccessibility& a = tt::accessibility();
    a.setAttribute(field, ax::Focused, true);
    // The range runs from 0 over the current value's length, so a field holding "Piano" gets {0,
    // 5} and the written selection replaces all five characters.
    a.setAttribute(field, ax::SelectedTextRange, tt::AxRange{0, str(field, ax::Value).size()});
    a.setAttribute(field, ax::SelectedText, name);
    if (str(field, ax::Value) != name) {
        a.setAttribute(field, ax::Value, name);
        a.performAction(field, ax::Confirm);
    }
}

QList<AxElement> rowsBearing(LogicBuilder& b, const AxElement& field, const QString& name)
{
    // Up to 20 readings 0.2 s apart, about 4 s; returns the first non-empty set of rows that
    // resultRows matches to the name.
    for (int reading = 0; reading < kRowReadings; ++reading) {
        b.pause(kRowSleep);
        if (const QList<AxElement> rows = resultRows(field, name); !rows.isEmpty())
            return rows;
    }
    return {};
}

} // namespace

bool createTrack(LogicBuilder& b, const Patch& patch, bool enDouble, bool discret)
{
    // The name is normalised to NFC before every count and search, so composed and decomposed
    // accents compare alike.
    const QString name = tt::text::nfc(patch.name);
    b.activate();
    // Both readings are taken before the press: sameBefore lets an older track of the same name be
    // told apart, and highestBefore lets the old list be told apart from one with a new track.
    const int sameBefore = sameName(visibleHeaders(b), name);
    const qint64 highestBefore = highest(visibleHeaders(b));

    pressNewTrack(b);
    // After the first press a failed poll traces, pauses and presses again; when the third poll
    // fails the function returns false before the Library is touched, so at most three presses
    // happen.
    for (int attempt = 1; !newTrackShown(b, highestBefore); ++attempt) {
        trace(QStringLiteral("nouvelle piste pas encore visible (essai %1) pour « %2 »").arg(attempt).arg(name));
        b.pause(0.5);
        if (attempt == kAttempts) {
            b.log(tr("✗ « %@ » : Logic n’a pas créé de nouvelle piste, patch non chargé (pour ne pas remplacer la piste précédente)", name));
            return false;
        }
        pressNewTrack(b);
    }
    b.pause(0.4);

    const AxElement field = librarySearch(b);
    if (field.isNull())
        throw BuildError::msg(tr("Champ « Rechercher des sons » de la Bibliothèque introuvable (Présentation › Afficher la bibliothèque)."));
    enter(field, name);
    QList<AxElement> rows = rowsBearing(b, field, name);
    if (rows.isEmpty()) {
        // Once more from an empty search.
        tt::accessibility().setAttribute(field, ax::Value, QString());
        tt::accessibility().performAction(field, ax::Confirm);
        b.pause(0.4);
        enter(field, name);
        rows = rowsBearing(b, field, name);
    }

    if (rows.isEmpty()) {
        if (!discret) {
            // For example, ten result texts yield the first six joined by " | "; with none, the
            // word "aucune" is logged.
            QString seen = resultTexts(field).mid(0, kSeenTexts).join(QStringLiteral(" | "));
            if (seen.isEmpty())
                seen = tr("aucune");
            b.log(tr("✗ « %@ » : introuvable par la recherche (champ : « %@ » ; lignes vues : %@)", name, str(field, ax::Value), seen));
        }
        // The new track is the selected one.
        if (!pressEither(b, kDeleteFr, kDeleteEn))
            return false;
        // Deleting changes the list, so the header cache is dropped; when no Delete entry is
        // found, the empty track stays and false is returned without this log line.
        b.headerParent = {};
        b.pause(0.4);
        if (!discret)
            b.log(tr("  piste vide supprimée"));
        return false;
    }

    const AxElement row = rows.first();
    // enDouble forces the warning even when a single row matched.
    if (rows.size() > 1 || enDouble)
        b.log(tr("⚠︎ « %@ » : plusieurs patches portent ce nom, le premier de la liste a été pris", name));
    // The row is selected through accessibility; when that write fails, the row's centre is
    // clicked, and nothing is done when its frame cannot be read.
    if (tt::accessibility().setAttribute(row, ax::Selected, true) != tt::AxStatus::Success)
        if (const std::optional<QRectF> f = frame(row))
            b.click(f->center());

    // Success needs one more header of the name than before, so an earlier track with the same
    // name does not count.
    for (int check = 0; check < kNameChecks; ++check) {
        b.pause(kNameSleep);
        if (sameName(visibleHeaders(b), name) > sameBefore)
            return true;
    }
    b.log(tr("✗ « %@ » : la piste n’a pas pris le nom du patch (chargement trop long ?)", name));
    return false;
}

} // namespace Builder
