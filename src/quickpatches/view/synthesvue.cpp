/*
 * Builds and drives the quick-patches page widget. Controller signals and resizes call planifier,
 * which queues a single rafraichir per event-loop turn. rafraichir asks PageSynthes for the items
 * with the page's own state m_vue, fills the model, then embeds or updates the one detail widget,
 * lays the list out and fixes its height. The open row's elements are cached in m_detailId and
 * m_partition and recomputed only when m_sale is set or another row opens. Delegate signals come
 * back to titre, basculerEditeur and creer, and a 60 ms timer turns the spinner angle that the
 * header and the sort row read.
 */
#include "quickpatches/view/synthesvue.h"

#include "quickpatches/view/deleguerangees.h"
#include "quickpatches/view/dessin.h"
#include "quickpatches/view/modelerangees.h"
#include "quickpatches/view/vueanciens.h"
#include "quickpatches/view/vuedetail.h"

#include "quickpatches/panneauanciens.h"

#include "widgets/palette.h"
#include "disks/view/symboles.h"
#include "disks/etatdisques.h"
#include "platform/defaults.h"
#include "platform/localisation.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>

using PageSynthes::Item;

namespace {

// The header's spinner while the controller detects.
class Toupie final : public QWidget {
public:
    // The spinner stores no angle of its own: it reads the page's m_angle through a reference at
    // each paint, so tourner only has to call update.
    Toupie(const int& angle, QWidget* parent)
        : QWidget(parent)
        , m_angle(angle)
    {
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Symboles::toupie(p, QRectF(rect()), m_angle, Color::vkrMuted);
    }

private:
    // Bound to the page's m_angle; the spinner is a child of the page, so it never outlives the
    // int it reads.
    const int& m_angle;
};

// The "hide what is made" box, its square drawn by us: the same in the banks
// window, whose style sheet would otherwise give it the system's light face.
class CaseCacher final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        // Both rectangles come from the current style, so the drawn square and label sit where the
        // style would place the native ones.
        const QRect carre = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        const QRect texte = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
        QPainter p(this);
        Symboles::caseACocher(p, QRectF(carre), isChecked(), isEnabled());
        p.setFont(font());
        // The text colour is the palette's window text, taken from the disabled group when the box
        // is disabled, so it follows what colorer set.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(texte, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

// The page's dark faces: the check box's square, the list's background.
void assombrir(QWidget* w)
{
    // Only the listed roles change; the rest of the widget's palette is kept.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, Color::vkrButton);
    pal.setColor(QPalette::Button, Color::vkrButton);
    pal.setColor(QPalette::Window, Color::vkrPanel);
    pal.setColor(QPalette::Highlight, Color::vkmBlue);
    pal.setColor(QPalette::ToolTipBase, Color::vkrButton);
    pal.setColor(QPalette::ToolTipText, Color::vkrText);
    w->setPalette(pal);
}

} // namespace

SynthesVue::SynthesVue(QWidget* parent)
    : SynthesVue(nullptr, nullptr, parent)
{
}

// A null controller or disk index falls back to the shared instance, so the page can run on test
// objects or on the program's own.
SynthesVue::SynthesVue(EtatSynthes* s, EtatDisques* d, QWidget* parent)
    : QWidget(parent)
    , m_s(s ? s : &EtatSynthes::shared())
    , m_d(d ? d : &EtatDisques::shared())
    , m_destinations(PageSynthes::Destinations::programme())
{
    // Read before construire, which sets the box's checked state from m_vue.cacherCrees.
    m_vue.cacherCrees = tt::Defaults::boolValue(PageSynthes::kCacherCrees, false);
    construire();

    // Every published change redraws, once per turn of the event loop; those of the
    // lists and run flags also make the open row's elements again.
    connect(m_s, &EtatSynthes::changed, this, &SynthesVue::planifier);
    // Marking dirty does not redraw on its own; the next rafraichir, from changed or elsewhere,
    // recomputes the open row's elements in actualiserDetail.
    const auto salir = [this] { m_sale = true; };
    for (const auto signal : {&EtatSynthes::lignesChanged, &EtatSynthes::sineChanged, &EtatSynthes::sineTousChanged,
                              &EtatSynthes::nksChanged, &EtatSynthes::kontaktChanged, &EtatSynthes::kontaktRestantsChanged,
                              &EtatSynthes::kontaktAnciensChanged, &EtatSynthes::anciensRestantsChanged,
                              &EtatSynthes::enCoursChanged, &EtatSynthes::sineEnCoursChanged,
                              &EtatSynthes::nksEnCoursChanged, &EtatSynthes::kontaktEnCoursChanged,
                              &EtatSynthes::resaveEnCoursChanged})
        connect(m_s, signal, this, salir);

    // Detection: a change in the number of disk instruments, or the end of a disk
    // scan, while the page is shown.
    m_compte = m_d->instruments().size();
    // The count is updated even while hidden, so a change made while the page was off screen
    // triggers no detection later.
    connect(m_d, &EtatDisques::instrumentsChanged, this, [this] {
        const qsizetype n = m_d->instruments().size();
        if (isVisible() && n != m_compte)
            m_s->detecter(true);
        m_compte = n;
    });
    // Only a visible page reacts to the end of a disk scan.
    m_analyses = tt::localNotifications().observe(EtatDisques::kNotificationAnalyses, this, [this] {
        if (isVisible())
            m_s->detecter(true);
    });

    // An initial fill, so the model and list height are right before the first show.
    rafraichir();
}

SynthesVue::~SynthesVue() = default;

void SynthesVue::construire()
{
    setObjectName(QStringLiteral("synthes"));
    assombrir(this);
    DessinRapide::colorer(this, Color::vkrText);
    // As tall as its content: the panel never stretches.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(kMarge, kMarge, kMarge, kMarge);
    colonne->setSpacing(8);

    // Header.
    auto* entete = new QHBoxLayout;
    entete->setSpacing(8);
    auto* titre = new QLabel(::tr("Patches rapides"), this);
    titre->setObjectName(QStringLiteral("titre"));
    titre->setFont(DessinRapide::police(14, QFont::Bold));
    DessinRapide::colorer(titre, Color::vkrText);
    entete->addWidget(titre);
    // Hidden until rafraichir sees the controller searching.
    m_toupie = new Toupie(m_angle, this);
    m_toupie->setObjectName(QStringLiteral("toupie"));
    m_toupie->hide();
    entete->addWidget(m_toupie);
    entete->addStretch(1);
    m_cacher = new CaseCacher(::tr("Masquer ce qui est déjà créé"), this);
    m_cacher->setObjectName(QStringLiteral("cacherCrees"));
    m_cacher->setFont(DessinRapide::police(12));
    DessinRapide::colorer(m_cacher, Color::vkrText);
    m_cacher->setChecked(m_vue.cacherCrees);
    // Connected after setChecked, so building the box does not call setCacherCrees.
    connect(m_cacher, &QCheckBox::toggled, this, &SynthesVue::setCacherCrees);
    entete->addWidget(m_cacher);
    colonne->addLayout(entete);

    // Explanation.
    m_explication = new QLabel(
        ::tr("Les instruments SINE, les bibliothèques NKS (Spitfire, UJAM…) et tous les préréglages de Serum, "
             "Pigments et des autres instruments Arturia, Keyscape, Traveler, MODO BASS 2, Decent Sampler, EZkeys, "
             "EZdrummer, Engine Player et Glass Strings deviennent des patches en quelques secondes, sans ouvrir Logic."),
        this);
    m_explication->setObjectName(QStringLiteral("explication"));
    m_explication->setWordWrap(true);
    m_explication->setFont(DessinRapide::police(11.5));
    DessinRapide::colorer(m_explication, Color::vkrMuted);
    colonne->addWidget(m_explication);

    // The list region.
    m_modele = new ModeleRangees(this);
    m_delegue = new DelegueRangees(this);
    m_liste = new QListView(this);
    m_liste->setObjectName(QStringLiteral("liste"));
    m_liste->setModel(m_modele);
    m_liste->setItemDelegate(m_delegue);
    m_liste->setFrameShape(QFrame::NoFrame);
    // Selection, editing and focus are off because the delegate takes every click itself.
    m_liste->setSelectionMode(QAbstractItemView::NoSelection);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setFocusPolicy(Qt::NoFocus);
    // Mouse tracking gives button-less MouseMove events, which the event filter needs for the hand
    // cursor and the hover redraws.
    m_liste->setMouseTracking(true);
    m_liste->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars start off; ajusterHauteur turns the vertical one on once the content
    // exceeds the height cap.
    m_liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the list nor its viewport paints a background, so the page's rounded panel shows
    // through.
    m_liste->viewport()->setAutoFillBackground(false);
    m_liste->setAutoFillBackground(false);
    // The filter replans on viewport resizes, since the detail's height depends on the viewport
    // width, and it tracks the hover.
    m_liste->viewport()->installEventFilter(this);
    // The scroll bar alone is styled: a style sheet on the list would reach the
    // detail's labels and override their colours. Its 12 pixels keep the rows
    // clear of the indicator.
    m_liste->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 12px; margin: 0 2px 0 6px; }"
        "QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                                                    .arg(Color::vkrLine2.name()));
    colonne->addWidget(m_liste);

    connect(m_delegue, &DelegueRangees::rangeeBasculee, this, &SynthesVue::titre);
    connect(m_delegue, &DelegueRangees::editeurBascule, this, &SynthesVue::basculerEditeur);
    connect(m_delegue, &DelegueRangees::creationDemandee, this, &SynthesVue::creer);

    m_minuterie = new QTimer(this);
    // A 30 degree step every 60 ms makes one full turn in 12 ticks, or 720 ms.
    m_minuterie->setInterval(60);
    connect(m_minuterie, &QTimer::timeout, this, &SynthesVue::tourner);
}

// ---- State ----------------------------------------------------------------------------------------

void SynthesVue::setSelectionAnciens(const QSet<QString>& selection)
{
    m_vue.selectionAnciens = selection;
    // Redraws at once; the bank panel reads the ticks from m_vue through panneauAnciens.
    rafraichir();
}

void SynthesVue::setCacherCrees(bool cacher)
{
    // The user default is written only when it differs from the stored value.
    if (cacher != tt::Defaults::boolValue(PageSynthes::kCacherCrees, false))
        tt::Defaults::setValue(PageSynthes::kCacherCrees, cacher);
    if (m_cacher->isChecked() != cacher)
        m_cacher->setChecked(cacher);
    if (m_vue.cacherCrees == cacher)
        return;
    m_vue.cacherCrees = cacher;
    // The partition is kept because it is built without hiding; only the sections, which do apply
    // the flag, are rebuilt.
    m_sectionsAJour = false;
    rafraichir();
}

void SynthesVue::titre(const QString& id)
{
    // The same id closes the row; any other id opens it and replaces the previous open row.
    if (m_vue.ouvert == id)
        m_vue.ouvert.reset();
    else
        m_vue.ouvert = id;
    rafraichir();
}

void SynthesVue::basculerEditeur(const QString& editeur)
{
    // remove returns false when the maker was folded, so the same call both unfolds and folds.
    if (!m_vue.editeursOuverts.remove(editeur))
        m_vue.editeursOuverts.insert(editeur);
    rafraichir();
}

void SynthesVue::setDestinations(PageSynthes::Destinations destinations)
{
    m_destinations = std::move(destinations);
    // The open row's elements depend on the destinations, so they must be computed again.
    m_sale = true;
    rafraichir();
}

VueDetail* SynthesVue::detail() const
{
    const int ligne = m_modele->ligneDetail();
    // qobject_cast gives null when the detail row holds the other kind of widget. detail() is
    // therefore null while the bank panel is open, and anciens() is null otherwise.
    return ligne < 0 ? nullptr : qobject_cast<VueDetail*>(m_liste->indexWidget(m_modele->index(ligne)));
}

VueAnciens* SynthesVue::anciens() const
{
    const int ligne = m_modele->ligneDetail();
    return ligne < 0 ? nullptr : qobject_cast<VueAnciens*>(m_liste->indexWidget(m_modele->index(ligne)));
}

// ---- Drawing -------------------------------------------------------------------------------------

void SynthesVue::planifier()
{
    // Several signals in the same event-loop turn queue only one redraw.
    if (m_planifie)
        return;
    m_planifie = true;
    QMetaObject::invokeMethod(this, &SynthesVue::rafraichir, Qt::QueuedConnection);
}

void SynthesVue::rafraichir()
{
    // Cleared first, so changes made during this redraw can queue another.
    m_planifie = false;
    const EtatSynthes& s = *m_s;
    QList<ModeleRangees::Entree> entrees;
    for (const Item& item : PageSynthes::items(s, m_vue)) {
        // hauteurDetail starts at 0; mettreAJour carries the previous height over when the
        // identities match.
        ModeleRangees::Entree e{item};
        if (item.genre == Item::Genre::rangee)
            e.anatomie = PageSynthes::anatomie(s, item.rang, item.montrer, m_vue);
        else if (item.genre == Item::Genre::editeur)
            e.editeur = PageSynthes::editeur(s, item.editeur, item.rangs, m_vue.editeursOuverts);
        entrees << e;
    }
    m_modele->mettreAJour(entrees);
    // Runs after the model update because it looks up the detail row in the new entries and stores
    // its measured height there.
    actualiserDetail();
    // Lays the rows out now, with the new detail height, instead of waiting for the view's
    // deferred layout.
    m_liste->doItemsLayout();
    ajusterHauteur();
    m_liste->viewport()->update();

    m_toupie->setVisible(s.recherche());
    // The timer also runs while the controller has a Kontakt sort under way, for the sort row's
    // indicator; the header spinner shows only while it searches.
    const bool tourne = s.recherche() || s.kontaktTri().has_value();
    if (tourne && !m_minuterie->isActive())
        m_minuterie->start();
    else if (!tourne)
        m_minuterie->stop();
}

void SynthesVue::actualiserDetail()
{
    const int ligne = m_modele->ligneDetail();
    if (ligne < 0) {
        // Clearing the id makes a later reopened row differ from the cache, so its elements are
        // computed again.
        m_detailId.clear();
        m_partition.reset();
        return;
    }
    const Rang& rang = m_modele->entree(ligne).item.rang;
    if (rang.genre == Rang::Genre::kontaktAncien) {
        actualiserAnciens(ligne);
        return;
    }
    // Recomputed when a watched list or flag marked the page dirty or a different row opened;
    // m_calculs counts these recomputations.
    if (m_sale || rang.id() != m_detailId) {
        m_detailId = rang.id();
        const std::optional<QList<DetailPatches::Element>> elements = PageSynthes::elements(*m_s, rang, m_destinations);
        // No elements means no partition, and the branch below then removes the widget and gives
        // the row a height of 0.
        m_partition = elements ? std::optional(DetailPatches(false, *elements).partition()) : std::nullopt;
        m_sale = false;
        m_sectionsAJour = false;
        ++m_calculs;
    }

    const QModelIndex index = m_modele->index(ligne);
    auto* vue = qobject_cast<VueDetail*>(m_liste->indexWidget(index));
    if (!m_partition) {
        if (m_liste->indexWidget(index))
            m_liste->setIndexWidget(index, nullptr);
        m_modele->setHauteurDetail(0);
        return;
    }
    if (!vue) {
        vue = new VueDetail;
        m_liste->setIndexWidget(index, vue);
        // A new widget has no sections yet, so they must be set below even if the cache says
        // otherwise.
        m_sectionsAJour = false;
    }
    if (!m_sectionsAJour) {
        // Built only to turn the cached partition into sections with the current hide flag; the
        // empty element list is never used for the partition itself.
        const DetailPatches detail(m_vue.cacherCrees, {});
        vue->setSections(detail.grille, detail.sections(*m_partition));
        m_sectionsAJour = true;
    }
    // Measured at the viewport width; an unchanged height emits nothing in setHauteurDetail.
    m_modele->setHauteurDetail(vue->hauteurPour(m_liste->viewport()->width()));
}

void SynthesVue::actualiserAnciens(int ligne)
{
    // The bank panel: made afresh at each drawing, from the controller's lists and
    // the page's ticks.
    m_detailId = QStringLiteral("kontaktAncien");
    m_partition.reset();
    const QModelIndex index = m_modele->index(ligne);
    auto* panneau = qobject_cast<VueAnciens*>(m_liste->indexWidget(index));
    // The connections are made only when the panel widget is created; later redraws reuse the same
    // widget and refill it through setPanneau.
    if (!panneau) {
        panneau = new VueAnciens;
        // A tick edits the page's selection, then queues one redraw so the panel shows the new
        // ticks.
        connect(panneau, &VueAnciens::cocheChangee, this, [this](const QString& cle, bool coche) {
            if (coche)
                m_vue.selectionAnciens.insert(cle);
            else
                m_vue.selectionAnciens.remove(cle);
            planifier();
        });
        connect(panneau, &VueAnciens::toutDecocherDemande, this, [this] {
            m_vue.selectionAnciens.clear();
            planifier();
        });
        connect(panneau, &VueAnciens::selectionDemandee, this, [this] {
            m_s->reenregistrerKontakt(
                PageSynthes::selectionEffective(m_vue.selectionAnciens, PageSynthes::parBanque(m_s->anciensRestants())));
        });
        connect(panneau, &VueAnciens::banqueDemandee, this,
                [this](const QString& cle) { m_s->reenregistrerKontakt(QSet<QString>{cle}); });
        m_liste->setIndexWidget(index, panneau);
    }
    panneau->setPanneau(PageSynthes::panneauAnciens(*m_s, m_vue));
    m_modele->setHauteurDetail(panneau->hauteurPour(m_liste->viewport()->width()));
}

void SynthesVue::ajusterHauteur()
{
    const int n = m_modele->rowCount();
    const auto somme = [&](int largeur) {
        int total = 0;
        for (int i = 0; i < n; ++i)
            total += DelegueRangees::hauteur(m_modele->entree(i), largeur) + (i < n - 1 ? DelegueRangees::kEcart : 0);
        return total;
    };
    // For example, with nothing open a total of 500 gives a height of 420 and a scroll bar, while
    // a total of 300 gives a height of 300 and no bar; an open row raises the cap to 620.
    const int plafond = m_vue.ouvert ? kHauteurListeOuverte : kHauteurListe;
    const int total = somme(m_liste->width());
    const bool defile = total > plafond;
    const Qt::ScrollBarPolicy politique = defile ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (m_liste->verticalScrollBarPolicy() != politique)
        m_liste->setVerticalScrollBarPolicy(politique);
    const int hauteur = std::min(total, plafond);
    if (m_liste->minimumHeight() != hauteur || m_liste->maximumHeight() != hauteur)
        m_liste->setFixedHeight(hauteur);
    // An empty model hides the list entirely; the comparison avoids redundant setVisible calls.
    if (m_liste->isVisibleTo(this) != (n > 0))
        m_liste->setVisible(n > 0);
}

void SynthesVue::creer(int ligne)
{
    // The row index comes from the delegate's creationDemandee signal.
    const ModeleRangees::Entree& e = m_modele->entree(ligne);
    EtatSynthes& s = *m_s;
    if (e.item.genre == Item::Genre::editeur) {
        // A maker line creates the set it gathered as still to create.
        s.creerNKS(e.editeur.aCreer);
        return;
    }
    const Rang& rang = e.item.rang;
    switch (rang.genre) {
    case Rang::Genre::lecteur:
        s.creer(rang.ligne);
        break;
    case Rang::Genre::nks:
        s.creerNKS(rang.banque);
        break;
    case Rang::Genre::sine:
        s.creerSine();
        break;
    case Rang::Genre::kontakt:
        s.creerKontakt();
        break;
    case Rang::Genre::kontaktAncien:
        // Every remaining old-format instrument.
        s.reenregistrerKontakt(std::nullopt);
        break;
    }
}

void SynthesVue::tourner()
{
    // Wraps at 360, so the angle stays in 0 to 330 by steps of 30.
    m_angle = (m_angle + 30) % 360;
    m_delegue->setAngle(m_angle);
    m_toupie->update();
    // Besides the header spinner, only the sort row, found by its id "tri", draws the angle, so
    // only that row is repainted.
    const int tri = m_modele->ligne(QStringLiteral("tri"));
    if (tri >= 0)
        m_liste->update(m_modele->index(tri));
}

// ---- Events -------------------------------------------------------------------------------------

void SynthesVue::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Resets the count on show, so a change made while hidden does not also trigger the
    // instrumentsChanged detection.
    m_compte = m_d->instruments().size();
    m_s->detecter(false);
    rafraichir();
}

void SynthesVue::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Row and detail heights depend on width, so a resize queues a redraw.
    planifier();
}

bool SynthesVue::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == m_liste->viewport()) {
        if (event->type() == QEvent::Resize) {
            planifier();
        } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave) {
            // A hand over what takes clicks; the buttons' hover.
            bool main = false;
            if (event->type() == QEvent::MouseMove) {
                const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
                const QModelIndex index = m_liste->indexAt(pos);
                // The cursor becomes a hand only where the delegate reports a clickable zone for
                // that row at the pointer.
                main = index.isValid()
                    && DelegueRangees::cliquable(m_liste->visualRect(index), m_modele->entree(index.row()), pos);
            }
            m_liste->viewport()->setCursor(main ? Qt::PointingHandCursor : Qt::ArrowCursor);
            // Repaints the viewport so the delegate's buttons redraw their hover from the current
            // mouse position; Leave also clears it.
            m_liste->viewport()->update();
        }
    }
    // The filter only observes: every event still reaches the viewport.
    return QWidget::eventFilter(objet, event);
}

void SynthesVue::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fond;
    // A 10 pixel corner radius, filled with the same panel colour that assombrir gives the
    // palette's window role.
    fond.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(fond, Color::vkrPanel);
}
