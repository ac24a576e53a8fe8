// The organiser's developer tools: their lines made from readings given by the
// tests, and the dump, the bus test and the region test on the simulated Logic,
// in virtual time.

#include "scene.h"

#include "platform/roots.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using sim::El;

namespace {

using ElementLu = ProjectOrganizer::ElementLu;
using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;

// A handle that is not null, for the formatters that only ask whether an element is there.
const AxElement kLa(nullptr, 1);

// Repeats s n times. By QString::repeated, an n below 1 gives an empty string.
QString fois(const QString& s, int n)
{
    return s.repeated(n);
}

// Returns the whole file as UTF-8, or "<absent>" when it can't be opened. A file that was never
// written then fails any comparison instead of matching an empty expectation.
QString lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<absent>");
}

// Builds an Aux strip from its input and output texts. The output defaults to empty when a case
// doesn't need it.
MixerStrip aux(const QString& nom, const QString& entree, const QString& sortie = {})
{
    return MixerStrip(nom, StripKind::Aux, entree, sortie);
}

} // namespace

// ---------------------------------------------------------------- lines

TEST(OutilsLignes, TheDumpsElementLineCutsEachSectionAndWritesItsFrameAsWholeNumbers)
{
    // Both are longer than every cut the element line applies (40, and 60 for the mixer's help),
    // so each cut shows in the expected text.
    const QString v50 = fois(QStringLiteral("v"), 50);
    const QString h70 = fois(QStringLiteral("h"), 70);
    // 45 letters each with a combining accent: cut after 40 of them, never between.
    const QString accents = fois(QStringLiteral("e\u0301"), 45);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // principale selects the main window's form of the line: value and help cut at 40, with the
    // actions after "A=". The mixer's form keeps the value whole, cuts the help at 60 and writes
    // no actions.
    struct Cas {
        const char* quoi;
        ElementLu e;
        bool principale;
        QString ligne;
    };
    // The base frame 10.7,20.2 100.9×30.5 prints as [10,20 100x30]: each number is truncated, not
    // rounded, since 100.9 gives 100.
    const ElementLu base{QStringLiteral("AXButton"), QStringLiteral("AXCloseButton"), QRectF(10.7, 20.2, 100.9, 30.5), QStringLiteral("T"),
                         QStringLiteral("D"), QStringLiteral("val"), QStringLiteral("aide"), QStringLiteral("AXPress,AXRaise")};
    // Copies base and applies one change, so each case differs from base in one field only.
    const auto avec = [&](auto change) {
        ElementLu e = base;
        change(e);
        return e;
    };
    // The frame cases trace the integer rule: -3.7 gives -3 and -0.2 gives 0, toward zero, and
    // 2.999 gives 2. A NaN coordinate, or 1e19 beyond the integer range, prints the same empty
    // "[]" as a missing frame.
    const Cas cas[] = {
        {"main window", base, true, QStringLiteral("AXButton/AXCloseButton [10,20 100x30] T=T D=D V=val H=aide A=AXPress,AXRaise")},
        {"mixer: no actions", base, false, QStringLiteral("AXButton/AXCloseButton [10,20 100x30] T=T D=D V=val H=aide")},
        {"main window cuts value and help at 40", avec([&](ElementLu& e) { e.value = v50; e.help = h70; }), true,
         QStringLiteral("AXButton/AXCloseButton [10,20 100x30] T=T D=D V=") + fois(QStringLiteral("v"), 40) + QStringLiteral(" H=")
             + fois(QStringLiteral("h"), 40) + QStringLiteral(" A=AXPress,AXRaise")},
        {"mixer keeps the value, cuts the help at 60", avec([&](ElementLu& e) { e.value = v50; e.help = h70; }), false,
         QStringLiteral("AXButton/AXCloseButton [10,20 100x30] T=T D=D V=") + v50 + QStringLiteral(" H=") + fois(QStringLiteral("h"), 60)},
        {"characters as seen", avec([&](ElementLu& e) { e.value = accents; }), true,
         QStringLiteral("AXButton/AXCloseButton [10,20 100x30] T=T D=D V=") + fois(QStringLiteral("e\u0301"), 40)
             + QStringLiteral(" H=aide A=AXPress,AXRaise")},
        {"title and description whole", avec([&](ElementLu& e) { e.title = h70; e.description = v50; }), true,
         QStringLiteral("AXButton/AXCloseButton [10,20 100x30] T=") + h70 + QStringLiteral(" D=") + v50 + QStringLiteral(" V=val H=aide A=AXPress,AXRaise")},
        {"negative values toward zero", avec([&](ElementLu& e) { e.frame = QRectF(-3.7, -0.2, 0.9, 2.999); }), false,
         QStringLiteral("AXButton/AXCloseButton [-3,0 0x2] T=T D=D V=val H=aide")},
        {"no frame", avec([&](ElementLu& e) { e.frame.reset(); }), false, QStringLiteral("AXButton/AXCloseButton [] T=T D=D V=val H=aide")},
        {"a value that is no number", avec([&](ElementLu& e) { e.frame = QRectF(nan, 0, 10, 10); }), false,
         QStringLiteral("AXButton/AXCloseButton [] T=T D=D V=val H=aide")},
        {"a value past the integers", avec([&](ElementLu& e) { e.frame = QRectF(0, 0, 1e19, 10); }), false,
         QStringLiteral("AXButton/AXCloseButton [] T=T D=D V=val H=aide")},
        {"empty texts", ElementLu{QStringLiteral("AXGroup"), {}, QRectF(0, 0, 1, 1), {}, {}, {}, {}, {}}, true,
         QStringLiteral("AXGroup/ [0,0 1x1] T= D= V= H= A=")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ProjectOrganizer::ligneElement(c.e, c.principale), c.ligne) << c.quoi;

    // The separator is the second argument: here "×" replaces the "x" of the element line, and
    // 340.99 still truncates to 340. An absent frame, or any coordinate that is infinite or
    // outside the integers, gives nullopt instead of a text.
    EXPECT_EQ(ProjectOrganizer::cadreEntier(QRectF(210.9, 62.5, 1230.2, 340.99), QStringLiteral("\u00D7")), QStringLiteral("210,62 1230\u00D7340"));
    EXPECT_EQ(ProjectOrganizer::cadreEntier(std::nullopt), std::nullopt);
    EXPECT_EQ(ProjectOrganizer::cadreEntier(QRectF(-1e19, 0, 1, 1)), std::nullopt);
    EXPECT_EQ(ProjectOrganizer::cadreEntier(QRectF(0, std::numeric_limits<double>::infinity(), 1, 1)), std::nullopt);
}

TEST(OutilsLignes, StripLinesListLiteralsAndTheBusTestsLine)
{
    // The line reports each element as true when its handle is present, and the input and output
    // texts inside «». With no input text, bus reads "-".
    Strip instrument{kLa, kLa, QStringLiteral("Violons"), {}, kLa, kLa, kLa, {}, QStringLiteral("Bus 100")};
    EXPECT_EQ(ProjectOrganizer::ligneTranche(instrument),
              QStringLiteral("Violons | instr=true | entrée=false «» bus=- | sortie=true «Bus 100» | dB=true"));
    // The input text "B 12" yields bus=12, from its trailing number.
    Strip rev{kLa, kLa, QStringLiteral("Rev"), kLa, {}, {}, {}, QStringLiteral("B 12"), {}};
    EXPECT_EQ(ProjectOrganizer::ligneTranche(rev), QStringLiteral("Rev | instr=false | entrée=true «B 12» bus=12 | sortie=false «» | dB=false"));
    // "Entrée 1" also ends in a number, yet gives bus=-: only a text naming a bus ("B 12", and
    // "Bus 3" later) gives a bus number.
    rev.inputText = QStringLiteral("Entrée 1");
    EXPECT_EQ(ProjectOrganizer::ligneTranche(rev), QStringLiteral("Rev | instr=false | entrée=true «Entrée 1» bus=- | sortie=false «» | dB=false"));

    // listeNoms quotes each name and listeNombres does not. Both write "[]" for an empty list.
    EXPECT_EQ(ProjectOrganizer::listeNoms({}), QStringLiteral("[]"));
    EXPECT_EQ(ProjectOrganizer::listeNoms({QStringLiteral("STEM Cordes"), QStringLiteral("A")}), QStringLiteral("[\"STEM Cordes\", \"A\"]"));
    EXPECT_EQ(ProjectOrganizer::listeNombres({}), QStringLiteral("[]"));
    EXPECT_EQ(ProjectOrganizer::listeNombres({100, 101}), QStringLiteral("[100, 101]"));

    struct Cas {
        int prefixe;
        std::optional<ProjectOrganizer::BusMenu> lu;
        QString ligne;
    };
    // An unread menu (nullopt) writes "menu illisible". Buses seen are listed in ascending order:
    // {101, 100} gives [100, 101] and {255, 25, 250} gives [25, 250, 255]. Buses taken are also
    // listed by ascending number, 25 before 255. An empty reading still writes " ; pris " with its
    // trailing blank.
    const Cas cas[] = {
        {16, std::nullopt, QStringLiteral("BUS 16x : menu illisible")},
        {10, ProjectOrganizer::BusMenu{{101, 100}, {{100, QStringLiteral("STEM Cordes")}}}, QStringLiteral("BUS 10x : vus [100, 101] ; pris 100=STEM Cordes")},
        {25, ProjectOrganizer::BusMenu{{255, 25, 250}, {{255, QStringLiteral("PREMASTER")}, {25, QStringLiteral("(?) Rev")}}},
         QStringLiteral("BUS 25x : vus [25, 250, 255] ; pris 25=(?) Rev, 255=PREMASTER")},
        {10, ProjectOrganizer::BusMenu{}, QStringLiteral("BUS 10x : vus [] ; pris ")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ProjectOrganizer::ligneBus(c.prefixe, c.lu), c.ligne);
}

// The cases trace the three conditions on an element. Its left edge must lie more than 4 points
// right of bord: 469 is out and 469.01 is in. Its height must be over 4. Its middle must be less
// than half a header (22) from the header's middle (222). A box at y 234, 20 high, has its middle
// at 244, exactly 22 away, so it is out; at 233.99 it is in.
TEST(OutilsLignes, TheRegionRowRuleTheRoleCountAndTheRowDescriptions)
{
    // A header at x 220 … 465, y 200 … 244 (middle 222); the headers end at 465.
    const QRectF entete(220, 200, 245, 44);
    struct Cas {
        const char* quoi;
        qreal bord;
        QRectF element;
        bool garde;
    };
    const Cas cas[] = {
        {"on the row", 465, {500, 204, 100, 36}, true},
        {"exactly 4 points right of the edge", 465, {469, 204, 100, 36}, false},
        {"just past it", 465, {469.01, 204, 100, 36}, true},
        {"the edge of a wider header further right", 600, {500, 204, 100, 36}, false},
        {"exactly 4 points high", 465, {500, 220, 100, 4}, false},
        {"just taller", 465, {500, 220, 100, 4.01}, true},
        {"middle exactly half a header away", 465, {500, 234, 100, 20}, false},
        {"middle just within", 465, {500, 233.99, 100, 20}, true},
        {"middle half a header above", 465, {500, 190, 100, 20}, false},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(ProjectOrganizer::elementDeRangee(c.bord, entete, c.element), c.garde) << c.quoi;
        // The position rule is the track list's own.
        if (c.element.height() > 4) {
            EXPECT_EQ(ProjectOrganizer::surLaRangee(QRectF(entete.left(), entete.top(), c.bord - entete.left(), entete.height()), c.element),
                      c.garde)
                << c.quoi;
        }
    }

    // compteRoles writes each role with its count, joined by ", ". An empty list gives an empty
    // string.
    EXPECT_EQ(ProjectOrganizer::compteRoles({}), QString());
    EXPECT_EQ(ProjectOrganizer::compteRoles({QStringLiteral("AXLayoutItem/"), QStringLiteral("AXGroup/AXSplitGroup"), QStringLiteral("AXLayoutItem/"),
                                             QStringLiteral("AXButton/"), QStringLiteral("AXGroup/AXSplitGroup"), QStringLiteral("AXLayoutItem/")}),
              QStringLiteral("AXLayoutItem/=3, AXGroup/AXSplitGroup=2, AXButton/=1"));

    const QString long60 = fois(QStringLiteral("0123456789"), 6);
    // The arguments are role, title, description and help. The title is cut to 50 inside «», and
    // the help follows cut to 40. The second call has no title, so the description is shown
    // instead, and the empty help leaves " » " with its blank. The third call shows that a title
    // hides the description.
    EXPECT_EQ(ProjectOrganizer::descriptionRangee(QStringLiteral("AXLayoutItem"), long60, QStringLiteral("desc"), long60),
              QStringLiteral("AXLayoutItem « ") + long60.left(50) + QStringLiteral(" » ") + long60.left(40));
    EXPECT_EQ(ProjectOrganizer::descriptionRangee(QStringLiteral("AXLayoutItem"), {}, long60, {}),
              QStringLiteral("AXLayoutItem « ") + long60.left(50) + QStringLiteral(" » "));
    EXPECT_EQ(ProjectOrganizer::descriptionRangee(QStringLiteral("AXCell"), QStringLiteral("Cor"), QStringLiteral("desc"), QStringLiteral("La région")),
              QStringLiteral("AXCell « Cor » La région"));
}

// ---------------------------------------------------------------- the dump

TEST(OutilsDiagnose, WithoutLogicOrTrustTheFileStillSaysWhatItCould)
{
    {
        // Without Logic, diagnose still writes a file, holding one line that says so, and binds
        // nothing.
        SCOPED_TRACE("no Logic");
        test::TempHome home;
        sim::SimDesktop desk;
        ProjectOrganizer o;
        o.log = [](const QString&) {};
        const QString chemin = home.home(QStringLiteral("Desktop/ax.txt"));
        o.diagnose(chemin);
        EXPECT_EQ(lire(chemin), QStringLiteral("Logic n'est pas ouvert"));
        EXPECT_FALSE(o.logic());
    }
    {
        SCOPED_TRACE("not trusted");
        test::OrganiserScene s;
        // With accessibility refused, the file holds three lines: the trust flag, an empty window
        // list and the mixer error.
        s.desk.setAccessibilityTrusted(false);
        const QString chemin = s.home.home(QStringLiteral("ax.txt"));
        s.o.diagnose(chemin);
        EXPECT_EQ(lire(chemin).split(u'\n'), (QStringList{QStringLiteral("accessibilité : false"), QStringLiteral("fenêtres : "),
                                                          QStringLiteral("ERREUR mixer : ") + ProjetError::mixerAbsent().description()}));
    }
    {
        // A plain file sits where the directory of ax.txt should be, so the write must fail.
        // diagnose returns without throwing and creates nothing.
        SCOPED_TRACE("a file that cannot be written");
        test::OrganiserScene s;
        const QString dossier = s.home.home(QStringLiteral("fichier"));
        QFile f(dossier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        s.o.diagnose(dossier + QStringLiteral("/ax.txt"));
        EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("/ax.txt")));
    }
}

TEST(OutilsDiagnose, TheMainWindowLastChildFirstThenTheMixerAndItsStrips)
{
    sim::SimLogic::Options options;
    options.mixer.strips = {MixerStrip(QStringLiteral("Violons")), aux(QStringLiteral("Rev"), QStringLiteral("Bus 3"), QStringLiteral("Bus 7"))};
    test::OrganiserScene s(options);
    // Clearing the bound Logic and app makes diagnose find Logic by itself, which the checks after
    // the dump confirm.
    s.o.setLogic(std::nullopt);
    s.o.app = {};
    // A group with three texts. Only A has a frame (fractions, to be truncated) and a value, and
    // that value is a number.
    s.logic.tracksWindow()->add(El(QStringLiteral("AXGroup"))
                                    .description(QStringLiteral("repères"))
                                    .frame({600, 700, 300, 40})
                                    .add(El(QStringLiteral("AXStaticText")).title(QStringLiteral("A")).value(12.0).frame({10.7, 20.2, 100.9, 30.5}))
                                    .add(El(QStringLiteral("AXStaticText")).title(QStringLiteral("B")))
                                    .add(El(QStringLiteral("AXStaticText")).title(QStringLiteral("C"))));
    const QString chemin = s.home.home(QStringLiteral("ax.txt"));
    s.o.diagnose(chemin);
    const QString texte = lire(chemin);
    // Lines are joined without a final line break.
    EXPECT_FALSE(texte.endsWith(u'\n'));
    const QStringList l = texte.split(u'\n');
    ASSERT_GE(l.size(), 8);
    EXPECT_EQ(l.at(0), QStringLiteral("accessibilité : true"));
    EXPECT_EQ(l.at(1), QStringLiteral("fenêtres : Essai - Tracks"));
    EXPECT_EQ(l.at(2), QStringLiteral("=== fenêtre principale"));
    EXPECT_TRUE(l.at(3).startsWith(QStringLiteral("AXWindow/AXStandardWindow [0,25 ")) && l.at(3).contains(QStringLiteral(" T=Essai - Tracks D=")))
        << l.at(3).toStdString();
    // The group's children last to first, right after it; a number as value reads empty.
    const qsizetype g = l.indexOf(QStringLiteral("AXGroup/ [600,700 300x40] T= D=repères V= H= A="));
    ASSERT_GT(g, 3);
    EXPECT_EQ(l.at(g + 1), QStringLiteral("AXStaticText/ [] T=C D= V= H= A="));
    EXPECT_EQ(l.at(g + 2), QStringLiteral("AXStaticText/ [] T=B D= V= H= A="));
    EXPECT_EQ(l.at(g + 3), QStringLiteral("AXStaticText/ [10,20 100x30] T=A D= V= H= A="));
    // The mixer pane, the window's last child since it was shown, comes before the group.
    const qsizetype panneau = l.indexOf(QRegularExpression(QStringLiteral("^AXGroup/ \\[\\d+,\\d+ \\d+x\\d+\\] T= D=Mixer V= H= A=")));
    ASSERT_GT(panneau, 3);
    EXPECT_LT(panneau, g);
    // The organiser bound itself and opened the mixer, the window enlarged.
    ASSERT_TRUE(s.o.logic());
    EXPECT_EQ(s.o.logic()->pid, s.logic.pid());
    EXPECT_EQ(s.logic.app().messagingTimeout, 3.0);
    ASSERT_FALSE(s.o.mixer.isNull());
    EXPECT_TRUE(s.o.mixerFrameAvant.has_value());
    // The mixer's lines follow the main window's without a heading, the pane's own
    // first, without actions; then the strips.
    const qsizetype tranches = l.indexOf(QStringLiteral("--- tranches vues par scanStrips :"));
    ASSERT_GT(tranches, 8);
    // The same pane dumped again, now without "A=", marks the start of the mixer's own lines.
    const qsizetype pane = l.indexOf(QRegularExpression(QStringLiteral("^AXGroup/ \\[\\d+,\\d+ \\d+x\\d+\\] T= D=Mixer V= H=$")));
    ASSERT_GT(pane, 7);
    EXPECT_LT(pane, tranches);
    for (qsizetype i = pane; i < tranches; ++i)
        EXPECT_FALSE(l.at(i).contains(QStringLiteral(" A="))) << l.at(i).toStdString();
    // Exactly two strip lines follow the heading, and they end the file.
    ASSERT_EQ(l.size(), tranches + 3);
    EXPECT_TRUE(l.at(tranches + 1).startsWith(QStringLiteral("Violons | instr=true | entrée=false «» bus=- | sortie=true «")))
        << l.at(tranches + 1).toStdString();
    // Rev's input "Bus 3" gives bus=3 and its output reads "Bus 7".
    EXPECT_EQ(l.at(tranches + 2), QStringLiteral("Rev | instr=false | entrée=true «Bus 3» bus=3 | sortie=true «Bus 7» | dB=true"));
    EXPECT_FALSE(texte.contains(QStringLiteral("ERREUR")));
}

TEST(OutilsDiagnose, AOneElementWindowWithoutMixerAndAMixerWithoutTracksWindow)
{
    {
        SCOPED_TRACE("a tracks window of one element, no mixer in it");
        sim::SimLogic::Options options;
        // With no project open, the only window is one added by hand: a lone AXWindow titled "Seul
        // - Tracks" with no mixer inside.
        options.projectOpen = false;
        test::OrganiserScene s(options);
        s.desk.addWindow(s.logic.app(), El(QStringLiteral("AXWindow")).title(QStringLiteral("Seul - Tracks")).frame({0, 25, 800, 600}));
        const QString chemin = s.home.home(QStringLiteral("ax.txt"));
        s.o.diagnose(chemin);
        // The mixer error comes before the main window section. The lone window's line ends with
        // its one action, AXRaise.
        EXPECT_EQ(lire(chemin).split(u'\n'),
                  (QStringList{QStringLiteral("accessibilité : true"), QStringLiteral("fenêtres : Seul - Tracks"),
                               QStringLiteral("ERREUR mixer : ") + ProjetError::mixerAbsent().description(), QStringLiteral("=== fenêtre principale"),
                               QStringLiteral("AXWindow/ [0,25 800x600] T=Seul - Tracks D= V= H= A=AXRaise")}));
    }
    {
        SCOPED_TRACE("no tracks window, a mixer held");
        sim::SimLogic::Options options;
        options.mixer.strips = {aux(QStringLiteral("Rev"), QStringLiteral("Bus 3"))};
        test::OrganiserScene s(options);
        // The mixer is bound before the dump. The window's title then loses " - Tracks", so no
        // main window section is written, yet the mixer is still dumped without error.
        s.o.openMixer(false);
        ASSERT_FALSE(s.o.mixer.isNull());
        s.logic.tracksWindow()->attrs.insert(ax::Title, QStringLiteral("Essai"));
        const QString chemin = s.home.home(QStringLiteral("ax.txt"));
        s.o.diagnose(chemin);
        const QStringList l = lire(chemin).split(u'\n');
        EXPECT_EQ(l.at(1), QStringLiteral("fenêtres : Essai"));
        EXPECT_FALSE(l.contains(QStringLiteral("=== fenêtre principale")));
        EXPECT_FALSE(lire(chemin).contains(QStringLiteral("ERREUR")));
        EXPECT_TRUE(l.at(2).startsWith(QStringLiteral("AXGroup/ [")) && l.at(2).contains(QStringLiteral("D=Mixer"))) << l.at(2).toStdString();
        ASSERT_GE(l.size(), 2);
        // The strips heading is second to last, and Rev's line, the only strip, is last.
        EXPECT_EQ(l.at(l.size() - 2), QStringLiteral("--- tranches vues par scanStrips :"));
        EXPECT_TRUE(l.last().startsWith(QStringLiteral("Rev | instr=false | entrée=true «Bus 3» bus=3 | sortie=true «"))) << l.last().toStdString();
    }
}

// ---------------------------------------------------------------- the bus test

TEST(OutilsTestBus, CountsFrameRevealsOfTheLastOfEachNameAndTheBusMenuReadings)
{
    // Two strips share the name "STEM Cordes" (inputs Bus 100 and Bus 170). The reveal reports the
    // last of each name, so the expected line shows Bus 170 and Bus 225.
    sim::SimLogic::Options options;
    options.mixer.strips = {aux(QStringLiteral("PREMASTER"), QStringLiteral("Bus 255")),
                            aux(QStringLiteral("STEM Cordes"), QStringLiteral("Bus 100"), QStringLiteral("Bus 255")),
                            MixerStrip(QStringLiteral("Violons")),
                            aux(QStringLiteral("STEM Cordes"), QStringLiteral("Bus 170"), QStringLiteral("Bus 225")),
                            aux(QStringLiteral("STEM Autres"), QStringLiteral("Bus 110"), QStringLiteral("Bus 255"))};
    test::OrganiserScene s(options);
    // With 256 buses, the menu for prefix 25 lists up to 256, as the expected BUS 25x line shows.
    s.logic.outputMenu().busCount = 256;
    s.logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
    // Unbinding makes testBus bind Logic by itself.
    s.o.setLogic(std::nullopt);
    s.o.app = {};

    // The input slot of a strip: the button its label names.
    const auto entree = [&](qsizetype groupe) -> sim::NodePtr {
        for (const sim::NodePtr& c : s.logic.mixerStripGroups().at(groupe)->children)
            if (c->text(ax::Description).startsWith(QStringLiteral("Input")))
                return c;
        return nullptr;
    };
    qint64 apresBascule = -1;
    const auto journal = s.o.log;
    // The pane shown again by the toggle lies at a frame of fractions.
    const QRectF fractions(210.7, 40.9, 1230.5, 340.99);
    std::optional<QRectF> entier;
    bool lu = false;
    // Until the frame is read, this puts the pane back at the fractional frame every 100 ms of
    // virtual time, rescheduling itself. Each time the pane shows another frame, that frame is
    // kept in entier.
    std::function<void()> cadrer = [&] {
        if (lu)
            return;
        if (const sim::NodePtr pane = s.logic.mixerPane()) {
            if (pane->frame != fractions)
                entier = pane->frame;
            pane->frame = fractions;
        }
        s.desk.clock().schedule(100ms, cadrer);
    };
    // Wraps the organiser's log so each of its own lines drives the scene at the right step, while
    // still recording the line.
    s.o.log = [&](const QString& ligne) {
        journal(ligne);
        if (ligne.startsWith(QStringLiteral("TEST tranches avant bascule")))
            cadrer();
        // Read: the pane gets its own frame back.
        if (ligne.startsWith(QStringLiteral("TEST cadre de la table"))) {
            // Stops cadrer and gives the pane the whole frame it had before.
            lu = true;
            s.logic.mixerPane()->frame = entier;
        }
        // Reveals are 400 ms apart. The slot of group 3 (the later "STEM Cordes") comes back after
        // 1000 ms, between the second reveal (800) and the third (1200), so the third finds it.
        // Group 4's slot never returns, so "STEM Autres" runs through all its reveals and ends
        // "introuvable".
        if (ligne.startsWith(QStringLiteral("TEST tranches après bascule X"))) {
            // The later "STEM Cordes" shows its input slot only after the third
            // reveal; "STEM Autres" never does.
            apresBascule = s.desk.clock().monotonicMs();
            const sim::NodePtr cordes = entree(3);
            const sim::NodePtr groupe = s.logic.mixerStripGroups().at(3);
            ASSERT_TRUE(cordes);
            cordes->detach();
            s.desk.clock().schedule(1000ms, [groupe, cordes] { groupe->add(cordes); });
            const sim::NodePtr autres = entree(4);
            ASSERT_TRUE(autres);
            autres->detach();
        }
        // The menu cannot be read for the second prefix.
        if (ligne.startsWith(QStringLiteral("BUS 10x")))
            s.logic.busMenuScene().keptText = QStringLiteral("Bus 2");
        // keptText is set while prefix 16 is read, making that menu unreadable. It is cleared once
        // the 16x line is written, so prefix 25 reads normally.
        if (ligne.startsWith(QStringLiteral("BUS 16x")))
            s.logic.busMenuScene().keptText.reset();
    };

    ASSERT_EQ(test::fin([&] { s.o.testBus(); }), QString());
    // Only the TEST and BUS lines are compared, in the order they were written.
    const QStringList t = s.textes().filter(QRegularExpression(QStringLiteral("^(TEST|BUS) ")));
    // Prefix 10 lists 10 and 100 to 109. Of these, only Bus 100, the input of the first "STEM
    // Cordes", is taken. Bus 110 and Bus 170 fall outside every prefix shown. Prefix 25 lists 25
    // and 250 to 256, stopping at the bus count, and takes 255, PREMASTER's input.
    const QStringList attendu{
        QStringLiteral("TEST tranches avant bascule : 5, STEM : 3"),
        QStringLiteral("TEST cadre de la table : 210,40 1230\u00D7340"),
        QStringLiteral("TEST tranches après bascule X : 5, STEM : [\"STEM Cordes\", \"STEM Cordes\", \"STEM Autres\"]"),
        QStringLiteral("TEST révélation « PREMASTER » (dernier) : entrée « Bus 255 », sortie « Stereo Out »"),
        QStringLiteral("TEST révélation « STEM Cordes » (dernier) : entrée « Bus 170 », sortie « Bus 225 »"),
        QStringLiteral("TEST révélation « STEM Autres » (dernier) : introuvable"),
        QStringLiteral("BUS 10x : vus [10, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109] ; pris 100=STEM Cordes"),
        QStringLiteral("BUS 16x : menu illisible"),
        QStringLiteral("BUS 25x : vus [25, 250, 251, 252, 253, 254, 255, 256] ; pris 255=PREMASTER"),
    };
    EXPECT_EQ(t, attendu) << t.join(u'\n').toStdString();
    // Three reveals 0.4 s apart for "STEM Cordes", five for "STEM Autres".
    qint64 cordes = -1;
    qint64 autres = -1;
    for (const test::OrganiserScene::Ligne& l : s.lignes) {
        if (l.texte.startsWith(QStringLiteral("TEST révélation « STEM Cordes")))
            cordes = l.atMs;
        if (l.texte.startsWith(QStringLiteral("TEST révélation « STEM Autres")))
            autres = l.atMs;
    }
    // Three reveals at 400 ms give 1200 ms from the toggle line to the "STEM Cordes" line.
    EXPECT_EQ(cordes - apresBascule, 3 * 400);
    EXPECT_EQ(autres - cordes, 5 * 400);
    // testBus sets diagReveal and leaves the messaging timeout at 3.0 s.
    EXPECT_TRUE(s.o.diagReveal);
    EXPECT_EQ(s.logic.app().messagingTimeout, 3.0);
}

TEST(OutilsTestBus, BothTestsNeedLogic)
{
    test::TempHome home;
    sim::SimDesktop desk;
    ProjectOrganizer o;
    QStringList lignes;
    o.log = [&](const QString& l) { lignes << l; };
    // Both tools must throw LogicAbsent before writing any line and before setting diagReveal.
    for (const auto& appel : {std::function<void()>([&] { o.testBus(); }), std::function<void()>([&] { o.testRegions(); })}) {
        try {
            appel();
            ADD_FAILURE() << "went on without Logic";
        } catch (const ProjetError& e) {
            EXPECT_EQ(e.kind(), ProjetError::Kind::LogicAbsent);
        }
    }
    EXPECT_TRUE(lignes.isEmpty());
    EXPECT_FALSE(o.diagReveal);
}

// ---------------------------------------------------------------- the region test

TEST(OutilsTestRegions, NoMainWindowNoHeaderThenTheRowsOfTheHeaders)
{
    {
        SCOPED_TRACE("no main window");
        sim::SimLogic::Options options;
        options.projectOpen = false;
        test::OrganiserScene s(options);
        ASSERT_EQ(test::fin([&] { s.o.testRegions(); }), QString());
        // Without a main window, the single line is written and no zoom step is taken.
        EXPECT_EQ(s.textes(), QStringList{QStringLiteral("REGIONS : fenêtre principale absente")});
        EXPECT_TRUE(s.logic.zoomSteps().isEmpty());
    }
    {
        SCOPED_TRACE("no header");
        test::OrganiserScene s;
        s.logic.tracks().setTracks({});
        s.desk.setFrontmost(s.logic.pid());
        ASSERT_EQ(test::fin([&] { s.o.testRegions(); }), QString());
        EXPECT_EQ(s.textes().filter(QStringLiteral("REGIONS")), QStringList{QStringLiteral("REGIONS : 0 en-têtes visibles")});
        // With no track headers, the tool still takes 14 zoom steps before reporting 0 headers.
        EXPECT_EQ(s.logic.zoomSteps().size(), 14);
    }
}

namespace {

// The simulated Logic with two tracks and, as the tracks window's last child, a
// group of elements placed about the first track's row: three that stay out
// (right on the edge, 4 points high, half a row away), then seven on the row.
struct Rangees : test::OrganiserScene {
    // h1 is the first track's header. bord is the right edge of the widest header, where the kept
    // elements must start.
    QRectF h1;
    qreal bord = 0;
    QString long60 = QStringLiteral("0123456789").repeated(6);

    Rangees()
    {
        logic.tracks().setTracks(sim::SimTracks::numbered(2));
        desk.setFrontmost(logic.pid());
        // A first zoom step makes the regions area, before the group.
        o.dezoomerHorizontal();
        const QList<ProjectOrganizer::Header> h = o.visibleHeaders();
        EXPECT_EQ(h.size(), 2);
        h1 = h.at(0).frame;
        for (const ProjectOrganizer::Header& e : h)
            bord = std::max(bord, e.frame.right());
        // "bord" starts exactly 4 points past the edge, "mince" is 4 high and "entre" has its
        // middle half a row away, so all three stay out. R1 to R5, the AXRegion item with long60
        // and "sans titre" lie on the row: seven in all.
        const qreal y = h1.center().y();
        El g(QStringLiteral("AXGroup"));
        g.add(El(QStringLiteral("AXLayoutItem")).title(QStringLiteral("bord")).frame({bord + 4, y - 10, 50, 20}));
        g.add(El(QStringLiteral("AXLayoutItem")).title(QStringLiteral("mince")).frame({bord + 10, y - 2, 50, 4}));
        g.add(El(QStringLiteral("AXLayoutItem")).title(QStringLiteral("entre")).frame({bord + 10, y + h1.height() / 2 - 5, 50, 10}));
        for (int i = 1; i <= 5; ++i)
            g.add(El(QStringLiteral("AXLayoutItem")).title(QStringLiteral("R%1").arg(i)).help(QStringLiteral("La région")).frame({bord + 20.0 * i, y - 10, 15, 20}));
        g.add(El(QStringLiteral("AXLayoutItem")).subrole(QStringLiteral("AXRegion")).title(long60).help(long60).frame({bord + 200, y - 10, 15, 20}));
        g.add(El(QStringLiteral("AXLayoutItem")).description(QStringLiteral("sans titre")).frame({bord + 220, y - 10, 15, 20}));
        logic.tracksWindow()->add(g);
        // Unbinding makes testRegions bind Logic by itself. Clearing the recorded lines leaves
        // only its own.
        o.setLogic(std::nullopt);
        o.app = {};
        lignes.clear();
    }
};

} // namespace

TEST(OutilsTestRegions, SevenOnTheRowFourDescribedTheEdgesLeftOutAndTheWalkCap)
{
    {
        Rangees s;
        ASSERT_EQ(test::fin([&] { s.o.testRegions(); }), QString());
        const QStringList t = s.textes().filter(QStringLiteral("REGIONS"));
        ASSERT_EQ(t.size(), 4) << t.join(u'\n').toStdString();
        EXPECT_EQ(t.at(0), QStringLiteral("REGIONS : 2 en-têtes visibles"));
        // Roles are counted over the seven kept elements only: six AXLayoutItem without subrole
        // and one AXRegion.
        EXPECT_EQ(t.at(1), QStringLiteral("REGIONS : rôles AXLayoutItem/=6, AXLayoutItem/AXRegion=1"));
        // The elements are walked last child first and only the first four are described: "sans
        // titre" (its description, for want of a title, then an empty help, hence the double
        // blank), the long60 item cut to 50 and 40, then R5 and R4.
        EXPECT_EQ(t.at(2), QStringLiteral("REGIONS piste 1 « T1 » : 7 élément(s) — AXLayoutItem « sans titre »  | AXLayoutItem « ")
                               + s.long60.left(50) + QStringLiteral(" » ") + s.long60.left(40)
                               + QStringLiteral(" | AXLayoutItem « R5 » La région | AXLayoutItem « R4 » La région"))
            << t.at(2).toStdString();
        EXPECT_EQ(t.at(3), QStringLiteral("REGIONS piste 2 « T2 » : 0 élément(s) — ")) << t.join(u'\n').toStdString();
        EXPECT_EQ(s.logic.app().messagingTimeout, 3.0);
    }
    {
        SCOPED_TRACE("the walk stops after the window, the group and its last three children");
        Rangees s;
        // A cap of 5 nodes stops the walk after the window, the group and its last three children.
        // Three elements are found, with roles 2 and 1.
        ASSERT_EQ(test::fin([&] { s.o.testRegions(5); }), QString());
        const QStringList t = s.textes().filter(QStringLiteral("REGIONS"));
        ASSERT_EQ(t.size(), 4) << t.join(u'\n').toStdString();
        EXPECT_EQ(t.at(1), QStringLiteral("REGIONS : rôles AXLayoutItem/=2, AXLayoutItem/AXRegion=1"));
        EXPECT_TRUE(t.at(2).startsWith(QStringLiteral("REGIONS piste 1 « T1 » : 3 élément(s) — AXLayoutItem « sans titre »  | "))) << t.at(2).toStdString();
        EXPECT_TRUE(t.at(2).endsWith(QStringLiteral(" | AXLayoutItem « R5 » La région")));
    }
}
