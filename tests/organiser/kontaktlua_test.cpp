// Asking Kontakt for its instrument through a Lua script: the script's text, the
// script run by the real Lua interpreter with the stand-in of Kontakt's calls, the
// wait for the answer, and the whole query on the simulated Logic and its
// simulated Kontakt, in virtual time.

#include "etapes.h"
#include "scene.h"

#include "kontakt/logiccapturer.h"
#include "kontaktlua/luakontakt.h"
#include "platform/defaults.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using ReponseLua = ProjectOrganizer::ReponseLua;

// The script's first line, checked verbatim at the top of every generated script.
const QString kLigne1 = QStringLiteral("-- TesmoraTemplate (Tidy) : écrit le nom de l'instrument chargé et le dossier de sa banque");
// The Kontakt window's title; the log lines quote it as « Inst 1 ».
const QString kTitre = QStringLiteral("Inst 1");

// An unreadable or missing file reads as empty.
QByteArray contenu(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ecrire(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folder first, so a file can be written in a capture folder that was just
    // removed.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The key-down events posted: code, flags, text, and whether Logic was in front.
struct Touche {
    quint16 code = 0;
    quint64 flags = 0;
    QString texte;
    // Whether Logic's process was frontmost when the key was posted.
    bool logicDevant = false;
    // Defaulted equality lets whole lists of keys be compared in one EXPECT_EQ.
    friend bool operator==(const Touche&, const Touche&) = default;
};

struct Scene : test::OrganiserScene {
    // With tidyRecent, Kontakt lists the query's script (in this scene's home) as
    // run before.
    explicit Scene(sim::KontaktViewOptions options = {}, bool tidyRecent = false)
    {
        options.browserOpen = false;
        // Prepended so the query's script is listed first, ahead of any script already in options.
        if (tidyRecent)
            options.recentScripts.prepend(ProjectOrganizer::scriptLire());
        vue = logic.showKontakt(options, kTitre);
        // 600 ms of virtual time lets Logic come to the front before the query starts.
        desk.clock().advance(600ms); // Logic comes to the front
        // Drops the setup's events so touches() and clics() hold only the query's.
        desk.clearEvents();
        test::oublierEtapes();
    }

    // The keys posted, the units typed gathered into one entry.
    QList<Touche> touches() const
    {
        QList<Touche> out;
        for (const sim::PostedEvent& e : desk.events()) {
            if (e.event.kind != EventKind::KeyDown)
                continue;
            const bool devant = e.frontmostPid == logic.pid();
            // Text units are merged only into a previous text entry posted with the same frontmost
            // state, so a typed path shows as one entry.
            if (!e.event.text.isEmpty() && !out.isEmpty() && !out.last().texte.isEmpty() && out.last().logicDevant == devant)
                out.last().texte += e.event.text;
            else
                out << Touche{e.event.text.isEmpty() ? e.event.keyCode : quint16(0), e.event.flags, e.event.text, devant};
        }
        return out;
    }

    // The screen points clicked (mouse down).
    QList<QPointF> clics() const
    {
        QList<QPointF> out;
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::MouseDown)
                out << e.event.point;
        return out;
    }

    std::shared_ptr<sim::SimKontaktView> vue;
};

sim::KontaktViewOptions violon()
{
    sim::KontaktViewOptions options;
    options.rack = {QStringLiteral("01. Solo Violin")};
    options.lua.snapshotPath = QStringLiteral("/L/EHS/Snapshots/a");
    return options;
}

QString succes(const QString& nom, const QString& secondes)
{
    return QStringLiteral("« Inst 1 » : Lua : « ") + nom + QStringLiteral(" » en ") + secondes + QStringLiteral(" s");
}

// The form logged when the script was run through the Run Lua Script… dialog instead of the recent
// list.
QString succesRun(const QString& nom, const QString& secondes)
{
    return QStringLiteral("« Inst 1 » : Lua (Run Lua Script…) : « ") + nom + QStringLiteral(" » en ") + secondes + QStringLiteral(" s");
}

const QString kNiLogo = QStringLiteral("« Inst 1 » : Lua : ni logo KONTAKT ni bouton FILE à l'écran");
const QString kPasDeReponse = QStringLiteral("« Inst 1 » : Lua : pas de réponse (Developer Options de Kontakt ?)");
// A log line starting this way is followed by the menu lines that were seen.
const QString kAbsente = QStringLiteral("« Inst 1 » : Lua : commande absente du menu — vu : ");

} // namespace

// ---------------------------------------------------------------- the script

TEST(OrganiserKontaktLua, TheScriptNamesTheCaptureFolderAsALiteralLuaReadsBackUnchanged)
{
    test::TempHome home;
    // Every exchange file lives in this capture folder under the test home.
    EXPECT_EQ(ProjectOrganizer::dossierLua(), home.home(QStringLiteral("Music/TesmoraTemplate/capture")));
    EXPECT_EQ(ProjectOrganizer::scriptLire(), home.home(QStringLiteral("Music/TesmoraTemplate/capture/tesmoratidy.lua")));
    EXPECT_EQ(ProjectOrganizer::fichierJeton(), home.home(QStringLiteral("Music/TesmoraTemplate/capture/tidy-jeton.txt")));
    EXPECT_EQ(ProjectOrganizer::fichierNom(), home.home(QStringLiteral("Music/TesmoraTemplate/capture/tidy-nom.txt")));

    const struct {
        // The folder text given to scriptTidy; ligne2 is the expected second line, or none when no
        // script may be made.
        QString dossier;
        std::optional<QString> ligne2;
    } cas[] = {
        {QStringLiteral("/Users/me/Music/TesmoraTemplate/capture"), QStringLiteral("local D = [==[/Users/me/Music/TesmoraTemplate/capture/]==]")},
        {QStringLiteral("/Users/a]==]b/capture"), QStringLiteral("local D = [===[/Users/a]==]b/capture/]===]")},
        {QStringLiteral("/Users/x]=="), QStringLiteral("local D = [==[/Users/x]==/]==]")}, // the slash keeps it open
        {QStringLiteral("/Users/a\nb/capture"), std::nullopt},
        {QStringLiteral("/Users/a\rb/capture"), std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.dossier.toStdString());
        const std::optional<QString> script = ProjectOrganizer::scriptTidy(c.dossier);
        ASSERT_EQ(script.has_value(), c.ligne2.has_value());
        if (!script)
            continue;
        const QStringList lignes = script->split(QLatin1Char('\n'));
        EXPECT_EQ(lignes.value(0), kLigne1);
        EXPECT_EQ(lignes.value(1), *c.ligne2);
        // The script ends with a line feed and contains no carriage return.
        EXPECT_TRUE(script->endsWith(QLatin1Char('\n')));
        EXPECT_FALSE(script->contains(QLatin1Char('\r')));
        EXPECT_TRUE(script->contains(QStringLiteral("io.open(D .. \"tidy-jeton.txt\", \"r\")")));
        EXPECT_TRUE(script->contains(QStringLiteral("io.open(D .. \"tidy-nom.txt\", \"w\")")));
        EXPECT_TRUE(script->contains(QStringLiteral("pcall(Kontakt.get_instrument_options")));
        // Exactly one long-bracket opener: the folder's literal is the only one in the script.
        EXPECT_EQ(script->count(QStringLiteral("[==[")) + script->count(QStringLiteral("[===[")), 1); // the folder's literal only
    }
}

TEST(OrganiserKontaktLua, UnderLuaTheScriptAnswersTheTokenTheNameAndTheLibraryFolder)
{
    test::TempHome home;
    const auto rack = [](const QStringList& noms, std::optional<QString> snapshot, QString erreur = QString()) {
        test::LuaKontaktOptions o;
        o.rack = noms;
        o.snapshotPath = std::move(snapshot);
        o.optionsError = std::move(erreur);
        return o;
    };
    const QStringList violon{QStringLiteral("01. Solo Violin")};
    // The answer file is the token's first line, the first instrument's name, then the folder
    // before "/Snapshots"; e.g. "/V/Snapshots/x/Snapshots/y" gives "/V". A failing options call,
    // no path, or no "Snapshots" leaves that third line empty.
    const struct {
        const char* quoi;
        test::LuaKontaktOptions options;
        std::optional<QByteArray> jeton;   // the token file's bytes; none: no file
        QByteArray reponse;
    } cas[] = {
        {"a name and its library", rack(violon, QStringLiteral("/L/EHS/Snapshots/a")), "T\n", "T\n01. Solo Violin\n/L/EHS"},
        {"the first of two", rack({QStringLiteral("Violas"), QStringLiteral("Celli")}, QStringLiteral("/V/Snapshots/x/Snapshots/y")), "T\n",
         "T\nViolas\n/V"},
        {"the options fail", rack(violon, QStringLiteral("/L/EHS/Snapshots/a"), QStringLiteral("no options")), "T\n", "T\n01. Solo Violin\n"},
        {"no snapshot path", rack(violon, std::nullopt), "T\n", "T\n01. Solo Violin\n"},
        {"a path without Snapshots", rack(violon, QStringLiteral("/L/EHS/Presets/a")), "T\n", "T\n01. Solo Violin\n"},
        {"an empty rack", rack({}, QStringLiteral("/L/EHS/Snapshots/a")), "T\n", "T\n\n"},
        {"a rack listing nothing", [&] { auto o = rack(violon, QStringLiteral("/L/Snapshots/a")); o.listsNothing = true; return o; }(), "T\n", "T\n\n"},
        {"no token file", rack(violon, QStringLiteral("/L/EHS/Snapshots/a")), std::nullopt, "\n01. Solo Violin\n/L/EHS"},
        {"a token line ending in CR LF", rack(violon, std::nullopt), "T\r\nsecond\n", "T\n01. Solo Violin\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Each case starts from an empty capture folder, so no answer or token survives from the
        // last one.
        QDir(ProjectOrganizer::dossierLua()).removeRecursively();
        // The real generated script is what the Lua interpreter runs.
        ecrire(ProjectOrganizer::scriptLire(), ProjectOrganizer::scriptTidy(ProjectOrganizer::dossierLua())->toUtf8());
        if (c.jeton)
            ecrire(ProjectOrganizer::fichierJeton(), *c.jeton);
        const test::LuaKontaktRun run = test::runKontaktScript(ProjectOrganizer::scriptLire(), c.options);
        // started is false when the interpreter could not be run; its error output explains why.
        ASSERT_TRUE(run.started) << run.errorOutput.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
        EXPECT_EQ(contenu(ProjectOrganizer::fichierNom()), c.reponse);
    }
}

TEST(OrganiserKontaktLua, AFolderHoldingTheClosingBracketStaysAPathUnderLua)
{
    test::TempHome home;
    Roots roots = home.roots();
    // The home path carries the literal's closing bracket followed by a call to os.exit(7).
    roots.home = home.base() + QStringLiteral("/h]==]..os.exit(7)..[==[");
    QDir().mkpath(roots.home);
    // ScopedServices installs these roots for this scope, so dossierLua() is under the odd home.
    ScopedServices racines;
    racines.set(roots);
    ASSERT_TRUE(ProjectOrganizer::dossierLua().contains(QStringLiteral("]==]")));

    const QString script = *ProjectOrganizer::scriptTidy(ProjectOrganizer::dossierLua());
    EXPECT_EQ(script.split(QLatin1Char('\n')).value(1),
              QStringLiteral("local D = [===[") + ProjectOrganizer::dossierLua() + QStringLiteral("/]===]"));
    ecrire(ProjectOrganizer::scriptLire(), script.toUtf8());
    ecrire(ProjectOrganizer::fichierJeton(), "T\n");
    test::LuaKontaktOptions options;
    options.rack = {QStringLiteral("Harp")};
    const test::LuaKontaktRun run = test::runKontaktScript(ProjectOrganizer::scriptLire(), options);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    // Exit code 0 and "Harp" written show the path stayed text; the folder line is empty since no
    // snapshot path was set.
    EXPECT_EQ(contenu(ProjectOrganizer::fichierNom()), "T\nHarp\n");
    // Only the three exchange files exist; the path text created nothing else.
    EXPECT_EQ(QDir(ProjectOrganizer::dossierLua()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("tesmoratidy.lua"), QStringLiteral("tidy-jeton.txt"), QStringLiteral("tidy-nom.txt")}));
}

// ---------------------------------------------------------------- the answer

TEST(OrganiserKontaktLua, TheAnswerCountsOnlyWithTheQuerysTokenAndASecondLine)
{
    const struct {
        const char* quoi;
        std::optional<QByteArray> fichier;
        std::optional<ReponseLua> attendu;
        // Looks come every 150 ms until 2.0 s: 0, 150 … 1950, then one more at 2100 after the
        // deadline; an answer present at the first look costs 0.
        qint64 duree;   // ms of virtual time spent (looks 0.15 s apart, the last after the deadline)
    } cas[] = {
        {"another token, until the deadline", "AUTRE\nViolins\n/L", std::nullopt, 2100},
        {"a name without a second line feed", "T\nViolins", ReponseLua{QStringLiteral("Violins"), QString()}, 0},
        {"a name and its folder", "T\nViolins\n/L/EHS", ReponseLua{QStringLiteral("Violins"), QStringLiteral("/L/EHS")}, 0},
        {"the right token and an empty name", "T\n\n/L/EHS", ReponseLua{QString(), QStringLiteral("/L/EHS")}, 0},
        {"the token alone", "T", std::nullopt, 2100},
        {"the token with a carriage return", "T\r\nViolins", std::nullopt, 2100},
        {"not UTF-8", "T\nViol\xff", std::nullopt, 2100},
        {"no answer file", std::nullopt, std::nullopt, 2100},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        // A fresh scene per case, so the virtual clock and the defaults start anew.
        test::OrganiserScene s;
        QFile::remove(ProjectOrganizer::fichierNom());
        if (c.fichier)
            ecrire(ProjectOrganizer::fichierNom(), *c.fichier);
        const qint64 debut = s.desk.clock().monotonicMs();
        // Waits up to 2.0 s for an answer whose first line is the token "T".
        EXPECT_EQ(s.o.reponse(QStringLiteral("T"), 2.0), c.attendu);
        EXPECT_EQ(s.desk.clock().monotonicMs() - debut, c.duree);
        // A matching answer is what tells the set-up checks that Kontakt answers.
        EXPECT_EQ(Defaults::boolValue(LogicCapturer::kCleLuaOK, false), c.attendu.has_value());
    }

    // An answer written during the wait is read at the next look.
    test::OrganiserScene s;
    // The answer is written at 1000 ms, between the looks at 900 and 1050.
    s.desk.clock().schedule(1000ms, [] { ecrire(ProjectOrganizer::fichierNom(), "T\nHorns\n"); });
    EXPECT_EQ(s.o.reponse(QStringLiteral("T"), 5.0), (ReponseLua{QStringLiteral("Horns"), QString()}));
    // Read at the first look after it was written: 7 × 150 = 1050 ms.
    EXPECT_EQ(s.desk.clock().monotonicMs(), 1050);
}

// ---------------------------------------------------------------- the query on the simulated Kontakt

TEST(OrganiserKontaktLua, TheRecentScriptIsClickedInKontaktsListAndItsAnswerRead)
{
    sim::KontaktViewOptions options = violon();
    // Another script listed as well, so the organiser must pick its own from the list.
    options.recentScripts = {QStringLiteral("/Users/me/other.lua")};
    Scene s(options, true);
    // An answer under another token; the query must not take it for its own.
    ecrire(ProjectOrganizer::fichierNom(), "OLD\nStale\n"); // an earlier query's answer
    const qint64 debut = s.desk.clock().monotonicMs();

    EXPECT_EQ(s.o.kontaktParLua(kTitre), (ReponseLua{QStringLiteral("01. Solo Violin"), QStringLiteral("/L/EHS")}));
    EXPECT_EQ(s.vue->entriesClicked(), (QStringList{QStringLiteral("Run recent Lua script"), QStringLiteral("tesmoratidy.lua")}));
    EXPECT_EQ(s.vue->scriptsRun().last(), ProjectOrganizer::scriptLire());
    // The script on disk is rewritten with the current capture folder's text.
    EXPECT_EQ(contenu(ProjectOrganizer::scriptLire()), ProjectOrganizer::scriptTidy(ProjectOrganizer::dossierLua())->toUtf8());
    const QByteArray jeton = contenu(ProjectOrganizer::fichierJeton());
    // The token is an uppercase version-4 UUID followed by a line feed, 37 bytes in all.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\n$"))
                    .match(QString::fromUtf8(jeton))
                    .hasMatch())
        << jeton.toStdString();
    // The answer carries the query's own token line, replacing the stale file.
    EXPECT_EQ(contenu(ProjectOrganizer::fichierNom()), jeton + "01. Solo Violin\n/L/EHS");
    const double secondes = double(s.desk.clock().monotonicMs() - debut) / 1000.0;
    // The duration is logged with one decimal, from the virtual time the query took.
    EXPECT_EQ(s.textes(), QStringList{succes(QStringLiteral("01. Solo Violin"), QString::number(secondes, 'f', 1))});
    // Running from the recent list needs no keys at all.
    EXPECT_TRUE(s.touches().isEmpty());
    // A successful query sets the Lua-OK flag the set-up checks read.
    EXPECT_TRUE(Defaults::boolValue(LogicCapturer::kCleLuaOK, false));
}

TEST(OrganiserKontaktLua, WithoutTheScriptInTheRecentListTheFileDialogIsDrivenWithLogicInFront)
{
    sim::KontaktViewOptions options = violon();
    options.recentScripts = {QStringLiteral("/Users/me/other.lua")};
    Scene s(options);
    const qint64 debut = s.desk.clock().monotonicMs();

    EXPECT_EQ(s.o.kontaktParLua(kTitre), (ReponseLua{QStringLiteral("01. Solo Violin"), QStringLiteral("/L/EHS")}));
    // With its script absent from the recent list, the organiser falls back to the Run Lua Script…
    // entry.
    EXPECT_EQ(s.vue->entriesClicked(), (QStringList{QStringLiteral("Run recent Lua script"), QStringLiteral("Run Lua Script\u2026")}));
    EXPECT_EQ(s.vue->scriptsRun(), QStringList{ProjectOrganizer::scriptLire()});
    // Every key is posted with Logic in front: Escape, Command-Shift-G, Command-A, the script's
    // path typed as one entry, then Return twice.
    EXPECT_EQ(s.touches(), (QList<Touche>{{keys::Escape, 0, {}, true},
                                         {keys::G, keys::CommandFlag | keys::ShiftFlag, {}, true},
                                         {keys::A, keys::CommandFlag, {}, true},
                                         {0, 0, ProjectOrganizer::scriptLire(), true},
                                         {keys::Return, 0, {}, true},
                                         {keys::Return, 0, {}, true}}));
    // The file dialog is closed once the script has run.
    EXPECT_EQ(s.vue->fileDialog(), nullptr);
    const double secondes = double(s.desk.clock().monotonicMs() - debut) / 1000.0;
    EXPECT_EQ(s.textes(), QStringList{succesRun(QStringLiteral("01. Solo Violin"), QString::number(secondes, 'f', 1))});
}

TEST(OrganiserKontaktLua, TheMenuOpenerIsTheFileButtonEvenReadWithTheLogoElseAShortLogo)
{
    const struct {
        const char* quoi;
        QString version;
        QString logo;
        bool ensemble;
        // Where the first mouse-down must land; none means the menu opener was never found and
        // nothing is clicked.
        std::optional<QPointF> clic;   // the first click; none: nothing clicked
    } cas[] = {
        // The logo spans 12 to 108 points and FILE 132 to 164 in the view, which
        // starts 60 points down a window at (200, 100).
        {"FILE alone", QStringLiteral("8.2"), QStringLiteral("KONTAKT"), false, QPointF(200 + 132 + 16, 100 + 60 + 22)},
        {"KONTAKT FILE read as one line", QStringLiteral("8.2"), QStringLiteral("KONTAKT"), true,
         QPointF(200 + 12 + 152.0 * 10 / 12, 100 + 60 + 22)},
        {"KONTAKT 8, a logo", QStringLiteral("8.10"), QStringLiteral("KONTAKT 8"), false, QPointF(200 + 60, 100 + 60 + 22)},
        {"KONTAKT PLAYER 8, a title", QStringLiteral("8.10"), QStringLiteral("KONTAKT PLAYER 8"), false, std::nullopt},
        // The empty rack's "Kontakt File Library" is no FILE button (case counts).
        {"neither, by an empty rack", QStringLiteral("8.10"), QString(), false, std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        sim::KontaktViewOptions options = violon();
        options.version = c.version;
        options.logoText = c.logo;
        options.logoWithFile = c.ensemble;
        options.recentScripts = {QStringLiteral("/Users/me/other.lua")};
        // An empty logo goes with an empty rack, whose "Kontakt File Library" text must not pass
        // for the FILE button.
        if (c.logo.isEmpty())
            options.rack.clear();
        Scene s(options);
        const std::optional<ReponseLua> r = s.o.kontaktParLua(kTitre);
        ASSERT_EQ(s.clics().isEmpty(), !c.clic.has_value());
        if (!c.clic) {
            EXPECT_EQ(r, std::nullopt);
            // The query tries twice, and each try logs that neither logo nor FILE was found.
            EXPECT_EQ(s.textes(), (QStringList{kNiLogo, kNiLogo}));
            EXPECT_TRUE(s.touches().isEmpty());
            QStringList vus;
            for (const ProjectOrganizer::Line& l : s.o.ocr(kTitre))
                vus << l.text;
            // The rack's "Kontakt File Library" line is on screen only in the empty-rack case, and
            // still not clicked.
            EXPECT_EQ(vus.contains(QStringLiteral("Kontakt File Library")), c.logo.isEmpty());
            continue;
        }
        const QPointF premier = s.clics().first();
        EXPECT_NEAR(premier.x(), c.clic->x(), 0.01);
        EXPECT_NEAR(premier.y(), c.clic->y(), 0.01);
        // Version 8.2 has the FILE menu with the script entry; the later versions' logo menu lacks
        // it.
        if (c.version == QLatin1String("8.2")) {
            EXPECT_EQ(r, (ReponseLua{QStringLiteral("01. Solo Violin"), QStringLiteral("/L/EHS")}));
            EXPECT_EQ(s.vue->entriesClicked().value(0), QStringLiteral("Run recent Lua script"));
        } else {
            // The logo's menu holds no script entry: clicked twice, then Escape.
            EXPECT_EQ(r, std::nullopt);
            // Two tries, each clicking the logo twice and pressing Escape: 4 clicks, 2 log lines,
            // 2 Escapes.
            EXPECT_EQ(s.clics().size(), 4);
            EXPECT_EQ(s.textes().size(), 2);
            for (const QString& ligne : s.textes())
                EXPECT_TRUE(ligne.startsWith(kAbsente)) << ligne.toStdString();
            EXPECT_EQ(s.touches(), (QList<Touche>{{keys::Escape, 0, {}, true}, {keys::Escape, 0, {}, true}}));
            // No Kontakt menu is left open after the failed tries.
            EXPECT_TRUE(s.vue->openMenus().isEmpty());
        }
    }
}

TEST(OrganiserKontaktLua, AnEntryMissingAfterTheSecondClickIsLoggedWithAtMost25LinesSeen)
{
    sim::KontaktViewOptions options;
    // Eight instruments make the window show more than 25 text lines.
    for (int i = 1; i <= 8; ++i)
        options.rack << QStringLiteral("Instrument %1").arg(i);
    Scene s(options);

    // No menu entry starts with "run nothing", so the search must fail.
    EXPECT_FALSE(s.o.menu(kTitre, [](const QString& t) { return t.startsWith(QLatin1String("run nothing")); }));
    // The File menu opened, then closed by the second click: the rack is seen.
    QStringList vus;
    for (const ProjectOrganizer::Line& l : s.o.ocr(kTitre))
        vus << l.text;
    ASSERT_GT(vus.size(), 25);
    // The log line lists only the first 25 lines seen, joined with " | ".
    EXPECT_EQ(s.textes(), QStringList{kAbsente + vus.mid(0, 25).join(QStringLiteral(" | "))});
    // One click opens the menu and the second closes it, after which the rack shows again.
    EXPECT_EQ(s.clics().size(), 2);
    EXPECT_EQ(s.touches(), (QList<Touche>{{keys::Escape, 0, {}, true}}));
    // Nothing matched, so no menu entry was clicked.
    EXPECT_TRUE(s.vue->entriesClicked().isEmpty());
}

TEST(OrganiserKontaktLua, WithLuaScriptingOffNoAnswerComesAndTheLogNamesTheDeveloperOptions)
{
    sim::KontaktViewOptions options = violon();
    options.luaScripting = false;
    Scene s(options, true);
    const qint64 debut = s.desk.clock().monotonicMs();

    EXPECT_EQ(s.o.kontaktParLua(kTitre), std::nullopt);
    // Both ways are tried: the recent script, then the Run Lua Script… entry.
    EXPECT_EQ(s.vue->entriesClicked(),
              (QStringList{QStringLiteral("Run recent Lua script"), QStringLiteral("tesmoratidy.lua"), QStringLiteral("Run Lua Script\u2026")}));
    // With Lua scripting off, Kontakt never runs the script and no answer file appears.
    EXPECT_TRUE(s.vue->scriptsRun().isEmpty());
    EXPECT_FALSE(QFile::exists(ProjectOrganizer::fichierNom()));
    EXPECT_EQ(s.textes(), QStringList{kPasDeReponse});
    // Both waits ran out: 5 s after the recent script, 6 s after the dialog.
    EXPECT_GT(s.desk.clock().monotonicMs() - debut, 11000 + 2500 + 1000 + 800 + 1500);
    // No answer, so the Lua-OK flag stays false.
    EXPECT_FALSE(Defaults::boolValue(LogicCapturer::kCleLuaOK, false));
}

TEST(OrganiserKontaktLua, AnEmptyRackAnswersAnEmptyNameWhichGivesNothingAfterItsLine)
{
    sim::KontaktViewOptions options;
    Scene s(options, true);
    // The empty rack's empty name is logged as a success line but the query returns nothing.
    EXPECT_EQ(s.o.kontaktParLua(kTitre), std::nullopt);
    ASSERT_EQ(s.textes().size(), 1);
    // The name between « and » is empty, hence the two spaces.
    EXPECT_TRUE(s.textes().first().startsWith(QStringLiteral("« Inst 1 » : Lua : «  » en "))) << s.textes().first().toStdString();
}

TEST(OrganiserKontaktLua, ACancellationDuringAPollEndsTheQuery)
{
    sim::KontaktViewOptions options = violon();
    options.luaScripting = false;
    Scene s(options, true);
    // At 5 s the query is still waiting on the recent script's answer.
    s.desk.clock().schedule(5000ms, [&] { s.o.task.cancel(); });
    EXPECT_EQ(test::fin([&] { s.o.kontaktParLua(kTitre); }), QStringLiteral("cancelled"));
    // Cancelled inside that wait, the Run Lua Script… entry is never reached.
    EXPECT_EQ(s.vue->entriesClicked(), (QStringList{QStringLiteral("Run recent Lua script"), QStringLiteral("tesmoratidy.lua")}));
    // A cancelled query logs no line.
    EXPECT_TRUE(s.textes().isEmpty());
}

TEST(OrganiserKontaktLua, ACaptureFolderWithALineBreakWritesNoScriptAndAsksNothing)
{
    Scene s(violon());
    Roots roots = s.home.roots();
    // A line feed in the home puts one in the capture folder, which scriptTidy refuses.
    roots.home = s.home.base() + QStringLiteral("/ho\nme");
    ScopedServices racines;
    racines.set(roots);

    EXPECT_EQ(s.o.kontaktParLua(kTitre), std::nullopt);
    // Without a script, not even the capture folder is created.
    EXPECT_FALSE(QFile::exists(s.home.base() + QStringLiteral("/ho\nme")));
    // Nothing is clicked once the exchange cannot be set up.
    EXPECT_TRUE(s.clics().isEmpty());
    ASSERT_EQ(s.textes().size(), 1);
    EXPECT_TRUE(s.textes().first().startsWith(QStringLiteral("« Inst 1 » : Lua : dossier d’échange inutilisable"))) << s.textes().first().toStdString();
}

TEST(OrganiserKontaktLua, WithoutLogicNothingIsClickedKeyedOrTyped)
{
    Scene s(violon(), true);
    // The organiser is left with no Logic process to drive.
    s.o.setLogic(std::nullopt);
    EXPECT_EQ(s.o.kontaktParLua(kTitre), std::nullopt);
    // No event of any kind is posted without Logic.
    EXPECT_TRUE(s.desk.events().isEmpty());
    EXPECT_TRUE(s.vue->scriptsRun().isEmpty());
    // Logic's windows are not read on screen without Logic's process.
    EXPECT_EQ(s.textes(), (QStringList{kNiLogo, kNiLogo}));
    // The exchange was made ready all the same.
    EXPECT_TRUE(QFile::exists(ProjectOrganizer::scriptLire()));
    // A 36-character UUID plus its line feed: the token was written before the query gave up.
    EXPECT_EQ(contenu(ProjectOrganizer::fichierJeton()).size(), 37);
}
