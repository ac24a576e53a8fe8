#pragma once

// Reading another application's accessibility elements. Reads never fail loudly:
// an attribute that cannot be read gives the empty answer and the caller decides.

#include "platform/accessibility.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

// The attribute's value when it is a text, else the empty text (no trimming, no
// conversion of numbers or lists).
QString str(const tt::AxElement& element, const QString& attribute);
// The element's "AXChildren", else an empty list.
QList<tt::AxElement> kids(const tt::AxElement& element);
// The rectangle of "AXPosition" and "AXSize" in global screen points; none unless
// both can be read.
std::optional<QRectF> frame(const tt::AxElement& element);
// The element's "AXValue" as an integer when it is a number (a check box's state,
// 0 or 1; a disclosure triangle's), truncated; 0 when it is missing, unreadable
// or not a number.
int num(const tt::AxElement& element);

namespace tt::axlecture {
// The label of an element: its "AXTitle", or its "AXDescription" when the title is
// absent or empty.
QString label(const AxElement& element);

// An attribute whose value is an element ("AXParent", "AXWindow",
// "AXFocusedUIElement" ...); null when it cannot be read or is no element.
AxElement elementOf(const AxElement& element, const QString& attribute);

// The element's children whose "AXRole" is role, in order.
QList<AxElement> enfantsDeRole(const AxElement& element, const QString& role);

// What a visit of parcourir tells the walk: go on into the element's children,
// go on without them, or end the walk.
enum class Visite { Continuer, SansEnfants, Arreter };

// The order of parcourir's walk: document order (children pushed in reverse, the
// first child taken next), or the last child first (children pushed in their
// order, so the last child is taken next and an element's later siblings come
// before its earlier ones).
enum class Ordre { Document, DernierDAbord };

// Walks an element and its descendants depth-first in document order (or the last
// child first), with an explicit stack, examining at most budget elements, the
// element itself included. The children of an element are read only when its
// visit answers Continuer.
void parcourir(const AxElement& racine, int budget, const std::function<Visite(const AxElement&)>& visit,
               Ordre ordre = Ordre::Document);
// The same walk, visit returning false to end it.
void parcourir(const AxElement& racine, int budget, const std::function<bool(const AxElement&)>& visit,
               Ordre ordre = Ordre::Document);

// A breadth-first walk from root (examined first) through "AXChildren": the first
// element that passes the test, examining at most limit elements and, when levels
// is positive, at most that many levels (root alone is the first); null when none.
AxElement firstBreadthFirst(const AxElement& root, int limit, const std::function<bool(const AxElement&)>& test,
                            int levels = 0);
} // namespace tt::axlecture
