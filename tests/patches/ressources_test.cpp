/*
 * Checks that the resource files kept in the source tree are byte for byte what the test
 * generators produce, and that those shipped copies work once placed where Empreinte and the synth
 * code read them. The fingerprint file, the Gain and Scripter blocks, the script template and the
 * synth references are covered.
 */
#include "patches/blocs.h"
#include "patches/empreinte.h"
#include "patches/octets.h"

#include "support/pluginfixtures.h"
#include "support/synthfixtures.h"
#include "support/temphome.h"

#include "platform/roots.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace px = tt::test::plugins;

namespace {

// An unreadable or missing file reads as an empty array, so a missing shipped file fails the
// comparison.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString source(const QString& relatif)
{
    // TT_SOURCE_DIR comes from the build, so these paths point into the source tree, not the
    // temporary home.
    return QStringLiteral(TT_SOURCE_DIR "/resources/") + relatif;
}

} // namespace

TEST(Ressources, ShippedFilesAreWhatTheGeneratorMakes)
{
    EXPECT_EQ(lire(source(QStringLiteral("empreinte/bloc-gain.bin"))), px::gainResource());
    EXPECT_EQ(lire(source(QStringLiteral("empreinte/bloc-scripter.bin"))), px::scripterResource());
    EXPECT_EQ(lire(source(QStringLiteral("empreintes.json"))), px::fingerprintFileResource());
    const QByteArray modele = lire(source(QStringLiteral("empreinte/script-modele.js")));
    // The template must hold all three placeholders that Empreinte::script fills in.
    for (const char* marque : {"__TABLE__", "__KS__", "__CCS__"})
        EXPECT_TRUE(modele.contains(marque)) << marque;
}

TEST(Ressources, ShippedFilesServe)
{
    tt::test::TempHome home;
    for (const QString& f : {QStringLiteral("empreintes.json"), QStringLiteral("empreinte/bloc-gain.bin"),
                             QStringLiteral("empreinte/bloc-scripter.bin"), QStringLiteral("empreinte/script-modele.js")})
        home.write(tt::resourcesPath(f), lire(source(f)));

    EXPECT_EQ(Empreinte::fichiers(), QStringList{tt::resourcesPath(QStringLiteral("empreintes.json"))});
    // Clearing the cache makes charger read the file just placed, which loads as an empty
    // collection.
    Empreinte::viderCache();
    EXPECT_TRUE(Empreinte::charger().isEmpty());

    ASSERT_TRUE(Empreinte::blocGain(-3));
    const QString script = Empreinte::script({});
    // An empty set gives an empty TABLE object in the template.
    EXPECT_TRUE(script.contains(QStringLiteral("var TABLE = {};")));
    const std::optional<QByteArray> s = Empreinte::blocScripter({{1, 1.0}}, script, -3);
    ASSERT_TRUE(s);
    EXPECT_EQ(Octets::u32(*s, 28), quint32(s->size() - 36));
    // The script is stored twice after the 576 fixed bytes, so the block is larger than 576 plus
    // twice its length.
    EXPECT_GT(s->size(), 576 + 2 * script.size());
}

TEST(Ressources, ShippedSynthReferencesAreWhatTheGeneratorMakes)
{
    tt::test::TempHome home;
    ASSERT_TRUE(tt::test::synthes::writeResources(home.base()));
    const QStringList fichiers = tt::test::synthes::resourceFiles();
    // The generator makes 22 synth reference files, each non-empty and equal to the copy in the
    // source tree.
    EXPECT_EQ(fichiers.size(), 22);
    for (const QString& f : fichiers) {
        const QByteArray fait = lire(tt::joinPath(home.base(), f));
        EXPECT_FALSE(fait.isEmpty()) << f.toStdString();
        EXPECT_EQ(lire(source(f)), fait) << f.toStdString();
    }
}
