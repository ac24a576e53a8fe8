/*
 * Tests for charger and nommer, which put a patch bundle's strip and name into a project's chunk
 * list, and for donneesPatch, which reads the bundle's channel dictionary. Each test builds a
 * chunk list with fx::ProjectBuilder, writes a bundle into the temporary home, calls the loader
 * with a Contexte, and then checks bytes of the target strip, its Envi chunk, the plug-in state
 * chunks placed after it and any GenM chunk added. The Contexte records which strips one build has
 * already used, so calls that share it skip those strips and a fresh one starts over. Refusals go
 * through expectRefused, which also requires the list to stay byte-for-byte unchanged.
 */
#include "project/bilan.h"
#include "project/chargement.h"
#include "project/keyedarchive.h"
#include "project/pistes.h"

#include "support/logicfixtures.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace ProjetDirect;
namespace fx = tt::test::logic;

namespace {

// Reads the byte as unsigned, so comparisons with values such as 0xFF or 0xC0 don't run into a
// negative char.
quint8 at(const QByteArray& b, qint64 i) { return quint8(b.at(i)); }

// The 16-byte routing template a free strip receives; tests compare it with the block that starts
// 32 bytes before a strip's end.
const QByteArray kDefaultRouting = hex("EE 00 00 00 00 00 80 00 80 0C 00 00 00 00 00 00");

// Each test gets its own temporary home, so bundles written by one test never reach another. Loads
// in a test that don't make their own Contexte share contexte.
class Chargement : public ::testing::Test {
protected:
    // Writes a bundle named name under the home's Patches folder and returns its path, which is
    // the bundle argument charger and nommer take.
    QString patch(const QString& name, const fx::PatchSpec& spec = {})
    {
        return fx::writePatch(home.home(QStringLiteral("Patches")), name, spec);
    }

    tt::test::TempHome home;
    Contexte contexte;
};

// Runs f and checks that it throws `expected` and leaves the list as it was.
template <typename F>
void expectRefused(Morceaux& list, const Erreur& expected, F f, const char* what)
{
    // The whole list is serialised before the call, so a change inside any chunk's body is caught
    // and not only a change in the number of chunks.
    const QByteArray before = ecrire(list);
    const std::size_t count = list.size();
    try {
        f();
        // Reaching this line means f returned normally; the size and content checks below still
        // run, so a call that wrongly succeeds and alters the list reports both faults.
        ADD_FAILURE() << what << ": no error";
    } catch (const Erreur& e) {
        EXPECT_EQ(e, expected) << what << ": " << e.description().toStdString();
    }
    EXPECT_EQ(list.size(), count) << what;
    EXPECT_EQ(ecrire(list), before) << what;
}

} // namespace

// For each accepted patch version, checks how the patch strip's body is merged with the project's
// free strip, and that the plug-in states land right after it with converted numbers.
TEST_F(Chargement, ConversionTableForVersions11_14_16)
{
    // lengthChange is the converted body's size minus the patch strip's size. byte28 and byte30
    // are the expected bytes at those offsets, pIn the plug-in numbers written into the bundle,
    // and pOut the numbers the states must carry after loading.
    struct Case { int version; qint64 lengthChange; quint8 byte28; quint8 byte30; QList<qint64> pIn, pOut; };
    // Version 11 adds 3 to every plug-in number, so 0xFFFFFFFE wraps to 1. Version 14 keeps them.
    // Version 16 lowers 9 and 12 by 2 but keeps 0, 2 and 8.
    const QList<Case> cases = {
        {11, +12, 13, 20, {0, 2, 9, 0xFFFFFFFE}, {3, 5, 12, 1}},
        {14, 0, 10, 20, {0, 2, 9, 12}, {0, 2, 9, 12}},
        {16, -8, 10, 18, {0, 2, 8, 9, 12}, {0, 2, 8, 7, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        fx::ProjectBuilder b;
        b.addTracks(3);
        Morceaux list = b.chunks();
        const QByteArray d = b.tracks()[0].strip->corps;
        const QByteArray s = fx::patchStripBody(c.version);
        const QString bundle = patch(QStringLiteral("V%1").arg(c.version), {.version = c.version, .plugins = c.pIn});

        // A null target makes charger choose the first free strip itself.
        charger(bundle, QStringLiteral("Violons"), nullptr, list, contexte);

        const MorceauPtr target = b.tracks()[0].strip; // first free strip
        const QByteArray out = target->corps;
        // This is an ASSERT, so the end-relative offsets below are only computed on a body of the
        // expected size.
        ASSERT_EQ(out.size(), s.size() + c.lengthChange);
        EXPECT_EQ(out.size(), d.size()); // the fixture's sizes all land on the project's layout
        // Offset 26 holds the version, and every accepted version is written out as 14.
        EXPECT_EQ(at(out, 26), 14);
        EXPECT_EQ(at(out, 28), c.byte28);
        EXPECT_EQ(at(out, 30), c.byte30);
        // These bytes come from the project's strip and not from the patch.
        EXPECT_EQ(out.mid(6, 2), d.mid(6, 2));
        EXPECT_EQ(out.mid(8, 2), hex("00 00"));
        EXPECT_EQ(out.mid(60, 16), d.mid(60, 16));
        EXPECT_EQ(out.at(128), d.at(128));
        EXPECT_EQ(out.mid(92, 2), hex("00 00")); // no target named
        // This byte is the marker: the refusal test shows that a patch or project strip without
        // 0xFF here is refused.
        EXPECT_EQ(at(out, out.size() - 49), 0xFF);
        EXPECT_EQ(out.mid(out.size() - 48, 16), d.mid(d.size() - 48, 16));
        EXPECT_EQ(out.mid(out.size() - 32, 16), kDefaultRouting);
        // The last 16 bytes come from the patch unchanged.
        EXPECT_EQ(out.sliced(out.size() - 16), s.sliced(s.size() - 16));
        EXPECT_EQ(target->entete, fx::header({{10, 10}})); // tag and header, so number K, unchanged
        // The middle section moves with the version. Version 11 gets 12 zero bytes inserted at
        // 132, which shifts its bytes from 132 on by 12. Version 16 drops the patch's bytes 157 to
        // 164, so its byte 165 lands at 157.
        if (c.version == 11) {
            EXPECT_EQ(out.mid(132, 12), QByteArray(12, '\0'));
            EXPECT_EQ(out.mid(144, 16), s.mid(132, 16));
        } else if (c.version == 16) {
            EXPECT_EQ(out.mid(150, 7), s.mid(150, 7));
            EXPECT_EQ(out.mid(157, 15), s.mid(165, 15));
        } else {
            EXPECT_EQ(out.mid(132, 30), s.mid(132, 30));
        }

        // The plug-in states follow the target directly, in order, on strip K.
        const qsizetype t = fx::indexOf(list, target);
        // Index t + 1 + i requires the states to sit directly after the strip, in the bundle's
        // order. The header field at offset 10 repeats the strip's number 10 from its header.
        for (qsizetype i = 0; i < c.pOut.size(); ++i) {
            const MorceauPtr& p = list[std::size_t(t + 1 + i)];
            ASSERT_TRUE(p->est(Tag::aucu));
            EXPECT_EQ(u32(p->entete, 10), 10);
            EXPECT_EQ(u32(p->entete, 14), c.pOut[i]) << i;
        }
        // The chunk after the last expected state must not be a state, so no extra states were
        // added. After this load only the two untouched strips still count as free.
        EXPECT_FALSE(list[std::size_t(t + 1 + c.pOut.size())]->est(Tag::aucu));
        // A strip with plug-in states is no longer free.
        EXPECT_EQ(pistesLibres(list).libres.size(), 2u);
    }
}

// Single-byte counters wrap modulo 256. Version 11 adds 3 to byte 28, so 0xFE becomes 0x01.
// Version 16 subtracts 2 from byte 30, so 0x01 becomes 0xFF. The version byte becomes 14 whatever
// it held.
TEST_F(Chargement, CountersWrapAround)
{
    struct Case { int version; qint64 offset; quint8 in, out; };
    for (const Case& c : {Case{11, 28, 0xFE, 0x01}, Case{16, 30, 0x01, 0xFF}, Case{16, 26, 16, 14}}) {
        QByteArray s = fx::patchStripBody(c.version);
        s[c.offset] = char(c.in);
        // The edited body goes into the bundle as a #Root.cst holding a single AuCO chunk, which
        // replaces the fixture's default one.
        const QByteArray cst = ecrire({fx::chunk(Tag::auco, fx::header(), s)});
        fx::ProjectBuilder b;
        b.addTracks(1);
        Morceaux list = b.chunks();
        Contexte ctx;
        charger(patch(QStringLiteral("W"), {.version = c.version, .rootCst = cst}), QStringLiteral("W"), nullptr, list, ctx);
        EXPECT_EQ(at(b.tracks()[0].strip->corps, c.offset), c.out) << c.version;
    }
}

// With a named target, the target keeps its bytes 92–93 and its routing block, and only that strip
// and its Envi change.
TEST_F(Chargement, NamedTargetKeepsItsRouting)
{
    fx::ProjectBuilder b;
    b.addTracks(2);
    // routing = false gives this track an all-zero routing block, which the second half of the
    // test uses.
    b.addTrack(QStringLiteral("Sans sortie"), {.routing = false});
    Morceaux list = b.chunks();
    const QString bundle = patch(QStringLiteral("Cor"));

    const MorceauPtr second = b.tracks()[1].strip;
    const QByteArray d = second->corps;
    charger(bundle, QStringLiteral("Cor"), second, list, contexte);
    EXPECT_EQ(second->corps.mid(92, 2), d.mid(92, 2));
    EXPECT_EQ(second->corps.mid(second->corps.size() - 32, 16), d.mid(d.size() - 32, 16));
    // Guards the check above: if the kept block matched the template, writing the template would
    // also pass.
    EXPECT_NE(d.mid(d.size() - 32, 16), kDefaultRouting);
    EXPECT_EQ(nomEnvi(*b.tracks()[1].envi), QStringLiteral("Cor"));
    EXPECT_EQ(nomEnvi(*b.tracks()[0].envi), QStringLiteral("Piste 1")); // the first free strip is not touched
    EXPECT_EQ(b.tracks()[0].strip->corps, fx::projectStripBody());

    // A named target whose routing block is all zero takes the template.
    const MorceauPtr third = b.tracks()[2].strip;
    // The third track's block is all zero, so it takes kDefaultRouting and the project default's
    // bytes 92–93.
    charger(bundle, QStringLiteral("Cor 2"), third, list, contexte);
    EXPECT_EQ(third->corps.mid(third->corps.size() - 32, 16), kDefaultRouting);
    EXPECT_EQ(third->corps.mid(92, 2), fx::projectStripBody().mid(92, 2));
}

// A state body of exactly 76 bytes keeps its first 60 bytes and has the last 16 rewritten,
// carrying the converted plug-in number high byte first. A body whose block already starts with EE
// 00 00 00, or whose length is not 76, is kept as it is.
TEST_F(Chargement, PluginBodiesOf76BytesGetTheirBlockRewritten)
{
    QByteArray marked = fx::pattern(76, 0x10);
    // Starts the block with the same four bytes as kDefaultRouting, which marks it as already
    // rewritten.
    marked.replace(60, 4, hex("EE 00 00 00"));
    const QList<QByteArray> bodies = {fx::pattern(76, 0x20), marked, fx::pattern(77, 0x30)};
    fx::ProjectBuilder b;
    b.addTracks(1);
    Morceaux list = b.chunks();
    // Plug-in numbers 0x1234, 0x0567 and 5 pair with the three bodies in order.
    charger(patch(QStringLiteral("P"), {.version = 16, .plugins = {0x1234, 0x0567, 5}, .pluginBodies = bodies}),
            QStringLiteral("P"), nullptr, list, contexte);
    const Morceaux states = fx::withTag(list, Tag::aucu);
    ASSERT_EQ(states.size(), 3u);
    // P 0x1234 becomes 0x1232 (version 16), written high byte first.
    EXPECT_EQ(states[0]->corps.first(60), bodies[0].first(60));
    EXPECT_EQ(states[0]->corps.sliced(60), hex("EE 00 00 00 00 00 80 00 80 05 12 32 00 00 00 00"));
    EXPECT_EQ(states[1]->corps, marked);      // already starts with EE 00 00 00
    EXPECT_EQ(states[2]->corps, bodies[2]);   // not 76 bytes
}

// Loading writes the name, flags, icon (u16 at 148) and colour (byte 155) into the target's Envi.
// Icon 0x1066 and colour 0x4B apply when data.plist is missing or its channel lacks those keys.
TEST_F(Chargement, EnviTakesTheNameIconAndColour)
{
    // A nullopt channel means the bundle is written without any data.plist.
    struct Case { const char* what; std::optional<QVariantMap> channel; quint16 icon; quint8 colour; };
    const QList<Case> cases = {
        {"no data.plist", std::nullopt, 0x1066, 0x4B},
        {"empty channel", QVariantMap{}, 0x1066, 0x4B},
        {"icon and colour", QVariantMap{{QStringLiteral("Track_icon"), 321}, {QStringLiteral("Channel_seqColorIndex"), 12}}, 321, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fx::ProjectBuilder b;
        // loadMark puts the 02 … FA pair after the Envi's key, which loading must clear.
        b.addTrack(QStringLiteral("Piste"), {.loadMark = true});
        Morceaux list = b.chunks();
        const MorceauPtr e = b.tracks()[0].envi;
        const QByteArray before = e->corps;
        Contexte ctx;
        charger(patch(QStringLiteral("Harpe"), {.channel = c.channel}), QStringLiteral("Harpe de concert"), nullptr, list, ctx);
        EXPECT_EQ(at(e->corps, 45), 1);
        EXPECT_EQ(at(e->corps, 80), 1);
        // Only bit 0x02 of byte 86 is set; the other bits keep their value.
        EXPECT_EQ(at(e->corps, 86), at(before, 86) | 0x02);
        EXPECT_EQ(at(e->corps, 96), 0xC0);
        EXPECT_EQ(u16(e->corps, 148), c.icon);
        // The bytes between the icon and the colour, and the two after the colour, are zeroed.
        EXPECT_EQ(e->corps.mid(150, 5), QByteArray(5, '\0'));
        EXPECT_EQ(at(e->corps, 155), c.colour);
        EXPECT_EQ(e->corps.mid(156, 2), QByteArray(2, '\0'));
        EXPECT_EQ(nomEnvi(*e), QStringLiteral("Harpe de concert"));
        EXPECT_EQ(cleEnvi(*e), 10);
        // The 02 … FA pair after the key is cleared; the rest is kept.
        const QByteArray rest = e->corps.sliced(160 + 16 + 2);
        EXPECT_EQ(at(rest, 8), 0);
        EXPECT_EQ(at(rest, 10), 0);
        QByteArray expected = fx::enviAfterKey(true);
        expected[8] = 0;
        expected[10] = 0;
        EXPECT_EQ(rest, expected);
    }
    // Without the pair nothing after the key changes.
    fx::ProjectBuilder b;
    b.addTrack(QStringLiteral("Piste"));
    Morceaux list = b.chunks();
    charger(patch(QStringLiteral("Harpe")), QStringLiteral("Harpe"), nullptr, list, contexte);
    EXPECT_EQ(b.tracks()[0].envi->corps.sliced(160 + 6 + 2), fx::enviAfterKey(false));
}

// Every way a load can be refused, each checked against its exact Erreur, with the list left
// unchanged.
TEST_F(Chargement, RefusalsLeaveTheProjectUnchanged)
{
    fx::ProjectBuilder b;
    b.addTracks(2);
    b.addTrack(QStringLiteral("Marqueur absent"));
    // Clearing the marker byte makes the third track's strip one that cannot be loaded into.
    b.tracks()[2].strip->corps[fx::kStripSize - 49] = 0x00;
    // A strip with no Envi chunk, used as a target below.
    b.add(fx::strip(77)); // a strip without Envi
    Morceaux list = b.chunks();
    const MorceauPtr orphan = list.back();
    using M = Raison::Motif;
    // Each patch refusal names the bundle "X" and carries a Raison.
    const auto bad = [](Raison raison) { return Erreur::patch(QStringLiteral("X"), raison); };

    auto load = [&](const fx::PatchSpec& spec, MorceauPtr target = nullptr) {
        // spec and target are captured by value, so the callable stays valid after load returns.
        // list and contexte are captured by reference, so expectRefused sees any change.
        return [&, spec, target] { charger(patch(QStringLiteral("X"), spec), QStringLiteral("X"), target, list, contexte); };
    };
    QByteArray noMarker = fx::patchStripBody(14);
    // Any value other than 0xFF at this offset makes the patch strip's form unknown.
    noMarker[noMarker.size() - 49] = 0x01;
    QByteArray v11NoMarker = fx::patchStripBody(11);
    v11NoMarker[v11NoMarker.size() - 49] = 0x01;
    // Builds a #Root.cst with one chunk, AuCO by default; another tag makes the first chunk
    // something else.
    const auto cst = [](const QByteArray& body, const char* tag = Tag::auco) {
        return std::optional<QByteArray>(ecrire({fx::chunk(tag, fx::header(), body)}));
    };

    // Each refusal carries the reason the summary of a written project gives.
    expectRefused(list, bad({M::sansTranche}), load({.withRootCst = false}), "no #Root.cst");
    // Only a path with nothing at all behind it is a bundle gone away; a file or a
    // link to nothing in its place is a bundle without its strip.
    const auto loadAt = [&](const QString& bundle) {
        return [&, bundle] { charger(bundle, QStringLiteral("X"), nullptr, list, contexte); };
    };
    const QString link = home.home(QStringLiteral("Patches/Lien.patch"));
    QDir().mkpath(home.home(QStringLiteral("Patches")));
    // The link points at a path that doesn't exist.
    ASSERT_TRUE(QFile::link(home.home(QStringLiteral("Patches/Nulle part.patch")), link));
    expectRefused(list, bad({M::introuvable}), loadAt(home.home(QStringLiteral("Patches/Parti.patch"))), "bundle gone");
    expectRefused(list, bad({M::introuvable}), loadAt(home.home(QStringLiteral("Ailleurs/Parti.patch"))),
                  "bundle and its folder gone");
    expectRefused(list, bad({M::sansTranche}), loadAt(link), "link to nothing");
    expectRefused(list, bad({M::sansTranche}), loadAt(home.write(home.home(QStringLiteral("Patches/Fichier.patch")), "x")),
                  "a file in the bundle's place");
    expectRefused(list, bad({M::trancheIllisible}), load({.rootCst = QByteArray("not chunks")}), "garbage #Root.cst");
    expectRefused(list, bad({M::trancheIllisible}), load({.rootCst = cst(fx::patchStripBody(14), Tag::aucu)}),
                  "first chunk not AuCO");
    // A strip of a known version under the size its conversion needs is whole, in a
    // form the writer cannot convert: the reason carries its version and size.
    expectRefused(list, bad({M::formeNonEcrite, 14, 200}), load({.rootCst = cst(fx::patchStripBody(14, 200))}),
                  "strip of 200 bytes");
    expectRefused(list, bad({M::formeNonEcrite, 16, 196}), load({.rootCst = cst(fx::patchStripBody(16, 196))}),
                  "version 16 of 196 bytes");
    expectRefused(list, bad({M::formeNonEcrite, 11, 150}), load({.rootCst = cst(fx::patchStripBody(11, 150))}),
                  "version 11 of 150 bytes");
    expectRefused(list, bad({M::formeNonEcrite, 16, 141}), load({.rootCst = cst(fx::patchStripBody(16, 141))}),
                  "version 16 of 141 bytes, the smallest any layout takes");
    // Shorter than any known version's layout, or too short for its version to be
    // read: plainly cut.
    expectRefused(list, bad({M::trancheCourte}), load({.rootCst = cst(fx::patchStripBody(11, 140))}),
                  "version 11 under its own minimum");
    expectRefused(list, bad({M::trancheCourte}), load({.rootCst = cst(fx::patchStripBody(16, 140))}),
                  "version 16 of 140 bytes");
    expectRefused(list, bad({M::trancheCourte}), load({.rootCst = cst(fx::patchStripBody(16, 27))}),
                  "version 16 of 27 bytes");
    expectRefused(list, bad({M::trancheCourte}), load({.rootCst = cst(fx::pattern(20, 0x30))}),
                  "strip too short to hold a version");
    expectRefused(list, bad({M::trancheCourte}), load({.rootCst = cst(fx::pattern(26, 0x10))}),
                  "strip one byte short of its version");
    // 13 and 15 lie between accepted versions but are still unknown.
    expectRefused(list, bad({M::versionInconnue, 13}), load({.version = 13}), "version 13");
    expectRefused(list, bad({M::versionInconnue, 15}), load({.version = 15}), "version 15");
    // An unknown version is told as such even when the strip is short as well.
    expectRefused(list, bad({M::versionInconnue, 18}), load({.rootCst = cst(fx::patchStripBody(18, 196))}),
                  "version 18 of 196 bytes");
    expectRefused(list, bad({M::formeInconnue}), load({.rootCst = cst(noMarker)}), "patch without marker");
    expectRefused(list, bad({M::formeInconnue}), load({.version = 11, .rootCst = cst(v11NoMarker)}),
                  "version 11 without marker");
    // Problems with the target rather than the patch all give piste: no marker, no Envi, a chunk
    // that is no strip, and a 100-byte strip that isn't in the list.
    expectRefused(list, bad({M::piste}), load({}, b.tracks()[2].strip), "project strip without marker");
    expectRefused(list, bad({M::piste}), load({}, orphan), "target without Envi");
    expectRefused(list, bad({M::piste}), load({}, b.tracks()[0].envi), "target that is no strip");
    expectRefused(list, bad({M::piste}), load({.plugins = {1}}, fx::strip(10, 100)), "target of 100 bytes");

    // Every free strip loaded in this build: nothing left for a load without target.
    fx::ProjectBuilder two;
    two.addTracks(2);
    Morceaux list2 = two.chunks();
    Contexte ctx;
    // Both loads share ctx, so after them no strip is left for this build, even though the strips
    // with no plug-in states still count as free.
    charger(patch(QStringLiteral("A")), QStringLiteral("A"), nullptr, list2, ctx);
    charger(patch(QStringLiteral("B")), QStringLiteral("B"), nullptr, list2, ctx);
    expectRefused(list2, Erreur::tropDePistes(0), [&] { charger(patch(QStringLiteral("D")), QStringLiteral("D"), nullptr, list2, ctx); },
                  "all free strips loaded");
    // tropDePistes(0) reports sansPiste in a build's summary.
    EXPECT_EQ(Erreur::tropDePistes(0).raison(), Raison{M::sansPiste});
}

// Loading without plug-in states leaves a strip free by pistesLibres, but the Contexte still marks
// it used, so the next load moves on to the next strip. Reusing a loaded strip as an explicit
// target is refused.
TEST_F(Chargement, AStripIsLoadedOncePerBuild)
{
    // Patches without plug-in states leave their strip free; the build still moves on.
    fx::ProjectBuilder b;
    b.addTracks(3);
    Morceaux list = b.chunks();
    const QString bundle = patch(QStringLiteral("Basson"));
    charger(bundle, QStringLiteral("Basson 1"), nullptr, list, contexte);
    charger(bundle, QStringLiteral("Basson 2"), nullptr, list, contexte);
    EXPECT_EQ(pistesLibres(list).libres.size(), 3u);
    EXPECT_EQ(nomEnvi(*b.tracks()[0].envi), QStringLiteral("Basson 1"));
    EXPECT_EQ(nomEnvi(*b.tracks()[1].envi), QStringLiteral("Basson 2"));

    expectRefused(list, Erreur::tropDePistes(0),
                  [&] { charger(bundle, QStringLiteral("Encore"), b.tracks()[0].strip, list, contexte); }, "target loaded");

    // Naming skips loaded strips too.
    nommer(bundle, QStringLiteral("Nommé"), list, contexte);
    // Tracks 0 and 1 were loaded in contexte, so nommer skips to track 2.
    EXPECT_EQ(nomEnvi(*b.tracks()[2].envi), QStringLiteral("Nommé"));

    // Another build (another context) starts afresh.
    Contexte other;
    // A new Contexte has no used strips, so the first free strip is taken again.
    charger(bundle, QStringLiteral("Autre"), nullptr, list, other);
    EXPECT_EQ(nomEnvi(*b.tracks()[0].envi), QStringLiteral("Autre"));
}

// nommer only writes the Envi (name and icon), leaves the strip unchanged, and records the named
// track's object in Contexte::nommees. The track with plug-in states is not free and is never
// named.
TEST_F(Chargement, NommerNamesEachFreeTrackOnce)
{
    fx::ProjectBuilder b;
    b.addTracks(2);
    b.addTrack(QStringLiteral("Occupée"), {.plugins = {2}});
    Morceaux list = b.chunks();
    const QByteArray strip0 = b.tracks()[0].strip->corps;
    const QString bundle = patch(QStringLiteral("Tuba"), {.channel = QVariantMap{{QStringLiteral("Track_icon"), 77}}});

    nommer(bundle, QStringLiteral("Tuba"), list, contexte);
    nommer(bundle, QStringLiteral("Tuba 2"), list, contexte);
    EXPECT_EQ(nomEnvi(*b.tracks()[0].envi), QStringLiteral("Tuba"));
    EXPECT_EQ(nomEnvi(*b.tracks()[1].envi), QStringLiteral("Tuba 2"));
    EXPECT_EQ(u16(b.tracks()[0].envi->corps, 148), 77);
    EXPECT_EQ(b.tracks()[0].strip->corps, strip0); // strip untouched, track still free
    EXPECT_EQ(pistesLibres(list).libres.size(), 2u);
    // nommees holds the object numbers of the tracks named in this Contexte.
    EXPECT_EQ(contexte.nommees, (QSet<qint64>{b.tracks()[0].object, b.tracks()[1].object}));

    expectRefused(list, Erreur::tropDePistes(0), [&] { nommer(bundle, QStringLiteral("Tuba 3"), list, contexte); },
                  "only named tracks left");
    // A name longer than 255 bytes is cut.
    Contexte fresh;
    // The name length field at 158 caps at 255 for a 300-character name.
    nommer(bundle, QString(300, QLatin1Char('n')), list, fresh);
    EXPECT_EQ(u16(b.tracks()[0].envi->corps, 158), 255);
}

// donneesPatch returns the channel map when data.plist is XML or binary. A missing or unreadable
// file, an array root, channels that isn't an array, an empty channels list, or a list with a
// non-dictionary entry all give an empty map.
TEST_F(Chargement, DonneesPatchShapes)
{
    const QVariantMap channel{{QStringLiteral("Track_icon"), qint64(5)}};
    auto write = [&](const QString& name, const QByteArray& plist) {
        // Writes the bundle without data.plist, then puts the raw bytes there as data.plist.
        const QString bundle = patch(name, {.channel = std::nullopt});
        home.write(QDir(bundle).filePath(QStringLiteral("data.plist")), plist);
        return bundle;
    };
    using tt::Plist::Format;
    using tt::Plist::serialise;
    struct Case { const char* what; QString bundle; QVariantMap expected; };
    const QList<Case> cases = {
        {"xml", patch(QStringLiteral("xml"), {.channel = channel}), channel},
        {"binary", patch(QStringLiteral("bin"), {.channel = channel, .plistFormat = Format::Binary}), channel},
        {"missing", patch(QStringLiteral("none"), {.channel = std::nullopt}), {}},
        {"not a plist", write(QStringLiteral("bad"), "{not a plist"), {}},
        {"array root", write(QStringLiteral("arr"), serialise(QVariantList{channel}, Format::Xml)), {}},
        {"channels not an array", write(QStringLiteral("na"), serialise(QVariantMap{{QStringLiteral("channels"), channel}}, Format::Xml)), {}},
        {"empty channels", write(QStringLiteral("empty"), serialise(QVariantMap{{QStringLiteral("channels"), QVariantList{}}}, Format::Xml)), {}},
        {"a channel that is no dictionary",
         write(QStringLiteral("mixed"), serialise(QVariantMap{{QStringLiteral("channels"), QVariantList{channel, 3}}}, Format::Xml)), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(donneesPatch(c.bundle), c.expected) << c.what;
}

// An articulation set in the channel becomes a new GenM, placed right after the last GenM in list
// order and numbered 4 above the largest existing number, 12 + 4 = 16. It carries a 36-byte header
// and a keyed archive.
TEST_F(Chargement, ArticulationSetBecomesAGenMAfterTheLastOne)
{
    const QVariantMap articulation{
        {QStringLiteral("Name"), QStringLiteral("Violons legato")},
        {QStringLiteral("ID"), qint64(1001)},
        {QStringLiteral("Articulations"),
         QVariantList{QVariantMap{{QStringLiteral("Name"), QStringLiteral("Legato")}, {QStringLiteral("ID"), qint64(1)}},
                      QVariantMap{{QStringLiteral("Name"), QStringLiteral("Staccato")}, {QStringLiteral("ID"), qint64(2)}}}},
    };
    fx::ProjectBuilder b;
    b.addTracks(2);
    b.addGenM(12, 5).addGenM(7, 6); // the largest number is not the last chunk
    b.add(fx::chunk("xxxx", fx::header(), "after the GenMs"));
    Morceaux list = b.chunks();
    const QString bundle = patch(QStringLiteral("Art"), {.channel = QVariantMap{{QStringLiteral("Channel_articulation"), articulation}}});

    charger(bundle, QStringLiteral("Violons"), b.tracks()[1].strip, list, contexte);

    const Morceaux genms = fx::withTag(list, Tag::genm);
    ASSERT_EQ(genms.size(), 3u);
    const MorceauPtr g = genms[2];
    EXPECT_EQ(fx::indexOf(list, g), fx::indexOf(list, genms[1]) + 1);
    EXPECT_EQ(g->entete, hex("01 00 1E 00 00 00") + le32(16) + hex("FF FF FF FF FF FF FF FF 02 00 00 00 02 00"));
    // a is the size of the archive after the 36-byte header. The header starts with the body's
    // total size, then 20, the target track's object, eight FF bytes, 0, a and 0.
    const qint64 a = g->corps.size() - 36;
    EXPECT_EQ(g->corps.first(36), le64(quint64(a + 36)) + le32(20) + le32(b.tracks()[1].object) + hex("FF FF FF FF FF FF FF FF") +
                                   le32(0) + le32(a) + le32(0));
    // The archive must decode to a map holding the articulation under ArticulationHandler.
    const auto back = tt::KeyedArchive::unarchive(g->corps.sliced(36));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, QVariant(QVariantMap{{QStringLiteral("ArticulationHandler"), articulation}}));

    // Without any GenM the chunk is appended at the end with number 4.
    fx::ProjectBuilder plain;
    plain.addTracks(1);
    Morceaux list2 = plain.chunks();
    Contexte ctx;
    charger(bundle, QStringLiteral("Violons"), nullptr, list2, ctx);
    // With no existing GenM the chunk goes last with number 4, after which prochainGenM gives 8.
    ASSERT_TRUE(list2.back()->est(Tag::genm));
    EXPECT_EQ(u32(list2.back()->entete, 6), 4);
    EXPECT_EQ(prochainGenM(list2), 8);
}

// An articulation value that isn't a dictionary is skipped without error: no GenM is added and the
// track is still named.
TEST_F(Chargement, ArticulationThatIsNoDictionaryIsIgnored)
{
    fx::ProjectBuilder b;
    b.addTracks(1);
    Morceaux list = b.chunks();
    charger(patch(QStringLiteral("T"), {.channel = QVariantMap{{QStringLiteral("Channel_articulation"), QStringLiteral("Legato")}}}),
            QStringLiteral("T"), nullptr, list, contexte);
    EXPECT_TRUE(fx::withTag(list, Tag::genm).empty());
    EXPECT_EQ(nomEnvi(*b.tracks()[0].envi), QStringLiteral("T"));
}

// A fixed seed 103 keeps the 200 rounds repeatable. Each round loads a random body of 201–280
// bytes with an accepted version byte, the marker set in about three rounds out of four, and 0–2
// states of 76 or random length. The target is a project strip of 131–250 bytes, given or chosen.
// A load either succeeds with version 14 or throws a patch Erreur, and at least 50 rounds must
// succeed.
TEST_F(Chargement, RandomStripsLoadOrAreRefusedCleanly)
{
    QRandomGenerator rng(103);
    int loaded = 0;
    for (int round = 0; round < 200; ++round) {
        QByteArray s(201 + rng.bounded(80), '\0');
        for (char& c : s)
            c = char(rng.bounded(256));
        const int versions[] = {11, 14, 16};
        s[26] = char(versions[rng.bounded(3)]);
        if (rng.bounded(4))
            s[s.size() - 49] = char(0xFF);
        Morceaux cst{fx::chunk(Tag::auco, fx::header(), s)};
        for (int i = rng.bounded(3); i > 0; --i)
            cst.push_back(fx::plugin(1, rng.bounded(20), fx::pattern(rng.bounded(2) ? 76 : rng.bounded(100), quint8(i))));

        fx::ProjectBuilder b;
        b.addTrack(QStringLiteral("Piste"), {.stripSize = 131 + rng.bounded(120)});
        Morceaux list = b.chunks();
        Contexte ctx;
        const QString bundle = patch(QStringLiteral("R%1").arg(round), {.rootCst = ecrire(cst)});
        try {
            charger(bundle, QStringLiteral("R"), rng.bounded(2) ? b.tracks()[0].strip : nullptr, list, ctx);
            ++loaded;
            EXPECT_EQ(at(b.tracks()[0].strip->corps, 26), 14); // every accepted version lands on 14
        } catch (const Erreur& e) {
            EXPECT_EQ(e.cas(), Erreur::Cas::patch);
        }
    }
    EXPECT_GT(loaded, 50);
}
