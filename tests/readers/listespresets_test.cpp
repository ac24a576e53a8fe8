/*
 * Tests two readers that build presets from the lists a disk scan records. decent reads its list
 * of .dspreset paths and takes each preset's category from its library. engine reads its list of
 * .epi paths, climbs to each file's library root, and with no list falls back to a search below
 * Documents. Each test writes files into a temporary home, records a list through liste and
 * compares the result as text lines from resume.
 */
#include "readers/presetssynthes.h"

#include "disks/listes.h"

#include "support/temphome.h"

#include "platform/roots.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using Synthes::Preset;

namespace {

// The scan's preset lists, as the disk scan writes them.
void liste(const QString& nom, const QStringList& chemins)
{
    // Routes by list name to the matching recorder, so each test names the list as the scan would.
    if (nom == u"decent.json")
        Synthes::enregistrerDecent(chemins);
    else
        Synthes::enregistrerEngine(chemins);
}

// One line per preset as name|category|family, plus dossier|lib, with - for a missing lib, when
// the preset has a dossier.
QStringList resume(const QList<Preset>& presets)
{
    QStringList lignes;
    for (const Preset& p : presets) {
        QString l = QStringLiteral("%1|%2|%3").arg(p.nom, p.categorie, p.famille);
        if (p.dossier)
            l += u'|' + *p.dossier + u'|' + p.lib.value_or(QStringLiteral("-"));
        lignes.append(l);
    }
    return lignes;
}

} // namespace

TEST(Decent, PresetsOfTheScansListNamedByTheirLibrary)
{
    tt::test::TempHome home;
    const QString violons = home.write(home.home(QStringLiteral("Libs/Strings.dsbundle/Violins.dspreset")), "<DecentSampler/>");
    const QString info = home.write(home.home(QStringLiteral("Libs/Solo.dsbundle/Cello.dspreset")), "<DecentSampler/>");
    // Only the name attributes count, and the first non-empty one is the library name: the empty
    // one and the name element are passed over, and Second comes too late.
    home.write(home.home(QStringLiteral("Libs/Solo.dsbundle/DSLibraryInfo.xml")),
               "<DSLibrary><x name=\"\"/><name>no</name><y name=\"Solo Strings\"/><z name=\"Second\"/></DSLibrary>");
    const QString latin = home.write(home.home(QStringLiteral("Libs/Latin.dsbundle/Flute.dspreset")), "<DecentSampler/>");
    // An info file whose only name is not valid UTF-8; the expected category falls back to the
    // bundle's own name.
    home.write(home.home(QStringLiteral("Libs/Latin.dsbundle/DSLibraryInfo.xml")), "<a name=\"Caf\xe9\"/>");
    // A bundle named by spaces alone and a preset name with spaces around it.
    const QString blancs = home.write(home.home(QStringLiteral("Libs/   .dsbundle/ Pad .dspreset")), "<DecentSampler/>");
    const QString tmp = home.write(home.home(QStringLiteral("Libs/X/TMPdir_43.dspreset")), "<DecentSampler/>");
    const QString casse = home.write(home.home(QStringLiteral("Libs/strings/VIOLINS.dspreset")), "<DecentSampler/>");

    EXPECT_TRUE(Synthes::decent().isEmpty()); // no list yet: nothing, whatever is on disk
    // The list repeats violons and ends with a file that does not exist.
    liste(QStringLiteral("decent.json"), {violons, info, violons, latin, blancs, tmp, casse, home.home(QStringLiteral("gone.dspreset"))});
    const QList<Preset> presets = Synthes::decent();
    // Traced: the repeated path, the missing file, TMPdir_43 and VIOLINS under strings/ give
    // nothing. Pad is trimmed and, with a blank library name, filed under Divers. The order
    // follows the list.
    EXPECT_EQ(resume(presets), (QStringList{QStringLiteral("Violins|Strings|violon"), QStringLiteral("Cello|Solo Strings|violoncelle"),
                                             QStringLiteral("Flute|Latin|flute"), QStringLiteral("Pad|Divers|synth_pad")}));
    // These presets keep the path of their own file.
    EXPECT_EQ(presets.first().fichier, violons);

    // An empty list, then a list file holding a JSON object instead of an array: both give no
    // presets.
    liste(QStringLiteral("decent.json"), {});
    EXPECT_TRUE(Synthes::decent().isEmpty());
    home.write(Synthes::fichierDecent(), "{\"a\":1}");
    EXPECT_TRUE(Synthes::decent().isEmpty());
}

TEST(Engine, LibraryRootsAndPaths)
{
    tt::test::TempHome home;
    const QString biblio = home.home(QStringLiteral("Disque/Epic Drums Library"));
    // The .content entry marks the library root. Its base name, Epic Drums, shows as each preset's
    // dossier, and the path from the root shows as lib.
    home.write(tt::joinPath(biblio, QStringLiteral("Epic Drums.content/x")), "");
    const QString big = home.write(tt::joinPath(biblio, QStringLiteral("Presets/01 Hits/Big.epi")), "inst");
    const QString instruments = home.write(tt::joinPath(biblio, QStringLiteral("instruments/Snare.epi")), "inst");
    const QString majuscule = home.write(tt::joinPath(biblio, QStringLiteral("Instruments/Tom.epi")), "inst");
    // The root is the sixth folder listed from the file's own: found; the seventh: not.
    const QString six = home.write(tt::joinPath(biblio, QStringLiteral("a/b/c/d/e/Six.epi")), "inst");
    const QString sept = home.write(tt::joinPath(biblio, QStringLiteral("a/b/c/d/e/f/Sept.epi")), "inst");
    // A file with no library root above it.
    const QString sansRacine = home.write(home.home(QStringLiteral("Nowhere/x/Lost.epi")), "inst");

    // Below Documents, at depth 4 at most and outside packages.
    const QString docs = home.home(QStringLiteral("Documents/Engine/Strings Library"));
    // The Documents library is found the same way, through its own .content entry.
    home.write(tt::joinPath(docs, QStringLiteral("S.content")), "");
    // The extension in capitals is still read.
    const QString doc = home.write(tt::joinPath(docs, QStringLiteral("Presets/Long.EPI")), "inst");
    // One folder below the depth limit, so it is never found.
    home.write(tt::joinPath(docs, QStringLiteral("Presets/Deep/Deeper.epi")), "inst");
    // Inside a package, which the search does not enter.
    home.write(tt::joinPath(docs, QStringLiteral("App.bundle/In.epi")), "inst");

    // racineEngine climbs from the file to the folder holding the .content entry. Six reaches it
    // within six folders counting its own, and Sept needs one folder too many.
    EXPECT_EQ(Synthes::racineEngine(big), biblio);
    EXPECT_EQ(Synthes::racineEngine(six), biblio);
    EXPECT_EQ(Synthes::racineEngine(sept), std::nullopt);

    // The list adds sept, the rootless file and a second copy of big.
    liste(QStringLiteral("engine.json"), {big, instruments, majuscule, six, sept, sansRacine, doc, big});
    // Traced: the 01 prefix of 01 Hits is gone from the category. The lower-case instruments
    // folder gives Divers while Instruments keeps its name, and Six takes its folder e. Sept, Lost
    // and the second big give nothing.
    EXPECT_EQ(resume(Synthes::engine()),
              (QStringList{QStringLiteral("Big|Hits|percussions|Epic Drums|Presets/01 Hits/Big.epi"),
                           QStringLiteral("Snare|Divers|percussions|Epic Drums|instruments/Snare.epi"),
                           QStringLiteral("Tom|Instruments|percussions|Epic Drums|Instruments/Tom.epi"),
                           QStringLiteral("Six|e|percussions|Epic Drums|a/b/c/d/e/Six.epi"),
                           QStringLiteral("Long|Presets|cordes|Strings|Presets/Long.EPI")}));

    // Without a list, only Documents.
    QFile::remove(Synthes::fichierEngine());
    // With the list removed, only Long.EPI is found, by the Documents search; Deeper.epi and
    // In.epi stay out.
    const QList<Preset> seuls = Synthes::engine();
    ASSERT_EQ(seuls.size(), 1);
    EXPECT_EQ(seuls.first().fichier, doc);
}
