/*
 * Tests of the library model: setTous hands it the full list of patches, and it builds indexes per
 * tab, vendor, bank, family stem and name count, adding user folders read from the folder file at
 * that point. Lists keep the library's order, vendors sort case-insensitively, and banks sort with
 * numbers by value. Each test creates a TempHome first, so every folder and cache path resolves
 * under it. Changing a published field emits its change signal once.
 */
#include "library/bibliotheque.h"
#include "library/dossiers.h"
#include "support/patchbundles.h"
#include "support/temphome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using tt::test::noms;

namespace {

// Patches from this helper appear on the patches tab; the path defaults to one built from vendor,
// bank and name.
Patch logic(const QString& vendor, const QString& bank, const QString& name, const QString& family,
            const QString& path = {})
{
    const QString p = path.isEmpty() ? QStringLiteral("/u/Music/Patches/%1/%2/%3.patch").arg(vendor, bank, name) : path;
    return Patch(p, vendor, bank, name, family, 0);
}

// Patches from this helper appear on the libraries tab, with the same .nki path passed twice.
Patch disque(const QString& vendor, const QString& bank, const QString& name, const QString& family,
             const QString& player = QStringLiteral("Kontakt"))
{
    const QString chemin = QStringLiteral("/Volumes/D/%1/%2/%3.nki").arg(vendor, bank, name);
    return Patch(chemin, vendor, bank, name, family, 99, QString(), player, chemin);
}

// Five patches-tab entries from three vendors, one of them under an /Applications bundle path, and
// three disk instruments. The family keys "violon" and "alto" both stem to "cordes", and an empty
// family goes to "autres".
QList<Patch> fixture()
{
    return {
        logic(QStringLiteral("Zeta Audio"), QStringLiteral("Vol 10"), QStringLiteral("Violins"), QStringLiteral("violon")),
        logic(QStringLiteral("Zeta Audio"), QStringLiteral("Vol 2"), QStringLiteral("Horns"), QStringLiteral("cor")),
        logic(QStringLiteral("acme"), QStringLiteral("Strings"), QStringLiteral("Violins"), QStringLiteral("alto")),
        logic(QStringLiteral("acme"), QStringLiteral(""), QStringLiteral("Pad"), QStringLiteral("")),
        logic(QStringLiteral("Apple"), QStringLiteral("Strings"), QStringLiteral("Violins"), QStringLiteral("violon"),
              QStringLiteral("/Applications/Logic Pro X.app/Contents/Patches/Violins.patch")),
        disque(QStringLiteral("Disk Co"), QStringLiteral("Orch"), QStringLiteral("Cellos"), QStringLiteral("violoncelle")),
        disque(QStringLiteral("Disk Co"), QStringLiteral("Orch"), QStringLiteral("Cellos"), QStringLiteral("violoncelle"),
               QStringLiteral("SINE")),
        disque(QStringLiteral("Other"), QStringLiteral("Pads"), QStringLiteral("Violins"), QStringLiteral("synth_pad"),
               QStringLiteral("Spitfire")),
    };
}

} // namespace

// A new library sits on the patches tab with every index empty and no folder created.
TEST(Bibliotheque, ANewLibraryIsEmptyOnThePatchesTab)
{
    tt::test::TempHome home;
    Bibliotheque bib;
    EXPECT_EQ(bib.onglet(), QStringLiteral("patches"));
    EXPECT_TRUE(bib.patches().isEmpty());
    EXPECT_TRUE(bib.tous().isEmpty());
    EXPECT_TRUE(bib.editeurs().isEmpty());
    EXPECT_TRUE(bib.parFamille().isEmpty());
    EXPECT_TRUE(bib.compteNoms().isEmpty());
    EXPECT_TRUE(bib.historique().isEmpty());
    EXPECT_FALSE(bib.chargement());
    EXPECT_FALSE(bib.message().has_value());
    EXPECT_EQ(bib.nbPatches(), 0);
    EXPECT_EQ(bib.nbLibraries(), 0);
    EXPECT_TRUE(bib.banques(QStringLiteral("acme")).isEmpty());
    EXPECT_TRUE(bib.patches(Bibliotheque::Famille{QStringLiteral("cordes")}).isEmpty());
    // Creating it reads and writes nothing.
    EXPECT_FALSE(QFileInfo::exists(Dossiers::racine()));
}

// Every path follows the home set by TempHome.
TEST(Bibliotheque, FoldersLieUnderTheHomeInForce)
{
    tt::test::TempHome home;
    EXPECT_EQ(Bibliotheque::racineLogic(), home.home(QStringLiteral("Music/Audio Music Apps/Patches/Instrument")));
    EXPECT_EQ(Dossiers::racine(), home.home(QStringLiteral("Music/TesmoraTemplate")));
    EXPECT_EQ(Bibliotheque::cache(), home.home(QStringLiteral("Music/TesmoraTemplate/bibliotheque.tsv")));
}

TEST(Bibliotheque, PatchesTabIndexes)
{
    tt::test::TempHome home;
    Bibliotheque bib;
    bib.setTous(fixture());

    // The counts cover the patches tab only: the three disk instruments are left out.
    EXPECT_EQ(bib.nbPatches(), 5);
    EXPECT_EQ(bib.nbLibraries(), 3);
    // patches() keeps the fixture's order.
    EXPECT_EQ(noms(bib.patches()), (QStringList{QStringLiteral("Violins"), QStringLiteral("Horns"),
                                                QStringLiteral("Violins"), QStringLiteral("Pad"),
                                                QStringLiteral("Violins")}));
    // Sorted without regard to case, so "acme" comes before a capitalised name starting "Ap".
    EXPECT_EQ(bib.editeurs(), (QStringList{QStringLiteral("acme"), QStringLiteral("Apple"), QStringLiteral("Zeta Audio")}));
    // Numbers compare by value, so "Vol 2" precedes "Vol 10", where a plain string comparison
    // would reverse them.
    EXPECT_EQ(bib.banques(QStringLiteral("Zeta Audio")), (QStringList{QStringLiteral("Vol 2"), QStringLiteral("Vol 10")}));
    // An empty bank name is a bank of its own.
    EXPECT_EQ(bib.banques(QStringLiteral("acme")), (QStringList{QString(), QStringLiteral("Strings")}));
    EXPECT_TRUE(bib.banques(QStringLiteral("Nobody")).isEmpty());
    EXPECT_EQ(noms(bib.patches(QStringLiteral("acme"), QString())), QStringList{QStringLiteral("Pad")});
    EXPECT_EQ(noms(bib.patches(QStringLiteral("Zeta Audio"), QStringLiteral("Vol 2"))), QStringList{QStringLiteral("Horns")});
    EXPECT_TRUE(bib.patches(QStringLiteral("acme"), QStringLiteral("Vol 2")).isEmpty());

    // Lookups by stem key, never by family key.
    EXPECT_EQ(bib.patches(Bibliotheque::Famille{QStringLiteral("cordes")}).size(), 3);
    EXPECT_TRUE(bib.patches(Bibliotheque::Famille{QStringLiteral("violon")}).isEmpty());
    EXPECT_EQ(noms(bib.patches(Bibliotheque::Famille{QStringLiteral("autres")})), QStringList{QStringLiteral("Pad")});

    // One element per vendor and bank, sorted by vendor and bank written together.
    const QList<Bibliotheque::BanqueFamille> cordes = bib.banques(Bibliotheque::Famille{QStringLiteral("cordes")});
    ASSERT_EQ(cordes.size(), 3);
    EXPECT_EQ(cordes[0].editeur, QStringLiteral("acme"));
    EXPECT_EQ(cordes[0].banque, QStringLiteral("Strings"));
    EXPECT_EQ(cordes[1].editeur, QStringLiteral("Apple"));
    EXPECT_EQ(cordes[2].editeur, QStringLiteral("Zeta Audio"));
    EXPECT_EQ(cordes[2].banque, QStringLiteral("Vol 10"));
    EXPECT_EQ(noms(cordes[2].patches), QStringList{QStringLiteral("Violins")});

    // Duplicates: three Violins on this tab; the one inside the application is
    // counted but never offered for renaming.
    EXPECT_EQ(bib.compteNoms().value(QStringLiteral("Violins")), 3);
    // Index 4 is the /Applications patch: it counts as a duplicate, but it is kept out of
    // doublonsRenommables. Index 1, Horns, is unique.
    EXPECT_TRUE(bib.enDouble(bib.patches().at(4)));
    EXPECT_FALSE(bib.enDouble(bib.patches().at(1)));
    const QList<Patch> doublons = bib.doublonsRenommables();
    ASSERT_EQ(doublons.size(), 2);
    // The list keeps the library's order: Zeta Audio comes before acme even though sorting would
    // put acme first.
    EXPECT_EQ(doublons[0].vendor, QStringLiteral("Zeta Audio"));
    EXPECT_EQ(doublons[1].vendor, QStringLiteral("acme"));
}

TEST(Bibliotheque, LibrariesTabListsEveryDiskInstrument)
{
    tt::test::TempHome home;
    Bibliotheque bib;
    bib.setTous(fixture());
    QSignalSpy patchesSpy(&bib, &Bibliotheque::patchesChanged);
    QSignalSpy ongletSpy(&bib, &Bibliotheque::ongletChanged);

    // One switch of tab emits one tab signal and one patches signal.
    bib.setOnglet(Bibliotheque::kOngletLibraries);
    EXPECT_EQ(ongletSpy.count(), 1);
    EXPECT_EQ(patchesSpy.count(), 1);
    EXPECT_EQ(noms(bib.patches()), (QStringList{QStringLiteral("Cellos"), QStringLiteral("Cellos"), QStringLiteral("Violins")}));
    EXPECT_EQ(bib.editeurs(), (QStringList{QStringLiteral("Disk Co"), QStringLiteral("Other")}));
    // Two disk instruments of the same name are duplicates, but never renamed; a
    // patch and an instrument of the same name are never counted together.
    EXPECT_TRUE(bib.enDouble(bib.patches().at(0)));
    EXPECT_FALSE(bib.enDouble(bib.patches().at(2)));
    EXPECT_TRUE(bib.doublonsRenommables().isEmpty());
    // Counts are over the whole library, whatever the tab.
    EXPECT_EQ(bib.nbPatches(), 5);

    // Any value other than "patches" shows the disk instruments; setting the value
    // in force rebuilds nothing.
    bib.setOnglet(QStringLiteral("autre"));
    EXPECT_EQ(bib.patches().size(), 3);
    const int before = patchesSpy.count();
    bib.setOnglet(QStringLiteral("autre"));
    EXPECT_EQ(patchesSpy.count(), before);
}

TEST(Bibliotheque, UserFoldersAreListedEvenWhenEmpty)
{
    tt::test::TempHome home;
    // "acme" in the folder file merges with the existing vendor, giving four names rather than
    // five.
    home.write(Dossiers::racine() + QStringLiteral("/dossiers.json"), R"(["Mes Cordes","acme"])");
    Bibliotheque bib;
    bib.setTous(fixture());
    EXPECT_EQ(bib.editeurs(), (QStringList{QStringLiteral("acme"), QStringLiteral("Apple"), QStringLiteral("Mes Cordes"),
                                           QStringLiteral("Zeta Audio")}));
    EXPECT_TRUE(bib.banques(QStringLiteral("Mes Cordes")).isEmpty());

    // A broken folder file counts as no folder.
    home.write(Dossiers::racine() + QStringLiteral("/dossiers.json"), "[\"Mes");
    bib.setTous(fixture());
    EXPECT_EQ(bib.editeurs().size(), 3);
}

TEST(Bibliotheque, AbreviationOfBankNames)
{
    // From the cases: several words give their initials, at most four; one word gives its first
    // three letters, in capitals. Punctuation and digits split words, as "Vol.2-x" gives V2X. A "
    // › " with blanks around it keeps only the part before it, and combining marks stay with their
    // letter.
    struct Case { QString in; QString out; };
    const Case cases[] = {
        {QStringLiteral("Velvet Hall Strings"), QStringLiteral("VHS")},
        {QStringLiteral("Ondine"), QStringLiteral("OND")},
        {QStringLiteral("Big Brass Section Two Extra"), QStringLiteral("BBST")},
        {QStringLiteral("Cordes \u203A Velvet Hall"), QStringLiteral("COR")},
        {QString(), QString()},
        {QStringLiteral("  - -- "), QString()},
        {QStringLiteral("A"), QStringLiteral("A")},
        {QStringLiteral("Ab Cd"), QStringLiteral("AC")},
        {QStringLiteral("éclat"), QStringLiteral("ÉCL")},
        {QStringLiteral("Vol.2-x"), QStringLiteral("V2X")},
        {QStringLiteral("Strings›Two"), QStringLiteral("ST")}, // no blanks around it: not the group mark
        // A mark with no precomposed form stays with its letter, inside its word.
        {QStringLiteral("x\u0302yz Bank"), QStringLiteral("X\u0302B")},
        {QStringLiteral("q\u0303rst"), QStringLiteral("Q\u0303RS")},
    };
    // The input is printed whenever a case fails.
    for (const Case& c : cases)
        EXPECT_EQ(Bibliotheque::abreviation(c.in), c.out) << c.in.toStdString();
}

TEST(Bibliotheque, PublishedFieldsSignalTheirChanges)
{
    tt::test::TempHome home;
    Bibliotheque bib;
    QSignalSpy chargement(&bib, &Bibliotheque::chargementChanged);
    QSignalSpy message(&bib, &Bibliotheque::messageChanged);
    QSignalSpy famille(&bib, &Bibliotheque::parFamilleChanged);
    // Each setter emits its own signal once; setTous emits parFamilleChanged once.
    bib.setChargement(true);
    bib.setMessage(QStringLiteral("…"));
    bib.setTous(fixture());
    EXPECT_EQ(chargement.count(), 1);
    EXPECT_EQ(message.count(), 1);
    EXPECT_EQ(famille.count(), 1);
    EXPECT_TRUE(bib.chargement());
    EXPECT_EQ(bib.message(), std::optional<QString>(QStringLiteral("…")));
    bib.setMessageApres(QStringLiteral("après"));
    EXPECT_EQ(bib.messageApres(), std::optional<QString>(QStringLiteral("après")));
}

TEST(Bibliotheque, ALargeLibraryIsIndexedInListOrder)
{
    // Enough entries for the indexes to be gathered in several runs side by side:
    // every list must still follow the library's order, and the name counts add up
    // across the runs.
    tt::test::TempHome home;
    const QStringList familles{QStringLiteral("violon"), QStringLiteral("cor"), QStringLiteral("flute"),
                               QStringLiteral("harpe"), QString()};
    QList<Patch> tous;
    // Vendor i%7 and bank i%11: since 7 and 11 share no factor, all 77 pairs occur. The index i
    // keeps each path unique.
    for (int i = 0; i < 30000; ++i) {
        const QString vendor = QStringLiteral("Vendor %1").arg(i % 7);
        const QString bank = QStringLiteral("Bank %1").arg(i % 11);
        tous.append(logic(vendor, bank, QStringLiteral("Name %1").arg(i % 4999), familles.at(i % familles.size()),
                          QStringLiteral("/u/%1/%2/%3.patch").arg(vendor, bank).arg(i)));
    }
    Bibliotheque bib;
    bib.setTous(tous);

    // The expected indexes, built in list order without the model.
    QHash<QString, QStringList> parBanque;
    QHash<QString, QStringList> parStem;
    QHash<QString, int> compte;
    for (const Patch& p : std::as_const(tous)) {
        parBanque[p.vendor + u'\t' + p.bank].append(p.path);
        parStem[Familles::stem(p.family).key].append(p.path);
        ++compte[p.name];
    }
    const auto chemins = [](const QList<Patch>& patches) {
        QStringList out;
        for (const Patch& p : patches)
            out.append(p.path);
        return out;
    };
    // Seven vendors, with all eleven banks under each.
    ASSERT_EQ(bib.editeurs().size(), 7);
    for (const QString& vendor : bib.editeurs()) {
        ASSERT_EQ(bib.banques(vendor).size(), 11) << vendor.toStdString();
        for (const QString& bank : bib.banques(vendor))
            EXPECT_EQ(chemins(bib.patches(vendor, bank)), parBanque.value(vendor + u'\t' + bank)) << bank.toStdString();
    }
    // Several family keys may share a stem, so the stems are compared rather than the keys.
    ASSERT_EQ(bib.parFamille().size(), parStem.size());
    for (auto it = parStem.cbegin(); it != parStem.cend(); ++it)
        EXPECT_EQ(chemins(bib.parFamille().value(it.key())), it.value()) << it.key().toStdString();
    // There are 30000 entries over 4999 names. Indices 29994 to 29999 wrap to names 0 to 5, so
    // those six names appear 7 times and all the others appear 6 times.
    EXPECT_EQ(bib.compteNoms(), compte);
    EXPECT_EQ(chemins(bib.patches()), chemins(tous));
}
