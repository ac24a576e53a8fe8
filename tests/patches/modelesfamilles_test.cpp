/*
 * Tests ModelesKontakt and Empreinte against a temporary home holding a patch library rooted at
 * Bibliotheque::racineLogic(). ModelesKontakt::source finds the empty patch bundle named "VK
 * Kontakt". ModelesKontakt::preparer writes one template per family from it, skipping templates
 * newer than the source's #Root.cst. Empreinte::preparer builds a bundle for one patch from its
 * family template or the empty patch, driven by the user fingerprint file. The fixture routes the
 * log into g_journal and clears Empreinte's cache around each test, and several tests plant folder
 * links to check that nothing is found or written through them.
 */
#include "patches/empreinte.h"
#include "patches/empreintekontakt.h"
#include "patches/modelesfamilles.h"
#include "patches/modeleskontakt.h"

#include "support/pluginfixtures.h"
#include "support/temphome.h"

#include "library/bibliotheque.h"
#include "library/classeur.h"

#include "platform/plist.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace px = tt::test::plugins;

namespace {

// capturer is handed to ModelesKontakt::setJournal, so every logged line lands here; SetUp clears
// it.
QStringList g_journal;
void capturer(const QString& ligne) { g_journal.append(ligne); }

// Gives an empty array when the file cannot be opened, so a missing file and an empty one compare
// equal.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets a file's modification time, in seconds since 1970.
void dater(const QString& chemin, qint64 secondes)
{
    // Both the access time and the modification time get the same value; flag 0 makes utimensat
    // follow a final symbolic link.
    const timespec t[2] = {{secondes, 0}, {secondes, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(chemin).constData(), t, 0), 0);
}

// The file whose modification time decides whether a template is older than the empty patch.
QString cst(const QString& bundle)
{
    return QDir(bundle).filePath(QStringLiteral("#Root.cst"));
}

class ModelesFamilles : public ::testing::Test {
protected:
    // The journal hook and a cleared cache are in place before any code under test runs. A failed
    // resource write aborts the test.
    void SetUp() override
    {
        g_journal.clear();
        ModelesKontakt::setJournal(&capturer);
        Empreinte::viderCache();
        ASSERT_TRUE(px::writeResources(tt::resourcesPath()));
    }
    void TearDown() override
    {
        // Unhooks capturer so later tests do not feed this fixture's global.
        ModelesKontakt::setJournal(nullptr);
        Empreinte::viderCache();
    }

    QString racine() const { return Bibliotheque::racineLogic(); }
    // An empty Kontakt patch (a strip and one plug-in) in a folder of the patch library.
    QString vide(const QString& dossier = QStringLiteral("Kontakt"), const QString& nom = QStringLiteral("VK Kontakt"),
                 const QVariantMap& canal = {})
    {
        // Returns the bundle path; canal adds channel values such as a colour or an icon to the
        // written patch.
        return px::writeReference(tt::joinPath(racine(), dossier), nom, px::insert(0, 64), canal);
    }

    tt::test::TempHome home;
};

} // namespace

TEST_F(ModelesFamilles, NamesAndPlaces)
{
    EXPECT_EQ(ModelesKontakt::dossier(), tt::joinPath(racine(), QStringLiteral("_VK Kontakt")));
    EXPECT_EQ(ModelesKontakt::nom(QStringLiteral("violon")), QStringLiteral("VK Kontakt - violon"));
    EXPECT_EQ(ModelesKontakt::chemin(QStringLiteral("violon")),
              tt::joinPath(racine(), QStringLiteral("_VK Kontakt/VK Kontakt - violon.patch")));
    EXPECT_EQ(Empreinte::dossier(), tt::joinPath(racine(), QStringLiteral("_VK Kontakt/Instruments")));
    Patch p;
    p.name = QStringLiteral("Horns a4 / Stopped");
    // The slash in the patch name becomes a dash in the bundle name.
    EXPECT_EQ(Empreinte::nom(p), QStringLiteral("VK Kontakt ~ Horns a4 - Stopped"));

    // Every key of both classifier tables, once.
    QSet<QString> cles;
    for (auto it = Classeur::icones().cbegin(); it != Classeur::icones().cend(); ++it)
        cles.insert(it.key());
    for (auto it = Classeur::couleurs().cbegin(); it != Classeur::couleurs().cend(); ++it)
        cles.insert(it.key());
    const QStringList familles = ModelesKontakt::familles();
    EXPECT_EQ(QSet<QString>(familles.cbegin(), familles.cend()), cles);
    // Equal sizes rule out duplicate families in the list.
    EXPECT_EQ(familles.size(), cles.size());
}

TEST_F(ModelesFamilles, FindsTheEmptyKontaktPatch)
{
    EXPECT_EQ(ModelesKontakt::source(), std::nullopt); // no patch folder at all
    struct Cas {
        const char* nom;
        QString dossier;
        QString bundle;
        bool trouve;
    };
    // The bundle is found at any depth under the root. It is not found below _Archives, in a
    // hidden folder or inside another .patch bundle, and the name must match exactly, letter case
    // included.
    const QList<Cas> cas = {
        {"two folder levels down", QStringLiteral("A/B"), QStringLiteral("VK Kontakt"), true},
        {"at the top", QString(), QStringLiteral("VK Kontakt"), true},
        {"in _Archives", QStringLiteral("_Archives"), QStringLiteral("VK Kontakt"), false},
        {"below _Archives", QStringLiteral("_Archives/Old"), QStringLiteral("VK Kontakt"), false},
        {"in a hidden folder", QStringLiteral(".cache"), QStringLiteral("VK Kontakt"), false},
        {"inside another patch", QStringLiteral("Other.patch"), QStringLiteral("VK Kontakt"), false},
        {"another letter case", QStringLiteral("A"), QStringLiteral("VK kontakt"), false},
        {"a longer name", QStringLiteral("A"), QStringLiteral("VK Kontakt 2"), false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The root is emptied for each case, so only one candidate exists.
        QDir(racine()).removeRecursively();
        const QString p = px::writeReference(tt::joinPath(racine(), c.dossier), c.bundle, px::insert(0, 64));
        EXPECT_EQ(ModelesKontakt::source(), c.trouve ? std::optional<QString>(p) : std::nullopt);
    }

    // A folder reached through a link is not entered.
    QDir(racine()).removeRecursively();
    const QString ailleurs = px::writeReference(home.home(QStringLiteral("Elsewhere")), QStringLiteral("VK Kontakt"), px::insert(0, 64));
    QDir().mkpath(racine());
    ASSERT_TRUE(QFile::link(home.home(QStringLiteral("Elsewhere")), tt::joinPath(racine(), QStringLiteral("Linked"))));
    EXPECT_EQ(ModelesKontakt::source(), std::nullopt);
    // Confirms the outside bundle really exists, so the nullopt above comes from not entering the
    // link.
    EXPECT_FALSE(ailleurs.isEmpty());
}

TEST_F(ModelesFamilles, TemplatesFollowTheEmptyPatch)
{
    // Without an empty patch nothing is written, nothing is logged, and the templates folder is
    // not even created.
    EXPECT_EQ(ModelesKontakt::preparer(), 0);
    EXPECT_TRUE(g_journal.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ModelesKontakt::dossier()));

    const QString source = vide();
    dater(cst(source), 1600000000);
    const QStringList familles = ModelesKontakt::familles();
    // GIVEN no templates: every family's is written, with its colour and icon, and one line is logged.
    EXPECT_EQ(ModelesKontakt::preparer(), familles.size());
    EXPECT_EQ(g_journal, QStringList{QStringLiteral("modèles Kontakt par famille : %1 écrit(s) dans %2")
                                         .arg(familles.size())
                                         .arg(ModelesKontakt::dossier())});
    for (const QString& f : familles) {
        const QVariantMap canal = px::channelOf(ModelesKontakt::chemin(f));
        EXPECT_EQ(canal.value(QStringLiteral("Channel_name")).toString(), ModelesKontakt::nom(f));
        // Families whose icon is negative have no icon to check.
        if (Classeur::icone(f) >= 0) {
            EXPECT_EQ(canal.value(QStringLiteral("Track_icon")).toLongLong(), Classeur::icone(f)) << f.toStdString();
        }
    }

    // All newer than the empty patch: nothing written, nothing logged.
    g_journal.clear();
    EXPECT_EQ(ModelesKontakt::preparer(), 0);
    EXPECT_TRUE(g_journal.isEmpty());

    // A template whose "#Root.cst" is gone, and one older than the empty patch.
    QFile::remove(cst(ModelesKontakt::chemin(QStringLiteral("violon"))));
    dater(cst(ModelesKontakt::chemin(QStringLiteral("cor"))), 1500000000);
    // Two rewrites: violon lost its #Root.cst, and cor's 1500000000 is older than the source's
    // 1600000000.
    EXPECT_EQ(ModelesKontakt::preparer(), 2);
    EXPECT_TRUE(QFileInfo::exists(cst(ModelesKontakt::chemin(QStringLiteral("violon")))));

    // Touching the empty patch's "#Root.cst" rewrites every template.
    dater(cst(source), 4000000000);
    EXPECT_EQ(ModelesKontakt::preparer(), familles.size());
    // Its date unreadable (the file gone): the reference is the distant past.
    QFile::remove(cst(source));
    // With the reference in the distant past every template counts as newer, so nothing is
    // rewritten.
    EXPECT_EQ(ModelesKontakt::preparer(), 0);

    // The service answers the same.
    ModelesKontakt::Service service;
    EXPECT_EQ(service.preparer(), 0);
}

TEST_F(ModelesFamilles, TemplatesAreNeverWrittenThroughALink)
{
    vide();
    QDir().mkpath(home.home(QStringLiteral("Elsewhere")));
    ASSERT_TRUE(QFile::link(home.home(QStringLiteral("Elsewhere")), ModelesKontakt::dossier()));
    const QString dehors = px::writeReference(home.home(QStringLiteral("Elsewhere")), QStringLiteral("VK Kontakt - violon"),
                                              px::insert(0, 64));
    const QByteArray avant = lire(cst(dehors));
    // The linked template is older than the freshly written source, so following the link would
    // rewrite it.
    dater(cst(dehors), 1000000000);

    EXPECT_EQ(ModelesKontakt::preparer(), 0);
    // Exactly the three entries written above remain outside, and the next check shows the bytes
    // are unchanged.
    EXPECT_EQ(px::everything(home.home(QStringLiteral("Elsewhere"))),
              (QStringList{QStringLiteral("VK Kontakt - violon.patch"), QStringLiteral("VK Kontakt - violon.patch/#Root.cst"),
                           QStringLiteral("VK Kontakt - violon.patch/data.plist")}));
    EXPECT_EQ(lire(cst(dehors)), avant);
}

TEST_F(ModelesFamilles, FingerprintedKontaktPatches)
{
    const QString jeu = home.home(QStringLiteral("Music/Audio Music Apps/Articulation Settings/Horn Set.plist"));
    QDir().mkpath(QFileInfo(jeu).absolutePath());
    ASSERT_TRUE(tt::Plist::writeFile(jeu, QVariantMap{{QStringLiteral("Name"), QStringLiteral("x")}}, tt::Plist::Format::Xml));
    // Entries keyed by bank and name. Violins has a gain of -3.0, Horns the articulation set
    // written above, Tubas only articulation corrections, and Bones 2.0 in the gain slot.
    home.write(Empreinte::fichierUtilisateur(), px::fingerprintFile({
                                                     {QStringLiteral("Strings/Violins"), -3.0, {}, {}},
                                                     {QStringLiteral("Brass/Horns"), {}, QStringLiteral("Horn Set.plist"), {}},
                                                     {QStringLiteral("Brass/Tubas"), {}, {}, {{1, 1.5}}},
                                                     {QStringLiteral("Brass/Bones"), 2.0, {}, {}},
                                                 }));
    // Cleared again so the file just written is read afresh.
    Empreinte::viderCache();
    // Bank and name form the key that matches the fingerprint entries.
    auto patch = [](const QString& nom, const QString& banque, const QString& famille) {
        return Patch(QStringLiteral("/lib/") + nom + QStringLiteral(".nki"), QStringLiteral("Acme"), banque, nom, famille, 0, {},
                     QStringLiteral("Kontakt"), QStringLiteral("/lib/") + nom + QStringLiteral(".nki"), true);
    };

    // Without template nor empty patch there is nothing to write from.
    EXPECT_EQ(Empreinte::preparer(patch(QStringLiteral("Violins"), QStringLiteral("Strings"), QStringLiteral("violon"))), std::nullopt);

    // The empty patch carries its own colour and icon.
    const QVariantMap canalVide{{QStringLiteral("Channel_seqColorIndex"), qint64(3)}, {QStringLiteral("Track_icon"), qint64(4096 + 9)}};
    vide(QStringLiteral("Kontakt"), QStringLiteral("VK Kontakt"), canalVide);
    // Only the violon template is made, so other families fall back to the empty patch.
    ASSERT_TRUE(ModelesKontakt::fabriquer(*ModelesKontakt::source(), ModelesKontakt::chemin(QStringLiteral("violon")),
                                          ModelesKontakt::nom(QStringLiteral("violon")), QStringLiteral("violon")));

    // A violin with a gain: from the violin template, named after the patch, notes joined.
    const std::optional<Empreinte::Preparation> v = Empreinte::preparer(patch(QStringLiteral("Violins"), QStringLiteral("Strings"), QStringLiteral("violon")));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->nom, QStringLiteral("VK Kontakt ~ Violins"));
    EXPECT_EQ(v->resume, QStringLiteral("panoramique stéréo, Gain -3.0 dB"));
    const QString bundle = tt::joinPath(Empreinte::dossier(), QStringLiteral("VK Kontakt ~ Violins.patch"));
    QVariantMap canal = px::channelOf(bundle);
    EXPECT_EQ(canal.value(QStringLiteral("Channel_name")).toString(), v->nom);
    // Colour and icon come from Classeur for the family, not from the empty patch's 3.
    EXPECT_EQ(canal.value(QStringLiteral("Channel_seqColorIndex")).toLongLong(), Classeur::couleur(QStringLiteral("violon")));
    EXPECT_EQ(canal.value(QStringLiteral("Track_icon")).toLongLong(), Classeur::icone(QStringLiteral("violon")));

    // Written anew each time, replacing the previous one.
    const QString ancienUuid = canal.value(QStringLiteral("UUID")).toString();
    ASSERT_TRUE(Empreinte::preparer(patch(QStringLiteral("Violins"), QStringLiteral("Strings"), QStringLiteral("violon"))));
    // A new UUID shows the bundle was rewritten rather than reused.
    EXPECT_NE(px::channelOf(bundle).value(QStringLiteral("UUID")).toString(), ancienUuid);

    // No family, or a family without template: from the empty patch, keeping its colour and icon.
    for (const QString& famille : {QString(), QStringLiteral("cor")}) {
        const std::optional<Empreinte::Preparation> h = Empreinte::preparer(patch(QStringLiteral("Horns"), QStringLiteral("Brass"), famille));
        ASSERT_TRUE(h);
        EXPECT_EQ(h->resume, QStringLiteral("jeu d’articulations « Horn Set », panoramique stéréo"));
        canal = px::channelOf(tt::joinPath(Empreinte::dossier(), QStringLiteral("VK Kontakt ~ Horns.patch")));
        EXPECT_TRUE(canal.contains(QStringLiteral("Channel_articulation")));
        // With no family the empty patch's colour 3 stays; the cor family has no template yet
        // still takes Classeur's colour.
        EXPECT_EQ(canal.value(QStringLiteral("Channel_seqColorIndex")).toLongLong(),
                  famille.isEmpty() ? 3 : Classeur::couleur(famille));
    }

    // Only articulation corrections, or no fingerprint: nothing.
    EXPECT_EQ(Empreinte::preparer(patch(QStringLiteral("Tubas"), QStringLiteral("Brass"), QStringLiteral("tuba"))), std::nullopt);
    EXPECT_EQ(Empreinte::preparer(patch(QStringLiteral("Flutes"), QStringLiteral("Winds"), QStringLiteral("flute"))), std::nullopt);
    // Returning nullopt for Tubas also means no bundle is left behind.
    EXPECT_FALSE(QFileInfo::exists(tt::joinPath(Empreinte::dossier(), QStringLiteral("VK Kontakt ~ Tubas.patch"))));

    // The folder of fingerprinted patches linked elsewhere: nothing is written there.
    QDir(Empreinte::dossier()).removeRecursively();
    QDir().mkpath(home.home(QStringLiteral("Elsewhere")));
    ASSERT_TRUE(QFile::link(home.home(QStringLiteral("Elsewhere")), Empreinte::dossier()));
    EXPECT_EQ(Empreinte::preparer(patch(QStringLiteral("Bones"), QStringLiteral("Brass"), QStringLiteral("trombone"))), std::nullopt);
    // The link target stays empty, so nothing was written through the link.
    EXPECT_TRUE(px::everything(home.home(QStringLiteral("Elsewhere"))).isEmpty());
}

TEST_F(ModelesFamilles, FingerprintOnAStripOfAnUnknownLayoutIsWrittenWithoutGain)
{
    // An empty Kontakt patch saved by a recent Logic: a strip of version 18 whose
    // layout the Gain insertion does not know.
    home.write(Empreinte::fichierUtilisateur(), px::fingerprintFile({{QStringLiteral("Strings/Violins"), -3.0, {}, {}}}));
    Empreinte::viderCache();
    const QString source = vide();
    QByteArray strip = px::strip(204, 18) + px::insert(0, 64);
    // The 16 bytes at offset 200 are set to the channel's UUID, so the strip matches the patch's
    // data.plist.
    strip.replace(200, 16, QUuid::fromString(px::channelOf(source).value(QStringLiteral("UUID")).toString()).toRfc4122());
    QFile f(cst(source));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(strip);
    f.close();

    const Patch violons(QStringLiteral("/lib/Violins.nki"), QStringLiteral("Acme"), QStringLiteral("Strings"), QStringLiteral("Violins"),
                        QString(), 0, {}, QStringLiteral("Kontakt"), QStringLiteral("/lib/Violins.nki"), true);
    const std::optional<Empreinte::Preparation> v = Empreinte::preparer(violons);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->resume, QStringLiteral("Gain et panoramique non appliqués : format de tranche de cette version de Logic pas encore relevé"));
    // The strip keeps its length and its panning: only its identity changed.
    const QByteArray ecrit = lire(cst(tt::joinPath(Empreinte::dossier(), QStringLiteral("VK Kontakt ~ Violins.patch"))));
    // Same length, identical before offset 200 and from offset 216: only the 16-byte UUID differs.
    EXPECT_EQ(ecrit.size(), strip.size());
    EXPECT_EQ(ecrit.left(200), strip.left(200));
    EXPECT_EQ(ecrit.mid(216), strip.mid(216));
    // This fallback is reported through resume only; nothing goes to the journal.
    EXPECT_TRUE(g_journal.isEmpty());
}
