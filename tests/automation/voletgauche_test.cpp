// Logic's left inspector and colour palette as both drivers read them: the
// inspector's element, the track-name label and the field beside it, the open
// buttons of instrument slots; the palette's cells and where to click them.

#include "automation/voletgauche.h"
#include "automation/palettecouleurs.h"

#include "automation/axlecture.h"

#include "simdesktop/simdesktop.h"
#include "support/logicscenes.h"

#include <gtest/gtest.h>

using namespace tt;
using sim::El;

namespace {

using Scene = test::LogicFaite;

// A left-inspector candidate: an AXLayoutItem with the given help text and a fixed frame.
sim::NodePtr item(const QString& help)
{
    return El(QStringLiteral("AXLayoutItem")).help(help).frame({0, 100, 210, 800});
}

} // namespace

TEST(InspecteurGauche, TheRootIsTheFirstLayoutItemWhoseHelpNamesTheLeftInspector)
{
    struct Case {
        const char* what;
        QString role;
        QString help;
        bool root;
    };
    // The matching is case-insensitive and accepts French, English and Spanish wording, but "left"
    // is required and the role must be AXLayoutItem.
    const QString layout = QStringLiteral("AXLayoutItem");
    const Case cases[] = {
        {"French", layout, QStringLiteral("Inspecteur gauche"), true},
        {"English with capitals and words around", layout, QStringLiteral("Shows the LEFT Inspector of the track"), true},
        {"Spanish", layout, QStringLiteral("Inspector izquierdo"), true},
        {"an inspector not named left", layout, QStringLiteral("Inspector"), false},
        {"the right one", layout, QStringLiteral("Right inspector"), false},
        {"a group", QStringLiteral("AXGroup"), QStringLiteral("Left inspector"), false},
        {"no help", layout, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        const sim::NodePtr node = El(c.role).help(c.help).frame({0, 100, 210, 800});
        s.window->add(El(QStringLiteral("AXGroup")).add(node));
        // estRacine judges one element on its own; racine walks the window and gives a null
        // AxElement when no element qualifies.
        EXPECT_EQ(inspecteur::estRacine(sim::handle(node)), c.root);
        EXPECT_EQ(inspecteur::racine(sim::handle(s.window)), c.root ? sim::handle(node) : AxElement());
    }

    // The first in document order; none beyond the first 80,000 elements or
    // without a window.
    Scene s;
    // This item is three levels down but added first, and it beats a shallower item added later,
    // which shows that the walk goes depth-first in document order rather than level by level.
    const sim::NodePtr first = item(QStringLiteral("Left inspector"));
    s.window->add(El(QStringLiteral("AXGroup")).add(El(QStringLiteral("AXGroup")).add(first)));
    s.window->add(item(QStringLiteral("Left inspector")));
    EXPECT_EQ(inspecteur::racine(sim::handle(s.window)), sim::handle(first));
    Scene far;
    // The window counts as one element, so the budget minus 2 groups plus the item make exactly
    // kBudgetFenetre elements visited.
    for (int i = 1; i < inspecteur::kBudgetFenetre - 1; ++i)
        far.window->add(El(QStringLiteral("AXGroup")));
    const sim::NodePtr last = far.window->add(item(QStringLiteral("Left inspector")));
    EXPECT_EQ(inspecteur::racine(sim::handle(far.window)), sim::handle(last)); // the 80,000th
    // One more group placed before the others pushes the item one step past the budget; its parent
    // link is set by hand so that it belongs to the tree like the rest.
    far.window->children.prepend(El(QStringLiteral("AXGroup")));
    far.window->children.first()->parent = far.window;
    EXPECT_TRUE(inspecteur::racine(sim::handle(far.window)).isNull());
    // A null window gives a null root without any walk.
    EXPECT_TRUE(inspecteur::racine({}).isNull());
}

TEST(InspecteurGauche, TheTrackLabelAndTheFieldOnItsLine)
{
    struct Label {
        const char* value;
        bool label;
    };
    // A label is "Piste", "Track" or "Pista" in any case, then a colon, with no space, a plain
    // space, a no-break space or a narrow no-break space before the colon; nothing may follow the
    // colon.
    const Label labels[] = {
        {"Piste\u00A0:", true},
        {"Piste\u202F:", true},
        {"Piste :", true},
        {"PISTE:", true},
        {"Track:", true},
        {"Pista:", true},
        {"Piste", false},
        {"Track: Violins", false},
        {"Nom", false},
    };
    for (const Label& l : labels)
        EXPECT_EQ(inspecteur::estEtiquettePiste(QString::fromUtf8(l.value)), l.label) << l.value;

    // A label 10 to 50 wide at 120 to 140: middles 130.
    const QRectF label(10, 120, 40, 20);
    struct Field {
        const char* what;
        QRectF frame;
        bool beside;
    };
    // With the label's middle at 130 and its right edge at 50, a field is beside it when the two
    // middles differ by less than 6 points and the field starts no more than 2 points left of 50.
    // So 125.9 passes and 126 and 114 fail, 48 passes and 47 fails.
    const Field fields[] = {
        {"on the line, right of it", {52, 120, 148, 20}, true},
        {"middles 5.9 points apart", {52, 125.9, 148, 20}, true},
        {"middles 6 points apart", {52, 126, 148, 20}, false},
        {"middles 6 points apart, above", {52, 114, 148, 20}, false},
        {"starting 2 points left of the label's right edge", {48, 120, 148, 20}, true},
        {"starting 3 points left of it", {47, 120, 148, 20}, false},
        {"below the label", {10, 144, 180, 20}, false},
        {"a taller field whose middle is on the line", {60, 110, 100, 40}, true},
    };
    for (const Field& f : fields)
        EXPECT_EQ(inspecteur::champACote(label, f.frame), f.beside) << f.what;
}

TEST(InspecteurGauche, OpenButtonsByTheirExactLabelAndThePluginOfTheirParent)
{
    Scene s;
    struct Case {
        const char* what;
        sim::NodePtr button;
        bool open;
    };
    // The label must be exactly "ouvrir", "open" or "abrir", case included, on an AXButton; when a
    // title is present, it is the label, and the description is ignored.
    const Case cases[] = {
        {"ouvrir", El(QStringLiteral("AXButton")).title(QStringLiteral("ouvrir")), true},
        {"open", El(QStringLiteral("AXButton")).title(QStringLiteral("open")), true},
        {"abrir in the description", El(QStringLiteral("AXButton")).description(QStringLiteral("abrir")), true},
        {"capital O", El(QStringLiteral("AXButton")).title(QStringLiteral("Open")), false},
        {"a title hiding the description", El(QStringLiteral("AXButton")).title(QStringLiteral("bypass")).description(QStringLiteral("open")), false},
        {"with more words", El(QStringLiteral("AXButton")).title(QStringLiteral("open window")), false},
        {"not a button", El(QStringLiteral("AXStaticText")).title(QStringLiteral("open")), false},
    };
    for (const Case& c : cases) {
        // The same scene takes every case, each button in its own group titled "Kontakt 8"; that
        // parent's title is read back further down.
        s.window->add(El(QStringLiteral("AXGroup")).title(QStringLiteral("Kontakt 8")).add(c.button));
        EXPECT_EQ(inspecteur::estBoutonOuvrir(sim::handle(c.button)), c.open) << c.what;
    }
    const sim::NodePtr described = El(QStringLiteral("AXButton")).title(QStringLiteral("open"));
    s.window->add(El(QStringLiteral("AXGroup")).description(QStringLiteral("Sampler")).add(described));
    // etiquetteDuParent reads the parent's title, or its description when there is no title, as
    // for "Sampler".
    EXPECT_EQ(inspecteur::etiquetteDuParent(sim::handle(cases[0].button)), QStringLiteral("Kontakt 8"));
    EXPECT_EQ(inspecteur::etiquetteDuParent(sim::handle(described)), QStringLiteral("Sampler"));
    // A button with no parent gives an empty string.
    EXPECT_EQ(inspecteur::etiquetteDuParent(sim::handle(El(QStringLiteral("AXButton")))), QString()); // no parent
}

TEST(PaletteCouleurs, EachIndexHasItsCellAndItsPointScaledToTheWindow)
{
    using palette::Cellule;
    struct Case {
        int index;
        std::optional<Cellule> cell;
        QPointF reference;   // in a 737 × 134 window at (0, 0)
    };
    // Indices 1 to 72 fill rows 1 to 3, 24 cells per row: row (i−1)/24+1 and column (i−1)%24, so
    // 49 gives (3, 0). Indices 73 to 95 fill row 0 from column 0 to 22, and index 0 takes row 0,
    // column 23. Columns step 27.96 points from x 60 in a 737-wide window: column 23 gives 60 + 23
    // × 27.96 = 703.08. The row heights 46, 67, 86 and 106 are not evenly spaced.
    const Case cases[] = {
        {0, Cellule{0, 23}, {703.08, 46}},
        {1, Cellule{1, 0}, {60, 67}},
        {24, Cellule{1, 23}, {703.08, 67}},
        {25, Cellule{2, 0}, {60, 86}},
        {48, Cellule{2, 23}, {703.08, 86}},
        {49, Cellule{3, 0}, {60, 106}},
        {72, Cellule{3, 23}, {703.08, 106}},
        {73, Cellule{0, 0}, {60, 46}},
        {95, Cellule{0, 22}, {675.12, 46}},
        {-1, std::nullopt, {}},
        {96, std::nullopt, {}},
        {200, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Anything below 0 or above 95 has no cell.
        const std::optional<Cellule> cell = palette::cellule(c.index);
        EXPECT_EQ(cell, c.cell);
        if (!cell)
            continue;
        const QPointF p = palette::point(*cell, QRectF(0, 0, 737, 134));
        EXPECT_NEAR(p.x(), c.reference.x(), 1e-9);
        EXPECT_NEAR(p.y(), c.reference.y(), 1e-9);
        // Twice the size, elsewhere: both offsets doubled from the window's corner.
        const QPointF q = palette::point(*cell, QRectF(100, 200, 1474, 268));
        EXPECT_NEAR(q.x(), 100 + 2 * c.reference.x(), 1e-9);
        EXPECT_NEAR(q.y(), 200 + 2 * c.reference.y(), 1e-9);
    }
}

TEST(PaletteCouleurs, ThePaletteWindowIsTheFirstTitledWithAFormOfCouleur)
{
    Scene s;
    const auto window = [&](const QString& title) { return sim::handle(s.desk.addWindow(s.app, El(QStringLiteral("AXWindow")).title(title))); };
    const AxElement tracks = sim::handle(s.window);
    const AxElement mixer = window(QStringLiteral("Essai - Mixer"));
    const AxElement colours = window(QStringLiteral("Colors"));
    const AxElement color = window(QStringLiteral("Color"));
    const AxElement couleur = window(QStringLiteral("Couleur"));
    const AxElement colores = window(QStringLiteral("Colores"));
    const AxElement near = window(QStringLiteral("Couleurs"));
    // Only the exact titles "Colors", "Color", "Couleur" and "Colores" count, and the first of
    // them in the given order wins; "Couleurs" does not count.
    EXPECT_EQ(palette::fenetre({tracks, mixer, colours, color}), colours);
    EXPECT_EQ(palette::fenetre({color, colours}), color);
    EXPECT_EQ(palette::fenetre({near, couleur}), couleur);
    EXPECT_EQ(palette::fenetre({colores}), colores);
    EXPECT_TRUE(palette::fenetre({tracks, mixer, near}).isNull());
    // An empty list gives a null window.
    EXPECT_TRUE(palette::fenetre({}).isNull());
}
