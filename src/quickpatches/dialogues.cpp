#include "quickpatches/dialogues.h"

#include "platform/registry.h"

#include <QGuiApplication>
#include <QWindow>

namespace tt {

QList<FenetreApp> DialoguesPlateforme::fenetres()
{
    QList<FenetreApp> out;
    if (!qGuiApp)
        return out;
    const QWindow* focus = QGuiApplication::focusWindow();
    for (QWindow* w : QGuiApplication::topLevelWindows())
        out << FenetreApp{reinterpret_cast<quintptr>(w), w->title(), w == focus, false, w->isVisible()};
    return out;
}

void DialoguesPlateforme::feuille(const FenetreApp&, const AlertRequest& alerte, std::function<void(int)> ensuite)
{
    // The program's sheet opens on the active window, which is the one chosen
    // whenever there is a key window.
    dialogs().alertSheet(alerte, std::move(ensuite));
}

int DialoguesPlateforme::modale(const AlertRequest& alerte)
{
    return dialogs().alert(alerte);
}

IDialoguesRapides& dialoguesRapides()
{
    return service<IDialoguesRapides, DialoguesPlateforme>();
}

} // namespace tt
