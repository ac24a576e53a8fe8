#pragma once

// An on/off chip of the tidy actions: a check mark (on) or a circle (off) and the
// action's name in small capitals, blue and outlined when on, dim when off. A
// click flips it; it is disabled while a run of its window is under way, with the
// tooltip "Cliquez pour activer ou désactiver cette action".
//
// It is a checkable button that knows nothing of the window's state: whoever shows
// it says whether it is on and whether it may be flipped (the state's views bind
// it to one of the state's options).

#include <QAbstractButton>

class PuceAction final : public QAbstractButton {
    Q_OBJECT

public:
    // titre is a French key, shown translated. Off until checked.
    explicit PuceAction(const QString& titre, QWidget* parent = nullptr);

    // The text drawn: the translated title in capitals.
    QString texteAffiche() const;
    // The symbol drawn: "checkmark" when on, "circle" when off.
    QString symbole() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_titre;
};
