#pragma once

// Above a bank's patch list, on the disk-instruments tab: the button that turns the
// bank's Kontakt and SINE instruments into Logic patches, with a caption of what to
// expect, and, for a bank with Spitfire instruments, a banner explaining why they
// cannot be made yet (see ui/generation.h). Shows nothing on the Logic-patches tab.

#include "library/patch.h"

#include <QWidget>

class Bandeau;
class Etat;
class QLabel;
class QPushButton;

class BoutonGenerer final : public QWidget {
    Q_OBJECT

public:
    BoutonGenerer(Etat& etat, QWidget* parent = nullptr);

    void setPatches(const QList<Patch>& patches);

    Bandeau* bandeau() const { return m_bandeau; }
    QWidget* rangee() const { return m_rangee; }
    QPushButton* bouton() const { return m_bouton; }
    QLabel* legende() const { return m_legende; }

private:
    void actualiser();

    Etat& m_etat;
    QList<Patch> m_patches;
    Bandeau* m_bandeau = nullptr;
    QWidget* m_rangee = nullptr;
    QPushButton* m_bouton = nullptr;
    QLabel* m_legende = nullptr;
};
