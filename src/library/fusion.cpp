// The disk instruments joined to the Logic patches, and the names the user gave
// to banks.

#include "library/bibliotheque.h"
#include "library/dossiers.h"

#include "library/editeurs.h"
#include "library/noms.h"
#include "library/patchesapple.h"
#include "library/services.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/jsonfile.h"
#include "platform/parallel.h"
#include "platform/regex.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace {

// "noms-banques.json" as a dictionary; empty when missing, unreadable or not an
// object of texts. illisible tells a file that is there but does not read.
QMap<QString, QString> lireNomsBanques(bool* illisible = nullptr)
{
    QMap<QString, QString> out;
    const tt::ReadOutcome outcome = tt::JsonFile::readTextObject(Bibliotheque::fichierNomsBanques(), &out);
    if (illisible)
        *illisible = outcome == tt::ReadOutcome::Unreadable;
    return out;
}

// A bank-name file that does not read goes aside before the next rename writes
// the file whole, so the names it held are never lost. False when it is still in
// the way.
bool mettreDeCote(const QString& fichier)
{
    return !tt::moveUnreadableAside(fichier).isEmpty();
}

QString cleBanque(const QString& editeur, const QString& origine)
{
    return editeur + u'\t' + origine;
}

} // namespace

QString Bibliotheque::fichierNomsBanques()
{
    return tt::joinPath(Dossiers::racine(), QStringLiteral("noms-banques.json"));
}

std::pair<QString, QString> Bibliotheque::clesNom(const QString& nom)
{
    static const QRegularExpression code = tt::Regex::make(QStringLiteral("^[A-Z0-9]{2,5}\\s+"));
    QString k1 = Disques::cle(nom);
    // A name that does not begin with a capital or a digit has no code.
    const bool peutEtreCode = !nom.isEmpty() && ((nom.front() >= u'A' && nom.front() <= u'Z')
                                                 || (nom.front() >= u'0' && nom.front() <= u'9'));
    const QRegularExpressionMatch m = peutEtreCode ? code.match(nom) : QRegularExpressionMatch();
    QString k2 = m.hasMatch() ? Disques::cle(nom.mid(m.capturedEnd())) : k1;
    return {std::move(k1), std::move(k2)};
}

QList<Patch> Bibliotheque::fusionner(QList<Patch> out)
{
    const Disques::ClesEmpreintes empreintes = tt::indexDisques().clesEmpreintes();

    // The disk instruments and their name keys; a Logic patch of the same name
    // takes an instrument's place unless "librariesAvecPatches" is on.
    const QList<InstrumentDisque> disques = tt::indexDisques().charger();
    QList<QString> clesDisques;
    clesDisques.reserve(disques.size());
    for (const InstrumentDisque& d : disques)
        clesDisques.append(Disques::cle(d.nom));
    const bool tous = tt::Defaults::boolValue(QStringLiteral("librariesAvecPatches"), false);
    QSet<QString> aRemplacer;
    if (!tous)
        aRemplacer = QSet<QString>(clesDisques.cbegin(), clesDisques.cend());

    // The name keys of every patch, worked out side by side: the fingerprint mark,
    // and the disk instruments' keys a patch takes.
    out.detach();
    Patch* const entrees = out.data();
    // Without a fingerprint and without a disk instrument to replace, no key counts.
    const bool sansCles = empreintes.noms.isEmpty() && aRemplacer.isEmpty();
    const tt::Split parts = tt::split(out.size(), 4000);
    QList<QList<QString>> pris(parts.count);
    tt::parallelChunks(out.size(), parts, [&](int part, qsizetype debut, qsizetype fin) {
        if (sansCles) {
            for (qsizetype i = debut; i < fin; ++i)
                entrees[i].empreinte = false;
            return;
        }
        for (qsizetype i = debut; i < fin; ++i) {
            const auto [k1, k2] = clesNom(entrees[i].name);
            entrees[i].empreinte = empreintes.noms.contains(k1) || empreintes.noms.contains(k2);
            if (aRemplacer.isEmpty())
                continue;
            if (aRemplacer.contains(k1))
                pris[part].append(k1);
            if (k2 != k1 && aRemplacer.contains(k2))
                pris[part].append(k2);
        }
    });
    QSet<QString> remplaces;
    for (const QList<QString>& part : std::as_const(pris))
        remplaces.unite(QSet<QString>(part.cbegin(), part.cend()));

    const Editeurs::Table table = Editeurs::table();
    for (qsizetype i = 0; i < disques.size(); ++i) {
        const InstrumentDisque& d = disques.at(i);
        const QString& cle = clesDisques.at(i);
        if (!tous && remplaces.contains(cle))
            continue;
        Patch p(d.chemin, Editeurs::resoudre(d.editeur, table), d.banque, d.nom, d.famille,
                PatchesApple::rang(d.famille), QString(), d.lecteur, d.chemin);
        p.empreinte = d.lecteur == u"SINE" ? d.empreinte : empreintes.noms.contains(cle);
        out.append(std::move(p));
    }
    return out;
}

QList<Patch> Bibliotheque::appliquerNomsBanques(const QList<Patch>& patches)
{
    const QMap<QString, QString> noms = lireNomsBanques();
    // No name given and none given before: every bank shows as it is.
    if (noms.isEmpty() && std::none_of(patches.cbegin(), patches.cend(), [](const Patch& p) { return !p.banqueOrigine.isEmpty(); }))
        return patches;
    QList<Patch> out = patches;
    for (Patch& p : out) {
        const QString origine = p.banqueOrigine.isEmpty() ? p.bank : p.banqueOrigine;
        const auto it = noms.constFind(cleBanque(p.vendor, origine));
        if (it != noms.constEnd()) {
            p.bank = *it;
            p.banqueOrigine = origine;
        } else {
            p.bank = origine;
            p.banqueOrigine.clear();
        }
    }
    return out;
}

void Bibliotheque::renommerBanque(const QString& editeur, const QString& banque, const QString& en)
{
    const QString e = tt::text::nfc(editeur);
    const QString b = tt::text::nfc(banque);
    const auto it = std::find_if(m_tous.cbegin(), m_tous.cend(),
                                 [&](const Patch& p) { return p.vendor == e && p.bank == b; });
    if (it == m_tous.cend())
        return;
    const QString origine = it->banqueOrigine.isEmpty() ? it->bank : it->banqueOrigine;
    const QString nouveau = tt::text::nfc(tt::text::trim(en));

    // A file that is there but does not read counts as no rename; it is kept aside
    // rather than written over, and when that cannot be done nothing is written.
    bool illisible = false;
    QMap<QString, QString> noms = lireNomsBanques(&illisible);
    if (illisible && !mettreDeCote(fichierNomsBanques()))
        return;
    const QString cle = cleBanque(e, origine);
    if (!nouveau.isEmpty() && nouveau != origine)
        noms.insert(cle, nouveau);
    else
        noms.remove(cle);

    QJsonObject objet;
    for (auto n = noms.cbegin(); n != noms.cend(); ++n)
        objet.insert(n.key(), n.value());
    QDir().mkpath(Dossiers::racine());
    tt::JsonFile::write(fichierNomsBanques(), objet, tt::JsonFile::Style::Compact);

    setTous(appliquerNomsBanques(m_tous));
}

std::optional<QString> Bibliotheque::nomOrigine(const QString& editeur, const QString& banque) const
{
    const QString e = tt::text::nfc(editeur);
    const QString b = tt::text::nfc(banque);
    for (const Patch& p : m_tous) {
        if (p.vendor == e && p.bank == b && !p.banqueOrigine.isEmpty())
            return p.banqueOrigine;
    }
    return std::nullopt;
}

void Bibliotheque::refusionner()
{
    QList<Patch> gardes;
    for (const Patch& p : m_tous) {
        if (p.estPatch())
            gardes.append(p);
    }
    setTous(appliquerNomsBanques(fusionner(std::move(gardes))));
}
