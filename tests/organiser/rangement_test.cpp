// The tidy's driver on the simulated Logic, in virtual time, with recording
// stand-ins for its passes: the order of its steps, the options that choose
// them, which failures end the tidy and which are only reported, and what the
// result carries.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "platform/defaults.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Lecture = ProjectOrganizer::Lecture;

namespace {

// couleurs drives both styler and couleurs. ecraser is always on and pistesSansRegion always off,
// so the cases differ only in the flags given.
ProjetOptions options(bool creerStems, bool renommer, bool couleurs, bool icones, bool router, bool grouper = false,
                      bool importerFX = false)
{
    ProjetOptions o;
    o.creerStems = creerStems;
    o.renommer = renommer;
    o.styler = couleurs;
    o.couleurs = couleurs;
    o.icones = icones;
    o.router = router;
    o.ecraser = true;
    o.grouper = grouper;
    o.pistesSansRegion = false;
    o.importerFX = importerFX;
    return o;
}

// Only renaming is on, so no stems, styling, routing, groups or effects.
const ProjetOptions kRenommerSeul = options(false, true, false, false, false);

// Three stem rows whose buses are 100, 101 and 102. The family pass receives these buses when
// stems are created, and groups are labelled by each row's second string.
QList<StemDef> table()
{
    return {{QStringLiteral("cordes"), QStringLiteral("Cordes"), 100, 1, 1},
            {QStringLiteral("cuivres"), QStringLiteral("Cuivres"), 101, 2, 2},
            {QStringLiteral("bois"), QStringLiteral("Bois"), 102, 3, 3}};
}

// One track reading with the given header and name. The family, colour, icon and stem are the same
// for every reading; only the bus varies between cases.
Lecture lecture(int header, const QString& name, int bus)
{
    Lecture l;
    l.header = header;
    l.name = name;
    l.cl.family = QStringLiteral("violon");
    l.cl.color = 4;
    l.cl.icon = -1;
    l.cl.bus = bus;
    l.stem = 100;
    return l;
}

// One default Classement for each text, so the output is always the same length as the input.
QList<Classement> classer(const QStringList& textes)
{
    return QList<Classement>(textes.size());
}

// One tidy of "My Song" in a temporary home, its passes recorded.
struct Rangement {
    // One recorded pass, with the virtual time at which it started.
    struct Appel {
        QString pass;
        qint64 atMs = 0;
    };

    // Members are built in their declared order. home must come before package, which is a path
    // inside it, and desk and package must come before logic, which is built from both.
    test::TempHome home;
    QString package;
    sim::SimDesktop desk;
    sim::SimLogic logic;
    CancelToken annulation;
    ProjectOrganizer o{annulation};
    QStringList lignes;
    QList<Appel> appels;
    // What the fakes were given and give back.
    QList<Lecture> lectures{lecture(3, QStringLiteral("Violons"), 100), lecture(5, QStringLiteral("Altos"), 100)};
    // o.lastNames as it was when fastRename ran, which shows what the last mixer reading found.
    QStringList nomsAuRenommage;
    QSet<int> stemBuses;
    QMap<int, QString> labels;
    QList<int> lecturesRecues;
    std::function<void()> stems;      // inside the stems pass
    std::function<void()> effets;     // inside the effect returns
    // Hooks that run inside a pass, letting a case change the simulated Logic or throw at that
    // point.
    std::function<void()> familles;   // inside the family pass

    // The project name is always "My Song". The package path is filled in only when the options
    // leave it null, so a case can give its own.
    static sim::SimLogic::Options avecPaquet(sim::SimLogic::Options opts, const QString& package)
    {
        opts.projectName = QStringLiteral("My Song");
        if (opts.packagePath.isNull())
            opts.packagePath = package;
        return opts;
    }

    explicit Rangement(sim::SimLogic::Options opts = {})
        : package(home.home(QStringLiteral("Projets/My Song.logicx")))
        , logic(desk, avecPaquet(std::move(opts), package))
    {
        // The tools of the last attempt cannot start unless a test gives them.
        Defaults::setValue(QStringLiteral("outilLsof"), home.home(QStringLiteral("absent/lsof")));
        Defaults::setValue(QStringLiteral("outilMdfind"), home.home(QStringLiteral("absent/mdfind")));
        o.log = [this](const QString& l) { lignes << l; };
        // Each pass notes itself, then adds known amounts to the result. For example, setupStems
        // adds 11 stems and a premaster, so the final counts show which passes ran.
        o.passes.setupStems = [this](const QList<StemDef>&, const ProjetOptions&, ProjetBilan& b) {
            noter(QStringLiteral("setupStems"));
            b.stemsCrees += 11;
            b.premasterCree = true;
            if (stems)
                stems();
        };
        // Copying lastNames here captures the mixer names read before renaming. The returned
        // readings are what the driver hands to the family pass.
        o.passes.fastRename = [this](const ProjetOptions&, const ProjectOrganizer::Classify& c, ProjetBilan& b) {
            noter(QStringLiteral("fastRename"));
            nomsAuRenommage = o.lastNames;
            b.renommees += 2;
            EXPECT_TRUE(c);
            return lectures;
        };
        // Adding one stem lets stemsCrees show whether the effects pass ran: 11 with stems alone,
        // 12 with effects too.
        o.passes.setupFX = [this](ProjetBilan& b) {
            noter(QStringLiteral("setupFX"));
            b.stemsCrees += 1;
            if (effets)
                effets();
        };
        // Keeps the headers in the order received, the bus set and the labels. It adds one routed
        // track per reading.
        o.passes.applyByFamily = [this](const QList<Lecture>& ls, const QSet<int>& buses, const QMap<int, QString>& ll,
                                        ProjetBilan& b) {
            noter(QStringLiteral("applyByFamily"));
            for (const Lecture& l : ls)
                lecturesRecues << l.header;
            stemBuses = buses;
            labels = ll;
            b.routees += ls.size();
            if (familles)
                familles();
        };
        o.passes.collapseStacks = [this] { noter(QStringLiteral("collapseStacks")); };
    }

    // Times come from the desk's virtual monotonic clock, so they measure the driver's own waits.
    void noter(const QString& pass) { appels << Appel{pass, desk.clock().monotonicMs()}; }

    QStringList passes() const
    {
        QStringList out;
        for (const Appel& a : appels)
            out << a.pass;
        return out;
    }

    // The time of the first call to that pass, or -1 if it never ran.
    qint64 moment(const QString& pass) const
    {
        for (const Appel& a : appels)
            if (a.pass == pass)
                return a.atMs;
        return -1;
    }

    // True if any logged line starts with the given prefix.
    bool ligne(const QString& debut) const
    {
        return std::any_of(lignes.begin(), lignes.end(), [&](const QString& l) { return l.startsWith(debut); });
    }

    // Every tidy in these cases classifies with classer.
    ProjetBilan ranger(const ProjetOptions& opts, const QList<StemDef>& stemTable = table())
    {
        return o.run(opts, stemTable, &classer);
    }

    // What ended the tidy: "" when it completed, "cancelled", or the error's kind and text.
    QString issue(const ProjetOptions& opts, ProjetBilan* bilan = nullptr, const QList<StemDef>& stemTable = table())
    {
        // Only cancellation and ProjetError are turned into text. Any other exception leaves the
        // call, so a case that expects completion fails loudly.
        try {
            const ProjetBilan b = ranger(opts, stemTable);
            if (bilan)
                *bilan = b;
        } catch (const TaskCancelled&) {
            return QStringLiteral("cancelled");
        } catch (const ProjetError& e) {
            // The kind as a number, a colon, then the description, for example "1:text". erreur
            // below builds the same form for expected values.
            return QStringLiteral("%1:%2").arg(int(e.kind())).arg(e.description());
        }
        return {};
    }
};

// Same form as issue(), so an expected error compares as a plain string.
QString erreur(const ProjetError& e)
{
    return QStringLiteral("%1:%2").arg(int(e.kind())).arg(e.description());
}

} // namespace

TEST(OrganiserRun, WithoutLogicTheTidyEndsAtOnceWithNothingLoggedOrTouched)
{
    test::TempHome home;
    sim::SimDesktop desk;
    // No SimLogic is started, so Logic is absent from the desk.
    ProjectOrganizer o;
    QStringList lignes;
    o.log = [&](const QString& l) { lignes << l; };
    bool passe = false;
    // Records whether the track pass was reached.
    o.passes.fastRename = [&](const ProjetOptions&, const ProjectOrganizer::Classify&, ProjetBilan&) {
        passe = true;
        return QList<Lecture>{};
    };
    // The home's listing before the run; comparing it afterwards shows that no safety copy or
    // other file was written.
    const QStringList avant = QDir(home.home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    try {
        o.run(ProjetOptions::parDefaut(), table(), &classer);
        // Reaching this line means run() returned instead of throwing.
        ADD_FAILURE() << "the tidy went on";
    } catch (const ProjetError& e) {
        EXPECT_EQ(e.kind(), ProjetError::Kind::LogicAbsent);
    }
    EXPECT_TRUE(lignes.isEmpty());
    EXPECT_FALSE(passe);
    // No events and a clock still at zero: the driver neither acted nor waited before giving up.
    EXPECT_TRUE(desk.events().isEmpty());
    EXPECT_EQ(desk.clock().monotonicMs(), 0);
    EXPECT_FALSE(o.logic());
    EXPECT_TRUE(o.app.isNull());
    EXPECT_EQ(QDir(home.home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), avant);
}

TEST(OrganiserRun, TheDefaultsRunEveryStepInOrderBoundToLogic)
{
    Rangement r;
    ProjetBilan b;
    ASSERT_EQ(r.issue(ProjetOptions::parDefaut(), &b), QString());
    ASSERT_FALSE(r.lignes.isEmpty());
    // The first log line gives the renaming, colour, icon and routing choices, followed by a final
    // field that is true here.
    EXPECT_EQ(r.lignes.first(), QStringLiteral("rangement : début (renommer true, couleurs true, icônes true, sorties true, tout true)"));
    // importerFX is off without its user default: no effect returns.
    EXPECT_EQ(r.passes(), (QStringList{QStringLiteral("setupStems"), QStringLiteral("fastRename"), QStringLiteral("applyByFamily"),
                                       QStringLiteral("collapseStacks")}));
    // Bound to Logic: its element answers within 3 s, the bot aims at it.
    ASSERT_TRUE(r.o.logic());
    // The organiser, its bot and its element all refer to the simulated Logic's process.
    EXPECT_EQ(r.o.logic()->pid, r.logic.pid());
    ASSERT_TRUE(r.o.bot.app);
    EXPECT_EQ(r.o.bot.app->pid, r.logic.pid());
    EXPECT_EQ(r.o.app, accessibility().applicationElement(r.logic.pid()));
    // The driver sets a 3 s messaging timeout on Logic's application element.
    EXPECT_EQ(r.logic.app().messagingTimeout, 3.0);
    // The copy was made first, at the first attempt after Logic came forward.
    ASSERT_TRUE(r.o.copieFaite);
    EXPECT_TRUE(QFileInfo(*r.o.copieFaite).isDir());
    EXPECT_EQ(QFileInfo(*r.o.copieFaite).absolutePath(), QFileInfo(r.package).absolutePath());
    EXPECT_TRUE(r.lignes.at(1).startsWith(QStringLiteral("copie de sécurité : ")));
    // The mixer opened and read before the stems, read again after them.
    EXPECT_FALSE(r.o.mixer.isNull());
    EXPECT_FALSE(r.logic.mixerPane() == nullptr);
    // The mixer was read before renaming: one name at that point, because no stem strip was added
    // in this case.
    EXPECT_EQ(r.nomsAuRenommage, QStringList{QStringLiteral("Inst 1")});
    // The family pass got the stem table's buses and no labels.
    EXPECT_EQ(r.stemBuses, (QSet<int>{100, 101, 102}));
    // grouper is off by default, so no labels are passed.
    EXPECT_TRUE(r.labels.isEmpty());
    // The readings reach the family pass unchanged and in order.
    EXPECT_EQ(r.lecturesRecues, (QList<int>{3, 5}));
    // The result is what the passes added, and nothing to check.
    EXPECT_EQ(b.stemsCrees, 11);
    EXPECT_TRUE(b.premasterCree);
    EXPECT_EQ(b.renommees, 2);
    EXPECT_EQ(b.routees, 2);
    EXPECT_TRUE(b.aVerifier.isEmpty());
}

TEST(OrganiserRun, RenamingAloneNeverOpensTheMixerAndTheFamilyPassTakesTheReadingsBuses)
{
    Rangement r;
    // A region editor in front of the tracks window.
    r.logic.showRegionWindow(QStringLiteral("Région 1"));
    // Buses 100, -1, 104 and 100 give the set {100, -1, 104}: duplicates collapse and -1 is kept.
    r.lectures = {lecture(1, QStringLiteral("A"), 100), lecture(2, QStringLiteral("B"), -1), lecture(3, QStringLiteral("C"), 104),
                  lecture(4, QStringLiteral("D"), 100)};
    ASSERT_EQ(r.issue(kRenommerSeul), QString());
    EXPECT_EQ(r.lignes.first(), QStringLiteral("rangement : début (renommer true, couleurs false, icônes false, sorties false, tout true)"));
    EXPECT_EQ(r.passes(), (QStringList{QStringLiteral("fastRename"), QStringLiteral("applyByFamily"), QStringLiteral("collapseStacks")}));
    // Without stems, colours or routing the mixer is never opened or read.
    EXPECT_TRUE(r.o.mixer.isNull());
    EXPECT_TRUE(r.logic.mixerPane() == nullptr);
    EXPECT_TRUE(r.o.lastScan.isEmpty());
    EXPECT_TRUE(r.nomsAuRenommage.isEmpty());
    EXPECT_EQ(r.stemBuses, (QSet<int>{100, -1, 104}));
    // Logic came forward (0.2 s) and its main window was raised before the copy.
    EXPECT_EQ(r.desk.frontmostPid(), r.logic.pid());
    EXPECT_EQ(str(r.o.windows().value(0), ax::Title), QStringLiteral("My Song - Tracks"));
    // 200 ms is the 0.2 s wait after bringing Logic forward. Nothing else before the track pass
    // takes virtual time.
    EXPECT_EQ(r.moment(QStringLiteral("fastRename")), 200);
}

TEST(OrganiserRun, TheStemsPassComesBeforeASecondReadingAndItsErrorEndsTheTidyUnchanged)
{
    {
        Rangement r;
        // The pass makes a stem strip and shows the mixer again, as the real one does.
        r.stems = [&] {
            r.logic.addMixerStrip(sim::SimLogic::MixerStrip(QStringLiteral("STEM Cordes"), sim::SimLogic::MixerStrip::Kind::Aux,
                                                            QStringLiteral("Bus 100")));
            r.o.refreshMixer();
        };
        ASSERT_EQ(r.issue(options(true, true, false, false, false)), QString());
        EXPECT_EQ(r.nomsAuRenommage, (QStringList{QStringLiteral("Inst 1"), QStringLiteral("STEM Cordes")}));
    }

    struct Case {
        const char* what;
        std::function<void(Rangement&)> echoue;
        QString issue;
    };
    const Case cases[] = {
        {"Bus 255 taken", [](Rangement&) { throw ProjetError::bus255Occupe(QStringLiteral("Sortie")); },
         erreur(ProjetError::bus255Occupe(QStringLiteral("Sortie")))},
        {"a failure", [](Rangement&) { throw ProjetError::echec(QStringLiteral("Pas de bus libre.")); },
         erreur(ProjetError::echec(QStringLiteral("Pas de bus libre.")))},
        {"a cancellation",
         [](Rangement& r) {
             // The sleep is where the cancellation is noticed: dormir throws TaskCancelled out of
             // the stems pass.
             r.annulation.cancel();
             r.o.dormir(0.1);
         },
         QStringLiteral("cancelled")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rangement r;
        // The hook captures c and r by reference; both outlive the issue() call that runs it.
        r.stems = [&] { c.echoue(r); };
        EXPECT_EQ(r.issue(ProjetOptions::parDefaut()), c.issue);
        // In every case only setupStems was recorded, so each error ended the tidy before the
        // track pass.
        EXPECT_EQ(r.passes(), QStringList{QStringLiteral("setupStems")});
    }
}

TEST(OrganiserRun, TheEffectReturnsRunOnlyWithStemsAndImportedEffects)
{
    struct Case {
        bool creerStems;
        bool importerFX;
        bool effets;
    };
    // All four combinations: only stems together with imported effects run the effects pass.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.creerStems << c.importerFX);
        Rangement r;
        ProjetBilan b;
        ASSERT_EQ(r.issue(options(c.creerStems, true, true, false, true, false, c.importerFX), &b), QString());
        EXPECT_EQ(r.passes().contains(QStringLiteral("setupFX")), c.effets);
        if (c.effets) {
            // When it runs, the effects pass comes right after the track pass.
            EXPECT_EQ(r.passes().indexOf(QStringLiteral("setupFX")), r.passes().indexOf(QStringLiteral("fastRename")) + 1);
        }
        // Worked counts: stems and effects give 11 + 1 = 12, stems alone give 11, and without
        // stems 0 whatever importerFX says.
        EXPECT_EQ(b.stemsCrees, (c.creerStems ? 11 : 0) + (c.effets ? 1 : 0));
    }
}

TEST(OrganiserRun, AFailureOfTheEffectReturnsIsReportedAndTheTidyGoesOnAfterTheMixerIsOpenedAgain)
{
    const ProjetOptions avecEffets = options(true, true, true, false, true, false, true);
    // The line logged for a failed effects pass: its message followed by a note that the tidy goes
    // on.
    const QString ligne = QStringLiteral("bus d’effets / STEM FX : Bus 1 à 4 occupés. — étape passée, le rangement continue");
    {
        Rangement r;
        r.effets = [&] {
            // The pass left the mixer hidden.
            r.logic.hideMixerPane();
            throw ProjetError::echec(QStringLiteral("Bus 1 à 4 occupés."));
        };
        ProjetBilan b;
        ASSERT_EQ(r.issue(avecEffets, &b), QString());
        EXPECT_TRUE(r.lignes.contains(ligne));
        EXPECT_EQ(b.aVerifier, QStringList{QStringLiteral("Bus d’effets et STEM FX : à vérifier à la main (Bus 1 à 4 occupés.)")});
        EXPECT_FALSE(r.logic.mixerPane() == nullptr);
        EXPECT_EQ(r.o.mixer, sim::handle(r.logic.mixerPane()));
        // mid(2) skips setupStems and fastRename; the family pass and the stack closing still
        // follow the failure.
        EXPECT_EQ(r.passes().mid(2), (QStringList{QStringLiteral("setupFX"), QStringLiteral("applyByFamily"), QStringLiteral("collapseStacks")}));
    }
    {
        // The mixer cannot be had again: that error is dropped too.
        Rangement r;
        r.effets = [&] {
            // The project closed meanwhile: no mixer to be had.
            r.o.mixer = {};
            r.logic.closeProject();
            throw ProjetError::echec(QStringLiteral("Bus 1 à 4 occupés."));
        };
        ProjetBilan b;
        ASSERT_EQ(r.issue(avecEffets, &b), QString());
        EXPECT_TRUE(r.lignes.contains(ligne));
        EXPECT_TRUE(r.ligne(QStringLiteral("table de mixage intégrée introuvable"))) << r.lignes.join(u'\n').toStdString();
        // Still a single entry: the failed reopening adds nothing to check.
        EXPECT_EQ(b.aVerifier.size(), 1);
        EXPECT_EQ(r.passes().mid(2), (QStringList{QStringLiteral("setupFX"), QStringLiteral("applyByFamily"), QStringLiteral("collapseStacks")}));
    }
    {
        // Any other error the same way.
        Rangement r;
        // An exception that is not a ProjetError is handled the same way, its message going into
        // the entry.
        r.effets = [] { throw std::runtime_error("imprévu"); };
        ProjetBilan b;
        ASSERT_EQ(r.issue(avecEffets, &b), QString());
        EXPECT_EQ(b.aVerifier, QStringList{QStringLiteral("Bus d’effets et STEM FX : à vérifier à la main (imprévu)")});
    }
    {
        // Their cancellation ends the tidy.
        Rangement r;
        // Cancellation inside the effects pass is not treated as a failure: it ends the tidy and
        // logs no failure line.
        r.effets = [&] {
            r.annulation.cancel();
            r.o.dormir(0.1);
        };
        EXPECT_EQ(r.issue(avecEffets), QStringLiteral("cancelled"));
        EXPECT_EQ(r.passes().last(), QStringLiteral("setupFX"));
        EXPECT_FALSE(r.ligne(QStringLiteral("bus d’effets / STEM FX")));
    }
}

TEST(OrganiserRun, WithoutReadingsThereIsNoFamilyPassButTheStacksAreStillClosed)
{
    Rangement r;
    // With no readings the family pass is skipped, but collapseStacks still runs.
    r.lectures.clear();
    ASSERT_EQ(r.issue(ProjetOptions::parDefaut()), QString());
    EXPECT_EQ(r.passes(), (QStringList{QStringLiteral("setupStems"), QStringLiteral("fastRename"), QStringLiteral("collapseStacks")}));
}

TEST(OrganiserRun, GroupsAreLabelledByTheFirstStemRowOfTheirBus)
{
    QList<StemDef> stems = table();
    // The extra row at index 1 shares bus 100 with "Cordes". Bus 100 is still labelled "Cordes"
    // because the first row with a bus gives its label.
    stems.insert(1, StemDef{QStringLiteral("autres_cordes"), QStringLiteral("Autres cordes"), 100, 9, 9});
    {
        Rangement r;
        ASSERT_EQ(r.issue(options(true, true, true, false, true, true), nullptr, stems), QString());
        EXPECT_EQ(r.labels, (QMap<int, QString>{{100, QStringLiteral("Cordes")}, {101, QStringLiteral("Cuivres")}, {102, QStringLiteral("Bois")}}));
        EXPECT_EQ(r.stemBuses, (QSet<int>{100, 101, 102}));
    }
    {
        // Without stems the readings' buses, still labelled by the table.
        Rangement r;
        // Without stems the buses come from the two readings, both on bus 100, but the labels
        // still come from the table.
        ASSERT_EQ(r.issue(options(false, true, true, false, true, true), nullptr, stems), QString());
        EXPECT_EQ(r.labels.value(100), QStringLiteral("Cordes"));
        EXPECT_EQ(r.stemBuses, QSet<int>{100});
    }
}

TEST(OrganiserRun, AFamilyPassFailureEndsTheTidyWithTheStacksLeftOpen)
{
    Rangement r;
    // A family pass error propagates and collapseStacks is never reached.
    r.familles = [] { throw ProjetError::echec(QStringLiteral("sortie introuvable")); };
    EXPECT_EQ(r.issue(ProjetOptions::parDefaut()), erreur(ProjetError::echec(QStringLiteral("sortie introuvable"))));
    EXPECT_EQ(r.passes().last(), QStringLiteral("applyByFamily"));

    // A track pass failure ends it before the effects and the families.
    Rangement s;
    // The explicit return type is needed because the lambda only throws.
    s.o.passes.fastRename = [](const ProjetOptions&, const ProjectOrganizer::Classify&, ProjetBilan&) -> QList<Lecture> {
        throw ProjetError::echec(QStringLiteral("piste"));
    };
    EXPECT_EQ(s.issue(options(true, true, true, true, true, false, true)), erreur(ProjetError::echec(QStringLiteral("piste"))));
    // The stems pass ran before the track pass failed; neither the effects nor the family pass
    // follows.
    EXPECT_EQ(s.passes(), QStringList{QStringLiteral("setupStems")});
}

TEST(OrganiserRun, TheResultCarriesWhatToCheckInTheOrderFound)
{
    Rangement r;
    // An entry added before run() does not appear in the result. The result keeps only this run's
    // entries, in the order they were added.
    r.o.aVerifier << QStringLiteral("d’un rangement précédent");
    r.o.passes.fastRename = [&](const ProjetOptions&, const ProjectOrganizer::Classify&, ProjetBilan&) {
        r.o.aVerifier << QStringLiteral("piste");
        return r.lectures;
    };
    r.effets = [&] { r.o.aVerifier << QStringLiteral("effets"); };
    r.familles = [&] { r.o.aVerifier << QStringLiteral("groupe"); };
    ProjetBilan b;
    ASSERT_EQ(r.issue(options(true, true, true, false, true, false, true), &b), QString());
    EXPECT_EQ(b.aVerifier, (QStringList{QStringLiteral("piste"), QStringLiteral("effets"), QStringLiteral("groupe")}));
}

TEST(OrganiserRun, TheOrganisersOwnPassesFailClearlyAndNeverReportATidyNotDone)
{
    {
        // The organiser's own stems pass: without a stems template its error ends
        // the tidy before any other pass.
        Rangement r;
        // Passes::of gives the organiser's own passes; only its stems pass replaces the recorded
        // one.
        r.o.passes.setupStems = ProjectOrganizer::Passes::of(r.o).setupStems;
        EXPECT_EQ(r.issue(ProjetOptions::parDefaut()),
                  erreur(ProjetError::echec(QStringLiteral("Modèle Stems.logicx introuvable dans Musique › TesmoraPatch › Stems."))));
        // Nothing was recorded: the organiser's own stems pass does not call noter, and its error
        // came before fastRename.
        EXPECT_TRUE(r.appels.isEmpty());
    }
    {
        // Its effect returns are built: without the template, a line and nothing to check.
        Rangement r;
        // The organiser's own effects pass, without its template, logs a line and returns without
        // throwing. So no failure line is logged, nothing is added to check, and the tidy goes on
        // to the end.
        r.o.passes.setupFX = ProjectOrganizer::Passes::of(r.o).setupFX;
        ProjetBilan b;
        ASSERT_EQ(r.issue(options(true, true, true, false, true, false, true), &b), QString());
        EXPECT_TRUE(r.lignes.contains(QStringLiteral("bus d’effets : modèle ReverbBus.logicx introuvable")));
        EXPECT_FALSE(r.ligne(QStringLiteral("bus d’effets / STEM FX : ")));
        EXPECT_TRUE(b.aVerifier.isEmpty());
        EXPECT_EQ(r.passes().last(), QStringLiteral("collapseStacks"));
    }
    {
        // Every entry of a new organiser is its own member; some are not there yet.
        test::TempHome home;
        sim::SimDesktop desk;
        // A new organiser with no Logic bound, calling its own default passes directly.
        ProjectOrganizer o;
        ProjetBilan b;
        // The ProjetError description, or an empty string when the call did not throw.
        const auto texteDe = [](const std::function<void()>& f) {
            try {
                f();
            } catch (const ProjetError& e) {
                return e.description();
            }
            return QString();
        };
        // The track pass is there: without Logic it finds no track and lists none.
        EXPECT_EQ(texteDe([&] { o.passes.fastRename(kRenommerSeul, &classer, b); }), QString());
        // So is the family pass: without readings it has no group to set.
        EXPECT_EQ(texteDe([&] { o.passes.applyByFamily({}, {}, {}, b); }), QString());
        // Closing the stacks is the organiser's own: with none remembered it does nothing.
        EXPECT_EQ(texteDe([&] { o.passes.collapseStacks(); }), QString());
        // None of these passes changed the result.
        EXPECT_EQ(b, ProjetBilan());
    }
}
