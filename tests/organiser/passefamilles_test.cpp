// The family pass on the simulated Logic in virtual time: the readings gathered
// by what their tracks must become, each group selected by a click and
// Command-clicks and given its output bus, colour and group once, in the order
// of the groups' keys, and what ends it.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Lecture = ProjectOrganizer::Lecture;

namespace {

Lecture lecture(int header, const QString& name, const QString& family, int color, int bus, int stem = -2, int icon = -1)
{
    return Lecture{header, name, Classement{.family = family, .color = color, .icon = icon, .bus = bus}, stem == -2 ? bus : stem};
}

// A project of six tracks, Logic in front, its output menu listing 256 buses.
struct ScenePasse : test::OrganiserScene {
    ProjetBilan bilan;
    QStringList progression;

    ScenePasse()
    {
        desk.setFrontmost(logic.pid());
        logic.outputMenu().busCount = 256;
        logic.groupMenuScene().groups = {QStringLiteral("Cordes")};
        logic.tracks().setTracks({{.name = QStringLiteral("Violons"), .plugin = QStringLiteral("Kontakt 8")},
                                  {.name = QStringLiteral("Altos"), .plugin = QStringLiteral("Kontakt 8")},
                                  {.name = QStringLiteral("Cors"), .plugin = QStringLiteral("SINE Player")},
                                  {.name = QStringLiteral("Timbales"), .plugin = QStringLiteral("Kontakt 8")},
                                  {.name = QStringLiteral("Flûte"), .plugin = QStringLiteral("SINE Player")},
                                  {.name = QStringLiteral("Piano"), .plugin = QStringLiteral("Kontakt 8")}});
        o.progress = [this](const QString& l) { progression << l; };
    }

    // What the pass ended with: nothing, "cancelled" or the tidy error's text.
    QString appliquer(const QList<Lecture>& lectures, const QSet<int>& stemBuses, const QMap<int, QString>& labels = {})
    {
        try {
            return test::fin([&] { o.applyByFamily(lectures, stemBuses, labels, bilan); });
        } catch (const ProjetError& e) {
            return e.description();
        }
    }

    QStringList sorties() const
    {
        QStringList out;
        for (const sim::SimTracks::Track& t : logic.tracks().tracks())
            out << t.output;
        return out;
    }
    QList<int> couleurs() const
    {
        QList<int> out;
        for (const sim::SimTracks::Track& t : logic.tracks().tracks())
            out << t.color;
        return out;
    }
    QList<int> groupes() const
    {
        QList<int> out;
        for (int i = 0; i < logic.tracks().count(); ++i)
            out << logic.groupOf(i);
        return out;
    }
    QStringList familles() const
    {
        QStringList out;
        for (const QString& l : textes())
            if (l.startsWith(QStringLiteral("famille ")))
                out << l;
        return out;
    }

    // The clicks on track headers (the palette may lie over the track list), group
    // by group: a group's clicks end where the
    // modifiers are released (flags-changed events without flags for the left and
    // right Command, Shift, Option and Control keys), which must follow at once.
    QList<QList<quint64>> selections() const
    {
        const QRectF zone = logic.tracks().areaFrame();
        const QList<quint16> relache{55, 54, 56, 60, 58, 61, 59, 62};
        QList<QList<quint64>> out;
        QList<quint64> courante;
        const QList<sim::PostedEvent> events = desk.events();
        for (qsizetype i = 0; i < events.size(); ++i) {
            const InputEvent& e = events.at(i).event;
            // A header is clicked 50 points right of its left edge.
            if (e.kind == EventKind::MouseDown && zone.contains(e.point) && qAbs(e.point.x() - zone.left() - 50) < 0.5) {
                courante << events.at(i).flags;
            } else if (e.kind == EventKind::FlagsChanged && !courante.isEmpty()) {
                QList<quint16> codes;
                for (qsizetype j = i; j < events.size() && events.at(j).event.kind == EventKind::FlagsChanged; ++j) {
                    EXPECT_EQ(events.at(j).event.flags, 0u);
                    codes << events.at(j).event.keyCode;
                }
                EXPECT_EQ(codes, relache);
                out << courante;
                courante.clear();
            }
        }
        EXPECT_TRUE(courante.isEmpty()) << "clicks without the modifiers released after them";
        return out;
    }
};

constexpr quint64 kCommande = keys::CommandFlag;

} // namespace

TEST(OrganiserFamilyPass, GroupsInKeyTextOrderEachSelectedAtOnceAndSetOnce)
{
    ScenePasse s;
    s.o.busMap = {{100, 140}};
    const QList<Lecture> lectures{
        lecture(1, QStringLiteral("Violons"), QStringLiteral("cordes"), 5, 100),
        lecture(3, QStringLiteral("Cors"), QStringLiteral("cuivres"), 10, 101),
        lecture(4, QStringLiteral("Timbales"), QString(), -1, -1),
        // Another family with the same key: the same group, named after the first.
        lecture(2, QStringLiteral("Altos"), QStringLiteral("cordes graves"), 5, 100),
        lecture(5, QStringLiteral("Flûte"), QStringLiteral("bois"), 2, 103),
        // A track no longer in the list: its group is passed over without a word.
        lecture(42, QStringLiteral("Fantôme"), QStringLiteral("claviers"), 7, 102),
    };
    ASSERT_EQ(s.appliquer(lectures, {100, 101, 102}, {{100, QStringLiteral("Cordes")}, {104, QStringLiteral("Bois")}}), QString());

    // "-1|…" before "10|…" before "2|…" before "5|…"; "7|…" found no track.
    EXPECT_EQ(s.progression, (QStringList{QStringLiteral("Colour and output — others (1)"), QStringLiteral("Colour and output — cuivres (1)"),
                                          QStringLiteral("Colour and output — bois (1)"), QStringLiteral("Colour and output — cordes (2)")}));
    EXPECT_EQ(s.familles(), (QStringList{QStringLiteral("famille ? : 1 piste(s), couleur -1, Bus -1"),
                                         QStringLiteral("famille cuivres : 1 piste(s), couleur 10, Bus 101"),
                                         QStringLiteral("famille bois : 1 piste(s), couleur 2, Bus 103"),
                                         QStringLiteral("famille cordes : 2 piste(s), couleur 5, Bus 100, groupe « Cordes »")}));
    // A track alone: one plain click; a group of two: a click and a Command-click;
    // the modifiers released after each group.
    EXPECT_EQ(s.selections(), (QList<QList<quint64>>{{0}, {0}, {0}, {0, kCommande}}));
    EXPECT_EQ(s.desk.heldModifiers(), 0u);
    EXPECT_EQ(s.logic.tracks().selectedNames(), (QStringList{QStringLiteral("Violons"), QStringLiteral("Altos")}));

    // Bus 100 renumbered 140 by the stems; 103 is no stem bus and -1 asks for none.
    EXPECT_EQ(s.sorties(), (QStringList{QStringLiteral("Bus 140"), QStringLiteral("Bus 140"), QStringLiteral("Bus 101"), QString(),
                                        QString(), QString()}));
    EXPECT_EQ(s.bilan.routees, 3);
    EXPECT_EQ(s.couleurs(), (QList<int>{5, 5, 10, -1, 2, -1}));
    EXPECT_EQ(s.logic.palette(), nullptr);
    EXPECT_EQ(s.groupes(), (QList<int>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(s.bilan.groupees, 2);
    EXPECT_EQ(s.bilan.renommees, 0);
    EXPECT_TRUE(s.o.aVerifier.isEmpty());
}

TEST(OrganiserFamilyPass, WithoutAnInspectorOrItsOutputSlotTheRoutingIsSkippedAndNotCounted)
{
    const struct {
        const char* what;
        std::function<void(sim::SimLogic&)> scene;
    } cases[] = {
        {"no inspector", [](sim::SimLogic& l) { l.setInspectorShown(false); }},
        {"no output slot", [](sim::SimLogic& l) { l.outputSlot()->detach(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScenePasse s;
        c.scene(s.logic);
        ASSERT_EQ(s.appliquer({lecture(3, QStringLiteral("Cors"), QStringLiteral("cuivres"), 10, 101),
                               lecture(6, QStringLiteral("Piano"), QStringLiteral("cuivres"), 10, 101)},
                              {101}),
                  QString());
        EXPECT_EQ(s.sorties(), QStringList(6, QString()));
        EXPECT_EQ(s.bilan.routees, 0);
        // The rest of the group's settings still go on.
        EXPECT_EQ(s.couleurs(), (QList<int>{-1, -1, 10, -1, -1, 10}));
        EXPECT_EQ(s.selections(), (QList<QList<quint64>>{{0, kCommande}}));
        EXPECT_EQ(s.familles(), QStringList{QStringLiteral("famille cuivres : 2 piste(s), couleur 10, Bus 101")});
    }
}

TEST(OrganiserFamilyPass, AFailureOrACancellationEndsThePassAndTheGroupsDoneKeepTheirSettings)
{
    {
        SCOPED_TRACE("a bus the output menu does not list");
        ScenePasse s;
        s.logic.outputMenu().busCount = 64;
        const QList<Lecture> lectures{lecture(1, QStringLiteral("Violons"), QStringLiteral("cordes"), 5, 100),
                                      lecture(3, QStringLiteral("Cors"), QStringLiteral("cuivres"), 10, 11),
                                      lecture(5, QStringLiteral("Flûte"), QStringLiteral("bois"), 2, 12)};
        EXPECT_EQ(s.appliquer(lectures, {11, 12, 100}),
                  QStringLiteral("Je n’ai pas trouvé « Bus 100 » dans le menu de l’emplacement. Rien n’a été modifié sur cette tranche."));
        // "10|…" then "2|…" done, "5|…" stopped at its output: no colour, no line.
        EXPECT_EQ(s.sorties(), (QStringList{QString(), QString(), QStringLiteral("Bus 11"), QString(), QStringLiteral("Bus 12"), QString()}));
        EXPECT_EQ(s.couleurs(), (QList<int>{-1, -1, 10, -1, 2, -1}));
        EXPECT_EQ(s.bilan.routees, 2);
        EXPECT_EQ(s.familles().size(), 2);
        EXPECT_EQ(s.progression.size(), 3);
    }
    {
        SCOPED_TRACE("cancelled during the first group");
        ScenePasse s;
        // Cancelled as soon as the group is under way.
        s.o.progress = [&](const QString& l) {
            s.progression << l;
            s.o.task.cancel();
        };
        EXPECT_EQ(s.appliquer({lecture(1, QStringLiteral("Violons"), QStringLiteral("cordes"), 5, 100),
                               lecture(3, QStringLiteral("Cors"), QStringLiteral("cuivres"), 10, 101)},
                              {100, 101}),
                  QStringLiteral("cancelled"));
        EXPECT_EQ(s.progression, QStringList{QStringLiteral("Colour and output — cuivres (1)")});
        EXPECT_TRUE(s.familles().isEmpty());
        EXPECT_TRUE(s.selections().isEmpty());
        EXPECT_EQ(s.couleurs(), QList<int>(6, -1));
    }
    {
        SCOPED_TRACE("cancelled before: nothing done");
        ScenePasse s;
        s.o.task.cancel();
        EXPECT_EQ(s.appliquer({lecture(1, QStringLiteral("Violons"), QStringLiteral("cordes"), 5, 100)}, {100}), QStringLiteral("cancelled"));
        EXPECT_TRUE(s.desk.events().isEmpty());
        EXPECT_TRUE(s.progression.isEmpty());
    }
}
