// The readers of the players' windows: which parser a plug-in's name calls for,
// the clean-up of a recognised name, and the parsers of Keyscape, the top-bar
// synthesizers and the Spitfire-family players. Pure: they read the recognised
// lines and write their step-log line; their tables are the whole of them.

#include "organiser/projectorganizer.h"

#include "automation/steplog.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <algorithm>

using namespace tt;

namespace {

// Lowercase substrings tested against the lowercased plug-in name.
const QStringList kTopBar{QStringLiteral("pigments"), QStringLiteral("arcade"), QStringLiteral("keyscape")};

// The function-local static is built on its first call, after composerLibraryKeyword has been set
// up elsewhere.
const QStringList& spitfire()
{
    static const QStringList mots{
        QStringLiteral("spitfire"), QStringLiteral("abbey road"), QStringLiteral("bbc symphony"), QStringLiteral("originals"),
        QStringLiteral("albion"),   QStringLiteral("appassionata"), composerLibraryKeyword,      QStringLiteral("british drama"),
    };
    return mots;
}

// Only the name is lowercased, so every word in the list must already be lowercase.
bool contientUnMot(const QString& name, const QStringList& mots)
{
    const QString bas = text::lower(name);
    return std::any_of(mots.cbegin(), mots.cend(), [&](const QString& m) { return bas.contains(m); });
}

// Box edges, y upwards.
double minX(const QRectF& b) { return b.x(); }
// Boxes are fractions of the window with y upwards, so minY is the bottom edge and maxY the top
// edge.
double minY(const QRectF& b) { return b.y(); }
double maxY(const QRectF& b) { return b.y() + b.height(); }
double midX(const QRectF& b) { return b.x() + b.width() / 2; }

QRegularExpression re(const QString& pattern)
{
    return Regex::make(pattern);
}

bool trouve(const QString& s, const QString& pattern)
{
    return Regex::contains(s, re(pattern));
}

QString sans(const QString& s, const QString& pattern)
{
    return Regex::replace(s, re(pattern), QString());
}

// A negative combien takes every line; otherwise at most that many from the front.
QStringList textes(const QList<ProjectOrganizer::Line>& lignes, qsizetype combien = -1)
{
    QStringList out;
    for (qsizetype i = 0; i < lignes.size() && (combien < 0 || i < combien); ++i)
        out << lignes.at(i).text;
    return out;
}

// The first of the highest lines (the box's bottom edge).
const ProjectOrganizer::Line* plusHaute(const QList<ProjectOrganizer::Line>& lignes)
{
    const ProjectOrganizer::Line* haute = nullptr;
    // The strict comparison keeps the first of equally high lines, and an empty list gives null.
    for (const ProjectOrganizer::Line& l : lignes)
        if (!haute || minY(l.box) > minY(haute->box))
            haute = &l;
    return haute;
}

const QString kKeyscape = QStringLiteral("Keyscape");

} // namespace

bool ProjectOrganizer::isTopBarPlayer(const QString& name)
{
    return contientUnMot(name, kTopBar);
}

bool ProjectOrganizer::isSpitfire(const QString& name)
{
    return contientUnMot(name, spitfire());
}

// Each pattern removes one piece of noise, in this order: a leading run of arrows, bullets, tildes
// or dashes before a capital or digit, a ".nki" suffix, everything from the first «, », @ or |, a
// leading bullet, and trailing asterisks. "▾ Grand Piano.nki" loses "▾ " and then ".nki", giving
// "Grand Piano".
QString ProjectOrganizer::clean(const QString& s)
{
    QString n = text::trim(s);
    n = sans(n, QStringLiteral("^[~«»▾▼v•\\-\\s]+(?=[A-Z0-9])"));
    n = sans(n, QStringLiteral("(?i)\\.nki$"));
    n = sans(n, QStringLiteral("\\s*[«»@|]+.*$"));
    n = sans(n, QStringLiteral("^[•·◦▪●*]\\s*"));
    n = sans(n, QStringLiteral("\\s*\\*+$"));
    return text::trim(n);
}

QList<ProjectOrganizer::Line> ProjectOrganizer::topFirst(QList<Line> lines)
{
    // A stable sort by bottom edge, highest first; lines at the same height keep their order.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return minY(a.box) > minY(b.box); });
    return lines;
}

bool ProjectOrganizer::isKeyscapeSplash(const QList<Line>& lines)
{
    return std::any_of(lines.cbegin(), lines.cend(), [](const Line& l) {
        return trouve(l.text, QStringLiteral("(?i)show credits|diagnostics|for optimal results|you are up to date|keyscape (software|soundsources|patches) v"));
    });
}

ProjectOrganizer::Lu ProjectOrganizer::parseKeyscape(const QList<Line>& lines)
{
    // The header's level: the lowest bottom edge of its words, right of 0.3.
    double h = 0.8;
    bool entete = false;
    for (const Line& l : lines)
        if (trouve(l.text, QStringLiteral("^(KEYSCAPE|COLLECTOR|KEYBOARDS|COLLECTOR KEYBOARDS)$")) && minX(l.box) > 0.3) {
            h = entete ? std::min(h, minY(l.box)) : minY(l.box);
            entete = true;
        }

    // The band just under it, without the player's own words.
    QList<Line> candidats;
    for (const Line& l : lines) {
        // With h at 0.8, a line needs x above 0.3, a top edge at or below 0.805 and a bottom edge
        // above 0.68.
        if (!(minX(l.box) > 0.3 && maxY(l.box) <= h + 0.005 && minY(l.box) > h - 0.12))
            continue;
        // Drops the player's own labels, the editor's buttons and any line of two characters or
        // fewer.
        if (trouve(l.text, QStringLiteral("(?i)^(keyscape|collector|keyboards|collector keyboards|main|model:.*|factory|user|utility|system|"
                                          "spectrasonics|virtual.?instruments|back|settings|info|please load a patch|.{0,2}|comparer|"
                                          "copier|coller|annuler|rétablir|afficher.*|éditeur.*)$")))
            continue;
        // A line must hold at least one letter to name a patch.
        if (!trouve(l.text, QStringLiteral("[\\p{L}]")))
            continue;
        candidats << l;
    }
    trace(QStringLiteral("Keyscape : candidats \u2014 ") + textes(candidats).join(QStringLiteral(" | ")));

    QString nom = kKeyscape;
    if (const Line* haute = plusHaute(candidats)) {
        nom = clean(haute->text);
        // "Default patch" is no patch name, so the player's name stands in for it.
        if (trouve(nom, QStringLiteral("(?i)^default patch$")))
            nom = kKeyscape;
    }
    return Lu{kKeyscape, nom, kKeyscape, false};
}

ProjectOrganizer::Lu ProjectOrganizer::parseTopBar(const QList<Line>& lines, const QString& plugin)
{
    // Logic's Compare, Copy and Paste buttons head the window.
    double a = 0.93;
    bool ancre = false;
    for (const Line& l : lines)
        if (trouve(l.text, QStringLiteral("(?i)^(comparer|copier|coller|compare|copy|paste)$"))) {
            a = ancre ? std::min(a, minY(l.box)) : minY(l.box);
            ancre = true;
        }

    // The player's own bar under them.
    QList<Line> candidats;
    for (const Line& l : lines) {
        // The bar is the band whose tops lie below the anchor and whose bottoms lie within 0.14 of
        // it.
        if (!(maxY(l.box) < a && minY(l.box) > a - 0.14))
            continue;
        if (trouve(l.text, QStringLiteral("(?i)^(pigments|arcade|keyscape|play|synth|fx|seq|tweak|afficher.*|éditeur.*|macro.*|.{0,2}|\\d+%?|"
                                          "show credits|diagnostics|collector keyboards|spectrasonics|virtual.?instruments|engine.*|"
                                          "tune|basic waveforms|utility engine|wave|output|filter.*)$")))
            continue;
        candidats << l;
    }
    trace(plugin + QStringLiteral(" : barre du haut \u2014 ") + textes(candidats).join(QStringLiteral(" | ")));

    const QString player = text::trim(plugin);
    const Line* centre = nullptr;
    // The candidate nearest the horizontal middle wins, the first one on a tie; with none, the
    // plug-in's name is cleaned instead.
    for (const Line& l : candidats)
        if (!centre || std::abs(midX(l.box) - 0.5) < std::abs(midX(centre->box) - 0.5))
            centre = &l;
    return Lu{player, clean(centre ? centre->text : player), player, false};
}

std::optional<ProjectOrganizer::Lu> ProjectOrganizer::parseSpitfire(const QList<Line>& lines, const QString& plugin)
{
    // "Label: value" lines, without the player's meters and settings, top first.
    QList<Line> candidats;
    for (const Line& l : lines)
        if (trouve(l.text, QStringLiteral("^[^:]{2,40}:\\s*\\S.+$"))
            && !trouve(l.text, QStringLiteral("(?i)^(midi|tune|pan|vol|cpu|disk|mem|voices|afficher|keyswitch|trigger)")))
            candidats << l;
    candidats = topFirst(candidats);
    trace(QStringLiteral("Spitfire : candidats \u2014 ") + textes(candidats, 6).join(QStringLiteral(" | ")));
    if (candidats.isEmpty())
        return std::nullopt;

    // The value after the first label: "Patch: Strings: Legato" gives "Strings: Legato".
    QStringList morceaux = candidats.first().text.split(u':');
    // Only the first label is dropped, so any later colons stay in the name.
    morceaux.removeFirst();
    const QString nom = text::trim(morceaux.join(u':'));

    // The library: the lowest line that begins with the plug-in's name, without a colon.
    QString banque = plugin;
    const QString p = text::lower(text::trim(plugin));
    // With an empty plug-in name the library stays the plug-in's name.
    if (!p.isEmpty()) {
        const Line* basse = nullptr;
        for (const Line& l : lines)
            if (text::lower(l.text).startsWith(p) && !l.text.contains(u':') && (!basse || minY(l.box) < minY(basse->box)))
                basse = &l;
        if (basse)
            banque = basse->text;
    }
    return Lu{QStringLiteral("Spitfire"), clean(nom), banque, false};
}
