// The hosted Kontakt 8 unit: its component, opening it in a silent engine with its
// interface in our window, closing it, its state.

#include "integrescene.h"

#include "platform/localisation.h"

#include <gtest/gtest.h>

using namespace tt;
using test::IntegreScene;
using Erreur = KontaktIntegre::Erreur;
using Options = sim::KontaktUnitOptions;

namespace {

// Builds a catalogue entry with a fixed manufacturer and version; only name, type and subtype
// differ between cases, with a music device and subtype "abcd" as defaults.
AudioComponentInfo composant(const QString& nom, const QString& type = audiounit::MusicDevice, const QString& sous = QStringLiteral("abcd"))
{
    AudioComponentInfo c;
    c.type = type;
    c.subtype = sous;
    c.manufacturer = QStringLiteral("-NI-");
    c.name = nom;
    c.version = 0x080200;
    return c;
}

} // namespace

TEST(KontaktIntegre, TheComponentIsTheFirstKontakt8InstrumentWhateverTheCase)
{
    // The cases show the rules composant applies: the first music device in catalogue order whose
    // name matches, with effects skipped, capitals ignored, and names without the blank or with
    // another number rejected; an empty catalogue gives nullopt.
    const struct {
        const char* cas;
        QList<AudioComponentInfo> catalogue;
        std::optional<QString> attendu;
    } cas[] = {
        {"several: the first", {composant(QStringLiteral("Kontakt 8 Player"), audiounit::MusicDevice, QStringLiteral("pl01")),
                                composant(QStringLiteral("Kontakt 8"), audiounit::MusicDevice, QStringLiteral("NiK8"))},
         QStringLiteral("Kontakt 8 Player")},
        {"an effect is passed over", {composant(QStringLiteral("Kontakt 8"), audiounit::Effect), composant(QStringLiteral("kontakt 8 (MFX)"))},
         QStringLiteral("kontakt 8 (MFX)")},
        {"an effect alone", {composant(QStringLiteral("Kontakt 8"), audiounit::Effect)}, std::nullopt},
        {"capitals", {composant(QStringLiteral("KONTAKT 8"))}, QStringLiteral("KONTAKT 8")},
        {"no blank", {composant(QStringLiteral("Kontakt8"))}, std::nullopt},
        {"another version", {composant(QStringLiteral("Kontakt 7")), composant(QStringLiteral("Kontakt"))}, std::nullopt},
        {"nothing installed", {}, std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // A SimDesktop per case supplies the catalogue through setAudioUnits, and the static
        // composant() and disponible() read it while it is in scope.
        sim::SimDesktop desk;
        desk.setAudioUnits(c.catalogue);
        const std::optional<AudioComponentInfo> trouve = KontaktIntegre::composant();
        // Compares names only, with nullopt on both sides when nothing is found.
        EXPECT_EQ(trouve ? std::optional<QString>(trouve->name) : std::nullopt, c.attendu);
        EXPECT_EQ(KontaktIntegre::disponible(), c.attendu.has_value());
    }
    // This machine has no Audio Units: the route is never offered here.
    EXPECT_FALSE(KontaktIntegre::disponible());
}

TEST(KontaktIntegre, OpeningShowsTheUnitInOurWindowInASilentEngineAndLetsItSettle)
{
    // The same checks run with and without a working engine: a failed start still lets the open
    // succeed.
    for (const bool demarre : {true, false}) {
        SCOPED_TRACE(demarre ? "the engine starts" : "the engine does not start");
        // With the window shown 1320 ms in and the 2 s wait after it, the open ends at 1320 + 2000
        // = 3320 ms, which the log rounds to 3.3 s.
        IntegreScene s([](Options& o) { o.instantiationTime = std::chrono::milliseconds(1320); });
        if (!demarre)
            s.desk.setAudioEngineStartFailure(QStringLiteral("no output device"));
        const std::shared_ptr<KontaktIntegre> k = s.nouvelle();
        const qint64 debut = s.now();
        // ouvrir returns an exception_ptr that is null on success.
        ASSERT_FALSE(s.ouvrir(*k));

        ASSERT_TRUE(k->unite);
        ASSERT_TRUE(k->fenetre);
        // compte records the title of every window the service opened.
        EXPECT_EQ(s.fenetres.compte->titres, QStringList{QStringLiteral("Kontakt 8 — création des patches")});
        // The interface is in a window of this program, titled as ours.
        ASSERT_TRUE(s.unit->window());
        EXPECT_EQ(s.unit->window()->title(), KontaktIntegre::titreFenetre);
        EXPECT_EQ(s.desk.ownerOf(*s.unit->window())->pid, ownProcessId());
        // Silent: attached, connected, volume 0, started (or not).
        const QList<sim::SimDesktop::AudioEngineRecord> moteurs = s.desk.audioEngines();
        ASSERT_EQ(moteurs.size(), 1);
        // Order matters: the unit is attached and connected, its volume is set to 0, and only then
        // is the engine started, with a failed start recorded in its place.
        EXPECT_EQ(moteurs[0].calls, (QStringList{QStringLiteral("attach Kontakt 8"), QStringLiteral("connect Kontakt 8 -> main mixer"),
                                                 QStringLiteral("volume 0"), demarre ? QStringLiteral("start") : QStringLiteral("start failed")}));
        EXPECT_EQ(moteurs[0].volume, 0.0f);
        // Back no sooner than 2 s after the window showed; the line gives the
        // component's version and the whole time since the start.
        EXPECT_GE(s.finOuverture - s.unit->shownAtMs(), 2000);
        EXPECT_EQ(s.finOuverture - debut, 3320);
        EXPECT_EQ(s.logs, QStringList{QStringLiteral("Kontakt 8.14.1 ouvert dans Template (3.3 s)")});

        // Closing releases the unit and the window, closes the view once, then stops the engine
        // before detaching the unit.
        k->fermer();
        EXPECT_FALSE(k->unite);
        EXPECT_FALSE(k->fenetre);
        EXPECT_FALSE(s.unit->window());
        EXPECT_EQ(s.unit->closes(), 1);
        EXPECT_EQ(s.fenetres.compte->fermetures, 1);
        EXPECT_EQ(s.desk.audioEngines()[0].calls.mid(4), (QStringList{QStringLiteral("stop"), QStringLiteral("detach Kontakt 8")}));
        // Twice: only the engine is stopped again.
        k->fermer();
        EXPECT_EQ(s.desk.audioEngines()[0].calls.mid(4),
                  (QStringList{QStringLiteral("stop"), QStringLiteral("detach Kontakt 8"), QStringLiteral("stop")}));
        EXPECT_EQ(s.fenetres.compte->fermetures, 1);
    }
}

TEST(KontaktIntegre, AnOpeningThatFailsSaysWhyAndLeavesTheClosingToTheCaller)
{
    // A system error with domain, code and text; it must reach the caller unchanged, not wrapped
    // in Erreur.
    const AudioUnitError systeme(QStringLiteral("NSOSStatusErrorDomain"), -10875, QStringLiteral("The operation couldn’t be completed."));
    const struct {
        const char* cas;
        std::function<void(Options&)> regler;
        bool fenetres = true;
        std::optional<Erreur> attendue;       // else the system's error
        bool uniteGardee = false;            // the failure came after the unit joined the engine
    } cas[] = {
        {"no component", [](Options& o) { o.component.type = audiounit::Effect; }, true, Erreur::absent()},
        {"neither unit nor error", [](Options& o) { o.instantiation = Options::Instantiation::Nothing; }, true, Erreur::absent()},
        {"the system's error", [&](Options& o) {
             o.instantiation = Options::Instantiation::Error;
             o.error = systeme;
         }, true, std::nullopt},
        {"no interface", [](Options& o) { o.interface = false; }, true, Erreur::pasDInterface(), true},
        {"no window can be made", {}, false, Erreur::pasDInterface(), true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        IntegreScene s([&](Options& o) {
            // Every case starts from the kontakt8 component; an empty regler, as in the no-window
            // case, leaves it untouched.
            o.component = sim::SimKontaktUnit::kontakt8();
            if (c.regler)
                c.regler(o);
        });
        ScopedServices sansFenetres;
        // With no IFenetresUnite service left, no window can be made, and opening fails as
        // pasDInterface.
        if (!c.fenetres)
            sansFenetres.clear<IFenetresUnite>();
        const std::shared_ptr<KontaktIntegre> k = s.nouvelle();
        const std::exception_ptr e = s.ouvrir(*k);
        ASSERT_TRUE(e);
        // Rethrowing sorts the failure by type; an exception of any other type escapes both
        // handlers and fails the test.
        try {
            std::rethrow_exception(e);
        } catch (const Erreur& x) {
            ASSERT_TRUE(c.attendue.has_value());
            EXPECT_EQ(x, *c.attendue);
        } catch (const AudioUnitError& x) {
            EXPECT_FALSE(c.attendue.has_value());
            EXPECT_EQ(x, systeme); // unchanged
        }
        // A failed open logs nothing and leaves no window behind.
        EXPECT_TRUE(s.logs.isEmpty());
        EXPECT_FALSE(k->fenetre);
        EXPECT_FALSE(s.unit->window());
        EXPECT_EQ(bool(k->unite), c.uniteGardee);
        // Whatever stage failed, fermer leaves nothing attached and the engine not running.
        k->fermer();
        EXPECT_FALSE(k->unite);
        const QList<sim::SimDesktop::AudioEngineRecord> moteurs = s.desk.audioEngines();
        ASSERT_EQ(moteurs.size(), 1);
        EXPECT_TRUE(moteurs[0].attached.isEmpty());
        EXPECT_FALSE(moteurs[0].running);
    }
}

TEST(KontaktIntegre, VstdataIsTheDataUnderItsKeyInTheFullStateOnlyWhileOpen)
{
    using Etat = Options::FullState;
    // vstdata gives bytes only when the full state is a property list holding data under its key;
    // no state, a missing key, a text under the key or a state that is not a property list all
    // give nullopt.
    const struct {
        const char* cas;
        Etat etat;
        bool donne;
    } cas[] = {
        {"a property list with the key", Etat::Plist, true},
        {"no state", Etat::None, false},
        {"no key", Etat::WithoutVstdata, false},
        {"a text under the key", Etat::VstdataNotData, false},
        {"not a property list", Etat::NotPlist, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        IntegreScene s([&](Options& o) { o.fullState = c.etat; });
        const std::shared_ptr<KontaktIntegre> k = s.nouvelle();
        EXPECT_EQ(k->vstdata(), std::nullopt); // before opening
        ASSERT_FALSE(s.ouvrir(*k));
        // The expected bytes come from the simulator's own vstdata builder.
        EXPECT_EQ(k->vstdata(), c.donne ? std::optional<QByteArray>(sim::SimKontaktUnit::vstdata({})) : std::nullopt);
        k->fermer();
        EXPECT_EQ(k->vstdata(), std::nullopt); // after closing
    }
}

TEST(KontaktIntegre, ErrorsDescribeThemselvesInTheInterfaceLanguage)
{
    const struct {
        Erreur erreur;
        const char* texte;
    } cas[] = {
        {Erreur::menu(QStringLiteral("Run Lua Script…")), "Menu de Kontakt : « Run Lua Script… » introuvable."},
        {Erreur::kontakt(QStringLiteral("File not found")), "Kontakt : File not found"},
        {Erreur::absent(), "Kontakt 8 (Audio Unit) introuvable sur ce Mac."},
        {Erreur::pasDInterface(), "Kontakt 8 n’a pas affiché son interface dans Template."},
        {Erreur::pasDeReponse(),
         "Kontakt n’a pas répondu au script Lua : vérifiez que ses Developer Options sont activées (Kontakt › Options › Developer)."},
        {Erreur::pasDEtat(), "Kontakt n’a pas donné son état."},
    };
    // In the default French interface, description() and what() carry the same text.
    for (const auto& c : cas) {
        EXPECT_EQ(c.erreur.description(), QString::fromUtf8(c.texte));
        EXPECT_STREQ(c.erreur.what(), c.texte);
    }
    // installTranslations returns how many translations it loaded; English must load some.
    ASSERT_GT(installTranslations(QStringLiteral("en")), 0);
    EXPECT_EQ(Erreur::menu(QStringLiteral("Files")).description(), QStringLiteral("Kontakt menu: “Files” not found."));
    EXPECT_EQ(Erreur::pasDEtat().description(), QStringLiteral("Kontakt did not give its state."));
    installTranslations(QStringLiteral("es"));
    EXPECT_EQ(Erreur::kontakt(QStringLiteral("x")).description(), QStringLiteral("Kontakt: x"));
    EXPECT_EQ(Erreur::absent().description(), QStringLiteral("Kontakt 8 (Audio Unit) no encontrado en este Mac."));
    // French is put back so that tests run after this one see the default texts.
    installTranslations(QStringLiteral("fr"));
}
