// Logic's windows as the organiser sees them, and its main window made sure of
// and brought forward.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicui.h"
#include "library/ll.h"
#include "platform/services.h"
#include "platform/text.h"

using namespace tt;

namespace {
// Looks after the first, each 0.5 s apart.
constexpr int kRelances = 11;
} // namespace

QList<AxElement> ProjectOrganizer::windows() const
{
    return logicui::windows(app);
}

AxElement ProjectOrganizer::mainWindow() const
{
    const std::optional<QString> prefixe = projetImpose ? std::optional<QString>(text::nfc(*projetImpose)) : std::nullopt;
    for (const AxElement& w : windows()) {
        const QString titre = str(w, ax::Title);
        if (!LL::fenetrePistes(titre))
            continue;
        if (prefixe && !text::nfc(titre).startsWith(*prefixe))
            continue;
        return w;
    }
    return {};
}

AxElement ProjectOrganizer::ensureMainWindow()
{
    if (const AxElement w = mainWindow(); !w.isNull())
        return w;
    for (int k = 0;; ++k) {
        dormir(0.5);
        if (k == kRelances)
            return {};
        if (const AxElement w = mainWindow(); !w.isNull())
            return w;
        if (k == 0 || k == 5)
            pressMenu({QStringLiteral("Fenêtre"), QStringLiteral("Ouvrir la fenêtre principale")});
    }
}

void ProjectOrganizer::frontMainWindow()
{
    const AxElement w = ensureMainWindow();
    if (w.isNull()) {
        log(QStringLiteral("fenêtre principale introuvable"));
        return;
    }
    // Logic's own choice of the window first; its answer does not matter.
    pressMenu({QStringLiteral("Fenêtre"), str(w, ax::Title)});
    accessibility().setAttribute(w, ax::Main, true);
    accessibility().performAction(w, ax::Raise);
    dormir(0.4);
}
