#pragma once

// What the tests of the main window share: a temporary home, the interface in
// French, and a window state whose first library load has ended, with entries
// put in place of the library's when a test needs some.

#include "state/etat.h"
#include "library/patch.h"
#include "platform/registry.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace fenetre {

inline void attendreChargement(Etat& etat)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return !etat.bib().chargement(); }, 20000));
}

// A Logic patch (or a disk instrument of another player).
inline Patch patch(const QString& editeur, const QString& banque, const QString& nom, const QString& famille = {},
                   const QString& source = QStringLiteral("patch"))
{
    const QString chemin = QStringLiteral("/Music/Audio Music Apps/Patches/Instrument/%1/%2/%3.patch").arg(editeur, banque, nom);
    return Patch(chemin, editeur, banque, nom, famille, 99, QString(), source,
                 source == u"patch" ? QString() : chemin);
}

class Fenetre {
public:
    Fenetre()
    {
        etat = std::make_unique<Etat>();
        attendreChargement(*etat);
    }

    tt::test::TempHome home;
    tt::test::Language francais{"fr"};
    tt::ScopedServices scope;
    std::unique_ptr<Etat> etat;
};

} // namespace fenetre
