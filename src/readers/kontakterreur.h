#pragma once

// The one error of the Kontakt instrument readers. Each reason has a fixed French
// text; like every patch writer's error, it carries that text translated into the
// interface language when the error is made (description(), what()). Callers that
// treat a reason apart (an old container format goes to the resave route) test
// motif(), never the text.

#include "patches/erreur.h"

#include <QString>

namespace KontaktRapide {

class Erreur : public Patches::ErreurTexte {
public:
    enum class Motif {
        illisible,             // "illisible": the file cannot be read
        formatNonReconnu,      // "format non reconnu": too short, or no "hsin" tag
        ancienFormat,          // "ancien format Kontakt": an older container format
        pasUnInstrument,       // "pas un instrument Kontakt": no instrument child
        sansDonnees,           // "instrument sans données": no data child or program frame
        nonCompressees,        // "données non compressées": the program is not marked compressed
        tailleInvraisemblable, // "taille invraisemblable": a 64-bit size above 2^48, or too large to expand
        structureInattendue,   // "structure inattendue": too many children
        horsLimites,           // "hors limites": a read or slice outside the bytes
        vide,                  // "vide": an empty compressed stream
        fastlzTronque,         // "FastLZ tronqué": a compressed stream cut short
        fastlzInvalide,        // "FastLZ invalide": a match before the start of the output
        gabaritIntrouvable,    // "gabarit introuvable": the template patch or its f02 block is missing
        gabaritIllisible,      // "gabarit illisible": no property list or no "vstdata" in the template strip
        gabarit,               // "gabarit": the template state or program is not laid out as expected
        banqueProtegee,        // "banque protégée": the program does not start with record 0x28
        structureInstrument,   // "structure d'instrument inattendue": record 0x47 or 0x4B missing
        ecriturePatch,         // "écriture du patch": the patch bundle could not be written
    };

    explicit Erreur(Motif motif);

    Motif motif() const { return m_motif; }
    // The French text of the reason, as it stands, whatever the language.
    QString texte() const;

    friend bool operator==(const Erreur& a, const Erreur& b) { return a.m_motif == b.m_motif; }

private:
    Motif m_motif;
};

} // namespace KontaktRapide
