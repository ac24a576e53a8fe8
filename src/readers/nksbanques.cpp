/*
 * Finds the NKS banks on this machine. detecter reads each candidate preset, taking the saved list
 * first and then the scan of dansLeSysteme, which walks two folders with chercher. It drops
 * repeats, groups presets by plug-in code, maker and bank in first-met order, and sorts presets
 * and banks. Only then does it give each bank the plug-in chosen from the Audio Unit catalog
 * (plugins, choisir), the presets the patch index already knows, and the count from nouveaux,
 * which applies the destination rule that patch writing also uses.
 */
#include "readers/nksbanques.h"

#include "readers/indexpatches.h"
#include "readers/presetssynthes.h"

#include "disks/listes.h"
#include "disks/parcours.h"
#include "library/bibliotheque.h"
#include "patches/progression.h"
#include "patches/synthes.h"

#include "platform/packages.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace NKS {

namespace {

const QString kExtension = QStringLiteral("nksf");
constexpr int kProfondeurMax = 5;

void chercher(const QString& racine, QStringList& trouves)
{
    using Disques::interne::Suite;
    Disques::interne::parcourir(racine, {}, [&](const QFileInfo& entree, int profondeur) {
        // A depth past five is neither entered nor listed, so a preset six levels down is not
        // found.
        if (profondeur > kProfondeurMax)
            return Suite::NePasEntrer;
        const QString nom = tt::text::lower(entree.fileName());
        if (nom == u"node_modules" || nom == u"caches" || nom == u"samples")
            return Suite::NePasEntrer;
        // Only files count: a folder or package named ".nksf" is not listed, and packages are not
        // entered either.
        if (tt::text::lower(entree.suffix()) == kExtension && !entree.isDir())
            trouves.append(entree.filePath());
        return tt::isPackageName(entree.fileName()) ? Suite::NePasEntrer : Suite::Continuer;
    });
}

// Category, then name: code points of the composed texts.
bool avant(const Preset& a, const Preset& b)
{
    // Code points of the NFC texts with no case folding, so "Zeta" sorts before "alpha"; under
    // stable_sort, equal keys keep their first-met order.
    const int c = tt::text::compareCodePoints(tt::text::nfc(a.categorie), tt::text::nfc(b.categorie));
    if (c != 0)
        return c < 0;
    return tt::text::compareCodePoints(tt::text::nfc(a.nom), tt::text::nfc(b.nom)) < 0;
}

int comparerMinuscules(const QString& a, const QString& b)
{
    // Lower-cased before composing, so banks of vendor "acme" and "Acme" compare equal and keep
    // their order.
    return tt::text::compareCodePoints(tt::text::nfc(tt::text::lower(a)), tt::text::nfc(tt::text::lower(b)));
}

std::optional<Plugin> choisir(const Banque& banque, const Plugins& installes)
{
    const auto liste = installes.constFind(banque.magic);
    if (liste == installes.cend() || liste->isEmpty())
        return std::nullopt;
    // The maker comes from the first preset that has one; without any, the first installed
    // component of that code is taken; with one, only a component of that maker will do, otherwise
    // none.
    std::optional<quint32> fabricant;
    for (const Preset& p : banque.presets) {
        if (p.fabricant) {
            fabricant = p.fabricant;
            break;
        }
    }
    if (!fabricant)
        return liste->first();
    for (const Plugin& plugin : *liste) {
        if (plugin.fabricant == *fabricant)
            return plugin;
    }
    return std::nullopt;
}

} // namespace

QList<Banque> detecter()
{
    QSet<QString> vus;
    QStringList ordre;                   // group keys as first met
    QHash<QString, QList<Preset>> groupes;
    // The saved list comes before the scan, so of two files holding one preset the listed one is
    // kept.
    for (const QString& chemin : chargerListe() + dansLeSysteme()) {
        if (!QFileInfo::exists(chemin))
            continue;
        std::optional<Preset> p = lireFichier(chemin);
        if (!p)
            continue;
        // The repeat key ignores the maker and letter case, while the group key below is
        // case-sensitive and includes the maker: two presets differing only by maker count once,
        // whereas "Pads" and "pads" banks would form two groups if both survived.
        const QString doublon = tt::text::lower(QString::number(p->magic) + u'\t' + p->banque + u'\t' + p->categorie
                                                + u'\t' + p->nom);
        if (vus.contains(doublon))
            continue;
        vus.insert(doublon);
        const QString groupe = QString::number(p->magic) + u'\t' + QString::number(p->fabricant.value_or(0)) + u'\t'
            + p->banque;
        auto it = groupes.find(groupe);
        if (it == groupes.end()) {
            ordre.append(groupe);
            it = groupes.insert(groupe, {});
        }
        it->append(std::move(*p));
    }

    QList<Banque> banques;
    banques.reserve(ordre.size());
    for (const QString& groupe : std::as_const(ordre)) {
        QList<Preset> presets = groupes.take(groupe);
        Banque b;
        // Vendor, code and bank come from the first preset met, before sorting reorders the
        // presets.
        b.magic = presets.first().magic;
        b.editeur = presets.first().editeur;
        b.banque = presets.first().banque;
        std::stable_sort(presets.begin(), presets.end(), avant);
        b.presets = std::move(presets);
        banques.append(std::move(b));
    }
    // Stable, so banks equal in vendor and bank, such as one bank from two makers, keep their
    // first-met order.
    std::stable_sort(banques.begin(), banques.end(), [](const Banque& a, const Banque& b) {
        const int c = comparerMinuscules(a.editeur, b.editeur);
        return c != 0 ? c < 0 : comparerMinuscules(a.banque, b.banque) < 0;
    });

    const Plugins installes = plugins();
    const IndexPatches::Index index = IndexPatches::construire();
    // plugin and deja are set before nouveaux, which reads both.
    for (Banque& b : banques) {
        for (const Preset& p : std::as_const(b.presets)) {
            if (IndexPatches::contient(index, p.nom, p.categorie, p.banque))
                b.deja.insert(p.fichier);
        }
        b.plugin = choisir(b, installes);
        b.nouveaux = nouveaux(b);
    }
    return banques;
}

QStringList dansLeSysteme()
{
    QStringList trouves;
    chercher(tt::libraryPath(QStringLiteral("Application Support")), trouves);
    chercher(tt::homePath(QStringLiteral("Library/Application Support")), trouves);
    return trouves;
}

Plugins plugins()
{
    Plugins installes;
    for (const tt::AudioComponentInfo& c : tt::audioUnitCatalog().components(tt::audiounit::MusicDevice)) {
        const quint32 sousType = Synthes::code4(c.subtype);
        const quint32 fabricant = Synthes::code4(c.manufacturer);
        // Components sharing a subtype are appended in catalog order, which choisir relies on when
        // no maker is known.
        if (c.type != tt::audiounit::MusicDevice || sousType == 0 || fabricant == 0)
            continue;
        installes[sousType].append(Plugin{fabricant, c.name});
    }
    return installes;
}

QString destination(const Preset& preset)
{
    QString chemin = Bibliotheque::racineLogic();
    // Vendor "Acme", bank "Pads", category "Warm" and name "Lead" give
    // root/Acme/Pads/Warm/Lead.patch, each level first passed through Synthes::propre.
    for (const QString& niveau : {preset.editeur, preset.banque, preset.categorie})
        chemin = tt::joinPath(chemin, Synthes::propre(niveau));
    return tt::joinPath(chemin, Synthes::propre(preset.nom) + QStringLiteral(".patch"));
}

int nouveaux(const Banque& banque)
{
    if (!banque.plugin)
        return 0;
    int n = 0;
    for (const Preset& p : banque.presets) {
        // A preset counts only when it has a format, no patch in the index and nothing at its
        // destination.
        if (p.format && !banque.deja.contains(p.fichier) && !Synthes::occupe(destination(p)))
            ++n;
    }
    return n;
}

} // namespace NKS
