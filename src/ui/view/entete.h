#pragma once

// The header of the main window: the product logo, the step bar, then on the right
// the help button and the gear menu (library, models, logos, fingerprints, help and
// support commands). The gear menu is made afresh each time it opens, from the
// developer gate and the library's duplicates as they are then.

#include <QWidget>

#include <functional>

class BarreEtapes;
class Etat;
class ModeApp;
class QMenu;
class QToolButton;

class Entete final : public QWidget {
    Q_OBJECT

public:
    // confirmerDoublons opens the window's duplicate-rename confirmation.
    Entete(Etat& etat, ModeApp& mode, std::function<void()> confirmerDoublons, QWidget* parent = nullptr);

    BarreEtapes* barreEtapes() const { return m_etapes; }
    QToolButton* boutonAide() const { return m_aide; }
    QToolButton* boutonReglages() const { return m_reglages; }
    // The gear menu as it would open now.
    QMenu* menuReglages();

private:
    void remplirMenu(QMenu* menu);
    void actualiserEtape2();

    Etat& m_etat;
    ModeApp& m_mode;
    std::function<void()> m_confirmerDoublons;
    BarreEtapes* m_etapes = nullptr;
    QToolButton* m_aide = nullptr;
    QToolButton* m_reglages = nullptr;
};
