/*
 * Writes Logic patches for the NKS presets of a bank. etat pulls the plug-in state out of a file's
 * PCHK chunk: a "VC2!" body is taken whole, and a VST 3 preset file is searched through its chunk
 * list for the component state. creer copies the reference patch for each preset still to do
 * through ModelesKontakt::fabriquer, whose hook swaps in that state, the name and the plug-in
 * identity. It gathers counts and error lines in a Synthes::Bilan and posts progress as it goes.
 */
#include "readers/nkspatches.h"

#include "readers/nksbanques.h"

#include "library/bibliotheque.h"
#include "patches/identite.h"
#include "patches/modeleskontakt.h"
#include "patches/patchssine.h"

#include "platform/roots.h"

#include <QFileInfo>
#include <QtEndian>

namespace NKS {

namespace {

const QByteArrayView kVC2("VC2!");
const QByteArrayView kVST3("VST3");
const QByteArrayView kListe("List");
const QByteArrayView kComposant("Comp");
const QByteArrayView kPrive("JUCEPrivateData");
// Size of a VST 3 preset file's header; the offset of its chunk list is the 64-bit value at bytes
// 40 to 48.
constexpr qint64 kEnteteVST3 = 48;
// Size of one list entry: a 4-byte id, a 64-bit offset and a 64-bit size.
constexpr qint64 kEntree = 20;

qint64 s64(QByteArrayView octets, qint64 position)
{
    return qFromLittleEndian<qint64>(octets.data() + position);
}

// The component state of a VST 3 preset file.
std::optional<QByteArray> composant(QByteArrayView corps)
{
    const qint64 taille = corps.size();
    // etat only calls this on bodies longer than 48 bytes, so this 8-byte read stays inside; the
    // list must leave room for its "List" tag and 32-bit count.
    const qint64 liste = s64(corps, 40);
    if (liste <= 0 || liste > taille - 8)
        return std::nullopt;
    if (corps.sliced(liste, 4) != kListe)
        return std::nullopt;
    const quint32 n = qFromLittleEndian<quint32>(corps.data() + liste + 4);
    for (qint64 i = 0; i < qint64(n); ++i) {
        // Entry i sits at liste + 8 + 20 i: with the list at 100, the third entry starts at 148;
        // an entry cut short fails the read rather than ending the search.
        const qint64 e = liste + 8 + kEntree * i;
        if (e > taille - kEntree)
            return std::nullopt;
        // The first "Comp" entry is used; entries with other ids are passed over.
        if (corps.sliced(e, 4) != kComposant)
            continue;
        const qint64 debut = s64(corps, e + 4);
        const qint64 longueur = s64(corps, e + 12);
        if (debut < 0 || longueur <= 0 || debut > taille || longueur > taille - debut)
            return std::nullopt;
        QByteArrayView donnees = corps.sliced(debut, longueur);
        const qsizetype prive = donnees.indexOf(kPrive);
        // With the marker past byte 7, it, the 8 bytes before it and all after are dropped: a
        // marker at 50 keeps bytes 0 to 41; a marker not found (-1) or in the first 8 bytes keeps
        // everything.
        if (prive > 7)
            donnees = donnees.first(prive - 8);
        return donnees.toByteArray();
    }
    return std::nullopt;
}

// Ends the bundle writer's hook: the writer then writes nothing.
struct Abandon {};

QString ligne(const Preset& preset, const QString& description)
{
    return preset.nom + QStringLiteral(" : ") + description;
}

} // namespace

std::optional<QString> reference()
{
    if (tt::Roots::current().resources.isEmpty())
        return std::nullopt;
    return tt::resourcesPath(QStringLiteral("Synthes/REF NKS.patch"));
}

std::optional<QByteArray> etat(QByteArrayView fichier)
{
    const QHash<QString, QByteArray> chunks = morceaux(fichier);
    const auto pchk = chunks.constFind(QStringLiteral("PCHK"));
    if (pchk == chunks.cend() || pchk->size() < 5)
        return std::nullopt;
    const QByteArrayView corps = QByteArrayView(*pchk).sliced(4);
    // The "VC2!" body is returned whole, tag included.
    if (corps.startsWith(kVC2))
        return corps.toByteArray();
    if (corps.size() > kEnteteVST3 && corps.startsWith(kVST3))
        return composant(corps);
    return std::nullopt;
}

std::optional<QByteArray> etatFichier(const QString& fichier)
{
    const std::optional<QByteArray> octets = octetsFichier(fichier);
    if (!octets)
        return std::nullopt;
    return etat(*octets);
}

Synthes::Bilan creer(const Banque& banque, const Progression& progression)
{
    Synthes::Bilan bilan;
    const std::optional<QString> depuis = reference();
    // Without the reference patch or a plug-in nothing is tried, and a single reference error is
    // reported.
    if (!depuis || !QFileInfo::exists(*depuis) || !banque.plugin) {
        bilan.erreurs.append(Synthes::Erreur(Synthes::Erreur::Cas::reference).description());
        return bilan;
    }
    const Plugin plugin = *banque.plugin;

    QList<const Preset*> aFaire;
    for (const Preset& p : banque.presets) {
        // Occupied destinations are not filtered here; below they count in bilan.deja rather than
        // as errors.
        if (p.format && !banque.deja.contains(p.fichier))
            aFaire.append(&p);
    }

    const qint64 total = aFaire.size();
    const QString racine = Bibliotheque::racineLogic();
    for (qint64 i = 0; i < total; ++i) {
        const Preset& preset = *aFaire.at(i);
        // Progress is posted before presets 0, 10, 20 and so on, then once at the end as total of
        // total.
        if (i % 10 == 0)
            Synthes::poster(progression, i, total);

        const QString vers = destination(preset);
        if (Synthes::occupe(vers)) {
            ++bilan.deja;
            continue;
        }
        // The cleaned path must stay under Logic's patch root; otherwise the preset is reported
        // and skipped.
        if (!tt::isInside(vers, racine)) {
            bilan.erreurs.append(ligne(preset, PatchsSINE::Erreur(PatchsSINE::Erreur::Cas::destination).description()));
            continue;
        }
        // The state is read from the file again here, not kept from detection.
        const std::optional<QByteArray> donnees = etatFichier(preset.fichier);
        if (!donnees) {
            bilan.erreurs.append(ligne(preset, Synthes::Erreur(Synthes::Erreur::Cas::fichier).description()));
            continue;
        }

        const auto modifier = [&](QByteArray& cst, QVariantMap& canal) {
            // Within the state map, the preset's state, name, maker and subtype replace the
            // reference's and "data" is removed; the codes are stored as non-negative 64-bit
            // integers.
            std::optional<QByteArray> nouveau = Synthes::remplacerEtat(cst, [&](QVariantMap& e) {
                e.insert(QStringLiteral("jucePluginState"), *donnees);
                e.insert(QStringLiteral("name"), preset.nom);
                e.insert(QStringLiteral("manufacturer"), qint64(plugin.fabricant));
                e.insert(QStringLiteral("subtype"), qint64(banque.magic));
                e.remove(QStringLiteral("data"));
            });
            // Throwing leaves fabriquer before it writes; the catch below turns this into a format
            // error, as it does any std::exception.
            if (!nouveau)
                throw Abandon{};
            changerIdentite(*nouveau, plugin, banque.magic);
            cst = std::move(*nouveau);
            canal.insert(QStringLiteral("Channel_chaStrCategory"), QString());
        };

        bool ecrit = false;
        try {
            ecrit = ModelesKontakt::fabriquer(*depuis, vers, preset.nom, preset.famille, modifier);
        } catch (const Abandon&) {
        } catch (const std::exception&) {
        }
        if (ecrit) {
            ++bilan.faits;
            bilan.noms.append(preset.nom);
        } else {
            // Every failure of fabriquer, whether a false result or an exception, is reported as a
            // format error.
            bilan.erreurs.append(ligne(preset, Synthes::Erreur(Synthes::Erreur::Cas::format).description()));
        }
    }
    Synthes::poster(progression, total, total);
    return bilan;
}

} // namespace NKS
