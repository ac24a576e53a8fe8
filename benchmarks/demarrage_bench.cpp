// Start-up with a library cache of 50,000 user patches: from the start-up steps to
// the library published on the main thread and the first screen drawn after it,
// beside its floor: reading the same cache file and splitting it into owned
// strings (lines, then fields). The floor is taken before the first start-up and
// again after the last, in the same process, and the smaller is used, so that
// neither a cold nor a warmed-up process flatters the ratio. It runs as on a
// machine of 2 cores and of 8 (the argument "coeurs": the process is held to that
// many processors and its parallel work counts that many); each figure is the
// median of the start-ups of its run.
//
// The counters: "publie_ms", the library published; "ratio", that to the floor
// taken before ("ratio_processeur" compares the processor time of every thread,
// which a busy machine does not change); "attente_max_ms", the longest the event
// loop waited while the library loaded, once the window was first drawn, which
// tells whether the window stayed responsive; "memoire_mio", the process's
// resident memory once the library is published and drawn (the first start-up of
// the run), and "memoire_bibliotheque_mio" what it grew by since before the
// start-up; "charge_avant" and "charge_apres", the machine's load (one minute).
// Once every run is over, a summary gives the floor before and after, the ratio of
// each core count's publication to the smaller floor, and the load before and
// after the whole.
//
//   ./build/benchmarks/tt_bench_demarrage

#include "bacasable.h"
#include "bibliothequefictive.h"

#include "state/etat.h"
#include "app/startup.h"
#include "library/bibliotheque.h"
#include "library/dossiers.h"
#include "platform/defaults.h"
#include "platform/jsonfile.h"
#include "platform/memoire.h"
#include "platform/parallel.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "ui/parcours.h"
#include "ui/surveillance.h"
#include "ui/view/contentview.h"
#include "ui/view/fenetre.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kPatches = 50000;

// Processor time of the whole process (every thread), or of the calling thread
// only, in milliseconds.
double processeurMs(int qui = RUSAGE_SELF)
{
    rusage r{};
    getrusage(qui, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// The processors the process may run on at its start.
const cpu_set_t& processeursDuDepart()
{
    static const cpu_set_t tous = [] {
        cpu_set_t s;
        CPU_ZERO(&s);
        sched_getaffinity(0, sizeof s, &s);
        return s;
    }();
    return tous;
}

// Holds every thread of the process, and those it starts later, to the first n
// processors it may run on, and makes its parallel work count n cores. Gives the
// number of processors in force.
int limiterAuxCoeurs(int n)
{
    cpu_set_t choisis;
    CPU_ZERO(&choisis);
    int pris = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && pris < n; ++cpu) {
        if (CPU_ISSET(cpu, &processeursDuDepart())) {
            CPU_SET(cpu, &choisis);
            ++pris;
        }
    }
    for (const QString& tache : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sched_setaffinity(tache.toInt(), sizeof choisis, &choisis);
    tt::forcerCoeurs(pris);
    return pris;
}

double mio(qint64 octets)
{
    return double(octets) / (1024.0 * 1024.0);
}

double mediane(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The machine's load: the three averages of /proc/loadavg (1, 5 and 15 minutes).
QString charge()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

double chargeUneMinute()
{
    return charge().section(u' ', 0, 0).toDouble();
}

// The floor: the cache read and split into owned strings.
qsizetype plancher()
{
    QFile f(Bibliotheque::cache());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QString texte = QString::fromUtf8(f.readAll());
    QList<QStringList> lignes;
    lignes.reserve(kPatches);
    for (const QStringView ligne : QStringView(texte).split(u'\n', Qt::SkipEmptyParts)) {
        QStringList champs;
        champs.reserve(7);
        for (const QStringView champ : ligne.split(u'\t'))
            champs.append(champ.toString());
        lignes.append(std::move(champs));
    }
    return lignes.size();
}

struct Plancher {
    double ms = 0;
    double processeurMs = 0;
};

// The floor's median time over a few runs, and its processor time.
Plancher mesurerPlancher()
{
    std::vector<double> mesures;
    std::vector<double> processeur;
    for (int i = 0; i < 7; ++i) {
        const double avant = processeurMs();
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(plancher());
        mesures.push_back(t.nsecsElapsed() / 1e6);
        processeur.push_back(processeurMs() - avant);
    }
    return {mediane(mesures), mediane(processeur)};
}

// The floor taken before the first start-up (in main), and what each core count's
// run gave, for the summary.
Plancher g_plancherAvant;
struct Resultat {
    double publieMs = 0;
    double totalMs = 0;
    double memoireMio = 0;
    QString chargeAvant;
    QString chargeApres;
};
std::map<int, Resultat> g_resultats;

// Notes the window's first paint, and the first paint once the library is published.
class Peinture final : public QObject {
public:
    bool premiere = false;
    bool publie = false;
    bool dessine = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            premiere = true;
            if (publie)
                dessine = true;
        }
        return false;
    }
};

struct Mesure {
    double totalMs = 0;
    double premiereImageMs = 0; // the window first drawn
    double processeurMs = 0;
    double principalMs = 0; // of the main thread
    double publieMs = 0;
    double attenteMaxMs = 0;
    qint64 memoireAvant = 0;
    qint64 memoire = 0; // once the library is published and drawn
};

// One start-up: the window opened by the start-up steps, until the library is
// published and drawn. The window is closed afterwards.
Mesure demarrer()
{
    Mesure m;
    Peinture peinture;
    qApp->installEventFilter(&peinture);

    tt::rendreMemoireLibre();
    m.memoireAvant = tt::memoireResidente();
    const double processeurAvant = processeurMs();
    const double principalAvant = processeurMs(RUSAGE_THREAD);
    QElapsedTimer t;
    t.start();
    App::demarrer();
    App::presenter(*qApp);
    FenetrePrincipale* fenetre = GroupeFenetres::fenetres().last();
    Bibliotheque& bib = fenetre->contenu()->etat().bib();
    const auto verifier = [&] {
        if (!peinture.publie && bib.patches().size() == kPatches) {
            peinture.publie = true;
            m.publieMs = t.nsecsElapsed() / 1e6;
        }
    };
    QObject::connect(&bib, &Bibliotheque::patchesChanged, &bib, verifier);
    verifier();

    // A tick every millisecond once the window is drawn: the longest wait between
    // two is how long the window did not answer while the library loaded.
    qint64 dernier = t.nsecsElapsed();
    QTimer tic;
    tic.setInterval(1);
    QObject::connect(&tic, &QTimer::timeout, &tic, [&] {
        const qint64 maintenant = t.nsecsElapsed();
        if (!peinture.premiere) {
            dernier = maintenant;
            return;
        }
        if (m.premiereImageMs == 0)
            m.premiereImageMs = maintenant / 1e6;
        m.attenteMaxMs = std::max(m.attenteMaxMs, (maintenant - dernier) / 1e6);
        dernier = maintenant;
    });
    tic.start();
    while (!(peinture.publie && peinture.dessine) && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m.totalMs = t.nsecsElapsed() / 1e6;
    m.processeurMs = processeurMs() - processeurAvant;
    m.principalMs = processeurMs(RUSAGE_THREAD) - principalAvant;
    tic.stop();
    // What stays once the load's own work is over (its memory given back), as a
    // moment later in the application.
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    m.memoire = tt::memoireResidente();
    qApp->removeEventFilter(&peinture);

    fenetre->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return m;
}

void BM_Plancher(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(plancher());
}
BENCHMARK(BM_Plancher)->Unit(benchmark::kMillisecond);

void BM_Demarrage(benchmark::State& state)
{
    const int demandes = int(state.range(0));
    const QString chargeAvant = charge();
    const double chargeAvantUneMinute = chargeUneMinute();
    const int coeurs = limiterAuxCoeurs(demandes);
    double memoire = 0;
    double memoireBibliotheque = 0;
    std::vector<double> total;
    std::vector<double> publie;
    std::vector<double> processeur;
    std::vector<double> principal;
    std::vector<double> premiere;
    double attente = 0;
    for (auto _ : state) {
        const Mesure m = demarrer();
        state.SetIterationTime(m.totalMs / 1000.0);
        total.push_back(m.totalMs);
        publie.push_back(m.publieMs);
        processeur.push_back(m.processeurMs);
        principal.push_back(m.principalMs);
        premiere.push_back(m.premiereImageMs);
        attente = std::max(attente, m.attenteMaxMs);
        // The first start-up of the run, on a process that has not yet held a library.
        if (memoire == 0) {
            memoire = mio(m.memoire);
            memoireBibliotheque = mio(m.memoire - m.memoireAvant);
        }
    }
    limiterAuxCoeurs(CPU_SETSIZE);
    const double plancher = g_plancherAvant.ms;
    state.counters["plancher_avant_ms"] = plancher;
    state.counters["publie_ms"] = mediane(publie);
    state.counters["ratio"] = mediane(publie) / plancher;
    // The work done, whatever the cores: processor time of every thread, to the floor's.
    state.counters["ratio_processeur"] = mediane(processeur) / g_plancherAvant.processeurMs;
    state.counters["attente_max_ms"] = attente;
    // What the main thread itself did, window included.
    state.counters["principal_ms"] = mediane(principal);
    state.counters["premiere_image_ms"] = mediane(premiere);
    state.counters["coeurs_reels"] = coeurs;
    state.counters["memoire_mio"] = memoire;
    state.counters["memoire_bibliotheque_mio"] = memoireBibliotheque;
    state.counters["charge_avant"] = chargeAvantUneMinute;
    state.counters["charge_apres"] = chargeUneMinute();
    g_resultats[demandes] = Resultat{mediane(publie), mediane(total), memoire, chargeAvant, charge()};
}
BENCHMARK(BM_Demarrage)->ArgName("coeurs")->Arg(2)->Arg(8)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor before and after the start-ups, each core count's publication to the
// smaller, and the load.
void resumer(const QString& chargeDebut, const Plancher& apres)
{
    const double plancher = std::min(g_plancherAvant.ms, apres.ms);
    std::printf("\nFloor (reading and splitting the cache): %.1f ms before the start-ups, %.1f ms after; %.1f ms used\n",
                g_plancherAvant.ms, apres.ms, plancher);
    for (const auto& [coeurs, r] : g_resultats) {
        std::printf("%d cores: library published %.1f ms, %.2f x the floor (drawn %.1f ms, %.2f x); resident %.0f MiB;"
                    " load before %s, after %s\n",
                    coeurs, r.publieMs, r.publieMs / plancher, r.totalMs, r.totalMs / plancher, r.memoireMio,
                    qPrintable(r.chargeAvant), qPrintable(r.chargeApres));
    }
    std::printf("Load before the whole run %s, after %s\n", qPrintable(chargeDebut), qPrintable(charge()));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    App::identifier(application);
    // Never read or write the real home's files.
    bench::BacASable bac;
    QApplication::setQuitOnLastWindowClosed(false);

    // The cache of 50,000 patches, the template screen, and a patch folder whose
    // signature is already known (no full rescan at start-up).
    QDir().mkpath(Dossiers::racine());
    tt::writeFileAtomically(Bibliotheque::cache(), bench::cacheDe(kPatches).toUtf8());
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr"));
    tt::Defaults::setValue(Parcours::kCleMode, Parcours::kInstant);
    SurveillancePatches::setDernierCompte(Parcours::signaturePatches());

    const QString chargeDebut = charge();
    g_plancherAvant = mesurerPlancher();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_resultats.empty())
        resumer(chargeDebut, mesurerPlancher());
    return 0;
}
