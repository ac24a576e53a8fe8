// Logic's track icon picker opened and closed again by the organiser on the
// simulated Logic: the dump written by the first call only, Escape every time,
// and the mixer raised again by a job that runs after a cancellation too.

#include "scene.h"

#include "platform/jsonfile.h"
#include "platform/roots.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

const QString kMenu = QStringLiteral("Track > Assign Track Icon…");

// Logic in front with its mixer pane shown and held by the organiser, whose
// raises are counted.
struct Icones : test::OrganiserScene {
    sim::NodePtr pane;
    int raises = 0;

    Icones()
    {
        desk.setFrontmost(logic.pid());
        pane = logic.showMixerPane();
        pane->settable.insert(ax::Main);
        pane->actions.insert(ax::Raise, [this](sim::Node&) {
            ++raises;
            return AxStatus::Success;
        });
        o.mixer = sim::handle(pane);
    }

    static QString dump() { return joinPath(KontaktResaver::debugDir(), QStringLiteral("icones.txt")); }
    QList<quint16> echaps() const
    {
        QList<quint16> out;
        for (const auto& [code, pid] : touches())
            if (code == keys::Escape && pid == logic.pid())
                out << code;
        return out;
    }
    int demandes() const { return int(logic.pressed().count(kMenu)); }
    // One call, its re-raise job joined: the virtual time it took.
    qint64 appel(int index)
    {
        const qint64 avant = desk.clock().monotonicMs();
        o.applyIcon(index);
        o.joindreRelevements();
        return desk.clock().monotonicMs() - avant;
    }
};

} // namespace

TEST(OrganiserIcon, TheFirstCallDumpsWhatThePickerShowsTheSecondOnlyClosesIt)
{
    Icones s;
    // Beside the picker: a plug-in window at a frame with fractions, a mixer
    // window (left out, as the tracks window is) and a menu of the application.
    s.logic.addPluginWindow(QStringLiteral("Violons"), QRectF(10.7, 20.2, 300.9, 200.5));
    s.desk.addWindow(s.logic.app(), sim::El(QStringLiteral("AXWindow"))
                                        .title(QStringLiteral("Essai - Table de mixage"))
                                        .subrole(QStringLiteral("AXStandardWindow"))
                                        .frame({0, 500, 900, 300}));
    {
        std::lock_guard lock(s.desk.mutex());
        s.logic.app().element->add(sim::El(QStringLiteral("AXMenu")).frame({5, 6, 70, 80}));
    }

    const qint64 premier = s.appel(12);
    QByteArray octets;
    ASSERT_EQ(readFileBytes(Icones::dump(), &octets), ReadOutcome::Ok);
    EXPECT_FALSE(octets.endsWith('\n'));
    const QStringList lignes = QString::fromUtf8(octets).split(QLatin1Char('\n'));
    ASSERT_GE(lignes.size(), 3);
    EXPECT_EQ(lignes.at(0), QStringLiteral("icône voulue : 12"));
    QStringList fenetres;
    for (const AxElement& w : s.o.windows())
        fenetres << str(w, ax::Title) + QLatin1Char('/') + str(w, ax::Subrole);
    EXPECT_EQ(lignes.at(1), QStringLiteral("fenêtres : ") + fenetres.join(QStringLiteral(", ")));
    EXPECT_TRUE(lignes.at(1).contains(QStringLiteral("Essai - Table de mixage/AXStandardWindow"))) << lignes.at(1).toStdString();
    // The picker, the plug-in window, the application's menu.
    EXPECT_EQ(lignes.at(2), QStringLiteral("éléments relevés : 3"));
    EXPECT_TRUE(lignes.at(3).startsWith(QStringLiteral("AXPopover ["))) << lignes.at(3).toStdString();
    const QStringList boutons = lignes.filter(QStringLiteral(" id=icone."));
    ASSERT_EQ(boutons.size(), 48);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^AXButton \\[\\d+,\\d+ 32×32\\]  id=icone\\.0$")).match(boutons.first()).hasMatch())
        << boutons.first().toStdString();
    EXPECT_TRUE(lignes.contains(QStringLiteral("AXMenu [5,6 70×80]  id="))) << octets.toStdString();
    EXPECT_FALSE(lignes.filter(QStringLiteral("AXWindow [10,20 300×200] Violons")).isEmpty()) << octets.toStdString();
    EXPECT_TRUE(lignes.filter(QStringLiteral("Table de mixage")).size() == 1) << "only in the windows line";
    EXPECT_EQ(s.textes(), QStringList{QStringLiteral("sélecteur d'icônes relevé (%1 éléments) → diagnostic/icones.txt")
                                          .arg(lignes.size())});
    // Escape to Logic in front, the picker closed, no icon clicked; the mixer
    // made main and raised once.
    EXPECT_EQ(s.echaps().size(), 1);
    EXPECT_EQ(s.logic.iconPicker(), nullptr);
    EXPECT_EQ(s.demandes(), 1);
    EXPECT_EQ(s.raises, 1);
    EXPECT_EQ(s.pane->get(ax::Main), AxValue(true));

    // The second call: no dump, 0.6 s less, Escape and the raise all the same.
    QFile::remove(Icones::dump());
    s.lignes.clear();
    const qint64 second = s.appel(3);
    EXPECT_FALSE(QFile::exists(Icones::dump()));
    EXPECT_TRUE(s.textes().isEmpty());
    EXPECT_EQ(premier - second, 600);
    EXPECT_EQ(s.echaps().size(), 2);
    EXPECT_EQ(s.demandes(), 2);
    EXPECT_EQ(s.logic.iconPicker(), nullptr);
    EXPECT_EQ(s.raises, 2);
}

TEST(OrganiserIcon, EveryWayOutButNoIconRaisesTheMixerAgain)
{
    const struct {
        const char* cas;
        int index;
        bool sansMenu;
        std::optional<std::chrono::milliseconds> annulation;
        QString fin;
        int raises;
        bool ecrit;     // the dump
        bool ouvert;    // the picker left open
    } cases[] = {
        {"no icon", -1, false, std::nullopt, {}, 0, false, false},
        {"menu item missing", 4, true, std::nullopt, {}, 1, false, false},
        {"cancelled while the picker opens", 4, false, 700ms, QStringLiteral("cancelled"), 1, false, true},
        {"cancelled before Escape", 4, false, 1700ms, QStringLiteral("cancelled"), 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cas);
        Icones s;
        if (c.sansMenu)
            s.logic.item({s.logic.L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista")),
                          s.logic.L3(QStringLiteral("Attribuer une icône de piste…"), QStringLiteral("Assign Track Icon…"),
                                     QStringLiteral("Asignar icono de pista…"))})
                ->detach();
        if (c.annulation)
            s.desk.clock().schedule(*c.annulation, [&] { s.o.task.cancel(); });
        EXPECT_EQ(test::fin([&] { s.o.applyIcon(c.index); }), c.fin);
        s.o.joindreRelevements();
        EXPECT_EQ(s.raises, c.raises);
        EXPECT_TRUE(s.echaps().isEmpty());
        EXPECT_EQ(QFile::exists(Icones::dump()), c.ecrit);
        EXPECT_EQ(s.logic.iconPicker() != nullptr, c.ouvert);
        if (c.index < 0) {
            EXPECT_TRUE(s.logic.pressed().isEmpty());
            EXPECT_TRUE(s.desk.events().isEmpty());
            EXPECT_EQ(s.desk.clock().monotonicMs(), 0);
        }
        if (c.sansMenu) {
            EXPECT_EQ(s.textes(), QStringList{QStringLiteral("menu introuvable : Piste › Attribuer une icône de piste…")});
        }
    }
}
