#include "builder/corvees.h"

#include "automation/axlecture.h"
#include "automation/logicbuilder.h"
#include "automation/steplog.h"
#include "automation/syntheticinput.h"
#include "builder/listepistes.h"
#include "builder/nomspistes.h"
#include "builder/sanscache.h"
#include "platform/input.h"
#include "platform/localisation.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QMap>

#include <algorithm>

using tt::AxElement;

namespace Builder {

namespace {
constexpr int kPasFin = 60;           // steps per pass to the list's end
constexpr double kPasHauteur = 0.8;   // of the header area's height
constexpr int kPasLecture = 60;       // steps per pass reading the whole list

QString introuvables()
{
    return tr("⚠︎ pistes vides introuvables : à supprimer à la main");
}

// The track numbers in list order, joined by ",".
QString signature(const QList<Header>& headers)
{
    QStringList numbers;
    numbers.reserve(headers.size());
    for (const Header& h : headers)
        numbers << QString::number(h.index);
    return numbers.join(QLatin1Char(','));
}

qint64 plusHaut(const QList<Header>& headers)
{
    qint64 out = 0;
    for (const Header& h : headers)
        out = std::max(out, h.index);
    return out;
}

// One pass towards the list's end with the learnt direction: until the headers
// shown stay the same from one step to the next, or kPasFin steps. The headers read
// last.
QList<Header> passeVersLaFin(LogicBuilder& b, double hauteur)
{
    QList<Header> lus;
    QString precedente;
    for (int pas = 1; pas <= kPasFin; ++pas) {
        b.wheel(b.wheelSign * kPasHauteur * hauteur);
        lus = visibleHeaders(b);
        const QString maintenant = signature(lus);
        if (maintenant == precedente)
            break;
        precedente = maintenant;
    }
    return lus;
}

// Whether a track closes the template: a stem, the premaster or an effect return.
bool fermeLeModele(const Header& h)
{
    const QString haut = tt::text::upper(h.name);
    return haut.startsWith(QLatin1String("STEM")) || haut.startsWith(QLatin1String("PREMASTER")) || isFX(h.name);
}

bool selectionne(const Header& h)
{
    const tt::AxReply r = tt::accessibility().attribute(h.el, tt::ax::Selected);
    return r.status == tt::AxStatus::Success && r.boolean().value_or(false);
}

// One end of the run of empty tracks: the header bearing that name beside its
// neighbour in the run (a loaded track further down may bear the same name),
// found by scrolling and shown wholly; none when never seen.
std::optional<Header> bout(LogicBuilder& b, const QStringList& paire, bool dernier)
{
    const std::optional<QList<Header>> trouve = findBlockScrolling(b, paire);
    if (!trouve || trouve->isEmpty())
        return std::nullopt;
    const QList<Header> montre = ensureVisible(b, *trouve, paire);
    return dernier ? montre.last() : montre.first();
}

// A track as the whole list showed it.
struct Lue {
    QString name;
    bool selectionnee = false;
};

// Every header of the track list, by track number: those shown now, then those
// the two scroll passes bring into view (one towards each end). None when part
// of the list went unread (readWholeList).
std::optional<QMap<qint64, Lue>> listeEntiere(LogicBuilder& b)
{
    QMap<qint64, Lue> lues;
    const auto noter = [&lues](const QList<Header>& headers) {
        for (const Header& h : headers)
            lues.insert(h.index, Lue{h.name, selectionne(h)});
    };
    noter(visibleHeaders(b));
    if (!readWholeList(b, kPasLecture, noter))
        return std::nullopt;
    return lues;
}

// Whether the tracks from the first clicked to the last are exactly the named
// ones, one after another, and the selection Logic tells is exactly them (or it
// tells none at all).
bool selectionDeLaSuite(const QMap<qint64, Lue>& lues, const QStringList& noms, qint64 premier, qint64 dernier)
{
    if (dernier - premier + 1 != noms.size())
        return false;
    for (qint64 i = 0; i < noms.size(); ++i) {
        const auto it = lues.constFind(premier + i);
        if (it == lues.cend() || it->name != tt::text::nfc(noms.at(i)))
            return false;
    }
    QList<qint64> choisies;
    for (auto it = lues.cbegin(); it != lues.cend(); ++it)
        if (it->selectionnee)
            choisies << it.key();
    return choisies.isEmpty() || (choisies.first() == premier && choisies.last() == dernier && choisies.size() == noms.size());
}

bool supprimerParMenu(LogicBuilder& b)
{
    const QList<QStringList> chemins{
        {QStringLiteral("Piste"), QStringLiteral("Supprimer les pistes")},
        {QStringLiteral("Track"), QStringLiteral("Delete Tracks")},
        {QStringLiteral("Piste"), QStringLiteral("Supprimer la piste")},
        {QStringLiteral("Track"), QStringLiteral("Delete Track")},
    };
    return std::any_of(chemins.cbegin(), chemins.cend(), [&b](const QStringList& chemin) { return b.pressMenu(chemin); });
}
} // namespace

void selectLastTrack(LogicBuilder& b, bool avantStems)
{
    b.activate();
    b.headerParent = {};
    QList<Header> lus = visibleHeaders(b);
    const qint64 avant = plusHaut(lus);

    const std::optional<QRectF> zone = b.headerArea.isNull() ? std::nullopt : frame(b.headerArea);
    if (zone) {
        const double hauteur = zone->height();
        lus = passeVersLaFin(b, hauteur);
        // A pass that ended above where the list began went the wrong way.
        const bool retourner = lus.isEmpty() ? avant >= 1 : plusHaut(lus) < avant;
        if (retourner) {
            b.wheelSign = -b.wheelSign;
            lus = passeVersLaFin(b, hauteur);
        }
    }

    tt::entetes::sortByIndex(lus);
    if (lus.isEmpty())
        return;
    Header choisi = lus.last();
    if (avantStems) {
        const auto it = std::find_if(lus.crbegin(), lus.crend(), [](const Header& h) { return !fermeLeModele(h); });
        if (it != lus.crend())
            choisi = *it;
    }
    // Wholly shown first: a header cut by the area's top edge takes its click
    // outside the list.
    if (const QList<Header> montre = ensureVisible(b, {choisi}, {choisi.name}); !montre.isEmpty())
        choisi = montre.first();
    clickHeader(b, choisi, 0);
    b.log(tr("dernière piste sélectionnée : « %@ »", choisi.name));
}

void supprimerPistesVides(LogicBuilder& b, const QStringList& noms)
{
    if (noms.isEmpty())
        return;
    const qint64 nombre = noms.size();
    b.progress(tr("Suppression des %lld pistes vides", nombre));
    b.activate();
    const LectureEntiere entiere(b);
    b.headerParent = {};

    // The track list shows only the rows in view: the run's first track is
    // clicked, then its last, scrolled to, Shift-clicked.
    const std::optional<Header> premier = bout(b, noms.mid(0, 2), false);
    if (!premier) {
        b.log(introuvables());
        return;
    }
    clickHeader(b, *premier, 0);
    b.headerParent = {};
    const std::optional<Header> dernier = bout(b, noms.mid(std::max<qsizetype>(0, noms.size() - 2)), true);
    if (!dernier) {
        // The first stays selected; nothing else is done.
        b.log(introuvables());
        return;
    }
    clickHeader(b, *dernier, tt::keys::ShiftFlag);
    tt::synth::releaseModifiers();
    b.pause(0.3);

    // Deleting whatever else Logic has selected would lose loaded tracks: the
    // whole list is read first, and a list read only in part proves nothing.
    const std::optional<QMap<qint64, Lue>> lues = listeEntiere(b);
    if (!lues) {
        trace(QStringLiteral("pistes vides : liste des pistes pas lue en entier"));
        b.log(introuvables());
        return;
    }
    if (!selectionDeLaSuite(*lues, noms, premier->index, dernier->index)) {
        trace(QStringLiteral("pistes vides : la sélection n'est pas celle des %1 pistes").arg(nombre));
        b.log(introuvables());
        return;
    }
    if (supprimerParMenu(b)) {
        b.log(tr("✓ %lld pistes vides supprimées", nombre));
    } else if (b.logic && tt::synth::ensureFrontmost(b.logic->pid)) {
        // Command-Backspace trashes the selected files when the Finder is in front:
        // only ever to Logic in front.
        b.key(tt::keys::Delete, tt::keys::CommandFlag);
        b.log(tr("✓ %lld pistes vides supprimées (⌘⌫)", nombre));
    } else {
        b.log(tr("⚠︎ Logic n’est pas au premier plan : pistes vides à supprimer à la main"));
        return;
    }
    b.pause(1.0);
    b.headerParent = {};
}

void libererPisteKontakt(LogicBuilder& b)
{
    if (!b.pisteKontakt)
        return;
    // Forgotten before anything is done to Logic, whatever becomes of the track.
    b.pisteKontakt.reset();
    b.fermerFenetresPlugins();
    // The kept track is the selected one.
    if (!b.pressMenu({QStringLiteral("Piste"), QStringLiteral("Supprimer la piste")})
        && !b.pressMenu({QStringLiteral("Track"), QStringLiteral("Delete Track")}))
        return;
    b.pause(0.5);
}

} // namespace Builder
