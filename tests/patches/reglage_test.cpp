/*
 * Exercises Empreinte on Logic channel-strip bytes: format recognises a strip layout, and regler
 * then sets stereo panning, inserts Gain and Scripter plug-in chunks, and fills the channel map
 * with an articulation set. The set is looked up by jeu, and script and blocScripter build the
 * Scripter's script text and block. Helpers build articulation-set maps, list the chunk run with
 * ProjetDirect::lire and pull single chunks or script blocks out of the bytes. Each test runs
 * under a temporary home whose resources the fixture writes first, and some tests rewrite or
 * delete one of those resource files to reach a failure path.
 */
#include "patches/blocs.h"
#include "patches/octets.h"
#include "patches/reglage.h"

#include "support/pluginfixtures.h"
#include "support/temphome.h"

#include "project/morceau.h"

#include "platform/plist.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <bit>

namespace px = tt::test::plugins;

namespace {

// Reads one byte as unsigned, so values above 0x7F compare as numbers.
quint8 at(const QByteArray& b, qint64 i) { return quint8(b.at(i)); }
// Reinterprets the 32-bit word at i as a float; Octets::u32 is little-endian, as the panning words
// in the newer-layout tests show.
float flottant(const QByteArray& b, qint64 i) { return std::bit_cast<float>(Octets::u32(b, i)); }

// One articulation output entry; ValueLow is present only when given, which the script tables read
// as 0 when absent.
QVariantMap sortie(const QString& statut, qint64 mb1, std::optional<qint64> valeur = std::nullopt)
{
    QVariantMap s{{QStringLiteral("Status"), statut}, {QStringLiteral("MB1"), mb1}};
    if (valeur)
        s.insert(QStringLiteral("ValueLow"), *valeur);
    return s;
}

// An invalid QVariant leaves out ID or Output, so sets can test articulations without them.
QVariantMap articulation(const QVariant& id, const QVariant& sorties)
{
    QVariantMap a{{QStringLiteral("Name"), QStringLiteral("Art")}};
    if (id.isValid())
        a.insert(QStringLiteral("ID"), id);
    if (sorties.isValid())
        a.insert(QStringLiteral("Output"), sorties);
    return a;
}

QVariantMap jeuDe(const QVariantList& articulations)
{
    return {{QStringLiteral("Name"), QStringLiteral("Original")}, {QStringLiteral("Articulations"), articulations}};
}

// The plug-in chunks after a strip's layout start: (tag, slot) in file order; the
// run must end exactly at the end of the file.
QList<std::pair<QByteArray, int>> chunks(const QByteArray& cst, qint64 entete)
{
    const ProjetDirect::Lecture l = ProjetDirect::lire(cst, entete);
    // EXPECT rather than ASSERT, so the list is still returned and compared when the run stops
    // early.
    EXPECT_EQ(l.fin, cst.size()) << "chunk run ends before the file";
    QList<std::pair<QByteArray, int>> liste;
    for (const auto& m : l.morceaux)
        liste.append({m->tag, m->est(ProjetDirect::Tag::auco) ? 255 : at(m->entete, 14)});
    return liste;
}

// The chunk of a slot, as bytes.
QByteArray chunkDuSlot(const QByteArray& cst, qint64 entete, int slot)
{
    qint64 pos = entete;
    for (const auto& m : ProjetDirect::lire(cst, entete).morceaux) {
        // The reader returns chunks without positions, so this walk keeps its own offset from the
        // fixed header size plus each body.
        const qint64 taille = ProjetDirect::kTailleFixe + m->corps.size();
        if (m->est(ProjetDirect::Tag::aucu) && at(m->entete, 14) == slot)
            return cst.mid(pos, taille);
        pos += taille;
    }
    // Empty when no aucu chunk has that slot.
    return {};
}

QString scriptDe(const QByteArray& bloc, const char* tag)
{
    const qint64 p = *Octets::chercher(bloc, tag);
    // The word after the tag is the block length, tag and length included, so the plist text is
    // length − 8 bytes starting at p + 8.
    const qint64 longueur = Octets::u32(bloc, p + 4);
    const auto doc = tt::Plist::parse(bloc.mid(p + 8, longueur - 8));
    return doc ? doc->root.toString() : QString();
}

class Reglage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(px::writeResources(tt::resourcesPath())); }

    QString dossierJeux(const QString& relatif = {}) const
    {
        // Articulation sets are looked up under this folder of the temporary home; relatif may
        // hold subfolders.
        return tt::joinPath(home.home(QStringLiteral("Music/Audio Music Apps/Articulation Settings")), relatif);
    }
    void installerJeu(const QString& relatif, const QVariantMap& jeu)
    {
        // Parent folders are created first, so sets can sit in nested folders.
        QDir().mkpath(QFileInfo(dossierJeux(relatif)).absolutePath());
        ASSERT_TRUE(tt::Plist::writeFile(dossierJeux(relatif), jeu, tt::Plist::Format::Xml));
    }
    // Two articulations: ID 1002 outputs note 24 at velocity 127 and ID 1003 outputs controller 1
    // at 64, giving table entries 2 and 3 (ID − 1000).
    static QVariantMap jeuStaccato()
    {
        return jeuDe({articulation(qint64(1002), QVariantList{sortie(QStringLiteral("Note On"), 24, 127)}),
                      articulation(qint64(1003), QVariantList{sortie(QStringLiteral("Controller"), 1, 64)})});
    }

    tt::test::TempHome home;
};

} // namespace

TEST_F(Reglage, KnownLayouts)
{
    // Format holds where the chunk run starts (right after the strip), the Gain slot, the Scripter
    // slot and a flag that is true for the 257 layout; strip(n) is n + 36 bytes, so 257 gives 293.
    EXPECT_EQ(Empreinte::format(px::strip(257) + px::insert(0)), (Empreinte::Format{293, 6, 7, true}));
    EXPECT_EQ(Empreinte::format(px::strip(245) + px::insert(0)), (Empreinte::Format{281, 3, 4, false}));
    // strip(245) is 281 bytes, so 20 bytes past the strip are the minimum accepted and 19 are
    // refused.
    EXPECT_EQ(Empreinte::format(px::strip(245) + QByteArray(20, '\0')), (Empreinte::Format{281, 3, 4, false})) << "301 bytes";
    EXPECT_EQ(Empreinte::format(px::strip(245) + QByteArray(19, '\0')), std::nullopt) << "300 bytes";
    EXPECT_EQ(Empreinte::format(px::strip(257)), std::nullopt) << "a strip without plug-ins";
    // A strip length outside the two recorded ones gives no format.
    EXPECT_EQ(Empreinte::format(px::strip(264) + px::insert(0)), std::nullopt);
    QByteArray pasTranche = px::strip(257) + px::insert(0);
    // Changing the four-byte tag at offset 0 makes the bytes no longer a strip.
    pasTranche.replace(0, 4, "UCuA");
    EXPECT_EQ(Empreinte::format(pasTranche), std::nullopt);
}

TEST_F(Reglage, GainInOlderLayout)
{
    // The trailing strip(100) is read as an auco chunk, listed as slot 255 after the inserts.
    const QByteArray avant = px::strip(257) + px::insert(0) + px::insert(2) + px::insert(8) + px::strip(100);
    QByteArray cst = avant;
    QVariantMap canal;
    // Fiche fields: strip name, gain in dB (optional), per-index corrections and an optional
    // articulation-set file name.
    const Empreinte::Reglage r = Empreinte::regler({QStringLiteral("B/X"), -3.0, {}, std::nullopt}, cst, canal);

    EXPECT_EQ(r.notes, QStringList({QStringLiteral("panoramique stéréo"), QStringLiteral("Gain -3.0 dB")}));
    EXPECT_TRUE(r.panoramique);
    EXPECT_TRUE(r.gain);
    EXPECT_FALSE(r.scripter);
    EXPECT_FALSE(r.jeu);
    // Without a set, the channel map is not touched.
    EXPECT_TRUE(canal.isEmpty());

    // Stereo panning writes these bytes; 0x18 | 0xC0 is 0xD8, the value the unexpected-strip cases
    // also expect.
    EXPECT_EQ(at(cst, 116), 0x18 | 0xC0);
    EXPECT_EQ(at(cst, 120), 0x40);
    EXPECT_EQ(at(cst, 160), 0x00);
    EXPECT_EQ(at(cst, 161), 0x7F);
    // In this layout the words at 192 and 196 flag the Gain and Scripter slots; only the Gain is
    // set here.
    EXPECT_EQ(Octets::u32(cst, 192), 1u);
    EXPECT_EQ(Octets::u32(cst, 196), 0u);
    EXPECT_EQ(Octets::u32(cst, 164), 0u) << "no Scripter flag";

    // The Gain goes before the first chunk of a slot above 6.
    EXPECT_EQ(chunks(cst, 293), (QList<std::pair<QByteArray, int>>{
                                    {"UCuA", 0}, {"UCuA", 2}, {"UCuA", 6}, {"UCuA", 8}, {"OCuA", 255}}));
    const QByteArray gain = chunkDuSlot(cst, 293, 6);
    // A Gain chunk is 288 bytes, with the gain as a float at 236 and again at 252.
    ASSERT_EQ(gain.size(), 288);
    EXPECT_EQ(flottant(gain, 236), -3.0f);
    EXPECT_EQ(flottant(gain, 252), -3.0f);
    // The last 16 bytes differ from the resource, so each inserted Gain gets a new instance
    // identifier.
    EXPECT_NE(gain.mid(272, 16), px::gainResource().mid(272, 16)) << "a fresh instance UUID";
    EXPECT_EQ(cst.size(), avant.size() + 288);
}

TEST_F(Reglage, GainInNewerLayoutWithoutPanning)
{
    QByteArray cst = px::strip(245) + px::insert(0) + px::insert(5);
    // A panning byte other than the default one makes regler leave the panning alone and drop its
    // note.
    cst[116] = char(0x19); // not Logic's default panning
    const QByteArray panAvant = cst.left(170);
    QVariantMap canal;
    const Empreinte::Reglage r = Empreinte::regler({QStringLiteral("B/X"), 2.0, {}, std::nullopt}, cst, canal);
    EXPECT_EQ(r.notes, QStringList({QStringLiteral("Gain +2.0 dB")}));
    EXPECT_FALSE(r.panoramique);
    EXPECT_TRUE(r.gain);
    // The first 170 bytes stay the same, while the newer layout's per-slot flag at 168 + 4 × 3 is
    // set for the Gain in slot 3.
    EXPECT_EQ(cst.left(170), panAvant);
    EXPECT_EQ(Octets::u32(cst, 168 + 4 * 3), 1u);
    EXPECT_EQ(chunks(cst, 281), (QList<std::pair<QByteArray, int>>{{"UCuA", 0}, {"UCuA", 3}, {"UCuA", 5}}));

    // Logic's default panning is switched to stereo panning.
    QByteArray defaut = px::strip(245) + px::insert(0);
    // A gain of 0.0 still inserts a Gain; canal is reused, since no set is given.
    Empreinte::regler({QStringLiteral("B/X"), 0.0, {}, std::nullopt}, defaut, canal);
    // In the newer layout, stereo panning also writes bytes 42, 102 and 164.
    const QList<std::pair<int, int>> stereo = {{42, 0x03}, {102, 0x34}, {116, 0xC8}, {120, 0x40}, {160, 0x00}, {161, 0x7F}, {164, 0x03}};
    for (const auto& [offset, valeur] : stereo)
        EXPECT_EQ(at(defaut, offset), valeur) << offset;
    EXPECT_EQ(chunks(defaut, 281), (QList<std::pair<QByteArray, int>>{{"UCuA", 0}, {"UCuA", 3}})) << "Gain at the end";
}

TEST_F(Reglage, UnexpectedStripsGetNoPlugin)
{
    QByteArray mauvaisTag = px::insert(1);
    mauvaisTag.replace(0, 4, "MneG");
    QByteArray sansMarque = px::insert(1);
    // The word at offset 4 is the plug-in marker; zeroing it makes the chunk unrecognised.
    Octets::ecrireU32(sansMarque, 4, 0);
    struct Cas {
        const char* nom;
        QByteArray apres;
    };
    // Each case breaks the chunk run or occupies a slot regler needs; the last one leaves 20
    // bytes, fewer than a 36-byte header.
    const Cas cas[] = {
        {"Gain slot taken", px::insert(0) + px::insert(6)},
        {"Scripter slot taken", px::insert(7)},
        {"unknown chunk", mauvaisTag},
        {"plug-in without its marker", sansMarque},
        {"chunk cut short", px::insert(1).left(80)},
        {"fewer than 36 bytes left", px::insert(1) + QByteArray(20, '\0')},
    };
    for (const Cas& c : cas) {
        QByteArray cst = px::strip(257) + c.apres;
        QVariantMap canal;
        // Only the panning changes.
        QByteArray attendu = cst;
        attendu[116] = char(0xD8);
        attendu[120] = char(0x40);
        attendu[161] = char(0x7F);
        const Empreinte::Reglage r = Empreinte::regler({QStringLiteral("B/X"), -3.0, {}, std::nullopt}, cst, canal);
        EXPECT_EQ(r.notes, QStringList({QStringLiteral("panoramique stéréo"), QStringLiteral("Gain non inséré (tranche inattendue)")}))
            << c.nom;
        EXPECT_FALSE(r.gain) << c.nom;
        EXPECT_EQ(cst, attendu) << c.nom;
    }

    // No plug-in resources: the same note.
    QFile::remove(tt::resourcesPath(QStringLiteral("empreinte/bloc-gain.bin")));
    QByteArray cst = px::strip(257) + px::insert(0);
    QVariantMap canal;
    EXPECT_EQ(Empreinte::regler({QStringLiteral("B/X"), -3.0, {}, std::nullopt}, cst, canal).notes.last(),
              QStringLiteral("Gain non inséré (tranche inattendue)"));
}

TEST_F(Reglage, ScripterWithTheArticulationSet)
{
    // The fiche names only the file, and the lookup finds it in a subfolder.
    installerJeu(QStringLiteral("Strings/Spic Set.plist"), jeuStaccato());
    QByteArray cst = px::strip(257) + px::insert(0) + px::insert(9);
    QVariantMap canal{{QStringLiteral("Channel_name"), QStringLiteral("Violins")}};
    const Empreinte::Fiche fiche{QStringLiteral("B/Violins"), 1.5, {{2, -1.25}, {70, 3.0}}, QStringLiteral("Spic Set.plist")};
    const Empreinte::Reglage r = Empreinte::regler(fiche, cst, canal);

    // Notes follow the order of the steps: set, panning, Gain, then Scripter.
    EXPECT_EQ(r.notes, QStringList({QStringLiteral("jeu d’articulations « Spic Set »"), QStringLiteral("panoramique stéréo"),
                                    QStringLiteral("Gain +1.5 dB"), QStringLiteral("Scripter (2 articulation(s) corrigée(s))")}));
    EXPECT_TRUE(r.jeu && r.panoramique && r.gain && r.scripter);

    QVariantMap attendu = jeuStaccato();
    // The set is stored in the channel map under Channel_articulation, with its Name replaced by
    // the file name.
    attendu.insert(QStringLiteral("Name"), QStringLiteral("Spic Set.plist"));
    EXPECT_EQ(canal.value(QStringLiteral("Channel_articulation")).toMap(), attendu);

    EXPECT_EQ(chunks(cst, 293), (QList<std::pair<QByteArray, int>>{{"UCuA", 0}, {"UCuA", 6}, {"UCuA", 7}, {"UCuA", 9}}));
    EXPECT_EQ(Octets::u32(cst, 192), 1u);
    EXPECT_EQ(Octets::u32(cst, 196), 1u);
    // With a Scripter, bit 0x20000 is added to the words at 40 and 100, and the word at 164
    // becomes 2; without one it stays 0.
    EXPECT_EQ(Octets::u32(cst, 40), 0x43u | 0x20000u);
    EXPECT_EQ(Octets::u32(cst, 100), 0x00310000u | 0x20000u);
    EXPECT_EQ(Octets::u32(cst, 164), 2u);

    const QByteArray s = chunkDuSlot(cst, 293, 7);
    // The Scripter block holds the gain at 316 and correction n at 320 + 4 × (n − 1) for n from 1
    // to 64; the correction for index 70 is not written.
    EXPECT_EQ(flottant(s, 316), 1.5f);
    EXPECT_EQ(flottant(s, 324), -1.25f);
    for (int n = 1; n <= 64; ++n) {
        if (n != 2) {
            EXPECT_EQ(flottant(s, 320 + 4 * (n - 1)), 0.0f) << n;
        }
    }
    // Three length fields follow the block size: the word at 28 counts everything after 36 bytes,
    // and those at 188 and 208 everything after 228.
    EXPECT_EQ(Octets::u32(s, 28), quint32(s.size() - 36));
    EXPECT_EQ(Octets::u32(s, 188), quint32(s.size() - 228));
    EXPECT_EQ(Octets::u32(s, 208), quint32(s.size() - 228));
    const QString script = Empreinte::script(canal.value(QStringLiteral("Channel_articulation")).toMap());
    // The same script text is stored twice, under TSCS and under TSDE, and matches what script
    // builds from the stored set.
    EXPECT_EQ(scriptDe(s, "TSCS"), script);
    EXPECT_EQ(scriptDe(s, "TSDE"), script);
    EXPECT_TRUE(script.contains(QStringLiteral(R"(var TABLE = {"c1:64":3,"n24:127":2};)"))) << script.toStdString();
}

TEST_F(Reglage, ScripterInNewerLayout)
{
    installerJeu(QStringLiteral("Set.plist"), jeuStaccato());
    QByteArray cst = px::strip(245) + px::insert(0) + px::insert(5);
    QVariantMap canal;
    const Empreinte::Reglage r =
        Empreinte::regler({QStringLiteral("B/V"), -2.0, {{1, 0.5}, {64, -0.5}}, QStringLiteral("Set.plist")}, cst, canal);
    EXPECT_TRUE(r.jeu && r.panoramique && r.gain && r.scripter);
    EXPECT_EQ(r.notes.last(), QStringLiteral("Scripter (2 articulation(s) corrigée(s))"));
    EXPECT_EQ(chunks(cst, 281), (QList<std::pair<QByteArray, int>>{{"UCuA", 0}, {"UCuA", 3}, {"UCuA", 4}, {"UCuA", 5}}));
    // In the newer layout, Gain and Scripter are flagged at 168 + 4 × slot, here slots 3 and 4.
    EXPECT_EQ(Octets::u32(cst, 168 + 4 * 3), 1u);
    EXPECT_EQ(Octets::u32(cst, 168 + 4 * 4), 1u);
    // The flag words of the older layout are left alone (only the panning touched them).
    EXPECT_EQ(Octets::u32(cst, 40), 0x00030043u);
    EXPECT_EQ(Octets::u32(cst, 100), 0x00340000u);
    EXPECT_EQ(Octets::u32(cst, 164), 0x03u);
    const QByteArray s = chunkDuSlot(cst, 281, 4);
    EXPECT_EQ(flottant(s, 316), -2.0f);
    EXPECT_EQ(flottant(s, 320), 0.5f);
    // Correction 64 lands at 320 + 4 × 63 = 572, the last correction field.
    EXPECT_EQ(flottant(s, 572), -0.5f);
}

TEST_F(Reglage, MissingSetOrGain)
{
    // The table of sets is read once: every set is installed first.
    installerJeu(QStringLiteral("Set.plist"), jeuStaccato());
    const Empreinte::Fiche avecJeu{QStringLiteral("B/V"), -6.0, {{2, 1.0}}, QStringLiteral("Absent.plist")};
    QByteArray cst = px::strip(245) + px::insert(0);
    QVariantMap canal;
    Empreinte::Reglage r = Empreinte::regler(avecJeu, cst, canal);
    // The note gives the set name without its extension; the missing set stops the Scripter, not
    // the Gain.
    EXPECT_EQ(r.notes, QStringList({QStringLiteral("jeu d’articulations « Absent » non installé"), QStringLiteral("panoramique stéréo"),
                                    QStringLiteral("Gain -6.0 dB")}));
    EXPECT_TRUE(r.gain);
    EXPECT_FALSE(r.scripter);
    EXPECT_FALSE(canal.contains(QStringLiteral("Channel_articulation")));

    // Without a gain: the set and the panning only, even with corrections.
    cst = px::strip(245) + px::insert(0);
    // With no gain, no plug-in is inserted at all, so the corrections go unused.
    r = Empreinte::regler({QStringLiteral("B/V"), std::nullopt, {{2, 1.0}}, QStringLiteral("Set.plist")}, cst, canal);
    EXPECT_EQ(r.notes, QStringList({QStringLiteral("jeu d’articulations « Set »"), QStringLiteral("panoramique stéréo")}));
    EXPECT_EQ(cst.size(), px::strip(245).size() + px::insert(0).size());
    EXPECT_TRUE(canal.contains(QStringLiteral("Channel_articulation")));

    // An unknown layout: the set, then the layout note.
    for (const QByteArray& inconnu : {px::strip(245) + QByteArray(19, '\0'), px::insert(0, 400)}) {
        QByteArray octets = inconnu;
        QVariantMap c;
        r = Empreinte::regler({QStringLiteral("B/V"), -1.0, {}, QStringLiteral("Set.plist")}, octets, c);
        EXPECT_EQ(r.notes, QStringList({QStringLiteral("jeu d’articulations « Set »"),
                                        QStringLiteral("Gain et panoramique non appliqués : format de tranche de cette version de Logic pas encore relevé")}));
        // With an unknown layout, the bytes are untouched while the set still reaches the channel
        // map.
        EXPECT_EQ(octets, inconnu);
        EXPECT_TRUE(c.contains(QStringLiteral("Channel_articulation")));
    }
}

TEST_F(Reglage, SetsOutsideLogic10FoldersWin)
{
    // The set folders that name Logic 10 lose to Mine, one sorting before it and one after it.
    installerJeu(QStringLiteral("A Logic 10 Sets/Same.plist"), jeuDe({}));
    installerJeu(QStringLiteral("Mine/Same.plist"), jeuDe({}));
    installerJeu(QStringLiteral("Z LOGIC 10/Same.plist"), jeuDe({}));
    installerJeu(QStringLiteral(".hidden/Hidden.plist"), jeuDe({}));
    installerJeu(QStringLiteral("Other.PLIST"), jeuDe({}));
    EXPECT_EQ(Empreinte::jeu(QStringLiteral("Same.plist")), dossierJeux(QStringLiteral("Mine/Same.plist")));
    // File names must match exactly: a different case is not found.
    EXPECT_EQ(Empreinte::jeu(QStringLiteral("same.plist")), std::nullopt);
    // Sets inside hidden folders are not found.
    EXPECT_EQ(Empreinte::jeu(QStringLiteral("Hidden.plist")), std::nullopt);
    // An upper-case .PLIST extension is not found either.
    EXPECT_EQ(Empreinte::jeu(QStringLiteral("Other.PLIST")), std::nullopt);
}

TEST_F(Reglage, ScripterBlockNeedsItsWholeLayout)
{
    // Replaces the Scripter block resource; the results below change with each rewrite, so each
    // call reads the file again.
    const auto ecrire = [](const QByteArray& b) {
        QFile f(tt::resourcesPath(QStringLiteral("empreinte/bloc-scripter.bin")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    const QByteArray ressource = px::scripterResource();
    ASSERT_TRUE(Empreinte::blocScripter({{64, 2.0}}, QStringLiteral("x"), 0));
    // Corrections outside 1 to 64 are dropped, and index 64 is written at 572.
    EXPECT_EQ(flottant(*Empreinte::blocScripter({{64, 2.0}, {65, 9.0}, {0, 9.0}}, std::nullopt, 0), 572), 2.0f);
    // With no script, the block is the resource's size.
    EXPECT_EQ(Empreinte::blocScripter({}, std::nullopt, 0)->size(), ressource.size()) << "no script: the resource's blocks";

    // 576 bytes cover the last correction; 575 do not.
    ecrire(ressource.left(576));
    EXPECT_TRUE(Empreinte::blocScripter({}, std::nullopt, 0));
    // A truncated resource lacks TSCS and TSDE, so a script cannot be placed, although a block
    // without a script is still built.
    EXPECT_FALSE(Empreinte::blocScripter({}, QStringLiteral("x"), 0)) << "no script blocks";
    ecrire(ressource.left(575));
    EXPECT_FALSE(Empreinte::blocScripter({}, std::nullopt, 0));

    // "TSCS" whose length does not lead to "TSDE", or inside the fixed fields.
    QByteArray decale = ressource;
    // TSCS sits at 576; adding 1 to its length makes it point past TSDE.
    Octets::ecrireU32(decale, 576 + 4, Octets::u32(decale, 580) + 1);
    ecrire(decale);
    EXPECT_FALSE(Empreinte::blocScripter({}, QStringLiteral("x"), 0));
    QByteArray dedans = ressource;
    // A TSCS tag inside the first 576 bytes, where the fixed fields are, is refused.
    dedans.replace(100, 4, "TSCS");
    ecrire(dedans);
    EXPECT_FALSE(Empreinte::blocScripter({}, QStringLiteral("x"), 0));
    QByteArray tsdeTrop = ressource;
    const qint64 tsde = *Octets::chercher(tsdeTrop, "TSDE");
    // A TSDE length one byte longer than what remains in the file is refused.
    Octets::ecrireU32(tsdeTrop, tsde + 4, quint32(tsdeTrop.size() - tsde + 1));
    ecrire(tsdeTrop);
    EXPECT_FALSE(Empreinte::blocScripter({}, QStringLiteral("x"), 0));
}

TEST_F(Reglage, ScriptTables)
{
    struct Cas {
        const char* nom;
        QVariantMap jeu;
        const char* table;
        const char* ks;
        const char* ccs;
    };
    const QVariantList deuxSorties{sortie(QStringLiteral("Note On"), 24, 127), sortie(QStringLiteral("Controller"), 1, 64)};
    // Outputs become signatures: n, c or p plus the MB1 number, with :ValueLow (0 when absent) for
    // notes and controllers. Several outputs are joined by | in text order. Only IDs above 1000
    // enter TABLE, with ID − 1000 as the value, while KS and CCS collect every note and controller
    // number.
    const Cas cas[] = {
        {"note and controller", jeuDe({articulation(qint64(1003), deuxSorties)}), R"({"c1:64|n24:127":3})", R"({"24":1})", R"({"1":1})"},
        {"ids of 1000 or below, or none, still feed KS and CCS",
         jeuDe({articulation(qint64(1000), QVariantList{sortie(QStringLiteral("Note On"), 30, 1)}),
                articulation({}, QVariantList{sortie(QStringLiteral("Controller"), 32, 5)})}),
         "{}", R"({"30":1})", R"({"32":1})"},
        {"other statuses add nothing", jeuDe({articulation(qint64(1001), QVariantList{sortie(QStringLiteral("Pitch Bend"), 0, 64)})}),
         "{}", "{}", "{}"},
        {"one output dictionary", jeuDe({articulation(qint64(1004), sortie(QStringLiteral("Program Change"), 5))}),
         R"({"p5":4})", "{}", "{}"},
        {"identical outputs keep the first number",
         jeuDe({articulation(qint64(1005), QVariantList{sortie(QStringLiteral("Program"), 2)}),
                articulation(qint64(1006), QVariantList{sortie(QStringLiteral("Program Change"), 2)})}),
         R"({"p2":5})", "{}", "{}"},
        {"text order of signatures", jeuDe({articulation(qint64(1007), QVariantList{sortie(QStringLiteral("Note On"), 24), sortie(QStringLiteral("Note On"), 100)})}),
         R"({"n100:0|n24:0":7})", R"({"100":1,"24":1})", "{}"},
        {"no articulations", QVariantMap{{QStringLiteral("Name"), QStringLiteral("x")}}, "{}", "{}", "{}"},
    };
    // Every occurrence of each placeholder is replaced, as the second __TABLE__ checks.
    const QString modele = QStringLiteral("T=__TABLE__;K=__KS__;C=__CCS__;T2=__TABLE__");
    QFile f(tt::resourcesPath(QStringLiteral("empreinte/script-modele.js")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(modele.toUtf8());
    f.close();
    for (const Cas& c : cas) {
        // %1 appears twice in the format string, matching the two TABLE placeholders.
        const QString attendu = QStringLiteral("T=%1;K=%2;C=%3;T2=%1").arg(QString::fromUtf8(c.table), QString::fromUtf8(c.ks), QString::fromUtf8(c.ccs));
        EXPECT_EQ(Empreinte::script(c.jeu), attendu) << c.nom;
    }

    // A template that is not UTF-8, or missing: the empty script.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes 0xFF and 0xFE are not valid UTF-8.
    f.write("T=__TABLE__ \xFF\xFE");
    f.close();
    EXPECT_EQ(Empreinte::script(cas[0].jeu), QString());
    QFile::remove(f.fileName());
    EXPECT_EQ(Empreinte::script(cas[0].jeu), QString());
}
