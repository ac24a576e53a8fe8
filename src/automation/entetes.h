#pragma once

// Logic's track headers read as data, shared by the builder and the organiser
// (each keeps its own cache, scrolling and clicks).
//
// A track header is an "AXLayoutItem" of the tracks area whose label (title, else
// description) reads "Piste", "Track" or "Pista", the track number, then the name
// between « », “ ” or straight double quotes, in any combination, optionally
// followed by a comma and more words: `Piste 3 « Cors »`, `Track 12 “Violins 1”`,
// `Pista 7 "Celli", muted`. Blanks are Unicode ones, so the no-break and narrow
// no-break spaces of French labels count.

#include "platform/accessibility.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace tt::entetes {

// One track header as it was read: a snapshot whose frame does not follow Logic's
// scrolling (read the element's frame again for the present one).
struct Header {
    AxElement el;       // the header's element (it keeps it alive)
    QRectF frame;       // screen points, top-left origin, when it was read
    qint64 index = 0;   // the track number shown; 0 when it does not fit 64 bits
    QString name;       // the track name shown, in NFC, without quotes or blanks around

    friend bool operator==(const Header&, const Header&) = default;
};

// Whether a text begins with "Piste", "Track" or "Pista" (case counts): the text of
// an element that may be a header.
bool startsWithTrackWord(const QString& text);

// The header an element stands for: an "AXLayoutItem" whose label begins with one
// of the three words, whose frame can be read and whose label matches the header
// pattern; none otherwise.
std::optional<Header> parseHeader(const AxElement& el);

// The control that opens and closes a Track Stack in its header: among the first 60
// elements of the header's subtree (itself first, depth first), the first
// "AXDisclosureTriangle", or "AXButton" or "AXCheckBox" whose label and help,
// lower-cased, hold "track stack", "sous-pistes", "subpistas" or "subtracks".
// Null for an ordinary track.
AxElement stackTriangle(const AxElement& el);

// The nearest "AXScrollArea" at or above an element (itself first, through
// "AXParent"); null when a window or an element without a readable parent comes
// first.
AxElement enclosingScrollArea(const AxElement& el);

// Orders headers by track number, equal numbers in the order found.
void sortByIndex(QList<Header>& headers);

} // namespace tt::entetes
