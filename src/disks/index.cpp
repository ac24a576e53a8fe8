// The disk index file "disques.json", the grouping of instruments into banks, and
// the patches a bank gives.

#include "disks/disques.h"

#include "library/editeurs.h"
#include "library/patchesapple.h"
#include "library/recherche.h"
#include "platform/jsonfile.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QFile>

#include <algorithm>
#include <numeric>

namespace Disques {

// The index path: "disques.json" in the support folder. enregistrer writes this file and charger
// reads it.
QString fichierCache()
{
    return tt::joinPath(dossierSupport(), QStringLiteral("disques.json"));
}

void enregistrer(const QList<InstrumentDisque>& instruments)
{
    // The write is atomic. On failure it only logs a warning, and the previous index stays on
    // disk. The caller is not told.
    if (const tt::FileResult r = tt::writeFileAtomically(fichierCache(), encoder(instruments)); !r)
        qWarning("Disk index not written: %s", qUtf8Printable(r.text()));
}

QList<InstrumentDisque> charger()
{
    QFile f(fichierCache());
    // A missing or unopenable index reads as an empty list. So does content that decoder rejects.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const std::optional<QList<InstrumentDisque>> lus = decoder(f.readAll());
    if (!lus)
        return {};
    // The stored entries are named again by ranger against the current bank sheets. Vendor and
    // bank therefore follow the sheets as they are now, not as they were when the index was
    // written.
    return ranger(*lus, chargerFiches());
}

QList<BanqueDisque> banques(const QList<InstrumentDisque>& instruments)
{
    QList<BanqueDisque> out;
    QHash<QString, qsizetype> parCle;
    for (const InstrumentDisque& i : instruments) {
        // The grouping key is player, vendor and bank joined with tabs, matched exactly, so "Acme"
        // and "acme" make two banks. parCle maps each key to its bank's position in out.
        const QString cle = i.lecteur + u'\t' + i.editeur + u'\t' + i.banque;
        const auto it = parCle.constFind(cle);
        if (it == parCle.constEnd()) {
            parCle.insert(cle, out.size());
            out.append(BanqueDisque{i.lecteur, i.editeur, i.banque, {i}});
        } else {
            out[*it].instruments.append(i);
        }
    }
    for (BanqueDisque& b : out) {
        // Instruments of each bank are ordered by name with lessFinder. The sort is stable, so
        // equal names keep their index order.
        std::stable_sort(b.instruments.begin(), b.instruments.end(),
                         [](const InstrumentDisque& x, const InstrumentDisque& y) { return tt::lessFinder(x.nom, y.nom); });
    }
    struct Cles {
        QString editeur;
        QString banque;
    };
    // The lowercased vendor and bank are computed once per bank rather than inside the comparator.
    QList<Cles> cles;
    cles.reserve(out.size());
    for (const BanqueDisque& b : out)
        cles.append({tt::text::lower(b.editeur), tt::text::lower(b.banque)});
    QList<qsizetype> ordre(out.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    // A permutation is sorted instead of the banks themselves. Player is compared by code points
    // with case kept, then vendor and bank lowercased. Banks equal on all three keep their
    // first-seen order.
    std::stable_sort(ordre.begin(), ordre.end(), [&](qsizetype a, qsizetype b) {
        if (const int c = tt::text::compareCodePoints(out.at(a).lecteur, out.at(b).lecteur); c != 0)
            return c < 0;
        if (const int c = tt::text::compareCodePoints(cles.at(a).editeur, cles.at(b).editeur); c != 0)
            return c < 0;
        return tt::text::compareCodePoints(cles.at(a).banque, cles.at(b).banque) < 0;
    });
    QList<BanqueDisque> triees;
    triees.reserve(out.size());
    for (qsizetype i : ordre)
        triees.append(std::move(out[i]));
    return triees;
}

QList<Patch> aCreer(const BanqueDisque& banque)
{
    return aCreer(banque, Editeurs::table());
}

QList<Patch> aCreer(const BanqueDisque& banque, const QMap<QString, QString>& tableEditeurs)
{
    QList<Patch> out;
    for (const InstrumentDisque& i : banque.instruments) {
        // Only Kontakt and SINE instruments become patches, plus Spitfire ones while
        // kSpitfireActif holds. Every other player is skipped.
        const bool garde = i.lecteur == u"Kontakt" || i.lecteur == u"SINE" || (kSpitfireActif && i.lecteur == u"Spitfire");
        if (!garde)
            continue;
        // The instrument path is passed in two places. The vendor goes through the given table,
        // and the rank comes from the family.
        out.append(Patch(i.chemin, Editeurs::resoudre(i.editeur, tableEditeurs), i.banque, i.nom, i.famille,
                         PatchesApple::rang(i.famille), QString(), i.lecteur, i.chemin, i.empreinte, QString()));
    }
    return out;
}

} // namespace Disques
