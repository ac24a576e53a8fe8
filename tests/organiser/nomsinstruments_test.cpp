// The instrument tracks' names read from the simulated Logic's mixer with only its
// instrument filter on, and the filter row put back as it was.

#include "scene.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;

const QString kLigne = QStringLiteral("pistes d’instrument (table de mixage, filtre Instr) : %1");
const QString kIntrouvable = QStringLiteral("filtre « Instr » introuvable : toutes les pistes seront ouvertes");
const QList<bool> kTousAllumes(8, true);

MixerStrip audio(const QString& nom)
{
    return MixerStrip(nom, StripKind::Audio, QStringLiteral("Entrée 1"));
}

sim::SimLogic::Options filtres(QList<MixerStrip> strips, const QString& instr = QStringLiteral("Instr"))
{
    sim::SimLogic::Options options;
    options.mixer.filterRow = true;
    options.mixer.instrFilterLabel = instr;
    options.mixer.strips = std::move(strips);
    return options;
}

struct Filtres : test::OrganiserScene {
    explicit Filtres(sim::SimLogic::Options options) : test::OrganiserScene(std::move(options))
    {
        logic.showMixerPane();
    }
    std::optional<QSet<QString>> noms;
    QString lire()
    {
        return test::fin([&] { noms = o.instrumentNames(); });
    }
};

} // namespace

TEST(OrganiserInstrumentNames, OnlyTheInstrumentFilterIsOnWhileTheNamesAreReadThenEveryBoxIsPutBack)
{
    for (const QString& instr : {QStringLiteral("Inst."), QStringLiteral("Instr"), QStringLiteral("Inst")}) {
        SCOPED_TRACE(instr.toStdString());
        Filtres s(filtres({MixerStrip(QStringLiteral("Inst 1")), audio(QStringLiteral("Audio 1")),
                           MixerStrip(QStringLiteral("Aux 1"), StripKind::Aux, QStringLiteral("Bus 3")),
                           MixerStrip(QStringLiteral("Violins"))},
                          instr));
        ASSERT_EQ(s.lire(), QString());
        EXPECT_EQ(s.noms, (QSet<QString>{QStringLiteral("Inst 1"), QStringLiteral("Violins")}));
        EXPECT_EQ(s.textes(), QStringList{kLigne.arg(2)});
        // Seven boxes off, then on again; the pane lists every kind again.
        EXPECT_EQ(s.logic.mixerFilterPresses(), 14);
        EXPECT_EQ(s.logic.mixerFilters(), kTousAllumes);
        s.desk.clock().advance(s.logic.delays().command);
        EXPECT_EQ(s.logic.mixerStripGroups().size(), 4);
        // The mixer opened (1.1 s), 0.8 s, then 0.4 s.
        EXPECT_EQ(s.desk.clock().monotonicMs() - s.logic.delays().command.count(), 1100 + 800 + 400);
    }
}

TEST(OrganiserInstrumentNames, TheInstrumentFilterAloneAlreadyIsPressedNeitherWay)
{
    Filtres s(filtres({MixerStrip(QStringLiteral("Inst 1")), audio(QStringLiteral("Audio 1"))}));
    const QList<bool> seul{false, true, false, false, false, false, false, false};
    s.logic.setMixerFilters(seul);
    ASSERT_EQ(s.lire(), QString());
    EXPECT_EQ(s.noms, QSet<QString>{QStringLiteral("Inst 1")});
    EXPECT_EQ(s.logic.mixerFilterPresses(), 0);
    EXPECT_EQ(s.logic.mixerFilters(), seul);
}

TEST(OrganiserInstrumentNames, NoInstrumentStripAndTwoTracksOfOneName)
{
    {
        Filtres s(filtres({audio(QStringLiteral("Audio 1")), audio(QStringLiteral("Audio 2"))}));
        ASSERT_EQ(s.lire(), QString());
        EXPECT_FALSE(s.noms.has_value());
        EXPECT_EQ(s.textes(), QStringList{kLigne.arg(0)});
        EXPECT_EQ(s.logic.mixerFilters(), kTousAllumes);
    }
    {
        Filtres s(filtres({MixerStrip(QStringLiteral("Inst 1")), MixerStrip(QStringLiteral("Inst 1")), audio(QStringLiteral("Audio 1"))}));
        ASSERT_EQ(s.lire(), QString());
        EXPECT_EQ(s.noms, QSet<QString>{QStringLiteral("Inst 1")});
        EXPECT_EQ(s.textes(), QStringList{kLigne.arg(2)});
    }
}

TEST(OrganiserInstrumentNames, ARowBeyondTheFirst600ElementsIsNotFoundAndNothingIsPressed)
{
    // The walk takes the last child first: the strips area comes before the bar.
    QList<MixerStrip> strips;
    for (int i = 1; i <= 80; ++i)
        strips << MixerStrip(QStringLiteral("Inst %1").arg(i));
    Filtres s(filtres(strips));
    ASSERT_EQ(s.lire(), QString());
    EXPECT_FALSE(s.noms.has_value());
    EXPECT_EQ(s.textes(), QStringList{kIntrouvable});
    EXPECT_EQ(s.logic.mixerFilterPresses(), 0);
    // Without a row at all, the same line.
    sim::SimLogic::Options sans = filtres({MixerStrip(QStringLiteral("Inst 1"))});
    sans.mixer.filterRow = false;
    Filtres t(sans);
    ASSERT_EQ(t.lire(), QString());
    EXPECT_FALSE(t.noms.has_value());
    EXPECT_EQ(t.textes(), QStringList{kIntrouvable});
}

TEST(OrganiserInstrumentNames, ACancellationDuringTheWaitPutsEveryBoxBackAsSavedThenGoesOn)
{
    Filtres s(filtres({MixerStrip(QStringLiteral("Inst 1")), audio(QStringLiteral("Audio 1"))}));
    const QList<bool> avant{true, true, false, true, true, true, false, true};
    s.logic.setMixerFilters(avant);
    s.desk.clock().schedule(1500ms, [&] { s.o.task.cancel(); });
    EXPECT_EQ(s.lire(), QStringLiteral("cancelled"));
    EXPECT_EQ(s.desk.clock().monotonicMs(), 1500);
    EXPECT_EQ(s.logic.mixerFilters(), avant);
    EXPECT_EQ(s.logic.mixerFilterPresses(), 10);
    EXPECT_TRUE(s.textes().isEmpty());
}

TEST(OrganiserInstrumentNames, AnUnreadableStateIsSavedAsOffAndPressedBackOnlyWhenSavedOn)
{
    sim::SimLogic::Options options = filtres({MixerStrip(QStringLiteral("Inst 1")), audio(QStringLiteral("Audio 1"))});
    options.mixer.unreadableFilter = QStringLiteral("Audio");
    Filtres s(options);
    ASSERT_EQ(s.lire(), QString());
    // Audio, on but unreadable, counts as off: never pressed, its strip still listed.
    EXPECT_EQ(s.noms, (QSet<QString>{QStringLiteral("Inst 1"), QStringLiteral("Audio 1")}));
    EXPECT_EQ(s.logic.mixerFilterPresses(), 12);
    EXPECT_EQ(s.logic.mixerFilters(), kTousAllumes);
}
