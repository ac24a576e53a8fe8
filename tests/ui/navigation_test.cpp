/*
 * Checks how Navigation::de turns the state's open family, open vendor and search text, together
 * with a mode string, into what the browser's header shows: the picker on the left, the back
 * label, the place name, whether tabs appear with their counts, a title, and the sorting and
 * search flags. It then checks that the back and tab actions close what they leave. Each test
 * loads a four-patch library into one window's state. That state carries over from case to case,
 * so every step sets all of its inputs again before it reads a Navigation.
 */
#include "ui/navigation.h"

#include "fenetretest.h"

#include "library/bibliotheque.h"

namespace {

// Three Acme patches in two banks and one Orbit patch given an extra Kontakt argument. The tab
// labels below count three under Patches and one under Libraries, and switching to Libraries
// leaves one entry.
QList<Patch> bibliothequeDeTest()
{
    return {fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Cordes"), QStringLiteral("Violons"), QStringLiteral("violon")),
            fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Cordes"), QStringLiteral("Altos"), QStringLiteral("alto")),
            fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Cuivres"), QStringLiteral("Cors"), QStringLiteral("cor")),
            fenetre::patch(QStringLiteral("Orbit"), QStringLiteral("Pads"), QStringLiteral("Nebula"), QString(),
                           QStringLiteral("Kontakt"))};
}

} // namespace

TEST(Navigation, BreadcrumbsAndPickersByStateAndMode)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    etat.bib().setTous(bibliothequeDeTest());
    using G = Navigation::Gauche;
    // One row per case: the inputs to set (an empty optional closes the family or vendor), the
    // mode, then every Navigation field expected.
    struct Cas {
        const char* quoi;
        std::optional<QString> famille;
        std::optional<QString> editeur;
        QString recherche;
        QString mode;
        G gauche;
        QString retour;
        QString lieu;
        bool onglets;
        QString titre;
        bool rangement;
        bool recherchee;
    };
    // The title shown when nothing is open outside the build mode; its count matches the Patches
    // tab label.
    const QString mesPatchs = QStringLiteral("Mes patchs  3");
    // Read across the rows. A search wins over any open family or vendor: the picker stays on
    // choix and recherche is set. A family wins over a vendor. Family keys come out as display
    // names ("choeurs" gives "Chœurs & Voix"), an unknown key shows raw, and a vendor's name
    // passes unchanged. Tabs appear only in build mode with nothing open.
    const Cas cas[] = {
        {"top level, instant", {}, {}, {}, QStringLiteral("instant"), G::choix, {}, {}, false, mesPatchs, true, false},
        {"top level, build", {}, {}, {}, QStringLiteral("build"), G::choix, {}, {}, true, {}, true, false},
        {"search", {}, {}, QStringLiteral("vio"), QStringLiteral("instant"), G::choix, {}, {}, false, mesPatchs, false, true},
        {"search, build", {}, {}, QStringLiteral("vio"), QStringLiteral("build"), G::choix, {}, {}, true, {}, false, true},
        {"family", QStringLiteral("cordes"), {}, {}, QStringLiteral("instant"), G::famille, QStringLiteral("Familles"),
         QStringLiteral("Cordes"), false, {}, false, false},
        {"family and vendor", QStringLiteral("choeurs"), QStringLiteral("Acme"), {}, QStringLiteral("build"), G::famille,
         QStringLiteral("Familles"), QString::fromUtf8("Chœurs & Voix"), false, {}, false, false},
        {"unknown family key", QStringLiteral("flute"), {}, {}, QStringLiteral("instant"), G::famille,
         QStringLiteral("Familles"), QStringLiteral("flute"), false, {}, false, false},
        {"family under a search", QStringLiteral("cordes"), {}, QStringLiteral("x"), QStringLiteral("instant"), G::choix,
         {}, {}, false, mesPatchs, false, true},
        {"vendor", {}, QStringLiteral("Orbit & Co"), {}, QStringLiteral("instant"), G::editeur, QString::fromUtf8("Éditeurs"),
         QStringLiteral("Orbit & Co"), false, {}, false, false},
        {"vendor under a search", {}, QStringLiteral("Acme"), QStringLiteral("x"), QStringLiteral("patches"), G::choix, {},
         {}, false, mesPatchs, false, true},
    };
    // Each case sets the family, the vendor and the search in full, since etat keeps the previous
    // case's values.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        etat.setFamille(c.famille);
        etat.setEditeur(c.editeur);
        etat.setRecherche(c.recherche);
        const Navigation n = Navigation::de(etat, c.mode);
        EXPECT_EQ(n.gauche, c.gauche);
        EXPECT_EQ(n.retour, c.retour);
        EXPECT_EQ(n.lieu, c.lieu);
        EXPECT_EQ(n.onglets, c.onglets);
        // The tab labels are checked only where tabs show, each as a name and a count separated by
        // two spaces.
        if (c.onglets) {
            EXPECT_EQ(n.ongletPatches, QStringLiteral("Patches  3"));
            EXPECT_EQ(n.ongletLibraries, QStringLiteral("Libraries  1"));
        }
        EXPECT_EQ(n.titre, c.titre);
        EXPECT_EQ(n.rangement, c.rangement);
        EXPECT_EQ(n.recherche, c.recherchee);
    }

    // The pickers show the tab and the sorting in force.
    etat.setFamille(std::nullopt);
    etat.setEditeur(std::nullopt);
    etat.setRecherche(QString());
    // A fresh state starts on the Patches tab with family sorting off.
    EXPECT_TRUE(Navigation::de(etat, QStringLiteral("build")).ongletPatchesChoisi);
    EXPECT_FALSE(Navigation::de(etat, QStringLiteral("build")).parFamille);
    // Changing the tab and the sorting in the state is enough for a new Navigation to report both.
    etat.bib().setOnglet(Bibliotheque::kOngletLibraries);
    etat.setRangerParFamille(true);
    EXPECT_FALSE(Navigation::de(etat, QStringLiteral("build")).ongletPatchesChoisi);
    EXPECT_TRUE(Navigation::de(etat, QStringLiteral("build")).parFamille);
    // Restored so that the translation checks below start from the Patches tab and plain sorting.
    etat.bib().setOnglet(Bibliotheque::kOngletPatches);
    etat.setRangerParFamille(false);

    // Translated, the family name and the buttons; a vendor's name never.
    const tt::test::Language anglais("en");
    // While anglais is alive, the family name, the back label and the title come in English; the
    // counts are untouched.
    etat.setRecherche(QString());
    etat.setEditeur(std::nullopt);
    etat.setFamille(QStringLiteral("cordes"));
    EXPECT_EQ(Navigation::de(etat, QStringLiteral("instant")).lieu, QStringLiteral("Strings"));
    EXPECT_EQ(Navigation::de(etat, QStringLiteral("instant")).retour, QStringLiteral("Families"));
    etat.setFamille(std::nullopt);
    EXPECT_EQ(Navigation::de(etat, QStringLiteral("instant")).titre, QStringLiteral("My patches  3"));
}

// The back and tab actions must clear the choices nested under the level they return to.
TEST(Navigation, BreadcrumbsCloseWhatTheyLeave)
{
    fenetre::Fenetre f;
    Etat& etat = *f.etat;
    etat.bib().setTous(bibliothequeDeTest());

    // Back to the families closes the family, the vendor and the bank.
    etat.setFamille(QStringLiteral("cordes"));
    etat.setEditeur(QStringLiteral("Acme"));
    etat.setBanque(QStringLiteral("Cordes"));
    // Going back to the families clears all three levels at once.
    Navigation::retourFamilles(etat);
    EXPECT_FALSE(etat.famille());
    EXPECT_FALSE(etat.editeur());
    EXPECT_FALSE(etat.banque());

    // Back to the vendors leaves an open family alone.
    etat.setFamille(QStringLiteral("cuivres"));
    etat.setEditeur(QStringLiteral("Acme"));
    etat.setBanque(QStringLiteral("Cuivres"));
    // The vendor and the bank sit under the vendor list, so only they close; the family stays
    // open.
    Navigation::retourEditeurs(etat);
    EXPECT_EQ(etat.famille(), QStringLiteral("cuivres"));
    EXPECT_FALSE(etat.editeur());
    EXPECT_FALSE(etat.banque());

    // Another tab closes the vendor and the bank and shows the other entries.
    etat.setEditeur(QStringLiteral("Acme"));
    etat.setBanque(QStringLiteral("Cordes"));
    // Switching tabs also swaps the entries: the Libraries tab holds only the Orbit patch.
    Navigation::choisirOnglet(etat, Bibliotheque::kOngletLibraries);
    EXPECT_EQ(etat.bib().onglet(), Bibliotheque::kOngletLibraries);
    EXPECT_EQ(etat.bib().patches().size(), 1);
    EXPECT_FALSE(etat.editeur());
    EXPECT_FALSE(etat.banque());
}
