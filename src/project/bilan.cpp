/*
 * Messages and constructors for the project-building report and error types. Raison maps each
 * motif to a translated phrase, some carrying its numbers; Bilan keeps ignored patch names beside
 * their reasons, index for index; the named factories of Erreur fill its case, text, number and
 * reason, and raison() gives a reason only for the cases that have one; ErreurFichier words a
 * failed read or write with its path.
 */
#include "project/bilan.h"

#include "platform/localisation.h"

#include <utility>

namespace ProjetDirect {

QString Raison::texte() const
{
    switch (motif) {
    case Motif::aucune:
        return {};
    case Motif::sansPatch:
        return ::tr("instrument sans patch");
    case Motif::pileTropPetite:
        return ::tr("pile trop petite");
    case Motif::sansPiste:
        return ::tr("plus de piste libre");
    case Motif::introuvable:
        return ::tr("patch introuvable (déplacé ou renommé ?)");
    case Motif::sansTranche:
        return ::tr("patch sans tranche de console « #Root.cst »");
    case Motif::trancheIllisible:
        return ::tr("tranche de console « #Root.cst » illisible");
    case Motif::trancheCourte:
        return ::tr("tranche de console trop courte");
    case Motif::formeNonEcrite:
        // valeur gives the version and taille the byte count in the message.
        return ::tr("tranche de console de version %lld sous une forme de %lld octets que ce programme ne sait pas écrire",
                    valeur, taille);
    case Motif::versionInconnue:
        return ::tr("tranche de console de version %lld non prise en charge", valeur);
    case Motif::formeInconnue:
        return ::tr("tranche de console de forme inconnue");
    case Motif::piste:
        return ::tr("piste du squelette inutilisable");
    case Motif::articulation:
        return ::tr("jeu d’articulations impossible à écrire");
    }
    // Reached only for a value outside the enumeration, as every motif returns inside the switch.
    return {};
}

void Bilan::ignorer(const QString& nom, Raison raison)
{
    // Resizing raisons to the count of names first keeps both lists aligned even when raisons had
    // fallen behind or run ahead, so the new reason lands at its name's index. Example: 3 names
    // and 1 reason: raisons grows to 3 with default reasons, then both reach 4.
    raisons.resize(ignores.size());
    ignores.append(nom);
    raisons.append(raison);
}

Erreur::Erreur(Cas cas, QString texte, qint64 nombre, Raison raison)
    : m_cas(cas)
    , m_texte(std::move(texte))
    , m_nombre(nombre)
    , m_raison(raison)
{
}

Erreur Erreur::illisible(const QString& quoi) { return Erreur(Cas::illisible, quoi, 0); }
Erreur Erreur::tropDePistes(qint64 libres) { return Erreur(Cas::tropDePistes, {}, libres); }
Erreur Erreur::patch(const QString& nom, Raison raison) { return Erreur(Cas::patch, nom, 0, raison); }
Erreur Erreur::squelette() { return Erreur(Cas::squelette, {}, 0); }

Raison Erreur::raison() const
{
    // Too many tracks is reported as the no-free-track reason; every other case except patch gives
    // the empty reason.
    if (m_cas == Cas::tropDePistes)
        return {Raison::Motif::sansPiste};
    return m_cas == Cas::patch ? m_raison : Raison{};
}

QString Erreur::description() const
{
    switch (m_cas) {
    case Cas::illisible:
        return ::tr("Fichier de projet illisible : %@", m_texte);
    case Cas::tropDePistes:
        return ::tr("Le squelette n’a que %lld pistes d’instrument : choisis moins de patchs.", m_nombre);
    case Cas::patch:
        return ::tr("Patch illisible : %@", m_texte);
    case Cas::squelette:
        return ::tr("Le projet squelette est introuvable dans l’application.");
    }
    return {};
}

ErreurFichier::ErreurFichier(Operation operation, QString chemin, QString message)
    : m_operation(operation)
    , m_chemin(std::move(chemin))
    , m_message(std::move(message))
{
}

// The failure's detail is preferred as the message, its full text used when the detail is empty.
ErreurFichier::ErreurFichier(Operation operation, QString chemin, const tt::FileResult& echec)
    : ErreurFichier(operation, std::move(chemin), echec.detail().isEmpty() ? echec.text() : echec.detail())
{
}

QString ErreurFichier::description() const
{
    // Any operation other than lecture is worded as a write.
    if (m_operation == Operation::lecture)
        return ::tr("Impossible de lire « %@ » : %@", m_chemin, m_message);
    return ::tr("Impossible d’écrire « %@ » : %@", m_chemin, m_message);
}

} // namespace ProjetDirect
