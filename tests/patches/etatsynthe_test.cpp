/*
 * Checks that Synthes::etat rewrites a reference state map, taken from sx::reference, so that it
 * carries one preset, for each Lecteur value. Each test builds a Preset with preset() and fills
 * only the members its Lecteur reads: fichier (bytes written under the temporary home), bloc, lib,
 * plugin, knobs or pieces. It then calls essai and checks both the returned Cas and the keys left
 * in the map. Failures surface as a Synthes::Erreur whose cas() is Cas::fichier or Cas::format.
 * The last test pins the number text of Synthes::texteDouble, whose forms match the knob lines
 * expected in the text-state test.
 */
#include "patches/etatsynthe.h"
#include "patches/octets.h"
#include "patches/synthes.h"
#include "patches/valuetree.h"

#include "support/synthfixtures.h"
#include "support/temphome.h"

#include "platform/roots.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

namespace sx = tt::test::synthes;
using Synthes::Lecteur;
using Synthes::Preset;
using Cas = Synthes::Erreur::Cas;

namespace {

// Key of the display name in a state map; most readers set it to the preset's name, but the
// dedicated arturia case keeps the reference's.
const QString kNom = QStringLiteral("name");

// Gives the state map of the named fixture reference, so each call to essai starts from that
// reference's untouched values.
QVariantMap etatDe(const char* reference)
{
    return sx::reference(QString::fromUtf8(reference)).etat;
}

// Category and type are fixed; every other Preset member keeps its default, so a test sets only
// what the Lecteur under test reads.
Preset preset(const QString& nom = QStringLiteral("Lune"))
{
    return Preset{nom, QStringLiteral("Divers"), QStringLiteral("synth_pad")};
}

// The error the rule throws, or nothing when it succeeds.
std::optional<Cas> essai(Lecteur lecteur, const Preset& p, QVariantMap& etat)
{
    // Only Synthes::Erreur is turned into a Cas; any other exception escapes and fails the test
    // through gtest.
    try {
        Synthes::etat(lecteur, p, etat);
    } catch (const Synthes::Erreur& e) {
        return e.cas();
    }
    return std::nullopt;
}

// Expected block: the "VC2!" tag, Octets::le32 of the given length, the body, then one zero byte.
// The length is a separate argument because readers differ: traveler expects x.size(), decent
// expects x.size() + 1.
QByteArray vc2(const QByteArray& x, qint64 longueur)
{
    return QByteArrayLiteral("VC2!") + Octets::le32(quint32(longueur)) + x + QByteArray(1, '\0');
}

// Each test gets its own TempHome; fichier writes bytes at a path relative to it and returns the
// path that goes into Preset::fichier.
class EtatSynthe : public ::testing::Test {
protected:
    QString fichier(const QString& relatif, const QByteArray& octets) { return home.write(home.home(relatif), octets); }
    tt::test::TempHome home;
};

} // namespace

TEST_F(EtatSynthe, SerumCopiesTheFxpFile)
{
    // Sixteen bytes with embedded zeros, so the explicit length is needed; the serum reader must
    // copy them unchanged into vstdata.
    const QByteArray fxp = QByteArray("CcnK\0\0\0\x10" "FPChdata", 16);
    Preset p = preset();
    p.fichier = fichier(QStringLiteral("Lune.fxp"), fxp);
    QVariantMap etat = etatDe("REF SERUM");
    ASSERT_EQ(essai(Lecteur::serum, p, etat), std::nullopt);
    EXPECT_EQ(etat.value(QStringLiteral("vstdata")).toByteArray(), fxp);
    EXPECT_EQ(etat.value(kNom).toString(), QStringLiteral("Lune"));

    // Three failing sources: no fichier, a path with no file behind it, and a file whose tags come
    // in the other order. Each must give Cas::fichier.
    for (const std::optional<QString>& f : {std::optional<QString>(), std::optional(home.home(QStringLiteral("absent.fxp"))),
                                            std::optional(fichier(QStringLiteral("x.fxp"), "FPCh CcnK"))}) {
        Preset m = preset();
        m.fichier = f;
        QVariantMap e = etatDe("REF SERUM");
        EXPECT_EQ(essai(Lecteur::serum, m, e), Cas::fichier);
    }
}

TEST_F(EtatSynthe, PigmentsAndArturiaControllerState)
{
    // The two trailing newlines survive here; only the dedicated-reference path below trims them.
    const QByteArray d = "preset state\n\n";
    Preset p = preset();
    p.fichier = fichier(QStringLiteral("p.pgtx"), d);

    QVariantMap pigments = etatDe("REF PIGMENTS");
    ASSERT_EQ(essai(Lecteur::pigments, p, pigments), std::nullopt);
    EXPECT_EQ(pigments.value(QStringLiteral("Controller State")).toByteArray(), d);
    EXPECT_TRUE(pigments.contains(QStringLiteral("data"))); // no plug-in: the processor state stays
    EXPECT_EQ(pigments.value(kNom).toString(), QStringLiteral("Lune"));

    // Another instrument, written from the shared reference.
    Preset a = p;
    // plugin and sousType end up as the manufacturer and subtype entries; the numbers are only
    // compared, not interpreted.
    a.plugin = NKS::Plugin{0x41525455, QStringLiteral("Alpha-2")};
    a.sousType = 0x414C5032;
    QVariantMap arturia = etatDe("REF PIGMENTS");
    ASSERT_EQ(essai(Lecteur::arturia, a, arturia), std::nullopt);
    EXPECT_EQ(arturia.value(QStringLiteral("Controller State")).toByteArray(), d);
    EXPECT_EQ(arturia.value(QStringLiteral("manufacturer")).toLongLong(), 0x41525455);
    EXPECT_EQ(arturia.value(QStringLiteral("subtype")).toLongLong(), 0x414C5032);
    // Unlike the pigments case above, the arturia reader drops the processor data.
    EXPECT_FALSE(arturia.contains(QStringLiteral("data")));
    EXPECT_EQ(arturia.value(kNom).toString(), QStringLiteral("Lune"));

    Preset sans = preset();
    QVariantMap e = etatDe("REF PIGMENTS");
    // A preset without fichier fails with Cas::fichier, as with serum.
    EXPECT_EQ(essai(Lecteur::pigments, sans, e), Cas::fichier);
}

TEST_F(EtatSynthe, ADedicatedArturiaReferenceLendsItsMidiConfiguration)
{
    // The dedicated reference exists in the resources: its state is the one edited.
    QDir().mkpath(tt::resourcesPath(QStringLiteral("Synthes/REF ARTURIA ALPHA-2.patch")));
    const QByteArray midi = " 29 __STATE__RESERVED__MIDICONFIG 1 2 3";
    QVariantMap dediee{{QStringLiteral("Controller State"), QByteArray("reference state") + midi},
                       {kNom, QStringLiteral("Alpha-2 ref")},
                       {QStringLiteral("data"), QByteArray("x")}};

    Preset a = preset();
    a.plugin = NKS::Plugin{0x41525455, QStringLiteral("Alpha-2")};
    a.fichier = fichier(QStringLiteral("a.preset"), "preset state\n\n");
    QVariantMap e = dediee;
    ASSERT_EQ(essai(Lecteur::arturia, a, e), std::nullopt);
    // Worked case: the file holds "preset state\n\n" and the reference value ends with midi. The
    // stored value is "preset state" followed by midi, so the preset's trailing newlines are
    // dropped before the tail is added.
    EXPECT_EQ(e.value(QStringLiteral("Controller State")).toByteArray(), QByteArray("preset state") + midi);
    EXPECT_EQ(e.value(kNom).toString(), QStringLiteral("Alpha-2 ref")); // the reference's name stays

    // A preset that already carries its own configuration is stored unchanged.
    a.fichier = fichier(QStringLiteral("b.preset"), "__STATE__RESERVED__MODIFIED\n");
    e = dediee;
    ASSERT_EQ(essai(Lecteur::arturia, a, e), std::nullopt);
    EXPECT_EQ(e.value(QStringLiteral("Controller State")).toByteArray(), QByteArray("__STATE__RESERVED__MODIFIED\n"));

    // Pigments never takes a dedicated reference's configuration.
    a.fichier = fichier(QStringLiteral("c.preset"), "p\n");
    e = dediee;
    ASSERT_EQ(essai(Lecteur::pigments, a, e), std::nullopt);
    EXPECT_EQ(e.value(QStringLiteral("Controller State")).toByteArray(), QByteArray("p\n"));
    // Pigments, unlike arturia, overwrites the name with the preset's.
    EXPECT_EQ(e.value(kNom).toString(), QStringLiteral("Lune"));
}

TEST_F(EtatSynthe, KeyscapeReplacesTheFirstSynthEngine)
{
    // Two SynthEngine elements, so the test can see that only the first is replaced and the second
    // is left as is.
    QVariantMap etat{{QStringLiteral("data0"),
                      QByteArray("<K><SynthEngine a=\"1\">old</SynthEngine><SynthEngine a=\"2\">second</SynthEngine></K>")}};
    Preset p = preset();
    // The block's own wrapper is dropped; only its first SynthEngine element, including a
    // non-ASCII character, is spliced into data0.
    p.bloc = QByteArray("<Preset><SynthEngine a=\"new\">é</SynthEngine></Preset>");
    ASSERT_EQ(essai(Lecteur::keyscape, p, etat), std::nullopt);
    EXPECT_EQ(etat.value(QStringLiteral("data0")).toByteArray(),
              QByteArray("<K><SynthEngine a=\"new\">é</SynthEngine><SynthEngine a=\"2\">second</SynthEngine></K>"));

    const QList<std::pair<QVariantMap, std::optional<QByteArray>>> mauvais = {
        {etatDe("REF KEYSCAPE"), std::nullopt},                                        // no block
        {{}, p.bloc},                                                                  // no data0
        {{{QStringLiteral("data0"), QStringLiteral("<SynthEngine></SynthEngine>")}}, p.bloc}, // data0 not data
        {{{QStringLiteral("data0"), QByteArray("<SynthEngine>")}}, p.bloc},            // unclosed in the reference
        {etatDe("REF KEYSCAPE"), QByteArray("</SynthEngine><SynthEngine>")},          // closing tag only before
    };
    // Each case sets only bloc on a default preset; copie leaves the shared list entry intact for
    // the next run.
    for (const auto& [e, bloc] : mauvais) {
        Preset m = preset();
        m.bloc = bloc;
        QVariantMap copie = e;
        EXPECT_EQ(essai(Lecteur::keyscape, m, copie), Cas::format);
    }
    // Returns start and end offsets, with the end exclusive. "ab" puts the start at 2;
    // "<SynthEngine x>" is 15 characters and "</SynthEngine>" is 14, so the end is 2 + 15 + 14 =
    // 31.
    EXPECT_EQ(Synthes::premierMoteur(QStringLiteral("ab<SynthEngine x></SynthEngine>c")), std::pair(qsizetype(2), qsizetype(31)));
    // An opening fragment with no closing tag yields no range.
    EXPECT_EQ(Synthes::premierMoteur(QStringLiteral("<SynthEngine")), std::nullopt);
}

TEST_F(EtatSynthe, TravelerAndDecentSamplerStates)
{
    // Declaration the readers prepend, with one space before the root element.
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
    // Traveler: trailing zeros go, a declaration comes first, the length leaves out
    // the final zero byte.
    const QList<std::pair<QByteArray, QByteArray>> blocs = {
        {QByteArray("<TravelerParams presetName=\"A\"/>\0\0", 34), decl + "<TravelerParams presetName=\"A\"/>"},
        {"<?xml version=\"1.0\"?><TravelerParams/>", "<?xml version=\"1.0\"?><TravelerParams/>"},
    };
    // First pair: 34 bytes, that is a 32-byte element plus two zeros, lose the zeros and gain
    // decl. Second pair already has a declaration and is kept byte for byte.
    for (const auto& [bloc, x] : blocs) {
        Preset p = preset();
        p.bloc = bloc;
        QVariantMap etat = etatDe("REF TRAVELER");
        ASSERT_EQ(essai(Lecteur::traveler, p, etat), std::nullopt);
        EXPECT_EQ(etat.value(QStringLiteral("jucePluginState")).toByteArray(), vc2(x, x.size()));
        EXPECT_EQ(etat.value(kNom).toString(), QStringLiteral("Lune"));
    }
    QVariantMap t = etatDe("REF TRAVELER");
    // Traveler reads bloc, not a file; an empty preset still reports Cas::fichier.
    EXPECT_EQ(essai(Lecteur::traveler, preset(), t), Cas::fichier);

    // Decent Sampler: a folder holding "&", a file in ISO Latin 1 behind blank lines
    // and its own declaration.
    const QString chemin = fichier(QStringLiteral("R&B <Keys>/Pi\"ano.dspreset"),
                                   "\n\n  <?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n<DecentSampler title=\"Caf\xe9\"><groups/></DecentSampler>");
    Preset p = preset();
    p.fichier = chemin;
    QVariantMap etat = etatDe("REF DECENT");
    ASSERT_EQ(essai(Lecteur::decent, p, etat), std::nullopt);
    // Expected folder: the path with "&", "<" and ">" written as entities. The quote in the file
    // name becomes &quot; in _presetName and _libraryUrl.
    const QString f = home.home(QStringLiteral("R&amp;B &lt;Keys&gt;"));
    // The leading blank lines and the file's Latin-1 declaration give way to decl, and \xe9 comes
    // out as UTF-8 é. The length passed to vc2 is x.size() + 1, counting the final zero, unlike
    // traveler.
    const QByteArray x = decl
        + QStringLiteral("<DecentSampler _samplePath=\"%1\" _presetName=\"Pi&quot;ano\" _libraryUrl=\"file://%1/Pi&quot;ano.dspreset\""
                         " _libraryCanonicalUrl=\"file://%1\" title=\"Café\"><groups/></DecentSampler>")
              .arg(f)
              .toUtf8();
    EXPECT_EQ(etat.value(QStringLiteral("jucePluginState")).toByteArray(), vc2(x, x.size() + 1));
    EXPECT_FALSE(etat.contains(QStringLiteral("data")));

    // A file whose root is not DecentSampler, and an empty file, both give Cas::fichier.
    for (const QByteArray& contenu : {QByteArray("<Other/>"), QByteArray()}) {
        Preset m = preset();
        m.fichier = fichier(QStringLiteral("m.dspreset"), contenu);
        QVariantMap e = etatDe("REF DECENT");
        EXPECT_EQ(essai(Lecteur::decent, m, e), Cas::fichier);
    }
}

TEST_F(EtatSynthe, ModoBassConvertsTheXmlWithTheReferenceTypes)
{
    Preset p = preset();
    p.fichier = fichier(QStringLiteral("Slap.mb2"),
                        "<?xml version=\"1.0\"?>\n<MODOBASS preset=\"Slap\" volume=\"0.5\" tuning=\"-2\" mute=\"true\">\n"
                        "  <BASS model=\"3\" strings=\"5\" pickup=\"0.75\"/>\n</MODOBASS>");
    QVariantMap etat = etatDe("REF MODO BASS");
    ASSERT_EQ(essai(Lecteur::modo, p, etat), std::nullopt);
    // Expected typed tree: "Slap" as text, "0.5" as double, "-2" as int, "true" as bool. The BASS
    // child keeps the same kinds for its attributes.
    EXPECT_EQ(etat.value(QStringLiteral("jucePluginState")).toByteArray(),
              sx::vtNode("MODOBASS",
                         {{"preset", sx::vtText("Slap")}, {"volume", sx::vtDouble(0.5)}, {"tuning", sx::vtInt(-2)},
                          {"mute", sx::vtBool(true)}},
                         {sx::vtNode("BASS", {{"model", sx::vtInt(3)}, {"strings", sx::vtInt(5)}, {"pickup", sx::vtDouble(0.75)}})}));
    EXPECT_EQ(etat.value(kNom).toString(), QStringLiteral("Lune"));

    QVariantMap sansEtat;
    // An empty state map and a preset without fichier both give Cas::format; only the unclosed XML
    // file below gives Cas::fichier.
    EXPECT_EQ(essai(Lecteur::modo, p, sansEtat), Cas::format);
    QVariantMap e = etatDe("REF MODO BASS");
    EXPECT_EQ(essai(Lecteur::modo, preset(), e), Cas::format);
    Preset mauvais = preset();
    mauvais.fichier = fichier(QStringLiteral("bad.mb2"), "<MODOBASS>");
    EXPECT_EQ(essai(Lecteur::modo, mauvais, e), Cas::fichier);
}

TEST_F(EtatSynthe, ToontrackTextStates)
{
    // EZkeys without knobs: every knob line goes, none comes; quotes leave the name.
    Preset k = preset(QStringLiteral("Soft \"Felt\""));
    k.lib = QStringLiteral("Upright Piano");
    QVariantMap etat = etatDe("REF EZKEYS");
    ASSERT_EQ(essai(Lecteur::ezkeys, k, etat), std::nullopt);
    EXPECT_EQ(etat.value(QStringLiteral("vstdata")).toByteArray(),
              QByteArray("EZkeys state\nsoundlib \"Upright Piano\"\npreset \"Soft Felt\"\nend\n"));
    EXPECT_FALSE(etat.contains(QStringLiteral("data")));
    // The name key keeps the quotes; only the preset line in vstdata drops them.
    EXPECT_EQ(etat.value(kNom).toString(), QStringLiteral("Soft \"Felt\""));

    // With knobs, in ascending order, after the preset line; "$1" is no reference.
    k.knobs = {{12, 1.0}, {3, 0.25}, {7, -1e-05}};
    // The dollar sign and the backslash must come out literally, with no substitution or escaping
    // applied to lib.
    k.lib = QStringLiteral("Lib $1 \\q");
    etat = etatDe("REF EZKEYS");
    ASSERT_EQ(essai(Lecteur::ezkeys, k, etat), std::nullopt);
    EXPECT_EQ(etat.value(QStringLiteral("vstdata")).toByteArray(),
              QByteArray("EZkeys state\nsoundlib \"Lib $1 \\q\"\npreset \"Soft Felt\"\nknob 3 0.25\nknob 7 -1e-05\nknob 12 1.0\nend\n"));

    // EZdrummer: pieces after the humanize line, the old ones and the mixer gone.
    Preset d = preset(QStringLiteral("Rock"));
    d.lib = QStringLiteral("EZX_Metal");
    d.knobs = {{1, 0.75}};
    // Pieces keep their given order, unlike knobs; an empty replacement is written as an empty
    // quoted string.
    d.pieces = {{QStringLiteral("Snare"), QStringLiteral("Snare 2")}, {QStringLiteral("Kick"), QString()}};
    etat = etatDe("REF EZDRUMMER");
    ASSERT_EQ(essai(Lecteur::ezdrummer, d, etat), std::nullopt);
    EXPECT_EQ(etat.value(QStringLiteral("vstdata")).toByteArray(),
              QByteArray("EZdrummer state\nEZX \"EZX_Metal\"\npreset \"Rock\"\nknob 1 0.75\nhumanize 1\n"
                         "pos \"Snare\" \"Snare 2\"\npos \"Kick\" \"\"\nEZ1stuffEND\n"));

    // No humanize: no piece line (old ones still go); no end marker: the mixer stays.
    QVariantMap sansHumanize{{QStringLiteral("vstdata"),
                              QByteArray("EZX \"A\"\npreset \"P\"\npos \"a\" \"b\"\nmixer {\n}\nend")}};
    ASSERT_EQ(essai(Lecteur::ezdrummer, d, sansHumanize), std::nullopt);
    EXPECT_EQ(sansHumanize.value(QStringLiteral("vstdata")).toByteArray(),
              QByteArray("EZX \"EZX_Metal\"\npreset \"Rock\"\nknob 1 0.75\nmixer {\n}\nend"));

    // Failures: no library, no state text, no preset line.
    Preset sansLib = preset();
    QVariantMap e = etatDe("REF EZKEYS");
    EXPECT_EQ(essai(Lecteur::ezkeys, sansLib, e), Cas::format);
    QVariantMap vide;
    // A state without vstdata fails as Cas::format for the drummer reader too.
    EXPECT_EQ(essai(Lecteur::ezdrummer, d, vide), Cas::format);
    QVariantMap sansPreset{{QStringLiteral("vstdata"), QByteArray("soundlib \"x\"\n")}};
    EXPECT_EQ(essai(Lecteur::ezkeys, k, sansPreset), Cas::format);
}

TEST_F(EtatSynthe, EnginePlayerLayout)
{
    // Eight bytes with embedded zeros, then text holding an engine.audio path.
    const QByteArray epi = QByteArray("inst\x05\0\0\0", 8) + "abc engine.audio.Epic_Drums.v2/Presets/x";
    Preset p = preset();
    p.fichier = fichier(QStringLiteral("Big.epi"), epi);
    p.lib = QStringLiteral("Presets/01 Hits/Big.epi");
    QVariantMap etat = etatDe("REF ENGINE PLAYER");
    ASSERT_EQ(essai(Lecteur::engine, p, etat), std::nullopt);

    // Expected path: the file's engine.audio prefix up to and including its first slash, followed
    // by the preset's lib.
    const QByteArray s = "engine.audio.Epic_Drums.v2/Presets/01 Hits/Big.epi";
    // Expected body, in order: le32(1000), eight zero bytes, the .epi file unchanged, then "strn"
    // with a size field of s.size() + 8. After that come four zero bytes, s's length, s itself,
    // and the bytes "engine tail".
    const QByteArray corps = Octets::le32(1000) + QByteArray(8, '\0') + epi + "strn" + Octets::le32(quint32(s.size() + 8))
        + QByteArray(4, '\0') + Octets::le32(quint32(s.size())) + s + "engine tail";
    // The whole state is "eaep" plus le32 of the body's size plus the body.
    EXPECT_EQ(etat.value(QStringLiteral("jucePluginState")).toByteArray(),
              QByteArray("eaep") + Octets::le32(quint32(corps.size())) + corps);
    EXPECT_FALSE(etat.contains(QStringLiteral("data")));

    // The reference's layout, checked step by step.
    const QByteArray bon = sx::engineState("i", "s", "t");
    QByteArray pasStrn = bon;
    pasStrn.replace("strn", "xxxx");
    QByteArray kTropLong = bon;
    Octets::ecrireU32(kTropLong, 1 + 32, 100);
    // Malformed references: cut to 28 bytes, wrong first tag, no strn tag, a length field at
    // offset 33 set to 100, and cut to 36 bytes. Each must give Cas::format; the hex dump tells
    // which one failed.
    for (const QByteArray& r : {bon.left(28), QByteArray("xaep") + bon.mid(4), pasStrn, kTropLong, bon.left(36)}) {
        QVariantMap e{{QStringLiteral("jucePluginState"), r}};
        EXPECT_EQ(essai(Lecteur::engine, p, e), Cas::format) << r.toHex().toStdString();
    }
    // The preset's own data.
    Preset sansChemin = p;
    sansChemin.fichier = fichier(QStringLiteral("n.epi"), "inst no engine path");
    Preset pasInst = p;
    pasInst.fichier = fichier(QStringLiteral("o.epi"), "data engine.audio.X/");
    Preset sansLib = p;
    sansLib.lib.reset();
    // A file without an engine path, a file not starting with "inst", and a missing lib all give
    // Cas::fichier.
    for (const Preset& m : {sansChemin, pasInst, sansLib}) {
        QVariantMap e = etatDe("REF ENGINE PLAYER");
        EXPECT_EQ(essai(Lecteur::engine, m, e), Cas::fichier);
    }
    QVariantMap vide;
    // An empty state map gives Cas::fichier here, not Cas::format as with the modo and text
    // readers.
    EXPECT_EQ(essai(Lecteur::engine, p, vide), Cas::fichier);
}

TEST_F(EtatSynthe, GlassStringsJson)
{
    Preset p = preset();
    p.fichier = fichier(QStringLiteral("solo/Night.crow"), R"({"dsp_settings":{"a":1,"b":[2]},"other":true})");
    // The two trailing zero bytes and the data key must both be gone after the rewrite.
    QVariantMap etat{{QStringLiteral("jucePluginState"),
                      QByteArray(R"({"keep":"x/y","workingState":{"presetChanged":true,"z":1}})") + QByteArray(2, '\0')},
                     {QStringLiteral("data"), QByteArray("d")}};
    ASSERT_EQ(essai(Lecteur::glass, p, etat), std::nullopt);
    const QByteArray sortie = etat.value(QStringLiteral("jucePluginState")).toByteArray();
    EXPECT_FALSE(sortie.contains('\0'));
    EXPECT_TRUE(sortie.contains("\"x/y\"")); // slashes are not escaped
    const QJsonObject j = QJsonDocument::fromJson(sortie).object();
    EXPECT_EQ(j.value(QStringLiteral("dsp_settings")).toObject(), QJsonDocument::fromJson(R"({"a":1,"b":[2]})").object());
    // The preset key receives the preset's file path.
    EXPECT_EQ(j.value(QStringLiteral("preset")).toString(), *p.fichier);
    // presetChanged is forced to false while the other workingState fields stay.
    EXPECT_EQ(j.value(QStringLiteral("workingState")).toObject(),
              QJsonDocument::fromJson(R"({"presetChanged":false,"z":1})").object());
    // A fresh session id that parses as a UUID and is written in lower case.
    const QString session = j.value(QStringLiteral("sessionId")).toString();
    EXPECT_FALSE(QUuid::fromString(session).isNull());
    EXPECT_EQ(session, session.toLower());
    EXPECT_FALSE(etat.contains(QStringLiteral("data")));

    Preset sansReglages = preset();
    sansReglages.fichier = fichier(QStringLiteral("x.crow"), R"({"other":1})");
    Preset pasJson = preset();
    pasJson.fichier = fichier(QStringLiteral("y.crow"), "[1]");
    // A file without dsp_settings, a top-level array and a missing fichier all give Cas::fichier.
    for (const Preset& m : {sansReglages, pasJson, preset()}) {
        QVariantMap e = etatDe("REF GLASS STRINGS");
        EXPECT_EQ(essai(Lecteur::glass, m, e), Cas::fichier);
    }
    QVariantMap pasObjet{{QStringLiteral("jucePluginState"), QByteArray("[]")}};
    // A reference whose state is not a JSON object is also reported as Cas::fichier.
    EXPECT_EQ(essai(Lecteur::glass, p, pasObjet), Cas::fichier);
}

TEST(EtatSyntheNombres, KnobValuesPrintAsTheShortestExactForm)
{
    // Shortest digits that read back to the same double. Whole values keep ".0" and -0.0 keeps its
    // sign. Values below 1e-4 switch to exponent form with at least two exponent digits, and
    // 1.5e300 does too, while 1e16 is still written in full.
    const QList<std::pair<double, const char*>> cas = {
        {1.0, "1.0"},       {0.25, "0.25"},        {0.1, "0.1"},          {100.0, "100.0"},
        {-2.5, "-2.5"},     {0.0, "0.0"},          {-0.0, "-0.0"},        {0.0001, "0.0001"},
        {0.00001, "1e-05"}, {1.5e-07, "1.5e-07"},  {123456.789, "123456.789"}, {1e16, "10000000000000000.0"},
        {1.5e300, "1.5e+300"}, {1.0 / 3.0, "0.3333333333333333"},
    };
    for (const auto& [v, attendu] : cas)
        EXPECT_EQ(Synthes::texteDouble(v), QString::fromLatin1(attendu)) << attendu;
}
