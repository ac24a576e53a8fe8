// The lines of the organiser's developer tools, made from what was read: the
// dump's element and strip lines, the list literals, the bus test's line, the
// region test's row rule, role count and descriptions. Nothing here reads Logic.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace tt;

namespace {

// The first n characters as the user sees them.
QString debut(const QString& s, qsizetype n)
{
    // The text is cut by grapheme clusters, so a combined accent or emoji is never split; when
    // there are n clusters or fewer, the original string comes back unchanged.
    const QStringList g = text::graphemes(s);
    if (g.size() <= n)
        return s;
    return g.mid(0, n).join(QString());
}

// A value as a whole number, truncated toward zero; none when it is not finite or
// lies outside the 64-bit integers.
std::optional<qint64> entier(double v)
{
    // 2^63: the first value past the largest integer, and the smallest one exactly.
    constexpr double kLimite = 9223372036854775808.0;
    // NaN and both infinities fail isfinite; exactly 2^63 is refused while -2^63 passes, which
    // matches the uneven range of qint64.
    if (!std::isfinite(v) || v >= kLimite || v < -kLimite)
        return std::nullopt;
    // Truncation goes toward zero, so 3.9 gives 3 and -3.9 gives -3.
    return qint64(std::trunc(v));
}

QString oui(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// These are the character limits handed to debut: 40 for the value and help on main lines, 60 for
// help on mixer lines, 50 for a row's title and 40 for a row's help.
constexpr int kValeurPrincipale = 40;
constexpr int kAidePrincipale = 40;
constexpr int kAideMixer = 60;
constexpr qreal kHauteurMin = 4;
constexpr int kTitreRangee = 50;
constexpr int kAideRangee = 40;

} // namespace

// Each attribute is read once into the ElementLu record, and ligneElement formats that record
// without reading the element again.
ProjectOrganizer::ElementLu ProjectOrganizer::lireElement(const AxElement& element)
{
    ElementLu e;
    e.role = str(element, ax::Role);
    e.subrole = str(element, ax::Subrole);
    e.frame = frame(element);
    e.title = str(element, ax::Title);
    e.description = str(element, ax::Description);
    e.value = str(element, ax::Value);
    e.help = str(element, ax::Help);
    e.actions = actionNames(element);
    return e;
}

// The rectangle is normalized first, so a negative width or height is flipped. If any one
// coordinate is not finite or is out of range, the whole frame is dropped. For example, (10.7,
// -2.3, 100, 50) with fois "x" gives "10,-2 100x50".
std::optional<QString> ProjectOrganizer::cadreEntier(const std::optional<QRectF>& cadre, const QString& fois)
{
    if (!cadre)
        return std::nullopt;
    const QRectF r = cadre->normalized();
    std::array<qint64, 4> n{};
    const std::array<double, 4> v{r.x(), r.y(), r.width(), r.height()};
    for (size_t i = 0; i < v.size(); ++i) {
        const std::optional<qint64> e = entier(v[i]);
        if (!e)
            return std::nullopt;
        n[i] = *e;
    }
    return QString::number(n[0]) + QLatin1Char(',') + QString::number(n[1]) + QLatin1Char(' ') + QString::number(n[2]) + fois
           + QString::number(n[3]);
}

QString ProjectOrganizer::ligneElement(const ElementLu& e, bool principale)
{
    // The brackets stay empty when the frame is missing or cannot be converted. Main lines cut the
    // value to 40 graphemes, while other lines keep it whole; help is cut to 40 on main lines or
    // 60 on other lines.
    QString ligne = e.role + QLatin1Char('/') + e.subrole + QStringLiteral(" [") + cadreEntier(e.frame).value_or(QString())
                    + QStringLiteral("] T=") + e.title + QStringLiteral(" D=") + e.description + QStringLiteral(" V=")
                    + (principale ? debut(e.value, kValeurPrincipale) : e.value) + QStringLiteral(" H=")
                    + debut(e.help, principale ? kAidePrincipale : kAideMixer);
    // Only main lines carry the action names.
    if (principale)
        ligne += QStringLiteral(" A=") + e.actions;
    return ligne;
}

QString ProjectOrganizer::ligneTranche(const Strip& s)
{
    // The bus number is parsed from the input button's text, and "-" is printed when none is
    // found.
    const std::optional<int> bus = Strip::bus(s.inputText);
    // Each true/false flag reports whether that button or field element is non-null.
    return s.name + QStringLiteral(" | instr=") + oui(!s.openButton.isNull()) + QStringLiteral(" | entrée=") + oui(!s.inputButton.isNull())
           + QStringLiteral(" «") + s.inputText + QStringLiteral("» bus=") + (bus ? QString::number(*bus) : QStringLiteral("-"))
           + QStringLiteral(" | sortie=") + oui(!s.outputButton.isNull()) + QStringLiteral(" «") + s.outputText + QStringLiteral("» | dB=")
           + oui(!s.dbField.isNull());
}

// Names are wrapped in quotes without escaping, and an empty list gives "[]".
QString ProjectOrganizer::listeNoms(const QStringList& names)
{
    QStringList entre;
    for (const QString& n : names)
        entre << QLatin1Char('"') + n + QLatin1Char('"');
    return QLatin1Char('[') + entre.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString ProjectOrganizer::listeNombres(const QList<int>& numbers)
{
    QStringList entre;
    for (const int n : numbers)
        entre << QString::number(n);
    return QLatin1Char('[') + entre.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString ProjectOrganizer::ligneBus(int prefixe, const std::optional<BusMenu>& lu)
{
    const QString tete = QStringLiteral("BUS ") + QString::number(prefixe) + QStringLiteral("x : ");
    if (!lu)
        return tete + QStringLiteral("menu illisible");
    // The values of seen come with no order, so they are sorted to keep the line stable between
    // runs.
    QList<int> vus = lu->seen.values();
    std::sort(vus.begin(), vus.end());
    QStringList pris;
    // QMap keeps its keys in ascending order.
    for (auto it = lu->used.cbegin(); it != lu->used.cend(); ++it)
        pris << QString::number(it.key()) + QLatin1Char('=') + it.value();
    return tete + QStringLiteral("vus ") + listeNombres(vus) + QStringLiteral(" ; pris ") + pris.join(QStringLiteral(", "));
}

// The element's height must be strictly above kHauteurMin before surLaRangee is asked about it.
bool ProjectOrganizer::elementDeRangee(qreal bordDroit, const QRectF& entete, const QRectF& element)
{
    return element.height() > kHauteurMin && surLaRangee(bordDroit, entete, element);
}

QString ProjectOrganizer::compteRoles(const QStringList& formes)
{
    QStringList ordre;
    QHash<QString, int> compte;
    // Post-increment makes the test true only on a role's first occurrence, which records the
    // order of first appearance: ["a","b","a"] gives "a=2, b=1".
    for (const QString& f : formes)
        if (compte[f]++ == 0)
            ordre << f;
    QStringList entrees;
    for (const QString& f : ordre)
        entrees << f + QLatin1Char('=') + QString::number(compte.value(f));
    return entrees.join(QStringLiteral(", "));
}

QString ProjectOrganizer::descriptionRangee(const QString& role, const QString& title, const QString& description, const QString& help)
{
    // The title is preferred, and the description is used only when the title is empty.
    return role + QStringLiteral(" « ") + debut(title.isEmpty() ? description : title, kTitreRangee) + QStringLiteral(" » ")
           + debut(help, kAideRangee);
}
