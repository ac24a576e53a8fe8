/*
 * Builds the quick-patches page's display model from the synth state. Rows (Rang) stand for the
 * open Kontakt instruments, the older-format ones, SINE, each NKS bank and each reader line; they
 * are grouped by maker text and ordered by Ordre keys. items() flattens the groups into one list:
 * a sort-progress line, a "none found" notice, separators between makers, maker headers for groups
 * of several rows, and one detail entry under the open row. anatomie() and editeur() choose a
 * row's or a maker's title, sound count and action, which is a progress bar, a button or "all
 * made". elements() lists a row's sounds, each marked by whether its patch already exists at its
 * destination.
 */
#include "quickpatches/pagesynthes.h"

#include "quickpatches/internal.h"
#include "quickpatches/ordre.h"
#include "quickpatches/panneauanciens.h"
#include "quickpatches/services.h"

#include "patches/patchssine.h"
#include "platform/localisation.h"
#include "readers/nksbanques.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

namespace PageSynthes {

namespace {

// Fixed maker texts for the Kontakt and SINE rows. Groups are keyed by the exact maker text, so an
// NKS bank whose maker reads exactly "Native Instruments" lands in the same group as both Kontakt
// rows.
const QString kNativeInstruments = QStringLiteral("Native Instruments");
const QString kOrchestralTools = QStringLiteral("Orchestral Tools");

// Something is left to make for the row.
bool reste(const EtatSynthes& s, const Rang& rang)
{
    // Reader and NKS rows count their own new sounds, while the fixed rows read the state's
    // remaining lists or its SINE count. The final `return true` keeps a row visible when its kind
    // matches no case.
    switch (rang.genre) {
    case Rang::Genre::lecteur:
        return rang.ligne.nouveaux != 0;
    case Rang::Genre::nks:
        return rang.banque.nouveaux != 0;
    case Rang::Genre::kontakt:
        return !s.kontaktRestants().isEmpty();
    case Rang::Genre::kontaktAncien:
        return !s.anciensRestants().isEmpty();
    case Rang::Genre::sine:
        return s.sineNouveaux() != 0;
    }
    return true;
}

// A stable sort by a key made once per value.
template <typename T, typename Cle, typename FaireCle>
QList<T> trierPar(const QList<T>& valeurs, FaireCle faireCle)
{
    // One key is built per value, in a vector parallel to the values. The indices 0..n-1 are then
    // stable-sorted by those keys, and the values are gathered in that order. For example, keys
    // [b, a, b] give the order [1, 0, 2], so the two equal keys keep their input order.
    std::vector<Cle> cles;
    cles.reserve(size_t(valeurs.size()));
    for (const T& v : valeurs)
        cles.push_back(faireCle(v));
    std::vector<qsizetype> ordre(size_t(valeurs.size()));
    std::iota(ordre.begin(), ordre.end(), qsizetype(0));
    std::stable_sort(ordre.begin(), ordre.end(), [&](qsizetype a, qsizetype b) { return cles[size_t(a)] < cles[size_t(b)]; });
    QList<T> out;
    out.reserve(valeurs.size());
    for (const qsizetype i : ordre)
        out << valeurs.at(i);
    return out;
}

QString compteSons(qint64 n)
{
    return ::tr("%ld sons", n);
}

} // namespace

// ---- Rows ---------------------------------------------------------------------------------

Rang Rang::deBanque(const NKS::Banque& banque)
{
    Rang r;
    r.genre = Genre::nks;
    r.banque = banque;
    return r;
}

Rang Rang::deLigne(const EtatSynthes::Ligne& ligne)
{
    Rang r;
    r.genre = Genre::lecteur;
    r.ligne = ligne;
    return r;
}

Rang Rang::fixe(Genre genre)
{
    Rang r;
    r.genre = genre;
    return r;
}

// The id names a row in vue.ouvert and in item ids, and anatomie reuses it as the summary key for
// reader and NKS rows. An NKS id goes through EtatSynthes::cleNKS. The fixed kinds have constant
// ids, so a second row of the same fixed kind would share its id.
QString Rang::id() const
{
    switch (genre) {
    case Genre::nks:
        return EtatSynthes::cleNKS(banque.id());
    case Genre::lecteur:
        return ligne.id();
    case Genre::kontakt:
        return QStringLiteral("kontakt");
    case Genre::kontaktAncien:
        return QStringLiteral("kontaktAncien");
    case Genre::sine:
        return QStringLiteral("sine");
    }
    return {};
}

// This is the grouping key used by groupes() and the maker shown on a row that is alone in its
// group.
QString Rang::editeur() const
{
    switch (genre) {
    case Genre::nks:
        return banque.editeur;
    case Genre::lecteur:
        return Synthes::editeur(ligne.lecteur);
    case Genre::kontakt:
    case Genre::kontaktAncien:
        return kNativeInstruments;
    case Genre::sine:
        return kOrchestralTools;
    }
    return {};
}

QString Rang::nom() const
{
    switch (genre) {
    case Genre::nks:
        return banque.banque;
    case Genre::lecteur:
        return Synthes::nom(ligne.lecteur);
    case Genre::kontakt:
        return QStringLiteral("Kontakt");
    case Genre::kontaktAncien:
        // In the interface language, as the maker line shows it; every language
        // keeps it after "Kontakt".
        return ::tr("Kontakt (ancien format)");
    case Genre::sine:
        return QStringLiteral("SINE Player");
    }
    return {};
}

// Rows are first gathered in build order: Kontakt, older-format, SINE, NKS banks, then reader
// lines. The older-format row needs both instruments and s.kontakt8(). With cacherCrees set, rows
// that have nothing left are dropped before sorting. The stable sort on (maker key, name key) then
// fixes the final order, and rows with equal keys keep their build order.
QList<Rang> rangs(const EtatSynthes& s, bool cacherCrees)
{
    QList<Rang> tous;
    if (!s.kontakt().isEmpty())
        tous << Rang::fixe(Rang::Genre::kontakt);
    if (!s.kontaktAnciens().isEmpty() && s.kontakt8())
        tous << Rang::fixe(Rang::Genre::kontaktAncien);
    if (s.sineTotal() > 0)
        tous << Rang::fixe(Rang::Genre::sine);
    for (const NKS::Banque& b : s.nks())
        tous << Rang::deBanque(b);
    for (const EtatSynthes::Ligne& l : s.lignes())
        tous << Rang::deLigne(l);

    if (cacherCrees)
        tous.removeIf([&](const Rang& r) { return !reste(s, r); });

    using Cles = std::pair<Ordre::Cle, Ordre::Cle>;
    return trierPar<Rang, Cles>(tous, [](const Rang& r) { return Cles{Ordre::cle(r.editeur()), Ordre::cle(r.nom())}; });
}

// Groups are created in first-seen order of the exact maker text, and each group keeps the sorted
// order of its rows. The groups are then sorted by lower-cased key, with the raw code points as
// tie-break, so "Acme" and "acme" stay two groups in a fixed order.
QList<Groupe> groupes(const QList<Rang>& rangs)
{
    QList<Groupe> liste;
    QHash<QString, qsizetype> places;
    for (const Rang& r : rangs) {
        const QString e = r.editeur();
        auto it = places.constFind(e);
        if (it == places.constEnd()) {
            // insert returns an iterator to the new entry, so the line below indexes the group
            // just appended.
            it = places.insert(e, liste.size());
            liste << Groupe{e, {}};
        }
        liste[*it].rangs << r;
    }
    using Cles = std::pair<Ordre::Cle, Ordre::Cle>;
    return trierPar<Groupe, Cles>(liste, [](const Groupe& g) { return Cles{Ordre::cle(g.editeur), Ordre::brut(g.editeur)}; });
}

// ---- The list ---------------------------------------------------------------------------

QString Item::id() const
{
    switch (genre) {
    case Genre::tri:
        return QStringLiteral("tri");
    case Genre::aucun:
        return QStringLiteral("aucun");
    case Genre::separateur:
        return QStringLiteral("separateur/") + editeur;
    case Genre::editeur:
        return QStringLiteral("editeur/") + editeur;
    case Genre::rangee:
        return QStringLiteral("rangee/") + rang.id();
    case Genre::detail:
        return QStringLiteral("detail/") + rang.id();
    }
    return {};
}

// The list opens with the sort progress, shown while s.kontaktTri() has a value. The "none found"
// notice follows only when s.recherche() is false and every source is empty. A group of one row
// shows just that row, with its maker. A larger group shows a header, and shows its rows only when
// its maker is in vue.editeursOuverts; those rows do not show the maker.
QList<Item> items(const EtatSynthes& s, const Vue& vue)
{
    QList<Item> out;
    if (const auto& tri = s.kontaktTri()) {
        Item i;
        i.genre = Item::Genre::tri;
        i.texte = ::tr("Kontakt : tri des banques ouvertes et protégées… %ld / %ld", tri->first, tri->second);
        out << i;
    }
    if (!s.recherche() && s.lignes().isEmpty() && s.sineTotal() == 0 && s.nks().isEmpty() && s.kontakt().isEmpty()) {
        Item i;
        i.genre = Item::Genre::aucun;
        i.texte = ::tr("Aucun de ces lecteurs trouvé sur ce Mac.");
        out << i;
    }

    // The open row's detail goes under the first row of that id.
    bool detailPlace = false;
    const auto rangee = [&](const Rang& r, bool montrer) {
        Item i;
        i.genre = Item::Genre::rangee;
        i.rang = r;
        i.montrer = montrer;
        out << i;
        // detailPlace limits the detail to one entry even if two rows report the same id.
        if (!detailPlace && vue.ouvert == r.id()) {
            detailPlace = true;
            Item d;
            d.genre = Item::Genre::detail;
            d.rang = r;
            out << d;
        }
    };

    const QList<Groupe> liste = groupes(rangs(s, vue.cacherCrees));
    for (qsizetype g = 0; g < liste.size(); ++g) {
        const Groupe& groupe = liste.at(g);
        // Every group except the first is preceded by a separator.
        if (g > 0) {
            Item sep;
            sep.genre = Item::Genre::separateur;
            sep.editeur = groupe.editeur;
            out << sep;
        }
        if (groupe.rangs.size() == 1) {
            rangee(groupe.rangs.first(), true);
            continue;
        }
        Item e;
        e.genre = Item::Genre::editeur;
        e.editeur = groupe.editeur;
        e.rangs = groupe.rangs;
        out << e;
        if (vue.editeursOuverts.contains(groupe.editeur)) {
            for (const Rang& r : groupe.rangs)
                rangee(r, false);
        }
    }
    return out;
}

// ---- What rows draw ----------------------------------------------------------------------

bool occupe(const EtatSynthes& s)
{
    return s.enCours() || s.sineEnCours() || s.nksEnCours() || s.kontaktEnCours() || s.resaveEnCours();
}

// The bar's total is held at 1 or more, while the text keeps the raw numbers; 0/0 gives valeur 0,
// total 1 and the text "0 / 0".
Action progression(const EtatSynthes::Avancement& avancement)
{
    Action a;
    a.genre = Action::Genre::progression;
    a.valeur = avancement.first;
    a.total = std::max<qint64>(avancement.second, 1);
    a.texte = QStringLiteral("%1 / %2").arg(avancement.first).arg(avancement.second);
    return a;
}

Action bouton(qint64 n, bool actif)
{
    Action a;
    a.genre = Action::Genre::bouton;
    a.n = n;
    a.texte = EtatSynthes::boutonAnciens(n);
    a.actif = actif;
    return a;
}

Action toutCree()
{
    Action a;
    a.genre = Action::Genre::fait;
    a.texte = ::tr("Tous créés");
    return a;
}

// The summary key defaults to the row id, and SINE and Kontakt rows use fixed keys instead. A row
// in progress shows progress; otherwise it shows a button while anything is left (disabled when
// blocked), else "all made". SINE is blocked only by reader, NKS and Kontakt runs, not by its own
// run or by a resave.
Anatomie anatomie(const EtatSynthes& s, const Rang& rang, bool montrer, const Vue& vue)
{
    Anatomie a;
    a.id = rang.id();
    a.cleBilan = a.id;
    a.ouvert = vue.ouvert == a.id;
    a.editeur = montrer ? rang.editeur() : QString();

    bool enCours = false;
    qint64 n = 0;
    bool bloque = false;
    switch (rang.genre) {
    case Rang::Genre::lecteur:
        a.titre = rang.nom();
        a.compte = compteSons(rang.ligne.presets.size());
        enCours = s.enCours() == rang.ligne.lecteur;
        n = rang.ligne.nouveaux;
        bloque = occupe(s);
        break;
    case Rang::Genre::nks:
        a.titre = rang.nom();
        a.compte = compteSons(rang.banque.presets.size()) + QStringLiteral(" · NKS");
        enCours = s.nksEnCours() == rang.banque.id();
        n = rang.banque.nouveaux;
        bloque = occupe(s);
        break;
    case Rang::Genre::sine:
        a.titre = rang.nom();
        a.cleBilan = EtatSynthes::kCleSine;
        a.compte = compteSons(s.sineTotal());
        enCours = s.sineEnCours();
        n = s.sineNouveaux();
        bloque = s.enCours() || s.nksEnCours() || s.kontaktEnCours();
        break;
    case Rang::Genre::kontakt:
        a.titre = ::tr("Kontakt (banques ouvertes)");
        a.cleBilan = EtatSynthes::kCleKontakt;
        a.compte = compteSons(s.kontakt().size());
        enCours = s.kontaktEnCours();
        n = s.kontaktRestants().size();
        bloque = occupe(s);
        break;
    // The older-format row builds its own action and returns early. During a resave it shows
    // progress carrying the step text. Otherwise, while instruments remain, it shows a button
    // whose count goes through plafond with s.integre(), enabled only when nothing is busy, with
    // its note and help texts.
    case Rang::Genre::kontaktAncien:
        a.titre = ::tr("Kontakt (ancien format)");
        a.cleBilan = EtatSynthes::kCleAncien;
        a.compte = compteSons(s.kontaktAnciens().size());
        n = s.anciensRestants().size();
        if (s.resaveEnCours()) {
            a.action = progression(s.progression());
            a.action.etape = true;
            a.action.texte = s.resaveEtape();
        } else if (n > 0) {
            a.action = bouton(plafond(n, s.integre()), !occupe(s));
            a.action.note = EtatSynthes::texteLong();
            a.action.aide = EtatSynthes::aideLong();
        } else {
            a.action = toutCree();
        }
        a.resultat = s.bilan().value(a.cleBilan);
        return a;
    }

    if (enCours)
        a.action = progression(s.progression());
    else if (n > 0)
        a.action = bouton(n, !bloque);
    else
        a.action = toutCree();
    a.resultat = s.bilan().value(a.cleBilan);
    return a;
}

// Sounds are summed over all the maker's rows, and any row that is not an NKS bank makes the maker
// mixte. The header's button counts only new NKS sounds. A mixte maker with no NKS work keeps a
// default-built action; a pure-NKS maker with none shows "all made".
Editeur editeur(const EtatSynthes& s, const QString& nom, const QList<Rang>& rangs, const QSet<QString>& ouverts)
{
    Editeur e;
    e.editeur = nom;
    e.ouvert = ouverts.contains(nom);
    QStringList noms;
    for (const Rang& r : rangs) {
        noms << r.nom();
        switch (r.genre) {
        case Rang::Genre::nks:
            e.sons += r.banque.presets.size();
            e.banques << r.banque;
            e.nouveauxNKS += r.banque.nouveaux;
            if (r.banque.nouveaux > 0)
                e.aCreer << r.banque;
            break;
        case Rang::Genre::lecteur:
            e.sons += r.ligne.presets.size();
            e.mixte = true;
            break;
        case Rang::Genre::kontakt:
            e.sons += s.kontakt().size();
            e.mixte = true;
            break;
        case Rang::Genre::kontaktAncien:
            e.sons += s.kontaktAnciens().size();
            e.mixte = true;
            break;
        case Rang::Genre::sine:
            e.sons += s.sineTotal();
            e.mixte = true;
            break;
        }
    }
    e.resume = noms.join(QStringLiteral(", "));
    e.aide = ::tr("%ld bibliothèques", rangs.size()) + QStringLiteral(" : ") + e.resume;
    e.compte = compteSons(e.sons);

    const std::optional<QString>& nks = s.nksEnCours();
    // Progress appears on the header only when the NKS bank being run is one of this maker's
    // banks.
    const bool leSien = nks && std::any_of(e.banques.cbegin(), e.banques.cend(),
                                          [&](const NKS::Banque& b) { return b.id() == *nks; });
    if (leSien)
        e.action = progression(s.progression());
    else if (e.nouveauxNKS >= 1)
        e.action = bouton(e.nouveauxNKS, !occupe(s));
    else if (!e.mixte)
        e.action = toutCree();
    return e;
}

// ---- Detail -----------------------------------------------------------------------------------

Destinations Destinations::programme()
{
    Destinations d;
    d.lecteur = [](Synthes::Lecteur lecteur, const Synthes::Preset& preset) {
        return tt::servicesRapides().destination(lecteur, preset);
    };
    d.nks = [](const NKS::Preset& preset) { return NKS::destination(preset); };
    d.sine = [](const Patch& patch) { return PatchsSINE::destination(patch); };
    return d;
}

// The element id is the preset's index as text, for example "0", "1" and so on. The group reads
// "folder · category" when a folder is present, else just the category. A preset is made when a
// file or folder stands at its destination.
QList<DetailPatches::Element> elements(const EtatSynthes::Ligne& ligne, const Destinations& destinations)
{
    QList<DetailPatches::Element> out;
    out.reserve(ligne.presets.size());
    for (qsizetype i = 0; i < ligne.presets.size(); ++i) {
        const Synthes::Preset& p = ligne.presets.at(i);
        const QString groupe = p.dossier ? *p.dossier + QStringLiteral(" · ") + p.categorie : p.categorie;
        const bool fait = Rapides::existe(destinations.lecteur(ligne.lecteur, p));
        out << DetailPatches::Element{QString::number(i), p.nom, groupe,
                                      fait ? DetailPatches::Etat::fait : DetailPatches::Etat::aFaire};
    }
    return out;
}

// A preset without a format is impossible, whatever stands on disk. Otherwise it is made when the
// bank's deja set lists its file or when something stands at its destination.
QList<DetailPatches::Element> elements(const NKS::Banque& banque, const Destinations& destinations)
{
    QList<DetailPatches::Element> out;
    out.reserve(banque.presets.size());
    for (const NKS::Preset& p : banque.presets) {
        DetailPatches::Etat etat = DetailPatches::Etat::aFaire;
        if (!p.format)
            etat = DetailPatches::Etat::impossible;
        else if (banque.deja.contains(p.fichier) || Rapides::existe(destinations.nks(p)))
            etat = DetailPatches::Etat::fait;
        out << DetailPatches::Element{p.fichier, p.nom, p.categorie, etat};
    }
    return out;
}

// Every SINE patch is listed. A patch is to make only when it is among `sine` and nothing stands
// at its destination; every other patch shows as made.
QList<DetailPatches::Element> elementsSine(const QList<Patch>& tous, const QList<Patch>& sine,
                                          const Destinations& destinations)
{
    QSet<QString> restants;
    restants.reserve(sine.size());
    for (const Patch& p : sine)
        restants.insert(p.path);
    QList<DetailPatches::Element> out;
    out.reserve(tous.size());
    for (const Patch& p : tous) {
        const bool aFaire = restants.contains(p.path) && !Rapides::existe(destinations.sine(p));
        out << DetailPatches::Element{p.path, p.name, p.bank,
                                      aFaire ? DetailPatches::Etat::aFaire : DetailPatches::Etat::fait};
    }
    return out;
}

// The state comes only from whether the path is among `restants`; no disk check is done here.
QList<DetailPatches::Element> elementsKontakt(const QList<InstrumentDisque>& kontakt,
                                              const QList<InstrumentDisque>& restants)
{
    QSet<QString> aFaire;
    aFaire.reserve(restants.size());
    for (const InstrumentDisque& i : restants)
        aFaire.insert(i.chemin);
    QList<DetailPatches::Element> out;
    out.reserve(kontakt.size());
    for (const InstrumentDisque& i : kontakt)
        out << DetailPatches::Element{i.chemin, i.nom, i.banque,
                                      aFaire.contains(i.chemin) ? DetailPatches::Etat::aFaire : DetailPatches::Etat::fait};
    return out;
}

std::optional<QList<DetailPatches::Element>> elements(const EtatSynthes& s, const Rang& rang,
                                                      const Destinations& destinations)
{
    switch (rang.genre) {
    case Rang::Genre::lecteur:
        return elements(rang.ligne, destinations);
    case Rang::Genre::nks:
        return elements(rang.banque, destinations);
    case Rang::Genre::sine:
        return elementsSine(s.sineTous(), s.sine(), destinations);
    case Rang::Genre::kontakt:
        return elementsKontakt(s.kontakt(), s.kontaktRestants());
    // The older-format row has no sound list, so it shows no detail elements.
    case Rang::Genre::kontaktAncien:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace PageSynthes
