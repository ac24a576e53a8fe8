/*
 * Tests the writer that turns presets into patch bundles for each player. The tests cover the
 * player list and its ids, names, makers and references, and where reference patches are searched
 * in the patch library and the resources. They also check destination paths, the count of presets
 * not yet written, and `Synthes::creer` itself: duplicate numbering, failures that leave nothing
 * behind, and thinned-out progress. The fixture backs each preset with its own file in a
 * `TempHome` and wraps `creer` so that progress calls are gathered only after the event loop runs.
 * Every run first needs a reference patch for its player, placed with the `sx` or `px` helpers.
 */
#include "patches/creationsynthes.h"
#include "patches/identite.h"
#include "patches/synthes.h"

#include "support/guards.h"
#include "support/synthfixtures.h"
#include "support/temphome.h"

#include "library/bibliotheque.h"

#include "platform/plist.h"
#include "platform/roots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace px = tt::test::plugins;
namespace sx = tt::test::synthes;
using Synthes::Lecteur;
using Synthes::Preset;

namespace {

// Twelve bytes written as each Serum preset's file; a written patch's vstdata must equal them
// exactly. The explicit length is needed because the literal holds NUL bytes that would otherwise
// end it.
const QByteArray kFxp = QByteArray("CcnK\0\0\0\x10" "FPCh", 12);

// One recorded progress call, as done count and total; the defaulted equality lets whole lists of
// calls be compared with `EXPECT_EQ`.
struct Appel {
    qint64 fait;
    qint64 total;
    friend bool operator==(const Appel&, const Appel&) = default;
};

// Each test gets a fresh `TempHome`. `racine` is the patch library root given by `Bibliotheque`,
// and `serumDir` is the maker folder under it where Serum patches land.
class CreationSynthes : public ::testing::Test {
protected:
    QString racine() const { return Bibliotheque::racineLogic(); }
    QString serumDir() const { return tt::joinPath(racine(), QStringLiteral("Xfer Records/Serum")); }

    // Builds a preset in the given category, Pads by default, backed by a new file holding `kFxp`.
    // `m_n` numbers the files presets/0.fxp, presets/1.fxp and so on, so presets sharing a name
    // still read from different files.
    Preset serum(const QString& nom, const QString& categorie = QStringLiteral("Pads"))
    {
        Preset p{nom, categorie, QStringLiteral("synth_pad")};
        p.fichier = home.write(home.home(QStringLiteral("presets/%1.fxp").arg(m_n++)), kFxp);
        return p;
    }

    // Runs the writer and gathers its progress calls once they have arrived.
    Synthes::Bilan creer(Lecteur lecteur, const QList<Preset>& presets)
    {
        // Cleared first so that each run reports only its own calls.
        appels.clear();
        const Synthes::Bilan b = Synthes::creer(lecteur, presets, [this](qint64 f, qint64 t) { appels.append({f, t}); });
        // Checked before the events are processed: if `creer` had called the function directly,
        // `appels` would already hold entries here.
        EXPECT_TRUE(appels.isEmpty()) << "progress is posted, never called in place";
        // Delivers the posted callbacks; after this `appels` holds them in the order they were
        // posted.
        QCoreApplication::processEvents();
        return b;
    }

    tt::test::TempHome home;
    QList<Appel> appels;
    // Counter behind the preset file names made by `serum`.
    int m_n = 0;
};

} // namespace

TEST(Lecteurs, PlayersInOrderWithTheirNamesAndReferences)
{
    QStringList ids;
    for (Lecteur l : Synthes::lecteurs())
        ids.append(Synthes::id(l));
    // The order of `lecteurs()` is fixed; this joins the ids in exactly that order.
    EXPECT_EQ(ids.join(u','), QStringLiteral("serum,pigments,arturia,keyscape,traveler,modo,decent,ezkeys,ezdrummer,engine,glass"));
    for (Lecteur l : Synthes::lecteurs())
        EXPECT_EQ(Synthes::lecteur(Synthes::id(l)), l);
    // The lookup by id is case-sensitive: "serum" is known, "Serum" is not.
    EXPECT_EQ(Synthes::lecteur(QStringLiteral("Serum")), std::nullopt);

    EXPECT_EQ(Synthes::nom(Lecteur::modo), QStringLiteral("MODO BASS 2"));
    EXPECT_EQ(Synthes::nom(Lecteur::arturia), QStringLiteral("Instruments Arturia"));
    EXPECT_EQ(Synthes::editeur(Lecteur::glass), QStringLiteral("Crow Hill"));
    EXPECT_EQ(Synthes::ref(Lecteur::engine), QStringLiteral("REF ENGINE PLAYER"));
    // Pigments and the other Arturia instruments share one reference.
    EXPECT_EQ(Synthes::ref(Lecteur::arturia), QStringLiteral("REF PIGMENTS"));
    EXPECT_EQ(Synthes::ref(Lecteur::pigments), QStringLiteral("REF PIGMENTS"));
}

TEST_F(CreationSynthes, ReferencesFromThePatchLibraryThenTheResources)
{
    // With nothing written anywhere, no reference is found.
    EXPECT_EQ(Synthes::reference(Lecteur::serum), std::nullopt);
    // A copy in the resources' Synthes folder becomes the answer while the library holds none.
    const QString ressource = sx::ecrire(tt::resourcesPath(QStringLiteral("Synthes")), sx::reference(QStringLiteral("REF SERUM")));
    EXPECT_EQ(Synthes::reference(Lecteur::serum), ressource);
    // Hidden folders and other patches are not searched; a folder walk finds it.
    sx::ecrire(tt::joinPath(racine(), QStringLiteral(".cache")), sx::reference(QStringLiteral("REF SERUM")));
    sx::ecrire(tt::joinPath(racine(), QStringLiteral("A.patch")), sx::reference(QStringLiteral("REF SERUM")));
    EXPECT_EQ(Synthes::reference(Lecteur::serum), ressource);
    // A copy in an ordinary subfolder of the library wins over the resource copy.
    const QString bibliotheque =
        sx::ecrire(tt::joinPath(racine(), QStringLiteral("Mes réglages/Synthés")), sx::reference(QStringLiteral("REF SERUM")));
    EXPECT_EQ(Synthes::reference(Lecteur::serum), bibliotheque);

    sx::ecrire(tt::resourcesPath(QStringLiteral("Synthes")), sx::reference(QStringLiteral("REF PIGMENTS")));
    EXPECT_EQ(Synthes::reference(Lecteur::arturia), Synthes::reference(Lecteur::pigments));

    // Dedicated Arturia references: only in the resources, by the plug-in's name in capitals.
    Preset a{QStringLiteral("P"), QStringLiteral("Keys"), QStringLiteral("piano")};
    // A preset with no plugin has no dedicated reference.
    EXPECT_EQ(Synthes::referenceArturia(a), std::nullopt);
    a.plugin = NKS::Plugin{1, QStringLiteral("Alpha-2 é")};
    // The plugin is named, but no matching bundle exists yet.
    EXPECT_EQ(Synthes::referenceArturia(a), std::nullopt);
    // A bundle with the right name in the patch library does not count; only the resources are
    // searched.
    sx::ecrire(racine(), {QStringLiteral("REF ARTURIA ALPHA-2 É"), {}, {}});
    EXPECT_EQ(Synthes::referenceArturia(a), std::nullopt);
    // The expected name is "REF ARTURIA " followed by the plugin name in capitals, accent
    // included. A created folder is enough for the bundle to be found.
    const QString dediee = tt::resourcesPath(QStringLiteral("Synthes/REF ARTURIA ALPHA-2 É.patch"));
    QDir().mkpath(dediee);
    EXPECT_EQ(Synthes::referenceArturia(a), dediee);
    // A plugin name made of path parts yields no reference, even with a folder created at a nearby
    // resource path.
    a.plugin = NKS::Plugin{1, QStringLiteral("../../x")};
    QDir().mkpath(tt::resourcesPath(QStringLiteral("REF ARTURIA ../x.patch")));
    EXPECT_EQ(Synthes::referenceArturia(a), std::nullopt);
}

TEST_F(CreationSynthes, DestinationsAndNewPresets)
{
    Preset p{QStringLiteral("/Lead: A."), QStringLiteral("Leads"), QStringLiteral("synth_lead")};
    // The name is cleaned: "/" and ":" become "-" and the trailing dot is dropped. The path is
    // root, then maker and player folders, then category, then name with ".patch".
    EXPECT_EQ(Synthes::destination(Lecteur::serum, p), tt::joinPath(racine(), QStringLiteral("Xfer Records/Serum/Leads/-Lead- A.patch")));
    Preset a{QStringLiteral("Brass 1"), QStringLiteral(" "), QString()};
    a.dossier = QStringLiteral("Alpha: 2");
    // A blank category becomes "Sans nom". For this player the preset's `dossier`, cleaned the
    // same way, is the instrument folder.
    EXPECT_EQ(Synthes::destination(Lecteur::arturia, a), tt::joinPath(racine(), QStringLiteral("Arturia/Alpha- 2/Sans nom/Brass 1.patch")));
    // Without a `dossier`, the player's own name is used as the instrument folder.
    EXPECT_EQ(Synthes::destination(Lecteur::arturia, Preset{QStringLiteral("x"), QStringLiteral("Keys"), {}}),
              tt::joinPath(racine(), QStringLiteral("Arturia/Instruments Arturia/Keys/x.patch")));

    // `nouveaux` counts presets whose destination does not exist, once per list entry, so the
    // repeated `p` counts twice: 3.
    EXPECT_EQ(Synthes::nouveaux(Lecteur::serum, {p, a, p}), 3);
    QDir().mkpath(Synthes::destination(Lecteur::serum, p));
    // Once `p`'s destination exists, both copies of `p` drop out and only `a` is left: 1.
    EXPECT_EQ(Synthes::nouveaux(Lecteur::serum, {p, a, p}), 1);
    EXPECT_EQ(Synthes::nouveaux(Lecteur::serum, {}), 0);
}

TEST_F(CreationSynthes, DuplicatesAreNumberedByTheirCleanedNameAndARerunFindsThem)
{
    // The reference lies in an ordinary subfolder of the library.
    sx::ecrire(tt::joinPath(racine(), QStringLiteral("Références")), sx::reference(QStringLiteral("REF SERUM")));
    const QList<Preset> presets = {
        serum(QStringLiteral("Pad")),         serum(QStringLiteral("pad")),
        serum(QStringLiteral("Bass"), QStringLiteral("Bass")), serum(QStringLiteral("Bass"), QStringLiteral("Bass")),
        serum(QStringLiteral("Bass"), QStringLiteral("Bass")), serum(QStringLiteral("Pad"), QStringLiteral("Bass")),
        serum(QStringLiteral("A/B")),         serum(QStringLiteral("A:B")),
    };
    const Synthes::Bilan b = creer(Lecteur::serum, presets);
    EXPECT_EQ(b.faits, 8);
    EXPECT_EQ(b.deja, 0);
    EXPECT_TRUE(b.erreurs.isEmpty()) << b.erreurs.join(u'\n').toStdString();
    // `noms` lists the names given, in input order. A clash within one category folder is numbered
    // by cleaned name, ignoring letter case: "pad" after "Pad" becomes "pad 2". "Pad" in Bass does
    // not clash with "Pad" in Pads. "A/B" and "A:B" both clean to "A-B", so the second becomes
    // "A:B 2" while keeping its own characters.
    EXPECT_EQ(b.noms, (QStringList{QStringLiteral("Pad"), QStringLiteral("pad 2"), QStringLiteral("Bass"), QStringLiteral("Bass 2"),
                                    QStringLiteral("Bass 3"), QStringLiteral("Pad"), QStringLiteral("A/B"), QStringLiteral("A:B 2")}));
    // On disk the names are cleaned: A-B.patch and A-B 2.patch.
    EXPECT_EQ(px::everything(serumDir()).filter(QStringLiteral(".patch/data.plist")),
              (QStringList{QStringLiteral("Bass/Bass 2.patch/data.plist"), QStringLiteral("Bass/Bass 3.patch/data.plist"),
                           QStringLiteral("Bass/Bass.patch/data.plist"), QStringLiteral("Bass/Pad.patch/data.plist"),
                           QStringLiteral("Pads/A-B 2.patch/data.plist"), QStringLiteral("Pads/A-B.patch/data.plist"),
                           QStringLiteral("Pads/Pad.patch/data.plist"), QStringLiteral("Pads/pad 2.patch/data.plist")}));
    // For 8 presets there is one call at the start and one at the end; intermediate calls appear
    // only from 10 done, as the 25-preset run shows.
    EXPECT_EQ(appels, (QList<Appel>{{0, 8}, {8, 8}}));

    // The written patch: the preset's state and name, a clean category, the family's look.
    const QString bass3 = tt::joinPath(serumDir(), QStringLiteral("Bass/Bass 3.patch"));
    const QVariantMap etat = px::pluginStateOf(bass3);
    // The state carries the preset file's bytes and the preset's own name, not the numbered one;
    // the strip's name carries the number.
    EXPECT_EQ(etat.value(QStringLiteral("vstdata")).toByteArray(), kFxp);
    EXPECT_EQ(etat.value(QStringLiteral("name")).toString(), QStringLiteral("Bass"));
    const QVariantMap canal = px::channelOf(bass3);
    EXPECT_EQ(canal.value(QStringLiteral("Channel_name")).toString(), QStringLiteral("Bass 3"));
    // The category key is written, but left empty.
    EXPECT_EQ(canal.value(QStringLiteral("Channel_chaStrCategory")).toString(), QString());
    EXPECT_TRUE(canal.contains(QStringLiteral("Channel_chaStrCategory")));

    // The same presets again: every patch is already there, with the same numbers.
    const Synthes::Bilan encore = creer(Lecteur::serum, presets);
    EXPECT_EQ(encore.faits, 0);
    EXPECT_EQ(encore.deja, 8);
    EXPECT_TRUE(encore.noms.isEmpty());
    // Counting looks at the unnumbered destinations ("pad" is left out: whether
    // "pad.patch" meets "Pad.patch" is the file system's letter case).
    EXPECT_EQ(Synthes::nouveaux(Lecteur::serum, presets.mid(2)), 0);
}

TEST_F(CreationSynthes, FailedPresetsLeaveNothingAndTheRunGoesOn)
{
    // The reference lies directly at the library root.
    sx::ecrire(racine(), sx::reference(QStringLiteral("REF SERUM")));
    Preset illisible = serum(QStringLiteral("Illisible"));
    // Points at a path never written, so reading fails.
    illisible.fichier = home.home(QStringLiteral("absent.fxp"));
    Preset pasFxp = serum(QStringLiteral("Pas FXP"));
    // Overwrites the kFxp content with bytes that are not a preset file.
    home.write(*pasFxp.fichier, "not a preset");
    const Synthes::Bilan b = creer(Lecteur::serum, {illisible, pasFxp, serum(QStringLiteral("Bon"))});
    EXPECT_EQ(b.faits, 1);
    // Each error reads "name : message", in input order, and the run still writes "Bon".
    EXPECT_EQ(b.erreurs, (QStringList{QStringLiteral("Illisible : préréglage illisible"), QStringLiteral("Pas FXP : préréglage illisible")}));
    EXPECT_EQ(b.noms, QStringList{QStringLiteral("Bon")});
    // Nothing else below the maker folder: no half-written bundle, no temporary.
    EXPECT_EQ(px::everything(serumDir()), (QStringList{QStringLiteral("Pads"), QStringLiteral("Pads/Bon.patch"),
                                             QStringLiteral("Pads/Bon.patch/#Root.cst"), QStringLiteral("Pads/Bon.patch/data.plist")}));
    // A second run does not count the failures as made.
    EXPECT_EQ(creer(Lecteur::serum, {illisible, pasFxp}).deja, 0);

    // A reference whose strip holds no state: every preset fails with the format error.
    px::writeReference(racine(), QStringLiteral("REF KEYSCAPE"), px::insert(0));
    // The only preset fails against a reference without state.
    Preset k{QStringLiteral("Grand"), QStringLiteral("Pianos"), QStringLiteral("piano")};
    k.bloc = QByteArray("<SynthEngine/></SynthEngine>");
    EXPECT_EQ(creer(Lecteur::keyscape, {k}).erreurs, QStringList{QStringLiteral("Grand : format inattendu")});
    // When every preset fails, not even the player's maker folder is created.
    EXPECT_FALSE(QFileInfo::exists(tt::joinPath(racine(), QStringLiteral("Spectrasonics"))));
}

TEST_F(CreationSynthes, NoReferenceEmptyListAndProgress)
{
    const Synthes::Bilan sans = creer(Lecteur::glass, {serum(QStringLiteral("A"))});
    // Without a reference the run stops at once: one error, no counts and no progress at all.
    EXPECT_EQ(sans, (Synthes::Bilan{0, 0, {QStringLiteral("patch de référence introuvable")}, {}}));
    EXPECT_TRUE(appels.isEmpty());

    sx::ecrire(racine(), sx::reference(QStringLiteral("REF SERUM")));
    // An empty list gives an empty `Bilan`, yet progress is still posted once as 0 of 0.
    EXPECT_EQ(creer(Lecteur::serum, {}), Synthes::Bilan{});
    EXPECT_EQ(appels, (QList<Appel>{{0, 0}}));

    QList<Preset> presets;
    for (int i = 0; i < 25; ++i)
        presets.append(serum(QStringLiteral("P%1").arg(i)));
    EXPECT_EQ(creer(Lecteur::serum, presets).faits, 25);
    // With 25 presets, calls come at the start, at every 10 done, and at the end.
    EXPECT_EQ(appels, (QList<Appel>{{0, 25}, {10, 25}, {20, 25}, {25, 25}}));

    // Without a progress function nothing is posted.
    EXPECT_EQ(Synthes::creer(Lecteur::serum, presets).deja, 25);
}

TEST_F(CreationSynthes, ArturiaPresetsTakeTheirInstrumentsIdentity)
{
    // The shared reference lies in the patch library; "Beta" has a dedicated one
    // in the resources.
    sx::ecrire(racine(), sx::reference(QStringLiteral("REF PIGMENTS")));
    // Dedicated reference for "Beta": a copy of the shared one under its own name, with its own
    // state name and a Controller State that begins with "ref" before the marker.
    sx::Reference dediee = sx::reference(QStringLiteral("REF PIGMENTS"));
    dediee.nom = QStringLiteral("REF ARTURIA BETA");
    dediee.etat.insert(QStringLiteral("name"), QStringLiteral("Beta ref"));
    dediee.etat.insert(QStringLiteral("Controller State"), QByteArray("ref 29 __STATE__RESERVED__MIDICONFIG cc"));
    sx::ecrire(tt::resourcesPath(QStringLiteral("Synthes")), dediee);

    // Each preset's file holds "state\n"; its `dossier` and plugin both name the instrument, and
    // `sousType` is stored for the subtype.
    const auto preset = [&](const QString& nom, const QString& instrument, quint32 fabricant, quint32 sousType) {
        Preset p{nom, QStringLiteral("Keys"), QStringLiteral("piano")};
        p.fichier = home.write(home.home(QStringLiteral("arturia/%1").arg(nom)), "state\n");
        p.dossier = instrument;
        p.plugin = NKS::Plugin{fabricant, instrument};
        p.sousType = sousType;
        return p;
    };
    const Synthes::Bilan b = creer(Lecteur::arturia, {preset(QStringLiteral("Alpha Keys"), QStringLiteral("Alpha"), 0x41727475, 0x416C7068),
                                                       preset(QStringLiteral("Beta Keys"), QStringLiteral("Beta"), 0x41727475, 0x42657461)});
    ASSERT_EQ(b.faits, 2) << b.erreurs.join(u'\n').toStdString();

    const QString alpha = tt::joinPath(racine(), QStringLiteral("Arturia/Alpha/Keys/Alpha Keys.patch"));
    const QVariantMap ea = px::pluginStateOf(alpha);
    // Maker and subtype come from the preset's plugin and `sousType`. The name comes from the
    // preset, since "Alpha" has no dedicated reference.
    EXPECT_EQ(ea.value(QStringLiteral("manufacturer")).toLongLong(), 0x41727475);
    EXPECT_EQ(ea.value(QStringLiteral("subtype")).toLongLong(), 0x416C7068);
    EXPECT_EQ(ea.value(QStringLiteral("name")).toString(), QStringLiteral("Alpha Keys"));
    EXPECT_FALSE(ea.contains(QStringLiteral("data")));
    // In the bundle's #Root.cst, the 12 bytes at offset 156 from the located state chunk must hold
    // `NKS::champNom` of the instrument.
    const QByteArray cst = tt::test::readFile(QDir(alpha).filePath(QStringLiteral("#Root.cst")));
    const qint64 chunk = Synthes::localiserEtat(cst)->chunk();
    EXPECT_EQ(cst.mid(chunk + 156, 12), NKS::champNom(QStringLiteral("Alpha")));

    const QVariantMap eb = px::pluginStateOf(tt::joinPath(racine(), QStringLiteral("Arturia/Beta/Keys/Beta Keys.patch")));
    // With the dedicated reference, the reference's name is kept. In Controller State the part
    // before the marker is replaced by the preset file's content without its trailing newline.
    EXPECT_EQ(eb.value(QStringLiteral("name")).toString(), QStringLiteral("Beta ref"));
    EXPECT_EQ(eb.value(QStringLiteral("Controller State")).toByteArray(), QByteArray("state 29 __STATE__RESERVED__MIDICONFIG cc"));
}

// Each shipped reference holds what its player's rule needs: one patch per player.
TEST_F(CreationSynthes, EveryShippedReferenceServesItsPlayer)
{
    // Copies every shipped resource file from the source tree into the temporary resources folder.
    QDir().mkpath(tt::resourcesPath(QStringLiteral("Synthes")));
    for (const QString& f : sx::resourceFiles())
        home.write(tt::resourcesPath(f), tt::test::readFile(QStringLiteral(TT_SOURCE_DIR "/resources/") + f));

    const auto avecFichier = [&](const QString& nom, const QByteArray& contenu) {
        Preset p{QStringLiteral("Essai"), QStringLiteral("Divers"), QString()};
        p.fichier = home.write(home.home(QStringLiteral("presets/") + nom), contenu);
        return p;
    };
    // One preset per player, each carrying the field that player's rule reads: a file, a `bloc`,
    // `lib`, `knobs` or `pieces`.
    QHash<Lecteur, Preset> presets;
    presets.insert(Lecteur::serum, avecFichier(QStringLiteral("a.fxp"), kFxp));
    presets.insert(Lecteur::pigments, avecFichier(QStringLiteral("b"), "state"));
    Preset arturia = avecFichier(QStringLiteral("c"), "state");
    arturia.plugin = NKS::Plugin{0x41727475, QStringLiteral("Alpha")};
    presets.insert(Lecteur::arturia, arturia);
    Preset keyscape{QStringLiteral("Essai"), QStringLiteral("Divers"), QStringLiteral("piano")};
    keyscape.bloc = QByteArray("<SynthEngine patch=\"Grand\"></SynthEngine>");
    presets.insert(Lecteur::keyscape, keyscape);
    Preset traveler = keyscape;
    traveler.bloc = QByteArray("<TravelerParams presetName=\"Essai\"></TravelerParams>");
    presets.insert(Lecteur::traveler, traveler);
    presets.insert(Lecteur::modo, avecFichier(QStringLiteral("d.mb2"), "<MODOBASS preset=\"x\" volume=\"1\"><BASS model=\"2\"/></MODOBASS>"));
    presets.insert(Lecteur::decent, avecFichier(QStringLiteral("e.dspreset"), "<DecentSampler/>"));
    Preset ezkeys = keyscape;
    ezkeys.lib = QStringLiteral("Grand");
    ezkeys.knobs = {{1, 0.5}};
    presets.insert(Lecteur::ezkeys, ezkeys);
    Preset ezdrummer = ezkeys;
    ezdrummer.pieces = {{QStringLiteral("Kick"), QStringLiteral("Kick 2")}};
    presets.insert(Lecteur::ezdrummer, ezdrummer);
    Preset engine = avecFichier(QStringLiteral("f.epi"), "inst engine.audio.Lib/");
    engine.lib = QStringLiteral("Presets/f.epi");
    presets.insert(Lecteur::engine, engine);
    presets.insert(Lecteur::glass, avecFichier(QStringLiteral("g.crow"), R"({"dsp_settings":{"x":1}})"));

    // Each player writes its single preset with no progress function, and the written state must
    // carry the preset's name.
    for (Lecteur l : Synthes::lecteurs()) {
        const Synthes::Bilan b = Synthes::creer(l, {presets.value(l)});
        EXPECT_EQ(b.faits, 1) << Synthes::id(l).toStdString() << ": " << b.erreurs.join(u'\n').toStdString();
        const QVariantMap etat = px::pluginStateOf(Synthes::destination(l, presets.value(l)));
        EXPECT_EQ(etat.value(QStringLiteral("name")).toString(), QStringLiteral("Essai")) << Synthes::id(l).toStdString();
    }
    QCoreApplication::processEvents();
}
