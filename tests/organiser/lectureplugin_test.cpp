// A track's plug-in window read on the simulated Logic, in virtual time: opened
// (or taken as it is), recognised, read by its player's road, closed again.

#include "etapes.h"
#include "scene.h"

#include "automation/kontaktresaver.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;
using Lu = ProjectOrganizer::Lu;
using Opening = sim::SimLogic::InspectorScene::Opening;

namespace {

const QString kTitre = QStringLiteral("Violons");

sim::SimLine ligne(const QString& text, double x, double y, double w = 0.2, double h = 0.02)
{
    return sim::SimLine{text, QRectF(x, y, w, h), {}};
}

// The base scene plus two tracks, the first named kTitre on Kontakt 8 and selected, so the
// inspector's instrument slot holds its open button.
struct Scene : test::OrganiserScene {
    explicit Scene(sim::SimLogic::Options options = {})
        : test::OrganiserScene(std::move(options))
    {
        // Recognition needs capture allowed. Turning it off mid-read makes readPlugin throw
        // ScreenReadError, as the last-but-one test shows.
        desk.setScreenCaptureAllowed(true);
        // With no project open (projectOpen false) there are no tracks to set, so the scene stays
        // bare.
        if (logic.projectNames().isEmpty())
            return;
        logic.tracks().setTracks({{.name = kTitre, .plugin = QStringLiteral("Kontakt 8")}, {.name = QStringLiteral("Cors")}});
        logic.tracks().select({0});
        // Lets the selection settle in virtual time, then empties the steps log, so each test sees
        // only what its own reading logs.
        desk.clock().advance(600ms);
        test::oublierEtapes();
    }
    // Walks the instrument slot with the limit 10 and keeps the first AXButton met; it returns a
    // null element if there is none.
    AxElement ouvrir() const
    {
        AxElement out;
        axlecture::parcourir(sim::handle(logic.instrumentSlot()), 10, [&](const AxElement& e) {
            if (str(e, ax::Role) == QStringLiteral("AXButton"))
                out = e;
            // Returning false stops the walk as soon as a button is held.
            return out.isNull();
        });
        return out;
    }
    // Logic's windows' titles, in Logic's order.
    QStringList fenetres() const
    {
        QStringList out;
        for (const AxElement& w : o.windows())
            out << str(w, ax::Title);
        return out;
    }
    // A plug-in window titled title, open, showing those lines.
    sim::NodePtr ouverte(const QString& titre, const QList<sim::SimLine>& lignes)
    {
        // The lines given are what recognition will report for this window; an empty list is a
        // window showing no text.
        const sim::NodePtr w = logic.addPluginWindow(titre);
        desk.setRecognizedLines(w, lignes);
        return w;
    }
    // One capture per recognition, so a count of 6 means six recognitions.
    qsizetype captures() const { return desk.captureLog().size(); }
    // With no button handed in, the inspector's own open button from ouvrir is used. kTitre is
    // passed as the track's name.
    std::optional<Lu> lire(const QString& player, AxElement open = {})
    {
        debut = desk.clock().monotonicMs();
        const std::optional<Lu> lu = o.readPlugin(open.isNull() ? ouvrir() : open, kTitre, player);
        // Only readPlugin's virtual time is measured, in milliseconds, from the clock shared with
        // the simulated desktop.
        duree = desk.clock().monotonicMs() - debut;
        return lu;
    }
    qint64 debut = 0;
    qint64 duree = 0;
};

// The reading expected whenever the player is recognised as Kontakt; the third field is empty and
// the flag false.
Lu kontakt(const QString& raw)
{
    return Lu{QStringLiteral("Kontakt"), raw, QString(), false};
}

// The phrase logged when the window will not open; tests filter textes() on it to count or check
// those messages.
const QString kRefus = QStringLiteral("la fenêtre du plugin ne s'ouvre pas");

} // namespace

TEST(OrganiserPluginWindow, AWindowAlreadyOpenIsReadWithoutPressAndWithoutClosingOthers)
{
    Scene s;
    // Both track names are known, so a window titled Cors is also a track's plug-in window; the
    // last check shows it stays open while Violons's closes.
    s.o.lastNames = {kTitre, QStringLiteral("Cors")};
    s.ouverte(QStringLiteral("Cors"), {});
    s.ouverte(kTitre, {ligne(QStringLiteral("Hello"), 0.1, 0.5)});
    const sim::NodePtr bouton = sim::nodeOf(s.ouvrir());
    // "Hello" matches no player, so nothing is read, yet the window is still closed.
    EXPECT_EQ(s.lire(QStringLiteral("Sampler")), std::nullopt);
    EXPECT_EQ(bouton->presses, 0);
    // Logic in front 0.2 s, read 0.25 s later at once, closed in full, 0.15 s.
    EXPECT_EQ(s.duree, 600);
    // The text is already on screen, so one recognition suffices.
    EXPECT_EQ(s.captures(), 1);
    // Only Cors and the main window remain, in Logic's order.
    EXPECT_EQ(s.fenetres(), (QStringList{QStringLiteral("Cors"), QStringLiteral("Essai - Tracks")}));
    EXPECT_TRUE(s.textes().filter(kRefus).isEmpty());
}

TEST(OrganiserPluginWindow, AWindowOpeningAtTheSecondPressThroughTheInspectorsHandle)
{
    // Logic opens it at the second press only.
    {
        sim::SimLogic::Options options;
        options.inspector.opening = Opening::SecondPress;
        Scene s(options);
        sim::SimLogic::PlayerWindow lignes;
        lignes.lines = {ligne(QStringLiteral("Hello"), 0.1, 0.5)};
        s.logic.setPlayerWindow(kTitre, lignes);
        const sim::NodePtr bouton = sim::nodeOf(s.ouvrir());
        EXPECT_EQ(s.lire(QStringLiteral("Sampler")), std::nullopt);
        EXPECT_EQ(bouton->presses, 2);
        // 40 looks, then the window 0.5 s after the second press.
        EXPECT_GE(s.duree, 200 + 40 * 120 + 500 + 250 + 150);
        EXPECT_TRUE(s.textes().filter(kRefus).isEmpty());
        EXPECT_EQ(s.fenetres(), QStringList{QStringLiteral("Essai - Tracks")});
    }
    // The open button handed in is stale: the inspector's own opens the window.
    {
        Scene s;
        // Built outside any window tree; the read falls back on the inspector's button, whose
        // press count of 1 is checked below.
        const sim::NodePtr perime = El(QStringLiteral("AXButton")).title(QStringLiteral("open"));
        EXPECT_EQ(s.lire(QStringLiteral("Sampler"), sim::handle(perime)), std::nullopt);
        EXPECT_EQ(sim::nodeOf(s.ouvrir())->presses, 1);
        EXPECT_TRUE(s.textes().filter(kRefus).isEmpty());
        EXPECT_EQ(s.captures(), 6);   // the window shows no text: six recognitions
    }
}

TEST(OrganiserPluginWindow, AWindowNeverOpeningIsToldWithLogicsWindowsAndTheSystemsThenReadOnThePlayersName)
{
    {
        sim::SimLogic::Options options;
        options.inspector.opening = Opening::Never;
        Scene s(options);
        EXPECT_EQ(s.lire(QStringLiteral("Sampler")), std::nullopt);
        // The message gives both press results, the windows accessibility sees, and the system's
        // windows with sizes and an off-screen mark.
        EXPECT_EQ(s.textes().filter(kRefus),
                  QStringList{QStringLiteral("« Violons » : la fenêtre du plugin ne s'ouvre pas (appuis : ok / ok) — accessibilité : "
                                             "« Essai - Tracks » — système : « Violons » 700×500 hors écran, « Essai - Tracks » 1440×875")});
        // No window ever appears, so nothing is recognised.
        EXPECT_EQ(s.captures(), 0);
        // The same on a Kontakt player: its road on the name alone, five retries,
        // then Kontakt asked, which cannot be read either.
        s.lignes.clear();
        EXPECT_EQ(s.lire(QStringLiteral("Kontakt 8")), std::nullopt);
        EXPECT_EQ(s.textes().filter(kRefus).size(), 1);   // the hidden window is no window of Logic's: pressed and told again
        // Worked: 200 + 6 × 250 + 5 × 400 + 150 = 3850 ms at least, Lua query time aside.
        EXPECT_GE(s.duree, 200 + 6 * 250 + 5 * 400 + 150);
    }
    // Without any window of Logic, both presses refused.
    {
        sim::SimLogic::Options options;
        // Without a project Logic has no window, so both presses report "refusé" and both window
        // lists are empty.
        options.projectOpen = false;
        Scene s(options);
        const sim::NodePtr perime = El(QStringLiteral("AXButton")).title(QStringLiteral("open"));
        EXPECT_EQ(s.lire(QStringLiteral("Sampler"), sim::handle(perime)), std::nullopt);
        EXPECT_EQ(s.textes().filter(kRefus),
                  QStringList{QStringLiteral("« Violons » : la fenêtre du plugin ne s'ouvre pas (appuis : refusé / refusé) — accessibilité : "
                                             "aucune — système : ")});
    }
}

TEST(OrganiserPluginWindow, TheDispatchKeyscapeTopBarSineKontaktOrNothing)
{
    const QList<sim::SimLine> sine{ligne(QStringLiteral("SINE"), 0.05, 0.9, 0.1), ligne(QStringLiteral("Loaded Articulations"), 0.3, 0.8, 0.3, 0.03),
                                   ligne(QStringLiteral("1 Violins Legato"), 0.3, 0.7)};
    const QList<sim::SimLine> entete{ligne(QStringLiteral("Horns"), 0.3, 0.725), ligne(QStringLiteral("Output: st.1"), 0.3, 0.70, 0.08, 0.018)};
    const QList<sim::SimLine> mal{ligne(QStringLiteral("Horns"), 0.3, 0.725), ligne(QStringLiteral("Ouput :"), 0.3, 0.70, 0.08, 0.018)};
    const struct {
        const char* quoi;
        QString player;
        QList<sim::SimLine> lignes;   // none: Keyscape's own window
        std::optional<Lu> attendu;
        // Screen captures expected; Keyscape's own window takes two.
        qsizetype captures;
    } cas[] = {
        {"Keyscape, before the top bar", QStringLiteral("Keyscape"), {}, Lu{QStringLiteral("Keyscape"), QStringLiteral("LA Custom C7 Grand"), QStringLiteral("Keyscape"), false}, 2},
        {"SINE in the text, even for Kontakt", QStringLiteral("Kontakt 8"), sine, Lu{QStringLiteral("SINE"), QStringLiteral("Violins Legato"), QString(), false}, 1},
        {"loaded articulations in any case", QStringLiteral("Sampler"),
         {ligne(QStringLiteral("LOADED ARTICULATIONS"), 0.3, 0.8, 0.3, 0.03), ligne(QStringLiteral("Cellos"), 0.3, 0.7)},
         Lu{QStringLiteral("SINE"), QStringLiteral("Cellos"), QString(), false}, 1},
        {"Kontakt by Output: in the text", QStringLiteral("Sampler"), entete, kontakt(QStringLiteral("Horns")), 1},
        {"Kontakt by the player's name", QStringLiteral("Kontakt 8"), mal, kontakt(QStringLiteral("Horns")), 1},
        {"none", QStringLiteral("Sampler"), mal, std::nullopt, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        Scene s;
        // An empty line list selects Keyscape's scene, shown without its splash so the top bar is
        // readable from the start.
        if (c.lignes.isEmpty()) {
            sim::SimLogic::KeyscapeScene k;
            k.splash = false;
            s.logic.showKeyscape(kTitre, k);
        } else {
            s.ouverte(kTitre, c.lignes);
        }
        EXPECT_EQ(s.lire(c.player), c.attendu);
        EXPECT_EQ(s.captures(), c.captures);
        // Whatever was read, the plug-in window is closed afterwards.
        EXPECT_FALSE(s.fenetres().contains(kTitre));
    }
}

TEST(OrganiserPluginWindow, TheTopBarReadAgainOnceAndTheSpitfireFamilyUpToEightRetries)
{
    {
        Scene s;
        s.ouverte(kTitre, {ligne(QStringLiteral("Soft Pad"), 0.4, 0.86)});
        const std::optional<Lu> lu = s.lire(QStringLiteral("Pigments"));
        ASSERT_TRUE(lu);
        EXPECT_EQ(lu->player, QStringLiteral("Pigments"));
        EXPECT_EQ(s.captures(), 2);
        // Worked: 200 front + 250 first read + 600 for the second read + 150 close = 1200 ms.
        EXPECT_EQ(s.duree, 200 + 250 + 600 + 150);
    }
    {
        Scene s;
        s.ouverte(kTitre, {});
        EXPECT_EQ(s.lire(QStringLiteral("Spitfire Audio")), std::nullopt);
        // Six recognitions that find nothing, then eight Spitfire retries: 14 captures.
        EXPECT_EQ(s.captures(), 6 + 8);
        // Worked: 200 + 1500 + 4800 + 150 = 6650 ms.
        EXPECT_EQ(s.duree, 200 + 6 * 250 + 8 * 600 + 150);
        EXPECT_FALSE(s.fenetres().contains(kTitre));
    }
    // Drawn while the retries go on: the first result found.
    {
        sim::SimLogic::Options options;
        Scene s(options);
        sim::SimLogic::PlayerWindow spitfire;
        spitfire.lines = {ligne(QStringLiteral("BBC Symphony Orchestra"), 0.1, 0.1, 0.4)};
        // At 3 s the window redraws with a preset line; the expected raw value is the text after
        // "Preset: ".
        spitfire.redraws = {{3s, {ligne(QStringLiteral("Preset: Violins 1: Legato"), 0.1, 0.9, 0.4), ligne(QStringLiteral("BBC Symphony Orchestra"), 0.1, 0.1, 0.4)}}};
        s.logic.setPlayerWindow(kTitre, spitfire);
        const std::optional<Lu> lu = s.lire(QStringLiteral("BBC Symphony Orchestra"));
        ASSERT_TRUE(lu);
        EXPECT_EQ(lu->raw, QStringLiteral("Violins 1: Legato"));
        // Fewer than the full 14 captures shows the retries stop at the first result found.
        EXPECT_LT(s.captures(), 14);
    }
}

TEST(OrganiserPluginWindow, SineRetriesUntilItsPerformanceTabReadsThenClicksItThere)
{
    const sim::SimLine sine = ligne(QStringLiteral("SINE"), 0.05, 0.9, 0.1);
    const sim::SimLine performance = ligne(QStringLiteral("Performance"), 0.4, 0.8, 0.2, 0.04);
    sim::SimLogic::PlayerWindow joueur;
    joueur.lines = {sine};
    // The Performance tab becomes readable only 1.2 s after opening, so the first recognitions see
    // just the SINE line.
    joueur.redraws = {{1200ms, {sine, performance}}};
    joueur.tab = QStringLiteral("Performance");
    // Clicking the tab replaces the window's lines with these, which carry the articulation name
    // to read.
    joueur.afterTab = {ligne(QStringLiteral("Loaded Articulations"), 0.3, 0.6, 0.3, 0.03), ligne(QStringLiteral("Violins Legato"), 0.3, 0.5)};
    {
        Scene s;
        s.logic.setPlayerWindow(kTitre, joueur);
        const std::optional<Lu> lu = s.lire(QStringLiteral("SINE Player"));
        EXPECT_EQ(lu, (Lu{QStringLiteral("SINE"), QStringLiteral("Violins Legato"), QString(), false}));
        EXPECT_EQ(s.logic.tabClicks(kTitre), 1);
        // The click at the tab's middle, y counted from the window's top.
        QList<QPointF> clics;
        for (const sim::PostedEvent& e : s.desk.events())
            if (e.event.kind == EventKind::MouseDown)
                clics << e.event.point;
        ASSERT_EQ(clics.size(), 1);
        // The frame the simulated plug-in window is expected to have, in screen points.
        const QRectF f(200, 100, 700, 500);
        // Worked: the tab line spans x 0.4–0.6 and y 0.8–0.84, middle (0.5, 0.82), so the click
        // lands at (200 + 350, 100 + 0.18 × 500) = (550, 190).
        EXPECT_EQ(clics.first(), QPointF(f.x() + 0.5 * f.width(), f.y() + (1 - 0.82) * f.height()));
        EXPECT_FALSE(s.fenetres().contains(kTitre));
    }
    // Without the tab: six retries, nothing clicked, nothing read.
    {
        Scene s;
        // The same player reused without its redraw, so the tab never appears.
        joueur.redraws.clear();
        s.logic.setPlayerWindow(kTitre, joueur);
        EXPECT_EQ(s.lire(QStringLiteral("SINE Player")), std::nullopt);
        // One first recognition plus six retries gives seven captures.
        EXPECT_EQ(s.captures(), 7);
        EXPECT_EQ(s.logic.tabClicks(kTitre), 0);
        EXPECT_FALSE(s.fenetres().contains(kTitre));
    }
}

TEST(OrganiserPluginWindow, KontaktTrustedAtOnceDoubtfulAskedThroughLuaWhoseAnswerWinsWithoutItsListNumber)
{
    // Worked: rack "01. Solo Violin" read on screen as "Strings (default)" is doubtful, so Kontakt
    // is asked through Lua; its answer wins with "01. " dropped, giving "Solo Violin".
    const struct {
        const char* quoi;
        QString rack;        // the instrument Kontakt holds
        QString lu;          // what the rack reads as on screen; empty: the name
        bool lua;
        std::optional<Lu> attendu;
        bool demande;        // Kontakt was asked
    } cas[] = {
        {"a trusted name", QStringLiteral("Solo Violin"), {}, true, kontakt(QStringLiteral("Solo Violin")), false},
        {"(default)", QStringLiteral("01. Solo Violin"), QStringLiteral("Strings (default)"), true, kontakt(QStringLiteral("Solo Violin")), true},
        {"New", QStringLiteral("12. Cello"), QStringLiteral("NEW"), true, kontakt(QStringLiteral("Cello")), true},
        {"a trailing ellipsis", QStringLiteral("3) Cello"), QStringLiteral("Cello Ens…"), true, kontakt(QStringLiteral("Cello")), true},
        {"two characters", QStringLiteral("7 Cello"), QStringLiteral("Ce"), true, kontakt(QStringLiteral("Cello")), true},
        {"no answer: the doubtful name", QStringLiteral("Cello"), QStringLiteral("Cello..."), false, kontakt(QStringLiteral("Cello...")), true},
        {"an empty rack", QString(), {}, true, kontakt(videMarker), true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        Scene s;
        sim::KontaktViewOptions options;
        options.browserOpen = false;
        if (!c.rack.isEmpty())
            options.rack = {c.rack};
        options.luaScripting = c.lua;
        // The reading script sits among Kontakt's recent scripts so the Lua query can run it.
        options.recentScripts = {ProjectOrganizer::scriptLire()};
        const auto vue = s.logic.showKontakt(options, kTitre);
        if (!c.lu.isEmpty())
            vue->setRackReading(c.lu);
        // showKontakt changes the scene, so time advances and the log is emptied again before
        // reading.
        s.desk.clock().advance(600ms);
        test::oublierEtapes();
        EXPECT_EQ(s.lire(QStringLiteral("Kontakt 8")), c.attendu);
        // Kontakt counts as asked when any entry of its view was clicked.
        EXPECT_EQ(!vue->entriesClicked().isEmpty(), c.demande);
        EXPECT_FALSE(s.fenetres().contains(kTitre));
        // An empty rack logs "Kontakt sans instrument chargé" exactly once; any loaded rack logs
        // it never.
        EXPECT_EQ(test::etapes().filter(QStringLiteral("Kontakt sans instrument chargé")).size(), c.rack.isEmpty() ? 1 : 0);
        if (c.rack.isEmpty()) {
            EXPECT_TRUE(test::etapes().contains(QStringLiteral("« Violons » : Kontakt sans instrument chargé")));
        }
    }
}

TEST(OrganiserPluginWindow, AnEmptyRackWithARackControlWordIsNothingAndSixEmptyReadingsAskKontakt)
{
    {
        Scene s;
        // With "Purge" shown, the empty-rack view yields nothing and no "sans instrument" step is
        // logged.
        s.ouverte(kTitre, {ligne(QStringLiteral("Kontakt File Library"), 0.3, 0.8), ligne(QStringLiteral("Drop an instrument here"), 0.3, 0.7),
                           ligne(QStringLiteral("Purge"), 0.7, 0.7, 0.05)});
        EXPECT_EQ(s.lire(QStringLiteral("Kontakt 8")), std::nullopt);
        EXPECT_TRUE(test::etapes().filter(QStringLiteral("sans instrument")).isEmpty());
    }
    {
        Scene s;
        // Here the last line reads "Purge all samples" rather than "Purge", and the same view
        // yields the empty marker.
        s.ouverte(kTitre, {ligne(QStringLiteral("Kontakt File Library"), 0.3, 0.8), ligne(QStringLiteral("Drop an instrument here"), 0.3, 0.7),
                           ligne(QStringLiteral("Purge all samples"), 0.7, 0.7, 0.05)});
        EXPECT_EQ(s.lire(QStringLiteral("Kontakt 8")), kontakt(videMarker));
    }
    {
        Scene s;
        s.ouverte(kTitre, {});
        EXPECT_EQ(s.lire(QStringLiteral("Kontakt 8")), std::nullopt);
        // Six recognitions, five retries, then the Lua query's own reading.
        EXPECT_GE(s.captures(), 6 + 5 + 1);
        const QStringList lua = s.textes().filter(QStringLiteral("Lua"));
        EXPECT_FALSE(lua.isEmpty());
        // Every Lua line logged carries the same message.
        for (const QString& l : lua)
            EXPECT_EQ(l, QStringLiteral("« Violons » : Lua : ni logo KONTAKT ni bouton FILE à l'écran"));
        EXPECT_FALSE(s.fenetres().contains(kTitre));
    }
}

TEST(OrganiserPluginWindow, TheShortCloseOnlyPressesTheAttributeTheFullOneSearchesTheWindow)
{
    sim::SimLogic::Options options;
    // The inspector's close attribute is off, so the short close, used after a successful read,
    // leaves the window open.
    options.inspector.closeAttribute = false;
    {
        Scene s(options);
        s.ouverte(kTitre, {ligne(QStringLiteral("Soft Pad"), 0.4, 0.86)});
        ASSERT_TRUE(s.lire(QStringLiteral("Arcade")));
        // A reading found: only the short close, so the window stays.
        EXPECT_TRUE(s.fenetres().contains(kTitre));
    }
    {
        Scene s(options);
        s.ouverte(kTitre, {ligne(QStringLiteral("Hello"), 0.4, 0.86)});
        EXPECT_EQ(s.lire(QStringLiteral("Sampler")), std::nullopt);
        EXPECT_FALSE(s.fenetres().contains(kTitre));
    }
    // Beyond the first 400 elements the close button is not found: the window stays.
    {
        Scene s(options);
        const sim::NodePtr w = s.ouverte(kTitre, {ligne(QStringLiteral("Hello"), 0.4, 0.86)});
        El beaucoup(QStringLiteral("AXGroup"));
        // 400 texts put ahead of the close button, so the full close's search does not reach it
        // within its first 400 elements.
        for (int i = 0; i < 400; ++i)
            beaucoup.add(El(QStringLiteral("AXStaticText")).value(QString::number(i)));
        const sim::NodePtr groupe = beaucoup.node();
        groupe->parent = w;
        // Prepended so the group comes first in the window's children.
        w->children.prepend(groupe);
        EXPECT_EQ(s.lire(QStringLiteral("Sampler")), std::nullopt);
        EXPECT_TRUE(s.fenetres().contains(kTitre));
    }
    // A window gone meanwhile: nothing to close, 0.15 s all the same.
    {
        Scene s;
        const sim::NodePtr w = s.ouverte(kTitre, {});
        // The window vanishes one second in; the close step still costs its 150 ms.
        s.desk.clock().schedule(1s, [&] { w->detach(); });
        EXPECT_EQ(s.lire(QStringLiteral("Spitfire Audio")), std::nullopt);
        EXPECT_EQ(s.duree, 200 + 6 * 250 + 8 * 600 + 150);
        EXPECT_EQ(s.fenetres(), QStringList{QStringLiteral("Essai - Tracks")});
    }
}

TEST(OrganiserPluginWindow, ARecognitionRefusedOrACancellationMidWayEndsTheReadingTheWindowLeftOpen)
{
    {
        Scene s;
        s.ouverte(kTitre, {});
        // Refused during the recognitions that read nothing yet.
        s.desk.clock().schedule(1s, [&] { s.desk.setScreenCaptureAllowed(false); });
        const qsizetype avant = s.captures();
        EXPECT_THROW(s.lire(QStringLiteral("Kontakt 8")), ScreenReadError);
        EXPECT_GT(s.captures(), avant);
        EXPECT_TRUE(s.fenetres().contains(kTitre));
    }
    {
        Scene s;
        s.ouverte(kTitre, {});
        // Stopped during the Kontakt road's retries.
        s.desk.clock().schedule(2500ms, [&] { s.o.task.cancel(); });
        EXPECT_EQ(test::fin([&] { s.lire(QStringLiteral("Kontakt 8")); }), QStringLiteral("cancelled"));
        EXPECT_TRUE(s.fenetres().contains(kTitre));
    }
}

TEST(OrganiserPluginWindow, ADoubtfulNameCountsCharactersAsSeenAndItsWordsInAnyCase)
{
    const struct {
        const char* nom;
        bool douteux;
    } cas[] = {
        {"Cel", false},          {"Ce", true},           {"e\u0301e\u0301", true},   {"e\u0301xy", false},
        {"Snapshot 1", true},    {"Strings (DEFAULT)", true}, {"new", true},        {"NEW", true},
        {"New Strings", false},  {"Cello...", true},     {"Cello\u2026 ", true},     {"Cello..", false},
        {"", true},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ProjectOrganizer::isDoubtfulName(QString::fromUtf8(c.nom)), c.douteux) << c.nom;
}
