// The names the stems pass and the effect returns go by: a name as Logic shows it
// against a full name, the two selections of a template's Aux. rows, and the stem
// strips renamed into the interface language.

#include "organiser/projectorganizer.h"

#include "library/ll.h"
#include "platform/text.h"

#include <algorithm>

namespace {

const QString kEllipse = QString(QChar(0x2026));

// A shown piece "début…fin": both sides there, the full name beginning with the
// first and ending with the second.
bool abrege(const QString& piece, const QString& complet)
{
    const QStringList parts = piece.split(kEllipse);
    return parts.size() == 2 && !parts.at(0).isEmpty() && !parts.at(1).isEmpty() && complet.startsWith(parts.at(0))
        && complet.endsWith(parts.at(1));
}

} // namespace

bool ProjectOrganizer::memeNom(const QString& shown, const QString& full)
{
    const QString complet = tt::text::lower(tt::text::nfc(full));
    const QString montre = tt::text::trim(tt::text::lower(tt::text::nfc(shown)));
    if (montre.contains(complet))
        return true;
    // Logic shortens a long word, or the whole name, around one ellipsis.
    for (const QString& piece : montre.split(QLatin1Char(' ')))
        if (piece.contains(kEllipse) && abrege(piece, complet))
            return true;
    const QStringList parts = montre.split(kEllipse);
    if (parts.size() != 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return false;
    const QString debut = tt::text::trim(parts.at(0));
    const QString fin = tt::text::trim(parts.at(1));
    return complet.startsWith(debut) && complet.endsWith(fin);
}

ProjectOrganizer::Keep ProjectOrganizer::selectionStems(const QStringList& wanted)
{
    return [wanted](const QString& row) {
        return std::any_of(wanted.cbegin(), wanted.cend(), [&row](const QString& w) { return memeNom(row, w); });
    };
}

ProjectOrganizer::Keep ProjectOrganizer::selectionStems(const QSet<QString>& wanted)
{
    return selectionStems(QStringList(wanted.cbegin(), wanted.cend()));
}

bool ProjectOrganizer::drapeauStemFX(const QSet<QString>& names)
{
    return std::any_of(names.cbegin(), names.cend(), [](const QString& n) { return estStemFX(n); });
}

void ProjectOrganizer::traduireStems(const QList<StemDef>& stems)
{
    for (const StemDef& stem : stems) {
        verifierAnnulation();
        const QString francais = QStringLiteral("STEM ") + stem.label;
        const QString traduit = LL::stemTraduit(francais);
        if (traduit == francais)
            continue;
        QSet<QString> noms;
        for (const Strip& s : scanStrips())
            noms.insert(s.name);
        if (!noms.contains(francais) || noms.contains(traduit))
            continue;
        if (const std::optional<Strip> strip = visibleStrip(francais))
            rename(*strip, traduit);
    }
}
