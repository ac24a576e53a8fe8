#pragma once

// Reading the menus a view shows, for the interface's tests (header only).

#include <QAction>
#include <QMenu>
#include <QString>
#include <QStringList>

namespace menus {

// The menu's item texts in order, a separator as "—".
inline QStringList textes(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return out;
}

// The menu's item of this text, or null.
inline QAction* action(QMenu* menu, const QString& texte)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == texte)
            return a;
    }
    return nullptr;
}

} // namespace menus
