/*
 * Keeps the overlay's two panels, each owned through a unique_ptr so that resetting one orders it
 * out. Panels come from the registered factory, or from a local one whose panels draw nothing, so
 * the same calls run with or without views. montrer and cacher bracket a run with the two
 * notifications, and consigne swaps the instruction panel and records its text for
 * consigneMontree.
 */
#include "state/hud.h"

#include "platform/localisation.h"
#include "platform/registry.h"
#include "platform/services.h"

namespace {

// Without views: panels are made and hidden without being drawn.
class PanneauInvisible final : public IPanneau {
};

class FabriqueInvisible final : public IFabriquePanneaux {
public:
    std::unique_ptr<IPanneau> montrer(const ContenuPanneau&) override { return std::make_unique<PanneauInvisible>(); }
};

IFabriquePanneaux& fabrique()
{
    return tt::service<IFabriquePanneaux, FabriqueInvisible>();
}

} // namespace

Hud::Hud() = default;

Hud::~Hud() = default;

Hud& Hud::shared()
{
    return tt::service<Hud, Hud>();
}

ContenuPanneau Hud::contenuTravail()
{
    return ContenuPanneau{ContenuPanneau::Genre::Travail, ::tr("Ne touchez ni à la souris ni au clavier"),
                          ::tr("TesmoraTemplate travaille. Échap pour arrêter.")};
}

ContenuPanneau Hud::contenuConsigne(const QString& texte)
{
    return ContenuPanneau{ContenuPanneau::Genre::Consigne, texte, QString()};
}

// Example: the visible screen runs from 0,0 to 1440×900 and the panel is 400×100, so the centre is
// (720, 450) and x = 520. The overlay gets y = 400, and an instruction gets y = 450 − 90 − 100 =
// 260.
QPointF Hud::origine(ContenuPanneau::Genre genre, const QRectF& ecranVisible, const QSizeF& taille)
{
    const double x = ecranVisible.center().x() - taille.width() / 2;
    if (genre == ContenuPanneau::Genre::Travail)
        return QPointF(x, ecranVisible.center().y() - taille.height() / 2);
    // The lower edge kEcartConsigne above the middle (coordinates grow downwards).
    return QPointF(x, ecranVisible.center().y() - kEcartConsigne - taille.height());
}

void Hud::montrer()
{
    tt::distributedNotifications().post(kNotification, kDebut);
    // A panel still shown goes before its replacement comes.
    m_panel.reset();
    m_panel = fabrique().montrer(contenuTravail());
}

void Hud::cacher()
{
    // fin goes out only when a montrer left a panel, so repeated cacher calls post it once.
    if (m_panel) {
        tt::distributedNotifications().post(kNotification, kFin);
        m_panel.reset();
    }
    m_panneauConsigne.reset();
    m_texteConsigne.reset();
}

void Hud::consigne(const std::optional<QString>& texte)
{
    m_panneauConsigne.reset();
    m_texteConsigne.reset();
    if (!texte)
        return;
    m_panneauConsigne = fabrique().montrer(contenuConsigne(*texte));
    m_texteConsigne = texte;
}
