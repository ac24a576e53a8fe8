/*
 * Recognition with no engine behind it: every request answers none.
 */
#include "platform/textrecognition.h"

namespace tt {

std::optional<QList<TextCandidatePtr>> AbsentTextRecognizer::recognize(const QImage&, const RecognitionOptions&)
{
    return std::nullopt;
}

} // namespace tt
