// A strip brought into the mixer's view by horizontal wheel steps, the direction
// of Logic's horizontal scrolling learnt on the way.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "platform/input.h"
#include "platform/services.h"

#include <cmath>

using namespace tt;

namespace {

// Room kept inside the mixer's frame on each side.
constexpr qreal kMarge = 4;
// A wheel step: this share of the mixer's width, within these bounds (pixels).
constexpr qreal kPartDeLargeur = 0.8;
constexpr qreal kPasMin = 400;
constexpr qreal kPasMax = 3000;
// Without an anchor the pointer stands this far above the mixer's bottom (at most
// half its height).
constexpr qreal kHauteurPointeur = 150;
constexpr double kAttente = 0.25;
// Further reads, kAttente apart, of a mixer that has not moved yet after a step.
constexpr int kRelectures = 3;
constexpr int kPasMaximum = 40;

// A strip's place: its name field's frame, else its group's.
std::optional<QRectF> cadreDeReference(const Strip& s)
{
    if (std::optional<QRectF> f = frame(s.nameField))
        return f;
    return frame(s.group);
}

bool aUnSlot(const Strip& s)
{
    return !s.inputButton.isNull() || !s.outputButton.isNull();
}

} // namespace

void ProjectOrganizer::reveal(const Strip& strip)
{
    if (mixer.isNull())
        return;
    const std::optional<QRectF> lu = frame(mixer);
    if (!lu)
        return;
    const QRectF cadre = *lu;

    const auto dansLaPlage = [&](const std::optional<QRectF>& f) {
        if (!f || !(f->width() > 0))
            return false;
        const qreal milieu = f->center().x();
        return milieu > cadre.left() + kMarge && milieu < cadre.right() - kMarge;
    };
    const auto montre = [&](const Strip& s) { return aUnSlot(s) && dansLaPlage(cadreDeReference(s)); };
    // The indices of the strips on show, ascending.
    const auto visibles = [&](const QList<Strip>& scan) {
        QList<qsizetype> out;
        for (qsizetype i = 0; i < scan.size(); ++i)
            if (montre(scan.at(i)))
                out << i;
        return out;
    };
    // The target in a scan: by its group, else the last strip of its name.
    const auto localiser = [&](const QList<Strip>& scan) -> qsizetype {
        for (qsizetype i = 0; i < scan.size(); ++i)
            if (scan.at(i).group == strip.group)
                return i;
        for (qsizetype i = scan.size() - 1; i >= 0; --i)
            if (scan.at(i).name == strip.name)
                return i;
        return -1;
    };

    qreal quantite = kPartDeLargeur * cadre.width();
    quantite = quantite > kPasMax ? kPasMax : std::max(quantite, kPasMin);

    for (int pas = 0;;) {
        const QList<Strip> scan = scanStrips();
        const qsizetype cible = localiser(scan);
        if (cible < 0 || montre(scan.at(cible)))
            return;
        const QList<qsizetype> avant = visibles(scan);
        const bool versLaFin = avant.isEmpty() || avant.last() < cible;
        // Read now: a step may take the elements away.
        const std::optional<QRectF> premiereAvant = avant.isEmpty() ? std::nullopt : cadreDeReference(scan.at(avant.first()));
        const std::optional<QRectF> cibleAvant = cadreDeReference(scan.at(cible));

        // The pointer: level with the first strip on show (its output, input or
        // name), else with the first name field inside the mixer, else low in it.
        std::optional<QRectF> ancre;
        if (!avant.isEmpty()) {
            const Strip& premiere = scan.at(avant.first());
            ancre = frame(!premiere.outputButton.isNull() ? premiere.outputButton
                          : !premiere.inputButton.isNull() ? premiere.inputButton
                                                           : premiere.nameField);
        }
        if (!ancre)
            for (const Strip& s : scan)
                if (const std::optional<QRectF> f = frame(s.nameField); f && cadre.contains(f->center())) {
                    ancre = f;
                    break;
                }
        const QPointF pointeur(cadre.center().x(),
                               ancre ? ancre->center().y() : cadre.bottom() - std::min(cadre.height() / 2, kHauteurPointeur));
        input().post(InputEvent::mouse(EventKind::MouseMoved, pointeur));
        const qreal delta = quantite * sensMolette * (versLaFin ? -1 : 1);
        if (std::isfinite(delta))
            input().post(InputEvent::wheel(0, qint32(std::trunc(delta)), 2));
        dormir(kAttente);

        // Learning. A mixer redraws some time after the wheel: while nothing has
        // moved, it is read again, a quarter second apart, a few times.
        const auto immobile = [&](const QList<Strip>& lu) {
            const qsizetype c = localiser(lu);
            if (c < 0 || visibles(lu) != avant || cadreDeReference(lu.at(c)) != cibleAvant)
                return false;
            const QList<qsizetype> v = visibles(lu);
            return v.isEmpty() || cadreDeReference(lu.at(v.first())) == premiereAvant;
        };
        QList<Strip> rescan = scanStrips();
        for (int relue = 0; relue < kRelectures && immobile(rescan); ++relue) {
            dormir(kAttente);
            rescan = scanStrips();
        }
        // The strips on show moved the other way than wanted.
        const QList<qsizetype> apres = visibles(rescan);
        if (!avant.isEmpty() && !apres.isEmpty() && avant.first() != apres.first()) {
            const bool recule = apres.first() < avant.first();
            if (versLaFin == recule)
                sensMolette = -sensMolette;
        } else if (!avant.isEmpty() && immobile(rescan)) {
            // Still nothing moved, the view standing at the mixer's end the other
            // way than wanted: the wheel pushed against that end.
            const Strip& bout = versLaFin ? rescan.first() : rescan.last();
            if (dansLaPlage(cadreDeReference(bout)))
                sensMolette = -sensMolette;
        }
        if (++pas == kPasMaximum)
            return;
    }
}
