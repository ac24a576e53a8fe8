#pragma once

// The vendor detail and the family detail, apart from their widgets: the rows of
// their vendor and bank columns, what a click on a row chooses, and the context
// menu of a bank row (reveal, create the bank's patches, rename, give the bank its
// name of origin back).
//
// Both details keep no state of their own: the chosen vendor and bank are the
// state's editeur and banque, shared with every other view.

#include "library/bibliotheque.h"

#include <QList>
#include <QString>

#include <optional>

class Etat;

namespace Details {

// One row of a column.
struct Ligne {
    QString titre;
    qsizetype coches = 0;
    qsizetype total = 0;
    bool choisi = false;
    friend bool operator==(const Ligne&, const Ligne&) = default;
};

// ---- Vendor detail --------------------------------------------------------------
// One row per bank of the vendor, in the library's order; chosen when it is the
// state's bank.
QList<Ligne> banquesEditeur(const Etat& etat, const QString& editeur);
// The patches of the open bank (empty when none is open or the vendor lacks it).
QList<Patch> patchesOuverts(const Etat& etat, const QString& editeur);

// ---- Family detail --------------------------------------------------------------
// The vendors of a family, each with its banks (entries) in the library's order.
struct Groupe {
    QString editeur;
    QList<Bibliotheque::BanqueFamille> entrees;
    QList<Patch> patches() const;
};
// The vendor groups of the family, vendors in Finder order.
QList<Groupe> groupes(const Bibliotheque& bib, const QString& famille);
// The group of the state's vendor, when the family has it.
const Groupe* groupeChoisi(const QList<Groupe>& groupes, const Etat& etat);
// The entry of the state's bank within a group (the first of that name).
const Bibliotheque::BanqueFamille* entreeChoisie(const Groupe& groupe, const Etat& etat);

QList<Ligne> lignesEditeurs(const Etat& etat, const QList<Groupe>& groupes);
QList<Ligne> lignesBanques(const Etat& etat, const Groupe& groupe);
// A bank's title: its name, or the vendor's when the name is empty.
QString titre(const Bibliotheque::BanqueFamille& entree);

// A click on a vendor: it becomes the state's vendor, with its only bank chosen
// when it has exactly one in the family, else no bank.
void choisirEditeur(Etat& etat, const Groupe& groupe);
// A click on a bank.
void choisirBanque(Etat& etat, const QString& banque);

// ---- Bank context menu ------------------------------------------------------------
struct Menu {
    bool creation = false;       // only on the disk-instruments tab
    bool creationActive = false; // something to make and no run going on
    QString texteCreation;
    QList<Patch> candidats;
    std::optional<QString> origine; // the bank's name before the user renamed it
    QString texteOrigine;
};
Menu menu(const Etat& etat, const QString& editeur, const QString& banque, const QList<Patch>& patches);

// "Afficher dans le Finder".
void reveler(Etat& etat, const QList<Patch>& patches);
// "Renommer la banque…": the state's rename prompt opens on the bank.
void renommer(Etat& etat, const QString& editeur, const QString& banque);
// "Revenir au nom d’origine": the bank takes its name of origin back, and the open
// bank follows it when it was this one.
void revenir(Etat& etat, const QString& editeur, const QString& banque, const QString& origine);

// The placeholders.
QString choisirUneBanque();
QString choisirUnEditeur();

} // namespace Details
