/*
 * Tests how NKS banks are found on the machine. This covers the file search in the system and user
 * Application Support folders, the installed instruments read from a FauxCatalogue, the grouping
 * of read presets into banks with their plug-in, and the counting and placing of patches still to
 * be made. The detection test ties these together. NKS::enregistrerListe records a scan list, and
 * NKS::detecter merges it with the folder search, reads each file, groups presets by plug-in code,
 * maker and bank, and matches each bank to a catalog entry. Tests that touch the disk hold a
 * TempHome so that paths land in its folders.
 */
#include "readers/nksbanques.h"

#include "disks/listes.h"
#include "library/bibliotheque.h"
#include "support/msgpackfixtures.h"
#include "support/nksfixtures.h"
#include "support/temphome.h"

#include "fauxcatalogue.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tt::test;
using NKS::Banque;
using NKS::Plugin;
using NKS::Preset;

namespace {

// Adds an installed component to a test's catalog.
void ajouter(FauxCatalogue& catalogue, const QString& sousType, const QString& fabricant, const QString& nom,
             const QString& type = tt::audiounit::MusicDevice)
{
    // The type defaults to an instrument. The "Maker" string and the 1 are the same for every
    // entry the tests add.
    catalogue.composants.append(tt::AudioComponentInfo{type, sousType, fabricant, nom, QStringLiteral("Maker"), 1, {}});
}

quint32 code(const char quatre[5])
{
    // The five-char array holds four characters plus the terminator.
    return nks::code(quatre);
}

QString systeme(const QString& relatif = {})
{
    // For example, systeme("Acme/One.nksf") is that path under the library folder's Application
    // Support; utilisateur builds the same under the home's Library.
    return tt::libraryPath(tt::joinPath(QStringLiteral("Application Support"), relatif));
}

QString utilisateur(const QString& relatif = {})
{
    return tt::homePath(tt::joinPath(QStringLiteral("Library/Application Support"), relatif));
}

// Writes a preset file (and its folders); returns its path.
QString poser(const QString& chemin, const QByteArray& octets)
{
    // Missing parent folders are made first, so a case may name any depth. A failed open is
    // reported, but the test goes on with the path.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
    f.write(octets);
    return chemin;
}

QByteArray preset(const QString& editeur, const QString& banque, const QString& categorie, const QString& nom,
                  const QByteArray& plid, const QByteArray& etat = nks::etatVC2())
{
    // nks::nisi builds the metadata from four plain strings. The state defaults to the VC2! form,
    // which reads as juceVST2.
    return nks::preset(nks::nisi(editeur, banque, categorie, nom), plid, etat);
}

QStringList noms(const Banque& b)
{
    // Gives "category/name" strings in the bank's order, so one comparison checks both grouping
    // and sorting.
    QStringList liste;
    for (const Preset& p : b.presets)
        liste.append(p.categorie + u'/' + p.nom);
    return liste;
}

void bundle(const QString& chemin)
{
    // An existing folder at a patch path is enough for detection to count that patch as made, as
    // RemainingPatches shows.
    QDir().mkpath(chemin);
}

} // namespace

TEST(NksDetection, SystemFoldersSearch)
{
    TempHome home;
    // Before any file is written the search finds nothing, and the missing roots raise no error.
    EXPECT_TRUE(NKS::dansLeSysteme().isEmpty()) << "no Application Support folders";
    const QByteArray octets = "not even a preset: names alone decide";
    const QStringList trouves = {
        poser(systeme(QStringLiteral("Acme/One.nksf")), octets),
        // Depth 5: inside four nested folders of the root.
        poser(systeme(QStringLiteral("A/B/C/D/Five.nksf")), octets),
        poser(systeme(QStringLiteral("Acme/Loud.NKSF")), octets),
        poser(utilisateur(QStringLiteral("Vendor/Bank/Two.nksf")), octets),
    };
    // Left out: depth 6; folders named Samples, Caches or node_modules in any letter case; hidden
    // folders and files; .component bundles; and names whose last extension is not .nksf.
    const QStringList ignores = {
        poser(systeme(QStringLiteral("A/B/C/D/E/Six.nksf")), octets),
        poser(systeme(QStringLiteral("Acme/Samples/S.nksf")), octets),
        poser(systeme(QStringLiteral("Acme/CACHES/C.nksf")), octets),
        poser(utilisateur(QStringLiteral("Tool/Node_Modules/N.nksf")), octets),
        poser(utilisateur(QStringLiteral("Vendor/.hidden/H.nksf")), octets),
        poser(utilisateur(QStringLiteral("Vendor/.H.nksf")), octets),
        poser(utilisateur(QStringLiteral("Vendor/Synth.component/Contents/P.nksf")), octets),
        poser(utilisateur(QStringLiteral("Vendor/Other.nksf.txt")), octets),
    };
    // A folder named like a preset is no preset; a link to a folder is not entered.
    QDir().mkpath(systeme(QStringLiteral("Acme/Folder.nksf")));
    poser(home.home(QStringLiteral("Outside/L.nksf")), octets);
    // The link sits in the user root, so following it would add Outside/L.nksf to the exact list
    // checked below.
    ASSERT_TRUE(QFile::link(home.home(QStringLiteral("Outside")), utilisateur(QStringLiteral("Linked"))));

    // The system root first, each depth first in name order.
    EXPECT_EQ(NKS::dansLeSysteme(), (QStringList{trouves[1], trouves[2], trouves[0], trouves[3]}));
    // Checking each ignored path on its own gives every one a named failure.
    for (const QString& chemin : ignores)
        EXPECT_FALSE(NKS::dansLeSysteme().contains(chemin)) << chemin.toStdString();
}

TEST(NksDetection, InstalledPluginsFromTheCatalog)
{
    FauxCatalogue catalogue;
    // Maker codes group under their plug-in code in catalog order. Effects, subtypes that are not
    // four characters, and makers beyond Latin-1 are left out. A Latin-1 maker still counts: é
    // packs as the byte E9, the second byte of 0x4DE97231.
    ajouter(catalogue, QStringLiteral("Abcd"), QStringLiteral("Mkr1"), QStringLiteral("One"));
    ajouter(catalogue, QStringLiteral("Abcd"), QStringLiteral("Mkr2"), QStringLiteral("Two"));
    ajouter(catalogue, QStringLiteral("Wxyz"), QStringLiteral("Mkr1"), QStringLiteral("Three"));
    ajouter(catalogue, QStringLiteral("Abcd"), QStringLiteral("Mkr3"), QStringLiteral("Effect"), tt::audiounit::Effect);
    ajouter(catalogue, QStringLiteral("Abc"), QStringLiteral("Mkr1"), QStringLiteral("Short code"));
    ajouter(catalogue, QStringLiteral("Abcd"), QStringLiteral("M\u00E9r1"), QStringLiteral("Latin-1 maker"));
    ajouter(catalogue, QStringLiteral("Abcd"), QStringLiteral("M\u2013r1"), QStringLiteral("Beyond Latin-1"));
    const NKS::Plugins attendu = {
        {code("Abcd"), {Plugin{code("Mkr1"), "One"}, Plugin{code("Mkr2"), "Two"}, Plugin{0x4DE97231, "Latin-1 maker"}}},
        {code("Wxyz"), {Plugin{code("Mkr1"), "Three"}}},
    };
    EXPECT_EQ(NKS::plugins(), attendu);
}

TEST(NksDetection, BanksFromTheScanListAndTheSystemFolders)
{
    TempHome home;
    FauxCatalogue catalogue;
    const quint32 abcd = code("Abcd"), wxyz = code("Wxyz");
    ajouter(catalogue, QStringLiteral("Abcd"), QStringLiteral("Mkr9"), QStringLiteral("Acme Synth"));
    ajouter(catalogue, QStringLiteral("Abcd"), QStringLiteral("Mkr8"), QStringLiteral("Acme Synth Alt"));
    ajouter(catalogue, QStringLiteral("Wxyz"), QStringLiteral("Mkr3"), QStringLiteral("Other"));
    ajouter(catalogue, QStringLiteral("Wxyz"), QStringLiteral("Mkr2"), QStringLiteral("Nova M2"));
    ajouter(catalogue, QStringLiteral("Wxyz"), QStringLiteral("Mkr1"), QStringLiteral("Nova M1"));

    // Nothing on the machine: no bank, and no list needed.
    EXPECT_TRUE(NKS::detecter().isEmpty());

    const QByteArray parMagic = nks::plidMagic(abcd);
    const QString b1 = poser(systeme(QStringLiteral("Acme/Vintage/Lead/B1.nksf")), preset("Acme", "Vintage", "Lead", "B1", parMagic));
    const QString a1 = poser(systeme(QStringLiteral("Acme/Vintage/Lead/A1.nksf")), preset("Acme", "Vintage", "Lead", "A1", parMagic));
    const QString zap = poser(systeme(QStringLiteral("Acme/Vintage/Bass/Zap.nksf")), preset("Acme", "Vintage", "Bass", "Zap", parMagic));
    const QString air = poser(systeme(QStringLiteral("Acme/Vintage/Bass/air.nksf")), preset("Acme", "Vintage", "Bass", "air", parMagic));
    // A second copy of A1, other letter case, met later: left out.
    poser(utilisateur(QStringLiteral("Copies/a1.nksf")), preset("acme", "VINTAGE", "LEAD", "a1", parMagic));
    // One plug-in code and bank, two makers: two banks of one id.
    const QString n1 = poser(systeme(QStringLiteral("Beta/Nova/P1.nksf")),
                             preset("beta", "Nova", "Pads", "P1", nks::plidUid(code("Mkr1"), wxyz), nks::etatVST3()));
    const QString n2 = poser(systeme(QStringLiteral("Beta/Nova2/P2.nksf")),
                             preset("beta", "Nova", "Pads", "P2", nks::plidUid(code("Mkr2"), wxyz), nks::etatVST3()));
    // No installed plug-in plays it; its one preset has no usable state.
    const QString orphelin = poser(utilisateur(QStringLiteral("Gamma/Orphan.nksf")),
                                   preset("Gamma", "Lonely", "", "Orphan", nks::plidMagic(code("Qqqq")), "FXB1"));
    // Not instruments or not presets at all.
    poser(systeme(QStringLiteral("Acme/Effects/Verb.nksf")),
          nks::preset(mp::dico({mp::cle("deviceType", mp::texte("FX")), mp::cle("name", mp::texte("Verb"))}), parMagic));
    // "RIFF....NIKS" is a header with no chunks, so reading fails and it gives no bank. The scan
    // list also names the missing Gone.nksf, and both paths are skipped without error.
    const QString casse = poser(home.home(QStringLiteral("Disk/Broken.nksf")), "RIFF....NIKS");
    // The scan's list comes first: B1 from the list and from the search is one preset.
    NKS::enregistrerListe({b1, home.home(QStringLiteral("Disk/Gone.nksf")), casse, b1});
    // An earlier patch of Zap, saved by hand in a folder named after the bank.
    bundle(tt::joinPath(Bibliotheque::racineLogic(), QStringLiteral("Mine/Vintage/Zap.patch")));

    const QList<Banque> banques = NKS::detecter();
    // Four banks: Acme, the two Nova banks and Gamma. Verb is an effect and Broken has no chunks,
    // so neither yields a bank.
    ASSERT_EQ(banques.size(), 4);

    const Banque& acme = banques[0];
    EXPECT_EQ(acme.magic, abcd);
    EXPECT_EQ(acme.editeur, QStringLiteral("Acme"));
    EXPECT_EQ(acme.banque, QStringLiteral("Vintage"));
    // Category, then name, by code points: "Zap" before "air".
    EXPECT_EQ(noms(acme), (QStringList{"Bass/Zap", "Bass/air", "Lead/A1", "Lead/B1"}));
    EXPECT_EQ(acme.presets[2].fichier, a1);
    EXPECT_EQ(acme.presets[3].fichier, b1);
    EXPECT_EQ(acme.plugin, (Plugin{code("Mkr9"), "Acme Synth"})) << "no maker code: the first installed";
    // deja holds the presets already present as patches, here Zap through the hand-saved
    // Mine/Vintage/Zap.patch. So nouveaux is 4 minus 1, which gives 3.
    EXPECT_EQ(acme.deja, QSet<QString>{zap});
    EXPECT_EQ(acme.nouveaux, 3);
    EXPECT_EQ(acme.id(), QString::number(abcd) + QStringLiteral("\tVintage"));

    // The two "Nova" banks, in either order; each gets the plug-in of its maker.
    QHash<QString, Banque> nova;
    // The two Nova banks share one id, so the test keys them by their single preset's name rather
    // than by position.
    for (const Banque& b : {banques[1], banques[2]}) {
        ASSERT_EQ(b.presets.size(), 1);
        nova.insert(b.presets.first().nom, b);
    }
    EXPECT_EQ(nova["P1"].id(), nova["P2"].id());
    EXPECT_EQ(nova["P1"].plugin, (Plugin{code("Mkr1"), "Nova M1"}));
    EXPECT_EQ(nova["P2"].plugin, (Plugin{code("Mkr2"), "Nova M2"}));
    EXPECT_EQ(nova["P1"].presets.first().fichier, n1);
    EXPECT_EQ(nova["P2"].presets.first().fichier, n2);
    EXPECT_EQ(nova["P1"].nouveaux, 1);

    const Banque& gamma = banques[3];
    EXPECT_EQ(gamma.banque, QStringLiteral("Lonely"));
    EXPECT_EQ(gamma.presets.first().fichier, orphelin);
    // No catalog entry has the Qqqq code, so there is no plug-in and nouveaux is 0. The "FXB1"
    // state leaves its one preset without a format, so the bank is not supported.
    EXPECT_EQ(gamma.plugin, std::nullopt);
    EXPECT_EQ(gamma.nouveaux, 0);
    EXPECT_FALSE(gamma.prisEnCharge());
    // The installed plug-ins are asked once per detection.
    EXPECT_EQ(catalogue.appels, 2);

    // A maker that no installed plug-in of the code has: no plug-in.
    catalogue.composants.removeIf([](const tt::AudioComponentInfo& c) { return c.name == u"Nova M2"; });
    // With Nova M2 gone, the Mkr2 bank gets no plug-in, although Wxyz still has Mkr1 and Mkr3
    // entries. Once a maker code is known, only that maker's entry is taken; falling back to the
    // first entry happens only for a magic identity with no maker.
    for (const Banque& b : NKS::detecter()) {
        if (b.presets.first().nom == u"P2") {
            EXPECT_EQ(b.plugin, std::nullopt);
        }
    }
}

TEST(NksDetection, RemainingPatches)
{
    TempHome home;
    Banque b{.magic = code("Tenn"), .editeur = "Delta", .banque = "Ten Pack"};
    for (int i = 0; i < 12; ++i) {
        // Presets K0 to K11, of which only K0 to K9 get a format.
        Preset p{.fichier = QStringLiteral("/presets/K%1.nksf").arg(i), .nom = QStringLiteral("K%1").arg(i),
                 .editeur = "Delta", .banque = "Ten Pack", .categorie = "Keys", .magic = b.magic};
        if (i < 10)
            p.format = NKS::Format::juceVST2;
        b.presets.append(p);
    }
    EXPECT_EQ(NKS::nouveaux(b), 0) << "no plug-in";
    b.plugin = Plugin{code("Mkr1"), "Ten"};
    EXPECT_EQ(NKS::nouveaux(b), 10) << "two presets have no format";
    // Worked count: the 10 formatted presets, less K0, K1 and K2 in deja, leave 7 (K11 has no
    // format anyway). The folder at K3's destination and the link at K4's bring it down to 5.
    b.deja = {"/presets/K0.nksf", "/presets/K1.nksf", "/presets/K2.nksf", "/presets/K11.nksf"};
    bundle(NKS::destination(b.presets[3]));
    // A link at the destination counts, even one that leads nowhere.
    const QString lien = NKS::destination(b.presets[4]);
    QDir().mkpath(QFileInfo(lien).absolutePath());
    ASSERT_TRUE(QFile::link(home.home(QStringLiteral("nowhere")), lien));
    EXPECT_EQ(NKS::nouveaux(b), 5);
}

TEST(NksDetection, DestinationOfAPreset)
{
    TempHome home;
    // Every destination hangs under racineLogic as editor/bank/category/name.patch.
    const QString racine = Bibliotheque::racineLogic();
    struct Cas {
        Preset preset;
        QString attendu;
    };
    // In these cases '/', '\\' and ':' become '-', spaces and dots are trimmed from both ends, and
    // a part left empty becomes "Sans nom". For example, "../.." turns into "..-.." and then "-",
    // while " .. " ends up empty and so becomes "Sans nom".
    const Cas cas[] = {
        {Preset{.nom = "Saw 1", .editeur = "Acme", .banque = "Vintage", .categorie = "Leads"},
         "Acme/Vintage/Leads/Saw 1.patch"},
        {Preset{.nom = "/Lead: A.", .editeur = "A/B", .banque = " .. ", .categorie = "x\\y"},
         "A-B/Sans nom/x-y/-Lead- A.patch"},
        {Preset{.nom = "..", .editeur = "NKS", .banque = "../..", .categorie = "Divers"},
         "NKS/-/Divers/Sans nom.patch"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(NKS::destination(c.preset), tt::joinPath(racine, c.attendu));
}
