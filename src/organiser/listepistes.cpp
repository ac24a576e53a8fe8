// The track list of the main window: its headers read as data, the whole list
// collected by wheel steps, one header brought into view and clicked. The direction
// a wheel delta moves the list is learnt on the way (wheelSign).

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/steplog.h"
#include "automation/syntheticinput.h"
#include "platform/input.h"
#include "platform/services.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace tt;

namespace {

const QString kLayoutItem = QStringLiteral("AXLayoutItem");
// Elements a reading of the main window examines.
constexpr int kBudgetFenetre = 80000;
// The wheel: the pointer this far right of the area's left edge; the delta's bounds.
constexpr qreal kPointeurX = 60;
constexpr double kDeltaMax = 4000;
constexpr double kPauseMolette = 0.15;
// Steps of collectAllHeaders, in shares of the area's height, and their caps.
constexpr double kPasVersLeHaut = 0.9;
constexpr double kPasVersLeBas = 0.8;
constexpr int kPasHautMax = 200;
constexpr int kPasBasMax = 400;
// scrollIntoView: steps, the part of a header that must show, the tolerance.
constexpr int kPasVueMax = 120;
constexpr qreal kHauteurVue = 40;
constexpr qreal kTolerance = 1;
// clickHeader: where, and its waits.
constexpr qreal kClicX = 50;
constexpr qreal kClicYMax = 20;
constexpr double kPauseClic = 0.12;
// The rejected children the step log lists.
constexpr int kRejetsMax = 20;

qint64 plusBas(const QList<ProjectOrganizer::Header>& h)
{
    return h.isEmpty() ? 0 : h.first().index;
}

qint64 plusHaut(const QList<ProjectOrganizer::Header>& h)
{
    return h.isEmpty() ? 0 : h.last().index;
}

const ProjectOrganizer::Header* numero(const QList<ProjectOrganizer::Header>& headers, qint64 index)
{
    for (const ProjectOrganizer::Header& h : headers)
        if (h.index == index)
            return &h;
    return nullptr;
}

QString nombre(double v)
{
    return QString::number(v);
}

} // namespace

std::optional<ProjectOrganizer::Header> ProjectOrganizer::parseHeader(const AxElement& element)
{
    return entetes::parseHeader(element);
}

QList<ProjectOrganizer::Header> ProjectOrganizer::visibleHeaders()
{
    // Quick path: the children of the parent found before.
    if (!headerParent.isNull()) {
        QList<Header> rapides;
        for (const AxElement& k : kids(headerParent))
            if (std::optional<Header> h = entetes::parseHeader(k))
                rapides << *h;
        entetes::sortByIndex(rapides);
        if (!rapides.isEmpty())
            return rapides;
    }

    // A reading of the whole main window.
    const AxElement fenetre = mainWindow();
    if (fenetre.isNull())
        return {};
    QList<AxElement> candidats;
    axlecture::parcourir(fenetre, kBudgetFenetre, [&](const AxElement& e) {
        if (str(e, ax::Role) == kLayoutItem && entetes::startsWithTrackWord(axlecture::label(e)))
            candidats << e;
        return true;
    });
    QList<Header> headers;
    for (const AxElement& c : candidats)
        if (std::optional<Header> h = entetes::parseHeader(c))
            headers << *h;
    entetes::sortByIndex(headers);
    if (headers.isEmpty())
        return {};

    const AxElement parent = axlecture::elementOf(headers.first().el, ax::Parent);
    if (parent.isNull()) {
        headerParent = {};
        return headers;
    }
    headerParent = parent;
    if (const AxElement zone = entetes::enclosingScrollArea(parent); !zone.isNull())
        headerArea = zone;
    return headers;
}

void ProjectOrganizer::wheel(double delta)
{
    std::optional<QRectF> zone;
    if (!headerArea.isNull())
        zone = frame(headerArea);
    if (!zone || std::isnan(delta))
        return;
    // Wheel events reach whatever lies under the pointer: only Logic may be in front.
    if (!m_logic || !synth::ensureFrontmost(m_logic->pid))
        return;
    input().post(InputEvent::mouse(EventKind::MouseMoved, QPointF(zone->left() + kPointeurX, zone->center().y())));
    input().post(InputEvent::wheel(qint32(std::trunc(std::clamp(delta, -kDeltaMax, kDeltaMax)))));
    dormir(kPauseMolette);
}

QList<ProjectOrganizer::Header> ProjectOrganizer::collectAllHeaders()
{
    QMap<qint64, Header> collectes;
    QList<Header> lecture = visibleHeaders();

    if (!headerParent.isNull()) {
        QStringList rejetes;
        for (const AxElement& k : kids(headerParent)) {
            if (rejetes.size() == kRejetsMax)
                break;
            if (!entetes::parseHeader(k))
                rejetes << str(k, ax::Role) + QLatin1Char('/') + axlecture::label(k);
        }
        trace(QStringLiteral("enfants non reconnus : ") + rejetes.join(QStringLiteral(" | ")));
    }
    std::optional<QRectF> zone;
    if (!headerArea.isNull())
        zone = frame(headerArea);
    trace(QStringLiteral("en-têtes visibles : %1 (%2…%3), parent %4 avec %5 enfants, zone %6")
              .arg(lecture.size())
              .arg(plusBas(lecture))
              .arg(plusHaut(lecture))
              .arg(headerParent.isNull() ? QStringLiteral("-") : str(headerParent, ax::Role))
              .arg(headerParent.isNull() ? 0 : kids(headerParent).size())
              .arg(zone ? QStringLiteral("(%1, %2, %3, %4)")
                              .arg(nombre(zone->x()), nombre(zone->y()), nombre(zone->width()), nombre(zone->height()))
                        : QStringLiteral("introuvable")));
    if (!zone)
        return lecture;
    const double hauteur = zone->height();

    // Up to track 1. A step that raised the lowest number went the wrong way: the
    // sign is turned and the climb starts again from where that step left the list.
    qint64 precedent = std::numeric_limits<qint64>::max();
    for (int pas = 0; pas < kPasHautMax; ++pas) {
        if (lecture.isEmpty())
            break;
        const qint64 bas = plusBas(lecture);
        if (bas < 2 || bas >= precedent)
            break;
        wheel(-kPasVersLeHaut * hauteur * wheelSign);
        lecture = visibleHeaders();
        if (!lecture.isEmpty() && plusBas(lecture) > bas) {
            wheelSign = -wheelSign;
            precedent = std::numeric_limits<qint64>::max();
            continue;
        }
        precedent = bas;
    }

    // Down to the end: it is reached when two readings in a row raise the highest
    // number no more.
    qint64 plusHautVu = -1;
    bool cale = false;
    for (int pas = 0;;) {
        for (const Header& h : std::as_const(lecture))
            collectes.insert(h.index, h);
        const qint64 haut = plusHaut(lecture);
        if (haut > plusHautVu) {
            cale = false;
            plusHautVu = haut;
        } else if (cale) {
            break;
        } else {
            if (haut < plusHautVu)
                wheelSign = -wheelSign;
            plusHautVu = std::max(plusHautVu, haut);
            cale = true;
        }
        wheel(kPasVersLeBas * hauteur * wheelSign);
        lecture = visibleHeaders();
        if (++pas == kPasBasMax)
            break;
    }

    const QList<Header> tous = collectes.values();
    trace(QStringLiteral("en-têtes parcourus : %1 (jusqu’à la piste %2), sens molette %3")
              .arg(tous.size())
              .arg(tous.isEmpty() ? 0 : tous.last().index)
              .arg(QString::number(wheelSign, 'f', 1)));
    return tous;
}

AxElement ProjectOrganizer::scrollIntoView(const Header& header)
{
    visibleHeaders();
    const std::optional<QRectF> lu = headerArea.isNull() ? std::nullopt : frame(headerArea);
    if (!lu)
        return header.el;
    const QRectF zone = *lu;
    const double cible = zone.top() + zone.height() / 3;

    for (int pas = 0; pas < kPasVueMax; ++pas) {
        // A wheel that cannot reach Logic makes no pause: the task is looked at here.
        verifierAnnulation();
        const QList<Header> lecture = visibleHeaders();
        if (const Header* h = numero(lecture, header.index)) {
            const QRectF f = h->frame;
            if (f.top() >= zone.top() - kTolerance && f.top() + std::min(f.height(), kHauteurVue) <= zone.bottom() + kTolerance)
                return h->el;
            wheel((f.top() - cible) * wheelSign);
            const QList<Header> apres = visibleHeaders();
            if (const Header* h2 = numero(apres, header.index);
                h2 && std::abs(h2->frame.top() - cible) > std::abs(f.top() - cible) + kTolerance)
                wheelSign = -wheelSign;
        } else {
            const bool descendre = plusHaut(lecture) < header.index;
            const qint64 reference = descendre ? plusHaut(lecture) : plusBas(lecture);
            wheel(zone.height() * (descendre ? 1 : -1) * wheelSign * kPasVersLeBas);
            const QList<Header> apres = visibleHeaders();
            if (descendre ? plusHaut(apres) < reference : plusBas(apres) > reference)
                wheelSign = -wheelSign;
        }
    }
    return header.el;
}

void ProjectOrganizer::clickHeader(const Header& header, quint64 flags)
{
    const AxElement el = scrollIntoView(header);
    const QRectF f = frame(el).value_or(header.frame);
    const QPointF point(f.left() + kClicX, f.top() + std::min(f.height() * 0.5, kClicYMax));
    // Clicks reach whatever lies under the point: only Logic may be in front.
    if (!m_logic || !synth::ensureFrontmost(m_logic->pid))
        return;
    input().post(InputEvent::mouse(EventKind::MouseMoved, point));
    synth::wait(40);
    input().post(InputEvent::mouse(EventKind::MouseDown, point, flags));
    synth::wait(30);
    input().post(InputEvent::mouse(EventKind::MouseUp, point, flags));
    synth::wait(30);
    dormir(kPauseClic);
}
