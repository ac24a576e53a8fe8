/*
 * Exercises creerOrchestral from end to end: each test writes one or more skeleton packages into
 * the user skeleton folder of a temporary home, writes patch bundles, runs the build into a
 * destination package and then reads that package back. The fixture's relire flattens the written
 * project data into instrument tracks in chunk order. It pairs each Trak with its Envi through
 * enviParObjet to get a name, and checks whether that Envi's key is named by any chunk tagged
 * aucu. Tests compare names with levels, flags and positions, along with the Bilan summary and the
 * JSON description written at the package root. The last test drives fiche and ecrireFiche
 * directly.
 */
#include "project/bilan.h"
#include "project/fiche.h"
#include "project/orchestral.h"
#include "project/pistes.h"
#include "project/projectdata.h"
#include "project/squelettes.h"

#include "platform/localisation.h"
#include "platform/roots.h"

#include "support/logicfixtures.h"
#include "support/temphome.h"
#include "support/guards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace ProjetDirect;
namespace fx = tt::test::logic;

namespace {

// One instrument track as read back, in chunk order.
struct Lu {
    QString nom;
    // Nesting depth from niveauPiste: 0 for a top-level stack head, 1 for a sub-stack head or
    // reserve child, 2 for its members.
    int niveau = 0;
    // Position stored in the Trak; a correct build numbers tracks 0, 1, 2… in chunk order.
    qint64 position = 0;
    // Set from bit 0x04 of body byte 3, the bit the build uses to mark a track as set aside.
    bool deCote = false;
    // The whole byte is kept so that tests can mask 0x80 and 0x40 separately.
    quint8 pile = 0; // body byte 40
    // True only when the track has an Envi, that Envi yields a key, and some aucu chunk carries
    // the same key.
    bool chargee = false;
};

class Orchestral : public ::testing::Test {
protected:
    // Every skeleton in these tests is written here, so removing this folder leaves a run without
    // any skeleton.
    QString dossierUtilisateur() const { return tt::homePath("Music/Logic/Squelette orchestral"); }

    // Writes the orchestral fixture skeleton, shaped by spec, as package nom and returns the
    // package path.
    QString squelette(const QString& nom, const fx::SkeletonSpec& spec = {})
    {
        return fx::orchestralSkeleton(spec).writePackage(dossierUtilisateur(), nom);
    }

    // Writes a patch bundle under the temporary Patches folder and wraps it with publisher
    // "Éditeur" and the given family and bank.
    Patch patch(const QString& nom, const QString& famille, const QString& banque, const fx::PatchSpec& spec = {})
    {
        const QString bundle = fx::writePatch(home.home("Patches"), nom, spec);
        return Patch(bundle, "Éditeur", banque, nom, famille, 1);
    }
    // Builds n patches named prefix plus counter, each with a single plugin state; for example,
    // lot("Vln", 3, …) yields "Vln 1", "Vln 2" and "Vln 3".
    QList<Patch> lot(const QString& prefixe, int n, const QString& famille, const QString& banque)
    {
        QList<Patch> res;
        for (int i = 1; i <= n; ++i)
            res << patch(QStringLiteral("%1 %2").arg(prefixe).arg(i), famille, banque, {.plugins = {2}});
        return res;
    }

    // Path of the project data file inside a package, joined with kDonneesProjet.
    static QString donnees(const QString& package) { return QDir(package).filePath(QLatin1String(kDonneesProjet)); }

    static QList<Lu> relire(const QString& package)
    {
        const Projet projet = ouvrirProjet(donnees(package));
        const QHash<qint64, MorceauPtr> envis = enviParObjet(projet.morceaux);
        const Libres libres = pistesLibres(projet.morceaux);
        // Keys of strips that an aucu chunk names; an Envi whose key is here counts as loaded.
        QSet<qint64> utilisees;
        for (const MorceauPtr& m : projet.morceaux)
            if (m->est(Tag::aucu))
                utilisees.insert(numeroTranche(*m));
        QList<Lu> res;
        for (const MorceauPtr& m : projet.morceaux) {
            // Audio and other non-instrument Traks are left out, so list indices match only
            // instrument tracks.
            if (!estPisteInstrument(*m))
                continue;
            const MorceauPtr envi = envis.value(enviDePiste(*m));
            Lu lu;
            // A Trak whose Envi is missing reads back with an empty name rather than being
            // dropped.
            lu.nom = envi ? nomEnvi(*envi) : QString();
            lu.niveau = int(niveauPiste(*m));
            lu.position = positionPiste(*m);
            lu.deCote = quint8(m->corps.at(3)) & 0x04;
            lu.pile = quint8(m->corps.at(40));
            lu.chargee = envi && cleEnvi(*envi) && utilisees.contains(*cleEnvi(*envi));
            res << lu;
        }
        return res;
    }

    // Returns the first track with that exact name, or -1 when there is none, so duplicate names
    // always resolve to the earliest one.
    static qsizetype indice(const QList<Lu>& pistes, const QString& nom)
    {
        for (qsizetype i = 0; i < pistes.size(); ++i)
            if (pistes[i].nom == nom)
                return i;
        return -1;
    }

    tt::test::TempHome home;
};

} // namespace

TEST_F(Orchestral, WritesEveryPatchInItsFamilyStack)
{
    // There is a single default skeleton, so bilan.squelette can only be this one.
    squelette("Squelette orchestral 1");
    const QString dest = home.home("Film.logicx");
    // Seven patches in three families across three banks, plus an eighth entry that is not a patch
    // bundle; the test expects the eighth to be skipped and reported under ignores by its name
    // "Disque".
    const QList<Patch> choix = lot("Vln", 3, "violon", "Alpha") + lot("Vc", 2, "violoncelle", "Beta")
                               + lot("Cor", 2, "cor", "Gamma")
                               + QList<Patch>{Patch("/Volumes/X/i.nki", "E", "B", "Disque", "violon", 1, {}, "Kontakt")};
    // With the last flag false, the description below records couleurVides as -1.
    const Bilan bilan = creerOrchestral(choix, dest, false);

    // Only the seven written patches count; the skipped entry is absent from pistes.
    EXPECT_EQ(bilan.pistes, 7);
    EXPECT_EQ(bilan.ignores, QStringList{"Disque"});
    EXPECT_TRUE(bilan.pleines.empty());
    EXPECT_TRUE(bilan.sansSousPile.empty());
    EXPECT_EQ(bilan.empruntees, 0);
    EXPECT_EQ(bilan.reserve, QStringLiteral("Réserve"));
    EXPECT_EQ(bilan.squelette, QStringLiteral("Squelette orchestral 1"));
    EXPECT_TRUE(bilan.restes.isEmpty());

    const QList<Lu> pistes = relire(dest);
    // 11 stacks × (1 + 2 × 5 + 1) + reserve 3 + stems 12.
    ASSERT_EQ(pistes.size(), 11 * 12 + 3 + 12);
    // With 147 tracks, positions must run from 0 to 146 with no gap, exactly in chunk order.
    for (qsizetype i = 0; i < pistes.size(); ++i)
        EXPECT_EQ(pistes[i].position, i) << i;

    // Formats a slice as "name/level" strings so that a stack's shape is compared in one
    // assertion.
    const auto noms = [&](qsizetype debut, qsizetype n) {
        QStringList res;
        for (qsizetype i = debut; i < debut + n; ++i)
            res << QStringLiteral("%1/%2").arg(pistes[i].nom).arg(pistes[i].niveau);
        return res;
    };
    // Strings: two sub-stacks named after the banks, each holding only its patches.
    EXPECT_EQ(noms(0, 8), (QStringList{"Cordes/0", "Alpha/1", "Vln 1/2", "Vln 2/2", "Vln 3/2", "Beta/1", "Vc 1/2",
                                       "Vc 2/2"}));
    // Brass gets one sub-stack "Gamma" holding both horns, at indices 8 to 11.
    EXPECT_EQ(noms(8, 4), (QStringList{"Cuivres/0", "Gamma/1", "Cor 1/2", "Cor 2/2"}));
    // These are the seven patch tracks (three violins, two cellos, two horns); the sub-stack heads
    // at indices 1, 5 and 9 are not checked.
    for (qsizetype i : {2, 3, 4, 6, 7, 10, 11})
        EXPECT_TRUE(pistes[i].chargee) << i;
    // Then the reserve with everything left unused beneath it.
    EXPECT_EQ(noms(12, 4), (QStringList{"Réserve/0", "Réserve 1/1", "Réserve 2/1", "Cordes 1.4/1"}));
    // The woodwind family received no patch, so its stack sits under the reserve and every level
    // rises by one: the head at 1, its sub-stack at 2, its member at 3.
    const qsizetype bois = indice(pistes, "Bois");
    ASSERT_GT(bois, 12);
    EXPECT_EQ(pistes[bois].niveau, 1);
    EXPECT_EQ(pistes[bois + 1].nom, QStringLiteral("Sous-pile 2.1"));
    EXPECT_EQ(pistes[bois + 1].niveau, 2);
    EXPECT_EQ(pistes[bois + 2].niveau, 3);
    // The stems folder comes last, unchanged; stems of families without patches are
    // set aside, and nothing is flagged while there is a reserve.
    const qsizetype stems = indice(pistes, "Stems");
    // The stems folder and its 11 stems are the last 12 tracks, so the folder sits at index 147 −
    // 12 = 135.
    EXPECT_EQ(stems, pistes.size() - 12);
    EXPECT_FALSE(pistes[indice(pistes, "Stem Cordes")].deCote);
    EXPECT_FALSE(pistes[indice(pistes, "Stem Cuivres")].deCote);
    EXPECT_TRUE(pistes[indice(pistes, "Stem Bois")].deCote);
    EXPECT_TRUE(pistes[indice(pistes, "Stem Sound design")].deCote);
    EXPECT_FALSE(pistes[indice(pistes, "Cordes 1.4")].deCote);
    // Stack main tracks lose bit 0x80 of byte 40 and keep 0x40.
    EXPECT_EQ(pistes[0].pile & 0xC0, 0x40);
    // Member tracks keep bit 0x80 of byte 40; only stack main tracks lose it.
    EXPECT_EQ(pistes[2].pile & 0x80, 0x80);

    // The file's length field, and its description.
    QFile f(donnees(dest));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    // The 64-bit value at byte 16 must equal the file size minus 24, so a 1024-byte file must
    // carry 1000 there after the tracks were added.
    EXPECT_EQ(u64(octets, 16), quint64(octets.size() - 24));
    // If the file cannot be opened, the lambda returns empty bytes and the object is empty, so the
    // checks below fail instead of crashing.
    const QJsonObject fiche = QJsonDocument::fromJson([&] {
                                  QFile j(QDir(dest).filePath("TesmoraTemplate.json"));
                                  j.open(QIODevice::ReadOnly);
                                  return j.readAll();
                              }())
                                  .object();
    // One entry per written patch; the first one shows the family as the label "Cordes" and not
    // the raw "violon".
    EXPECT_EQ(fiche.value("pistes").toArray().size(), 7);
    EXPECT_EQ(fiche.value("pistes").toArray().first().toObject(),
              (QJsonObject{{"nom", "Vln 1"}, {"famille", "Cordes"}, {"editeur", "Éditeur"}, {"banque", "Alpha"}}));
    EXPECT_EQ(fiche.value("squelette").toString(), QStringLiteral("Squelette orchestral 1"));
    EXPECT_EQ(fiche.value("reserve").toString(), QStringLiteral("Réserve"));
    EXPECT_EQ(fiche.value("couleurVides").toInt(), -1);
    // The first emptied track is the leftover strings member seen under the reserve above.
    EXPECT_EQ(fiche.value("vides").toArray().first().toString(), QStringLiteral("Cordes 1.4"));
}

TEST_F(Orchestral, WithoutReserveUnusedTracksEndFlaggedAtTheBottom)
{
    // Three families with one two-member sub-stack each, and neither a reserve nor a stems folder.
    squelette("Squelette orchestral", {.families = 3, .subStacks = 1, .membersPerSubStack = 2, .reserve = false,
                                       .stemFolder = false});
    const QString dest = home.home("Film.logicx");
    // The last flag is true here; the description then records couleurVides as 71.
    const Bilan bilan = creerOrchestral(lot("Fl", 1, "flute", "Alpha"), dest, true);
    EXPECT_EQ(bilan.reserve, QString());
    const QList<Lu> pistes = relire(dest);
    QStringList noms;
    for (const Lu& p : pistes)
        noms << QStringLiteral("%1/%2%3").arg(p.nom).arg(p.niveau).arg(p.deCote ? "*" : "");
    // The woodwind stack takes the only patch; its unused member and direct track end up at level
    // 0, and every unused track of the other families is flagged with "*".
    EXPECT_EQ(noms, (QStringList{"Bois/0", "Alpha/1", "Fl 1/2", "Bois 1.2/0*", "Bois direct 1/0*", "Cordes/0*",
                                 "Sous-pile 0.1/1*", "Cordes 1.1/2*", "Cordes 1.2/2*", "Cordes direct 1/1*",
                                 "Cuivres/0*", "Sous-pile 1.1/1*", "Cuivres 1.1/2*", "Cuivres 1.2/2*",
                                 "Cuivres direct 1/1*"}));
    QFile j(QDir(dest).filePath("TesmoraTemplate.json"));
    ASSERT_TRUE(j.open(QIODevice::ReadOnly));
    const QJsonObject fiche = QJsonDocument::fromJson(j.readAll()).object();
    EXPECT_EQ(fiche.value("reserve").toString(), QString());
    // Twelve flagged tracks: two from the woodwinds plus five for each of strings and brass (head,
    // sub-stack, two members, direct track).
    EXPECT_EQ(fiche.value("vides").toArray().size(), 12);
    EXPECT_EQ(fiche.value("couleurVides").toInt(), 71);
}

TEST_F(Orchestral, BorrowedSubStackHeadTakesTheFamilyRouting)
{
    // The builder is kept so that strip bytes can be edited before the package is written.
    fx::ProjectBuilder b = fx::orchestralSkeleton({.families = 3, .subStacks = 1, .membersPerSubStack = 2, .stemFolder = false});
    // Track 1 is the strings' sub-stack head: its strip is the stack's model.
    QByteArray& modele = b.tracks()[1].strip->corps;
    // Marks the routing bytes 92 and 93, and the 16 bytes starting 32 from the end, with
    // recognisable values.
    modele[92] = 0x11;
    modele[93] = 0x22;
    for (int i = 0; i < 16; ++i)
        modele[modele.size() - 32 + i] = char(0xA0 + i);
    // The 18 routing bytes the borrowed head is expected to receive: 2 from offset 92 plus 16 from
    // the tail.
    const QByteArray sortie = modele.mid(92, 2) + modele.right(32).left(16);
    const QByteArray avant = b.tracks()[6].strip->corps; // the brass sub-stack head
    b.writePackage(dossierUtilisateur(), "Squelette orchestral");

    const QString dest = home.home("Film.logicx");
    // Strings get two banks but the skeleton has only one strings sub-stack, so "Beta" has to
    // borrow another family's sub-stack head, and empruntees counts that one borrow.
    const Bilan bilan = creerOrchestral(lot("Vln", 1, "violon", "Alpha") + lot("Vc", 1, "violoncelle", "Beta"), dest, false);
    EXPECT_EQ(bilan.empruntees, 1);
    EXPECT_TRUE(bilan.sansSousPile.empty());

    const Projet projet = ouvrirProjet(donnees(dest));
    const Libres libres = pistesLibres(projet.morceaux);
    MorceauPtr tete;
    // Finds Beta's Envi among the keyed Envis, then the auco chunk whose strip number equals that
    // Envi's key.
    for (const MorceauPtr& envi : libres.env)
        if (nomEnvi(*envi) == u"Beta")
            for (const MorceauPtr& m : projet.morceaux)
                if (m->est(Tag::auco) && numeroTranche(*m) == *cleEnvi(*envi))
                    tete = m;
    ASSERT_TRUE(tete);
    // Only the routing bytes come from the strings model.
    EXPECT_EQ(tete->corps.mid(92, 2) + tete->corps.right(32).left(16), sortie);
    // Everything else of its strip is its own.
    EXPECT_EQ(tete->corps.left(92), avant.left(92));
    // The strip keeps its own length even though its tail bytes were overwritten.
    EXPECT_EQ(tete->corps.size(), avant.size());
    QStringList noms;
    for (const Lu& p : relire(dest))
        noms << QStringLiteral("%1/%2").arg(p.nom).arg(p.niveau);
    // The borrowed head now sits inside the strings stack at level 1, right after Alpha and its
    // member.
    EXPECT_EQ(noms.mid(0, 5), (QStringList{"Cordes/0", "Alpha/1", "Vln 1/2", "Beta/1", "Vc 1/2"}));
}

TEST_F(Orchestral, TriesTheNextSkeletonWhenABankHasNoSubStack)
{
    // The first skeleton has no sub-stacks at all: the bank goes onto direct tracks.
    squelette("Squelette orchestral 1", {.subStacks = 0, .directs = 3});
    // A default skeleton with sub-stacks, tried after the first one fails.
    squelette("Squelette orchestral 2");
    const QString dest = home.home("Film.logicx");
    Bilan bilan = creerOrchestral(lot("Vln", 2, "violon", "Alpha"), dest, false);
    // The first skeleton is passed over because its bank had no sub-stack.
    EXPECT_EQ(bilan.squelette, QStringLiteral("Squelette orchestral 2"));
    EXPECT_TRUE(bilan.sansSousPile.empty());
    // Index 1 is the sub-stack head, which is named after the bank.
    EXPECT_EQ(relire(dest)[1].nom, QStringLiteral("Alpha"));

    // When the last one fails the same way, its project is kept.
    QDir(dossierUtilisateur()).removeRecursively();
    squelette("Squelette orchestral 1", {.subStacks = 0, .directs = 3});
    squelette("Squelette orchestral 3", {.subStacks = 0, .directs = 3});
    const QString dest2 = home.home("Film 2.logicx");
    bilan = creerOrchestral(lot("Vln", 2, "violon", "Alpha"), dest2, false);
    // The last skeleton tried, "3", is the one kept; its missing sub-stack is reported through
    // sansSousPile while both patches are still written.
    EXPECT_EQ(bilan.squelette, QStringLiteral("Squelette orchestral 3"));
    EXPECT_EQ(bilan.sansSousPile, std::set<QString>{"Alpha"});
    EXPECT_EQ(bilan.pistes, 2);
    EXPECT_TRUE(QFileInfo::exists(donnees(dest2)));
}

TEST_F(Orchestral, FailuresRemoveOnlyWhatTheRunCreated)
{
    const QString dest = home.home("Film.logicx");
    // The home holds no skeleton yet, so even an empty patch list fails with Erreur::squelette.
    try {
        creerOrchestral({}, dest, false);
        ADD_FAILURE() << "no error";
    } catch (const Erreur& e) {
        EXPECT_EQ(e, Erreur::squelette());
    }

    // Names the case, prepares the skeleton folder and holds the error the run must throw.
    struct Cas {
        const char* nom;
        std::function<void(const QString& dossier)> faire;
        Erreur attendue;
    };
    const QList<Cas> cas = {
        {"gnoS",
         [&](const QString& dossier) {
             // Project data made of 80 filler bytes, which must be rejected as unreadable.
             home.write(QDir(dossier).filePath("Squelette orchestral.logicx/Alternatives/000/ProjectData"),
                        QByteArray(80, 'x'));
         },
         Erreur::illisible("gnoS")},
        {"piles",
         [](const QString& dossier) {
             // Three plain tracks followed by a reserve stack, a layout the test expects to be
             // rejected.
             fx::ProjectBuilder b;
             b.addTracks(3);
             b.addStack("Réserve", {"a"});
             b.writePackage(dossier, "Squelette orchestral");
         },
         Erreur::illisible("piles")},
        {"ordre",
         [](const QString& dossier) {
             fx::ProjectBuilder b;
             // A level-2 track directly after a level-0 stack head, ahead of any level-1
             // sub-stack, breaks the nesting order.
             b.addTrack("Cordes", {.stackMain = true});
             b.addTrack("trop tôt", {.level = 2});
             b.addStack("SP", {"a", "b"}, 1);
             b.writePackage(dossier, "Squelette orchestral");
         },
         Erreur::illisible("ordre des pistes (4/5)")},
        // Project data reached through a link: never written, the link's target kept.
        {"lien",
         [&](const QString& dossier) {
             // A valid skeleton is written outside the skeleton folder, and its Alternatives
             // directory is linked in.
             const QString ailleurs = fx::orchestralSkeleton({.families = 1}).writePackage(home.home("Ailleurs"), "Cible");
             QDir().mkpath(QDir(dossier).filePath("Squelette orchestral.logicx"));
             QFile::link(QDir(ailleurs).filePath("Alternatives"),
                         QDir(dossier).filePath("Squelette orchestral.logicx/Alternatives"));
         },
         Erreur::illisible("ProjectData")},
    };
    // Each case starts from an empty folder, and a failed run must leave no destination package
    // behind.
    for (const Cas& c : cas) {
        QDir(dossierUtilisateur()).removeRecursively();
        c.faire(dossierUtilisateur());
        try {
            creerOrchestral(lot("Vln", 1, "violon", "Alpha"), dest, false);
            ADD_FAILURE() << c.nom << ": no error";
        } catch (const Erreur& e) {
            EXPECT_EQ(e, c.attendue) << c.nom << ": " << e.description().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(dest)) << c.nom;
    }
    // The link's target still has exactly the fixture's size, so its project data was not
    // rewritten.
    EXPECT_EQ(QFileInfo(home.home("Ailleurs/Cible.logicx/Alternatives/000/ProjectData")).size(),
              fx::orchestralSkeleton({.families = 1}).bytes().size());

    // A project already there is refused and left whole.
    QDir(dossierUtilisateur()).removeRecursively();
    squelette("Squelette orchestral");
    // The destination already holds project data, so the run must throw ErreurFichier and leave
    // "mine" intact.
    const QString mien = home.write(QDir(dest).filePath("Alternatives/000/ProjectData"), "mine");
    EXPECT_THROW(creerOrchestral(lot("Vln", 1, "violon", "Alpha"), dest, false), ErreurFichier);
    QFile f(mien);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "mine");
}

TEST(Fiche, SortedKeysAndLocalisedFamilies)
{
    tt::test::TempHome home;
    Bilan bilan;
    // Only duree and squelette are set; the other Bilan fields keep their defaults.
    bilan.duree = 0.25;
    bilan.squelette = "Squelette orchestral 2";
    // Its shown bank is "Shown", but the description is expected to report "Origin" for it.
    const Patch p("/p/V.patch", "Ed", "Shown", "V", "violon", 1, {}, "patch", {}, false, "Origin");
    // An empty bank with family "flute", expected to come out as the label "Bois".
    const Patch q("/p/W.patch", "Ed", "", "W", "flute", 1);
    const QDateTime quand(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);

    // Called with no patches and the flag false; the empty string in vides must be kept as it is.
    const QJsonObject vide = fiche(bilan, {}, {"x", ""}, false, quand);
    // QJsonObject::keys returns sorted keys, so this pins the exact key set.
    EXPECT_EQ(vide.keys(), (QStringList{"couleurVides", "cree", "duree", "fait", "pistes", "reserve", "sousPiles",
                                        "squelette", "version", "vides"}));
    EXPECT_EQ(vide.value("pistes").toArray(), QJsonArray());
    EXPECT_EQ(vide.value("reserve").toString(), QString());
    EXPECT_EQ(vide.value("vides").toArray(), (QJsonArray{"x", ""}));
    // The creation instant is written as UTC ISO text ending in "Z".
    EXPECT_EQ(vide.value("cree").toString(), QStringLiteral("2026-03-04T05:06:07Z"));
    EXPECT_EQ(vide.value("version").toInt(), 2);
    EXPECT_EQ(vide.value("sousPiles").toBool(), true);
    // The default true means that a missing "fait" key would fail this check.
    EXPECT_EQ(vide.value("fait").toBool(true), false);
    EXPECT_EQ(vide.value("duree").toDouble(), 0.25);

    // Written with the flag true, which is why couleurVides reads back as 71 below.
    ASSERT_TRUE(ecrireFiche(home.home("P.logicx"), fiche(bilan, {p, q}, {}, true, quand)));
    QFile f(home.home("P.logicx/TesmoraTemplate.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    // The file is indented over several lines rather than written compactly.
    EXPECT_TRUE(texte.contains('\n'));
    qsizetype avant = -1;
    // Each key must appear after the previous one in the text, so nested track keys sort between
    // "pistes" and "reserve".
    for (const char* cle : {"\"couleurVides\"", "\"cree\"", "\"duree\"", "\"fait\"", "\"pistes\"", "\"banque\"",
                            "\"editeur\"", "\"famille\"", "\"nom\"", "\"reserve\"", "\"sousPiles\"", "\"squelette\"",
                            "\"version\"", "\"vides\""}) {
        const qsizetype ici = texte.indexOf(QLatin1String(cle));
        EXPECT_GT(ici, avant) << cle;
        avant = ici;
    }
    const QJsonObject relu = QJsonDocument::fromJson(texte.toUtf8()).object();
    EXPECT_EQ(relu.value("couleurVides").toInt(), 71);
    const QJsonArray pistes = relu.value("pistes").toArray();
    EXPECT_EQ(pistes[0].toObject().value("banque").toString(), QStringLiteral("Origin"));
    EXPECT_EQ(pistes[1].toObject().value("banque").toString(), QString());
    EXPECT_EQ(pistes[1].toObject().value("famille").toString(), QStringLiteral("Bois"));

    // The family label follows the interface language of the moment.
    QString anglais;
    {
        // The language guard switches the interface language only until the end of this block.
        tt::test::Language en("en");
        anglais = fiche(bilan, {p}, {}, false, quand).value("pistes").toArray()[0].toObject().value("famille").toString();
    }
    EXPECT_EQ(anglais, QStringLiteral("Strings"));
    // Once the guard is gone, the same call gives the French label again.
    EXPECT_EQ(fiche(bilan, {p}, {}, false, quand).value("pistes").toArray()[0].toObject().value("famille").toString(),
              QStringLiteral("Cordes"));
}
