#pragma once

// A simulated desktop with the Kontakt 8 unit installed, our windows as windows of
// that desktop, and the main thread's event loop run until a completion comes.

#include "kontakt/fenetreunite.h"
#include "kontakt/kontaktintegre.h"
#include "kontakttest.h"

#include "automation/run.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "simdesktop/simkontaktunit.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tt::test {

// Runs the main thread's events until done() holds (at most 60 s of real time).
inline bool attendre(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    QCoreApplication::processEvents();
    return true;
}

// The keys pressed (key downs) and the points clicked (button downs) so far.
inline QList<quint16> touches(const sim::SimDesktop& desk)
{
    QList<quint16> out;
    for (const sim::PostedEvent& e : desk.events())
        if (e.event.kind == EventKind::KeyDown)
            out << e.event.keyCode;
    return out;
}
inline QList<QPointF> clics(const sim::SimDesktop& desk)
{
    QList<QPointF> out;
    for (const sim::PostedEvent& e : desk.events())
        if (e.event.kind == EventKind::MouseDown)
            out << e.event.point;
    return out;
}

// The error in an exception pointer as a text ("" when none).
inline QString texteErreur(const std::exception_ptr& e)
{
    if (!e)
        return {};
    try {
        std::rethrow_exception(e);
    } catch (const KontaktIntegre::Erreur& x) {
        return x.description();
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("?");
    }
}

// Our window on the simulated desktop: a 28-point title bar over the view,
// centred on the display.
class FenetresSimulees final : public IFenetresUnite {
public:
    static constexpr double kBarre = 28;

    struct Compte {
        int ouvertes = 0;
        int activations = 0;
        int fermetures = 0;
        QStringList titres;
    };

    FenetresSimulees() { m_installees.install<IFenetresUnite>(*this); }

    std::unique_ptr<IFenetreUnite> ouvrir(const QString& titre, const std::shared_ptr<IAudioUnitView>& vue) override
    {
        const ShareableContent contenu = screen().shareableContent(true);
        const QRectF ecran = contenu.ok && !contenu.displays.isEmpty() ? contenu.displays.first().frame : QRectF(0, 0, 1920, 1080);
        const QSizeF taille = vue->preferredSize() + QSizeF(0, kBarre);
        UnitViewHost hote;
        hote.title = titre;
        hote.frame = QRectF(ecran.center() - QPointF(taille.width() / 2, taille.height() / 2), taille);
        hote.content = hote.frame.adjusted(0, kBarre, 0, 0);
        ++compte->ouvertes;
        compte->titres << titre;
        vue->showView(hote);
        return std::make_unique<Fenetre>(vue, compte);
    }

    std::shared_ptr<Compte> compte = std::make_shared<Compte>();

private:
    class Fenetre final : public IFenetreUnite {
    public:
        Fenetre(std::shared_ptr<IAudioUnitView> vue, std::shared_ptr<Compte> compte) : m_vue(std::move(vue)), m_compte(std::move(compte)) {}
        void activer() override { ++m_compte->activations; }
        void fermer() override
        {
            if (m_ouverte)
                m_vue->closeView();
            m_ouverte = false;
            ++m_compte->fermetures;
        }

    private:
        std::shared_ptr<IAudioUnitView> m_vue;
        std::shared_ptr<Compte> m_compte;
        bool m_ouverte = true;
    };

    ScopedServices m_installees;
};

struct IntegreScene {
    explicit IntegreScene(const std::function<void(sim::KontaktUnitOptions&)>& configure = {})
    {
        sim::KontaktUnitOptions options;
        // As the system's open panel of this program would read.
        options.view.dialogTitle = QStringLiteral("Open");
        if (configure)
            configure(options);
        unit = std::make_unique<sim::SimKontaktUnit>(desk, options);
    }

    // A hosted unit whose log lines are kept.
    std::shared_ptr<KontaktIntegre> nouvelle()
    {
        auto k = std::make_shared<KontaktIntegre>();
        k->log = [this](const QString& ligne) { logs << ligne; };
        return k;
    }

    // Opens it and waits for the end of the opening; its error, or null.
    std::exception_ptr ouvrir(KontaktIntegre& k)
    {
        bool fini = false;
        std::exception_ptr erreur;
        k.ouvrir([&](std::exception_ptr e) {
            erreur = e;
            fini = true;
            finOuverture = desk.clock().monotonicMs();
        });
        EXPECT_TRUE(attendre([&] { return fini; }));
        return erreur;
    }

    // An open hosted unit.
    std::shared_ptr<KontaktIntegre> ouverte()
    {
        std::shared_ptr<KontaktIntegre> k = nouvelle();
        const std::exception_ptr e = ouvrir(*k);
        EXPECT_FALSE(e) << texteErreur(e).toStdString();
        return k;
    }

    // An instrument file under the temporary home.
    QString nki(const QString& relatif) { return home.write(home.home(QStringLiteral("Libraries/") + relatif), "nki"); }

    qint64 now() const { return desk.clock().monotonicMs(); }
    std::shared_ptr<sim::SimKontaktView> vue() const { return unit->view(); }
    QList<quint16> touches() const { return test::touches(desk); }
    QList<QPointF> clics() const { return test::clics(desk); }

    TempHome home;
    mutable sim::SimDesktop desk;
    FenetresSimulees fenetres;
    std::unique_ptr<sim::SimKontaktUnit> unit;
    QStringList logs;
    qint64 finOuverture = -1;
};

} // namespace tt::test
