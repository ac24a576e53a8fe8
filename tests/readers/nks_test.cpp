/*
 * Tests the NKS preset reader: splitting a RIFF "NIKS" file into chunks, turning the NISI metadata
 * map and the PLID identity map into a Preset, picking the plug-in format from the PCHK state,
 * reading from disk within a size limit, and a Banque's id and support flag. Test files are built
 * with the nks and mp builders, so each case states the bytes it feeds in and the Preset it
 * expects. Expected presets go through attendu, which asks the real classifier for the family, so
 * the expected family always follows the classifier's current rules.
 */
#include "readers/nks.h"

#include "library/classeur.h"
#include "support/msgpackfixtures.h"
#include "support/nksfixtures.h"
#include "support/temphome.h"

#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ostream>

namespace NKS {

// gtest calls this PrintTo overload to show a Preset in failure messages. std::hex stays set until
// the closing std::dec, so magic, fabricant and the format number all print in hex. An absent
// fabricant prints as "none" and an absent format as -1.
void PrintTo(const Preset& p, std::ostream* os)
{
    *os << "{fichier " << p.fichier.toStdString() << ", nom '" << p.nom.toStdString() << "', editeur '"
        << p.editeur.toStdString() << "', banque '" << p.banque.toStdString() << "', categorie '"
        << p.categorie.toStdString() << "', famille '" << p.famille.toStdString() << "', magic " << std::hex
        << p.magic << ", fabricant " << (p.fabricant ? std::to_string(*p.fabricant) : "none") << ", format "
        << (p.format ? int(*p.format) : -1) << std::dec << '}';
}

} // namespace NKS

using namespace tt::test;
using NKS::Format;
using NKS::Preset;

namespace {

// Most cases share this path, whose metadata supplies both bank and name. Only the folder-fallback
// and file-name cases need another path.
const QString kFichier = QStringLiteral("/Library/Application Support/Acme/Presets/Vintage/Leads/Saw 1.nksf");
// The magic and maker codes differ, so a reader that swapped the two would fail.
const quint32 kMagic = nks::code("Abcd");
const quint32 kFabricant = nks::code("Acme");

// A "NISI" map from (key, value) pairs.
QByteArray nisi(const QList<QPair<QByteArray, QByteArray>>& paires)
{
    // A NISI body is a plain MessagePack map. The four leading bytes a real chunk carries are
    // added separately, by nks::versionne.
    return mp::dico(paires);
}

QByteArray nisiSimple()
{
    // The baseline metadata reads, with kFichier and a magic PLID, as name "Saw 1", vendor "Acme",
    // bank "Vintage" and category "Leads". Its "INST" passes the device-type check just as "inst"
    // does below, so that check ignores case.
    return nisi({mp::cle("vendor", mp::texte("Acme")), mp::cle("bankchain", mp::textes({"Vintage", "Leads"})),
                 mp::cle("name", mp::texte("Saw 1")), mp::cle("deviceType", mp::texte("INST"))});
}

// The family the classifier gives for the text the reader must build.
QString famille(const QString& texte)
{
    // An empty classifier result gives an empty family, matching a reader that also gets nothing
    // back from the classifier.
    const QList<Classement> r = Classeur::classer(QStringList{texte});
    return r.isEmpty() ? QString() : r.first().family;
}

Preset attendu(const QString& nom, const QString& editeur, const QString& banque, const QString& categorie,
               const QString& texteClasseur, quint32 magic, std::optional<quint32> fabricant,
               std::optional<Format> format, const QString& fichier = kFichier)
{
    // Each case passes the classifier text in full: name, category and type labels joined by
    // spaces, then a tab, then the bank. For example: "P" + " Pad " + "Pad Warm" + "\t" + "Pads
    // Folder".
    return Preset{fichier, nom, editeur, banque, categorie, famille(texteClasseur), magic, fabricant, format};
}

QByteArray le32(quint32 v)
{
    // Writes v low byte first. le32(3) gives 03 00 00 00, and le32(0xFFFFFFFF) gives four FF
    // bytes.
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

} // namespace

TEST(NksChunks, RiffFormWithPaddedChunks)
{
    // Each case pairs raw file bytes with the chunk map expected from them. An empty map means
    // nothing is kept.
    struct Cas {
        const char* nom;
        QByteArray fichier;
        QHash<QString, QByteArray> attendu;
    };
    // Every hand-built header has a RIFF size of 0, yet chunks still come out. The reader
    // therefore goes by each chunk's own size and the end of the data, not by this field.
    const QByteArray tete = QByteArray("RIFF") + le32(0) + QByteArray("NIKS");
    const QList<Cas> cas = {
        {"empty", {}, {}},
        {"header only", tete, {}},
        {"twelve bytes and a partial chunk header", tete + "NISI\x01", {}},
        {"not RIFF", QByteArray("RIFX") + le32(0) + "NIKS" + "NISI" + le32(0), {}},
        {"not NIKS", QByteArray("RIFF") + le32(0) + "WAVE" + "NISI" + le32(0), {}},
        {"odd size, pad byte, next chunk", nks::fichier({{"NISI", "abc"}, {"PLID", "de"}}),
         {{"NISI", "abc"}, {"PLID", "de"}}},
        {"empty chunk", nks::fichier({{"NISI", ""}, {"PCHK", "x"}}), {{"NISI", ""}, {"PCHK", "x"}}},
        // A size past the end stops the list: what came before is kept, what follows is not seen.
        {"overrun", tete + "NISI" + le32(2) + "ab" + "PLID" + le32(50) + "short" + "PCHK" + le32(1) + "z",
         {{"NISI", "ab"}}},
        {"size of 2^32 - 1", tete + "NISI" + le32(1) + "a" + '\0' + "PLID" + le32(0xFFFFFFFF) + "x",
         {{"NISI", "a"}}},
        // A missing pad byte after the last odd chunk does not matter.
        {"last chunk unpadded", tete + "NISI" + le32(3) + "abc", {{"NISI", "abc"}}},
        // Without its pad byte an odd chunk hides the next one (read one byte late).
        {"pad byte missing", tete + "NISI" + le32(3) + "abc" + "PLID" + le32(1) + "d", {{"NISI", "abc"}}},
        {"later chunk of the same id wins", nks::fichier({{"NISI", "old"}, {"NISI", "new!"}}), {{"NISI", "new!"}}},
        {"fewer than 8 bytes left", tete + "NISI" + le32(1) + "a" + '\0' + "PLI", {{"NISI", "a"}}},
        {"chunk reaching the end exactly", tete + "PCHK" + le32(4) + "VC2!", {{"PCHK", "VC2!"}}},
    };
    // morceaux returns a hash from chunk id to body. The whole hash is compared, so an extra chunk
    // fails as surely as a missing one, and the case name tags each failure.
    for (const Cas& c : cas)
        EXPECT_EQ(NKS::morceaux(c.fichier), c.attendu) << c.nom;
}

TEST(NksReader, MetadataToPreset)
{
    using namespace mp;
    // The file sits two folders below "Pads Folder". When the bank chain gives no usable bank, the
    // reader takes the folder above the file's own folder, "Pads Folder" rather than "Sub". With
    // no name it takes "My Pad".
    const QString autreFichier = QStringLiteral("/Volumes/Lib/Pads Folder/Sub/My Pad.nksf");
    struct Cas {
        const char* nom;
        QByteArray fichier;
        QString chemin;
        std::optional<Preset> attendu;
    };
    // Rules these cases trace: a missing or blank vendor becomes "NKS", and a leading "vendor - "
    // is dropped once from the bank, ignoring case and accent form. A leading "sub-bank:" is
    // dropped from the name. The category is the second bank-chain element, else the first nested
    // type label, else "Divers". Trimming removes spaces, tabs and no-break spaces but not line
    // breaks, as the "Keys\n" category shows.
    const QList<Cas> cas = {
        {"plain", nks::preset(nisiSimple(), nks::plidMagic(kMagic)), kFichier,
         attendu("Saw 1", "Acme", "Vintage", "Leads", "Saw 1 Leads \tVintage", kMagic, std::nullopt, Format::juceVST2)},
        {"vendor prefix of the bank, sub-bank prefix of the name",
         nks::preset(nisi({cle("vendor", texte("acme synths")),
                           cle("bankchain", textes({"Acme Synths - Vintage", "Leads"})),
                           cle("name", texte("LEADS: Saw 1"))}),
                     nks::plidMagic(kMagic)),
         kFichier,
         attendu("Saw 1", "acme synths", "Vintage", "Leads", "Saw 1 Leads \tVintage", kMagic, std::nullopt,
                 Format::juceVST2)},
        {"no vendor: NKS, whose prefix is dropped too",
         nks::preset(nisi({cle("bankchain", textes({"NKS - Pads"})), cle("name", texte("Warm"))}),
                     nks::plidMagic(kMagic)),
         kFichier, attendu("Warm", "NKS", "Pads", "Divers", "Warm Divers \tPads", kMagic, std::nullopt, Format::juceVST2)},
        {"blank vendor, trimmed texts, line breaks kept",
         nks::preset(nisi({cle("vendor", texte(QStringLiteral("\u00A0 \t"))),
                           cle("bankchain", textes({QStringLiteral("\tBig\u00A0Bank "), QStringLiteral(" Keys\n")})),
                           cle("name", texte(QStringLiteral(" Keys\n: Rhodes ")))}),
                     nks::plidMagic(kMagic)),
         kFichier,
         attendu("Rhodes", "NKS", QStringLiteral("Big\u00A0Bank"), "Keys\n", "Rhodes Keys\n \tBig\u00A0Bank", kMagic,
                 std::nullopt, Format::juceVST2)},
        {"the bank prefix is dropped once, the rest not trimmed again",
         nks::preset(nisi({cle("vendor", texte("Acme")), cle("bankchain", textes({"ACME -  Two Spaces"})),
                           cle("name", texte("X"))}),
                     nks::plidMagic(kMagic)),
         kFichier, attendu("X", "Acme", " Two Spaces", "Divers", "X Divers \t Two Spaces", kMagic, std::nullopt, Format::juceVST2)},
        {"no bank chain: the folder above the file's folder, first type label",
         nks::preset(nisi({cle("name", texte("P")), cle("types", tableau({textes({"Pad", "Warm"})}))}),
                     nks::plidMagic(kMagic)),
         autreFichier,
         attendu("P", "NKS", "Pads Folder", "Pad", "P Pad Pad Warm\tPads Folder", kMagic, std::nullopt, Format::juceVST2,
                 autreFichier)},
        {"a blank bank falls back to the folder",
         nks::preset(nisi({cle("vendor", texte("Acme")), cle("bankchain", textes({" \t"})), cle("name", texte("P"))}),
                     nks::plidMagic(kMagic)),
         autreFichier,
         attendu("P", "Acme", "Pads Folder", "Divers", "P Divers \tPads Folder", kMagic, std::nullopt, Format::juceVST2,
                 autreFichier)},
        {"nested type labels flattened; one-element chain",
         nks::preset(nisi({cle("bankchain", textes({"Vintage"})), cle("name", texte("Zephyr")),
                           cle("types", tableau({textes({"Synth Lead", "Mono"}), textes({"Bass"})}))}),
                     nks::plidMagic(kMagic)),
         kFichier,
         attendu("Zephyr", "NKS", "Vintage", "Synth Lead", "Zephyr Synth Lead Synth Lead Mono Bass\tVintage", kMagic,
                 std::nullopt, Format::juceVST2)},
        {"types not nested give no labels; non-text elements skipped",
         nks::preset(nisi({cle("bankchain", tableau({entier(3), texte("B"), nil()})), cle("name", texte("N")),
                           cle("types", tableau({texte("Pad"), tableau({entier(1), texte("Violins")})}))}),
                     nks::plidMagic(kMagic)),
         kFichier, attendu("N", "NKS", "B", "Violins", "N Violins Violins\tB", kMagic, std::nullopt, Format::juceVST2)},
        {"types flat: Divers",
         nks::preset(nisi({cle("bankchain", textes({"B"})), cle("name", texte("N")), cle("types", textes({"Pad"}))}),
                     nks::plidMagic(kMagic)),
         kFichier, attendu("N", "NKS", "B", "Divers", "N Divers \tB", kMagic, std::nullopt, Format::juceVST2)},
        {"no name: the file name without its extension",
         nks::preset(nisi({cle("bankchain", textes({"B", "C"}))}), nks::plidMagic(kMagic)), autreFichier,
         attendu("My Pad", "NKS", "B", "C", "My Pad C \tB", kMagic, std::nullopt, Format::juceVST2, autreFichier)},
        {"a name that is no text: the file name",
         nks::preset(nisi({cle("bankchain", textes({"B", "C"})), cle("name", entier(5))}), nks::plidMagic(kMagic)),
         autreFichier, attendu("My Pad", "NKS", "B", "C", "My Pad C \tB", kMagic, std::nullopt, Format::juceVST2, autreFichier)},
        {"the sub-bank prefix needs its colon",
         nks::preset(nisi({cle("bankchain", textes({"B", "Leads"})), cle("name", texte("Leads Saw"))}),
                     nks::plidMagic(kMagic)),
         kFichier, attendu("Leads Saw", "NKS", "B", "Leads", "Leads Saw Leads \tB", kMagic, std::nullopt, Format::juceVST2)},
        {"decomposed accents compare equal and come out composed",
         nks::preset(nisi({cle("vendor", texte(QStringLiteral("E\u0301te\u0301"))),
                           cle("bankchain", textes({QStringLiteral("\u00C9T\u00C9 - Cordes"), QStringLiteral("Ve\u0301lo")})),
                           cle("name", texte(QStringLiteral("v\u00E9lo: Un")))}),
                     nks::plidMagic(kMagic)),
         kFichier,
         attendu("Un", QStringLiteral("\u00C9t\u00E9"), "Cordes", QStringLiteral("V\u00E9lo"),
                 QStringLiteral("Un V\u00E9lo \tCordes"), kMagic, std::nullopt, Format::juceVST2)},
        {"the classifier hears the type labels and the bank",
         nks::preset(nisi({cle("bankchain", textes({"Qwerty", "Qwerty"})), cle("name", texte("Zephyr")),
                           cle("types", tableau({textes({"Violins"})}))}),
                     nks::plidMagic(kMagic)),
         kFichier, attendu("Zephyr", "NKS", "Qwerty", "Qwerty", "Zephyr Qwerty Violins\tQwerty", kMagic, std::nullopt,
                           Format::juceVST2)},
    };
    // The whole optional preset is compared, so any field that differs fails the case, and PrintTo
    // shows both sides.
    for (const Cas& c : cas)
        EXPECT_EQ(NKS::lire(c.fichier, c.chemin), c.attendu) << c.nom;
    // The type labels alone give this one its family.
    EXPECT_EQ(NKS::lire(cas.last().fichier, kFichier)->famille, QStringLiteral("violon"));
}

TEST(NksReader, DeviceTypeAndIdentity)
{
    using namespace mp;
    const QByteArray base = nisiSimple();
    // Builds the same metadata as nisiSimple with a chosen deviceType value, so only that key
    // varies between the device-type cases.
    auto avecType = [](const QByteArray& type) {
        return nisi({cle("bankchain", textes({"Vintage", "Leads"})), cle("name", texte("Saw 1")),
                     cle("vendor", texte("Acme")), cle("deviceType", type)});
    };
    // A PLID whose VST3.uid holds four words, the last two being the maker and plug-in codes, as
    // the long-hand cases below spell out.
    const QByteArray uidMagic = nks::plidUid(kFabricant, kMagic);
    struct Cas {
        const char* nom;
        QByteArray fichier;
        bool lu;
        // A rejected case leaves these at 0 and none; they are checked only when the file reads.
        quint32 magic = 0;
        std::optional<quint32> fabricant = std::nullopt;
        std::optional<Format> format = std::nullopt;
    };
    // The cases trace these rules. Magic is the low 32 bits of VST.magic; a zero or non-integer
    // magic falls back to VST3.uid. After non-integers are skipped, the uid must hold exactly four
    // integers, the first two fixed and the last nonzero. Its third word gives fabricant and its
    // fourth gives magic. juceVST3 needs a uid identity and a VST3 state. A VC2! state with at
    // least one byte after the marker gives juceVST2 whatever the identity.
    const QList<Cas> cas = {
        // Device type: only instruments, when it is a text.
        {"deviceType fx", nks::preset(avecType(texte("fx")), nks::plidMagic(kMagic)), false},
        {"deviceType inst", nks::preset(avecType(texte("inst")), nks::plidMagic(kMagic)), true, kMagic, {}, Format::juceVST2},
        {"deviceType not a text", nks::preset(avecType(entier(1)), nks::plidMagic(kMagic)), true, kMagic, {}, Format::juceVST2},
        {"no deviceType", nks::preset(nisi({cle("name", texte("x"))}), nks::plidMagic(kMagic)), true, kMagic, {}, Format::juceVST2},
        // Identity by VST.magic: its low 32 bits.
        {"magic above 32 bits", nks::preset(base, dico({cle("VST.magic", entier(0x100000000LL | kMagic))})), true, kMagic, {},
         Format::juceVST2},
        {"magic 0, no uid", nks::preset(base, nks::plidMagic(0)), false},
        {"magic 2^32 (low bits 0), no uid", nks::preset(base, dico({cle("VST.magic", entier(0x100000000LL))})), false},
        {"magic as a text, no uid", nks::preset(base, dico({cle("VST.magic", texte("Abcd"))})), false},
        {"no identity at all", nks::preset(base, dico({})), false},
        // Identity by VST3.uid, the JUCE form.
        {"uid with VST3 state", nks::preset(base, uidMagic, nks::etatVST3()), true, kMagic, kFabricant, Format::juceVST3},
        {"uid with VC2! state", nks::preset(base, uidMagic, nks::etatVC2()), true, kMagic, kFabricant, Format::juceVST2},
        {"magic 0 falls back to the uid",
         nks::preset(base, dico({cle("VST.magic", entier(0)), cle("VST3.uid", tableau({entier(0xABCDEF01), entier(0x9182FAEB), entier(kFabricant), entier(kMagic)}))}),
                     nks::etatVST3()),
         true, kMagic, kFabricant, Format::juceVST3},
        {"magic as text falls back to the uid",
         nks::preset(base, dico({cle("VST.magic", texte("x")), cle("VST3.uid", tableau({entier(0xABCDEF01), entier(0x9182FAEB), entier(kFabricant), entier(kMagic)}))})),
         true, kMagic, kFabricant, Format::juceVST2},
        {"uid words as negative int32",
         nks::preset(base, dico({cle("VST3.uid", tableau({entier(qint32(0xABCDEF01)), entier(qint32(0x9182FAEB)), entier(kFabricant), entier(kMagic)}))}),
                     nks::etatVST3()),
         true, kMagic, kFabricant, Format::juceVST3},
        {"uid with non-integer elements skipped",
         nks::preset(base, dico({cle("VST3.uid", tableau({entier(0xABCDEF01), texte("x"), entier(0x9182FAEB), nil(), entier(kFabricant), entier(kMagic)}))})),
         true, kMagic, kFabricant, Format::juceVST2},
        {"uid of three words",
         nks::preset(base, dico({cle("VST3.uid", tableau({entier(0xABCDEF01), entier(0x9182FAEB), entier(kMagic)}))})), false},
        {"uid of five words",
         nks::preset(base, dico({cle("VST3.uid", tableau({entier(0xABCDEF01), entier(0x9182FAEB), entier(1), entier(kMagic), entier(0)}))})), false},
        {"uid of another maker's form", nks::preset(base, dico({cle("VST3.uid", tableau({entier(0x56535420), entier(0x9182FAEB), entier(1), entier(kMagic)}))})), false},
        {"uid second word wrong", nks::preset(base, dico({cle("VST3.uid", tableau({entier(0xABCDEF01), entier(0x9182FAEC), entier(1), entier(kMagic)}))})), false},
        {"uid plug-in code 0", nks::preset(base, dico({cle("VST3.uid", tableau({entier(0xABCDEF01), entier(0x9182FAEB), entier(1), entier(0)}))})), false},
        {"uid not an array", nks::preset(base, dico({cle("VST3.uid", texte("ABCDEF01"))})), false},
        // State forms.
        {"VST3 state with a magic identity", nks::preset(base, nks::plidMagic(kMagic), nks::etatVST3()), true, kMagic},
        {"PCHK of 8 bytes", nks::fichier({{"NISI", nks::versionne(base)}, {"PLID", nks::versionne(nks::plidMagic(kMagic))}, {"PCHK", nks::versionne("VC2!")}}), true, kMagic},
        {"PCHK of 9 bytes", nks::fichier({{"NISI", nks::versionne(base)}, {"PLID", nks::versionne(nks::plidMagic(kMagic))}, {"PCHK", nks::versionne("VC2!x")}}), true, kMagic, {}, Format::juceVST2},
        {"unknown state", nks::preset(base, nks::plidMagic(kMagic), "FXB1 state"), true, kMagic},
    };
    for (const Cas& c : cas) {
        const auto p = NKS::lire(c.fichier, kFichier);
        // ASSERT_EQ ends the whole test at the first case read or rejected wrongly, since checking
        // fields of a missing preset would mean nothing.
        ASSERT_EQ(p.has_value(), c.lu) << c.nom;
        if (!p)
            continue;
        // fabricant comes only from a uid identity; a magic identity leaves it empty.
        EXPECT_EQ(p->magic, c.magic) << c.nom;
        EXPECT_EQ(p->fabricant, c.fabricant) << c.nom;
        EXPECT_EQ(p->format, c.format) << c.nom;
    }
}

TEST(NksReader, UnreadableFilesGiveNothing)
{
    using namespace mp;
    // versionne puts four bytes before a body. The cases below mix these whole chunks with one
    // broken part each, so each rejection has a single cause.
    const QByteArray nisiV = nks::versionne(nisiSimple());
    const QByteArray plidV = nks::versionne(nks::plidMagic(kMagic));
    const QByteArray pchkV = nks::versionne(nks::etatVC2());
    struct Cas {
        const char* nom;
        QByteArray fichier;
    };
    // Each case must give nullopt. The causes are: a missing NISI, PLID or PCHK; a NISI or PLID
    // with nothing after its four leading bytes; a body that is not a map; a truncated map; or an
    // ext 8 value anywhere in the metadata.
    const QList<Cas> cas = {
        {"not RIFF", QByteArray("RIFX") + nks::preset(nisiSimple(), nks::plidMagic(kMagic)).mid(4)},
        {"no NISI", nks::fichier({{"PLID", plidV}, {"PCHK", pchkV}})},
        {"no PLID", nks::fichier({{"NISI", nisiV}, {"PCHK", pchkV}})},
        {"no PCHK", nks::fichier({{"NISI", nisiV}, {"PLID", plidV}})},
        {"NISI of 4 bytes", nks::fichier({{"NISI", nks::versionne("")}, {"PLID", plidV}, {"PCHK", pchkV}})},
        {"PLID of 4 bytes", nks::fichier({{"NISI", nisiV}, {"PLID", nks::versionne("")}, {"PCHK", pchkV}})},
        {"NISI not a map", nks::fichier({{"NISI", nks::versionne(textes({"a"}))}, {"PLID", plidV}, {"PCHK", pchkV}})},
        {"PLID not a map", nks::fichier({{"NISI", nisiV}, {"PLID", nks::versionne(entier(5))}, {"PCHK", pchkV}})},
        {"NISI cut short", nks::fichier({{"NISI", nisiV.chopped(3)}, {"PLID", plidV}, {"PCHK", pchkV}})},
        {"NISI with an ext 8 value", nks::fichier({{"NISI", nks::versionne(dico({cle("name", mp::hex("c7 01 05 00"))}))}, {"PLID", plidV}, {"PCHK", pchkV}})},
        // The chunk list ends at an overrun: the chunks after it are not seen.
        {"PCHK after an overrunning chunk",
         nks::fichier({{"NISI", nisiV}, {"PLID", plidV}}) + QByteArray("JUNK") + le32(1000) + "PCHK" + le32(pchkV.size()) + pchkV},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(NKS::lire(c.fichier, kFichier), std::nullopt) << c.nom;

    // The same files, whole, read.
    EXPECT_TRUE(NKS::lire(nks::fichier({{"NISI", nisiV}, {"PLID", plidV}, {"PCHK", pchkV}}), kFichier));
    // A later NISI replaces an earlier one, and any other chunk is ignored.
    const auto p = NKS::lire(nks::fichier({{"NISI", nks::versionne(nisi({cle("name", texte("Old"))}))},
                                           {"PLID", plidV}, {"DISP", "picture"}, {"PCHK", pchkV},
                                           {"NISI", nks::versionne(nisi({cle("name", texte("New"))}))}}),
                             kFichier);
    ASSERT_TRUE(p);
    // "New" shows that the NISI placed after PCHK is the one used, so chunk order in the file does
    // not matter.
    EXPECT_EQ(p->nom, QStringLiteral("New"));
}

TEST(NksReader, ReadsFromAFile)
{
    TempHome home;
    // home.write stores the bytes under the test's home folder, making the folders on the way, and
    // returns the full path.
    const QString chemin = home.write(QStringLiteral("Library/Application Support/Acme/Vintage/Leads/Saw 1.nksf"),
                                      nks::preset(nisiSimple(), nks::plidUid(kFabricant, kMagic), nks::etatVST3()));
    const auto p = NKS::lireFichier(chemin);
    ASSERT_TRUE(p);
    // lireFichier records the path it was given as the preset's file.
    EXPECT_EQ(p->fichier, chemin);
    EXPECT_EQ(p->fabricant, kFabricant);
    EXPECT_EQ(p->format, Format::juceVST3);
    // A missing file and a directory (home.home() itself) both give nullopt.
    EXPECT_EQ(NKS::lireFichier(home.home(QStringLiteral("missing.nksf"))), std::nullopt);
    EXPECT_EQ(NKS::lireFichier(home.home()), std::nullopt);

    // Bounded: a file past the size limit is not read (a sparse file: nothing is
    // written), nor is a pipe, which would block.
    const QByteArray valide = nks::preset(nisiSimple(), nks::plidMagic(kMagic));
    QFile grand(home.write(QStringLiteral("big.nksf"), valide));
    // QFile::resize grows the file one byte past NKS::kTailleMax without writing data.
    // octetsFichier must refuse it by its size, and lireFichier with it.
    ASSERT_TRUE(grand.resize(NKS::kTailleMax + 1));
    EXPECT_EQ(NKS::octetsFichier(grand.fileName()), std::nullopt);
    EXPECT_EQ(NKS::lireFichier(grand.fileName()), std::nullopt);
    grand.remove();
    const QString tube = home.home(QStringLiteral("pipe.nksf"));
    // mkfifo makes a named pipe. Opening it for reading would wait for a writer, so the test would
    // hang if lireFichier tried to read it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    EXPECT_EQ(NKS::lireFichier(tube), std::nullopt);
}

TEST(NksBanque, IdAndSupport)
{
    // The designated initializers leave presets empty, so prisEnCharge starts out false.
    NKS::Banque b{.magic = 0x41626364, .editeur = "Acme", .banque = "Vintage"};
    // id() is the magic in decimal, a tab, then the bank; the editor plays no part. 0x41626364 is
    // 1096967012, giving "1096967012\tVintage".
    EXPECT_EQ(b.id(), QStringLiteral("1096967012\tVintage"));
    EXPECT_FALSE(b.prisEnCharge());
    Preset sans;
    // A bank holding only a preset with no format is not supported. Adding one preset with a
    // format makes it supported.
    b.presets = {sans};
    EXPECT_FALSE(b.prisEnCharge());
    Preset avec;
    avec.format = Format::juceVST3;
    b.presets.append(avec);
    EXPECT_TRUE(b.prisEnCharge());
    // Presets hash over all their fields.
    Preset autre = avec;
    // fabricant 0 is not the same as no fabricant, so whether the optional holds a value counts in
    // both equality and the hash.
    autre.fabricant = 0;
    EXPECT_NE(autre, avec);
    // Three inserts give two distinct presets, which holds only if qHash for Preset agrees with
    // ==.
    EXPECT_EQ(QSet<Preset>({avec, autre, avec}).size(), 2);
}
