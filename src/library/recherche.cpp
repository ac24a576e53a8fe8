#include "library/recherche.h"

#include "library/bibliotheque.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <string>

namespace tt {

namespace {

QCollator& collator()
{
    // One per thread: a collator initialises itself lazily and is not meant to be
    // shared between threads.
    thread_local QCollator c = [] {
        QLocale locale;
        // The C locale has no real collation (no numeric runs, no case folding).
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator col(locale);
        col.setNumericMode(true);
        col.setCaseSensitivity(Qt::CaseInsensitive);
        col.setIgnorePunctuation(false);
        return col;
    }();
    return c;
}

} // namespace

int compareFinder(const QString& a, const QString& b)
{
    const int c = collator().compare(a, b);
    if (c != 0)
        return c;
    // Texts the collation takes as equal ("Acme" and "ACME") still get one order.
    return text::compareCodePoints(a, b);
}

void sortFinder(QStringList& list)
{
    std::stable_sort(list.begin(), list.end(), lessFinder);
}

} // namespace tt

namespace {

bool estApostrophe(char32_t cp)
{
    return cp == 0x2019 || cp == 0x2018 || cp == 0x02BC || cp == 0x0060 || cp == 0x00B4;
}

// Full-width and half-width forms, and the ideographic space.
bool estLargeur(char32_t cp)
{
    return (cp >= 0xFF00 && cp <= 0xFFEF) || cp == 0x3000;
}

bool estSeparateur(QChar c)
{
    return c == u'.' || c == u'_' || c == u'-';
}

// Every run of ".", "_" and "-" made one blank (reSeparateurs replaced by " ").
QString separe(const QString& s)
{
    QString out(s.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype k = 0;
    bool dansRun = false;
    for (QChar c : s) {
        if (estSeparateur(c)) {
            if (!dansRun)
                o[k++] = u' ';
            dansRun = true;
        } else {
            o[k++] = c.unicode();
            dansRun = false;
        }
    }
    out.truncate(k);
    return out;
}

// The folded form of one code point other than ASCII: lower case, decomposed,
// diacritics dropped, full- and half-width forms made ordinary, typographic
// apostrophes made straight. Not composed again: the caller composes the whole.
QString plier(char32_t cp)
{
    if (estApostrophe(cp))
        return QStringLiteral("'");
    QString s = QString::fromUcs4(&cp, 1);
    if (estLargeur(cp))
        s = s.normalized(QString::NormalizationForm_KC);
    s = tt::text::lower(s).normalized(QString::NormalizationForm_D);
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        char32_t p = c.unicode();
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            p = QChar::surrogateToUcs4(c, s.at(i + 1));
        if (QChar::category(p) == QChar::Mark_NonSpacing) {
            i += QChar::requiresSurrogates(p) ? 1 : 0;
            continue;
        }
        out += c;
        if (QChar::requiresSurrogates(p))
            out += s.at(++i);
    }
    return out;
}

const QString& pliage(char32_t cp)
{
    thread_local QHash<char32_t, QString> memo;
    auto it = memo.constFind(cp);
    if (it == memo.constEnd())
        it = memo.insert(cp, plier(cp));
    return *it;
}

// The non-empty parts of a location between "/".
using PartiesLieu = QVarLengthArray<QStringView, 24>;
PartiesLieu partiesDuLieu(QStringView lieu)
{
    PartiesLieu parties;
    for (const QStringView partie : lieu.tokenize(u'/', Qt::SkipEmptyParts))
        parties.append(partie);
    return parties;
}

} // namespace

const QRegularExpression& Bibliotheque::reApostrophes()
{
    static const QRegularExpression re = tt::Regex::make(QStringLiteral("[\u2019\u2018\u02BC\u0060\u00B4]"));
    return re;
}

const QRegularExpression& Bibliotheque::reSeparateurs()
{
    static const QRegularExpression re = tt::Regex::make(QStringLiteral("[._\\-]+"));
    return re;
}

QString Bibliotheque::cle(const QString& texte)
{
    // The two expressions are applied by hand (same result, one pass): the search
    // texts of a whole library are folded at every rebuild. Plain ASCII is folded in
    // place; any other code point goes through its own folded form, remembered.
    std::u16string out;
    out.reserve(static_cast<size_t>(texte.size()));
    bool compose = false;
    const char16_t* d = reinterpret_cast<const char16_t*>(texte.constData());
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = d[i];
        if (u < 0x80) {
            if (u >= u'A' && u <= u'Z')
                out.push_back(static_cast<char16_t>(u + 32));
            else if (u == u'`')
                out.push_back(u'\'');
            else
                out.push_back(u);
            continue;
        }
        char32_t cp = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(d[i + 1])) {
            cp = QChar::surrogateToUcs4(u, d[i + 1]);
            ++i;
        }
        const QString& plie = pliage(cp);
        const char16_t* pd = reinterpret_cast<const char16_t*>(plie.constData());
        out.append(pd, static_cast<size_t>(plie.size()));
        compose = compose || std::any_of(pd, pd + plie.size(), [](char16_t c) { return c >= 0x80; });
    }
    const QString resultat = QString::fromUtf16(out.data(), static_cast<qsizetype>(out.size()));
    return compose ? resultat.normalized(QString::NormalizationForm_C) : resultat;
}

QString Bibliotheque::texteRecherche(const Patch& patch)
{
    // The location's non-empty parts between "/", the first two and the last left out.
    const QString& lieu = patch.instrument.isEmpty() ? patch.path : patch.instrument;
    const PartiesLieu parties = partiesDuLieu(lieu);

    QString champs;
    champs.reserve(patch.name.size() + patch.bank.size() + patch.vendor.size() + lieu.size() + 4);
    champs += patch.name;
    champs += u' ';
    champs += patch.bank;
    champs += u' ';
    champs += patch.vendor;
    champs += u' ';
    for (qsizetype i = 2; i + 1 < parties.size(); ++i) {
        if (i > 2)
            champs += u' ';
        champs += parties[i];
    }
    QString tout;
    tout.reserve(champs.size() * 2 + 1);
    tout += champs;
    tout += u' ';
    tout += separe(champs);
    return cle(tout);
}

void Bibliotheque::ajouterTexteRecherche(QByteArray& cles, const Patch& patch)
{
    // The same text as texteRecherche(), written straight into the bytes when every
    // field is ASCII: folding then only lowers capitals and straightens "`".
    const QString& lieu = patch.instrument.isEmpty() ? patch.path : patch.instrument;
    const auto ascii = [](const QString& s) {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
    };
    if (!ascii(patch.name) || !ascii(patch.bank) || !ascii(patch.vendor) || !ascii(lieu)) {
        cles += texteRecherche(patch).toUtf8();
        return;
    }
    const PartiesLieu parties = partiesDuLieu(lieu);
    QVarLengthArray<QStringView, 32> champs;
    champs << patch.name << u" " << patch.bank << u" " << patch.vendor << u" ";
    for (qsizetype i = 2; i + 1 < parties.size(); ++i) {
        if (i > 2)
            champs << u" ";
        champs << parties[i];
    }
    const auto plier = [](char16_t u) -> char {
        if (u >= u'A' && u <= u'Z')
            return char(u + 32);
        return u == u'`' ? '\'' : char(u);
    };
    qsizetype longueur = 0;
    for (const QStringView champ : champs)
        longueur += champ.size();
    // Written in place: the folded fields, a blank, then the same with every run of
    // ".", "_" and "-" made one blank (never longer).
    const qsizetype base = cles.size();
    cles.resize(base + 2 * longueur + 1);
    char* o = cles.data() + base;
    for (const QStringView champ : champs) {
        for (const QChar c : champ)
            *o++ = plier(c.unicode());
    }
    *o++ = ' ';
    bool dansRun = false;
    for (const QStringView champ : champs) {
        for (const QChar c : champ) {
            if (estSeparateur(c)) {
                if (!dansRun)
                    *o++ = ' ';
                dansRun = true;
            } else {
                *o++ = plier(c.unicode());
                dansRun = false;
            }
        }
    }
    cles.truncate(o - cles.data());
}

Bibliotheque::Resultat Bibliotheque::chercher(const QString& texte, qsizetype limite) const
{
    const QStringList mots = cle(texte).split(u' ', Qt::SkipEmptyParts);
    if (mots.isEmpty())
        return {};
    // The search texts lie end to end in one UTF-8 buffer: a substring of a text is
    // a substring of its bytes and the reverse, and one byte search over the whole
    // buffer finds the candidates in index order.
    QList<QByteArray> octets;
    octets.reserve(mots.size());
    for (const QString& mot : mots)
        octets.append(mot.toUtf8());
    const auto contient = [](const char* debut, const char* fin, const QByteArray& mot) {
        return memmem(debut, static_cast<size_t>(fin - debut), mot.constData(), static_cast<size_t>(mot.size()))
            != nullptr;
    };

    Resultat resultat;
    const qsizetype n = std::min<qsizetype>(m_index.debutsCles.size() - 1, m_index.patches.size());
    if (n <= 0)
        return resultat;
    const char* base = m_index.texteCles.constData();
    const char* const finTexte = base + m_index.debutsCles.at(n);
    const QByteArray& premier = octets.first();
    const char* pos = base;
    while (pos < finTexte) {
        const char* trouve = static_cast<const char*>(
            memmem(pos, static_cast<size_t>(finTexte - pos), premier.constData(), static_cast<size_t>(premier.size())));
        if (!trouve)
            break;
        // The entry that holds the match: the last one that starts at or before it.
        const qsizetype decalage = trouve - base;
        const auto apres = std::upper_bound(m_index.debutsCles.cbegin(), m_index.debutsCles.cbegin() + n + 1, decalage);
        const qsizetype i = (apres - m_index.debutsCles.cbegin()) - 1;
        const char* debutEntree = base + m_index.debutsCles.at(i);
        const char* finEntree = base + m_index.debutsCles.at(i + 1);
        pos = finEntree;
        if (trouve + premier.size() > finEntree)
            continue; // runs into the next entry: no match in this one
        const bool tous = std::all_of(octets.cbegin() + 1, octets.cend(), [&](const QByteArray& mot) {
            return contient(debutEntree, finEntree, mot);
        });
        if (!tous)
            continue;
        ++resultat.total;
        if (resultat.liste.size() < limite)
            resultat.liste.append(m_index.patches.at(i));
    }
    return resultat;
}
