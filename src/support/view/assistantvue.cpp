/*
 * Builds the set-up assistant's window content and keeps it in step with the Assistant's check
 * list. The constructor lays out the title, summary, green box, scrolling rows and footer once,
 * then draws them through redessiner(), which is also connected to Assistant::change, so each
 * refresh rewrites every text and rebuilds every row. Rows are made by ligne() inside m_contenu
 * and inserted ahead of a trailing stretch, so they stack from the top. Help and Write to support
 * forward to the Assistant passed in, while the closing button calls the static
 * Assistant::fermer(), which acts on the assistant in force.
 */
#include "support/view/assistantvue.h"

#include "support/view/assistant.h"

#include "platform/localisation.h"
#include "widgets/cadrearrondi.h"
#include "widgets/icones.h"
#include "widgets/palette.h"
#include "widgets/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr QColor kOrange{255, 159, 10};
constexpr QColor kRouge{255, 69, 58};

// A symbol drawn at a size in points, sharp on the window's screen.
QLabel* pictogramme(const QString& nom, const QColor& couleur, qreal taille, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The ratio is passed to Icones::pixmap and also set on the result, so Qt shows the pixmap at
    // its size in device-independent pixels; a label without a parent is drawn at ratio 1.0.
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    QPixmap pm = Icones::pixmap(nom, couleur, taille, ratio);
    pm.setDevicePixelRatio(ratio);
    label->setPixmap(pm);
    // The label is fixed to the point size rounded up, so a size of 18 gives an 18 × 18 label and
    // 17.5 would also give 18 × 18.
    label->setFixedSize(qCeil(taille), qCeil(taille));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* paragraphe(const QString& texte, const QFont& police, const QColor& couleur, QWidget* parent)
{
    QLabel* label = Style::texte(texte, police, couleur, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

AssistantVue::AssistantVue(Assistant& assistant, QWidget* parent)
    : QWidget(parent)
    , m_assistant(assistant)
{
    // The same constants as the Assistant's window, so the content fills it exactly and cannot be
    // resized.
    setFixedSize(Assistant::kLargeur, Assistant::kHauteur);
    auto* pile = new QVBoxLayout(this);
    pile->setSpacing(14);
    pile->setContentsMargins(22, 16, 22, 16);

    // Made with empty text; redessiner() at the end of the constructor fills it in.
    m_titre = Style::texte(QString(), Style::police(22, QFont::Bold), Color::vkrText, this);
    pile->addWidget(m_titre);

    m_resume = paragraphe(QString(), Style::police(13), Color::vkrMuted, this);
    pile->addWidget(m_resume);

    // The green box: a seal and two lines on a pale green rounded rectangle.
    m_boite = new CadreArrondi(Style::opacite(Color::vkrGreen, 0.12), Qt::transparent, 10, this);
    auto* boite = new QHBoxLayout(m_boite);
    boite->setContentsMargins(12, 12, 12, 12);
    boite->setSpacing(12);
    // Made with this as parent so it picks up the window's pixel ratio; the layout then places it
    // inside the box.
    boite->addWidget(pictogramme(QStringLiteral("checkmark.seal.fill"), Color::vkrGreen, 30, this), 0, Qt::AlignVCenter);
    auto* lignesBoite = new QVBoxLayout;
    lignesBoite->setSpacing(2);
    m_boiteTitre = paragraphe(QString(), Style::police(16, QFont::DemiBold), Color::vkrText, m_boite);
    m_boiteDetail = paragraphe(QString(), Style::police(12), Color::vkrMuted, m_boite);
    lignesBoite->addWidget(m_boiteTitre);
    lignesBoite->addWidget(m_boiteDetail);
    // A stretch of 1 gives the text column the width left after the seal, so both lines wrap
    // instead of widening the box.
    boite->addLayout(lignesBoite, 1);
    pile->addWidget(m_boite);

    // The rows, scrolling.
    auto* defilement = new QScrollArea(this);
    // A resizable content widget follows the viewport's width, so the word-wrapped labels wrap and
    // no horizontal scrolling is ever needed.
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_contenu = new QWidget(defilement);
    m_contenu->setAutoFillBackground(false);
    // Both fills are off so the rows sit on the window's own background, not on a separate
    // scroll-area colour.
    defilement->viewport()->setAutoFillBackground(false);
    m_liste = new QVBoxLayout(m_contenu);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(8);
    // The stretch is added before any row and stays last, because redessiner() inserts rows at
    // positions 0 to n−1 ahead of it; with few rows they pack at the top.
    m_liste->addStretch(1);
    defilement->setWidget(m_contenu);
    // A stretch factor of 1 gives the list all the vertical space the other parts leave.
    pile->addWidget(defilement, 1);

    // The footer.
    auto* pied = new QHBoxLayout;
    m_aide = new QPushButton(this);
    m_support = new QPushButton(this);
    m_fermeture = new QPushButton(this);
    // With auto-default off on these two, Return presses only the closing button, the window's
    // default.
    m_aide->setAutoDefault(false);
    m_support->setAutoDefault(false);
    m_fermeture->setDefault(true);
    pied->addWidget(m_aide);
    pied->addWidget(m_support);
    pied->addStretch(1);
    pied->addWidget(m_fermeture);
    pile->addLayout(pied);

    connect(m_aide, &QPushButton::clicked, this, [this] { m_assistant.aide(); });
    connect(m_support, &QPushButton::clicked, this, [this] { m_assistant.ecrireSupport(); });
    // fermer() hides the window and ends the refresh cycle of the assistant in force, which is not
    // necessarily m_assistant.
    connect(m_fermeture, &QPushButton::clicked, this, [] { Assistant::fermer(); });
    connect(&m_assistant, &Assistant::change, this, &AssistantVue::redessiner);
    // The first draw can happen before any refresh: with an empty list both counts are 0, so the
    // green box says "Everything is ready." and no rows show.
    redessiner();
}

// The bloque case, and any value outside the three listed, ends at the final return.
QString AssistantVue::symbole(EtatVerif etat)
{
    switch (etat) {
    case EtatVerif::ok:
        return QStringLiteral("checkmark.circle.fill");
    case EtatVerif::conseil:
        return QStringLiteral("exclamationmark.triangle.fill");
    case EtatVerif::bloque:
        break;
    }
    return QStringLiteral("xmark.octagon.fill");
}

QColor AssistantVue::couleur(EtatVerif etat)
{
    switch (etat) {
    case EtatVerif::ok:
        return Color::vkrGreen;
    case EtatVerif::conseil:
        return kOrange;
    case EtatVerif::bloque:
        break;
    }
    return kRouge;
}

// Runs at construction and after each change; every text is set again here, so a change of
// interface language shows at the next redraw.
void AssistantVue::redessiner()
{
    // The name from VKApp::nom() is spliced into the summary and the box title.
    const QString nom = VKApp::nom();
    const int bloquants = m_assistant.bloquants();
    const int conseils = m_assistant.conseils();

    m_titre->setText(Assistant::titre());
    // With 2 blocking checks the summary reads "2 point(s) to fix before …" and the box is hidden;
    // with 0 the summary is hidden and the box shows, whatever the number of optional points.
    if (bloquants > 0) {
        const QString n = QString::number(bloquants);
        m_resume->setText(L(n + QStringLiteral(" point(s) to fix before ") + nom
                                + QStringLiteral(" can work. Click each button: this list updates by itself."),
                            n + QStringLiteral(" point(s) à régler pour que ") + nom
                                + QStringLiteral(" fonctionne. Cliquez sur chaque bouton : cette liste se met à jour "
                                                 "toute seule."),
                            n + QStringLiteral(" punto(s) por resolver para que ") + nom
                                + QStringLiteral(" funcione. Pulse cada botón: esta lista se actualiza sola.")));
        m_resume->show();
        m_boite->hide();
    } else {
        m_boiteTitre->setText(L(nom + QStringLiteral(" is set up correctly"), nom + QStringLiteral(" est bien configurée"),
                                nom + QStringLiteral(" está bien configurada")));
        // Optional points are counted only here, inside the box; while a check blocks they are not
        // mentioned.
        if (conseils > 0) {
            const QString m = QString::number(conseils);
            m_boiteDetail->setText(L(QStringLiteral("Ready to use. ") + m + QStringLiteral(" optional point(s) can still help."),
                                     QStringLiteral("Prête à l’emploi. ") + m
                                         + QStringLiteral(" point(s) facultatif(s) peuvent encore aider."),
                                     QStringLiteral("Lista para usar. ") + m + QStringLiteral(" punto(s) opcional(es) pueden ayudar.")));
        } else {
            m_boiteDetail->setText(L(QStringLiteral("Everything is ready."), QStringLiteral("Tout est prêt."),
                                     QStringLiteral("Todo está listo.")));
        }
        m_resume->hide();
        m_boite->show();
    }

    // The rows, made again from the list.
    for (QWidget* ancienne : std::as_const(m_lignes)) {
        // The row leaves the layout at once; deleteLater defers its deletion to the event loop, so
        // a redraw reached from one of its own buttons' click handlers does not delete the sender
        // under it, and hide() removes it from view meanwhile.
        m_liste->removeWidget(ancienne);
        ancienne->deleteLater();
        ancienne->hide();
    }
    m_lignes.clear();
    // Counting up from 0 keeps the rows in list order and ahead of the trailing stretch.
    int position = 0;
    for (const Verif& v : m_assistant.verifs()) {
        QWidget* w = ligne(v);
        m_liste->insertWidget(position++, w);
        m_lignes << w;
    }

    m_aide->setText(L(QStringLiteral("Help"), QStringLiteral("Aide"), QStringLiteral("Ayuda")));
    m_support->setText(L(QStringLiteral("Write to support"), QStringLiteral("Écrire au support"),
                         QStringLiteral("Escribir al soporte")));
    // "Later" while at least one check blocks, "Start" otherwise.
    m_fermeture->setText(bloquants > 0 ? L(QStringLiteral("Later"), QStringLiteral("Plus tard"), QStringLiteral("Más tarde"))
                                       : L(QStringLiteral("Start"), QStringLiteral("Commencer"), QStringLiteral("Empezar")));
}

// One rounded frame per check; the frame and its parts get object names ("etat", "titre",
// "detail", "bouton") that tests look up.
QWidget* AssistantVue::ligne(const Verif& v)
{
    auto* cadre = new CadreArrondi(Style::opacite(Color::vkrText, 0.05), Qt::transparent, 9, m_contenu);
    cadre->setObjectName(QStringLiteral("verif-") + v.id);
    auto* rangee = new QHBoxLayout(cadre);
    rangee->setContentsMargins(10, 10, 10, 10);
    rangee->setSpacing(10);
    // Top alignment keeps the state symbol beside the title when the detail wraps over several
    // lines.
    rangee->setAlignment(Qt::AlignTop);
    QLabel* etat = pictogramme(symbole(v.etat), couleur(v.etat), 18, cadre);
    etat->setObjectName(QStringLiteral("etat"));
    rangee->addWidget(etat, 0, Qt::AlignTop);

    auto* textes = new QVBoxLayout;
    textes->setSpacing(3);
    QLabel* titre = paragraphe(v.titre, Style::police(13, QFont::DemiBold), Color::vkrText, cadre);
    titre->setObjectName(QStringLiteral("titre"));
    QLabel* detail = paragraphe(v.detail, Style::police(12), Color::vkrMuted, cadre);
    detail->setObjectName(QStringLiteral("detail"));
    textes->addWidget(titre);
    textes->addWidget(detail);
    if (v.aUnBouton()) {
        auto* bouton = new QPushButton(*v.bouton, cadre);
        bouton->setObjectName(QStringLiteral("bouton"));
        bouton->setAutoDefault(false);
        bouton->setFont(Style::police(11));
        // A Maximum horizontal policy keeps the button no wider than its text, and it is aligned
        // to the left.
        bouton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // The lambda holds its own copy of the check's action, so the button keeps working after a
        // refresh replaces the assistant's list.
        connect(bouton, &QPushButton::clicked, this, [action = v.action] { action(); });
        textes->addSpacing(2);
        textes->addWidget(bouton, 0, Qt::AlignLeft);
    }
    rangee->addLayout(textes, 1);
    return cadre;
}
