#pragma once

// The old-format Kontakt row's bank panel apart from its widgets: the old-format
// instruments grouped by bank (EtatSynthes::cleBanque, "maker · bank"), the banks
// in the page's order, the ticked banks that still have something to make, and
// every text the panel shows. Pure functions of the controller's published fields
// and of the page's state (PageSynthes::Vue), made afresh at each drawing of the
// open panel; the views (quickpatches/view/vueanciens.h) draw what they give.

#include "quickpatches/pagesynthes.h"

#include "library/instrumentdisque.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace PageSynthes {

// Instruments grouped by bank key, each group in the order of the list given.
struct ParBanque {
    QStringList cles = {}; // in the order first met
    QHash<QString, QList<InstrumentDisque>> instruments = {};

    // How many instruments the bank holds; 0 for a bank it does not know.
    qint64 nombre(const QString& cle) const;
};

ParBanque parBanque(const QList<InstrumentDisque>& instruments);

// How many instruments one press makes, as its button counts them: all of them
// when the old-format instruments go through the hosted Kontakt, at most one pass
// of the batch resave (EtatSynthes::parPassage) otherwise.
qint64 plafond(qint64 n, bool integre);

// One bank of the panel.
struct BanqueAncienne {
    QString cle;
    qint64 restants = 0; // still without a patch
    qint64 total = 0;

    friend bool operator==(const BanqueAncienne&, const BanqueAncienne&) = default;
};

// Every bank of tous, sorted by its key in lower case (code points after canonical
// composition; equal keys keep the order first met), with its remaining and total
// counts; when cacherCrees, only those with instruments remaining.
QList<BanqueAncienne> banquesAnciennes(const ParBanque& tous, const ParBanque& restants, bool cacherCrees);

// The ticked banks that still have instruments to make: a tick on a finished or
// vanished bank counts for nothing.
QSet<QString> selectionEffective(const QSet<QString>& selection, const ParBanque& restants);
// How many instruments remain in those banks.
qint64 compteSelection(const QSet<QString>& selection, const ParBanque& restants);

// One line of the panel.
struct LigneBanque {
    QString cle;
    qint64 restants = 0;
    qint64 total = 0;
    bool coche = false; // a tick box (restants above 0), ticked
    QString compte;     // "%ld sons" with total
    Action action;      // a button "Créer %ld patch(es)" with its help, else "Tous créés"

    friend bool operator==(const LigneBanque&, const LigneBanque&) = default;
};

// The whole panel.
struct PanneauAnciens {
    QString texte;           // EtatSynthes::texteAncien
    QString consigne;        // how to choose
    QSet<QString> selection; // the effective selection
    qint64 compte = 0;       // instruments remaining in it
    bool boutons = false;    // the header's two buttons show: the selection is not empty
    QString toutDecocher;    // the link that clears every tick
    Action creerSelection;   // "Créer la sélection (%ld)"
    QList<LigneBanque> lignes;

    friend bool operator==(const PanneauAnciens&, const PanneauAnciens&) = default;
};

// The panel for the controller's old-format instruments and the page's ticks;
// integre is the route a press takes (EtatSynthes::integre).
PanneauAnciens panneauAnciens(const EtatSynthes& s, const Vue& vue, bool integre);
// The same on the route the controller takes now.
PanneauAnciens panneauAnciens(const EtatSynthes& s, const Vue& vue);

} // namespace PageSynthes
