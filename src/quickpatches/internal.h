#pragma once

// What the controller's operations share, apart from its header.

#include "quickpatches/resume.h"
#include "quickpatches/services.h"

#include "platform/errors.h"

#include <QFileInfo>
#include <QString>

#include <exception>

namespace Rapides {

// Priorities of the controller's tasks on the thread pool (the higher first).
inline constexpr int kUtilitaire = 0;   // detection, sort
inline constexpr int kUtilisateur = 1;  // the runs the user started

// Whether something (a file, a bundle folder) stands at a destination.
inline bool existe(const QString& chemin)
{
    return !chemin.isEmpty() && QFileInfo::exists(chemin);
}

// The text of an error for the user: a run error's description, else what().
inline QString raison(const std::exception& e)
{
    const auto* erreur = dynamic_cast<const tt::RunError*>(&e);
    return erreur ? erreur->description() : QString::fromUtf8(e.what());
}

// Makes the patch of one Kontakt instrument and counts it in the run's summary:
// written (its "bank ▸ name" among the names, counted apart when made with its
// fingerprint), skipped because a patch already stood there, or failed (its
// "name : reason" among the errors).
inline void fabriquerKontakt(const tt::IServicesRapides::CreateurKontakt& creer, const InstrumentDisque& instrument,
                             const QString& editeur, const std::optional<QString>& source, ResumeRun& resume,
                             QStringList& noms)
{
    try {
        const KontaktRapide::Creation creation = creer(instrument, editeur, source);
        if (creation.ecrit()) {
            ++resume.faits;
            if (creation.ajuste)
                ++resume.avecEmpreinte;
            noms << instrument.banque + QStringLiteral(" ▸ ") + instrument.nom;
        } else {
            // A patch already stood there: nothing was written for this one.
            ++resume.deja;
        }
    } catch (const std::exception& e) {
        resume.erreurs << instrument.nom + QStringLiteral(" : ") + raison(e);
    }
}

} // namespace Rapides
