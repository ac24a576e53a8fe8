// Kontakt instruments as tracks on the simulated Logic in virtual time: a track
// from a model patch, the instrument loaded by the real Lua interpreter through
// the bridge, Kontakt 8's crashes, the kept track reused for the next instrument
// of a family, and the channel strip filed as a patch under its vendor and bank.

#include "builder/kontaktpistes.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/kontaktresaver.h"
#include "automation/logicbuilder.h"
#include "kontakt/logiccapturer.h"
#include "library/bibliotheque.h"
#include "library/classeur.h"
#include "library/patch.h"
#include "patches/modelesfamilles.h"
#include "platform/defaults.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/workspace.h"
#include "simdesktop/simlogic.h"
#include "support/logichooks.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;
using Track = sim::SimTracks::Track;

namespace {

// An unreadable or missing file gives an empty string, so a bundle that was never written compares
// as empty instead of stopping the test.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every expected bundle path is joined to this folder, and the ".." case checks that filing never
// leaves it.
QString racine()
{
    return Bibliotheque::racineLogic();
}

// How a call ended.
enum class Fin { Retour, Stop, Annule };

// A temporary home first: the step log, the patches and the bridge go there.
struct AvecHome {
    // As a base class, the home is built before Banc's own members and destroyed after them, so
    // the simulator and builder never run without it.
    test::TempHome home;
};

// The simulated Logic in front, French, its project open with one track "Piano"
// selected, and a builder connected to it whose log is recorded.
struct Banc : AvecHome {
    // The defaults are set first and the caller's configure runs after them, so a test can
    // override any option, including the language, before the simulated Logic is built.
    explicit Banc(const std::function<void(sim::SimLogic::Options&)>& configure = {})
    {
        sim::SimLogic::Options options;
        options.language = Language::French;
        options.libraryItem = sim::SimLogic::LibraryItem::ShowHide;
        if (configure)
            configure(options);
        logic = std::make_unique<sim::SimLogic>(desk, std::move(options));
        desk.setFrontmost(logic->pid());
        // The builder's application and accessibility handles both come from this simulated
        // instance's pid, so the builder drives only this Logic.
        b.logic = workspace().runningApplication(logic->pid());
        b.app = accessibility().applicationElement(logic->pid());
        // The single selected "Piano" track is the channel strip that enregistrerEnPatch saves
        // ("channel strip: Piano") and the track whose slot kontaktSuivantSurLaMemePiste inspects
        // when no Kontakt track exists.
        logic->tracks().setTracks({{.name = QStringLiteral("Piano")}});
        logic->tracks().select({0});
    }

    // An instrument found on disk: its ".nki" file written.
    Patch instrument(const QString& nom, const QString& famille = QStringLiteral("violon"), const QString& editeur = QStringLiteral("Acme"),
                     const QString& banque = QStringLiteral("Strings"))
    {
        // The file goes under Libraries/<bank>/<name>.nki in the temporary home, so two
        // instruments of different banks never share a path.
        const QString nki = home.home(QStringLiteral("Libraries/") + banque + QLatin1Char('/') + nom + QStringLiteral(".nki"));
        // The last argument is the path that home.write returns, so the Patch names a file that
        // exists and Kontakt can load it.
        return Patch(nki, editeur, banque, nom, famille, 3, QString(), QStringLiteral("Kontakt"), home.write(nki, "nki"));
    }
    // The same, its file missing: Kontakt answers with an error.
    Patch absent(const QString& nom, const QString& famille = QStringLiteral("violon"))
    {
        // The bank is always "Strings" and nothing is written; the expected "File not found" line
        // quotes p.instrument, which is this unwritten path.
        const QString nki = home.home(QStringLiteral("Libraries/Strings/") + nom + QStringLiteral(".nki"));
        return Patch(nki, QStringLiteral("Acme"), QStringLiteral("Strings"), nom, famille, 3, QString(), QStringLiteral("Kontakt"), nki);
    }

    // A family template installed: its bundle in the patch folder and the Library
    // showing it with its colour.
    void modele(const QString& famille, int couleur)
    {
        // The bundle's "#Root.cst" is written so that the template exists on disk, which the
        // builder needs before it tries the template.
        home.write(joinPath(ModelesKontakt::chemin(famille), QStringLiteral("#Root.cst")), "cst");
        // The Library entry carries the colour, so a track made from the template takes it without
        // any colour menu being pressed, and couleurs() stays 0.
        logic->kontaktTracks().patches << sim::SimLogic::KontaktPatch{ModelesKontakt::nom(famille), couleur};
    }

    // Only a BuildError flagged as a stop is told apart; any other BuildError counts as a plain
    // return, the same as finishing normally. Other exception types are not caught and reach the
    // test.
    Fin appeler(const std::function<void()>& fn)
    {
        try {
            fn();
        } catch (const BuildError& e) {
            return e.isStop() ? Fin::Stop : Fin::Retour;
        } catch (const TaskCancelled&) {
            return Fin::Annule;
        }
        return Fin::Retour;
    }

    // The call must end as a return. If a non-stop BuildError ends it, out keeps its initial
    // false, so the caller sees a failure.
    bool creer(const Patch& p)
    {
        bool out = false;
        EXPECT_EQ(appeler([&] { out = Builder::creerKontakt(b, p); }), Fin::Retour);
        return out;
    }

    // The Library shown through its View menu item, at once.
    void montrerBibliotheque()
    {
        const QString view = logic->L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización"));
        // The first child of the View menu is pressed; the ShowHide library item set in the
        // constructor is what the test relies on being there.
        accessibility().performAction(sim::handle(logic->menu(view)->children.value(0)), ax::Press);
        // Virtual time is advanced by the command delay so the Library is shown before the test
        // goes on. Without this, the Save button would not yet exist.
        desk.clock().advance(logic->delays().command);
    }

    // A loader of the builder's own, targeting Logic.
    std::shared_ptr<LogicCapturer> chargeur()
    {
        // The loader shares the builder's cancel token, so cancelling b.task also reaches a load
        // or save that runs through this loader.
        auto c = std::make_shared<LogicCapturer>();
        c->bot.task = b.task;
        c->bot.debug = false;
        // prepare() is called before the loader is handed out; the tests never use a loader that
        // was not prepared.
        c->prepare();
        return c;
    }

    // Logic's windows, by title.
    QStringList fenetres() const
    {
        QStringList out;
        // The window titles are read through accessibility. Tests compare them before and after a
        // call to prove that no window opened or stayed open.
        for (const AxElement& w : accessibility().attribute(b.app, ax::Windows).elements())
            out << str(w, ax::Title);
        return out;
    }

    QStringList pistes() const { return logic->tracks().names(); }
    Track piste(const QString& nom) const
    {
        // The first track with that name wins; if none matches, a default Track is returned.
        for (const Track& t : logic->tracks().tracks())
            if (t.name == nom)
                return t;
        return {};
    }
    // The menu paths pressed that colour a track.
    int couleurs() const
    {
        // Each pressed menu path that contains "couleur", in any case, counts once. A nonzero
        // count means the colour was set from the menu rather than taken from a patch.
        int n = 0;
        for (const QString& p : logic->pressed())
            n += p.contains(QStringLiteral("couleur"), Qt::CaseInsensitive);
        return n;
    }
    // Log lines, and step-log lines without their time.
    QStringList lignes() const { return journal.textes(); }
    static QStringList etapes() { return test::etapes(); }
    static bool contient(const QStringList& lignes, const QString& debut)
    {
        // This matches a line's start only, so expectations can leave out a variable tail such as
        // a file path or an error text.
        return std::any_of(lignes.cbegin(), lignes.cend(), [&](const QString& l) { return l.startsWith(debut); });
    }

    // desk is declared first, so it outlives the SimLogic built from it in the constructor body.
    sim::SimDesktop desk;
    std::unique_ptr<sim::SimLogic> logic;
    LogicBuilder b;
    // journal is declared after b because it is built from b; it is also destroyed first, before
    // the builder it records.
    test::Journal journal{b};
};

} // namespace

// ---------------------------------------------------------------- end to end

TEST(KontaktPistes, TwoInstrumentsOfAFamilyInPatchMakingModeShareOneTrackAndAreFiledUnderTheirVendorAndBank)
{
    // Both instruments are in family "violon" but in different banks, so the reuse of the kept
    // track and the filing by bank are checked in one run.
    Banc banc;
    banc.modele(QStringLiteral("violon"), 13);
    // Patch-making mode is what makes creerKontakt save a bundle and keep the track for the next
    // instrument of the family.
    banc.b.genererPatches = true;
    const Patch premier = banc.instrument(QStringLiteral("Violin Ensemble"));
    const Patch second = banc.instrument(QStringLiteral("Violin Solo"), QStringLiteral("violon"), QStringLiteral("Acme"), QStringLiteral("Soloists"));

    EXPECT_TRUE(banc.creer(premier));
    EXPECT_TRUE(banc.creer(second));

    // One track, made from the family's template, named after the first instrument.
    EXPECT_EQ(banc.pistes(), (QStringList{QStringLiteral("Piano"), QStringLiteral("Violin Ensemble")}));
    // Only one patch is ever loaded, so the second instrument went onto the kept track and no
    // second track was made.
    EXPECT_EQ(banc.logic->loadedPatches(), QStringList{ModelesKontakt::nom(QStringLiteral("violon"))});
    EXPECT_EQ(banc.piste(QStringLiteral("Violin Ensemble")).color, 13);
    // Colour 13 comes from the template's Library entry, so no colour menu is pressed.
    EXPECT_EQ(banc.couleurs(), 0);
    ASSERT_TRUE(banc.logic->trackKontakt(1));
    // The loader's Lua script runs twice in the same track's Kontakt, once for each instrument.
    EXPECT_EQ(banc.logic->trackKontakt(1)->scriptsRun(), (QStringList{LogicCapturer::luaScript(), LogicCapturer::luaScript()}));
    // The track keeps the first instrument's name but now holds the second instrument.
    EXPECT_EQ(banc.logic->trackInstrument(1), QStringLiteral("Violin Solo"));

    // Two patches, each filed under its vendor and bank, each holding its instrument.
    const QString a = joinPath(racine(), QStringLiteral("Acme/Strings/Violin Ensemble.patch"));
    const QString c = joinPath(racine(), QStringLiteral("Acme/Soloists/Violin Solo.patch"));
    EXPECT_TRUE(readText(a + QStringLiteral("/#Root.cst")).contains(QStringLiteral("Kontakt 8: Violin Ensemble")));
    EXPECT_TRUE(readText(c + QStringLiteral("/#Root.cst")).contains(QStringLiteral("Kontakt 8: Violin Solo")));
    // Nothing is left at the top of the patch folder: the bundle was moved into its vendor and
    // bank folders.
    EXPECT_FALSE(QFileInfo::exists(joinPath(racine(), QStringLiteral("Violin Ensemble.patch"))));
    EXPECT_EQ(banc.b.patchesEnregistres, 2);
    ASSERT_TRUE(banc.b.pisteKontakt.has_value());
    EXPECT_EQ(banc.b.pisteKontakt->famille, QStringLiteral("violon"));
    // The kept track records the last instrument saved, which is what the next reuse tells the
    // loader.
    EXPECT_EQ(banc.b.pisteKontakt->dernier, QStringLiteral("Violin Solo"));
    EXPECT_EQ(banc.lignes().filter(QStringLiteral("enregistré en patch")),
              (QStringList{QStringLiteral("✓ « Violin Ensemble » enregistré en patch (Acme › Strings)"),
                           QStringLiteral("✓ « Violin Solo » enregistré en patch (Acme › Soloists)")}));
    // The step log shows that the second save went through the kept-track path.
    EXPECT_TRUE(Banc::etapes().contains(QStringLiteral("piste gardée : « Violin Solo » enregistré")));
    EXPECT_TRUE(banc.logic->kontaktCrashes().isEmpty());
}

// ---------------------------------------------------------------- the channel strip saved as a patch

TEST(EnregistrerEnPatch, TheCleanedNameIsTypedAndTheBundleFiledUnderTheVendorAndBankFolders)
{
    // Each case gives one patch's vendor, bank and name, where the simulated Logic writes the
    // bundle, and what the builder must type and where it must file it.
    struct Cas {
        const char* quoi;
        QString editeur;
        QString banque;
        QString nom;
        QString ouLogic;     // where Logic saves, under its patch folder ("" itself)
        QString tape;        // the name Logic got
        QString classe;      // where it is filed, under the patch folder
        QString ligne;
        bool ancien = false; // an older bundle of that name where it goes
        bool dessus = false; // an item of that name two folders above the patch folder
    };
    // Worked example: name "x/y: z " is typed as "x-y- z", with '/' and ':' each becoming '-' and
    // the trailing space dropped. "A/B" and "C:D" file as "A-B/C-D", but the log line keeps the
    // raw names.
    const QList<Cas> cas = {
        {"slashes and colons", QStringLiteral("A/B"), QStringLiteral("C:D"), QStringLiteral("x/y: z "), QString(), QStringLiteral("x-y- z"),
         QStringLiteral("A-B/C-D"), QStringLiteral("✓ « x/y: z  » enregistré en patch (A/B › C:D)")},
        {"no vendor: the bank folder under the library", QString(), QStringLiteral("Strings"), QStringLiteral("Cellos"), QString(),
         QStringLiteral("Cellos"), QStringLiteral("Strings"), QStringLiteral("✓ « Cellos » enregistré en patch (Strings)")},
        {"neither: the library itself", QString(), QString(), QStringLiteral("Cellos"), QString(), QStringLiteral("Cellos"), QString(),
         QStringLiteral("✓ « Cellos » enregistré en patch ()")},
        {"Logic saved it where it goes", QStringLiteral("Acme"), QStringLiteral("Strings"), QStringLiteral("Cellos"), QStringLiteral("Acme/Strings"),
         QStringLiteral("Cellos"), QStringLiteral("Acme/Strings"), QStringLiteral("✓ « Cellos » enregistré en patch (Acme › Strings)")},
        {"an older bundle where it goes", QStringLiteral("Acme"), QStringLiteral("Strings"), QStringLiteral("Cellos"), QString(),
         QStringLiteral("Cellos"), QStringLiteral("Acme/Strings"), QStringLiteral("✓ « Cellos » enregistré en patch (Acme › Strings)"), true},
        {"vendor and bank \"..\"", QStringLiteral(".."), QStringLiteral(".."), QStringLiteral("Cellos"), QString(), QStringLiteral("Cellos"),
         QStringLiteral("sans nom/sans nom"), QStringLiteral("✓ « Cellos » enregistré en patch (.. › ..)"), false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // saveFolder decides where Logic writes the bundle; an empty value means the patch folder
        // itself.
        Banc banc([&](sim::SimLogic::Options& o) { o.kontaktTracks.saveFolder = c.ouLogic; });
        // The Library must be shown for its Save button to exist; the failure test checks the case
        // without it.
        banc.montrerBibliotheque();
        const QString bundle = c.tape + QStringLiteral(".patch");
        // ecrit is where Logic writes the bundle and destination is where the builder must file
        // it; they are the same only when Logic already saved in the right place.
        const QString ecrit = joinPath(c.ouLogic.isEmpty() ? racine() : joinPath(racine(), c.ouLogic), bundle);
        const QString destination = joinPath(c.classe.isEmpty() ? racine() : joinPath(racine(), c.classe), bundle);
        if (c.ancien) {
            // The older bundle holds "older" so that its copy in the trash can be identified
            // afterwards.
            const QString vieux = banc.home.write(joinPath(destination, QStringLiteral("#Root.cst")), "older");
            QFile f(vieux);
            // QFileDevice::setFileTime only works on an open file, hence the open before setting
            // the time.
            ASSERT_TRUE(f.open(QIODevice::Append));
            // The older bundle is dated 30 days before the virtual clock's now, so it predates the
            // bundle Logic writes.
            f.setFileTime(banc.desk.clock().now().addDays(-30), QFileDevice::FileModificationTime);
        }
        // cleanPath resolves "../../", giving a same-named item two folders above the patch
        // folder. It is written only in the ".." case, to show that filing there neither escapes
        // the patch folder nor overwrites this item.
        const QString dessus = QDir::cleanPath(joinPath(racine(), QStringLiteral("../../") + bundle));
        if (c.dessus)
            banc.home.write(joinPath(dessus, QStringLiteral("#Root.cst")), "mine");
        const std::shared_ptr<LogicCapturer> chargeur = banc.chargeur();
        // The instrument path is never loaded here; this test only exercises saving the selected
        // channel strip.
        const Patch p(QStringLiteral("/i/x.nki"), c.editeur, c.banque, c.nom, QStringLiteral("violon"), 1);

        bool fait = false;
        EXPECT_EQ(banc.appeler([&] { fait = Builder::enregistrerEnPatch(banc.b, p, *chargeur); }), Fin::Retour);
        EXPECT_TRUE(fait);
        // Logic is asked to save exactly once, at ecrit.
        EXPECT_EQ(banc.logic->savedPatches(), QStringList{ecrit});
        // Whichever folder Logic wrote to, the destination ends up holding the Piano channel
        // strip.
        EXPECT_EQ(readText(joinPath(destination, QStringLiteral("#Root.cst"))), QStringLiteral("channel strip: Piano\n"));
        // The written bundle is moved away unless it already sat at its destination.
        EXPECT_EQ(QFileInfo::exists(ecrit), ecrit == destination);
        EXPECT_EQ(banc.b.patchesEnregistres, 1);
        EXPECT_EQ(banc.lignes(), QStringList{c.ligne});
        // Only the older bundle at the destination goes to the trash; nothing is trashed in the
        // other cases.
        EXPECT_EQ(banc.desk.trashed(), c.ancien ? QStringList{destination} : QStringList{});
        if (c.ancien) {
            EXPECT_EQ(readText(joinPath(banc.desk.trashPath(), bundle + QStringLiteral("/#Root.cst"))), QStringLiteral("older"));
        }
        if (c.dessus) {
            EXPECT_TRUE(isInside(destination, racine()));
            EXPECT_EQ(readText(joinPath(dessus, QStringLiteral("#Root.cst"))), QStringLiteral("mine"));
        }
        // The step log is checked from the "enregistrement en patch" line to its end: the button
        // press, the filled window, the written path and the final place, in that order.
        EXPECT_EQ(Banc::etapes().mid(Banc::etapes().indexOf(QStringLiteral("enregistrement en patch : ") + c.nom)),
                  (QStringList{QStringLiteral("enregistrement en patch : ") + c.nom, QStringLiteral("  bouton « Enregistrer… » de la Bibliothèque pressé"),
                               QStringLiteral("  fenêtre d’enregistrement remplie"), QStringLiteral("  patch écrit par Logic : ") + ecrit,
                               QStringLiteral("  rangé dans ") + destination}));
    }
}

TEST(EnregistrerEnPatch, AFailureCancelsTheSheetWritesItsTwoLinesAndCountsNothing)
{
    // Each case removes one thing a save needs, either the Save button, the sheet appearing in
    // time or the bundle appearing in time, and names the reason the log must give.
    struct Cas {
        const char* quoi;
        bool bibliotheque;                   // the Library shown
        std::chrono::milliseconds feuille;   // Logic's save sheet shows after
        std::chrono::milliseconds ecriture;  // the patch is written after
        QString raison;
    };
    // A 60 s delay is longer than the builder is willing to wait, so the sheet or the bundle never
    // arrives while it is waiting.
    const QList<Cas> cas = {
        {"no save button", false, 400ms, 300ms,
         QStringLiteral("Can’t find the Library’s “Save…” button in Logic. Show the Library (Y key) and try again.")},
        {"no sheet", true, 60s, 300ms, QStringLiteral("Logic’s patch save window did not open.")},
        {"no bundle after the polling", true, 400ms, 60s, QStringLiteral("Logic did not save the temporary patch.")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Banc banc;
        if (c.bibliotheque)
            banc.montrerBibliotheque();
        banc.logic->delays().saveSheet = c.feuille;
        banc.logic->delays().patchWrite = c.ecriture;
        const std::shared_ptr<LogicCapturer> chargeur = banc.chargeur();
        const Patch p(QStringLiteral("/i/x.nki"), QStringLiteral("Acme"), QStringLiteral("Strings"), QStringLiteral("Cellos"), QStringLiteral("violon"), 1);

        bool fait = true;
        EXPECT_EQ(banc.appeler([&] { fait = Builder::enregistrerEnPatch(banc.b, p, *chargeur); }), Fin::Retour);
        // fait starts true, so false proves that enregistrerEnPatch itself reported the failure.
        EXPECT_FALSE(fait);
        // The sheet Logic showed is cancelled.
        EXPECT_FALSE(banc.logic->saveSheet());
        EXPECT_TRUE(banc.logic->savedPatches().isEmpty());
        EXPECT_EQ(banc.b.patchesEnregistres, 0);
        // No vendor folder is created when no bundle arrived.
        EXPECT_FALSE(QFileInfo::exists(joinPath(racine(), QStringLiteral("Acme"))));
        // Exactly one log line is written: the warning, with the reason in parentheses.
        EXPECT_EQ(banc.lignes(), QStringList{QStringLiteral("⚠︎ « Cellos » : patch non enregistré (") + c.raison + QStringLiteral(")")});
        // The step log ends with the same reason.
        EXPECT_EQ(Banc::etapes().last(), QStringLiteral("  échec : ") + c.raison);
    }
}

TEST(EnregistrerEnPatch, ACancellationIsPassedOnWithTheSheetCancelled)
{
    Banc banc;
    banc.montrerBibliotheque();
    // The bundle never arrives in time, so the builder is still polling when the cancellation
    // comes.
    banc.logic->delays().patchWrite = 60s;
    const std::shared_ptr<LogicCapturer> chargeur = banc.chargeur();
    const Patch p(QStringLiteral("/i/x.nki"), QStringLiteral("Acme"), QStringLiteral("Strings"), QStringLiteral("Cellos"), QStringLiteral("violon"), 1);
    const CancelToken task = banc.b.task;
    // The cancellation is scheduled at 5 s of virtual time; it falls during the polling and
    // reaches the loader through the shared token.
    banc.desk.clock().schedule(5s, [task] { task.cancel(); });

    // A cancellation is passed on as TaskCancelled rather than turned into a false return.
    EXPECT_EQ(banc.appeler([&] { Builder::enregistrerEnPatch(banc.b, p, *chargeur); }), Fin::Annule);
    EXPECT_FALSE(banc.logic->saveSheet());
    EXPECT_EQ(banc.b.patchesEnregistres, 0);
    // A cancelled save writes no log line.
    EXPECT_TRUE(banc.lignes().isEmpty());
}

// ---------------------------------------------------------------- the next instrument on the kept track

TEST(KontaktSuivant, WithoutEveryConditionTheKeptTrackIsNotTouched)
{
    // Each case breaks one condition for reusing the kept track; only the first case meets them
    // all.
    struct Cas {
        const char* quoi;
        std::function<void(Banc&, Patch&)> changer;
        bool essaye;   // the kept track was tried
    };
    const QList<Cas> cas = {
        {"every condition met", [](Banc&, Patch&) {}, true},
        {"another family", [](Banc&, Patch& p) { p.family = QStringLiteral("alto"); }, false},
        {"a fingerprint entry", [](Banc& banc, Patch& p) { banc.b.empreintes.insert(p.path, {QStringLiteral("Violins (TT)"), QString()}); }, false},
        {"outside patch-making mode", [](Banc& banc, Patch&) { banc.b.genererPatches = false; }, false},
        {"no loader", [](Banc& banc, Patch&) { banc.b.chargeur.reset(); }, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Banc banc;
        banc.b.genererPatches = true;
        // The kept track is only recorded on the builder; no Kontakt track exists, so even when
        // every condition is met, the slot search on the selected Piano track fails.
        banc.b.pisteKontakt = LogicBuilder::PisteKontakt{QStringLiteral("violon"), QStringLiteral("Violin Ensemble")};
        banc.b.chargeur = banc.chargeur();
        Patch p = banc.instrument(QStringLiteral("Violin Solo"));
        c.changer(banc, p);
        // The window titles are taken before the call so the test can show that none opened.
        const QStringList fenetres = banc.fenetres();

        // r starts as true, so a nullopt afterwards comes from the function itself; nullopt means
        // that the instrument still needs a new track.
        std::optional<bool> r = true;
        EXPECT_EQ(banc.appeler([&] { r = Builder::kontaktSuivantSurLaMemePiste(banc.b, p); }), Fin::Retour);
        EXPECT_EQ(r, std::nullopt);
        ASSERT_TRUE(banc.b.pisteKontakt.has_value());
        // The recorded last instrument is unchanged.
        EXPECT_EQ(banc.b.pisteKontakt->dernier, QStringLiteral("Violin Ensemble"));
        EXPECT_EQ(banc.fenetres(), fenetres);
        EXPECT_EQ(banc.pistes(), QStringList{QStringLiteral("Piano")});
        // No menu is pressed, whether or not the conditions are met.
        EXPECT_TRUE(banc.logic->pressed().isEmpty());
        // Met, the slot is looked for on the selected track (a piano: none).
        EXPECT_EQ(Banc::etapes(), c.essaye ? QStringList{QStringLiteral("piste gardée : fenêtre de Kontakt introuvable, nouvelle piste")} : QStringList{});
    }
}

TEST(KontaktSuivant, TheKeptTrackServesTheNextInstrumentOfItsFamilyOrIsReleased)
{
    struct Cas {
        const char* quoi;
        std::function<void(Banc&)> avant;   // before the second instrument
        bool existe = true;                 // its file exists
        std::optional<bool> attendu;
        bool gardee;                        // the track still kept and in the project
        QString etape;                      // the last step-log line (its start)
        QString ligne;                      // a log line (its start); empty: none expected
    };
    const QString solo = QStringLiteral("Violin Solo");
    // The cases cover a load and save, a missing Kontakt window, a missing file, a Kontakt 8 crash
    // and a save that never completes. true means the instrument was loaded and saved, false means
    // the track was lost, and nullopt means the instrument must get a new track.
    const QList<Cas> cas = {
        {"loaded and saved", {}, true, true, true, QStringLiteral("piste gardée : « Violin Solo » enregistré"),
         QStringLiteral("✓ « Violin Solo » enregistré en patch (Acme › Strings)")},
        {"the window does not open", [](Banc& banc) { banc.logic->inspectorScene().pluginWindow.reset(); }, true, std::nullopt, true,
         QStringLiteral("piste gardée : fenêtre de Kontakt introuvable, nouvelle piste"), QString()},
        {"a load error", {}, false, std::nullopt, false, QStringLiteral("piste gardée : « Violin Solo » non chargé (Kontakt: File not found: "), QString()},
        {"Kontakt 8 crashes", [](Banc& banc) { banc.logic->kontaktTracks().crashWhileLoading = {QStringLiteral("Violin Solo")}; }, true, false, false,
         QString(),
         QStringLiteral("✗ « Violin Solo » : Kontakt a planté (bug de Kontakt 8). Logic a relancé le plugin : piste à recharger à la main.")},
        {"the save fails", [](Banc& banc) { banc.logic->delays().patchWrite = 60s; }, true, false, false,
         QStringLiteral("piste gardée : « Violin Solo » non enregistré"), QStringLiteral("⚠︎ « Violin Solo » : patch non enregistré (Logic did not save")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Banc banc;
        banc.modele(QStringLiteral("violon"), 13);
        banc.b.genererPatches = true;
        // The first instrument makes the kept track from the template, in patch-making mode.
        ASSERT_TRUE(banc.creer(banc.instrument(QStringLiteral("Violin Ensemble"))));
        ASSERT_TRUE(banc.b.pisteKontakt.has_value());
        if (c.avant)
            c.avant(banc);
        const Patch p = c.existe ? banc.instrument(solo) : banc.absent(solo);
        // The log's size is noted so that only lines written by the second call are checked.
        const qsizetype lignes = banc.lignes().size();

        std::optional<bool> r;
        EXPECT_EQ(banc.appeler([&] { r = Builder::kontaktSuivantSurLaMemePiste(banc.b, p); }), Fin::Retour);
        EXPECT_EQ(r, c.attendu);
        EXPECT_EQ(banc.b.pisteKontakt.has_value(), c.gardee);
        if (c.gardee) {
            // The last instrument changes only on success; otherwise the first instrument's name
            // stays.
            EXPECT_EQ(banc.b.pisteKontakt->dernier, c.attendu ? solo : QStringLiteral("Violin Ensemble"));
        }
        // A kept track stays in the project, and a released one is deleted, leaving only Piano.
        const QStringList restent = c.gardee ? QStringList{QStringLiteral("Piano"), QStringLiteral("Violin Ensemble")} : QStringList{QStringLiteral("Piano")};
        EXPECT_EQ(banc.pistes(), restent);
        // Every outcome loads one patch in total, so the second instrument never got a track of
        // its own during this call.
        EXPECT_EQ(banc.logic->loadedPatches().size(), 1);   // no new track
        if (!c.etape.isEmpty()) {
            EXPECT_TRUE(Banc::etapes().last().startsWith(c.etape)) << Banc::etapes().last().toStdString();
        }
        const QStringList nouvelles = banc.lignes().mid(lignes);
        if (!c.ligne.isEmpty()) {
            EXPECT_TRUE(Banc::contient(nouvelles, c.ligne)) << nouvelles.join(QStringLiteral(" | ")).toStdString();
        }
        // Only a crash turns on kontaktPrudent.
        EXPECT_EQ(banc.b.kontaktPrudent, c.quoi == std::string("Kontakt 8 crashes"));
        // Only a success adds a second saved patch to the first instrument's.
        EXPECT_EQ(banc.b.patchesEnregistres, c.attendu == true ? 2 : 1);

        // After a failure, the next instrument of the family gets a track of its own.
        if (!c.gardee) {
            // Once the kept track is released, creerKontakt makes a new track from the template,
            // so a second patch is loaded.
            EXPECT_TRUE(banc.creer(banc.instrument(QStringLiteral("Violin Tutti"))));
            EXPECT_EQ(banc.logic->loadedPatches().size(), 2);
            EXPECT_TRUE(banc.pistes().contains(QStringLiteral("Violin Tutti")));
        }
    }
}

TEST(KontaktSuivant, TheLoaderIsToldThePreviousInstrumentRecordedByTheLastSave)
{
    // Kontakt does not answer the second request, and its rack reads only the
    // start both names share: not taken for the new instrument.
    Banc banc;
    banc.modele(QStringLiteral("violon"), 13);
    banc.b.genererPatches = true;
    const QString legato = QStringLiteral("Violins Ensemble Legato");
    const QString spiccato = QStringLiteral("Violins Ensemble Spiccato");
    bool muet = false;
    std::optional<bool> sansPrecedent;
    std::optional<bool> avecPrecedent;
    // The hook runs after each script run in Kontakt's view. It does nothing for the first
    // instrument; for the second, it withholds Kontakt's answer and sets a rack reading.
    banc.logic->kontaktTracks().view.afterRun = [&](const QString&) {
        if (!muet)
            return;
        // Removing the loader's file is how Kontakt's answer to the second request is withheld.
        QFile::remove(LogicCapturer::chargeFile());
        // The rack shows only the part the two names share, "Violins Ensemble".
        banc.desk.clock().schedule(0ms, [&] { banc.logic->kontakt()->setRackReading(QStringLiteral("Violins Ensemble")); });
        // What that reading tells, with and without the previous name.
        banc.desk.clock().schedule(2s, [&] {
            KontaktResaver bot;
            bot.debug = false;
            bot.app = banc.b.logic;
            const QList<KontaktResaver::Seen> lues = bot.readScreen(false);
            sansPrecedent = LogicCapturer::readingShows(lues, spiccato, std::nullopt);
            avecPrecedent = LogicCapturer::readingShows(lues, spiccato, legato);
        });
    };
    ASSERT_TRUE(banc.creer(banc.instrument(legato)));
    EXPECT_EQ(banc.b.pisteKontakt->dernier, QStringLiteral("Violins Ensemble Legato"));
    // From here on, Kontakt stays silent and shows the shared reading.
    muet = true;

    std::optional<bool> r = true;
    EXPECT_EQ(banc.appeler([&] { r = Builder::kontaktSuivantSurLaMemePiste(banc.b, banc.instrument(spiccato)); }),
              Fin::Retour);
    // The load timed out, so the instrument needs a new track and the kept track is released.
    EXPECT_EQ(r, std::nullopt);
    EXPECT_EQ(Banc::etapes().last(),
              QStringLiteral("piste gardée : « Violins Ensemble Spiccato » non chargé (“Violins Ensemble Spiccato” did not load in Kontakt in time.), nouvelle piste"));
    EXPECT_FALSE(banc.b.pisteKontakt.has_value());
    // Without the previous name, the same reading would have been taken for it.
    EXPECT_EQ(sansPrecedent, true);
    EXPECT_EQ(avecPrecedent, false);
}

// ---------------------------------------------------------------- one Kontakt instrument on a track of its own

TEST(CreerKontakt, TheTrackComesFromTheFingerprintPatchElseTheFamilysTemplateElseTheEmptyKontaktPatch)
{
    // The track's source is tried in order: the fingerprint patch if it is shown in the Library,
    // then the family's template, then the empty Kontakt patch. Only the empty patch needs its
    // colour set from the menu.
    struct Cas {
        const char* quoi;
        QString famille;
        bool empreinte;          // a fingerprint entry for the instrument
        bool empreinteVisible;   // its patch in Logic's Library
        bool modele;             // the family's template installed
        bool vide = true;        // "VK Kontakt" in the Library
        bool attendu = true;
        QString charge;          // the patch loaded on the track
        int couleur = -1;        // the track's colour
        bool etapeCouleur = false;
        QStringList lignes{};
    };
    // These are the expected step-log lines for a visible and a not-yet-visible fingerprint patch.
    const QString empreinte = QStringLiteral("  empreinte de « Violins » : gain −3 dB, legato");
    const QString invisible = QStringLiteral("  empreinte de « Violins » pas encore visible dans la Bibliothèque de Logic : piste sans empreinte");
    // With an empty family, the empty patch is coloured as "orchestre_non_classe", even though a
    // template is installed under the empty name.
    const QList<Cas> cas = {
        {"the fingerprint patch", QStringLiteral("violon"), true, true, true, true, true, QStringLiteral("Violins (TT)"), 40, false, {empreinte}},
        {"the fingerprint patch not yet shown: the template", QStringLiteral("violon"), true, false, true, true, true,
         ModelesKontakt::nom(QStringLiteral("violon")), 13, false, {invisible}},
        {"neither: the empty patch, coloured", QStringLiteral("violon"), true, false, false, true, true, ModelesKontakt::kVide,
         Classeur::couleur(QStringLiteral("violon")), true, {invisible}},
        {"a template for an empty family is never tried", QString(), false, false, true, true, true, ModelesKontakt::kVide,
         Classeur::couleur(QStringLiteral("orchestre_non_classe")), true, {}},
        {"the empty patch missing", QStringLiteral("violon"), false, false, false, false, false, QString(), -1, false,
         {QStringLiteral("✗ patch « VK Kontakt » introuvable : créez-le une fois (voir Réglages › Préparer Kontakt)")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // emptyPatch decides whether the empty Kontakt patch is in Logic's Library.
        Banc banc([&](sim::SimLogic::Options& o) { o.kontaktTracks.emptyPatch = c.vide; });
        if (c.modele) {
            banc.modele(QStringLiteral("violon"), 13);
            // A template under the empty family's name too: not to be tried.
            banc.modele(QString(), 7);
        }
        const Patch p = banc.instrument(QStringLiteral("Violins"), c.famille);
        if (c.empreinte)
            banc.b.empreintes.insert(p.path, {QStringLiteral("Violins (TT)"), QStringLiteral("gain −3 dB, legato")});
        if (c.empreinteVisible)
            banc.logic->kontaktTracks().patches << sim::SimLogic::KontaktPatch{QStringLiteral("Violins (TT)"), 40};

        EXPECT_EQ(banc.creer(p), c.attendu);
        // The "✗ patch" lines come first in the comparison and the fingerprint lines after them.
        EXPECT_EQ(banc.lignes().filter(QStringLiteral("✗ patch")) + banc.lignes().filter(QStringLiteral("empreinte")), c.lignes);
        if (!c.attendu) {
            EXPECT_EQ(banc.pistes(), QStringList{QStringLiteral("Piano")});
            EXPECT_TRUE(banc.logic->loadedPatches().isEmpty());
            // When no patch can be found, no track is made and nothing is loaded, so there is
            // nothing more to check.
            continue;
        }
        EXPECT_EQ(banc.logic->loadedPatches(), QStringList{c.charge});
        EXPECT_EQ(banc.pistes(), (QStringList{QStringLiteral("Piano"), QStringLiteral("Violins")}));
        EXPECT_EQ(banc.piste(QStringLiteral("Violins")).color, c.couleur);
        // A colour set from the menu is expected only when the track came from the empty patch.
        EXPECT_EQ(banc.couleurs() > 0, c.etapeCouleur);
        EXPECT_EQ(banc.logic->trackInstrument(1), QStringLiteral("Violins"));
        // Outside patch-making mode nothing is saved and nothing kept.
        EXPECT_TRUE(banc.logic->savedPatches().isEmpty());
        EXPECT_FALSE(banc.b.pisteKontakt.has_value());
    }
}

TEST(CreerKontakt, AMissingWindowOrAKontaktErrorEndsWithFalseTheTrackLeftInPlace)
{
    // No window.
    {
        Banc banc;
        // Without a plugin window, the loader cannot reach Kontakt.
        banc.logic->inspectorScene().pluginWindow.reset();
        EXPECT_FALSE(banc.creer(banc.instrument(QStringLiteral("Violins"))));
        EXPECT_TRUE(banc.lignes().contains(QStringLiteral("✗ « Violins » : fenêtre de Kontakt introuvable")));
        // The track made from the empty patch stays under its default name, and the builder's
        // loader is dropped.
        EXPECT_EQ(banc.pistes(), (QStringList{QStringLiteral("Piano"), QStringLiteral("VK Kontakt")}));
        EXPECT_FALSE(banc.b.chargeur);
    }
    // Kontakt's error answer: its line, then the crash checks, the window closed.
    {
        Banc banc;
        const Patch p = banc.absent(QStringLiteral("Violins"));
        EXPECT_FALSE(banc.creer(p));
        EXPECT_EQ(banc.lignes().filter(QStringLiteral("✗")),
                  QStringList{QStringLiteral("✗ « Violins » : Kontakt n’a pas chargé l’instrument (Kontakt: File not found: ") + p.instrument
                              + QStringLiteral(")")});
        EXPECT_EQ(banc.pistes(), (QStringList{QStringLiteral("Piano"), QStringLiteral("VK Kontakt")}));
        // Kontakt's window is closed, so only the project's track window remains.
        EXPECT_EQ(banc.fenetres(), QStringList{QStringLiteral("Essai - Pistes")});
        EXPECT_EQ(banc.couleurs(), 0);
        // An error answer is not a crash, so kontaktPrudent stays off.
        EXPECT_FALSE(banc.b.kontaktPrudent);
    }
}

TEST(CreerKontakt, Kontakt8CrashesAreToldAndMakeEveryLaterLoadWaitBeforeItsCheck)
{
    // Two instruments crash Kontakt while loading and one crashes it when its window closes.
    Banc banc([](sim::SimLogic::Options& o) {
        o.kontaktTracks.crashWhileLoading = {QStringLiteral("Violins"), QStringLiteral("Cellos")};
        o.kontaktTracks.crashOnClose = {QStringLiteral("Violas")};
    });
    const QString recupere = QStringLiteral("⚠︎ Logic : un plugin a planté, « Récupérer » cliqué");
    const QString enChargeant = QStringLiteral("✗ « %1 » : Kontakt a planté (bug de Kontakt 8). Logic a relancé le plugin : piste à recharger à la main.");
    const QString enFermant = QStringLiteral("✗ « %1 » : Kontakt a planté à la fermeture de sa fenêtre (bug de Kontakt 8). Logic a relancé le plugin.");

    // While loading: the check after loading meets Logic's alert.
    EXPECT_FALSE(banc.creer(banc.instrument(QStringLiteral("Violins"))));
    // Each crash gives two lines: Logic's recovery click, then the crash line for that instrument.
    EXPECT_EQ(banc.lignes().filter(QStringLiteral("planté")), (QStringList{recupere, enChargeant.arg(QStringLiteral("Violins"))}));
    // The first crash turns on the prudent mode that delays the check after each later load.
    EXPECT_TRUE(banc.b.kontaktPrudent);

    // When its window closes.
    EXPECT_FALSE(banc.creer(banc.instrument(QStringLiteral("Violas"))));
    // mid(2) skips the first crash's two lines.
    EXPECT_EQ(banc.lignes().filter(QStringLiteral("planté")).mid(2), (QStringList{recupere, enFermant.arg(QStringLiteral("Violas"))}));

    // From now on the check after loading comes 1.5 s later: an alert that takes a
    // little longer to come is still met there.
    banc.logic->kontaktTracks().crashAlert = 2s;
    EXPECT_FALSE(banc.creer(banc.instrument(QStringLiteral("Cellos"))));
    EXPECT_EQ(banc.lignes().filter(QStringLiteral("planté")).mid(4), (QStringList{recupere, enChargeant.arg(QStringLiteral("Cellos"))}));
    // The simulator saw all three crashes, in the order they happened.
    EXPECT_EQ(banc.logic->kontaktCrashes(), (QStringList{QStringLiteral("Violins"), QStringLiteral("Violas"), QStringLiteral("Cellos")}));
    // Every crashed track stays, unnamed and uncoloured.
    EXPECT_EQ(banc.pistes().count(QStringLiteral("VK Kontakt")), 3);
    EXPECT_EQ(banc.couleurs(), 0);
}

TEST(CreerKontakt, SavingFollowsThePatchMakingModeOrABooleanUserDefaultAndDecidesWhatBecomesOfTheTrack)
{
    // The cases set the patch-making mode and the "enregistrerPatches" user default separately,
    // and check what is saved and whether the track is kept or deleted.
    struct Cas {
        const char* quoi;
        bool generer;
        QVariant defaut;          // "enregistrerPatches"; invalid: not set
        bool empreinte = false;
        bool echec = false;       // Logic writes no bundle
        int enregistres = 0;
        QStringList pistes{};
        bool gardee = false;
    };
    const QStringList avec{QStringLiteral("Piano"), QStringLiteral("Violons 1er pupitre")};
    // A stored text "true" is not taken as the boolean, so nothing is saved in that case.
    const QList<Cas> cas = {
        {"neither", false, QVariant(), false, false, 0, avec},
        {"the user default true", false, QVariant(true), false, false, 1, avec},
        {"the user default stored as a text", false, QVariant(QStringLiteral("true")), false, false, 0, avec},
        {"patch-making mode: the track kept", true, QVariant(), false, false, 1, avec, true},
        {"patch-making mode, a fingerprinted instrument: the track deleted", true, QVariant(), true, false, 1, {QStringLiteral("Piano")}},
        {"patch-making mode, the save failed: still true, not kept", true, QVariant(), false, true, 0, avec},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Banc banc;
        banc.b.genererPatches = c.generer;
        // The default is written only when the case gives one, so an invalid QVariant leaves it
        // unset.
        if (c.defaut.isValid())
            Defaults::setValue(QStringLiteral("enregistrerPatches"), c.defaut);
        if (c.echec)
            banc.logic->delays().patchWrite = 60s;
        // The patch's name and its instrument's file differ.
        Patch p = banc.instrument(QStringLiteral("Violins 1"));
        // The track and the bundle take the patch's name, "Violons 1er pupitre", while the kept
        // track records the instrument file's name, "Violins 1".
        p.name = QStringLiteral("Violons 1er pupitre");
        if (c.empreinte) {
            banc.b.empreintes.insert(p.path, {QStringLiteral("Violins (TT)"), QStringLiteral("gain")});
            // The fingerprint patch is shown in the Library, so the track comes from it, and after
            // the save the track is deleted instead of kept.
            banc.logic->kontaktTracks().patches << sim::SimLogic::KontaktPatch{QStringLiteral("Violins (TT)"), 40};
        }

        // creerKontakt returns true in every case, even when the save fails.
        EXPECT_TRUE(banc.creer(p));
        EXPECT_EQ(banc.b.patchesEnregistres, c.enregistres);
        EXPECT_EQ(banc.pistes(), c.pistes);
        EXPECT_EQ(banc.b.pisteKontakt.has_value(), c.gardee);
        if (c.gardee) {
            EXPECT_EQ(banc.b.pisteKontakt->famille, QStringLiteral("violon"));
            EXPECT_EQ(banc.b.pisteKontakt->dernier, QStringLiteral("Violins 1"));
        }
        if (c.enregistres) {
            // The bundle is filed under the vendor and bank, named after the patch.
            EXPECT_TRUE(QFileInfo::exists(joinPath(racine(), QStringLiteral("Acme/Strings/Violons 1er pupitre.patch/#Root.cst"))));
        }
        if (c.echec) {
            // A failed save leaves a warning line naming the patch.
            EXPECT_TRUE(Banc::contient(banc.lignes(), QStringLiteral("⚠︎ « Violons 1er pupitre » : patch non enregistré (")));
        }
    }
}

// ---------------------------------------------------------------- the user's stop

TEST(KontaktPistes, AStopWhileOpeningTheKeptTracksWindowIsALoadFailureAndACancellationOfTheLoaderIsPassedOn)
{
    // Each case chooses whether the second instrument goes to the kept track and whether the
    // user's stop comes before its window opens or during the Lua exchange.
    struct Cas {
        const char* quoi;
        bool reutilise;   // the second instrument goes to the kept track
        bool pendantLua;  // the Escape comes while Kontakt runs the script; else before
        Fin fin;
        QString etape;    // the last step-log line; empty: no "piste gardée" line
    };
    const QList<Cas> cas = {
        {"the kept track, a stop before its window opens", true, false, Fin::Stop,
         QStringLiteral("piste gardée : « Violin Solo » non chargé (Arrêté (Échap).), nouvelle piste")},
        {"the kept track, the Escape during the Lua exchange", true, true, Fin::Annule, QString()},
        {"a new track, the Escape during the Lua exchange", false, true, Fin::Annule, QString()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Banc banc;
        banc.modele(QStringLiteral("violon"), 13);
        banc.b.genererPatches = true;
        bool escape = false;
        // The hook runs after Kontakt runs the script; once armed, it requests a stop in the
        // middle of the exchange.
        banc.logic->kontaktTracks().view.afterRun = [&](const QString&) {
            if (escape)
                banc.b.requestStop();
        };
        ASSERT_TRUE(banc.creer(banc.instrument(QStringLiteral("Violin Ensemble"))));
        // Dropping the kept track sends the second instrument to a new track.
        if (!c.reutilise)
            banc.b.pisteKontakt.reset();
        if (c.pendantLua)
            escape = true;
        else
            banc.b.stopRequested = true;

        // Only how the call ended is checked, not what creerKontakt returned.
        const Fin fin = banc.appeler([&] { Builder::creerKontakt(banc.b, banc.instrument(QStringLiteral("Violin Solo"))); });
        EXPECT_EQ(fin, c.fin);
        const QStringList gardee = Banc::etapes().filter(QStringLiteral("piste gardée"));
        // Only a stop before the window opens is logged as a kept-track load failure that falls
        // back to a new track.
        EXPECT_EQ(gardee, c.etape.isEmpty() ? QStringList{} : QStringList{c.etape});
        // A stop releases the kept track; a cancellation leaves everything as it is.
        EXPECT_EQ(banc.b.pisteKontakt.has_value(), c.reutilise && c.fin == Fin::Annule);
        // The count still holds the first instrument's save alone.
        EXPECT_EQ(banc.b.patchesEnregistres, 1);
        // No log line names the second instrument.
        EXPECT_TRUE(banc.lignes().filter(QStringLiteral("Violin Solo")).isEmpty());
    }
}
