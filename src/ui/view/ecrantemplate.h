#pragma once

// The template screen (modes "instant" and "build"): on the left the library
// column (a rounded panel holding the navigation bar, the banners and the browsing
// content), on the right the template panel, 360 points wide.

#include "ui/vueprincipale.h"

#include <QWidget>

#include <optional>

class BandeauLibraries;
class BarreNavigation;
class Etat;
class ModeApp;
class QVBoxLayout;

class EcranTemplate final : public QWidget {
    Q_OBJECT

public:
    EcranTemplate(Etat& etat, ModeApp& mode, QWidget* parent = nullptr);

    BarreNavigation* navigation() const { return m_navigation; }
    QWidget* bandeauPatches() const { return m_bandeauPatches; }
    BandeauLibraries* bandeauLibraries() const { return m_bandeauLibraries; }
    QWidget* contenu() const { return m_contenu; }
    QWidget* panneauTemplate() const { return m_panneau; }

private:
    void actualiser();

    Etat& m_etat;
    QVBoxLayout* m_colonne = nullptr;
    BarreNavigation* m_navigation = nullptr;
    QWidget* m_bandeauPatches = nullptr;
    BandeauLibraries* m_bandeauLibraries = nullptr;
    QWidget* m_contenu = nullptr;
    QWidget* m_panneau = nullptr;
    // What the content shows: its kind and the open family or vendor.
    std::optional<std::pair<VuePrincipale::Contenu, QString>> m_cleContenu;
};
