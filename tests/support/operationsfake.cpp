/*
 * Records every IOperations call a builder run makes and answers from functions a test can
 * replace. Each override goes through appel, which takes a snapshot of the builder's headerParent
 * and sansCache with the clock's time. appel appends that snapshot under the mutex, then runs
 * pendant outside it. The overrides that read headers then call lu, so only the next call's
 * snapshot shows whether the run cleared headerParent in between. The default bloc numbers
 * successive blocks through m_numero, and importTemplate keeps its filter for filtre().
 */
#include "support/operationsfake.h"

#include "platform/clock.h"

namespace tt::test {

namespace {

QString oui(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// Names joined by '|', so {"A", "B"} gives "A|B" and an empty block gives an empty text.
QString noms(const QList<Builder::Header>& bloc)
{
    QStringList out;
    for (const Builder::Header& h : bloc)
        out << h.name;
    return out.join(QLatin1Char('|'));
}

} // namespace

QString OperationsEnregistrees::Appel::texte() const
{
    return op + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
}

OperationsEnregistrees::OperationsEnregistrees(LogicBuilder& builder)
    : m_b(builder)
    , m_liste(std::make_shared<int>(0), 0x7157)
{
    // The default block continues the numbering across calls: a first call with three names gives
    // 1 to 3, a second with two gives 4 and 5. A test that replaces bloc loses this numbering.
    bloc = [this](const QStringList& n) -> std::optional<QList<Header>> {
        const QList<Header> b = entetes(n, m_numero);
        m_numero += n.size();
        return b;
    };
}

QList<OperationsEnregistrees::Header> OperationsEnregistrees::entetes(const QStringList& noms, qint64 first)
{
    QList<Header> out;
    for (const QString& n : noms)
        out << Header{{}, QRectF(220, 140 + 40 * (first - 1), 260, 40), first++, n};
    return out;
}

void OperationsEnregistrees::appel(const QString& op, const QStringList& args)
{
    // The snapshot is taken before pendant runs, so anything pendant changes in the builder shows
    // only in the next call.
    Appel a{op, args, !m_b.headerParent.isNull(), m_b.sansCache, tt::clock().monotonicMs()};
    {
        // The lock covers only the append. pendant then runs unlocked and may call appels() or
        // textes() without locking the non-recursive mutex twice.
        std::lock_guard lock(m_mutex);
        m_appels << a;
    }
    if (pendant)
        pendant(a);
}

void OperationsEnregistrees::lu()
{
    m_b.headerParent = m_liste;
}

QList<OperationsEnregistrees::Appel> OperationsEnregistrees::appels() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, so callers iterate without holding the lock while other calls are recorded.
    return m_appels;
}

QStringList OperationsEnregistrees::textes() const
{
    QStringList out;
    for (const Appel& a : appels())
        out << a.texte();
    return out;
}

QList<OperationsEnregistrees::Appel> OperationsEnregistrees::appelsDe(const QString& op) const
{
    QList<Appel> out;
    for (const Appel& a : appels())
        if (a.op == op)
            out << a;
    return out;
}

Builder::FiltreImport OperationsEnregistrees::filtre() const
{
    std::lock_guard lock(m_mutex);
    return m_filtre;
}

bool OperationsEnregistrees::createTrack(const Patch& patch, bool enDouble, bool discret)
{
    // The call is recorded before piste answers, so a failed track still appears. If pendant
    // throws, piste is never asked.
    appel(QStringLiteral("createTrack"), {patch.name, oui(enDouble), oui(discret)});
    return piste(patch);
}

bool OperationsEnregistrees::creerKontakt(const Patch& patch)
{
    appel(QStringLiteral("creerKontakt"), {patch.name});
    return kontakt(patch);
}

void OperationsEnregistrees::libererPisteKontakt()
{
    appel(QStringLiteral("libererPisteKontakt"), {});
}

void OperationsEnregistrees::supprimerPistesVides(const QStringList& noms)
{
    appel(QStringLiteral("supprimerPistesVides"), noms);
}

void OperationsEnregistrees::selectLastTrack(bool avantStems)
{
    appel(QStringLiteral("selectLastTrack"), {oui(avantStems)});
}

QList<OperationsEnregistrees::Header> OperationsEnregistrees::visibleHeaders()
{
    appel(QStringLiteral("visibleHeaders"), {});
    lu();
    // Visible headers are numbered from 1 on each read, apart from m_numero.
    return entetes(visibles);
}

std::optional<OperationsEnregistrees::Header> OperationsEnregistrees::basculerPile(const QString& nom, bool ouvrir)
{
    appel(QStringLiteral("basculerPile"), {nom, oui(ouvrir)});
    lu();
    // An absent stack gives nullopt. Otherwise its number is its position plus one, so the second
    // stack is header 2 at y 180.
    if (!pilesPresentes.contains(nom))
        return std::nullopt;
    return entetes({nom}, pilesPresentes.indexOf(nom) + 1).first();
}

void OperationsEnregistrees::clickHeader(const Header& header, quint64 flags)
{
    appel(QStringLiteral("clickHeader"), {header.name, QString::number(flags)});
}

std::optional<QList<OperationsEnregistrees::Header>> OperationsEnregistrees::findBlockScrolling(const QStringList& noms)
{
    appel(QStringLiteral("findBlockScrolling"), noms);
    lu();
    // The block is returned as bloc gives it, so a test's bloc may answer nullopt for a block not
    // found.
    return bloc(noms);
}

QList<OperationsEnregistrees::Header> OperationsEnregistrees::ensureVisible(const QList<Header>& b, const QStringList& n)
{
    appel(QStringLiteral("ensureVisible"), {noms(b), n.join(QLatin1Char('|'))});
    lu();
    return b;
}

bool OperationsEnregistrees::createStack(const QList<Header>& b, const QString& label, std::optional<int> bus, bool dossier)
{
    // A missing bus is recorded as "-".
    appel(QStringLiteral("createStack"), {noms(b), label, bus ? QString::number(*bus) : QStringLiteral("-"), oui(dossier)});
    return pile(label);
}

bool OperationsEnregistrees::rangerDansFamille(const QString& p, const QString& famille)
{
    appel(QStringLiteral("rangerDansFamille"), {p, famille});
    return rangee(p);
}

void OperationsEnregistrees::groupStems()
{
    appel(QStringLiteral("groupStems"), {});
}

bool OperationsEnregistrees::importTemplate(const QString& modele, const Builder::FiltreImport& keep)
{
    {
        // The filter is stored before appel, so pendant and filtre() already see it during this
        // call.
        std::lock_guard lock(m_mutex);
        m_filtre = keep;
    }
    appel(QStringLiteral("importTemplate"), {modele});
    return import(modele);
}

void OperationsEnregistrees::traduireStems()
{
    appel(QStringLiteral("traduireStems"), {});
}

} // namespace tt::test
