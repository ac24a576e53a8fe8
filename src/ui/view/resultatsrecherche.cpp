/*
 * Draws the search results as a QListView over ModeleResultats, with one model row per summary
 * line, vendor header, bank title or line of patches. The delegate sizes each row from its genre
 * and paints it. The page computes each row's hit zones (the header's link and each patch's check
 * box) with the same constants. Painting and clicking both go through elements, so what is drawn
 * and what is hit agree. Resizing the list recomputes the model's column count, and clicks and
 * tooltips reach the page through DelegueZones' callbacks.
 */
#include "ui/view/resultatsrecherche.h"

#include "ui/logos.h"
#include "ui/resultats.h"
#include "ui/view/deleguezones.h"
#include "ui/view/dessin.h"
#include "ui/view/logo.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/style.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

using Genre = ModeleResultats::Genre;

// Vertical gap above each vendor block; the block's header row takes it.
constexpr int kEcartBlocs = 14;
constexpr int kMarge = 12;     // inside a block
constexpr int kLogo = 40;
// Left indent of bank titles and patch columns, which lines them up past the logo.
constexpr int kRetrait = 52;   // the logo and the header's spacing
constexpr int kEspaceBlocs = 10;
// Narrowest patch column; colonnes packs in as many of these as fit.
constexpr int kLargeurMin = 260;
constexpr int kEspaceColonnes = 8;
constexpr int kHauteurPatch = 18;
constexpr int kEcartLignes = 4;

QFont policeResume() { return Style::police(12); }
QFont policeEditeur() { return Style::police(16, QFont::Bold); }
QFont policeCompte() { return Style::police(12); }
QFont policeBanque() { return Style::police(12, QFont::DemiBold); }
QFont policePatch() { return Style::police(13); }

// A header is 14 + 12 + 40 = 66 px and a patch line is 4 + 18 = 22 px. The row that closes a block
// adds the 12 px bottom margin, so a block's last patch row is 34 px.
int hauteur(const ModeleResultats::Ligne& l)
{
    int h = 0;
    switch (l.genre) {
    case Genre::resume:
        h = Dessin::hauteur(policeResume());
        break;
    case Genre::entete:
        h = kEcartBlocs + kMarge + kLogo;
        break;
    case Genre::banque:
        h = kEspaceBlocs + Dessin::hauteur(policeBanque());
        break;
    case Genre::patches:
        h = kEcartLignes + kHauteurPatch;
        break;
    }
    return l.finBloc ? h + kMarge : h;
}

} // namespace

class DelegueResultats final : public DelegueZones {
public:
    // The two callbacks send clicks and tooltip requests at a viewport point back to the page,
    // which resolves them with elementA.
    explicit DelegueResultats(ResultatsRecherche& page)
        : DelegueZones({[&page](const QPoint& p) { page.cliquer(p); },
                        [&page](const QPoint& p) { return page.infobulle(p); }},
                       &page)
        , m_page(page)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Every row is as wide as the viewport; only its height depends on its genre.
        return QSize(m_page.m_vue->viewport()->width(), hauteur(m_page.m_modele->ligne(index.row())));
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ModeleResultats& m = *m_page.m_modele;
        const ModeleResultats::Ligne& l = m.ligne(index.row());
        const QRect r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (l.genre == Genre::resume) {
            Dessin::texte(*p, r, m.resume(), policeResume(), Color::vkrMuted);
            p->restore();
            return;
        }
        // This row's slice of its block's rounded panel.
        const qreal haut = l.genre == Genre::entete ? r.top() + kEcartBlocs : r.top() - 40;
        const qreal bas = l.finBloc ? r.bottom() + 1 : r.bottom() + 41;
        p->setClipRect(r);
        Dessin::carte(*p, QRectF(r.left(), haut, r.width(), bas - haut), 10, Color::vkrDrop, Color::vkrLine, 1);
        p->setClipping(false);

        const Resultats::Bloc& bloc = m.blocs().at(l.bloc);
        switch (l.genre) {
        case Genre::entete: {
            const QRectF ligne(r.left() + kMarge, r.top() + kEcartBlocs + kMarge, r.width() - 2 * kMarge, kLogo);
            Logo::dessiner(*p, QRectF(ligne.left(), ligne.top(), kLogo, kLogo), bloc.id, Logos::partage());
            qreal x = ligne.left() + kLogo + 12;
            const QString lien = Resultats::lienOuvrir();
            const qreal lLien = Dessin::largeur(lien, policeCompte());
            const QString n = QString::number(bloc.n());
            const qreal lN = Dessin::largeur(n, policeCompte());
            // The vendor name gets its natural width unless that would run into the count, the
            // link and 36 px of gaps; in that case it gets only the room left.
            const qreal lNom = std::min(Dessin::largeur(bloc.id, policeEditeur()) + 1, ligne.right() - x - lLien - lN - 36);
            Dessin::texte(*p, QRectF(x, ligne.top(), lNom, kLogo), bloc.id, policeEditeur(), Color::vkrText);
            x += lNom + 12;
            Dessin::texte(*p, QRectF(x, ligne.top(), lN + 1, kLogo), n, policeCompte(), Color::vkrMuted);
            Dessin::texte(*p, QRectF(ligne.right() - lLien - 1, ligne.top(), lLien + 1, kLogo), lien, policeCompte(),
                          Color::vkmBlue);
            break;
        }
        case Genre::banque: {
            const int h = Dessin::hauteur(policeBanque());
            // The bank title sits at the row's bottom, lifted by the margin when the row closes
            // the block, so the space above it is kEspaceBlocs.
            Dessin::texte(*p, QRectF(r.left() + kMarge + kRetrait, r.bottom() + 1 - h - (l.finBloc ? kMarge : 0),
                                     r.width() - 2 * kMarge - kRetrait, h),
                          bloc.banques.at(l.banque).first, policeBanque(), Color::vkrMuted);
            break;
        }
        case Genre::patches: {
            const QList<Patch> patches = m.patchesLigne(index.row());
            // Patches are placed by elements, using this row's rect from the option, so they land
            // on the same rectangles that clicks test.
            for (const ResultatsRecherche::Element& e : m_page.elements(r, index.row())) {
                const Patch& patch = patches.at(e.patch);
                // The box is drawn at the element's left. The name starts 6 px past the box's
                // right edge and takes the rest of the element's width.
                const QRect carre = Dessin::caseACocher(*p, e.rect, m.estCoche(patch), m_page.m_vue);
                const qreal x = carre.right() + 1 + 6;
                Dessin::texte(*p, QRectF(x, e.rect.top(), e.rect.right() + 1 - x, e.rect.height()), patch.name,
                              policePatch(), Color::vkrText);
            }
            break;
        }
        case Genre::resume:
            break;
        }
        p->restore();
    }

private:
    ResultatsRecherche& m_page;
};

ResultatsRecherche::ResultatsRecherche(Etat& etat, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
{
    setObjectName(QStringLiteral("ResultatsRecherche"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ResultatsRecherche { background: rgb(17,17,19); border-radius: 12px; }"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(14, 14, 14, 14);
    m_modele = new ModeleResultats(m_etat, this);
    m_vue = new QListView(this);
    m_vue->setObjectName(QStringLiteral("resultats"));
    m_vue->setModel(m_modele);
    m_vue->setItemDelegate(new DelegueResultats(*this));
    DelegueZones::preparer(m_vue);
    // The filter watches the list's own resizes, so colonnes runs whenever its width changes.
    m_vue->installEventFilter(this);
    colonne->addWidget(m_vue);
    // A logo version change only repaints; no row height depends on the logos.
    connect(&Logos::partage(), &Logos::versionChanged, m_vue->viewport(), qOverload<>(&QWidget::update));
}

bool ResultatsRecherche::eventFilter(QObject* objet, QEvent* event)
{
    // The columns follow the list's own width, known once the layout has placed it.
    if (objet == m_vue && event->type() == QEvent::Resize)
        colonnes();
    return QWidget::eventFilter(objet, event);
}

void ResultatsRecherche::colonnes()
{
    // Room is left for the scroll bar whether it shows or not, so that its coming
    // or going never changes the number of columns.
    const int largeur = m_vue->contentsRect().width() - m_vue->verticalScrollBar()->sizeHint().width() - 2 * kMarge
                        - kRetrait;
    // For a 900 px list and, say, a 14 px scroll bar, largeur is 900 − 14 − 24 − 52 = 810, and
    // (810 + 8) / 268 gives 3. Adding one gap counts n columns as n widths plus n − 1 gaps. At
    // least one column is kept however narrow the list is.
    m_modele->setColonnes(std::max(1, (largeur + kEspaceColonnes) / (kLargeurMin + kEspaceColonnes)));
}

QList<ResultatsRecherche::Element> ResultatsRecherche::elements(int ligne) const
{
    // The rect comes from the view, so the elements are in viewport coordinates, like the
    // positions elementA receives.
    return elements(m_vue->visualRect(m_modele->index(ligne)), ligne);
}

QList<ResultatsRecherche::Element> ResultatsRecherche::elements(const QRect& r, int ligne) const
{
    QList<Element> out;
    // A row out of range gives no elements instead of reaching into the model.
    if (ligne < 0 || ligne >= m_modele->rowCount())
        return out;
    const ModeleResultats::Ligne& l = m_modele->ligne(ligne);
    if (l.genre == Genre::entete) {
        const QString lien = Resultats::lienOuvrir();
        // The link's zone is its text width rounded up plus 2 px, aligned right inside the margin
        // and level with the logo.
        const int w = qCeil(Dessin::largeur(lien, policeCompte())) + 2;
        out.append(Element{Zone::lien, 0, QRect(r.right() - kMarge - w, r.top() + kEcartBlocs + kMarge, w, kLogo)});
    } else if (l.genre == Genre::patches) {
        const int colonnes = m_modele->colonnes();
        const int x0 = r.left() + kMarge + kRetrait;
        // The width left after the margins, the indent and the gaps is split evenly. A 900 px row
        // with 3 columns gives (900 − 24 − 52 − 16) / 3 = 269 px, with columns starting 277 px
        // apart.
        const int largeur = (r.width() - 2 * kMarge - kRetrait - (colonnes - 1) * kEspaceColonnes) / colonnes;
        const int cote = Dessin::coteCase(m_vue);
        const QList<Patch> patches = m_modele->patchesLigne(ligne);
        for (int i = 0; i < patches.size(); ++i) {
            const int x = x0 + i * (largeur + kEspaceColonnes);
            // The zone covers only the box, the 6 px gap and the name, capped at the column width,
            // so a click in the empty rest of a column hits nothing.
            const int naturelle = cote + 6 + qCeil(Dessin::largeur(patches.at(i).name, policePatch())) + 1;
            out.append(Element{Zone::casePatch, i, QRect(x, r.top() + kEcartLignes, std::min(naturelle, largeur), kHauteurPatch)});
        }
    }
    return out;
}

ResultatsRecherche::Element ResultatsRecherche::elementA(const QPoint& position, int* ligne) const
{
    const QModelIndex index = m_vue->indexAt(position);
    // ligne is set even when no element is hit, and is -1 when the point is on no row.
    if (ligne)
        *ligne = index.isValid() ? index.row() : -1;
    if (!index.isValid())
        return {};
    for (const Element& e : elements(index.row())) {
        if (e.rect.contains(position))
            return e;
    }
    return {};
}

void ResultatsRecherche::cliquer(const QPoint& position)
{
    int ligne = -1;
    const Element e = elementA(position, &ligne);
    if (e.zone == Zone::casePatch) {
        const Patch p = m_modele->patchesLigne(ligne).at(e.patch);
        // Toggles one patch in the state, the opposite of its current tick in the model.
        m_etat.cocher({p}, !m_modele->estCoche(p));
    } else if (e.zone == Zone::lien) {
        // The row's block index picks the vendor whose editor opens.
        const Resultats::Bloc bloc = m_modele->blocs().at(m_modele->ligne(ligne).bloc);
        Resultats::ouvrirEditeur(m_etat, bloc);
    }
}

QString ResultatsRecherche::infobulle(const QPoint& position) const
{
    int ligne = -1;
    const Element e = elementA(position, &ligne);
    // Only patch boxes have a tooltip, which gives the full name a narrow column may cut.
    if (e.zone != Zone::casePatch)
        return {};
    return m_modele->patchesLigne(ligne).at(e.patch).name;
}
