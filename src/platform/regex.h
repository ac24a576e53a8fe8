#pragma once

// The one factory for regular expressions.
//
// Expressions are written in the ICU dialect: \p{L}, \p{N}, \b, \s and \w follow
// Unicode, look-behind and look-ahead are available. Every expression of the program
// is made here so that Unicode semantics are always switched on, and each pattern is
// compiled once and shared (QRegularExpression is implicitly shared and thread-safe
// for matching).

#include <QRegularExpression>
#include <QString>

namespace tt::Regex {

enum class Option { None = 0, CaseInsensitive = 1 };

// A compiled expression with Unicode properties; cached by pattern and options.
QRegularExpression make(const QString& pattern, Option options = Option::None);

// Literal text made safe to embed in a pattern.
QString escape(const QString& literal);

// Replaces every match of re in s by the template, where "$0".."$9" name captures
// and "\$" is a literal dollar.
QString replace(const QString& s, const QRegularExpression& re, const QString& templ);

// Whether re matches anywhere in s.
bool contains(const QString& s, const QRegularExpression& re);

} // namespace tt::Regex
