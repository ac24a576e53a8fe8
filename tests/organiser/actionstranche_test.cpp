// The organiser's actions on one strip of the simulated Logic's mixer: found by
// name and brought into view, selected, renamed, set to 0 dB, an item of the
// mixer's Options menu, and the focused element described, in virtual time.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;
using Language = sim::SimLogic::Language;
using FieldEdit = sim::SimLogic::FieldEdit;

// The output bus defaults to an empty string, so callers that pass only a name and an input bus
// get a strip with no output bus set.
MixerStrip aux(const QString& name, const QString& input, const QString& output = {})
{
    return MixerStrip(name, StripKind::Aux, input, output);
}

// Violons (an instrument strip: no input slot), Rev and Delay (aux strips of tracks).
QList<MixerStrip> troisTranches()
{
    // Violons is converted from a bare QString by MixerStrip's constructor. The two aux strips use
    // distinct input buses, so a found strip can be identified by its inputText.
    return {QStringLiteral("Violons"), aux(QStringLiteral("Rev"), QStringLiteral("Bus 3")), aux(QStringLiteral("Delay"), QStringLiteral("Bus 4"))};
}

// The organiser holding the simulated mixer pane, Logic showing these strips and
// tracks of the same names.
struct Actions : test::OrganiserScene {
    // The tracks are built from logic.mixerStrips() before the pane is shown, so the track list
    // starts with the same names as the strips. The rename test relies on this when it compares
    // the two lists after a rename.
    explicit Actions(sim::SimLogic::Options options)
        : OrganiserScene(std::move(options))
    {
        QList<sim::SimTracks::Track> pistes;
        for (const MixerStrip& s : logic.mixerStrips())
            pistes << sim::SimTracks::Track{s.name};
        logic.tracks().setTracks(pistes);
        // o.mixer is the pane handle that the organiser's actions work on. Tests that hide and
        // show the pane again must assign the new handle here, which leaves any Strip recorded
        // earlier pointing at stale elements.
        o.mixer = sim::handle(logic.showMixerPane());
    }
    // By default the scene has the three strips above and Logic in French. Callers adjust the
    // returned options, such as the mixer edit modes, before building an Actions.
    static sim::SimLogic::Options scene(QList<MixerStrip> strips = troisTranches(), Language language = Language::French)
    {
        sim::SimLogic::Options opts{.language = language};
        opts.mixer.strips = std::move(strips);
        return opts;
    }

    // Returns the first strip in the organiser's scan whose name matches exactly. If none matches,
    // it records a non-fatal failure and returns an empty Strip, so the test continues with null
    // elements.
    Strip tranche(const QString& nom)
    {
        for (const Strip& s : o.scanStrips())
            if (s.name == nom)
                return s;
        ADD_FAILURE() << "no strip " << nom.toStdString();
        return {};
    }
    // Reads the names from the simulated Logic in mixer order, not from the organiser's scan. This
    // gives the true state after an action.
    QStringList noms() const
    {
        QStringList out;
        for (const MixerStrip& s : logic.mixerStrips())
            out << s.name;
        return out;
    }
    // The key codes pressed, each checked to reach Logic in front.
    QList<quint16> codes() const
    {
        QList<quint16> out;
        for (const auto& [code, front] : touches()) {
            // A key that reaches any other frontmost process fails the test, but its code is still
            // collected, so the returned list stays comparable.
            EXPECT_EQ(front, logic.pid());
            out << code;
        }
        return out;
    }
    // Collects the point of each mouse-down with this click count. A double-click posts a down
    // with count 1 and then a down with count 2, so clics(2) yields one point per double-click and
    // clics() also counts the first half of a double-click.
    QList<QPointF> clics(int count = 1) const
    {
        QList<QPointF> out;
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::MouseDown && e.event.clickCount == count)
                out << e.event.point;
        return out;
    }
    // Each comparison adds 1 for a scroll-wheel event and 0 for any other event.
    int molettes() const
    {
        int n = 0;
        for (const sim::PostedEvent& e : desk.events())
            n += e.event.kind == EventKind::ScrollWheel;
        return n;
    }
    // Tests compare this to absolute values, so they read it as virtual time elapsed since the
    // scene was built.
    qint64 maintenant() { return desk.clock().monotonicMs(); }
};

// An element with no frame gives the centre of an empty QRectF, which is (0, 0). Tests use this to
// predict where a click lands.
QPointF centre(const AxElement& e)
{
    return frame(e).value_or(QRectF()).center();
}

} // namespace

// ---------------------------------------------------------------- refreshed, visibleStrip

TEST(OrganiserStripActions, AStripIsFoundByItsExactNameTheFirstOfTwoAndOneWithItsSlotsWithoutAWait)
{
    // The two strips named Rev differ only by input bus, Bus 3 first and Bus 7 second. This shows
    // which of two identical names is found.
    Actions s(Actions::scene({QStringLiteral("Violons"), aux(QStringLiteral("Rev"), QStringLiteral("Bus 3")),
                              aux(QStringLiteral("Rev"), QStringLiteral("Bus 7"))}));
    struct Case {
        const char* name;
        const char* input;      // the strip found, by its input; null: none
    };
    // The match is exact: a lowercase name, a leading or trailing space, or a different case finds
    // nothing. "Rev" finds the first Rev, on Bus 3.
    for (const Case c : {Case{"violons", nullptr}, Case{"Rev ", nullptr}, Case{" Rev", nullptr}, Case{"REV", nullptr}, Case{"Rev", "Bus 3"}}) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        for (const bool visible : {false, true}) {
            // refreshed and visibleStrip must agree on every case, since each is checked against
            // the same expectation.
            const std::optional<Strip> trouve = visible ? s.o.visibleStrip(name) : s.o.refreshed(name);
            ASSERT_EQ(trouve.has_value(), c.input != nullptr);
            if (!trouve)
                continue;
            EXPECT_EQ(trouve->name, name);
            EXPECT_EQ(trouve->inputText, QString::fromUtf8(c.input));
            // The first Rev is the second strip in scan order, so the group found must be the
            // scan's strip at index 1.
            EXPECT_EQ(trouve->group, s.o.scanStrips().at(1).group);
            EXPECT_FALSE(trouve->outputButton.isNull());
        }
    }
    // Neither waits nor scrolls, nor writes a line of its own beyond the scan's.
    EXPECT_EQ(s.maintenant(), 0);
    EXPECT_EQ(s.molettes(), 0);
    // Only one logged line is expected across all the scans the loop makes, and it is the scan's
    // count of the mixer's strips.
    EXPECT_EQ(s.textes().size(), 1);
    EXPECT_TRUE(s.textes().first().startsWith(QStringLiteral("table de mixage : 3 tranche(s)")));
}

TEST(OrganiserStripActions, AStripWhoseSlotsNeverReadGetsFourRevealsAndTheFifthScansRecordAndAStripGoneGivesNothing)
{
    // An instrument strip never shows an input slot: four reveals 0.4 s apart, then
    // the fifth scan's record, whatever it holds then.
    {
        Actions s(Actions::scene());
        std::optional<Strip> lu;
        // Changed after the fourth pause began: only a fifth scan sees it.
        s.desk.clock().schedule(1300ms, [&] { s.logic.mixerStripGroups().first()->children.last()->attrs.insert(ax::Help, QStringLiteral("5e")); });
        // test::fin returns an empty string when the call runs to its end, and "cancelled" when
        // the task is cancelled.
        EXPECT_EQ(test::fin([&] { lu = s.o.visibleStrip(QStringLiteral("Violons")); }), QString());
        ASSERT_TRUE(lu.has_value());
        // The four pauses of 400 ms run 0–400, 400–800, 800–1200 and 1200–1600. The change at 1300
        // falls in the last pause, so only the fifth scan, at 1600, returns it.
        EXPECT_EQ(s.maintenant(), 4 * 400);
        // Violons is an instrument strip, so its input slot never appears in any of the five
        // scans.
        EXPECT_TRUE(lu->inputButton.isNull());
        EXPECT_FALSE(lu->outputButton.isNull());
        // The last child of the first strip group is the strip's name field, the same node whose
        // Value the removal below matches. Its Help text therefore proves the record comes from
        // the fifth scan.
        EXPECT_EQ(str(lu->nameField, ax::Help), QStringLiteral("5e"));
        EXPECT_EQ(s.molettes(), 0);
    }
    // Gone from the mixer between two scans: nothing, at once.
    for (const auto at : {0ms, 500ms, 1300ms}) {
        SCOPED_TRACE(at.count());
        Actions s(Actions::scene());
        // lu starts engaged, so the check below proves that visibleStrip returned an empty
        // optional rather than leaving lu untouched.
        std::optional<Strip> lu = Strip{};
        // Detaches the group whose name field reads Violons, which removes the whole strip from
        // the mixer tree.
        const auto retirer = [&] {
            for (const sim::NodePtr& g : s.logic.mixerStripGroups())
                if (g->children.last()->text(ax::Value) == QLatin1String("Violons"))
                    g->detach();
        };
        if (at == 0ms)
            retirer();
        else
            s.desk.clock().schedule(at, retirer);
        EXPECT_EQ(test::fin([&] { lu = s.o.visibleStrip(QStringLiteral("Violons")); }), QString());
        EXPECT_FALSE(lu.has_value());
        // Removal at 0 is seen by the first scan, with no wait. Removal at 500 falls in the second
        // pause (400–800) and is seen at 800. Removal at 1300 falls in the fourth pause and is
        // seen at 1600.
        EXPECT_EQ(s.maintenant(), at == 0ms ? 0 : at == 500ms ? 800 : 1600);
    }
    // A cancellation during a pause ends it.
    Actions s(Actions::scene());
    // The cancellation at 900 falls in the third pause (800–1200). The clock stopping at 900 shows
    // the pause ends on cancellation instead of running to 1200.
    s.desk.clock().schedule(900ms, [&] { s.o.task.cancel(); });
    EXPECT_EQ(test::fin([&] { s.o.visibleStrip(QStringLiteral("Violons")); }), QStringLiteral("cancelled"));
    EXPECT_EQ(s.maintenant(), 900);
}

// ---------------------------------------------------------------- select

TEST(OrganiserStripActions, SelectClicksTheNameFieldsCentreThenEscapeAndWithoutAFrameOnlyEscape)
{
    Actions s(Actions::scene());
    const Strip rev = s.tranche(QStringLiteral("Rev"));
    // The point is taken before the call, from the recorded name field, so the click must land on
    // that field's centre.
    const QPointF point = centre(rev.nameField);
    EXPECT_EQ(test::fin([&] { s.o.select(rev); }), QString());
    EXPECT_EQ(s.clics(), QList<QPointF>{point});
    // Escape follows the click, as the only key sent.
    EXPECT_EQ(s.codes(), QList<quint16>{keys::Escape});
    EXPECT_EQ(s.logic.mixerSelection(), QStringList{QStringLiteral("Rev")});
    // Selecting the strip in the simulated mixer also selects the track of the same name.
    EXPECT_EQ(s.logic.tracks().selectedNames(), QStringList{QStringLiteral("Rev")});
    // Logic in front (0.2 s), the bot's click (0.43 s), Escape (0.19 s), 0.3 s.
    EXPECT_EQ(s.maintenant(), 200 + 430 + 190 + 300);

    // A record whose field is gone (the pane drawn again since): Escape alone.
    s.desk.clearEvents();
    // Showing the pane again builds fresh elements, so rev's name field no longer has a frame and
    // select sends only Escape.
    s.logic.hideMixerPane();
    s.o.mixer = sim::handle(s.logic.showMixerPane());
    EXPECT_EQ(test::fin([&] { s.o.select(rev); }), QString());
    EXPECT_TRUE(s.clics().isEmpty());
    EXPECT_EQ(s.codes(), QList<quint16>{keys::Escape});
}

// ---------------------------------------------------------------- rename

TEST(OrganiserStripActions, RenameTypesOnlyIntoTheStripsOwnNameFieldAndChecksWhatItHolds)
{
    // This name is the third strip in each case, so renames are checked on text that needs
    // surrogate pairs in UTF-16.
    const QString cle = QStringLiteral("Cor \U0001D11E");   // a character outside the basic plane
    struct Case {
        const char* what;
        Language language;
        std::function<void(sim::SimLogic::Options&)> scene;
        std::function<void(Actions&)> avant;   // before the call
        QString nom;                            // the strip renamed
        QString nouveau;
        QStringList lignes;                     // besides the scan's
        QList<quint16> codes;
        QString apres;                          // the strip's name afterwards
    };
    // With NoField, the double-click opens no name field.
    const auto sansChamp = [](sim::SimLogic::Options& o) { o.mixer.nameEdit = FieldEdit::NoField; };
    // With KeepsText, the name field keeps its old text whatever is typed.
    const auto garde = [](sim::SimLogic::Options& o) { o.mixer.nameEdit = FieldEdit::KeepsText; };
    // Another element of Logic's keeps the focus.
    const auto autreFocus = [](Actions& s) {
        // This button is given a frame and added to the tracks window, so it is a real element of
        // Logic's that can hold the focus.
        const sim::NodePtr lecture = El(QStringLiteral("AXButton")).title(QStringLiteral("Lecture")).frame({20, 60, 30, 20});
        s.logic.tracksWindow()->add(lecture);
        // Combined with NoField, the focus stays on this button after the double-click, so the
        // failure message names its role and title.
        s.desk.setFocus(s.logic.app(), lecture);
    };
    // A name field that shows no label but holds the strip's name.
    const auto sansLabel = [](Actions& s) { s.logic.mixerNameField(QStringLiteral("Rev"))->attrs.insert(ax::Description, QString()); };
    // A rename that is taken logs "renommé : old → new" and confirms with Return, even when the
    // name is unchanged. With no field focused, nothing is typed. With another element focused or
    // the old text kept, Escape is sent and the name stays.
    const Case cases[] = {
        {"taken", Language::French, {}, {}, QStringLiteral("Rev"), QStringLiteral("Réverbe"), {QStringLiteral("renommé : Rev → Réverbe")}, {keys::Return},
         QStringLiteral("Réverbe")},
        {"the same name", Language::English, {}, {}, QStringLiteral("Rev"), QStringLiteral("Rev"), {QStringLiteral("renommé : Rev → Rev")}, {keys::Return},
         QStringLiteral("Rev")},
        {"characters outside the basic plane", Language::Spanish, {}, {}, cle, QStringLiteral("Cors \U0001D122"),
         {QStringLiteral("renommé : ") + cle + QStringLiteral(" → Cors \U0001D122")}, {keys::Return}, QStringLiteral("Cors \U0001D122")},
        {"a field holding the name without its label", Language::French, {}, sansLabel, QStringLiteral("Rev"), QStringLiteral("Réverbe"),
         {QStringLiteral("renommé : Rev → Réverbe")}, {keys::Return}, QStringLiteral("Réverbe")},
        {"no focused field", Language::French, sansChamp, {}, QStringLiteral("Rev"), QStringLiteral("Réverbe"),
         {QStringLiteral("renommage impossible (pas de champ) : Rev")}, {}, QStringLiteral("Rev")},
        {"another element focused", Language::French, sansChamp, autreFocus, QStringLiteral("Rev"), QStringLiteral("Réverbe"),
         {QStringLiteral("renommage impossible : le champ du nom ne s’est pas ouvert (Rev, focus AXButton « Lecture »)")}, {keys::Escape},
         QStringLiteral("Rev")},
        {"the old text kept", Language::English, garde, {}, QStringLiteral("Rev"), QStringLiteral("Réverbe"),
         {QStringLiteral("renommage : le champ contient « Rev » — abandon")}, {keys::Escape}, QStringLiteral("Rev")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third strip is named cle, so the same scene serves both the Rev cases and the
        // non-basic-plane case.
        sim::SimLogic::Options options = Actions::scene({QStringLiteral("Violons"), aux(QStringLiteral("Rev"), QStringLiteral("Bus 3")),
                                                         aux(cle, QStringLiteral("Bus 4"))},
                                                        c.language);
        if (c.scene)
            c.scene(options);
        Actions s(options);
        // The strip is recorded before avant changes the scene, so rename works from a record made
        // before the focus moved.
        const Strip strip = s.tranche(c.nom);
        const QPointF point = centre(strip.nameField);
        if (c.avant)
            c.avant(s);
        // Clearing the log before the call, and filtering the scan's lines below, leaves only the
        // lines rename writes itself.
        s.lignes.clear();
        EXPECT_EQ(test::fin([&] { s.o.rename(strip, c.nouveau); }), QString());
        QStringList lignes = s.textes();
        lignes.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("table de mixage : ")); });
        EXPECT_EQ(lignes, c.lignes);
        EXPECT_EQ(s.codes(), c.codes);
        // Every case, including each failure, makes exactly one double-click, at the centre of the
        // recorded name field.
        EXPECT_EQ(s.clics(2), QList<QPointF>{point});
        const QStringList noms = s.noms();
        // cle is the third strip and Rev the second, so the index picks the strip that was
        // renamed.
        EXPECT_EQ(noms.at(c.nom == cle ? 2 : 1), c.apres);
        // The simulated tracks follow the mixer's names, so a rename must change the track with
        // the strip and a failure must change neither.
        EXPECT_EQ(s.logic.tracks().names(), noms);
        EXPECT_TRUE(s.logic.mixerPane() != nullptr);
    }
}

TEST(OrganiserStripActions, RenameDoesNothingAtAllWithoutANameFieldFrameAndUsesTheFreshFieldOfAStripThatMoved)
{
    {
        Actions s(Actions::scene());
        // The record keeps Rev's elements but carries a name no strip has, and the redraw below
        // leaves those elements without frames.
        Strip fantome = s.tranche(QStringLiteral("Rev"));
        fantome.name = QStringLiteral("Fantôme");
        s.logic.hideMixerPane();
        s.o.mixer = sim::handle(s.logic.showMixerPane());
        s.lignes.clear();
        EXPECT_EQ(test::fin([&] { s.o.rename(fantome, QStringLiteral("Réverbe")); }), QString());
        EXPECT_TRUE(s.codes().isEmpty());
        EXPECT_TRUE(s.clics().isEmpty() && s.clics(2).isEmpty());
        // No strip changes name, because no click, no key and no typing took place.
        EXPECT_EQ(s.noms(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Rev"), QStringLiteral("Delay")}));
    }
    // The record's field redrawn since: the fresh one of its name is double-clicked.
    Actions s(Actions::scene());
    // vieux is recorded before the redraw, so its elements go stale. rename must find Delay's
    // fresh name field by its name to produce Echo.
    const Strip vieux = s.tranche(QStringLiteral("Delay"));
    s.logic.hideMixerPane();
    s.o.mixer = sim::handle(s.logic.showMixerPane());
    EXPECT_EQ(test::fin([&] { s.o.rename(vieux, QStringLiteral("Echo")); }), QString());
    EXPECT_EQ(s.noms().last(), QStringLiteral("Echo"));
    // A cancellation during a pause ends it before any key.
    Actions t(Actions::scene());
    // Cancelling at 100 ms happens before rename has sent any key, so the expected result is
    // "cancelled" with no codes.
    t.desk.clock().schedule(100ms, [&] { t.o.task.cancel(); });
    EXPECT_EQ(test::fin([&] { t.o.rename(t.tranche(QStringLiteral("Rev")), QStringLiteral("X")); }), QStringLiteral("cancelled"));
    EXPECT_TRUE(t.codes().isEmpty());
}

// ---------------------------------------------------------------- setZeroDB

TEST(OrganiserStripActions, ZeroDecibelIsTypedOnlyIntoTheVolumeFieldAndReturnedOnlyOnceItHoldsZero)
{
    struct Case {
        const char* what;
        std::function<void(sim::SimLogic::Options&)> scene;
        QList<quint16> codes;
        double volume;          // Rev's level afterwards (-6 before)
    };
    // Taken: Return and the level at 0. When the volume double-click opens the name field instead,
    // or the 0 is not taken: Escape and the level stays at -6. With no field at all, no key is
    // sent.
    const Case cases[] = {
        {"taken", {}, {keys::Return}, 0.0},
        {"the name field focused instead", [](sim::SimLogic::Options& o) { o.mixer.volumeOpensName = true; }, {keys::Escape}, -6.0},
        {"0 not taken", [](sim::SimLogic::Options& o) { o.mixer.volumeEdit = FieldEdit::KeepsText; }, {keys::Escape}, -6.0},
        {"no field", [](sim::SimLogic::Options& o) { o.mixer.volumeEdit = FieldEdit::NoField; }, {}, -6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Language language : {Language::French, Language::English}) {
            QList<MixerStrip> strips = troisTranches();
            // Rev starts at -6 dB, so a taken 0 shows as a change of level.
            strips[1].volume = -6.0;
            sim::SimLogic::Options options = Actions::scene(strips, language);
            if (c.scene)
                c.scene(options);
            Actions s(options);
            const Strip rev = s.tranche(QStringLiteral("Rev"));
            ASSERT_FALSE(rev.dbField.isNull());
            const QPointF point = centre(rev.dbField);
            s.lignes.clear();
            EXPECT_EQ(test::fin([&] { s.o.setZeroDB(rev); }), QString());
            // In every case, including those that fail, there is exactly one double-click, at the
            // centre of the volume field.
            EXPECT_EQ(s.clics(2), QList<QPointF>{point});
            EXPECT_EQ(s.codes(), c.codes);
            EXPECT_EQ(s.logic.mixerStrips().at(1).volume, c.volume);
            // The names are unchanged even when the name field opened, so nothing typed for the
            // volume reaches a name.
            EXPECT_EQ(s.noms(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Rev"), QStringLiteral("Delay")}));
            // setZeroDB writes no line in any of the cases above.
            EXPECT_TRUE(s.lignes.isEmpty());
        }
    }

    // No volume field, or one without a frame: nothing at all.
    Actions s(Actions::scene());
    Strip rev = s.tranche(QStringLiteral("Rev"));
    // One record has no volume field at all. The other keeps its field, but hiding the pane
    // removes the frame from it.
    Strip sansChamp = rev;
    sansChamp.dbField = {};
    s.logic.hideMixerPane();   // the record's elements gone with the pane
    s.lignes.clear();
    // In both cases no event is posted, no virtual time passes and no line is written.
    for (const Strip& strip : {sansChamp, rev}) {
        EXPECT_EQ(test::fin([&] { s.o.setZeroDB(strip); }), QString());
        EXPECT_TRUE(s.desk.events().isEmpty());
        EXPECT_EQ(s.maintenant(), 0);
        EXPECT_TRUE(s.lignes.isEmpty());
    }
}

// ---------------------------------------------------------------- mixerOption

TEST(OrganiserStripActions, AnOptionsItemIsMatchedByItsBeginningInLogicsLanguageAndPressed)
{
    // The French label is passed in every case. The expected pressed item shows it matched to
    // Logic's own language, with any suffix after it.
    const QString aux = QStringLiteral("Créer une tranche de console auxiliaire");
    struct Case {
        Language language;
        bool under;
        QString suffix;
        QString pressed;
    };
    const Case cases[] = {
        {Language::French, true, QString(), aux},
        {Language::English, true, QStringLiteral("\u2026"), QStringLiteral("Create New Auxiliary Channel Strip\u2026")},
        {Language::Spanish, false, QStringLiteral(" \u2303N"), QStringLiteral("Crear nuevo canal auxiliar \u2303N")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed.toStdString());
        sim::SimLogic::Options options = Actions::scene(troisTranches(), c.language);
        // The Spanish case opens the menu somewhere other than under the button, and its item
        // carries a shortcut suffix.
        options.mixer.optionsMenuUnderButton = c.under;
        options.mixer.optionsSuffix = c.suffix;
        Actions s(options);
        bool pris = false;
        EXPECT_EQ(test::fin([&] { pris = s.o.mixerOption(aux); }), QString());
        EXPECT_TRUE(pris);
        // The item pressed is the full label as Logic shows it, including its suffix.
        EXPECT_EQ(s.logic.mixerOptionsPressed(), QStringList{c.pressed});
        // Each case takes 1000 ms of virtual time, 400 plus 600.
        EXPECT_EQ(s.maintenant(), 400 + 600);
        // Pressing the item appends a new aux strip named Aux 1 at the end of the mixer.
        EXPECT_EQ(s.logic.mixerStrips().last().name, QStringLiteral("Aux 1"));
        EXPECT_TRUE(s.codes().isEmpty());
        EXPECT_TRUE(s.lignes.isEmpty());
    }
}

TEST(OrganiserStripActions, AnOptionsItemNotFoundIsToldWithEveryLabelSeenAndAMissingMixerButtonOrAFailedPressGiveFalse)
{
    {
        Actions s(Actions::scene(troisTranches(), Language::English));
        bool pris = true;
        // This label matches no item in the English menu.
        EXPECT_EQ(test::fin([&] { pris = s.o.mixerOption(QStringLiteral("Supprimer les tranches")); }), QString());
        EXPECT_FALSE(pris);
        // Escape is the only key sent, and it leaves no Options menu open afterwards.
        EXPECT_EQ(s.codes(), QList<quint16>{keys::Escape});
        // The log line lists every item label seen, separated by ", ", after "vus : ".
        EXPECT_EQ(s.textes(), QStringList{QStringLiteral("option introuvable dans la table de mixage : Supprimer les tranches — vus : "
                                                         "Create New Auxiliary Channel Strip, Create Tracks for Selected Channel Strips, "
                                                         "Select Unused Channel Strips")});
        EXPECT_EQ(s.logic.mixerOptionsMenu(), nullptr);
        EXPECT_TRUE(s.logic.mixerOptionsPressed().isEmpty());
    }
    struct Case {
        const char* what;
        std::function<void(sim::SimLogic::Options&)> scene;
        bool mixer;
        qint64 ms;
    };
    // Without a mixer or without an Options button, the call returns false at once. A press that
    // reports an error still takes the 1000 ms of a normal press.
    const Case cases[] = {
        {"no mixer", {}, false, 0},
        {"no Options button", [](sim::SimLogic::Options& o) { o.mixer.optionsButton = false; }, true, 0},
        {"a press reporting an error", [](sim::SimLogic::Options& o) { o.mixer.optionsItemsFail = true; }, true, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options = Actions::scene();
        if (c.scene)
            c.scene(options);
        Actions s(options);
        // Clearing the handle leaves the organiser with no mixer, even though the pane is still
        // shown in Logic.
        if (!c.mixer)
            s.o.mixer = {};
        bool pris = true;
        EXPECT_EQ(test::fin([&] { pris = s.o.mixerOption(QStringLiteral("Créer une tranche de console auxiliaire")); }), QString());
        EXPECT_FALSE(pris);
        EXPECT_EQ(s.maintenant(), c.ms);
        // None of the failures writes a line or posts an event.
        EXPECT_TRUE(s.lignes.isEmpty());
        EXPECT_TRUE(s.desk.events().isEmpty());
        // Advancing one more second lets any delayed effect of the press happen. The strip count
        // staying at 3 shows no aux strip was created.
        s.desk.clock().advance(1s);
        EXPECT_EQ(s.logic.mixerStrips().size(), 3);
    }
}

// ---------------------------------------------------------------- focusDescription

TEST(OrganiserStripActions, TheFocusIsDescribedByRoleLabelAndWindowTitle)
{
    Actions s(Actions::scene());
    const Strip rev = s.tranche(QStringLiteral("Rev"));
    // The description gives the role, the label in guillemets and the title of the window that
    // holds the element.
    EXPECT_EQ(ProjectOrganizer::focusDescription(rev.nameField), QStringLiteral("AXTextField « Nom » fenêtre « Essai - Pistes »"));
    // The title before the description; "?" outside any window.
    const sim::NodePtr menu = s.logic.openPopup({QStringLiteral("Bus 3")}, false);
    const AxElement item = sim::handle(menu->children.first());
    // The item has both a title and a description. The expected text uses the title, Bus 3, so the
    // title is taken before the description.
    menu->children.first()->attrs.insert(ax::Description, QStringLiteral("ignorée"));
    EXPECT_EQ(ProjectOrganizer::focusDescription(item), QStringLiteral("AXMenuItem « Bus 3 » fenêtre « ? »"));
    // The output button is described by its label, Slot de sortie, in the same window as the name
    // field.
    EXPECT_EQ(ProjectOrganizer::focusDescription(rev.outputButton), QStringLiteral("AXButton « Slot de sortie » fenêtre « Essai - Pistes »"));
}
