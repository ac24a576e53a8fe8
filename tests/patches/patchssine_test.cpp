/*
 * Tests PatchsSINE. It finds the reference bundle under Logic's patch root and maps a Patch to a
 * sanitised destination inside that root. It copies the reference there with the instrument
 * written into the player JSON stored in the strip's plugin state, and reports failures as
 * PatchsSINE::Erreur cases. Helpers build patches with fixed editor, bank and family defaults, and
 * etatJson reads the JSON back out of a written strip through Synthes::localiserEtat.
 */
#include "patches/patchssine.h"
#include "patches/synthes.h"

#include "support/pluginfixtures.h"
#include "support/temphome.h"

#include "library/bibliotheque.h"

#include "platform/plist.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace px = tt::test::plugins;

namespace {

// This state has two instruments, a selected index stored as a string, and version 7. The tests
// check that the version survives while the list shrinks to one instrument and the selection is
// reset.
const QByteArray kJson = R"({"instruments":[{"id":"old","title":"Old"},{"id":"older"}],"selectedEntry":{"instrumentIndex":"1"},"version":7})";

// The defaults (Orchestral Tools, Berlin Strings, violon) are what the destination expectations
// below are built from.
Patch sine(const QString& nom, const QString& instrument, const QString& editeur = QStringLiteral("Orchestral Tools"),
           const QString& banque = QStringLiteral("Berlin Strings"), const QString& famille = QStringLiteral("violon"))
{
    return Patch(instrument, editeur, banque, nom, famille, 0, {}, QStringLiteral("SINE"), instrument);
}

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    // Returns an empty array when the file cannot be opened, so a comparison with "old" fails on a
    // missing file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The SINE Player JSON of a written patch.
QByteArray etatJson(const QString& bundle)
{
    const QByteArray cst = lire(QDir(bundle).filePath(QStringLiteral("#Root.cst")));
    // localiserEtat gives the start of the state plist and its end; the bytes between them are
    // parsed, and the "jucePluginState" data is returned. Any failed step gives an empty array.
    const std::optional<Synthes::PlaceEtat> place = Synthes::localiserEtat(cst);
    if (!place)
        return {};
    const auto doc = tt::Plist::parse(cst.mid(place->debut, place->finPlist - place->debut));
    return doc ? doc->root.toMap().value(QStringLiteral("jucePluginState")).toByteArray() : QByteArray();
}

class Sine : public ::testing::Test {
protected:
    QString racine() const { return Bibliotheque::racineLogic(); }
    // The default trailing byte after the JSON is a single NUL; the test at 561 checks that it is
    // not carried into the written state.
    QString reference(const QString& dossier = QStringLiteral("Réglages"), const QByteArray& json = kJson,
                      const QByteArray& apres = QByteArray("\0", 1))
    {
        return px::writeReference(tt::joinPath(racine(), dossier), PatchsSINE::nomReference,
                                  px::stateChunk(px::sineState(json, apres)));
    }

    tt::test::TempHome home;
};

} // namespace

TEST_F(Sine, ReferenceIsTheFirstBundleMetOutsideOtherBundles)
{
    // With no patch folder at all, no reference is found.
    EXPECT_FALSE(PatchsSINE::reference()) << "no patch folder";
    // Inside another bundle, or in a hidden folder: never found.
    px::writeReference(tt::joinPath(racine(), QStringLiteral("A/Outer.patch")), PatchsSINE::nomReference, {});
    px::writeReference(tt::joinPath(racine(), QStringLiteral(".cache")), PatchsSINE::nomReference, {});
    px::writeReference(tt::joinPath(racine(), QStringLiteral("B")), QStringLiteral("VK SINE 2"), {});
    EXPECT_FALSE(PatchsSINE::reference());

    // A reference three folders deep is found once it is the only one outside other bundles.
    const QString profond = reference(QStringLiteral("C/D/E"));
    EXPECT_EQ(PatchsSINE::reference(), profond);
}

TEST_F(Sine, DestinationsStayInLogicsPatchFolder)
{
    const QString r = racine();
    struct Cas {
        Patch patch;
        QString attendu;
    };
    // Worked examples: an empty bank drops that folder level; ':' and '/' become '-'; "..", ".."
    // and "." become "Sans nom"; "../../x" with editor "a\\b" becomes "-..-x.patch" under "a-b".
    const Cas cas[] = {
        {sine(QStringLiteral("Violins"), QStringLiteral("sine:1"), QString()), r + QStringLiteral("/Orchestral Tools/Berlin Strings/Violins.patch")},
        {sine(QStringLiteral("Violins"), QStringLiteral("sine:1"), QStringLiteral("OT"), QString()), r + QStringLiteral("/OT/Violins.patch")},
        {sine(QStringLiteral("Strings: Long/Short"), QStringLiteral("sine:1")), r + QStringLiteral("/Orchestral Tools/Berlin Strings/Strings- Long-Short.patch")},
        {sine(QStringLiteral(".."), QStringLiteral("sine:1"), QStringLiteral(".."), QStringLiteral(".")), r + QStringLiteral("/Sans nom/Sans nom/Sans nom.patch")},
        {sine(QStringLiteral("../../x"), QStringLiteral("sine:1"), QStringLiteral("a\\b")), r + QStringLiteral("/a-b/Berlin Strings/-..-x.patch")},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(PatchsSINE::destination(c.patch), c.attendu) << c.patch.name.toStdString();
        // Every expected destination lies inside the patch root.
        EXPECT_TRUE(tt::isInside(c.attendu, r));
    }
}

TEST_F(Sine, WritesTheInstrumentIntoThePlayerState)
{
    const QString ref = reference();
    const Patch p = sine(QStringLiteral("Violins: Long"), QStringLiteral("sine:ID-42"));
    // fabriquer finds the reference itself and returns the path it wrote, which equals
    // destination(p).
    const QString vers = PatchsSINE::fabriquer(p);
    EXPECT_EQ(vers, PatchsSINE::destination(p));

    const QByteArray json = etatJson(vers);
    EXPECT_TRUE(json.endsWith("}\n")) << json.toStdString();
    EXPECT_FALSE(json.contains('\0')) << "bytes after the last } are not written back";
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(o.value(QStringLiteral("version")).toInt(), 7);
    // The selection is replaced by an instrument index and an articulation index, both the string
    // "0".
    EXPECT_EQ(o.value(QStringLiteral("selectedEntry")).toObject(),
              (QJsonObject{{QStringLiteral("instrumentIndex"), QStringLiteral("0")}, {QStringLiteral("articulationIndex"), QStringLiteral("0")}}));
    const QJsonArray instruments = o.value(QStringLiteral("instruments")).toArray();
    ASSERT_EQ(instruments.size(), 1);
    const QJsonObject i = instruments.first().toObject();
    // The "sine:" prefix is removed from the identifier, leaving "ID-42".
    EXPECT_EQ(i.value(QStringLiteral("id")).toString(), QStringLiteral("ID-42"));
    EXPECT_EQ(i.value(QStringLiteral("title")).toString(), QStringLiteral("Violins: Long"));
    EXPECT_EQ(i.value(QStringLiteral("midiChannel")).toString(), QStringLiteral("1"));
    const QString instance = i.value(QStringLiteral("instanceId")).toString();
    // The instance ID must be 36 characters: lower-case hex digits grouped 8-4-4-4-12 with
    // hyphens.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")).match(instance).hasMatch())
        << instance.toStdString();

    const auto doc = tt::Plist::readFile(QDir(vers).filePath(QStringLiteral("data.plist")));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->root.toMap().value(QStringLiteral("channels")).toList().value(0).toMap().value(QStringLiteral("Channel_name")),
              QStringLiteral("Violins: Long"));

    // A second patch from the same reference gets its own instance.
    const QString autre = PatchsSINE::fabriquer(sine(QStringLiteral("Cellos"), QStringLiteral("sine:ID-43")), ref);
    const QJsonObject j = QJsonDocument::fromJson(etatJson(autre)).object().value(QStringLiteral("instruments")).toArray().first().toObject();
    EXPECT_NE(j.value(QStringLiteral("instanceId")).toString(), instance);
}

TEST_F(Sine, ErrorsLeaveNothingAtTheDestination)
{
    // Returns the case of any PatchsSINE::Erreur that is thrown, or nullopt if the call returns
    // normally; other exceptions propagate.
    const auto erreur = [](const std::function<void()>& f) -> std::optional<PatchsSINE::Erreur::Cas> {
        try {
            f();
        } catch (const PatchsSINE::Erreur& e) {
            return e.cas();
        }
        return std::nullopt;
    };
    using Cas = PatchsSINE::Erreur::Cas;
    const Patch p = sine(QStringLiteral("Violins"), QStringLiteral("sine:7"));

    // Before any reference exists the error is Cas::reference, and its description is the French
    // message shown.
    EXPECT_EQ(erreur([&] { PatchsSINE::fabriquer(p); }), Cas::reference);
    EXPECT_EQ(PatchsSINE::Erreur(Cas::reference).description(),
              QStringLiteral("patch « VK SINE » introuvable : créez-le une fois (voir Réglages › Préparer SINE)"));

    const QString bon = reference();
    // An identifier that is empty after "sine:", or that is a file path, is refused as
    // Cas::identifiant.
    EXPECT_EQ(erreur([&] { PatchsSINE::fabriquer(sine(QStringLiteral("V"), QStringLiteral("sine:"))); }), Cas::identifiant);
    EXPECT_EQ(erreur([&] { PatchsSINE::fabriquer(sine(QStringLiteral("V"), QStringLiteral("/Kontakt/V.nki"))); }), Cas::identifiant);

    // References whose strip holds no usable player state; a patch already at the
    // destination stays as it was.
    const QString vers = PatchsSINE::destination(p);
    home.write(QDir(vers).filePath(QStringLiteral("#Root.cst")), "old");
    // The four bad references: no state chunk, a state without "jucePluginState", state text that
    // is not JSON, and a JSON array instead of an object.
    const QString sansEtat = px::writeReference(tt::joinPath(racine(), QStringLiteral("X")), QStringLiteral("A"), px::insert(0));
    const QString sansJuce = px::writeReference(tt::joinPath(racine(), QStringLiteral("X")), QStringLiteral("B"),
                                                px::stateChunk({{QStringLiteral("name"), QStringLiteral("n")}}));
    const QString sansObjet = px::writeReference(tt::joinPath(racine(), QStringLiteral("X")), QStringLiteral("C"),
                                                 px::stateChunk(px::sineState("no json here")));
    const QString tableau = px::writeReference(tt::joinPath(racine(), QStringLiteral("X")), QStringLiteral("D"),
                                               px::stateChunk(px::sineState("[1, {}]")));
    for (const QString& ref : {sansEtat, sansJuce, sansObjet, tableau}) {
        EXPECT_EQ(erreur([&] { PatchsSINE::fabriquer(p, ref); }), Cas::format) << ref.toStdString();
        // After each refusal the destination still holds only its old file, with its old content.
        EXPECT_EQ(QDir(vers).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("#Root.cst")});
        EXPECT_EQ(lire(QDir(vers).filePath(QStringLiteral("#Root.cst"))), QByteArray("old"));
    }
    // No temporary sibling is left next to the destination.
    EXPECT_EQ(QDir(QFileInfo(vers).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Violins.patch")});
    // With a good reference the same destination is overwritten and its path returned.
    EXPECT_EQ(PatchsSINE::fabriquer(p, bon), vers);
}

TEST_F(Sine, DestinationBehindALinkIsRefused)
{
    const QString ref = reference();
    const QString dehors = home.home(QStringLiteral("Outside"));
    QDir().mkpath(dehors);
    QDir().mkpath(racine());
    // The editor folder under the patch root is a link to a folder outside the root.
    ASSERT_TRUE(QFile::link(dehors, tt::joinPath(racine(), QStringLiteral("Orchestral Tools"))));
    try {
        PatchsSINE::fabriquer(sine(QStringLiteral("Violins"), QStringLiteral("sine:7")), ref);
        // fabriquer must throw; returning normally means it wrote through the link.
        ADD_FAILURE() << "written through a link";
    } catch (const PatchsSINE::Erreur& e) {
        EXPECT_EQ(e.cas(), PatchsSINE::Erreur::Cas::destination);
    }
    // The outside folder stays empty.
    EXPECT_TRUE(QDir(dehors).isEmpty());
}

TEST_F(Sine, StateEditWithoutFabrication)
{
    const QByteArray avec = px::strip(257) + px::stateChunk(px::sineState(kJson, "\0garbage after"));
    // remplacerEtat works on raw strip bytes with no files involved. Bytes after a NUL following
    // the JSON do not prevent it from succeeding.
    const std::optional<QByteArray> r = PatchsSINE::remplacerEtat(avec, QStringLiteral("x"), QStringLiteral("T"));
    ASSERT_TRUE(r);
    // It returns nothing for a "jucePluginState" that is text rather than data, for unfinished
    // JSON, and for a strip with no state chunk.
    for (const QByteArray& mauvais : {px::strip(257) + px::stateChunk({{QStringLiteral("jucePluginState"), QStringLiteral("text, not data")}}),
                                      px::strip(257) + px::stateChunk(px::sineState("{ unfinished")),
                                      px::strip(257)})
        EXPECT_FALSE(PatchsSINE::remplacerEtat(mauvais, QStringLiteral("x"), QStringLiteral("T")));
}
