#pragma once

// The text of an error caught while driving Kontakt, for the step log.

#include <QString>

#include <exception>

namespace tt::kontakt {

QString descriptionOf(const std::exception& error);

} // namespace tt::kontakt
