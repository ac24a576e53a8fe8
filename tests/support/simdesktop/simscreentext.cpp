// Text on the simulated screen: what a capture of a rectangle of a display reads
// of the windows and menus over it.

#include "simdesktop/simdesktop.h"

namespace tt::sim {

namespace {

// A box in fractions of a frame (origin bottom left) as screen points.
QRectF onScreen(const QRectF& box, const QRectF& frame)
{
    return QRectF(frame.x() + box.x() * frame.width(), frame.y() + (1.0 - box.y() - box.height()) * frame.height(),
                  box.width() * frame.width(), box.height() * frame.height());
}

// Screen points as fractions of an area (origin bottom left).
QRectF inArea(const QRectF& r, const QRectF& area)
{
    return QRectF((r.x() - area.x()) / area.width(), 1.0 - (r.bottom() - area.y()) / area.height(), r.width() / area.width(),
                  r.height() / area.height());
}

} // namespace

QList<SimLine> SimDesktop::linesOnScreen(const QRectF& area) const
{
    std::lock_guard lock(m_mutex);
    if (area.isEmpty())
        return {};
    // What the screen shows, front to back, with where each draws.
    QList<QPair<NodePtr, QRectF>> shown;
    for (const SimApp* a : frontFirst()) {
        if (a->terminated || a->hidden || a->otherDesktop)
            continue;
        for (const NodePtr& w : stacked(*a, true)) {
            const AxValue minimized = w->attrs.value(ax::Minimized);
            if (!w->onScreen || (std::get_if<bool>(&minimized) && *std::get_if<bool>(&minimized)))
                continue;
            const std::optional<QRectF> frame = w->listedFrame ? w->listedFrame : w->frame;
            if (frame && !frame->isEmpty())
                shown << qMakePair(w, *frame);
        }
    }

    // A text cut by the rectangle's edge is not read; a little play for rounding.
    const QRectF within = area.adjusted(-0.01, -0.01, 0.01, 0.01);
    QList<SimLine> out;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto& [window, frame] = shown.at(i);
        for (const SimLine& line : m_lines.value(window->windowNumber)) {
            const QRectF where = onScreen(line.box, frame);
            if (!within.contains(where))
                continue;
            bool covered = false;
            for (qsizetype j = 0; j < i && !covered; ++j)
                covered = shown.at(j).second.intersects(where);
            if (covered)
                continue;
            SimLine read;
            read.text = line.text;
            read.box = inArea(where, area);
            read.boxFor = [line, frame = frame, area](qsizetype from, qsizetype length) -> std::optional<QRectF> {
                const std::optional<QRectF> part = boxOfRange(line, from, length);
                if (!part)
                    return std::nullopt;
                return inArea(onScreen(*part, frame), area);
            };
            out << read;
        }
    }
    return out;
}

} // namespace tt::sim
