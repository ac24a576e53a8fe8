/*
 * Tests the reader that pulls presets out of a library database file. The file holds a head
 * between FileSystem tags that lists folders and files with offsets and sizes, and each preset's
 * bytes are cut from the data after the head's newline. Each test writes databases into a
 * temporary home and may shift their dates with dater. It then calls baseKeyscape to see which
 * database is chosen and keyscape to see the presets, turned into text lines by resume so a whole
 * result compares at once.
 */
#include "readers/presetssynthes.h"

#include "support/temphome.h"

#include "platform/roots.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using Synthes::Preset;

namespace {

// Builds a database the way the reader expects it: the head, a newline, then the data that offsets
// count from, so offset 0 is the first byte of donnees.
QByteArray base(const QByteArray& index, const QByteArray& donnees)
{
    return "<FileSystem>" + index + "</FileSystem>" + "\n" + donnees;
}

const QByteArray kIndex =
    "<DIR name=\"Keyscape\"><FILE name=\"Top.prt_key\" offset=\"0\" size=\"3\"/>"
    "<DIR name=\"Pianos &amp; Keys\"><FILE name=\"Soft &#39;70s.prt_key\" offset=\"3\" size=\"4\"/>"
    "<DIR name=\"Deep\"><FILE name=\"Third.prt_key\" offset=\"7\" size=\"2\"/></DIR></DIR></DIR></DIR>"
    "<FILE name=\"Readme.txt\" offset=\"0\" size=\"1\"/>"
    "<FILE name=\"Huge.prt_key\" offset=\"99999999999999999999999\" size=\"1\"/>"
    "<FILE name=\"Past.prt_key\" offset=\"8\" size=\"100\"/>"
    "<FILE name=\"Beyond.prt_key\" offset=\"1000\" size=\"1\"/>"
    "<FILE name=\"Big.prt_key\" offset=\"0\" size=\"99999999999999999999\"/>";

// One line per preset as name|category|family|bytes, with - when no bytes were cut.
QStringList resume(const QList<Preset>& presets)
{
    QStringList lignes;
    for (const Preset& p : presets)
        lignes.append(QStringLiteral("%1|%2|%3|%4").arg(p.nom, p.categorie, p.famille, QString::fromUtf8(p.bloc.value_or("-"))));
    return lignes;
}

// Sets a file's modification time so the newest-database choice can be steered; setFileTime works
// on an open file, hence the ReadWrite open first.
void dater(const QString& chemin, const QDateTime& date)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
}

} // namespace

TEST(Keyscape, PresetsCutOutOfTheLibraryDatabase)
{
    tt::test::TempHome home;
    // With no database written yet there is nothing to read and the list is empty.
    EXPECT_TRUE(Synthes::keyscape().isEmpty());
    const QString chemin = tt::libraryPath(QStringLiteral("Application Support/Spectrasonics/STEAM/Keyscape/Keyscape Library.db"));
    home.write(chemin, base(kIndex, "abcdefghi"));
    EXPECT_EQ(Synthes::baseKeyscape(), chemin);
    const QList<Preset> presets = Synthes::keyscape();
    // Traced: Top takes bytes 0-2 abc, Soft '70s takes 3-6 defg and Third takes 7-8 hi, while Past
    // starts at 8 and its size of 100 is cut to the one byte left, i. Readme.txt, Huge, Beyond and
    // Big give nothing. Third, two folders down, keeps the second-level folder as its category,
    // and Past, read after the folders close, reports the top folder.
    EXPECT_EQ(resume(presets), (QStringList{QStringLiteral("Top|Keyscape|piano|abc"), QStringLiteral("Soft '70s|Pianos & Keys|piano|defg"),
                                             QStringLiteral("Third|Pianos & Keys|piano|hi"), QStringLiteral("Past|Keyscape|piano|i")}));
    // Presets cut from the database carry no file of their own.
    EXPECT_FALSE(presets.first().fichier);
}

TEST(Keyscape, TheNewestDatabaseWithinReach)
{
    tt::test::TempHome home;
    const QString support = tt::libraryPath(QStringLiteral("Application Support/Spectrasonics/Keyscape Library.db"));
    const QString volume = tt::volumesPath(QStringLiteral("Samples/Spectrasonics/Keyscape Library.db"));
    home.write(support, base("<FILE name=\"Support.prt_key\" offset=\"0\" size=\"1\"/>", "s"));
    home.write(volume, base("<FILE name=\"Volume.prt_key\" offset=\"0\" size=\"1\"/>", "v"));
    // One base time, so each copy's date can be set relative to it: the volume copy 60 seconds
    // newer at first.
    const QDateTime t = QDateTime::currentDateTimeUtc().addDays(-2);
    dater(support, t);
    dater(volume, t.addSecs(60));
    // The newer date wins even though the support folder is searched first.
    EXPECT_EQ(Synthes::baseKeyscape(), volume);
    EXPECT_EQ(Synthes::keyscape().value(0).nom, QStringLiteral("Volume"));
    dater(support, t.addSecs(120));
    EXPECT_EQ(Synthes::baseKeyscape(), support);
    // Equal dates: the first found (the support folder comes first).
    dater(volume, t.addSecs(120));
    EXPECT_EQ(Synthes::baseKeyscape(), support);

    // Too deep, inside a package or hidden: out of reach.
    tt::test::TempHome autre;
    // A fresh temporary home with copies only where the search does not reach: four folders deep,
    // inside a .bundle package, or in a hidden folder.
    for (const char* f : {"Application Support/Spectrasonics/a/b/c/d/Keyscape Library.db",
                          "Application Support/Spectrasonics/Keyscape.bundle/Keyscape Library.db",
                          "Application Support/Spectrasonics/.cache/Keyscape Library.db"})
        autre.write(tt::libraryPath(QString::fromUtf8(f)), base(kIndex, "abcdefghi"));
    EXPECT_EQ(Synthes::baseKeyscape(), std::nullopt);
    // Three folders deep is still within reach.
    autre.write(tt::libraryPath(QStringLiteral("Application Support/Spectrasonics/a/b/c/Keyscape Library.db")), base(kIndex, "x"));
    EXPECT_TRUE(Synthes::baseKeyscape());
}

TEST(Keyscape, HeadsWithoutAnIndex)
{
    tt::test::TempHome home;
    const QString chemin = tt::libraryPath(QStringLiteral("Application Support/Spectrasonics/Keyscape Library.db"));
    const QByteArray entree = "<FILE name=\"A.prt_key\" offset=\"0\" size=\"1\"/>";
    // Each head with the number of presets it should give. The wrong-case opening tag, the missing
    // closing tag and a head that closes past 4 MiB give none. In the fourth case the padding
    // subtracts 12 bytes for the opening tag and 13 for the closing one, so the head ends exactly
    // at 4 MiB (4194304 bytes) and is still read.
    const QList<std::pair<QByteArray, qsizetype>> cas = {
        {"<Filesystem>" + entree + "</FileSystem>\nx", 0},
        {"<FileSystem>" + entree + "\nx", 0},
        // An index that closes past the first 4 MiB.
        {"<FileSystem>" + entree + QByteArray(4 * 1024 * 1024, ' ') + "</FileSystem>\nx", 0},
        {"<FileSystem>" + entree + QByteArray(4 * 1024 * 1024 - 12 - entree.size() - 13, ' ') + "</FileSystem>\nx", 1},
        // A stray closing folder changes nothing.
        {"<FileSystem></DIR><DIR name=\"K\"><DIR name=\"Sub\">" + entree + "</DIR></DIR></FileSystem>\nx", 1},
    };
    for (const auto& [octets, attendu] : cas) {
        home.write(chemin, octets);
        EXPECT_EQ(Synthes::keyscape().size(), attendu) << octets.left(60).toStdString();
    }
    // After the stray closing tag, the file two folders down takes the second folder, Sub, as its
    // category.
    EXPECT_EQ(Synthes::keyscape().value(0).categorie, QStringLiteral("Sub"));
}
