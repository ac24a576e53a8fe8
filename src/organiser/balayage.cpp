// The whole mixer read by moving its horizontal scroll bar through 21 positions:
// the buses its strips use, the bus feeding each strip and every strip's name.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "platform/services.h"

#include <algorithm>
#include <cmath>

using namespace tt;

namespace {
// Elements of the mixer walked for its horizontal scroll bar.
constexpr int kBudgetBarre = 3000;
// Scroll positions after the first reading: 0, 1/20 … 20/20.
constexpr int kPas = 20;
constexpr double kAttente = 0.25;
} // namespace

ProjectOrganizer::AllStrips ProjectOrganizer::scanAllStrips()
{
    openMixer(false);
    AllStrips tout;
    const auto lire = [&] {
        for (const Strip& s : scanStrips()) {
            tout.names.insert(s.name);
            if (const std::optional<int> b = s.inputBus()) {
                tout.used.insert(*b);
                tout.inputs.insert(s.name, *b);
            }
            if (const std::optional<int> b = s.outputBus())
                tout.used.insert(*b);
        }
    };
    lire();

    AxElement barre;
    if (!mixer.isNull())
        axlecture::parcourir(mixer, kBudgetBarre, [&](const AxElement& e) {
            if (str(e, ax::Role) == QLatin1String("AXScrollBar") && str(e, ax::Orientation) == QLatin1String("AXHorizontalOrientation"))
                barre = e;
            return barre.isNull();
        });
    if (!barre.isNull()) {
        const AxReply lu = accessibility().attribute(barre, ax::Value);
        const double* avant = std::get_if<double>(&lu.value);
        const double remise = lu.status == AxStatus::Success && avant && std::isfinite(*avant) ? *avant : 0.0;
        for (int k = 0; k <= kPas; ++k) {
            accessibility().setAttribute(barre, ax::Value, double(k) / kPas);
            dormir(kAttente);
            lire();
        }
        accessibility().setAttribute(barre, ax::Value, remise);
    }

    QList<int> bus(tout.used.cbegin(), tout.used.cend());
    std::sort(bus.begin(), bus.end());
    QStringList nombres;
    for (const int b : bus)
        nombres << QString::number(b);
    log(QStringLiteral("bus utilisés dans le projet : ") + nombres.join(QLatin1Char(' ')));
    return tout;
}
