// Aux strips on the simulated Logic, in virtual time: strips looked for through
// the whole mixer, a new aux strip made and found, then set up; and the names of
// effect returns and of the effects stem.

#include "scene.h"

#include "automation/axlecture.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;
using NewAux = sim::SimLogic::MixerScene::NewAux;

// Passes the name, the Aux kind, the input and output texts and the track flag straight to the
// MixerStrip constructor; input and output default to empty strings.
MixerStrip aux(const QString& name, const QString& input = {}, const QString& output = {}, bool track = false)
{
    return MixerStrip(name, StripKind::Aux, input, output, track);
}

// n instrument strips "S1" … "Sn".
QList<MixerStrip> numbered(int n)
{
    // Numbering starts at 1, so strips[k] is S(k+1), which lets tests overwrite chosen indexes
    // with aux strips; n of zero or less gives an empty list.
    QList<MixerStrip> out;
    for (int i = 1; i <= n; ++i)
        out << MixerStrip(QStringLiteral("S%1").arg(i));
    return out;
}

// Keeps every name in strip order, duplicates included, so comparing with an expected list checks
// both the order of the results and that no strip came twice.
QStringList noms(const QList<Strip>& strips)
{
    QStringList out;
    for (const Strip& s : strips)
        out << s.name;
    return out;
}

// The organiser holding the simulated mixer pane of these strips, narrow, in the
// All view unless told, strips out of view left out of the tree; Logic in front,
// buses up to 256 in the slot menus.
struct Aux : test::OrganiserScene {
    // The base is built from scene(), which runs before it, so the options are fixed before Logic
    // starts; the body then works on the running simulation.
    explicit Aux(const QList<MixerStrip>& strips, const std::function<void(sim::SimLogic::Options&)>& set = {})
        : OrganiserScene(scene(strips, set))
    {
        // With 256 buses listed, slot choices such as Bus 255 and Bus 225 exist in the menus.
        logic.outputMenu().busCount = 256;
        desk.setFrontmost(logic.pid());
        // The organiser's mixer handle is what chercherTranches and the aux setup read; the
        // no-mixer case clears it and expects the mixerAbsent error.
        o.mixer = sim::handle(logic.showMixerPane());
        // Captures each progress line so the setup test can check that exactly one was reported.
        o.progress = [this](const QString& p) { progres << p; };
    }
    // Static so it can run in the base-class initializer, before any member of Aux exists.
    static sim::SimLogic::Options scene(const QList<MixerStrip>& strips, const std::function<void(sim::SimLogic::Options&)>& set)
    {
        // French, so the menu items, slot descriptions and error texts compared in the tests are
        // the French ones.
        sim::SimLogic::Options opts{.language = sim::SimLogic::Language::French};
        opts.mixer.strips = strips;
        opts.mixer.view = sim::SimLogic::MixerView::All;
        opts.mixer.narrow = true;
        opts.mixer.outOfViewInTree = false;
        // The test's tweak runs last and so overrides these defaults, as with the Tracks view or a
        // NewAux mode.
        if (set)
            set(opts);
        return opts;
    }

    QStringList progres;

    // The values written to the scroll bar, in order.
    QList<double> ecrits;
    // Wraps the bar's setter rather than replacing it: the previous handler is captured by value
    // in the new lambda and called last, so each write still moves the simulated pane.
    void espionner()
    {
        const sim::NodePtr bar = logic.mixerScrollBar();
        // An ASSERT in a void helper returns only from espionner: the test is marked failed and
        // the setter stays unwrapped.
        ASSERT_NE(bar, nullptr);
        bar->onSet = [this, original = bar->onSet](sim::Node& n, const QString& name, const AxValue& v) {
            // Only double values written to the value attribute are kept; other attributes and
            // value kinds pass through unrecorded.
            if (const double* d = std::get_if<double>(&v); d && name == ax::Value)
                ecrits << *d;
            return original(n, name, v);
        };
    }

    // Key codes posted down with these flags, and the pane's hides and shows by X.
    int touches(quint16 code, quint64 flags = 0) const
    {
        // Counts posted KeyDown events whose flags equal the given ones exactly, so the default 0
        // leaves out any press with a modifier; Control-N is counted only by touches(keys::N,
        // keys::ControlFlag).
        int n = 0;
        for (const sim::PostedEvent& e : desk.events())
            n += e.event.kind == EventKind::KeyDown && e.event.keyCode == code && e.event.flags == flags ? 1 : 0;
        return n;
    }
    std::optional<MixerStrip> tranche(const QString& nom) const
    {
        // Reads Logic's own strip model, not the pane, and returns the first strip of that name,
        // or nullopt when no strip has it.
        for (const MixerStrip& s : logic.mixerStrips())
            if (s.name == nom)
                return s;
        return std::nullopt;
    }
    // What a call ended with: "" when it completed, "cancelled", or the error's text.
    template <typename F>
    QString issue(F&& f)
    {
        // Only ProjetError is turned into text here; any other exception is not caught in this
        // helper.
        try {
            return test::fin(std::forward<F>(f));
        } catch (const ProjetError& e) {
            return e.description();
        }
    }
};

} // namespace

TEST(OrganiserAuxStrips, EffectReturnAndEffectsStemNamesAndTheEffectBusSelection)
{
    // Accepted: any case, surrounding blanks, accents, and a trailing number with or without a
    // space.
    for (const char* oui : {"Reverb", " réverb 2 ", "DLY", "fx12", "Delay 3", "rev", "Délai", "delai 4", "REV 2", "Fx"})
        EXPECT_TRUE(ProjectOrganizer::isFXName(QString::fromUtf8(oui))) << oui;
    // Rejected: an extra word, a hyphen before the number, letters after it, the empty string and
    // unrelated names.
    for (const char* non : {"Reverb Hall", "STEM FX", "FX Bus", "Rev-2", "", "Reverb 2b", "Effets", "Bus 1"})
        EXPECT_FALSE(ProjectOrganizer::isFXName(QString::fromUtf8(non))) << non;

    // A stem (STEM at the start, any case) and the premaster are never returns.
    for (const char* oui : {"Reverb", "rev 2", "Delay", "DLY", "FX 3", "Réverb 1"})
        EXPECT_TRUE(ProjectOrganizer::estRetourEffet(QString::fromUtf8(oui))) << oui;
    // Besides stems and the premaster, an ordinary instrument name such as Violons does not count
    // as a return either.
    for (const char* non : {"STEM Reverb", "stem fx", "Stem FX", "PREMASTER", "Premaster", "Violons"})
        EXPECT_FALSE(ProjectOrganizer::estRetourEffet(QString::fromUtf8(non))) << non;

    // The effects stem must match STEM FX exactly, apart from case.
    for (const char* oui : {"STEM FX", "Stem FX", "stem fx"})
        EXPECT_TRUE(ProjectOrganizer::estStemFX(QString::fromUtf8(oui))) << oui;
    // Unlike isFXName, nothing extra is allowed: a leading blank, a missing space or a further
    // word all fail.
    for (const char* non : {"STEM FX 2", "STEM FX Bus", " STEM FX", "STEMFX"})
        EXPECT_FALSE(ProjectOrganizer::estStemFX(QString::fromUtf8(non))) << non;

    // Without an effects stem in the project every row is taken; with one, every
    // row holding STEM FX is left out.
    const ProjectOrganizer::Keep tout = ProjectOrganizer::selectionEffets(false);
    const ProjectOrganizer::Keep sansStem = ProjectOrganizer::selectionEffets(true);
    // The same rows go through both selections; for example old stem fx bus is kept by tout and
    // dropped by sansStem, while Reverb 1 is kept by both.
    for (const char* ligne : {"STEM FX", "STEM FX 2", "old stem fx bus", "Reverb 1", "Delay"}) {
        EXPECT_TRUE(tout(QString::fromUtf8(ligne))) << ligne;
        EXPECT_EQ(sansStem(QString::fromUtf8(ligne)), !QString::fromUtf8(ligne).toUpper().contains(QStringLiteral("STEM FX"))) << ligne;
    }
}

TEST(OrganiserAuxStrips, StripsAreLookedForInViewThenInTheMixerOpenedAgainThenThroughTheScrollBar)
{
    // Builds a name predicate; the name is captured by value so the returned lambda does not
    // depend on the caller's argument.
    const auto nomme = [](const QString& nom) { return [nom](const Strip& s) { return s.name == nom; }; };
    {
        SCOPED_TRACE("a match in view: no wait, no scrolling");
        Aux s({QStringLiteral("Violons"), aux(QStringLiteral("Rev"), QStringLiteral("Bus 3"))});
        const qint64 debut = s.desk.clock().monotonicMs();
        QList<Strip> r;
        EXPECT_EQ(s.issue([&] { r = s.o.chercherTranches(nomme(QStringLiteral("Rev"))); }), QString());
        EXPECT_EQ(noms(r), QStringList{QStringLiteral("Rev")});
        // The virtual clock has not moved, which shows the search neither waited nor scrolled.
        EXPECT_EQ(s.desk.clock().monotonicMs(), debut);
    }
    {
        SCOPED_TRACE("found once the mixer is opened again (its All view)");
        // Starting in the Tracks view keeps the aux out of the first reading.
        Aux s({QStringLiteral("Violons"), aux(QStringLiteral("Rev"), QStringLiteral("Bus 3"))},
              [](sim::SimLogic::Options& o) { o.mixer.view = sim::SimLogic::MixerView::Tracks; });
        QList<Strip> r;
        EXPECT_EQ(s.issue([&] { r = s.o.chercherTranches(nomme(QStringLiteral("Rev"))); }), QString());
        EXPECT_EQ(noms(r), QStringList{QStringLiteral("Rev")});
        // The search leaves the mixer switched to its All view.
        EXPECT_EQ(s.logic.mixerView(), sim::SimLogic::MixerView::All);
    }
    {
        SCOPED_TRACE("no scroll bar: nothing after the second reading");
        Aux s({QStringLiteral("Violons"), aux(QStringLiteral("Rev"), QStringLiteral("Bus 3"))});
        // With only two strips the pane has no scroll bar, which this case relies on.
        ASSERT_EQ(s.logic.mixerScrollBar(), nullptr);
        // Seeded with one element so that an empty result proves the assignment happened.
        QList<Strip> r{Strip{}};
        EXPECT_EQ(s.issue([&] { r = s.o.chercherTranches(nomme(QStringLiteral("Delay"))); }), QString());
        EXPECT_TRUE(r.isEmpty());
        EXPECT_TRUE(s.logic.mixerScrolls().isEmpty());
    }
    {
        SCOPED_TRACE("without a mixer: nothing");
        Aux s({QStringLiteral("Violons")});
        // Closing the project and clearing the handle leave the search nothing to read, so it ends
        // with the mixerAbsent error.
        s.logic.closeProject();
        s.o.mixer = {};
        EXPECT_EQ(s.issue([&] { s.o.chercherTranches(nomme(QStringLiteral("Rev"))); }), ProjetError::mixerAbsent().description());
    }
}

TEST(OrganiserAuxStrips, TheScrollingSearchReadsElevenPositionsKeepsOneStripPerNameAndLeavesTheBarAtTheEndOrPutsItBack)
{
    // Dup at both ends and Rev right of the middle, none of them in view at first.
    QList<MixerStrip> strips = numbered(60);
    // strips[0] replaces S1 and strips[59] replaces S60, putting the two Dup strips at the two
    // ends of the pane.
    strips[0] = aux(QStringLiteral("Dup"), QStringLiteral("Bus 5"));
    strips[40] = aux(QStringLiteral("Rev"), QStringLiteral("Bus 3"));
    strips[59] = aux(QStringLiteral("Dup"), QStringLiteral("Bus 6"));
    const auto retourOuDup = [](const Strip& s) { return s.name == QStringLiteral("Dup") || s.name == QStringLiteral("Rev"); };
    for (const bool trouve : {true, false}) {
        SCOPED_TRACE(trouve ? "found" : "nothing found");
        Aux s(strips);
        // Starts the bar partway along, so a miss must bring it back to this offset.
        s.logic.scrollMixerTo(300);
        // The start position as the bar's 0 to 1 fraction; after a miss the search writes this
        // value back last.
        const double avant = 300 / s.logic.mixerMaxOffset();
        s.espionner();
        QList<Strip> r;
        const qint64 debut = s.desk.clock().monotonicMs();
        // Either a predicate for Dup or Rev, or one that matches no strip, run against the same
        // mixer.
        EXPECT_EQ(s.issue([&] { r = s.o.chercherTranches(trouve ? std::function<bool(const Strip&)>(retourOuDup)
                                                                : [](const Strip& t) { return t.name == QStringLiteral("Nulle"); }); }),
                  QString());
        // Twelve writes: the eleven positions 0, 0.1 … 1.0, then one more, 1.0 again when
        // something was found or the start fraction when not.
        ASSERT_EQ(s.ecrits.size(), 12);
        for (int k = 0; k <= 10; ++k)
            EXPECT_DOUBLE_EQ(s.ecrits.at(k), k / 10.0) << k;
        // Lets the last scroll settle in virtual time before the offset is read.
        s.desk.clock().advance(s.logic.delays().scroll);
        if (trouve) {
            // The first Dup met is kept; the bar is left at the right end.
            EXPECT_EQ(noms(r), (QStringList{QStringLiteral("Dup"), QStringLiteral("Rev")}));
            // Bus 5 identifies strips[0], so the leftmost Dup wins over the one on Bus 6.
            EXPECT_EQ(r.first().inputText, QStringLiteral("Bus 5"));
            EXPECT_DOUBLE_EQ(s.ecrits.last(), 1.0);
            EXPECT_EQ(s.logic.mixerOffset(), s.logic.mixerMaxOffset());
        } else {
            EXPECT_TRUE(r.isEmpty());
            EXPECT_DOUBLE_EQ(s.ecrits.last(), avant);
            // The pane is back at the offset it had before the search.
            EXPECT_EQ(s.logic.mixerOffset(), 300);
        }
        // The two readings, then 0.2 s per position and 0.3 s at the end when found.
        EXPECT_GE(s.desk.clock().monotonicMs() - debut, 2200 + (trouve ? 300 : 0));
    }
}

TEST(OrganiserAuxStrips, OnALargeMixerTheScrollBarAfterAllItsStripsIsFoundTakingTheLastElementsFirst)
{
    QList<MixerStrip> strips = numbered(60);
    strips[40] = aux(QStringLiteral("Rev"), QStringLiteral("Bus 3"));
    strips[58] = aux(QStringLiteral("Delay"), QStringLiteral("Bus 4"));
    Aux s(strips);
    s.logic.scrollMixerTo(300);
    const sim::NodePtr pane = sim::nodeOf(s.o.mixer);
    const sim::NodePtr bar = s.logic.mixerScrollBar();
    ASSERT_NE(bar, nullptr);
    // A large mixer's other elements (meters, sends, plug-in slots) between its
    // strips and its scroll bar.
    sim::El reste(QStringLiteral("AXGroup"));
    for (int i = 0; i < 3700; ++i)
        reste.add(sim::El(QStringLiteral("AXStaticText")).value(QString::number(i)));
    pane->add(reste);
    // The bar is detached before being added again so it is not in the tree twice and now comes
    // after the group in document order.
    bar->detach();
    pane->add(bar);
    // In document order the bar lies beyond the walk's 3,000 elements.
    int rang = 0;
    int rangBarre = 0;
    // A walk with a limit of 100,000 visits the whole pane; rang ends as the total count and
    // rangBarre as the bar's 1-based place.
    axlecture::parcourir(s.o.mixer, 100000, [&](const AxElement& e) {
        ++rang;
        if (sim::nodeOf(e) == bar)
            rangBarre = rang;
        return true;
    });
    // The total is the 3,700 texts plus the group, the strips' own elements and the bar, so it
    // lands between 3,900 and 4,500.
    EXPECT_GT(rang, 3900);
    EXPECT_LT(rang, 4500);
    EXPECT_GT(rangBarre, 3000);

    QList<Strip> r;
    // estRetourEffet picks Rev and Delay out of the S names, and both are found although the bar
    // lies past 3,000 elements.
    EXPECT_EQ(s.issue([&] { r = s.o.chercherTranches([](const Strip& t) { return ProjectOrganizer::estRetourEffet(t.name); }); }),
              QString());
    EXPECT_EQ(noms(r), (QStringList{QStringLiteral("Rev"), QStringLiteral("Delay")}));
    s.desk.clock().advance(s.logic.delays().scroll);
    // As with a hit on the smaller mixer, the bar is left at the right end.
    EXPECT_EQ(s.logic.mixerOffset(), s.logic.mixerMaxOffset());
}

TEST(OrganiserAuxStrips, ANewAuxIsAStripOfADefaultNameTheMixerDidNotHaveLookedForInCyclesThenWithControlN)
{
    // The log line written when the Control-N fallback is tried; the cases check that it appears
    // once or not at all.
    const QString ligneRaccourci = QStringLiteral("nouvel Aux : essai avec \u2303N");
    {
        SCOPED_TRACE("Aux 2 there before is never taken; Aux 3 found after a refresh");
        // Aux 2 already exists, so it cannot be the new strip; the one made by the menu item is
        // Aux 3.
        Aux s({QStringLiteral("Violons"), aux(QStringLiteral("Aux 2"), QStringLiteral("Bus 2"))});
        Strip r;
        EXPECT_EQ(s.issue([&] { r = s.o.newAux(); }), QString());
        EXPECT_EQ(r.name, QStringLiteral("Aux 3"));
        // The strip came from the mixer options item, pressed once.
        EXPECT_EQ(s.logic.mixerOptionsPressed(), QStringList{QStringLiteral("Créer une tranche de console auxiliaire")});
        // One refresh: the pane hidden and shown again by X.
        EXPECT_EQ(s.touches(keys::X), 2);
        // The menu worked, so the shortcut was never posted and its line never logged.
        EXPECT_EQ(s.touches(keys::N, keys::ControlFlag), 0);
        EXPECT_FALSE(s.textes().contains(ligneRaccourci));
    }
    {
        SCOPED_TRACE("a new strip named with blanks only, listed at once");
        Aux s({QStringLiteral("Violons")}, [](sim::SimLogic::Options& o) {
            // Listed at once, so no refresh is needed, and the name made of blanks is returned as
            // it stands, not trimmed.
            o.mixer.newAuxListed = true;
            o.mixer.newAuxName = QStringLiteral("  ");
        });
        Strip r;
        EXPECT_EQ(s.issue([&] { r = s.o.newAux(); }), QString());
        EXPECT_EQ(r.name, QStringLiteral("  "));
        EXPECT_EQ(s.touches(keys::X), 0);
    }
    {
        SCOPED_TRACE("only Control-N makes one");
        // ShortcutOnly: the menu item makes nothing, so the strip appears only after one
        // Control-N.
        Aux s({QStringLiteral("Violons")}, [](sim::SimLogic::Options& o) { o.mixer.newAux = NewAux::ShortcutOnly; });
        Strip r;
        EXPECT_EQ(s.issue([&] { r = s.o.newAux(); }), QString());
        EXPECT_EQ(r.name, QStringLiteral("Aux 1"));
        EXPECT_EQ(s.touches(keys::N, keys::ControlFlag), 1);
        EXPECT_EQ(s.textes().count(ligneRaccourci), 1);
    }
    {
        SCOPED_TRACE("nothing ever comes: 23 looks, Control-N, 23 more");
        // Never: neither the menu nor the shortcut makes a strip, so the search gives up with the
        // French error text.
        Aux s({QStringLiteral("Violons")}, [](sim::SimLogic::Options& o) { o.mixer.newAux = NewAux::Never; });
        EXPECT_EQ(s.issue([&] { s.o.newAux(); }), QStringLiteral("La nouvelle tranche auxiliaire n’apparaît pas dans la table de mixage."));
        EXPECT_EQ(s.touches(keys::N, keys::ControlFlag), 1);
        EXPECT_EQ(s.textes().count(ligneRaccourci), 1);
        // Three refreshes before the shortcut, three after.
        EXPECT_EQ(s.touches(keys::X), 12);
        // The menu item is pressed once only; the second round relies on the shortcut.
        EXPECT_EQ(s.logic.mixerOptionsPressed().size(), 1);
    }
    {
        SCOPED_TRACE("cancelled while it looks");
        Aux s({QStringLiteral("Violons")}, [](sim::SimLogic::Options& o) { o.mixer.newAux = NewAux::Never; });
        // Cancelling at 3 s of virtual time stops the search before its first round of looks ends,
        // so Control-N is never sent.
        s.desk.clock().schedule(3s, [&] { s.o.task.cancel(); });
        EXPECT_EQ(s.issue([&] { s.o.newAux(); }), QStringLiteral("cancelled"));
        EXPECT_EQ(s.touches(keys::N, keys::ControlFlag), 0);
    }
}

namespace {

// Keeps taking a slot away from the strip of that name in the pane: the input slot
// always, or the output slot once the input shows a bus.
void retirerSlot(Aux& s, const QString& nom, bool sortie)
{
    // Each strip group's last child is taken as its name field; groups with no children or another
    // name are skipped.
    for (const sim::NodePtr& groupe : s.logic.mixerStripGroups()) {
        const sim::NodePtr champ = groupe->children.isEmpty() ? nullptr : groupe->children.last();
        if (!champ || champ->text(ax::Value) != nom)
            continue;
        sim::NodePtr entree;
        sim::NodePtr sortieSlot;
        // Slots are told apart by their French descriptions.
        for (const sim::NodePtr& c : groupe->children) {
            if (c->text(ax::Description) == QStringLiteral("Slot d’entrée"))
                entree = c;
            if (c->text(ax::Description) == QStringLiteral("Slot de sortie"))
                sortieSlot = c;
        }
        if (!sortie && entree)
            entree->detach();
        // The output slot is removed only once the input shows a bus, so setupAux sets the input
        // first and then fails on the output, leaving the input routed.
        if (sortie && sortieSlot && entree && entree->text(ax::Value).startsWith(QStringLiteral("Bus")))
            sortieSlot->detach();
    }
    // Reschedules itself every 20 ms with no end, capturing s by reference and nom by value, so a
    // strip created later is reached and a slot that comes back is taken again.
    s.desk.clock().schedule(20ms, [&s, nom, sortie] { retirerSlot(s, nom, sortie); });
}

} // namespace

TEST(OrganiserAuxStrips, ANewAuxIsRoutedLevelledRenamedAndGivenATrackOnRequest)
{
    // The new aux is listed at once, so the setup needs no refreshes.
    const auto scene = [](sim::SimLogic::Options& o) { o.mixer.newAuxListed = true; };
    {
        SCOPED_TRACE("without a track");
        Aux s({QStringLiteral("Violons")}, scene);
        s.logic.tracks().setTracks({{QStringLiteral("Violons")}});
        // Arguments: the final name, the input bus number, the output bus text, a colour and
        // whether to make a track.
        EXPECT_EQ(s.issue([&] { s.o.setupAux(QStringLiteral("STEM FX"), 111, QStringLiteral("Bus 255"), 4, false); }), QString());
        // A single progress line for the whole setup.
        EXPECT_EQ(s.progres, QStringList{QStringLiteral("Creating \u201CSTEM FX\u201D")});
        const std::optional<MixerStrip> fx = s.tranche(QStringLiteral("STEM FX"));
        ASSERT_TRUE(fx);
        EXPECT_EQ(fx->input, QStringLiteral("Bus 111"));
        EXPECT_EQ(fx->output, QStringLiteral("Bus 255"));
        EXPECT_FALSE(fx->track);
        // Aux 1 was renamed, not copied, so no strip keeps the default name.
        EXPECT_FALSE(s.tranche(QStringLiteral("Aux 1")));
        const QStringList l = s.textes();
        const qsizetype renomme = l.indexOf(QStringLiteral("renommé : Aux 1 → STEM FX"));
        ASSERT_GE(renomme, 0);
        // The creation summary comes right after the rename line.
        EXPECT_EQ(l.indexOf(QStringLiteral("Aux créé : STEM FX (entrée Bus 111, sortie Bus 255)")), renomme + 1);
        // The strip was selected before its slots were used; no track, no colour.
        EXPECT_EQ(s.logic.tracks().names(), QStringList{QStringLiteral("Violons")});
        EXPECT_EQ(s.logic.mixerOptionsPressed(), QStringList{QStringLiteral("Créer une tranche de console auxiliaire")});
        EXPECT_EQ(s.logic.palette(), nullptr);
    }
    // Colours 5 and -1 are both stored on the new track as passed.
    for (const int couleur : {5, -1}) {
        SCOPED_TRACE(couleur);
        Aux s({QStringLiteral("Violons")}, scene);
        s.logic.tracks().setTracks({{QStringLiteral("Violons")}});
        EXPECT_EQ(s.issue([&] { s.o.setupAux(QStringLiteral("STEM FX"), 170, QStringLiteral("Bus 225"), couleur, true); }), QString());
        // With a track asked for, a second options item creates tracks for the selected strip.
        EXPECT_EQ(s.logic.mixerOptionsPressed(), (QStringList{QStringLiteral("Créer une tranche de console auxiliaire"),
                                                              QStringLiteral("Créer des pistes pour les tranches de console sélectionnées")}));
        EXPECT_EQ(s.logic.tracks().names(), (QStringList{QStringLiteral("Violons"), QStringLiteral("STEM FX")}));
        // The new track is the only one selected afterwards.
        EXPECT_EQ(s.logic.tracks().selectedNames(), QStringList{QStringLiteral("STEM FX")});
        EXPECT_EQ(s.logic.tracks().tracks().last().color, couleur);
        EXPECT_EQ(s.tranche(QStringLiteral("STEM FX"))->input, QStringLiteral("Bus 170"));
        EXPECT_EQ(s.tranche(QStringLiteral("STEM FX"))->output, QStringLiteral("Bus 225"));
        EXPECT_TRUE(s.textes().contains(QStringLiteral("Aux créé : STEM FX (entrée Bus 170, sortie Bus 225)")));
    }
    for (const bool sortie : {false, true}) {
        SCOPED_TRACE(sortie ? "no output slot" : "no input slot");
        Aux s({QStringLiteral("Violons")}, scene);
        // Started before the aux exists; its 20 ms repeats reach Aux 1 once it appears.
        retirerSlot(s, QStringLiteral("Aux 1"), sortie);
        EXPECT_EQ(s.issue([&] { s.o.setupAux(QStringLiteral("STEM FX"), 111, QStringLiteral("Bus 255"), -1, true); }),
                  sortie ? QStringLiteral("Emplacement de sortie introuvable sur « Aux 1 ».")
                         : QStringLiteral("Emplacement d’entrée introuvable sur « Aux 1 »."));
        // Nothing is undone; nothing further is done.
        ASSERT_TRUE(s.tranche(QStringLiteral("Aux 1")));
        // With the input slot gone nothing was routed; with only the output gone the input already
        // holds Bus 111.
        EXPECT_EQ(s.tranche(QStringLiteral("Aux 1"))->input, sortie ? QStringLiteral("Bus 111") : QString());
        EXPECT_FALSE(s.textes().contains(QStringLiteral("Aux créé : STEM FX (entrée Bus 111, sortie Bus 255)")));
    }
}
