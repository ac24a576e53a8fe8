#include "readers/indexpatches.h"

#include "library/bibliotheque.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using tt::test::TempHome;
using IndexPatches::Index;

namespace {

// A patch bundle (a folder with one file) below Logic's user patch folder.
void bundle(const QString& relatif)
{
    const QString dossier = tt::joinPath(Bibliotheque::racineLogic(), relatif);
    QDir().mkpath(dossier);
    QFile f(tt::joinPath(dossier, QStringLiteral("data.plist")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QSet<QString> ensemble(std::initializer_list<const char*> cles)
{
    QSet<QString> s;
    for (const char* c : cles)
        s.insert(QString::fromUtf8(c));
    return s;
}

} // namespace

TEST(IndexPatches, BuiltFromNamesAndTheirTwoFolders)
{
    TempHome home;
    EXPECT_TRUE(IndexPatches::construire().isEmpty()) << "no patch folder";

    bundle(QStringLiteral("Vintage/Leads/Saw 1.patch"));
    // The same name elsewhere adds its folders to the same key.
    bundle(QStringLiteral("Acme/Pads & Co/Saw-1.patch"));
    // Directly in the patch folder: the folder's own name and its parent's.
    bundle(QStringLiteral("Piano.patch"));
    // Not entered: a bundle's inside, a package, a hidden folder, a link.
    bundle(QStringLiteral("Strings/Outer.patch/Inner.patch"));
    bundle(QStringLiteral("Strings/Template.logicx/Buried.patch"));
    bundle(QStringLiteral(".cache/Hidden.patch"));
    bundle(QStringLiteral("Strings/.Dot.patch"));
    // Not indexed: the extension in capitals, or another one.
    bundle(QStringLiteral("Strings/Loud.PATCH"));
    bundle(QStringLiteral("Strings/Soft.patches"));
    // Deep folders are walked.
    bundle(QStringLiteral("A/B/C/D/E/Deep.patch"));
    // A file with the extension counts as well: names alone decide.
    QFile plat(tt::joinPath(Bibliotheque::racineLogic(), QStringLiteral("Strings/Flat.patch")));
    ASSERT_TRUE(plat.open(QIODevice::WriteOnly));
    plat.close();
    QDir().mkpath(home.home(QStringLiteral("Elsewhere/Linked.patch")));
    ASSERT_TRUE(QFile::link(home.home(QStringLiteral("Elsewhere")),
                            tt::joinPath(Bibliotheque::racineLogic(), QStringLiteral("Link"))));

    const Index attendu = {
        {QStringLiteral("saw1"), ensemble({"leads", "vintage", "padsco", "acme"})},
        {QStringLiteral("piano"), ensemble({"instrument", "patches"})},
        {QStringLiteral("outer"), ensemble({"strings", "instrument"})},
        {QStringLiteral("flat"), ensemble({"strings", "instrument"})},
        {QStringLiteral("deep"), ensemble({"e", "d"})},
    };
    EXPECT_EQ(IndexPatches::construire(), attendu);
}

TEST(IndexPatches, LookupsByNameAndByPreset)
{
    const Index index = {
        {QStringLiteral("saw1"), ensemble({"leads", "vintage"})},
        {QStringLiteral("leadssaw1"), ensemble({"elsewhere", "x"})},
        {QStringLiteral("violins"), ensemble({"strings", "instrument"})},
        {QStringLiteral("warm"), ensemble({"pads", "instrument"})},
        {QStringLiteral("bell"), ensemble({"orchestralkeys", "acme"})},
    };
    struct Cas {
        const char* nom;
        const char* categorie;
        const char* banque;
        bool attendu;
    };
    const Cas cas[] = {
        // The bank's last part found in a folder key.
        {"Saw 1", "Leads", "Vintage", true},
        {"Saw 1", "", "Acme - Vintage", true},
        {"Saw 1", "", "Modern Synths", false},
        // A folder key contained in the bank key.
        {"Saw 1", "", "Vintage Synths", true},
        // A last part of 3 characters or fewer: only the category rule can match.
        {"Saw 1", "Other", "Acme - Pro", false},
        {"Saw 1", "Leads", "Acme - Pro", true},
        // "Leads - Saw 1" is a patch name of its own.
        {"Saw 1", "Leads", "Unknown Bank", true},
        {"Saw 1", "", "Unknown Bank", false},
        // A folder key contained in the bank key needs more than 5 characters.
        {"Violins", "", "Orchestral Strings", true},
        {"Warm", "", "Synth Pads", false},
        // The folder key contains the bank key, whatever its length.
        {"Bell", "", "Orchestral", true},
        {"Bell", "", "Keys", true},
        // Names compare by key.
        {"SAW-1", "", "vintage", true},
        {"Saw 2", "Leads", "Vintage", false},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(IndexPatches::contient(index, QString::fromUtf8(c.nom), QString::fromUtf8(c.categorie),
                                         QString::fromUtf8(c.banque)),
                  c.attendu)
            << c.nom << " / " << c.categorie << " / " << c.banque;
    }
    EXPECT_TRUE(IndexPatches::contient(index, QStringLiteral("Saw-1")));
    EXPECT_TRUE(IndexPatches::contient(index, QStringLiteral("  saw 1 ")));
    EXPECT_FALSE(IndexPatches::contient(index, QStringLiteral("Saw 2")));
    EXPECT_FALSE(IndexPatches::contient(Index{}, QStringLiteral("Saw 1"), QStringLiteral("Leads"), QStringLiteral("Vintage")));
}
