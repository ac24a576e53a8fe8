/*
 * Checks the project builder's error and report types: Erreur, built through factory functions,
 * with its text in French by default or in the language a Langue guard sets, and its Echec base
 * that lets one catch handle builder and file errors alike; Bilan, an aggregate whose fields start
 * empty or zero and whose ignorer() keeps a list of reasons in step with ignores; and Raison, a
 * motif with up to two numbers whose text is one comma-free clause in each language. Equality of
 * Erreur and Raison takes the payload and the reason's numbers into account.
 */
#include "project/bilan.h"

#include "platform/localisation.h"
#include "support/guards.h"

#include <gtest/gtest.h>

using namespace ProjetDirect;

using Langue = tt::test::Language;

TEST(Erreur, FrenchTextsWithTheirPayloadAndTypographicApostrophes)
{
    struct Case { Erreur erreur; QString texte; };
    // The French texts use U+2019 apostrophes and a space before the colon; a count of 0 still
    // reads as plural.
    const QList<Case> cases = {
        {Erreur::illisible(QStringLiteral("gnoS")), QStringLiteral("Fichier de projet illisible : gnoS")},
        {Erreur::illisible(QStringLiteral("ordre des pistes (3/4)")), QStringLiteral("Fichier de projet illisible : ordre des pistes (3/4)")},
        {Erreur::tropDePistes(3), QStringLiteral("Le squelette n\u2019a que 3 pistes d\u2019instrument : choisis moins de patchs.")},
        {Erreur::tropDePistes(0), QStringLiteral("Le squelette n\u2019a que 0 pistes d\u2019instrument : choisis moins de patchs.")},
        {Erreur::patch(QStringLiteral("Violons « 1 »")), QStringLiteral("Patch illisible : Violons « 1 »")},
        {Erreur::squelette(), QStringLiteral("Le projet squelette est introuvable dans l\u2019application.")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.erreur.description(), c.texte);
        // No ASCII apostrophe may remain in any text.
        EXPECT_FALSE(c.erreur.description().contains(QLatin1Char('\'')));
        // what() carries the same text in UTF-8, so a std::exception handler shows the same
        // message.
        EXPECT_STREQ(c.erreur.what(), c.texte.toUtf8().constData());
    }
    EXPECT_EQ(Erreur::squelette(), Erreur::squelette());
    EXPECT_FALSE(Erreur::tropDePistes(2) == Erreur::tropDePistes(3));
}

TEST(Erreur, TextFollowsTheInterfaceLanguageWhenAsked)
{
    const Erreur e = Erreur::tropDePistes(5);
    {
        // The guard sets the interface language only for its scope.
        Langue en("en");
        EXPECT_EQ(e.description(), QStringLiteral("The skeleton only has 5 instrument tracks: choose fewer patches."));
        EXPECT_EQ(Erreur::illisible(QStringLiteral("gnoS")).description(), QStringLiteral("Unreadable project file: gnoS"));
    }
    {
        Langue es("es");
        EXPECT_EQ(Erreur::patch(QStringLiteral("Cor")).description(), QStringLiteral("Patch ilegible: Cor"));
        EXPECT_EQ(Erreur::squelette().description(), QStringLiteral("No se encuentra el proyecto esqueleto en la aplicación."));
    }
    // Both guards have ended, and e, built before them, is back to French: the text is produced
    // when description() is called, not when the error is built.
    EXPECT_EQ(e.description(), QStringLiteral("Le squelette n\u2019a que 5 pistes d\u2019instrument : choisis moins de patchs."));
}

TEST(Erreur, OneCatchForEveryFailureOfABuild)
{
    auto raise = [](int which) {
        if (which == 0)
            throw Erreur::patch(QStringLiteral("Harpe"));
        // The file error's text is made from the operation, the path and the system's detail.
        throw ErreurFichier(ErreurFichier::Operation::ecriture, QStringLiteral("/p/ProjectData"), QStringLiteral("Disk full"));
    };
    QStringList texts;
    for (int i = 0; i < 2; ++i) {
        try {
            raise(i);
        } catch (const Echec& e) {
            texts << e.description();
        }
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Patch illisible : Harpe"),
                                  QStringLiteral("Impossible d\u2019écrire « /p/ProjectData » : Disk full")}));
}

TEST(Bilan, EmptyReportAndFields)
{
    const Bilan vide;
    EXPECT_EQ(vide.pistes, 0);
    EXPECT_TRUE(vide.ignores.isEmpty() && vide.restes.isEmpty() && vide.pleines.empty() && vide.sansSousPile.empty());
    EXPECT_EQ(vide.duree, 0.0);
    EXPECT_EQ(vide.empruntees, 0);
    EXPECT_TRUE(vide.reserve.isEmpty() && vide.squelette.isEmpty());

    // Designated initialisers must follow the declaration order of the fields: pistes, then
    // ignores, then squelette.
    Bilan b{.pistes = 3, .ignores = {QStringLiteral("Cor")}, .squelette = QStringLiteral("Squelette orchestral 2")};
    b.pleines.insert(QStringLiteral("Cordes"));
    // pleines is a set: the repeated name is stored once.
    b.pleines.insert(QStringLiteral("Cordes"));
    EXPECT_EQ(b.pleines.size(), 1u);
    EXPECT_NE(b, vide);
    // A value-initialised Bilan equals the default one.
    EXPECT_EQ(Bilan{}, vide);
}

TEST(Raison, OneShortClauseInEachLanguage)
{
    using M = Raison::Motif;
    struct Cas {
        Raison raison;
        const char* fr;
        const char* en;
        const char* es;
    };
    const Cas cas[] = {
        {{M::aucune}, "", "", ""},
        {{M::sansPatch}, "instrument sans patch", "instrument without a patch", "instrumento sin patch"},
        {{M::pileTropPetite}, "pile trop petite", "stack too small", "pila demasiado pequeña"},
        {{M::sansPiste}, "plus de piste libre", "no free track left", "no quedan pistas libres"},
        {{M::introuvable}, "patch introuvable (déplacé ou renommé ?)", "patch not found (moved or renamed?)",
         "patch no encontrado (¿movido o renombrado?)"},
        {{M::sansTranche}, "patch sans tranche de console « #Root.cst »", "patch without a channel strip “#Root.cst”",
         "patch sin canal «#Root.cst»"},
        {{M::trancheIllisible}, "tranche de console « #Root.cst » illisible", "unreadable channel strip “#Root.cst”",
         "canal «#Root.cst» ilegible"},
        {{M::trancheCourte}, "tranche de console trop courte", "channel strip too short",
         "canal demasiado corto"},
        // A whole strip of a known version that the writer cannot convert: its version and size.
        {{M::formeNonEcrite, 16, 196},
         "tranche de console de version 16 sous une forme de 196 octets que ce programme ne sait pas écrire",
         "channel strip of version 16 in a 196-byte form this program cannot write",
         "canal de la versión 16 con una forma de 196 bytes que este programa no sabe escribir"},
        {{M::formeNonEcrite, 11, 140},
         "tranche de console de version 11 sous une forme de 140 octets que ce programme ne sait pas écrire",
         "channel strip of version 11 in a 140-byte form this program cannot write",
         "canal de la versión 11 con una forma de 140 bytes que este programa no sabe escribir"},
        // No comma inside a clause: the summary joins the clauses of its list with commas.
        {{M::versionInconnue, 18}, "tranche de console de version 18 non prise en charge",
         "channel strip of version 18 not supported", "canal de la versión 18 no compatible"},
        {{M::formeInconnue}, "tranche de console de forme inconnue", "channel strip of an unknown layout",
         "canal con una estructura desconocida"},
        {{M::piste}, "piste du squelette inutilisable", "unusable skeleton track", "pista del esqueleto inutilizable"},
        {{M::articulation}, "jeu d’articulations impossible à écrire", "articulation set that cannot be written",
         "juego de articulaciones imposible de escribir"},
    };
    for (const Cas& c : cas) {
        for (const auto& [langue, texte] : {std::pair{"fr", c.fr}, std::pair{"en", c.en}, std::pair{"es", c.es}}) {
            // A new guard per language, ended at the end of each pass.
            const Langue l(langue);
            EXPECT_EQ(c.raison.texte(), QString::fromUtf8(texte)) << langue << " " << int(c.raison.motif);
            // The clause must not hold a comma.
            EXPECT_FALSE(c.raison.texte().contains(QLatin1Char(','))) << langue << " " << int(c.raison.motif);
        }
    }
}

TEST(Raison, CarriedByTheLoaderErrorAndKeptPerEntryInTheReport)
{
    using M = Raison::Motif;
    // The reason does not change the error's own text; it is part of its identity.
    const Erreur version = Erreur::patch(QStringLiteral("Cor"), {M::versionInconnue, 18});
    // The reason leaves the error's text as it is.
    EXPECT_EQ(version.description(), QStringLiteral("Patch illisible : Cor"));
    EXPECT_EQ(version.raison(), (Raison{M::versionInconnue, 18}));
    // Only the version number differs, yet the errors are unequal.
    EXPECT_FALSE(version == Erreur::patch(QStringLiteral("Cor"), {M::versionInconnue, 15}));
    EXPECT_FALSE(version == Erreur::patch(QStringLiteral("Cor")));
    EXPECT_EQ(Erreur::patch(QStringLiteral("Cor")).raison(), Raison{});
    // tropDePistes is the one factory shown that sets a reason of its own.
    EXPECT_EQ(Erreur::tropDePistes(0).raison(), Raison{M::sansPiste});
    EXPECT_EQ(Erreur::squelette().raison(), Raison{});
    EXPECT_EQ(Erreur::illisible(QStringLiteral("gnoS")).raison(), Raison{});
    // The size is part of the reason too.
    EXPECT_EQ(Erreur::patch(QStringLiteral("Cor"), {M::formeNonEcrite, 16, 196}).raison(),
              (Raison{M::formeNonEcrite, 16, 196}));
    // The size counts in equality as well as the version.
    EXPECT_NE((Raison{M::formeNonEcrite, 16, 196}), (Raison{M::formeNonEcrite, 16, 197}));
    EXPECT_NE((Raison{M::formeNonEcrite, 16, 196}), (Raison{M::formeNonEcrite, 11, 196}));

    Bilan b;
    b.ignorer(QStringLiteral("Cor"), {M::trancheCourte});
    b.ignorer(QStringLiteral("Harpe"));
    b.ignorer(QStringLiteral("Cor"), {M::pileTropPetite});
    EXPECT_EQ(b.ignores, (QStringList{"Cor", "Harpe", "Cor"}));
    // One reason per entry, in the list's order, even for a name listed twice;
    // an entry without one holds aucune.
    EXPECT_EQ(b.raisons, (QList<Raison>{{M::trancheCourte}, {}, {M::pileTropPetite}}));
    // raison(i) answers for the i-th entry of ignores.
    EXPECT_EQ(b.raison(0), Raison{M::trancheCourte});
    EXPECT_EQ(b.raison(1), Raison{});
    EXPECT_EQ(b.raison(2), Raison{M::pileTropPetite});
    // An index past the end gives aucune instead of failing.
    EXPECT_EQ(b.raison(3), Raison{});
    // Same names, but the reasons differ, so the reports are unequal.
    EXPECT_NE(b, (Bilan{.ignores = {"Cor", "Harpe", "Cor"}}));

    // Entries put into ignores directly have no reason; a later one keeps its place.
    Bilan direct{.ignores = {"Disque", "Kontakt"}};
    // ignorer first pads raisons with aucune for the two entries added directly, so this reason
    // lands at index 2.
    direct.ignorer(QStringLiteral("Cor"), {M::sansTranche});
    direct.ignores.append(QStringLiteral("Harpe"));
    // The same padding covers "Harpe", appended without a reason, so this reason sits at index 4
    // with its name.
    direct.ignorer(QStringLiteral("Tuba"), {M::versionInconnue, 18});
    EXPECT_EQ(direct.ignores, (QStringList{"Disque", "Kontakt", "Cor", "Harpe", "Tuba"}));
    EXPECT_EQ(direct.raisons, (QList<Raison>{{}, {}, {M::sansTranche}, {}, {M::versionInconnue, 18}}));
}
