/*
 * Implements the readers declared in the header using axlecture's bounded walks. Each search walks
 * the given element with axlecture::parcourir and keeps elements by role, label and frame
 * geometry. The browser readers chain through their arguments: categories yields the Aux. box
 * frame, and lignesAux and boutonAjouter take that frame as their anchor, so categories must
 * succeed first. Nothing is kept between calls. Every role, label and frame is read again on each
 * visit.
 */
#include "automation/fenetresimport.h"

#include "automation/axlecture.h"
#include "automation/logicui.h"
#include "library/ll.h"
#include "platform/regex.h"
#include "platform/services.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace tt::fenetresimport {

namespace {
const QString kButton = QStringLiteral("AXButton");
const QString kCheckBox = QStringLiteral("AXCheckBox");
const QString kStaticText = QStringLiteral("AXStaticText");
const QString kTextField = QStringLiteral("AXTextField");
const QString kCell = QStringLiteral("AXCell");
const QString kAux = QStringLiteral("Aux.");
const QString kGlobal = QStringLiteral("Global");

constexpr double kMemeRangee = 6;     // the category boxes' row
constexpr double kMemeLigne = 4;      // an Aux. row's cells and boxes
constexpr double kAGauche = 400;      // how far left of the box a row may begin
// Used as the window's bottom when the window's frame cannot be read, so that the third row test
// in lignesAux passes for any row whose bottom lies above this value.
constexpr double kSansBasDeFenetre = 99999;

QString role(const AxElement& e)
{
    return str(e, ax::Role);
}

// Every element under racine whose role is one of these, in walk order.
QList<AxElement> deRoles(const AxElement& racine, int budget, const QStringList& roles)
{
    QList<AxElement> out;
    // The callback always returns true, so only the budget ends this walk and every matching
    // element within it is kept.
    axlecture::parcourir(racine, budget, [&](const AxElement& e) {
        if (roles.contains(role(e)))
            out << e;
        return true;
    });
    return out;
}

double milieuVertical(const QRectF& r)
{
    return r.top() + r.height() / 2;
}

double milieuHorizontal(const QRectF& r)
{
    return r.left() + r.width() / 2;
}

// A cell's text: its value, else its title, else its description.
QString texteDeCellule(const AxElement& cellule)
{
    QString t = str(cellule, ax::Value);
    if (t.isEmpty())
        t = str(cellule, ax::Title);
    if (t.isEmpty())
        t = str(cellule, ax::Description);
    return t;
}

// Empty, blank or digits only: a track number, not a name.
bool sansNom(const QString& texte)
{
    // Matches "", "   " and " 12 ", but not "12a" or "Bus 1", so only cells holding nothing but a
    // number or blanks are dropped.
    static const QRegularExpression re = Regex::make(QStringLiteral("^\\s*\\d*\\s*$"));
    return re.match(texte).hasMatch();
}
} // namespace

AxElement selecteur(const QList<AxElement>& fenetres)
{
    for (const AxElement& f : fenetres)
        if (LL::est(str(f, ax::Title), QStringLiteral("importer")))
            return f;
    return {};
}

AxElement focalise(const AxElement& application)
{
    return axlecture::elementOf(application, ax::FocusedUIElement);
}

bool estChampDeSaisie(const AxElement& element)
{
    const QString r = role(element);
    return r == kTextField || r == QLatin1String("AXComboBox") || r == QLatin1String("AXSearchField");
}

AxElement bouton(const AxElement& racine, int budget, const QString& libelle)
{
    AxElement trouve;
    // Returning false stops the walk at the first match, so no element after it is examined.
    axlecture::parcourir(racine, budget, [&](const AxElement& e) {
        if (role(e) == kButton && LL::est(axlecture::label(e), libelle)) {
            trouve = e;
            return false;
        }
        return true;
    });
    return trouve;
}

std::optional<QString> texteDeRefus(const AxElement& fenetre)
{
    // Logic's words in its three languages, in normal form.
    static const QStringList mots = [] {
        QStringList out;
        for (const QString& mot : LL::v(QStringLiteral("impossible")) + LL::v(QStringLiteral("déjà ouvert")))
            out << LL::n(mot);
        return out;
    }();
    for (const AxElement& t : deRoles(fenetre, kBudgetRefus, {kStaticText})) {
        const QString valeur = str(t, ax::Value);
        // The test uses the normal form, but the raw value is returned, so the caller gets the
        // text as Logic shows it.
        const QString bas = LL::n(valeur);
        if (std::any_of(mots.cbegin(), mots.cend(), [&bas](const QString& mot) { return bas.contains(mot); }))
            return valeur;
    }
    return std::nullopt;
}

AxElement boutonDeRefus(const AxElement& fenetre)
{
    return logicui::alertButton(fenetre, kBudgetRefus, {QStringLiteral("annuler")});
}

std::optional<Categories> categories(const AxElement& fenetre)
{
    QList<AxElement> globals;
    QList<AxElement> auxs;
    // Every Global and Aux. box met is collected in walk order. Only the first Global box is used
    // as the row reference, while the Aux. boxes are tried in turn against it.
    axlecture::parcourir(fenetre, kBudgetNavigateur, [&](const AxElement& e) {
        if (role(e) == kCheckBox) {
            const QString libelle = axlecture::label(e);
            if (libelle == kGlobal)
                globals << e;
            else if (libelle == kAux)
                auxs << e;
        }
        return true;
    });
    if (globals.isEmpty())
        return std::nullopt;
    const std::optional<QRectF> cadreGlobal = frame(globals.first());
    if (!cadreGlobal)
        return std::nullopt;
    for (const AxElement& a : auxs) {
        const std::optional<QRectF> cadre = frame(a);
        // Example: if the Global box's middle is at y 300, an Aux. box with its middle at 304 lies
        // 4 points away and is taken, while one at 306 lies 6 points away and is not.
        if (cadre && std::abs(milieuVertical(*cadre) - milieuVertical(*cadreGlobal)) < kMemeRangee)
            return Categories{globals.first(), a, *cadre};
    }
    return std::nullopt;
}

QList<LigneAux> lignesAux(const AxElement& fenetre, const QRectF& cadreAux)
{
    // One walk: the texts, fields and cells, and the check boxes.
    struct Lu {
        AxElement el;
        QString role;
        std::optional<QRectF> cadre;
    };
    QList<Lu> lus;
    // One walk records each kept element's role and frame once. Rows, cells and boxes are then
    // matched against this list in memory, with every entry compared against every candidate row.
    axlecture::parcourir(fenetre, kBudgetNavigateur, [&](const AxElement& e) {
        const QString r = role(e);
        if (r == kStaticText || r == kTextField || r == kCell || r == kCheckBox)
            lus << Lu{e, r, frame(e)};
        return true;
    });
    const std::optional<QRectF> cadreFenetre = frame(fenetre);
    const double basFenetre = cadreFenetre ? cadreFenetre->bottom() : kSansBasDeFenetre;

    QList<LigneAux> out;
    for (const Lu& t : lus) {
        // Only static texts valued exactly "Aux." that have a frame can start a row.
        if (t.role != kStaticText || !t.cadre || str(t.el, ax::Value) != kAux)
            continue;
        const QRectF& r = *t.cadre;
        if (!(r.top() > cadreAux.bottom() && r.left() > cadreAux.left() - kAGauche && r.bottom() < basFenetre))
            continue;
        LigneAux ligne{t.el, r, {}, {}};
        QStringList textes;
        QList<std::pair<double, AxElement>> cases;
        for (const Lu& c : lus) {
            // The same-row test. Example: for a row whose middle is at y 500, a cell with its
            // middle at 503.5 is on the row, and one at 504 is not.
            if (!c.cadre || std::abs(milieuVertical(*c.cadre) - milieuVertical(r)) >= kMemeLigne)
                continue;
            if (c.role == kCheckBox) {
                // Boxes must start strictly right of the type text's right edge. Cells only need
                // to start less than 400 points left of its left edge.
                if (c.cadre->left() > r.right())
                    cases.append({c.cadre->left(), c.el});
            } else if (c.el != t.el && c.cadre->left() > r.left() - kAGauche) {
                const QString texte = texteDeCellule(c.el);
                if (!sansNom(texte))
                    textes << texte;
            }
        }
        // A stable sort, so boxes with equal left edges keep their walk order.
        std::stable_sort(cases.begin(), cases.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [x, c] : cases)
            ligne.cases << c;
        // Example: cells "4", "Reverb" and "Bus 3", met in that order, give the name "Reverb Bus
        // 3".
        ligne.nom = textes.join(QLatin1Char(' '));
        out << ligne;
    }
    return out;
}

AxElement boutonAjouter(const AxElement& fenetre, const QRectF& cadreAux)
{
    AxElement meilleur;
    // Meaningful only once meilleur is set. Until then, the isNull test takes the first qualifying
    // button whatever its distance.
    double ecart = 0;
    axlecture::parcourir(fenetre, kBudgetNavigateur, [&](const AxElement& e) {
        if (role(e) != kButton || !LL::est(axlecture::label(e), QStringLiteral("ajouter")))
            return true;
        const std::optional<QRectF> c = frame(e);
        if (!c || !(c->left() > cadreAux.left() - kAGauche && c->top() > cadreAux.bottom()))
            return true;
        const double d = std::abs(milieuHorizontal(*c) - milieuHorizontal(cadreAux));
        // The strict comparison keeps the earlier of two equally near buttons. Example: with the
        // box's middle at x 200, buttons centred at 180 and 230 give distances of 20 and 30, so
        // the first one wins.
        if (meilleur.isNull() || d < ecart) {
            meilleur = e;
            ecart = d;
        }
        return true;
    });
    return meilleur;
}

} // namespace tt::fenetresimport
