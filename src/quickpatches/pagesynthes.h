#pragma once

// The quick-patches page apart from its widgets: which rows it shows and in what
// order, how they group under their maker, what each row and each maker line
// draws, and the sounds of the open row. Pure functions of the controller's
// published fields (EtatSynthes) and of the page's own state (PageSynthes::Vue);
// the views (quickpatches/view) draw what these give and send the clicks back.
//
// Lists are ordered by Ordre::cle (lower case, code points after canonical
// composition) with stable sorts. Texts are in the interface language.

#include "quickpatches/detailpatches.h"
#include "quickpatches/etatsynthes.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace PageSynthes {

// The page's own state: the open row, the unfolded makers and the old-format
// banks ticked live as long as the page; cacherCrees is the user default
// kCacherCrees.
struct Vue {
    std::optional<QString> ouvert = std::nullopt; // id of the one open row
    QSet<QString> editeursOuverts = {};           // makers whose rows are listed
    QSet<QString> selectionAnciens = {};          // bank keys ticked in the old-format row
    bool cacherCrees = false;                     // hide what has nothing left to make
};

// The user default behind Vue::cacherCrees.
inline const QString kCacherCrees = QStringLiteral("patchesRapidesCacherCrees");

// ---- Rows ------------------------------------------------------------------------------

// The kind of one row, with its payload.
struct Rang {
    enum class Genre { nks, lecteur, kontakt, kontaktAncien, sine };

    Genre genre = Genre::sine;
    NKS::Banque banque = {};       // nks
    EtatSynthes::Ligne ligne = {}; // lecteur

    static Rang deBanque(const NKS::Banque& banque);
    static Rang deLigne(const EtatSynthes::Ligne& ligne);
    static Rang fixe(Genre genre); // kontakt, kontaktAncien or sine

    // "nks" then the bank's id; the player's raw value; "kontakt", "kontaktAncien",
    // "sine". The open row is known by it.
    QString id() const;
    // The group it joins and its first sort key.
    QString editeur() const;
    // Its second sort key (in the interface language for the Arturia instruments
    // and the old-format Kontakt row); the title of the player, NKS and SINE rows.
    QString nom() const;

    friend bool operator==(const Rang&, const Rang&) = default;
};

// The rows to show: those that exist (open Kontakt instruments; old-format ones
// with Kontakt 8; SINE instruments; each NKS bank; each player line), without
// those that have nothing left to make when cacherCrees is set, sorted by maker
// then name; equal keys keep that order.
QList<Rang> rangs(const EtatSynthes& s, bool cacherCrees);

// The rows of one maker (its name exactly, letter case included), in row order.
struct Groupe {
    QString editeur;
    QList<Rang> rangs;
};

// Sorted rows grouped by maker; groups by their maker's key, then (two makers that
// differ only in letter case) by their names' code points.
QList<Groupe> groupes(const QList<Rang>& rangs);

// ---- The list --------------------------------------------------------------------------

// One item of the list region, top to bottom.
struct Item {
    enum class Genre {
        tri,        // the Kontakt sort's progress line (texte)
        aucun,      // "Aucun de ces lecteurs trouvé sur ce Mac." (texte)
        separateur, // a divider before every group but the first
        editeur,    // the line of a maker with two rows or more
        rangee,     // one row
        detail,     // what lies under the open row
    };

    Genre genre = Genre::rangee;
    QString texte = {};       // tri, aucun
    QString editeur = {};     // separateur, editeur: the group's maker
    QList<Rang> rangs = {};   // editeur: the group's rows
    Rang rang = {};           // rangee, detail
    bool montrer = false;     // rangee: the maker column shows the maker

    // Unique within one list: the item's kind and what it stands for.
    QString id() const;
};

// The list region's items.
QList<Item> items(const EtatSynthes& s, const Vue& vue);

// ---- What rows draw ------------------------------------------------------------------

// A creation run of the page is going on (player, SINE, NKS, direct Kontakt,
// old-format).
bool occupe(const EtatSynthes& s);

// A row's or a maker line's action area.
struct Action {
    enum class Genre { rien, progression, bouton, fait };

    Genre genre = Genre::rien;
    qint64 valeur = 0;  // progression: done
    qint64 total = 1;   // progression: the bar's total, at least 1
    QString texte = {}; // progression: "done / total" (unclamped) or the step; bouton: label; fait: "Tous créés"
    bool etape = false; // progression: texte is the run's current step, not the numbers
    qint64 n = 0;       // bouton: how many the label counts
    bool actif = false; // bouton: enabled
    QString note = {};  // bouton: a warning shown before it, with "clock.arrow.circlepath"
    QString aide = {};  // bouton: the hover help of the button and its warning

    friend bool operator==(const Action&, const Action&) = default;
};

Action progression(const EtatSynthes::Avancement& avancement);
Action bouton(qint64 n, bool actif);
Action toutCree();

// One row's line: maker column, title (the open toggle), count, action, result.
struct Anatomie {
    QString id;             // open key
    QString cleBilan;       // the key of its result in bilan
    QString editeur;        // maker column; empty when not shown
    QString titre;
    bool ouvert = false;    // chevron down
    QString compte;
    Action action;
    QString resultat;       // bilan's text, or empty

    friend bool operator==(const Anatomie&, const Anatomie&) = default;
};

// The old-format Kontakt row shows its run's step, not the numbers, beside the
// bar; its button warns that Kontakt 8 opens and counts what one press makes
// (plafond, quickpatches/panneauanciens.h).
Anatomie anatomie(const EtatSynthes& s, const Rang& rang, bool montrer, const Vue& vue);

// A maker line's figures.
struct Editeur {
    QString editeur;
    bool ouvert = false;
    qint64 sons = 0;
    QList<NKS::Banque> banques = {};  // of its NKS rows, in row order
    qint64 nouveauxNKS = 0;
    bool mixte = false;               // a row that is not an NKS bank
    QString resume;                   // the rows' names joined by ", "
    QString aide;                     // "%ld bibliothèques : " and the names
    QString compte;                   // "%ld sons"
    Action action;                    // creation column
    QList<NKS::Banque> aCreer = {};   // what its button hands to creerNKS: banks with new presets

    friend bool operator==(const Editeur&, const Editeur&) = default;
};

Editeur editeur(const EtatSynthes& s, const QString& nom, const QList<Rang>& rangs, const QSet<QString>& ouverts);

// ---- Detail ---------------------------------------------------------------------------

// Where each kind of patch goes, for the existence tests of the detail.
struct Destinations {
    std::function<QString(Synthes::Lecteur, const Synthes::Preset&)> lecteur;
    std::function<QString(const NKS::Preset&)> nks;
    std::function<QString(const Patch&)> sine;

    // The program's: the players' through the quick-patches services
    // (tt::servicesRapides()), the NKS and SINE Player writers' own.
    static Destinations programme();
};

// One element per preset: id its position, group "dossier · catégorie" (or the
// category), made when something is at its destination.
QList<DetailPatches::Element> elements(const EtatSynthes::Ligne& ligne, const Destinations& destinations);
// One element per preset: id its file, group its category; not possible without a
// format; made when the bank lists it as done or something is at its destination.
QList<DetailPatches::Element> elements(const NKS::Banque& banque, const Destinations& destinations);
// One element per SINE instrument (tous): to make when it is among sine and
// nothing is at its destination, else made.
QList<DetailPatches::Element> elementsSine(const QList<Patch>& tous, const QList<Patch>& sine,
                                          const Destinations& destinations);

// One element per open-format Kontakt instrument (id its path, group its bank):
// to make while its path is among restants, else made.
QList<DetailPatches::Element> elementsKontakt(const QList<InstrumentDisque>& kontakt,
                                              const QList<InstrumentDisque>& restants);

// The elements of an open row; none for the old-format Kontakt row, which opens
// its bank panel instead (quickpatches/panneauanciens.h).
std::optional<QList<DetailPatches::Element>> elements(const EtatSynthes& s, const Rang& rang,
                                                      const Destinations& destinations);

} // namespace PageSynthes
