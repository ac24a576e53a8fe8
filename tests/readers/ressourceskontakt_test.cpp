/*
 * Checks that the resources shipped under Synthes and PatchsVK are exactly what the test
 * generators produce, comparing both the list of entries and each file's bytes. It then copies the
 * shipped files into a temporary home's resources and checks that they load. It loads the Kontakt
 * template, the empty Kontakt patch (and makes a patch from it) and the SINE patch.
 */
#include "readers/gabaritkontakt.h"

#include "patches/modeleskontakt.h"

#include "support/kontaktgabarit.h"
#include "support/pluginfixtures.h"
#include "support/synthfixtures.h"
#include "support/temphome.h"

#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kx = tt::test::kontakt;
namespace px = tt::test::plugins;

namespace {

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    // An unreadable file gives an empty array, so two missing files compare as equal.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kSources = QStringLiteral(TT_SOURCE_DIR "/resources");
const QStringList kDossiers = {QStringLiteral("Synthes"), QStringLiteral("PatchsVK")};

} // namespace

TEST(RessourcesKontakt, ShippedFilesAreWhatTheGeneratorMakes)
{
    QTemporaryDir genere;
    ASSERT_TRUE(kx::ecrireRessources(genere.path()));
    // The synth players' reference patches share the "Synthes" folder.
    ASSERT_TRUE(tt::test::synthes::writeResources(genere.path()));
    for (const QString& dossier : kDossiers) {
        const QStringList fichiers = px::everything(QDir(genere.path()).filePath(dossier));
        // The listings include folders, so an extra or missing folder also fails.
        EXPECT_EQ(px::everything(QDir(kSources).filePath(dossier)), fichiers) << dossier.toStdString();
        for (const QString& f : fichiers) {
            const QString relatif = dossier + u'/' + f;
            // Only files are compared by bytes; folders are checked by the listing alone.
            if (QFileInfo(QDir(genere.path()).filePath(relatif)).isFile()) {
                EXPECT_EQ(lire(QDir(kSources).filePath(relatif)), lire(QDir(genere.path()).filePath(relatif))) << relatif.toStdString();
            }
        }
    }
}

TEST(RessourcesKontakt, ShippedFilesServe)
{
    tt::test::TempHome home;
    for (const QString& dossier : kDossiers) {
        const QString source = QDir(kSources).filePath(dossier);
        for (const QString& f : px::everything(source)) {
            if (QFileInfo(QDir(source).filePath(f)).isFile())
                home.write(tt::resourcesPath(dossier + u'/' + f), lire(QDir(source).filePath(f)));
        }
    }
    const KontaktRapide::Gabarit g = KontaktRapide::gabarit();
    // The shipped template must hold the same program model the generator builds.
    EXPECT_EQ(g.P(), kx::programmeModele());
    EXPECT_FALSE(g.etat(kx::Programme{}.octets(), QStringLiteral("/Volumes/Lib")).isEmpty());

    // The empty Kontakt patch holds a Kontakt state, and its strip is one the writer knows.
    const QString vk = tt::resourcesPath(QStringLiteral("PatchsVK/VK Kontakt.patch"));
    EXPECT_EQ(px::pluginStateOf(vk).value(QStringLiteral("name")).toString(), QStringLiteral("Kontakt 8"));
    // Making a new patch from the shipped Kontakt patch must succeed.
    EXPECT_TRUE(ModelesKontakt::fabriquer(vk, home.home(QStringLiteral("Out/VK Kontakt - cor.patch")),
                                          QStringLiteral("VK Kontakt - cor"), QStringLiteral("cor")));
    const QString sine = tt::resourcesPath(QStringLiteral("PatchsVK/VK SINE.patch"));
    EXPECT_TRUE(px::pluginStateOf(sine).contains(QStringLiteral("jucePluginState")));
}
