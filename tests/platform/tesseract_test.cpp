// The Tesseract recogniser on pictures drawn here as window captures are made:
// interface text at twice its point size, black on white and light on dark.
// These few cases also guard the library's version and its language data.

#include "platform/textrecognition.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace tt;

namespace {

// The window captures' scale: two pixels per point.
constexpr int kScale = 2;

// Loads the Inter font file on the first call only and keeps its family name. An empty name means
// the file could not be loaded, which the first recognition test reports as a failure.
QString interFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/opentype/inter/Inter-Regular.otf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

// One text drawn at a point size, its baseline's left end in points.
struct Texte {
    QString text;
    int points = 13;
    QPointF baseline;
};

// A picture of a window of that size in points, at twice the size, with the
// rectangles (pixels) the texts' ink covers.
struct Dessin {
    QImage image;
    QList<QRect> encre;
};

// Draws each text onto an image kScale times the size in points, filled with fond, in the colour
// encre. For each text it records the tight ink rectangle moved to the baseline. For example, a
// baseline at (40, 40) points becomes pixel (80, 80), and a 13-point text is drawn at a pixel size
// of 26.
Dessin dessiner(QSize points, const QList<Texte>& textes, QColor fond, QColor encre)
{
    Dessin d;
    d.image = QImage(points * kScale, QImage::Format_RGB32);
    d.image.fill(fond);
    QPainter p(&d.image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(encre);
    for (const Texte& t : textes) {
        QFont font(interFamily());
        font.setPixelSize(t.points * kScale);
        // The characters as typed: Inter would draw "->" as one arrow.
        font.setStyleStrategy(QFont::PreferNoShaping);
        p.setFont(font);
        const QPoint base = (t.baseline * kScale).toPoint();
        p.drawText(base, t.text);
        // tightBoundingRect is relative to the baseline origin, so translating it by base gives
        // image pixels.
        d.encre << QFontMetrics(font).tightBoundingRect(t.text).translated(base);
    }
    return d;
}

// A rectangle of pixels as fractions of the picture, origin at the bottom left.
QRectF enFractions(const QRect& r, QSize size)
{
    const double w = size.width();
    const double h = size.height();
    // The y axis is flipped: it measures the rectangle's bottom edge, r.y() + r.height(), up from
    // the picture's bottom. In a 100 by 200 picture, the rectangle (10, 20, 30, 40) gives (0.1,
    // 0.7, 0.3, 0.2).
    return QRectF(r.x() / w, (h - (r.y() + r.height())) / h, r.width() / w, r.height() / h);
}

// Whether a box (fractions) lies within tolerance pixels of the rectangle, side by side.
::testing::AssertionResult pres(const QRectF& box, const QRect& encre, QSize size, double tolerance)
{
    const QRectF attendu = enFractions(encre, size);
    // The tolerance in pixels becomes a fraction per axis, and each of the four sides must lie
    // within it.
    const double dx = tolerance / size.width();
    const double dy = tolerance / size.height();
    if (std::abs(box.left() - attendu.left()) <= dx && std::abs(box.right() - attendu.right()) <= dx
        && std::abs(box.top() - attendu.top()) <= dy && std::abs(box.bottom() - attendu.bottom()) <= dy)
        return ::testing::AssertionSuccess();
    // On failure, both boxes are given back in pixels, with y still measured from the bottom.
    return ::testing::AssertionFailure() << "box (" << box.x() * size.width() << ", " << box.y() * size.height() << ", "
                                         << box.width() * size.width() << ", " << box.height() * size.height()
                                         << ") px, expected (" << attendu.x() * size.width() << ", " << attendu.y() * size.height()
                                         << ", " << attendu.width() * size.width() << ", " << attendu.height() * size.height() << ")";
}

// The options used by most tests: accurate level and no language correction. A minimum text height
// of 0 keeps lines of any height.
RecognitionOptions commeLOrganiseur()
{
    RecognitionOptions o;
    o.level = RecognitionOptions::Level::Accurate;
    o.languageCorrection = false;
    o.minimumTextHeight = 0;
    return o;
}

// Texts of the recognised lines, in the order the recogniser returns them.
QStringList textes(const QList<TextCandidatePtr>& lignes)
{
    QStringList out;
    for (const TextCandidatePtr& l : lignes)
        out << l->text();
    return out;
}

// Lines at several sizes and places, with baselines going down the picture, in the order the first
// test expects them back. The arrow, the colon and the accented letter check that characters are
// read as typed.
const QList<Texte> kLignes{
    {QStringLiteral("Loaded Articulations"), 13, {40, 40}},
    {QStringLiteral("KONTAKT FILE"), 28, {300, 110}},
    {QStringLiteral("Bus 12 -> Strings"), 16, {60, 170}},
    {QStringLiteral("Groupe 2 : Cordes"), 20, {320, 230}},
    {QStringLiteral("Entrée"), 24, {90, 300}},
};

} // namespace

TEST(TesseractRecognizer, ReadsInterfaceLinesAsDrawnTopToBottomWithTheirBoxesInFractionsFromTheBottomLeft)
{
    // A missing font fails the test rather than skipping it.
    ASSERT_FALSE(interFamily().isEmpty()) << "the Inter font (fonts-inter) is missing";
    TesseractTextRecognizer recogniser;
    const struct {
        const char* nom;
        QColor fond;
        QColor encre;
    } cas[] = {
        {"black on white", Qt::white, Qt::black},
        {"light on dark", QColor(0x2a, 0x2c, 0x31), QColor(0xe6, 0xe6, 0xe6)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Dessin d = dessiner(QSize(640, 340), kLignes, c.fond, c.encre);
        const auto lignes = recogniser.recognize(d.image, commeLOrganiseur());
        ASSERT_TRUE(lignes.has_value());
        // ASSERT stops the case if the lines differ, so the index pairing with d.encre below
        // holds.
        ASSERT_EQ(textes(*lignes), (QStringList{QStringLiteral("Loaded Articulations"), QStringLiteral("KONTAKT FILE"),
                                                QStringLiteral("Bus 12 -> Strings"), QStringLiteral("Groupe 2 : Cordes"),
                                                QStringLiteral("Entrée")}));
        for (qsizetype i = 0; i < lignes->size(); ++i) {
            SCOPED_TRACE(kLignes.at(i).text.toStdString());
            // A range over the whole text must give a box within 4 pixels of the drawn ink on
            // every side.
            const std::optional<QRectF> box = lignes->at(i)->boxFor(0, lignes->at(i)->text().size());
            ASSERT_TRUE(box.has_value());
            EXPECT_TRUE(pres(*box, d.encre.at(i), d.image.size(), 4));
        }
    }
}

TEST(TesseractRecognizer, TheBoxOfPartOfALineLiesOverThoseCharactersAndARangeOfNoCharacterHasNone)
{
    TesseractTextRecognizer recogniser;
    const Dessin d = dessiner(QSize(500, 120), {{QStringLiteral("KONTAKT FILE"), 22, {40, 70}}}, Qt::white, Qt::black);
    const auto lignes = recogniser.recognize(d.image, commeLOrganiseur());
    ASSERT_TRUE(lignes.has_value());
    ASSERT_EQ(textes(*lignes), QStringList{QStringLiteral("KONTAKT FILE")});
    const TextCandidatePtr ligne = lignes->first();
    // In the single line, offset 0 with length 12 is the whole text, 8 with 4 is the second word
    // and 0 with 7 is the first word.
    const QRectF tout = *ligne->boxFor(0, 12);
    const std::optional<QRectF> file = ligne->boxFor(8, 4);
    ASSERT_TRUE(file.has_value());
    // "FILE" is the line's right part: from past its middle to its right end.
    EXPECT_GT(file->left(), tout.left() + tout.width() * 0.55);
    // The tolerances are 3 pixels, converted to fractions of the picture.
    EXPECT_NEAR(file->right(), tout.right(), 3.0 / d.image.width());
    EXPECT_NEAR(file->top(), tout.top(), 3.0 / d.image.height());
    const QRectF kontakt = *ligne->boxFor(0, 7);
    // The first word's box ends before the second word's begins.
    EXPECT_LT(kontakt.right(), file->left());
    // The blank between the words, a range past the end, a negative start.
    EXPECT_FALSE(ligne->boxFor(7, 1).has_value());
    EXPECT_FALSE(ligne->boxFor(10, 5).has_value());
    EXPECT_FALSE(ligne->boxFor(-1, 2).has_value());
}

TEST(TesseractRecognizer, LinesLowerThanTheMinimumHeightAreLeftOutAndABlankPictureGivesNoLine)
{
    TesseractTextRecognizer recogniser;
    const Dessin d = dessiner(QSize(500, 200),
                              {{QStringLiteral("Main Settings"), 28, {40, 60}}, {QStringLiteral("small print"), 13, {40, 150}}},
                              Qt::white, Qt::black);
    RecognitionOptions options = commeLOrganiseur();
    const auto toutes = recogniser.recognize(d.image, options);
    ASSERT_TRUE(toutes.has_value());
    EXPECT_EQ(textes(*toutes), (QStringList{QStringLiteral("Main Settings"), QStringLiteral("small print")}));
    // The small line's ink is about 13 points of 200 high; the large one's about 21.
    options.minimumTextHeight = 0.08;
    const auto hautes = recogniser.recognize(d.image, options);
    ASSERT_TRUE(hautes.has_value());
    EXPECT_EQ(textes(*hautes), QStringList{QStringLiteral("Main Settings")});

    QImage blanc(800, 600, QImage::Format_ARGB32);
    blanc.fill(Qt::white);
    // A blank picture gives a list with no line, not a failure.
    const auto rien = recogniser.recognize(blanc, commeLOrganiseur());
    ASSERT_TRUE(rien.has_value());
    EXPECT_TRUE(rien->isEmpty());
}

TEST(TesseractRecognizer, ALanguageWithoutDataANameThatIsNoLanguageOrANullPictureFail)
{
    TesseractTextRecognizer recogniser;
    const Dessin d = dessiner(QSize(300, 80), {{QStringLiteral("Entrée"), 20, {20, 50}}}, Qt::white, Qt::black);
    RecognitionOptions options = commeLOrganiseur();
    // The regional code fr-FR is accepted for French, and the accented word is read whole.
    options.languages = {QStringLiteral("fr-FR")};
    const auto francais = recogniser.recognize(d.image, options);
    ASSERT_TRUE(francais.has_value());
    EXPECT_EQ(textes(*francais), QStringList{QStringLiteral("Entrée")});

    // A code with no data, even beside a known one, a name with a path step, and an already joined
    // spec all make recognize fail.
    for (const QStringList& langues : {QStringList{QStringLiteral("tlh")}, QStringList{QStringLiteral("fr"), QStringLiteral("tlh")},
                                       QStringList{QStringLiteral("../fra")}, QStringList{QStringLiteral("fra+eng")}}) {
        options.languages = langues;
        EXPECT_FALSE(recogniser.recognize(d.image, options).has_value()) << langues.join(u',').toStdString();
    }
    // A null picture fails as well.
    EXPECT_FALSE(recogniser.recognize(QImage(), commeLOrganiseur()).has_value());
    // A data folder without the languages.
    EXPECT_FALSE(TesseractTextRecognizer(QStringLiteral("/nonexistent")).recognize(d.image, commeLOrganiseur()).has_value());
}

TEST(TesseractRecognizer, LanguageCodesBecomeTheLibrarysNames)
{
    const struct {
        QStringList asked;
        QString names;
    } cas[] = {
        {{}, QStringLiteral("fra+eng+spa")},
        {{QStringLiteral("en-US")}, QStringLiteral("eng")},
        {{QStringLiteral("fr-FR"), QStringLiteral("es-ES"), QStringLiteral("fr")}, QStringLiteral("fra+spa")},
        {{QStringLiteral("zh-Hans")}, QStringLiteral("chi_sim")},
        {{QStringLiteral("deu")}, QStringLiteral("deu")},
        {{QStringLiteral("en"), QStringLiteral("x/y")}, QString()},
        {{QStringLiteral("")}, QString()},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TesseractTextRecognizer::languageSpec(c.asked), c.names) << c.asked.join(u',').toStdString();
}

TEST(TesseractRecognizer, CallsFromSeveralThreadsAtOnceEachHaveTheirOwnEngine)
{
    // One recogniser is shared by three threads that call recognize at the same time; each must
    // read the line whole.
    TesseractTextRecognizer recogniser;
    const Dessin d = dessiner(QSize(400, 100), {{QStringLiteral("Groupe 2 : Cordes"), 20, {20, 60}}}, Qt::white, Qt::black);
    QStringList lus[3];
    {
        std::vector<std::thread> fils;
        // Each thread writes only its own element of lus, and all joins end before the results are
        // read.
        for (QStringList& l : lus)
            fils.emplace_back([&recogniser, &d, &l] {
                // A failed recognition leaves that element empty, which the comparison below
                // reports.
                if (const auto lignes = recogniser.recognize(d.image, commeLOrganiseur()))
                    l = textes(*lignes);
            });
        for (std::thread& f : fils)
            f.join();
    }
    for (const QStringList& l : lus)
        EXPECT_EQ(l, QStringList{QStringLiteral("Groupe 2 : Cordes")});
}
