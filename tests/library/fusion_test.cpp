/*
 * Tests for `Bibliotheque::fusionner`, which puts the Logic patches first, unchanged, and appends
 * the disk instruments of the index installed for each test. It hides any instrument whose name
 * key matches a Logic patch and sets the fingerprint flags. It also tests the bank renames stored
 * in the noms-banques file, applied by `appliquerNomsBanques` and changed by `renommerBanque`, and
 * checks that `refusionner` gives what a fresh load from the caches gives.
 */
#include "library/bibliotheque.h"
#include "library/dossiers.h"
#include "library/patchesapple.h"
#include "support/patchbundles.h"
#include "platform/defaults.h"
#include "platform/roots.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using tt::test::noms;
using tt::test::IndexDisquesFaux;
using tt::test::InstalleIndex;

namespace {

// A Logic patch under /u/Instrument/vendor/bank/name.patch, with family violon and rank 17.
Patch logic(const QString& name, const QString& vendor = QStringLiteral("Acme"), const QString& bank = QStringLiteral("Strings"))
{
    return Patch(QStringLiteral("/u/Instrument/%1/%2/%3.patch").arg(vendor, bank, name), vendor, bank, name,
                 QStringLiteral("violon"), 17);
}

// A disk instrument from the Albion vendor in the Orch bank. A SINE instrument gets a "sine:"
// path, any other player a .nki path under /Volumes.
InstrumentDisque disque(const QString& nom, const QString& lecteur = QStringLiteral("Kontakt"),
                        const QString& famille = QStringLiteral("violoncelle"), bool empreinte = false)
{
    const QString chemin = lecteur == u"SINE" ? QStringLiteral("sine:") + nom
                                              : QStringLiteral("/Volumes/D/Lib/%1.nki").arg(nom);
    return InstrumentDisque{chemin, lecteur, QStringLiteral("Albion"), QStringLiteral("Orch"), nom, famille, empreinte};
}

} // namespace

TEST(Fusionner, DiskInstrumentsNamedLikeALogicPatchAreHidden)
{
    tt::test::TempHome home;
    IndexDisquesFaux index;
    InstalleIndex installe(&index);
    // The disk "Violins" and "violins!" are hidden by the Logic "CSS Violins", so the key ignores
    // case and punctuation. Both Cellos entries, Kontakt and SINE, stay.
    index.instruments = {disque(QStringLiteral("Violins")), disque(QStringLiteral("CSS Violins")),
                         disque(QStringLiteral("CSS Violins Legato")), disque(QStringLiteral("violins!")),
                         disque(QStringLiteral("Cellos")), disque(QStringLiteral("Cellos"), QStringLiteral("SINE"))};

    // "CSS Violins" takes the keys of "CSS Violins" and "Violins".
    const QList<Patch> logicPatches{logic(QStringLiteral("CSS Violins"))};
    // Logic patches come first and are passed through as they were.
    QList<Patch> out = Bibliotheque::fusionner(logicPatches);
    EXPECT_EQ(noms(out), (QStringList{QStringLiteral("CSS Violins"), QStringLiteral("CSS Violins Legato"),
                                      QStringLiteral("Cellos"), QStringLiteral("Cellos")}));
    EXPECT_EQ(out.first(), logicPatches.first());

    // A leading code in lower case, of one letter or of six characters is kept.
    for (const char* nom : {"css Violins", "A Violins", "ABCDEF Violins"}) {
        out = Bibliotheque::fusionner({logic(QString::fromUtf8(nom))});
        EXPECT_TRUE(noms(out).contains(QStringLiteral("Violins"))) << nom;
    }

    // With "librariesAvecPatches" every disk instrument joins.
    tt::Defaults::setValue(QStringLiteral("librariesAvecPatches"), true);
    out = Bibliotheque::fusionner(logicPatches);
    EXPECT_EQ(out.size(), 1 + index.instruments.size());
}

TEST(Fusionner, APatchFarDownALargeListStillHidesItsDiskInstrument)
{
    // The name keys of a long list are worked out in several runs side by side.
    tt::test::TempHome home;
    IndexDisquesFaux index;
    InstalleIndex installe(&index);
    index.instruments = {disque(QStringLiteral("Violins 19999")), disque(QStringLiteral("Violins 7")),
                         disque(QStringLiteral("Cellos")), disque(QStringLiteral("Violas 3"))};
    QList<Patch> logicPatches;
    for (int i = 0; i < 20000; ++i)
        logicPatches.append(logic(QStringLiteral("%1Violins %2").arg(i == 7 ? QStringLiteral("CSS ") : QString()).arg(i)));
    const QList<Patch> avant = logicPatches;

    const QList<Patch> out = Bibliotheque::fusionner(logicPatches);
    // 20000 Logic patches plus the two disk instruments no patch matches.
    ASSERT_EQ(out.size(), 20002);
    EXPECT_EQ(out.mid(0, 20000), avant);
    EXPECT_EQ(noms(out.mid(20000)), (QStringList{QStringLiteral("Cellos"), QStringLiteral("Violas 3")}));
    // The list handed in is left as it was.
    EXPECT_EQ(logicPatches, avant);
}

TEST(Fusionner, FieldsOfTheDiskEntries)
{
    tt::test::TempHome home;
    IndexDisquesFaux index;
    InstalleIndex installe(&index);
    index.instruments = {disque(QStringLiteral("Cellos")), disque(QStringLiteral("Pad"), QStringLiteral("Spitfire"), QString()),
                         disque(QStringLiteral("Lead"), QStringLiteral("Kontakt"), QStringLiteral("synth_lead"))};
    const QList<Patch> out = Bibliotheque::fusionner({});
    ASSERT_EQ(out.size(), 3);
    const InstrumentDisque& d = index.instruments.first();
    // The disk entry's vendor goes through the vendor table, so Albion becomes Spitfire Audio. The
    // player becomes the source and the path fills both the first and the last field.
    EXPECT_EQ(out[0], Patch(d.chemin, QStringLiteral("Spitfire Audio"), QStringLiteral("Orch"), QStringLiteral("Cellos"),
                            QStringLiteral("violoncelle"), 19, QString(), QStringLiteral("Kontakt"), d.chemin));
    EXPECT_EQ(out[1].source, QStringLiteral("Spitfire"));
    // The Spitfire Pad has no family and the Kontakt Lead has synth_lead; both get rank 99.
    EXPECT_EQ(out[1].rank, 99);
    EXPECT_EQ(out[2].rank, 99);
}

TEST(Fusionner, FingerprintFlags)
{
    tt::test::TempHome home;
    IndexDisquesFaux index;
    InstalleIndex installe(&index);
    // Fingerprint keys are held in lower case; Logic and Kontakt entries are flagged when their
    // name key is among them.
    index.cles.noms = {QStringLiteral("violins"), QStringLiteral("horns")};
    index.instruments = {disque(QStringLiteral("Horns")), disque(QStringLiteral("Flutes")),
                         disque(QStringLiteral("Harp"), QStringLiteral("SINE"), QStringLiteral("harpe"), true),
                         disque(QStringLiteral("Horns"), QStringLiteral("SINE"), QStringLiteral("cor"), false)};

    Patch avecCode = logic(QStringLiteral("CSS Violins"));
    Patch perime = logic(QStringLiteral("Trumpets"));
    // A flag already set on a Logic patch is not kept; it is worked out again from the keys.
    perime.empreinte = true; // from an older cache
    const QList<Patch> out = Bibliotheque::fusionner({avecCode, perime});
    ASSERT_EQ(out.size(), 6);
    EXPECT_TRUE(out[0].empreinte);  // through the key without its code
    EXPECT_FALSE(out[1].empreinte); // no longer in the fingerprint files
    EXPECT_TRUE(out[2].empreinte);  // Kontakt: from the keys
    EXPECT_FALSE(out[3].empreinte);
    EXPECT_TRUE(out[4].empreinte);  // SINE: its own flag, whatever the keys
    EXPECT_FALSE(out[5].empreinte);
}

TEST(NomsBanques, RenamesAreKeptByOriginAndIdempotent)
{
    tt::test::TempHome home;
    IndexDisquesFaux index;
    InstalleIndex installe(&index);
    // A disk instrument in the same vendor and bank as the Logic patches, so a rename reaches it
    // too.
    index.instruments = {InstrumentDisque{QStringLiteral("/d/a.nki"), QStringLiteral("Kontakt"), QStringLiteral("Alpha"),
                                          QStringLiteral("Strings Pro"), QStringLiteral("Disk Violas"), QString(), false}};
    Bibliotheque bib;
    bib.setTous(Bibliotheque::appliquerNomsBanques(Bibliotheque::fusionner(
        {logic(QStringLiteral("Violins"), QStringLiteral("Alpha"), QStringLiteral("Strings Pro")),
         logic(QStringLiteral("Cellos"), QStringLiteral("Alpha"), QStringLiteral("Strings Pro")),
         logic(QStringLiteral("Horns"), QStringLiteral("Beta"), QStringLiteral("Strings Pro"))})));

    const auto etat = [&] {
        QStringList out;
        for (const Patch& p : bib.tous())
            out << p.vendor + u'/' + p.bank + u'/' + p.banqueOrigine;
        return out;
    };

    // A rename typed with blanks around it.
    bib.renommerBanque(QStringLiteral("Alpha"), QStringLiteral("Strings Pro"), QStringLiteral("  My Strings\t"));
    EXPECT_EQ(tt::test::readFile(Bibliotheque::fichierNomsBanques()), QByteArray("{\"Alpha\\tStrings Pro\":\"My Strings\"}"));
    // Beta's bank of the same name is untouched, and `banqueOrigine` is filled only on the patches
    // that were renamed.
    const QStringList renommee{QStringLiteral("Alpha/My Strings/Strings Pro"), QStringLiteral("Alpha/My Strings/Strings Pro"),
                               QStringLiteral("Beta/Strings Pro/"), QStringLiteral("Alpha/My Strings/Strings Pro")};
    EXPECT_EQ(etat(), renommee);
    EXPECT_EQ(bib.banques(QStringLiteral("Alpha")), QStringList{QStringLiteral("My Strings")});
    EXPECT_EQ(bib.nomOrigine(QStringLiteral("Alpha"), QStringLiteral("My Strings")), QStringLiteral("Strings Pro"));
    EXPECT_EQ(bib.nomOrigine(QStringLiteral("Beta"), QStringLiteral("Strings Pro")), std::nullopt);

    // Applying the names again changes nothing.
    EXPECT_EQ(Bibliotheque::appliquerNomsBanques(bib.tous()), bib.tous());

    // Renaming the renamed bank replaces the value under the same key.
    bib.renommerBanque(QStringLiteral("Alpha"), QStringLiteral("My Strings"), QStringLiteral("Cordes"));
    EXPECT_EQ(tt::test::readFile(Bibliotheque::fichierNomsBanques()), QByteArray("{\"Alpha\\tStrings Pro\":\"Cordes\"}"));
    EXPECT_EQ(bib.tous().first().bank, QStringLiteral("Cordes"));

    // An unknown bank changes nothing.
    bib.renommerBanque(QStringLiteral("Alpha"), QStringLiteral("Strings Pro"), QStringLiteral("X"));
    EXPECT_EQ(tt::test::readFile(Bibliotheque::fichierNomsBanques()), QByteArray("{\"Alpha\\tStrings Pro\":\"Cordes\"}"));

    // Back to its own name, by that name or by a blank one.
    for (const QString& retour : {QStringLiteral("Strings Pro"), QStringLiteral(" \t ")}) {
        bib.renommerBanque(QStringLiteral("Alpha"), QStringLiteral("Cordes"), QStringLiteral("Again"));
        bib.renommerBanque(QStringLiteral("Alpha"), QStringLiteral("Again"), retour);
        EXPECT_EQ(tt::test::readFile(Bibliotheque::fichierNomsBanques()), QByteArray("{}"));
        EXPECT_EQ(etat(), (QStringList{QStringLiteral("Alpha/Strings Pro/"), QStringLiteral("Alpha/Strings Pro/"),
                                       QStringLiteral("Beta/Strings Pro/"), QStringLiteral("Alpha/Strings Pro/")}));
        EXPECT_EQ(bib.nomOrigine(QStringLiteral("Alpha"), QStringLiteral("Strings Pro")), std::nullopt);
        bib.renommerBanque(QStringLiteral("Alpha"), QStringLiteral("Strings Pro"), QStringLiteral("Cordes"));
    }
}

TEST(NomsBanques, AFileThatIsNotAnObjectOfTextsRenamesNothing)
{
    tt::test::TempHome home;
    // The patch comes in already renamed, with bank New and original bank Old.
    const QList<Patch> renomme{Patch(QStringLiteral("/p"), QStringLiteral("Alpha"), QStringLiteral("New"),
                                     QStringLiteral("V"), QString(), 99, {}, QStringLiteral("patch"), {}, false,
                                     QStringLiteral("Old"))};
    // A non-text value, a file that is not an object and broken JSON all leave the file without
    // any entry, so the patch gets its original bank back and loses its `banqueOrigine`.
    for (const QByteArray& contenu : {QByteArray("{\"Alpha\\tOld\": 3}"), QByteArray("[\"x\"]"), QByteArray("{broken")}) {
        home.write(Bibliotheque::fichierNomsBanques(), contenu);
        const QList<Patch> out = Bibliotheque::appliquerNomsBanques(renomme);
        EXPECT_EQ(out.first().bank, QStringLiteral("Old")) << contenu.constData();
        EXPECT_EQ(out.first().banqueOrigine, QString());
    }
}

TEST(NomsBanques, ARenameKeepsAFileThatDoesNotReadAside)
{
    // Unreadable contents, including an object in which one value is not a text.
    const QByteArray illisibles[] = {QByteArray("{\"Alpha\\tOld\": 3, \"Beta\\tX\": \"Y\"}"), QByteArray("[\"x\"]"),
                                     QByteArray("{broken")};
    for (const QByteArray& contenu : illisibles) {
        tt::test::TempHome home;
        home.write(Bibliotheque::fichierNomsBanques(), contenu);
        Bibliotheque bib;
        bib.setTous({logic(QStringLiteral("Violins"), QStringLiteral("Alpha"), QStringLiteral("Strings"))});
        bib.renommerBanque(QStringLiteral("Alpha"), QStringLiteral("Strings"), QStringLiteral("Cordes"));

        // The rename shows, and what the file held is still there beside it.
        EXPECT_EQ(tt::test::readFile(Bibliotheque::fichierNomsBanques()), QByteArray("{\"Alpha\\tStrings\":\"Cordes\"}"));
        EXPECT_EQ(bib.tous().first().bank, QStringLiteral("Cordes"));
        // The old contents are copied unchanged into a single noms-banques-illisible-*.json file
        // beside it.
        const QStringList cotes = QDir(Dossiers::racine())
                                      .entryList({QStringLiteral("noms-banques-illisible-*.json")}, QDir::Files);
        ASSERT_EQ(cotes.size(), 1) << contenu.constData();
        EXPECT_EQ(tt::test::readFile(tt::joinPath(Dossiers::racine(), cotes.first())), contenu);
    }

    // A missing file is simply written; nothing is set aside.
    tt::test::TempHome home;
    Bibliotheque bib;
    bib.setTous({logic(QStringLiteral("Violins"), QStringLiteral("Alpha"), QStringLiteral("Strings"))});
    bib.renommerBanque(QStringLiteral("Alpha"), QStringLiteral("Strings"), QStringLiteral("Cordes"));
    EXPECT_EQ(QDir(Dossiers::racine()).entryList(QDir::Files), QStringList{QStringLiteral("noms-banques.json")});
}

TEST(Refusionner, GivesWhatAFreshLoadFromTheCachesGives)
{
    tt::test::TempHome home;
    IndexDisquesFaux index;
    InstalleIndex installe(&index);
    // The user cache holds one Logic patch and the Apple cache holds one Cellos patch.
    home.write(Bibliotheque::cache(), "@@P\t/u/Instrument/Acme/S/Violins.patch\tAcme\tS\tViolins\tviolon\t17");
    home.write(PatchesApple::cache(), "/L.app/Strings/Cellos.patch\tStrings\tCellos\tcordes\t21\tApple\t");
    index.instruments = {disque(QStringLiteral("Violins")), disque(QStringLiteral("Basses"))};
    Bibliotheque bib;
    // The load merges both caches with the index: Violins hides the disk Violins, and Basses
    // joins.
    bib.recharger();
    EXPECT_EQ(noms(bib.tous()), (QStringList{QStringLiteral("Violins"), QStringLiteral("Cellos"), QStringLiteral("Basses")}));

    // After a disk scan: the index changed; the user cache is not read again.
    index.instruments = {disque(QStringLiteral("Flutes")), disque(QStringLiteral("Cellos"))};
    QFile::remove(Bibliotheque::cache());
    // The Logic patches already loaded are merged again with the new index; the Apple Cellos hides
    // the disk Cellos, and Flutes joins.
    bib.refusionner();
    EXPECT_EQ(noms(bib.tous()), (QStringList{QStringLiteral("Violins"), QStringLiteral("Cellos"), QStringLiteral("Flutes")}));

    // The cache is written back so that a fresh load reads the same patches, and its result must
    // equal the result of `refusionner`.
    home.write(Bibliotheque::cache(), "@@P\t/u/Instrument/Acme/S/Violins.patch\tAcme\tS\tViolins\tviolon\t17");
    Bibliotheque fraiche;
    fraiche.recharger();
    EXPECT_EQ(fraiche.tous(), bib.tous());
}
