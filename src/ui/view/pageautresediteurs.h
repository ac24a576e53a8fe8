#pragma once

// The sheet for the instruments the program cannot read (other players and
// vendors): how to make their Logic patches by hand, with the sibling capture
// application TesmoraDeck (its card says whether it is open, installed or where to
// get it) or in Logic alone. It only informs: "Close" or Escape closes it.

#include <QDialog>

class BoutonPlein;
class QLabel;

class PageAutresEditeurs final : public QDialog {
    Q_OBJECT

public:
    explicit PageAutresEditeurs(QWidget* parent = nullptr);

    // The footer of the TesmoraDeck card.
    QLabel* statutDeck() const { return m_statutDeck; }
    BoutonPlein* fermer() const { return m_fermer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_statutDeck = nullptr;
    BoutonPlein* m_fermer = nullptr;
};
