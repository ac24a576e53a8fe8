// The Kontakt Lua bridge: the request and answer files, the token, and the load
// script proven under the real Lua interpreter with a stand-in of Kontakt's calls.

#include "kontakt/logiccapturer.h"
#include "kontakt/lualitteral.h"

#include "automation/builderror.h"
#include "kontaktlua/luakontakt.h"
#include "platform/defaults.h"
#include "platform/regex.h"
#include "platform/registry.h"
#include "simdesktop/simdesktop.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

// A file that cannot be opened reads as empty bytes, so a missing file compares like an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first, so answers and requests can be written before the bridge has
// created its folder. ASSERT_TRUE in a void helper only leaves the helper.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An instrument file in the temporary home.
QString instrument(const test::TempHome& home, const QString& name)
{
    return home.write(home.home(QStringLiteral("Kontakt/") + name), "nki");
}

test::LuaKontaktOptions loads(const QString& error, bool listsNothing = false, const QString& name = {})
{
    test::LuaKontaktOptions options;
    options.error = error;
    options.listsNothing = listsNothing;
    options.name = name;
    return options;
}

} // namespace

TEST(LuaBridge, RequestHoldsThePathAndAFreshUpperCaseTokenAndDropsTheOldAnswer)
{
    test::TempHome home;
    sim::SimDesktop desk;
    const QString nki = instrument(home, QStringLiteral("Violin Ensemble.nki"));
    // A stale answer is planted first, so that writeScript can be shown to remove it.
    writeBytes(LogicCapturer::chargeFile(), "stale\nok\nOld");

    LogicCapturer::writeScript(nki);
    const QString first = LogicCapturer::jeton();
    const QRegularExpression uuid = Regex::make(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    EXPECT_TRUE(uuid.match(first).hasMatch()) << first.toStdString();
    // The request is the path, a line feed, the token and a final line feed, with no other bytes.
    EXPECT_EQ(readAll(LogicCapturer::nextFile()), (nki + QLatin1Char('\n') + first + QLatin1Char('\n')).toUtf8());
    EXPECT_FALSE(QFileInfo::exists(LogicCapturer::chargeFile()));
    EXPECT_EQ(LogicCapturer::captureDir(), home.home(QStringLiteral("Music/TesmoraTemplate/capture")));
    EXPECT_EQ(QFileInfo(LogicCapturer::luaScript()).fileName(), QStringLiteral("tesmoratemplate.lua"));

    // The script: the two comment lines as they stand, then the code.
    const QStringList script = QString::fromUtf8(readAll(LogicCapturer::luaScript())).split(QLatin1Char('\n'));
    ASSERT_GT(script.size(), 3);
    EXPECT_EQ(script[0], QStringLiteral("-- TesmoraTemplate : charge l'instrument dont le chemin est écrit dans prochain.txt (1re ligne ; 2e ligne : jeton),"));
    EXPECT_EQ(script[1], QStringLiteral("-- puis écrit dans charge.txt le jeton, « ok » ou « erreur », et le nom de l'instrument chargé."));

    // Each request gets its own token; no answer file to remove is no error.
    LogicCapturer::writeNext(QStringLiteral("/autre/Cello.nki"));
    EXPECT_NE(LogicCapturer::jeton(), first);
    EXPECT_TRUE(uuid.match(LogicCapturer::jeton()).hasMatch());
    EXPECT_EQ(readAll(LogicCapturer::nextFile()), (QStringLiteral("/autre/Cello.nki\n") + LogicCapturer::jeton() + QLatin1Char('\n')).toUtf8());
}

TEST(LuaBridge, RefusedRequestsWriteNothing)
{
    test::TempHome home;
    sim::SimDesktop desk;

    // Without the capture folder the request cannot be written; the token changed.
    LogicCapturer::setJeton(QStringLiteral("AVANT"));
    try {
        LogicCapturer::writeNext(QStringLiteral("/a/b.nki"));
        FAIL() << "written without the capture folder";
    } catch (const CaptureError& e) {
        EXPECT_EQ(e.kind(), CaptureError::Kind::File);
        EXPECT_TRUE(e.description().contains(LogicCapturer::nextFile()));
    }
    EXPECT_NE(LogicCapturer::jeton(), QStringLiteral("AVANT"));
    // writeNext does not create the capture folder; the failure leaves the disk as it was.
    EXPECT_FALSE(QFileInfo::exists(LogicCapturer::captureDir()));

    // An instrument path with a line break cannot travel in the request.
    LogicCapturer::writeScript(instrument(home, QStringLiteral("A.nki")));
    const QByteArray request = readAll(LogicCapturer::nextFile());
    const QString token = LogicCapturer::jeton();
    // Unlike a missing folder, a CR or LF in the path is refused before the token changes: the
    // request bytes and the token both stay as they were.
    for (const QString& bad : {QStringLiteral("/a/b\n.nki"), QStringLiteral("/a/b\r.nki"), QStringLiteral("/a/b.nki\r\n")}) {
        EXPECT_THROW(LogicCapturer::writeNext(bad), CaptureError);
        EXPECT_THROW(LogicCapturer::writeScript(bad), CaptureError);
    }
    EXPECT_EQ(readAll(LogicCapturer::nextFile()), request);
    EXPECT_EQ(LogicCapturer::jeton(), token);

    // A capture folder with a line break is refused before anything is written.
    test::TempHome other;
    Roots roots = other.roots();
    roots.home = other.base() + QStringLiteral("/ho\nme");
    ScopedServices racines;
    // ScopedServices puts the roots with a line break in the home in force for the rest of this
    // test.
    racines.set(roots);
    try {
        LogicCapturer::writeScript(QStringLiteral("/a/b.nki"));
        FAIL() << "a capture folder with a line break";
    } catch (const CaptureError& e) {
        EXPECT_EQ(e.kind(), CaptureError::Kind::UnsupportedPath);
        // The description shows the break escaped as "\n". Nothing is created at the refused home.
        EXPECT_TRUE(e.description().contains(QStringLiteral("\\n")));
    }
    EXPECT_FALSE(QFileInfo::exists(roots.home));
}

TEST(LuaBridge, AnAnswerToOurRequestRecordsThatKontaktAnswered)
{
    test::TempHome home;
    sim::SimDesktop desk;
    LogicCapturer::writeScript(instrument(home, QStringLiteral("A.nki")));
    const QByteArray token = LogicCapturer::jeton().toUtf8();
    // The flag under kCleLuaOK records that Kontakt has answered at least once.
    const auto vu = [] { return Defaults::boolValue(LogicCapturer::kCleLuaOK, false); };

    // Another request's answer: Kontakt did not answer ours.
    writeBytes(LogicCapturer::chargeFile(), "8C2F5E4A-0000-4000-8000-000000000000\nok\nViolin");
    // An answer with another token leaves the flag unset and gives no response.
    EXPECT_EQ(LogicCapturer::reponseLua(1), std::nullopt);
    EXPECT_FALSE(vu());
    // Ours, even with Kontakt's error: it answered.
    writeBytes(LogicCapturer::chargeFile(), token + "\nerreur\nFile not found");
    // An answer with our token sets the flag even though its status is "erreur".
    EXPECT_EQ(LogicCapturer::reponseLua(1), (LogicCapturer::Reponse{false, QStringLiteral("File not found")}));
    EXPECT_TRUE(vu());
    // Never cleared.
    QFile::remove(LogicCapturer::chargeFile());
    // Once set, the flag stays set after the answer file is gone.
    EXPECT_EQ(LogicCapturer::reponseLua(1), std::nullopt);
    EXPECT_TRUE(vu());
}

TEST(LuaBridge, AnswersAreTakenOnlyWhenTheyMatchTheLatestRequest)
{
    test::TempHome home;
    sim::SimDesktop desk;
    LogicCapturer::writeScript(instrument(home, QStringLiteral("A.nki")));
    const QByteArray token = LogicCapturer::jeton().toUtf8();

    struct Case {
        const char* what;
        QByteArray answer;   // empty: no answer file
        double wait;
        std::optional<LogicCapturer::Reponse> expected;
    };
    // Traced rules: the first line must equal the token exactly, so a trailing CR fails. Only a
    // second line of exactly "ok" means success, though "OK" and "ok " still return their text.
    // Lines from the third on join with single spaces, so a trailing LF leaves "Violin ". Two
    // lines give an empty text, while one line, invalid UTF-8 or a wait of 0 give nothing.
    const QList<Case> cases = {
        {"a name", token + "\nok\nViolin Ensemble", 8, LogicCapturer::Reponse{true, QStringLiteral("Violin Ensemble")}},
        {"exactly two lines", token + "\nok", 8, LogicCapturer::Reponse{true, QString()}},
        {"a text on two lines", token + "\nerreur\nFile not found:\n/a/b.nki", 8, LogicCapturer::Reponse{false, QStringLiteral("File not found: /a/b.nki")}},
        {"OK in capitals", token + "\nOK\nViolin", 8, LogicCapturer::Reponse{false, QStringLiteral("Violin")}},
        {"ok and a blank", token + "\nok \nViolin", 8, LogicCapturer::Reponse{false, QStringLiteral("Violin")}},
        {"a trailing line feed", token + "\nok\nViolin\n", 8, LogicCapturer::Reponse{true, QStringLiteral("Violin ")}},
        {"another token", "8C2F5E4A-0000-4000-8000-000000000000\nok\nViolin", 8, std::nullopt},
        {"a first line ending in CR", token + "\r\nok\r\nViolin", 8, std::nullopt},
        {"one line", token, 8, std::nullopt},
        {"no answer", QByteArray(), 8, std::nullopt},
        {"not UTF-8", token + "\nok\n\xff\xfe", 8, std::nullopt},
        {"no time to wait", token + "\nok\nViolin", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(LogicCapturer::chargeFile());
        if (!c.answer.isEmpty())
            writeBytes(LogicCapturer::chargeFile(), c.answer);
        // The SimDesktop clock is simulated, so an 8-second wait costs no real time and its length
        // can be checked exactly.
        const qint64 before = desk.clock().monotonicMs();
        EXPECT_EQ(LogicCapturer::reponseLua(c.wait), c.expected);
        const qint64 spent = desk.clock().monotonicMs() - before;
        if (c.expected)
            EXPECT_EQ(spent, 0);
        else
            EXPECT_EQ(spent, c.wait > 0 ? 8100 : 0); // polls every 150 ms until 8 s have passed
    }

    // An answer written later is read at the next poll; a cancelled run stops waiting.
    QFile::remove(LogicCapturer::chargeFile());
    // The answer appears at 1000 ms and is read at the next poll, 7 × 150 = 1050 ms. So the
    // default wait lasts at least that long.
    desk.clock().schedule(1000ms, [&] { writeBytes(LogicCapturer::chargeFile(), token + "\nok\nLate"); });
    const qint64 before = desk.clock().monotonicMs();
    EXPECT_EQ(LogicCapturer::reponseLua(), (LogicCapturer::Reponse{true, QStringLiteral("Late")}));
    EXPECT_EQ(desk.clock().monotonicMs() - before, 1050);

    QFile::remove(LogicCapturer::chargeFile());
    CancelToken task;
    // Cancelling the token during the wait makes reponseLua throw TaskCancelled rather than return
    // no response.
    desk.clock().schedule(300ms, [task] { task.cancel(); });
    EXPECT_THROW(LogicCapturer::reponseLua(8, &task), TaskCancelled);
}

TEST(LuaBridge, LongBracketsHoldEveryPathUnchanged)
{
    struct Case {
        QString path;
        QString literal;
    };
    const QList<Case> cases = {
        {QStringLiteral("/Users/me/prochain.txt"), QStringLiteral("[==[/Users/me/prochain.txt]==]")},
        {QStringLiteral("/a]==]b/p.txt"), QStringLiteral("[===[/a]==]b/p.txt]===]")},
        {QStringLiteral("/a]==]]===]b/p.txt"), QStringLiteral("[====[/a]==]]===]b/p.txt]====]")},
        {QStringLiteral("/a/x]=="), QStringLiteral("[===[/a/x]==]===]")},
        {QStringLiteral("/a/x]="), QStringLiteral("[==[/a/x]=]==]")},
        {QStringLiteral("/a/x]"), QStringLiteral("[==[/a/x]]==]")},
    };
    for (const Case& c : cases) {
        // The request path is embedded as a Lua long bracket starting at level 2. Each "]==]" or
        // "]===]" inside forces a higher level. A path ending in "]==" also forces level 3,
        // because its end joined to "]==]" would close early. "]=" and "]" are safe at level 2.
        const QString script = LogicCapturer::scriptText(c.path, QStringLiteral("/b/charge.txt"));
        EXPECT_TRUE(script.contains(QStringLiteral("io.open(") + c.literal + QStringLiteral(", \"r\")"))) << c.path.toStdString();
    }
    // A line break cannot be held in a path that is read line by line, so scriptText refuses it
    // with CaptureError.
    EXPECT_THROW(LogicCapturer::scriptText(QStringLiteral("/a\n/p.txt"), QStringLiteral("/b")), CaptureError);
}

TEST(LuaBridge, TheSharedLiteralPicksTheSmallestSafeLevelAndRefusesLineBreaks)
{
    const struct {
        QString text;
        std::optional<QString> literal;
    } cases[] = {
        {QString(), QStringLiteral("[==[]==]")},
        {QStringLiteral("/Users/me/capture/"), QStringLiteral("[==[/Users/me/capture/]==]")},
        {QStringLiteral("/a]==]b/"), QStringLiteral("[===[/a]==]b/]===]")},
        {QStringLiteral("/a]==]]===]b/"), QStringLiteral("[====[/a]==]]===]b/]====]")},
        {QStringLiteral("/Musique/Énorme « x »/"), QStringLiteral("[==[/Musique/Énorme « x »/]==]")},
        {QStringLiteral("/a\n/b"), std::nullopt},
        {QStringLiteral("/a\r/b"), std::nullopt},
        {QStringLiteral("\n/a"), std::nullopt},
    };
    // The shared helper follows the same rule: even empty text gets level 2, non-ASCII passes
    // unchanged, and a CR or LF anywhere, even first, gives no literal.
    for (const auto& c : cases)
        EXPECT_EQ(luaLongBracket(c.text), c.literal) << c.text.toStdString();
}

// ---------------------------------------------------------------- the script under Lua

class LoadScript : public ::testing::Test {
protected:
    // Each test gets its own home and simulated desktop. answer() reads the file the script writes
    // back.
    test::TempHome home;
    sim::SimDesktop desk;

    QByteArray answer() const { return readAll(LogicCapturer::chargeFile()); }
};

TEST_F(LoadScript, AnswersEachRequestAsKontaktLoadsIt)
{
    const QString violin = instrument(home, QStringLiteral("Violin Ensemble.nki"));
    const QString cello = instrument(home, QStringLiteral("Cellos Legato.NKI"));

    struct Case {
        const char* what;
        QString nki;
        test::LuaKontaktOptions options;
        QByteArray third;        // the answer's third line (after "ok" or "erreur")
        bool ok;
    };
    const QList<Case> cases = {
        {"a load and its name", violin, {}, "Violin Ensemble", true},
        {"upper-case extension", cello, {}, "Cellos Legato", true},
        {"a name of Kontakt's own", violin, loads({}, false, QStringLiteral("Ensemble 1st Violins")), "Ensemble 1st Violins", true},
        {"no instrument listed", violin, loads({}, true), "", true},
        {"a missing file", home.home(QStringLiteral("Kontakt/Absent.nki")), {}, "File not found: " + home.home(QStringLiteral("Kontakt/Absent.nki")).toUtf8(), false},
    };
    // The script is written once and then reused: each writeNext changes only the request and its
    // token.
    LogicCapturer::writeScript(violin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogicCapturer::writeNext(c.nki);
        const test::LuaKontaktRun run = test::runKontaktScript(LogicCapturer::luaScript(), c.options);
        ASSERT_TRUE(run.started) << run.errorOutput.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
        // Every load starts with reset_multi and then load_instrument with the requested path.
        EXPECT_EQ(run.calls.value(0), QStringLiteral("reset_multi "));
        EXPECT_EQ(run.calls.value(1), QStringLiteral("load_instrument ") + c.nki);
        const QByteArray expected = LogicCapturer::jeton().toUtf8() + (c.ok ? "\nok\n" : "\nerreur\n");
        const QByteArray got = answer();
        EXPECT_TRUE(got.startsWith(expected)) << got.toStdString();
        EXPECT_TRUE(got.endsWith(c.third)) << got.toStdString();
        // The size check proves the answer has no trailing line feed after its third line.
        EXPECT_EQ(got.size(), expected.size() + c.third.size()) << got.toStdString();
        // Reading the script's answer back gives the same status and text, so script and reader
        // agree on the format.
        EXPECT_EQ(LogicCapturer::reponseLua(), (LogicCapturer::Reponse{c.ok, QString::fromUtf8(c.third)}));
    }

    // error("boom") in Kontakt's load: "erreur" and the error's text.
    LogicCapturer::writeNext(violin);
    test::runKontaktScript(LogicCapturer::luaScript(), loads(QStringLiteral("boom")));
    const std::optional<LogicCapturer::Reponse> boom = LogicCapturer::reponseLua();
    ASSERT_TRUE(boom);
    EXPECT_FALSE(boom->ok);
    // Only the end of the error text is checked; what Lua puts before ": boom" is not fixed by
    // this test.
    EXPECT_TRUE(boom->texte.endsWith(QStringLiteral(": boom"))) << boom->texte.toStdString();
}

TEST_F(LoadScript, WritesNothingWithoutARequestAndAnEmptyTokenWithoutItsLine)
{
    const QString violin = instrument(home, QStringLiteral("Violin.nki"));
    LogicCapturer::writeScript(violin);

    // No request file: the script ends without loading or answering.
    QFile::remove(LogicCapturer::nextFile());
    // Without a request file the script exits normally, calls nothing and writes no answer.
    test::LuaKontaktRun run = test::runKontaktScript(LogicCapturer::luaScript());
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    EXPECT_TRUE(run.calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(LogicCapturer::chargeFile()));

    // A request without a path: nothing either.
    writeBytes(LogicCapturer::nextFile(), "\n\n");
    run = test::runKontaktScript(LogicCapturer::luaScript());
    EXPECT_TRUE(run.calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(LogicCapturer::chargeFile()));

    // A request without a token: answered with an empty first line, which matches
    // no request.
    writeBytes(LogicCapturer::nextFile(), violin.toUtf8());
    // A request with no token line is answered with an empty first line, which reponseLua never
    // matches.
    run = test::runKontaktScript(LogicCapturer::luaScript());
    EXPECT_EQ(answer(), "\nok\nViolin");
    EXPECT_EQ(LogicCapturer::reponseLua(), std::nullopt);

    // CRLF line ends: the token is still the second line's text.
    writeBytes(LogicCapturer::nextFile(), violin.toUtf8() + "\r\n" + LogicCapturer::jeton().toUtf8() + "\r\n");
    test::runKontaktScript(LogicCapturer::luaScript());
    EXPECT_EQ(LogicCapturer::reponseLua(), (LogicCapturer::Reponse{true, QStringLiteral("Violin")}));
}

TEST_F(LoadScript, AFolderNamedLikeTheClosingBracketStaysAPath)
{
    // With the brackets taken as they stand, this folder's name would end the
    // path early and run what follows as code.
    Roots roots = home.roots();
    // This home makes the capture folder contain "]==]", so a level-2 bracket would end the string
    // early and run os.exit(7).
    roots.home = home.base() + QStringLiteral("/h]==]..os.exit(7)..[==[");
    QDir().mkpath(roots.home);
    ScopedServices racines;
    racines.set(roots);
    ASSERT_TRUE(LogicCapturer::captureDir().contains(QStringLiteral("]==]")));

    const QString violin = instrument(home, QStringLiteral("Violin.nki"));
    LogicCapturer::writeScript(violin);
    const test::LuaKontaktRun run = test::runKontaktScript(LogicCapturer::luaScript());
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    EXPECT_EQ(answer(), LogicCapturer::jeton().toUtf8() + "\nok\nViolin");
    // Exit code 0 and only the three bridge files in the folder show that the folder name stayed
    // part of the path.
    EXPECT_EQ(QDir(LogicCapturer::captureDir()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("charge.txt"), QStringLiteral("prochain.txt"), QStringLiteral("tesmoratemplate.lua")}));
}

TEST_F(LoadScript, PathsEndingInPartsOfTheClosingBracketAreReadWhole)
{
    const QString dir = home.home(QStringLiteral("x"));
    QDir().mkpath(dir);
    const QString violin = instrument(home, QStringLiteral("Violin.nki"));
    // Each request and reply path ends in a piece of the closing bracket. The script is built for
    // those paths directly, and the reply must carry the request's token "JETON" whole.
    for (const QString& end : {QStringLiteral("]"), QStringLiteral("]="), QStringLiteral("]=="), QStringLiteral("]===")}) {
        SCOPED_TRACE(end.toStdString());
        const QString request = dir + QStringLiteral("/req") + end;
        const QString reply = dir + QStringLiteral("/rep") + end;
        writeBytes(request, violin.toUtf8() + "\nJETON\n");
        const QString script = dir + QStringLiteral("/s.lua");
        writeBytes(script, LogicCapturer::scriptText(request, reply).toUtf8());
        const test::LuaKontaktRun run = test::runKontaktScript(script);
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
        EXPECT_EQ(readAll(reply), "JETON\nok\nViolin");
    }
}
