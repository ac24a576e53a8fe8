// The readers of Logic's import windows, on trees of the tests' own making on the
// simulated desktop: the chooser by its title, the focused field, the refusal and
// its button, the browser's category boxes, Aux. rows and Add button.

#include "automation/fenetresimport.h"

#include "automation/axlecture.h"
#include "simdesktop/simdesktop.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace tt::fenetresimport;
using sim::El;

namespace {

struct Scene {
    sim::SimDesktop desk;
    sim::SimApp& app = desk.addApp(QStringLiteral("com.apple.logic10"), QStringLiteral("Logic Pro"));

    sim::NodePtr window(El window) { return desk.addWindow(app, window); }
};

El texte(const QString& valeur, const QRectF& cadre)
{
    return El(QStringLiteral("AXStaticText")).value(valeur).frame(cadre);
}

El boite(const QString& titre, const QRectF& cadre, double valeur = 0)
{
    return El(QStringLiteral("AXCheckBox")).title(titre).value(valeur).frame(cadre);
}

El bouton(const QString& titre, const QRectF& cadre = {10, 10, 80, 20})
{
    return El(QStringLiteral("AXButton")).title(titre).frame(cadre);
}

// n static texts valued "Note", nested in groups, then what follows.
El remplissage(int n)
{
    El groupe(QStringLiteral("AXGroup"));
    for (int i = 0; i < n; ++i)
        groupe.add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("Note")));
    return groupe;
}

QStringList noms(const QList<LigneAux>& lignes)
{
    QStringList out;
    for (const LigneAux& l : lignes)
        out << l.nom;
    return out;
}

} // namespace

TEST(FenetresImport, TheChooserIsTheFirstWindowTitledImportInLogicsWords)
{
    Scene s;
    const auto fenetre = [&s](const QString& titre) { return sim::handle(s.window(El(QStringLiteral("AXWindow")).title(titre))); };
    const AxElement piste = fenetre(QStringLiteral("Essai - Pistes"));
    const AxElement autre = fenetre(QStringLiteral("Importer des pistes"));
    const AxElement importer = fenetre(QStringLiteral("Importer"));
    const AxElement import = fenetre(QStringLiteral("Import…"));
    const AxElement importar = fenetre(QStringLiteral("  importar "));
    EXPECT_EQ(selecteur({piste, autre, importer, import}), importer);
    EXPECT_EQ(selecteur({piste, import, importer}), import);
    EXPECT_EQ(selecteur({importar}), importar);
    EXPECT_TRUE(selecteur({piste, autre}).isNull());
    EXPECT_TRUE(selecteur({}).isNull());
}

TEST(FenetresImport, TheFocusedElementIsAFieldWhenItIsATextFieldAComboBoxOrASearchField)
{
    Scene s;
    const sim::NodePtr fenetre = s.window(El(QStringLiteral("AXWindow")).title(QStringLiteral("Importer")));
    const AxElement app = accessibility().applicationElement(s.app.pid);
    EXPECT_TRUE(focalise(app).isNull());
    EXPECT_TRUE(focalise({}).isNull());
    const struct {
        QString role;
        bool champ;
    } cases[] = {
        {QStringLiteral("AXTextField"), true},  {QStringLiteral("AXComboBox"), true}, {QStringLiteral("AXSearchField"), true},
        {QStringLiteral("AXOutline"), false},   {QStringLiteral("AXTextArea"), false}, {QStringLiteral("AXButton"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role.toStdString());
        const sim::NodePtr n = fenetre->add(El(c.role));
        s.desk.setFocus(s.app, n);
        EXPECT_EQ(focalise(app), sim::handle(n));
        EXPECT_EQ(estChampDeSaisie(focalise(app)), c.champ);
    }
    EXPECT_FALSE(estChampDeSaisie({}));
}

TEST(FenetresImport, AButtonIsFoundByItsLabelInLogicsWordsWithinItsBudget)
{
    Scene s;
    const sim::NodePtr fenetre = s.window(El(QStringLiteral("AXWindow"))
                                              .title(QStringLiteral("Importer"))
                                              .add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("Annuler")))
                                              .add(El(QStringLiteral("AXGroup")).add(El(QStringLiteral("AXButton")).description(QStringLiteral("Cancel"))))
                                              .add(bouton(QStringLiteral("Annuler")))
                                              .add(bouton(QStringLiteral("Importer…"))));
    const AxElement f = sim::handle(fenetre);
    const AxElement annuler = sim::handle(fenetre->children.at(1)->children.at(0));
    EXPECT_EQ(bouton(f, kBudgetAnnuler, QStringLiteral("annuler")), annuler);
    EXPECT_EQ(bouton(f, kBudgetSelecteur, QStringLiteral("importer")), sim::handle(fenetre->children.at(3)));
    EXPECT_TRUE(bouton(f, kBudgetAnnuler, QStringLiteral("ajouter")).isNull());
    // The window, the text, the group and its button: four elements.
    EXPECT_TRUE(bouton(f, 3, QStringLiteral("annuler")).isNull());
    EXPECT_EQ(bouton(f, 4, QStringLiteral("annuler")), annuler);
    EXPECT_TRUE(bouton({}, kBudgetAnnuler, QStringLiteral("annuler")).isNull());
}

TEST(FenetresImport, ARefusalIsTheFirstTextHoldingImpossibleOrDejaOuvertInLogicsLanguagesWhateverTheCase)
{
    Scene s;
    const struct {
        const char* what;
        QList<El> contenu;
        std::optional<QString> refus;
    } cases[] = {
        {"impossible", {El(QStringLiteral("AXStaticText")).value(QStringLiteral("Attention")),
                        El(QStringLiteral("AXStaticText")).value(QStringLiteral("Importation impossible : fichier introuvable."))},
         QStringLiteral("Importation impossible : fichier introuvable.")},
        {"in capitals", {El(QStringLiteral("AXStaticText")).value(QStringLiteral("LE PROJET EST DÉJÀ OUVERT"))},
         QStringLiteral("LE PROJET EST DÉJÀ OUVERT")},
        {"decomposed", {El(QStringLiteral("AXStaticText")).value(QStringLiteral("de\u0301ja\u0300 ouvert"))},
         QStringLiteral("de\u0301ja\u0300 ouvert")},
        {"the first of two", {El(QStringLiteral("AXGroup")).add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("Impossible A"))),
                              El(QStringLiteral("AXStaticText")).value(QStringLiteral("impossible B"))},
         QStringLiteral("Impossible A")},
        {"English", {El(QStringLiteral("AXStaticText")).value(QStringLiteral("The project “X” is Already Open."))},
         QStringLiteral("The project “X” is Already Open.")},
        {"Spanish, cannot", {El(QStringLiteral("AXStaticText")).value(QStringLiteral("No se puede importar: no se encuentra «X»."))},
         QStringLiteral("No se puede importar: no se encuentra «X».")},
        {"Spanish, already open", {El(QStringLiteral("AXStaticText")).value(QStringLiteral("El proyecto «X» YA ESTÁ ABIERTO."))},
         QStringLiteral("El proyecto «X» YA ESTÁ ABIERTO.")},
        {"possible alone", {El(QStringLiteral("AXStaticText")).value(QStringLiteral("Est-ce possible ?"))}, std::nullopt},
        {"open alone", {El(QStringLiteral("AXStaticText")).value(QStringLiteral("The project is open."))}, std::nullopt},
        {"ouvert alone", {El(QStringLiteral("AXStaticText")).value(QStringLiteral("Projet ouvert"))}, std::nullopt},
        {"no text but a title", {El(QStringLiteral("AXStaticText")).title(QStringLiteral("impossible")).value(1.0)}, std::nullopt},
        {"a field is no text", {El(QStringLiteral("AXTextField")).value(QStringLiteral("impossible"))}, std::nullopt},
        {"beyond 300 elements", {remplissage(298), El(QStringLiteral("AXStaticText")).value(QStringLiteral("impossible"))}, std::nullopt},
        {"the 300th element", {remplissage(297), El(QStringLiteral("AXStaticText")).value(QStringLiteral("impossible"))},
         QStringLiteral("impossible")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        El fenetre = El(QStringLiteral("AXWindow")).subrole(QStringLiteral("AXDialog"));
        for (const El& e : c.contenu)
            fenetre.add(e);
        EXPECT_EQ(texteDeRefus(sim::handle(s.window(fenetre))), c.refus);
    }
}

TEST(FenetresImport, TheRefusalsButtonIsAnAlertsDefaultElseTheFirstCancelOrExactlyOkInTheSystemsLanguages)
{
    Scene s;
    const struct {
        const char* what;
        QStringList titres;
        int attendu;   // -1: none
        int defaut = -1;   // the button the window gives as its default; -1: none
        QString titre = {};   // the window's title; empty: an alert's none
        QString sousRole = QStringLiteral("AXDialog");
        bool champ = false;   // a name field after the buttons
    } cases[] = {
        {"OK", {QStringLiteral("Aide"), QStringLiteral("OK")}, 1},
        {"Cancel before OK", {QStringLiteral("Cancel"), QStringLiteral("OK")}, 0},
        {"Cancelar", {QStringLiteral("Ok"), QStringLiteral("Cancelar")}, 1},
        {"Ok is not OK", {QStringLiteral("Ok"), QStringLiteral("OK ")}, -1},
        {"none", {}, -1},
        // A Spanish system's OK.
        {"Aceptar", {QStringLiteral("Detalles"), QStringLiteral("Aceptar")}, 1},
        {"aceptar is not Aceptar", {QStringLiteral("aceptar"), QStringLiteral("Aceptar ")}, -1},
        // The default button first, whatever it reads and wherever it lies.
        {"the default, after Cancel", {QStringLiteral("Annuler"), QStringLiteral("OK")}, 1, 1},
        {"the default, titled otherwise", {QStringLiteral("OK"), QStringLiteral("Vale")}, 1, 1},
        {"the default, alone", {QStringLiteral("Continuar")}, 0, 0},
        {"the default of an untitled window", {QStringLiteral("Annuler"), QStringLiteral("Vale")}, 1, 1, {}, QStringLiteral("AXStandardWindow")},
        {"the default of a titled dialog", {QStringLiteral("Annuler"), QStringLiteral("Vale")}, 1, 1, QStringLiteral("Alerte"),
         QStringLiteral("AXSystemDialog")},
        // A chooser or a save panel: its default button imports or saves; the titled buttons only.
        {"the import chooser as Logic draws it", {QStringLiteral("Annuler"), QStringLiteral("Importer")}, 0, 1, QStringLiteral("Importer")},
        {"the chooser in Spanish", {QStringLiteral("Importar"), QStringLiteral("Cancelar")}, 1, 0, QStringLiteral("Importar")},
        {"a save panel's default, nothing titled", {QStringLiteral("Enregistrer")}, -1, 0, QStringLiteral("Enregistrer sous")},
        {"a save panel titled otherwise, its name field", {QStringLiteral("Cancel"), QStringLiteral("Export")}, 0, 1, QStringLiteral("Bounce"),
         QStringLiteral("AXDialog"), true},
        {"a standard window's default", {QStringLiteral("Annuler"), QStringLiteral("Importer")}, 0, 1, QStringLiteral("Importer"),
         QStringLiteral("AXStandardWindow")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        El fenetre = El(QStringLiteral("AXWindow")).subrole(c.sousRole).title(c.titre);
        // A refusal's text in every window: only an alert's default answers it.
        fenetre.add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("Importation impossible.")));
        for (const QString& t : c.titres)
            fenetre.add(bouton(t));
        if (c.champ)
            fenetre.add(El(QStringLiteral("AXTextField")).value(QStringLiteral("Mix.wav")));
        const sim::NodePtr f = s.window(fenetre);
        if (c.defaut >= 0)
            f->attrs.insert(ax::DefaultButton, sim::handle(f->children.at(c.defaut + 1)));
        ASSERT_TRUE(texteDeRefus(sim::handle(f)).has_value());
        const AxElement b = boutonDeRefus(sim::handle(f));
        if (c.attendu < 0)
            EXPECT_TRUE(b.isNull());
        else
            EXPECT_EQ(b, sim::handle(f->children.at(c.attendu + 1)));
    }
}

TEST(FenetresImport, TheCategoryBoxesAreGlobalAndAuxOnOneRowLessThanSixPointsApart)
{
    Scene s;
    const struct {
        const char* what;
        QList<El> boites;
        int aux;   // index of the Aux. box found; -1: none
    } cases[] = {
        {"one row", {boite(QStringLiteral("Global"), {100, 100, 60, 18}), boite(QStringLiteral("Aux."), {300, 100, 50, 18})}, 1},
        {"5.9 points apart", {boite(QStringLiteral("Global"), {100, 100, 60, 18}), boite(QStringLiteral("Aux."), {300, 105.9, 50, 18})}, 1},
        {"6 points apart", {boite(QStringLiteral("Global"), {100, 100, 60, 18}), boite(QStringLiteral("Aux."), {300, 106, 50, 18})}, -1},
        {"6 points above", {boite(QStringLiteral("Global"), {100, 100, 60, 18}), boite(QStringLiteral("Aux."), {300, 94, 50, 18})}, -1},
        {"the Aux. box of the row, not the first", {boite(QStringLiteral("Aux."), {300, 200, 50, 18}), boite(QStringLiteral("Global"), {100, 100, 60, 18}),
                                                    El(QStringLiteral("AXCheckBox")).description(QStringLiteral("Aux.")).frame({400, 100, 50, 18})},
         2},
        {"the first Global box only", {boite(QStringLiteral("Global"), {100, 300, 60, 18}), boite(QStringLiteral("Global"), {100, 100, 60, 18}),
                                       boite(QStringLiteral("Aux."), {300, 100, 50, 18})},
         -1},
        {"a Global box without frame", {El(QStringLiteral("AXCheckBox")).title(QStringLiteral("Global")), boite(QStringLiteral("Aux."), {300, 100, 50, 18})}, -1},
        {"labels are exact", {boite(QStringLiteral("Global"), {100, 100, 60, 18}), boite(QStringLiteral("Aux"), {300, 100, 50, 18}),
                              boite(QStringLiteral("aux."), {400, 100, 50, 18})},
         -1},
        {"no Global box", {boite(QStringLiteral("Aux."), {300, 100, 50, 18})}, -1},
        {"a button is no box", {boite(QStringLiteral("Global"), {100, 100, 60, 18}), bouton(QStringLiteral("Aux."), {300, 100, 50, 18})}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        El fenetre = El(QStringLiteral("AXWindow")).title(QStringLiteral("Essai - Pistes")).frame({0, 25, 1440, 875});
        El groupe(QStringLiteral("AXGroup"));
        for (const El& b : c.boites)
            groupe.add(b);
        fenetre.add(groupe);
        const sim::NodePtr f = s.window(fenetre);
        const std::optional<Categories> cat = categories(sim::handle(f));
        if (c.aux < 0) {
            EXPECT_FALSE(cat.has_value());
            continue;
        }
        ASSERT_TRUE(cat.has_value());
        const sim::NodePtr aux = f->children.at(0)->children.at(c.aux);
        EXPECT_EQ(cat->aux, sim::handle(aux));
        EXPECT_EQ(cat->cadreAux, *aux->frame);
        EXPECT_EQ(str(cat->global, ax::Title), QStringLiteral("Global"));
    }
}

TEST(FenetresImport, AuxRowsAreNamedByTheirCellsAndCarryTheBoxesRightOfTheirTypeText)
{
    Scene s;
    const QRectF aux(500, 100, 50, 18);   // the Aux. category box
    // A row at y: its number, its type text at x, its name, and boxes.
    const auto ligne = [](El& f, double y, const QString& nom, double x = 530) {
        f.add(texte(QStringLiteral("12"), {x - 30, y, 24, 18}));
        f.add(texte(QStringLiteral("Aux."), {x, y, 38, 18}));
        f.add(texte(nom, {x + 45, y, 170, 18}));
    };
    El fenetre = El(QStringLiteral("AXWindow")).title(QStringLiteral("Essai - Pistes")).frame({0, 25, 1440, 875});
    fenetre.add(boite(QStringLiteral("Aux."), aux, 1));
    // 1: six boxes given right to left, one more box 4 points off and one left of the type text.
    ligne(fenetre, 140, QStringLiteral("STEM Cordes"));
    for (int i = 5; i >= 0; --i)
        fenetre.add(El(QStringLiteral("AXCheckBox")).description(QStringLiteral("c%1").arg(i)).frame({800 + 22.0 * i, 141, 16, 16}));
    fenetre.add(El(QStringLiteral("AXCheckBox")).description(QStringLiteral("décalée")).frame({1000, 145, 16, 16}));
    fenetre.add(El(QStringLiteral("AXCheckBox")).description(QStringLiteral("à gauche")).frame({540, 141, 16, 16}));
    // 2: the name in a cell's title, then a field's description, a blank cell and a far-left text.
    fenetre.add(texte(QStringLiteral("Aux."), {530, 170, 38, 18}));
    fenetre.add(El(QStringLiteral("AXCell")).title(QStringLiteral("STEM")).frame({575, 170, 60, 18}));
    fenetre.add(El(QStringLiteral("AXTextField")).description(QStringLiteral("Bois")).frame({640, 170, 60, 18}));
    fenetre.add(El(QStringLiteral("AXCell")).value(QStringLiteral(" \t")).frame({700, 170, 20, 18}));
    fenetre.add(texte(QStringLiteral("loin"), {130, 170, 40, 18}));
    fenetre.add(texte(QStringLiteral("proche"), {130.5, 171, 40, 18}));
    // Not rows: above the box, 400 points left of it, below the window, without frame, "Aux" or a title.
    ligne(fenetre, 90, QStringLiteral("Au-dessus"));
    ligne(fenetre, 200, QStringLiteral("Trop à gauche"), 100);
    ligne(fenetre, 890, QStringLiteral("Sous la fenêtre"));
    fenetre.add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("Aux.")));
    fenetre.add(texte(QStringLiteral("Aux"), {530, 230, 38, 18}));
    fenetre.add(El(QStringLiteral("AXStaticText")).title(QStringLiteral("Aux.")).frame({530, 260, 38, 18}));
    // 3: just inside: 399 points left of the box, nothing else on the row.
    fenetre.add(texte(QStringLiteral("Aux."), {101.5, 290, 38, 18}));
    const sim::NodePtr f = s.window(fenetre);

    const QList<LigneAux> lignes = lignesAux(sim::handle(f), aux);
    EXPECT_EQ(noms(lignes), (QStringList{QStringLiteral("STEM Cordes"), QStringLiteral("STEM Bois proche"), QString()}));
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes.at(0).cadre, QRectF(530, 140, 38, 18));
    QStringList cases;
    for (const AxElement& c : lignes.at(0).cases)
        cases << str(c, ax::Description);
    EXPECT_EQ(cases, (QStringList{QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3"),
                                  QStringLiteral("c4"), QStringLiteral("c5")}));
    EXPECT_TRUE(lignes.at(1).cases.isEmpty());
    EXPECT_EQ(lignes.at(2).cadre, QRectF(101.5, 290, 38, 18));

    // Without a window frame, the window's bottom does not count.
    El sansCadre = El(QStringLiteral("AXWindow")).title(QStringLiteral("Autre - Pistes")).add(boite(QStringLiteral("Aux."), aux));
    ligne(sansCadre, 5000, QStringLiteral("Très bas"));
    EXPECT_EQ(noms(lignesAux(sim::handle(s.window(sansCadre)), aux)), QStringList{QStringLiteral("Très bas")});
}

TEST(FenetresImport, TheAddButtonIsTheOneBelowTheBoxNearestItsMiddle)
{
    Scene s;
    const QRectF aux(500, 100, 50, 18);   // middle 525
    const struct {
        const char* what;
        QList<El> boutons;
        int attendu;   // -1: none
    } cases[] = {
        {"the nearest", {bouton(QStringLiteral("Ajouter"), {700, 800, 90, 22}), bouton(QStringLiteral("Add"), {440, 800, 90, 22})}, 1},
        {"the first of two as near", {bouton(QStringLiteral("Añadir"), {430, 800, 90, 22}), bouton(QStringLiteral("Ajouter"), {440, 800, 70, 22})}, 0},
        {"a disabled one counts", {bouton(QStringLiteral("Ajouter"), {700, 800, 90, 22}).attr(ax::Enabled, false)}, 0},
        {"above the box", {bouton(QStringLiteral("Ajouter"), {480, 90, 90, 22})}, -1},
        {"400 points left", {bouton(QStringLiteral("Ajouter"), {100, 800, 90, 22})}, -1},
        {"another label", {bouton(QStringLiteral("Ajouter des pistes"), {480, 800, 90, 22}), bouton(QStringLiteral("Fermer"), {480, 800, 90, 22})}, -1},
        {"no frame", {El(QStringLiteral("AXButton")).title(QStringLiteral("Ajouter"))}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        El fenetre = El(QStringLiteral("AXWindow")).title(QStringLiteral("Essai - Pistes")).frame({0, 25, 1440, 875});
        for (const El& b : c.boutons)
            fenetre.add(b);
        const sim::NodePtr f = s.window(fenetre);
        const AxElement b = boutonAjouter(sim::handle(f), aux);
        if (c.attendu < 0)
            EXPECT_TRUE(b.isNull());
        else
            EXPECT_EQ(b, sim::handle(f->children.at(c.attendu)));
    }
}
