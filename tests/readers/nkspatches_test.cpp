/*
 * Tests the conversion of NKS presets into Logic patches, in two parts. The first part is
 * NKS::etat, which pulls a plugin state out of a preset file's PCHK chunk. The second is
 * NKS::creer, which copies a reference patch once per preset, putting in the preset's state, name,
 * maker code, magic and category. Helpers build preset files under a TempHome, write the reference
 * patch into the resources folder, and run a bank while recording its progress calls. Each test
 * checks three things: the returned Bilan, the files left on disk, and the (done, total) progress
 * pairs. creer writes nothing until a reference patch and a plugin are both present.
 */
#include "readers/nkspatches.h"

#include "readers/nksbanques.h"

#include "library/bibliotheque.h"
#include "patches/octets.h"
#include "patches/patchssine.h"
#include "platform/plist.h"
#include "platform/registry.h"
#include "support/nksfixtures.h"
#include "support/pluginfixtures.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace tt::test;
namespace px = tt::test::plugins;
using NKS::Banque;
using NKS::Format;
using NKS::Plugin;
using NKS::Preset;
using Synthes::Bilan;

namespace {

// The magic shared by the bank and every preset; written patches carry it as their Audio Unit
// subtype and again in the chunk header.
const quint32 kMagic = nks::code("Abcd");
// The bank's plugin. Its fabricant code becomes the patch's manufacturer, and its name is cut to
// 11 characters plus a NUL in the chunk header.
const Plugin kPlugin{nks::code("Acme"), QStringLiteral("Acme Synthesizer")};

// A preset file made of a "PCHK" chunk holding the body.
QByteArray avecCorps(const QByteArray& corps)
{
    // The case "PCHK of 4 bytes" below shows that versionne("") alone makes a four-byte chunk, so
    // any body comes after those four bytes.
    return nks::fichier({{"PCHK", nks::versionne(corps)}});
}

void ecrire64(QByteArray& octets, qint64 position, qint64 valeur)
{
    // Writes eight bytes in little-endian order with no bounds check, so callers must keep
    // position + 8 within the array.
    qToLittleEndian<qint64>(valeur, octets.data() + position);
}

// Deterministic filler whose byte i is (i * 7 + graine) mod 256, e.g. i = 3, graine = 0 gives 21.
// Tests can then splice markers in and predict the exact bytes expected back.
QByteArray octetsNumerotes(qsizetype n, int graine = 0)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char((i * 7 + graine) & 0xFF);
    return b;
}

// The state the reference patch's Audio Unit carries.
QVariantMap etatReference()
{
    // Written patches must replace name, manufacturer and subtype, drop "data" and keep "type";
    // WritesStateIdentityAndCategory checks each key against this map.
    return {{QStringLiteral("jucePluginState"), QByteArray("reference state")},
            {QStringLiteral("name"), QStringLiteral("REF NKS")},
            {QStringLiteral("manufacturer"), qint64(nks::code("TEST"))},
            {QStringLiteral("subtype"), qint64(nks::code("SYNT"))},
            {QStringLiteral("type"), qint64(nks::code("aumu"))},
            {QStringLiteral("version"), qint64(0)},
            {QStringLiteral("data"), QByteArray("old program")}};
}

// Writes the reference patch where the application looks for it.
QString poserReference(const QByteArray& chunks = px::stateChunk(etatReference()))
{
    // Defaults to a usable state chunk; UnusableReferenceLeavesNothingBehind passes broken chunks
    // instead. The "Synth" category lets tests see that written patches clear it.
    return px::writeReference(tt::resourcesPath(QStringLiteral("Synthes")), QStringLiteral("REF NKS"), chunks,
                              {{QStringLiteral("Channel_chaStrCategory"), QStringLiteral("Synth")}});
}

// A preset of the bank, its file written below the home folder.
Preset preset(const TempHome& home, const QString& nom, const QByteArray& fichier, const QString& categorie = "Leads",
              std::optional<Format> format = Format::juceVST2)
{
    // The file lands at presets/<categorie>/<nom>.nksf under the home folder. Passing std::nullopt
    // as format makes a preset that creer neither writes nor reports.
    Preset p{.fichier = home.write(QStringLiteral("presets/%1/%2.nksf").arg(categorie, nom), fichier),
             .nom = nom, .editeur = "Acme", .banque = "Vintage", .categorie = categorie, .famille = "synth_lead",
             .magic = kMagic, .format = format};
    return p;
}

Banque banque(QList<Preset> presets)
{
    // A bank with kPlugin set; tests reset plugin to check that creer refuses to run without one.
    return Banque{.magic = kMagic, .editeur = "Acme", .banque = "Vintage", .presets = std::move(presets), .plugin = kPlugin};
}

// Runs a bank and collects the progress calls that reach the main thread.
std::pair<Bilan, QList<std::pair<qint64, qint64>>> executer(const Banque& b)
{
    QList<std::pair<qint64, qint64>> appels;
    // The callback only appends; the pairs are compared against exact lists afterwards.
    const Bilan bilan = NKS::creer(b, [&](qint64 fait, qint64 total) { appels.append({fait, total}); });
    // Progress calls are posted to the main thread, so without delivering posted events here
    // appels would still be empty on return.
    QCoreApplication::sendPostedEvents();
    return {bilan, appels};
}

QString ligne(const QString& nom, Synthes::Erreur::Cas cas)
{
    // Per-preset failures appear in the report as "name : description".
    return nom + QStringLiteral(" : ") + Synthes::Erreur(cas).description();
}

} // namespace

TEST(NksState, FromThePresetChunk)
{
    // A VST 3 preset file whose component state is `comp`, after another entry.
    const auto vst3 = [](const QByteArray& comp) {
        // The "Cont" entry comes first so that the reader has to walk past it to find "Comp".
        return nks::fichierVST3({{"Cont", "controller state"}, {"Comp", comp}});
    };
    // A VC2! body is returned whole, including the 996 filler bytes after the tag.
    const QByteArray vc2 = nks::etatVC2(octetsNumerotes(996));
    QByteArray prive = octetsNumerotes(500);
    // The marker at 400 gives a state of 392 bytes (see the table below). The cut falls eight
    // bytes before "JUCEPrivateData".
    prive.replace(400, 15, "JUCEPrivateData");
    QByteArray priveTot = octetsNumerotes(500, 3);
    // The marker at 5 would give a cut at 5 - 8 = -3, so the state is kept whole instead.
    priveTot.replace(5, 15, "JUCEPrivateData");
    QByteArray priveA8 = octetsNumerotes(100, 5);
    // The marker at 8 gives a cut at 8 - 8 = 0, so a found but empty state is returned, which is
    // distinct from nullopt.
    priveA8.replace(8, 15, "JUCEPrivateData");

    const QByteArray bon = vst3("component");
    // The VST3 header stores the chunk list's offset as a little-endian 64-bit value at byte 40.
    const qint64 liste = qFromLittleEndian<qint64>(bon.constData() + 40);
    const auto modifie = [&](qint64 position, qint64 valeur) {
        QByteArray b = bon;
        ecrire64(b, position, valeur);
        return b;
    };
    // The list starts with a four-byte tag and a four-byte count, then 20-byte entries. Each entry
    // is a four-byte id, a 64-bit offset at +4 and a 64-bit size at +12. comp is therefore the
    // start of the second entry.
    const qint64 comp = liste + 8 + 20; // the second entry
    QByteArray pasDeComp = bon;
    // Renaming the id leaves the layout intact, so only the lookup by "Comp" fails.
    pasDeComp.replace(comp, 4, "Cmop");
    QByteArray pasDeListe = bon;
    pasDeListe.replace(liste, 4, "Lst ");
    // No "Comp" and a count far beyond the bytes: the walk stops at the end.
    QByteArray compteEnorme = pasDeComp;
    // The count is 0xFFFFFFFF but the bytes hold two entries. The walk must end at the data's end
    // and answer nullopt rather than read past it.
    qToLittleEndian<quint32>(0xFFFFFFFF, compteEnorme.data() + liste + 4);
    QByteArray compteCourt = bon;
    // A count of 1 hides the "Comp" entry, which sits second, even though its bytes are present.
    qToLittleEndian<quint32>(1, compteCourt.data() + liste + 4);
    // A bare 48-byte header whose list offset reads 0, which is refused like an explicit offset of
    // 0.
    QByteArray enteteSeule = QByteArray("VST3") + QByteArray(44, '\0');

    struct Cas {
        const char* nom;
        QByteArray fichier;
        std::optional<QByteArray> attendu;
    };
    // nullopt means no state was found. An empty QByteArray, as in the case of the marker at 8,
    // means a state was found that is empty.
    const QList<Cas> cas = {
        {"VC2! body, whole", avecCorps(vc2), vc2},
        {"VC2! alone", avecCorps("VC2!"), QByteArray("VC2!")},
        {"component state", avecCorps(bon), QByteArray("component")},
        {"private data at 400 of 500", avecCorps(vst3(prive)), prive.first(392)},
        {"private data at 5: kept whole", avecCorps(vst3(priveTot)), priveTot},
        {"private data at 8: nothing left", avecCorps(vst3(priveA8)), QByteArray()},
        {"no Comp entry", avecCorps(pasDeComp), std::nullopt},
        {"Comp beyond the count", avecCorps(compteCourt), std::nullopt},
        {"list offset 0", avecCorps(modifie(40, 0)), std::nullopt},
        {"list offset negative", avecCorps(modifie(40, -8)), std::nullopt},
        {"list offset past the end", avecCorps(modifie(40, bon.size() - 7)), std::nullopt},
        {"list offset of 2^63 - 1", avecCorps(modifie(40, std::numeric_limits<qint64>::max())), std::nullopt},
        {"no List tag", avecCorps(pasDeListe), std::nullopt},
        {"entries past the end", avecCorps(compteEnorme), std::nullopt},
        {"component offset negative", avecCorps(modifie(comp + 4, -1)), std::nullopt},
        {"component size 0", avecCorps(modifie(comp + 12, 0)), std::nullopt},
        {"component size negative", avecCorps(modifie(comp + 12, -5)), std::nullopt},
        {"component past the end", avecCorps(modifie(comp + 12, bon.size())), std::nullopt},
        {"component offset of 2^63 - 1", avecCorps(modifie(comp + 4, std::numeric_limits<qint64>::max())), std::nullopt},
        {"VST3 of 48 bytes", avecCorps(enteteSeule), std::nullopt},
        {"other state", avecCorps("FXB1 and more bytes"), std::nullopt},
        {"PCHK of 4 bytes", nks::fichier({{"PCHK", nks::versionne("")}}), std::nullopt},
        {"no PCHK", nks::fichier({{"NISI", nks::versionne("VC2!")}}), std::nullopt},
        {"not a preset file", vc2, std::nullopt},
    };
    // The case name is streamed into the failure message so a failing row can be identified.
    for (const Cas& c : cas)
        EXPECT_EQ(NKS::etat(c.fichier), c.attendu) << c.nom;

    TempHome home;
    // etatFichier reads the file and gives the same answer as etat on its bytes.
    EXPECT_EQ(NKS::etatFichier(home.write("a.nksf", avecCorps(bon))), QByteArray("component"));
    // A missing file gives nullopt, not an empty state.
    EXPECT_EQ(NKS::etatFichier(home.home("missing.nksf")), std::nullopt);
}

TEST(NksPatches, ReferenceAndPlugInRequired)
{
    TempHome home;
    const Banque b = banque({preset(home, "Saw", avecCorps(nks::etatVC2()))});
    // A missing reference and a missing plugin give the same single error, with no per-preset
    // lines.
    const QString erreur = Synthes::Erreur(Synthes::Erreur::Cas::reference).description();
    const Bilan attendu{.erreurs = {erreur}};

    // The reference is looked up under the resources path at Synthes/REF NKS.patch.
    EXPECT_EQ(NKS::reference(), tt::resourcesPath(QStringLiteral("Synthes/REF NKS.patch")));
    auto [sansReference, appels] = executer(b);
    EXPECT_EQ(sansReference, attendu);
    // The refusal happens before any progress call, not even (0, total).
    EXPECT_TRUE(appels.isEmpty()) << "no progress without a reference";

    poserReference();
    Banque sansPlugin = b;
    // With the reference now present, only the missing plugin can cause this refusal.
    sansPlugin.plugin.reset();
    auto [rapport, aucun] = executer(sansPlugin);
    EXPECT_EQ(rapport, attendu);
    EXPECT_TRUE(aucun.isEmpty());

    {
        tt::Roots sansRessources = home.roots();
        sansRessources.resources.clear();
        // ScopedServices puts the roots back when the block ends, so later lines see the TempHome
        // roots again.
        tt::ScopedServices scope;
        scope.set(sansRessources);
        EXPECT_EQ(NKS::reference(), std::nullopt);
        EXPECT_EQ(executer(b).first, attendu);
    }
    // None of the three refused runs created the Logic library root.
    EXPECT_FALSE(QFileInfo::exists(Bibliotheque::racineLogic()));
}

TEST(NksPatches, WritesStateIdentityAndCategory)
{
    TempHome home;
    poserReference();
    // A VC2 state of 1000 filler bytes must come back byte for byte.
    const QByteArray vc2 = nks::etatVC2(octetsNumerotes(1000));
    QByteArray comp = octetsNumerotes(300, 1);
    // The marker at 200 means the expected state is the first 192 bytes (200 - 8).
    comp.replace(200, 15, "JUCEPrivateData");
    const Banque b = banque({
        preset(home, "Saw 1", avecCorps(vc2)),
        preset(home, "Glass/Pad: 2", avecCorps(nks::fichierVST3({{"Comp", comp}})), "Pads", Format::juceVST3),
    });
    const auto [bilan, appels] = executer(b);
    EXPECT_EQ(bilan, (Bilan{.faits = 2, .noms = {"Saw 1", "Glass/Pad: 2"}}));
    // Two presets give one call at the start and one at the end, with no tenth-step call in
    // between.
    EXPECT_EQ(appels, (QList<std::pair<qint64, qint64>>{{0, 2}, {2, 2}}));

    const QString racine = Bibliotheque::racineLogic();
    // Bundles go under maker/bank/category. Each holds exactly #Root.cst and data.plist, and no
    // other file is created.
    EXPECT_EQ(px::everything(racine), (QStringList{"Acme", "Acme/Vintage", "Acme/Vintage/Leads", "Acme/Vintage/Leads/Saw 1.patch",
                                             "Acme/Vintage/Leads/Saw 1.patch/#Root.cst",
                                             "Acme/Vintage/Leads/Saw 1.patch/data.plist", "Acme/Vintage/Pads",
                                             "Acme/Vintage/Pads/Glass-Pad- 2.patch",
                                             "Acme/Vintage/Pads/Glass-Pad- 2.patch/#Root.cst",
                                             "Acme/Vintage/Pads/Glass-Pad- 2.patch/data.plist"}));

    const QList<std::pair<int, QByteArray>> attendus = {{0, vc2}, {1, comp.first(192)}};
    for (const auto& [i, etat] : attendus) {
        const Preset& p = b.presets[i];
        const QString bundle = NKS::destination(p);
        QFile fcst(bundle + QStringLiteral("/#Root.cst"));
        ASSERT_TRUE(fcst.open(QIODevice::ReadOnly));
        const QByteArray cst = fcst.readAll();
        // localiserEtat finds the state inside #Root.cst. The identity fields sit at fixed
        // distances before its start: the name at -52, the maker at -40 and the magic at -32.
        const auto place = Synthes::localiserEtat(cst);
        ASSERT_TRUE(place) << p.nom.toStdString();
        const QVariantMap au = px::pluginStateOf(bundle);
        EXPECT_EQ(au.value("jucePluginState").toByteArray(), etat);
        EXPECT_EQ(au.value("name").toString(), p.nom);
        EXPECT_EQ(au.value("manufacturer").toLongLong(), qint64(kPlugin.fabricant));
        EXPECT_EQ(au.value("subtype").toLongLong(), qint64(kMagic));
        // The reference's "data" entry ("old program") must be dropped, not carried over.
        EXPECT_FALSE(au.contains("data"));
        EXPECT_EQ(au.value("type").toLongLong(), qint64(nks::code("aumu"))) << "other keys stay";
        // The identity in the chunk's header.
        EXPECT_EQ(cst.mid(place->debut - 52, 12), QByteArray("Acme Synthe") + '\0');
        EXPECT_EQ(Octets::u32(cst, place->debut - 40), kPlugin.fabricant);
        EXPECT_EQ(Octets::u32(cst, place->debut - 32), kMagic);

        const QVariantMap canal = px::channelOf(bundle);
        EXPECT_EQ(canal.value("Channel_name").toString(), p.nom);
        // The reference's "Synth" category is cleared to an empty string, not replaced by the
        // preset's category.
        EXPECT_EQ(canal.value("Channel_chaStrCategory"), QVariant(QString()));
    }
}

TEST(NksPatches, SkipsAndFailuresInOneRun)
{
    TempHome home;
    poserReference();
    const QByteArray vc2 = avecCorps(nks::etatVC2());
    // Expected outcomes: two presets are done. "No Format" is left out of the report. "Listed" is
    // named in b.deja. "Existing" finds its destination taken. "Gone" loses its file. "No Comp"
    // has no readable state.
    QList<Preset> presets = {
        preset(home, "Done", vc2),
        preset(home, "No Format", vc2, "Leads", std::nullopt),
        preset(home, "Listed", vc2),
        preset(home, "Existing", vc2),
        preset(home, "Gone", vc2),
        preset(home, "No Comp", avecCorps(nks::fichierVST3({{"Cont", "x"}})), "Leads", Format::juceVST3),
        preset(home, "Also Done", vc2, "Bass"),
    };
    // Deleting the file makes "Gone" fail with a file error rather than be skipped.
    QFile::remove(presets[4].fichier);
    Banque b = banque(presets);
    // A preset listed in deja is not counted in the report at all; deja = 1 below comes from
    // "Existing".
    b.deja = {presets[2].fichier};
    // What stands at a destination is never touched.
    const QString existant = home.write(NKS::destination(presets[3]) + QStringLiteral("/mine.txt"), "keep me");

    const auto [bilan, appels] = executer(b);
    // "No Comp" has a VST3 file without a "Comp" entry and reports the same file error as the
    // deleted "Gone".
    EXPECT_EQ(bilan, (Bilan{.faits = 2, .deja = 1,
                            .erreurs = {ligne("Gone", Synthes::Erreur::Cas::fichier),
                                        ligne("No Comp", Synthes::Erreur::Cas::fichier)},
                            .noms = {"Done", "Also Done"}}));
    EXPECT_EQ(appels, (QList<std::pair<qint64, qint64>>{{0, 5}, {5, 5}}));
    QFile f(existant);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
    // A preset with no format leaves no bundle behind.
    EXPECT_FALSE(QFileInfo::exists(NKS::destination(presets[1])));
    EXPECT_FALSE(QFileInfo::exists(NKS::destination(presets[2])));
    EXPECT_FALSE(QFileInfo::exists(NKS::destination(presets[4])));

    // Run again: what was written is now there.
    b.deja.clear();
    // Removing index 5 before index 4 keeps the indices valid; this drops "No Comp" and "Gone".
    b.presets.removeAt(5);
    b.presets.removeAt(4);
    // nouveaux counts only "Listed": the three presets already written have destinations, and "No
    // Format" never counts.
    EXPECT_EQ(NKS::nouveaux(b), 1) << "only Listed remains";
    const auto [encore, _] = executer(b);
    // Presets whose destination exists count in deja, so the three written in the first run give
    // deja = 3.
    EXPECT_EQ(encore, (Bilan{.faits = 1, .deja = 3, .noms = {"Listed"}}));

    // Nothing to do: one progress call (0, 0) and an empty report.
    b.deja = {b.presets[0].fichier, b.presets[2].fichier, b.presets[3].fichier, b.presets[4].fichier};
    const auto [rien, unSeul] = executer(b);
    EXPECT_EQ(rien, Bilan{});
    // Even with nothing to do, one (0, 0) call is made.
    EXPECT_EQ(unSeul, (QList<std::pair<qint64, qint64>>{{0, 0}}));
}

TEST(NksPatches, ProgressEveryTenPresets)
{
    TempHome home;
    poserReference();
    QList<Preset> presets;
    for (int i = 0; i < 25; ++i)
        presets.append(preset(home, QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), avecCorps(nks::etatVC2())));
    const auto [bilan, appels] = executer(banque(presets));
    EXPECT_EQ(bilan.faits, 25);
    // Progress comes at the start, after every tenth preset, and once at the end: 25 gives 0, 10,
    // 20, 25.
    EXPECT_EQ(appels, (QList<std::pair<qint64, qint64>>{{0, 25}, {10, 25}, {20, 25}, {25, 25}}));
}

TEST(NksPatches, UnusableReferenceLeavesNothingBehind)
{
    TempHome home;
    const QString racine = Bibliotheque::racineLogic();
    const Banque b = banque({preset(home, "One", avecCorps(nks::etatVC2())), preset(home, "Two", avecCorps(nks::etatVC2()))});
    // An unusable reference gives a format error for each preset instead of one bank-wide error.
    const QStringList erreurs = {ligne("One", Synthes::Erreur::Cas::format), ligne("Two", Synthes::Erreur::Cas::format)};
    // The root is made beforehand so that "nothing written" shows as an empty listing rather than
    // a missing folder.
    QDir().mkpath(racine);

    struct Cas {
        const char* nom;
        QByteArray chunks;
    };
    QByteArray incoherent = px::stateChunk(etatReference());
    // The state chunk keeps its content but loses its four-byte tag.
    incoherent.replace(0, 4, "XXXX");
    const QList<Cas> cas = {
        {"no state", px::insert(1)},
        {"state chunk without its tag", incoherent},
        {"state too near the start", QByteArray()},
    };
    for (const Cas& c : cas) {
        // Clears the previous case's reference so that each case writes its own.
        QDir(tt::resourcesPath(QStringLiteral("Synthes"))).removeRecursively();
        const QString ref = poserReference(c.chunks);
        if (c.chunks.isEmpty()) {
            // "<?xml" at offset 100 of the strip: fewer than 208 bytes from the start.
            QFile f(ref + QStringLiteral("/#Root.cst"));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray octets = f.readAll();
            octets.replace(100, 5, "<?xml");
            f.seek(0);
            f.write(octets);
        }
        const auto [bilan, appels] = executer(b);
        EXPECT_EQ(bilan, Bilan{.erreurs = erreurs}) << c.nom;
        // No partial bundle or folder remains under the root after the failure.
        EXPECT_EQ(px::everything(racine), QStringList{}) << c.nom;
    }
}

TEST(NksPatches, TheShippedReferenceServes)
{
    TempHome home;
    const QString bundle = QStringLiteral("Synthes/REF NKS.patch/");
    // Copies the reference shipped in the source tree instead of the generated one, to check that
    // the real file works.
    for (const char* f : {"#Root.cst", "data.plist"})
        home.write(tt::resourcesPath(bundle + QLatin1String(f)),
                   tt::test::readFile(QStringLiteral(TT_SOURCE_DIR "/resources/") + bundle + QLatin1String(f)));
    const QByteArray vc2 = nks::etatVC2(octetsNumerotes(64));
    const Banque b = banque({preset(home, "One", avecCorps(vc2)),
                             preset(home, "Two", avecCorps(nks::fichierVST3({{"Comp", "component"}})), "Pads",
                                    Format::juceVST3)});
    const auto [bilan, _] = executer(b);
    // The shipped reference accepts both a VST2 body (VC2!) and a VST3 component state.
    EXPECT_EQ(bilan, (Bilan{.faits = 2, .noms = {"One", "Two"}}));
    const QVariantMap un = px::pluginStateOf(NKS::destination(b.presets[0]));
    EXPECT_EQ(un.value("jucePluginState").toByteArray(), vc2);
    EXPECT_EQ(un.value("manufacturer").toLongLong(), qint64(kPlugin.fabricant));
    EXPECT_FALSE(un.contains("data"));
    EXPECT_EQ(px::pluginStateOf(NKS::destination(b.presets[1])).value("jucePluginState").toByteArray(),
              QByteArray("component"));
}

TEST(NksPatches, RefusesADestinationBehindALink)
{
    TempHome home;
    poserReference();
    const QString racine = Bibliotheque::racineLogic();
    QDir().mkpath(racine);
    QDir().mkpath(home.home(QStringLiteral("Outside")));
    // Acme, the first folder of every destination, is a link leading outside the library.
    ASSERT_TRUE(QFile::link(home.home(QStringLiteral("Outside")), tt::joinPath(racine, QStringLiteral("Acme"))));
    const Banque b = banque({preset(home, "Saw", avecCorps(nks::etatVC2()))});
    const auto [bilan, _] = executer(b);
    EXPECT_EQ(bilan, (Bilan{.erreurs = {QStringLiteral("Saw : ")
                                        + PatchsSINE::Erreur(PatchsSINE::Erreur::Cas::destination).description()}}));
    // Nothing was written through the link.
    EXPECT_EQ(px::everything(home.home(QStringLiteral("Outside"))), QStringList{});
}
