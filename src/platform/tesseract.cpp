#include "platform/textrecognition.h"

#include "platform/regex.h"
#include "platform/text.h"

#include <QMap>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#ifdef _OPENMP
#include <omp.h>
#endif

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tt {

namespace {

// One character the engine recognised: where it lies in its line's text (UTF-16
// units) and its box in fractions of the picture (origin bottom left).
struct Glyph {
    qsizetype from = 0;
    qsizetype length = 0;
    QRectF box;
};

class TesseractCandidate final : public ITextCandidate {
public:
    TesseractCandidate(QString text, QList<Glyph> glyphs) : m_text(std::move(text)), m_glyphs(std::move(glyphs)) {}

    QString text() const override { return m_text; }

    std::optional<QRectF> boxFor(qsizetype from, qsizetype length) const override
    {
        if (from < 0 || length < 0 || from + length > m_text.size())
            return std::nullopt;
        QRectF united;
        bool any = false;
        for (const Glyph& g : m_glyphs) {
            // A character is covered when the range holds any of its units.
            if (g.from + g.length <= from || g.from >= from + length)
                continue;
            united = any ? united.united(g.box) : g.box;
            any = true;
        }
        if (!any)
            return std::nullopt;
        return united;
    }

private:
    QString m_text;
    QList<Glyph> m_glyphs;
};

// Owns a text the library allocated with new[].
struct LibraryText {
    char* p = nullptr;
    explicit LibraryText(char* text) : p(text) {}
    ~LibraryText() { delete[] p; }
    LibraryText(const LibraryText&) = delete;
    LibraryText& operator=(const LibraryText&) = delete;
    QString string() const { return p ? QString::fromUtf8(p) : QString(); }
};

QRectF fraction(int left, int top, int right, int bottom, int width, int height)
{
    const double w = width;
    const double h = height;
    return QRectF(left / w, (h - bottom) / h, (right - left) / w, (bottom - top) / h);
}

// The line's text without the line break the engine ends it with.
QString lineText(const QString& raw)
{
    QString s = text::nfc(raw);
    while (!s.isEmpty() && (s.back() == u'\n' || s.back() == u'\r'))
        s.chop(1);
    return s;
}

} // namespace

TesseractTextRecognizer::TesseractTextRecognizer(QString dataPath) : m_dataPath(std::move(dataPath)) {}

QString TesseractTextRecognizer::languageSpec(const QStringList& languages)
{
    if (languages.isEmpty())
        return QStringLiteral("fra+eng+spa");
    // The system's codes for the languages the library is most often given.
    static const QMap<QString, QString> names{
        {QStringLiteral("fr"), QStringLiteral("fra")},     {QStringLiteral("en"), QStringLiteral("eng")},
        {QStringLiteral("es"), QStringLiteral("spa")},     {QStringLiteral("de"), QStringLiteral("deu")},
        {QStringLiteral("it"), QStringLiteral("ita")},     {QStringLiteral("pt"), QStringLiteral("por")},
        {QStringLiteral("nl"), QStringLiteral("nld")},     {QStringLiteral("ja"), QStringLiteral("jpn")},
        {QStringLiteral("ko"), QStringLiteral("kor")},     {QStringLiteral("ru"), QStringLiteral("rus")},
        {QStringLiteral("zh-hans"), QStringLiteral("chi_sim")}, {QStringLiteral("zh-hant"), QStringLiteral("chi_tra")},
    };
    const QRegularExpression name = Regex::make(QStringLiteral("^[a-z_]{2,16}$"));
    QStringList out;
    for (const QString& language : languages) {
        const QString code = text::lower(text::trim(language)).replace(u'_', u'-');
        QString mapped = names.value(code);
        if (mapped.isEmpty()) {
            // "en-US" is English; "zh-Hans-CN" keeps its script.
            const QStringList parts = code.split(u'-');
            if (parts.size() >= 2)
                mapped = names.value(parts.at(0) + u'-' + parts.at(1), names.value(parts.at(0)));
        }
        if (mapped.isEmpty())
            mapped = text::lower(text::trim(language)); // the library's own name ("fra", "chi_sim")
        // Never a path nor two languages in one.
        if (!Regex::contains(mapped, name))
            return {};
        if (!out.contains(mapped))
            out << mapped;
    }
    return out.join(u'+');
}

std::optional<QList<TextCandidatePtr>> TesseractTextRecognizer::recognize(const QImage& image, const RecognitionOptions& options)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::nullopt;
    const QString languages = languageSpec(options.languages);
    if (languages.isEmpty())
        return std::nullopt;

    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return std::nullopt;

#ifdef _OPENMP
    // The library's parallel parts run on this thread alone: its worker threads
    // wait by spinning, which a busy machine turns into a crawl (a hundred times
    // slower), and a recognition is short.
    omp_set_max_active_levels(0);
#endif

    // One engine for this call alone.
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    std::vector<std::string> names;
    std::vector<std::string> values;
    // Its messages would go to the standard error of the program.
    names.emplace_back("debug_file");
    values.emplace_back("/dev/null");
    if (!options.languageCorrection) {
        names.emplace_back("load_system_dawg");
        values.emplace_back("0");
        names.emplace_back("load_freq_dawg");
        values.emplace_back("0");
    }
    const QByteArray dataPath = m_dataPath.toUtf8();
    const QByteArray languageNames = languages.toUtf8();
    if (engine->Init(m_dataPath.isEmpty() ? nullptr : dataPath.constData(), languageNames.constData(), tesseract::OEM_LSTM_ONLY, nullptr,
                     0, &names, &values, false)
        != 0)
        return std::nullopt;

    // Every language asked must have started, not only some of them.
    std::vector<std::string> loaded;
    engine->GetLoadedLanguagesAsVector(&loaded);
    for (const QString& language : languages.split(u'+'))
        if (std::find(loaded.cbegin(), loaded.cend(), language.toStdString()) == loaded.cend())
            return std::nullopt;

    // Interface pictures: text anywhere, in short runs, rather than a page of prose.
    engine->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    engine->SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    // Window captures are made at twice the point size.
    engine->SetSourceResolution(144);
    if (engine->Recognize(nullptr) != 0)
        return std::nullopt;

    QList<TextCandidatePtr> out;
    std::unique_ptr<tesseract::ResultIterator> line(engine->GetIterator());
    if (!line)
        return out;
    const int width = grey.width();
    const int height = grey.height();
    do {
        if (line->Empty(tesseract::RIL_TEXTLINE))
            continue;
        const QString text = lineText(LibraryText(line->GetUTF8Text(tesseract::RIL_TEXTLINE)).string());
        if (text::trim(text).isEmpty())
            continue;
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!line->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
            continue;
        if (options.minimumTextHeight > 0 && double(bottom - top) / height < options.minimumTextHeight)
            continue;

        // The characters, placed in the line's text in order.
        QList<Glyph> glyphs;
        tesseract::ResultIterator symbol(*line);
        qsizetype at = 0;
        for (;;) {
            if (!symbol.Empty(tesseract::RIL_SYMBOL)) {
                const QString s = text::nfc(LibraryText(symbol.GetUTF8Text(tesseract::RIL_SYMBOL)).string());
                int l = 0, t = 0, r = 0, b = 0;
                if (!s.isEmpty() && symbol.BoundingBox(tesseract::RIL_SYMBOL, &l, &t, &r, &b)) {
                    const qsizetype found = text.indexOf(s, at);
                    if (found >= 0) {
                        glyphs << Glyph{found, s.size(), fraction(l, t, r, b, width, height)};
                        at = found + s.size();
                    }
                }
            }
            if (symbol.IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_SYMBOL) || !symbol.Next(tesseract::RIL_SYMBOL))
                break;
        }
        out << std::make_shared<TesseractCandidate>(text, glyphs);
    } while (line->Next(tesseract::RIL_TEXTLINE));
    return out;
}

} // namespace tt
