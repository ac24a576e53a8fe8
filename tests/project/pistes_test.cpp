/*
 * Unit tests for the chunk-level helpers of the project data: which strips count as free, how
 * Envis are mapped by key, read and renamed, how names are folded and reserve tracks recognised,
 * and the readers and writers of Trak, Envi and strip fields. Each test builds chunks with the
 * fixture ProjectBuilder or with raw fx::chunk calls, so that body sizes and byte offsets can be
 * pushed to their edges. The last test queries a shared real project file when it exists and is
 * skipped otherwise.
 */
#include "project/pistes.h"
#include "project/projectdata.h"

#include "support/logicfixtures.h"
#include "support/temphome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace ProjetDirect;
namespace fx = tt::test::logic;

namespace {

// Strip numbers in list order, so a free-strip result is compared as plain keys.
QList<qint64> numbers(const Morceaux& strips)
{
    QList<qint64> out;
    for (const MorceauPtr& m : strips)
        out << numeroTranche(*m);
    return out;
}

} // namespace

TEST(PistesLibres, FreeStripRules)
{
    fx::ProjectBuilder b;
    b.addTrack(QStringLiteral("Libre"));                                           // key 10: free
    b.addTrack(QStringLiteral("Avec plug-in"), {.plugins = {2}});                   // 11: owns a state
    b.addTrack(QStringLiteral("Pas C"), {.receivable = false});                     // 12: byte 4 not "C"
    b.addTrack(QStringLiteral("Court"), {.stripSize = 130});                        // 13: 130 bytes
    b.addTrack(QStringLiteral("Juste assez"), {.stripSize = 131});                  // 14: 131 bytes, free
    b.add(fx::strip(99));                                                           // no Envi with key 99
    b.add(fx::plugin(10 + 5, 1));                                                   // a state naming strip 15 …
    b.addTrack(QStringLiteral("Pris ailleurs"));                                    // … which is then not free
    // Only 10 and 14 are free: 11 owns a state, 12 is not receivable, 13 is one byte under the 131
    // minimum, 15 is already named by a state, and 99 has no Envi.
    const Libres l = pistesLibres(b.chunks());
    EXPECT_EQ(numbers(l.libres), (QList<qint64>{10, 14}));
    // Six Envis, one per added track; the bare strip 99 brings none.
    EXPECT_EQ(l.env.size(), 6);
    // The map is keyed by strip key, so key 11 finds the plug-in track's Envi.
    EXPECT_EQ(nomEnvi(*l.env.value(11)), QStringLiteral("Avec plug-in"));
}

TEST(PistesLibres, EnviMapRules)
{
    // Two Envis with the same key: the later one is found.
    fx::ProjectBuilder b;
    b.addTrack(QStringLiteral("Premier"), {.key = 40});
    b.addTrack(QStringLiteral("Second"), {.key = 40});
    // The later Envi with the same key replaces the earlier one in the map.
    EXPECT_EQ(nomEnvi(*pistesLibres(b.chunks()).env.value(40)), QStringLiteral("Second"));

    // Envis too short for their key are ignored.
    Morceaux list{fx::envi(1, QStringLiteral("abc"), 5, {})}; // 160 + 4 + 2 = 166 bytes: readable
    // An Envi body of 162 bytes, which is too short to reach a key.
    list.push_back(fx::chunk(Tag::envi, fx::header({{6, 2}}), QByteArray(162, '\0')));  // under 163
    MorceauPtr longName = fx::envi(3, QStringLiteral("abcdefgh"), 6, {});
    poser16(longName->corps, 158, 9); // says 9 bytes: the key would sit past the end
    list.push_back(longName);
    const Libres l = pistesLibres(list);
    // Only the readable Envi survives, under its key 5.
    EXPECT_EQ(l.env.keys(), QList<qint64>{5});

    // Without any Envi there is nothing free, even with receivable strips.
    EXPECT_TRUE(pistesLibres({fx::strip(10), fx::strip(11)}).libres.empty());
}

TEST(RenommerEnvi, PaddingKeepsTheKeyRightAfterTheName)
{
    // For each case, the expected stored length follows the rule of whole characters, at most 255
    // bytes.
    struct Case { QByteArray oldName; QString newName; qint64 newLength; };
    const QList<Case> cases = {
        {"Odd", QStringLiteral("Even"), 4},
        {"Even", QStringLiteral("Odd"), 3},
        {"Odd", QStringLiteral("Violons 1"), 9},
        {"", QStringLiteral("Alto"), 4},
        {"Cello", QString(), 0},
        {"Name", QString(300, QLatin1Char('x')), 255},
    };
    for (const Case& c : cases) {
        const QByteArray after = fx::enviAfterKey();
        MorceauPtr e = fx::enviRawName(7, c.oldName, 41, after);
        const QByteArray head = e->corps.first(158);
        renommerEnvi(*e, c.newName, {});
        // An odd name length gets one zero byte; for example, "Violons 1" is 9 bytes, so the body
        // is 160 + 9 + 1 + 2 + the trailing bytes.
        const qint64 pad = c.newLength % 2;
        ASSERT_EQ(e->corps.size(), 160 + c.newLength + pad + 2 + after.size()) << c.newName.size();
        // The 158 bytes before the length field must not change.
        EXPECT_EQ(e->corps.first(158), head);
        EXPECT_EQ(u16(e->corps, 158), c.newLength);
        EXPECT_EQ(e->corps.mid(160, c.newLength), c.newName.toUtf8().left(255));
        if (pad) {
            EXPECT_EQ(e->corps.at(160 + c.newLength), '\0');
        }
        // The key is kept across every rename, including to an empty name and to one cut at 255
        // bytes.
        EXPECT_EQ(cleEnvi(*e), 41);
        EXPECT_EQ(e->corps.sliced(160 + c.newLength + pad + 2), after);
    }
}

TEST(RenommerEnvi, CutsAtAWholeCharacterAndComposes)
{
    // 254 ASCII bytes then "é" (2 bytes): the cut at 255 would split it, so 254 stay.
    MorceauPtr e = fx::envi(7, QStringLiteral("x"), 3);
    renommerEnvi(*e, QString(254, QLatin1Char('a')) + QStringLiteral("é"), {});
    EXPECT_EQ(u16(e->corps, 158), 254);
    EXPECT_EQ(nomEnvi(*e), QString(254, QLatin1Char('a')));
    EXPECT_EQ(cleEnvi(*e), 3);

    // A decomposed name is stored composed.
    renommerEnvi(*e, QStringLiteral("Re\u0301serve"), {});
    // The stored bytes are those of the composed form, not of the decomposed input.
    EXPECT_EQ(e->corps.mid(160, u16(e->corps, 158)), QStringLiteral("Réserve").toUtf8());
}

TEST(RenommerEnvi, IconAndColourFromTheChannelWhenIntegers)
{
    MorceauPtr e = fx::envi(7, QStringLiteral("Flûte"), 3);
    const QByteArray original = e->corps;
    renommerEnvi(*e, QStringLiteral("Flûte"), {{QStringLiteral("Track_icon"), qint64(0x12345)},
                                              {QStringLiteral("Channel_seqColorIndex"), qint64(0x1FF)}});
    // Integer values are cut to fit: the icon keeps its low 16 bits at offset 148 and the colour
    // its low byte at 155.
    EXPECT_EQ(u16(e->corps, 148), 0x2345);
    EXPECT_EQ(quint8(e->corps.at(155)), 0xFF);

    MorceauPtr f = fx::envi(7, QStringLiteral("Flûte"), 3);
    // A string icon and a fractional colour are not integers, so the body must stay byte for byte
    // the same.
    renommerEnvi(*f, QStringLiteral("Flûte"), {{QStringLiteral("Track_icon"), QStringLiteral("12")},
                                              {QStringLiteral("Channel_seqColorIndex"), 2.5}});
    EXPECT_EQ(f->corps, original);
}

TEST(RenommerEnvi, TooShortEnviIsLeftAlone)
{
    // A 159-byte body cannot hold the 16-bit length at 158, so both the rename and the icon are
    // ignored.
    MorceauPtr e = fx::chunk(Tag::envi, fx::header(), QByteArray(159, 'q'));
    renommerEnvi(*e, QStringLiteral("Nom"), {{QStringLiteral("Track_icon"), qint64(4)}});
    EXPECT_EQ(e->corps, QByteArray(159, 'q'));
    MorceauPtr f = fx::enviRawName(1, "abc", 2, {});
    f->corps.chop(3); // the name's padding and key are gone
    const QByteArray before = f->corps;
    renommerEnvi(*f, QStringLiteral("Nom"), {});
    EXPECT_EQ(f->corps, before);
}

TEST(NomEnvi, InvalidBytesAndShortBodies)
{
    // An invalid UTF-8 byte reads back as U+FFFD instead of failing the whole name.
    EXPECT_EQ(nomEnvi(*fx::enviRawName(1, "ab\xFF" "c", 2)), QStringLiteral("ab\uFFFDc"));
    MorceauPtr e = fx::enviRawName(1, "abcdef", 2, {});
    poser16(e->corps, 158, 60000); // longer than the body: cut at its end
    EXPECT_TRUE(nomEnvi(*e).startsWith(QStringLiteral("abcdef")));
}

TEST(LogicNom, FoldIgnoresCaseAndDiacritics)
{
    struct Case { QString in; QString out; };
    // Folding lowercases and drops accents, including combining ones, but keeps the "œ" ligature;
    // an empty input stays empty.
    const QList<Case> cases = {
        {QStringLiteral("Réserve"), QStringLiteral("reserve")},
        {QStringLiteral("VIDÉ"), QStringLiteral("vide")},
        {QStringLiteral("Re\u0301serve"), QStringLiteral("reserve")},
        {QStringLiteral("Cœur Ñandú"), QStringLiteral("cœur nandu")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogicNom::fold(c.in), c.out) << c.in.toStdString();
}

TEST(EstReserve, ReserveWordsAnywhereInTheFoldedName)
{
    struct Case { QString name; bool reserve; };
    // A reserve word anywhere in the name, whatever its case or accents, makes the track a
    // reserve; names like "Reverb" and "Violons" do not.
    const QList<Case> cases = {
        {QStringLiteral("Spare Strings 2"), true}, {QStringLiteral("VIDE"), true},
        {QStringLiteral("Réserve"), true},         {QStringLiteral("Empty 3"), true},
        {QStringLiteral("Vidé"), true},            {QStringLiteral("unused"), true},
        {QStringLiteral("Reverb"), false},         {QStringLiteral("Violons"), false},
    };
    for (const Case& c : cases) {
        fx::ProjectBuilder b;
        const fx::Track& t = b.addTrack(c.name);
        // The Trak finds its name through the Envi map keyed by object.
        EXPECT_EQ(estReserve(*t.trak, enviParObjet(b.chunks())), c.reserve) << c.name.toStdString();
    }
    // No Envi for the track, or a Trak too short to name one: not a reserve track.
    fx::ProjectBuilder b;
    const fx::Track& t = b.addTrack(QStringLiteral("Vide"));
    // With an empty map the Trak has no name, so it is not a reserve track.
    EXPECT_FALSE(estReserve(*t.trak, {}));
    EXPECT_FALSE(estReserve(*fx::chunk(Tag::trak, fx::header(), "short"), enviParObjet(b.chunks())));
}

TEST(Piste, TrakFields)
{
    fx::ProjectBuilder b;
    // A level-0 stack head placed at position 7.
    const fx::Track& head = b.addTrack(QStringLiteral("Cordes"), {.position = 7, .level = 0, .stackMain = true});
    const fx::Track& member = b.addTrack(QStringLiteral("Violons"), {.level = 2});
    const fx::Track& audio = b.addTrack(QStringLiteral("Audio"), {.instrument = false});
    EXPECT_TRUE(estPisteInstrument(*head.trak));
    EXPECT_FALSE(estPisteInstrument(*audio.trak));
    EXPECT_FALSE(estPisteInstrument(*head.envi));
    EXPECT_EQ(enviDePiste(*member.trak), member.object);
    EXPECT_EQ(positionPiste(*head.trak), 7);
    // The member, added second, reads position 1.
    EXPECT_EQ(positionPiste(*member.trak), 1);
    EXPECT_EQ(niveauPiste(*member.trak), 2);
    EXPECT_TRUE(estTetePile(*head.trak));
    EXPECT_FALSE(estTetePile(*member.trak));

    // 47 bytes of 0x40: too short for an instrument track, yet byte 40 exists and makes it a stack
    // head.
    const MorceauPtr shortTrak = fx::chunk(Tag::trak, fx::header({{6, 4}}), QByteArray(47, '\x40'));
    EXPECT_FALSE(estPisteInstrument(*shortTrak));
    EXPECT_TRUE(estTetePile(*shortTrak));
    // With 40 bytes there is no byte 40, so it is not a stack head.
    EXPECT_FALSE(estTetePile(*fx::chunk(Tag::trak, fx::header({{6, 4}}), QByteArray(40, '\x40'))));
    const MorceauPtr tiny = fx::chunk(Tag::trak, fx::header(), "abc");
    EXPECT_FALSE(estPisteInstrument(*tiny));
    // Readers give -1 when the body is too short for their field.
    EXPECT_EQ(enviDePiste(*tiny), -1);
    EXPECT_EQ(niveauPiste(*tiny), -1);
}

TEST(Piste, TrakWritersChangeOnlyTheirFieldAndLeaveShortBodiesAlone)
{
    fx::ProjectBuilder b;
    const fx::Track& head = b.addTrack(QStringLiteral("Cordes"), {.position = 3, .stackMain = true});
    const fx::Track& member = b.addTrack(QStringLiteral("Violons"), {.level = 1});
    const QByteArray memberBefore = member.trak->corps;

    // The level is clamped to 0 to 255: 300 becomes 255 and -2 becomes 0.
    poserNiveauPiste(*member.trak, 300); // clamped
    EXPECT_EQ(niveauPiste(*member.trak), 255);
    poserNiveauPiste(*member.trak, -2);
    EXPECT_EQ(niveauPiste(*member.trak), 0);
    poserPositionPiste(*head.trak, 12);
    EXPECT_EQ(positionPiste(*head.trak), 12);

    EXPECT_FALSE(estMiseDeCote(*member.trak));
    marquerMiseDeCote(*member.trak);
    EXPECT_TRUE(estMiseDeCote(*member.trak));
    // Only bit 0x04 of byte 3 is added; the other bits stay as they were.
    EXPECT_EQ(quint8(member.trak->corps.at(3)), quint8(memberBefore.at(3)) | 0x04);

    // Bit 0x80 of byte 40 goes on stack main tracks only.
    ASSERT_EQ(quint8(head.trak->corps.at(40)), 0xC0);
    effacerDrapeauPile(*head.trak);
    // Clearing drops 0x80 but keeps 0x40, so the track is still a stack head.
    EXPECT_EQ(quint8(head.trak->corps.at(40)), 0x40);
    EXPECT_TRUE(estTetePile(*head.trak));
    effacerDrapeauPile(*member.trak);
    // On a member track, byte 40 is left untouched.
    EXPECT_EQ(member.trak->corps.at(40), memberBefore.at(40));

    const MorceauPtr tiny = fx::chunk(Tag::trak, QByteArray(10, '\0'), "abc");
    const MorceauPtr copie = fx::chunk(Tag::trak, tiny->entete, tiny->corps);
    poserNiveauPiste(*tiny, 1);
    poserPositionPiste(*tiny, 1);
    marquerMiseDeCote(*tiny);
    effacerDrapeauPile(*tiny);
    // Every writer leaves a 3-byte body and its header exactly as they were.
    EXPECT_EQ(tiny->corps, copie->corps);
    EXPECT_EQ(tiny->entete, copie->entete);
}

TEST(Piste, EnviAndStripFields)
{
    fx::ProjectBuilder b;
    const fx::Track& t = b.addTrack(QStringLiteral("Harpe"), {.plugins = {7}});
    EXPECT_EQ(objetEnvi(*t.envi), t.object);
    EXPECT_EQ(numeroTranche(*t.strip), t.key);
    // The fixture strips carry version 14.
    EXPECT_EQ(versionTranche(*t.strip), 14);
    EXPECT_TRUE(estTrancheRecevable(*t.strip));
    // An Envi is never a receivable strip.
    EXPECT_FALSE(estTrancheRecevable(*t.envi));
    EXPECT_EQ(valeurPlugin(*t.plugins.front()), 7);
    EXPECT_EQ(numeroTranche(*t.plugins.front()), t.key);

    // Marking as loaded sets the icon, the colour and byte 96 to the values pinned below.
    marquerEnviCharge(*t.envi);
    EXPECT_EQ(iconeEnvi(*t.envi), 0x1066);
    EXPECT_EQ(couleurEnvi(*t.envi), 0x4B);
    EXPECT_EQ(quint8(t.envi->corps.at(96)), 0xC0);
    EXPECT_EQ(nomEnvi(*t.envi), QStringLiteral("Harpe")); // the name is not touched

    // The output routing: bytes 92..93 and the 16 bytes 32 from the end.
    const MorceauPtr autre = fx::strip(50, fx::kStripSize + 10);
    autre->corps.replace(92, 2, "xy");
    autre->corps.replace(autre->corps.size() - 32, 16, QByteArray(16, 'r'));
    // The source strip is 10 bytes longer, so the 16 bytes must be located from the end of each
    // body separately.
    copierSortie(*autre, *t.strip);
    EXPECT_EQ(t.strip->corps.mid(92, 2), QByteArray("xy"));
    EXPECT_EQ(t.strip->corps.mid(t.strip->corps.size() - 32, 16), QByteArray(16, 'r'));
    // The target keeps its own size.
    EXPECT_EQ(t.strip->corps.size(), fx::kStripSize);

    // An Envi with an empty body has no object to read.
    EXPECT_EQ(objetEnvi(*fx::chunk(Tag::envi, QByteArray(8, '\0'), {})), -1);
    EXPECT_EQ(iconeEnvi(*fx::chunk(Tag::envi, fx::header(), QByteArray(149, '\0'))), -1);
}

TEST(Piste, StacksFromTheFixtureKit)
{
    fx::ProjectBuilder b;
    // A top stack with no members, then a sub-stack at level 1 holding two members at level 2.
    b.addStack(QStringLiteral("Cordes"), {}).addStack(QStringLiteral("Banque"), {QStringLiteral("A"), QStringLiteral("B")}, 1);
    QList<qint64> levels;
    QList<bool> heads;
    for (const fx::Track& t : b.tracks()) {
        levels << niveauPiste(*t.trak);
        heads << estTetePile(*t.trak);
    }
    EXPECT_EQ(levels, (QList<qint64>{0, 1, 2, 2}));
    EXPECT_EQ(heads, (QList<bool>{true, true, false, false}));
    // All four stack tracks remain free strips.
    EXPECT_EQ(pistesLibres(b.chunks()).libres.size(), 4u);
}

TEST(RealProjectData, RecordsOfARealProjectCanBeQueried)
{
    const QString shared = tt::test::sharedDir();
    const QString path = shared + QStringLiteral("/corpus/logic/ProjectData");
    // Skipped when the shared corpus is missing rather than failed.
    if (shared.isEmpty() || !QFile::exists(path))
        GTEST_SKIP() << "corpus/logic/ProjectData is not available";
    const Projet p = ouvrirProjet(path);
    const QHash<qint64, MorceauPtr> envis = enviParObjet(p.morceaux);
    EXPECT_FALSE(envis.isEmpty());
    QStringList names;
    for (const MorceauPtr& e : envis)
        names << nomEnvi(*e);
    EXPECT_TRUE(names.contains(QStringLiteral("Kick")));
    // Strips of this older format carry no "C" at byte 4: none is free.
    EXPECT_TRUE(pistesLibres(p.morceaux).libres.empty());
    // Its 84 tracks: 32 instrument tracks, 82 that name an Envi, and none named
    // like a reserve track ("Kick", "Click", "Master" …).
    int traks = 0, instruments = 0, nommees = 0, reserves = 0;
    for (const MorceauPtr& m : p.morceaux) {
        if (!m->est(Tag::trak))
            continue;
        ++traks;
        // The bool results are added as 0 or 1 for the counts.
        instruments += estPisteInstrument(*m);
        nommees += envis.contains(enviDePiste(*m));
        reserves += estReserve(*m, envis);
    }
    EXPECT_EQ(traks, 84);
    EXPECT_EQ(instruments, 32);
    EXPECT_EQ(nommees, 82);
    EXPECT_EQ(reserves, 0);
}
