// Our Qt window around a hosted unit's interface.

#include "kontakt/view/fenetreunitewidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

using namespace tt;

namespace {

// An interface that remembers where it was shown.
class VueEssai final : public IAudioUnitView {
public:
    // Records every UnitViewHost handed to showView and counts closeView calls, so a test can
    // check how often the window embedded or released the view and with which title and frames;
    // preferredSize returns the size given here, which the window is expected to take.
    explicit VueEssai(QSizeF taille) : m_taille(taille) {}
    QSizeF preferredSize() const override { return m_taille; }
    void showView(const UnitViewHost& hote) override { hotes << hote; }
    void closeView() override { ++fermetures; }

    QList<UnitViewHost> hotes;
    int fermetures = 0;

private:
    QSizeF m_taille;
};

} // namespace

TEST(FenetreUnite, TitledCentredShownWithoutFocusAndKeptWhenClosed)
{
    auto vue = std::make_shared<VueEssai>(QSizeF(640, 420));
    FenetresUniteWidget fenetres;
    std::unique_ptr<IFenetreUnite> f = fenetres.ouvrir(QStringLiteral("Kontakt 8 — création des patches"), vue);
    ASSERT_TRUE(f);
    // The static_cast assumes ouvrir returns a FenetreUniteWidget behind the interface.
    auto* fenetre = static_cast<FenetreUniteWidget*>(f.get());
    // A QPointer becomes null once the widget is deleted, which lets the later checks tell a
    // hidden window from a deleted one.
    QPointer<QWidget> w = fenetre->widget();
    ASSERT_TRUE(w);

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kontakt 8 — création des patches"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->size(), QSize(640, 420));
    ASSERT_TRUE(QGuiApplication::primaryScreen());
    // Centred: the window's centre equals the primary screen's available-area centre.
    EXPECT_EQ(w->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_NE(QApplication::activeWindow(), w.data());

    // The interface went into it, told the window's title and frames.
    ASSERT_EQ(vue->hotes.size(), 1);
    EXPECT_EQ(vue->hotes[0].title, w->windowTitle());
    EXPECT_EQ(vue->hotes[0].content, QRectF(w->geometry()));
    // The frame handed to the view encloses its content rectangle.
    EXPECT_TRUE(vue->hotes[0].frame.contains(vue->hotes[0].content));
    EXPECT_NE(vue->hotes[0].nativeParent, 0u);

    // Closed: hidden, the interface out of it, the window still there.
    f->fermer();
    EXPECT_TRUE(w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(vue->fermetures, 1);
    // After pending events run, the widget still exists, so closing schedules no deletion.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w);
    // Released by its owner, once.
    f.reset();
    EXPECT_FALSE(w);
    EXPECT_EQ(vue->fermetures, 1);
}

TEST(FenetreUnite, AUnitWithoutASizeGetsADefaultWindow)
{
    // An empty QSizeF means the unit gives no size; the window must still get a non-empty one.
    auto vue = std::make_shared<VueEssai>(QSizeF());
    FenetresUniteWidget fenetres;
    std::unique_ptr<IFenetreUnite> f = fenetres.ouvrir(QStringLiteral("K"), vue);
    auto* fenetre = static_cast<FenetreUniteWidget*>(f.get());
    EXPECT_FALSE(fenetre->widget()->size().isEmpty());
    // activer leaves the window visible.
    f->activer();
    EXPECT_TRUE(fenetre->widget()->isVisible());
}
