#include "project/disposition.h"

#include "project/pistes.h"

#include "platform/localisation.h"
#include "platform/text.h"

#include <QSet>

#include <algorithm>

namespace ProjetDirect {

Disposition disposer(const QList<PisteModele>& pistes)
{
    Disposition d;
    for (int i = 0; i < pistes.size(); ++i) {
        if (pistes[i].niveau == 0)
            d.groupes.append(Groupe{i, {}});
        else if (d.groupes.isEmpty())
            d.horsGroupe.append(i);
        else
            d.groupes.last().membres.append(i);
    }
    for (int g = 0; g < d.groupes.size(); ++g) {
        const Groupe& groupe = d.groupes[g];
        const PisteModele& tete = pistes[groupe.tete];
        if (tete.tete && !tete.reserve) {
            PileFamille pile;
            pile.groupe = g;
            pile.tete = groupe.tete;
            pile.membres = groupe.membres;
            for (int m : groupe.membres) {
                const PisteModele& piste = pistes[m];
                if (piste.niveau == 1 && piste.tete)
                    pile.sousPiles.append(SousPile{m, {}});
                else if (piste.niveau >= 2) {
                    if (pile.sousPiles.isEmpty())
                        pile.ecartees.append(m);
                    else
                        pile.sousPiles.last().membres.append(m);
                } else {
                    pile.directes.append(m);
                }
            }
            d.familles.append(pile);
        } else if (tete.reserve && d.reserve < 0) {
            d.reserve = g;
        }
    }
    return d;
}

int dossierStems(const Disposition& d, const QList<PisteModele>& pistes)
{
    QSet<int> familles;
    for (const PileFamille& pile : d.familles)
        familles.insert(pile.groupe);
    for (int g = 0; g < d.groupes.size(); ++g)
        if (!familles.contains(g) && LogicNom::fold(pistes[d.groupes[g].tete].nom).contains(u"stem"))
            return g;
    return -1;
}

QString cleNom(const QString& nom)
{
    const QString plie = LogicNom::fold(nom);
    QString cle;
    for (char32_t cp : plie.toUcs4()) {
        if (!tt::text::isAlphabetic(cp))
            continue;
        cle += QString::fromUcs4(&cp, 1);
        if (cle.toUcs4().size() == 4)
            break;
    }
    return cle;
}

int indexFamille(const Patch& patch, int piles)
{
    const QString cle = Familles::stem(patch.family).key;
    const QList<Stem>& stems = Familles::stems();
    for (int i = 0; i < stems.size(); ++i)
        if (stems[i].key == cle)
            return std::min(i, piles - 1);
    return piles - 1;
}

QString banqueDe(const Patch& patch)
{
    if (!patch.banqueOrigine.isEmpty())
        return patch.banqueOrigine;
    if (!patch.bank.isEmpty())
        return patch.bank;
    return patch.vendor;
}

Placement placer(const QList<Patch>& entrees, const Disposition& d, const QList<PisteModele>& pistes, IActions& a,
                 Bilan& bilan)
{
    const int nombre = int(d.familles.size());
    Placement res;
    res.utilisees = QList<bool>(nombre, false);
    res.ordres = QList<QList<int>>(nombre);

    QList<Patch> patches;
    for (const Patch& p : entrees) {
        if (p.estPatch())
            patches.append(p);
        else
            bilan.ignores.append(p.name);
    }
    if (nombre == 0) {
        for (const Patch& p : patches)
            bilan.ignores.append(p.name);
        return res;
    }
    QList<int> indexes;
    for (const Patch& p : patches) {
        indexes.append(indexFamille(p, nombre));
        res.utilisees[indexes.last()] = true;
    }

    QSet<int> chargees;
    QSet<int> empruntees;

    // Spare sub-stacks and tracks of the family stacks that receive nothing.
    QList<SousPile> rechange;
    QList<int> directesRechange;
    for (int f = 0; f < nombre; ++f) {
        if (res.utilisees[f])
            continue;
        for (int m : d.familles[f].membres) {
            const PisteModele& piste = pistes[m];
            if (piste.niveau == 1 && piste.tete)
                rechange.append(SousPile{m, {}});
            else if (piste.niveau == 1) {
                if (a.tranche(m) >= 0)
                    directesRechange.append(m);
            } else if (piste.niveau >= 2 && !rechange.isEmpty()) {
                rechange.last().membres.append(m);
            }
        }
    }
    QList<int> reserve; // taken from its end
    for (const SousPile& s : rechange)
        for (int i = 1; i < s.membres.size(); ++i)
            if (a.tranche(s.membres[i]) >= 0)
                reserve.append(s.membres[i]);
    reserve += directesRechange;

    const auto charger = [&](const Patch& p, int piste) {
        const int t = a.tranche(piste);
        if (t < 0 || !a.charger(p, t)) {
            bilan.ignores.append(p.name);
            return false;
        }
        chargees.insert(piste);
        ++bilan.pistes;
        res.places.append(p);
        return true;
    };
    const auto membreLibre = [&](const SousPile& s) {
        return std::any_of(s.membres.begin(), s.membres.end(),
                           [&](int m) { return a.tranche(m) >= 0 && !empruntees.contains(m); });
    };

    for (int f = 0; f < nombre; ++f) {
        if (!res.utilisees[f])
            continue;
        const PileFamille& pile = d.familles[f];
        QList<SousPile> sousPiles = pile.sousPiles;
        QList<int> directes = pile.directes;
        QList<int>& ordre = res.ordres[f];

        // Model strips, chosen before anything of this stack is loaded.
        int modelePile = sousPiles.isEmpty() ? -1 : a.trancheDe(sousPiles.first().tete);
        if (modelePile < 0 && !directes.isEmpty())
            modelePile = a.tranche(directes.first());
        const int modeleDirect = directes.isEmpty() ? -1 : a.tranche(directes.first());

        QStringList banques;
        QHash<QString, QList<Patch>> lots;
        for (int i = 0; i < patches.size(); ++i) {
            if (indexes[i] != f)
                continue;
            const QString banque = banqueDe(patches[i]);
            if (!lots.contains(banque))
                banques.append(banque);
            lots[banque].append(patches[i]);
        }

        for (const QString& banque : banques) {
            const QList<Patch>& lot = lots[banque];

            // No sub-stack left: borrow a whole spare one.
            if (sousPiles.isEmpty() && modelePile >= 0) {
                const auto it = std::find_if(rechange.begin(), rechange.end(), membreLibre);
                if (it != rechange.end() && a.trancheDe(it->tete) >= 0) {
                    SousPile s = *it;
                    rechange.erase(it);
                    s.membres.removeIf([&](int m) { return empruntees.contains(m); });
                    a.copierSortie(modelePile, a.trancheDe(s.tete));
                    empruntees.insert(s.tete);
                    for (int m : s.membres) {
                        empruntees.insert(m);
                        a.poserNiveau(m, 2);
                        reserve.removeAll(m);
                    }
                    a.poserNiveau(s.tete, 1);
                    sousPiles.append(s);
                    ++bilan.empruntees;
                }
            }

            if (!sousPiles.isEmpty()) {
                SousPile s = sousPiles.takeFirst();
                a.renommer(s.tete, banque);
                QList<int> libres;
                for (int m : s.membres)
                    if (a.tranche(m) >= 0)
                        libres.append(m);
                const int modele = s.membres.isEmpty() ? -1 : a.tranche(s.membres.first());

                while (libres.size() < lot.size()) {
                    int prise = -1;
                    for (qsizetype i = sousPiles.size() - 1; i >= 0 && prise < 0; --i) {
                        QList<int>& membres = sousPiles[i].membres;
                        for (qsizetype j = membres.size() - 1; j >= 0; --j) {
                            if (a.tranche(membres[j]) >= 0) {
                                prise = membres.takeAt(j);
                                break;
                            }
                        }
                    }
                    for (qsizetype j = directes.size() - 1; j >= 0 && prise < 0; --j)
                        if (a.tranche(directes[j]) >= 0 && !chargees.contains(directes[j]))
                            prise = directes.takeAt(j);
                    if (prise < 0 && !reserve.isEmpty()) {
                        prise = reserve.takeLast();
                        empruntees.insert(prise);
                    }
                    if (prise < 0)
                        break;
                    a.poserNiveau(prise, 2);
                    if (modele >= 0) {
                        const int t = a.tranche(prise);
                        if (t >= 0)
                            a.copierSortie(modele, t);
                    }
                    libres.append(prise);
                    s.membres.append(prise);
                    ++bilan.empruntees;
                }

                ordre.append(s.tete);
                const qsizetype paires = std::min(libres.size(), lot.size());
                for (qsizetype i = 0; i < paires; ++i)
                    if (charger(lot[i], libres[i]))
                        ordre.append(libres[i]);
                if (libres.size() < lot.size()) {
                    for (qsizetype i = libres.size(); i < lot.size(); ++i)
                        bilan.ignores.append(lot[i].name);
                    bilan.pleines.insert(banque);
                }
                for (int m : s.membres)
                    if (!chargees.contains(m))
                        res.deCote.append(MiseDeCote{m, 1});
                continue;
            }

            // No sub-stack at all: the family stack's own tracks.
            bilan.sansSousPile.insert(banque);
            for (const Patch& p : lot) {
                int piste = -1;
                for (int m : directes) {
                    if (a.tranche(m) >= 0 && !chargees.contains(m)) {
                        piste = m;
                        break;
                    }
                }
                if (piste < 0 && modeleDirect >= 0 && !reserve.isEmpty()) {
                    const int candidate = reserve.takeLast();
                    const int t = a.tranche(candidate);
                    if (t >= 0) {
                        a.poserNiveau(candidate, 1);
                        empruntees.insert(candidate);
                        a.copierSortie(modeleDirect, t);
                        ++bilan.empruntees;
                        piste = candidate;
                    }
                }
                if (piste < 0) {
                    bilan.ignores.append(p.name);
                    const QList<Stem>& stems = Familles::stems();
                    bilan.pleines.insert(::tr(stems[std::min<qsizetype>(f, stems.size() - 1)].label));
                    continue;
                }
                if (charger(p, piste))
                    ordre.append(piste);
                else if (empruntees.contains(piste) && !directes.contains(piste))
                    res.deCote.append(MiseDeCote{piste, 1});
            }
        }

        for (const SousPile& s : sousPiles) {
            res.deCote.append(MiseDeCote{s.tete, 1});
            for (int m : s.membres)
                res.deCote.append(MiseDeCote{m, 2});
        }
        for (int m : directes)
            if (!chargees.contains(m))
                res.deCote.append(MiseDeCote{m, 1});
    }

    for (int f = 0; f < nombre; ++f) {
        if (res.utilisees[f])
            continue;
        const PileFamille& pile = d.familles[f];
        res.deCote.append(MiseDeCote{pile.tete, 1});
        for (int m : pile.membres)
            if (!empruntees.contains(m))
                res.deCote.append(MiseDeCote{m, std::min(pistes[m].niveau + 1, 255)});
    }
    return res;
}

QList<Rang> nouvelOrdre(const Disposition& d, const Placement& p)
{
    QHash<int, int> familleDuGroupe;
    for (int f = 0; f < d.familles.size(); ++f)
        familleDuGroupe.insert(d.familles[f].groupe, f);

    QList<Rang> ordre;
    const auto deCote = [&](int decalage, bool marque) {
        for (const MiseDeCote& m : p.deCote)
            ordre.append(Rang{m.piste, std::max(m.niveau - decalage, 0), marque});
    };
    for (int g = 0; g < d.groupes.size(); ++g) {
        const Groupe& groupe = d.groupes[g];
        const auto famille = familleDuGroupe.constFind(g);
        if (famille != familleDuGroupe.constEnd()) {
            if (*famille < p.utilisees.size() && p.utilisees[*famille]) {
                ordre.append(Rang{groupe.tete});
                for (int m : p.ordres[*famille])
                    ordre.append(Rang{m});
            }
            continue;
        }
        ordre.append(Rang{groupe.tete});
        for (int m : groupe.membres)
            ordre.append(Rang{m});
        if (g == d.reserve)
            deCote(0, false);
    }
    if (d.reserve < 0)
        deCote(1, true);
    return ordre;
}

bool partitionExacte(const Disposition& d, const Placement& p, const QList<Rang>& ordre, int nombre)
{
    QList<int> vus(nombre, 0);
    for (const Rang& r : ordre) {
        if (r.piste < 0 || r.piste >= nombre || vus[r.piste]++)
            return false;
    }
    QSet<int> perdues(d.horsGroupe.begin(), d.horsGroupe.end());
    for (int f = 0; f < d.familles.size(); ++f)
        if (f < p.utilisees.size() && p.utilisees[f])
            for (int m : d.familles[f].ecartees)
                perdues.insert(m);
    for (int i = 0; i < nombre; ++i)
        if ((vus[i] == 1) == perdues.contains(i))
            return false;
    return true;
}

QList<int> stemsInutiles(const Disposition& d, const Placement& p, const QList<PisteModele>& pistes)
{
    const int dossier = dossierStems(d, pistes);
    if (dossier < 0)
        return {};
    QList<int> res;
    for (int f = 0; f < d.familles.size(); ++f) {
        if (f < p.utilisees.size() && p.utilisees[f])
            continue;
        const QString cle = cleNom(pistes[d.familles[f].tete].nom);
        if (cle.toUcs4().size() != 4)
            continue;
        for (int m : d.groupes[dossier].membres) {
            const QString& nom = pistes[m].nom;
            const QString reste = tt::text::lower(nom).startsWith(u"stem") ? nom.mid(4) : nom;
            if (cleNom(reste) == cle && !res.contains(m))
                res.append(m);
        }
    }
    return res;
}

} // namespace ProjetDirect
