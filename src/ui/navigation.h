#pragma once

// The navigation bar of the library column, apart from its widgets: the way back
// from an open family or vendor (a breadcrumb), or the tab and sorting pickers;
// then the search box and, while the library loads, a spinner.

#include <QString>

class Etat;

struct Navigation {
    enum class Gauche {
        famille, // "Familles" › the open family's name (translated)
        editeur, // "Éditeurs" › the open vendor's name (verbatim)
        choix,   // the pickers and titles below
    };

    Gauche gauche = Gauche::choix;
    // The breadcrumb: its button's text and the name after "›".
    QString retour;
    QString lieu;

    // Mode "build": the tab picker, its two segments with their counts, and the tab.
    bool onglets = false;
    bool ongletPatchesChoisi = true;
    QString ongletPatches;
    QString ongletLibraries;
    // Other modes: the title with the count of patches.
    QString titre;
    // No search: the picker by vendor or by family (and which). A search: the title
    // "Recherche".
    bool rangement = false;
    bool parFamille = false;
    bool recherche = false;

    // The library is loading.
    bool chargement = false;

    friend bool operator==(const Navigation&, const Navigation&) = default;

    // What the bar shows for this state in this work mode. Texts are translated.
    static Navigation de(const Etat& etat, const QString& mode);

    // The breadcrumbs' actions: back to the family grid (closing the family, the
    // vendor and the bank), back to the vendor grid (closing the vendor and the bank).
    static void retourFamilles(Etat& etat);
    static void retourEditeurs(Etat& etat);
    // The tab picker: another tab, with the vendor and the bank closed.
    static void choisirOnglet(Etat& etat, const QString& onglet);
};
