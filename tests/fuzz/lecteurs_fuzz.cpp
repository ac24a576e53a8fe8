// libFuzzer harnesses of the binary readers, one per format, chosen by a define:
// TT_FUZZ_MSGPACK, TT_FUZZ_NKS, TT_FUZZ_FASTLZ or TT_FUZZ_NKI. Built only with
// -DTT_BUILD_FUZZERS=ON and clang (see scripts/fuzz.sh). A reader may refuse the
// bytes; it may not crash, hang, read out of bounds or allocate without bound.

#include "readers/conteneurkontakt.h"
#include "readers/fastlz.h"
#include "readers/kontakterreur.h"
#include "readers/msgpack.h"
#include "readers/nks.h"
#include "readers/nkspatches.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Decompressed sizes stay small under fuzzing so that memory limits catch leaks,
// not legitimate large outputs.
[[maybe_unused]] static constexpr qsizetype kLimite = qsizetype(64) * 1024 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView octets(reinterpret_cast<const char*>(data), qsizetype(size));
#if defined(TT_FUZZ_MSGPACK)
    const auto v = MsgPack::lire(octets);
    if (v && v->dico())
        (void)v->valeur(QStringLiteral("name"));
#elif defined(TT_FUZZ_NKS)
    (void)NKS::morceaux(octets);
    (void)NKS::lire(octets, QStringLiteral("/Library/Application Support/Vendor/Bank/Preset.nksf"));
    (void)NKS::etat(octets);
#elif defined(TT_FUZZ_FASTLZ)
    try {
        const QByteArray sortie = KontaktRapide::decompresser(octets, kLimite);
        // Whatever decodes must come back through the encoder unchanged.
        if (KontaktRapide::decompresser(KontaktRapide::compresser(sortie), kLimite) != sortie && !sortie.isEmpty())
            __builtin_trap();
    } catch (const KontaktRapide::Erreur&) {
    }
#elif defined(TT_FUZZ_NKI)
    try {
        (void)KontaktRapide::programme(octets, kLimite);
    } catch (const KontaktRapide::Erreur&) {
    }
#else
#error "define the format to fuzz"
#endif
    return 0;
}
