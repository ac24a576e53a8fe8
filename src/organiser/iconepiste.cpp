// Logic's track icon picker opened from the Track menu and closed with Escape,
// no icon chosen. The first time in a tidy, what the picker shows is dumped for
// the developers into "icones.txt". Whatever way it ends, the mixer is raised
// again by a job of its own, which the organiser joins.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "automation/steplog.h"
#include "library/ll.h"
#include "platform/input.h"
#include "platform/jsonfile.h"
#include "platform/roots.h"
#include "platform/services.h"

#include <QScopeGuard>

using namespace tt;
using tt::axlecture::parcourir;

namespace {

// Elements looked at per window for the picker's popovers and sheets, and per
// root of the dump.
constexpr int kBudgetFenetre = 20000;
constexpr int kBudgetRacine = 5000;
constexpr double kPauseMenu = 0.6;
constexpr double kPauseDevant = 0.2;
constexpr double kPauseEchap = 0.3;
constexpr auto kPauseRelevement = std::chrono::milliseconds(300);

const QString kPopover = QStringLiteral("AXPopover");

// "minX,minY width×height" in whole points, the fractions cut off; empty
// without a frame.
QString cadreDump(const AxElement& e)
{
    const std::optional<QRectF> f = frame(e);
    if (!f)
        return {};
    return QString::number(qint64(f->x())) + QLatin1Char(',') + QString::number(qint64(f->y())) + QLatin1Char(' ')
         + QString::number(qint64(f->width())) + QStringLiteral("×") + QString::number(qint64(f->height()));
}

// The elements whose subtrees the dump lists: per window, its popovers and sheets
// then the window itself unless it is the tracks or a mixer window; then the
// application's own popovers, menus and windows that are not among the windows.
QList<AxElement> racines(const QList<AxElement>& fenetres, const AxElement& app)
{
    QList<AxElement> out;
    for (const AxElement& w : fenetres) {
        parcourir(w, kBudgetFenetre, [&](const AxElement& e) {
            const QString role = str(e, ax::Role);
            if (role == kPopover || role == QLatin1String("AXSheet"))
                out << e;
            return true;
        });
        const QString titre = str(w, ax::Title);
        if (!LL::fenetrePistes(titre) && !LL::fenetreMixage(titre))
            out << w;
    }
    for (const AxElement& k : kids(app)) {
        const QString role = str(k, ax::Role);
        if ((role == kPopover || role == QLatin1String("AXMenu") || role == QLatin1String("AXWindow")) && !fenetres.contains(k))
            out << k;
    }
    return out;
}

// The dump's lines for the index asked.
QStringList dump(int index, const QList<AxElement>& fenetres, const AxElement& app)
{
    QStringList fenetresLues;
    for (const AxElement& w : fenetres)
        fenetresLues << str(w, ax::Title) + QLatin1Char('/') + str(w, ax::Subrole);
    const QList<AxElement> roots = racines(fenetres, app);
    QStringList lignes{QStringLiteral("icône voulue : ") + QString::number(index),
                       QStringLiteral("fenêtres : ") + fenetresLues.join(QStringLiteral(", ")),
                       QStringLiteral("éléments relevés : ") + QString::number(roots.size())};
    for (const AxElement& racine : roots)
        parcourir(racine, kBudgetRacine, [&](const AxElement& e) {
            lignes << str(e, ax::Role) + QStringLiteral(" [") + cadreDump(e) + QStringLiteral("] ") + ProjectOrganizer::allText(e)
                          + QStringLiteral(" id=") + str(e, ax::Identifier);
            return true;
        });
    return lignes;
}

// The mixer made main and raised, then its pause; on a thread of its own, on the
// element alone.
void relever(const AxElement& mixer)
{
    if (!mixer)
        return;
    accessibility().setAttribute(mixer, ax::Main, true);
    accessibility().performAction(mixer, ax::Raise);
    tt::clock().sleepFor(kPauseRelevement);
}

} // namespace

void ProjectOrganizer::applyIcon(int index)
{
    if (index < 0)
        return;
    frontMainWindow();

    // From here on, however it ends, the mixer held then is raised again.
    const auto relevement = qScopeGuard([this] {
        try {
            m_relevements.emplace_back(relever, mixer);
        } catch (...) {
            // No thread to be had: raised here, as the job would.
            relever(mixer);
        }
    });

    if (!pressMenu({QStringLiteral("Piste"), QStringLiteral("Attribuer une icône de piste…")}))
        return;
    dormir(kPauseMenu);

    if (!iconsDumped) {
        iconsDumped = true;
        dormir(kPauseMenu);
        const QStringList lignes = dump(index, windows(), app);
        if (steplog::ensureDiagnosticDir())
            writeFileAtomically(joinPath(KontaktResaver::debugDir(), QStringLiteral("icones.txt")),
                                lignes.join(QLatin1Char('\n')).toUtf8());
        log(QStringLiteral("sélecteur d'icônes relevé (") + QString::number(lignes.size())
            + QStringLiteral(" éléments) → diagnostic/icones.txt"));
    }

    if (m_logic)
        mettreDevant(*m_logic);
    dormir(kPauseDevant);
    key(keys::Escape);
    dormir(kPauseEchap);
}

void ProjectOrganizer::joindreRelevements()
{
    for (std::thread& t : m_relevements)
        if (t.joinable())
            t.join();
    m_relevements.clear();
}
