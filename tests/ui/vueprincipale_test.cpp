/*
 * Tests the static rules of `VuePrincipale`, which read and change an `Etat` and the library it
 * owns (`bib`). They cover which content pane and banners show, how the stored mode is made valid
 * on appearance, how a mode switch moves the tab, bank renaming, the libraries-with-patches
 * option, logo requests, and the duplicates dialog title. Each test builds a `Fenetre`, sets state
 * through the `Etat` setters, calls one `VuePrincipale` function and checks the state afterwards.
 * Steps that can start a library load are followed by `attendreChargement`, so loads do not spill
 * into the next case.
 */
#include "ui/vueprincipale.h"

#include "ui/modeapp.h"
#include "ui/parcours.h"
#include "ui/services.h"

#include "fenetretest.h"

#include "library/bibliotheque.h"
#include "platform/defaults.h"

#include <QSignalSpy>

namespace {

class LogosFaux final : public tt::ILogos {
public:
    QList<std::pair<QStringList, bool>> demandes;
    void completer(const QStringList& editeurs, bool forcer) override { demandes.append({editeurs, forcer}); }
    QString dossier() const override { return QStringLiteral("/logos"); }
};

} // namespace

TEST(VuePrincipale, BrowsingContentFirstMatchWins)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    using C = VuePrincipale::Contenu;
    struct Cas {
        const char* quoi;
        QString recherche;
        bool parFamille;
        std::optional<QString> famille;
        std::optional<QString> editeur;
        C attendu;
    };
    // Rows read as rules in order. A non-empty search, even a single space, gives results whatever
    // the vendor or family. Otherwise the grouping picks vendors or families, and a detail needs
    // that grouping's selection: a family alone, while grouping by vendor, still shows the vendor
    // grid.
    const Cas cas[] = {
        {"vendor grid", {}, false, {}, {}, C::grilleEditeurs},
        {"vendor detail", {}, false, {}, QStringLiteral("Acme"), C::detailEditeur},
        {"family grid", {}, true, {}, {}, C::grilleFamilles},
        {"family detail", {}, true, QStringLiteral("cordes"), QStringLiteral("Acme"), C::detailFamille},
        {"a family kept while browsing by vendor", {}, false, QStringLiteral("cordes"), {}, C::grilleEditeurs},
        {"search over a vendor", QStringLiteral("vio"), false, {}, QStringLiteral("Acme"), C::resultats},
        {"search over a family", QStringLiteral("vio"), true, QStringLiteral("cordes"), {}, C::resultats},
        {"a blank search is a search", QStringLiteral(" "), false, {}, {}, C::resultats},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Must come first: since it closes the selections, setting the family and vendor after it
        // keeps them for the check.
        etat.setRangerParFamille(c.parFamille); // closes vendor, family and bank
        etat.setFamille(c.famille);
        etat.setEditeur(c.editeur);
        etat.setRecherche(c.recherche);
        EXPECT_EQ(VuePrincipale::contenu(etat), c.attendu);
    }

    // Emptying the search brings the same vendor back.
    etat.setRangerParFamille(false);
    etat.setEditeur(QStringLiteral("Acme"));
    etat.setRecherche(QStringLiteral("vio"));
    // The vendor opened before the search survives it, so clearing the search shows its detail
    // again.
    etat.setRecherche(QString());
    EXPECT_EQ(VuePrincipale::contenu(etat), C::detailEditeur);
}

TEST(VuePrincipale, BannersByTabAndSearch)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    struct Cas {
        QString onglet;
        QString recherche;
        bool patches;
        bool libraries;
    };
    // The patches banner shows only on the patches tab with an empty search; the libraries banner
    // shows on its tab whatever the search.
    const Cas cas[] = {
        {Bibliotheque::kOngletPatches, {}, true, false},
        {Bibliotheque::kOngletPatches, QStringLiteral("cor"), false, false},
        {Bibliotheque::kOngletLibraries, {}, false, true},
        {Bibliotheque::kOngletLibraries, QStringLiteral("cor"), false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE((c.onglet + u'/' + c.recherche).toStdString());
        etat.bib().setOnglet(c.onglet);
        etat.setRecherche(c.recherche);
        EXPECT_EQ(VuePrincipale::bandeauPatches(etat), c.patches);
        EXPECT_EQ(VuePrincipale::bandeauLibraries(etat), c.libraries);
    }
}

TEST(VuePrincipale, AppearanceMakesTheModeValidAndTheTabFollow)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    ModeApp& mode = ModeApp::partage();
    struct Cas {
        QVariant stocke; // invalid: nothing stored
        QString ongletAvant;
        QString mode;
        QString ongletApres;
    };
    // An absent, unknown, wrongly cased or empty stored value becomes "patches" and leaves the tab
    // as it was. "build" and "tidy" become "instant" in this configuration, and "instant" moves a
    // libraries tab to patches.
    const Cas cas[] = {
        {QVariant(), Bibliotheque::kOngletPatches, QStringLiteral("patches"), Bibliotheque::kOngletPatches},
        {QStringLiteral("scan"), Bibliotheque::kOngletPatches, QStringLiteral("patches"), Bibliotheque::kOngletPatches},
        {QStringLiteral("Patches"), Bibliotheque::kOngletLibraries, QStringLiteral("patches"), Bibliotheque::kOngletLibraries},
        {QString(), Bibliotheque::kOngletPatches, QStringLiteral("patches"), Bibliotheque::kOngletPatches},
        {QStringLiteral("build"), Bibliotheque::kOngletLibraries, QStringLiteral("instant"), Bibliotheque::kOngletPatches},
        {QStringLiteral("tidy"), Bibliotheque::kOngletPatches, QStringLiteral("instant"), Bibliotheque::kOngletPatches},
        {QStringLiteral("instant"), Bibliotheque::kOngletLibraries, QStringLiteral("instant"), Bibliotheque::kOngletPatches},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.stocke.toString().toStdString());
        // An invalid variant in a row stands for no stored value, so the key is removed rather
        // than written.
        if (c.stocke.isValid())
            tt::Defaults::setValue(Parcours::kCleMode, c.stocke);
        else
            tt::Defaults::remove(Parcours::kCleMode);
        etat.bib().setOnglet(c.ongletAvant);
        etat.setEditeur(QStringLiteral("Acme"));
        VuePrincipale::apparition(etat, mode);
        EXPECT_EQ(mode.mode(), c.mode);
        // Stored even when it was already valid.
        EXPECT_TRUE(tt::Defaults::contains(Parcours::kCleMode));
        EXPECT_EQ(etat.bib().onglet(), c.ongletApres);
        // The appearance leaves the vendor alone.
        EXPECT_EQ(etat.editeur(), QStringLiteral("Acme"));
        // The tab change may start a load; it is finished before the next row.
        fenetre::attendreChargement(etat);
    }

    // In the complete configuration, build and tidy stay.
    tt::ScopedServices dev;
    // With the developer flag on, "build" is kept as stored and the libraries tab is not moved.
    dev.set(Parcours::Developpeur{true});
    tt::Defaults::setValue(Parcours::kCleMode, QStringLiteral("build"));
    etat.bib().setOnglet(Bibliotheque::kOngletLibraries);
    VuePrincipale::apparition(etat, mode);
    EXPECT_EQ(mode.mode(), QStringLiteral("build"));
    EXPECT_EQ(etat.bib().onglet(), Bibliotheque::kOngletLibraries);
    fenetre::attendreChargement(etat);
}

TEST(VuePrincipale, SwitchingToInstantBringsThePatchesTab)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    struct Cas {
        QString mode;
        QString onglet;
        QString ongletApres;
        bool ferme;
    };
    // Only a switch to "instant" from the libraries tab moves to patches and closes the vendor and
    // bank. On the patches tab, or for other modes, both stay open.
    const Cas cas[] = {
        {QStringLiteral("instant"), Bibliotheque::kOngletLibraries, Bibliotheque::kOngletPatches, true},
        {QStringLiteral("instant"), Bibliotheque::kOngletPatches, Bibliotheque::kOngletPatches, false},
        {QStringLiteral("build"), Bibliotheque::kOngletLibraries, Bibliotheque::kOngletLibraries, false},
        {QStringLiteral("patches"), Bibliotheque::kOngletLibraries, Bibliotheque::kOngletLibraries, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE((c.mode + u'/' + c.onglet).toStdString());
        etat.bib().setOnglet(c.onglet);
        etat.setEditeur(QStringLiteral("Acme"));
        // The vendor and bank are reopened in each row, so each row's `ferme` check starts from an
        // open selection.
        etat.setBanque(QStringLiteral("Cordes"));
        VuePrincipale::modeChange(etat, c.mode);
        EXPECT_EQ(etat.bib().onglet(), c.ongletApres);
        EXPECT_EQ(etat.editeur().has_value(), !c.ferme);
        EXPECT_EQ(etat.banque().has_value(), !c.ferme);
    }

    // Through the shared mode object, as the step bar writes it.
    etat.bib().setOnglet(Bibliotheque::kOngletLibraries);
    // Used as the connection's context, so Qt drops the connection when it is destroyed at the end
    // of the test.
    QObject contexte;
    QObject::connect(&ModeApp::partage(), &ModeApp::modeChanged, &contexte,
                     [&etat](const QString& m) { VuePrincipale::modeChange(etat, m); });
    // "build" is set before "instant", so the last call is a real change of the shared mode even
    // if it was already "instant".
    ModeApp::partage().setMode(QStringLiteral("build"));
    ModeApp::partage().setMode(QStringLiteral("instant"));
    EXPECT_EQ(etat.bib().onglet(), Bibliotheque::kOngletPatches);
}

TEST(VuePrincipale, BankRenameKeepsTheOpenBank)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    // Two banks under one vendor, so a rename can target the open bank or another one.
    etat.bib().setTous({fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Cordes"), QStringLiteral("Violons")),
                        fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Cuivres"), QStringLiteral("Cors"))});
    struct Cas {
        const char* quoi;
        QString ouverte;   // the bank open in a detail
        QString renommee;  // the bank being renamed
        QString nom;       // typed
        QString apres;     // the open bank afterwards
    };
    // The rows depend on each other in order. The first renames Cordes to the trimmed "Strings".
    // The second keeps "Strings" for a blank name. The third renames Strings back while Cuivres is
    // open. That is why the library ends with its first names.
    const Cas cas[] = {
        {"the open bank follows its new name", QStringLiteral("Cordes"), QStringLiteral("Cordes"), QStringLiteral("  Strings\t"),
         QStringLiteral("Strings")},
        {"a blank name keeps the name the dialog opened with", QStringLiteral("Strings"), QStringLiteral("Strings"),
         QStringLiteral(" \t"), QStringLiteral("Strings")},
        {"another bank's rename leaves it", QStringLiteral("Cuivres"), QStringLiteral("Strings"), QStringLiteral("Cordes"),
         QStringLiteral("Cuivres")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        etat.setBanque(c.ouverte);
        etat.setNomBanque(c.nom);
        etat.setRenommage(BanqueRef{QStringLiteral("Acme"), c.renommee});
        // Applies the typed name to the target bank, moves the open bank if it was the target, and
        // ends the rename either way.
        VuePrincipale::renommerBanque(etat);
        EXPECT_EQ(etat.banque(), c.apres);
        EXPECT_FALSE(etat.renommage());
    }
    // The library shows the names given.
    EXPECT_EQ(etat.bib().banques(QStringLiteral("Acme")), (QStringList{QStringLiteral("Cordes"), QStringLiteral("Cuivres")}));

    // Cancelling only closes.
    etat.setRenommage(BanqueRef{QStringLiteral("Acme"), QStringLiteral("Cordes")});
    etat.setNomBanque(QStringLiteral("X"));
    // Closes the rename without touching the library, even with a name typed.
    VuePrincipale::annulerRenommage(etat);
    EXPECT_FALSE(etat.renommage());
    EXPECT_EQ(etat.bib().banques(QStringLiteral("Acme")), (QStringList{QStringLiteral("Cordes"), QStringLiteral("Cuivres")}));
}

TEST(VuePrincipale, LibraryCheckBoxMergesAgainAndSearchesAgain)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    // The option starts off.
    EXPECT_FALSE(VuePrincipale::librariesAvecPatches());

    QSignalSpy recherches(&*f.etat, &Etat::rechercheChanged);
    QSignalSpy listes(&etat.bib(), &Bibliotheque::patchesChanged);
    VuePrincipale::setLibrariesAvecPatches(etat, true);
    EXPECT_TRUE(VuePrincipale::librariesAvecPatches());
    EXPECT_FALSE(listes.isEmpty());
    // Turning the option on republishes the patch lists; with an empty search, no search signal is
    // sent.
    EXPECT_TRUE(recherches.isEmpty());

    etat.setRecherche(QStringLiteral("cor"));
    recherches.clear();
    VuePrincipale::setLibrariesAvecPatches(etat, false);
    EXPECT_FALSE(VuePrincipale::librariesAvecPatches());
    // With a search active, turning it off sends two search signals but ends on the same text, so
    // the search is applied again rather than lost.
    EXPECT_EQ(recherches.size(), 2);
    EXPECT_EQ(etat.recherche(), QStringLiteral("cor"));
}

TEST(VuePrincipale, LogosAreAskedForNonEmptyListsOnly)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    LogosFaux logos;
    f.scope.install<tt::ILogos>(logos);
    // An empty library asks for no logos.
    VuePrincipale::patchesPublies(etat);
    EXPECT_TRUE(logos.demandes.isEmpty());
    etat.bib().setTous({fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Cordes"), QStringLiteral("Violons"))});
    VuePrincipale::patchesPublies(etat);
    ASSERT_EQ(logos.demandes.size(), 1);
    EXPECT_EQ(logos.demandes.first().first, QStringList{QStringLiteral("Acme")});
    // One request for the library's single vendor, not forced.
    EXPECT_FALSE(logos.demandes.first().second);
}

TEST(VuePrincipale, DuplicateTitleCountsThePatches)
{
    const tt::test::Language francais("fr");
    // The count goes into a title translated into the active language; the Spanish string is read
    // as UTF-8 because of its accents.
    EXPECT_EQ(VuePrincipale::titreDoublons(3), QStringLiteral("Renommer 3 patch(es) en double ?"));
    const tt::test::Language espagnol("es");
    EXPECT_EQ(VuePrincipale::titreDoublons(1), QString::fromUtf8("¿Renombrar 1 patch(es) duplicado(s)?"));
}
