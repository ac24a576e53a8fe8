#pragma once

// The tidy's records: the choices it is given (ProjetOptions), what it did
// (ProjetBilan) and the tracks it lists for the builder's stack tidying
// (PisteRangee). Plain values that travel by copy; the state object builds the
// options and turns the result into its summary line (see tt::IOrganisateur).
//
//   ProjetOptions options = ProjetOptions::parDefaut();   // importerFX from the user default
//   options.choisirImporterFX(true);                      // stored for the next tidy
//   ProjetOptions seul{true, true, true, true, true, true, true, false, false, false};

#include <QList>
#include <QString>
#include <QStringList>

// One track of a tidied project: its name, family key and bank.
struct PisteRangee {
    QString nom;
    QString famille;
    QString banque;

    friend bool operator==(const PisteRangee&, const PisteRangee&) = default;
};

// The ten choices of a tidy, in this order (aggregate initialisation follows it).
struct ProjetOptions {
    bool creerStems = true;        // install the stems and the premaster
    bool renommer = true;          // rename tracks that bear Logic's default names
    bool styler = true;            // carried with the others; no pass reads it
    bool couleurs = true;          // family colours
    bool icones = true;            // family track icons
    bool router = true;            // output buses of the families' stems
    bool ecraser = true;           // also tracks the user named or routed elsewhere
    bool grouper = false;          // Logic groups named after the stems
    bool pistesSansRegion = false; // rename without looking for regions; list the tracks kept
    bool importerFX = false;       // with creerStems, the effect returns of the template

    // The defaults: every choice on except grouper and pistesSansRegion, and
    // importerFX as the user default "importerFX" holds it (off when absent).
    static ProjetOptions parDefaut();
    // Sets importerFX and stores it under the user default "importerFX".
    void choisirImporterFX(bool valeur);

    friend bool operator==(const ProjetOptions&, const ProjetOptions&) = default;
};

// The result of a tidy, in this order; everything 0, false or empty to begin with.
struct ProjetBilan {
    qint64 stemsCrees = 0;     // stem strips the stems pass installed
    bool premasterCree = false; // the premaster strip is in place
    qint64 renommees = 0;      // tracks given their instrument's name
    qint64 routees = 0;        // tracks routed to their stem, counted per group
    qint64 ignorees = 0;       // tracks the track pass left untouched by its rules
    qint64 vides = 0;          // tracks without an instrument
    qint64 groupees = 0;       // tracks given to a Logic group, counted per group
    QStringList nonLues;       // tracks whose instrument was not read
    QStringList aVerifier;     // tracks to check by hand
    QList<PisteRangee> pistes; // the tracks tidied, in project order

    friend bool operator==(const ProjetBilan&, const ProjetBilan&) = default;
};
