#pragma once

// A segmented picker: a row of labelled segments in one rounded frame, exactly one
// chosen. The chosen segment is drawn raised; a click on another one chooses it
// and emits choisi() (setIndex() does not).

#include <QStringList>
#include <QWidget>

class Segments final : public QWidget {
    Q_OBJECT

public:
    explicit Segments(const QStringList& libelles, QWidget* parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index);
    const QStringList& libelles() const { return m_libelles; }
    void setLibelle(int index, const QString& libelle);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void choisi(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF segment(int index) const;

    QStringList m_libelles;
    int m_index = 0;
};
