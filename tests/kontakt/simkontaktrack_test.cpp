// The simulated Kontakt view's rack and settings as a reader of the window meets
// them: the slot's MIDI channel field, the multi rack's headers, the snapshot
// view, the empty rack, the logo read with the FILE button as one line, and Lua
// scripting switched off in Kontakt's Developer Options. The stand-in of
// Kontakt's script calls shows the rack and the instrument options a script sees.

#include "kontaktlua/luakontakt.h"
#include "platform/roots.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

// One recognised line of the window: its text and the box of its whole text; a line with no box
// gets a null QRectF at the origin.
struct Lue {
    QString text;
    QRectF box;   // normalised, y upwards
};

// The lines read in a window now, with their boxes.
QList<Lue> lire(const sim::NodePtr& window)
{
    QList<Lue> out;
    // The window is captured at a 100x100 size; when the recognizer returns nothing, the list is
    // empty, so a missing line shows up as ligne returning nullopt rather than as a crash.
    const std::optional<QList<TextCandidatePtr>> lines = textRecognizer().recognize(
        screen().captureWindow(window->windowNumber, QSize(100, 100)).image, {});
    for (const TextCandidatePtr& l : lines.value_or(QList<TextCandidatePtr>()))
        out << Lue{l->text(), l->boxFor(0, l->text().size()).value_or(QRectF())};
    return out;
}

// Only the texts, in the recognizer's order, used to print every line read on failure and to check
// that a text is absent.
QStringList textes(const QList<Lue>& lues)
{
    QStringList out;
    for (const Lue& l : lues)
        out << l.text;
    return out;
}

// Returns the occurrence-th exact match, counting from 0: the && means the decrement runs only on
// matching lines, so occurrence 1 skips the first match and returns the second. Matches are exact,
// so "FILE" does not match "KONTAKT FILE".
std::optional<Lue> ligne(const QList<Lue>& lues, const QString& text, int occurrence = 0)
{
    for (const Lue& l : lues)
        if (l.text == text && occurrence-- == 0)
            return l;
    return std::nullopt;
}

// Whether a stands just above b (its bottom edge within 0.035 over b's top) and
// starts at the same left edge.
bool auDessus(const Lue& a, const Lue& b)
{
    // With y upwards, a.box.y() is a's bottom and b's y plus height is b's top. For example, a at
    // y 0.60 over b at 0.55 with height 0.03 gives a gap of 0.02, which passes. A negative gap
    // means the boxes overlap or a is lower.
    const double ecart = a.box.y() - (b.box.y() + b.box.height());
    return ecart >= 0 && ecart < 0.035 && std::abs(a.box.x() - b.box.x()) < 1e-9;
}

// Same row when the vertical centres differ by less than 0.012 of the window height; the
// left-to-right order is checked separately by the tests.
bool memeRangee(const Lue& a, const Lue& b)
{
    return std::abs(a.box.center().y() - b.box.center().y()) < 0.012;
}

// Down then up at one screen point; tests advance the clock afterwards wherever the view reacts
// late.
void click(const QPointF& p)
{
    input().post(InputEvent::mouse(EventKind::MouseDown, p));
    input().post(InputEvent::mouse(EventKind::MouseUp, p));
}

// Maps a point inside a normalised box to the screen: fx is the fraction along the box's width,
// taken at its vertical centre, and 1 - y flips the upward y. For example, frame (100,50,400,300),
// box x 0.2 and width 0.3, fx 0.5, centre y 0.75 gives (240, 125).
QPointF ecran(const sim::NodePtr& window, const QRectF& box, double fx)
{
    const QRectF w = *window->frame;
    return QPointF(w.x() + (box.x() + fx * box.width()) * w.width(), w.y() + (1 - box.center().y()) * w.height());
}

// An unreadable or absent file gives an empty array, so "nothing written" compares equal whether
// or not the file exists.
QByteArray contenu(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ecrire(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper leaves only the helper, and the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Members are built in declaration order: home exists before desk and logic and outlives them, and
// desk is built before logic's initializer uses it.
struct Scene {
    test::TempHome home;
    sim::SimDesktop desk;
    sim::SimLogic logic{desk, {}};
};

} // namespace

// Each channel value gets a fresh Scene; even a value with a colon or spaces, such as "Port:
// omni", must read as one line sitting under the name and on the row of "out", to its left.
TEST(SimKontaktRack, TheSlotShowsItsChannelFieldLeftOfOutBelowTheName)
{
    for (const QString& canal : {QStringLiteral("omni"), QStringLiteral("12"), QStringLiteral("A 3"), QStringLiteral("Port: omni")}) {
        SCOPED_TRACE(canal.toStdString());
        Scene s;
        sim::KontaktViewOptions options;
        options.browserOpen = false;
        options.channel = canal;
        options.rack = {QStringLiteral("Violins Legato")};
        auto view = s.logic.showKontakt(options);
        const QList<Lue> lues = lire(view->window());
        const auto nom = ligne(lues, QStringLiteral("Violins Legato"));
        const auto champ = ligne(lues, canal);
        const auto out = ligne(lues, QStringLiteral("out"));
        // On failure, every line read is printed, joined by " | ".
        ASSERT_TRUE(nom && champ && out) << textes(lues).join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(auDessus(*nom, *champ));
        EXPECT_TRUE(memeRangee(*champ, *out));
        EXPECT_LT(champ->box.right(), out->box.x());
        EXPECT_EQ(view->instrument(), QStringLiteral("Violins Legato"));
        EXPECT_EQ(view->rack(), QStringList{QStringLiteral("Violins Legato")});
        EXPECT_FALSE(textes(lues).contains(QStringLiteral("Output: st.1")));
    }
}

TEST(SimKontaktRack, SeveralInstrumentsShowAsHeadersWithTheirOutputAndMidiFields)
{
    Scene s;
    sim::KontaktViewOptions options;
    options.browserOpen = false;
    options.rack = {QStringLiteral("Violins I"), QStringLiteral("Violas"), QStringLiteral("Celli")};
    auto view = s.logic.showKontakt(options);
    const QList<Lue> lues = lire(view->window());
    EXPECT_EQ(view->rack(), options.rack);
    EXPECT_EQ(view->instrument(), QStringLiteral("Violins I"));
    // In the several-instrument layout, the single slot's "out" and channel fields are not drawn.
    EXPECT_FALSE(textes(lues).contains(QStringLiteral("out")));
    EXPECT_FALSE(textes(lues).contains(QStringLiteral("omni")));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto nom = ligne(lues, options.rack.at(i));
        // Every header shows the same output text, so the i-th occurrence in read order is taken
        // as instrument i's.
        const auto sortie = ligne(lues, QStringLiteral("Output: st.1"), i);
        const auto midi = ligne(lues, QStringLiteral("MIDI Ch: [A] ") + QString::number(i + 1));
        ASSERT_TRUE(nom && sortie && midi) << textes(lues).join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(auDessus(*nom, *sortie));
        EXPECT_TRUE(memeRangee(*sortie, *midi));
        EXPECT_GT(midi->box.x(), sortie->box.right());
        if (i > 0) { // the rack runs down the window in its order
            // With y upwards, each later header has a smaller y than the one before it.
            EXPECT_LT(nom->box.y(), ligne(lues, options.rack.at(i - 1))->box.y());
        }
    }

    // The load script empties the rack before it loads.
    const QString nki = s.home.home(QStringLiteral("Kontakt/Horns.nki"));
    // The parent folder must exist before ecrire can open the file; only the file's existence
    // matters here, not its bytes.
    QDir().mkpath(QFileInfo(nki).path());
    ecrire(nki, "nki");
    const QString script = s.home.home(QStringLiteral("charge.lua"));
    // The [==[ ]==] long brackets let the path hold quotes or "]]" unescaped. After reset_multi
    // removes the three instruments, the rack holds only the base name of the loaded file.
    ecrire(script, ("Kontakt.reset_multi()\nKontakt.load_instrument([==[" + nki + "]==])\n").toUtf8());
    view->runScript(script);
    EXPECT_EQ(view->rack(), QStringList{QStringLiteral("Horns")});
}

// In the snapshot view, the instrument's name sits directly under "New (default)", and no "out"
// field is shown.
TEST(SimKontaktRack, TheSnapshotViewShowsTheNameJustUnderNewDefault)
{
    Scene s;
    sim::KontaktViewOptions options;
    options.browserOpen = false;
    options.snapshotView = true;
    options.rack = {QStringLiteral("Solo Cello")};
    auto view = s.logic.showKontakt(options);
    const QList<Lue> lues = lire(view->window());
    const auto d = ligne(lues, QStringLiteral("New (default)"));
    const auto nom = ligne(lues, QStringLiteral("Solo Cello"));
    ASSERT_TRUE(d && nom) << textes(lues).join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(auDessus(*d, *nom));
    EXPECT_FALSE(textes(lues).contains(QStringLiteral("out")));
}

// With no instrument loaded, the library label reads on the invitation's row, to its right, and
// the rack is empty.
TEST(SimKontaktRack, TheEmptyRackShowsTheFileLibraryBesideItsInvitation)
{
    Scene s;
    sim::KontaktViewOptions options;
    options.browserOpen = false;
    auto view = s.logic.showKontakt(options);
    const QList<Lue> lues = lire(view->window());
    const auto invitation = ligne(lues, QStringLiteral("Drop instruments here"));
    const auto bibliotheque = ligne(lues, QStringLiteral("Kontakt File Library"));
    ASSERT_TRUE(invitation && bibliotheque);
    EXPECT_TRUE(memeRangee(*invitation, *bibliotheque));
    EXPECT_GT(bibliotheque->box.x(), invitation->box.right());
    EXPECT_TRUE(view->rack().isEmpty());
}

// The logo and the FILE button read as one line; neither word appears alone. Activation plus 500ms
// lets the clicks reach the view.
TEST(SimKontaktRack, TheLogoAndFileReadAsOneLineStillAnswerWhereEachIs)
{
    Scene s;
    sim::KontaktViewOptions options;
    options.browserOpen = false;
    options.logoWithFile = true;
    auto view = s.logic.showKontakt(options);
    workspace().activate(s.logic.pid());
    s.desk.clock().advance(500ms);
    const QList<Lue> lues = lire(view->window());
    const auto une = ligne(lues, QStringLiteral("KONTAKT FILE"));
    ASSERT_TRUE(une) << textes(lues).join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(textes(lues).contains(QStringLiteral("FILE")));
    EXPECT_FALSE(textes(lues).contains(QStringLiteral("KONTAKT")));

    // Where FILE is drawn, the File menu; the line's middle is the logo's.
    click(ecran(view->window(), une->box, 10.0 / 12.0));
    s.desk.clock().advance(200ms);
    EXPECT_EQ(view->openMenus(), QStringList{QStringLiteral("file")});
    // A second click on the same spot closes the open menu at once, without the clock moving.
    click(ecran(view->window(), une->box, 10.0 / 12.0));
    EXPECT_TRUE(view->openMenus().isEmpty());
    // Half the width, 6/12, falls inside "KONTAKT" (positions 0 to 6), so the logo's menu opens.
    click(ecran(view->window(), une->box, 0.5));
    s.desk.clock().advance(200ms);
    EXPECT_EQ(view->openMenus(), QStringList{QStringLiteral("logo")});
}

TEST(SimKontaktRack, WithLuaScriptingOffNoScriptRunsWhateverTheMenusShow)
{
    // The menus are walked the same way in both runs; only whether the script actually runs should
    // differ.
    for (const bool scripting : {true, false}) {
        SCOPED_TRACE(scripting);
        Scene s;
        sim::KontaktViewOptions options;
        options.browserOpen = false;
        options.luaScripting = scripting;
        options.rack = {QStringLiteral("Harp")};
        const QString script = s.home.home(QStringLiteral("ecrit.lua"));
        const QString sortie = s.home.home(QStringLiteral("sortie.txt"));
        // The script is listed in the recent menu before it has ever run.
        options.recentScripts = {script};
        auto view = s.logic.showKontakt(options);
        // Written after the view is shown, since only its path matters until it runs; it writes
        // the name at index 0 into sortie.
        ecrire(script, ("local f = io.open([==[" + sortie + "]==], \"w\")\nf:write(Kontakt.get_instrument_name(0))\nf:close()\n").toUtf8());

        // From the list of recent scripts, as a user would.
        workspace().activate(s.logic.pid());
        s.desk.clock().advance(500ms);
        // The button's frame is already in screen coordinates, so its centre is clicked directly.
        click(view->fileButton()->frame->center());
        s.desk.clock().advance(200ms);
        const auto recent = ligne(lire(view->window()), QStringLiteral("Run recent Lua script"));
        ASSERT_TRUE(recent);
        click(ecran(view->window(), recent->box, 0.5));
        s.desk.clock().advance(200ms);
        // The recent entry shows the file name only.
        const auto entree = ligne(lire(view->window()), QStringLiteral("ecrit.lua"));
        ASSERT_TRUE(entree); // listed either way
        click(ecran(view->window(), entree->box, 0.5));
        s.desk.clock().advance(500ms);

        // With scripting off, no run is recorded and sortie is never created, yet the recent list
        // and rack stay as they were.
        EXPECT_EQ(view->scriptsRun(), scripting ? QStringList{script} : QStringList());
        EXPECT_EQ(contenu(sortie), scripting ? QByteArray("Harp") : QByteArray());
        EXPECT_EQ(view->recentScripts(), QStringList{script});
        EXPECT_EQ(view->rack(), QStringList{QStringLiteral("Harp")});
    }
}

// The script writes "index=name;" for each listed index, then either the factory snapshot path or
// the error text caught by pcall.
TEST(KontaktStandIn, AScriptSeesTheRackAndTheInstrumentOptions)
{
    test::TempHome home;
    const QString script = home.home(QStringLiteral("options.lua"));
    const QString sortie = home.home(QStringLiteral("sortie.txt"));
    ecrire(script, ("local f = io.open([==[" + sortie + "]==], \"w\")\n"
                    "local idx = Kontakt.get_instrument_indices()\n"
                    "for _, i in ipairs(idx) do f:write(i, '=', Kontakt.get_instrument_name(i), ';') end\n"
                    "local ok, o = pcall(Kontakt.get_instrument_options, 0)\n"
                    "if ok then f:write('path=', tostring(o.factory_snapshot_path)) else f:write('error=', tostring(o)) end\n"
                    "f:close()\n")
                       .toUtf8());
    // As the expected outputs show, the fourth element is the rack's names, the fifth the snapshot
    // path (nullopt reads as nil), and the sixth an error raised by get_instrument_options. A true
    // second element empties get_instrument_indices while index 0 still answers. Default options
    // leave index 0 without an instrument.
    const struct {
        const char* what;
        test::LuaKontaktOptions options;
        QByteArray written;
    } cas[] = {
        {"a rack of two, a snapshot path", {{}, false, {}, {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("/L/X/Snapshots/s.nksn"), {}},
         "0=A;1=B;path=/L/X/Snapshots/s.nksn"},
        {"no snapshot path", {{}, false, {}, {QStringLiteral("A")}, std::nullopt, {}}, "0=A;path=nil"},
        {"the options fail", {{}, false, {}, {QStringLiteral("A")}, QStringLiteral("/p"), QStringLiteral("no options")}, "0=A;error=no options"},
        {"an empty rack", {}, "error=No instrument at index 0"},
        {"a rack listing nothing", {{}, true, {}, {QStringLiteral("A")}, std::nullopt, {}}, "path=nil"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.what);
        // Removed so each case reads only its own output.
        QFile::remove(sortie);
        const test::LuaKontaktRun run = test::runKontaktScript(script, c.options);
        ASSERT_TRUE(run.started) << run.errorOutput.toStdString();
        // The exit code stays 0 even when the options fail, because pcall catches the error inside
        // the script.
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
        EXPECT_EQ(contenu(sortie), c.written);
    }
}
