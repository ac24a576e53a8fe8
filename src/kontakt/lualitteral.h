#pragma once

// Text written into a Lua script as a literal that Lua reads back unchanged, for
// the scripts Kontakt runs (the load script and the tidy's query). A path holding
// "]==]" must not end the literal early, or the rest of it would run as Lua code
// inside Kontakt.

#include <QString>

#include <optional>

namespace tt {

// A Lua long-bracket literal holding text unchanged: level 2 ("[==[" … "]==]")
// unless that closing bracket occurs in the text, else the smallest level whose
// closing bracket first occurs at the literal's end ("a]==]b" gives
// "[===[a]==]b]===]"). None for a text holding a carriage return or a line feed,
// which a long bracket cannot carry unchanged (it drops a leading line break and
// reads CR LF as LF).
std::optional<QString> luaLongBracket(const QString& text);

} // namespace tt
