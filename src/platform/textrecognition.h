#pragma once

// Text recognition in a picture: lines of text, each able to give the box of any
// part of itself.
//
// Boxes are normalised to the picture: 0 to 1 on both axes, origin at the bottom
// left. The system's recogniser is not on this machine: TesseractTextRecognizer
// stands in for it; AbsentTextRecognizer always fails.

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

// Recognition by the Tesseract library (version 5, its LSTM engine), one engine
// made for each call, so that calls from several threads never share one.
// - The picture, of any format, is read in 8-bit grey.
// - One candidate per text line, in the engine's reading order: its text in NFC
//   without the line break the engine ends it with; boxFor gives the box of the
//   recognised characters the range covers (none when it covers none, as for
//   blanks alone), the whole text's range giving the line's box.
// - Both levels use the LSTM engine. Without language correction the dictionary
//   word lists are not loaded. Lines lower than minimumTextHeight (a fraction of
//   the picture's height) are left out.
// - Languages are codes such as "fr", "en-US", "es-ES" or the library's own names
//   ("fra", "eng"); none means French, English and Spanish together, the
//   languages of Logic's interface. A language whose data is not installed, a
//   name that is no language, an engine that cannot start or a picture that
//   cannot be read: none (a failed recognition).
class TesseractTextRecognizer final : public ITextRecognizer {
public:
    // dataPath: the folder of the language data; empty: the library's own.
    explicit TesseractTextRecognizer(QString dataPath = {});
    std::optional<QList<TextCandidatePtr>> recognize(const QImage& image, const RecognitionOptions& options) override;

    // The library's names for the languages asked ("fra+eng+spa" for none); empty
    // when one of them is no language name.
    static QString languageSpec(const QStringList& languages);

private:
    QString m_dataPath;
};

} // namespace tt
