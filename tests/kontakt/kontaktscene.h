#pragma once

// A simulated desktop with a Kontakt 8 installed (not yet running) and a resave
// bot whose steps and user lines are recorded.

#include "kontakt/batchresaver.h"
#include "kontakttest.h"

#include "platform/roots.h"
#include "simdesktop/simkontakt.h"
#include "support/temphome.h"

#include <QDir>

#include <functional>
#include <memory>

namespace tt::test {

// The key downs posted, as their key codes.
inline QList<quint16> keyDowns(const sim::SimDesktop& desk)
{
    QList<quint16> out;
    for (const sim::PostedEvent& e : desk.events())
        if (e.event.kind == EventKind::KeyDown)
            out << e.event.keyCode;
    return out;
}

struct KontaktScene {
    explicit KontaktScene(const std::function<void(sim::SimKontakt::Options&)>& configure = {})
    {
        sim::SimKontakt::Options options;
        options.bundlePath = applicationsPath(QStringLiteral("Native Instruments/Kontakt 8/Kontakt 8.app"));
        QDir().mkpath(options.bundlePath);
        if (configure)
            configure(options);
        kontakt = std::make_unique<sim::SimKontakt>(desk, options);
        bot.onStep = [this](ResaveStep s) {
            steps << s;
            stepLogAtStep << stepLog().size();
        };
        bot.log = [this](const QString& line) { logs << line; };
        bot.debug = false; // no numbered captures: faster; the named screenshots stay
    }

    // A library of n instruments ("Disk/Libraries/<name>/Instr/i0.nki" …) beside a
    // samples folder, prepared: its job. The originals are kept in originals.
    ResaveJob prepareLibrary(int n, const QString& name = QStringLiteral("Lib"))
    {
        root = joinPath(home.base(), QStringLiteral("Disk/Libraries/") + name);
        home.write(joinPath(root, QStringLiteral("Samples/s.wav")), "samples");
        QList<ResaveItem> items;
        for (int i = 0; i < n; ++i) {
            const QString nki = home.write(joinPath(root, QStringLiteral("Instr/i%1.nki").arg(i)), QStringLiteral("instrument %1").arg(i).toUtf8());
            originals << nki;
            items << ResaveItem{root, nki};
        }
        return BatchResaver::prepare(items).value(root);
    }

    QString bundlePath() const { return kontakt->options().bundlePath; }
    qint64 now() const { return desk.clock().monotonicMs(); }
    // Launches Kontakt and lets its main window come.
    void launch() { bot.launchKontakt(bundlePath()); }

    TempHome home;
    mutable sim::SimDesktop desk;
    std::unique_ptr<sim::SimKontakt> kontakt;
    BatchResaver bot;
    QList<ResaveStep> steps;
    QList<qsizetype> stepLogAtStep; // the step log's length when each step was reported
    QStringList logs;
    QString root;
    QStringList originals;
};

} // namespace tt::test
