/*
 * Delays the search field's text by kDelai before handing it to Etat::recherche through a Differe.
 * It also clears the text when the state's search is emptied elsewhere.
 */
#include "ui/saisierecherche.h"

#include "state/etat.h"

SaisieRecherche::SaisieRecherche(Etat& etat, QObject* parent)
    : QObject(parent)
    , m_etat(etat)
{
    // Acts only when the state's search became empty while the field still holds text. The waiting
    // search is dropped so that it cannot bring the old text back.
    connect(&m_etat, &Etat::rechercheChanged, this, [this] {
        if (!m_etat.recherche().isEmpty() || m_texte.isEmpty())
            return;
        m_attente.annuler();
        m_texte.clear();
        Q_EMIT texteChanged(m_texte);
    });
}

SaisieRecherche::~SaisieRecherche() = default;

void SaisieRecherche::setTexte(const QString& texte)
{
    if (texte == m_texte)
        return;
    m_texte = texte;
    planifier();
}

void SaisieRecherche::effacer()
{
    m_attente.annuler();
    const bool change = !m_texte.isEmpty();
    m_texte.clear();
    if (change)
        Q_EMIT texteChanged(m_texte);
    // The search is set even when the text was already empty, so a search left in the state is
    // cleared too.
    m_etat.setRecherche(QString());
}

void SaisieRecherche::apparition()
{
    planifier();
}

void SaisieRecherche::disparition()
{
    m_attente.annuler();
}

// Each call cancels the previous wait first, so only the last change within kDelai reaches the
// state.
void SaisieRecherche::planifier()
{
    m_attente.annuler();
    if (m_texte.isEmpty()) {
        m_etat.setRecherche(QString());
        return;
    }
    // The text as it stands when the delay ends, untrimmed.
    m_attente.lancer(kDelai, [this] { m_etat.setRecherche(m_texte); });
}
