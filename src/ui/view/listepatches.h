#pragma once

// The panel in which the user ticks a bank's patches into the template: the title
// with a link that ticks or unticks everything, then the patches in sections (by
// desk or by group), each with its check box and counter, three patches to a row,
// long sections folded. The rows are a list model drawn by a delegate, so that a
// bank of 50,000 patches scrolls as smoothly as one of ten (see
// ui/modelelistepatches.h for the rows and ui/pupitres.h for the rules).
//
// Beside a patch: the duplicate-name sign (a click opens its explanation), the
// fingerprint seal, and the player's badge of a disk instrument; each with its
// tooltip.
//
// A row holds three patches when the list is wide enough for the common names of
// its patches (four in five names whole, with their signs), else two, else one:
// a name is cut only when even one column cannot hold it.

#include "library/patch.h"

#include <QHash>
#include <QPointer>
#include <QStaticText>
#include <QWidget>

class Etat;
class ModeleListePatches;
class QLabel;
class QListView;
class QPushButton;
class TriangleDoublon;

class ListePatches final : public QWidget {
    Q_OBJECT

public:
    // What a point of a row is over.
    enum class Zone { rien, caseSection, casePatch, triangle, sceau, badge, repli };
    struct Element {
        Zone zone = Zone::rien;
        int patch = 0; // its place in the row
        QRect rect;    // in the viewport's coordinates
    };

    ListePatches(Etat& etat, QWidget* parent = nullptr);
    ~ListePatches() override;

    // Shows a list of patches under a title (the unfolded sections are kept).
    void setPatches(const QString& titre, const QList<Patch>& patches);

    ModeleListePatches* modele() const { return m_modele; }
    QListView* vue() const { return m_vue; }
    QLabel* titre() const { return m_titre; }
    QPushButton* lienTout() const { return m_lien; }
    TriangleDoublon* popover() const;

    // The elements of a row as drawn now.
    QList<Element> elements(int ligne) const;
    // The tooltip at a point of the viewport ("" when none).
    QString infobulle(const QPoint& position) const;
    // A click at a point of the viewport.
    void cliquer(const QPoint& position);

    // The width a column needs for the common names of the list shown.
    int largeurCommune() const { return m_largeurCommune; }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    friend class DelegueListePatches;
    QList<Element> elements(const QRect& rect, int ligne) const;
    Element elementA(const QPoint& position, int* ligne) const;
    // The signs drawn after a patch's name, with their widths.
    QList<std::pair<Zone, int>> signesDe(const Patch& p) const;
    // The width of a patch's name in the list's font, measured once.
    qreal largeurNom(const QString& nom) const;
    // The name laid out at the patch font when it was measured lately, else null.
    const QStaticText* texteNom(const QString& nom) const;
    void actualiserLien();
    // Patches to a row for the view's width.
    void ajusterColonnes();

    Etat& m_etat;
    QLabel* m_titre = nullptr;
    QPushButton* m_lien = nullptr;
    QListView* m_vue = nullptr;
    ModeleListePatches* m_modele = nullptr;
    QPointer<TriangleDoublon> m_popover;
    int m_largeurCommune = 0;
    mutable QHash<QString, qreal> m_largeursNoms;
    // The names of the last screens laid out once, drawn without shaping them again.
    mutable QHash<QString, QStaticText> m_textesNoms;
};
