/*
 * Draws the overlay's panels as frameless, always-on-top tool windows: a symbol, a title, and a
 * subtitle for the Travail kind only, on a rounded background. FabriquePanneauxQt::montrer builds
 * the window, sizes and places it with placer, shows it and wraps it in a PanneauQt. Destroying
 * that handle hides the window, then frees it, so a panel stays up exactly as long as the returned
 * IPanneau lives.
 */
#include "state/view/panneauhud.h"

#include "widgets/palette.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kMarge = 16;
constexpr int kEspacement = 10;
constexpr int kRayon = 12;
constexpr int kTailleSymbole = 20;

// Makes a label with a pixel-sized font and a colour; plain text shows markup characters in a
// title literally.
QLabel* texte(const QString& contenu, int taille, bool gras, const QColor& couleur, QWidget* parent)
{
    auto* label = new QLabel(contenu, parent);
    QFont police = label->font();
    police.setPixelSize(taille);
    police.setBold(gras);
    label->setFont(police);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, couleur);
    label->setPalette(palette);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Hides the panel, then lets it go.
class PanneauQt final : public IPanneau {
public:
    explicit PanneauQt(std::unique_ptr<PanneauHud> fenetre) : m_fenetre(std::move(fenetre)) {}
    ~PanneauQt() override { m_fenetre->hide(); }

private:
    std::unique_ptr<PanneauHud> m_fenetre;
};

} // namespace

PanneauHud::PanneauHud(const ContenuPanneau& contenu)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint)
    , m_contenu(contenu)
{
    setObjectName(contenu.genre == ContenuPanneau::Genre::Travail ? QStringLiteral("hudTravail")
                                                                  : QStringLiteral("hudConsigne"));
    // These attributes back up the window flags, so the panel neither takes focus from the window
    // beneath nor catches its clicks.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(kMarge, kMarge, kMarge, kMarge);
    rangee->setSpacing(kEspacement);
    // The window's size then follows the layout's size hint, which placer reads through size()
    // after adjustSize.
    rangee->setSizeConstraint(QLayout::SetFixedSize);

    auto* icone = new QLabel(this);
    icone->setObjectName(QStringLiteral("symbole"));
    // Drawn at the widget's device pixel ratio so the symbol stays sharp on dense screens.
    icone->setPixmap(symbole(contenu.genre, kTailleSymbole, devicePixelRatioF()));
    rangee->addWidget(icone, 0, Qt::AlignVCenter);

    auto* titre = texte(contenu.titre, 15, true, Color::vkrText, this);
    titre->setObjectName(QStringLiteral("titre"));
    if (contenu.genre == ContenuPanneau::Genre::Travail) {
        auto* colonne = new QVBoxLayout;
        colonne->setSpacing(2);
        colonne->addWidget(titre);
        auto* sousTitre = texte(contenu.sousTitre, 12, false, Color::vkrMuted, this);
        sousTitre->setObjectName(QStringLiteral("sousTitre"));
        colonne->addWidget(sousTitre);
        rangee->addLayout(colonne);
    } else {
        rangee->addWidget(titre, 0, Qt::AlignVCenter);
    }
}

void PanneauHud::placer()
{
    adjustSize();
    QPointF origine(0, 0);
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        origine = Hud::origine(m_contenu.genre, ecran->availableGeometry(), size());
    move(origine.toPoint());
}

void PanneauHud::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Color::vkrPanel);
    p.drawRoundedRect(QRectF(rect()), kRayon, kRayon);
}

QPixmap PanneauHud::symbole(ContenuPanneau::Genre genre, int taille, qreal ratio)
{
    // The pixmap holds taille × ratio device pixels but reports taille logical units: taille 20 at
    // ratio 2 gives 40×40 pixels drawn as 20 points.
    QPixmap pixmap(QSize(taille, taille) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below lies on a 20-unit grid that u scales: taille 20 gives u = 1, taille
    // 40 gives u = 2.
    const double u = taille / 20.0;
    if (genre == ContenuPanneau::Genre::Travail) {
        // A raised open hand: four fingers, the thumb and the palm.
        p.setPen(Qt::NoPen);
        p.setBrush(Color::vkrAmber);
        const double doigts[4][2] = {{5.0, 4.0}, {8.2, 1.5}, {11.4, 2.0}, {14.6, 4.5}};
        for (const auto& d : doigts)
            p.drawRoundedRect(QRectF(d[0] * u, d[1] * u, 2.6 * u, 11 * u), 1.3 * u, 1.3 * u);
        QPainterPath pouce;
        pouce.addRoundedRect(QRectF(0, 0, 2.6 * u, 8 * u), 1.3 * u, 1.3 * u);
        p.save();
        // The thumb is drawn about its own origin, then moved and turned; save and restore keep
        // that transform off the palm drawn next.
        p.translate(2.2 * u, 9.5 * u);
        p.rotate(-35);
        p.drawPath(pouce);
        p.restore();
        p.drawRoundedRect(QRectF(5.0 * u, 9.0 * u, 12.2 * u, 10.5 * u), 4 * u, 4 * u);
    } else {
        // Two windows, one over the other.
        QPen trait(Color::vkrAmber, 1.8 * u);
        p.setPen(trait);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(6 * u, 2.5 * u, 12 * u, 10 * u), 2 * u, 2 * u);
        // The front window is filled with the panel colour, so it hides the part of the back
        // window it overlaps.
        p.setBrush(Color::vkrPanel);
        p.drawRoundedRect(QRectF(2 * u, 7.5 * u, 12 * u, 10 * u), 2 * u, 2 * u);
    }
    return pixmap;
}

std::unique_ptr<IPanneau> FabriquePanneauxQt::montrer(const ContenuPanneau& contenu)
{
    auto fenetre = std::make_unique<PanneauHud>(contenu);
    fenetre->placer();
    fenetre->show();
    fenetre->raise();
    // The window's ownership moves into the returned handle.
    return std::make_unique<PanneauQt>(std::move(fenetre));
}
