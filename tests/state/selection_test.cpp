#include "state/etat.h"

#include "library/familles.h"
#include "library/modeles.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

Patch patch(const QString& chemin, const QString& editeur, const QString& banque, const QString& nom,
            const QString& famille, qint64 rang, const QString& banqueOrigine = {})
{
    return Patch(chemin, editeur, banque, nom, famille, rang, {}, QStringLiteral("patch"), {}, false, banqueOrigine);
}

QStringList noms(const QList<Patch>& patches)
{
    QStringList out;
    for (const Patch& p : patches)
        out << p.name;
    return out;
}

QStringList cles(const QList<BuildGroup>& groupes)
{
    QStringList out;
    for (const BuildGroup& g : groupes)
        out << g.stem.key;
    return out;
}

class Selection : public ::testing::Test {
protected:
    Selection()
    {
        etat = std::make_unique<Etat>();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !etat->bib().chargement(); }, 20000));
    }

    tt::test::TempHome home;
    std::unique_ptr<Etat> etat;
};

} // namespace

TEST_F(Selection, TicksAreKeyedByPathAndCounted)
{
    const Patch a = patch("/p/A.patch", "Acme", "Alpha", "A", "violon", 1);
    const Patch b = patch("/p/B.patch", "acme", "Alpha", "B", "violon", 1);
    // The same path with other values, and the same path decomposed.
    const Patch aBis = patch("/p/A.patch", "Acme", "Alpha", "A bis", "cor", 5);
    const Patch e1 = patch(QString::fromUtf8("/p/\u00c9t\u00e9.patch"), "Acme", "Alpha", "Été", "violon", 1);
    const Patch e2 = patch(QString::fromUtf8("/p/E\u0301te\u0301.patch"), "Acme", "Alpha", "Été", "violon", 1);

    EXPECT_TRUE(etat->groupes().isEmpty());
    EXPECT_EQ(etat->nbCoches({a, b}), 0);

    etat->cocher({a, b}, true);
    EXPECT_TRUE(etat->estCoche(a));
    EXPECT_EQ(etat->nbCoches({a, b, a}), 3); // a listed twice counts twice
    etat->cocher({aBis}, true);
    EXPECT_EQ(etat->selection().size(), 2);
    EXPECT_TRUE(etat->estCoche(a));
    EXPECT_EQ(etat->selection().value(QStringLiteral("/p/A.patch")).name, QStringLiteral("A bis"));

    // Vendors count exactly, case included.
    EXPECT_EQ(etat->nbCochesEditeur(QStringLiteral("Acme")), 1);
    EXPECT_EQ(etat->nbCochesEditeur(QStringLiteral("acme")), 1);
    EXPECT_EQ(etat->nbCochesEditeur(QStringLiteral("ACME")), 0);

    // Unticking what is not ticked changes nothing; two spellings of a path are one tick.
    etat->cocher({e1}, false);
    EXPECT_EQ(etat->selection().size(), 2);
    etat->cocher({e1}, true);
    EXPECT_TRUE(etat->estCoche(e2));
    etat->cocher({e2}, false);
    EXPECT_FALSE(etat->estCoche(e1));
    etat->cocher({a, b}, false);
    EXPECT_TRUE(etat->selection().isEmpty());
}

TEST_F(Selection, GroupsFollowTheFamilyOrderThenBankRankVendorBankRankAndName)
{
    etat->cocher({
                     // Strings: bank Zeta's best rank 1 beats bank Alpha's 2, whatever the names.
                     patch("/1", "Acme", "Alpha", "Violoncelles", "violoncelle", 3),
                     patch("/2", "Acme", "Alpha", "Altos", "alto", 2),
                     patch("/3", "Zorro", "Zeta", "violons b", "violon", 1),
                     patch("/4", "Zorro", "Zeta", "Violons A", "violon", 1),
                     patch("/5", "Zorro", "Zeta", "Contrebasses", "contrebasse", 4),
                     // Equal best ranks: vendor order, then bank order (code points, not case-folded).
                     patch("/6", "Bravo", "b", "Cor 1", "cor", 1),
                     patch("/7", "Bravo", "B", "Cor 2", "cor", 1),
                     patch("/8", "Alpha", "Z", "Cor 3", "cor", 1),
                     // No stem lists this family: autres.
                     patch("/9", "Acme", "Divers", "Bruit", "inconnue", 99),
                     patch("/10", "Acme", "Claviers", "Piano", "piano", 12),
                 },
                 true);

    QList<BuildGroup> g = etat->groupes();
    EXPECT_EQ(cles(g), (QStringList{"cordes", "cuivres", "claviers", "autres"}));
    EXPECT_EQ(noms(g[0].patches), (QStringList{"Violons A", "violons b", "Contrebasses", "Altos", "Violoncelles"}));
    EXPECT_EQ(noms(g[1].patches), (QStringList{"Cor 3", "Cor 2", "Cor 1"}));
    EXPECT_EQ(g[3].stem, Familles::stems().last());
    EXPECT_EQ(noms(g[3].patches), QStringList{"Bruit"});

    // The user's family order decides the groups' order; a stem missing from it
    // gives no group; a key listed twice gives one group.
    etat->setOrdreFamilles({"autres", "cuivres", "cordes", "cuivres"});
    g = etat->groupes();
    EXPECT_EQ(cles(g), (QStringList{"autres", "cuivres", "cordes"}));
}

TEST_F(Selection, SavingAModelKeepsGroupsOrderOriginalBankNamesAndTwoOptions)
{
    // Only blanks: nothing saved, nothing said.
    etat->enregistrerModele(QStringLiteral(" \t\u00a0"));
    EXPECT_TRUE(Modeles::liste().isEmpty());
    EXPECT_FALSE(etat->bilan());

    // An empty selection saves a model without entries.
    etat->setTrackStacks(false);
    etat->setStems(true);
    etat->enregistrerModele(QStringLiteral("  Vide "));
    ASSERT_EQ(Modeles::liste().size(), 1);
    std::optional<Modele> m = Modeles::charger(Modeles::liste().first());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->nom, QStringLiteral("Vide"));
    EXPECT_TRUE(m->patches.isEmpty());
    EXPECT_EQ(m->trackStacks, std::optional<bool>(false));
    EXPECT_EQ(m->stems, std::optional<bool>(true));
    EXPECT_EQ(etat->modeleCourant(), std::optional<QString>("Vide"));
    EXPECT_EQ(etat->modeles(), Modeles::liste());

    etat->cocher({patch("/c", "Acme", "Mes cors", "Cor", "cor", 1, "Horns"),
                  patch("/v", "Acme", "Alpha", "Violon", "violon", 1)},
                 true);
    etat->enregistrerModele(QStringLiteral("Film"));
    m = Modeles::charger(tt::joinPath(Modeles::dossier(), QStringLiteral("Film.json")));
    ASSERT_TRUE(m);
    ASSERT_EQ(m->patches.size(), 2);
    EXPECT_EQ(m->patches[0], (EntreeModele{"Acme", "Alpha", "Violon", QStringLiteral("/v")}));
    EXPECT_EQ(m->patches[1], (EntreeModele{"Acme", "Horns", "Cor", QStringLiteral("/c")}));
    EXPECT_EQ(etat->modeles().size(), 2);

    // A failure is told and the list is not refreshed.
    ASSERT_TRUE(QDir(Modeles::dossier()).removeRecursively());
    home.write(Modeles::dossier(), "un fichier, pas un dossier");
    etat->setBilan(QStringLiteral("avant"));
    etat->enregistrerModele(QStringLiteral("Autre"));
    ASSERT_TRUE(etat->bilan());
    EXPECT_TRUE(etat->bilan()->startsWith(QStringLiteral("Modèle non enregistré : "))) << etat->bilan()->toStdString();
    EXPECT_EQ(etat->modeles().size(), 2);
    EXPECT_EQ(etat->modeleCourant(), std::optional<QString>("Film"));
}

TEST_F(Selection, OpeningAModelFindsPatchesByTheFourRules)
{
    const QString decompose = QString::fromUtf8("/Patches/Acme/Alpha/Cor e\u0301claire.patch");
    // A path kept as read from disk, decomposed.
    Patch cor = patch({}, "Acme", "Alpha", "Cor éclairé", "cor", 1);
    cor.path = decompose;
    etat->bib().setTous({
        patch("/Patches/Acme/Alpha/Violons.patch", "Acme", "Alpha", "Violons", "violon", 1),
        patch("/Patches/Acme/Mes altos/Altos.patch", "Acme", "Mes altos", "Altos", "alto", 2, "Alto Ensemble"),
        patch("/Patches/Acme/Beta/Altos.patch", "Acme", "Beta", "Altos", "alto", 2),
        cor,
        patch("/Patches/Zed/Z/Harpe.patch", "Zed", "Z", "Harpe", "harpe", 12),
        patch("/Patches/Yak/Y/Harpe.patch", "Yak", "Y", "Harpe", "harpe", 12),
        patch("/Patches/Bis/B/Contrebasses.patch", "Bis", "B", "Contrebasses", "contrebasse", 4),
        patch("/Patches/Bis/C/Contrebasses.patch", "Bis", "C", "Contrebasses", "contrebasse", 4),
    });

    Modele modele;
    modele.nom = QStringLiteral("Séance");
    modele.patches = {
        // 1: the path, composed in the file.
        {"Autre", "Autre", "Autre nom", QString::fromUtf8("/Patches/Acme/Alpha/Cor \u00e9claire.patch")},
        // 2: moved on disk, same vendor, bank and name.
        {"Acme", "Alpha", "Violons", QStringLiteral("/ailleurs/Violons.patch")},
        // 2 through the bank's own name.
        {"Acme", "Alto Ensemble", "Altos", std::nullopt},
        // 3: vendor and name, any bank (the first in library order).
        {"Bis", "Inconnue", "Contrebasses", std::nullopt},
        // 4: the name alone, first in library order.
        {"Personne", "X", "Harpe", std::nullopt},
    };
    for (int i = 1; i <= 9; ++i)
        modele.patches.append({"Nulle", "Part", QStringLiteral("Absent %1").arg(i), std::nullopt});
    modele.trackStacks = false;
    ASSERT_TRUE(Modeles::enregistrer(modele));
    const QString fichier = tt::joinPath(Modeles::dossier(), QStringLiteral("Séance.json"));

    etat->cocher({patch("/ancien", "A", "B", "Ancien", "violon", 1)}, true);
    etat->setStems(true);
    etat->ouvrirModele(fichier);

    QStringList chemins = etat->selection().keys();
    chemins.sort();
    EXPECT_EQ(chemins, (QStringList{"/Patches/Acme/Alpha/Cor \u00e9claire.patch", "/Patches/Acme/Alpha/Violons.patch",
                                    "/Patches/Acme/Mes altos/Altos.patch", "/Patches/Bis/B/Contrebasses.patch",
                                    "/Patches/Zed/Z/Harpe.patch"}));
    // The stored value is the library's own entry, path as on disk.
    EXPECT_EQ(etat->selection().value(QString::fromUtf8("/Patches/Acme/Alpha/Cor \u00e9claire.patch")).path, decompose);
    // trackStacks from the model; stems absent from it stays.
    EXPECT_FALSE(etat->trackStacks());
    EXPECT_EQ(tt::Defaults::value("trackStacks"), QVariant(false));
    EXPECT_TRUE(etat->stems());
    EXPECT_EQ(etat->modeleCourant(), std::optional<QString>("Séance"));
    EXPECT_EQ(etat->bilan(), std::optional<QString>("Modèle « Séance » : 9 patch(es) introuvable(s) : Absent 1, Absent 2, "
                                                    "Absent 3, Absent 4, Absent 5, Absent 6"));
    EXPECT_FALSE(etat->bilanReussi());

    // Everything found: no summary. Nothing found: the selection is emptied all the same.
    Modele petit;
    petit.nom = QStringLiteral("Petit");
    petit.patches = {{"Acme", "Alpha", "Violons", std::nullopt}};
    ASSERT_TRUE(Modeles::enregistrer(petit));
    etat->ouvrirModele(tt::joinPath(Modeles::dossier(), QStringLiteral("Petit.json")));
    EXPECT_FALSE(etat->bilan());
    EXPECT_EQ(etat->selection().size(), 1);
    Modele rien;
    rien.nom = QStringLiteral("Rien");
    rien.patches = {{"Nulle", "Part", "Absent", std::nullopt}};
    ASSERT_TRUE(Modeles::enregistrer(rien));
    etat->ouvrirModele(tt::joinPath(Modeles::dossier(), QStringLiteral("Rien.json")));
    EXPECT_TRUE(etat->selection().isEmpty());

    // An unreadable file changes nothing but the summary.
    etat->cocher({patch("/garde", "A", "B", "Garde", "violon", 1)}, true);
    const QString casse = home.write(tt::joinPath(Modeles::dossier(), QStringLiteral("Casse.json")), "{pas du json");
    etat->ouvrirModele(casse);
    ASSERT_TRUE(etat->bilan());
    EXPECT_TRUE(etat->bilan()->startsWith(QStringLiteral("Modèle illisible : "))) << etat->bilan()->toStdString();
    EXPECT_EQ(etat->selection().keys(), QStringList{"/garde"});
    EXPECT_EQ(etat->modeleCourant(), std::optional<QString>("Rien"));
}

TEST_F(Selection, TicksFollowTheBundlesTheLibraryMoved)
{
    // The ticks, one of them under a decomposed path and shown under a bank name
    // the user gave.
    const QString decompose = QString::fromUtf8("/p/Alpha/Cor e\u0301claire\u0301.patch");
    Patch cor = patch(decompose, "Acme", "Mes cors", "Cor", "cor", 3, "Alpha");
    cor.groupe = QStringLiteral("Longs");
    etat->cocher({cor, patch("/p/Alpha/Violons.patch", "Acme", "Alpha", "Violons", "violon", 1),
                  patch("/p/Beta/Violons.patch", "Acme", "Beta", "Violons", "violon", 1),
                  patch("/p/Beta/BET Altos.patch", "Acme", "Beta", "BET Altos", "alto", 2),
                  patch("/p/Gamma/Harpe.patch", "Acme", "Gamma", "Harpe", "harpe", 12)},
                 true);
    int annonces = 0;
    QObject::connect(etat.get(), &Etat::selectionChanged, [&] { ++annonces; });

    // Moves of bundles nobody ticked change nothing and tell nothing.
    Q_EMIT etat->bib().patchesDeplaces({{"/p/Delta/Violons.patch", "/p/Delta/DEL Violons.patch", "DEL Violons", false}});
    EXPECT_EQ(annonces, 0);
    EXPECT_EQ(etat->selection().size(), 5);

    // Beta's "Violons" takes the place "BET Altos" leaves in the same run: each tick
    // moves once.
    Q_EMIT etat->bib().patchesDeplaces({
        {QString::fromUtf8("/p/Alpha/Cor \u00e9clair\u00e9.patch"), "/p/Alpha/ALP Cor.patch", "ALP Cor", true},
        {"/p/Alpha/Violons.patch", "/p/Alpha/Violons (Alpha).patch", "Violons (Alpha)", false},
        {"/p/Beta/Violons.patch", "/p/Beta/BET Altos.patch", "BET Altos", false},
        {"/p/Beta/BET Altos.patch", "/p/Beta/BET Altos 2.patch", "BET Altos 2", true},
    });
    EXPECT_EQ(annonces, 1);

    struct Cas {
        const char* cle;
        const char* nom;
        const char* banque;
        const char* famille;
        bool empreinte;
    };
    const Cas cas[] = {
        {"/p/Alpha/ALP Cor.patch", "ALP Cor", "Mes cors", "cor", true},
        {"/p/Alpha/Violons (Alpha).patch", "Violons (Alpha)", "Alpha", "violon", false},
        {"/p/Beta/BET Altos.patch", "BET Altos", "Beta", "violon", false},
        {"/p/Beta/BET Altos 2.patch", "BET Altos 2", "Beta", "alto", true},
        // Not moved: kept as it was ticked.
        {"/p/Gamma/Harpe.patch", "Harpe", "Gamma", "harpe", false},
    };
    ASSERT_EQ(etat->selection().size(), std::size(cas));
    for (const Cas& c : cas) {
        const QString cle = QString::fromUtf8(c.cle);
        ASSERT_TRUE(etat->selection().contains(cle)) << c.cle;
        const Patch& p = etat->selection().value(cle);
        EXPECT_EQ(p.path, cle) << c.cle;
        EXPECT_EQ(p.name, QString::fromUtf8(c.nom)) << c.cle;
        EXPECT_EQ(p.bank, QString::fromUtf8(c.banque)) << c.cle;
        EXPECT_EQ(p.family, QString::fromUtf8(c.famille)) << c.cle;
        EXPECT_EQ(p.empreinte, c.empreinte) << c.cle;
        EXPECT_EQ(p.vendor, QStringLiteral("Acme")) << c.cle;
    }
    // What the user gave stays with the tick: the bank's own name and the group.
    const Patch& deplace = etat->selection().value(QStringLiteral("/p/Alpha/ALP Cor.patch"));
    EXPECT_EQ(deplace.banqueOrigine, QStringLiteral("Alpha"));
    EXPECT_EQ(deplace.groupe, QStringLiteral("Longs"));
    EXPECT_EQ(deplace.rank, 3);
}
