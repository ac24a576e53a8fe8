#include "library/bibliotheque.h"

#include "library/dossiers.h"
#include "library/familles.h"
#include "library/recherche.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QSet>
#include <QThread>

#include <algorithm>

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
    m_tous = std::move(tous);
    appliquer();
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
    index.patches.reserve(tous.size());
    for (const Patch& p : tous) {
        if (p.estPatch() == ongletPatches)
            index.patches.append(p);
    }

    QHash<QString, QSet<QString>> banquesVues;
    QHash<QString, QString> stemDe; // family key → stem key, looked up once per family
    index.debutsCles.clear();
    index.debutsCles.reserve(index.patches.size() + 1);
    for (const Patch& p : std::as_const(index.patches)) {
        QSet<QString>& vues = banquesVues[p.vendor];
        if (!vues.contains(p.bank)) {
            vues.insert(p.bank);
            index.banquesPar[p.vendor].append(p.bank);
        }
        index.patchesPar[p.vendor + u'\t' + p.bank].append(p);
        auto stem = stemDe.constFind(p.family);
        if (stem == stemDe.constEnd())
            stem = stemDe.insert(p.family, Familles::stem(p.family).key);
        index.parFamille[*stem].append(p);
        ++index.compteNoms[p.name];
        index.debutsCles.append(index.texteCles.size());
        index.texteCles += texteRecherche(p).toUtf8();
    }
    index.debutsCles.append(index.texteCles.size());
    for (QStringList& banques : index.banquesPar)
        tt::sortFinder(banques);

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

QList<Patch> Bibliotheque::patches(const QString& editeur, const QString& banque) const
{
    return m_index.patchesPar.value(editeur + u'\t' + banque);
}

QList<Patch> Bibliotheque::patches(const Famille& famille) const
{
    return m_index.parFamille.value(famille.cle);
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
    return std::count_if(m_tous.cbegin(), m_tous.cend(), [](const Patch& p) { return p.estPatch(); });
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
    const QString partie = cut >= 0 ? t.left(cut) : t;

    // Words: maximal runs of characters (a base with its marks, so that a mark
    // with no precomposed form stays inside its word) that are letters or digits.
    QList<QStringList> mots;
    QStringList mot;
    for (const QString& g : tt::text::graphemes(partie)) {
        const char32_t cp = tt::text::firstCodePoint(g);
        if (tt::text::isAlphabetic(cp) || tt::text::isNumeric(cp)) {
            mot << g;
        } else if (!mot.isEmpty()) {
            mots << mot;
            mot.clear();
        }
    }
    if (!mot.isEmpty())
        mots << mot;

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
