/*
 * Writes the bridge files into the capture folder and reads Kontakt's answer back. writeScript
 * assembles the Lua script from three fixed pieces, with the request and answer paths inserted as
 * long-bracket literals, then calls writeNext. writeNext stores a fresh token in a mutex-guarded
 * global and then writes the request. reponseLua polls the answer file until its first line equals
 * that token. The instance helpers at the end set and use the target Logic process for the
 * menu-driving methods.
 */
#include "kontakt/logiccapturer.h"

#include "kontakt/lualitteral.h"

#include "automation/builderror.h"
#include "automation/logicactif.h"
#include "platform/defaults.h"
#include "platform/jsonfile.h"
#include "platform/roots.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUuid>

#include <mutex>

using namespace tt;

namespace {

// Guards g_jeton, because the static members may be called from any thread.
std::mutex g_jetonMutex;
QString g_jeton;

// Both CR and LF count, since the script splits the request on either one.
bool holdsLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// The three fixed pieces of the load script, around the request and answer paths.
const char* const kPiece1 = R"lua(-- TesmoraTemplate : charge l'instrument dont le chemin est écrit dans prochain.txt (1re ligne ; 2e ligne : jeton),
-- puis écrit dans charge.txt le jeton, « ok » ou « erreur », et le nom de l'instrument chargé.
local demande = io.open()lua";

// Continues io.open's call after the request path. The script reads the first line as the
// instrument and the second as the token, and returns silently when the file is missing or the
// first line is empty.
const char* const kPiece2 = R"lua(, "r")
if not demande then return end
local contenu = demande:read("a") or ""
demande:close()
local nki = contenu:match("[^\r\n]+")
local jeton = contenu:match("[\r\n]+([^\r\n]+)") or ""
if nki == nil or nki == "" then return end
Kontakt.reset_multi()
local charge, erreur = pcall(Kontakt.load_instrument, nki)
local nom = ""
if charge then
  local idx = Kontakt.get_instrument_indices()
  if idx ~= nil and idx[1] ~= nil then
    nom = tostring(Kontakt.get_instrument_name(idx[1]))
  end
end
local reponse = io.open()lua";

// Writes token, status and name with no final LF; reponseLua joins any lines after the second with
// spaces.
const char* const kPiece3 = R"lua(, "w")
if reponse then
  if charge then
    reponse:write(jeton, "\n", "ok", "\n", nom)
  else
    reponse:write(jeton, "\n", "erreur", "\n", tostring(erreur))
  end
  reponse:close()
end
)lua";

void refuseLineBreak(const QString& path)
{
    if (holdsLineBreak(path))
        throw CaptureError::unsupportedPath(path);
}

} // namespace

QString LogicCapturer::captureDir()
{
    return homePath(QStringLiteral("Music/TesmoraTemplate/capture"));
}

QString LogicCapturer::luaScript()
{
    return joinPath(captureDir(), QStringLiteral("tesmoratemplate.lua"));
}

QString LogicCapturer::nextFile()
{
    return joinPath(captureDir(), QStringLiteral("prochain.txt"));
}

QString LogicCapturer::chargeFile()
{
    return joinPath(captureDir(), QStringLiteral("charge.txt"));
}

QString LogicCapturer::jeton()
{
    std::lock_guard lock(g_jetonMutex);
    return g_jeton;
}

void LogicCapturer::setJeton(const QString& token)
{
    std::lock_guard lock(g_jetonMutex);
    g_jeton = token;
}

QString LogicCapturer::scriptText(const QString& requestPath, const QString& answerPath)
{
    // The request and answer paths go between the pieces, giving io.open(<path>, "r") and
    // io.open(<path>, "w").
    refuseLineBreak(requestPath);
    refuseLineBreak(answerPath);
    // Both paths were checked: neither holds a line break.
    return QString::fromUtf8(kPiece1) + *luaLongBracket(requestPath) + QString::fromUtf8(kPiece2) + *luaLongBracket(answerPath)
           + QString::fromUtf8(kPiece3);
}

void LogicCapturer::writeScript(const QString& nki)
{
    // Everything is checked before anything is written.
    const QString dir = captureDir();
    refuseLineBreak(dir);
    refuseLineBreak(nki);
    const QString text = scriptText(nextFile(), chargeFile());
    if (!QDir().mkpath(dir))
        throw CaptureError::file(QStringLiteral("Can\u2019t create the folder \u201c") + dir + QStringLiteral("\u201d."));
    // Uses the error's detail when there is one, else its short text.
    if (const FileResult r = writeFileAtomically(luaScript(), text.toUtf8()); !r)
        throw CaptureError::file(QStringLiteral("Can\u2019t write \u201c") + luaScript() + QStringLiteral("\u201d: ")
                                 + (r.detail().isEmpty() ? r.text() : r.detail()));
    writeNext(nki);
}

void LogicCapturer::writeNext(const QString& nki)
{
    refuseLineBreak(nki);
    // The token is an uppercase UUID without braces, 36 characters long.
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // The token is stored before the request is written, so an answer to this request already
    // matches when it arrives.
    setJeton(token);
    // Removes the previous answer; a stale one would fail the token test in any case.
    QFile::remove(chargeFile());

    // Not through a helper that makes missing folders: the capture folder must
    // already be there (writeScript makes it).
    const QString path = nextFile();
    // QSaveFile commits by replacing the file, so the script never reads a half-written request.
    QSaveFile file(path);
    const QByteArray bytes = (nki + QLatin1Char('\n') + token + QLatin1Char('\n')).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CaptureError::file(QStringLiteral("Can\u2019t write \u201c") + path + QStringLiteral("\u201d: ") + file.errorString());
}

void LogicCapturer::noterReponseKontakt()
{
    // Writes only on the first answer, and never sets the value back to false.
    if (!Defaults::boolValue(kCleLuaOK, false))
        Defaults::setValue(kCleLuaOK, true);
}

std::optional<LogicCapturer::Reponse> LogicCapturer::reponseLua(double attente, const CancelToken* task)
{
    IClock& clock = tt::clock();
    // A negative wait counts as zero, so the loop does not run and none is returned at once.
    const qint64 deadline = clock.monotonicMs() + static_cast<qint64>(std::max(0.0, attente) * 1000.0);
    while (clock.monotonicMs() < deadline) {
        if (task && task->isCancelled())
            throw TaskCancelled();
        QFile file(chargeFile());
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString text = decoder(bytes);
            // An unreadable or half-written answer is treated as not there yet, and the loop polls
            // again.
            if (!decoder.hasError()) {
                const QStringList lines = text.split(QLatin1Char('\n'));
                const QString current = jeton();
                // No request made yet: nothing can answer it.
                if (lines.size() >= 2 && !current.isEmpty() && lines.first() == current) {
                    noterReponseKontakt();
                    // Example: "T\nok\nPiano" gives {true, "Piano"}; "T\nerreur\na\nb" gives
                    // {false, "a b"}.
                    return Reponse{lines.at(1) == QLatin1String("ok"), lines.mid(2).join(QLatin1Char(' '))};
                }
            }
        }
        if (clock.sleepFor(std::chrono::milliseconds(150), task) == SleepResult::Cancelled)
            throw TaskCancelled();
    }
    return std::nullopt;
}

void LogicCapturer::prepare()
{
    const std::optional<RunningApplication> running = LogicActif::app();
    if (!running)
        throw CaptureError::logicNotRunning();
    // Both fields change only after an app was found.
    logic = running;
    bot.app = running;
}

void LogicCapturer::pause(double seconds)
{
    // Rounds to the nearest millisecond: 0.4 gives 400 ms. The bot's task cancels the wait.
    const auto ms = std::chrono::milliseconds(static_cast<qint64>(seconds * 1000.0 + 0.5));
    if (tt::clock().sleepFor(ms, &bot.task) == SleepResult::Cancelled)
        throw TaskCancelled();
}

void LogicCapturer::toFront()
{
    if (logic)
        mettreDevant(*logic);
}

AxElement LogicCapturer::logicElement() const
{
    // Returns a null element before prepare has found Logic.
    return logic ? accessibility().applicationElement(logic->pid) : AxElement();
}
