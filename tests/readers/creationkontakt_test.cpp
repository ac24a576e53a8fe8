/*
 * Tests the creation of patch bundles from instruments. creer reads an instrument file or a given
 * copy and grafts its program into a reference patch's plug-in state through a Gabarit. It writes
 * #Root.cst and data.plist under racine()/vendor/bank/name.patch and returns a Creation holding
 * the outcome, whether fingerprint data adjusted the channel, and the path. A second overload
 * builds a bundle from a saved plug-in state. The fixture writes resources and fingerprint files
 * into a temporary home.
 */
#include "readers/creationkontakt.h"

#include "readers/conteneurkontakt.h"

#include "patches/empreinte.h"

#include "support/kontaktfixtures.h"
#include "support/kontaktgabarit.h"
#include "support/pluginfixtures.h"
#include "support/temphome.h"

#include "library/bibliotheque.h"
#include "library/classeur.h"

#include "platform/plist.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace KontaktRapide;
namespace kx = tt::test::kontakt;
namespace px = tt::test::plugins;
using Motif = Erreur::Motif;
using tt::test::kontakt::echec;

namespace {

// Reads a whole file, giving an empty array when it cannot be opened.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CreationKontakt : public ::testing::Test {
protected:
    // Empreinte caches fingerprint data, so the cache is cleared before and after each test. The
    // reference patch and the other resources are rewritten fresh for every test.
    void SetUp() override
    {
        Empreinte::viderCache();
        ASSERT_TRUE(kx::ecrireRessources(tt::resourcesPath()));
        ASSERT_TRUE(px::writeResources(tt::resourcesPath()));
    }
    void TearDown() override { Empreinte::viderCache(); }

    QString dossierNki() const { return home.home(QStringLiteral("Volumes/Lib/Instruments")); }
    // An open instrument file in the library's folder.
    InstrumentDisque instrument(const QString& nom, const kx::Programme& programme = {}, const QString& famille = QStringLiteral("violon"))
    {
        const QString chemin = home.write(tt::joinPath(dossierNki(), nom + QStringLiteral(".nki")),
                                          kx::instrumentAvecProgramme(programme.octets()));
        return InstrumentDisque{chemin, QStringLiteral("Kontakt"), QStringLiteral("Vendor as scanned"), QStringLiteral("Strings"),
                                nom, famille, false};
    }
    QString racine() const { return Bibliotheque::racineLogic(); }
    // The bundle path expected for vendor Acme and bank Strings.
    QString vers(const QString& nom) const { return tt::joinPath(racine(), QStringLiteral("Acme/Strings/") + nom + QStringLiteral(".patch")); }
    // Replaces the user fingerprint file and clears the cache, so the next creer reads the new
    // list.
    void empreintes(const QList<px::Fingerprint>& liste)
    {
        home.write(Empreinte::fichierUtilisateur(), px::fingerprintFile(liste));
        Empreinte::viderCache();
    }
    void installerJeu(const QString& nom)
    {
        // Installs an articulation set by name under Articulation Settings; a fingerprint whose
        // set is not installed here counts as having none.
        const QString chemin = home.home(QStringLiteral("Music/Audio Music Apps/Articulation Settings/") + nom);
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        ASSERT_TRUE(tt::Plist::writeFile(chemin, QVariantMap{{QStringLiteral("Name"), nom}}, tt::Plist::Format::Xml));
    }

    tt::test::TempHome home;
};

} // namespace

TEST_F(CreationKontakt, WritesThePatchOfAnOpenInstrument)
{
    const Gabarit g = gabarit();
    const InstrumentDisque violons = instrument(QStringLiteral("Violins"));

    const Creation c = creer(violons, QStringLiteral("Acme"), g);
    // Without fingerprint data the patch is written unadjusted at the expected path.
    EXPECT_EQ(c, (Creation{Creation::Issue::ecrit, false, vers(QStringLiteral("Violins"))}));
    EXPECT_TRUE(c.ecrit());

    // The reference's plug-in state, its "vstdata" the grafted state.
    QVariantMap attendu = g.pl();
    // The expected vstdata is the state grafted from the default program, with references resolved
    // against the instrument's folder. The rest of the state is the reference's pl().
    attendu.insert(QStringLiteral("vstdata"), g.etat(kx::Programme{}.octets(), dossierNki()));
    EXPECT_EQ(px::pluginStateOf(c.chemin), attendu);
    const QVariantMap canal = px::channelOf(c.chemin);
    EXPECT_EQ(canal.value(QStringLiteral("Channel_name")).toString(), QStringLiteral("Violins"));
    // The category is written as an empty string.
    EXPECT_EQ(canal.value(QStringLiteral("Channel_chaStrCategory")), QVariant(QString()));
    // Colour and icon come from the family passed to instrument, violon by default.
    EXPECT_EQ(canal.value(QStringLiteral("Channel_seqColorIndex")).toLongLong(), Classeur::couleur(QStringLiteral("violon")));
    EXPECT_EQ(canal.value(QStringLiteral("Track_icon")).toLongLong(), Classeur::icone(QStringLiteral("violon")));
    // Only the vendor folder, the bank folder and the bundle exist under the patch root.
    EXPECT_EQ(px::everything(racine()), (QStringList{QStringLiteral("Acme"), QStringLiteral("Acme/Strings"),
                                                     QStringLiteral("Acme/Strings/Violins.patch"),
                                                     QStringLiteral("Acme/Strings/Violins.patch/#Root.cst"),
                                                     QStringLiteral("Acme/Strings/Violins.patch/data.plist")}));
}

TEST_F(CreationKontakt, ASecondRunSkipsWhatExists)
{
    const Gabarit g = gabarit();
    const InstrumentDisque violons = instrument(QStringLiteral("Violins"));
    ASSERT_TRUE(creer(violons, QStringLiteral("Acme"), g).ecrit());
    const QString bundle = vers(QStringLiteral("Violins"));
    const QByteArray cst = lire(QDir(bundle).filePath(QStringLiteral("#Root.cst")));
    const QByteArray plist = lire(QDir(bundle).filePath(QStringLiteral("data.plist")));
    // The first run's bytes and modification time, kept to show that later runs leave the bundle
    // untouched.
    const QDateTime date = QFileInfo(QDir(bundle).filePath(QStringLiteral("#Root.cst"))).lastModified();

    // The same instrument again, and another file of the same bank and name.
    InstrumentDisque homonyme = instrument(QStringLiteral("Violins copy"));
    homonyme.nom = QStringLiteral("Violins");
    for (const InstrumentDisque& i : {violons, homonyme}) {
        const Creation c = creer(i, QStringLiteral("Acme"), g);
        // Finding the destination taken, creer reports existait and does not adjust.
        EXPECT_EQ(c, (Creation{Creation::Issue::existait, false, bundle}));
        EXPECT_FALSE(c.ecrit());
    }
    // Anything at the destination counts: a file, or a link to nowhere.
    const InstrumentDisque altos = instrument(QStringLiteral("Violas"));
    home.write(vers(QStringLiteral("Violas")), "a file");
    EXPECT_EQ(creer(altos, QStringLiteral("Acme"), g).issue, Creation::Issue::existait);
    const InstrumentDisque celli = instrument(QStringLiteral("Celli"));
    // A dangling symbolic link at the destination counts as existing.
    ASSERT_TRUE(QFile::link(home.home(QStringLiteral("nowhere")), vers(QStringLiteral("Celli"))));
    EXPECT_EQ(creer(celli, QStringLiteral("Acme"), g).issue, Creation::Issue::existait);

    EXPECT_EQ(lire(QDir(bundle).filePath(QStringLiteral("#Root.cst"))), cst);
    EXPECT_EQ(lire(QDir(bundle).filePath(QStringLiteral("data.plist"))), plist);
    EXPECT_EQ(QFileInfo(QDir(bundle).filePath(QStringLiteral("#Root.cst"))).lastModified(), date);
    // Violas and Celli keep the file and the link placed there; only Violins has contents.
    EXPECT_EQ(px::everything(tt::joinPath(racine(), QStringLiteral("Acme/Strings"))),
              (QStringList{QStringLiteral("Celli.patch"), QStringLiteral("Violas.patch"), QStringLiteral("Violins.patch"),
                           QStringLiteral("Violins.patch/#Root.cst"), QStringLiteral("Violins.patch/data.plist")}));
}

TEST_F(CreationKontakt, ACopyIsReadWithReferencesFromTheInstrumentsFolder)
{
    const Gabarit g = gabarit();
    // The instrument's own file is gone; its copy saved again lies elsewhere.
    const kx::Programme programme;
    // The program exists only in the copy, while the described path in dossierNki points to a
    // missing file.
    const QString copie = home.write(home.home(QStringLiteral("Resaved/Violins.nki")), kx::instrumentAvecProgramme(programme.octets()));
    const InstrumentDisque violons{tt::joinPath(dossierNki(), QStringLiteral("Violins.nki")), QStringLiteral("Kontakt"), {},
                                   QStringLiteral("Strings"), QStringLiteral("Violins"), QStringLiteral("violon"), false};

    // Without a copy, creer reads the described path and fails as illisible.
    EXPECT_EQ(echec([&] { creer(violons, QStringLiteral("Acme"), g); }), Motif::illisible);
    const Creation c = creer(violons, QStringLiteral("Acme"), g, copie);
    ASSERT_TRUE(c.ecrit());
    const QByteArray etat = px::pluginStateOf(c.chemin).value(QStringLiteral("vstdata")).toByteArray();
    // With the copy, the bytes come from it, but references are still resolved against the
    // instrument's folder. The next check shows that the folder used changes the state.
    EXPECT_EQ(etat, g.etat(programme.octets(), dossierNki()));
    EXPECT_NE(etat, g.etat(programme.octets(), home.home(QStringLiteral("Resaved"))));
}

TEST_F(CreationKontakt, DestinationCleansNamesAndTakesTheVendorGiven)
{
    const InstrumentDisque i{QStringLiteral("/x.nki"), QStringLiteral("Kontakt"), QStringLiteral("Scanned Vendor"),
                             QStringLiteral(" Bank: Two "), QStringLiteral("..Long/Short.."), {}, false};
    // Slashes and colons become dashes, the bank is trimmed, and dots around the name are dropped.
    // The vendor is the argument, not the scanned one, and an empty vendor becomes "Sans nom".
    EXPECT_EQ(destination(i, QStringLiteral("A/B")),
              tt::joinPath(racine(), QStringLiteral("A-B/Bank- Two/Long-Short.patch")));
    EXPECT_EQ(destination(i, QString()), tt::joinPath(racine(), QStringLiteral("Sans nom/Bank- Two/Long-Short.patch")));
}

TEST_F(CreationKontakt, AdjustedOnlyWhenTheFingerprintSetsGainOrArticulationSet)
{
    // Only "Strings Set.plist" is installed; "Absent.plist" never is.
    installerJeu(QStringLiteral("Strings Set.plist"));
    // Fingerprints keyed by bank/name, each with a gain, an articulation set file and corrections.
    empreintes({
        {QStringLiteral("Strings/Gain Violins"), -4.5, {}, {}},
        {QStringLiteral("Strings/Set Violins"), {}, QStringLiteral("Strings Set.plist"), {}},
        {QStringLiteral("Strings/Missing Set Violins"), {}, QStringLiteral("Absent.plist"), {}},
        {QStringLiteral("Strings/Corrections Violins"), {}, {}, {{1, 2.0}}},
        {QStringLiteral("Strings/Gain Missing Set Violins"), -1.0, QStringLiteral("Absent.plist"), {}},
    });
    const Gabarit g = gabarit();
    struct Cas {
        QString nom;
        bool ajuste;
        bool jeu;  // the channel carries an articulation set
        bool gain; // the strip grew by a Gain plug-in
    };
    // A gain or an installed set makes the channel adjusted. A missing set alone, corrections
    // alone or an unknown name do not. A gain with a missing set adjusts through the gain only,
    // with no articulation.
    const QList<Cas> cas = {
        {QStringLiteral("Gain Violins"), true, false, true},
        {QStringLiteral("Set Violins"), true, true, false},
        {QStringLiteral("Missing Set Violins"), false, false, false},
        {QStringLiteral("Corrections Violins"), false, false, false},
        {QStringLiteral("Gain Missing Set Violins"), true, false, true},
        {QStringLiteral("Unknown Violins"), false, false, false},
    };
    // The strip size without any Gain plug-in, taken from an instrument with no fingerprint, as
    // the baseline for the size check.
    const qint64 sansGain = [&] {
        const Creation c = creer(instrument(QStringLiteral("Reference Violins")), QStringLiteral("Acme"), g);
        return lire(QDir(c.chemin).filePath(QStringLiteral("#Root.cst"))).size();
    }();
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom.toStdString());
        const Creation c = creer(instrument(k.nom), QStringLiteral("Acme"), g);
        ASSERT_TRUE(c.ecrit());
        EXPECT_EQ(c.ajuste, k.ajuste);
        EXPECT_EQ(px::channelOf(c.chemin).contains(QStringLiteral("Channel_articulation")), k.jeu);
        // A larger #Root.cst than the baseline shows that a Gain plug-in was added to the strip.
        EXPECT_EQ(lire(QDir(c.chemin).filePath(QStringLiteral("#Root.cst"))).size() > sansGain, k.gain);
        EXPECT_EQ(px::channelOf(c.chemin).value(QStringLiteral("Channel_chaStrCategory")), QVariant(QString()));
    }
}

TEST_F(CreationKontakt, FailuresLeaveNothingBehind)
{
    const Gabarit g = gabarit();
    const QString refCst = QDir(reference()).filePath(QStringLiteral("#Root.cst"));
    const QString refPlist = QDir(reference()).filePath(QStringLiteral("data.plist"));
    // The reference files' original bytes, compared after each case to show that restoring them
    // works.
    const QByteArray cstOrigine = lire(refCst);
    const QByteArray plistOrigine = lire(refPlist);

    kx::Programme sans4B;
    // A program without the 0x4B record, which creer refuses as structureInstrument.
    sans4B.avec4B = false;
    struct Cas {
        const char* nom;
        std::function<InstrumentDisque()> preparer;
        Motif motif;
    };
    const QList<Cas> cas = {
        {"missing instrument file", [&] { return InstrumentDisque{tt::joinPath(dossierNki(), QStringLiteral("Gone.nki")), {}, {}, QStringLiteral("Strings"), QStringLiteral("Gone"), {}, false}; },
         Motif::illisible},
        {"older container", [&] {
             InstrumentDisque i = instrument(QStringLiteral("Old"));
             home.write(i.chemin, QByteArray::fromHex("7f a8 90 12") + QByteArray(300, '\0'));
             return i;
         },
         Motif::ancienFormat},
        {"protected program", [&] {
             InstrumentDisque i = instrument(QStringLiteral("Locked"));
             // A program made of 0x9c bytes only is refused as banqueProtegee.
             home.write(i.chemin, kx::instrumentAvecProgramme(QByteArray(3000, '\x9c')));
             return i;
         },
         Motif::banqueProtegee},
        {"no record 0x4B", [&] { return instrument(QStringLiteral("No refs"), sans4B); }, Motif::structureInstrument},
        {"reference strip without a plug-in state", [&] {
             // Replaces the reference strip with one lacking a plug-in state; from an instrument
             // this gives Motif::gabarit.
             home.write(refCst, px::strip(257, 14));
             return instrument(QStringLiteral("No state"));
         },
         Motif::gabarit},
        {"reference channel list unreadable", [&] {
             // An unreadable reference channel list surfaces as ecriturePatch.
             home.write(refPlist, "not a property list");
             return instrument(QStringLiteral("No plist"));
         },
         Motif::ecriturePatch},
        {"no reference patch", [&] {
             // With the reference patch gone, creer reports gabaritIntrouvable.
             QDir(reference()).removeRecursively();
             return instrument(QStringLiteral("No reference"));
         },
         Motif::gabaritIntrouvable},
        {"vendor folder linked outside the patch folder", [&] {
             QDir().mkpath(home.home(QStringLiteral("Elsewhere")));
             QDir().mkpath(racine());
             // Acme becomes a link to a folder outside the patch root, and writing through it
             // fails as ecriturePatch.
             EXPECT_TRUE(QFile::link(home.home(QStringLiteral("Elsewhere")), tt::joinPath(racine(), QStringLiteral("Acme"))));
             return instrument(QStringLiteral("Linked"));
         },
         Motif::ecriturePatch},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const InstrumentDisque i = c.preparer();
        EXPECT_EQ(echec([&] { creer(i, QStringLiteral("Acme"), g); }), c.motif);
        // Nothing in the patch folder but the link of the last case; nothing outside it.
        const QStringList reste = px::everything(racine());
        // The link from the last case is the only entry that may remain.
        EXPECT_TRUE(reste.isEmpty() || reste == QStringList{QStringLiteral("Acme")}) << reste.join(u',').toStdString();
        EXPECT_TRUE(px::everything(home.home(QStringLiteral("Elsewhere"))).isEmpty());
        // Rewriting the resources undoes any damage a case did to the reference, so the next case
        // starts from the originals.
        ASSERT_TRUE(kx::ecrireRessources(tt::resourcesPath()));
        EXPECT_EQ(lire(refCst), cstOrigine);
        EXPECT_EQ(lire(refPlist), plistOrigine);
    }
}

TEST_F(CreationKontakt, PatchFromAHostedState)
{
    // Arbitrary state bytes, expected back verbatim as vstdata.
    const QByteArray etat = QByteArray("state saved by the hosted Kontakt").repeated(10);
    const Patch patch(QStringLiteral("/lib/Horns.nki"), QStringLiteral("Acme"), QStringLiteral("Brass"), QStringLiteral("Horns"),
                      QStringLiteral("cor"), 5, {}, QStringLiteral("Kontakt"), QStringLiteral("/lib/Horns.nki"));
    // The gain for Brass/Horns makes this patch adjusted.
    empreintes({{QStringLiteral("Brass/Horns"), -2.0, {}, {}}});

    const Creation c = creer(patch, etat);
    const QString bundle = tt::joinPath(racine(), QStringLiteral("Acme/Brass/Horns.patch"));
    EXPECT_EQ(c, (Creation{Creation::Issue::ecrit, true, bundle}));
    EXPECT_EQ(px::pluginStateOf(bundle).value(QStringLiteral("vstdata")).toByteArray(), etat);
    const QVariantMap canal = px::channelOf(bundle);
    EXPECT_EQ(canal.value(QStringLiteral("Channel_chaStrCategory")), QVariant(QString()));
    EXPECT_EQ(canal.value(QStringLiteral("Channel_name")).toString(), QStringLiteral("Horns"));
    EXPECT_EQ(canal.value(QStringLiteral("Track_icon")).toLongLong(), Classeur::icone(QStringLiteral("cor")));
    const QByteArray cst = lire(QDir(bundle).filePath(QStringLiteral("#Root.cst")));

    // An existing destination gives existait, and the other state is not written.
    EXPECT_EQ(creer(patch, QByteArray("another state")), (Creation{Creation::Issue::existait, false, bundle}));
    EXPECT_EQ(lire(QDir(bundle).filePath(QStringLiteral("#Root.cst"))), cst);

    // A reference strip without a plug-in state, or no reference: nothing written.
    Patch autre = patch;
    autre.name = QStringLiteral("Trumpets");
    home.write(QDir(reference()).filePath(QStringLiteral("#Root.cst")), px::strip(257, 14));
    // In this overload, a reference strip without a plug-in state gives ecriturePatch, not
    // Motif::gabarit.
    EXPECT_EQ(echec([&] { creer(autre, etat); }), Motif::ecriturePatch);
    QDir(reference()).removeRecursively();
    EXPECT_EQ(echec([&] { creer(autre, etat); }), Motif::gabaritIntrouvable);
    // The failed calls left nothing beside the Horns bundle.
    EXPECT_EQ(px::everything(tt::joinPath(racine(), QStringLiteral("Acme/Brass"))),
              (QStringList{QStringLiteral("Horns.patch"), QStringLiteral("Horns.patch/#Root.cst"), QStringLiteral("Horns.patch/data.plist")}));
}
