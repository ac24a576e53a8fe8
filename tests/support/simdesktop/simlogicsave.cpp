// What Logic saves of its track list: the tracks as its tracks area shows them,
// written into the project's records.

#include "simdesktop/simlogic.h"

#include "project/orchestral.h"
#include "project/pistes.h"
#include "support/logicfixtures.h"

#include <QSet>

#include <algorithm>

namespace tt::sim {

namespace fx = tt::test::logic;
using ProjetDirect::MorceauPtr;
using ProjetDirect::Morceaux;

namespace {
constexpr qint64 kStackMain = 0x40;   // body 40: the main track of a Track Stack
constexpr qint64 kStackByte = 40;

bool isInstrumentKind(const SimTracks::Track& t)
{
    return t.kind == SimTracks::Kind::Instrument || t.isStack();
}

void setStackMain(ProjetDirect::Morceau& trak, bool main)
{
    if (trak.corps.size() <= kStackByte)
        return;
    const quint8 b = ProjetDirect::u8(trak.corps, kStackByte);
    ProjetDirect::poser8(trak.corps, kStackByte, main ? quint8(b | kStackMain) : quint8(b & ~kStackMain));
}
} // namespace

ProjetDirect::Projet SimLogic::dataShown(const ProjetDirect::Projet& data, const QList<SimTracks::Track>& tracks)
{
    // Unchanged through the interface: written back as it was read.
    const QList<SimTracks::Track> held = tracksOf(data);
    bool same = held.size() == tracks.size();
    for (qsizetype i = 0; same && i < tracks.size(); ++i)
        same = held.at(i).name == tracks.at(i).name && held.at(i).level == tracks.at(i).level
            && held.at(i).isStack() == tracks.at(i).isStack() && isInstrumentKind(tracks.at(i));
    if (same)
        return data;

    // A copy of every record, so that the data read stays as it was.
    ProjetDirect::Projet out{data.prefixe, {}, data.queue};
    for (const MorceauPtr& m : data.morceaux)
        out.morceaux.push_back(std::make_shared<ProjetDirect::Morceau>(*m));

    const QHash<qint64, MorceauPtr> envis = ProjetDirect::enviParObjet(out.morceaux);
    // The instrument tracks held, in track order, each usable once by its name.
    Morceaux pool = ProjetDirect::pistesInstrument(out.morceaux);
    QSet<const ProjetDirect::Morceau*> used;
    qint64 nextObject = 1000;
    qint64 nextKey = 10;
    for (const MorceauPtr& m : out.morceaux) {
        if (m->est(ProjetDirect::Tag::envi)) {
            nextObject = std::max(nextObject, ProjetDirect::objetEnvi(*m) + 4);
            if (const std::optional<qint64> key = ProjetDirect::cleEnvi(*m))
                nextKey = std::max(nextKey, *key + 1);
        }
        if (m->est(ProjetDirect::Tag::auco))
            nextKey = std::max(nextKey, ProjetDirect::numeroTranche(*m) + 1);
    }

    Morceaux newRecords;   // Envis and strips of new tracks
    Morceaux newTraks;
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        const SimTracks::Track& t = tracks.at(i);
        MorceauPtr trak;
        if (isInstrumentKind(t)) {
            for (const MorceauPtr& p : pool) {
                if (used.contains(p.get()))
                    continue;
                const MorceauPtr e = envis.value(ProjetDirect::enviDePiste(*p));
                if (e && ProjetDirect::nomEnvi(*e) == t.name) {
                    trak = p;
                    break;
                }
            }
        }
        if (!trak) {
            const qint64 object = nextObject;
            const qint64 key = nextKey++;
            nextObject += 4;
            newRecords.push_back(fx::envi(object, t.name, key));
            newRecords.push_back(fx::strip(key));
            trak = fx::trak({.envi = object, .position = i, .instrument = isInstrumentKind(t)});
            newTraks.push_back(trak);
        }
        used.insert(trak.get());
        ProjetDirect::poserPositionPiste(*trak, i);
        ProjetDirect::poserNiveauPiste(*trak, t.level);
        setStackMain(*trak, t.isStack());
    }

    // The tracks deleted through the interface go with their name, strip and
    // plug-in states.
    QSet<const ProjetDirect::Morceau*> gone;
    QSet<qint64> goneKeys;
    for (const MorceauPtr& p : pool) {
        if (used.contains(p.get()))
            continue;
        gone.insert(p.get());
        if (const MorceauPtr e = envis.value(ProjetDirect::enviDePiste(*p))) {
            gone.insert(e.get());
            if (const std::optional<qint64> key = ProjetDirect::cleEnvi(*e))
                goneKeys.insert(*key);
        }
    }
    Morceaux kept;
    for (const MorceauPtr& m : out.morceaux) {
        if (gone.contains(m.get()))
            continue;
        if ((m->est(ProjetDirect::Tag::auco) || m->est(ProjetDirect::Tag::aucu)) && goneKeys.contains(ProjetDirect::numeroTranche(*m)))
            continue;
        kept.push_back(m);
    }

    // New names and strips before the first track record, new track records after
    // the last one.
    auto firstTrak = std::find_if(kept.begin(), kept.end(), [](const MorceauPtr& m) { return m->est(ProjetDirect::Tag::trak); });
    const qsizetype at = firstTrak - kept.begin();
    kept.insert(firstTrak, newRecords.begin(), newRecords.end());
    auto lastTrak = std::find_if(kept.rbegin(), kept.rend(), [](const MorceauPtr& m) { return m->est(ProjetDirect::Tag::trak); });
    const auto after = lastTrak == kept.rend() ? kept.begin() + at + qsizetype(newRecords.size()) : lastTrak.base();
    kept.insert(after, newTraks.begin(), newTraks.end());
    out.morceaux = std::move(kept);
    return out;
}

} // namespace tt::sim
