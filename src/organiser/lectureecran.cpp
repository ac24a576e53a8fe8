// What the organiser reads on screen where Logic and the plug-ins draw their own
// text: one of Logic's windows chosen by its title, or a rectangle of the screen,
// captured once and recognised.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/steplog.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/textrecognition.h"

#include <QLocale>

#include <cmath>

using namespace tt;

namespace {

// A window narrower than this is no window of Logic to read (a tool strip).
constexpr double kLargeurMin = 200;
// An untitled candidate is taken only this close to the accessibility frame.
constexpr double kEcartMax = 40;
// The texts the step-log line shows at most.
constexpr int kTextesJournal = 120;

// A number in its shortest decimal form ("140", "812.5").
QString nombre(double v)
{
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

QString cadre(const QRectF& r)
{
    return QLatin1Char('(') + nombre(r.x()) + QStringLiteral(", ") + nombre(r.y()) + QStringLiteral(", ") + nombre(r.width())
           + QStringLiteral(", ") + nombre(r.height()) + QLatin1Char(')');
}

// The screen's content, or the system's refusal.
ShareableContent contenu()
{
    ShareableContent c = screen().shareableContent(true);
    if (!c.ok)
        throw ScreenReadError(c.error);
    return c;
}

// The recognition every reading makes: accurate, no language correction, no
// minimum height, the recogniser's own languages. A failed recognition gives no
// line; a candidate without a box gives none either.
QList<ProjectOrganizer::Line> reconnaitre(const QImage& image)
{
    RecognitionOptions options;
    options.level = RecognitionOptions::Level::Accurate;
    options.languageCorrection = false;
    options.minimumTextHeight = 0;
    options.languages.clear();
    QList<ProjectOrganizer::Line> lignes;
    const std::optional<QList<TextCandidatePtr>> candidats = textRecognizer().recognize(image, options);
    if (!candidats)
        return lignes;
    for (const TextCandidatePtr& c : *candidats) {
        if (!c)
            continue;
        const QString texte = c->text();
        const std::optional<QRectF> box = c->boxFor(0, texte.size());
        if (!box)
            continue;
        lignes << ProjectOrganizer::Line{texte, *box};
    }
    return lignes;
}

// Whether a point lies in a rectangle, its left and top edges included, its
// right and bottom edges not (as the system's frames hold points).
bool tient(const QRectF& r, const QPointF& p)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

} // namespace

QList<ProjectOrganizer::Line> ProjectOrganizer::ocr(const QString& title)
{
    const ShareableContent content = contenu();

    // Logic's windows on screen, wide enough to be read.
    QList<WindowInfo> candidats;
    if (m_logic)
        for (const WindowInfo& w : content.windows)
            if (w.ownerPid != 0 && w.ownerPid == m_logic->pid && w.bounds.width() > kLargeurMin)
                candidats << w;

    // The accessibility frame of Logic's first window of that title.
    std::optional<QRectF> cadreAX;
    for (const AxElement& w : windows())
        if (str(w, ax::Title) == title) {
            cadreAX = frame(w);
            break;
        }

    std::optional<WindowInfo> choisie;
    for (const WindowInfo& w : candidats)
        if (w.name == title) {
            choisie = w;
            break;
        }
    if (!choisie && cadreAX && !candidats.isEmpty()) {
        // The window server's frame and title may differ from the accessibility
        // ones (a plug-in window): the nearest frame.
        const auto ecart = [&](const WindowInfo& w) {
            return std::abs(w.bounds.x() - cadreAX->x()) + std::abs(w.bounds.y() - cadreAX->y());
        };
        const WindowInfo* proche = nullptr;
        double meilleure = 0;
        for (const WindowInfo& w : candidats) {
            const double d = ecart(w) + std::abs(w.bounds.width() - cadreAX->width());
            if (!proche || d < meilleure) {
                proche = &w;
                meilleure = d;
            }
        }
        if (ecart(*proche) < kEcartMax)
            choisie = *proche;
    }
    if (!choisie) {
        trace(QStringLiteral("lecture « ") + title + QStringLiteral(" » : fenêtre introuvable à l’écran (") + QString::number(candidats.size())
              + QStringLiteral(" fenêtres de Logic, AX ") + (cadreAX ? cadre(*cadreAX) : QStringLiteral("absente")) + QLatin1Char(')'));
        return {};
    }

    // Twice the point size, in whole pixels.
    const QSize pixels(int(choisie->bounds.width() * 2), int(choisie->bounds.height() * 2));
    const Capture capture = screen().captureWindow(choisie->number, pixels);
    if (!capture.ok())
        throw ScreenReadError(capture.error);
    const QList<Line> lignes = reconnaitre(capture.image);

    QStringList textes;
    for (qsizetype i = 0; i < lignes.size() && i < kTextesJournal; ++i)
        textes << lignes.at(i).text;
    trace(QStringLiteral("lecture « ") + title + QStringLiteral(" » : ") + textes.join(QStringLiteral(" | ")));
    return lignes;
}

QList<ProjectOrganizer::Line> ProjectOrganizer::ocrScreen(const QRectF& rect)
{
    const ShareableContent content = contenu();
    if (content.displays.isEmpty())
        return {};
    const DisplayInfo* ecran = &content.displays.first();
    for (const DisplayInfo& d : content.displays)
        if (tient(d.frame, rect.center())) {
            ecran = &d;
            break;
        }

    // The part of the rectangle on that display.
    QRectF zone = rect.intersected(ecran->frame);
    if (zone.isEmpty())
        zone = rect;
    const QRectF source(zone.topLeft() - ecran->frame.topLeft(), zone.size());
    const Capture capture = screen().captureDisplay(ecran->id, source, 2.0);
    if (!capture.ok())
        throw ScreenReadError(capture.error);

    // Boxes in fractions of the captured part, brought to fractions of the rectangle.
    QList<Line> lignes = reconnaitre(capture.image);
    for (Line& l : lignes) {
        const QRectF b = l.box;
        const double x = (b.x() * zone.width() + (zone.x() - rect.x())) / rect.width();
        const double w = b.width() * zone.width() / rect.width();
        const double h = b.height() * zone.height() / rect.height();
        const double haut = b.y() + b.height();
        const double y = 1.0 - ((1.0 - haut) * zone.height() + (zone.y() - rect.y())) / rect.height() - h;
        l.box = QRectF(x, y, w, h);
    }
    return lignes;
}
