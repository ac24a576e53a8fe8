// The whole mixer of the simulated Logic read by the organiser through the
// positions of its horizontal scroll bar: the buses used, the strips' input buses
// and their names, in virtual time.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;

MixerStrip aux(const QString& name, const QString& input, const QString& output = {})
{
    return MixerStrip(name, StripKind::Aux, input, output, false);
}

const QString kLigne = QStringLiteral("bus utilisés dans le projet : ");

// The organiser beside the simulated mixer pane of these strips, all listed,
// narrow, out-of-view strips left out of the tree.
struct Balayage : test::OrganiserScene {
    explicit Balayage(const QList<MixerStrip>& strips)
        : OrganiserScene(scene(strips))
    {
        logic.showMixerPane();
    }
    static sim::SimLogic::Options scene(const QList<MixerStrip>& strips)
    {
        sim::SimLogic::Options opts;
        opts.mixer.strips = strips;
        opts.mixer.view = sim::SimLogic::MixerView::All;
        opts.mixer.narrow = true;
        opts.mixer.outOfViewInTree = false;
        return opts;
    }

    // The values written to the scroll bar, with the virtual time of each; then
    // written as usual.
    struct Ecrit {
        double valeur;
        qint64 atMs;
    };
    QList<Ecrit> ecrits;
    std::function<void(double)> quandEcrit;
    void espionner()
    {
        const sim::NodePtr bar = logic.mixerScrollBar();
        ASSERT_NE(bar, nullptr);
        bar->onSet = [this, original = bar->onSet](sim::Node& n, const QString& name, const AxValue& v) {
            if (const double* d = std::get_if<double>(&v); d && name == ax::Value) {
                ecrits << Ecrit{*d, desk.clock().monotonicMs()};
                if (quandEcrit)
                    quandEcrit(*d);
            }
            return original(n, name, v);
        };
    }

    ProjectOrganizer::AllStrips tout;
    QString lire()
    {
        return test::fin([&] { tout = o.scanAllStrips(); });
    }
    QStringList lignesBus() const
    {
        QStringList out;
        for (const QString& l : textes())
            if (l.startsWith(kLigne))
                out << l;
        return out;
    }
};

template <typename T>
QList<T> trie(const QSet<T>& set)
{
    QList<T> out(set.cbegin(), set.cend());
    std::sort(out.begin(), out.end());
    return out;
}

// n instrument strips "S1" … "Sn" routed to the stereo output.
QList<MixerStrip> numbered(int n)
{
    QList<MixerStrip> out;
    for (int i = 1; i <= n; ++i)
        out << MixerStrip(QStringLiteral("S%1").arg(i));
    return out;
}

} // namespace

TEST(OrganiserWholeMixer, AMixerWithoutScrollBarIsReadOnceWithItsBusesInputsAndNames)
{
    MixerStrip violons(QStringLiteral("Violons"), StripKind::Instrument, QStringLiteral("Kontakt 8"), QStringLiteral("Bus 12"));
    const QList<MixerStrip> strips{violons, aux(QStringLiteral("Rev"), QStringLiteral("Bus 3"), QStringLiteral("Bus 3")),
                                   MixerStrip(QStringLiteral("Audio 1"), StripKind::Audio, QStringLiteral("Entrée 1"))};
    Balayage s(strips);
    ASSERT_EQ(s.logic.mixerScrollBar(), nullptr);
    EXPECT_EQ(s.lire(), QString());
    // A bus on a strip's input and output counts once and maps the strip; an
    // output bus alone counts; an input that is no bus and the stereo output give
    // the name only.
    EXPECT_EQ(trie(s.tout.used), (QList<int>{3, 12}));
    EXPECT_EQ(s.tout.inputs, (QMap<QString, int>{{QStringLiteral("Rev"), 3}}));
    EXPECT_EQ(trie(s.tout.names), (QList<QString>{QStringLiteral("Audio 1"), QStringLiteral("Rev"), QStringLiteral("Violons")}));
    EXPECT_EQ(s.lignesBus(), QStringList{kLigne + QStringLiteral("3 12")});
    EXPECT_EQ(s.textes().last(), kLigne + QStringLiteral("3 12"));
    EXPECT_FALSE(s.o.mixer.isNull());

    // No bus anywhere: nothing after the colon and its blank.
    Balayage vide({QStringLiteral("Violons"), MixerStrip(QStringLiteral("Audio 1"), StripKind::Audio, QStringLiteral("Entrée 1"))});
    EXPECT_EQ(vide.lire(), QString());
    EXPECT_TRUE(vide.tout.used.isEmpty());
    EXPECT_TRUE(vide.tout.inputs.isEmpty());
    EXPECT_EQ(vide.lignesBus(), QStringList{kLigne});
}

TEST(OrganiserWholeMixer, TheBarIsSetToTwentyOnePositionsAQuarterSecondApartThenPutBackAndEveryStripIsRead)
{
    // Two strips named Dup at both ends: only the scroll brings the second in view.
    QList<MixerStrip> strips = numbered(40);
    strips.prepend(aux(QStringLiteral("Dup"), QStringLiteral("Bus 5")));
    strips.append(aux(QStringLiteral("Dup"), QStringLiteral("Bus 6"), QStringLiteral("Bus 110")));
    for (const bool lisible : {true, false}) {
        SCOPED_TRACE(lisible ? "the bar's value read" : "the bar's value unreadable");
        Balayage s(strips);
        s.logic.scrollMixerTo(300);
        const double avant = 300 / s.logic.mixerMaxOffset();
        s.espionner();
        if (!lisible)
            s.logic.mixerScrollBar()->attrs.remove(ax::Value);
        EXPECT_EQ(s.lire(), QString());

        ASSERT_EQ(s.ecrits.size(), 22);
        const qint64 debut = s.ecrits.first().atMs;
        for (int k = 0; k <= 20; ++k) {
            EXPECT_DOUBLE_EQ(s.ecrits.at(k).valeur, k / 20.0) << k;
            EXPECT_EQ(s.ecrits.at(k).atMs, debut + 250 * k) << k;
        }
        // Put back at once after the last reading (0 when it could not be read).
        EXPECT_DOUBLE_EQ(s.ecrits.last().valeur, lisible ? avant : 0.0);
        EXPECT_EQ(s.ecrits.last().atMs, debut + 250 * 21);
        EXPECT_EQ(s.desk.clock().monotonicMs(), debut + 250 * 21);
        s.desk.clock().advance(s.logic.delays().scroll);
        EXPECT_EQ(s.logic.mixerOffset(), lisible ? 300 : 0);

        // The last Dup read is the one on Bus 6; both buses are used.
        EXPECT_EQ(s.tout.inputs, (QMap<QString, int>{{QStringLiteral("Dup"), 6}}));
        EXPECT_EQ(trie(s.tout.used), (QList<int>{5, 6, 110}));
        EXPECT_EQ(s.tout.names.size(), 41);
        EXPECT_TRUE(s.tout.names.contains(QStringLiteral("S1")) && s.tout.names.contains(QStringLiteral("S40")));
        EXPECT_EQ(s.lignesBus(), QStringList{kLigne + QStringLiteral("5 6 110")});
    }
}

TEST(OrganiserWholeMixer, ACancellationLeavesTheBarWhereItWasSetAndLogsNothing)
{
    Balayage s(numbered(40));
    s.espionner();
    s.quandEcrit = [&](double v) {
        if (v == 0.25)
            s.desk.clock().schedule(100ms, [&] { s.o.task.cancel(); });
    };
    EXPECT_EQ(s.lire(), QStringLiteral("cancelled"));
    ASSERT_EQ(s.ecrits.size(), 6);
    EXPECT_EQ(s.ecrits.last().valeur, 0.25);
    s.desk.clock().advance(1s);
    EXPECT_EQ(s.logic.mixerOffset(), 0.25 * s.logic.mixerMaxOffset());
    EXPECT_TRUE(s.lignesBus().isEmpty());
}
