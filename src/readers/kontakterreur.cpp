/*
 * Maps each Erreur reason to its fixed French text. The constructor hands the translated text to
 * Patches::ErreurTexte once, when the error is made. texte() rebuilds the untranslated French text
 * from the stored reason on each call. Both go through the one switch in texteDe.
 */
#include "readers/kontakterreur.h"

#include "platform/localisation.h"

namespace KontaktRapide {

namespace {

// The French text of each reason, or its translation. Each text stands inside a
// tr() call of its own so that the translation check sees it.
QString texteDe(Erreur::Motif motif, bool traduire)
{
    // Every reason has a case that returns. The empty return after the switch is reached only for
    // a value outside the enumeration.
    switch (motif) {
    case Erreur::Motif::illisible:
        return traduire ? ::tr("illisible") : QStringLiteral("illisible");
    case Erreur::Motif::formatNonReconnu:
        return traduire ? ::tr("format non reconnu") : QStringLiteral("format non reconnu");
    case Erreur::Motif::ancienFormat:
        return traduire ? ::tr("ancien format Kontakt") : QStringLiteral("ancien format Kontakt");
    case Erreur::Motif::pasUnInstrument:
        return traduire ? ::tr("pas un instrument Kontakt") : QStringLiteral("pas un instrument Kontakt");
    case Erreur::Motif::sansDonnees:
        return traduire ? ::tr("instrument sans données") : QStringLiteral("instrument sans données");
    case Erreur::Motif::nonCompressees:
        return traduire ? ::tr("données non compressées") : QStringLiteral("données non compressées");
    case Erreur::Motif::tailleInvraisemblable:
        return traduire ? ::tr("taille invraisemblable") : QStringLiteral("taille invraisemblable");
    case Erreur::Motif::structureInattendue:
        return traduire ? ::tr("structure inattendue") : QStringLiteral("structure inattendue");
    case Erreur::Motif::horsLimites:
        return traduire ? ::tr("hors limites") : QStringLiteral("hors limites");
    case Erreur::Motif::vide:
        return traduire ? ::tr("vide") : QStringLiteral("vide");
    case Erreur::Motif::fastlzTronque:
        return traduire ? ::tr("FastLZ tronqué") : QStringLiteral("FastLZ tronqué");
    case Erreur::Motif::fastlzInvalide:
        return traduire ? ::tr("FastLZ invalide") : QStringLiteral("FastLZ invalide");
    case Erreur::Motif::gabaritIntrouvable:
        return traduire ? ::tr("gabarit introuvable") : QStringLiteral("gabarit introuvable");
    case Erreur::Motif::gabaritIllisible:
        return traduire ? ::tr("gabarit illisible") : QStringLiteral("gabarit illisible");
    case Erreur::Motif::gabarit:
        return traduire ? ::tr("gabarit") : QStringLiteral("gabarit");
    case Erreur::Motif::banqueProtegee:
        return traduire ? ::tr("banque protégée") : QStringLiteral("banque protégée");
    case Erreur::Motif::structureInstrument:
        return traduire ? ::tr("structure d'instrument inattendue") : QStringLiteral("structure d'instrument inattendue");
    case Erreur::Motif::ecriturePatch:
        return traduire ? ::tr("écriture du patch") : QStringLiteral("écriture du patch");
    }
    return {};
}

} // namespace

// The base receives the text translated into the language current at construction. m_motif keeps
// the reason, so texte() and operator== work from it rather than from the text.
Erreur::Erreur(Motif motif)
    : Patches::ErreurTexte(texteDe(motif, true))
    , m_motif(motif)
{
}

// Recomputed from m_motif on each call, so the result does not depend on the language the error
// was made in.
QString Erreur::texte() const
{
    return texteDe(m_motif, false);
}

} // namespace KontaktRapide
