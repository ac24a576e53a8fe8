/*
 * Derives the vendor grid's cards and header from Etat and Bibliotheque, and forwards the grid's
 * actions to the library. Drops arrive as plain text and textes() splits them into lines. source()
 * and deposer() use only the first line as the source vendor.
 */
#include "ui/rangementediteurs.h"

#include "state/etat.h"
#include "platform/localisation.h"
#include "platform/text.h"

#include <QLocale>

namespace RangementEditeurs {

QList<Carte> cartes(const Etat& etat)
{
    const Bibliotheque& bib = etat.bib();
    // Ticked patches per vendor (under canonical equivalence), in one pass over
    // the selection rather than one per card.
    QHash<QString, qsizetype> coches;
    // NFC on both sides makes a composed and a decomposed spelling of the same vendor count
    // together. QHash::value gives 0 for a vendor with nothing ticked.
    for (const Patch& p : etat.selection())
        ++coches[tt::text::nfc(p.vendor)];
    QList<Carte> out;
    out.reserve(bib.editeurs().size());
    for (const QString& nom : bib.editeurs())
        out.append(Carte{nom, bib.banques(nom).size(), coches.value(tt::text::nfc(nom))});
    return out;
}

QStringList textes(const QString& texteDepose)
{
    QStringList out;
    for (const QString& ligne : texteDepose.split(u'\n')) {
        QString t = ligne;
        // Stripping a trailing carriage return lets CRLF text work: "A\r\nB\r\n" gives A and B,
        // and the final empty line is dropped.
        if (t.endsWith(u'\r'))
            t.chop(1);
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

std::optional<QString> source(const QStringList& textes, const QString& cible)
{
    // A drop of a card onto itself is refused rather than grouped into itself. Texts after the
    // first are ignored.
    if (textes.isEmpty() || textes.first() == cible)
        return std::nullopt;
    return textes.first();
}

bool deposer(Bibliotheque& bib, const QStringList& textes, const QString& cible)
{
    const std::optional<QString> s = source(textes, cible);
    if (!s)
        return false;
    bib.regrouper(*s, cible);
    return true;
}

void ouvrir(Etat& etat, const QString& editeur)
{
    const QStringList banques = etat.bib().banques(editeur);
    etat.setEditeur(editeur);
    // The vendor is set before its bank. A vendor without banks leaves no bank chosen.
    etat.setBanque(banques.isEmpty() ? std::nullopt : std::optional<QString>(banques.first()));
}

void renommer(Bibliotheque& bib, const QString& ancien, const QString& nom)
{
    bib.renommerEditeur(ancien, nom);
}

void creerDossier(Bibliotheque& bib, const QString& nom)
{
    bib.nouveauDossier(nom);
}

void vider(Bibliotheque& bib, const QString& dossier)
{
    bib.vider(dossier);
}

QString titreHistorique(qsizetype pas)
{
    return tr("Historique (%lld)", pas);
}

QString ligneHistorique(const Bibliotheque::Rangement& pas)
{
    // Only the time of day is shown, in the current locale's short format.
    return QLocale().toString(pas.date.time(), QLocale::ShortFormat) + QStringLiteral(" · ") + pas.texte;
}

Entete entete(const Bibliotheque& bib)
{
    Entete e;
    const QList<Bibliotheque::Rangement>& historique = bib.historique();
    if (historique.isEmpty())
        return e;
    e.indice = false;
    e.dernier = historique.first().texte;
    e.menu = historique.size() >= 2;
    if (e.menu) {
        e.titreMenu = titreHistorique(historique.size());
        for (const Bibliotheque::Rangement& pas : historique)
            e.items << ligneHistorique(pas);
    }
    return e;
}

QString indice()
{
    return tr("Glissez un éditeur sur un autre pour les ranger ensemble (rien n’est déplacé sur le disque).");
}

QString libelleBanques(qsizetype banques)
{
    return tr("%lld banque(s)", banques);
}

QString accessibilite(const Carte& carte)
{
    return tr("%@, %lld patch(es) choisi(s)", carte.nom, carte.coches);
}

} // namespace RangementEditeurs
