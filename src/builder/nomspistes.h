#pragma once

// Track names as the build compares them: the tolerant same-name test (Logic
// shortens long names with "…"), the effect-return test, and the filter that
// decides which tracks of the stems template a build imports.

#include <QSet>
#include <QString>

namespace Builder {

// Whether track name b is track name a, tolerantly: with a lower-cased and trimmed
// (blanks and tabs) and b lower-cased, b is not empty and a contains it; or a is
// shortened, "<beginning>…<end>" with both parts non-empty, and b begins and ends
// with those parts (trimmed). Not symmetric.
bool memeNom(const QString& a, const QString& b);

// Whether a name is an effect return's: "Reverb", "réverb 2", "REV", "Délai",
// "dly 3", "FX", "Stem FX 1" … (case ignored; a number may follow; "Reverb Hall",
// "FX Bus" and "Delay-2" are not).
bool isFX(const QString& nom);

// The keep filter of the stems import: refuses a template track that the project
// already shows (existants: the upper-cased names of the headers visible before
// the import), under its name or, for a stem track, under its name in the
// interface language; refuses an effect return unless effets; keeps the rest.
// A shown name counts when it holds the track's name (or shows it shortened), or
// when the track's name holds it; for a stem track ("STEM …") the latter only
// when the shown name is itself a stem's or an effect return's, so that a track
// "Bass" or a family stack "Cordes" does not keep its stem out.
bool stemsKeep(const QString& nom, const QSet<QString>& existants, bool effets);

} // namespace Builder
