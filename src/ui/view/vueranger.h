#pragma once

// The tidy screen (mode "tidy", developer configuration only): it tidies the
// project open in Logic. Three chips switch the tidy's actions (name, colour,
// routing; kept in the user defaults), one button starts the run, and the run's
// step, summary and journal follow. The screen keeps no state of its own: the
// refusals (no permission, no action chosen) are the state's, shown as an amber
// summary.

#include <QList>
#include <QWidget>

class BlocProgression;
class BoutonPlein;
class Etat;
class PuceAction;

class VueRanger final : public QWidget {
    Q_OBJECT

public:
    explicit VueRanger(Etat& etat, QWidget* parent = nullptr);

    const QList<PuceAction*>& puces() const { return m_puces; }
    BoutonPlein* bouton() const { return m_bouton; }
    BlocProgression* progression() const { return m_progression; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void actualiser();

    Etat& m_etat;
    QList<PuceAction*> m_puces;
    BoutonPlein* m_bouton = nullptr;
    BlocProgression* m_progression = nullptr;
};
