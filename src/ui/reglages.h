#pragma once

// The gear menu of the header, apart from its widgets: which entries it shows for
// the developer gate and the library's duplicates, in order, with their texts; and
// what each command does.

#include <QList>
#include <QString>

#include <functional>

class Etat;
class ModeApp;

namespace MenuReglages {

enum class Commande {
    modeClient,          // "Afficher comme un client (captures, vidéos)" (a toggle)
    actualiser,          // full rescan of the patch library
    renommerDoublons,    // opens the duplicate-rename confirmation
    modifierStems,       // the stems template project, in Logic
    modifierBus,         // the effect-bus template project, in Logic
    ouvrirModeles,       // the models folder
    revenirModeles,      // the template projects shipped with the application, again
    ouvrirLogos,         // the logos folder
    recupererLogos,      // every vendor logo fetched again
    importerEmpreintes,  // a new fingerprint file
    aide,                // the help window
    verifierReglages,    // the set-up assistant
    diagnostic,          // the support diagnostic
    licences,            // the notices of the third-party works
};

struct Entree {
    enum class Genre { commande, separateur, sousMenu };
    Genre genre = Genre::commande;
    Commande commande = Commande::actualiser;
    QString texte;
    bool cochable = false;
    bool coche = false;
    QList<Entree> enfants; // of a submenu

    static Entree separateur() { return Entree{Genre::separateur, Commande::actualiser, {}, false, false, {}}; }
};

// The entries, top to bottom: the client-view toggle and a separator (developer
// only); "Actualiser la bibliothèque"; the duplicate renaming when there are
// duplicates, with their count; a separator; the submenu of template projects
// (complete configuration only); the submenu "Avancé"; a separator; help, set-up
// check, diagnostic and notices. Texts in the interface language.
QList<Entree> entrees(qsizetype doublons, bool dev, bool complet, bool modeClient);

// The labels, in the interface language.
QString texte(Commande commande, qsizetype doublons = 0);

// Carries a command out for a window. confirmerDoublons opens that window's
// duplicate-rename confirmation.
void executer(Commande commande, Etat& etat, ModeApp& mode, const std::function<void()>& confirmerDoublons);

// The notices page of the third-party works among the resources.
QString pageLicences();

} // namespace MenuReglages
