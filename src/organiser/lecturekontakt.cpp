// The readers of the SINE player's and Kontakt's windows, as pure functions of the
// recognised lines: SINE lists its instrument under "Loaded Articulations"; Kontakt
// shows an instrument's name in the rack slot of its default view, above the
// Output and MIDI Ch labels of the rack's headers, or under a "New (default)"
// snapshot label. The recogniser's misreadings of those labels are tolerated.

#include "organiser/projectorganizer.h"

#include "automation/steplog.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

using namespace tt;

namespace {

using Line = ProjectOrganizer::Line;

// Box edges, y upwards.
double minX(const QRectF& b) { return b.x(); }
double minY(const QRectF& b) { return b.y(); }
double maxY(const QRectF& b) { return b.y() + b.height(); }
double midY(const QRectF& b) { return b.y() + b.height() / 2; }

bool trouve(const QString& s, const QString& pattern)
{
    return Regex::contains(s, Regex::make(pattern));
}

// Lengths count what a reader sees as characters.
qsizetype longueur(const QString& s)
{
    return text::graphemeCount(s);
}

// The first of the lines nearest above a level (smallest distance up to it).
const Line* plusProche(const QList<const Line*>& lignes, double niveau)
{
    const Line* proche = nullptr;
    for (const Line* l : lignes)
        if (!proche || minY(l->box) - niveau < minY(proche->box) - niveau)
            proche = l;
    return proche;
}

const QString kKontakt = QStringLiteral("Kontakt");

} // namespace

std::optional<ProjectOrganizer::Lu> ProjectOrganizer::parseSine(const QList<Line>& lines)
{
    const auto titre = std::find_if(lines.cbegin(), lines.cend(), [](const Line& l) {
        return l.text.contains(QLatin1String("Loaded Articulations"), Qt::CaseInsensitive);
    });
    if (titre == lines.cend())
        return std::nullopt;

    QList<Line> dessous;
    for (const Line& l : lines)
        if (maxY(l.box) < minY(titre->box) && minX(l.box) > minX(titre->box) - 0.03)
            dessous << l;

    QStringList noms;
    for (const Line& l : topFirst(dessous)) {
        const QString nom = clean(Regex::replace(l.text, Regex::make(QStringLiteral("^\\d+\\s+")), QString()));
        if (nom.isEmpty() || trouve(nom, QStringLiteral("^(\\d+|KS.*|[A-G]#?-?\\d|C0|CO|•.*)$")))
            continue;
        noms << nom;
    }
    if (noms.isEmpty())
        return std::nullopt;
    return Lu{QStringLiteral("SINE"), noms.at(0), noms.value(1), false};
}

std::optional<QString> ProjectOrganizer::kontaktEmplacement(const QList<Line>& lines)
{
    QList<Line> sorties;
    for (const Line& l : lines)
        if (trouve(l.text, QStringLiteral("(?i)^\\W*out\\W*$")))
            sorties << l;

    QStringList resultats;
    for (const Line& out : topFirst(sorties)) {
        // The MIDI channel field on the same row, left of the Out label.
        const auto canal = std::find_if(lines.cbegin(), lines.cend(), [&](const Line& c) {
            return std::abs(midY(c.box) - midY(out.box)) < 0.012 && minX(c.box) < minX(out.box)
                   && trouve(c.text, QStringLiteral("(?i)(^|:\\s*)\\W*omni\\W*$|^\\W*\\d{1,2}\\W*$|^\\W*[a-p]\\W*\\d{1,2}\\W*$"));
        });
        if (canal == lines.cend())
            continue;

        // The slot's name in the narrow band just above that row.
        QList<const Line*> candidats;
        for (const Line& l : lines) {
            const double y = minY(l.box);
            if (y < maxY(out.box) - 0.002 || y >= maxY(out.box) + 0.035)
                continue;
            if (minX(l.box) >= minX(out.box) || minX(l.box) <= minX(canal->box) - 0.08)
                continue;
            if (longueur(l.text) <= 2
                || trouve(l.text, QStringLiteral("(?i)^\\W*(\\+\\s*)?(tool|instrument|midi|omni|out)\\b|^\\W*$|^[\\sSMO0()]+$")))
                continue;
            candidats << &l;
        }
        const Line* choisi = plusProche(candidats, maxY(out.box));
        if (!choisi)
            continue;
        QString nom = clean(choisi->text);

        // A fragment glued in front of the name by the recogniser goes when the
        // plain name stands elsewhere in the window.
        const QString plie = text::fold(nom);
        QString remplacant;
        for (const Line& l : lines) {
            const QString t = clean(l.text);
            const qsizetype n = longueur(t);
            if (n > 3 && 2 * n >= longueur(nom) && t != nom && plie.endsWith(text::fold(t)) && n > longueur(remplacant))
                remplacant = t;
        }
        if (!remplacant.isEmpty())
            nom = remplacant;
        if (longueur(nom) > 1)
            resultats << nom;
    }
    if (resultats.isEmpty())
        return std::nullopt;
    trace(QStringLiteral("Kontakt (vue Default, emplacement du rack) : « ") + resultats.first() + QStringLiteral(" »"));
    return resultats.first();
}

std::optional<ProjectOrganizer::Lu> ProjectOrganizer::parseKontakt(const QList<Line>& lines)
{
    if (const std::optional<QString> emplacement = kontaktEmplacement(lines))
        return Lu{kKontakt, *emplacement, QString(), false};

    // The rack's headers: their Output labels as the recogniser may misread them,
    // else their MIDI Ch labels.
    QList<Line> entetes;
    for (const Line& l : lines)
        if (trouve(l.text, QStringLiteral("(?i)^\\W*[a-z]?\\s*[ou][ut]{1,2}[tp][ou]?u?[tT]\\s*:"))
            || trouve(l.text, QStringLiteral("(?i)^\\W*output\\b")))
            entetes << l;
    const bool midi = entetes.isEmpty();
    if (midi)
        for (const Line& l : lines)
            if (trouve(l.text, QStringLiteral("(?i)midi\\s*ch")))
                entetes << l;
    const double ecartMax = midi ? 0.06 : 0.035;

    QStringList resultats;
    for (const Line& h : topFirst(entetes)) {
        QList<const Line*> candidats;
        for (const Line& l : lines) {
            const double ecart = minY(l.box) - maxY(h.box);
            if (minY(l.box) < maxY(h.box) - 0.001 || ecart >= ecartMax)
                continue;
            if (l.text.contains(QLatin1Char(':')))
                continue;
            // The row directly above a MIDI label is the header's own.
            if (midi && !(ecart > 0.9 * h.box.height()))
                continue;
            if (!(minX(l.box) < minX(h.box) + 0.18 && minX(l.box) > minX(h.box) - 0.04))
                continue;
            if (trouve(l.text, QStringLiteral("(?i)output|uutou|midi ch|new \\(default\\)|^multi$|^rack$"))
                || trouve(l.text, QStringLiteral("(?i)voices|memory|purge|midi ch|tune|snapshot")))
                continue;
            candidats << &l;
        }
        if (const Line* choisi = plusProche(candidats, maxY(h.box)))
            resultats << clean(choisi->text);
    }

    // Else the name just under the multi's snapshot label.
    if (resultats.isEmpty() && !lines.isEmpty()) {
        const auto d = std::find_if(lines.cbegin(), lines.cend(),
                                    [](const Line& l) { return trouve(l.text, QStringLiteral("(?i)new \\(default\\)")); });
        if (d != lines.cend()) {
            const Line* haute = nullptr;
            for (const Line& l : lines) {
                if (!(maxY(l.box) <= minY(d->box) + 0.002 && maxY(l.box) > minY(d->box) - 0.06))
                    continue;
                if (!(minX(l.box) >= minX(d->box) - 0.03 && minX(l.box) <= minX(d->box) + 0.12))
                    continue;
                if (trouve(l.text, QStringLiteral("(?i)output|midi|tune|voices|memory|purge|new \\(default\\)|snapshot|^multi$|^rack$|"
                                                  "^kontakt|^\\W*$|^\\d+\\W*$")))
                    continue;
                if (!haute || minY(l.box) > minY(haute->box))
                    haute = &l;
            }
            if (haute) {
                resultats << clean(haute->text);
                trace(QStringLiteral("Kontakt : nom lu sous « New (default) » — ") + haute->text);
            }
        }
    }

    if (resultats.isEmpty() || resultats.first().isEmpty())
        return std::nullopt;
    return Lu{kKontakt, resultats.first(), QString(), resultats.size() > 1};
}
