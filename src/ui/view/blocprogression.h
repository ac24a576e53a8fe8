#pragma once

// The progress and result of a window's run, as the template panel and the tidy
// screen show them under their button: the current step (monospaced, muted) while
// there is one, the summary (green after a success, amber otherwise; selectable,
// wrapped) while there is one, and the last 200 lines of the journal, oldest
// first, in a selectable scroll area, while it holds any. Each part hides when
// empty. Journal lines arrive one by one: the area is redrawn once per batch.
// A summary set from another screen (a refusal on step 1, say) is not shown here.

#include "ui/parcours.h"

#include <QWidget>

class Etat;
class QLabel;
class QPlainTextEdit;

class BlocProgression final : public QWidget {
    Q_OBJECT

public:
    // hauteurJournal: the journal's height, fixed, or at most that when !fixe.
    // ici: the screen the block is on.
    BlocProgression(Etat& etat, Parcours::Ecran ici, int hauteurJournal, bool fixe, QWidget* parent = nullptr);

    QLabel* etape() const { return m_etape; }
    QLabel* bilan() const { return m_bilan; }
    QPlainTextEdit* journal() const { return m_journal; }
    // The lines the journal shows now.
    QStringList lignes() const;

private:
    void actualiser();
    void actualiserJournal();

    Etat& m_etat;
    const Parcours::Ecran m_ici;
    QLabel* m_etape = nullptr;
    QLabel* m_bilan = nullptr;
    QPlainTextEdit* m_journal = nullptr;
    const int m_hauteur;
    const bool m_fixe;
    bool m_journalPrevu = false;
};
