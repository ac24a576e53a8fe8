/*
 * Splits a bank's patches into sections and supplies the fold rules and the list texts. sections()
 * first asks parGroupe() which key to use. It then groups the patches in first-appearance order
 * through a key-to-index hash and sorts within and between sections. seuil(), repliable() and
 * visibles() decide how many rows a section shows.
 */
#include "ui/pupitres.h"

#include "library/familles.h"
#include "library/recherche.h"
#include "platform/localisation.h"
#include "platform/text.h"

#include <QHash>

#include <algorithm>

namespace Pupitres {

QString general()
{
    return QString::fromUtf8("Général");
}

bool parGroupe(const QList<Patch>& patches)
{
    // Example: with 10 patches, 6 grouped gives 12 > 10, so the list splits by group. With 5
    // grouped, 10 > 10 is false and only the vendor test can still choose groups. An empty list
    // gives false.
    const qsizetype g = std::count_if(patches.cbegin(), patches.cend(), [](const Patch& p) { return !p.groupe.isEmpty(); });
    if (2 * g > patches.size())
        return true;
    return !patches.isEmpty() && std::all_of(patches.cbegin(), patches.cend(), [](const Patch& p) {
        return p.vendor == u"Apple" || p.vendor == u"Alchemy";
    });
}

QList<Section> sections(const QList<Patch>& patches)
{
    if (patches.isEmpty())
        return {};
    const bool groupe = parGroupe(patches);
    QList<Section> out;
    QHash<QString, qsizetype> position;
    for (const Patch& p : patches) {
        const QString cle = groupe ? (p.groupe.isEmpty() ? general() : p.groupe) : Familles::pupitre(p.family);
        auto it = position.constFind(cle);
        if (it == position.constEnd()) {
            // The hash records each new key's index in out, so a section is found in one lookup
            // and sections start in first-appearance order.
            it = position.insert(cle, out.size());
            out.append(Section{cle, {}});
        }
        out[*it].patches.append(p);
    }
    for (Section& s : out) {
        std::stable_sort(s.patches.begin(), s.patches.end(),
                         [](const Patch& a, const Patch& b) { return tt::lessFinder(a.name, b.name); });
    }
    if (groupe) {
        std::stable_sort(out.begin(), out.end(), [](const Section& a, const Section& b) { return tt::lessFinder(a.nom, b.nom); });
    } else {
        // Sections are never empty here, so 99 is only a fallback. A desk's place comes from its
        // first patch after the name sort.
        auto rang = [](const Section& s) { return s.patches.isEmpty() ? qint64(99) : s.patches.first().rank; };
        std::stable_sort(out.begin(), out.end(), [&](const Section& a, const Section& b) {
            if (rang(a) != rang(b))
                return rang(a) < rang(b);
            return tt::text::compareCodePoints(a.nom, b.nom) < 0;
        });
    }
    return out;
}

qsizetype seuil(qsizetype sections)
{
    return sections <= 1 ? kSeuilUnique : kSeuilPlusieurs;
}

qsizetype visibles(qsizetype n, qsizetype seuil, bool ouvert)
{
    // Example: n = 50 with threshold 45 shows 30 while folded; n = 40 shows all 40.
    if (ouvert || !repliable(n, seuil))
        return n;
    return std::min(n, kReplie);
}

QString cleRepli(const QString& titre, const QString& section)
{
    return titre + u'/' + section;
}

QString compteur(qsizetype coches, qsizetype n)
{
    if (coches >= 1)
        return QStringLiteral("%1/%2").arg(coches).arg(n);
    return QString::number(n);
}

QString lienTout(bool toutCoche)
{
    return toutCoche ? tr("Tout décocher") : tr("Tout cocher");
}

QString texteRepli(qsizetype n, bool ouvert)
{
    // n is the section's full size, so a section of 50 patches reads "Afficher les 20 autres".
    return ouvert ? tr("Replier") : tr("Afficher les %lld autres", n - kReplie);
}

QString infobulle(const Patch& patch)
{
    if (patch.estPatch())
        return patch.name;
    return tr("%@ — instrument %@ sans patch : il sera chargé par le lecteur", patch.name, patch.source);
}

QString badge(const Patch& patch)
{
    if (patch.estPatch())
        return {};
    if (patch.source == u"Kontakt")
        return QStringLiteral("K");
    if (patch.source == u"SINE")
        return QStringLiteral("S");
    // Any source other than Kontakt or SINE, including an empty one, gets SP.
    return QStringLiteral("SP");
}

QString infobulleBadge(const Patch& patch)
{
    return tr("Pas encore de patch : %@ chargera l’instrument", patch.source);
}

QString infobulleEmpreinte()
{
    return tr("Empreinte disponible : délais, gains et articulations mesurés");
}

} // namespace Pupitres
