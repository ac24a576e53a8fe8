#include "library/recherche.h"

#include "library/bibliotheque.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <QCollator>
#include <QLocale>
#include <QStringMatcher>

#include <algorithm>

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
    QString out;
    out.reserve(s.size());
    bool dansRun = false;
    for (QChar c : s) {
        if (estSeparateur(c)) {
            if (!dansRun)
                out += u' ';
            dansRun = true;
        } else {
            out += c;
            dansRun = false;
        }
    }
    return out;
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
    // The two expressions are applied by hand below (same result, one pass); the
    // search texts of a whole library are folded at every rebuild.
    bool ascii = true;
    for (QChar c : texte) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        QString out = texte.toLower();
        out.replace(u'`', u'\'');
        return out;
    }

    const QString decomposed = tt::text::lower(texte).normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const char32_t cp : decomposed.toUcs4()) {
        if (QChar::category(cp) == QChar::Mark_NonSpacing)
            continue; // diacritics
        if (estApostrophe(cp)) {
            out += u'\'';
        } else if (estLargeur(cp)) {
            const QString ordinaire = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_KC);
            for (QChar c : tt::text::lower(ordinaire).normalized(QString::NormalizationForm_D)) {
                if (c.category() != QChar::Mark_NonSpacing)
                    out += c;
            }
        } else if (QChar::requiresSurrogates(cp)) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(static_cast<char16_t>(cp));
        }
    }
    return out.normalized(QString::NormalizationForm_C);
}

QString Bibliotheque::texteRecherche(const Patch& patch)
{
    const QString& lieu = patch.instrument.isEmpty() ? patch.path : patch.instrument;
    const QStringList parties = lieu.split(u'/', Qt::SkipEmptyParts);
    const QString dossiers = parties.size() > 3 ? parties.mid(2, parties.size() - 3).join(u' ') : QString();
    const QString champs = patch.name + u' ' + patch.bank + u' ' + patch.vendor + u' ' + dossiers;
    return cle(champs + u' ' + separe(champs));
}

Bibliotheque::Resultat Bibliotheque::chercher(const QString& texte, qsizetype limite) const
{
    const QStringList mots = cle(texte).split(u' ', Qt::SkipEmptyParts);
    if (mots.isEmpty())
        return {};
    QList<QStringMatcher> matchers;
    matchers.reserve(mots.size());
    for (const QString& mot : mots)
        matchers.append(QStringMatcher(mot, Qt::CaseSensitive));

    Resultat resultat;
    const qsizetype n = std::min(m_cles.size(), m_patches.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString& cleEntree = m_cles.at(i);
        const bool tous = std::all_of(matchers.cbegin(), matchers.cend(),
                                      [&](const QStringMatcher& m) { return m.indexIn(cleEntree) >= 0; });
        if (!tous)
            continue;
        ++resultat.total;
        if (resultat.liste.size() < limite)
            resultat.liste.append(m_patches.at(i));
    }
    return resultat;
}
