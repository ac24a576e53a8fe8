#pragma once

// Logic Pro's interface words in French, English and Spanish, and the matchers that
// compare a text read from Logic's windows with them.
//
// Every automation step names what it looks for by its French word; LL accepts the
// English and Spanish forms too. Texts are compared in normal form (n()).

#include <QHash>
#include <QString>
#include <QStringList>

#include <concepts>

namespace LL {

// Normal form of an interface text: canonical composition, "…" and "..." removed,
// "’" made "'", no-break spaces made spaces, blanks and tabs trimmed, lower case.
QString n(const QString& text);

// French word (normal form) → its other forms: English, then Spanish (41 entries).
const QHash<QString, QStringList>& table();

// The French label followed by its other forms.
QStringList v(const QString& label);

// Whether a text read from Logic is one of the French labels, in any of the three
// languages.
bool est(const QString& text, const QStringList& labels);

template <typename... Labels>
    requires(sizeof...(Labels) > 0 && (std::convertible_to<const Labels&, QString> && ...))
bool est(const QString& text, const Labels&... labels)
{
    return est(text, QStringList{QString(labels)...});
}

// Whether a window title is that of Logic's main (tracks) window.
bool fenetrePistes(const QString& title);
// Whether a window title is that of Logic's mixer window.
bool fenetreMixage(const QString& title);
// Whether an accessibility help text describes a channel strip's output slot.
bool aideSortie(const QString& help);

// The eleven French stem labels, in stem order.
const QStringList& famillesStems();
// French stem label → the other names a stem track may already bear.
const QHash<QString, QStringList>& aliasStems();

// A stem track's name ("STEM " + label) in the interface language.
QString stemTraduit(const QString& name);
// Every name under which a stem track may already exist in a project.
QStringList nomsStem(const QString& name);

} // namespace LL
