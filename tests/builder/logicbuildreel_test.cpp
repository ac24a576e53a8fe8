// One whole build on the simulated Logic in virtual time, through the build run
// with the operations that act on Logic: Logic patches on new tracks, a Kontakt
// instrument through the bridge, the stems template imported and its stems
// renamed in an English Logic, the family stacks routed to their stem buses, a
// bank stack dragged into the family stack the project had, and the "STEMS"
// folder; then the project read back from Logic and from its saved file.

#include "banc.h"

#include "builder/operationslogic.h"
#include "library/dossiers.h"
#include "project/orchestral.h"
#include "project/pistes.h"
#include "support/guards.h"
#include "support/logicfixtures.h"

#include <QDir>

using namespace banc;
namespace fx = tt::test::logic;
using Kind = sim::SimTracks::Kind;
using Track = sim::SimTracks::Track;

namespace {

const QStringList kStemsAnglais{QStringLiteral("STEM Strings"),       QStringLiteral("STEM Brass"),           QStringLiteral("STEM Woodwinds"),
                                QStringLiteral("STEM Percussion"),    QStringLiteral("STEM Drums"),           QStringLiteral("STEM Guitars / Basses"),
                                QStringLiteral("STEM Harp & Keys"),   QStringLiteral("STEM Choirs & Voices"), QStringLiteral("STEM Synths"),
                                QStringLiteral("STEM Sound Design"),  QStringLiteral("STEM Other")};

// The stacks of a track list with their direct members' names, in order.
QMap<QString, QStringList> piles(const QList<Track>& pistes)
{
    QMap<QString, QStringList> out;
    for (qsizetype i = 0; i < pistes.size(); ++i) {
        if (!pistes.at(i).isStack())
            continue;
        QStringList membres;
        for (qsizetype j = i + 1; j < pistes.size() && pistes.at(j).level > pistes.at(i).level; ++j)
            if (pistes.at(j).level == pistes.at(i).level + 1)
                membres << pistes.at(j).name;
        out.insert(pistes.at(i).name, membres);
    }
    return out;
}

} // namespace

TEST(LogicBuildReel, AWholeBuildWithTheRealOperationsReadBackFromLogicAndFromTheSavedFile)
{
    const test::Language anglais("en");

    // The project "Essai" on disk: a Track Stack "Strings" the user made, and a piano.
    Banc banc({.logic = false});
    fx::ProjectBuilder projet;
    projet.addStack(QStringLiteral("Strings"), {QStringLiteral("Old Violins")});
    projet.addTrack(QStringLiteral("Piano"));
    const QString paquet = projet.writePackage(banc.home.home(QStringLiteral("Music")), QStringLiteral("Essai"));
    sim::SimLogic::Options options{.language = Language::English, .packagePath = paquet};
    options.library.patches = {QStringLiteral("Violins"), QStringLiteral("Horns")};
    banc.logic = std::make_unique<sim::SimLogic>(banc.desk, options);
    banc.desk.setFrontmost(banc.logic->pid());
    ASSERT_EQ(banc.logic->tracks().names(), (QStringList{QStringLiteral("Strings"), QStringLiteral("Old Violins"), QStringLiteral("Piano")}));

    // The stems template in the user's Stems folder.
    ASSERT_TRUE(sim::SimLogic::makeTemplate(QDir(Dossiers::stems()).filePath(QStringLiteral("Stems.logicx")), sim::SimLogic::stemTracks()));

    // Two Logic patches and a Kontakt instrument found on disk.
    const QString nki = banc.home.write(banc.home.home(QStringLiteral("Libraries/Berlin/Cellos.nki")), "nki");
    const Patch violons(QStringLiteral("/p/Violins.patch"), QStringLiteral("Acme"), QStringLiteral("Berlin"), QStringLiteral("Violins"),
                        QStringLiteral("violon"), 1);
    const Patch celli(nki, QStringLiteral("Acme"), QStringLiteral("Berlin"), QStringLiteral("Cellos"), QStringLiteral("violoncelle"), 2,
                      QString(), QStringLiteral("Kontakt"), nki);
    const Patch cors(QStringLiteral("/p/Horns.patch"), QStringLiteral("Acme"), QStringLiteral("Brass Lib"), QStringLiteral("Horns"),
                     QStringLiteral("cor"), 1);
    const QList<BuildGroup> groupes{groupe(QStringLiteral("cordes"), {violons, celli}), groupe(QStringLiteral("cuivres"), {cors})};

    Builder::OperationsLogic operations(banc.b);
    BuildReport rapport;
    std::exception_ptr erreur;
    try {
        rapport = BuildRun(banc.b, operations, banc.atelier()).run(groupes, true, true, true, true, false, {});
    } catch (...) {
        erreur = std::current_exception();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    ASSERT_TRUE(fin(erreur, rapport).aRapport()) << fin(erreur, rapport) << "\n" << banc.lignes().join("\n").toStdString();

    // The report: three tracks, the bank stacks and the Brass stack, the import.
    EXPECT_EQ(rapport, (BuildReport{3, {}, 3, {QStringLiteral("stems template imported")}, 0})) << banc.lignes().join("\n").toStdString();

    // Logic's tracks as it shows them.
    const QList<Track> pistes = banc.logic->tracks().tracks();
    QStringList noms;
    for (const Track& t : pistes)
        noms << t.name;
    const QMap<QString, QStringList> attendues{
        {QStringLiteral("Strings"), {QStringLiteral("Berlin"), QStringLiteral("Old Violins")}},
        {QStringLiteral("Berlin"), {QStringLiteral("Violins"), QStringLiteral("Cellos")}},
        {QStringLiteral("Brass"), {QStringLiteral("Brass Lib")}},
        {QStringLiteral("Brass Lib"), {QStringLiteral("Horns")}},
        {QStringLiteral("STEMS"), kStemsAnglais},
    };
    EXPECT_EQ(noms, (QStringList{QStringLiteral("Strings"), QStringLiteral("Berlin"), QStringLiteral("Violins"), QStringLiteral("Cellos"),
                                 QStringLiteral("Old Violins"), QStringLiteral("Brass"), QStringLiteral("Brass Lib"), QStringLiteral("Horns"),
                                 QStringLiteral("Piano"), QStringLiteral("STEMS")}
                     + kStemsAnglais));
    EXPECT_EQ(piles(pistes), attendues);
    for (const Track& t : pistes) {
        if (t.name == QStringLiteral("Brass")) {
            EXPECT_EQ(t.output, QStringLiteral("Bus 101"));
        } else if (t.name == QStringLiteral("STEMS")) {
            EXPECT_EQ(t.kind, Kind::FolderStack);
        } else if (t.name == QStringLiteral("Cellos")) {
            EXPECT_EQ(banc.logic->trackInstrument(int(noms.indexOf(t.name))), QStringLiteral("Cellos"));
        }
    }
    EXPECT_EQ(banc.progres().last(), QStringLiteral("Done"));
    // The template was imported from its dated working copy, never in place.
    ASSERT_EQ(banc.logic->importsRead().size(), 1);
    EXPECT_TRUE(banc.logic->importsRead().first().startsWith(Dossiers::travail())) << banc.logic->importsRead().first().toStdString();
    // What the user read of it.
    const QStringList lignes = banc.lignes();
    for (const char* ligne : {"stack “Strings” already there: new tracks made right after it", "✓ Violins", "✓ Cellos (Kontakt)",
                              "✓ Horns", "✓ stems template imported (11 track(s))", "✓ “STEM Cordes” renamed “STEM Strings”",
                              "✓ stack “Berlin” moved into “Strings”", "✓ “Brass” → Bus 101", "✓ “STEMS” folder stack (11 stems)"})
        EXPECT_TRUE(lignes.contains(QString::fromUtf8(ligne))) << ligne;
    EXPECT_TRUE(lignes.filter(QStringLiteral("✗")).isEmpty()) << lignes.join("\n").toStdString();
    EXPECT_EQ(lignes.filter(QStringLiteral("⚠︎")), QStringList()) << lignes.join("\n").toStdString();

    // Saved as the user would, then read back from the file.
    banc.logic->save();
    banc.desk.clock().advance(banc.logic->delays().saveDone);
    const ProjetDirect::Projet lu = ProjetDirect::ouvrirProjet(QDir(paquet).filePath(QStringLiteral("Alternatives/000/ProjectData")));
    const QHash<qint64, ProjetDirect::MorceauPtr> envis = ProjetDirect::enviParObjet(lu.morceaux);
    QList<std::pair<qint64, ProjetDirect::MorceauPtr>> traks;
    for (const ProjetDirect::MorceauPtr& m : lu.morceaux)
        if (m->est(ProjetDirect::Tag::trak))
            traks << std::pair{ProjetDirect::positionPiste(*m), m};
    std::stable_sort(traks.begin(), traks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Track> relues;
    for (const auto& [position, m] : traks)
        relues << Track{.name = ProjetDirect::nomEnvi(*envis.value(ProjetDirect::enviDePiste(*m))),
                        .kind = ProjetDirect::estTetePile(*m) ? Kind::SummingStack : Kind::Instrument,
                        .level = int(ProjetDirect::niveauPiste(*m))};
    QStringList nomsRelus;
    for (const Track& t : relues)
        nomsRelus << t.name;
    EXPECT_EQ(nomsRelus, noms);
    EXPECT_EQ(piles(relues), attendues);
}
