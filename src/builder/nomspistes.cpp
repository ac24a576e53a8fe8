#include "builder/nomspistes.h"

#include "library/ll.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <QStringList>

namespace Builder {

bool memeNom(const QString& a, const QString& b)
{
    const QString lb = tt::text::lower(b);
    const QString ta = tt::text::trim(tt::text::lower(a));
    if (!lb.isEmpty() && ta.contains(lb))
        return true;
    const QStringList parts = ta.split(QChar(0x2026));
    if (parts.size() != 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return false;
    return lb.startsWith(tt::text::trim(parts.at(0))) && lb.endsWith(tt::text::trim(parts.at(1)));
}

bool isFX(const QString& nom)
{
    static const QRegularExpression effet = tt::Regex::make(
        QStringLiteral("^\\s*(r[ée]verb|rev|d[ée]lai|delay|dly|fx|stem fx)\\s*\\d*\\s*$"), tt::Regex::Option::CaseInsensitive);
    return tt::Regex::contains(nom, effet);
}

namespace {
// Whether a track name is a stem's or an effect return's: "STEM", "STEM …", "Reverb 2" …
bool stemOuRetour(const QString& nom)
{
    const QString haut = tt::text::upper(nom);
    return haut == QLatin1String("STEM") || haut.startsWith(QLatin1String("STEM ")) || isFX(nom);
}
} // namespace

bool stemsKeep(const QString& nom, const QSet<QString>& existants, bool effets)
{
    const QString traduit = tt::text::upper(LL::stemTraduit(nom));
    const QString nomHaut = tt::text::upper(nom);
    // A stem's name holds words that instrument tracks and family stacks bear
    // ("STEM GUITARES / BASSES" holds "BASS", "STEM CORDES" holds "CORDES"): for a
    // stem, a name it holds counts only when it is itself a stem's or a return's.
    const bool stem = nomHaut.startsWith(QLatin1String("STEM "));
    const auto dejaLa = [&existants, stem](const QString& n) {
        for (const QString& e : existants)
            if (memeNom(e, n) || (memeNom(n, e) && (!stem || stemOuRetour(e))))
                return true;
        return false;
    };
    if (traduit != nomHaut && dejaLa(traduit))
        return false;
    if (dejaLa(nomHaut))
        return false;
    return effets || !isFX(nom);
}

} // namespace Builder
