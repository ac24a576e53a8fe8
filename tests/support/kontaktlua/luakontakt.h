#pragma once

// Running a Kontakt Lua script for tests: the real Lua interpreter (lua5.4) with a
// stand-in of the Kontakt calls the load script makes (kontakt.lua beside this
// file). The interpreter is started with an argument list, never through a shell.

#include <QString>
#include <QStringList>

#include <optional>

namespace tt::test {

struct LuaKontaktOptions {
    QString error;          // every load fails with this error text
    bool listsNothing = false; // a load succeeds but lists no instrument
    QString name;           // the name of every loaded instrument (default: the file's)
    // What the rack holds when the script starts, in the rack's order (listsNothing:
    // the rack lists none).
    QStringList rack;
    // The factory_snapshot_path of every instrument's options; none: the field is
    // missing.
    std::optional<QString> snapshotPath;
    // get_instrument_options fails with this error text.
    QString optionsError;
};

struct LuaKontaktRun {
    bool started = false;   // the interpreter could be run
    int exitCode = -1;
    QString errorOutput;    // what the interpreter wrote on its error output
    QStringList calls;      // the Kontakt calls, as "call value"
    QStringList loaded;     // names of the instruments loaded, in order
    bool resetMulti = false;
};

// The interpreter's name ("lua5.4") and the stand-in's path.
QString luaInterpreter();
QString kontaktStandIn();

// Runs a script file with the stand-in; waits at most 20 s (real time).
LuaKontaktRun runKontaktScript(const QString& scriptPath, const LuaKontaktOptions& options = {});

} // namespace tt::test
