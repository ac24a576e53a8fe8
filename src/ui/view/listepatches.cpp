/*
 * Lays out, draws and hit-tests the patch panel: a QListView over ModeleListePatches whose rows
 * DelegueListePatches paints from the rectangles that ListePatches::elements computes for each
 * row. The same rectangles serve the mouse: elementA finds the zone under a point, and cliquer and
 * infobulle act on it through Etat, the model or a TriangleDoublon popover. setPatches samples
 * name widths into m_largeurCommune, and ajusterColonnes, rerun on every resize of the view,
 * lowers the patches per row until that width fits. Name widths and laid-out names live in two
 * mutable hashes that are cleared whole when full, so a name's width is always measured before its
 * text is looked up.
 */
#include "ui/view/listepatches.h"

#include "ui/modelelistepatches.h"
#include "ui/nomendouble.h"
#include "ui/pupitres.h"
#include "ui/view/deleguezones.h"
#include "ui/view/dessin.h"
#include "ui/view/triangledoublon.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/style.h"
#include "platform/localisation.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Genre = ModeleListePatches::Genre;

// Pixel sizes shared by hauteurLigne and elements(), so that the painted rows and the hit-tested
// zones agree; kRetrait indents patch and fold rows under their section's box.
constexpr int kRetrait = 22;
constexpr int kEcartSections = 14;
constexpr int kEcartLignes = 4;
constexpr int kHauteurSection = 20;
constexpr int kHauteurPatch = 18;
constexpr int kEspaceColonnes = 10;
constexpr int kEspace = 6;
constexpr int kSigne = 10;

// Made once: every row of every frame draws with them.
const QFont& policeSection() { static const QFont f = Style::police(13, QFont::DemiBold); return f; }
const QFont& policeCompteur() { static const QFont f = Style::police(12); return f; }
const QFont& policePatch() { static const QFont f = Style::police(13); return f; }
const QFont& policeRepli() { static const QFont f = Style::police(12, QFont::DemiBold); return f; }
const QFont& policeBadge() { static const QFont f = Style::police(8.5, QFont::Black); return f; }

// A row's height depends on its kind only. The first section has no gap above it; a later one
// takes 14 + 20 = 34, a patch row 4 + 18 = 22, and a fold row 4 + 2 + 18 = 24. elements() uses the
// same offsets for its y.
int hauteurLigne(const ModeleListePatches::Ligne& l)
{
    switch (l.genre) {
    case Genre::section:
        return (l.premiere ? 0 : kEcartSections) + kHauteurSection;
    case Genre::patches:
        return kEcartLignes + kHauteurPatch;
    case Genre::repli:
        return kEcartLignes + 2 + kHauteurPatch;
    }
    // Reached only for a genre value outside the three cases.
    return kHauteurPatch;
}

// The share of the names a column holds whole.
constexpr double kNomsCommuns = 0.8;
// Names measured for it, spread over the list.
constexpr qsizetype kEchantillon = 400;
// Laid-out names kept: a few screens of a bank, not the bank.
constexpr qsizetype kTextesGardes = 512;

// The two trailing spaces set the counter apart from the name, and they are part of the width that
// elements() measures for the section zone.
QString libelleSection(const Pupitres::Section& s)
{
    return ::tr(s.nom) + QStringLiteral("  ");
}

} // namespace

// Paints each row from the elements ListePatches gives for it, and passes clicks and tooltips back
// to the list through DelegueZones' callbacks. As a friend, it reads the list's view and model
// directly.
class DelegueListePatches final : public DelegueZones {
public:
    explicit DelegueListePatches(ListePatches& liste)
        : DelegueZones({[&liste](const QPoint& p) { liste.cliquer(p); },
                        [&liste](const QPoint& p) { return liste.infobulle(p); }},
                       &liste)
        , m_liste(liste)
    {
    }

    // Each row spans the viewport, and its height comes from its kind alone, so the batched layout
    // never measures text to size a row.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return QSize(m_liste.m_vue->viewport()->width(), hauteurLigne(m_liste.m_modele->ligne(index.row())));
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ModeleListePatches& m = *m_liste.m_modele;
        const ModeleListePatches::Ligne& l = m.ligne(index.row());
        const Pupitres::Section& s = m.sections().at(l.section);
        const QWidget* vue = m_liste.m_vue;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The row's patches are copied once and indexed by each element's patch field.
        const QList<Patch> patches = m.patchesLigne(index.row());
        for (const ListePatches::Element& e : m_liste.elements(option.rect, index.row())) {
            switch (e.zone) {
            case ListePatches::Zone::caseSection: {
                const qsizetype c = m.coches(l.section);
                // The section box is checked only when every patch of the section is ticked; a
                // partly ticked section shows an empty box, while the counter gives c.
                const QRect carre = Dessin::caseACocher(*p, e.rect, c == s.patches.size(), vue);
                const QString libelle = libelleSection(s);
                // The label starts kEspace past the box, and its measured width puts the counter
                // right where the label ends; the label gets one pixel of slack.
                const qreal x = carre.right() + 1 + kEspace;
                const qreal lLibelle = Dessin::largeur(libelle, policeSection());
                Dessin::texte(*p, QRectF(x, e.rect.top(), lLibelle + 1, e.rect.height()), libelle, policeSection(), Color::vkrText);
                Dessin::texte(*p, QRectF(x + lLibelle, e.rect.top(), e.rect.right() - x - lLibelle, e.rect.height()),
                              Pupitres::compteur(c, s.patches.size()), policeCompteur(), Color::vkrMuted);
                break;
            }
            case ListePatches::Zone::casePatch: {
                const Patch& patch = patches.at(e.patch);
                const QRect carre = Dessin::caseACocher(*p, e.rect, m.estCoche(patch), vue);
                const qreal x = carre.right() + 1 + kEspace;
                // The name gets whatever the patch zone leaves after the box. elements() has
                // already narrowed that zone to make room for the signs.
                const QRectF zone(x, e.rect.top(), e.rect.right() + 1 - x, e.rect.height());
                // A name that fits, as most do, is drawn as it is, its width known.
                if (m_liste.largeurNom(patch.name) <= zone.width()) {
                    // largeurNom above stores both a width and a laid-out text, but the text hash
                    // keeps fewer names than the width hash, so the text can be gone while the
                    // width is still cached; the plain string is drawn then. A name wider than the
                    // zone is elided in the middle.
                    if (const QStaticText* texte = m_liste.texteNom(patch.name))
                        Dessin::ligne(*p, zone, *texte, policePatch(), Color::vkrText);
                    else
                        Dessin::ligne(*p, zone, patch.name, policePatch(), Color::vkrText);
                }
                else
                    Dessin::texte(*p, zone, patch.name, policePatch(), Color::vkrText, Qt::AlignLeft | Qt::AlignVCenter,
                                  Qt::ElideMiddle);
                break;
            }
            case ListePatches::Zone::triangle:
                // The triangle and the seal share the kSigne size, centred in the kSigne + 2
                // rectangles that signesDe reserves for them.
                Dessin::symbole(*p, QRectF(e.rect).center(), kSigne, QStringLiteral("exclamationmark.triangle.fill"), Color::vkrAmber);
                break;
            case ListePatches::Zone::sceau:
                Dessin::symbole(*p, QRectF(e.rect).center(), kSigne, QStringLiteral("checkmark.seal.fill"), Color::vkrGreen);
                break;
            case ListePatches::Zone::badge: {
                // The frame sits half a pixel in from the sides and 2.5 in from the top and bottom
                // of the element, so its one-pixel border is drawn inside the zone.
                const QRectF cadre = QRectF(e.rect).adjusted(0.5, 2.5, -0.5, -2.5);
                Dessin::carte(*p, cadre, 3, Qt::transparent, Color::vkrLine, 1);
                Dessin::texte(*p, cadre, Pupitres::badge(patches.at(e.patch)), policeBadge(), Color::vkrMuted, Qt::AlignCenter);
                break;
            }
            case ListePatches::Zone::repli: {
                const bool ouvert = m.ouvert(l.section);
                const QString texte = Pupitres::texteRepli(s.patches.size(), ouvert);
                const qreal lt = Dessin::largeur(texte, policeRepli());
                Dessin::texte(*p, QRectF(e.rect.left(), e.rect.top(), lt + 1, e.rect.height()), texte, policeRepli(), Color::vkmBlue);
                // The chevron's centre lies 4 past the text plus half its 10-point size, which
                // matches the text + 4 + 10 width that elements() gives the fold zone.
                Dessin::symbole(*p, QPointF(e.rect.left() + lt + 4 + 5, QRectF(e.rect).center().y()), 10,
                                ouvert ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), Color::vkmBlue);
                break;
            }
            case ListePatches::Zone::rien:
                break;
            }
        }
        p->restore();
    }

private:
    ListePatches& m_liste;
};

ListePatches::ListePatches(Etat& etat, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
{
    setObjectName(QStringLiteral("ListePatches"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ListePatches { background: rgb(17,17,19); border-radius: 12px; }"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(14, 14, 14, 14);
    colonne->setSpacing(10);

    auto* entete = new QHBoxLayout;
    m_titre = Style::texte(QString(), Style::police(17, QFont::Bold), Color::vkrText, this);
    entete->addWidget(m_titre, 1);
    m_lien = new QPushButton(this);
    m_lien->setObjectName(QStringLiteral("lienTout"));
    m_lien->setFlat(true);
    m_lien->setCursor(Qt::PointingHandCursor);
    m_lien->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; color: rgb(64,200,224); }"));
    // Ticks every patch unless all are already ticked, in which case it unticks them all; an empty
    // list does nothing.
    connect(m_lien, &QPushButton::clicked, this, [this] {
        if (m_modele->patches().isEmpty())
            return;
        m_etat.cocher(m_modele->patches(), !m_modele->toutCoche());
    });
    entete->addWidget(m_lien);
    colonne->addLayout(entete);

    m_modele = new ModeleListePatches(m_etat, this);
    m_vue = new QListView(this);
    m_vue->setObjectName(QStringLiteral("patches"));
    m_vue->setModel(m_modele);
    // The delegate keeps a reference to this panel and reads m_vue and m_modele when sizing rows,
    // so it is set only after both exist.
    m_vue->setItemDelegate(new DelegueListePatches(*this));
    DelegueZones::preparer(m_vue);
    // Batched layout places rows 500 at a time, so a large bank does not block the first paint.
    m_vue->setLayoutMode(QListView::Batched);
    m_vue->setBatchSize(500);
    colonne->addWidget(m_vue, 1);
    // The filter reruns ajusterColonnes whenever the view is resized.
    m_vue->installEventFilter(this);

    // The link's text follows every change of ticks or list, and the direct call sets it the first
    // time.
    connect(m_modele, &QAbstractItemModel::dataChanged, this, &ListePatches::actualiserLien);
    connect(m_modele, &QAbstractItemModel::modelReset, this, &ListePatches::actualiserLien);
    actualiserLien();
}

ListePatches::~ListePatches()
{
    // m_popover is a QPointer, so it reads null once the popover is destroyed, and deleting it
    // here then does nothing.
    delete m_popover;
}

TriangleDoublon* ListePatches::popover() const
{
    return m_popover;
}

void ListePatches::setPatches(const QString& titre, const QList<Patch>& patches)
{
    m_titre->setText(titre);
    m_modele->setPatches(titre, patches);

    // The width of a column that shows four patches in five whole, with their signs.
    QList<int> largeurs;
    // Names are sampled at a fixed step of size / 400, with a step of at least 1. For example,
    // 50,000 patches take every 125th name, about 400 in all, while 300 patches take every name.
    const qsizetype pas = std::max<qsizetype>(1, patches.size() / kEchantillon);
    const int cote = Dessin::coteCase(m_vue);
    for (qsizetype i = 0; i < patches.size(); i += pas) {
        const Patch& p = patches.at(i);
        // The same sum elements() lays out: box, gap, name rounded up plus one pixel, then a gap
        // and a width for each sign. Measuring here also fills the name caches.
        int w = cote + kEspace + qCeil(largeurNom(p.name)) + 1;
        for (const auto& signe : signesDe(p))
            w += kEspace + signe.second;
        largeurs << w;
    }
    std::sort(largeurs.begin(), largeurs.end());
    // The width at 80 % of the sorted sample. With 400 widths, that is index int(0.8 × 399) = 319.
    // An empty list gives 0, so every column count fits.
    m_largeurCommune = largeurs.isEmpty() ? 0 : largeurs.at(qsizetype(kNomsCommuns * double(largeurs.size() - 1)));
    ajusterColonnes();
}

bool ListePatches::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == m_vue && event->type() == QEvent::Resize)
        ajusterColonnes();
    // The event is passed on, not consumed, so the view still handles its own resize.
    return QWidget::eventFilter(objet, event);
}

void ListePatches::ajusterColonnes()
{
    // The room beside a scroll bar, whether or not it shows, so that the count of
    // rows never changes the width it is chosen for.
    const int largeur = m_vue->width() - 2 * m_vue->frameWidth() - m_vue->verticalScrollBar()->sizeHint().width()
                        - kRetrait;
    int colonnes = ModeleListePatches::kColonnes;
    // Starting from kColonnes, a column is dropped while the even share of the room is narrower
    // than the common width. For example, with 600 of room and a common width of 220, three
    // columns give (600 − 20) / 3 = 193, which is too narrow, and two give 295, so two remain. The
    // count never goes below one.
    while (colonnes > 1 && (largeur - (colonnes - 1) * kEspaceColonnes) / colonnes < m_largeurCommune)
        --colonnes;
    m_modele->setColonnes(colonnes);
}

void ListePatches::actualiserLien()
{
    m_lien->setText(Pupitres::lienTout(m_modele->toutCoche()));
}

// The order set here is the left-to-right order elements() places the signs in. The symbols take
// 12 each, and the badge takes its text width rounded up plus 6.
QList<std::pair<ListePatches::Zone, int>> ListePatches::signesDe(const Patch& p) const
{
    // The signs after the name, each 6 points apart.
    QList<std::pair<Zone, int>> signes;
    if (m_etat.bib().enDouble(p))
        signes.append({Zone::triangle, kSigne + 2});
    if (p.empreinte)
        signes.append({Zone::sceau, kSigne + 2});
    if (!p.estPatch())
        signes.append({Zone::badge, qCeil(Dessin::largeur(Pupitres::badge(p), policeBadge())) + 6});
    return signes;
}

qreal ListePatches::largeurNom(const QString& nom) const
{
    auto it = m_largeursNoms.constFind(nom);
    if (it == m_largeursNoms.constEnd()) {
        // Kept for the names of a few screens, not for a whole bank.
        if (m_largeursNoms.size() >= 4096)
            m_largeursNoms.clear();
        // Laid out once: its width for the layout, its glyphs for the drawing.
        QStaticText texte(nom);
        texte.setTextFormat(Qt::PlainText);
        texte.prepare(QTransform(), policePatch());
        // The text hash is emptied at its own, lower limit, independently of the widths; this is
        // why texteNom can come back null for a name whose width is known.
        if (m_textesNoms.size() >= kTextesGardes)
            m_textesNoms.clear();
        it = m_largeursNoms.insert(nom, texte.size().width());
        m_textesNoms.insert(nom, texte);
    }
    return *it;
}

const QStaticText* ListePatches::texteNom(const QString& nom) const
{
    const auto it = m_textesNoms.constFind(nom);
    // The pointer aims into the hash, so it holds only until the next insertion or clear, which
    // means until largeurNom meets a new name; the delegate uses it at once.
    return it == m_textesNoms.constEnd() ? nullptr : &*it;
}

QList<ListePatches::Element> ListePatches::elements(int ligne) const
{
    // Uses the row's rectangle as the view places it now, so hit tests see the same geometry as
    // the paint.
    return elements(m_vue->visualRect(m_modele->index(ligne)), ligne);
}

QList<ListePatches::Element> ListePatches::elements(const QRect& rect, int ligne) const
{
    QList<Element> out;
    // A row outside the model gives no elements.
    if (ligne < 0 || ligne >= m_modele->rowCount())
        return out;
    const ModeleListePatches::Ligne& l = m_modele->ligne(ligne);
    const Pupitres::Section& s = m_modele->sections().at(l.section);
    const int cote = Dessin::coteCase(m_vue);
    switch (l.genre) {
    case Genre::section: {
        // A section row has kEcartSections of gap above it, except the first, as in hauteurLigne.
        const int y = rect.top() + (l.premiere ? 0 : kEcartSections);
        const qreal w = cote + kEspace + Dessin::largeur(libelleSection(s), policeSection())
                        + Dessin::largeur(Pupitres::compteur(m_modele->coches(l.section), s.patches.size()), policeCompteur());
        // The box zone spans box, label and counter, so a click on the label or the counter
        // toggles the section too. The zone is clamped to the row's width.
        out.append(Element{Zone::caseSection, 0, QRect(rect.left(), y, std::min(qCeil(w) + 2, rect.width()), kHauteurSection)});
        break;
    }
    case Genre::patches: {
        const int y = rect.top() + kEcartLignes;
        const int x0 = rect.left() + kRetrait;
        const int colonnes = m_modele->colonnes();
        // The room left after the indent and the gaps is shared evenly, with at least 10 per
        // column. For example, a 622-wide row in two columns gives (622 − 22 − 10) / 2 = 295.
        const int largeurColonne = std::max(10, (rect.width() - kRetrait - (colonnes - 1) * kEspaceColonnes) / colonnes);
        const QList<Patch> patches = m_modele->patchesLigne(ligne);
        for (int i = 0; i < patches.size(); ++i) {
            const Patch& p = patches.at(i);
            // Columns start at fixed steps, so patches line up from row to row.
            const int x = x0 + i * (largeurColonne + kEspaceColonnes);
            const int fin = x + largeurColonne;
            const QList<std::pair<Zone, int>> signes = signesDe(p);
            int largeurSignes = 0;
            for (const auto& [zone, w] : signes)
                largeurSignes += kEspace + w;
            const int naturelle = cote + kEspace + qCeil(largeurNom(p.name)) + 1;
            // The name zone takes its natural width, but is cut to leave the signs room within the
            // column and is never narrower than the box, so the signs follow the name closely. For
            // example, with a column of 200, one triangle (6 + 12) and a 250-wide name: min(250,
            // 182) = 182.
            const int largeurCase = std::max(cote, std::min(naturelle, fin - x - largeurSignes));
            out.append(Element{Zone::casePatch, i, QRect(x, y, largeurCase, kHauteurPatch)});
            int xs = x + largeurCase;
            for (const auto& [zone, w] : signes) {
                xs += kEspace;
                out.append(Element{zone, i, QRect(xs, y, w, kHauteurPatch)});
                xs += w;
            }
        }
        break;
    }
    case Genre::repli: {
        const QString texte = Pupitres::texteRepli(s.patches.size(), m_modele->ouvert(l.section));
        // The fold zone is the text, rounded up, plus 4 of gap and 10 for the chevron.
        const int w = qCeil(Dessin::largeur(texte, policeRepli())) + 4 + 10;
        out.append(Element{Zone::repli, 0, QRect(rect.left() + kRetrait, rect.top() + kEcartLignes + 2, w, kHauteurPatch)});
        break;
    }
    }
    return out;
}

// Also reports the row under the point, or −1 when there is none; callers need that row to index
// patchesLigne.
ListePatches::Element ListePatches::elementA(const QPoint& position, int* ligne) const
{
    const QModelIndex index = m_vue->indexAt(position);
    if (ligne)
        *ligne = index.isValid() ? index.row() : -1;
    if (!index.isValid())
        return {};
    for (const Element& e : elements(index.row())) {
        if (e.rect.contains(position))
            return e;
    }
    // A point inside a row but between its zones gives rien.
    return {};
}

QString ListePatches::infobulle(const QPoint& position) const
{
    int ligne = -1;
    const Element e = elementA(position, &ligne);
    // These zones have no tooltip. Returning first also keeps rien, whose patch is 0, from
    // indexing the row's patches.
    if (e.zone == Zone::rien || e.zone == Zone::caseSection || e.zone == Zone::repli)
        return {};
    const Patch p = m_modele->patchesLigne(ligne).at(e.patch);
    switch (e.zone) {
    case Zone::casePatch:
        return Pupitres::infobulle(p);
    case Zone::triangle:
        return NomEnDouble::infobulle();
    case Zone::sceau:
        return Pupitres::infobulleEmpreinte();
    case Zone::badge:
        return Pupitres::infobulleBadge(p);
    default:
        return {};
    }
}

void ListePatches::cliquer(const QPoint& position)
{
    int ligne = -1;
    const Element e = elementA(position, &ligne);
    switch (e.zone) {
    case Zone::caseSection: {
        const int section = m_modele->ligne(ligne).section;
        const QList<Patch>& patches = m_modele->sections().at(section).patches;
        // A section ticks all its patches unless all are ticked already, in which case it unticks
        // them all.
        m_etat.cocher(patches, m_modele->coches(section) != patches.size());
        break;
    }
    case Zone::casePatch: {
        const Patch p = m_modele->patchesLigne(ligne).at(e.patch);
        m_etat.cocher({p}, !m_modele->estCoche(p));
        break;
    }
    case Zone::triangle: {
        // Only one popover exists at a time; the previous one is deleted before the new one is
        // made.
        delete m_popover;
        m_popover = new TriangleDoublon(m_modele->patchesLigne(ligne).at(e.patch), m_etat.bib(), this);
        // The sign's rectangle is in viewport coordinates, so it is mapped to global ones before
        // the popover opens under it.
        m_popover->ouvrirSous(QRect(m_vue->viewport()->mapToGlobal(e.rect.topLeft()), e.rect.size()));
        break;
    }
    case Zone::repli:
        // Folds or unfolds the section that the fold row belongs to.
        m_modele->basculer(m_modele->ligne(ligne).section);
        break;
    default:
        break;
    }
}
