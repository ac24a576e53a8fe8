#pragma once

// The detail of one open row of the quick-patches page: every sound of the row with
// its state (still to make, made, not possible yet), sorted and split into up to
// three titled sections. A plain value: the row decides each element's state, the
// detail sorts, splits and counts; the views draw it (quickpatches/view).

#include <QList>
#include <QString>

class DetailPatches {
public:
    // In this order.
    enum class Etat { aFaire, fait, impossible };

    struct Element {
        QString id;     // unique within the row (a position, a file path, a patch path)
        QString nom;    // the sound's name
        QString groupe; // a second line (folder, category, bank); may be empty
        Etat etat = Etat::aFaire;

        friend bool operator==(const Element&, const Element&) = default;
    };

    // The columns of every section's grid: as many as fit at their smallest width,
    // widened up to their largest, left-aligned.
    struct Grille {
        int minimum = 270;
        int maximum = 400;
        int ecart = 14; // between columns

        friend bool operator==(const Grille&, const Grille&) = default;
    };

    // The elements of one state, in sorted order.
    struct Partition {
        QList<Element> aFaire;
        QList<Element> faits;
        QList<Element> impossibles;
    };

    // One titled section: its title counts every element, its grid shows the first
    // kCellesMax.
    struct Section {
        Etat etat = Etat::aFaire;
        QString titre;
        qsizetype total = 0;
        QList<Element> elements;
    };

    // The most cells a section draws.
    static constexpr qsizetype kCellesMax = 1500;

    bool cacherFaits = false; // no section for the elements made
    QList<Element> elements;  // in the row's order
    Grille grille;            // the standard grid unless given

    DetailPatches() = default;
    DetailPatches(bool cacherFaits, QList<Element> elements);
    DetailPatches(bool cacherFaits, QList<Element> elements, Grille grille);

    // The elements by state, then group, then name (lower case, code points after
    // canonical composition); equal ones keep their order. Each key is made once
    // per element.
    QList<Element> tries() const;
    // tries(), split by state.
    Partition partition() const;
    // The sections to draw, in order: to make, made (unless cacherFaits), not
    // possible; none for an empty state. Titles in the interface language.
    QList<Section> sections() const;
    // The same from a partition already made.
    QList<Section> sections(const Partition& partition) const;

    // The line under a cell's name: "format pas encore pris en charge" for an
    // element not possible, else its group (empty: no second line).
    static QString sousTitre(const Element& element);
};
