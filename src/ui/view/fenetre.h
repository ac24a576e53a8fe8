#pragma once

// The windows of the application. Every window shows its own main view, with its
// own state; the first opens at 1280 × 860 points and none can be made smaller
// than its content. Command-N (Ctrl+N) opens another one. Closing a window deletes
// it with its state; the application ends with its last window.

#include <QMainWindow>

class ContentView;

class FenetrePrincipale final : public QMainWindow {
    Q_OBJECT

public:
    explicit FenetrePrincipale(QWidget* parent = nullptr);

    ContentView* contenu() const { return m_contenu; }

private:
    ContentView* m_contenu = nullptr;
};

namespace GroupeFenetres {
// Opens (and shows) one more window.
FenetrePrincipale* ouvrir();
// The windows open now, oldest first.
QList<FenetrePrincipale*> fenetres();
} // namespace GroupeFenetres
