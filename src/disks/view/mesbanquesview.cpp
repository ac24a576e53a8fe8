/*
 * Builds the banks page: a header with add-folder and analyse buttons, status lines, a search
 * field, notes, the bank list drawn by DelegueBanques over a ModeleBanques, and a creation bar
 * below the list. All data comes from an EtatDisques. Its signals drive rafraichirBanques, which
 * reloads the model together with per-bank patch counts, and rafraichir, which updates buttons,
 * labels and visibility. Ticking banks in the model triggers rafraichirCreation, which recomputes
 * the patches to create; creer hands that list to the Creer callback and clears the ticks. The
 * integre flag chooses between an embedded page and a standalone window with a close button and an
 * Escape shortcut.
 */
#include "disks/view/mesbanquesview.h"

#include "widgets/palette.h"
#include "disks/disques.h"
#include "disks/etatdisques.h"
#include "disks/view/boutoncapsule.h"
#include "disks/view/deleguebanques.h"
#include "disks/view/modelebanques.h"
#include "disks/view/symboles.h"
#include "library/editeurs.h"
#include "platform/localisation.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// A function-local static, so the factory set through setFabriqueSynthes is shared by every view
// and created on first use. It stays empty until something sets it.
MesBanquesView::FabriqueSynthes& fabriqueSynthes()
{
    static MesBanquesView::FabriqueSynthes fabrique;
    return fabrique;
}

QString css(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

// Builds a label with a pixel font size and weight, and sets its text colour through the palette.
// Text interaction is turned off, so the text cannot be selected or clicked.
QLabel* texte(QWidget* parent, const char* nom, int taille, const QColor& couleur, bool retour = true,
              QFont::Weight poids = QFont::Normal)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromUtf8(nom));
    QFont f = l->font();
    f.setPixelSize(taille);
    f.setWeight(poids);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, couleur);
    l->setPalette(pal);
    l->setWordWrap(retour);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

// A flat push button made to look like a link: no border or padding, blue text, underlined on
// hover.
QPushButton* lien(QWidget* parent, const char* nom, int taille)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromUtf8(nom));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    QFont f = b->font();
    f.setPixelSize(taille);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }"
                                    "QPushButton:hover { text-decoration: underline; }")
                         .arg(css(Color::vkmBlue)));
    return b;
}

// Keeps only the last path component of each entry. SectionSkipEmpty makes a trailing slash
// harmless: "/Volumes/Disk/Banks/" gives "Banks".
QStringList dernieresParties(const QStringList& chemins)
{
    QStringList out;
    for (const QString& c : chemins)
        out << c.section(u'/', -1, -1, QString::SectionSkipEmpty);
    return out;
}

} // namespace

// Forwards to Disques::aCreer. Inside the view, rafraichirBanques and rafraichirCreation call the
// overload that also takes an Editeurs::Table.
QList<Patch> MesBanquesView::aCreer(const BanqueDisque& banque)
{
    return Disques::aCreer(banque);
}

void MesBanquesView::setFabriqueSynthes(FabriqueSynthes fabrique)
{
    // Affects only views built afterwards, since the constructor queries the factory once.
    fabriqueSynthes() = std::move(fabrique);
}

MesBanquesView::MesBanquesView(bool integre, Creer creer, bool occupe, QWidget* parent, EtatDisques* etat)
    : QWidget(parent)
    , m_etat(etat ? *etat : EtatDisques::shared())
    , m_integre(integre)
    , m_creer(std::move(creer))
    , m_occupe(occupe)
{
    setObjectName(QStringLiteral("mesBanques"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Color::vkrBg);
    pal.setColor(QPalette::WindowText, Color::vkrText);
    pal.setColor(QPalette::Base, Color::vkrPanel);
    pal.setColor(QPalette::Text, Color::vkrText);
    pal.setColor(QPalette::ButtonText, Color::vkrText);
    pal.setColor(QPalette::PlaceholderText, Color::vkrMuted);
    setPalette(pal);
    // A minimum size is set only for the standalone window.
    if (!m_integre)
        setMinimumSize(820, 600);
    // %1 to %5 are filled with the button, text, line, dim and line colours. The scrollbar rules
    // give a thin 8-pixel bar with no arrow buttons.
    setStyleSheet(QStringLiteral(
        "QPushButton#boutonAjouter, QPushButton#boutonFermer { background: %1; color: %2; border: 1px solid %3;"
        " border-radius: 6px; padding: 4px 12px; }"
        "QPushButton#boutonAjouter:hover, QPushButton#boutonFermer:hover { background: %3; }"
        "QPushButton#boutonAjouter:disabled { color: %4; border-color: %5; }"
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
        "QScrollBar::handle:vertical { background: %3; border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                      .arg(css(Color::vkrButton), css(Color::vkrText), css(Color::vkrLine2), css(Color::vkrDim),
                           css(Color::vkrLine)));

    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->setSpacing(0);
    auto* contenu = new QWidget(this);
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(22, 22, 22, 22);
    colonne->setSpacing(14);
    racine->addWidget(contenu, 1);

    // 1. Header.
    auto* entete = new QHBoxLayout;
    auto* titres = new QVBoxLayout;
    titres->setSpacing(3);
    auto* titre = texte(contenu, "titre", 20, Color::vkrText, false, QFont::Bold);
    titre->setText(::tr("Mes banques"));
    auto* sousTitre = texte(contenu, "sousTitre", 12, Color::vkrMuted);
    sousTitre->setText(::tr("Banques trouvées sur vos disques, d’après les noms des dossiers et des fichiers."));
    titres->addWidget(titre);
    titres->addWidget(sousTitre);
    entete->addLayout(titres, 1);
    m_ajouter = new QPushButton(::tr("Ajouter un dossier…"), contenu);
    m_ajouter->setObjectName(QStringLiteral("boutonAjouter"));
    connect(m_ajouter, &QPushButton::clicked, this, [this] { m_etat.ajouterDossier(); });
    entete->addWidget(m_ajouter);
    // The same button starts and stops a scan. It always calls analyser, and rafraichir switches
    // its text and spinner while a scan is running.
    m_analyser = new BoutonCapsule(Color::vkmBlue, QColor(17, 17, 17), 13, QMargins(14, 7, 14, 7), contenu);
    m_analyser->setObjectName(QStringLiteral("boutonAnalyser"));
    connect(m_analyser, &QAbstractButton::clicked, this, [this] { m_etat.analyser(); });
    entete->addWidget(m_analyser);
    if (!m_integre) {
        auto* fermerBouton = new QPushButton(::tr("Fermer"), contenu);
        fermerBouton->setObjectName(QStringLiteral("boutonFermer"));
        connect(fermerBouton, &QPushButton::clicked, this, &MesBanquesView::fermer);
        entete->addWidget(fermerBouton);
        // Escape is installed only in standalone mode, and it goes through the same fermer path as
        // the close button.
        auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        echap->setContext(Qt::WindowShortcut);
        connect(echap, &QShortcut::activated, this, &MesBanquesView::fermer);
    }
    colonne->addLayout(entete);

    // 2. The scan's status line.
    m_message = texte(contenu, "message", 12, Color::vkrAmber);
    colonne->addWidget(m_message);

    // 3. The quick-patches page, embedded.
    if (m_integre && fabriqueSynthes()) {
        // The factory may return null, in which case nothing is added.
        if (QWidget* synthes = fabriqueSynthes()(contenu))
            colonne->addWidget(synthes);
    }

    // 4. Refused places.
    m_refuses = texte(contenu, "refuses", 12, Color::vkrAmber);
    colonne->addWidget(m_refuses);

    // 5. Added folders.
    m_ligneAjoutes = new QWidget(contenu);
    auto* ajoutes = new QHBoxLayout(m_ligneAjoutes);
    ajoutes->setContentsMargins(0, 0, 0, 0);
    ajoutes->setSpacing(8);
    m_ajoutes = texte(m_ligneAjoutes, "ajoutes", 11, Color::vkrMuted, false);
    auto* retirer = lien(m_ligneAjoutes, "boutonRetirer", 11);
    retirer->setText(::tr("Retirer"));
    connect(retirer, &QPushButton::clicked, this, [this] { m_etat.retirerDossiers(); });
    ajoutes->addWidget(m_ajoutes);
    ajoutes->addWidget(retirer);
    ajoutes->addStretch();
    colonne->addWidget(m_ligneAjoutes);

    // 6. Scanned places: at most two lines.
    m_lieux = texte(contenu, "lieux", 11, Color::vkrMuted);
    // The height is capped at two line spacings so a long list of places cannot push the list
    // down. The full list stays available in the tooltip that rafraichir sets.
    m_lieux->setMaximumHeight(2 * QFontMetrics(m_lieux->font()).lineSpacing());
    colonne->addWidget(m_lieux);

    // 7. Search.
    auto* champ = new QFrame(contenu);
    champ->setObjectName(QStringLiteral("champRecherche"));
    champ->setStyleSheet(QStringLiteral("QFrame#champRecherche { background: %1; border-radius: 8px; }").arg(css(Color::vkrPanel)));
    auto* ligneRecherche = new QHBoxLayout(champ);
    ligneRecherche->setContentsMargins(10, 6, 10, 6);
    ligneRecherche->setSpacing(6);
    ligneRecherche->addWidget(new SymboleWidget(SymboleWidget::Genre::Loupe, 13, Color::vkrMuted, champ));
    m_recherche = new QLineEdit(champ);
    m_recherche->setObjectName(QStringLiteral("recherche"));
    m_recherche->setFrame(false);
    m_recherche->setPlaceholderText(::tr("Banque, éditeur ou instrument"));
    m_recherche->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }").arg(css(Color::vkrText)));
    // textEdited fires only on user edits, not on setText, so rafraichir writing the filter back
    // does not feed into setFiltre again.
    connect(m_recherche, &QLineEdit::textEdited, this, [this](const QString& t) { m_etat.setFiltre(t); });
    ligneRecherche->addWidget(m_recherche, 1);
    colonne->addWidget(champ);

    // 8. Legend and notes.
    m_notes = new QWidget(contenu);
    m_notes->setObjectName(QStringLiteral("notes"));
    auto* notes = new QVBoxLayout(m_notes);
    notes->setContentsMargins(0, 0, 0, 0);
    notes->setSpacing(14);
    auto* legende = new QHBoxLayout;
    legende->setSpacing(8);
    legende->addWidget(new SymboleWidget(SymboleWidget::Genre::Sceau, 12, Color::vkrGreen, m_notes), 0, Qt::AlignTop);
    auto* texteLegende = texte(m_notes, "legende", 11, Color::vkrMuted);
    texteLegende->setText(::tr("Empreinte : TesmoraAudio a déjà mesuré cet instrument (délais, gains, articulations). "
                               "Son patch est créé déjà réglé, et TesmoraDeck le reconnaît tout de suite."));
    legende->addWidget(texteLegende, 1);
    notes->addLayout(legende);
    auto* noteListe = texte(m_notes, "noteListe", 11, Color::vkrMuted);
    noteListe->setText(::tr("Seuls les instruments qui n’ont pas encore de patch sont listés : "
                            "une banque déjà créée n’apparaît plus."));
    notes->addWidget(noteListe);
    // This note appears only when a creation callback exists, which is also when the model shows
    // checkboxes.
    if (m_creer) {
        auto* noteKontakt = texte(m_notes, "noteKontakt", 11, Color::vkrMuted);
        noteKontakt->setText(::tr("Banques Kontakt protégées ou d’ancien format : cochez celles dont vous voulez les patches, "
                                  "puis cliquez « Créer les patches ». Kontakt 8 s’ouvre dans Template et crée chaque patch, "
                                  "sans Logic. Ne touchez pas à la souris pendant la création."));
        notes->addWidget(noteKontakt);
    }
    colonne->addWidget(m_notes);

    // 9. Before a first scan.
    m_vide = texte(contenu, "vide", 13, Color::vkrMuted);
    m_vide->setText(::tr("Aucune analyse pour l’instant. Cliquez sur « Analyser les disques » : Template parcourt vos "
                         "disques et les dossiers de vos banques, sans rien modifier."));
    m_vide->setContentsMargins(0, 20, 0, 0);
    colonne->addWidget(m_vide);

    // 10. The banks.
    m_modele = new ModeleBanques(this);
    // Checkboxes are enabled only when patches can be created.
    m_modele->setCoches(static_cast<bool>(m_creer));
    m_delegue = new DelegueBanques(this);
    m_liste = new QListView(contenu);
    m_liste->setObjectName(QStringLiteral("liste"));
    m_liste->setModel(m_modele);
    m_liste->setItemDelegate(m_delegue);
    m_liste->setFrameShape(QFrame::NoFrame);
    // With no selection and no focus, every interaction on rows goes through the delegate's
    // editorEvent.
    m_liste->setSelectionMode(QAbstractItemView::NoSelection);
    m_liste->setFocusPolicy(Qt::NoFocus);
    m_liste->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setMouseTracking(true);
    m_liste->viewport()->setAutoFillBackground(false);
    m_liste->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    colonne->addWidget(m_liste, 1);

    // 11. The creation bar, under the scrolling list.
    m_barre = new QWidget(this);
    m_barre->setObjectName(QStringLiteral("barre"));
    m_barre->setAutoFillBackground(true);
    QPalette palBarre = m_barre->palette();
    palBarre.setColor(QPalette::Window, Color::vkrPanel);
    m_barre->setPalette(palBarre);
    auto* barre = new QHBoxLayout(m_barre);
    barre->setContentsMargins(22, 12, 22, 12);
    barre->setSpacing(12);
    m_resume = texte(m_barre, "resume", 12, Color::vkrMuted, false);
    barre->addWidget(m_resume);
    barre->addStretch();
    auto* decocher = lien(m_barre, "boutonDecocher", 12);
    decocher->setText(::tr("Tout décocher"));
    connect(decocher, &QPushButton::clicked, m_modele, &ModeleBanques::toutDecocher);
    barre->addWidget(decocher);
    m_creerBouton = new BoutonCapsule(Color::vkrGreen, Qt::black, 13, QMargins(16, 8, 16, 8), m_barre);
    m_creerBouton->setObjectName(QStringLiteral("boutonCreer"));
    connect(m_creerBouton, &QAbstractButton::clicked, this, &MesBanquesView::creer);
    barre->addWidget(m_creerBouton);
    racine->addWidget(m_barre);

    // Changes that alter which banks are listed rebuild the model. The second group of signals
    // updates only the surrounding labels and buttons. filtreChanged appears in both groups.
    for (auto signal : {&EtatDisques::instrumentsChanged, &EtatDisques::avecPatchChanged, &EtatDisques::kontaktOuvertsChanged,
                        &EtatDisques::filtreChanged, &EtatDisques::lecteurChanged})
        connect(&m_etat, signal, this, &MesBanquesView::rafraichirBanques);
    for (auto signal : {&EtatDisques::enCoursChanged, &EtatDisques::messageChanged, &EtatDisques::lieuxChanged,
                        &EtatDisques::refusesChanged, &EtatDisques::ajoutesChanged, &EtatDisques::filtreChanged})
        connect(&m_etat, signal, this, &MesBanquesView::rafraichir);
    connect(m_modele, &ModeleBanques::cocheesChanged, this, &MesBanquesView::rafraichirCreation);

    // Initial fill, because the connections above react only to later changes.
    rafraichirBanques();
    rafraichir();
}

MesBanquesView::~MesBanquesView() = default;

void MesBanquesView::setOccupe(bool occupe)
{
    // Nothing happens when the state is unchanged. Otherwise only the creation bar is refreshed,
    // since the create button's enabled state depends on m_occupe.
    if (m_occupe == occupe)
        return;
    m_occupe = occupe;
    rafraichirCreation();
}

void MesBanquesView::rafraichir()
{
    const bool enCours = m_etat.enCours();
    m_ajouter->setEnabled(!enCours);
    m_analyser->setText(enCours ? ::tr("Arrêter") : ::tr("Analyser les disques"));
    m_analyser->setToupie(enCours);

    m_message->setText(m_etat.message());
    m_message->setVisible(!m_etat.message().isEmpty());

    const QStringList refuses = m_etat.refuses();
    m_refuses->setVisible(!refuses.isEmpty());
    m_refuses->setText(::tr("macOS a refusé l’accès à : %@. Ouvrez Réglages Système > Confidentialité et sécurité > "
                            "Accès complet au disque, activez TesmoraTemplate, puis relancez l’analyse.",
                            dernieresParties(refuses).join(QStringLiteral(", "))));

    m_ligneAjoutes->setVisible(!m_etat.ajoutes().isEmpty());
    m_ajoutes->setText(::tr("Dossiers ajoutés : %@", dernieresParties(m_etat.ajoutes()).join(QStringLiteral(", "))));

    m_lieux->setVisible(!m_etat.lieux().isEmpty());
    m_lieux->setText(::tr("Parcouru : %@", dernieresParties(m_etat.lieux()).join(QStringLiteral(", "))));
    m_lieux->setToolTip(m_etat.lieux().join(u'\n'));

    // Comparing first leaves the field, and its cursor, untouched when it already holds the
    // filter.
    if (m_recherche->text() != m_etat.filtre())
        m_recherche->setText(m_etat.filtre());

    const bool instruments = !m_etat.instruments().isEmpty();
    m_notes->setVisible(instruments);
    // The empty-state hint shows only when there are no instruments and no scan is running.
    m_vide->setVisible(!instruments && !enCours);
}

void MesBanquesView::rafraichirBanques()
{
    const QList<BanqueDisque> banques = m_etat.banques();
    // Stays empty when there is no creation callback. Otherwise it holds, for each bank in order,
    // the number of patches that bank would create.
    QList<qsizetype> patches;
    patches.reserve(banques.size());
    if (m_creer) {
        const Editeurs::Table table = Editeurs::table();
        for (const BanqueDisque& b : banques)
            patches.append(Disques::aCreer(b, table).size());
    }
    m_modele->setBanques(banques, patches);
    rafraichir();
    rafraichirCreation();
}

void MesBanquesView::rafraichirCreation()
{
    // Rebuilt from scratch on each call. It walks the model's banks in order and appends the
    // patches of the ticked ones, so the list follows the model's bank order.
    m_creation.clear();
    const QSet<QString>& cochees = m_modele->cochees();
    if (m_creer && !cochees.isEmpty()) {
        const Editeurs::Table table = Editeurs::table();
        for (const BanqueDisque& b : m_modele->banques()) {
            if (cochees.contains(b.id()))
                m_creation += Disques::aCreer(b, table);
        }
    }
    // The bar appears only while creation is available and at least one bank is ticked.
    m_barre->setVisible(m_creer && !cochees.isEmpty());
    m_resume->setText(::tr("%lld banque(s) cochée(s) · %lld patch(es)", qint64(cochees.size()), qint64(m_creation.size())));
    m_creerBouton->setText(::tr("Créer les patches (%lld)", qint64(m_creation.size())));
    // The button is disabled when there is nothing to create or when the host is busy.
    m_creerBouton->setEnabled(!m_creation.isEmpty() && !m_occupe);
}

void MesBanquesView::creer()
{
    // Applies the same conditions as the button's enabled state, so a call reached some other way
    // does nothing.
    if (!m_creer || m_creation.isEmpty() || m_occupe)
        return;
    const QList<Patch> liste = m_creation;
    m_creer(liste);
    // The ticks are cleared after the list is handed over.
    m_modele->toutDecocher();
}

void MesBanquesView::fermer()
{
    Q_EMIT fermee();
    // Emits fermee first, then closes whatever hosts the view: a dialog is rejected, a top-level
    // widget is closed, and an embedded page is left as it is.
    if (auto* dialogue = qobject_cast<QDialog*>(window()))
        dialogue->reject();
    else if (isWindow())
        close();
}
