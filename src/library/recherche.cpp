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
#include <vector>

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
    if (list.size() < 16) {
        std::stable_sort(list.begin(), list.end(), lessFinder);
        return;
    }
    // A long list compares the collation's keys, made once per text, rather than
    // collating the texts again at every comparison: the same order.
    std::vector<QCollatorSortKey> cles;
    cles.reserve(size_t(list.size()));
    for (const QString& s : std::as_const(list))
        cles.push_back(collator().sortKey(s));
    std::vector<qsizetype> ordre(size_t(list.size()));
    for (size_t i = 0; i < ordre.size(); ++i)
        ordre[i] = qsizetype(i);
    std::stable_sort(ordre.begin(), ordre.end(), [&](qsizetype a, qsizetype b) {
        const int c = cles[size_t(a)].compare(cles[size_t(b)]);
        return c != 0 ? c < 0 : text::compareCodePoints(list.at(a), list.at(b)) < 0;
    });
    QStringList triee;
    triee.reserve(list.size());
    for (const qsizetype i : ordre)
        triee.append(list.at(i));
    list = std::move(triee);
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

namespace {

using Champs = QVarLengthArray<QStringView, 32>;

// Appends in UTF-8 the comparison form of the fields written one after the other,
// a blank, then the same with every run of ".", "_" and "-" made one blank:
// straight into the bytes when every field is ASCII, where folding only lowers
// capitals and straightens "`".
void ajouterPlie(QByteArray& cles, const Champs& champs)
{
    const bool ascii = std::all_of(champs.cbegin(), champs.cend(), [](QStringView champ) {
        return std::all_of(champ.cbegin(), champ.cend(), [](QChar c) { return c.unicode() < 0x80; });
    });
    if (!ascii) {
        QString tout;
        for (const QStringView champ : champs)
            tout += champ;
        const QString separes = separe(tout);
        tout += u' ';
        tout += separes;
        cles += Bibliotheque::cle(tout).toUtf8();
        return;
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

// The bank, the vendor and the folders of the location, blank between each.
Champs champsDuLieu(const Patch& patch)
{
    const QString& lieu = patch.instrument.isEmpty() ? patch.path : patch.instrument;
    const PartiesLieu parties = partiesDuLieu(lieu);
    Champs champs;
    champs << patch.bank << u" " << patch.vendor << u" ";
    for (qsizetype i = 2; i + 1 < parties.size(); ++i) {
        if (i > 2)
            champs << u" ";
        champs << parties[i];
    }
    return champs;
}

} // namespace

void Bibliotheque::ajouterTexteRecherche(QByteArray& cles, const Patch& patch)
{
    Champs champs;
    champs << patch.name << u" ";
    const Champs lieu = champsDuLieu(patch);
    champs.append(lieu.constData(), lieu.size());
    ajouterPlie(cles, champs);
}

void Bibliotheque::ajouterTexteNom(QByteArray& cles, const Patch& patch)
{
    ajouterPlie(cles, Champs{patch.name});
}

void Bibliotheque::ajouterTexteLieu(QByteArray& cles, const Patch& patch)
{
    ajouterPlie(cles, champsDuLieu(patch));
}

QStringView Bibliotheque::dossierDuLieu(const Patch& patch)
{
    // The non-empty parts between "/" from the third to the one before the last,
    // found from both ends without cutting the whole location.
    const QString& lieu = patch.instrument.isEmpty() ? patch.path : patch.instrument;
    const QChar* d = lieu.constData();
    const qsizetype n = lieu.size();
    qsizetype debut = -1;
    for (qsizetype i = 0, vues = 0; i < n;) {
        while (i < n && d[i] == u'/')
            ++i;
        if (i == n)
            break;
        if (vues++ == 2) {
            debut = i;
            break;
        }
        while (i < n && d[i] != u'/')
            ++i;
    }
    qsizetype dernier = n;
    while (dernier > 0 && d[dernier - 1] == u'/')
        --dernier;
    while (dernier > 0 && d[dernier - 1] != u'/')
        --dernier;
    // Four parts at least: the third begins before the last.
    if (debut < 0 || debut >= dernier)
        return {};
    qsizetype fin = dernier;
    while (fin > debut && d[fin - 1] == u'/')
        --fin;
    return QStringView(d + debut, d + fin);
}

Bibliotheque::Resultat Bibliotheque::chercher(const QString& texte, qsizetype limite) const
{
    const QStringList mots = cle(texte).split(u' ', Qt::SkipEmptyParts);
    if (mots.isEmpty())
        return {};
    // An entry's search text is its name's part and its folder's part joined by a
    // blank, and no word holds a blank: a word is in the text when it is in one of
    // the two parts. Each folder's part is looked at once for every word.
    QList<QByteArray> octets;
    octets.reserve(mots.size());
    for (const QString& mot : mots)
        octets.append(mot.toUtf8());
    const auto contient = [](const char* debut, const char* fin, const QByteArray& mot) {
        return memmem(debut, static_cast<size_t>(fin - debut), mot.constData(), static_cast<size_t>(mot.size()))
            != nullptr;
    };
    // The search texts of a library just loaded may still be in the making beside:
    // this search then makes them for itself.
    Index textes;
    const Index* index = &m_index;
    if (!m_index.rechercheFaite()) {
        textes.patches = m_index.patches;
        indexerRecherche(textes);
        index = &textes;
    }
    const qsizetype w = octets.size();
    QList<bool> dansLieu(index->lieux.size() * w);
    for (qsizetype l = 0; l < index->lieux.size(); ++l) {
        const QByteArray& lieu = index->lieux.at(l);
        for (qsizetype k = 0; k < w; ++k)
            dansLieu[l * w + k] = contient(lieu.constData(), lieu.constData() + lieu.size(), octets.at(k));
    }

    Resultat resultat;
    const qsizetype n = std::min({index->lieuDe.size(), index->debutsNoms.size() - 1, m_index.patches.size()});
    const char* base = index->textesNoms.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char* debut = base + index->debutsNoms.at(i);
        const char* fin = base + index->debutsNoms.at(i + 1);
        const bool* lieu = dansLieu.constData() + index->lieuDe.at(i) * w;
        bool tous = true;
        for (qsizetype k = 0; k < w && tous; ++k)
            tous = lieu[k] || contient(debut, fin, octets.at(k));
        if (!tous)
            continue;
        ++resultat.total;
        if (resultat.liste.size() < limite)
            resultat.liste.append(m_index.patches.at(i));
    }
    return resultat;
}
