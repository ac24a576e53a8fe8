// Inputs that once crashed, hung or asked for huge memory in one of the readers
// (found by fuzzing or by hand), kept as small files, each with what the reader
// must now answer.

#include "readers/conteneurkontakt.h"
#include "readers/fastlz.h"
#include "readers/kontakterreur.h"
#include "readers/msgpack.h"
#include "readers/nks.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using KontaktRapide::Erreur;

namespace {

QByteArray contenu(const QString& nom)
{
    QFile f(QStringLiteral(TT_READERS_REGRESSIONS "/") + nom);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("\xFF missing file");
    return f.readAll();
}

// What one reader answers for the bytes: "none", "value", "preset", "ok" or the
// French text of its error.
QString reponse(const QString& nom, const QByteArray& octets)
{
    try {
        if (nom.startsWith(QLatin1String("msgpack-")))
            return MsgPack::lire(octets) ? QStringLiteral("value") : QStringLiteral("none");
        if (nom.startsWith(QLatin1String("nks-")))
            return NKS::lire(octets, QStringLiteral("/a/b/c.nksf")) ? QStringLiteral("preset") : QStringLiteral("none");
        if (nom.startsWith(QLatin1String("fastlz-"))) {
            KontaktRapide::decompresser(octets);
            return QStringLiteral("ok");
        }
        if (nom.startsWith(QLatin1String("nki-"))) {
            KontaktRapide::programme(octets);
            return QStringLiteral("ok");
        }
    } catch (const Erreur& e) {
        return e.texte();
    }
    return QStringLiteral("unknown reader");
}

} // namespace

TEST(Regressions, EveryKeptInputGetsItsAnswer)
{
    struct Cas {
        const char* fichier;
        const char* attendu;
    };
    const Cas cas[] = {
        {"msgpack-array32-count-over-data.bin", "none"},
        {"msgpack-map32-count-over-data.bin", "none"},
        {"msgpack-str32-length-over-data.bin", "none"},
        {"msgpack-nesting-1000.bin", "none"},
        {"msgpack-fixext-skip-past-end-in-map.bin", "value"},
        {"nks-chunk-size-4g.nksf", "none"},
        {"nks-nisi-nesting-1000.nksf", "none"},
        {"fastlz-length-of-255s.lz", "ok"},
        {"fastlz-far-distance-before-start.lz", "FastLZ invalide"},
        {"nki-child-count-9999-cut-short.nki", "hors limites"},
        {"nki-child-count-10000.nki", "structure inattendue"},
        {"nki-size-high-word.nki", "taille invraisemblable"},
        {"nki-frame-stack-100-deep.nki", "instrument sans données"},
        {"nki-compressed-length-4g.nki", "hors limites"},
    };
    QStringList connus;
    for (const Cas& c : cas) {
        const QString nom = QString::fromLatin1(c.fichier);
        connus.append(nom);
        EXPECT_EQ(reponse(nom, contenu(nom)), QString::fromUtf8(c.attendu)) << c.fichier;
    }
    // Every file of the folder is in the table.
    const QStringList fichiers = QDir(QStringLiteral(TT_READERS_REGRESSIONS)).entryList(QDir::Files);
    for (const QString& f : fichiers)
        EXPECT_TRUE(connus.contains(f)) << f.toStdString() << " is not in the table";
}
