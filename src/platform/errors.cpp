/*
 * Builds failed FileResults, and gives RunError a UTF-8 what().
 */
#include "platform/errors.h"

#include <utility>

namespace tt {

FileResult FileResult::failure(Code code, QString text, QString detail)
{
    FileResult r;
    r.m_code = code;
    r.m_text = std::move(text);
    r.m_detail = std::move(detail);
    return r;
}

const char* RunError::what() const noexcept
{
    // what() is noexcept, so a throw while converting yields a fixed text.
    try {
        m_what = description().toUtf8();
    } catch (...) {
        return "error";
    }
    return m_what.constData();
}

} // namespace tt
