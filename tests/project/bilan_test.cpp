#include "project/bilan.h"

#include "platform/localisation.h"
#include "support/guards.h"

#include <gtest/gtest.h>

using namespace ProjetDirect;

using Langue = tt::test::Language;

TEST(Erreur, FrenchTextsWithTheirPayloadAndTypographicApostrophes)
{
    struct Case { Erreur erreur; QString texte; };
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
        EXPECT_FALSE(c.erreur.description().contains(QLatin1Char('\'')));
        EXPECT_STREQ(c.erreur.what(), c.texte.toUtf8().constData());
    }
    EXPECT_EQ(Erreur::squelette(), Erreur::squelette());
    EXPECT_FALSE(Erreur::tropDePistes(2) == Erreur::tropDePistes(3));
}

TEST(Erreur, TextFollowsTheInterfaceLanguageWhenAsked)
{
    const Erreur e = Erreur::tropDePistes(5);
    {
        Langue en("en");
        EXPECT_EQ(e.description(), QStringLiteral("The skeleton only has 5 instrument tracks: choose fewer patches."));
        EXPECT_EQ(Erreur::illisible(QStringLiteral("gnoS")).description(), QStringLiteral("Unreadable project file: gnoS"));
    }
    {
        Langue es("es");
        EXPECT_EQ(Erreur::patch(QStringLiteral("Cor")).description(), QStringLiteral("Patch ilegible: Cor"));
        EXPECT_EQ(Erreur::squelette().description(), QStringLiteral("No se encuentra el proyecto esqueleto en la aplicación."));
    }
    EXPECT_EQ(e.description(), QStringLiteral("Le squelette n\u2019a que 5 pistes d\u2019instrument : choisis moins de patchs."));
}

TEST(Erreur, OneCatchForEveryFailureOfABuild)
{
    auto raise = [](int which) {
        if (which == 0)
            throw Erreur::patch(QStringLiteral("Harpe"));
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

    Bilan b{.pistes = 3, .ignores = {QStringLiteral("Cor")}, .squelette = QStringLiteral("Squelette orchestral 2")};
    b.pleines.insert(QStringLiteral("Cordes"));
    b.pleines.insert(QStringLiteral("Cordes"));
    EXPECT_EQ(b.pleines.size(), 1u);
    EXPECT_NE(b, vide);
    EXPECT_EQ(Bilan{}, vide);
}
