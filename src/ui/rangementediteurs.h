#pragma once

// The vendor grid, apart from its widgets: its cards, what a drop onto a card does,
// the rename and new-folder prompts, the undo header and opening a vendor.
//
// Grouping, renaming and emptying change only the library's vendor table and user
// folders (never a file on disk beside them), each recorded first as an undo step
// by the library, which then reloads.

#include "library/bibliotheque.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Etat;

namespace RangementEditeurs {

// One card: a vendor or user folder of the library's current tab.
struct Carte {
    QString nom;
    qsizetype banques = 0; // entries of bib.banques(nom)
    qsizetype coches = 0;  // ticked patches of that vendor
    friend bool operator==(const Carte&, const Carte&) = default;
};

// The cards in the library's order of vendors (Finder order, folders included).
QList<Carte> cartes(const Etat& etat);

// The texts a plain-text drop delivers: its lines, without empty ones.
QStringList textes(const QString& texteDepose);
// The vendor a drop onto the card cible groups: the first text, unless there is
// none or it is the card itself (the drop is then refused).
std::optional<QString> source(const QStringList& textes, const QString& cible);
// The drop: groups the source into cible. False when refused (nothing recorded).
bool deposer(Bibliotheque& bib, const QStringList& textes, const QString& cible);

// A click on a card: the vendor opens on its first bank (none when it has none).
void ouvrir(Etat& etat, const QString& editeur);

// The rename prompt's "Renommer": the old name goes into a folder bearing the new
// name (a blank or unchanged name does nothing).
void renommer(Bibliotheque& bib, const QString& ancien, const QString& nom);
// The new-folder prompt's "Créer".
void creerDossier(Bibliotheque& bib, const QString& nom);
// "Sortir ce que j’ai rangé ici".
void vider(Bibliotheque& bib, const QString& dossier);

// The history menu: its title, and one item per step (time in the short style of
// the locale, " · ", the step's text).
QString titreHistorique(qsizetype pas);
QString ligneHistorique(const Bibliotheque::Rangement& pas);

// The header line: the hint while the history is empty; otherwise the newest
// step's text with the undo button, and the history menu (newest first) from two
// steps on.
struct Entete {
    bool indice = true;
    QString dernier;
    bool menu = false;
    QString titreMenu;
    QStringList items;
    friend bool operator==(const Entete&, const Entete&) = default;
};
Entete entete(const Bibliotheque& bib);
QString indice();

// Texts of a card: the bank count (shown in capitals) and the accessibility label.
QString libelleBanques(qsizetype banques);
QString accessibilite(const Carte& carte);

} // namespace RangementEditeurs
