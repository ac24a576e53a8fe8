#pragma once

// The answer to the library search: a summary line, then one block per vendor
// (its logo, name, count and "Ouvrir l’éditeur") with one section per bank, each
// patch a check box bound to the template selection. At most 400 patches, drawn
// lazily as rows of a list model (see ui/resultats.h).

#include <QWidget>

class Etat;
class ModeleResultats;
class QListView;

class ResultatsRecherche final : public QWidget {
    Q_OBJECT

public:
    enum class Zone { rien, casePatch, lien };
    struct Element {
        Zone zone = Zone::rien;
        int patch = 0;
        QRect rect; // in the viewport's coordinates
    };

    ResultatsRecherche(Etat& etat, QWidget* parent = nullptr);

    ModeleResultats* modele() const { return m_modele; }
    QListView* vue() const { return m_vue; }
    QList<Element> elements(int ligne) const;
    void cliquer(const QPoint& position);
    QString infobulle(const QPoint& position) const;

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    friend class DelegueResultats;
    QList<Element> elements(const QRect& rect, int ligne) const;
    Element elementA(const QPoint& position, int* ligne) const;
    void colonnes();

    Etat& m_etat;
    ModeleResultats* m_modele = nullptr;
    QListView* m_vue = nullptr;
};
