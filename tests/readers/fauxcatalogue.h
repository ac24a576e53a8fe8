/*
 * FauxCatalogue registers itself as the IAudioUnitCatalog service when built, through its
 * ScopedServices member. A test then fills composants and reads appels to see how often the code
 * under test asked.
 */
#pragma once

// A catalog of installed Audio Units that a test fills, installed for its scope.

#include "platform/registry.h"
#include "platform/services.h"

#include <QList>

namespace tt::test {

class FauxCatalogue final : public IAudioUnitCatalog {
public:
    FauxCatalogue() { m_scope.install<IAudioUnitCatalog>(*this); }

    QList<AudioComponentInfo> components(const QString& type) override
    {
        // An empty type returns every component; otherwise only exact type matches are returned,
        // in insertion order.
        ++appels;
        QList<AudioComponentInfo> liste;
        for (const AudioComponentInfo& c : std::as_const(composants))
            if (type.isEmpty() || c.type == type)
                liste.append(c);
        return liste;
    }

    // A music device.
    static AudioComponentInfo instrument(const QString& nom, const QString& fabricant = QStringLiteral("Maker"),
                                         const QString& bundle = {})
    {
        return AudioComponentInfo{audiounit::MusicDevice, QStringLiteral("Sub1"), QStringLiteral("Mkr1"), nom, fabricant, 0,
                                  bundle};
    }

    QList<AudioComponentInfo> composants;
    int appels = 0;

private:
    ScopedServices m_scope;
};

} // namespace tt::test
