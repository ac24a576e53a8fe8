#pragma once

// Text recognition in a picture: lines of text, each able to give the box of any
// part of itself.
//
// Boxes are normalised to the picture: 0 to 1 on both axes, origin at the bottom
// left. On this machine recognition is not available and always fails.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tt {

// The best candidate of one recognised line.
class ITextCandidate {
public:
    virtual ~ITextCandidate() = default;
    virtual QString text() const = 0;
    // The box of the characters [from, from + length) in UTF-16 units; none when it
    // cannot be had.
    virtual std::optional<QRectF> boxFor(qsizetype from, qsizetype length) const = 0;
};

using TextCandidatePtr = std::shared_ptr<const ITextCandidate>;

struct RecognitionOptions {
    enum class Level { Accurate, Fast };
    Level level = Level::Accurate;
    bool languageCorrection = false;
    double minimumTextHeight = 0.0; // fraction of the picture's height
    QStringList languages;          // empty: the system's default
};

class ITextRecognizer {
public:
    virtual ~ITextRecognizer() = default;
    // The lines in the recogniser's order (their best candidates); none on failure.
    virtual std::optional<QList<TextCandidatePtr>> recognize(const QImage& image, const RecognitionOptions& options) = 0;
};

class AbsentTextRecognizer final : public ITextRecognizer {
public:
    std::optional<QList<TextCandidatePtr>> recognize(const QImage& image, const RecognitionOptions& options) override;
};

} // namespace tt
