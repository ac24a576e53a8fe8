/*
 * Tests the LL label helpers. They normalise interface text, look labels up in a vocabulary table
 * of French keys with their equivalents, and match a visible text against labels in French,
 * English and Spanish. Further helpers recognise window titles and output help texts, and list
 * stem labels with their translations. Normalisation underlies the rest: table keys must already
 * be in normal form, and matching compares normalised text with each equivalent of each label. The
 * stem tests set the interface language through a Language object that lives only for its block.
 */
#include "library/ll.h"

#include "library/familles.h"
#include "platform/localisation.h"
#include "support/guards.h"

#include <gtest/gtest.h>

using tt::test::Language;

// The cases show the normal form. Text is lower-cased and a trailing ellipsis is dropped, whether
// one character or three dots. The typographic apostrophe becomes a straight one, and no-break
// spaces count as blanks. Spaces and tabs are trimmed at both ends, and decomposed accents are
// composed.
TEST(LL, NormalForm)
{
    struct Case { QString in; QString out; };
    const Case cases[] = {
        {"Attribuer une couleur de piste…", "attribuer une couleur de piste"},
        {"Enregistrer sous...", "enregistrer sous"},
        {"Nouvelle piste d’instrument logiciel", "nouvelle piste d'instrument logiciel"},
        {QStringLiteral("Sortie\u00A0st\u00E9r\u00E9o\u00A0"), "sortie stéréo"},
        {" \tAnnuler  ", "annuler"},
        {"Annuler\n", "annuler\n"}, // line ends are not blanks
        {QStringLiteral("Fene\u0302tre"), "fenêtre"},
        {"", ""},
    };
    // The input is streamed with each failure, so a mismatch names its case.
    for (const Case& c : cases)
        EXPECT_EQ(LL::n(c.in), c.out) << c.in.toStdString();
}

TEST(LL, VocabularyTable)
{
    const QHash<QString, QStringList>& table = LL::table();
    // The table has exactly 43 entries, so adding or removing a vocabulary entry must update this
    // count.
    EXPECT_EQ(table.size(), 43);
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        // A key not in normal form could never equal a normalised text, so each key must be its
        // own normal form.
        EXPECT_EQ(LL::n(it.key()), it.key()) << it.key().toStdString();
        // Each value holds at least two texts.
        EXPECT_GE(it.value().size(), 2) << it.key().toStdString();
    }
    // v returns the label as given first, then its equivalents in English and Spanish.
    EXPECT_EQ(LL::v("Fichier"), QStringList({"Fichier", "File", "Archivo"}));
    // An entry can carry a second French wording; here the variant with the article follows the
    // English and Spanish texts.
    EXPECT_EQ(LL::v("Afficher table de mixage…"),
              QStringList({"Afficher table de mixage…", "Show Mixer", "Mostrar mezclador", "Afficher la table de mixage"}));
    // A label absent from the table yields a list holding only itself.
    EXPECT_EQ(LL::v("Quantifier"), QStringList({"Quantifier"}));
    EXPECT_EQ(LL::v("déjà ouvert"), QStringList({"déjà ouvert", "already open", "ya está abierto"}));
}

TEST(LL, MatchesInThreeLanguages)
{
    // est is true when the normalised text equals any equivalent of any listed label. So case,
    // ellipses and outer blanks never matter, but the kept newline makes "Annuler\n" fail. A label
    // with extra punctuation such as "piste:" is not found in the table and matches only itself.
    struct Case { QString text; QStringList labels; bool match; };
    const Case cases[] = {
        {"Attribuer une couleur de piste…", {"attribuer une couleur de piste"}, true},
        {"Assign Track Color…", {"attribuer une couleur de piste"}, true},
        {"Asignar color de pista", {"attribuer une couleur de piste"}, true},
        {"Nouvelle piste d’instrument logiciel", {"Nouvelle piste d'instrument logiciel"}, true},
        {"Sobrescribir", {"remplacer"}, true},
        {"Masquer la table de mixage", {"masquer table de mixage"}, true},
        {"  Annuler ", {"annuler"}, true},
        {"Annuler\n", {"annuler"}, false},
        {"Cancelar", {"fermer", "annuler"}, true}, // any of several labels
        {"Archivo", {"piste", "fenêtre"}, false},
        {"QUANTIFIER...", {"Quantifier"}, true}, // a label outside the table matches itself
        {"Quantize", {"Quantifier"}, false},
        {"Track", {"piste:"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LL::est(c.text, c.labels), c.match) << c.text.toStdString();

    // The variadic form.
    EXPECT_TRUE(LL::est("Eliminar pista", "fichier", "supprimer la piste"));
    // A partial text does not match: "Eliminar" is not an equivalent of "supprimer la piste".
    EXPECT_FALSE(LL::est("Eliminar", "supprimer la piste"));
}

// A title must end in " - " followed by the window word. For tracks the word's case matters, so
// "pistes" fails and "Pistes" alone, with no separator, fails too.
TEST(LL, WindowTitlesAndHelpTexts)
{
    EXPECT_TRUE(LL::fenetrePistes("Mon projet - Pistes"));
    EXPECT_TRUE(LL::fenetrePistes("Song - Tracks"));
    EXPECT_TRUE(LL::fenetrePistes("Canción - Pistas"));
    EXPECT_FALSE(LL::fenetrePistes("Mon projet - pistes"));
    EXPECT_FALSE(LL::fenetrePistes("Pistes"));

    EXPECT_TRUE(LL::fenetreMixage("Mon projet - Table de Mixage"));
    // The mixer title ignores case ("MIXER", "Table de Mixage") but not accents, as the next false
    // case shows.
    EXPECT_TRUE(LL::fenetreMixage("Song - MIXER"));
    EXPECT_TRUE(LL::fenetreMixage("Canción - Mezclador"));
    EXPECT_FALSE(LL::fenetreMixage("Mon projet - Table de mixáge"));
    EXPECT_FALSE(LL::fenetreMixage("Mon projet - Pistes"));

    struct Case { QString help; bool output; };
    // Per the cases, the English word "output" is enough in any case. The French "Sortie" alone is
    // not, but with "slot" it is, and "salida" passes both with "ranura" and with "estéreo". Empty
    // text is false.
    const Case cases[] = {
        {"OUTPUT", true},
        {"Output slot of the channel strip", true},
        {"Slot de sortie", true},
        {"Ranura de salida", true},
        {"Salida estéreo", true},
        {"Click this slot to choose the output", true},
        {"Un slot de la sortie", true},
        {"Input slot", false},
        {"Sortie", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LL::aideSortie(c.help), c.output) << c.help.toStdString();
}

TEST(LL, StemLabels)
{
    QStringList labels;
    for (const Stem& s : Familles::stems())
        labels << s.label;
    // famillesStems lists the labels of Familles::stems() in the same order, and each label is a
    // key of aliasStems.
    EXPECT_EQ(LL::famillesStems(), labels);
    for (const QString& label : labels)
        EXPECT_TRUE(LL::aliasStems().contains(label)) << label.toStdString();
}

TEST(LL, StemNamesInTheInterfaceLanguage)
{
    {
        Language fr("fr");
        // Under French the label comes back unchanged, and nomsStem lists it first, then the
        // English and Spanish aliases.
        EXPECT_EQ(LL::stemTraduit("STEM Cordes"), "STEM Cordes");
        EXPECT_EQ(LL::nomsStem("STEM Cordes"), QStringList({"STEM Cordes", "STEM Strings", "STEM Cuerdas"}));
        // Aliases are found by the French label only.
        EXPECT_EQ(LL::nomsStem("STEM Strings"), QStringList({"STEM Strings"}));
    }
    {
        Language en("en");
        EXPECT_EQ(LL::stemTraduit("STEM Cordes"), "STEM Strings");
        // The prefix is matched whatever its case, and the translation is written with the "STEM"
        // prefix.
        EXPECT_EQ(LL::stemTraduit("Stem Chœurs & Voix"), "STEM Choirs & Voices");
        // A label with no translation, or without the prefix, is returned as given.
        EXPECT_EQ(LL::stemTraduit("STEM Violons"), "STEM Violons");
        EXPECT_EQ(LL::stemTraduit("Cordes"), "Cordes");
        // The translation comes first and is not repeated among the aliases.
        EXPECT_EQ(LL::nomsStem("STEM Cordes"), QStringList({"STEM Strings", "STEM Cordes", "STEM Cuerdas"}));
        // A name outside the aliases gives a list holding only itself.
        EXPECT_EQ(LL::nomsStem("Piano"), QStringList({"Piano"}));
    }
    {
        Language es("es");
        EXPECT_EQ(LL::stemTraduit("STEM Synthés"), "STEM Sintes");
        // The Spanish translation comes first, followed by the French label and then the remaining
        // aliases.
        EXPECT_EQ(LL::nomsStem("STEM Autres"),
                  QStringList({"STEM Otros", "STEM Autres", "STEM Other", "STEM Others", "STEM Misc"}));
    }
}
