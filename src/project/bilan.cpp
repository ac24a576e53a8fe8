#include "project/bilan.h"

#include "platform/localisation.h"

#include <utility>

namespace ProjetDirect {

Erreur::Erreur(Cas cas, QString texte, qint64 nombre)
    : m_cas(cas)
    , m_texte(std::move(texte))
    , m_nombre(nombre)
{
}

Erreur Erreur::illisible(const QString& quoi) { return Erreur(Cas::illisible, quoi, 0); }
Erreur Erreur::tropDePistes(qint64 libres) { return Erreur(Cas::tropDePistes, {}, libres); }
Erreur Erreur::patch(const QString& nom) { return Erreur(Cas::patch, nom, 0); }
Erreur Erreur::squelette() { return Erreur(Cas::squelette, {}, 0); }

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

ErreurFichier::ErreurFichier(Operation operation, QString chemin, const tt::FileResult& echec)
    : ErreurFichier(operation, std::move(chemin), echec.detail().isEmpty() ? echec.text() : echec.detail())
{
}

QString ErreurFichier::description() const
{
    if (m_operation == Operation::lecture)
        return ::tr("Impossible de lire « %@ » : %@", m_chemin, m_message);
    return ::tr("Impossible d’écrire « %@ » : %@", m_chemin, m_message);
}

} // namespace ProjetDirect
