/*
 * Builds a fixed-width, window-modal dialog: a title, an intro paragraph, two side-by-side cards
 * of numbered steps (one tinted with an accent, one neutral) and a footer with a Close button. The
 * card builder hands back the first card's footer label through an out-parameter. That label, kept
 * as m_statutDeck, is the only text changed after construction: it is reloaded from
 * AutresEditeurs::statutDeck() each time the dialog is shown and each time the application becomes
 * active. Every visible string goes through a local helper that passes English, French and Spanish
 * to L.
 */
#include "ui/view/pageautresediteurs.h"

#include "ui/mespatches.h"
#include "ui/view/boutonplein.h"

#include "widgets/palette.h"
#include "widgets/style.h"
#include "platform/localisation.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A step's number in a small filled circle.
class Numero final : public QWidget {
public:
    // Stores the step number. The badge's size is fixed so that every row's circle lines up,
    // whatever the text beside it.
    Numero(int n, QWidget* parent)
        : QWidget(parent)
        , m_n(n)
    {
        setFixedSize(22, 22);
    }

protected:
    // Fills the whole 22×22 rect with a vkrLine2 ellipse, then draws the number centred over it.
    // Numbers of two or more digits must still fit inside the 22-pixel circle.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Color::vkrLine2);
        p.drawEllipse(QRectF(rect()));
        p.setPen(Color::vkrText);
        p.setFont(Style::police(12, QFont::DemiBold));
        p.drawText(rect(), Qt::AlignCenter, QString::number(m_n));
    }

private:
    int m_n;
};

// A card: tinted with its accent (or the panel colour), outlined, rounded.
class Carte final : public QWidget {
public:
    // An invalid QColor (the default-constructed QColor() passed by the second card) means the
    // card has no accent.
    Carte(const QColor& accent, QWidget* parent)
        : QWidget(parent)
        , m_accent(accent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1-pixel outline on pixel centres, so it is drawn crisp and
        // is not clipped at the widget edge.
        const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // With an accent, the outline uses the accent and the fill is that accent at 8% through
        // Style::opacite. Without one, the card falls back to vkrLine for the outline and vkrPanel
        // for the fill.
        p.setPen(QPen(m_accent.isValid() ? m_accent : Color::vkrLine, 1));
        p.setBrush(m_accent.isValid() ? Style::opacite(m_accent, 0.08) : QColor(Color::vkrPanel));
        p.drawRoundedRect(cadre, 12, 12);
    }

private:
    QColor m_accent;
};

// The card's builder: title and label, numbered steps, footer; the footer label
// is handed back.
QWidget* carte(const QString& titre, const QString& etiquette, const QColor& accent, const QStringList& etapes,
               const QString& pied, QLabel** libellePied, QWidget* parent)
{
    // The card owns its whole layout and every label. Nothing here is added to a layout; the
    // caller places the returned widget.
    auto* c = new Carte(accent, parent);
    // The 280-pixel minimum keeps both cards at least that tall. The Expanding horizontal policy
    // lets them share the row's width.
    c->setMinimumHeight(280);
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* colonne = new QVBoxLayout(c);
    colonne->setContentsMargins(20, 20, 20, 20);
    colonne->setSpacing(14);

    auto* entete = new QHBoxLayout;
    entete->addWidget(Style::texte(titre, Style::police(17, QFont::DemiBold), Color::vkrText, c));
    entete->addStretch(1);
    // The tag on the right of the title takes the accent colour, or vkrMuted when the accent is
    // invalid.
    entete->addWidget(Style::texte(etiquette, Style::police(12), accent.isValid() ? accent : Color::vkrMuted, c));
    colonne->addLayout(entete);

    // Steps are numbered from 1 in list order. For example, a three-entry list gives badges 1, 2
    // and 3, each beside its word-wrapped text, both aligned to the top.
    for (int i = 0; i < etapes.size(); ++i) {
        auto* rangee = new QHBoxLayout;
        rangee->setSpacing(10);
        rangee->addWidget(new Numero(i + 1, c), 0, Qt::AlignTop);
        auto* texte = Style::texte(etapes.at(i), Style::police(14), Color::vkrText, c);
        texte->setWordWrap(true);
        rangee->addWidget(texte, 1, Qt::AlignTop);
        colonne->addLayout(rangee);
    }
    colonne->addSpacing(8);
    // The stretch after the steps pushes the footer to the bottom of the card. Because of it,
    // footers of cards with different step counts still sit at the same height when the cards are
    // stretched to the same size.
    colonne->addStretch(1);
    auto* bas = Style::texte(pied, Style::police(12.5), Color::vkrMuted, c);
    bas->setWordWrap(true);
    colonne->addWidget(bas);
    // libellePied may be null, as for the second card; only a non-null pointer receives the footer
    // label.
    if (libellePied)
        *libellePied = bas;
    return c;
}

// Converts each UTF-8 literal to QString and passes the English, French and Spanish texts, in that
// order, to L.
QString l(const char* en, const char* fr, const char* es)
{
    return L(QString::fromUtf8(en), QString::fromUtf8(fr), QString::fromUtf8(es));
}

} // namespace

PageAutresEditeurs::PageAutresEditeurs(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PageAutresEditeurs"));
    setWindowTitle(l("Other developers", "Autres éditeurs", "Otros desarrolladores"));
    // Window-modal: the dialog blocks input only to its parent window, not to the whole
    // application.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(860);
    Style::colorer(this, Color::vkrText);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(28, 28, 28, 28);
    colonne->setSpacing(18);

    auto* titre = Style::texte(l("Other developers: create the patches in Logic", "Autres éditeurs : créez les patches dans Logic",
                                 "Otros desarrolladores: cree los patches en Logic"),
                               Style::police(22, QFont::DemiBold), Color::vkrText, this);
    titre->setObjectName(QStringLiteral("titre"));
    colonne->addWidget(titre);

    auto* intro = Style::texte(
        l("Template can’t read some players (VSL, UVI…). Create each patch once in Logic: as soon as it is saved, it "
          "appears in step 2 when you come back to Template.",
          "Template ne sait pas lire certains lecteurs (VSL, UVI…). Créez chaque patch une fois dans Logic : dès qu’il "
          "est enregistré, il apparaît à l’étape 2 quand vous revenez dans Template.",
          "Template no puede leer algunos reproductores (VSL, UVI…). Cree cada patch una vez en Logic: en cuanto se "
          "guarda, aparece en el paso 2 al volver a Template."),
        Style::police(14), Color::vkrMuted, this);
    intro->setWordWrap(true);
    colonne->addWidget(intro);

    auto* cartes = new QHBoxLayout;
    cartes->setSpacing(18);
    // The first card is the only one given &m_statutDeck. Its footer starts with the current
    // AutresEditeurs::statutDeck() text, and later refreshes rewrite that same label.
    cartes->addWidget(carte(l("With TesmoraDeck", "Avec TesmoraDeck", "Con TesmoraDeck"),
                            l("fastest", "le plus rapide", "lo más rápido"), QColor(10, 132, 255),
                            {l("Load the instrument on a Logic track.", "Chargez l’instrument sur une piste de Logic.",
                               "Cargue el instrumento en una pista de Logic."),
                             l("In Deck: Capture Sounds.", "Dans Deck : Capturer les sons en patches.",
                               "En Deck: Capturar los sonidos en patches."),
                             l("Deck saves the patch with its articulations and delays.",
                               "Deck enregistre le patch avec ses articulations et ses délais.",
                               "Deck guarda el patch con sus articulaciones y retardos.")},
                            AutresEditeurs::statutDeck(), &m_statutDeck, this),
                      1, Qt::AlignTop);
    // The second card passes an invalid QColor, so it is drawn neutral, and nullptr, so its fixed
    // footer is never stored.
    cartes->addWidget(
        carte(l("Without Deck", "Sans Deck", "Sin Deck"), l("in Logic alone", "dans Logic seul", "solo en Logic"), QColor(),
              {l("Load the instrument on a track and set its articulations.",
                 "Chargez l’instrument sur une piste et réglez ses articulations.",
                 "Cargue el instrumento en una pista y ajuste sus articulaciones."),
               l("Logic 13: right-click the track header › Save as Patch.\nLogic 12: Save button at the bottom of the "
                 "Library.",
                 "Logic 13 : clic droit sur l’en-tête de piste › Enregistrer comme patch.\nLogic 12 : bouton Enregistrer "
                 "en bas de la Bibliothèque.",
                 "Logic 13: clic derecho en la cabecera de pista › Guardar como patch.\nLogic 12: botón Guardar en la "
                 "parte inferior de la Biblioteca."),
               l("Keep the suggested name and confirm.", "Gardez le nom proposé et validez.",
                 "Conserve el nombre propuesto y confirme.")},
              l("Logic 12 or 13", "Logic 12 ou 13", "Logic 12 o 13"), nullptr, this),
        1, Qt::AlignTop);
    colonne->addLayout(cartes);
    // This must run after the first carte() call, because m_statutDeck is null until that call
    // fills it.
    m_statutDeck->setObjectName(QStringLiteral("statutDeck"));

    auto* pied = new QHBoxLayout;
    pied->addWidget(Style::texte(l("Template checks your Library each time you come back to it.",
                                   "Template vérifie votre Bibliothèque à chaque retour dans l’appli.",
                                   "Template revisa su Biblioteca cada vez que vuelve a la app."),
                                 Style::police(12), Color::vkrMuted, this));
    pied->addStretch(1);
    m_fermer = new BoutonPlein(Style::police(14, QFont::DemiBold), 8, this);
    m_fermer->setObjectName(QStringLiteral("fermer"));
    m_fermer->setTexte(l("Close", "Fermer", "Cerrar"));
    m_fermer->setCouleurs(Color::vkrButton, Color::vkrText);
    m_fermer->setContour(Color::vkrLine2);
    m_fermer->setMarges(22);
    m_fermer->setFixedHeight(38);
    // Close rejects the dialog, which is the same result Escape gives a QDialog.
    connect(m_fermer, &QAbstractButton::clicked, this, &QDialog::reject);
    pied->addWidget(m_fermer);
    colonne->addLayout(pied);

    // The status again whenever the application comes back to the front.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // qobject_cast yields null when the application instance is not a QGuiApplication; then no
        // refresh on activation is wired. Passing this as context drops the connection when the
        // dialog is destroyed.
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState etat) {
            if (etat == Qt::ApplicationActive)
                m_statutDeck->setText(AutresEditeurs::statutDeck());
        });
    }
}

void PageAutresEditeurs::showEvent(QShowEvent* event)
{
    // The status is reloaded before the base class shows the dialog, so the card never first
    // appears with text left over from an earlier opening.
    m_statutDeck->setText(AutresEditeurs::statutDeck());
    QDialog::showEvent(event);
}

// The dialog fills its whole rect with vkrBg itself instead of relying on the style's window
// background.
void PageAutresEditeurs::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Color::vkrBg);
}
