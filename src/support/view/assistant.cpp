/*
 * Keeps one shared Assistant holding the latest rows and the window that shows them. montrer and
 * montrerSiNecessaire refresh the rows from Verifications::toutes() and then open a non-modal,
 * fixed-size window. The window is built once, centred on the primary screen, and holds an
 * AssistantVue. While it stays visible, a chain of clock ticks refreshes the rows every
 * kIntervalle and emits change(). m_cycle numbers each chain, so a tick left over from an ended
 * chain does nothing.
 */
#include "support/view/assistant.h"

#include "support/view/assistantvue.h"

#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/registry.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The window: its content is the view; closing it only hides it.
class FenetreAssistant final : public QDialog {
public:
    explicit FenetreAssistant(Assistant& assistant)
    {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setWindowTitle(Assistant::titre());
        setFixedSize(Assistant::kLargeur, Assistant::kHauteur);
        setModal(false);
        auto* mise = new QVBoxLayout(this);
        mise->setContentsMargins(0, 0, 0, 0);
        mise->addWidget(new AssistantVue(assistant, this));
    }
};

} // namespace

Assistant::Assistant() = default;

Assistant::~Assistant()
{
    // The window has no Qt parent, so the Assistant deletes it itself. The pointer is null when
    // the window was never built or is already gone.
    delete m_fenetre.data();
}

Assistant& Assistant::shared()
{
    // An Assistant installed in the registry takes precedence; otherwise a process-wide one is
    // created on first use and never freed.
    if (Assistant* installe = tt::registry().peek<Assistant>())
        return *installe;
    // The process's own lives as long as the process (its window with it).
    static Assistant* const propre = new Assistant;
    return *propre;
}

QString Assistant::titre()
{
    return L(QStringLiteral("Check my setup"), QStringLiteral("Vérifier ma configuration"),
             QStringLiteral("Comprobar mi configuración"));
}

void Assistant::rafraichir()
{
    m_verifs = Verifications::toutes();
    Q_EMIT change();
}

void Assistant::montrer()
{
    Assistant& a = shared();
    a.rafraichir();
    a.afficher();
}

void Assistant::montrerSiNecessaire()
{
    Assistant& a = shared();
    a.rafraichir();
    // The window opens on the very first call, or whenever a row is blocking. The seen flag is set
    // afterwards in both cases.
    if (!tt::Defaults::boolValue(kCleVu, false) || a.bloquants() != 0)
        montrer();
    tt::Defaults::setValue(kCleVu, true);
}

void Assistant::fermer()
{
    Assistant& a = shared();
    if (a.m_fenetre)
        a.m_fenetre->hide();
    // The pending tick belongs to a cycle that is over.
    ++a.m_cycle;
    a.m_minuteur = false;
}

void Assistant::aide()
{
    if (m_aide)
        m_aide();
}

void Assistant::ecrireSupport()
{
    if (m_ecrireSupport)
        m_ecrireSupport();
}

void Assistant::afficher()
{
    if (!m_fenetre) {
        auto* fenetre = new FenetreAssistant(*this);
        if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
            const QRect zone = ecran->availableGeometry();
            fenetre->move(zone.center() - QPoint(kLargeur / 2, kHauteur / 2));
        }
        m_fenetre = fenetre;
    }
    demarrerCycle();
    m_fenetre->show();
    m_fenetre->raise();
    m_fenetre->activateWindow();
}

void Assistant::demarrerCycle()
{
    // Raising the number invalidates any tick still pending from an earlier cycle. The QPointer
    // lets a tick arriving after the Assistant is destroyed do nothing.
    const quint64 cycle = ++m_cycle;
    m_minuteur = true;
    tt::clock().schedule(kIntervalle, [moi = QPointer<Assistant>(this), cycle] {
        if (moi)
            moi->tic(cycle);
    });
}

void Assistant::tic(quint64 cycle)
{
    if (cycle != m_cycle)
        return;
    // When the window was hidden by other means than fermer, the chain just stops here and
    // m_minuteur drops to false.
    if (m_fenetre && m_fenetre->isVisible()) {
        rafraichir();
        tt::clock().schedule(kIntervalle, [moi = QPointer<Assistant>(this), cycle] {
            if (moi)
                moi->tic(cycle);
        });
        return;
    }
    m_minuteur = false;
}
