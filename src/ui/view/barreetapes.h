#pragma once

// The step bar of the header: step 1 "Mes patches" and step 2 "Mon template"
// joined by an arrow, and in the developer configuration (client view off) a rule
// and two more buttons, "Construire dans Logic" and "Ranger le projet". A click
// writes the block's mode into the work mode, without validation. Step 2 is
// disabled, not hidden, while it may not be chosen (a user on step 1 without any
// patch).

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class ModeApp;

// One block of the bar: a numbered step (a capsule) or a developer button.
class BlocEtape final : public QAbstractButton {
    Q_OBJECT

public:
    // A numbered step.
    BlocEtape(int numero, const QString& titre, const QString& cle, QWidget* parent = nullptr);
    // A developer button with its symbol.
    BlocEtape(const QString& titre, const QString& icone, const QString& cle, QWidget* parent = nullptr);

    const QString& cle() const { return m_cle; }
    bool estActif() const { return m_actif; }
    void setActif(bool actif);
    bool estPastille() const { return m_numero > 0; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void preparer();

    int m_numero = 0;
    QString m_icone;
    QString m_cle;
    bool m_actif = false;
};

class BarreEtapes final : public QWidget {
    Q_OBJECT

public:
    explicit BarreEtapes(ModeApp& mode, QWidget* parent = nullptr);

    // Whether step 2 may be chosen (the header computes it).
    void setEtape2Possible(bool possible);
    bool etape2Possible() const { return m_etape2Possible; }

    // The blocks shown, in order.
    QList<BlocEtape*> blocs() const;
    BlocEtape* bloc(const QString& cle) const;

    // Draws the bar again from the mode and the developer gate.
    void actualiser();

private:
    void construire();

    ModeApp& m_mode;
    bool m_etape2Possible = true;
    bool m_avecDev = false;
};
