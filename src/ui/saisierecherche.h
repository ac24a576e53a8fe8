#pragma once

// What the search field does, apart from its widget: it keeps the text being
// typed and hands it to the window's search (Etat::recherche) 250 ms after the
// last change, through the program's clock, so that the library search does not
// run at every keystroke. Each change drops the search still waiting; an empty
// text empties the search at once; the clear button empties both at once. When
// the search is emptied elsewhere (the search results' own button), the text
// empties too.
//
// The wait starts again each time the field comes on screen, with the text it
// holds (a new field is empty, so it clears any search left behind), and is
// dropped when the field goes.

#include "ui/differe.h"

#include <QObject>
#include <QString>

#include <chrono>

class Etat;

class SaisieRecherche final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDelai{250};

    explicit SaisieRecherche(Etat& etat, QObject* parent = nullptr);
    ~SaisieRecherche() override;

    const QString& texte() const { return m_texte; }
    // The user changed the text.
    void setTexte(const QString& texte);
    // The clear button: the text and the search empty, without waiting.
    void effacer();
    // The field came on screen / went away.
    void apparition();
    void disparition();
    // Whether a search is waiting for its delay.
    bool enAttente() const { return m_attente.enAttente(); }

Q_SIGNALS:
    // The text changed by something other than setTexte (the clear button, or the
    // search emptied elsewhere); the field shows it.
    void texteChanged(const QString& texte);

private:
    void planifier();

    Etat& m_etat;
    QString m_texte;
    Differe m_attente;
};
