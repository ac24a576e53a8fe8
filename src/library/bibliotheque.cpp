#include "library/bibliotheque.h"

#include "library/dossiers.h"
#include "library/familles.h"
#include "library/recherche.h"
#include "platform/parallel.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QSet>
#include <QThread>

#include <algorithm>
#include <thread>
#include <unordered_map>

Bibliotheque::Bibliotheque(QObject* parent)
    : QObject(parent)
{
}

Bibliotheque::~Bibliotheque()
{
    // The jobs read the services and files this object was made with: none
    // outlives it.
    for (QFuture<void>& travail : m_travaux)
        travail.waitForFinished();
}

void Bibliotheque::garder(QFuture<void> travail)
{
    m_travaux.removeIf([](const QFuture<void>& f) { return f.isFinished(); });
    m_travaux.append(std::move(travail));
}

// The folders follow the roots in force rather than being fixed at first use, so
// that a test's temporary home is honoured.
QString Bibliotheque::racineLogic()
{
    return tt::homePath(QStringLiteral("Music/Audio Music Apps/Patches/Instrument"));
}

QString Bibliotheque::cache()
{
    return tt::joinPath(Dossiers::racine(), QStringLiteral("bibliotheque.tsv"));
}

void Bibliotheque::setOnglet(const QString& onglet)
{
    if (onglet == m_onglet)
        return;
    m_onglet = onglet;
    appliquer();
    Q_EMIT ongletChanged();
}

void Bibliotheque::setChargement(bool chargement)
{
    m_chargement = chargement;
    Q_EMIT chargementChanged();
}

void Bibliotheque::setMessage(const std::optional<QString>& message)
{
    m_message = message;
    Q_EMIT messageChanged();
}

void Bibliotheque::setTous(QList<Patch> tous)
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "Bibliotheque::setTous", "the library changes on its own thread only");
    remplacerTous(std::move(tous));
    appliquer();
}

void Bibliotheque::remplacerTous(QList<Patch> tous)
{
    m_tous = std::move(tous);
    m_nbPatches = std::count_if(m_tous.cbegin(), m_tous.cend(), [](const Patch& p) { return p.estPatch(); });
}

void Bibliotheque::appliquer()
{
    publier(indexer(m_tous, m_onglet));
}

void Bibliotheque::publier(Index index)
{
    m_index = std::move(index);
    Q_EMIT parFamilleChanged();
    Q_EMIT patchesChanged();
}

Bibliotheque::Index Bibliotheque::indexer(const QList<Patch>& tous, const QString& onglet)
{
    const bool ongletPatches = onglet == kOngletPatches;
    Index index;
    const qsizetype retenus =
        std::count_if(tous.cbegin(), tous.cend(), [&](const Patch& p) { return p.estPatch() == ongletPatches; });
    if (retenus == tous.size()) {
        index.patches = tous;
    } else {
        index.patches.reserve(retenus);
        for (const Patch& p : tous) {
            if (p.estPatch() == ongletPatches)
                index.patches.append(p);
        }
    }

    // The search texts, folded side by side over runs of entries, then joined in
    // list order. The part an entry shares with the others of its folder is folded
    // once per folder, bank and vendor, and kept once per distinct text.
    const qsizetype n = index.patches.size();
    struct CleLieu {
        QStringView bank;
        QStringView vendor;
        QStringView dossier;
        bool operator==(const CleLieu& autre) const
        {
            return bank == autre.bank && vendor == autre.vendor && dossier == autre.dossier;
        }
    };
    struct HacheLieu {
        size_t operator()(const CleLieu& c) const noexcept { return qHashMulti(0, c.bank, c.vendor, c.dossier); }
    };
    struct Recherche {
        QByteArray noms;
        QList<qint32> debuts;
        QList<QByteArray> lieux;
        QList<qint32> lieuDe;
    };
    constexpr qsizetype kParTache = 2000;
    QList<Recherche> recherches(tt::chunkCount(n, kParTache));
    tt::parallelChunks(n, kParTache, [&](int part, qsizetype debut, qsizetype fin) {
        Recherche& r = recherches[part];
        r.debuts.reserve(fin - debut);
        r.lieuDe.reserve(fin - debut);
        std::unordered_map<CleLieu, qint32, HacheLieu> lieux;
        for (qsizetype i = debut; i < fin; ++i) {
            const Patch& p = index.patches.at(i);
            r.debuts.append(qint32(r.noms.size()));
            ajouterTexteNom(r.noms, p);
            const auto [it, nouveau] =
                lieux.try_emplace(CleLieu{p.bank, p.vendor, dossierDuLieu(p)}, qint32(r.lieux.size()));
            if (nouveau) {
                QByteArray texte;
                ajouterTexteLieu(texte, p);
                r.lieux.append(std::move(texte));
            }
            r.lieuDe.append(it->second);
        }
    });
    index.debutsNoms.clear();
    index.debutsNoms.reserve(n + 1);
    index.lieuDe.reserve(n);
    qsizetype longueur = 0;
    for (const Recherche& r : std::as_const(recherches))
        longueur += r.noms.size();
    index.textesNoms.reserve(longueur);
    QHash<QByteArray, qint32> lieuParTexte;
    for (Recherche& r : recherches) {
        const qint32 base = qint32(index.textesNoms.size());
        for (const qint32 d : std::as_const(r.debuts))
            index.debutsNoms.append(base + d);
        index.textesNoms += r.noms;
        QList<qint32> numeros(r.lieux.size());
        for (qsizetype l = 0; l < r.lieux.size(); ++l) {
            auto it = lieuParTexte.constFind(r.lieux.at(l));
            if (it == lieuParTexte.constEnd()) {
                it = lieuParTexte.insert(r.lieux.at(l), qint32(index.lieux.size()));
                index.lieux.append(r.lieux.at(l));
            }
            numeros[l] = *it;
        }
        for (const qint32 l : std::as_const(r.lieuDe))
            index.lieuDe.append(numeros.at(l));
        r = Recherche();
    }
    index.debutsNoms.append(qint32(index.textesNoms.size()));

    // Vendor → bank → positions, stem → positions and the name counts, gathered side
    // by side over runs of entries, then joined run after run so every list keeps the
    // entries' order.
    struct Groupes {
        QHash<QString, QHash<QString, QList<qint32>>> parBanque;
        QHash<QString, QList<qint32>> parFamille;
        QHash<QString, int> compteNoms;
    };
    constexpr qsizetype kParGroupe = 8000;
    QList<Groupes> groupes(tt::chunkCount(n, kParGroupe));
    tt::parallelChunks(n, kParGroupe, [&](int part, qsizetype debut, qsizetype fin) {
        Groupes& g = groupes[part];
        QHash<QString, QString> stemDe; // family key → stem key, looked up once per family
        g.compteNoms.reserve(fin - debut);
        for (qsizetype i = debut; i < fin; ++i) {
            const Patch& p = index.patches.at(i);
            g.parBanque[p.vendor][p.bank].append(qint32(i));
            auto stem = stemDe.constFind(p.family);
            if (stem == stemDe.constEnd())
                stem = stemDe.insert(p.family, Familles::stem(p.family).key);
            g.parFamille[*stem].append(qint32(i));
            ++g.compteNoms[p.name];
        }
    });
    // The name counts are added up beside the joining of the lists.
    std::thread comptes([&] {
        if (groupes.isEmpty())
            return;
        index.compteNoms = std::move(groupes.first().compteNoms);
        index.compteNoms.reserve(n);
        for (qsizetype part = 1; part < groupes.size(); ++part) {
            const QHash<QString, int>& c = groupes.at(part).compteNoms;
            for (auto it = c.cbegin(); it != c.cend(); ++it)
                index.compteNoms[it.key()] += it.value();
        }
    });
    QHash<QString, QHash<QString, QList<qint32>>> parBanque;
    for (Groupes& g : groupes) {
        for (auto v = g.parBanque.begin(); v != g.parBanque.end(); ++v) {
            QHash<QString, QList<qint32>>& banques = parBanque[v.key()];
            for (auto b = v->begin(); b != v->end(); ++b)
                banques[b.key()].append(std::move(*b));
        }
        for (auto f = g.parFamille.begin(); f != g.parFamille.end(); ++f)
            index.parFamille[f.key()].append(std::move(*f));
        g.parBanque.clear();
        g.parFamille.clear();
    }
    comptes.join();
    for (QList<qint32>& positions : index.parFamille)
        positions.squeeze();
    for (auto v = parBanque.begin(); v != parBanque.end(); ++v) {
        QStringList banques = v->keys();
        tt::sortFinder(banques);
        index.banquesPar.insert(v.key(), banques);
        for (auto b = v->begin(); b != v->end(); ++b) {
            b->squeeze();
            index.patchesPar.insert(v.key() + u'\t' + b.key(), std::move(*b));
        }
    }

    QSet<QString> noms;
    for (auto it = index.banquesPar.cbegin(); it != index.banquesPar.cend(); ++it)
        noms.insert(it.key());
    for (const QString& dossier : Editeurs::dossiers())
        noms.insert(dossier);
    index.editeurs = QStringList(noms.cbegin(), noms.cend());
    tt::sortFinder(index.editeurs);
    return index;
}

QStringList Bibliotheque::banques(const QString& editeur) const
{
    return m_index.banquesPar.value(editeur);
}

QList<Patch> Bibliotheque::aux(const QList<Patch>& patches, const QList<qint32>& positions)
{
    QList<Patch> out;
    out.reserve(positions.size());
    for (const qint32 i : positions)
        out.append(patches.at(i));
    return out;
}

QList<Patch> Bibliotheque::ParFamille::value(const QString& cle) const
{
    const auto it = m_positions->constFind(cle);
    return it == m_positions->constEnd() ? QList<Patch>() : aux(*m_patches, *it);
}

QList<Patch> Bibliotheque::patches(const QString& editeur, const QString& banque) const
{
    const auto it = m_index.patchesPar.constFind(editeur + u'\t' + banque);
    return it == m_index.patchesPar.constEnd() ? QList<Patch>() : aux(m_index.patches, *it);
}

QList<Patch> Bibliotheque::patches(const Famille& famille) const
{
    return parFamille().value(famille.cle);
}

QList<Bibliotheque::BanqueFamille> Bibliotheque::banques(const Famille& famille) const
{
    QList<BanqueFamille> out;
    QHash<QString, qsizetype> position;
    for (const Patch& p : patches(famille)) {
        const QString cle = p.vendor + u'\t' + p.bank;
        auto it = position.constFind(cle);
        if (it == position.constEnd()) {
            // The key cut at its tabs: a vendor name holding a tab gives its first
            // part as vendor and the next part as bank.
            const QStringList parts = cle.split(u'\t', Qt::KeepEmptyParts);
            it = position.insert(cle, out.size());
            out.append(BanqueFamille{parts.value(0), parts.value(1), {}});
        }
        out[*it].patches.append(p);
    }
    std::stable_sort(out.begin(), out.end(), [](const BanqueFamille& a, const BanqueFamille& b) {
        return tt::lessFinder(a.editeur + a.banque, b.editeur + b.banque);
    });
    return out;
}

bool Bibliotheque::enDouble(const Patch& patch) const
{
    return m_index.compteNoms.value(patch.name) > 1;
}

QList<Patch> Bibliotheque::doublonsRenommables() const
{
    QList<Patch> out;
    for (const Patch& p : m_index.patches) {
        if (p.estPatch() && m_index.compteNoms.value(p.name) >= 2 && !p.path.contains(QStringLiteral(".app/")))
            out.append(p);
    }
    return out;
}

qsizetype Bibliotheque::nbPatches() const
{
    return m_nbPatches;
}

qsizetype Bibliotheque::nbLibraries() const
{
    return m_tous.size() - nbPatches();
}

QString Bibliotheque::abreviation(const QString& texte)
{
    static const QString separateur = QStringLiteral(" \u203A ");
    const QString t = tt::text::nfc(texte);
    const qsizetype cut = t.indexOf(separateur);
    return codeMots(cut >= 0 ? t.left(cut) : t);
}

QString Bibliotheque::codeMots(const QString& texte)
{
    const QList<QStringList> mots = tt::text::words(tt::text::nfc(texte));

    if (mots.isEmpty())
        return {};
    QString code;
    if (mots.size() == 1) {
        code = mots.first().mid(0, 3).join(QString());
    } else {
        for (qsizetype i = 0; i < std::min<qsizetype>(4, mots.size()); ++i)
            code += mots.at(i).first();
    }
    return tt::text::upper(code);
}
