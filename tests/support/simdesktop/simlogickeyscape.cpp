// Keyscape's plug-in window in the simulated Logic: its splash page, which gives
// way to the player's page a little after a click on the maker's logo (simlogic.h,
// Keyscape section).

#include "simdesktop/simlogic.h"

#include <algorithm>

namespace tt::sim {

namespace {

// A text as drawn: fractions of the window from its top left, y downwards.
struct Texte {
    // Simulates a Keyscape plug-in window. showKeyscape replaces any earlier window, covers the
    // area under Logic's header with a group that records every click, and publishes the page's
    // texts as recognized lines. While the splash page shows, a click inside the logo area starts
    // one deferred switch to the player page, unless the scene keeps the splash; the switch is
    // dropped if the window was replaced in the meantime. refreshKeyscape rebuilds the texts of
    // the current page, sorts them top to bottom and then left to right, and flips each box from a
    // top-left origin to a bottom-left one.
    QString text;
    QRectF at;
};

// The logo picture on the splash page and its text.
const QRectF kLogo(0.84, 0.12, 0.14, 0.1);
const QRectF kLogoText(0.84375, 0.1875, 0.125, 0.03125);
// Logic's header above the plug-in's own view.
constexpr double kHeader = 0.08;

} // namespace

struct SimLogic::Keyscape {
    KeyscapeScene scene;
    std::weak_ptr<Node> window;
    bool splash = true;
    // Set while a switch is pending, so further logo clicks schedule nothing more.
    bool leaving = false;
    // Every click in the view, on the logo or not, in order.
    QList<QPointF> clicks;
};

NodePtr SimLogic::showKeyscape(const QString& track)
{
    return showKeyscape(track, KeyscapeScene());
}

NodePtr SimLogic::showKeyscape(const QString& track, KeyscapeScene scene)
{
    std::lock_guard lock(m_desktop.mutex());
    // Only one Keyscape window at a time: the earlier one is detached.
    if (m_keyscape)
        if (const NodePtr old = m_keyscape->window.lock())
            old->detach();
    const NodePtr window = addPluginWindow(track, scene.frame);
    auto keyscape = std::make_shared<Keyscape>();
    // splash is copied before scene is moved from.
    keyscape->splash = scene.splash;
    keyscape->scene = std::move(scene);
    keyscape->window = window;
    m_keyscape = keyscape;

    // The plug-in's view under Logic's header takes every click in it.
    const QRectF f = *window->frame;
    // The group fills the window below the header: a frame 100 high at y 0 gives a group from y 8
    // to 100.
    window->add(El(QStringLiteral("AXGroup"))
                    .frame(QRectF(f.x(), f.y() + kHeader * f.height(), f.width(), (1 - kHeader) * f.height()))
                    .onClick([this](Node&, const InputEvent& e) { clickKeyscape(e.point); }));
    refreshKeyscape();
    return window;
}

bool SimLogic::keyscapeSplashShown() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_keyscape && m_keyscape->splash;
}

QList<QPointF> SimLogic::keyscapeClicks() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_keyscape ? m_keyscape->clicks : QList<QPointF>{};
}

void SimLogic::clickKeyscape(const QPointF& point)
{
    const std::shared_ptr<Keyscape> k = m_keyscape;
    const NodePtr window = k ? k->window.lock() : nullptr;
    if (!window || !window->frame)
        return;
    k->clicks << point;
    const QRectF f = *window->frame;
    // The logo is scaled to the frame: in a 1000 by 500 window at the origin it spans x 840 to 980
    // and y 60 to 110.
    const QRectF logo(f.x() + kLogo.x() * f.width(), f.y() + kLogo.y() * f.height(), kLogo.width() * f.width(), kLogo.height() * f.height());
    if (!k->splash || k->leaving || k->scene.splashStays || !logo.contains(point))
        return;
    k->leaving = true;
    const std::weak_ptr<Keyscape> weak = k;
    later(k->scene.leave, [this, weak] {
        const std::shared_ptr<Keyscape> still = weak.lock();
        // A Keyscape replaced by a later showKeyscape ignores its pending switch.
        if (!still || still != m_keyscape)
            return;
        still->splash = false;
        still->leaving = false;
        refreshKeyscape();
    });
}

void SimLogic::refreshKeyscape()
{
    const std::shared_ptr<Keyscape> k = m_keyscape;
    const NodePtr window = k ? k->window.lock() : nullptr;
    if (!window)
        return;
    QList<Texte> textes{
        {L3(QStringLiteral("Manuel"), QStringLiteral("Manual"), QStringLiteral("Manual")), QRectF(0.02, 0.025, 0.06, 0.03)},
        {L3(QStringLiteral("Comparer"), QStringLiteral("Compare"), QStringLiteral("Comparar")), QRectF(0.33, 0.025, 0.07, 0.03)},
        {L3(QStringLiteral("Copier"), QStringLiteral("Copy"), QStringLiteral("Copiar")), QRectF(0.42, 0.025, 0.05, 0.03)},
        {L3(QStringLiteral("Coller"), QStringLiteral("Paste"), QStringLiteral("Pegar")), QRectF(0.48, 0.025, 0.05, 0.03)},
    };
    if (k->splash) {
        textes << Texte{QStringLiteral("Keyscape Software v1.3.3c"), QRectF(0.36, 0.45, 0.28, 0.03)}
               << Texte{QStringLiteral("Keyscape Patches v1.3.0"), QRectF(0.37, 0.5, 0.26, 0.03)}
               << Texte{QStringLiteral("You are up to date"), QRectF(0.39, 0.58, 0.22, 0.03)}
               << Texte{QStringLiteral("Show Credits"), QRectF(0.05, 0.9, 0.12, 0.03)}
               << Texte{QStringLiteral("Diagnostics"), QRectF(0.2, 0.9, 0.11, 0.03)};
        if (k->scene.logoReads)
            textes << Texte{QStringLiteral("SPECTRASONICS"), kLogoText};
    } else {
        textes << Texte{QStringLiteral("Back"), QRectF(0.03, 0.12, 0.05, 0.03)}
               << Texte{QStringLiteral("KEYSCAPE"), QRectF(0.42, 0.11, 0.16, 0.045)}
               << Texte{QStringLiteral("Main"), QRectF(0.74, 0.16, 0.05, 0.03)}
               << Texte{QStringLiteral("Settings"), QRectF(0.8, 0.16, 0.08, 0.03)}
               << Texte{QStringLiteral("Info"), QRectF(0.89, 0.16, 0.04, 0.03)}
               << Texte{QStringLiteral("Factory"), QRectF(0.05, 0.3, 0.08, 0.03)}
               << Texte{QStringLiteral("User"), QRectF(0.05, 0.34, 0.05, 0.03)};
        if (!k->scene.patch.isEmpty())
            textes << Texte{k->scene.patch, QRectF(0.38, 0.165, 0.24, 0.035)};
        if (!k->scene.model.isEmpty())
            textes << Texte{k->scene.model, QRectF(0.4, 0.215, 0.2, 0.025)};
    }
    // Top to bottom, then left to right.
    std::stable_sort(textes.begin(), textes.end(), [](const Texte& a, const Texte& b) {
        // Texts on the same top are ordered by their left edge.
        return a.at.top() != b.at.top() ? a.at.top() < b.at.top() : a.at.left() < b.at.left();
    });
    QList<SimLine> lines;
    for (const Texte& t : textes) {
        SimLine line;
        line.text = t.text;
        // Flips y: a text with top 0.025 and height 0.03 gets a box y of 1 - 0.055 = 0.945.
        line.box = QRectF(t.at.x(), 1.0 - t.at.bottom(), t.at.width(), t.at.height());
        lines << line;
    }
    m_desktop.setRecognizedLines(window, lines);
}

} // namespace tt::sim
