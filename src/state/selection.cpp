// The ticked patches, the build groups made of them, and the template models that
// save and restore them.

#include "state/etat.h"

#include "library/dossiers.h"
#include "library/familles.h"
#include "library/modeles.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/jsonfile.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

// The key of a patch in the selection: its id (its path), canonically composed, so
// that two spellings of one path are one tick.
QString cleSelection(const QString& id)
{
    return tt::text::nfc(id);
}

QString cleSelection(const Patch& patch)
{
    return cleSelection(patch.id());
}

bool avant(const QString& a, const QString& b)
{
    // Code-point order, so sorting does not depend on the interface language.
    return tt::text::compareCodePoints(a, b) < 0;
}

} // namespace

// ---- Selection ---------------------------------------------------------------------

bool Etat::estCoche(const Patch& patch) const
{
    // Nothing ticked, as a list is drawn at first: no key to make.
    return !m_selection.isEmpty() && m_selection.contains(cleSelection(patch));
}

void Etat::cocher(const QList<Patch>& patches, bool coche)
{
    // Changes go to a copy that is set once through setSelection. Ticking a patch already ticked
    // replaces its entry, and unticking one not ticked changes nothing.
    QHash<QString, Patch> selection = m_selection;
    for (const Patch& p : patches) {
        if (coche)
            selection.insert(cleSelection(p), p);
        else
            selection.remove(cleSelection(p));
    }
    setSelection(selection);
}

void Etat::suivreDeplacements(const QList<Bibliotheque::Deplacement>& deplacements)
{
    // Every moved tick is taken out before any goes back in, so that a new path that
    // is another entry's old one never moves twice.
    QHash<QString, Patch> selection = m_selection;
    // Example: moves A to B and B to C each find their old tick, and B and C are then inserted. A
    // single pass could find the just-inserted B and move it on to C.
    QList<Patch> deplaces;
    for (const Bibliotheque::Deplacement& d : deplacements) {
        const auto it = selection.constFind(cleSelection(d.ancien));
        if (it == selection.constEnd())
            continue;
        // The moved tick keeps its other fields; path, name and empreinte come from the move.
        Patch p = *it;
        selection.erase(it);
        p.path = d.nouveau;
        p.name = d.nom;
        p.empreinte = d.empreinte;
        deplaces.append(std::move(p));
    }
    // When no ticked entry moved, the selection is left as it was and setSelection is not called.
    if (deplaces.isEmpty())
        return;
    for (const Patch& p : std::as_const(deplaces))
        selection.insert(cleSelection(p), p);
    setSelection(selection);
}

qsizetype Etat::nbCoches(const QList<Patch>& patches) const
{
    // Counts only among the given patches, using the same key as estCoche.
    return std::count_if(patches.begin(), patches.end(), [this](const Patch& p) { return estCoche(p); });
}

qsizetype Etat::nbCochesEditeur(const QString& editeur) const
{
    // Counts over the whole selection, comparing the vendor through tt::text::equal rather than as
    // exact text.
    return std::count_if(m_selection.cbegin(), m_selection.cend(),
                         [&editeur](const Patch& p) { return tt::text::equal(p.vendor, editeur); });
}

// Groups follow m_ordreFamilles. A stem key absent from it, or one matching no Stem, gives no
// group, so its ticked patches are left out.
QList<BuildGroup> Etat::groupes() const
{
    QHash<QString, QList<Patch>> parStem;
    for (const Patch& p : m_selection)
        parStem[Familles::stem(p.family).key].append(p);

    QList<BuildGroup> out;
    for (const QString& cle : m_ordreFamilles) {
        // Taken out, so that a key listed twice gives one group.
        const QList<Patch> patches = parStem.take(cle);
        if (patches.isEmpty())
            continue;
        const QList<Stem>& stems = Familles::stems();
        const auto stem = std::find_if(stems.begin(), stems.end(), [&cle](const Stem& s) { return s.key == cle; });
        if (stem == stems.end())
            continue;

        // A bank's rank: the best rank of its patches.
        struct Entree {
            // Points into patches, which outlives the sort and the copy below.
            const Patch* patch;
            qint64 rangBanque;
            QString nom;
        };
        QHash<QString, qint64> rangs;
        for (const Patch& p : patches) {
            // Vendor and bank joined by a tab form the bank key.
            const QString banque = p.vendor + u'\t' + p.bank;
            const auto it = rangs.constFind(banque);
            // Keeps the lowest rank seen. Example: a bank with ranks 3 and 1 gets 1, so all its
            // patches sort before a bank whose best rank is 2.
            if (it == rangs.constEnd() || p.rank < *it)
                rangs.insert(banque, p.rank);
        }
        QList<Entree> entrees;
        entrees.reserve(patches.size());
        for (const Patch& p : patches)
            entrees.append({&p, rangs.value(p.vendor + u'\t' + p.bank), tt::text::lower(p.name)});
        // The order is bank rank, vendor, bank, own rank, lower-cased name, then path; stable_sort
        // plus the path key make the order repeatable.
        std::stable_sort(entrees.begin(), entrees.end(), [](const Entree& a, const Entree& b) {
            if (a.rangBanque != b.rangBanque)
                return a.rangBanque < b.rangBanque;
            if (a.patch->vendor != b.patch->vendor)
                return avant(a.patch->vendor, b.patch->vendor);
            if (a.patch->bank != b.patch->bank)
                return avant(a.patch->bank, b.patch->bank);
            if (a.patch->rank != b.patch->rank)
                return a.patch->rank < b.patch->rank;
            if (a.nom != b.nom)
                return avant(a.nom, b.nom);
            // Ties in no particular order, but the same one every time.
            return avant(a.patch->path, b.patch->path);
        });

        BuildGroup groupe{*stem, {}};
        groupe.patches.reserve(entrees.size());
        for (const Entree& e : entrees)
            groupe.patches.append(*e.patch);
        out.append(std::move(groupe));
    }
    return out;
}

// ---- Template models -------------------------------------------------------------

void Etat::enregistrerModele(const QString& nom)
{
    // The name is trimmed, and a blank name saves nothing.
    const QString propre = tt::text::trim(nom);
    if (propre.isEmpty())
        return;

    Modele modele;
    modele.nom = propre;
    // Entries are saved in group order, each with its path for the first lookup rule of
    // selectionDe.
    for (const BuildGroup& g : groupes()) {
        for (const Patch& p : g.patches) {
            // A bank shown under another name is saved under its own.
            modele.patches.append(
                EntreeModele{p.vendor, p.banqueOrigine.isEmpty() ? p.bank : p.banqueOrigine, p.name, p.path});
        }
    }
    modele.trackStacks = trackStacks();
    modele.stems = stems();

    const tt::FileResult resultat = Modeles::enregistrer(modele);
    // On failure the message is shown, and the current model and the list stay as they were.
    if (!resultat) {
        setBilan(::tr("Modèle non enregistré : %@", resultat.text()));
        return;
    }
    setModeleCourant(propre);
    setModeles(Modeles::liste());
}

void Etat::ouvrirModele(const QString& chemin)
{
    QString erreur;
    const std::optional<Modele> modele = Modeles::charger(chemin, &erreur);
    if (!modele) {
        setBilan(::tr("Modèle illisible : %@", erreur));
        return;
    }

    QStringList introuvables;
    // The ticks found replace the whole selection, and missing entries collect in introuvables.
    setSelection(selectionDe(*modele, introuvables));
    // Stack and stem options change only when the model stored them.
    if (modele->trackStacks)
        setTrackStacks(*modele->trackStacks);
    if (modele->stems)
        setStems(*modele->stems);
    setModeleCourant(modele->nom);
    // The count covers every missing patch, while the list shows at most six names.
    if (introuvables.isEmpty())
        setBilan(std::nullopt);
    else
        setBilan(::tr("Modèle « %@ » : %lld patch(es) introuvable(s) : ", modele->nom, qint64(introuvables.size()))
                 + introuvables.mid(0, 6).join(QStringLiteral(", ")));
}

// Each entry tries four rules in turn: its path; vendor and name with a bank or original bank
// equal to the entry's; vendor and name with any bank, first in library order; then name alone.
QHash<QString, Patch> Etat::selectionDe(const Modele& modele, QStringList& introuvables) const
{
    // The library indexed once by the keys of the four rules, first entry in
    // library order first. Texts compare under canonical equivalence: the model
    // keeps them composed, the library keeps paths as read from disk.
    const QList<Patch>& tous = m_bib->tous();
    QHash<QString, qsizetype> parChemin;
    QHash<QString, QList<qsizetype>> parEditeurEtNom;
    QHash<QString, qsizetype> parNom;
    // A tab joins the composed vendor and name, built the same way for library and model entries.
    const auto cleEditeurNom = [](const QString& editeur, const QString& nom) {
        return tt::text::nfc(editeur) + u'\t' + tt::text::nfc(nom);
    };
    // A forward walk, so each list holds indices in library order.
    for (qsizetype i = 0; i < tous.size(); ++i)
        parEditeurEtNom[cleEditeurNom(tous.at(i).vendor, tous.at(i).name)].append(i);
    // insert() keeps the last one: walked backwards, the first in library order stays.
    for (qsizetype i = tous.size() - 1; i >= 0; --i) {
        parChemin.insert(tt::text::nfc(tous.at(i).path), i);
        parNom.insert(tt::text::nfc(tous.at(i).name), i);
    }

    const auto trouver = [&](const EntreeModele& e) -> const Patch* {
        if (e.chemin) {
            if (const auto it = parChemin.constFind(tt::text::nfc(*e.chemin)); it != parChemin.constEnd())
                return &tous.at(*it);
        }
        // value gives an empty list when the pair is unknown, so the lookup falls to the name
        // rule.
        const QList<qsizetype> memes = parEditeurEtNom.value(cleEditeurNom(e.editeur, e.patch));
        for (qsizetype i : memes) {
            const Patch& p = tous.at(i);
            if (tt::text::equal(p.bank, e.banque) || tt::text::equal(p.banqueOrigine, e.banque))
                return &p;
        }
        if (!memes.isEmpty())
            return &tous.at(memes.first());
        if (const auto it = parNom.constFind(tt::text::nfc(e.patch)); it != parNom.constEnd())
            return &tous.at(*it);
        return nullptr;
    };

    QHash<QString, Patch> selection;
    for (const EntreeModele& e : modele.patches) {
        if (const Patch* p = trouver(e))
            selection.insert(cleSelection(*p), *p);
        else
            introuvables.append(e.patch);
    }
    return selection;
}

// ---- Across a relaunch -------------------------------------------------------------

QString Etat::fichierRelance()
{
    return tt::joinPath(Dossiers::racine(), QStringLiteral("selection-relance.json"));
}

void Etat::garderPourRelance()
{
    // An empty selection leaves no file, so the next launch restores nothing.
    if (m_selection.isEmpty()) {
        QFile::remove(fichierRelance());
        return;
    }
    Modele modele;
    // Stored in the same model format as a saved template, with the current model's name or an
    // empty one.
    modele.nom = m_modeleCourant.value_or(QString());
    for (const BuildGroup& g : groupes()) {
        for (const Patch& p : g.patches)
            modele.patches.append(
                EntreeModele{p.vendor, p.banqueOrigine.isEmpty() ? p.bank : p.banqueOrigine, p.name, p.path});
    }
    QDir().mkpath(Dossiers::racine());
    // Written atomically, so a relaunch never reads a half-written file.
    tt::writeFileAtomically(fichierRelance(), Modeles::encoder(modele));
}

void Etat::reprendreApresRelance()
{
    // With no file there is nothing to restore and no wait on the library.
    if (!QFileInfo::exists(fichierRelance()))
        return;
    const auto reprendre = [this] {
        const QString fichier = fichierRelance();
        QFile f(fichier);
        // A file that cannot be opened reads as empty bytes, which are still passed to decoder.
        const QByteArray octets = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.close();
        // Read once: a model that cannot be read is dropped with its file.
        QFile::remove(fichier);
        const std::optional<Modele> modele = Modeles::decoder(octets);
        if (!modele)
            return;
        QStringList introuvables;
        // Missing entries are dropped without a message.
        setSelection(selectionDe(*modele, introuvables));
        // An empty name leaves the current model unchanged.
        if (!modele->nom.isEmpty())
            setModeleCourant(modele->nom);
    };
    // Lookups need the loaded library, so the restore runs now if it is not loading, and otherwise
    // after loading ends.
    if (!m_bib->chargement()) {
        reprendre();
        return;
    }
    // The connection is held in a shared_ptr so that the slot can disconnect itself and restore
    // only once.
    auto lien = std::make_shared<QMetaObject::Connection>();
    *lien = connect(m_bib, &Bibliotheque::chargementChanged, this, [this, lien, reprendre] {
        // A change that starts loading again is ignored; only the end of loading restores.
        if (m_bib->chargement())
            return;
        disconnect(*lien);
        reprendre();
    });
}

void Etat::viderSelection()
{
    setSelection({});
    // The current model name goes with the ticks.
    setModeleCourant(std::nullopt);
}

void Etat::effacerBilan()
{
    setBilan(std::nullopt);
    // The journal is cleared together with the summary, and journalChanged is announced.
    m_journal.clear();
    annoncer(&Etat::journalChanged);
}
