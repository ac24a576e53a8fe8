#pragma once

// Holds the builder's sansCache for a scope: every header reading then walks the
// whole window; the value found is put back on every way out, a stop included.

#include "automation/logicbuilder.h"

namespace Builder {

class LectureEntiere {
public:
    explicit LectureEntiere(LogicBuilder& b)
        : m_b(b)
        , m_avant(b.sansCache)
    {
        b.sansCache = true;
    }
    ~LectureEntiere() { m_b.sansCache = m_avant; }
    LectureEntiere(const LectureEntiere&) = delete;
    LectureEntiere& operator=(const LectureEntiere&) = delete;

private:
    LogicBuilder& m_b;
    bool m_avant;
};

} // namespace Builder
