/*
 * Hosts a unit's view in a Qt top-level window: the constructor sizes, centres and shows the
 * window, then hands the view its frames and native handle; fermer, also run by the destructor,
 * closes the view once and then the window.
 */
#include "kontakt/view/fenetreunitewidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace tt {

namespace {

// What a unit that states no size gets.
const QSize kTailleParDefaut(1000, 650);

} // namespace

FenetreUniteWidget::FenetreUniteWidget(const QString& titre, std::shared_ptr<IAudioUnitView> vue)
    : m_fenetre(std::make_unique<QWidget>(nullptr, Qt::Window))
    , m_vue(std::move(vue))
{
    QWidget& w = *m_fenetre;
    w.setWindowTitle(titre);
    // m_fenetre's unique_ptr owns the widget, so closing must only hide it, never delete it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.setAttribute(Qt::WA_ShowWithoutActivating, true);
    // With no view, or a preferred size of zero or negative width or height, the window gets the
    // 1000×650 default.
    const QSize voulue = m_vue ? m_vue->preferredSize().toSize() : QSize();
    w.resize(voulue.isEmpty() ? kTailleParDefaut : voulue);
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        w.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, w.size(), ecran->availableGeometry()));
    w.show();
    if (m_vue) {
        UnitViewHost hote;
        hote.title = titre;
        hote.frame = QRectF(w.frameGeometry());
        hote.content = QRectF(w.geometry());
        hote.nativeParent = static_cast<quintptr>(w.winId());
        m_vue->showView(hote);
        m_vueMontree = true;
    }
}

FenetreUniteWidget::~FenetreUniteWidget()
{
    fermer();
}

void FenetreUniteWidget::activer()
{
    m_fenetre->raise();
    m_fenetre->activateWindow();
}

void FenetreUniteWidget::fermer()
{
    // The flag makes closeView run at most once, whether fermer is called directly, again, or from
    // the destructor, and never for a view that was not shown.
    if (m_vueMontree) {
        m_vue->closeView();
        m_vueMontree = false;
    }
    m_fenetre->close();
}

std::unique_ptr<IFenetreUnite> FenetresUniteWidget::ouvrir(const QString& titre, const std::shared_ptr<IAudioUnitView>& vue)
{
    return std::make_unique<FenetreUniteWidget>(titre, vue);
}

} // namespace tt
