// libFuzzer harnesses of the binary readers, one per format, chosen by a define:
// TT_FUZZ_MSGPACK, TT_FUZZ_NKS, TT_FUZZ_FASTLZ, TT_FUZZ_NKI, TT_FUZZ_CHEMINS (a
// program's file-reference record), TT_FUZZ_GREFFE (an instrument program grafted
// into the shipped template state) or TT_FUZZ_GABARIT (a template state). Built
// only with -DTT_BUILD_FUZZERS=ON and clang (see scripts/fuzz.sh). A reader may
// refuse the bytes; it may not crash, hang, read out of bounds or allocate without
// bound.

#include "readers/cheminskontakt.h"
#include "readers/conteneurkontakt.h"
#include "readers/gabaritkontakt.h"
#include "readers/trikontakt.h"
#include "readers/fastlz.h"
#include "readers/kontakterreur.h"
#include "readers/msgpack.h"
#include "readers/nks.h"
#include "readers/nkspatches.h"

#include "platform/plist.h"

#include <QByteArray>
#include <QFile>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

[[maybe_unused]] QByteArray lireSource(const char* relatif)
{
    QFile f(QStringLiteral(TT_SOURCE_DIR "/") + QString::fromUtf8(relatif));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The template shipped among the resources, parsed once.
[[maybe_unused]] const KontaktRapide::Gabarit& gabaritLivre()
{
    static const KontaktRapide::Gabarit g(lireSource("resources/Synthes/REF KONTAKT RAPIDE.patch/#Root.cst"),
                                          lireSource("resources/Synthes/kontakt-f02.bin"));
    return g;
}

const QString kDossier = QStringLiteral("/Volumes/Library/Instruments");

} // namespace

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
#elif defined(TT_FUZZ_CHEMINS)
    // Rewritten references are absolute: a second pass leaves the record as it is.
    const QByteArray une = KontaktRapide::cheminsComplets(octets, kDossier);
    if (KontaktRapide::cheminsComplets(une, kDossier) != une)
        __builtin_trap();
#elif defined(TT_FUZZ_GREFFE)
    (void)KontaktRapide::classeProgramme(octets);
    try {
        (void)KontaktRapide::morceauxHaut(octets);
    } catch (const KontaktRapide::Erreur&) {
    }
    try {
        (void)gabaritLivre().etat(octets, kDossier);
    } catch (const KontaktRapide::Erreur&) {
    }
#elif defined(TT_FUZZ_GABARIT)
    // The bytes as the "vstdata" of a reference strip's plug-in state; a template
    // that parses must take an instrument or refuse it.
    static const QByteArray instrument = [] {
        QByteArray p(188, '\0');
        p += QByteArray::fromHex("28000200000001b5");
        p += QByteArray::fromHex("470012000000") + QByteArray(18, 'g');
        p += QByteArray::fromHex("4b000e000000030000000000") + QByteArray(8, '\0');
        return p + QByteArray(16, '\0');
    }();
    const QByteArray cst = tt::Plist::serialise(QVariantMap{{QStringLiteral("vstdata"), octets.toByteArray()}}, tt::Plist::Format::Xml);
    try {
        const KontaktRapide::Gabarit g(cst, QByteArray::fromHex("020f04000000f2f2f2f2"));
        (void)g.etat(instrument, kDossier);
    } catch (const KontaktRapide::Erreur&) {
    }
#else
#error "define the format to fuzz"
#endif
    return 0;
}
