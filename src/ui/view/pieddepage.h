#pragma once

// The footer of the main window: the library's status line (amber, verbatim) when
// there is one, then on the right the version line and the interface-language
// menu (its label the current code, the current language checked).

#include <QWidget>

class Etat;
class QLabel;
class QMenu;
class QToolButton;

class VuePiedDePage final : public QWidget {
    Q_OBJECT

public:
    explicit VuePiedDePage(Etat& etat, QWidget* parent = nullptr);

    QLabel* message() const { return m_message; }
    QLabel* version() const { return m_version; }
    QToolButton* boutonLangue() const { return m_langue; }
    // The language menu as it would open now.
    QMenu* menuLangues();

private:
    void actualiser();
    void remplirMenu(QMenu* menu);

    Etat& m_etat;
    QLabel* m_message = nullptr;
    QLabel* m_version = nullptr;
    QToolButton* m_langue = nullptr;
};
