/*
 * Tests the Synthes helpers that clean preset names, report errors and locate and rewrite a
 * plug-in's XML state inside a strip, plus the NKS helpers that write a plug-in's name and codes
 * in front of that state. A state counts only where the first "<?xml" in the file sits 208 bytes
 * after the start of a state chunk whose length fields agree. Rewriting re-serialises the edited
 * dictionary, pads it and updates the two length fields while leaving the surrounding bytes in
 * place. The identity helpers write at fixed distances before that same "<?xml".
 */
#include "patches/identite.h"
#include "patches/octets.h"
#include "patches/synthes.h"

#include "support/pluginfixtures.h"

#include "platform/plist.h"

#include <gtest/gtest.h>

namespace px = tt::test::plugins;

namespace {

// The text value changes the XML length, which the padding test uses to reach every remainder
// modulo 4.
QVariantMap etatSimple(const QString& valeur = QStringLiteral("v"))
{
    return {{QStringLiteral("name"), QStringLiteral("Preset")}, {QStringLiteral("data"), QByteArray("\x01\x02", 2)},
            {QStringLiteral("texte"), valeur}};
}

// A strip, a plug-in state chunk and an insert after it.
QByteArray cstAvecEtat(const QVariantMap& etat, const px::StateSpec& spec = {})
{
    return px::strip(257) + px::stateChunk(etat, spec) + px::insert(3);
}

// Thrown from an edit callback to check that remplacerEtat lets the exception through.
struct EchecEdition {};

} // namespace

TEST(Synthes, CleanedNames)
{
    // Colons, slashes and backslashes become hyphens; then, for example, " .. " is trimmed to
    // "..", loses its dots and, being empty, becomes "Sans nom".
    const QList<std::pair<QString, QString>> cas = {
        {QStringLiteral("/Lead: A."), QStringLiteral("-Lead- A")},
        {QStringLiteral("Strings: Long/Short"), QStringLiteral("Strings- Long-Short")},
        {QStringLiteral("Back\\slash"), QStringLiteral("Back-slash")},
        {QStringLiteral(" .. "), QStringLiteral("Sans nom")},
        {QStringLiteral("..."), QStringLiteral("Sans nom")},
        {QStringLiteral("."), QStringLiteral("Sans nom")},
        {QString(), QStringLiteral("Sans nom")},
        {QStringLiteral("\t Pad \t"), QStringLiteral("Pad")},
        // White space is trimmed before the dots, and only once.
        {QStringLiteral(". Lead ."), QStringLiteral(" Lead ")},
        {QStringLiteral("Cor Anglais"), QStringLiteral("Cor Anglais")},
    };
    for (const auto& [entree, attendu] : cas)
        EXPECT_EQ(Synthes::propre(entree), attendu) << entree.toStdString();
}

TEST(Synthes, ErrorsAndReport)
{
    EXPECT_EQ(Synthes::Erreur(Synthes::Erreur::Cas::reference).description(), QStringLiteral("patch de référence introuvable"));
    EXPECT_EQ(Synthes::Erreur(Synthes::Erreur::Cas::format).description(), QStringLiteral("format inattendu"));
    const Synthes::Erreur fichier(Synthes::Erreur::Cas::fichier);
    EXPECT_EQ(fichier.description(), QStringLiteral("préréglage illisible"));
    // what() returns the same text as description, as UTF-8.
    EXPECT_STREQ(fichier.what(), "préréglage illisible");
    // Two errors compare equal when their case is the same.
    EXPECT_EQ(fichier, Synthes::Erreur(Synthes::Erreur::Cas::fichier));

    const Synthes::Bilan vide;
    EXPECT_EQ(vide.faits, 0);
    EXPECT_EQ(vide.deja, 0);
    EXPECT_TRUE(vide.erreurs.isEmpty());
    EXPECT_TRUE(vide.noms.isEmpty());
}

TEST(Synthes, StateIsLocatedOnlyWhereTheChunkSaysItIs)
{
    const QByteArray xml = tt::Plist::serialise(etatSimple(), tt::Plist::Format::Xml);
    const QByteArray valide = px::stateChunk(etatSimple());
    // With 100 filler bytes and a cut at 10 past the XML, the state's declared length runs beyond
    // the end of the bytes.
    QByteArray tronque = px::stateChunk(etatSimple(), {.filler = QByteArray(100, '\0')});
    tronque.truncate(208 + xml.size() + 10);
    QByteArray sansFin = valide;
    sansFin.replace(QByteArray("</plist>"), QByteArray("</plast>"));
    // An earlier "<?xml" that belongs to no state chunk hides a valid one after it.
    QByteArray masque = px::strip(257);
    // Writing "<?xml" at 250 inside the strip puts a first occurrence outside any state chunk.
    masque.replace(250, 5, QByteArray("<?xml"));
    masque += valide;

    struct Cas {
        const char* nom;
        QByteArray octets;
        bool trouve;
    };
    // The state starts 208 bytes into its chunk, the chunk must start with UCuA, the body length
    // must be the state length plus 192, and the state must hold </plist> within its declared
    // length.
    const Cas cas[] = {
        {"state chunk alone, state at 208", valide, true},
        {"strip, state chunk, insert", cstAvecEtat(etatSimple()), true},
        {"first <?xml at 207", QByteArray(207, 'x') + xml, false},
        {"no UCuA 208 bytes before", QByteArray(208, 'x') + xml, false},
        {"earlier <?xml outside a state chunk", masque, false},
        {"body length not state + 192", px::stateChunk(etatSimple(), {.bodyLengthDelta = 1}), false},
        {"state runs past the end", tronque, false},
        {"no </plist>", sansFin, false},
        {"filler after </plist>", px::stateChunk(etatSimple(), {.filler = QByteArray(7, '\0')}), true},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Synthes::localiserEtat(c.octets).has_value(), c.trouve) << c.nom;
        // With an edit that changes nothing, remplacerEtat succeeds exactly where localiserEtat
        // finds the state.
        const std::optional<QByteArray> r = Synthes::remplacerEtat(c.octets, [](QVariantMap&) {});
        EXPECT_EQ(r.has_value(), c.trouve) << c.nom;
    }
}

TEST(Synthes, SpliceKeepsEverythingButTheStateAndItsLengths)
{
    const QByteArray filler("\0\0\0\0\0", 5);
    const QByteArray avant = cstAvecEtat(etatSimple(), {.filler = filler});
    const Synthes::PlaceEtat place = *Synthes::localiserEtat(avant);
    const qint64 ancienL = place.longueur;

    const std::optional<QByteArray> apres = Synthes::remplacerEtat(avant, [](QVariantMap& etat) {
        etat.insert(QStringLiteral("name"), QStringLiteral("Un préréglage bien plus long que le précédent"));
        etat.remove(QStringLiteral("data"));
    });
    ASSERT_TRUE(apres);
    const qint64 b = place.debut;
    // The state length is the word 20 bytes before the state, and the body length the word 180
    // bytes before it.
    const qint64 n = Octets::u32(*apres, b - 20);
    EXPECT_EQ(Octets::u32(*apres, b - 180), n + 192);
    EXPECT_EQ(n % 4, 0);
    // The file changes size by exactly the difference between the new and old state lengths.
    EXPECT_EQ(apres->size(), avant.size() - ancienL + n);

    // Before the state, only the two length fields differ.
    QByteArray tete = apres->left(b);
    QByteArray teteAvant = avant.left(b);
    // Blanking both length fields in each copy lets the rest of the header be compared whole.
    for (qint64 champ : {b - 20, b - 180}) {
        Octets::ecrireU32(tete, champ, 0);
        Octets::ecrireU32(teteAvant, champ, 0);
    }
    EXPECT_EQ(tete, teteAvant);
    // After the state, the rest of the file moved as it was.
    EXPECT_EQ(apres->mid(b + n), avant.mid(b + ancienL));

    // The parse ends after </plist>, 8 bytes past where it is found.
    const auto doc = tt::Plist::parse(apres->mid(b, *Octets::chercher(*apres, "</plist>", b) + 8 - b));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->root.toMap().value(QStringLiteral("name")).toString(),
              QStringLiteral("Un préréglage bien plus long que le précédent"));
    EXPECT_FALSE(doc->root.toMap().contains(QStringLiteral("data")));
}

TEST(Synthes, NewStateEndsWithALineFeedAndZerosToAMultipleOfFour)
{
    // One state per remainder of the XML length modulo 4 (1,000 bytes → 3 zeros,
    // 1,003 → none).
    QSet<qint64> restes;
    // Lengths 0 to 15 of the text value are tried until the XML length has shown all four
    // remainders.
    for (int longueur = 0; restes.size() < 4 && longueur < 16; ++longueur) {
        const QVariantMap etat = etatSimple(QString(longueur, u'x'));
        const qint64 xml = tt::Plist::serialise(etat, tt::Plist::Format::Xml).size();
        if (restes.contains(xml % 4))
            continue;
        restes.insert(xml % 4);
        // The state is replaced whole from the same starting file each time, through the edit
        // callback.
        const std::optional<QByteArray> r = Synthes::remplacerEtat(cstAvecEtat(etatSimple()), [&](QVariantMap& e) { e = etat; });
        ASSERT_TRUE(r);
        const qint64 b = Synthes::localiserEtat(*r)->debut;
        const qint64 n = Octets::u32(*r, b - 20);
        // Zeros pad the XML plus its line feed to a multiple of 4; for example, 1,001 bytes plus
        // the line feed make 1,002, so 2 zeros are added.
        const qint64 zeros = (4 - (xml + 1) % 4) % 4;
        EXPECT_EQ(n, xml + 1 + zeros) << "XML of " << xml << " bytes";
        EXPECT_EQ(r->at(b + xml), '\n');
        EXPECT_EQ(r->mid(b + xml + 1, zeros), QByteArray(zeros, '\0'));
    }
    EXPECT_EQ(restes.size(), 4);
}

TEST(Synthes, UnchangedEditStillRewritesAndErrorsPassOn)
{
    const QByteArray avant = cstAvecEtat(etatSimple(), {.filler = QByteArray("FILLER-FILLER")});
    const std::optional<QByteArray> r = Synthes::remplacerEtat(avant, [](QVariantMap&) {});
    ASSERT_TRUE(r);
    const Synthes::PlaceEtat place = *Synthes::localiserEtat(*r);
    const qint64 texte = tt::Plist::serialise(etatSimple(), tt::Plist::Format::Xml).size();
    // Even an edit that changes nothing serialises again, so the length is the fresh XML plus line
    // feed and padding.
    EXPECT_EQ(place.longueur, texte + 1 + (4 - (texte + 1) % 4) % 4);
    EXPECT_FALSE(r->contains("FILLER")) << "old filler dropped";
    // The old state length was the XML plus the 13 filler bytes.
    EXPECT_EQ(r->size(), avant.size() - (texte + 13) + place.longueur);

    // An exception from the edit callback reaches the caller.
    EXPECT_THROW(Synthes::remplacerEtat(avant, [](QVariantMap&) { throw EchecEdition{}; }), EchecEdition);

    // A property list whose root is not a dictionary.
    const QByteArray tableau = px::strip(257)
        + px::stateChunkRaw(tt::Plist::serialise(QVariantList{1, 2}, tt::Plist::Format::Xml));
    // A property list whose root is an array gives no result.
    EXPECT_FALSE(Synthes::remplacerEtat(tableau, [](QVariantMap&) {}));
}

TEST(Synthes, PluginIdentityNameField)
{
    // The field is always 12 bytes: at most 11 bytes of the name, then zeros; Ω is kept as its two
    // UTF-8 bytes.
    const QList<std::pair<QString, QByteArray>> cas = {
        {QStringLiteral("Analog Synthesizer"), QByteArray("Analog Synt\0", 12)},
        {QStringLiteral("Pianoté"), QByteArray("Pianot\0\0\0\0\0\0", 12)},
        {QStringLiteral("Synth Ω Ultra"), QByteArray("Synth \xCE\xA9 Ul\0", 12)},
        {QString(), QByteArray(12, '\0')},
        {QStringLiteral("Short"), QByteArray("Short\0\0\0\0\0\0\0", 12)},
    };
    for (const auto& [nom, champ] : cas)
        EXPECT_EQ(NKS::champNom(nom), champ) << nom.toStdString();
}

TEST(Synthes, PluginIdentityIsWrittenInPlace)
{
    const QByteArray avant = cstAvecEtat(etatSimple(), {.name = "Old Name"});
    QByteArray apres = avant;
    // The second code comes from the third argument and is written 32 bytes before the state.
    NKS::changerIdentite(apres, NKS::Plugin{0x4E494E53, QStringLiteral("Analog Synthesizer")}, 0x4B543841);
    const qint64 p = *Octets::chercher(apres, "<?xml");
    // The identity is overwritten in place, so the size does not change.
    ASSERT_EQ(apres.size(), avant.size());
    EXPECT_EQ(apres.mid(p - 52, 12), QByteArray("Analog Synt\0", 12));
    EXPECT_EQ(Octets::u32(apres, p - 40), 0x4E494E53u);
    EXPECT_EQ(Octets::u32(apres, p - 32), 0x4B543841u);
    // Everything else, the four bytes between the two codes included, is as it was.
    QByteArray a = avant, b = apres;
    // Zeroing the three written fields in both copies leaves the rest to compare, including the
    // word at p − 36 between the two codes.
    for (QByteArray* x : {&a, &b}) {
        x->replace(p - 52, 12, QByteArray(12, '\0'));
        Octets::ecrireU32(*x, p - 40, 0);
        Octets::ecrireU32(*x, p - 32, 0);
    }
    EXPECT_EQ(a, b);

    // No state chunk where the first "<?xml" says: unchanged.
    for (QByteArray octets : {px::strip(257), QByteArray(100, 'x') + "<?xml", QByteArray(300, 'x') + "<?xml"}) {
        const QByteArray copie = octets;
        NKS::changerIdentite(octets, NKS::Plugin{1, QStringLiteral("X")}, 2);
        EXPECT_EQ(octets, copie);
    }
}
