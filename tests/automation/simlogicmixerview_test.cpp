// The simulated Logic's mixer strips out of view without their slot buttons, read
// through the automation layer only.

#include "automation/axlecture.h"

#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;
using Language = sim::SimLogic::Language;

// The labels of a strip's plain buttons (its slots and its open button), read
// from the pane the automation sees; none when the strip is not listed.
std::optional<QStringList> slotButtons(const sim::SimLogic& logic, const QString& strip)
{
    const sim::NodePtr field = logic.mixerNameField(strip);
    if (!field)
        return std::nullopt;
    QStringList out;
    for (const AxElement& c : kids(sim::handle(field->parent.lock())))
        if (str(c, ax::Role) == QLatin1String("AXButton") && str(c, ax::Subrole).isEmpty())
            out << str(c, ax::Description) + str(c, ax::Title);
    return out;
}

} // namespace

TEST(SimLogicMixerView, StripsWhoseMiddleLiesOutsideTheStripsAreaShowNoSlotButtonsWhenTheSceneSays)
{
    test::TempHome home;
    const QStringList instrument{QStringLiteral("Slot d’instrument"), QStringLiteral("ouvrir"), QStringLiteral("Slot d’effet audio 1"),
                                 QStringLiteral("Slot de sortie")};
    const QStringList aux{QStringLiteral("Slot d’entrée"), QStringLiteral("Slot d’effet audio 1"), QStringLiteral("Slot de sortie")};
    for (const bool onlyInView : {false, true}) {
        SCOPED_TRACE(onlyInView);
        sim::SimDesktop desk;
        sim::SimLogic::Options options{.language = Language::French};
        options.mixer.view = sim::SimLogic::MixerView::All;
        options.mixer.strips.clear();
        for (int i = 1; i <= 24; ++i)
            options.mixer.strips << MixerStrip(QStringLiteral("S%1").arg(i));
        options.mixer.strips << MixerStrip(QStringLiteral("STEM Cordes"), StripKind::Aux, QStringLiteral("Bus 100"), QStringLiteral("Bus 255"), false);
        options.mixer.slotsOnlyInView = onlyInView;
        sim::SimLogic logic(desk, options);
        logic.showMixerPane();
        const std::optional<QStringList> none = onlyInView ? std::optional<QStringList>(QStringList{}) : std::nullopt;

        // Wide strips: S15 ends inside the area; S16's middle lies past its right edge.
        EXPECT_EQ(slotButtons(logic, QStringLiteral("S1")), instrument);
        EXPECT_EQ(slotButtons(logic, QStringLiteral("S15")), instrument);
        EXPECT_EQ(slotButtons(logic, QStringLiteral("S16")), none.value_or(instrument));
        EXPECT_EQ(slotButtons(logic, QStringLiteral("STEM Cordes")), none.value_or(aux));

        // Scrolled to the end, the last strip has its slots and S1 none.
        logic.scrollMixerTo(logic.mixerMaxOffset());
        EXPECT_EQ(slotButtons(logic, QStringLiteral("STEM Cordes")), aux);
        EXPECT_EQ(slotButtons(logic, QStringLiteral("S1")), none.value_or(instrument));
        // The strip's fields stay whatever its place.
        EXPECT_NE(logic.mixerNameField(QStringLiteral("S1")), nullptr);
        EXPECT_NE(logic.mixerVolumeField(QStringLiteral("S1")), nullptr);
    }
}
