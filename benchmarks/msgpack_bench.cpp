// The MessagePack decoder on a 1 MB document of maps, arrays and texts shaped like
// preset metadata, and the same document decoded in the same run by msgpack-c
// (when it is installed): the ratio of the two times is the figure to watch.

#include "readers/msgpack.h"
#include "support/msgpackfixtures.h"

#include <benchmark/benchmark.h>

#ifdef TT_HAVE_MSGPACKC
#include <msgpack.h>
#endif

namespace {

using namespace tt::test::mp;

// The document is built once, on the first call, by a lambda initialising a function-local static,
// so its generation is never timed.
const QByteArray& document()
{
    static const QByteArray doc = [] {
        const QStringList vendeurs = {"Acme Synths", "Orchestral Tools", "Éditions Sonores", "Native"};
        const QStringList types = {"Synth Lead", "Pad", "Bass", "Strings", "Mallets", "Voix", "Cordes"};
        QList<QByteArray> presets;
        qsizetype taille = 0;
        // Presets are appended until their encoded sizes add up to at least 1,000,000 bytes, so
        // the document ends slightly above 1 MB, plus the outer array's header.
        for (int i = 0; taille < 1000 * 1000; ++i) {
            // Vendors cycle every four presets and types every seven, so consecutive presets
            // differ in every text field.
            const QString v = vendeurs.at(i % vendeurs.size());
            const QByteArray p = dico({
                cle("deviceType", texte("INST")),
                cle("vendor", texte(v)),
                cle("bankchain", textes({v + " - Vintage " + QString::number(i % 37), types.at(i % types.size())})),
                cle("types", tableau({textes({types.at(i % 7), types.at((i + 3) % 7)}), textes({types.at((i + 5) % 7)})})),
                cle("name", texte(QStringLiteral("Preset n°%1 « %2 »").arg(i).arg(types.at(i % 7)))),
                cle("uuid", texte(QStringLiteral("3f2a%1-77c1-4e0b-9d3e-5b1c2e8a%2").arg(i, 4, 16, QLatin1Char('0')).arg(i % 9999, 4, 10, QLatin1Char('0')))),
                cle("id", entier(i * 7919)),
                cle("rating", flottant(i % 5 / 4.0)),
                cle("modes", textes({"Poly", "Mono", "Legato"})),
                cle("nested", dico({cle("a", tableau({entier(1), entier(-2), entier(300000)})),
                                    cle("b", dico({cle("c", texte("text"))}))})),
            });
            presets.append(p);
            taille += p.size();
        }
        // All presets go into one top-level array, so a single decode reads the whole document.
        return tableau(presets);
    }();
    return doc;
}

void BM_MsgPack_Lire(benchmark::State& state)
{
    const QByteArray& doc = document();
    for (auto _ : state) {
        auto v = MsgPack::lire(doc);
        // A failed decode marks the benchmark as errored instead of timing a partial read.
        if (!v)
            state.SkipWithError("the document did not decode");
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * doc.size());
}
BENCHMARK(BM_MsgPack_Lire)->Unit(benchmark::kMillisecond);

#ifdef TT_HAVE_MSGPACKC
void BM_MsgpackC_Unpack(benchmark::State& state)
{
    const QByteArray& doc = document();
    for (auto _ : state) {
        msgpack_unpacked resultat;
        msgpack_unpacked_init(&resultat);
        size_t position = 0;
        // This decodes one object starting at position; since the document is one array, a single
        // call covers all of it.
        const msgpack_unpack_return r = msgpack_unpack_next(&resultat, doc.constData(), size_t(doc.size()), &position);
        if (r != MSGPACK_UNPACK_SUCCESS)
            state.SkipWithError("msgpack-c did not decode the document");
        benchmark::DoNotOptimize(resultat.data);
        // Destroying the result each iteration frees its memory within the timed loop.
        msgpack_unpacked_destroy(&resultat);
    }
    state.SetBytesProcessed(state.iterations() * doc.size());
}
BENCHMARK(BM_MsgpackC_Unpack)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
