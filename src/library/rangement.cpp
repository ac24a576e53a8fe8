// The user's vendor folders as the views change them, each change recorded first
// as an undo step holding both files as they were.

#include "library/bibliotheque.h"

#include "platform/clock.h"
#include "platform/localisation.h"
#include "platform/text.h"

// Takes a snapshot of the vendor folders before the caller changes them; the newest step comes
// first, and the oldest steps are dropped beyond kPasHistorique.
void Bibliotheque::noter(const QString& texte)
{
    Rangement pas;
    pas.id = QUuid::createUuid();
    pas.texte = texte;
    pas.date = tt::clock().now();
    pas.avant = Editeurs::instantane();
    m_historique.prepend(pas);
    while (m_historique.size() > kPasHistorique)
        m_historique.removeLast();
    Q_EMIT historiqueChanged();
}

void Bibliotheque::regrouper(const QString& editeur, const QString& dossier, const std::optional<QString>& texte)
{
    const QString e = tt::text::nfc(editeur);
    const QString d = tt::text::nfc(tt::text::trim(dossier));
    // A blank folder or one equal to the vendor records nothing, so renaming a vendor to its own
    // name leaves no step.
    if (d.isEmpty() || d == e)
        return;
    // The step is recorded before associer, so its snapshot holds the folders as they were before
    // the change.
    noter(texte ? *texte : ::tr("« %@ » rangé dans « %@ »", e, d));
    Editeurs::associer(e, d);
    recharger();
}

void Bibliotheque::renommerEditeur(const QString& ancien, const QString& nouveau)
{
    const QString a = tt::text::nfc(ancien);
    regrouper(a, nouveau, ::tr("« %@ » renommé « %@ »", a, tt::text::nfc(tt::text::trim(nouveau))));
}

void Bibliotheque::nouveauDossier(const QString& nom)
{
    const QString n = tt::text::nfc(tt::text::trim(nom));
    if (n.isEmpty())
        return;
    noter(::tr("dossier « %@ » créé", n));
    Editeurs::ajouterDossier(n);
    recharger();
}

void Bibliotheque::vider(const QString& dossier)
{
    const QString d = tt::text::nfc(dossier);
    noter(::tr("« %@ » vidé", d));
    Editeurs::dissocier(d);
    recharger();
}

void Bibliotheque::annuler()
{
    if (m_historique.isEmpty())
        return;
    annuler(m_historique.first());
}

// Undoing a step restores the snapshot taken before it and removes that step and every newer one:
// with C, B, A held newest first, undoing B leaves only A. An id no longer in the history does
// nothing.
void Bibliotheque::annuler(const Rangement& jusqua)
{
    const auto it = std::find_if(m_historique.cbegin(), m_historique.cend(),
                                 [&](const Rangement& r) { return r.id == jusqua.id; });
    if (it == m_historique.cend())
        return;
    const qsizetype position = it - m_historique.cbegin();
    const Editeurs::Instantane avant = it->avant;
    Editeurs::restaurer(avant);
    m_historique.remove(0, position + 1);
    Q_EMIT historiqueChanged();
    recharger();
}
