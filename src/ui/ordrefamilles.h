#pragma once

// The family grid, apart from its widgets: one card per stem that holds patches,
// in the user's family order, and what dragging a card onto another does to that
// order. The order covers all eleven stems, those without a card included: a drag
// moves one key within the whole list and the hidden keys keep their places. It is
// the state's ordreFamilles, stored in the user default "ordreFamilles", which the
// template follows when it groups the ticked patches into stacks.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Etat;

namespace OrdreFamilles {

// The symbol of a stem key ("music.note" for a key not in the table).
QString icone(const QString& cle);
// The stem's name in the interface language (the key itself when no stem has it).
QString nom(const QString& cle);

struct Carte {
    QString cle;
    qsizetype patches = 0;
    qsizetype banques = 0;
    qsizetype coches = 0;
    friend bool operator==(const Carte&, const Carte&) = default;
};

// The cards: the keys of etat.ordreFamilles that hold patches, in that order.
QList<Carte> cartes(const Etat& etat);
// "12 patch(es) · 3 banque(s)".
QString comptes(const Carte& carte);

// The order after dropping the texts onto the card cible: the first text moves to
// cible's place (just after it when it came from before, just before it when it
// came from after). Nothing when the drop is refused: no text, the card onto
// itself, a text or a target that is not in the order.
std::optional<QStringList> deplacer(const QStringList& ordre, const QStringList& textes, const QString& cible);
// The drop: the new order goes to the state and to the user default. False when
// refused (nothing changes).
bool deposer(Etat& etat, const QStringList& textes, const QString& cible);

// "Ordre par défaut": the stored order goes, the state takes the default order.
void ordreParDefaut(Etat& etat);

// A click on a card: that family opens, with no vendor and no bank chosen.
void ouvrir(Etat& etat, const QString& cle);

} // namespace OrdreFamilles
