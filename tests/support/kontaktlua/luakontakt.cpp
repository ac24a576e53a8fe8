#include "kontaktlua/luakontakt.h"

#include <QProcess>

namespace tt::test {

QString luaInterpreter()
{
    return QStringLiteral("lua5.4");
}

QString kontaktStandIn()
{
    return QStringLiteral(TT_KONTAKT_STANDIN);
}

LuaKontaktRun runKontaktScript(const QString& scriptPath, const LuaKontaktOptions& options)
{
    QStringList arguments{kontaktStandIn(), scriptPath};
    // The test is isNull, not isEmpty: an explicitly empty string still passes the argument, with
    // an empty value.
    if (!options.error.isNull())
        arguments << QStringLiteral("error=") + options.error;
    if (options.listsNothing)
        arguments << QStringLiteral("nothing=1");
    if (!options.name.isNull())
        arguments << QStringLiteral("name=") + options.name;
    for (const QString& name : options.rack)
        arguments << QStringLiteral("rack=") + name;
    if (options.snapshotPath)
        arguments << QStringLiteral("snapshot=") + *options.snapshotPath;
    if (!options.optionsError.isNull())
        arguments << QStringLiteral("optionserror=") + options.optionsError;

    LuaKontaktRun run;
    QProcess process;
    process.setProgram(luaInterpreter());
    process.setArguments(arguments);
    process.start();
    // When the start fails, started stays false and errorOutput holds Qt's reason.
    if (!process.waitForStarted(10'000)) {
        run.errorOutput = process.errorString();
        return run;
    }
    run.started = true;
    if (!process.waitForFinished(20'000)) {
        // A script that does not end is killed and given 2 s to exit; exitCode stays -1.
        process.kill();
        process.waitForFinished(2'000);
        run.errorOutput = QStringLiteral("the script did not end");
        return run;
    }
    // A crash gives -1 instead of the exit code Qt reports.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errorOutput = QString::fromUtf8(process.readAllStandardError());
    const QString prefix = QStringLiteral("@kontakt ");
    // Each line is checked against the prefix, so any other output from the script is ignored.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix))
            continue;
        const QString call = line.mid(prefix.size());
        run.calls << call;
        if (call.startsWith(QLatin1String("reset_multi")))
            run.resetMulti = true;
        else if (call.startsWith(QLatin1String("loaded ")))
            run.loaded << call.mid(7);
    }
    return run;
}

} // namespace tt::test
