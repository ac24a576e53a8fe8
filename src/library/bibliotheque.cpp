#include "library/bibliotheque.h"

#include "library/dossiers.h"
#include "library/familles.h"
#include "library/recherche.h"
#include "platform/memoire.h"
#include "platform/parallel.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QFutureWatcher>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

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
    ++m_publications;
    Q_EMIT parFamilleChanged();
    Q_EMIT patchesChanged();
}

namespace {

// The names' search texts, end to end.
void indexerNoms(Bibliotheque::Index& index)
{
    const QList<Patch>& patches = index.patches;
    index.debutsNoms.clear();
    index.debutsNoms.reserve(patches.size() + 1);
    // A name's text is at most twice its length and a blank: the whole is made
    // resident at once, then closed up.
    qsizetype longueur = 0;
    for (const Patch& p : patches)
        longueur += 2 * p.name.size() + 1;
    index.textesNoms.reserve(longueur);
    tt::peupler(index.textesNoms.constData(), longueur);
    for (const Patch& p : patches) {
        index.debutsNoms.append(qint32(index.textesNoms.size()));
        Bibliotheque::ajouterTexteNom(index.textesNoms, p);
    }
    index.debutsNoms.append(qint32(index.textesNoms.size()));
    index.textesNoms.squeeze();
}

// The part an entry shares with the others of its folder: folded once per folder,
// bank and vendor, and kept once per distinct text.
void indexerLieux(Bibliotheque::Index& index)
{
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
    std::unordered_map<CleLieu, qint32, HacheLieu> parCle;
    QHash<QByteArray, qint32> parTexte;
    index.lieux.clear();
    index.lieuDe.clear();
    index.lieuDe.reserve(index.patches.size());
    // Entries of one folder follow one another: the previous entry's place is
    // tried first.
    CleLieu precedente;
    qint32 lieuPrecedent = -1;
    for (const Patch& p : std::as_const(index.patches)) {
        const CleLieu cle{p.bank, p.vendor, Bibliotheque::dossierDuLieu(p)};
        if (lieuPrecedent < 0 || !(cle == precedente)) {
            const auto [it, nouveau] = parCle.try_emplace(cle, 0);
            if (nouveau) {
                QByteArray texte;
                Bibliotheque::ajouterTexteLieu(texte, p);
                auto t = parTexte.constFind(texte);
                if (t == parTexte.constEnd()) {
                    t = parTexte.insert(texte, qint32(index.lieux.size()));
                    index.lieux.append(texte);
                }
                it->second = *t;
            }
            precedente = cle;
            lieuPrecedent = it->second;
        }
        index.lieuDe.append(lieuPrecedent);
    }
}

// The index's passes over n entries: side by side on a long list, one after the
// other on a short one, where starting threads costs more than it saves.
void lancerPasses(const std::vector<std::function<void()>>& passes, qsizetype n)
{
    if (n < 2000) {
        for (const auto& passe : passes)
            passe();
    } else {
        tt::parallelParts(int(passes.size()), [&](int, int passe) { passes[size_t(passe)](); });
    }
}

} // namespace

Bibliotheque::Index Bibliotheque::indexer(const QList<Patch>& tous, const QString& onglet, bool recherche)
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
    const QList<Patch>& patches = index.patches;
    const qsizetype n = patches.size();

    // The passes over the entries, each filling its own part of the index, side by
    // side: each is made whole, in list order, with nothing to join afterwards. The
    // search texts are two of them (places and names).

    // Vendor → banks in Finder order, "vendor\tbank" → entries, stem → entries.
    const auto groupes = [&] {
        QHash<QString, QHash<QString, QList<qint32>>> parBanque;
        QHash<QString, QString> stemDe; // family key → stem key, looked up once per family
        // The previous entry's vendor, bank and family are tried first.
        const Patch* precedent = nullptr;
        QList<qint32>* banque = nullptr;
        QList<qint32>* famille = nullptr;
        for (qsizetype i = 0; i < n; ++i) {
            const Patch& p = patches.at(i);
            if (!precedent || p.vendor != precedent->vendor || p.bank != precedent->bank)
                banque = &parBanque[p.vendor][p.bank];
            banque->append(qint32(i));
            if (!precedent || p.family != precedent->family) {
                auto stem = stemDe.constFind(p.family);
                if (stem == stemDe.constEnd())
                    stem = stemDe.insert(p.family, Familles::stem(p.family).key);
                famille = &index.parFamille[*stem];
            }
            famille->append(qint32(i));
            precedent = &p;
        }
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
    };

    // How many entries bear each name.
    const auto comptes = [&] {
        index.compteNoms.reserve(n);
        for (const Patch& p : patches)
            ++index.compteNoms[p.name];
    };

    std::vector<std::function<void()>> passes;
    if (recherche)
        passes = {[&] { indexerLieux(index); }, [&] { indexerNoms(index); }};
    passes.push_back(groupes);
    passes.push_back(comptes);
    lancerPasses(passes, n);

    QSet<QString> editeurs;
    for (auto it = index.banquesPar.cbegin(); it != index.banquesPar.cend(); ++it)
        editeurs.insert(it.key());
    for (const QString& dossier : Editeurs::dossiers())
        editeurs.insert(dossier);
    index.editeurs = QStringList(editeurs.cbegin(), editeurs.cend());
    tt::sortFinder(index.editeurs);
    return index;
}

void Bibliotheque::indexerRecherche(Index& index)
{
    lancerPasses({[&] { indexerLieux(index); }, [&] { indexerNoms(index); }}, index.patches.size());
}

void Bibliotheque::completerRecherche()
{
    if (m_index.rechercheFaite())
        return;
    const quint64 publication = m_publications;
    // The job leaves its texts here; this thread takes them into the index.
    auto faits = std::make_shared<Index>();
    auto* veilleur = new QFutureWatcher<void>(this);
    connect(veilleur, &QFutureWatcherBase::finished, this, [this, veilleur, publication, faits] {
        veilleur->deleteLater();
        // A newer index was published meanwhile: it has its own.
        if (publication == m_publications && faits->debutsNoms.size() == m_index.patches.size() + 1) {
            m_index.textesNoms = std::move(faits->textesNoms);
            m_index.debutsNoms = std::move(faits->debutsNoms);
            m_index.lieux = std::move(faits->lieux);
            m_index.lieuDe = std::move(faits->lieuDe);
        }
        *faits = Index();
        garder(QtConcurrent::run(tt::rendreMemoireLibre));
    });
    // One thread is enough once the library shows: the window keeps the others.
    QFuture<void> travail = QtConcurrent::run([faits, patches = m_index.patches] {
        Index textes;
        textes.patches = patches;
        indexerLieux(textes);
        indexerNoms(textes);
        // Let go without keeping the list's room (clearing a shared list would).
        textes.patches = QList<Patch>();
        *faits = std::move(textes);
    });
    garder(travail);
    veilleur->setFuture(travail);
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
