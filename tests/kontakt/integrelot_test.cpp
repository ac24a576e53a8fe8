// The hosted Kontakt batch: one unit for the whole list, one load per instrument
// whose patch does not exist, real patch bundles written from the unit's state.

#include "integrescene.h"

#include "kontakt/logiccapturer.h"

#include "library/bibliotheque.h"
#include "patches/empreinte.h"
#include "readers/creationkontakt.h"
#include "support/kontaktgabarit.h"
#include "support/pluginfixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <tuple>

using namespace tt;
using test::IntegreScene;
using Resultat = KontaktIntegre::Resultat;
using Options = sim::KontaktUnitOptions;
namespace px = tt::test::plugins;

namespace {

// State that one batch run fills through its callbacks. fini is set by the end callback,
// finAvantRetour records whether that happened before lot returned, and etapes stores each
// progress call as (number, total, name).
struct Essai {
    bool fini = false;
    bool finAvantRetour = false;
    Resultat resultat;
    QStringList logs;
    QList<std::tuple<qint64, qint64, QString>> etapes;
};

// Runs a batch to its end.
std::shared_ptr<Essai> lancer(const QList<Patch>& patches, const CancelToken& annulation = {})
{
    // Each callback captures its own copy of this shared pointer, so the Essai lives as long as
    // any callback does, not just as long as this frame.
    auto e = std::make_shared<Essai>();
    KontaktIntegre::lot(
        patches, [e](const QString& l) { e->logs << l; },
        [e](qint64 numero, qint64 total, const QString& nom) { e->etapes << std::make_tuple(numero, total, nom); }, annulation,
        [e](const Resultat& r) {
            // The end callback must fire exactly once. A second call fails here before it
            // overwrites the first result.
            EXPECT_FALSE(e->fini) << "one end only";
            e->resultat = r;
            e->fini = true;
        });
    // This is read right after lot returns. The empty-list test expects false, so even a batch
    // with nothing to do must end later, not inside the call.
    e->finAvantRetour = e->fini;
    // If attendre gives up, only this expectation fails. e is still returned, holding default
    // values.
    EXPECT_TRUE(test::attendre([e] { return e->fini; }));
    return e;
}

// Builds the progress calls a batch should make: 1-based number, total equal to the list size,
// then the name. For example {"A","B"} gives (1,2,"A") and (2,2,"B"). Tests take .mid(0,k) when
// the batch stops after k instruments.
QList<std::tuple<qint64, qint64, QString>> etapes(const QStringList& noms)
{
    QList<std::tuple<qint64, qint64, QString>> out;
    for (qsizetype i = 0; i < noms.size(); ++i)
        out << std::make_tuple(qint64(i + 1), qint64(noms.size()), noms.at(i));
    return out;
}

// The instrument file of the latest request.
QString demande()
{
    // The request file's first line is the instrument path. When the file cannot be opened the
    // result is an empty string, so every endsWith check on it is false.
    QFile f(LogicCapturer::nextFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readLine()).trimmed() : QString();
}

void ecrireReponse(const QByteArray& octets)
{
    // Truncate makes sure any earlier answer is replaced whole rather than partly overwritten.
    QFile f(LogicCapturer::chargeFile());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(octets);
}

class KontaktIntegreLot : public ::testing::Test {
protected:
    // The fingerprint cache is emptied on both sides of each test so entries from one test cannot
    // decide another's results.
    void SetUp() override { Empreinte::viderCache(); }
    void TearDown() override
    {
        // The scene is destroyed before the cache is emptied.
        s.reset();
        Empreinte::viderCache();
    }

    // The scene, with the reference patch the writer copies.
    void scene(const std::function<void(Options&)>& configure = {})
    {
        // Without this reset, the new scene would be built while the old one still exists, because
        // make_unique runs before the assignment.
        s.reset(); // the previous desktop puts its services back first
        s = std::make_unique<IntegreScene>(configure);
        // A failing ASSERT here returns only from scene(), not from the calling test.
        ASSERT_TRUE(test::kontakt::ecrireRessources(resourcesPath()));
        ASSERT_TRUE(px::writeResources(resourcesPath()));
    }

    Patch kontakt(const QString& nom, const QString& banque = QStringLiteral("Strings"), const QString& fichier = {})
    {
        // The path is bank/file, or bank/name.nki when no file is given. For example
        // kontakt("Horns", "Brass") asks for "Brass/Horns.nki".
        const QString nki = s->nki(banque + u'/' + (fichier.isEmpty() ? nom + QStringLiteral(".nki") : fichier));
        // The same nki path is passed twice. The end-to-end test reads it back both as instrument
        // and as path.
        return Patch(nki, QStringLiteral("Acme"), banque, nom, QStringLiteral("violon"), 1, {}, QStringLiteral("Kontakt"), nki);
    }

    // The unit was closed: engine stopped, unit out of it, window gone.
    void fermee() const
    {
        // Exactly one audio engine must have been created. Its last call is "detach Kontakt 8"
        // when a unit was instantiated, and "stop" otherwise.
        const QList<sim::SimDesktop::AudioEngineRecord> moteurs = s->desk.audioEngines();
        ASSERT_EQ(moteurs.size(), 1);
        EXPECT_EQ(moteurs[0].calls.last(), s->unit->instances() ? QStringLiteral("detach Kontakt 8") : QStringLiteral("stop"));
        EXPECT_TRUE(moteurs[0].attached.isEmpty());
        EXPECT_FALSE(moteurs[0].running);
        EXPECT_FALSE(s->unit->window());
    }

    std::unique_ptr<IntegreScene> s;
};

} // namespace

// Even with nothing to load, the unit is instantiated and closed once. Only the opening line is
// logged, and the result stays default.
TEST_F(KontaktIntegreLot, AnEmptyListOpensAndClosesTheUnit)
{
    scene();
    const auto e = lancer({});
    EXPECT_FALSE(e->finAvantRetour);
    EXPECT_EQ(e->resultat, Resultat{});
    EXPECT_TRUE(e->etapes.isEmpty());
    EXPECT_EQ(s->unit->instances(), 1);
    EXPECT_EQ(s->unit->closes(), 1);
    EXPECT_EQ(e->logs, QStringList{QStringLiteral("Kontakt 8.14.1 ouvert dans Template (2.3 s)")});
    fermee();
}

// Resultat is read in these tests as (written, already existing, failed names, written names).
TEST_F(KontaktIntegreLot, PatchesThatExistAreCountedWithoutLoadingAnything)
{
    scene();
    const QList<Patch> patches{kontakt(QStringLiteral("Violins")), kontakt(QStringLiteral("Horns"), QStringLiteral("Brass")),
                               kontakt(QStringLiteral("Harp"), QStringLiteral("Harps"))};
    // A directory at the destination is enough for the batch to count the patch as existing.
    for (const Patch& p : patches)
        QDir().mkpath(KontaktRapide::destination(p));
    const auto e = lancer(patches);
    // All three count as existing. No Lua script runs and no request file is created.
    EXPECT_EQ(e->resultat, (Resultat{0, 3, {}, {}}));
    EXPECT_EQ(e->etapes, etapes({QStringLiteral("Violins"), QStringLiteral("Horns"), QStringLiteral("Harp")}));
    EXPECT_TRUE(s->vue()->scriptsRun().isEmpty());
    EXPECT_FALSE(QFile::exists(LogicCapturer::nextFile()));
    fermee();
}

TEST_F(KontaktIntegreLot, EndToEndEachPatchHoldsItsOwnInstrumentsState)
{
    scene([](Options& o) {
        // Horns' patch shows up while Kontakt loads it: the writer finds it there.
        o.view.afterRun = [](const QString&) {
            if (demande().endsWith(QStringLiteral("Horns.nki")))
                QDir().mkpath(joinPath(Bibliotheque::racineLogic(), QStringLiteral("Acme/Brass/Horns.patch")));
        };
    });
    Patch violons = kontakt(QStringLiteral("Violins"));
    Patch altos = kontakt(QStringLiteral("Violas"));
    // With the instrument cleared, the load falls back to the patch's path, as the expected loads
    // show.
    altos.instrument.clear(); // loaded from its path
    // Same name and bank as violons but a different file. Once violons is written, this one counts
    // as existing and is not loaded.
    const Patch violons2 = kontakt(QStringLiteral("Violins"), QStringLiteral("Strings"), QStringLiteral("Legato/Violins.nki"));
    // Horns is loaded, but its bundle appears during the load through afterRun. It therefore
    // counts as existing and the writer leaves it untouched.
    const Patch cors = kontakt(QStringLiteral("Horns"), QStringLiteral("Brass"));
    const Patch celli = kontakt(QStringLiteral("Celli"));
    const QList<Patch> patches{violons, altos, violons2, cors, celli};

    const auto e = lancer(patches);
    // Three written, and two existing: the second Violins and Horns.
    EXPECT_EQ(e->resultat, (Resultat{3, 2, {}, {QStringLiteral("Violins"), QStringLiteral("Violas"), QStringLiteral("Celli")}}));
    EXPECT_EQ(e->etapes, etapes({QStringLiteral("Violins"), QStringLiteral("Violas"), QStringLiteral("Violins"), QStringLiteral("Horns"),
                                 QStringLiteral("Celli")}));
    // One load per instrument that needed one: the second Violins was not loaded.
    QStringList charges;
    for (const test::LuaKontaktRun& run : s->vue()->runs())
        for (const QString& appel : run.calls)
            if (appel.startsWith(QLatin1String("load_instrument ")))
                charges << appel.mid(16);
    // The loads happen in list order. altos is requested by its path because its instrument was
    // cleared.
    EXPECT_EQ(charges, (QStringList{violons.instrument, altos.path, cors.instrument, celli.instrument}));
    // The script was written once, then only requested; each load was answered.
    EXPECT_EQ(s->vue()->scriptsRun().size(), 4);

    // Each written bundle must hold the vstdata the simulated unit produces for that name, and a
    // channel named after the patch.
    for (const Patch& p : {violons, altos, celli}) {
        const QString bundle = KontaktRapide::destination(p);
        EXPECT_EQ(px::pluginStateOf(bundle).value(QStringLiteral("vstdata")).toByteArray(), sim::SimKontaktUnit::vstdata(p.name)) << p.name.toStdString();
        EXPECT_EQ(px::channelOf(bundle).value(QStringLiteral("Channel_name")).toString(), p.name);
    }
    EXPECT_TRUE(px::everything(KontaktRapide::destination(cors)).isEmpty()); // left as it was found
    for (const QString& nom : {QStringLiteral("Violins"), QStringLiteral("Violas"), QStringLiteral("Celli")})
        EXPECT_TRUE(e->logs.contains(QStringLiteral("✓ ") + nom)) << nom.toStdString();
    EXPECT_FALSE(e->logs.contains(QStringLiteral("✓ Horns")));
    EXPECT_EQ(e->logs.filter(QStringLiteral("✗")), QStringList());
    // There are four load timings, one per load, including Horns even though Horns was not
    // written.
    EXPECT_EQ(e->logs.filter(QStringLiteral("  chargé en ")).size(), 4);
    fermee();
}

// Each opening failure is tried with 0, 1 and 3 instruments. Every time the whole batch fails
// under the single name "Kontakt", with no progress, one log line, and the engine stopped.
TEST_F(KontaktIntegreLot, AUnitThatCannotBeOpenedFailsTheWholeBatchAsKontakt)
{
    const struct {
        const char* cas;
        std::function<void(Options&)> regler;
        QString description;
    } cas[] = {
        {"no component", [](Options& o) { o.component.name = QStringLiteral("Kontakt8"); },
         QStringLiteral("Kontakt 8 (Audio Unit) introuvable sur ce Mac.")},
        {"the system's error", [](Options& o) { o.instantiation = Options::Instantiation::Error; },
         QStringLiteral("The operation couldn’t be completed. (OSStatus error -10875.)")},
        {"no interface", [](Options& o) { o.interface = false; }, QStringLiteral("Kontakt 8 n’a pas affiché son interface dans Template.")},
    };
    for (const auto& c : cas) {
        for (const int n : {0, 1, 3}) {
            SCOPED_TRACE(std::string(c.cas) + ", " + std::to_string(n) + " instrument(s)");
            scene([&](Options& o) {
                // The standard Kontakt 8 component is set first, then each case changes one thing.
                o.component = sim::SimKontaktUnit::kontakt8();
                c.regler(o);
            });
            QList<Patch> patches;
            for (int i = 0; i < n; ++i)
                patches << kontakt(QStringLiteral("I%1").arg(i));
            const auto e = lancer(patches);
            EXPECT_EQ(e->resultat, (Resultat{0, 0, {QStringLiteral("Kontakt")}, {}}));
            EXPECT_TRUE(e->etapes.isEmpty());
            EXPECT_EQ(e->logs, QStringList{c.description});
            const QList<sim::SimDesktop::AudioEngineRecord> moteurs = s->desk.audioEngines();
            ASSERT_EQ(moteurs.size(), 1);
            EXPECT_TRUE(moteurs[0].calls.contains(QStringLiteral("stop")));
            EXPECT_TRUE(moteurs[0].attached.isEmpty());
            EXPECT_FALSE(s->unit->window());
        }
    }
}

TEST_F(KontaktIntegreLot, FailuresAreCountedAndOnlyAMenuOrAMissingAnswerStopsTheBatch)
{
    // A: written; B: Kontakt cannot load it (goes on); C: the stopping error; D, E: never reached.
    const struct {
        const char* cas;
        std::function<void(IntegreScene&)> preparerC; // what happens when B has loaded
        QString ligneC;
    } cas[] = {
        {"no answer", [](IntegreScene&) {}, QStringLiteral("✗ C : Kontakt n’a pas répondu au script Lua : vérifiez que ses Developer Options sont activées (Kontakt › Options › Developer).")},
        {"the menu no longer reads", [](IntegreScene& scene) { scene.desk.setRecognitionFails(scene.unit->window(), true); },
         QStringLiteral("✗ C : Menu de Kontakt : « Rerun last Lua Script » introuvable.")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // The afterRun lambda needs the scene, but the scene is built only after configure runs.
        // ici is therefore captured by reference and set once the scene exists.
        IntegreScene* ici = nullptr;
        scene([&](Options& o) {
            o.view.afterRun = [&](const QString&) {
                if (demande().endsWith(QStringLiteral("C.nki")))
                    ecrireReponse("0000-OLD\nok\nC"); // an answer to another request
                else if (demande().endsWith(QStringLiteral("B.nki.txt")))
                    c.preparerC(*ici);
            };
        });
        ici = s.get();
        const QList<Patch> patches{kontakt(QStringLiteral("A")), kontakt(QStringLiteral("B"), QStringLiteral("Strings"), QStringLiteral("B.nki.txt")),
                                   kontakt(QStringLiteral("C")), kontakt(QStringLiteral("D")), kontakt(QStringLiteral("E"))};
        const auto e = lancer(patches);
        // A is written. B and C fail. D and E are neither counted nor failed.
        EXPECT_EQ(e->resultat, (Resultat{1, 0, {QStringLiteral("B"), QStringLiteral("C")}, {QStringLiteral("A")}}));
        // Progress reaches C, which is the third of five, and then stops.
        EXPECT_EQ(e->etapes, etapes({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}).mid(0, 3));
        const QStringList echecs = e->logs.filter(QStringLiteral("✗"));
        ASSERT_EQ(echecs.size(), 2);
        EXPECT_TRUE(echecs[0].startsWith(QStringLiteral("✗ B : Kontakt : Not an instrument file: "))) << echecs[0].toStdString();
        EXPECT_EQ(echecs[1], c.ligneC);
        // D's bundle was never created, which shows the batch stopped at C.
        EXPECT_FALSE(QFileInfo::exists(KontaktRapide::destination(patches[3])));
        fermee();
    }
}

// Without vstdata, each instrument fails on its own and the batch still reaches the end of the
// list.
TEST_F(KontaktIntegreLot, AUnitWithoutStateFailsEachInstrumentAndGoesOn)
{
    scene([](Options& o) { o.fullState = Options::FullState::WithoutVstdata; });
    const auto e = lancer({kontakt(QStringLiteral("A")), kontakt(QStringLiteral("B"))});
    EXPECT_EQ(e->resultat, (Resultat{0, 0, {QStringLiteral("A"), QStringLiteral("B")}, {}}));
    EXPECT_EQ(e->logs.filter(QStringLiteral("✗")),
              (QStringList{QStringLiteral("✗ A : Kontakt n’a pas donné son état."), QStringLiteral("✗ B : Kontakt n’a pas donné son état.")}));
    // Nothing at all is written under the Logic root.
    EXPECT_TRUE(px::everything(Bibliotheque::racineLogic()).isEmpty());
    fermee();
}

TEST_F(KontaktIntegreLot, ACancellationLetsTheLoadUnderWayFinishAndStopsBeforeTheNext)
{
    const CancelToken annulation;
    scene([&](Options& o) {
        // The user's Escape while Kontakt loads the first instrument.
        o.view.afterRun = [annulation](const QString&) { annulation.cancel(); };
    });
    const QList<Patch> patches{kontakt(QStringLiteral("A")), kontakt(QStringLiteral("B"))};
    const auto e = lancer(patches, annulation);
    // A finishes and is written. B never gets a progress call.
    EXPECT_EQ(e->resultat, (Resultat{1, 0, {}, {QStringLiteral("A")}}));
    EXPECT_EQ(e->etapes, etapes({QStringLiteral("A"), QStringLiteral("B")}).mid(0, 1));
    EXPECT_TRUE(QFileInfo::exists(KontaktRapide::destination(patches[0])));
    EXPECT_EQ(s->vue()->scriptsRun().size(), 1);
    fermee();

    // Cancelled before it starts: the unit opens and closes, nothing is reached.
    const auto avant = lancer(patches, annulation);
    EXPECT_EQ(avant->resultat, Resultat{});
    EXPECT_TRUE(avant->etapes.isEmpty());
}
