// Kontakt's File menu: through the "FILE" text of its window, or through the menu
// of the KONTAKT logo at its top left, whose "Files" entry opens the same menu.
// Which route works is remembered across runs ("kontaktMenuLogo").

#include "kontakt/batchresaver.h"

#include "automation/builderror.h"
#include "automation/steplog.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/input.h"

using namespace tt;

namespace {

// The screen centre of the "What's new" window's title line, when one is read.
std::optional<QPointF> titreNouveautes(const QList<KontaktResaver::Seen>& lines)
{
    // Takes the first line whose upper-cased text holds both WHAT and NEW and that has a box of
    // positive width.
    for (const KontaktResaver::Seen& seen : lines) {
        const QString upper = seen.text.toUpper();
        if (!upper.contains(QStringLiteral("WHAT")) || !upper.contains(QStringLiteral("NEW")) || !seen.obs)
            continue;
        const std::optional<QRectF> box = seen.obs->boxFor(0, seen.text.size());
        if (!box || !(box->width() > 0))
            continue;
        const QPointF c = box->center();
        // The box is in fractions of the frame with y rising upward, hence 1 - y. In a frame at
        // (100, 50) of 800 × 600, a centre (0.5, 0.25) gives (500, 500).
        return QPointF(seen.frame.left() + c.x() * seen.frame.width(), seen.frame.top() + (1.0 - c.y()) * seen.frame.height());
    }
    return std::nullopt;
}

} // namespace

const QList<QPointF>& BatchResaver::whatsNewCloseOffsets()
{
    // Offsets from the title's centre to the close cross, in fractions of the frame's width and
    // height; a negative y lies above. One is tried per click, in order.
    static const QList<QPointF> offsets = {{0.182, -0.048}, {0.19, -0.052}, {0.174, -0.044}, {0.182, -0.058}};
    return offsets;
}

const QStringList& BatchResaver::batchTitles()
{
    static const QStringList titles = {QStringLiteral("Batch resave"), QStringLiteral("Batch re-save"), QStringLiteral("Batch Re-Save"),
                                       QStringLiteral("Batch save")};
    return titles;
}

KontaktResaver::Found BatchResaver::waitForBatch(int seconds)
{
    // 2 × seconds readings, 0.5 s apart; each reading tries the titles in list order.
    for (int reading = 0; reading < 2 * seconds; ++reading) {
        const QList<Seen> lines = readScreen(false);
        // An earlier title of the list wins over a line read earlier.
        for (const QString& title : batchTitles())
            if (const std::optional<Found> found = find(title, false, false, lines))
                return *found;
        pause(0.5);
    }
    trace(QStringLiteral("introuvable : Batch resave"));
    throw ResaveError::notFound(QStringLiteral("Batch resave"));
}

std::optional<KontaktResaver::Found> BatchResaver::menuLogoKontakt(const QRectF& frame)
{
    // Escape first, then up to four clicks on the What's new window's cross, each with the next
    // offset and a fresh reading. If the window stays, a screenshot is saved and the route goes
    // on.
    key(keys::Escape);
    pause(0.4);
    QList<Seen> lines = readScreen(false);

    int closeClicks = 0;
    for (std::optional<QPointF> title = titreNouveautes(lines); title && closeClicks < 4; title = titreNouveautes(lines)) {
        const QPointF offset = whatsNewCloseOffsets().at(closeClicks++);
        trace(QString::asprintf("fenêtre « What's new » de Kontakt : clic sur sa croix (%.3f, %.3f)", offset.x(), offset.y()));
        click(QPointF(title->x() + offset.x() * frame.width(), title->y() + offset.y() * frame.height()));
        pause(0.9);
        lines = readScreen(false);
    }
    if (titreNouveautes(lines)) {
        saveFullScreen(QStringLiteral("ecran-whats-new"));
        trace(QStringLiteral("fenêtre « What's new » toujours là"));
    }

    // The logo sits 6 % of the frame's width and 4.4 % of its height from the frame's top left.
    const QPointF logo(frame.left() + 0.06 * frame.width(), frame.top() + 0.044 * frame.height());
    // Any failure of a wait for the item, a cancelled one included, only means
    // that the item was not read: the next pause ends a cancelled run.
    const auto itemWithin = [this](int seconds) -> std::optional<Found> {
        try {
            return waitForBatch(seconds);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    for (int attempt = 1; attempt <= 2; ++attempt) {
        trace(QStringLiteral("menu du logo KONTAKT (essai %1)").arg(attempt));
        click(logo);
        pause(0.9);
        try {
            readScreen(true);
        } catch (const std::exception&) {
        }
        // The item may show directly. Otherwise the Files entry, or File, opens the menu, with 3 s
        // more to find the item.
        if (const std::optional<Found> item = itemWithin(2))
            return item;
        const QList<Seen> menu = readScreen(false);
        std::optional<Found> entry = find(QStringLiteral("Files"), true, false, menu);
        if (!entry)
            entry = find(QStringLiteral("File"), true, false, menu);
        if (entry) {
            click(entry->point);
            pause(0.7);
            if (const std::optional<Found> item = itemWithin(3))
                return item;
        }
        // Failed attempt: one screenshot per attempt, and a second logo click before trying again.
        saveFullScreen(QStringLiteral("ecran-menu-kontakt-%1").arg(attempt));
        click(logo);
        pause(0.6);
    }
    return std::nullopt;
}

void BatchResaver::fileMenuStep(const QRectF& frame)
{
    std::optional<Found> item;
    // When the remembered logo route fails, it is forgotten, so the next run tries the FILE text
    // first.
    if (Defaults::boolValue(kMenuLogoKey, false)) {
        item = menuLogoKontakt(frame);
        if (!item) {
            Defaults::setValue(kMenuLogoKey, false);
            saveFullScreen(QStringLiteral("ecran-menu-file"));
            throw ResaveError::notFound(QStringLiteral("Batch resave"));
        }
    } else {
        std::optional<Found> fileText;
        try {
            // Up to 4 s for the FILE text; its not-found error only switches to the logo route.
            fileText = waitFor(QStringLiteral("FILE"), true, 4);
        } catch (const ResaveError&) {
        }
        if (!fileText) {
            item = menuLogoKontakt(frame);
            if (!item) {
                saveFullScreen(QStringLiteral("ecran-menu-file"));
                throw ResaveError::notFound(QStringLiteral("Batch resave"));
            }
            // The logo route worked where FILE was not read, so it is remembered for later runs.
            Defaults::setValue(kMenuLogoKey, true);
        } else {
            click(fileText->point);
            step(ResaveStep::batchResave);
            try {
                item = waitForBatch(6);
            } catch (const ResaveError&) {
                saveFullScreen(QStringLiteral("ecran-menu-file"));
                throw ResaveError::notFound(QStringLiteral("Batch resave"));
            }
        }
    }
    log(QStringLiteral("Batch resave…"));
    // item is set here, because every path that leaves it empty throws.
    click(item->point);
}
