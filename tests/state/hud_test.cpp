/*
 * Checks the overlay object Hud from the outside. Each show posts a start notification and puts up
 * one work panel, and hiding posts an end notification only when something was shown. Instructions
 * are a second single panel, and panel origins are computed from the visible part of the screen.
 * The fixture routes every panel through the recording panel factory and reads posted
 * notifications from the simulated desktop, while BusPrive and Ecoute start a private D-Bus daemon
 * so one test can watch the same notifications arrive as bus signals.
 */
#include "state/hud.h"

#include "fakes.h"

#include "platform/localisation.h"
#include "platform/notifications.h"
#include "simdesktop/simdesktop.h"
#include "support/guards.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Notes = QList<QPair<QString, QString>>;
// Each entry pairs a notification name with its object, and the lists compared below are in
// posting order; the object strings are what the bus listener receives in
// TheNotificationsGoOutOnTheSessionBus.
const QPair<QString, QString> kDebut{QStringLiteral("com.brenvale.tesmora.automation"), QStringLiteral("debut")};
const QPair<QString, QString> kFin{QStringLiteral("com.brenvale.tesmora.automation"), QStringLiteral("fin")};

class HudTest : public ::testing::Test {
protected:
    // Installing the fake factory in the scope makes every panel the Hud puts up come from
    // panneaux, so panneaux.visibles counts the panels alive at any moment.
    HudTest() { scope.install<IFabriquePanneaux>(panneaux); }

    tt::sim::SimDesktop desk;
    fakes::Panneaux panneaux;
    // Declared before hud, so hud is destroyed first and releases its panels while the scope and
    // the factory whose counter they decrement still exist.
    tt::ScopedServices scope;
    Hud hud;
};

// A bus of the test's own: dbus-daemon with the session configuration, listening in
// a temporary folder. Its address stays empty when the daemon is not installed.
class BusPrive {
public:
    BusPrive()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // Returns early with adresse left empty when the daemon is not found or the temporary
        // folder could not be made; the bus test skips on that empty address.
        if (daemon.isEmpty() || !dossier.isValid())
            return;
        // --nofork keeps the daemon as this child process so kill() stops it, --print-address
        // makes it write its address as one line on standard output, and the unix:dir address puts
        // its socket in the temporary folder.
        process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                               QStringLiteral("--print-address"), QStringLiteral("--address=unix:dir=") + dossier.path()});
        // Waits until a whole line is buffered, up to 10 s per read; if a read times out the loop
        // ends and readLine may give a partial or empty line.
        while (process.waitForReadyRead(10000) && !process.canReadLine()) {
        }
        // The trailing newline is stripped so the text can be given to connectToBus as it is.
        adresse = QString::fromUtf8(process.readLine()).remove(QLatin1Char('\n'));
    }
    ~BusPrive()
    {
        // The destructor body runs before the members are destroyed, so the daemon is stopped
        // before the temporary folder holding its socket is removed.
        process.kill();
        process.waitForFinished(10000);
    }

    QTemporaryDir dossier;
    QProcess process;
    QString adresse;
};

// Listens on a bus to the automation notifications, as the sibling application does.
class Ecoute final : public QObject {
    Q_OBJECT

public:
    explicit Ecoute(const QString& adresse)
    {
        // The connection is named so that the destructor can drop exactly this connection.
        QDBusConnection bus = QDBusConnection::connectToBus(adresse, m_nom);
        // An empty service matches the signal from any sender on that path, interface and member;
        // connecte is false when the match could not be set up, and recu appends each signal's
        // string argument to objets.
        connecte = bus.connect(QString(), QStringLiteral("/com/brenvale/tesmora/automation"), Hud::kNotification,
                               tt::SessionBusNotifications::kMember, this, SLOT(recu(QString)));
    }
    ~Ecoute() override { QDBusConnection::disconnectFromBus(m_nom); }

    bool connecte = false;
    QStringList objets;

public Q_SLOTS:
    void recu(const QString& objet) { objets << objet; }

private:
    const QString m_nom = QStringLiteral("ecoute");
};

} // namespace

TEST_F(HudTest, ShowingAndHidingTellTheSiblingApplication)
{
    // The texts compared below are the French ones; the guard lasts to the end of the test.
    const tt::test::Language francais("fr");
    // Nothing shown: hiding posts nothing.
    hud.cacher();
    EXPECT_TRUE(desk.notifications().isEmpty());
    EXPECT_FALSE(hud.panneauMontre());

    hud.montrer();
    EXPECT_TRUE(hud.panneauMontre());
    // The first show posts exactly one start notification and puts up one work panel with the
    // French title and body.
    EXPECT_EQ(desk.notifications(), Notes{kDebut});
    ASSERT_EQ(panneaux.montres.size(), 1);
    EXPECT_EQ(panneaux.montres.first(),
              (ContenuPanneau{ContenuPanneau::Genre::Travail, "Ne touchez ni à la souris ni au clavier",
                              "TesmoraTemplate travaille. Échap pour arrêter."}));

    // A second show replaces the panel: one on screen.
    hud.montrer();
    // A Panneau raises visibles when made and lowers it when destroyed, so 1 here means the first
    // panel was destroyed when the second one was made.
    EXPECT_EQ(panneaux.visibles, 1);

    hud.cacher();
    EXPECT_FALSE(hud.panneauMontre());
    EXPECT_EQ(panneaux.visibles, 0);
    // Each show posts a start, even when the overlay is already shown, while the single hide posts
    // one end.
    EXPECT_EQ(desk.notifications(), (Notes{kDebut, kDebut, kFin}));
    hud.cacher();
    // The second hide, with nothing shown, adds nothing.
    EXPECT_EQ(desk.notifications().size(), 3);

    // This guard, made after the French one, is the language in effect, so contenuTravail now
    // gives the English title.
    const tt::test::Language anglais("en");
    EXPECT_EQ(Hud::contenuTravail().titre, QStringLiteral("Do not touch the mouse or the keyboard"));
}

TEST_F(HudTest, TheNotificationsGoOutOnTheSessionBus)
{
    BusPrive bus;
    if (bus.adresse.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    Ecoute ecoute(bus.adresse);
    ASSERT_TRUE(ecoute.connecte);
    tt::SessionBusNotifications notifications(bus.adresse);
    // From here the Hud's notifications go out on the private bus through this object.
    scope.install<tt::IDistributedNotifications>(notifications);

    // Hiding what is not shown posts nothing; the signals keep their order.
    hud.cacher();
    hud.montrer();
    // qWaitFor runs the event loop for up to 10 s, which lets the bus signal reach recu; the first
    // entry being debut shows the hide of nothing sent no signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ecoute.objets.isEmpty(); }, 10000));
    EXPECT_EQ(ecoute.objets, QStringList{QStringLiteral("debut")});
    hud.cacher();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecoute.objets.size() > 1; }, 10000));
    EXPECT_EQ(ecoute.objets, (QStringList{QStringLiteral("debut"), QStringLiteral("fin")}));
}

TEST_F(HudTest, WithoutABusTheOverlayShowsAndHidesAndNothingIsReported)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // The address names a socket that does not exist inside an empty folder, so no bus connection
    // can be made.
    tt::SessionBusNotifications notifications(QStringLiteral("unix:path=") + dossier.filePath(QStringLiteral("absent")));
    scope.install<tt::IDistributedNotifications>(notifications);

    // Static because the handler lambda must capture nothing to convert to a QtMessageHandler
    // function pointer.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler avant = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { messages << message; });
    hud.montrer();
    const bool montre = hud.panneauMontre();
    hud.cacher();
    hud.montrer();
    hud.cacher();
    // The previous handler is put back before the checks, so only messages logged during the shows
    // and hides are kept.
    qInstallMessageHandler(avant);

    EXPECT_TRUE(montre);
    EXPECT_FALSE(hud.panneauMontre());
    EXPECT_EQ(panneaux.visibles, 0);
    // Two shows made two panels, both gone after the last hide, and the failed bus logged no Qt
    // message.
    EXPECT_EQ(panneaux.montres.size(), 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(HudTest, OneInstructionAtATimeRemovedByHiding)
{
    // Removing when nothing shows does nothing.
    hud.consigne(std::nullopt);
    // Removing an instruction when none is shown makes no panel.
    EXPECT_TRUE(panneaux.montres.isEmpty());

    hud.consigne(QStringLiteral("Mettez Logic au premier plan"));
    hud.consigne(QStringLiteral("Affichez la fenêtre de Logic"));
    // The second instruction replaces the first: one panel remains, carrying the last text with an
    // empty body.
    EXPECT_EQ(panneaux.visibles, 1);
    EXPECT_EQ(hud.consigneMontree(), std::optional<QString>("Affichez la fenêtre de Logic"));
    EXPECT_EQ(panneaux.montres.last(),
              (ContenuPanneau{ContenuPanneau::Genre::Consigne, "Affichez la fenêtre de Logic", QString()}));

    // An empty text is still an instruction.
    hud.consigne(QString());
    // An empty QString is a value, not a removal, so the instruction panel stays up.
    EXPECT_EQ(panneaux.visibles, 1);
    hud.consigne(std::nullopt);
    EXPECT_EQ(panneaux.visibles, 0);
    EXPECT_FALSE(hud.consigneMontree());

    // Hiding the overlay removes the instruction even when the overlay was never shown,
    // and then posts nothing.
    hud.consigne(QStringLiteral("Attendez"));
    // Hiding with only an instruction up removes it; no start was posted, so no end is posted
    // either.
    hud.cacher();
    EXPECT_EQ(panneaux.visibles, 0);
    EXPECT_FALSE(hud.consigneMontree());
    EXPECT_TRUE(desk.notifications().isEmpty());
}

TEST(HudPlace, PanelsAreCentredAndTheInstructionSitsAbove)
{
    const QRectF ecran(0, 25, 1600, 975); // visible part: below the menu bar
    // Centred: x = (1600 - 400) / 2 = 600 and y = 25 + (975 - 80) / 2 = 472.5. For the
    // instruction, x = (1600 - 300) / 2 = 650, its lower edge is at 512.5 - 90 = 422.5, and its
    // top is 422.5 - 60 = 362.5.
    EXPECT_EQ(Hud::origine(ContenuPanneau::Genre::Travail, ecran, QSizeF(400, 80)), QPointF(600, 472.5));
    // Lower edge 90 points above the middle (512.5).
    EXPECT_EQ(Hud::origine(ContenuPanneau::Genre::Consigne, ecran, QSizeF(300, 60)), QPointF(650, 362.5));
}

#include "hud_test.moc"
