// The template panel's rules without widgets: the row selection (click, Shift
// range, family, removal), the header's trash, the enable chain of the build
// switches, the run button's text with the elapsed time, the journal's last lines,
// the build tips and the "Modèles" menu.

#include "ui/panneau.h"

#include "state/environnement.h"

#include "library/modeles.h"
#include "platform/defaults.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

Patch patch(const QString& nom, const QString& famille, const QString& banque)
{
    return Patch(QStringLiteral("/Patches/Acme/%1/%2.patch").arg(banque, nom), QStringLiteral("Acme"), banque, nom,
                 famille, 1);
}

// Three families of two patches each: strings, brass, woodwinds, in that order.
class ReglesPanneau : public ::testing::Test, protected fakes::Environnement {
protected:
    ReglesPanneau()
    {
        etat->cocher({patch("V1", "violon", "Cordes A"), patch("V2", "violon", "Cordes A"), patch("C1", "cor", "Cuivres A"),
                      patch("C2", "cor", "Cuivres A"), patch("F1", "flute", "Bois A"), patch("F2", "flute", "Bois A")},
                     true);
    }

    static QString id(const char* nom)
    {
        const QString n = QString::fromUtf8(nom);
        const QString banque = n.startsWith(u'V') ? QStringLiteral("Cordes A")
            : n.startsWith(u'C')                   ? QStringLiteral("Cuivres A")
                                                   : QStringLiteral("Bois A");
        return patch(n, {}, banque).path;
    }

    static QSet<QString> ids(std::initializer_list<const char*> noms)
    {
        QSet<QString> out;
        for (const char* n : noms)
            out.insert(id(n));
        return out;
    }

    // Holds a build run on its worker until the test ends it.
    void runTenu()
    {
        constructeur.tenu = true;
        etat->creer();
        ASSERT_TRUE(etat->enCours());
    }

    void finirRun()
    {
        constructeur.libere = true;
        attendreFin();
    }
};

} // namespace

TEST_F(ReglesPanneau, DisplayOrderFollowsTheGroups)
{
    EXPECT_EQ(::Panneau::ordre(etat->groupes()),
              (QStringList{id("V1"), id("V2"), id("C1"), id("C2"), id("F1"), id("F2")}));
}

TEST_F(ReglesPanneau, RowSelectionByClickShiftAndFamily)
{
    // A step: a click (with or without Shift), a family header click, or an untick
    // done elsewhere in the window; then the selection and the anchor expected.
    struct Pas {
        enum Genre { clic, shift, famille, decocher } genre;
        const char* cible; // a patch name, or a family index for a header click
        std::initializer_list<const char*> choisis;
        const char* ancre;
    };
    struct Cas {
        const char* nom;
        std::initializer_list<Pas> pas;
    };
    const Cas cas[] = {
        {"a plain click toggles the row", {{Pas::clic, "C1", {"C1"}, "C1"}, {Pas::clic, "C1", {}, "C1"}}},
        {"Shift before any click toggles the row and anchors it", {{Pas::shift, "C2", {"C2"}, "C2"}}},
        {"Shift on the anchor itself adds it and never deselects it",
         {{Pas::clic, "V2", {"V2"}, "V2"}, {Pas::shift, "V2", {"V2"}, "V2"}, {Pas::clic, "V2", {}, "V2"},
          {Pas::shift, "V2", {"V2"}, "V2"}}},
        {"a range from the first family to the third takes the second whole",
         {{Pas::clic, "V2", {"V2"}, "V2"}, {Pas::shift, "F1", {"V2", "C1", "C2", "F1"}, "F1"}}},
        {"a range backwards, keeping rows already selected",
         {{Pas::clic, "F2", {"F2"}, "F2"}, {Pas::clic, "V1", {"F2", "V1"}, "V1"}, {Pas::clic, "C2", {"F2", "V1", "C2"}, "C2"},
          {Pas::shift, "V2", {"F2", "V1", "V2", "C1", "C2"}, "V2"}}},
        {"Shift after the anchor left the template toggles the clicked row only",
         {{Pas::clic, "V1", {"V1"}, "V1"}, {Pas::decocher, "V1", {"V1"}, "V1"}, {Pas::shift, "F2", {"V1", "F2"}, "F2"}}},
        {"a family header selects all its rows, then none; the anchor stays",
         {{Pas::clic, "C1", {"C1"}, "C1"}, {Pas::famille, "1", {"C1", "C2"}, "C1"}, {Pas::famille, "1", {}, "C1"},
          {Pas::famille, "2", {"F1", "F2"}, "C1"}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QHash<QString, Patch> avant = etat->selection();
        ::Panneau::Choix choix;
        EXPECT_FALSE(choix.barre());
        for (const Pas& p : c.pas) {
            switch (p.genre) {
            case Pas::clic:
            case Pas::shift:
                choix.cliquer(etat->groupes(), id(p.cible), p.genre == Pas::shift);
                break;
            case Pas::famille:
                choix.cliquerFamille(etat->groupes().at(QString::fromUtf8(p.cible).toInt()));
                break;
            case Pas::decocher:
                etat->cocher({etat->selection().value(id(p.cible))}, false);
                break;
            }
            EXPECT_EQ(choix.choisis(), ids(p.choisis)) << p.cible;
            EXPECT_EQ(choix.dernierClic(), std::optional<QString>(id(p.ancre)));
            EXPECT_EQ(choix.barre(), p.choisis.size() > 0);
        }
        etat->setSelection(avant);
    }
}

TEST_F(ReglesPanneau, RemovalTakesExactlyTheSelectedRowsAndOnlyWhileTheBarShows)
{
    ::Panneau::Choix choix;
    // Nothing selected: no bar, nothing removed.
    EXPECT_EQ(choix.retirer(*etat), 0);
    EXPECT_EQ(etat->selection().size(), 6);

    choix.cliquer(etat->groupes(), id("V1"), false);
    choix.cliquer(etat->groupes(), id("C2"), false);
    choix.cliquer(etat->groupes(), id("F1"), false);
    // A row unticked elsewhere meanwhile is skipped.
    choix.cliquer(etat->groupes(), id("F2"), false);
    etat->cocher({etat->selection().value(id("F2"))}, false);

    EXPECT_EQ(choix.retirer(*etat), 3);
    EXPECT_FALSE(choix.barre());
    EXPECT_FALSE(choix.dernierClic());
    EXPECT_EQ(QSet<QString>(etat->selection().keyBegin(), etat->selection().keyEnd()), ids({"V2", "C1"}));
    EXPECT_EQ(::Panneau::ordre(etat->groupes()), (QStringList{id("V2"), id("C1")}));
}

TEST_F(ReglesPanneau, TrashEmptiesTheTemplateButNotDuringARun)
{
    etat->enregistrerModele(QStringLiteral("Film"));
    ASSERT_EQ(etat->modeleCourant(), std::optional<QString>("Film"));
    EXPECT_EQ(::Panneau::sousTitre(*etat), QStringLiteral("Modèle : Film"));
    constructeur.lignes = {QStringLiteral("ligne 1"), QStringLiteral("ligne 2")};

    // During a run the trash is disabled and does nothing.
    runTenu();
    EXPECT_FALSE(::Panneau::corbeilleActive(*etat));
    ::Panneau::vider(*etat);
    EXPECT_EQ(etat->selection().size(), 6);
    finirRun();
    ASSERT_TRUE(etat->bilan());
    ASSERT_FALSE(etat->journal().isEmpty());

    // After it, it empties the ticks, the current model, the summary and the journal.
    EXPECT_TRUE(::Panneau::corbeilleActive(*etat));
    ::Panneau::vider(*etat);
    EXPECT_TRUE(etat->selection().isEmpty());
    EXPECT_FALSE(etat->modeleCourant());
    EXPECT_FALSE(etat->bilan());
    EXPECT_FALSE(etat->bilanReussi());
    EXPECT_TRUE(etat->journal().isEmpty());
    EXPECT_FALSE(::Panneau::corbeilleActive(*etat));
    EXPECT_EQ(::Panneau::sousTitre(*etat), QStringLiteral("0 piste(s)"));
    // Saved models stay.
    EXPECT_EQ(Modeles::liste().size(), 1);
}

TEST_F(ReglesPanneau, EnableChainKeepsTheValues)
{
    using O = Etat::Option;
    const QList<O> chaine{O::trackStacks, O::parBanque, O::stems, O::importStems, O::effets, O::enregistrerPatches};
    QList<O> libelles;
    for (const ::Panneau::Interrupteur& i : ::Panneau::interrupteurs())
        libelles.append(i.option);
    EXPECT_EQ(libelles, chaine);
    EXPECT_FALSE(::Panneau::interrupteurs().at(0).retrait);
    EXPECT_TRUE(::Panneau::interrupteurs().at(1).retrait);
    EXPECT_TRUE(::Panneau::interrupteurs().at(4).retrait);

    // trackStacks, stems, importStems → which of the six can be flipped.
    struct Cas {
        bool trackStacks, stems, importStems;
        std::array<bool, 6> actifs;
    };
    const Cas cas[] = {
        {false, true, true, {true, false, false, false, false, true}},
        {true, false, true, {true, true, true, false, false, true}},
        {true, true, false, {true, true, true, true, false, true}},
        {true, true, true, {true, true, true, true, true, true}},
    };
    for (const Cas& c : cas) {
        etat->setTrackStacks(c.trackStacks);
        etat->setStems(c.stems);
        etat->setImportStems(c.importStems);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(::Panneau::actif(chaine.at(i), *etat), c.actifs.at(size_t(i)))
                << c.trackStacks << c.stems << c.importStems << " switch " << i + 1;
    }

    // Turning the head off keeps what hangs on it; turning it on again gives it back.
    etat->setParBanque(true);
    etat->setEffets(true);
    etat->setTrackStacks(false);
    for (O o : {O::parBanque, O::stems, O::importStems, O::effets}) {
        EXPECT_FALSE(::Panneau::actif(o, *etat));
        EXPECT_TRUE(etat->option(o));
    }
    etat->setTrackStacks(true);
    EXPECT_TRUE(::Panneau::actif(O::parBanque, *etat));
    EXPECT_TRUE(::Panneau::actif(O::stems, *etat));
    EXPECT_TRUE(etat->parBanque());
    EXPECT_TRUE(etat->effets());
}

TEST_F(ReglesPanneau, RunButtonTextAndElapsedTime)
{
    const QDateTime maintenant = tt::clock().now();
    EXPECT_EQ(::Panneau::texteBouton(*etat, true, maintenant), QStringLiteral("Créer dans Logic"));
    EXPECT_EQ(::Panneau::texteBouton(*etat, false, maintenant), QStringLiteral("Créer un nouveau projet"));
    EXPECT_TRUE(::Panneau::boutonActif(*etat));
    EXPECT_TRUE(::Panneau::boutonPlein(*etat));
    EXPECT_TRUE(::Panneau::modeBuild(QStringLiteral("build")));
    for (const char* autre : {"instant", "patches", "Build", ""})
        EXPECT_FALSE(::Panneau::modeBuild(QString::fromUtf8(autre)));

    // A build run: the time since it began, read on the program's clock.
    runTenu();
    EXPECT_FALSE(::Panneau::boutonActif(*etat));
    EXPECT_TRUE(::Panneau::boutonPlein(*etat));
    EXPECT_EQ(::Panneau::texteBouton(*etat, true, tt::clock().now()), QStringLiteral("Création en cours…  0 s"));
    desk.clock().advance(std::chrono::seconds(75));
    EXPECT_EQ(::Panneau::texteBouton(*etat, true, tt::clock().now()), QStringLiteral("Création en cours…  1 min 15 s"));
    EXPECT_EQ(::Panneau::texteBouton(*etat, false, tt::clock().now()), QStringLiteral("Création en cours…  1 min 15 s"));
    {
        const tt::test::Language anglais("en");
        EXPECT_EQ(::Panneau::texteBouton(*etat, true, tt::clock().now()), QStringLiteral("Creating…  1 min 15 s"));
    }
    finirRun();
    EXPECT_EQ(::Panneau::texteBouton(*etat, true, tt::clock().now()), QStringLiteral("Créer dans Logic"));

    // Nothing ticked: disabled and drawn dim.
    etat->viderSelection();
    EXPECT_FALSE(::Panneau::boutonActif(*etat));
    EXPECT_FALSE(::Panneau::boutonPlein(*etat));
    ::Panneau::lancer(*etat, true);
    EXPECT_FALSE(etat->enCours());
}

TEST(PanneauJournal, LastTwoHundredLinesOldestFirst)
{
    const auto lignes = [](int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << QString::number(i);
        return out;
    };
    struct Cas {
        int n;
        int premiere;
        int nombre;
    };
    for (const Cas& c : {Cas{250, 51, 200}, Cas{201, 2, 200}, Cas{200, 1, 200}, Cas{3, 1, 3}, Cas{0, 0, 0}}) {
        const QStringList vues = ::Panneau::dernieresLignes(lignes(c.n));
        ASSERT_EQ(vues.size(), c.nombre) << c.n;
        if (c.nombre > 0) {
            EXPECT_EQ(vues.first(), QString::number(c.premiere));
            EXPECT_EQ(vues.last(), QString::number(c.n));
        }
    }
}

TEST(PanneauAstuces, ShownInTheBuildModeUntilDismissedForGood)
{
    const tt::test::TempHome home;
    EXPECT_FALSE(::Panneau::astuceVisible(false));
    EXPECT_TRUE(::Panneau::astuceVisible(true));
    ::Panneau::masquerAstuce();
    EXPECT_FALSE(::Panneau::astuceVisible(true));
    // Read again from the stored defaults, as after a restart.
    tt::Defaults::sync();
    EXPECT_TRUE(tt::Defaults::boolValue(::Panneau::kCleAstuce, false));
}

TEST_F(ReglesPanneau, ModelsMenuAndItsEntries)
{
    using G = MenuModeles::Entree::Genre;
    const auto genres = [](const QList<MenuModeles::Entree>& liste) {
        QList<G> out;
        for (const auto& e : liste)
            out.append(e.genre);
        return out;
    };

    // No model saved: the save entry, one separator, "Tout vider".
    QList<MenuModeles::Entree> menu = MenuModeles::entrees(*etat);
    EXPECT_EQ(genres(menu), (QList<G>{G::enregistrer, G::separateur, G::toutVider}));
    EXPECT_EQ(menu.first().texte, QStringLiteral("Enregistrer comme modèle…"));
    EXPECT_TRUE(menu.first().actif);
    EXPECT_EQ(menu.last().texte, QStringLiteral("Tout vider"));
    EXPECT_EQ(MenuModeles::nomPropose(*etat), QString());

    // A blank name does nothing: no file, no current model, no summary.
    etat->enregistrerModele(QStringLiteral("  \t "));
    EXPECT_TRUE(Modeles::liste().isEmpty());
    EXPECT_TRUE(QDir(Modeles::dossier()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(etat->modeleCourant());
    EXPECT_FALSE(etat->bilan());

    // Two models, titled by their file names without extension, in the state's order.
    etat->enregistrerModele(QStringLiteral("Orchestre v1.2"));
    etat->enregistrerModele(QStringLiteral(" Cordes "));
    EXPECT_EQ(MenuModeles::nomPropose(*etat), QStringLiteral("Cordes"));
    etat->setBilan(QStringLiteral("bilan"));
    menu = MenuModeles::entrees(*etat);
    EXPECT_EQ(genres(menu), (QList<G>{G::enregistrer, G::separateur, G::modele, G::modele, G::separateur, G::toutVider}));
    EXPECT_EQ(menu.at(2).texte, QStringLiteral("Cordes"));
    EXPECT_EQ(menu.at(3).texte, QStringLiteral("Orchestre v1.2"));
    EXPECT_EQ(QFileInfo(menu.at(3).chemin).fileName(), QStringLiteral("Orchestre v1.2.json"));

    // "Tout vider": nothing ticked, no model; the summary stays. Saving is then
    // disabled; the models and "Tout vider" stay available.
    MenuModeles::toutVider(*etat);
    EXPECT_TRUE(etat->selection().isEmpty());
    EXPECT_FALSE(etat->modeleCourant());
    EXPECT_EQ(etat->bilan(), std::optional<QString>("bilan"));
    menu = MenuModeles::entrees(*etat);
    EXPECT_FALSE(menu.first().actif);
    EXPECT_TRUE(menu.at(2).actif);
    EXPECT_TRUE(menu.last().actif);

    // Opening a model makes it current (its patches are not in this library).
    etat->ouvrirModele(menu.at(3).chemin);
    EXPECT_EQ(etat->modeleCourant(), std::optional<QString>("Orchestre v1.2"));
    EXPECT_EQ(::Panneau::sousTitre(*etat), QStringLiteral("Modèle : Orchestre v1.2"));
}
